#pragma once
// What groups need of class values and of the shared random generator,
// kept in one place: instance tests, exact class names and instance creation
// go through the runtime's class registry.

#include <cstdint>

#include "runtime/Object.h"

class Class;
class FlxBasic;
class FlxTypedGroupBase;

namespace flxgroup_detail {
// Whether the object is of the class or a subclass.
bool isInstance(const Class* cls, const FlxBasic* object);
// Whether the object's exact class name is the class's name.
bool isExactly(const Class* cls, const FlxBasic* object);
// A new instance made with no arguments; null (with a trace) when the class
// cannot make one or makes something that is not an engine object.
Ref<FlxBasic> createInstance(const Class* cls);
// `FlxG.random.getObject` over the slots with an inclusive end index.
FlxBasic* randomSlot(const FlxTypedGroupBase& group, int32_t startIndex, int32_t endIndex);
}  // namespace flxgroup_detail
