// The pop-up in a running 640 × 360 game, opened over a UI screen that
// shows a white backdrop: its picture is read back from the window, its
// buttons are clicked with SDL mouse events through the application's
// event pump, and the decision reaches the screen before the pop-up closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetPointerEnv.h"
#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIPopup.h"
#include "engine/addons/ui/FlxUIState.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/interfaces/IFireTongue.h"
#include "engine/addons/transition/TransitionData.h"
#include "tests/platform/RenderHarness.h"

namespace {

// One event as the screen received it. Backdrop::getEvent appends these, popupClicks picks out the
// pop-up's own, and the tests then compare sender with the pop-up and read the button's number
// from data and params.
struct Seen {
  std::string name;
  Dynamic sender, data;
  Ref<DynArray> params;
};

// The state under the pop-up. Its full-size white sprite gives a known colour, so a dimmed pixel
// proves the veil is drawn and a white one that it is gone.
class Backdrop : public FlxUIState {
 public:
  void create() override {
    FlxUIState::create();
    auto white = make<FlxSprite>(0, 0);
    white->makeGraphic(FlxG::width, FlxG::height, 0xFFFFFFFF);
    add(white);
  }
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override {
    // Every event is kept, whatever its name, so a test for "no decision" can filter this list and
    // find it empty.
    seen.push_back({name, sender, data, params});
  }
  std::vector<Seen> seen;
};

class PopupTest : public WidgetPointerEnv {
 protected:
  void SetUp() override {
    startGame(640, 360, 640, 360);
    step();
    FlxG::switchState(make<Backdrop>());
    // The switch takes effect during a step, so get_state is read only after one. Had the switch
    // not happened, the cast would give null and the assertion would stop the test.
    step();
    backdrop = dynamic_cast<Backdrop*>(FlxG::get_state());
    ASSERT_TRUE(backdrop);
  }
  void TearDown() override {
    // The raw pointer and the pop-up's Ref are dropped before the base class tears the game down,
    // so the fixture holds neither beyond that point.
    backdrop = nullptr;
    popup = nullptr;
    WidgetPointerEnv::TearDown();
  }
  // Stores the pop-up before opening it because button() looks its assets up through this member.
  // The steps let the pop-up open and build its _ui before a test reads or clicks it.
  void open(Ref<FlxUIPopup> p) {
    popup = p;
    backdrop->openSubState(p);
    step();
    step();
  }
  // Gives null when the asset is not a FlxUIButton, so the tests assert on the result before
  // relying on it.
  FlxUIButton* button(const char* id) { return dynamic_cast<FlxUIButton*>(popup->_ui->getAsset(id)); }
  std::vector<Seen> popupClicks() const {
    std::vector<Seen> out;
    for (const Seen& s : backdrop->seen)
      if (s.name == "click_popup") out.push_back(s);
    return out;
  }

