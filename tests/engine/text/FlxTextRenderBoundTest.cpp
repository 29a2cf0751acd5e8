// What rendering content's texts may take: a text whose border would take
// its render past the bound of one text is rendered without it (or, too
// large even so, not at all), with one line, and not rendered again frame
// after frame; content's renders of one frame are bounded together, and
// the rest wait for later frames, in their order; ordinary texts and the
// game's own are rendered whole in their first frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestEnv.h"
#include "engine/FrameFill.h"
#include "platform/TextField.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

class FlxTextRenderBoundTest : public TextTestEnv {
 protected:
  void SetUp() override {
    TextTestEnv::SetUp();
    makeCamera(1280, 720);
  }
  // A text as a script makes it: an outline of `border` pixels, black.
  static Ref<FlxText> scriptText(const std::string& words, int32_t size, double border, double fieldWidth = 0,
                                 bool content = true) {
    auto t = make<FlxText>(0, 0, fieldWidth, std::nullopt, size);
    t->set_madeByContent(content);
    t->set_text(words);
    t->setFormat(std::nullopt, size, 0xFFFFFFFFu, std::string("center"), FlxTextBorderStyle::OUTLINE, 0xFF000000u);
    t->set_borderSize(border);
    return t;
  }
  static void frame(const std::vector<Ref<FlxText>>& texts) {
    FrameFill::newFrame();
    for (const Ref<FlxText>& t : texts) t->draw();
  }
  static int blackInk(FlxText& t) { return text_test::inkOf(*t.get_graphic()->get_bitmap(), 0x000000).count; }
  TraceCapture traces;
};

}  // namespace

TEST_F(FlxTextRenderBoundTest, ATextPastTheBoundIsRenderedWithoutItsBorderOnceWithOneLine) {
  // Six letters at 300 px with a border of 30: 241 draws of a picture of
  // about half a million pixels.
  Ref<FlxText> big = scriptText("WWWWWW", 300, 30);
  ASSERT_GT(big->renderCost(true), FlxText::kMaxRenderPerText);
  ASSERT_LE(big->renderCost(false), FlxText::kMaxRenderPerText);
  frame({big});
  ASSERT_TRUE(big->get_graphic() && big->get_graphic()->get_bitmap());
  EXPECT_GT(big->frameHeight, 300);
  EXPECT_GT(text_test::inkOf(*big->get_graphic()->get_bitmap(), 0xFFFFFF).count, 0) << "the text itself is drawn";
  EXPECT_EQ(blackInk(*big), 0) << "its border was rendered past the bound";
  EXPECT_EQ(traces.count("pixel-passes to render"), 1);
  EXPECT_EQ(traces.count("drawn without its border"), 1);

  // Not rendered again while nothing about it changes.
  const uint64_t version = big->get_graphic()->get_bitmap()->version();
  for (int i = 0; i < 5; ++i) frame({big});
  EXPECT_EQ(big->get_graphic()->get_bitmap()->version(), version) << "rendered again every frame";
  EXPECT_EQ(traces.count("pixel-passes to render"), 1);

  // A border that fits is rendered; the game's own text of the same kind
  // is rendered whole.
  big->set_borderSize(2);
  frame({big});
  EXPECT_GT(blackInk(*big), 0);
  Ref<FlxText> own = scriptText("WWWWWW", 300, 30, 0, false);
  frame({own});
  EXPECT_GT(blackInk(*own), 0);
  EXPECT_EQ(traces.count("pixel-passes to render"), 1);
}

TEST_F(FlxTextRenderBoundTest, ATextTooLargeEvenWithoutItsBorderShowsNothing) {
  // Rows of 300 px across the widest picture, taller than the bound allows
  // even for one draw.
  std::string words;
  for (int i = 0; i < 1200; ++i) words += (i % 6 == 5) ? " " : "W";
  Ref<FlxText> tall = scriptText(words, 300, 2, platform::BitmapData::MAX_SIDE);
  ASSERT_GT(tall->renderCost(false), FlxText::kMaxRenderPerText);
  frame({tall});
  // It showed one row of nothing before; no picture of its new size is
  // made to stay empty, and nothing of it is drawn.
  ASSERT_TRUE(tall->get_graphic() && tall->get_graphic()->get_bitmap());
  EXPECT_LT(tall->get_graphic()->get_bitmap()->height(), 1000) << "a picture was made to stay empty";
  EXPECT_EQ(text_test::inkOf(*tall->get_graphic()->get_bitmap()).count, 0);
  EXPECT_EQ(traces.count("it is not drawn"), 1);
  for (int i = 0; i < 3; ++i) frame({tall});
  EXPECT_EQ(traces.count("pixel-passes to render"), 1);
  EXPECT_FALSE(tall->needsRegen());
}

