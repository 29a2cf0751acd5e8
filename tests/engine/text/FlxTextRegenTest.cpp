// When a text rebuilds its graphic: once, at its next draw or measure,
// after any number of changes, never in the setters themselves; and what
// becomes of the graphics it leaves behind: a text whose size keeps
// changing holds one graphic, and the graphic cache keeps no old ones.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestEnv.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"

namespace {

// Counts the graphics installed in a text (one per rebuild that changes
// its size).
class CountingText : public FlxText {
 public:
  using FlxText::FlxText;
  int installs = 0;
  Ref<FlxFramesCollection> set_frames(Ref<FlxFramesCollection> value) override {
    ++installs;
    return FlxText::set_frames(std::move(value));
  }
};

class FlxTextRegenTest : public TextTestEnv {
 protected:
  // Graphics in the cache under the keys a text's graphics take.
  static int cachedTextGraphics() {
    int n = FlxG::bitmap->checkCache(std::string("text")) ? 1 : 0;
    for (int i = 0; i <= FlxG::bitmap->_lastUniqueKeyIndex; ++i)
      n += FlxG::bitmap->checkCache("text" + std::to_string(i)) ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(FlxTextRegenTest, ManyChangesRebuildOnceAtTheNextMeasureOrDraw) {
  for (bool tile : {true, false}) {
    SCOPED_TRACE(tile ? "tile path" : "blit path");
    useTilePath(tile);
    makeCamera(200, 64);
    auto t = make<CountingText>(0, 0, 0, "Score: 0", 16);
    t->get_width();
    const Ref<FlxGraphic> first = t->get_graphic();
    const uint64_t pixels = first->get_bitmap()->version();
    t->installs = 0;

    t->set_text("Score: 10");
    t->set_text("Score: 1000");
    t->set_size(20);
    t->set_color(0xFF00FF00u);
    t->set_bold(true);
    t->set_alignment(std::string("center"));
    t->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000u);
    t->set_borderSize(2);
    // Nothing is drawn or made while the changes come in.
    EXPECT_TRUE(t->_regen);
    EXPECT_EQ(t->get_graphic(), first);
    EXPECT_EQ(first->get_bitmap()->version(), pixels);
    EXPECT_EQ(t->installs, 0);

    const double width = t->get_width();
    EXPECT_EQ(t->installs, 1);
    EXPECT_NE(t->get_graphic(), first);
    const Ref<FlxGraphic> second = t->get_graphic();
    const uint64_t rebuilt = second->get_bitmap()->version();
    // Further reads and draws find it up to date.
    EXPECT_EQ(t->get_width(), width);
    t->get_height();
    t->updateHitbox();
    t->draw();
    t->draw();
    EXPECT_EQ(t->installs, 1);
    EXPECT_EQ(t->get_graphic(), second);
    EXPECT_EQ(second->get_bitmap()->version(), rebuilt);

    // A change that keeps the size redraws the same bitmap, once.
    t->set_color(0xFFFF0000u);
    t->set_color(0xFF0000FFu);
    EXPECT_EQ(second->get_bitmap()->version(), rebuilt);
    t->draw();
    EXPECT_EQ(t->get_graphic(), second);
    EXPECT_NE(second->get_bitmap()->version(), rebuilt);
    EXPECT_EQ(t->installs, 1);
    EXPECT_GT(text_test::inkOf(*second->get_bitmap(), 0x0000FF).count, 0);
    EXPECT_EQ(text_test::inkOf(*second->get_bitmap(), 0x00FF00).count, 0);
    camera->destroy();
  }
}

TEST_F(FlxTextRegenTest, SetterTellsWhetherARebuildIsDue) {
  auto t = make<FlxText>(0, 0, 0, "abc", 16);
  auto settle = [&] { t->regenGraphic(); ASSERT_FALSE(t->_regen); };
  struct Case {
    const char* what;
    std::function<void(FlxText&)> change;
    bool rebuild;
  };
  const Case cases[] = {
      {"same text", [](FlxText& x) { x.set_text("abc"); }, false},
      {"other text", [](FlxText& x) { x.set_text("abd"); }, true},
      {"same colour, other alpha", [](FlxText& x) { x.set_color(0x80FFFFFFu); }, false},
      {"other colour", [](FlxText& x) { x.set_color(0xFFFF0000u); }, true},
      {"bold", [](FlxText& x) { x.set_bold(true); }, true},
      {"bold again", [](FlxText& x) { x.set_bold(true); }, false},
      {"same word wrap", [](FlxText& x) { x.set_wordWrap(x.get_wordWrap()); }, false},
      {"border colour without a style", [](FlxText& x) { x.set_borderColor(0xFF00FF00u); }, false},
      {"border size without a style", [](FlxText& x) { x.set_borderSize(3); }, false},
      {"border quality without a style", [](FlxText& x) { x.set_borderQuality(0.5); }, false},
      {"a style", [](FlxText& x) { x.set_borderStyle(FlxTextBorderStyle::SHADOW); }, true},
      {"same style", [](FlxText& x) { x.set_borderStyle(FlxTextBorderStyle::SHADOW); }, false},
      {"border colour with a style", [](FlxText& x) { x.set_borderColor(0xFF0000FFu); }, true},
      {"same size (always rebuilds)", [](FlxText& x) { x.set_size(x.get_size()); }, true},
      {"same field width (always rebuilds)", [](FlxText& x) { x.set_fieldWidth(0); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settle();
    c.change(*t);
    EXPECT_EQ(t->_regen, c.rebuild);
  }
  // The colour with another alpha changed nothing, not even the sprite's.
  EXPECT_EQ(t->get_color(), 0xFFFF0000u);
}

TEST_F(FlxTextRegenTest, AScoreThatChangesSizeEveryFrameKeepsOneGraphic) {
  // Even where graphics persist by default, a text's own graphics do not.
  FlxGraphic::defaultPersist = true;
  useTilePath(true);
  makeCamera(320, 64);
  auto t = make<FlxText>(0, 0, 0, "0", 16);
  t->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0x80000000u);
  std::vector<Ref<FlxGraphic>> held;
  for (int frame = 0; frame < 300; ++frame) {
    t->set_text("Score: " + std::to_string(frame * 7919 % 100003) + (frame % 3 ? "" : " | Misses: 12"));
    if (frame % 50 == 0) t->set_size(16 + frame / 50);
    t->draw();
    if (held.empty() || held.back() != t->get_graphic()) held.push_back(t->get_graphic());
  }
  ASSERT_GT(held.size(), 50u);
  for (size_t i = 0; i + 1 < held.size(); ++i) {
    EXPECT_TRUE(held[i]->isDestroyed) << i;
    EXPECT_EQ(held[i]->get_useCount(), 0) << i;
  }
  EXPECT_FALSE(held.back()->isDestroyed);
  EXPECT_EQ(cachedTextGraphics(), 1);
  EXPECT_EQ(FlxG::bitmap->get(held.back()->key), held.back());

  // Destroying the text lets its last graphic go too.
  t->destroy();
  EXPECT_TRUE(held.back()->isDestroyed);
  EXPECT_EQ(cachedTextGraphics(), 0);
}

TEST_F(FlxTextRegenTest, AGraphicDestroyedByACacheResetIsMadeAgainWithTheText) {
  useTilePath(false);
  auto t = make<FlxText>(10, 10, 0, "Still here", 16);
  t->get_width();
  FlxG::bitmap->reset();
  makeCamera(200, 64);  // the camera's own pixels are cached graphics too
  t->draw();
  ASSERT_NE(t->get_graphic(), nullptr);
  EXPECT_FALSE(t->get_graphic()->isDestroyed);
  EXPECT_GT(text_test::inkOf(*t->get_graphic()->get_bitmap(), 0xFFFFFF).count, 20);
  EXPECT_GT(text_test::inkOf(*cameraPicture(), 0xFFFFFF).count, 20);
}

TEST_F(FlxTextRegenTest, ADestroyedTextIgnoresWhatIsStillAskedOfIt) {
  auto t = make<FlxText>(0, 0, 0, "bye", 16);
  t->destroy();
  // The text, field width, auto size and rebuild entry points are safe;
  // so are the other setters, which change nothing then.
  t->set_text("again");
  EXPECT_EQ(t->get_text(), "again");
  t->set_fieldWidth(100);
  t->set_autoSize(true);
  t->regenGraphic();
  t->calcFrame(true);
  t->drawFrame(true);
  t->set_size(30);
  t->set_color(0xFF00FF00u);
  t->set_font(std::string("x"));
  t->set_bold(true);
  t->addFormat(make<FlxTextFormat>(0xFF0000u), 0, 1);
  t->applyMarkup("*a*", {make<FlxTextFormatMarkerPair>(make<FlxTextFormat>(0xFF0000u), "*")});
  EXPECT_EQ(t->get_size(), 0);
  EXPECT_EQ(t->get_fieldWidth(), 0);
  EXPECT_FALSE(t->get_autoSize());
  EXPECT_EQ(t->get_graphic(), nullptr);
}
