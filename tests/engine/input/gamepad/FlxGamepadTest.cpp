// One gamepad reading a device: button ageing, dead zones (independent,
// circular, global, and unusable values from content), stick directions,
// raw ids without buttons, model changes and the destroyed gamepad.
// The device is made by hand so that control values are exact.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/input/FlxInputState.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadAnalogStick.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/gamepad/lists/FlxGamepadButtonList.h"
#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "platform/GameInput.h"
#include "runtime/Reflect.h"

using ID = FlxGamepadInputID;
using State = FlxInputState;
using platform::GameInputDevice;

namespace {
// Standard layout: axes 0-5, buttons 6-20 (A is 6); XInput's left stick
// directions are 21 up, 22 down, 23 left, 24 right.
struct PadOnDevice {
  Ref<GameInputDevice> device = make<GameInputDevice>("test", "Test Pad");
  Ref<FlxGamepad> pad;

  // Builds the gamepad directly and assigns its device by hand, so no manager has to detect
  // anything. A manager is passed in by the tests that use a global dead zone; the others run with
  // nullptr.
  explicit PadOnDevice(FlxGamepadModel model = FlxGamepadModel::XINPUT, FlxGamepadManager* manager = nullptr) {
    FlxBasePoint::initClass();
    // Reads need an enabled device: with the flag off, an axis answers 0 even though its control
    // still holds a value.
    device->enabled = true;
    pad = make<FlxGamepad>(0, manager, model);
    pad->_device = device;
  }
  // Changes the device alone. Axis getters read the device at once, so a test of axes can stop
  // here; button states follow at the next update.
  void set(int control, double value) { device->getControlAt(control)->value = value; }
  // Sets the control, then runs one update step.
  void step(int control, double value) {
    set(control, value);
    // One update ages a button by one state, so repeating step with the same value turns
    // JUST_PRESSED into PRESSED.
    pad->update();
  }
  // Answers -99 where no button object exists, to tell that apart from RELEASED. It looks up with
  // findButton because getButton would create the missing button and so change what is being
  // tested.
  int32_t state(int32_t raw) const { return pad->findButton(raw) ? pad->findButton(raw)->current : -99; }
};
}  // namespace

TEST(FlxGamepad, ButtonIsJustPressedForExactlyOneStep) {
  PadOnDevice p;
  // The rows run in order on one gamepad, so the expected flags depend on the row before. Value 1
  // gives just pressed in row 0 but plain pressed in row 1. The "just" states also count as their
  // lasting ones: row 0 is pressed too, and row 3 is released too.
  const struct {
    double value;
    bool justPressed, pressed, justReleased, released;
  } frames[] = {
      {1, true, true, false, false}, {1, false, true, false, false}, {1, false, true, false, false},
      {0, false, false, true, true}, {0, false, false, false, true}, {1, true, true, false, false},
  };
  int frame = 0;
  for (const auto& f : frames) {
    p.step(6, f.value);
    EXPECT_EQ(p.pad->justPressed->get_A(), f.justPressed) << "frame " << frame;
    EXPECT_EQ(p.pad->pressed->get_A(), f.pressed) << "frame " << frame;
    EXPECT_EQ(p.pad->justReleased->get_A(), f.justReleased) << "frame " << frame;
    EXPECT_EQ(p.pad->released->get_A(), f.released) << "frame " << frame;
    ++frame;
  }
}

TEST(FlxGamepad, WithoutDeviceNothingIsHeldAndAxesReadZero) {
  auto pad = make<FlxGamepad>(3, nullptr);
  // XINPUT is the model a gamepad takes when the constructor gets none.
  EXPECT_EQ(pad->get_model(), FlxGamepadModel::XINPUT);
  // NONE is true for PRESSED when nothing is held, the reverse of what a real button such as A
  // answers.
  EXPECT_TRUE(pad->checkStatus(ID::NONE, State::PRESSED));
  EXPECT_FALSE(pad->checkStatus(ID::A, State::PRESSED));
  EXPECT_EQ(pad->getAxis(ID::LEFT_TRIGGER), 0);
  EXPECT_EQ(pad->getXAxis(ID::LEFT_ANALOG_STICK), 0);
  // Buttons are made from the device's controls, so an update without a device has to leave the
  // list empty.
  pad->update();
  EXPECT_TRUE(pad->buttons.empty());
  EXPECT_FALSE(pad->get_name());
}

