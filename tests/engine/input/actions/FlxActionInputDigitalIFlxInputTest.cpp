// Inputs that read an object's own answers: any `IFlxInput`, and the
// controller service's digital actions (which, with no service linked in,
// are never on); the names of the device kinds.

#include "engine/input/actions/FlxActionInputDigitalIFlxInput.h"

#include <gtest/gtest.h>

#include "ActionsTestEnv.h"
#include "engine/input/FlxInput.h"
#include "engine/input/actions/FlxActionDigital.h"
#include "engine/input/actions/FlxActionInputAnalogSteam.h"
#include "engine/input/actions/FlxActionInputDigitalSteam.h"
#include "engine/input/actions/FlxInputDeviceObject.h"

using namespace actiontest;

namespace {
class FlxActionInputObjectTest : public ActionGameTest {};
}  // namespace

// Triggers follow the rule that a steady state takes in its just state: a source at JP answers
// both JP and P, one at JR both JR and R, while a source at P does not answer JP.
TEST(FlxActionInputDigitalIFlxInputTest, EachTriggerAgainstEachStateOfTheWrappedInput) {
  auto source = make<FlxInput>(7);
  struct Case {
    int32_t state;
    bool justPressed, pressed, released, justReleased;
  } cases[] = {
      {JR, false, false, true, true},
      {R, false, false, true, false},
      {P, false, true, false, false},
      {JP, true, true, false, false},
      {5, false, false, true, false},  // no state at all reads as not pressed
  };
  for (const Case& c : cases) {
    source->current = c.state;
    // Each call builds a new wrapper around the one shared source, so only the state set above and
    // the trigger decide the answer. The check needs no action, hence the null.
    auto wrap = [&](int32_t trigger) { return make<FlxActionInputDigitalIFlxInput>(source, trigger)->check(nullptr); };
    EXPECT_EQ(wrap(JP), c.justPressed) << c.state;
    EXPECT_EQ(wrap(P), c.pressed) << c.state;
    EXPECT_EQ(wrap(R), c.released) << c.state;
    EXPECT_EQ(wrap(JR), c.justReleased) << c.state;
    // A trigger outside the four states matches none of the rows, not even the one whose source
    // state is outside them too.
    EXPECT_FALSE(wrap(4)) << c.state;
  }
}

TEST_F(FlxActionInputObjectTest, AWrappedInputIsHeldUntilTheWrapperIsDestroyed) {
  // The weak reference sees the source's lifetime without extending it. Once the inner block ends,
  // the wrapper holds the only strong reference, so expiry shows exactly when the wrapper lets go.
  Weak<FlxInput> watch;
  Ref<FlxActionInputDigitalIFlxInput> wrapper;
  {
    auto source = make<FlxInput>(0);
    watch = source;
    wrapper = make<FlxActionInputDigitalIFlxInput>(source, P);
    source->press();
  }
  ASSERT_FALSE(watch.expired());
  auto action = make<FlxActionDigital>("hold");
  action->add(wrapper);
  step([&] { EXPECT_TRUE(action->check()); });
  wrapper->destroy();
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(wrapper->check(nullptr));
  // Without a source even R stays false, although a source at rest would answer it.
  EXPECT_FALSE(make<FlxActionInputDigitalIFlxInput>(Ref<FlxInput>(), R)->check(nullptr));
  // This needs a new step, because an action keeps its answer for the whole step it was asked in.
  // By the end of it the destroyed wrapper has left the action's list.
  step([&] { EXPECT_FALSE(action->check()); });
  EXPECT_TRUE(action->inputs->empty());
}

TEST_F(FlxActionInputObjectTest, ControllerServiceActionsAreNeverOn) {
  auto digital = make<FlxActionInputDigitalSteam>(4, R);
  EXPECT_EQ(digital->device, FlxInputDevice::STEAM_CONTROLLER);
  EXPECT_EQ(digital->deviceID, FlxInputDeviceID::FIRST_ACTIVE);
  EXPECT_EQ(digital->steamInput->ID, 4);
  auto analog = make<FlxActionInputAnalogSteam>(5, R);
  EXPECT_EQ(analog->deviceID, FlxInputDeviceID::ALL);
  EXPECT_EQ(analog->axis, FlxInputAxis::AXIS_EITHER);
  auto released = make<FlxActionDigital>("r"), pressed = make<FlxActionDigital>("p");
  released->add(digital);
  pressed->add(make<FlxActionInputDigitalSteam>(4, P, 0));
  // The second round shows that ageing from one step to the next leaves the state at R.
  for (int i = 0; i < 2; ++i) {
    step([&] {
      EXPECT_TRUE(released->check());
      EXPECT_FALSE(pressed->check());
    });
  }
  EXPECT_EQ(digital->steamInput->current, R);
  EXPECT_FALSE(digital->getSteamControllerData(FlxInputDeviceID::FIRST_ACTIVE));
  EXPECT_TRUE(analog->check(nullptr));  // still on both axes
}

TEST(FlxInputDeviceTest, KindsAndDevicesAsText) {
  EXPECT_EQ(toString(FlxInputDevice::GAMEPAD), "GAMEPAD");
  EXPECT_EQ(toString(FlxInputDevice::IFLXINPUT_OBJECT), "IFLXINPUT_OBJECT");
  EXPECT_EQ(toString(FlxInputDevice::NONE), "NONE");
  // The number itself is pinned, so a change that shifts the enumerators fails here.
  EXPECT_EQ(static_cast<int>(FlxInputDevice::NONE), 10);
  EXPECT_EQ(toString(FlxInputType::ANALOG), "ANALOG");
  // With no model given, the field is still printed, with nothing after its colon.
  EXPECT_EQ(FlxInputDeviceObject(FlxInputDevice::MOUSE, 0).toString(), "{device:MOUSE,id:0,model:}");
  EXPECT_EQ(FlxInputDeviceObject(FlxInputDevice::GAMEPAD, 2, "PS4").toString(), "{device:GAMEPAD,id:2,model:PS4}");
}
