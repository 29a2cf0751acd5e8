// The transform tool on a running game: its markers laid out over the
// selected sprite (turned and scrolled), the cursor changing near them, and
// presses and drags on them under a real pointer (SDL events through the
// application's pump) that stretch and turn the sprite, with the tool tip
// beside it; the outline and markers drawn into the camera in blit
// rendering.

#include "engine/system/debug/interaction/tools/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "../InteractionOnWindow.h"
#include "engine/FlxObject.h"
#include "engine/math/FlxRect.h"
#include "engine/system/debug/Tooltip.h"
#include "platform/TextField.h"
#include "tests/fixtures/ReferencePicture.h"

namespace {

// SetUp only fetches the tool. A test must select something and then activate the tool, because
// the target is looked up on activation; target() does both in that order.
class TransformTest : public InteractionOnWindow {
 protected:
  void SetUp() override {
    InteractionOnWindow::SetUp();
    if (!app) return;
    transform = interaction->getTool<Transform>();
  }
  // A 40 x 20 sprite at (100.5, 50.5), selected, with the tool chosen and the
  // pointer away from it.
  Ref<FlxSprite> target(double angle = 0) {
    // The half pixels make the markers reachable exactly. The first one stands at 100.5 - 5 =
    // 95.5, and less half the 11 pixel cursor, 5.5, that is the whole pointer position 90.
    Ref<FlxSprite> s = sprite(100.5, 50.5, 40, 20);
    s->set_angle(angle);
    interaction->selectedItems->add(s);
    interaction->setActiveTool(transform);
    // Moves the pointer off the markers, and the frame then lays them out, so a test can read
    // their positions straight away.
    moveTo(300, 170);
    frame();
    return s;
  }
  // The pointer over the world position (x, y) (the tool's cursor is 11 x 11).
  void pointAt(double x, double y) { moveTo(int(std::lround(x - 5.5)), int(std::lround(y - 5.5))); }
  // Markers count from the upper left clockwise: rotate, horizontal scale, both scales, vertical
  // scale. Turned targets need a wider tolerance because their positions come from sines and
  // cosines.
  void expectMarker(int i, double x, double y, double tolerance = 1e-9) {
    SCOPED_TRACE("marker " + std::to_string(i));
    EXPECT_NEAR(transform->_markers[size_t(i)]->get_x(), x, tolerance);
    EXPECT_NEAR(transform->_markers[size_t(i)]->get_y(), y, tolerance);
  }
  std::string tooltipText() const { return transform->_tooltip->textField->text(); }

  Transform* transform = nullptr;
};

// One drag and the scale it should end with. Scale starts at 1 and gains a tenth per pixel, so 30
// pixels give 1 + 3 = 4 and -30 give 1 - 3 = -2. An axis the marker does not serve stays at 1,
// whatever the pointer does along it.
struct ScaleCase {
  const char* name;
  int marker;
  int dx, dy;  // pointer movement after the press
  double scaleX, scaleY;
};

// Ten pointer pixels are one unit of scale, in the direction the pointer
// moved, whichever side the marker is on.
const ScaleCase kScales[] = {
    {"top-right, right and down", Transform::MARKER_SCALE_X, 30, 40, 4, 1},
    {"top-right, left", Transform::MARKER_SCALE_X, -30, 0, -2, 1},
    {"bottom-right, right and down", Transform::MARKER_SCALE_XY, 20, 10, 3, 2},
    {"bottom-left, down", Transform::MARKER_SCALE_Y, -20, 15, 1, 2.5},
};

}  // namespace

TEST_F(TransformTest, TheMarkersFrameTheTargetFivePixelsOut) {
  Ref<FlxSprite> s = sprite(100, 50, 40, 20);
  interaction->selectedItems->add(s);
  interaction->setActiveTool(transform);
  // Checked before any frame has run: activation itself finds the target, and it also switches off
  // the ordinary selection outlines.
  ASSERT_EQ(transform->_target, s);
  EXPECT_FALSE(interaction->shouldDrawItemsSelection);
  moveTo(300, 170);
  frame();
  // The sprite spans 100 to 140 by 50 to 70. Five pixels out gives 95 and 145 across, 45 and 75
  // down.
  expectMarker(0, 95, 45);
  expectMarker(1, 145, 45);
  expectMarker(2, 145, 75);
  expectMarker(3, 95, 75);
  // Markers are kept in view coordinates and laid out again each frame, so the scroll is
  // subtracted: 95 - 30 = 65 and 45 - 10 = 35.
  FlxG::camera->scroll->set(30, 10);
  frame();
  expectMarker(0, 65, 35);
  expectMarker(1, 115, 35);
  expectMarker(2, 115, 65);
  expectMarker(3, 65, 65);
}