TEST(FlxGamepad, StickDeadZonesIndependentAndCircular) {
  // The default dead zone is 0.15. Independent axes are cut one by one: 0.15 itself gives 0, while
  // 0.1501 comes through unscaled. Circular mode compares the stick's length: (0.12, 0.1) has
  // sqrt(0.0244), about 0.156, so both parts survive although each is below 0.15.
  const struct {
    FlxGamepadDeadZoneMode mode;
    double x, y, expectX, expectY;
  } cases[] = {
      {FlxGamepadDeadZoneMode::INDEPENDENT_AXES, 0.15, 0.6, 0, 0.6},
      {FlxGamepadDeadZoneMode::INDEPENDENT_AXES, 0.1501, 0.6, 0.1501, 0.6},
      {FlxGamepadDeadZoneMode::INDEPENDENT_AXES, -0.2, 0.1, -0.2, 0},
      {FlxGamepadDeadZoneMode::CIRCULAR, 0.1, 0.1, 0, 0},        // length 0.1414
      {FlxGamepadDeadZoneMode::CIRCULAR, 0.12, 0.1, 0.12, 0.1},  // length 0.1562
  };
  for (const auto& c : cases) {
    PadOnDevice p;
    p.pad->deadZoneMode = c.mode;
    p.set(0, c.x);
    p.set(1, c.y);
    EXPECT_EQ(p.pad->getXAxis(ID::LEFT_ANALOG_STICK), c.expectX) << c.x << "," << c.y;
    EXPECT_EQ(p.pad->getYAxis(ID::LEFT_ANALOG_STICK), c.expectY) << c.x << "," << c.y;
    // Reading both axes together must agree with the two single getters; the point is handed back
    // with put when done.
    Ref<FlxPoint> both = p.pad->getAnalogAxes(ID::LEFT_ANALOG_STICK);
    EXPECT_EQ(both->get_x(), c.expectX);
    EXPECT_EQ(both->get_y(), c.expectY);
    both->put();
  }
  // getAxis is always independent, and the device must be enabled to read.
  PadOnDevice p;
  p.pad->deadZoneMode = FlxGamepadDeadZoneMode::CIRCULAR;
  p.set(4, 0.2);
  EXPECT_EQ(p.pad->getAxis(ID::LEFT_TRIGGER), 0.2);
  // The control still holds 0.2, so the 0 that follows comes from the disabled device and not from
  // the dead zone.
  p.device->enabled = false;
  EXPECT_EQ(p.pad->getAxis(ID::LEFT_TRIGGER), 0);
}

// Pressing needs a value above the dead zone and releasing one below it. At exactly 0.15 the
// button merely ages: JUST_PRESSED becomes PRESSED on the way down, and JUST_RELEASED becomes
// RELEASED on the way back.
TEST(FlxGamepad, ReadingExactlyAtTheDeadZoneKeepsTheButtonsState) {
  PadOnDevice p;
  p.step(4, 0.5);
  EXPECT_EQ(p.state(4), State::JUST_PRESSED);
  p.step(4, 0.15);
  EXPECT_EQ(p.state(4), State::PRESSED);
  p.step(4, 0.1);
  EXPECT_EQ(p.state(4), State::JUST_RELEASED);
  p.step(4, 0.15);
  EXPECT_EQ(p.state(4), State::RELEASED);
}

