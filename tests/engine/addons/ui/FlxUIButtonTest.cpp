// Text buttons: the default label, per-state label styles under real mouse
// events, icons stamped on every state frame (read back as pixels) and
// removed, style copies and clones.

#include "engine/addons/ui/FlxUIButton.h"

#include <string>
#include <vector>

#include "ButtonTestEnv.h"
#include "engine/FlxState.h"
#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/ButtonLabelStyle.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/FlxAssets.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/ui/FlxButtonEvent.h"
#include "platform/BitmapData.h"
#include "tests/fixtures/CameraCapture.h"

namespace {

constexpr uint32_t LABEL_GREEN = 0xFF00FF00u;

class FlxUIButtonTest : public ButtonTestEnv {
 protected:
  // A button over [100, 180) × [50, 70) in the running state.
  Ref<FlxUIButton> addButton(const std::optional<std::string>& text = std::string("Go")) {
    auto b = make<FlxUIButton>(100, 50, text);
    FlxG::get_state()->add(b);
    return b;
  }
  void play(int x, int y, int button) {
    pushMotion(x, y);
    if (button) pushButton(button > 0, SDL_BUTTON_LEFT, x, y);
    step();
  }
  static uint32_t rgb(uint32_t c) { return c & 0xFFFFFFu; }
};

}  // namespace

TEST_F(FlxUIButtonTest, AButtonMadeWithALabelIs80By20WithAnEightPointCentredGreyLabel) {
  auto b = make<FlxUIButton>(0, 0, std::string("Go"), nullptr, true, false, 0xFFFF0000u);
  EXPECT_DOUBLE_EQ(b->get_width(), 80);
  EXPECT_DOUBLE_EQ(b->get_height(), 20);
  EXPECT_EQ(b->numFrames, 3);
  Ref<FlxUIText> label = b->getLabel();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->get_text(), "Go");
  EXPECT_EQ(label->get_size(), 8);
  EXPECT_EQ(rgb(label->get_color()), 0x333333u);  // the button's tint is not the label's
  EXPECT_EQ(b->get_color(), 0xFFFF0000u);
  EXPECT_EQ(label->get_font(), FlxAssets::FONT_DEFAULT);
  EXPECT_DOUBLE_EQ(label->get_fieldWidth(), 80);  // the label spans the button

  auto bare = make<FlxUIButton>(0, 0);
  EXPECT_FALSE(bare->getLabel());
  EXPECT_EQ(bare->setLabelFormat(std::nullopt, 12), nullptr);
  bare->forceStateHandler(std::string("over_button"));  // no label: nothing to restyle
}

TEST_F(FlxUIButtonTest, LabelStylesFollowTheStateAndTheToggle) {
  auto b = addButton();
  Ref<FlxUIText> label = b->getLabel();
  auto plain = make<ButtonLabelStyle>();  // no colour, no border
  auto red = make<ButtonLabelStyle>();
  red->color = 0xFFFF0000u;
  red->border = make<BorderDef>(FlxTextBorderStyle::OUTLINE, 0xFF0000FFu, 2, 1);
  b->down_style = plain;
  b->over_style = red;

  play(110, 55, 0);  // over
  EXPECT_EQ(label->get_color(), 0xFFFF0000u);
  EXPECT_EQ(label->get_borderStyle(), FlxTextBorderStyle::OUTLINE);
  EXPECT_DOUBLE_EQ(label->get_borderSize(), 2);
  play(110, 55, 1);  // down: a style without a colour turns the label black
  EXPECT_EQ(rgb(label->get_color()), 0u);
  EXPECT_EQ(label->get_borderStyle(), FlxTextBorderStyle::OUTLINE);  // no border: left alone
  play(110, 55, -1);  // up: no up style, the label stays black
  EXPECT_EQ(rgb(label->get_color()), 0u);
  b->up_style = red;
  play(10, 10, 0);  // out uses the up style
  EXPECT_EQ(label->get_color(), 0xFFFF0000u);

  // Toggled: only the toggled styles count; none set, nothing changes.
  b->set_toggled(true);
  label->set_color(0xFF00FF00u);
  play(110, 55, 0);
  play(110, 55, 1);
  play(110, 55, -1);
  play(10, 10, 0);
  EXPECT_EQ(label->get_color(), 0xFF00FF00u);
}

