// The widget library's default skins: every image answers by its id with no
// asset folder, at its size, and the pictures have the shapes widgets rely
// on (stacked frames that differ by state, corners inside the slice grids,
// the tooltip arrows' directions, a transparent "invisible" image).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/addons/AddonClasses.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/system/FlxAssets.h"
#include "platform/Assets.h"
#include "runtime/Reflect.h"

namespace {

using platform::BitmapData;

struct Size {
  const std::string* id;
  int width, height;
};
const Size kSizes[] = {
    {&FlxUIAssets::IMG_BUTTON, 18, 54},        {&FlxUIAssets::IMG_BUTTON_ARROW_DOWN, 18, 54},
    {&FlxUIAssets::IMG_BUTTON_ARROW_LEFT, 18, 54}, {&FlxUIAssets::IMG_BUTTON_ARROW_RIGHT, 18, 54},
    {&FlxUIAssets::IMG_BUTTON_ARROW_UP, 18, 54}, {&FlxUIAssets::IMG_BUTTON_THIN, 18, 54},
    {&FlxUIAssets::IMG_BUTTON_TOGGLE, 18, 108}, {&FlxUIAssets::IMG_CHECK_MARK, 16, 16},
    {&FlxUIAssets::IMG_CHECK_BOX, 16, 16},     {&FlxUIAssets::IMG_CHROME, 18, 18},
    {&FlxUIAssets::IMG_CHROME_LIGHT, 18, 18},  {&FlxUIAssets::IMG_CHROME_FLAT, 12, 12},
    {&FlxUIAssets::IMG_CHROME_INSET, 12, 12},  {&FlxUIAssets::IMG_RADIO, 11, 11},
    {&FlxUIAssets::IMG_RADIO_DOT, 11, 11},     {&FlxUIAssets::IMG_TAB, 18, 18},
    {&FlxUIAssets::IMG_TAB_BACK, 18, 18},      {&FlxUIAssets::IMG_BOX, 16, 16},
    {&FlxUIAssets::IMG_DROPDOWN, 10, 6},       {&FlxUIAssets::IMG_PLUS, 6, 6},
    {&FlxUIAssets::IMG_MINUS, 6, 6},           {&FlxUIAssets::IMG_HILIGHT, 5, 5},
    {&FlxUIAssets::IMG_INVIS, 5, 5},           {&FlxUIAssets::IMG_SWATCH, 16, 16},
    {&FlxUIAssets::IMG_TOOLTIP_ARROW, 60, 15}, {&FlxUIAssets::IMG_FINGER_SMALL, 16, 16},
    {&FlxUIAssets::IMG_FINGER_BIG, 32, 32},
};

// The skins join the default library through the add-ons' set-up, as the
// program runs it; a suite run on its own has no other test to do it first.
// The class lists are torn down after every test, so each test sets them up
// once before it starts.
class FlxUIAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override { initClasses(addonClasses()); }
};

Ref<BitmapData> image(const std::string& id) {
  Ref<BitmapData> bmp = FlxAssets::getBitmapData(id);
  EXPECT_NE(bmp, nullptr) << id;
  return bmp;
}

uint32_t alphaAt(const BitmapData& bmp, int x, int y) { return bmp.getPixel32(x, y) >> 24; }

TEST_F(FlxUIAssetsTest, EveryImageAnswersByItsIdAtItsSize) {
  ASSERT_EQ(FlxUIAssets::images().size(), std::size(kSizes));
  std::set<std::string> ids;
  for (const Size& s : kSizes) {
    ids.insert(*s.id);
    EXPECT_TRUE(s.id->starts_with("engine/ui/img/") && s.id->ends_with(".png")) << *s.id;
    auto bmp = image(*s.id);
    if (!bmp) continue;
    EXPECT_EQ(bmp->width(), s.width) << *s.id;
    EXPECT_EQ(bmp->height(), s.height) << *s.id;
    EXPECT_TRUE(platform::Assets::exists(*s.id, platform::AssetType::IMAGE)) << *s.id;
  }
  for (const std::string* id : FlxUIAssets::images()) EXPECT_TRUE(ids.count(*id)) << *id;
}

TEST_F(FlxUIAssetsTest, SliceGridsAndDocumentIdsAreReachableByNameAndReadOnly) {
  EXPECT_EQ(FlxUIAssets::SLICE9_BUTTON, "6,6,11,11");
  EXPECT_EQ(FlxUIAssets::SLICE9_BUTTON_TOGGLE, FlxUIAssets::SLICE9_BUTTON);
  EXPECT_EQ(FlxUIAssets::SLICE9_TAB, FlxUIAssets::SLICE9_BUTTON);
  EXPECT_EQ(FlxUIAssets::SLICE9_BUTTON_THIN, "2,2,15,15");
  const Class* found = Class::byName("engine.addons.ui.FlxUIAssets");
  ASSERT_EQ(found, &FlxUIAssets::staticClass());
  const Dynamic cls(found);
  EXPECT_EQ(Reflect::field(cls, "IMG_RADIO_DOT").asString(), "engine/ui/img/radio_dot.png");
  EXPECT_EQ(Reflect::field(cls, "XML_DEFAULT_POPUP_ID").asString(), "engine/ui/xml/default_popup");
  EXPECT_ANY_THROW(Reflect::setField(cls, "IMG_BUTTON", Dynamic("elsewhere.png")));
  EXPECT_EQ(FlxUIAssets::IMG_BUTTON, "engine/ui/img/button.png");
  EXPECT_TRUE(Reflect::field(cls, "index_size").isNull());
}