TEST(FlxGamepad, GlobalDeadZoneWinsWhileSet) {
  auto manager = make<FlxGamepadManager>();
  PadOnDevice p(FlxGamepadModel::XINPUT, manager.get());
  // The gamepad's own zone differs from every global one below, so each answer shows which of the
  // two was used.
  p.pad->set_deadZone(0.05);
  p.set(4, 0.4);
  EXPECT_EQ(p.pad->getAxis(ID::LEFT_TRIGGER), 0.4);
  // The reading of 0.4 passes the own zone of 0.05 but not the global 0.5, so the axis drops to 0
  // with no update in between.
  manager->globalDeadZone = 0.5;
  EXPECT_EQ(p.pad->get_deadZone(), 0.5);
  EXPECT_EQ(p.pad->getAxis(ID::LEFT_TRIGGER), 0);
  manager->globalDeadZone = 0.3;
  EXPECT_EQ(p.pad->get_deadZone(), 0.3);
  // Clearing the global value brings back 0.05, which shows that it was set aside and not
  // overwritten.
  manager->globalDeadZone.reset();
  EXPECT_EQ(p.pad->get_deadZone(), 0.05);
  EXPECT_EQ(p.pad->getAxis(ID::LEFT_TRIGGER), 0.4);
  manager->destroy();
}

TEST(FlxGamepad, UnusableDeadZonesFromContentBehave) {
  // Comparisons with NaN are false, so a NaN zone taken as it is would put a reading neither above
  // nor below it. A negative zone would leave a control at rest, 0, above the zone.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto manager = make<FlxGamepadManager>();
  // Own NaN: the default; negative: no dead zone; global NaN: not set.
  const struct {
    double own;
    std::optional<double> global;
    double expected;
  } cases[] = {{nan, std::nullopt, 0.15}, {-0.3, std::nullopt, 0}, {0.2, nan, 0.2}, {0.2, -1.0, 0}, {nan, nan, 0.15}};
  for (const auto& c : cases) {
    PadOnDevice p(FlxGamepadModel::XINPUT, manager.get());
    // The manager is shared by all cases, so the global zone is written every time; nullopt clears
    // what the previous case left.
    manager->globalDeadZone = c.global;
    p.pad->set_deadZone(c.own);
    EXPECT_EQ(p.pad->get_deadZone(), c.expected);
    // A held button still releases when let go, whatever the dead zone.
    p.step(6, 1);
    EXPECT_TRUE(p.pad->pressed->get_A());
    // In the cases where the zone is 0, the let-go value equals the zone. A reading at the zone
    // otherwise keeps the button's state, so 0 has to release regardless.
    p.step(6, 0);
    EXPECT_TRUE(p.pad->justReleased->get_A());
    p.pad->update();
    EXPECT_TRUE(p.pad->released->get_A());
    // Covers the other controls too: axes resting at 0 must not count as held when the zone is 0.
    EXPECT_FALSE(p.pad->anyButton(State::PRESSED));
  }
  manager->destroy();
}

TEST(FlxGamepad, StickDirectionsPressOnCrossingTheThreshold) {
  PadOnDevice p;
  // x readings in successive steps: right (24) and left (23) of XInput's left stick.
  const struct {
    double x;
    int32_t right, left;
  } frames[] = {
      {0.2, -99, -99},
      {0.6, State::JUST_PRESSED, -99},
      {0.7, State::PRESSED, -99},
      {0.5, State::JUST_RELEASED, -99},
      {-0.6, State::RELEASED, State::JUST_PRESSED},
      {0.6, State::JUST_PRESSED, State::JUST_RELEASED},  // straight across in one step
  };
  int frame = 0;
  for (const auto& f : frames) {
    p.step(0, f.x);
    EXPECT_EQ(p.state(24), f.right) << "frame " << frame;
    EXPECT_EQ(p.state(23), f.left) << "frame " << frame;
    ++frame;
  }
  // After the last row the named directions must agree with raw buttons 24 and 23.
  EXPECT_TRUE(p.pad->pressed->get_LEFT_STICK_DIGITAL_RIGHT());
  EXPECT_TRUE(p.pad->justReleased->get_LEFT_STICK_DIGITAL_LEFT());
}

