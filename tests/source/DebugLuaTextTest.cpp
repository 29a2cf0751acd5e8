// Script debug lines and the script-made sprite and text classes on a
// running game screen: a line's life and fade, how new lines stack, that a
// script printing every frame keeps the group bounded, and the looks a
// script text and sprite start with.

#include "source/objects/DebugLuaText.h"

#include <gtest/gtest.h>

#include <string>

#include "GameScreenEnv.h"
#include "engine/math/FlxPoint.h"
#include "source/core/ClientPrefs.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"

namespace {

class DebugLuaTextTest : public GameOnPlainScreen {
 protected:
  void SetUp() override {
    GameOnPlainScreen::SetUp();
    group = make<FlxTypedGroup<DebugLuaText>>();
    screen->add(group);
  }
  void TearDown() override {
    group = nullptr;
    GameOnPlainScreen::TearDown();
  }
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
  quick->update(7);
  EXPECT_EQ(living(), 0);
  EXPECT_DOUBLE_EQ(quick->get_alpha(), 1) << "no fading frame";
}

TEST_F(DebugLuaTextTest, NewLinesGoOnTopAndTheOldestFallsOffPastThirtyFive) {
  std::vector<Ref<DebugLuaText>> lines;
  for (int i = 0; i < 36; ++i) lines.push_back(DebugLuaText::stack(*group, "line " + std::to_string(i)));
  EXPECT_FALSE(lines[0]->get_exists()) << "the oldest went when the 36th came";
  EXPECT_EQ(group->indexOf(lines[0].get()), -1);
  EXPECT_EQ(living(), 35);
  EXPECT_EQ(group->slotCount(), 35);
  for (int i = 1; i < 36; ++i) {
    EXPECT_EQ(group->indexOf(lines[i].get()), 35 - i) << i;
    EXPECT_DOUBLE_EQ(lines[i]->get_y(), 10 + 20.0 * (35 - i)) << i;
  }
}

TEST_F(DebugLuaTextTest, AScriptPrintingEveryFrameKeepsTheGroupBounded) {
  // One line a second, each living six: lines expire while newer ones stand
  // above them, so their empty slots drift down the list.
  for (int i = 0; i < 300; ++i) {
    DebugLuaText::stack(*group, "tick " + std::to_string(i));
    group->update(1.0);
    ASSERT_LE(group->slotCount(), DebugLuaText::kMaxSlots) << "after " << i + 1 << " lines";
  }
  EXPECT_EQ(living(), 5);
}

TEST_F(DebugLuaTextTest, AScriptTextAndSpriteStartWithTheirLooks) {
  auto text = make<ModchartText>(30, 40, "score", 200);
  EXPECT_EQ(text->get_text(), "score");
  EXPECT_DOUBLE_EQ(text->get_x(), 30);
  EXPECT_DOUBLE_EQ(text->get_fieldWidth(), 200);
  EXPECT_EQ(text->get_size(), 16);
  EXPECT_EQ(text->get_alignment(), "center");
  EXPECT_EQ(text->get_color() & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(text->get_borderStyle(), FlxTextBorderStyle::OUTLINE);
  EXPECT_DOUBLE_EQ(text->get_borderSize(), 2);
  EXPECT_EQ(text->get_borderColor(), 0xFF000000u);
  EXPECT_DOUBLE_EQ(text->scrollFactor->get_y(), 0);
  EXPECT_FALSE(text->wasAdded);

  ClientPrefs::globalAntialiasing = false;
  auto sprite = make<ModchartSprite>(5, 6);
  EXPECT_FALSE(sprite->get_antialiasing());
  EXPECT_FALSE(sprite->wasAdded);
  EXPECT_DOUBLE_EQ(sprite->get_y(), 6);
  ClientPrefs::globalAntialiasing = true;
  EXPECT_TRUE(make<ModchartSprite>()->get_antialiasing());
}

}  // namespace
