// The gamepad's input lists: button lists by identifier with ANY, ALL and
// NONE, the sticks entering and leaving the dead zone, values by name, and
// the motion and pointer lists gated by the model.

#include <gtest/gtest.h>

#include "engine/input/FlxInputState.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/lists/FlxGamepadAnalogList.h"
#include "engine/input/gamepad/lists/FlxGamepadButtonList.h"
#include "engine/input/gamepad/lists/FlxGamepadMotionValueList.h"
#include "engine/input/gamepad/lists/FlxGamepadPointerValueList.h"
#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"
#include "engine/math/FlxBasePoint.h"
#include "platform/GameInput.h"
#include "runtime/Reflect.h"

using ID = FlxGamepadInputID;
using State = FlxInputState;

namespace {
struct Pad {
  Ref<platform::GameInputDevice> device = make<platform::GameInputDevice>("lists", "Test Pad");
  Ref<FlxGamepad> pad;
  explicit Pad(FlxGamepadModel model = FlxGamepadModel::XINPUT,
               FlxGamepadAttachment attachment = FlxGamepadAttachment::NONE) {
    FlxBasePoint::initClass();
    device->enabled = true;
    pad = make<FlxGamepad>(0, nullptr, model, attachment);
    pad->_device = device;
  }
  void step(std::initializer_list<std::pair<int, double>> values) {
    for (auto [control, value] : values) device->getControlAt(control)->value = value;
    pad->update();
  }
};
}  // namespace

TEST(FlxGamepadLists, AnyAllNoneOverSeenButtons) {
  Pad p;
  // No buttons yet.
  EXPECT_FALSE(p.pad->pressed->get_ANY());
  EXPECT_TRUE(p.pad->pressed->get_NONE());
  EXPECT_TRUE(p.pad->pressed->get_ALL());
  p.step({});
  EXPECT_TRUE(p.pad->released->get_ALL());
  EXPECT_FALSE(p.pad->pressed->get_ANY());
  // A stick held away from its centre counts as a pressed input.
  p.step({{0, 0.9}});
  EXPECT_TRUE(p.pad->pressed->get_ANY());
  EXPECT_FALSE(p.pad->released->get_ALL());
  for (FlxGamepadButtonList* list :
       {p.pad->pressed.get(), p.pad->released.get(), p.pad->justPressed.get(), p.pad->justReleased.get()}) {
    EXPECT_EQ(list->check(ID::ANY), list->get_ANY());
    EXPECT_EQ(list->check(ID::NONE), list->get_NONE());
  }
  EXPECT_FALSE(p.pad->pressed->checkRaw(-1));
  EXPECT_FALSE(p.pad->released->checkRaw(400));
  EXPECT_TRUE(p.pad->pressed->checkRaw(0));
}

TEST(FlxGamepadLists, UnmappedIdentifiersAreNeverPressed) {
  Pad p;
  p.step({{11, 1}, {6, 1}, {4, 1}});  // the device's guide, A, left trigger
  EXPECT_FALSE(p.pad->pressed->get_GUIDE());
  EXPECT_FALSE(p.pad->pressed->get_DPAD());
  EXPECT_FALSE(p.pad->pressed->get_LEFT_ANALOG_STICK());
  EXPECT_FALSE(p.pad->pressed->get_RIGHT_ANALOG_STICK());
  EXPECT_TRUE(p.pad->pressed->get_A());
  EXPECT_TRUE(p.pad->pressed->get_LEFT_TRIGGER());  // the trigger's axis, outside the dead zone
}