TEST_F(TransformTest, TheMarkersTurnWithTheTarget) {
  Ref<FlxSprite> s = sprite(100, 50, 40, 20);
  s->set_angle(90);
  interaction->selectedItems->add(s);
  interaction->setActiveTool(transform);
  frame();
  // A quarter turn clockwise about (120, 60).
  expectMarker(0, 135, 35, 1e-6);
  // Relative to the centre this corner is (25, -15). A clockwise quarter turn with y pointing down
  // maps (dx, dy) to (-dy, dx), so it becomes (15, 25), which is (135, 85).
  expectMarker(1, 135, 85, 1e-6);
  expectMarker(2, 105, 85, 1e-6);
  expectMarker(3, 105, 35, 1e-6);
  // At 45 degrees the engine's fast sine and cosine are both 0.7078125.
  s->set_angle(45);
  frame();
  // The corner (-25, -15) turned by 45 degrees becomes (-25c + 15s, -25s - 15c). With c and s
  // equal, that is -10c and -40c from the centre.
  expectMarker(0, 120 - 10 * 0.7078125, 60 - 40 * 0.7078125, 1e-7);
}

TEST_F(TransformTest, ThePointerIsNearAMarkerWithinFivePixels) {
  target();
  pointAt(95.5 + 3, 45.5 + 4);  // 5 pixels from the rotate marker
  frame();
  EXPECT_EQ(transform->cursorInUse, "transformRotate");
  // Four pixels off on both axes is about 5.66 away, so the marker is out of reach, although
  // neither axis alone exceeds five.
  pointAt(95.5 + 4, 45.5 + 4);
  frame();
  EXPECT_EQ(transform->cursorInUse, "") << "the tool's own cursor again";
  // 5.01 pixels is out of reach.
  transform->_mouseCursor->set(95.5 + 5.01, 45.5);
  // Called directly, because pointAt() rounds to whole pixels and could not place the cursor 5.01
  // away. Together with the next case this pins the limit: exactly 5 still counts.
  transform->handleInteractionsWithMarkersUI();
  EXPECT_EQ(transform->cursorInUse, "");
  transform->_mouseCursor->set(95.5 + 5, 45.5);
  transform->handleInteractionsWithMarkersUI();
  EXPECT_EQ(transform->cursorInUse, "transformRotate");
}

TEST_F(TransformTest, BetweenTwoMarkersTheCursorIsTheLatersAndAPressTakesTheFormer) {
  Ref<FlxSprite> s = target();
  // A width of zero brings the two lower markers to 100.5 + 5 and 100.5 - 5, ten pixels apart. The
  // point halfway, 100.5, is then exactly five from both, and both are in reach.
  s->set_width(0);
  frame();
  expectMarker(2, 105.5, 75.5);
  expectMarker(3, 95.5, 75.5);
  pointAt(100.5, 75.5);
  frame();
  EXPECT_EQ(transform->cursorInUse, "transformScaleY");
  // The same spot as pointAt() chose: 100.5 - 5.5 = 95 and 75.5 - 5.5 = 70.
  press(95, 70);
  frame();
  EXPECT_TRUE(transform->_actionHappening);
  // The hover showed marker 3, yet the press grabs marker 2. Changing how either one searches the
  // markers would break this pair of expectations.
  EXPECT_EQ(transform->_actionMarker, Transform::MARKER_SCALE_XY);
  release(95, 70);
  frame();
  EXPECT_FALSE(transform->_actionHappening);
}

TEST_F(TransformTest, DraggingAScaleMarkerStretchesTheTarget) {
  for (const ScaleCase& c : kScales) {
    SCOPED_TRACE(c.name);
    // The tool is let go and the selection emptied on each round. Otherwise target() would not
    // activate it afresh, and an earlier sprite could still be the first one selected.
    interaction->setActiveTool(nullptr);
    interaction->clearSelection();
    Ref<FlxSprite> s = target();
    // Copied before the drag, because the markers move with the sprite as it grows.
    const double mx = transform->_markers[size_t(c.marker)]->get_x(), my = transform->_markers[size_t(c.marker)]->get_y();
    pointAt(mx, my);
    frame();
    // The same rounding as in pointAt(), so the press falls on the pixel just hovered.
    const int px = int(std::lround(mx - 5.5)), py = int(std::lround(my - 5.5));
    press(px, py);
    frame();
    ASSERT_EQ(transform->_actionMarker, c.marker);
    moveTo(px + c.dx, py + c.dy);
    frame();
    // A drag of 30 pixels to the left passes through zero to -2, a mirrored sprite. The hitbox
    // takes the absolute value, so its width is 2 * 40 = 80 and not negative.
    EXPECT_DOUBLE_EQ(s->scale->get_x(), c.scaleX);
    EXPECT_DOUBLE_EQ(s->scale->get_y(), c.scaleY);
    // The hitbox follows, about the frame's centre.
    EXPECT_DOUBLE_EQ(s->get_width(), std::abs(c.scaleX) * 40);
    EXPECT_DOUBLE_EQ(s->get_height(), std::abs(c.scaleY) * 20);
    EXPECT_DOUBLE_EQ(s->origin->get_x(), 20);
    EXPECT_DOUBLE_EQ(s->origin->get_y(), 10);
    EXPECT_TRUE(transform->_tooltip->visible());
    release(px + c.dx, py + c.dy);
    frame();
    EXPECT_FALSE(transform->_actionHappening);
    EXPECT_FALSE(transform->_tooltip->visible());
    s->kill();
  }
}

