// The tooltip box: default parts, style completion, the painted background,
// border, arrow, outline and texts read back as pixels, shared cached
// bitmaps, placement against a target and hostile sizes.

#include "engine/addons/ui/FlxUITooltip.h"

#include <cmath>
#include <limits>
#include <string>

#include "tests/fixtures/Colours.h"

#include "TooltipTestEnv.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "platform/BitmapData.h"
#include "platform/TextField.h"
#include "runtime/Reflect.h"
#include "platform/TextFormat.h"

namespace {

using namespace test_colours;
using tiptest::PALE;

class FlxUITooltipTest : public TooltipTestEnv {
 protected:
  // A red 20 × 20 target at (x, y) in the running state.
  Ref<FlxSprite> target(double x, double y) {
    auto t = make<FlxSprite>(x, y);
    t->makeGraphic(20, 20, RED);
    FlxG::get_state()->add(t);
    return t;
  }
  Ref<FlxUITooltip> box(Ref<Anchor> anchor = nullptr, Ref<TooltipStyle> style = nullptr) {
    auto b = make<FlxUITooltip>(100, 50, std::move(anchor), std::move(style));
    FlxG::get_state()->add(b);
    return b;
  }
  static std::string arrowDirection(const FlxUITooltip& b) {
    return b._arrow->animation->get_name().value_or("none");
  }
};

TEST_F(FlxUITooltipTest, DefaultBoxHasTheDefaultAnchorStyleOutlineAndCachedBackground) {
  auto b = box();
  ASSERT_TRUE(b->get_anchor() && b->get_style() && b->_anchorArrow && b->_arrowBkg);
  EXPECT_EQ(b->get_anchor()->x->side, Anchor::LEFT);
  EXPECT_EQ(b->get_anchor()->x->flush, Anchor::RIGHT);
  EXPECT_EQ(b->get_anchor()->y->side, Anchor::TOP);
  EXPECT_EQ(b->get_anchor()->y->flush, Anchor::TOP);
  // The arrow sits against the background's right side, over its border.
  EXPECT_EQ(b->_anchorArrow->x->side, Anchor::RIGHT);
  EXPECT_EQ(b->_anchorArrow->x->flush, Anchor::LEFT);
  EXPECT_EQ(b->_anchorArrow->x->offset, -1);
  EXPECT_EQ(b->_anchorArrow->y->side, Anchor::TOP);
  EXPECT_EQ(b->_anchorArrow->y->flush, Anchor::TOP);
  EXPECT_EQ(b->_anchorArrow->y->offset, 1);
  EXPECT_EQ(arrowDirection(*b), "right");
  EXPECT_EQ(b->_arrow->get_width(), 15);  // one square frame of the 60 × 15 sheet
  EXPECT_EQ(b->_arrow->get_height(), 15);
  // Members in drawing order: outline, background, arrow, title, body.
  ASSERT_EQ(b->group->slotCount(), 5);
  EXPECT_EQ(b->group->held(0).get(), b->_arrowBkg.get());
  EXPECT_EQ(b->group->held(1).get(), b->_bkg.get());
  EXPECT_EQ(b->group->held(2).get(), b->_arrow.get());
  EXPECT_EQ(b->group->held(3).get(), b->_titleText.get());
  EXPECT_EQ(b->group->held(4).get(), b->_bodyText.get());
  EXPECT_TRUE(FlxG::bitmap->checkCache("100,50,0x00FFFFCA,1,0xFF000000"));
  EXPECT_EQ(b->_bkg->get_graphic(), FlxG::bitmap->get("100,50,0x00FFFFCA,1,0xFF000000"));
  EXPECT_TRUE(FlxG::bitmap->checkCache("arrowBkg:16777162,1,-16777216,right"));
  // The box does not scroll with the camera.
  EXPECT_EQ(b->_bkg->scrollFactor->get_x(), 0);
  EXPECT_EQ(b->_titleText->scrollFactor->get_y(), 0);
}

TEST_F(FlxUITooltipTest, StyleFixFillsDefaultsAndMergesADefaultStyle) {
  Ref<TooltipStyle> s = FlxUITooltip::styleFix(nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->titleWidth, 100);
  EXPECT_EQ(s->bodyWidth, 100);
  EXPECT_EQ(s->background, 0x00FFFFCAu);
  EXPECT_EQ(s->borderSize, 1);
  EXPECT_EQ(s->borderColor, 0xFF000000u);
  EXPECT_EQ(s->arrow.assetId, FlxUIAssets::IMG_TOOLTIP_ARROW);
  EXPECT_EQ(s->autoSizeVertical, true);
  EXPECT_EQ(s->autoSizeHorizontal, true);
  for (auto p : {s->leftPadding, s->rightPadding, s->topPadding, s->bottomPadding}) EXPECT_EQ(p, 0);
  ASSERT_TRUE(s->titleFormat && s->titleFormat->format);
  EXPECT_EQ(s->titleFormat->format->size, 8.0);
  EXPECT_EQ(s->titleFormat->format->color, 0xFF000000u);
  EXPECT_NE(s->titleFormat, s->bodyFormat);
  ASSERT_TRUE(s->titleBorder);
  EXPECT_EQ(s->titleBorder->style, FlxTextBorderStyle::NONE);
  EXPECT_EQ(s->titleBorder->size, 0);
  ASSERT_TRUE(s->titleOffset);
  EXPECT_EQ(s->titleOffset->get_x(), 0);

  // Without a default: 0 is a border size, -5 is no width.
  auto own = make<TooltipStyle>();
  own->borderSize = 0;
  own->titleWidth = -5;
  FlxUITooltip::styleFix(own);
  EXPECT_EQ(own->borderSize, 0);
  EXPECT_EQ(own->titleWidth, 100);

  // With a default: each field the style lacks comes from it, objects
  // themselves rather than copies; set fields stay.
  auto def = make<TooltipStyle>();
  def->bottomPadding = 7;
  def->leftPadding = 9;
  def->titleOffset = make<FlxPoint>(3, 4);
  def->background = 0xFF112233u;
  def->titleFormat = make<FontDef>("Sans", ".ttf", "sans.ttf", make<platform::TextFormat>(std::nullopt, 12.0));
  def->titleFormat->format->bold = true;
  auto mine = make<TooltipStyle>();
  mine->leftPadding = 2;
  mine->titleFormat = make<FontDef>("", "", "", make<platform::TextFormat>(std::nullopt, std::nullopt, 0xFF00FF00u));
  auto kept = make<TooltipStyle>();
  kept->bottomPadding = 3;
  FlxUITooltip::styleFix(mine, def);
  FlxUITooltip::styleFix(kept, def);
  EXPECT_EQ(mine->bottomPadding, 7);
  EXPECT_EQ(mine->leftPadding, 2);
  EXPECT_EQ(kept->bottomPadding, 3);
  EXPECT_EQ(mine->titleOffset.get(), def->titleOffset.get());
  EXPECT_EQ(mine->background, 0xFF112233u);
  EXPECT_EQ(mine->titleFormat->name, "Sans");
  EXPECT_EQ(mine->titleFormat->file, "sans.ttf");
  EXPECT_EQ(mine->titleFormat->format->color, 0xFF00FF00u);  // its own
  EXPECT_EQ(mine->titleFormat->format->bold, true);          // the default's
  EXPECT_EQ(mine->titleFormat->format->size, 12.0);
}

TEST_F(FlxUITooltipTest, CloneStyleCopiesEveryObject) {
  auto s = FlxUITooltip::styleFix(nullptr);
  s->titleOffset->set(5, 6);
  s->leftPadding = 4;
  Ref<TooltipStyle> c = FlxUITooltip::cloneStyle(s);
  ASSERT_TRUE(c);
  EXPECT_NE(c->titleFormat, s->titleFormat);
  EXPECT_NE(c->titleBorder, s->titleBorder);
  EXPECT_NE(c->titleOffset, s->titleOffset);
  EXPECT_EQ(c->titleOffset->get_x(), 5);
  EXPECT_EQ(c->titleOffset->get_y(), 6);
  EXPECT_EQ(c->leftPadding, 4);
  EXPECT_EQ(c->background, s->background);
  EXPECT_EQ(c->titleFormat->format->size, 8.0);
  s->titleOffset->set(0, 0);
  EXPECT_EQ(c->titleOffset->get_x(), 5);
  auto bare = make<TooltipStyle>();
  Ref<TooltipStyle> cb = FlxUITooltip::cloneStyle(bare);
  EXPECT_FALSE(cb->titleOffset);
  EXPECT_FALSE(cb->bodyBorder);
}

// Against a target on its right, the default box paints its border, its
// pale background, the arrow in the background colour with its outline in
// the border colour pointing right at the target, and its texts.
TEST_F(FlxUITooltipTest, ShownBoxPaintsBackgroundBorderArrowOutlineAndTexts) {
  auto style = FlxUITooltip::styleFix(nullptr);
  style->borderColor = BLUE;
  auto t = target(200, 60);
  auto b = box(nullptr, style);
  b->show(t.get(), std::string("Title"), std::string("Some body text"));
  const int bx = static_cast<int>(b->_bkg->get_x()), by = static_cast<int>(b->_bkg->get_y());
  const int bw = static_cast<int>(b->_bkg->get_width()), bh = static_cast<int>(b->_bkg->get_height());
  const int ax = static_cast<int>(b->_arrow->get_x()), ay = static_cast<int>(b->_arrow->get_y());
  // The arrow's tip touches the target's left edge; tops are aligned.
  EXPECT_EQ(b->get_x() + b->get_width(), 200);
  EXPECT_EQ(b->get_y(), 60);
  EXPECT_EQ(ax, bx + bw - 1);
  EXPECT_EQ(ay, by + 1);
  auto px = picture();
  EXPECT_TRUE(bt_test::near(px->getPixel32(bx, by), BLUE));                  // border corner
  EXPECT_TRUE(bt_test::near(px->getPixel32(bx + bw - 2, by + bh - 1), BLUE)); // border foot
  EXPECT_TRUE(bt_test::near(px->getPixel32(bx + bw - 3, by + 2), PALE));      // inside
  EXPECT_TRUE(bt_test::near(px->getPixel32(ax + 2, ay + 7), PALE));           // arrow, at its base
  EXPECT_TRUE(bt_test::near(px->getPixel32(ax + 3, ay + 2), BLUE));           // outline above the arrow
  EXPECT_TRUE(bt_test::near(px->getPixel32(ax + 3, ay + 12), BLUE));          // and below it
  EXPECT_TRUE(bt_test::near(px->getPixel32(ax + 12, ay + 7), BLACK));         // the camera beyond
  EXPECT_TRUE(bt_test::near(px->getPixel32(205, 65), RED));                   // the target, uncovered
  const int titleTop = static_cast<int>(b->_titleText->get_y()), bodyTop = static_cast<int>(b->_bodyText->get_y());
  EXPECT_GT(bodyTop, titleTop);
  EXPECT_GT(darkPixels(*px, bx + 1, titleTop, bx + bw - 1, bodyTop), 10);
  EXPECT_GT(darkPixels(*px, bx + 1, bodyTop, bx + bw - 1, by + bh - 1), 10);

  // A title in another script is shaped and drawn as well.
  b->show(t.get(), std::string("Привет, мир"), std::string());
  px = picture();
  EXPECT_GT(darkPixels(*px, static_cast<int>(b->_bkg->get_x()) + 1, static_cast<int>(b->_bkg->get_y()) + 1,
                       static_cast<int>(b->_bkg->get_x() + b->_bkg->get_width()) - 1,
                       static_cast<int>(b->_bkg->get_y() + b->_bkg->get_height()) - 1),
            20);
}

// Boxes of equal size and colours show one cached background; a different
// size, colour or border gets its own; a background no box shows any more
// leaves the cache.
TEST_F(FlxUITooltipTest, EqualBoxesShareOneBackgroundWhichGoesWhenUnused) {
  auto t = target(200, 60);
  auto a = box(), b = box();
  EXPECT_EQ(a->_bkg->get_graphic(), b->_bkg->get_graphic());
  EXPECT_EQ(a->_arrowBkg->get_graphic(), b->_arrowBkg->get_graphic());
  a->show(t.get(), std::string("Same"), std::string("text"));
  b->show(t.get(), std::string("Same"), std::string("text"));
  ASSERT_TRUE(a->_bkg->get_graphic());
  EXPECT_EQ(a->_bkg->get_graphic(), b->_bkg->get_graphic());
  const std::string shownKey = a->_bkg->get_graphic()->key;
  EXPECT_EQ(shownKey, FlxUITooltip::getStyleKey(static_cast<int32_t>(a->_bkg->get_width()),
                                                static_cast<int32_t>(a->_bkg->get_height()), a->get_style().get()));

  struct Case {
    const char* what;
    void (*change)(TooltipStyle&);
  };
  const Case cases[] = {
      {"background", [](TooltipStyle& s) { s.background = 0xFF336699u; }},
      {"border colour", [](TooltipStyle& s) { s.borderColor = 0xFF00FF00u; }},
      {"border size", [](TooltipStyle& s) { s.borderSize = 2; }},
      {"padding", [](TooltipStyle& s) { s.leftPadding = 6; }},
  };
  for (const Case& c : cases) {
    auto style = FlxUITooltip::styleFix(nullptr);
    c.change(*style);
    auto other = box(nullptr, style);
    other->show(t.get(), std::string("Same"), std::string("text"));
    EXPECT_NE(other->_bkg->get_graphic(), a->_bkg->get_graphic()) << c.what;
    other->destroy();
  }
  auto red = FlxUITooltip::styleFix(nullptr);
  red->borderColor = RED;
  auto c = box(nullptr, red);
  EXPECT_NE(c->_arrowBkg->get_graphic(), a->_arrowBkg->get_graphic());

  // A longer text gives the first box another size; the shared bitmap stays
  // while the second shows it, and goes with the last one.
  a->show(t.get(), std::string("A much longer title"), std::string("and a body that wraps over lines"));
  EXPECT_NE(a->_bkg->get_graphic(), b->_bkg->get_graphic());
  EXPECT_TRUE(FlxG::bitmap->checkCache(shownKey));
  b->destroy();
  EXPECT_FALSE(FlxG::bitmap->checkCache(shownKey));
}

// A box placed to the right of its target has its arrow on its left,
// pointing left: the background and texts move right by the overhang of
// the arrow and its one-pixel outline, so the outline starts at the box's
// left edge and the arrow one pixel in.
TEST_F(FlxUITooltipTest, ArrowOverhangMovesTheBackgroundAndTexts) {
  auto t = target(100, 60);
  auto b = box(make<Anchor>(0, 0, Anchor::RIGHT, Anchor::TOP, Anchor::LEFT, Anchor::TOP));
  EXPECT_EQ(arrowDirection(*b), "left");
  b->show(t.get(), std::string("Left"), std::string("pointing"));
  EXPECT_EQ(b->_arrowBkg->get_x(), b->get_x());
  EXPECT_EQ(b->_arrow->get_x(), b->get_x() + 1);
  EXPECT_EQ(b->get_x(), 120);  // against the target's right edge
  EXPECT_EQ(b->_bkg->get_x(), b->_arrow->get_x() + 15 - 1);  // one frame wide, over the border by one
  EXPECT_GE(b->_titleText->get_x(), b->_bkg->get_x());
  auto px = picture();
  const int ax = static_cast<int>(b->_arrow->get_x()), ay = static_cast<int>(b->_arrow->get_y());
  EXPECT_TRUE(bt_test::near(px->getPixel32(ax + 12, ay + 7), PALE));  // the arrow's base, by the box
  EXPECT_TRUE(bt_test::near(px->getPixel32(ax + 1, ay + 7), BLACK));  // its tip side, outline
  EXPECT_TRUE(bt_test::near(px->getPixel32(115, 65), RED));
}

TEST_F(FlxUITooltipTest, LoneTitleIsCentredAndAnEmptyTitleTakesTheBackgroundsCorner) {
  auto t = target(200, 60);
  auto style = FlxUITooltip::styleFix(nullptr);
  style->topPadding = 20;
  style->bottomPadding = 20;
  auto b = box(nullptr, style);
  b->show(t.get(), std::string("Alone"), std::string(), true, true);
  const double titleH = std::trunc(b->_titleText->textField->height() + 4);
  // Content height: the title's (or the arrow outline's, when taller).
  const double content = std::max(titleH, b->_arrowBkg->get_height());
  EXPECT_EQ(b->_bkg->get_height(), content + 40);
  const double above = b->_titleText->get_y() - b->_bkg->get_y() - 20, below = content - titleH - above;
  EXPECT_LE(std::fabs(above - below), 1);

  b->show(t.get(), std::string(), std::string("Only a body"));
  EXPECT_EQ(b->_titleText->get_x(), b->_bkg->get_x());
  EXPECT_EQ(b->_titleText->get_y(), b->_bkg->get_y());
  EXPECT_EQ(b->_titleText->get_width(), b->_bkg->get_width());
  // The body alone sets the content size.
  EXPECT_EQ(b->_bkg->get_width(), std::trunc(b->_bodyText->get_width()));
}

TEST_F(FlxUITooltipTest, HideThenShowRestoresThePicture) {
  auto t = target(200, 60);
  auto b = box();
  b->show(t.get(), std::string("Again"), std::string("and again"));
  auto first = picture();
  b->hide();
  EXPECT_FALSE(b->get_visible());
  EXPECT_FALSE(b->get_active());
  auto hidden = picture();
  const int bx = static_cast<int>(b->_bkg->get_x()) + 3, by = static_cast<int>(b->_bkg->get_y()) + 3;
  EXPECT_TRUE(bt_test::near(hidden->getPixel32(bx, by), BLACK));
  b->show(t.get(), std::string("Again"), std::string("and again"));
  auto again = picture();
  for (int y = 40; y < 140; y += 3)
    for (int x = 60; x < 230; x += 3) ASSERT_EQ(first->getPixel32(x, y), again->getPixel32(x, y)) << x << "," << y;
}

// The reported height is that of the background, arrow and outline: a body
// running below the background does not count.
TEST_F(FlxUITooltipTest, ReportedHeightIgnoresTexts) {
  auto t = target(200, 60);
  auto b = box();
  b->show(t.get(), std::string("T"), std::string("body"), false, true);
  b->_bodyText->set_y(b->_bkg->get_y() + 500);
  const double top = std::min(b->_bkg->get_y(), b->_arrowBkg->get_y());
  const double foot = std::max({b->_bkg->get_y() + b->_bkg->get_height(), b->_arrow->get_y() + b->_arrow->get_height(),
                                b->_arrowBkg->get_y() + b->_arrowBkg->get_height()});
  EXPECT_EQ(b->get_height(), foot - top);
}

// Sizes from layout data that are no number, negative or enormous give a
// bounded box at finite places; a border of 0 paints one flat fill and
// makes no outline.
TEST_F(FlxUITooltipTest, HostileSizesGiveABoundedBox) {
  auto t = target(200, 60);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto style = FlxUITooltip::styleFix(nullptr);
  style->titleOffset = make<FlxPoint>(nan, std::numeric_limits<double>::infinity());
  style->bodyOffset = make<FlxPoint>(-1e300, nan);
  style->titleWidth = INT32_MAX;
  style->leftPadding = INT32_MAX;
  style->bottomPadding = INT32_MAX;
  style->borderSize = INT32_MAX;
  auto b = box(nullptr, style);
  b->show(t.get(), std::string("Huge"), std::string("sizes"));
  for (FlxSprite* s : {static_cast<FlxSprite*>(b->_bkg.get()), static_cast<FlxSprite*>(b->_titleText.get()),
                       static_cast<FlxSprite*>(b->_bodyText.get()), b->_arrow.get(), b->_arrowBkg.get()}) {
    EXPECT_TRUE(std::isfinite(s->get_x()));
    EXPECT_TRUE(std::isfinite(s->get_y()));
  }
  EXPECT_LE(b->_bkg->get_width(), FlxUITooltip::MAX_SIDE);
  EXPECT_LE(b->_bkg->get_height(), FlxUITooltip::MAX_SIDE);
  EXPECT_LE(b->_arrowBkg->get_width(), FlxUITooltip::MAX_SIDE);
  picture();

  auto flat = FlxUITooltip::styleFix(nullptr);
  flat->borderSize = 0;
  flat->background = 0xFF204060u;
  auto f = box(nullptr, flat);
  EXPECT_EQ(f->group->slotCount(), 4);  // no outline member
  f->show(t.get(), std::string(), std::string("flat"));
  EXPECT_EQ(f->group->slotCount(), 4);
  auto px = picture();
  EXPECT_TRUE(bt_test::near(px->getPixel32(static_cast<int>(f->_bkg->get_x()), static_cast<int>(f->_bkg->get_y())), 0xFF204060u));
}

// By name: a box made with its four arguments; writing `anchor` goes
// through its setter and points the arrow again; writing `title` shows
// nothing; the style operations are reachable on the class.
TEST_F(FlxUITooltipTest, ReachableByName) {
  Ref<Object> made = Reflect::createInstance(
      "engine.addons.ui.FlxUITooltip",
      std::vector<Dynamic>{Dynamic(80), Dynamic(30), Dynamic(), toDynamic(FlxUITooltip::styleFix(nullptr))});
  auto* b = dynamic_cast<FlxUITooltip*>(made.get());
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(FlxG::bitmap->checkCache("80,30,0x00FFFFCA,1,0xFF000000"));
  Reflect::setField(Dynamic(made), "anchor",
                    toDynamic(make<Anchor>(0, 0, Anchor::LEFT, Anchor::BOTTOM, Anchor::LEFT, Anchor::TOP)));
  EXPECT_EQ(arrowDirection(*b), "up");
  EXPECT_EQ(b->_anchorArrow->y->side, Anchor::TOP);
  EXPECT_EQ(b->_anchorArrow->y->flush, Anchor::BOTTOM);
  Reflect::setField(Dynamic(made), "title", Dynamic(std::string("stored")));
  EXPECT_EQ(b->get_title(), "stored");
  EXPECT_EQ(b->_titleText->get_text(), "");
  const Dynamic cls(Reflect::resolveClass("engine.addons.ui.FlxUITooltip"));
  Dynamic fixed = Reflect::callMethod(cls, "styleFix", std::vector<Dynamic>{Dynamic()});
  EXPECT_EQ(Reflect::field(fixed, "titleWidth").asInt(), 100);
  EXPECT_EQ(Reflect::field(fixed, "arrow").asString(), FlxUIAssets::IMG_TOOLTIP_ARROW);
}

// Arrow sheets from layout data: one of a single frame has no pictures for
// three of the directions, a missing image falls back to the default sheet;
// outlines of different sheets are cached apart.
TEST_F(FlxUITooltipTest, OddArrowSheets) {
  auto t = target(200, 60);
  auto single = FlxUITooltip::styleFix(nullptr);
  single->arrow = FlxGraphicSource(make<platform::BitmapData>(9, 9, true, 0xFFFFFFFFu));
  auto b = box(nullptr, single);
  EXPECT_EQ(b->_arrow->get_width(), 9);
  for (const auto& side : {Anchor::LEFT, Anchor::RIGHT}) {
    b->set_anchor(make<Anchor>(0, 0, side, Anchor::TOP, Anchor::flipAnchorSide(side), Anchor::TOP));
    b->show(t.get(), std::string("One"), std::string("frame"));
  }
  b->set_anchor(make<Anchor>(0, 0, Anchor::LEFT, Anchor::TOP, Anchor::LEFT, Anchor::BOTTOM));
  b->show(t.get(), std::string("One"), std::string("frame"));
  picture();
  // Only "right" has a picture on that sheet.
  EXPECT_EQ(arrowDirection(*b), "right");
  b->set_anchor(nullptr);
  auto plain = box();
  EXPECT_EQ(arrowDirection(*plain), arrowDirection(*b));
  EXPECT_NE(plain->_arrowBkg->get_graphic(), b->_arrowBkg->get_graphic());

  auto missing = FlxUITooltip::styleFix(nullptr);
  missing->arrow = FlxGraphicSource(std::string("no/such/arrow.png"));
  auto m = box(nullptr, missing);
  EXPECT_EQ(m->_arrow->get_width(), 15);
  m->show(t.get(), std::string("Missing"), std::string("sheet"));
  picture();

  // Narrower than high: not one square frame fits, so the default sheet
  // stands in.
  auto narrow = FlxUITooltip::styleFix(nullptr);
  narrow->arrow = FlxGraphicSource(make<platform::BitmapData>(5, 15, true, 0xFFFFFFFFu));
  auto n = box(nullptr, narrow);
  n->show(t.get(), std::string("Narrow"), std::string("sheet"));
  EXPECT_EQ(n->_arrow->get_width(), 15);
  EXPECT_EQ(n->_arrow->get_height(), 15);
  EXPECT_EQ(n->_arrowBkg->get_width(), 17);  // the arrow and one border pixel each side
}

// The outline rings the whole arrow: with an arrow that fills its square
// frame, the border colour shows one border width beyond each of its four
// sides, the far ones included.
TEST_F(FlxUITooltipTest, TheArrowOutlineRingsAllFourSidesOfTheArrow) {
  auto t = target(200, 60);
  for (int border : {1, 2}) {
    SCOPED_TRACE(border);
    auto style = FlxUITooltip::styleFix(nullptr);
    style->arrow = FlxGraphicSource(make<platform::BitmapData>(9, 9, true, 0xFFFFFFFFu));
    style->borderColor = BLUE;
    style->borderSize = border;
    auto b = box(nullptr, style);
    b->show(t.get(), std::string("Ring"), std::string("all round"));
    ASSERT_EQ(b->_arrowBkg->get_width(), 9 + 2 * border);
    ASSERT_EQ(b->_arrowBkg->get_height(), 9 + 2 * border);
    const platform::BitmapData& ring = *b->_arrowBkg->get_graphic()->get_bitmap();
    for (int i = 0; i < 9 + 2 * border; ++i) {
      for (int edge : {0, 8 + 2 * border}) {
        EXPECT_TRUE(bt_test::near(ring.getPixel32(edge, i), BLUE)) << edge << "," << i;
        EXPECT_TRUE(bt_test::near(ring.getPixel32(i, edge), BLUE)) << i << "," << edge;
      }
    }
    // Drawn: the arrow in the background colour, its outline beyond its tip
    // and above and below it (its base side lies under the background).
    auto px = picture();
    const int ax = static_cast<int>(b->_arrow->get_x()), ay = static_cast<int>(b->_arrow->get_y());
    EXPECT_TRUE(bt_test::near(px->getPixel32(ax + 4, ay + 4), PALE));
    for (auto [dx, dy] : {std::pair{8 + border, 4}, {4, -border}, {4, 8 + border}})
      EXPECT_TRUE(bt_test::near(px->getPixel32(ax + dx, ay + dy), BLUE)) << dx << "," << dy;
    b->destroy();
  }
}

// A style cleared by name: setting the anchor, then showing, work on the
// completed default style.
TEST_F(FlxUITooltipTest, StyleClearedByName) {
  auto t = target(200, 60);
  auto b = box();
  Reflect::setField(toDynamic(b), "style", Dynamic());
  Reflect::setField(toDynamic(b), "anchor",
                    toDynamic(make<Anchor>(0, 0, Anchor::LEFT, Anchor::TOP, Anchor::RIGHT, Anchor::TOP)));
  ASSERT_TRUE(b->get_style());
  EXPECT_EQ(b->get_style()->background, 0x00FFFFCAu);
  b->show(t.get(), std::string("Cleared"), std::string("style"));
  auto px = picture();
  // Right of the short texts: the default background.
  const int rx = static_cast<int>(b->_bkg->get_x() + b->_bkg->get_width()) - 4, ry = static_cast<int>(b->_bkg->get_y()) + 3;
  EXPECT_TRUE(bt_test::near(px->getPixel32(rx, ry), PALE));
}

}  // namespace
