#include "engine/util/FlxSort.h"

#include "engine/FlxObject.h"

int32_t FlxSort::byY(int32_t order, FlxObject* obj1, FlxObject* obj2) { return byValues(order, obj1->y, obj2->y); }
