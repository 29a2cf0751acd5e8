// Writes by name into members whose setters are written by hand: a value of
// the wrong type or a code outside an engine enum is refused with an error
// and changes nothing, as the table-made setters do.
#include <gtest/gtest.h>

#include <string>

#include "engine/FlxObject.h"
#include "engine/FlxState.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/math/FlxCallbackPoint.h"
#include "engine/math/FlxMatrix.h"
#include "runtime/Reflect.h"
#include "../EngineObjectsEnv.h"

namespace {

// Returns the message of a refused write, or an empty string when the write is accepted, so a
// wrongly accepted value shows up as a text mismatch in the caller.
std::string errorText(const Dynamic& target, const char* field, const Dynamic& value) {
  try {
    Reflect::setField(target, field, value);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

// One write that must be refused, with the exact message expected for it.
struct Refusal {
  const char* what;
  Dynamic target;
  const char* field;
  Dynamic value;
  const char* message;
};

TEST(ByNameWrites, HandWrittenSettersRefuseWrongValuesAndKeepTheirState) {
  initEngineObjects();
  // The targets are shared between cases, so a write that got through would also change the
  // starting state of later cases.
  Dynamic object(make<FlxObject>(0, 0, 10, 10));
  Dynamic frame(make<FlxFrame>(nullptr));
  Dynamic matrix(Reflect::createInstance("engine.math.FlxMatrix"));
  Dynamic point(Reflect::createInstance("engine.math.FlxCallbackPoint"));
  Dynamic state(make<FlxState>());
  // Two kinds of refusal are covered: a value of the wrong type, reported as expected and got, and
  // an integer of the right type that is no member of the enum, reported by its number.
  const Refusal cases[] = {
      {"a text is not a drag mode", object, "collisionXDrag", "text",
       "Invalid value for FlxObject.collisionXDrag: expected Int, got String"},
      {"a drag mode beyond the last", object, "collisionYDrag", 7,
       "Invalid value for FlxObject.collisionYDrag: 7 is not a CollisionDragMode"},
      {"a negative drag mode", object, "collisionXDrag", -1,
       "Invalid value for FlxObject.collisionXDrag: -1 is not a CollisionDragMode"},
      {"a text is not a flag", object, "pixelPerfectRender", "true",
       "Invalid value for FlxObject.pixelPerfectRender: expected Bool, got String"},
      {"an angle frames are never stored at", frame, "angle", 45,
       "Invalid value for FlxFrame.angle: 45 is not a FlxFrameAngle"},
      {"a frame type code that does not exist", frame, "type", 1,
       "Invalid value for FlxFrame.type: 1 is not a FlxFrameType"},
      {"a record is not a matrix entry", matrix, "tx", Dynamic::record(),
       "Invalid value for FlxMatrix.tx: expected Float, got Record"},
      {"a number is not a callback", point, "_setXCallback", 3,
       "Invalid value for FlxCallbackPoint callback: expected Function, got Int"},
      {"a text is not a colour", state, "bgColor", "black",
       "Invalid value for FlxState.bgColor: expected Int, got String"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // Read before the write, so the check needs no knowledge of each field's default.
    Dynamic before = Reflect::field(c.target, c.field);
    EXPECT_EQ(errorText(c.target, c.field, c.value), c.message);
    // The message alone is not enough: a setter could store the value first and throw afterwards.
    EXPECT_TRUE(Reflect::field(c.target, c.field) == before);
  }
}

TEST(ByNameWrites, HandWrittenSettersTakeEveryValidValue) {
  initEngineObjects();
  auto object = make<FlxObject>(0, 0, 10, 10);
  // Neighbouring codes differ, so a setter that silently ignored writes could match at most one of
  // the four.
  for (int32_t code : {3, 2, 1, 0}) {
    Reflect::setField(Dynamic(object), "collisionXDrag", code);
    EXPECT_EQ(static_cast<int32_t>(object->collisionXDrag), code);
  }
  auto frame = make<FlxFrame>(nullptr);
  // Negative angles are valid codes too, so a check that only accepted values from 0 upwards would
  // fail at -90.
  for (int32_t degrees : {90, -90, 0}) {
    Reflect::setField(Dynamic(frame), "angle", degrees);
    EXPECT_EQ(static_cast<int32_t>(frame->angle), degrees);
  }
  // Code 2 is valid although 1 is refused above, so the type codes have a gap and a plain range
  // check would not do.
  Reflect::setField(Dynamic(frame), "type", 2);
  EXPECT_EQ(frame->type, FlxFrameType::EMPTY);
}

}  // namespace
