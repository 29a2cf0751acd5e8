#pragma once
// A pooled label and value from which objects build their debug text:
//
//   return FlxStringUtil::getDebugString({LabelValuePair::weak("x", x),
//                                         LabelValuePair::weak("y", y)});
//
// `getDebugString` gives every pair back to the pool, so describing objects
// allocates no pairs once the pool has warmed up.

#include <string>

#include "engine/util/FlxPool.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class LabelValuePair : public Object, public IFlxDestroyable {
  BT_CLASS(LabelValuePair, Object)

 public:
  std::string label;
  bool hasLabel = false;  // false while the pair is free (label null)
  Dynamic value;

  static Ref<FlxPool<LabelValuePair>> _pool;
  static void initClass();
  static FlxPool<LabelValuePair>* pool();

  LabelValuePair() = default;

  // A pair from the pool (or a new one) holding label and value.
  static Ref<LabelValuePair> weak(const std::string& label, const Dynamic& value);
  // Sets both fields; returns this pair.
  LabelValuePair* create(const std::string& label, const Dynamic& value);
  // Back to the pool (cleared on the way in, unless already free).
  void put();
  // Clears label and value.
  void destroy() override;
};