TEST_F(FlxTextRenderBoundTest, ManyTextsPastTheFramesBoundRenderOverSomeFramesInOrder) {
  // Each within the bound of a text; together many frames' worth.
  std::vector<Ref<FlxText>> texts;
  for (int i = 0; i < 24; ++i) texts.push_back(scriptText("WWWWWW", 300, 2));
  const int64_t each = texts.front()->renderCost(true);
  ASSERT_LE(each, FlxText::kMaxRenderPerText);
  ASSERT_GT(each * int64_t(texts.size()), 4 * FlxText::kMaxRenderPerFrame);
  const int64_t perFrame = std::max<int64_t>(1, FlxText::kMaxRenderPerFrame / each);
  const int bound = int(texts.size() / perFrame) + 2;

  std::vector<int> renderedIn(texts.size(), -1);
  int frames = 0;
  for (; frames < bound; ++frames) {
    frame(texts);
    EXPECT_LE(FlxText::renderedThisFrame(), std::max(FlxText::kMaxRenderPerFrame, each));
    for (size_t i = 0; i < texts.size(); ++i)
      if (renderedIn[i] < 0 && !texts[i]->needsRegen()) renderedIn[i] = frames;
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(renderedIn[i], 0) << "not rendered within " << bound << " frames";
    if (i > 0) {
      EXPECT_GE(renderedIn[i], renderedIn[i - 1]) << "rendered before an earlier one";
    }
    EXPECT_GT(blackInk(*texts[i]), 0);
  }
  EXPECT_GT(renderedIn.back(), 0) << "all were rendered in one frame";
  EXPECT_EQ(traces.count("pixel-passes to render"), 0);
}

TEST_F(FlxTextRenderBoundTest, OrdinaryScriptTextsRenderInTheirFirstFrame) {
  struct Case {
    const char* name;
    int32_t size;
    int letters;
    double border;
  };
  const Case cases[] = {
      {"one row of 16 px, border 2", 16, 60, 2},
      {"four rows of 32 px, border 2", 32, 260, 2},
      {"four rows of 32 px, border 4", 32, 260, 4},
  };
  std::vector<Ref<FlxText>> texts;
  for (const Case& c : cases) {
    std::string words;
    for (int i = 0; i < c.letters; ++i) words += (i % 7 == 6) ? ' ' : 'W';
    texts.push_back(scriptText(words, c.size, c.border, 1280));
  }
  frame(texts);
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_FALSE(texts[i]->needsRegen());
    EXPECT_GT(blackInk(*texts[i]), 0);
  }
  EXPECT_EQ(traces.count("pixel-passes to render"), 0);
}

TEST_F(FlxTextRenderBoundTest, TextsChangedEveryFrameAreLaidOutWithinTheFramesBoundInOrder) {
  // The largest texts a script may make, each set to a new text every
  // frame: laying one out is a million pixel-passes, and rendering it some
  // twenty, so together they are far more than a frame's worth. Those the
  // frame has no room for are not even laid out.
  constexpr int kTexts = 24;
  std::string words(platform::TextField::kMaxLength - 1, 'W');
  std::vector<Ref<FlxText>> texts;
  for (int i = 0; i < kTexts; ++i) texts.push_back(scriptText(words, 300, 0));
  const int64_t layout = texts.front()->layoutCost();
  ASSERT_GT(layout * kTexts + texts.front()->renderCost(true), FlxText::kMaxRenderPerFrame);
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    words[0] = char('A' + f);
    for (const Ref<FlxText>& t : texts) t->set_text(words);
    for (const Ref<FlxText>& t : texts) ASSERT_TRUE(t->textField->layoutPending());
    frame(texts);
    // The first texts, in order, as many as the frame has room for.
    int laidOut = 0;
    while (laidOut < kTexts && !texts[laidOut]->textField->layoutPending()) ++laidOut;
    for (int i = laidOut; i < kTexts; ++i) EXPECT_TRUE(texts[i]->textField->layoutPending()) << i;
    EXPECT_GE(laidOut, 1);
    EXPECT_LT(laidOut, kTexts);
    const int64_t first = layout + texts.front()->renderCost(true);
    EXPECT_LE(FlxText::renderedThisFrame(), std::max(FlxText::kMaxRenderPerFrame, first));
    EXPECT_FALSE(texts.front()->needsRegen()) << "the first is drawn in its frame";
  }
}
