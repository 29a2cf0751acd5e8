// The debugger's icon button under a real pointer: SDL motion and button
// events read by the application's pump reach the button through the
// display list's hit test, as they would over a running game.

#include "engine/system/ui/FlxSystemButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "../debug/DebuggerOnWindow.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

namespace {

// Puts one button on the debugger and records what its handler observes. Tests steer the pointer
// with enter and leave, then compare the opacity, the toggle flag and the pending press.
class FlxSystemButtonTest : public DebuggerOnWindow {
 protected:
  // A button of an 11 x 11 icon at (40, 30) on the debugger, and where its
  // handler saw the button.
  Ref<FlxSystemButton> button(bool toggleMode) {
    Ref<FlxSystemButton> b = FlxSystemButton::create(platform::BitmapData::create(11, 11, true, 0xFFFFFFFF),
                                                     nullptr, toggleMode);
    // The button owns its handler, so a strong reference captured here would form a cycle and the
    // button would never be freed.
    Weak<FlxSystemButton> weak(b);
    b->upHandler = [this, weak] {
      Ref<FlxSystemButton> self = weak.lock();
      clicks.push_back({self->get_toggled(), self->_mouseDown});
    };
    b->setX(40);
    b->setY(30);
    debugger->addChild(b);
    return b;
  }
  // The icon covers x 40 to 50 and y 30 to 40, so (45, 35) is inside it and (150, 100) well
  // outside.
  void enter() { moveTo(45, 35); }
  void leave() { moveTo(150, 100); }

  // Button state copied while the handler runs, so a test can tell it apart from the state after
  // the click is over.
  struct Click {
    bool toggled;
    bool mouseDown;
  };
  std::vector<Click> clicks;
};

}  // namespace

// Hovering takes 0.2 off the opacity and leaving adds it back. The change is relative, so a second
// over event without an out between them would dim the button to 0.6.
TEST_F(FlxSystemButtonTest, DimsWhileThePointerIsOverIt) {
  Ref<FlxSystemButton> b = button(false);
  EXPECT_DOUBLE_EQ(b->alpha(), 1.0);
  enter();
  EXPECT_NEAR(b->alpha(), 0.8, 1e-12);
  moveTo(46, 36);  // still over it: no new over event
  EXPECT_NEAR(b->alpha(), 0.8, 1e-12);
  leave();
  EXPECT_NEAR(b->alpha(), 1.0, 1e-12);
}

// Toggling sets the opacity outright, to 0.3 when on and 1.0 when off, whereas hovering shifts it
// by 0.2. The values run 1.0, 0.8 on entering, 0.3 on the click, 0.5 on leaving, 0.3 on entering
// again, then 1.0 on the second click even though the pointer is still over the button.
TEST_F(FlxSystemButtonTest, AToggleButtonShowsItsStateThroughItsOpacity) {
  Ref<FlxSystemButton> b = button(true);
  enter();
  click(45, 35);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(b->get_toggled());
  EXPECT_NEAR(b->alpha(), 0.3, 1e-12);
  leave();
  EXPECT_NEAR(b->alpha(), 0.5, 1e-12);
  enter();
  EXPECT_NEAR(b->alpha(), 0.3, 1e-12);
  click(45, 35);
  EXPECT_FALSE(b->get_toggled());
  EXPECT_NEAR(b->alpha(), 1.0, 1e-12);
  leave();  // 1.2, clamped by the display list
  EXPECT_NEAR(b->alpha(), 1.0, 1e-12);
  ASSERT_EQ(clicks.size(), 2u);
}

// A handler may rely on the flag being flipped and the press cleared before it is called.
TEST_F(FlxSystemButtonTest, TheHandlerSeesTheNewStateWithThePressCleared) {
  Ref<FlxSystemButton> b = button(false);
  enter();
  click(45, 35);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(clicks[0].toggled);
  EXPECT_FALSE(clicks[0].mouseDown);
  // Outside toggle mode the flag flips but the opacity is only the hover's.
  EXPECT_NEAR(b->alpha(), 0.8, 1e-12);
  b->set_toggled(false);
  EXPECT_NEAR(b->alpha(), 0.8, 1e-12);
}