  Backdrop* backdrop = nullptr;
  Ref<FlxUIPopup> popup;
};

// White under the 0x88 black veil.
constexpr uint32_t kDimmed = 0xFF777777;

TEST_F(PopupTest, OpenedWithoutSetupShowsTheDefaultsOverADimmedScreen) {
  // A control shot from before the opening: the same pixel is read again afterwards, so the change
  // of colour is due to the pop-up.
  Ref<platform::BitmapData> before = bt_test::frame(*app);
  EXPECT_TRUE(bt_test::near(before->getPixel32(600, 20), 0xFFFFFFFF));
  open(make<FlxUIPopup>());
  ASSERT_TRUE(popup->_ui);
  auto* title = dynamic_cast<FlxUIText*>(popup->_ui->getAsset("title"));
  auto* body = dynamic_cast<FlxUIText*>(popup->_ui->getAsset("body"));
  ASSERT_TRUE(title && body);
  EXPECT_EQ(title->get_text(), "Alert!");
  // rfind with position 0 can match only at the start, so this is a "begins with" check that
  // ignores the rest of the text.
  EXPECT_EQ(body->get_text().rfind("Lorem ipsum dolor sit amet", 0), 0u);
  EXPECT_EQ(popup->_ui->get_currMode(), std::optional<std::string>("1btn"));
  ASSERT_TRUE(button("btn0") && button("btn1") && button("btn2"));
  EXPECT_EQ(button("btn0")->getLabel()->get_text(), "Ok");
  EXPECT_TRUE(button("btn0")->get_visible());
  EXPECT_FALSE(button("btn1")->get_visible());
  EXPECT_FALSE(button("btn2")->get_visible());
  // A quarter of the panel wide, centred on it, 5 pixels above its bottom.
  EXPECT_DOUBLE_EQ(button("btn0")->get_width(), 100);
  // The panel starts at x = 120 and is 400 wide, so a 100 wide button centred on it starts at 120
  // + (400 - 100) / 2 = 270.
  EXPECT_DOUBLE_EQ(button("btn0")->get_x(), 270);
  EXPECT_DOUBLE_EQ(button("btn0")->get_y(), 230 - 5 - button("btn0")->get_height());

  Ref<platform::BitmapData> shot = bt_test::frame(*app);
  // 0x88 is 136, so white keeps 255 - 136 = 119 per channel, which is 0x77. The tolerance of 3
  // leaves room for rounding in the blend.
  EXPECT_TRUE(bt_test::near(shot->getPixel32(600, 20), kDimmed, 3));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(40, 340), kDimmed, 3));
  // The 400 × 100 panel is centred: its edges sit at 120..519 and 130..229.
  struct Edge {
    // Each row pairs the last pixel inside an edge with the first one outside it, so a panel
    // shifted or resized by a single pixel fails. The inner pixel must differ from the veil by
    // more than 8, a wider margin than the 3 allowed outside.
    int inX, inY, outX, outY;
  } edges[] = {{120, 180, 119, 180}, {519, 180, 520, 180}, {320, 130, 320, 129}, {320, 229, 320, 230}};
  for (const Edge& e : edges) {
    EXPECT_TRUE(bt_test::near(shot->getPixel32(e.outX, e.outY), kDimmed, 3)) << e.outX << "," << e.outY;
    EXPECT_FALSE(bt_test::near(shot->getPixel32(e.inX, e.inY), kDimmed, 8)) << e.inX << "," << e.inY;
  }
}

// All cases share one backdrop, which works because each pop-up closes itself after its click and
// leaves the screen free for the next.
TEST_F(PopupTest, QuickSetupPicksTheModeAndLabelsAndTheClickedNumberReachesTheScreen) {
  struct Case {
    std::vector<std::string> labels;
    std::string mode;
    std::vector<std::string> shown;  // labels of the visible buttons, btn0 first
    int clickButton;
  } cases[] = {
      {{"<yes>", "<no>", "<cancel>"}, "3btn", {"Yes", "No", "Cancel"}, 1},
      {{"Keep", "Drop"}, "2btn", {"Keep", "Drop"}, 0},
      {{"Fine"}, "1btn", {"Fine"}, 0},
      {{"a", "b", "c", "d"}, "1btn", {"a"}, 0},  // four labels: the mode stays as loaded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + " " + std::to_string(c.labels.size()));
    // Clicks from the case before would otherwise be counted in the "exactly one" check below.
    backdrop->seen.clear();
    auto p = make<FlxUIPopup>();
    // Title, body, labels and params are all given before open, since a setup made after opening
    // has no effect on what is shown.
    p->quickSetup("Save?", "Changes are kept until you leave.", c.labels);
    p->params = make<DynArray>(std::vector<Dynamic>{Dynamic("extra")});
    open(p);
    EXPECT_EQ(dynamic_cast<FlxUIText*>(popup->_ui->getAsset("title"))->get_text(), "Save?");
    EXPECT_EQ(popup->_ui->get_currMode(), std::optional<std::string>(c.mode));
    const char* ids[] = {"btn0", "btn1", "btn2"};
    for (size_t i = 0; i < 3; ++i) {
      ASSERT_TRUE(button(ids[i]));
      // The length of shown is the number of visible buttons: with "Keep" and "Drop" it is 2, so
      // btn0 and btn1 must be visible and btn2 hidden.
      EXPECT_EQ(button(ids[i])->get_visible(), i < c.shown.size()) << ids[i];
      if (i < c.shown.size()) {
        EXPECT_EQ(button(ids[i])->getLabel()->get_text(), c.shown[i]) << ids[i];
      }
    }
    // The visible buttons are drawn over the panel in their own places.
    Ref<platform::BitmapData> shot = bt_test::frame(*app);
    FlxUIButton* target = button(ids[c.clickButton]);
    const int cx = int(target->get_x() + target->get_width() / 2), cy = int(target->get_y() + target->get_height() / 2);
    EXPECT_FALSE(bt_test::near(shot->getPixel32(int(target->get_x()) + 2, cy), kDimmed, 8));

    click(cx, cy);
    std::vector<Seen> clicks = popupClicks();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].data.asInt(), c.clickButton);
    EXPECT_EQ(clicks[0].sender.object(), popup.get());
    ASSERT_TRUE(clicks[0].params);
    ASSERT_EQ(clicks[0].params->items.size(), 2u);  // the button's number, then the pop-up's own
    EXPECT_EQ(clicks[0].params->items[0].asInt(), c.clickButton);
    EXPECT_EQ(clicks[0].params->items[1].asString(), "extra");
    step();
    EXPECT_FALSE(backdrop->subState);  // closed by the screen's next update
    Ref<platform::BitmapData> after = bt_test::frame(*app);
    EXPECT_TRUE(bt_test::near(after->getPixel32(600, 20), 0xFFFFFFFF));
  }
}

