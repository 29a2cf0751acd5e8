// The controller facade without a controller service: every query gives its
// "none" answer, so the action system behaves as if no controller existed.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/actions/FlxSteamController.h"

TEST(FlxSteamController, EveryLookupAnswersNoHandle) {
  // The answer must not depend on the name, so an empty one and one of 4096 characters are asked
  // like the rest. The trace text is cut to 16 characters to keep a failure readable.
  const std::string names[] = {"", "default", "ui_up", "MenuControls", std::string(4096, 'x')};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.substr(0, 16));
    EXPECT_EQ(FlxSteamController::getActionSetHandle(name), -1);
    EXPECT_EQ(FlxSteamController::getDigitalActionHandle(name), -1);
    EXPECT_EQ(FlxSteamController::getAnalogActionHandle(name), -1);
  }
  for (int32_t handle : {-2, -1, 0, 1, 15}) {
    EXPECT_EQ(FlxSteamController::getCurrentActionSet(handle), -1);
    FlxSteamController::activateActionSet(handle, 3);
    EXPECT_EQ(FlxSteamController::getCurrentActionSet(handle), -1) << "activating is not remembered";
    // Analog data is a null pointer here, while digital data comes as a record, so callers have to
    // handle the two differently when there is no controller.
    EXPECT_EQ(FlxSteamController::getAnalogActionData(handle, 0), nullptr);
  }
  EXPECT_EQ(FlxSteamController::getFirstActiveHandle(), -1);
  EXPECT_TRUE(FlxSteamController::getConnectedControllers().empty());
  EXPECT_EQ(FlxSteamController::MAX_CONTROLLERS, 0);
  EXPECT_EQ(FlxSteamController::MAX_ORIGINS, 0);
}

TEST(FlxSteamController, InitLeavesNoControllers) {
  // The list is static and starts with whatever earlier code left in it, so an entry is planted to
  // give init something to drop. clear then runs on a list that is already empty.
  FlxSteamController::controllers.push_back(make<FlxSteamControllerMetadata>());
  FlxSteamController::init();
  EXPECT_TRUE(FlxSteamController::controllers.empty());
  FlxSteamController::clear();
  EXPECT_TRUE(FlxSteamController::controllers.empty());
}

TEST(FlxSteamController, DigitalDataIsAFreshInactiveRecordEachTime) {
  // The first active handle (-1) is what an input bound to the first active
  // controller asks about.
  Ref<DigitalActionData> first = FlxSteamController::getDigitalActionData(FlxSteamController::getFirstActiveHandle(), 7);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->bActive);
  EXPECT_FALSE(first->bState);
  first->bActive = first->bState = true;  // a caller's change stays its own
  Ref<DigitalActionData> second = FlxSteamController::getDigitalActionData(-1, 7);
  ASSERT_TRUE(second);
  // first is still held here, so its memory cannot have been reused and different addresses do
  // mean different objects.
  EXPECT_NE(first.get(), second.get());
  EXPECT_FALSE(second->bActive);
  EXPECT_FALSE(second->bState);
}

TEST(FlxSteamController, ControllerRecordStartsWithoutHandleOrSet) {
  Ref<FlxSteamControllerMetadata> m = make<FlxSteamControllerMetadata>();
  EXPECT_EQ(m->handle, -1);
  EXPECT_EQ(m->actionSet, -1);
  EXPECT_FALSE(m->active);
  ASSERT_TRUE(m->connected);
  EXPECT_EQ(m->connected->ID, 0);
  // The resting state is released but not just released, so a new record does not look like a
  // controller that was disconnected a moment ago.
  EXPECT_TRUE(m->connected->get_released());
  EXPECT_FALSE(m->connected->get_justReleased());
}