// The three (six) frames of a button skin are opaque 18 × 18 faces, with the
// rounded corner left transparent, and each state looks different.
TEST_F(FlxUIAssetsTest, ButtonSkinsStackOneFacePerStateAndTheStatesDiffer) {
  for (const std::string* id : {&FlxUIAssets::IMG_BUTTON, &FlxUIAssets::IMG_BUTTON_TOGGLE,
                                &FlxUIAssets::IMG_BUTTON_THIN, &FlxUIAssets::IMG_BUTTON_ARROW_UP}) {
    auto bmp = image(*id);
    if (!bmp) continue;
    std::set<uint32_t> faces;
    for (int f = 0; f < bmp->height() / 18; ++f) {
      const int top = f * 18;
      for (auto [x, y] : {std::pair{9, 3}, {3, 9}, {14, 9}, {9, 14}}) EXPECT_EQ(alphaAt(*bmp, x, top + y), 255u) << *id;
      faces.insert(bmp->getPixel32(4, top + 12));
    }
    EXPECT_EQ(faces.size(), size_t(bmp->height() / 18)) << *id << ": two states share a face colour";
  }
  // Round corners sit inside the 6-pixel slice of the 18-pixel skins: the
  // corner pixel is (partly) transparent, the next along each edge is not.
  auto button = image(FlxUIAssets::IMG_BUTTON);
  ASSERT_NE(button, nullptr);
  EXPECT_LT(alphaAt(*button, 0, 0), 255u);
  EXPECT_LT(alphaAt(*button, 17, 53), 255u);
  EXPECT_EQ(alphaAt(*button, 6, 0), 255u);
  EXPECT_EQ(alphaAt(*button, 0, 6), 255u);
  // The thin skin's corners fit its 2-pixel slice: everything from one pixel
  // in is opaque.
  auto thin = image(FlxUIAssets::IMG_BUTTON_THIN);
  ASSERT_NE(thin, nullptr);
  EXPECT_EQ(alphaAt(*thin, 1, 0), 255u);
  EXPECT_EQ(alphaAt(*thin, 0, 1), 255u);
}

// Each arrow frame is a white triangle with its base on one edge and its
// tip at the centre: right, down, left, up.
TEST_F(FlxUIAssetsTest, TooltipArrowFramesPointRightDownLeftUp) {
  auto bmp = image(FlxUIAssets::IMG_TOOLTIP_ARROW);
  ASSERT_NE(bmp, nullptr);
  struct Probe {
    int frame, baseX, baseY, farX, farY;
  };
  // A pixel at the base's middle is white and opaque; the one across from
  // the base, past the tip, is empty.
  for (const Probe& p : {Probe{0, 0, 7, 13, 7}, Probe{1, 7, 0, 7, 13}, Probe{2, 14, 7, 1, 7}, Probe{3, 7, 14, 7, 1}}) {
    const int x0 = p.frame * 15;
    EXPECT_EQ(bmp->getPixel32(x0 + p.baseX, p.baseY), 0xFFFFFFFFu) << "frame " << p.frame;
    EXPECT_EQ(alphaAt(*bmp, x0 + p.farX, p.farY), 0u) << "frame " << p.frame;
  }
}

TEST_F(FlxUIAssetsTest, MarksAndOverlaysHaveTheirShapes) {
  auto invis = image(FlxUIAssets::IMG_INVIS);
  ASSERT_NE(invis, nullptr);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(alphaAt(*invis, x, y), 0u);
  auto hilight = image(FlxUIAssets::IMG_HILIGHT);
  ASSERT_NE(hilight, nullptr);
  EXPECT_GT(alphaAt(*hilight, 2, 2), 0u);
  // Plus and minus share the bar across the middle; only the plus has the
  // upright bar.
  auto plus = image(FlxUIAssets::IMG_PLUS), minus = image(FlxUIAssets::IMG_MINUS);
  ASSERT_TRUE(plus && minus);
  EXPECT_EQ(alphaAt(*plus, 0, 2), 255u);
  EXPECT_EQ(alphaAt(*minus, 0, 2), 255u);
  EXPECT_EQ(alphaAt(*plus, 2, 0), 255u);
  EXPECT_EQ(alphaAt(*minus, 2, 0), 0u);
  // The radio dot is a small dot in the middle of the radio's box.
  auto radio = image(FlxUIAssets::IMG_RADIO), dot = image(FlxUIAssets::IMG_RADIO_DOT);
  ASSERT_TRUE(radio && dot);
  EXPECT_EQ(alphaAt(*radio, 5, 0), 255u);
  EXPECT_EQ(alphaAt(*dot, 5, 5), 255u);
  EXPECT_EQ(alphaAt(*dot, 5, 1), 0u);
  // The drop-down mark points down: wide at the top, narrow at the bottom.
  auto mark = image(FlxUIAssets::IMG_DROPDOWN);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(alphaAt(*mark, 4, 1), 255u);
  EXPECT_EQ(alphaAt(*mark, 1, 5), 0u);
  EXPECT_GT(alphaAt(*mark, 5, 4), 0u);
}

}  // namespace
