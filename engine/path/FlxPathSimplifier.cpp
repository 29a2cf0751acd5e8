/*
 * Carries a simplifier across to the runtime's enumeration values and back. The number of `Kind`
 * serves as the constructor index both ways, so the names registered here must stay in the order
 * of `Kind`, with argument counts that match what `toDynamic` passes.
 */
#include "engine/path/FlxPathSimplifier.h"

#include "engine/math/FlxPoint.h"
#include "engine/path/FlxTypedPathfinderData.h"
#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxPathSimplifier::Kind, "engine.path.FlxPathSimplifier") {
  e.value("NONE").value("LINE").value("RAY").value("RAY_STEP", 1).value("RAY_BOX", 2).value("CUSTOM", 1);
}

Dynamic FlxPathSimplifier::toDynamic() const {
  const Enum& e = btEnumOf(static_cast<Kind*>(nullptr));
  const int32_t index = static_cast<int32_t>(kind);
  switch (kind) {
    case Kind::RAY_STEP: {
      const Dynamic args[] = {Dynamic(resolution)};
      return e.createByIndex(index, Args(args, 1));
    }
    case Kind::RAY_BOX: {
      const Dynamic args[] = {Dynamic(width), Dynamic(height)};
      return e.createByIndex(index, Args(args, 2));
    }
    case Kind::CUSTOM: {
      const Dynamic args[] = {::toDynamic(custom)};
      return e.createByIndex(index, Args(args, 1));
    }
    default: return e.value(index);
  }
}

bool FlxPathSimplifier::fromDynamic(const Dynamic& d, FlxPathSimplifier& out) {
  const EnumValue* v = d.enumValue();
  if (!v || &v->type() != &btEnumOf(static_cast<Kind*>(nullptr))) return false;
  const auto& a = v->args();
  // Conversion alone is not enough: the argument must also be an int or a float, and a missing one
  // is refused by the size test before it is read.
  auto number = [&](size_t i, double& to) { return i < a.size() && ::fromDynamic(a[i], to) && (a[i].isInt() || a[i].isFloat()); };
  // Filled apart from `out`, so a refused value leaves the caller's simplifier as it was.
  FlxPathSimplifier s;
  s.kind = static_cast<Kind>(v->index());
  switch (s.kind) {
    case Kind::RAY_STEP:
      if (!number(0, s.resolution)) return false;
      break;
    case Kind::RAY_BOX:
      if (!number(0, s.width) || !number(1, s.height)) return false;
      break;
    case Kind::CUSTOM:
      if (a.empty() || !a[0].isFunction() || !::fromDynamic(a[0], s.custom)) return false;
      break;
    default: break;
  }
  out = std::move(s);
  return true;
}
