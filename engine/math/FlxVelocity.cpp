#include "engine/math/FlxVelocity.h"

BT_REFLECT(FlxVelocity, "engine.math.FlxVelocity") {
  c.staticMethod("computeVelocity", &FlxVelocity::computeVelocity);
  c.staticMethod("velocityFromAngle", &FlxVelocity::velocityFromAngle);
}