TEST(FlxGamepad, FlippedAxisTurnsTheDirectionsToo) {
  // The PS Vita reports its y axes inverted: a raw +0.8 is the stick pushed up.
  PadOnDevice p(FlxGamepadModel::PSVITA);
  p.step(1, 0.8);
  EXPECT_TRUE(p.pad->justPressed->get_LEFT_STICK_DIGITAL_UP());
  EXPECT_FALSE(p.pad->pressed->get_LEFT_STICK_DIGITAL_DOWN());
  // The reading is flipped as well as the direction: up is negative y for the caller, so raw 0.8
  // reads as -0.8.
  EXPECT_EQ(p.pad->getYAxis(ID::LEFT_ANALOG_STICK), -0.8);
  // Crossing the centre in one step has to release one direction and press the other in the same
  // update.
  p.step(1, -0.8);
  EXPECT_TRUE(p.pad->justReleased->get_LEFT_STICK_DIGITAL_UP());
  EXPECT_TRUE(p.pad->justPressed->get_LEFT_STICK_DIGITAL_DOWN());
}

TEST(FlxGamepad, AnalogOnlyStickPressesNoDirections) {
  PadOnDevice p;
  // Uses the raw ids of XInput's own left stick, so the mode is what keeps the directions from
  // being pressed.
  auto stick = make<FlxGamepadAnalogStick>(
      0, 1,
      FlxGamepadAnalogStickSettings{
          .up = 21, .down = 22, .left = 23, .right = 24, .mode = FlxAnalogToDigitalMode::ONLY_ANALOG});
  p.pad->mapping->leftStick = stick;
  p.step(0, 0.9);
  // The direction button is not even created, yet the axis below still reads its full value.
  EXPECT_EQ(p.pad->findButton(24), nullptr);
  EXPECT_EQ(p.pad->getXAxis(ID::LEFT_ANALOG_STICK), 0.9);
}

TEST(FlxGamepad, WiiRemotePadWorksWithoutAnAttachmentBeingSet) {
  // The remote's own pad is its left stick from the start: pushing it
  // right presses DPAD_RIGHT.
  PadOnDevice p(FlxGamepadModel::WII_REMOTE);
  EXPECT_EQ(p.pad->get_attachment(), FlxGamepadAttachment::NONE);
  // Asserted, not expected, so that a missing stick ends the test here.
  ASSERT_NE(p.pad->mapping->leftStick, nullptr);
  p.step(0, 0.9);
  EXPECT_TRUE(p.pad->justPressed->get_DPAD_RIGHT());
  EXPECT_FALSE(p.pad->pressed->get_DPAD_LEFT());
  // Setting the attachment changes what the mapping offers: the classic controller brings a right
  // stick.
  p.pad->set_attachment(FlxGamepadAttachment::WII_CLASSIC_CONTROLLER);
  EXPECT_NE(p.pad->mapping->rightStick, nullptr);
}

TEST(FlxGamepad, RawIdsWithoutButtons) {
  PadOnDevice p;
  p.pad->update();
  // The first update makes one button for each of the device's controls, 0 to 20.
  EXPECT_EQ(p.pad->buttons.size(), 21u);
  EXPECT_EQ(p.pad->firstPressedRawID(), -1);
  EXPECT_EQ(p.pad->firstJustPressedRawID(), -1);
  EXPECT_EQ(p.pad->firstJustPressedID(), ID::NONE);
  // Asking for a button beyond the end creates it and grows the list to index 25. The slots
  // between, 21 to 24, stay null, so code walking the list has to expect null entries.
  ASSERT_NE(p.pad->getButton(25), nullptr);
  EXPECT_EQ(p.pad->buttons.size(), 26u);
  for (int raw = 21; raw < 25; ++raw) EXPECT_EQ(p.pad->buttons[static_cast<size_t>(raw)], nullptr);
  // An empty slot is not a released button: it answers false even for RELEASED, while the newly
  // made button 25 answers true.
  EXPECT_FALSE(p.pad->checkStatusRaw(23, State::RELEASED));
  EXPECT_TRUE(p.pad->checkStatusRaw(25, State::RELEASED));
  // A negative id and a huge one are refused with nullptr, and the list keeps its size.
  EXPECT_EQ(p.pad->getButton(-1), nullptr);
  EXPECT_EQ(p.pad->getButton(16777234), nullptr);  // no array of millions of buttons
  EXPECT_EQ(p.pad->buttons.size(), 26u);
  EXPECT_FALSE(p.pad->checkStatusRaw(16777234, State::RELEASED));
  const int32_t none[] = {ID::GUIDE, ID::DPAD};
  const int32_t some[] = {ID::DPAD, ID::NONE};
  // One matching identifier is enough for the array check. Neither GUIDE nor DPAD matches here,
  // NONE matches in the second array, and an empty array has nothing to match.
  EXPECT_FALSE(p.pad->checkButtonArrayState(none, State::RELEASED));
  EXPECT_TRUE(p.pad->checkButtonArrayState(some, State::PRESSED));
  EXPECT_FALSE(p.pad->checkButtonArrayState({}, State::RELEASED));
}