TEST_F(TransformTest, TheToolTipShowsTheNewSizeBesideTheTarget) {
  Ref<FlxSprite> s = target();
  pointAt(145.5, 75.5);
  // Marker (145.5, 75.5) less 5.5 is the pointer position (140, 70). Moving to (160, 80) is 20 and
  // 10 pixels, so the scales become 3 and 2 and the size 120 by 40.
  press(int(std::lround(140)), int(std::lround(70)));
  frame();
  moveTo(160, 80);
  frame();
  EXPECT_EQ(tooltipText(), "w: 120\nh: 40");
  // The sprite grows about its centre while its position stays. The offset takes half of the
  // growth: -(120 - 40) / 2 = -40 and -(40 - 20) / 2 = -10.
  EXPECT_DOUBLE_EQ(s->offset->get_x(), -40);
  EXPECT_DOUBLE_EQ(s->offset->get_y(), -10);
  EXPECT_DOUBLE_EQ(transform->_tooltip->x(), 100.5);
  EXPECT_DOUBLE_EQ(transform->_tooltip->y(), 50.5);
  release(160, 80);
  frame();
}

TEST_F(TransformTest, ATurnStartsFromTheTargetsOwnAngle) {
  Ref<FlxSprite> s = target(30);
  // Grab the rotate marker where it is drawn, turned with the sprite.
  const double qx = transform->_markers[0]->get_x(), qy = transform->_markers[0]->get_y();
  // A turned sprite carries its markers round with it, so the position is read from the marker and
  // not worked out from the unturned frame.
  pointAt(qx, qy);
  frame();
  ASSERT_EQ(transform->cursorInUse, "transformRotate");
  const int px = int(std::lround(qx - 5.5)), py = int(std::lround(qy - 5.5));
  press(px, py);
  frame();
  ASSERT_EQ(transform->_actionMarker, Transform::MARKER_ROTATE);
  // The turn is measured from where the press happened. If the sprite simply took the pointer's
  // direction, it would jump at this point.
  EXPECT_NEAR(s->get_angle(), 30, 1e-9) << "the press leaves the sprite as it was";

  // The pointer turned a quarter about the sprite's pivot: the sprite turns
  // as much, from where it was.
  const double cx = s->get_x() + s->origin->get_x(), cy = s->get_y() + s->origin->get_y();
  // Reads the pointer as the tool sees it, after rounding and cursor offset, so the quarter turn
  // below starts from the real grab point.
  const double ex = interaction->enginePointer->get_x(), ey = interaction->enginePointer->get_y();
  // With y pointing down, a clockwise quarter turn sends (dx, dy) to (-dy, dx), applied here about
  // the pivot.
  const double rx = cx - (ey - cy), ry = cy + (ex - cx);
  moveTo(int(std::lround(rx - 5.5)), int(std::lround(ry - 5.5)));
  frame();
  // 30 plus 90. The pointer can only stop on whole pixels, which shifts its direction slightly,
  // hence the wide tolerance.
  EXPECT_NEAR(s->get_angle(), 120, 3);
  const std::string text = tooltipText();
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(text.rfind("deg: ", 0), 0u) << text;
  EXPECT_NE(text.find("\nrad: "), std::string::npos) << text;
  release(px, py);
  frame();
}

TEST_F(TransformTest, ATurnUnderAScrolledCameraStartsWithoutAJump) {
  // The scroll puts the sprite at (100.5, 50.5) in the view. Markers are in view coordinates and
  // the sprite is in world coordinates; mixing the two when the turn starts would make the angle
  // jump away from 10.
  FlxG::camera->scroll->set(40, 20);
  Ref<FlxSprite> s = sprite(140.5, 70.5, 40, 20);
  s->set_angle(10);
  interaction->selectedItems->add(s);
  interaction->setActiveTool(transform);
  moveTo(300, 170);
  frame();
  const double qx = transform->_markers[0]->get_x(), qy = transform->_markers[0]->get_y();
  pointAt(qx, qy);
  frame();
  ASSERT_EQ(transform->cursorInUse, "transformRotate");
  press(int(std::lround(qx - 5.5)), int(std::lround(qy - 5.5)));
  frame();
  ASSERT_TRUE(transform->_actionHappening);
  EXPECT_NEAR(s->get_angle(), 10, 1e-9);
  release(int(std::lround(qx - 5.5)), int(std::lround(qy - 5.5)));
  frame();
}

