/*
 * Implements the text form and the two sort comparisons of a list item, and exposes the class to
 * scripts. Both comparisons go through utf16::compare and sign, and differ only in the field they
 * read.
 */
#include "engine/addons/ui/StrNameLabel.h"

#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Reflect.h"
#include "runtime/Utf16.h"

std::string StrNameLabel::toString() const {
  return FlxStringUtil::getDebugString(
      {LabelValuePair::weak("name", Dynamic(name)), LabelValuePair::weak("label", Dynamic(label))});
}

namespace {
// Reduces a comparison result of any size to its sign, so -7 gives -1 and 0 stays 0.
int32_t sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }
}  // namespace

int32_t StrNameLabel::sortByName(const StrNameLabel& a, const StrNameLabel& b) {
  return sign(utf16::compare(a.name, b.name));
}

int32_t StrNameLabel::sortByLabel(const StrNameLabel& a, const StrNameLabel& b) {
  return sign(utf16::compare(a.label, b.label));
}

BT_REFLECT(StrNameLabel, "engine.addons.ui.StrNameLabel") {
  c.scriptable();
  c.ctor<std::optional<std::string>, std::optional<std::string>>();
  c.field("name", &StrNameLabel::name);
  c.field("label", &StrNameLabel::label);
  c.method("copy", &StrNameLabel::copy);
  c.method("toString", &StrNameLabel::toString);
  // Wraps a comparison that takes references for callers passing dynamic arguments: a missing or
  // wrongly typed one raises an ArgumentError before anything is dereferenced.
  auto compareBy = [](int32_t (*fn)(const StrNameLabel&, const StrNameLabel&)) {
    return [fn](Args a) -> Dynamic {
      auto* x = a.size() > 0 ? a[0].objectAs<StrNameLabel>() : nullptr;
      auto* y = a.size() > 1 ? a[1].objectAs<StrNameLabel>() : nullptr;
      if (!x || !y) throw ArgumentError("StrNameLabel: expected two StrNameLabel values");
      return Dynamic(fn(*x, *y));
    };
  };
  c.staticMethod("sortByName", compareBy(&StrNameLabel::sortByName));
  c.staticMethod("sortByLabel", compareBy(&StrNameLabel::sortByLabel));
}