TEST(FlxGamepad, FirstInputIsNoneAtRestAndTheHeldButtonOtherwise) {
  // A "press a button to bind" screen asks these every step: at rest they
  // must answer none on every model, then the button that was pressed.
  // Platform layout: A 6, B 7, X 8, Y 9.
  const struct {
    FlxGamepadModel model;
    int control;
    int32_t id;
  } cases[] = {
      {FlxGamepadModel::XINPUT, 7, ID::B},         {FlxGamepadModel::PS4, 8, ID::X},
      {FlxGamepadModel::LOGITECH, 6, ID::A},       {FlxGamepadModel::MFI, 9, ID::Y},
      {FlxGamepadModel::SWITCH_PRO, 6, ID::A},     {FlxGamepadModel::OUYA, 7, ID::B},
      {FlxGamepadModel::SWITCH_JOYCON_LEFT, 8, ID::X},
  };
  for (const auto& c : cases) {
    PadOnDevice p(c.model);
    const std::string model = toDynamic(c.model).toString();
    // Two updates, so that both the step that creates the buttons and an ordinary one after it are
    // known to report nothing.
    p.pad->update();
    p.pad->update();
    EXPECT_EQ(p.pad->firstPressedRawID(), -1) << model;
    EXPECT_EQ(p.pad->firstPressedID(), ID::NONE) << model;
    EXPECT_EQ(p.pad->firstJustPressedID(), ID::NONE) << model;
    EXPECT_EQ(p.pad->firstJustReleasedID(), ID::NONE) << model;
    p.step(c.control, 1);
    EXPECT_EQ(p.pad->firstPressedRawID(), c.control) << model;
    // The raw id equals the control number, but this answer goes back through the model's mapping:
    // on XINPUT, raw 7 becomes B.
    EXPECT_EQ(p.pad->firstPressedID(), c.id) << model;
    EXPECT_EQ(p.pad->firstJustPressedID(), c.id) << model;
    EXPECT_EQ(p.pad->firstJustReleasedID(), ID::NONE) << model;
    // The control is still held, so the pressed search keeps finding it while the just-pressed
    // search goes back to NONE.
    p.pad->update();
    EXPECT_EQ(p.pad->firstPressedID(), c.id) << model;
    EXPECT_EQ(p.pad->firstJustPressedID(), ID::NONE) << model;
    p.step(c.control, 0);
    EXPECT_EQ(p.pad->firstPressedID(), ID::NONE) << model;
    EXPECT_EQ(p.pad->firstJustReleasedID(), c.id) << model;
  }
}

