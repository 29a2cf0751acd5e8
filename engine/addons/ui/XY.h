#pragma once
// The axis of the widget cursor's analog-stick inputs. The values are numbered from 0 in this order.

#include "runtime/ReflectDecl.h"

enum class XY { X, Y };
BT_ENUM(XY);