TEST_F(PopupTest, SetupAfterOpeningChangesNothingAndClicksOutsideDecideNothing) {
  open(make<FlxUIPopup>());
  popup->quickSetup("Late", "Too late", {"x", "y"});
  step();
  EXPECT_EQ(dynamic_cast<FlxUIText*>(popup->_ui->getAsset("title"))->get_text(), "Alert!");
  EXPECT_EQ(popup->_ui->get_currMode(), std::optional<std::string>("1btn"));
  // Neither point may decide anything. The first lies outside the panel, which spans x 120 to 519;
  // the second is on it but left of the only visible button, which starts at x = 270.
  click(20, 20);  // on the veil
  click(130, 140);  // on the panel
  EXPECT_TRUE(popupClicks().empty());
  EXPECT_EQ(backdrop->subState.get(), popup.get());
}

TEST_F(PopupTest, OverlappingButtonsClickedTogetherMakeOneDecision) {
  auto p = make<FlxUIPopup>();
  p->quickSetup("T", "B", {"<yes>", "<no>", "<cancel>"});
  open(p);
  // Moving the other two buttons onto btn0 puts all three under the same pixel, so one click can
  // reach each of them. Only one event may come out of it.
  for (const char* id : {"btn1", "btn2"}) {
    button(id)->set_x(button("btn0")->get_x());
    button(id)->set_y(button("btn0")->get_y());
  }
  click(int(button("btn0")->get_x()) + 10, int(button("btn0")->get_y()) + 5);
  ASSERT_EQ(popupClicks().size(), 1u);
  step();
  EXPECT_FALSE(backdrop->subState);
}

class EmptyYes : public IFireTongue {
 public:
  // Returns an empty text for the "yes" flag alone and hands other flags to the pop-up's own
  // fallback, so a single pop-up shows both the repaired and the ordinary label.
  std::string get(const std::string& flag, const std::string&, bool) override {
    return flag == "$POPUP_YES" ? std::string() : FlxUIPopup::myGetTextFallback(flag, "", true);
  }
  std::string getFont(const std::string& name) override { return name; }
  int32_t getFontSize(const std::string&, int32_t size) override { return size; }
  std::string get_locale() const override { return "en-US"; }
};

TEST_F(PopupTest, AnEmptyProviderTextFallsBackToTheWord) {
  EmptyYes tongue;
  auto p = make<FlxUIPopup>();
  p->_tongue = &tongue;
  p->quickSetup("T", "B", {"<yes>", "<no>"});
  open(p);
  // The capitals tell the two paths apart: "YES" is the word put in for the empty text, while "No"
  // came from the provider as it stands.
  EXPECT_EQ(button("btn0")->getLabel()->get_text(), "YES");
  EXPECT_EQ(button("btn1")->getLabel()->get_text(), "No");
  // The pop-up holds the address of a local provider, so it is closed while that local still
  // exists.
  backdrop->closeSubState();
  step();
}

}  // namespace