TEST(FlxGamepad, SticksPressOnlyTheirDirectionsOnEveryModel) {
  // Each stick axis pushed both ways past the threshold: no face button
  // may read as held, only the stick's own direction.
  const FlxGamepadModel models[] = {FlxGamepadModel::XINPUT, FlxGamepadModel::PS4, FlxGamepadModel::LOGITECH,
                                    FlxGamepadModel::OUYA, FlxGamepadModel::MFI, FlxGamepadModel::SWITCH_PRO};
  // On these models negative y is up and positive y is down.
  const struct {
    int axis;
    double value;
    int32_t direction;
  } pushes[] = {
      {0, -0.9, ID::LEFT_STICK_DIGITAL_LEFT}, {0, 0.9, ID::LEFT_STICK_DIGITAL_RIGHT},
      {1, -0.9, ID::LEFT_STICK_DIGITAL_UP},   {1, 0.9, ID::LEFT_STICK_DIGITAL_DOWN},
      {2, -0.9, ID::RIGHT_STICK_DIGITAL_LEFT}, {2, 0.9, ID::RIGHT_STICK_DIGITAL_RIGHT},
      {3, -0.9, ID::RIGHT_STICK_DIGITAL_UP},  {3, 0.9, ID::RIGHT_STICK_DIGITAL_DOWN},
  };
  for (FlxGamepadModel model : models) {
    for (const auto& push : pushes) {
      // A new gamepad for each push, so that no direction left over from the previous push can
      // affect the result.
      PadOnDevice p(model);
      p.step(push.axis, push.value);
      const std::string at = toDynamic(model).toString() + " axis " + std::to_string(push.axis);
      for (int32_t face : {ID::A, ID::B, ID::X, ID::Y, ID::LEFT_SHOULDER, ID::RIGHT_SHOULDER, ID::BACK, ID::START})
        EXPECT_FALSE(p.pad->checkStatus(face, State::PRESSED)) << at << " " << ID::toString(face).value_or("?");
      EXPECT_TRUE(p.pad->justPressed->check(push.direction)) << at;
      // The axis itself has no identifier: the direction is what was pressed.
      EXPECT_EQ(p.pad->firstJustPressedID(), push.direction) << at;
    }
  }
}

TEST(FlxGamepad, TriggersAndAdapterRightStickAreReportedAsThemselves) {
  const struct {
    FlxGamepadModel model;
    std::optional<FlxGamepadAttachment> attachment;
    int control;
    double value;
    // The second identifier is one that a mixed-up mapping would report, such as the left stick
    // for the adapter's right one. NONE means the row has nothing to rule out.
    int32_t held, notHeld;
  } cases[] = {
      {FlxGamepadModel::PS4, {}, 4, 1.0, ID::LEFT_TRIGGER, ID::NONE},
      {FlxGamepadModel::PS4, {}, 5, 1.0, ID::RIGHT_TRIGGER, ID::NONE},
      {FlxGamepadModel::MFI, {}, 4, 1.0, ID::LEFT_TRIGGER, ID::NONE},
      {FlxGamepadModel::MFI, {}, 5, 1.0, ID::RIGHT_TRIGGER, ID::NONE},
      {FlxGamepadModel::MAYFLASH_WII_REMOTE, FlxGamepadAttachment::WII_CLASSIC_CONTROLLER, 3, -0.9,
       ID::RIGHT_STICK_DIGITAL_UP, ID::LEFT_STICK_DIGITAL_UP},
      {FlxGamepadModel::MAYFLASH_WII_REMOTE, FlxGamepadAttachment::WII_CLASSIC_CONTROLLER, 2, 0.9,
       ID::RIGHT_STICK_DIGITAL_RIGHT, ID::LEFT_STICK_DIGITAL_RIGHT},
      {FlxGamepadModel::MAYFLASH_WII_REMOTE, FlxGamepadAttachment::WII_CLASSIC_CONTROLLER, 1, 0.9,
       ID::LEFT_STICK_DIGITAL_DOWN, ID::RIGHT_STICK_DIGITAL_DOWN},
  };
  for (const auto& c : cases) {
    PadOnDevice p(c.model);
    // The attachment must be set before the step, as it decides which stick the axes belong to.
    if (c.attachment) p.pad->set_attachment(*c.attachment);
    p.step(c.control, c.value);
    const std::string at = toDynamic(c.model).toString() + " control " + std::to_string(c.control);
    EXPECT_EQ(p.pad->firstJustPressedID(), c.held) << at;
    EXPECT_TRUE(p.pad->pressed->check(c.held)) << at;
    if (c.notHeld != ID::NONE) {
      EXPECT_FALSE(p.pad->pressed->check(c.notHeld)) << at;
    }
  }
}

