// The layout gallery: one layout document that builds every widget kind
// the loader knows (texts, buttons plain and toggling, sprite buttons with
// and without a label, check boxes, a radio group, an input text, a
// stepper, a drop-down, a tab menu with pages, a bar, lines, a box, a
// region, a tile test and a tooltip), loaded into the root container of a
// real UI screen in a hidden 640 × 480 window, with the pointer resting on
// the button that carries the tooltip until it shows, and read back.
// The picture must match tests/fixtures/pictures/layout_gallery.png within
// 2 per channel, with a small budget of differing pixels for font
// rasterisation; on a mismatch the actual picture and a diff picture go to
// <build>/test-output/layout_gallery/.
//
// Regenerate the reference after an intended change of the widgets' looks:
//   BT_UPDATE_REFERENCE=1 BT_HEADLESS=1 build/debug/tests/engine_tests
//       --gtest_filter='LayoutGalleryTest.*'   (one command line)
// then look at the picture before committing it.

#include <string>

#include "../../input/PointerTestEnv.h"
#include "UIStateEnv.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUITooltipManager.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/tweens/FlxTween.h"
#include "tests/fixtures/ReferencePicture.h"

namespace {

const char* kGallery = R"(<data>
  <definition id="ink" color="0xff202830"/>
  <chrome id="back" x="5" y="5" width="220" height="470"/>
  <text id="title" x="15" y="10" width="200" text="Layout gallery" size="16" color="0xff202830"/>

  <button id="button" x="15" y="38" label="Button"/>
  <button_toggle id="toggle" x="110" y="38" label="Toggle"/>
  <button id="iconlabel" x="15" y="66" width="90" height="24" label="Icon" text_x="20">
    <sprite width="12" height="12" color="0xffe0a020"/>
  </button>
  <button id="icon" x="110" y="66" width="40" height="24"><sprite width="14" height="14" color="0xff2080e0"/></button>
  <button id="skinned" x="155" y="66" width="60" height="24" label="Skin">
    <graphic name="up" image="RAW:engine/ui/img/chrome_light" slice9="6,6,12,12"/>
    <graphic name="over" image="RAW:engine/ui/img/chrome" slice9="6,6,12,12"/>
    <text color="0xff802020" size="8"/>
  </button>

  <checkbox id="checked" x="15" y="100" label="Checked" checked="true"><text use_def="ink"/></checkbox>
  <checkbox id="unchecked" x="115" y="100" label="Unchecked"><text use_def="ink"/></checkbox>
  <radio_group id="radios" x="15" y="125" y_space="20">
    <radio id="three" label="Third"/><radio id="two" label="Second"/><radio id="one" label="First"/>
    <text use_def="ink"/>
  </radio_group>
  <input_text id="field" x="15" y="195" width="150" text="Typed text" color="0xff000000" background="0xffffffff"/>
  <numeric_stepper id="stepper" x="15" y="222" value="42" max="99"/>
  <dropdown id="dropdown" x="15" y="250">
    <data name="apples" label="Apples"/><data name="pears" label="Pears"/><data name="plums" label="Plums"/>
  </dropdown>

  <tab_menu id="tabs" x="240" y="10" width="200" height="120">
    <tab id="first" label="First"/><tab id="second" label="Second"/>
    <group id="first">
      <text id="inside" x="10" y="12" width="150" text="Tab content" color="0xff202830"/>
      <checkbox id="option" x="10" y="40" label="On a page"><text use_def="ink"/></checkbox>
    </group>
    <group id="second"><text id="other" x="10" y="12" text="Second page"/></group>
  </tab_menu>
  <bar id="bar" x="240" y="175" width="200" height="12" value="60" color="0xff40c040" empty_color="0xff303030" border_color="0xffffffff"/>
  <line id="hline" x="240" y="200" axis="horizontal" width="200" thickness="2" color="0xffffd040"/>
  <line id="vline" x="455" y="10" axis="vertical" height="190" thickness="1" color="0xff40d0ff"/>
  <box id="box" x="240" y="212" width="60" height="30" thickness="2" color="0xffff8040"/>
  <region id="region" x="310" y="212" width="60" height="30"/>
  <tile_test id="tiles" x="240" y="255" width="200" height="60" tiles_w="20" tiles_h="6"/>

  <button id="help" x="560" y="330" width="60" label="Help">
    <tooltip text="Tooltip"><body text="Explains the help button"/></tooltip>
  </button>
</data>)";

class LayoutGalleryTest : public PointerTestEnv {
 protected:
  void SetUp() override {
    FlxTween::initClass();
    startGame(640, 480, 640, 480);
    if (HasFatalFailure()) return;
    step();
    FlxUI9SliceSprite::resetCaches();
    screen = make<uitest::RecordingUIState>();
    FlxG::switchState(screen);
    step();
    ASSERT_EQ(FlxG::get_state(), screen.get());
    FlxG::cameras->set_bgColor(0xFF6C7A88);
    FlxG::get_mouse()->set_visible(false);  // the system arrow is not part of the gallery
  }
  void TearDown() override {
    screen = nullptr;
    FlxUI9SliceSprite::resetCaches();
    PointerTestEnv::TearDown();
  }
  Ref<uitest::RecordingUIState> screen;
};

}  // namespace

TEST_F(LayoutGalleryTest, EveryElementKindMatchesTheReferencePicture) {
  screen->_ui->load(Xml::parse(kGallery).firstElement());
  for (const char* id : {"title", "button", "toggle", "iconlabel", "icon", "skinned", "checked", "unchecked",
                         "radios", "field", "stepper", "dropdown", "tabs", "bar", "hline", "vline", "box", "region",
                         "tiles", "help"})
    ASSERT_TRUE(screen->_ui->getAsset(id)) << id;
  auto* toggle = dynamic_cast<FlxUIButton*>(screen->_ui->getAsset("toggle"));
  ASSERT_TRUE(toggle);
  toggle->set_toggled(true);
  // The pointer rests on the help button until its tooltip shows.
  pushMotion(590, 340);
  for (int k = 0; k < 20 && !screen->tooltips->isVisible(); ++k) step();
  ASSERT_TRUE(screen->tooltips->isVisible());
  step();
  Ref<platform::BitmapData> shot = bt_test::frame(*app);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "layout_gallery", 2, 64));
}
