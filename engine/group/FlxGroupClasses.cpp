/*
 * Answers the class questions groups ask and picks random members: a missing class or object fails
 * a test, and a creation that raises an Error is traced and turned into null, so the caller has a
 * plain null to check.
 */
#include "engine/group/FlxGroupClasses.h"

#include "engine/FlxBasic.h"
#include "engine/FlxG.h"
#include "engine/math/FlxRandom.h"
#include "engine/group/FlxTypedGroup.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace flxgroup_detail {

bool isInstance(const Class* cls, const FlxBasic* object) {
  return cls && object && cls->isInstance(object);
}

bool isExactly(const Class* cls, const FlxBasic* object) {
  if (!cls || !object) return false;
  const Class* own = object->getClass();
  // Comparing names rejects a subclass, which isInstance accepts.
  return own && own->name() == cls->name();
}

Ref<FlxBasic> createInstance(const Class* cls) {
  if (!cls) return nullptr;
  Ref<Object> made;
  try {
    made = cls->create();
  } catch (const Error& e) {
    BT_TRACE("cannot make an instance of " + cls->name() + ": " + e.message());
    return nullptr;
  }
  Ref<FlxBasic> basic = refCast<FlxBasic>(made);
  // Testing made as well keeps a creation that returned null from being traced as a wrong type.
  if (made && !basic) BT_TRACE(cls->name() + " is not an engine object");
  return basic;
}

FlxBasic* randomSlot(const FlxTypedGroupBase& group, int32_t startIndex, int32_t endIndex) {
  if (!FlxG::random) return nullptr;
  std::optional<Ref<FlxBasic>> pick = FlxG::random->getObject(group.members, nullptr, startIndex, endIndex);
  return pick ? pick->get() : nullptr;
}

}  // namespace flxgroup_detail
