#pragma once
// An item of a drop-down list: `name` is its id, `label` the text shown.
// Neither is ever null: a missing value is the empty text.

#include <optional>
#include <string>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class StrNameLabel : public Object {
  BT_CLASS(StrNameLabel, Object)

 public:
  explicit StrNameLabel(const std::optional<std::string>& name = std::nullopt,
                        const std::optional<std::string>& label = std::nullopt)
      : name(name.value_or("")), label(label.value_or("")) {}

  std::string name;
  std::string label;

  Ref<StrNameLabel> copy() const { return make<StrNameLabel>(name, label); }
  // "(name: <name> | label: <label>)".
  std::string toString() const override;

  // Ascending-sort comparisons, code unit by code unit: -1, 0 or 1.
  static int32_t sortByName(const StrNameLabel& a, const StrNameLabel& b);
  static int32_t sortByLabel(const StrNameLabel& a, const StrNameLabel& b);
};