TEST_F(FlxUIButtonTest, AnIconIsStampedOnEveryStateFrameWithItsLabelOffsetAndRemovedAgain) {
  auto b = addButton(std::nullopt);
  b->resize(80, 20);
  b->setAllLabelOffsets(0, 0);
  auto icon = make<FlxSprite>(0, 0);
  icon->makeGraphic(10, 10, LABEL_GREEN);
  auto other = addButton(std::nullopt);  // shares the painted skin
  other->resize(80, 20);
  Ref<FlxGraphic> skin = b->get_graphic();
  ASSERT_EQ(other->get_graphic(), skin);
  const uint32_t skinPixel = skin->get_bitmap()->getPixel32(35, 5);

  b->addIcon(icon.get());
  ASSERT_TRUE(b->get_graphic());
  EXPECT_NE(b->get_graphic(), skin);  // the skin the other button shows is untouched
  EXPECT_EQ(other->get_graphic()->get_bitmap()->getPixel32(35, 5), skinPixel);
  const platform::BitmapData& g = *b->get_graphic()->get_bitmap();
  ASSERT_EQ(g.height(), 60);
  for (int state = 0; state < 3; ++state) {
    SCOPED_TRACE(state);
    EXPECT_EQ(g.getPixel32(35, 20 * state + 5), LABEL_GREEN);
    EXPECT_EQ(g.getPixel32(44, 20 * state + 14), LABEL_GREEN);
    EXPECT_NE(g.getPixel32(34, 20 * state + 5), LABEL_GREEN);
    EXPECT_NE(g.getPixel32(45, 20 * state + 14), LABEL_GREEN);
  }
  b->removeIcon();
  EXPECT_EQ(b->get_graphic()->get_bitmap()->getPixel32(35, 5), skinPixel);

  // A pressed-state offset of (1, 2) moves the third stamp to (36, 47).
  b->labelOffsets[2]->set(1, 2);
  b->changeIcon(icon.get());
  b->changeIcon(icon.get());  // one icon, not two
  const platform::BitmapData& h = *b->get_graphic()->get_bitmap();
  EXPECT_EQ(h.getPixel32(36, 47), LABEL_GREEN);
  EXPECT_NE(h.getPixel32(35, 45), LABEL_GREEN);
  EXPECT_EQ(h.getPixel32(35, 5), LABEL_GREEN);
  b->removeIcon();
  EXPECT_NE(b->get_graphic()->get_bitmap()->getPixel32(36, 47), LABEL_GREEN);
}

TEST_F(FlxUIButtonTest, TakingAnIconOffAfterAResizeLeavesTheSharedSkinAlone) {
  auto b = addButton(std::nullopt);
  auto other = addButton(std::nullopt);
  auto icon = make<FlxSprite>(0, 0);
  icon->makeGraphic(10, 10, LABEL_GREEN);
  b->addIcon(icon.get());
  // Both repainted at a new size: one shared graphic, without the icon.
  b->resize(100, 30);
  other->resize(100, 30);
  ASSERT_EQ(b->get_graphic(), other->get_graphic());
  const platform::BitmapData& shared = *other->get_graphic()->get_bitmap();
  const std::vector<uint32_t> before(shared.data(), shared.data() + size_t(shared.width()) * size_t(shared.height()));

  b->removeIcon();
  b->changeIcon(icon.get());
  const std::vector<uint32_t> after(shared.data(), shared.data() + size_t(shared.width()) * size_t(shared.height()));
  EXPECT_TRUE(before == after) << "the other button's picture changed";
  EXPECT_NE(b->get_graphic(), other->get_graphic());  // the new icon went on a graphic of b's own
  EXPECT_EQ(b->get_graphic()->get_bitmap()->getPixel32(50, 15), LABEL_GREEN);
}

