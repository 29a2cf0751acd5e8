#pragma once
// The order in which the widget cursor walks its widgets: by position or
// by id. The values are numbered from 0 in this order.

#include "runtime/ReflectDecl.h"

enum class SortMethod { XY, ID };
BT_ENUM(SortMethod);