TEST(FlxGamepad, ModelChangeKeepsDetectedModelAndButtonStates) {
  PadOnDevice p;
  p.step(15, 1);  // left shoulder on both models
  // Button states are kept by raw id, so the held button 15 survives the exchange of the mapping
  // and is found through the new one.
  p.pad->set_model(FlxGamepadModel::PS4);
  // Setting a model by hand leaves the detected one as it was at construction.
  EXPECT_EQ(p.pad->detectedModel, FlxGamepadModel::XINPUT);
  EXPECT_TRUE(p.pad->mapping->supportsMotion);
  EXPECT_TRUE(p.pad->pressed->get_LEFT_SHOULDER());
  EXPECT_EQ(p.pad->getInputLabel(ID::GUIDE), "ps");
  EXPECT_EQ(p.pad->toString(), "(id: 0 | model: FlxGamepadModel.PS4 | deadZone: 0.15)");
}

TEST(FlxGamepad, ResetReleasesEverythingAndKeepsValues) {
  PadOnDevice p;
  p.step(6, 1);
  // Besides the axis's own button, this presses the stick's right direction, so the reset has
  // several kinds of button to release.
  p.step(0, 0.9);
  p.pad->reset();
  EXPECT_FALSE(p.pad->anyButton(State::PRESSED));
  // The previous state is cleared along with the current one, while the last value read, checked
  // next, is kept.
  EXPECT_EQ(p.pad->findButton(6)->last, State::RELEASED);
  EXPECT_EQ(p.pad->findButton(0)->value, 0.9);
  // Still held on the device: pressed again by the next step.
  p.pad->update();
  EXPECT_TRUE(p.pad->justPressed->get_A());
}

TEST(FlxGamepad, DestroyedGamepadAnswersNothing) {
  PadOnDevice p;
  p.step(6, 1);
  // The list is held separately so that it can be questioned after its gamepad is destroyed, and
  // again once the gamepad is let go.
  Ref<FlxGamepadButtonList> held = p.pad->pressed;
  p.pad->destroy();
  EXPECT_FALSE(p.pad->connected);
  EXPECT_FALSE(p.pad->anyInput());
  EXPECT_FALSE(held->get_A());
  // The device still reports A as held, but an update after destroy must not build the buttons
  // again.
  p.pad->update();
  EXPECT_TRUE(p.pad->buttons.empty());
  // On a live gamepad getButton would create a missing button; a destroyed one gives nullptr.
  EXPECT_EQ(p.pad->getButton(3), nullptr);
  // A list outliving its gamepad answers false.
  p.pad = nullptr;
  EXPECT_FALSE(held->get_A());
  EXPECT_FALSE(held->get_ANY());
}

TEST(FlxGamepad, ReachableByName) {
  PadOnDevice p;
  p.step(6, 1);
  Dynamic pad(Ref<Object>(p.pad));
  EXPECT_TRUE(Reflect::getPath(pad, "pressed.A").asBool());
  EXPECT_TRUE(Reflect::getPath(pad, "justPressed.ANY").asBool());
  EXPECT_EQ(Reflect::field(pad, "name").asString(), "Test Pad");
  // Writing the field by name has to reach the same stored zone that set_deadZone writes.
  Reflect::setField(pad, "deadZone", Dynamic(0.4));
  EXPECT_EQ(p.pad->_deadZone, 0.4);
  Reflect::setField(pad, "model", Reflect::resolveEnum("engine.input.gamepad.FlxGamepadModel")->create("PS4"));
  EXPECT_EQ(p.pad->get_model(), FlxGamepadModel::PS4);
  // A was pressed under the first model and is still found after the switch to PS4, this time
  // through reflection.
  EXPECT_EQ(Reflect::callMethod(pad, "checkStatus", std::vector<Dynamic>{ID::A, State::PRESSED}).asBool(), true);
  // Fetching a button by name leaves it as it was.
  Dynamic a = Reflect::callMethod(pad, "getButton", std::vector<Dynamic>{6});
  EXPECT_EQ(a.object(), p.pad->findButton(6));
  // Drops the reference held by the Dynamic; the gamepad's own button must survive that with its
  // state intact.
  a = Dynamic();
  // Still JUST_PRESSED, since no update has run after the single step at the top.
  EXPECT_EQ(p.pad->findButton(6)->current, State::JUST_PRESSED);
  // The name alone is not turned into the enum value: a string is rejected with an Error, so
  // callers must create the value first.
  EXPECT_THROW(Reflect::setField(pad, "model", Dynamic("PS4")), Error);
}
