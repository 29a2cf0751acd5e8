// Script debug lines and the script-made sprite and text classes on a
// running game screen: a line's life and fade, how new lines stack, that a
// script printing every frame keeps the group bounded, and the looks a
// script text and sprite start with.

#include "source/objects/DebugLuaText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FrameFill.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "platform/geom/Rectangle.h"
#include "source/boot/FPS.h"
#include "source/boot/Main.h"
#include "source/core/ClientPrefs.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "tests/fixtures/CameraCapture.h"

namespace {

// Gives each test a plain game screen with an empty group of debug lines on it. Lines enter
// through DebugLuaText::stack, which always makes a new one, or through DebugLuaText::show, which
// also merges repeats and limits the flow. The tests then pass time by calling update with chosen
// seconds and draw by hand, so no result hangs on the real clock. Slot 0 of the group is the
// newest line and the top one on screen.
class DebugLuaTextTest : public GameOnPlainScreen {
 protected:
  void SetUp() override {
    // The base makes the screen, so it has to run before the group can be added to it.
    GameOnPlainScreen::SetUp();
    group = make<FlxTypedGroup<DebugLuaText>>();
    screen->add(group);
  }
  void TearDown() override {
    // The test's own reference goes first, before the base takes down the screen that holds the
    // group.
    group = nullptr;
    GameOnPlainScreen::TearDown();
  }
  // Counts the filled slots only. An expired line leaves a null slot behind, so slotCount() can be
  // larger than this.
  int32_t living() const {
    int32_t n = 0;
    for (int32_t i = 0; i < group->slotCount(); ++i) n += group->member(i) != nullptr;
    return n;
  }
  Ref<FlxTypedGroup<DebugLuaText>> group;
};

TEST_F(DebugLuaTextTest, ALineStandsFiveSecondsFadesForOneAndTakesItselfOut) {
  Ref<DebugLuaText> line = DebugLuaText::stack(*group, "hello");
  EXPECT_EQ(line->get_text(), "hello");
  EXPECT_DOUBLE_EQ(line->get_x(), 10);
  EXPECT_DOUBLE_EQ(line->get_y(), 10);
  EXPECT_EQ(line->get_size(), 20);
  EXPECT_EQ(line->get_color() & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(line->get_borderColor(), 0xFF000000u);
  EXPECT_DOUBLE_EQ(line->get_borderSize(), 1);
  EXPECT_DOUBLE_EQ(line->scrollFactor->get_x(), 0);
  EXPECT_EQ(line->get_parentGroup(), group.get());

  // A line lives six seconds and its alpha is the time left once that falls below one second.
  // After 4.0 there are 2 seconds left and alpha stays 1; after 1.5 more, 0.5 is left and alpha is
  // 0.5; the last 0.5 brings it to zero. These steps are exact in binary, so the end is hit
  // without rounding.
  line->update(4.0);
  EXPECT_DOUBLE_EQ(line->get_alpha(), 1) << "no fade before the last second";
  line->update(1.5);
  EXPECT_DOUBLE_EQ(line->get_alpha(), 0.5);
  line->update(0.5);
  EXPECT_EQ(group->member(0), nullptr) << "gone, its slot left empty";
  EXPECT_EQ(group->slotCount(), 1);
  EXPECT_FALSE(line->get_exists());

  // A frame longer than the whole life ends a new line at once.
  Ref<DebugLuaText> quick = DebugLuaText::stack(*group, "quick");
  // Seven seconds is more than the whole life, so the line goes from full alpha to removed in one
  // update.
  quick->update(7);
  EXPECT_EQ(living(), 0);
  EXPECT_DOUBLE_EQ(quick->get_alpha(), 1) << "no fading frame";
}

TEST_F(DebugLuaTextTest, NewLinesGoOnTopAndTheOldestGoPastTheListsPartOfTheScreen) {
  std::vector<Ref<DebugLuaText>> lines;
  for (int i = 0; i < 36; ++i) lines.push_back(DebugLuaText::stack(*group, "line " + std::to_string(i)));
  const double room = DebugLuaText::kScreenShare * FlxG::height;
  EXPECT_DOUBLE_EQ(DebugLuaText::listBottom() - DebugLuaText::listTop(), room);
  // The newest lines, top down, as many as the part holds.
  const int32_t kept = living();
  // The list may hold up to two rows fewer than a plain division of its height gives, but never
  // more.
  EXPECT_GE(kept, int32_t(room / DebugLuaText::kLineStep) - 2);
  EXPECT_LE(kept, int32_t(room / DebugLuaText::kLineStep));
  for (int i = 0; i < 36; ++i) {
    const int fromTop = 35 - i;
    if (fromTop >= kept) {
      EXPECT_FALSE(lines[i]->get_exists()) << i;
      // An evicted line must have left the group as well as stopped existing, or it would still
      // take up a slot.
      EXPECT_EQ(group->indexOf(lines[i].get()), -1) << i;
      continue;
    }
    EXPECT_EQ(group->indexOf(lines[i].get()), fromTop) << i;
    EXPECT_DOUBLE_EQ(lines[i]->get_y(), 10 + 20.0 * fromTop) << i;
  }
  // Bounds the slots, not just the living lines: evicted lines must not leave an ever longer tail
  // of empty ones.
  EXPECT_LE(group->slotCount(), DebugLuaText::kMaxSlots);
}

TEST_F(DebugLuaTextTest, AScriptPrintingEveryFrameKeepsTheGroupBounded) {
  // One line a second, each living six: lines expire while newer ones stand
  // above them, so their empty slots drift down the list.
  for (int i = 0; i < 300; ++i) {
    DebugLuaText::stack(*group, "tick " + std::to_string(i));
    // The update follows the new line at once, so a line has aged one second by the end of its own
    // pass.
    group->update(1.0);
    ASSERT_LE(group->slotCount(), DebugLuaText::kMaxSlots) << "after " << i + 1 << " lines";
  }
  // After the last pass the newest six lines are 1 to 6 seconds old. The one that has reached 6 is
  // gone, which leaves five.
  EXPECT_EQ(living(), 5);
}

TEST_F(DebugLuaTextTest, ALongLineWrapsInsideTheScreenAndIsCutPastThreeRows) {
  // The width a row may take: the screen less the 10 pixels left of the line and the margin kept
  // on its right.
  const double room = FlxG::width - 10 - DebugLuaText::kRightMargin;
  struct Case {
    const char* name;
    std::string text;
    int32_t rows;
    bool cut;
  };
  // Text with spaces to break at, about 4000 characters. The case of one long word below has none,
  // so it must be broken inside the word.
  std::string words;
  while (words.size() < 4000) words += "error near 'x' ";
  const std::vector<Case> cases = {
      {"short: one row, as it was", "short line", 1, false},
      {"a little wider than the screen: two rows", std::string(150, 'w'), 2, false},
      {"a script's longest line: cut", words, DebugLuaText::kMaxRows, true},
      {"one long word: cut", std::string(4000, 'x'), DebugLuaText::kMaxRows, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<DebugLuaText> line = DebugLuaText::stack(*group, c.text);
    // Nothing draws the group in this test, so the text's picture is made here before its frame
    // size is read.
    line->regenGraphic();
    EXPECT_EQ(line->rows(), c.rows);
    // The message stays whole even when the text on screen is cut.
    EXPECT_EQ(line->message(), c.text);
    // The outline adds a pixel or two to the field's box.
    EXPECT_LE(line->get_x() + line->frameWidth, 10 + room + 4) << "inside the screen's right edge";
    EXPECT_LE(line->frameHeight, DebugLuaText::kLineStep * c.rows + 8);
    const std::string& shown = line->get_text();
    if (c.cut) {
      // At least one character must stand before the three dots; this also keeps the size() - 3
      // below from wrapping around.
      ASSERT_GE(shown.size(), 4u);
      EXPECT_EQ(shown.substr(shown.size() - 3), "...");
      EXPECT_EQ(c.text.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0) << "the start of the text";
    } else {
      EXPECT_EQ(shown, c.text);
    }
  }
}

TEST_F(DebugLuaTextTest, AWrappedLinePushesTheOthersDownByItsRows) {
  Ref<DebugLuaText> first = DebugLuaText::stack(*group, "first");
  Ref<DebugLuaText> wide = DebugLuaText::stack(*group, std::string(4000, 'x'));
  // With three rows of 20 pixels, the first line moves from y 10 to 10 + 60 = 70.
  EXPECT_DOUBLE_EQ(first->get_y(), 10 + DebugLuaText::kLineStep * DebugLuaText::kMaxRows);
  DebugLuaText::stack(*group, "third");
  EXPECT_DOUBLE_EQ(wide->get_y(), 10 + DebugLuaText::kLineStep);
  // One row from the third line and three from the wide one: 10 + 20 × 4 = 90.
  EXPECT_DOUBLE_EQ(first->get_y(), 10 + DebugLuaText::kLineStep * (DebugLuaText::kMaxRows + 1));
  EXPECT_TRUE(first->get_exists());
}

TEST_F(DebugLuaTextTest, AFloodOfLongWrappedLinesStaysInsideItsPartOfTheScreen) {
  // Three rows each, a new one every frame: the oldest go as the part fills.
  std::vector<Ref<DebugLuaText>> lines;
  constexpr int kLines = 60;
  for (int i = 0; i < kLines; ++i) {
    FrameFill::newFrame();
    // The number in front and the changing letter make each text different from the one before it.
    lines.push_back(DebugLuaText::stack(*group, std::to_string(i) + std::string(4000, 'a' + i % 26)));
    group->draw();
  }
  const double top = DebugLuaText::listTop(), bottom = DebugLuaText::listBottom();
  EXPECT_DOUBLE_EQ(bottom - top, DebugLuaText::kScreenShare * FlxG::height);
  int32_t kept = 0;
  for (int32_t i = 0; i < group->slotCount(); ++i) {
    DebugLuaText* line = group->member(i);
    if (!line) continue;
    ++kept;
    EXPECT_EQ(line, lines[kLines - 1 - i].get()) << "the newest, top down";
    EXPECT_EQ(line->rows(), DebugLuaText::kMaxRows);
    EXPECT_GE(line->get_y(), top) << i;
    // Measured with the real frame height, outline included, and not with rows times the line
    // step.
    EXPECT_LE(line->get_y() + line->frameHeight, bottom) << i;
  }
  // Without a lower bound, a list that dropped every line would pass the loop above unchecked.
  EXPECT_GE(kept, 4);
}

TEST_F(DebugLuaTextTest, WhileTheFrameRateBoxShowsNoLineIsUnderIt) {
  // The frame-rate box is shared by the whole program, so the former one is kept and put back
  // after the last case.
  Ref<FPS> previous = Main::fpsVar;
  Main::fpsVar = make<FPS>(10, 3, 0xFFFFFF);
  FPS& box = *Main::fpsVar;
  // Its lines as it shows them while a song plays: the rate and the memory.
  for (int i = 0; i < 30; ++i) box.onFrame(16);
  ASSERT_GE(box.numLines(), 2);
  auto underTheBox = [&] {
    // The bounds are asked for in the game's own coordinates, the ones the lines' positions are
    // compared in.
    const platform::Rectangle covered = box.getBounds(FlxG::game.get());
    // If the box ended above the first line's place, finding no line under it would prove nothing.
    EXPECT_GT(covered.height, DebugLuaText::kTop) << "a box that reaches the first line's place";
    int32_t under = 0;
    for (int32_t i = 0; i < group->slotCount(); ++i)
      if (DebugLuaText* line = group->member(i))
        under += platform::Rectangle(line->get_x(), line->get_y(), line->frameWidth, line->frameHeight)
                     .intersects(covered);
    return under;
  };
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {{"one row", "attempt to index a nil value"}, {"three rows", std::string(4000, 'x')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lines left from the case before would count in the overlap and take up room in the list.
    group->clear();
    box.setVisible(true);
    for (int i = 0; i < 40; ++i) DebugLuaText::stack(*group, c.text + std::to_string(i));
    group->draw();
    EXPECT_EQ(underTheBox(), 0);
    for (int32_t i = 0; i < group->slotCount(); ++i)
      if (DebugLuaText* line = group->member(i)) {
        EXPECT_LE(line->get_y() + line->frameHeight, DebugLuaText::listBottom()) << i;
      }
    // Hidden, the list moves up to the screen's top; shown again, below it.
    box.setVisible(false);
    // The new place is looked for after a draw, since the list has to follow a box that is shown
    // or hidden while no new line comes.
    group->draw();
    EXPECT_DOUBLE_EQ(group->member(0)->get_y(), DebugLuaText::kTop);
    box.setVisible(true);
    group->draw();
    EXPECT_EQ(underTheBox(), 0);
    // Lines that came while it showed stand below it too.
    DebugLuaText::stack(*group, c.text);
    EXPECT_EQ(underTheBox(), 0);
  }
  Main::fpsVar = previous;
}

TEST_F(DebugLuaTextTest, ALineIsDrawnOnABackingUnderItsText) {
  // At unit scale the matrices of the queued quads can be compared directly with the line's
  // position and size.
  bt_test::useUnitScaleMode();
  FlxCamera& camera = *FlxG::camera;
  Ref<DebugLuaText> line = DebugLuaText::stack(*group, "over the time bar");
  // Moved off its stacked place at y 10, so the backing is seen to follow the line and not the
  // list.
  line->set_y(40);
  bt_test::beginCameraFrame(camera);
  line->draw();
  const std::vector<bt_test::QueuedQuad> quads = bt_test::queuedQuads(camera);
  ASSERT_EQ(quads.size(), 2u);
  const bt_test::QueuedQuad& backing = quads[0];
  ASSERT_TRUE(backing.graphic && backing.graphic->get_bitmap());
  EXPECT_EQ(backing.graphic->get_bitmap()->getPixel32(0, 0), DebugLuaText::kBacking);
  // The backing's one pixel stretched over the text's whole bitmap.
  const double w = backing.rect[2], h = backing.rect[3];
  EXPECT_NEAR(backing.matrix.tx, 10, 0.01);
  EXPECT_NEAR(backing.matrix.ty, 40, 0.01);
  EXPECT_NEAR(backing.matrix.a * w, line->frameWidth, 0.01);
  EXPECT_NEAR(backing.matrix.d * h, line->frameHeight, 0.01);
  EXPECT_EQ(quads[1].graphic, line->get_graphic().get()) << "the text over it";
  // Fading, the backing fades with it.
  line->update(5.5);
  // Starts the queue afresh, so that index 0 is again the backing and not the quad from the first
  // draw.
  bt_test::beginCameraFrame(camera);
  line->draw();
  EXPECT_NEAR(bt_test::queuedQuads(camera)[0].alpha, 0.5, 0.01);
}

TEST_F(DebugLuaTextTest, TheSameTextAgainCountsOnItsLineAndTheFlowIsBoundedPerSecond) {
  // The same text a thousand times, and two texts in turn: one line each,
  // with its count, standing its whole life again.
  Ref<DebugLuaText> same;
  // The last argument is the time in milliseconds. It stays at 0 here, so every call falls in the
  // same second and only merging can keep the list short.
  for (int i = 0; i < 1000; ++i) same = DebugLuaText::show(*group, "no sound nope..i", 0);
  same->update(3);
  // The two texts alternate, so each repeat has to be matched with a line that is not the newest
  // one.
  for (int i = 0; i < 500; ++i) {
    DebugLuaText::show(*group, "refused a", 0);
    DebugLuaText::show(*group, "refused b", 0);
  }
  EXPECT_EQ(living(), 3);
  // Repeats leave out the first showing: 1000 calls give 999, while the text below counts all
  // 1000.
  EXPECT_EQ(same->repeats(), 999);
  // The count is written into the text by settle, so it is called before the text is read.
  same->settle();
  EXPECT_EQ(same->get_text(), "no sound nope..i (1000 times)");
  DebugLuaText::show(*group, "no sound nope..i", 0);
  // Three seconds had passed for this line; showing its text again sets the time left back to the
  // full life.
  EXPECT_DOUBLE_EQ(same->disableTime, DebugLuaText::kLifetime);
  // The repeat just above did not move its line to the top: slot 0 is still the last new text.
  group->member(0)->settle();
  EXPECT_EQ(group->member(0)->get_text(), "refused b (500 times)");

  // 2000 different texts in one second: the first ones of the second show,
  // the rest are counted on one line.
  group->clear();
  // Time 1000 opens a new second, so nothing shown at time 0 counts against it.
  for (int i = 0; i < 2000; ++i) DebugLuaText::show(*group, "line " + std::to_string(i), 1000);
  EXPECT_LE(group->slotCount(), DebugLuaText::kMaxSlots);
  const int notShown = 2000 - DebugLuaText::kLinesPerSecond;
  group->member(0)->settle();
  // rfind from position 0 tests only how the text begins, so anything may follow the count of
  // lines held back.
  EXPECT_EQ(group->member(0)->get_text().rfind(std::to_string(notShown) + " more lines not shown", 0), 0u)
      << group->member(0)->get_text();
  // The summary line sits on top, and right under it is the last text let through, numbered from
  // 0.
  EXPECT_EQ(group->member(1)->get_text(), "line " + std::to_string(DebugLuaText::kLinesPerSecond - 1));
  // The next second has room again.
  DebugLuaText::show(*group, "later", 2000);
  EXPECT_EQ(group->member(0)->get_text(), "later");
}

TEST_F(DebugLuaTextTest, AScriptTextAndSpriteStartWithTheirLooks) {
  auto text = make<ModchartText>(30, 40, "score", 200);
  EXPECT_EQ(text->get_text(), "score");
  EXPECT_DOUBLE_EQ(text->get_x(), 30);
  EXPECT_DOUBLE_EQ(text->get_fieldWidth(), 200);
  EXPECT_EQ(text->get_size(), 16);
  EXPECT_EQ(text->get_alignment(), "center");
  // The mask drops the alpha byte, so only red, green and blue are compared.
  EXPECT_EQ(text->get_color() & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(text->get_borderStyle(), FlxTextBorderStyle::OUTLINE);
  EXPECT_DOUBLE_EQ(text->get_borderSize(), 2);
  EXPECT_EQ(text->get_borderColor(), 0xFF000000u);
  EXPECT_DOUBLE_EQ(text->scrollFactor->get_y(), 0);
  EXPECT_FALSE(text->wasAdded);

  // The setting is changed before each sprite is made, because the sprite takes its smoothing from
  // it at construction.
  ClientPrefs::globalAntialiasing = false;
  auto sprite = make<ModchartSprite>(5, 6);
  EXPECT_FALSE(sprite->get_antialiasing());
  EXPECT_FALSE(sprite->wasAdded);
  EXPECT_DOUBLE_EQ(sprite->get_y(), 6);
  ClientPrefs::globalAntialiasing = true;
  EXPECT_TRUE(make<ModchartSprite>()->get_antialiasing());
}

}  // namespace