TEST_F(TransformTest, TheTargetIsTheFirstSelectedObjectOnScreen) {
  // Nothing selected: no target, the outlines as they were.
  interaction->setActiveTool(transform);
  EXPECT_FALSE(transform->_target);
  EXPECT_TRUE(interaction->shouldDrawItemsSelection);
  interaction->setActiveTool(nullptr);

  Ref<FlxSprite> away = sprite(900, 50, 20, 20);
  auto plain = make<FlxObject>(10, 10, 20, 20);
  Ref<FlxSprite> later = sprite(100, 50, 20, 20);
  interaction->selectedItems->add(away);
  interaction->selectedItems->add(plain);
  interaction->selectedItems->add(later);
  interaction->setActiveTool(transform);
  // The search passes over the sprite at x = 900 and ends at the plain object, even though a
  // sprite follows it. The selection outlines are switched off all the same, so that flag does not
  // tell whether there is a target.
  EXPECT_FALSE(transform->_target) << "the first on screen is not a sprite";
  EXPECT_FALSE(interaction->shouldDrawItemsSelection);
  interaction->setActiveTool(nullptr);
  // Done while no tool is active. The next activation searches again and now reaches the sprite
  // behind it.
  interaction->selectedItems->remove(plain.get());
  interaction->setActiveTool(transform);
  EXPECT_EQ(transform->_target, later);
}

TEST_F(TransformTest, WithoutADebugSurfaceTheToolStillWorks) {
  // Guards the premise: without blit rendering the drag must still stretch the sprite, here by 10
  // pixels, from scale 1 to 2.
  ASSERT_FALSE(FlxG::renderBlit);
  Ref<FlxSprite> s = target();
  pointAt(145.5, 45.5);
  press(140, 40);
  frame();
  moveTo(150, 40);
  frame();
  EXPECT_DOUBLE_EQ(s->scale->get_x(), 2);
  release(150, 40);
  frame();
}

TEST_F(TransformTest, AStateSwitchClearsTheTargetAndTheListenerEndsWithTheTool) {
  target();
  ASSERT_TRUE(transform->_target);
  // Counts the entries that are not null, since the handler list may hold empty places.
  auto listeners = [] {
    int n = 0;
    for (const auto& h : FlxG::signals->preStateSwitch->handlers) n += h != nullptr;
    return n;
  };
  const int before = listeners();
  // The switch takes effect during the following frame, and its signal makes the tool let go of a
  // sprite that belongs to the old state.
  FlxG::switchState(make<FlxState>());
  frame();
  EXPECT_FALSE(transform->_target);
  interaction->destroy();
  // Exactly one listener fewer: the tool's own is gone and the others are untouched.
  EXPECT_EQ(listeners(), before - 1);
}

TEST_F(TransformTest, MarkerNamesAndNumbers) {
  EXPECT_EQ(Transform::getCursorNameByMarker(0), "transformRotate");
  EXPECT_EQ(Transform::getCursorNameByMarker(1), "transformScaleX");
  EXPECT_EQ(Transform::getCursorNameByMarker(2), "transformScaleXY");
  EXPECT_EQ(Transform::getCursorNameByMarker(3), "transformScaleY");
  // Numbers outside 0 to 3 give an empty name, the same value cursorInUse has when no marker is
  // near.
  EXPECT_EQ(Transform::getCursorNameByMarker(-1), "");
  EXPECT_EQ(Transform::getCursorNameByMarker(4), "");
  EXPECT_EQ(Transform::formatFloat(1.0 / 3), "0.333");
  EXPECT_EQ(Transform::formatFloat(2.0), "2");
  // The precision is read at each call, so a change applies at once. Before it, a third shows
  // three decimals, and a whole number has no trailing zeros.
  FlxG::debugger->set_precision(1);
  EXPECT_EQ(Transform::formatFloat(1.0 / 3), "0.3");
}

TEST_F(TransformTest, TheOutlineAndMarkersAsDrawn) {
  useBlitRendering();
  Ref<FlxSprite> s = sprite(100, 60, 60, 30, 0xFF3060C0);
  s->set_angle(20);
  interaction->selectedItems->add(s);
  interaction->setActiveTool(transform);
  // Keeps the pointer away from the markers, so that it does not hover one in the picture.
  moveTo(300, 170);
  frame();
  EXPECT_TRUE(bt_test::matchesReference(*picture(), "debugger_transform_marks", 2, 60));
}
