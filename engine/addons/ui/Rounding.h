#pragma once
// How the layout loader rounds a computed number. The values
// are numbered from 0 in this order.

#include "runtime/ReflectDecl.h"

enum class Rounding { Floor, Ceil, Round, None };
BT_ENUM(Rounding);