TEST_F(FlxUIButtonTest, AStyleCopyTakesStylesAndFontAndAPlainButtonGivesOnlyItsBaseStyle) {
  auto a = make<FlxUIButton>(0, 0, std::string("A"));
  auto style = make<ButtonLabelStyle>();
  a->over_style = style;
  a->up_color = 0xFF010203u;
  a->getLabel()->setFormat(std::nullopt, 12, 0xFF00FF00u, std::string("right"));
  auto b = make<FlxUIButton>(0, 0, std::string("B"));
  b->copyStyle(a.get());
  EXPECT_EQ(b->over_style, style);  // shared, not copied
  EXPECT_EQ(b->up_color, 0xFF010203u);
  EXPECT_EQ(b->getLabel()->get_size(), 12);
  EXPECT_EQ(rgb(b->getLabel()->get_color()), 0x00FF00u);

  auto base = make<FlxUITypedButton>(0, 0);
  base->down_color = 0xFF0000FFu;
  auto c = make<FlxUIButton>(0, 0, std::string("C"));
  c->over_style = style;
  c->copyStyle(base.get());
  EXPECT_EQ(c->down_color, 0xFF0000FFu);
  EXPECT_EQ(c->over_style, style);  // the label styles stay
  EXPECT_EQ(c->getLabel()->get_size(), 8);
}

TEST_F(FlxUIButtonTest, ACloneLooksAndActsLikeTheButtonAtTheOrigin) {
  int clicks = 0;
  auto b = make<FlxUIButton>(100, 50, std::string("Go"), [&] { ++clicks; });
  b->resize(120, 30);
  Ref<FlxSprite> copy = b->clone();
  auto* c = dynamic_cast<FlxUIButton*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(c->get_x(), 0);
  EXPECT_DOUBLE_EQ(c->get_y(), 0);
  ASSERT_TRUE(c->getLabel());
  EXPECT_EQ(c->getLabel()->get_text(), "Go");
  EXPECT_EQ(c->frameWidth, 120);
  EXPECT_EQ(c->get_graphic(), b->get_graphic());
  c->forceStateHandler(std::string("click_button"));
  EXPECT_EQ(clicks, 1);
}

namespace {

// The picture of `b` as the camera shows it, on black, as the label's
// colour channel: 1 where the label's dark grey reaches, else 0, over the
// rectangle [x0, x1) × [y0, y1).
std::vector<int> labelInk(FlxUIButton& b, int x0, int y0, int x1, int y1) {
  FlxCamera& cam = *FlxG::camera;
  cam.bgColor = 0xFF000000u;
  bt_test::beginCameraFrame(cam);
  b.draw();
  Ref<platform::BitmapData> px = bt_test::captureCamera(cam);
  std::vector<int> ink;
  if (!px) return ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ink.push_back(px->getPixel32(x, y) != 0xFF000000u);
  return ink;
}
int count(const std::vector<int>& v) {
  int n = 0;
  for (int i : v) n += i;
  return n;
}

}  // namespace

TEST_F(FlxUIButtonTest, NonLatinLabelsAreShapedAndLongLabelsStayWithinTheButtonsWidth) {
  // A skinless (blank) button, so whatever is drawn is the label.
  auto make = [](const std::string& text) {
    auto b = ::make<FlxUIButton>(100, 50, text, nullptr, false, true);
    b->update(0);
    return b;
  };
  // Real glyphs: different letters of the same script draw differently,
  // the same word draws the same.
  const std::vector<int> zhuk = labelInk(*make("Жук"), 100, 50, 180, 70);
  ASSERT_FALSE(zhuk.empty());
  EXPECT_GT(count(zhuk), 10);
  EXPECT_NE(labelInk(*make("Щук"), 100, 50, 180, 70), zhuk);
  EXPECT_EQ(labelInk(*make("Жук"), 100, 50, 180, 70), zhuk);
  EXPECT_NE(labelInk(*make("Λύκος"), 100, 50, 180, 70), zhuk);

  // A label far wider than the button wraps inside the button's 80 pixels:
  // ink on the button's columns, none left or right of it.
  auto longLabel = make("Подтвердить все изменения в этом разделе сейчас");
  EXPECT_DOUBLE_EQ(longLabel->getLabel()->get_fieldWidth(), 80);
  EXPECT_GT(count(labelInk(*longLabel, 100, 40, 180, 140)), 20);
  EXPECT_EQ(count(labelInk(*longLabel, 0, 40, 100, 140)), 0);
  EXPECT_EQ(count(labelInk(*longLabel, 180, 40, 300, 140)), 0);
}