// The button hears only events over itself, so a release elsewhere leaves the press pending. The
// later release then counts as a click without a new press.
TEST_F(FlxSystemButtonTest, APressReleasedElsewhereWaitsForTheNextReleaseOverTheButton) {
  Ref<FlxSystemButton> b = button(false);
  enter();
  press(45, 35);
  leave();
  release(150, 100);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(b->_mouseDown);
  enter();
  release(45, 35);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(FlxSystemButtonTest, AReleaseWithoutAPressDoesNothing) {
  Ref<FlxSystemButton> b = button(true);
  enter();
  release(45, 35);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(b->get_toggled());
}

// While disabled, the button ignores hovering and releases but still records a press. That press
// outlives the click, so after enabling, a release alone completes it and toggles the button.
TEST_F(FlxSystemButtonTest, ADisabledButtonOnlyRemembersThePress) {
  Ref<FlxSystemButton> b = button(true);
  b->enabled = false;
  enter();
  EXPECT_DOUBLE_EQ(b->alpha(), 1.0);
  click(45, 35);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(b->get_toggled());
  EXPECT_TRUE(b->_mouseDown);
  b->enabled = true;
  release(45, 35);
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(b->get_toggled());
}

TEST_F(FlxSystemButtonTest, AnIconCanComeLater) {
  Ref<FlxSystemButton> b = FlxSystemButton::create(nullptr);
  EXPECT_EQ(b->numChildren(), 0);
  EXPECT_FALSE(b->_icon);
  b->changeIcon(platform::BitmapData::create(8, 8));
  ASSERT_EQ(b->numChildren(), 1);
  EXPECT_EQ(b->getChildAt(0), b->_icon.get());
  // The new icon replaces the old one rather than joining it: there is still one child, and the
  // width falls from 8 to 4.
  b->changeIcon(platform::BitmapData::create(4, 4));
  ASSERT_EQ(b->numChildren(), 1);
  EXPECT_DOUBLE_EQ(b->width(), 4);
}

// Destroying drops the handler, the icon and all four mouse listeners, so later pointer events
// change nothing. The second call has to cope with members that are already empty.
TEST_F(FlxSystemButtonTest, ADestroyedButtonNoLongerReactsAndMayBeDestroyedAgain) {
  Ref<FlxSystemButton> b = button(true);
  b->destroy();
  EXPECT_FALSE(b->upHandler);
  EXPECT_FALSE(b->_icon);
  for (const char* type : {"mouseUp", "mouseDown", "mouseOut", "mouseOver"}) EXPECT_FALSE(b->hasEventListener(type));
  enter();
  click(45, 35);
  EXPECT_DOUBLE_EQ(b->alpha(), 1.0);
  EXPECT_FALSE(b->get_toggled());
  EXPECT_TRUE(clicks.empty());
  b->destroy();
}

TEST_F(FlxSystemButtonTest, ADroppedButtonIsFreedWithoutDestroy) {
  Weak<FlxSystemButton> watched;
  {
    Ref<FlxSystemButton> b = button(false);
    watched = b;
    // The display list holds a reference too; once it is gone, the local one is the last and ends
    // with this block.
    debugger->removeChild(b.get());
  }
  EXPECT_FALSE(watched.get()) << "its own listeners keep the button alive";
}

TEST_F(FlxSystemButtonTest, MadeAndToggledByName) {
  // Arguments follow the constructor's order: icon, handler, toggle mode. The empty value stands
  // for no handler.
  Ref<Object> made = Reflect::createInstance("engine.system.ui.FlxSystemButton",
                                             std::vector<Dynamic>{Dynamic(platform::BitmapData::create(8, 8)),
                                                                  Dynamic(), Dynamic(true)});
  auto* b = dynamic_cast<FlxSystemButton*>(made.get());
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->toggleMode);
  // Setting the field by name must go through the setter: writing the flag alone would leave the
  // opacity at 1.0 instead of 0.3.
  Reflect::setField(Dynamic(made), "toggled", Dynamic(true));
  EXPECT_NEAR(b->alpha(), 0.3, 1e-12);
  EXPECT_TRUE(Reflect::field(Dynamic(made), "toggled").asBool());
  EXPECT_TRUE(Reflect::isInstance(Dynamic(made), *Class::byName("engine.util.IFlxDestroyable")));
}
