// The layout-aware text: its widget fields, fitting the font size to a
// requested height, and copies that keep the look.

#include "engine/addons/ui/FlxUIText.h"

#include <gtest/gtest.h>

#include "FontTextTestEnv.h"
#include "UITestEnv.h"
#include "engine/addons/ui/FontFixer.h"
#include "platform/TextField.h"
#include "runtime/Reflect.h"

namespace {

class FlxUITextTest : public FontTextTestEnv {
 protected:
  // Rendered height of `text` in a new text at a font size.
  static double heightAt(const std::string& text, int32_t size, double fieldWidth = 0) {
    auto t = make<FlxText>(0, 0, fieldWidth, text, size);
    return bitmapOf(*t).height();
  }
};

}  // namespace

TEST_F(FlxUITextTest, ANewTextIsABroadcastingWidgetWithAMinimumHeightOfOne) {
  auto t = make<FlxUIText>(3, 4, 0, std::string("hi"), 12);
  EXPECT_EQ(t->get_x(), 3);
  EXPECT_EQ(t->get_size(), 12);
  EXPECT_TRUE(t->broadcastToFlxUI);
  EXPECT_FALSE(t->name);
  EXPECT_FALSE(t->get_params());
  EXPECT_EQ(t->get_minimumHeight(), 1);
  EXPECT_EQ(t->set_minimumHeight(0), 1);
  EXPECT_EQ(t->set_minimumHeight(-5), 1);
  EXPECT_EQ(t->set_minimumHeight(7.5), 7.5);
  const Dynamic self(t);
  Reflect::setField(self, "name", Dynamic("title"));
  Reflect::setField(self, "params", Dynamic::array({Dynamic(1)}));
  Reflect::setField(self, "minimumHeight", Dynamic(0.0));
  EXPECT_EQ(t->name, "title");
  ASSERT_TRUE(t->get_params());
  EXPECT_EQ(t->get_params()->items.size(), 1u);
  EXPECT_EQ(t->get_minimumHeight(), 1);
}

TEST_F(FlxUITextTest, ResizingToATallerHeightGrowsTheFontUntilTheTextIsAsTall) {
  auto t = make<FlxUIText>(0, 0, 0, std::string("Fit"), 8);
  const double target = heightAt("Fit", 8) * 2;
  t->resize(200, target);
  const int32_t s = t->get_size();
  EXPECT_GT(s, 8);
  // The first size that reaches the height: the one below does not.
  EXPECT_GE(heightAt("Fit", s), target);
  EXPECT_LT(heightAt("Fit", s - 1), target);
  // The box is the requested one, whatever the text's own size.
  EXPECT_EQ(t->get_width(), 200);
  EXPECT_EQ(t->get_height(), target);
}

TEST_F(FlxUITextTest, ResizingToAShorterHeightShrinksTheFontUntilTheTextFits) {
  auto t = make<FlxUIText>(0, 0, 0, std::string("Fit"), 32);
  const double target = heightAt("Fit", 16);
  t->resize(100, target);
  const int32_t s = t->get_size();
  EXPECT_LE(heightAt("Fit", s), target);
  EXPECT_GT(heightAt("Fit", s + 1), target);
  EXPECT_EQ(t->get_height(), target);
}

TEST_F(FlxUITextTest, GrowingNeverKeepsASizeAtWhichTheTextWrapsOntoMoreLines) {
  // A field just wide enough for "one two" on one line at size 8.
  auto probe = make<FlxText>(0, 0, 0, std::string("one two"), 8);
  const double oneLine = probe->textField->textWidth() + 8;
  auto t = make<FlxUIText>(0, 0, oneLine, std::string("one two"), 8);
  ASSERT_EQ(t->textField->numLines(), 1);
  t->resize(oneLine, heightAt("one two", 8) * 4);
  EXPECT_EQ(t->textField->numLines(), 1);
  // The next size up would have wrapped.
  auto bigger = make<FlxText>(0, 0, oneLine, std::string("one two"), t->get_size() + 1);
  EXPECT_GT(bigger->textField->numLines(), 1);
}

TEST_F(FlxUITextTest, AFitThatCannotBeReachedKeepsTheOldSize) {
  struct Case {
    const char* what;
    double height;
  };
  // The text is never shorter than its gutter, so a height of 1 cannot be
  // reached by shrinking; the size does not fall below 1 trying.
  const Case cases[] = {{"zero height (minimum 1)", 0}, {"one pixel", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = make<FlxUIText>(0, 0, 0, std::string("Fit"), 10);
    t->resize(50, c.height);
    EXPECT_EQ(t->get_size(), 10);
    EXPECT_EQ(t->get_height(), 1);
    EXPECT_EQ(t->get_width(), 50);
  }
}

TEST_F(FlxUITextTest, ACloneCopiesTheLookAndTextButNotThePlaceOrTheWidgetFields) {
  uitest::ScratchFonts fonts(uitest::FontFiles{{"assets/fonts/serif.ttf", "DejaVuSerif-Bold.ttf"}});
  FontFixer::add("assets/fonts/serif.ttf");
  auto t = make<FlxUIText>(40, 50, 0, std::string("Copy me"), 8);
  t->setFormat(std::string("assets/fonts/serif.ttf"), 14, 0xFF336699u, std::string("right"),
               FlxTextBorderStyle::OUTLINE, 0xFFFF0000u);
  t->set_borderSize(2);
  t->set_borderQuality(0.5);
  t->name = "original";
  t->broadcastToFlxUI = false;
  t->set_minimumHeight(9);
  auto c = Ref<FlxUIText>(static_cast<FlxUIText*>(t->clone().get()));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->get_text(), "Copy me");
  EXPECT_EQ(c->get_font(), "DejaVu Serif Bold");
  EXPECT_EQ(c->get_size(), 14);
  EXPECT_EQ(c->get_color() & 0xFFFFFFu, 0x336699u);
  EXPECT_EQ(c->get_alignment(), "right");
  EXPECT_EQ(c->get_borderStyle(), FlxTextBorderStyle::OUTLINE);
  EXPECT_EQ(c->get_borderColor(), 0xFFFF0000u);
  EXPECT_EQ(c->get_borderSize(), 2);
  EXPECT_EQ(c->get_borderQuality(), 0.5);
  EXPECT_EQ(c->get_x(), 0);
  EXPECT_EQ(c->get_y(), 0);
  EXPECT_FALSE(c->name);
  EXPECT_TRUE(c->broadcastToFlxUI);
  EXPECT_EQ(c->get_minimumHeight(), 1);
  const platform::BitmapData& a = bitmapOf(*t);
  const platform::BitmapData& b = bitmapOf(*c);
  EXPECT_EQ(a.width(), b.width());
  EXPECT_EQ(a.height(), b.height());
  EXPECT_EQ(text_test::inkOf(a, 0xFF0000).count, text_test::inkOf(b, 0xFF0000).count);
}