TEST(FlxGamepadLists, SticksEnteringAndLeavingTheDeadZone) {
  Pad p;
  p.step({});
  p.step({{0, 0.8}});  // right
  const FlxGamepadAnalogStateList& moved = *p.pad->analog->justMoved;
  const FlxGamepadAnalogStateList& left = *p.pad->analog->justReleased;
  EXPECT_TRUE(moved.get_LEFT_STICK());
  EXPECT_TRUE(moved.get_LEFT_STICK_X());
  EXPECT_FALSE(moved.get_LEFT_STICK_Y());
  EXPECT_FALSE(moved.get_RIGHT_STICK());
  p.step({{1, -0.8}});  // also up
  EXPECT_TRUE(moved.get_LEFT_STICK_Y());
  EXPECT_FALSE(moved.get_LEFT_STICK());  // the stick had already left its centre
  p.step({{0, 0}, {1, 0}});              // back to the centre
  EXPECT_TRUE(left.get_LEFT_STICK());
  EXPECT_TRUE(left.get_LEFT_STICK_X());
  EXPECT_TRUE(moved.checkRaw(0, State::JUST_RELEASED));
  // A stick whose other axis never reported has no button for it.
  Pad fresh;
  fresh.pad->getButton(0)->press();
  EXPECT_FALSE(fresh.pad->analog->justMoved->get_LEFT_STICK());
  EXPECT_TRUE(fresh.pad->analog->justMoved->get_LEFT_STICK_X());
}

TEST(FlxGamepadLists, ValuesByName) {
  Pad p;
  p.step({{0, 0.5}, {3, -0.25}, {5, 0.75}});
  const FlxGamepadAnalogValueList& v = *p.pad->analog->value;
  EXPECT_EQ(v.get_LEFT_STICK_X(), 0.5);
  EXPECT_EQ(v.get_LEFT_STICK_Y(), 0);
  EXPECT_EQ(v.get_RIGHT_STICK_Y(), -0.25);
  EXPECT_EQ(v.get_RIGHT_TRIGGER(), 0.75);
  EXPECT_EQ(v.get_POINTER_X(), 0);
  Dynamic pad(Ref<Object>(p.pad));
  EXPECT_EQ(Reflect::getPath(pad, "analog.value.RIGHT_TRIGGER").asNumber(), 0.75);
  EXPECT_TRUE(Reflect::getPath(pad, "analog.justMoved.RIGHT_STICK_Y").asBool());
  // No left stick on the model: 0.
  p.pad->mapping = FlxGamepadMapping::create<FlxGamepadMapping>();
  EXPECT_EQ(v.get_LEFT_STICK_X(), 0);
}

TEST(FlxGamepadLists, MotionAndPointerOnlyWhereTheModelHasThem) {
  // Mayflash remote with a nunchuck: pointer on raw axes 2 and 3.
  Pad may(FlxGamepadModel::MAYFLASH_WII_REMOTE, FlxGamepadAttachment::WII_NUNCHUCK);
  may.step({{2, 0.5}, {3, -0.5}});
  EXPECT_TRUE(may.pad->pointer->get_isSupported());
  EXPECT_EQ(may.pad->pointer->get_X(), 0.5);
  EXPECT_EQ(may.pad->pointer->get_Y(), -0.5);
  may.pad->mapping->supportsPointer = false;
  EXPECT_EQ(may.pad->pointer->get_X(), 0);
  EXPECT_EQ(may.pad->analog->value->get_POINTER_X(), 0.5);  // the value list does not ask
  EXPECT_FALSE(may.pad->motion->get_isSupported());

  // Wii remote alone: tilt on raw axes 2 (pitch) and 3 (roll).
  Pad wii(FlxGamepadModel::WII_REMOTE);
  wii.step({{2, 0.4}, {3, 0.6}});
  EXPECT_TRUE(wii.pad->motion->get_isSupported());
  EXPECT_EQ(wii.pad->motion->get_TILT_PITCH(), 0.4);
  EXPECT_EQ(wii.pad->motion->get_TILT_ROLL(), 0.6);
  EXPECT_EQ(wii.pad->motion->getAxis(ID::TILT_ROLL), 0.6);
  Pad x;
  x.step({{2, 0.4}});
  EXPECT_EQ(x.pad->motion->get_TILT_PITCH(), 0);
  EXPECT_EQ(x.pad->pointer->getAxis(ID::POINTER_X), 0);
}
