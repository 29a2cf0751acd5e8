// The check box driven by real mouse clicks: toggling, the callback before
// the event, params, the broadcast switch, visibility, the label's place and
// the click area following the label text.

#include "engine/addons/ui/FlxUICheckBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WidgetPointerEnv.h"
#include "engine/addons/ui/CheckStyle.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "platform/TextField.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/CameraCapture.h"

namespace {

// Check boxes at (20, 30): the box covers [20, 36) × [30, 46) and the click
// area runs 118 pixels from x 20.
constexpr int kX = 20, kY = 30;

class FlxUICheckBoxTest : public WidgetPointerEnv {
 protected:
  Ref<FlxUICheckBox> addCheckBox(const std::optional<std::string>& text = std::string("Loud"),
                                 Ref<DynArray> params = nullptr, FlxUICheckBox::Callback cb = nullptr) {
    auto c = make<FlxUICheckBox>(kX, kY, FlxUICheckBox::Art(), FlxUICheckBox::Art(), text, 100, params,
                                 std::move(cb));
    FlxG::get_state()->add(c);
    return c;
  }
};

}  // namespace

// Giving the same list again and again neither grows it nor piles up
// "checked" entries, and the entry tells the state set before or after.
TEST_F(FlxUICheckBoxTest, ParamsAreACopyEndingInOneEntryForTheCurrentState) {
  auto given = make<DynArray>(std::vector<Dynamic>{Dynamic("a"), Dynamic(2)});
  auto c = addCheckBox("Box", given);
  auto checkedEntries = [&] {
    int n = 0;
    for (const Dynamic& d : c->get_params()->items) n += d.isRecord() && Reflect::field(d, "name").asString() == "checked";
    return n;
  };
  auto state = [&] { return Reflect::field(c->get_params()->items.back(), "value").asBool(); };
  struct Step {
    const char* what;
    std::function<void()> run;
    bool expected;
  };
  const Step steps[] = {
      {"new", [] {}, false},
      {"checked", [&] { c->set_checked(true); }, true},
      {"the same list again while checked", [&] { c->set_params(given); }, true},
      {"and again", [&] { c->set_params(given); }, true},
      {"unchecked by name", [&] { Reflect::setField(Dynamic(c), "checked", Dynamic(false)); }, false},
      {"no list", [&] { c->set_params(nullptr); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.run();
    EXPECT_EQ(checkedEntries(), 1);
    EXPECT_EQ(state(), s.expected);
    ASSERT_EQ(given->items.size(), 2u);  // the caller's list never grows
  }
  EXPECT_EQ(c->get_params()->items.size(), 1u);  // after a null list: the entry alone
  c->set_params(given);
  ASSERT_EQ(c->get_params()->items.size(), 3u);
  EXPECT_EQ(c->get_params()->items[0].asString(), "a");
  EXPECT_EQ(c->get_params()->items[1].asInt(), 2);
}

TEST_F(FlxUICheckBoxTest, ANewCheckBoxShowsAnUncheckedBoxAndAWhiteLabelAfterIt) {
  auto c = addCheckBox();
  EXPECT_FALSE(c->get_checked());
  EXPECT_FALSE(c->mark->get_visible());
  EXPECT_EQ(c->box->get_x(), kX);
  EXPECT_EQ(c->box->get_y(), kY);
  EXPECT_EQ(c->box->get_width(), 16);
  EXPECT_EQ(c->box->get_height(), 16);
  EXPECT_EQ(c->max_width, 118);
  EXPECT_EQ(c->button->get_width(), 118);
  EXPECT_EQ(c->button->get_height(), 16);
  EXPECT_EQ(c->button->get_x(), kX);
  Ref<FlxUIText> label = c->getLabel();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->get_text(), "Loud");
  EXPECT_EQ(label->get_size(), 8);
  EXPECT_EQ(label->get_color() & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(label->get_borderStyle(), FlxTextBorderStyle::OUTLINE);
  // Drawn 18 pixels right of the box's left edge (2 after the box).
  EXPECT_EQ(label->offset->get_x(), -18);
  EXPECT_EQ(c->get_text(), "Loud");
}

TEST_F(FlxUICheckBoxTest, ClicksToggleCallTheCallbackThenSendTheEventWithTheNewState) {
  std::vector<std::string> order;
  Ref<FlxUICheckBox> c;
  // The inner button reports its own clicks too; only the check box's
  // event is followed here.
  // The state the event's params carry when it is sent.
  std::vector<bool> sentStates;
  screen->onEvent = [&](const uitest::Received& r) {
    if (r.name != FlxUICheckBox::CLICK_EVENT) return;
    order.push_back(r.name + (c->get_checked() ? " checked" : " unchecked"));
    if (r.params && !r.params->items.empty())
      sentStates.push_back(Reflect::field(r.params->items.back(), "value").asBool());
  };
  auto params = make<DynArray>(std::vector<Dynamic>{Dynamic(5)});
  c = addCheckBox("Loud", params, [&] { order.push_back(c->get_checked() ? "callback checked" : "callback unchecked"); });
  step();
  click(kX + 5, kY + 5);
  EXPECT_TRUE(c->get_checked());
  EXPECT_TRUE(c->mark->get_visible());
  click(kX + 60, kY + 8);  // on the label: the click area covers it
  EXPECT_FALSE(c->get_checked());
  EXPECT_FALSE(c->mark->get_visible());
  EXPECT_EQ(order, (std::vector<std::string>{"callback checked", "click_check_box checked", "callback unchecked",
                                             "click_check_box unchecked"}));
  std::vector<uitest::Received> boxEvents;
  for (const auto& r : screen->events)
    if (r.name == FlxUICheckBox::CLICK_EVENT) boxEvents.push_back(r);
  ASSERT_EQ(boxEvents.size(), 2u);
  EXPECT_TRUE(boxEvents[0].data.asBool());
  EXPECT_FALSE(boxEvents[1].data.asBool());
  EXPECT_EQ(boxEvents[0].sender.object(), c.get());
  // The caller's values, then one "checked" entry holding the state of
  // the moment; the caller's own list is left as it was.
  EXPECT_EQ(sentStates, (std::vector<bool>{true, false}));
  ASSERT_TRUE(boxEvents[0].params);
  EXPECT_NE(boxEvents[0].params, params);
  ASSERT_EQ(boxEvents[0].params->items.size(), 2u);
  EXPECT_EQ(boxEvents[0].params->items[0].asInt(), 5);
  EXPECT_EQ(Reflect::field(boxEvents[0].params->items[1], "name").asString(), "checked");
  ASSERT_EQ(params->items.size(), 1u);
  EXPECT_EQ(params->items[0].asInt(), 5);
  // A click beside the click area does nothing.
  click(kX + 130, kY + 5);
  EXPECT_FALSE(c->get_checked());
  EXPECT_EQ(order.size(), 4u);
}

TEST_F(FlxUICheckBoxTest, WithoutBroadcastAClickStillTogglesAndCallsBack) {
  int calls = 0;
  auto c = addCheckBox("Quiet", nullptr, [&] { ++calls; });
  c->broadcastToFlxUI = false;
  step();
  click(kX + 5, kY + 5);
  EXPECT_TRUE(c->get_checked());
  EXPECT_EQ(calls, 1);
  for (const auto& r : screen->events) EXPECT_NE(r.name, FlxUICheckBox::CLICK_EVENT);
}

TEST_F(FlxUICheckBoxTest, SettingCheckedShowsTheMarkWithoutCallbackOrEvent) {
  int calls = 0;
  auto c = addCheckBox("Set", nullptr, [&] { ++calls; });
  c->set_checked(true);
  EXPECT_TRUE(c->mark->get_visible());
  step();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(screen->events.empty());
  c->set_checked(false);
  EXPECT_FALSE(c->mark->get_visible());
}

TEST_F(FlxUICheckBoxTest, AHiddenCheckBoxIgnoresClicksAndKeepsItsMark) {
  int calls = 0;
  auto c = addCheckBox("Hidden", nullptr, [&] { ++calls; });
  c->set_checked(true);
  c->set_visible(false);
  EXPECT_TRUE(c->mark->get_visible());  // only the check box's own flag changed
  step();
  c->_clickCheck();  // as the button would when it still takes input
  EXPECT_TRUE(c->get_checked());
  EXPECT_EQ(calls, 0);
  c->set_visible(true);
  EXPECT_TRUE(c->mark->get_visible());
  click(kX + 5, kY + 5);
  EXPECT_FALSE(c->get_checked());
  EXPECT_EQ(calls, 1);
}

TEST_F(FlxUICheckBoxTest, TheClickAreaFollowsTheLabelTextAtTheNextUpdate) {
  auto c = addCheckBox("Short");
  step();
  EXPECT_EQ(c->button->get_width(), 118);  // the constructor's until the text changes
  auto* label = c->getLabel().get();
  c->set_text("ab");
  EXPECT_TRUE(c->checkbox_dirty);
  step();
  EXPECT_FALSE(c->checkbox_dirty);
  EXPECT_EQ(c->button->get_width(), label->textField->textWidth() + 16 + 2);
  EXPECT_LT(c->button->get_width(), 40);
  const double narrow = c->button->get_width();
  c->set_text("A longer label");
  step();
  EXPECT_EQ(c->button->get_width(), label->textField->textWidth() + 16 + 2);
  EXPECT_GT(c->button->get_width(), narrow + 30);
  // The wider area takes clicks that the narrow one did not.
  click(static_cast<int>(kX + narrow + 10), kY + 5);
  EXPECT_TRUE(c->get_checked());
}

TEST_F(FlxUICheckBoxTest, LabelOffsetsMoveTheButtonRowButNotTheBox) {
  auto c = addCheckBox();
  const double buttonY = c->button->get_y();
  c->set_textY(4);
  EXPECT_EQ(c->button->get_y(), buttonY + 4);
  EXPECT_EQ(c->box->get_y(), kY);
  EXPECT_EQ(c->mark->get_y(), kY);
  c->set_textX(3);
  EXPECT_EQ(c->getLabel()->offset->get_x(), -21);
}

TEST_F(FlxUICheckBoxTest, AReadySpriteAsBoxIsUsedAsItIs) {
  auto big = make<FlxSprite>();
  big->makeGraphic(30, 24, 0xFF0000FFu);
  auto c = make<FlxUICheckBox>(10, 10, FlxUICheckBox::Art(big), FlxUICheckBox::Art(), std::string("Big"), 50);
  EXPECT_EQ(c->box, big);
  EXPECT_EQ(c->button->get_height(), 24);
  EXPECT_EQ(c->max_width, 82);
  EXPECT_EQ(c->getLabel()->offset->get_x(), -32);
}

TEST_F(FlxUICheckBoxTest, AColourTintsTheLabelAndEveryPartAndAStyleRestylesTheLabel) {
  auto c = addCheckBox();
  c->set_color(0xFF00FF00u);
  EXPECT_EQ(c->getLabel()->get_color() & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(c->box->get_color() & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(c->mark->get_color() & 0xFFFFFFu, 0x00FF00u);
  // A style tints the whole box first; its own colour then wins on the label.
  make<CheckStyle>(0xFFFF0000u, nullptr, std::nullopt, 0xFF0000FFu)->applyToCheck(c.get());
  EXPECT_EQ(c->box->get_color() & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(c->getLabel()->get_color() & 0xFFFFFFu, 0x0000FFu);
  // A style without parts changes nothing.
  make<CheckStyle>()->applyToCheck(c.get());
  EXPECT_EQ(c->box->get_color() & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(c->getLabel()->get_color() & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(FlxUICheckBoxTest, ACheckBoxDestroyedByItsOwnCallbackLeavesNothingBehind) {
  Ref<FlxUICheckBox> c;
  c = addCheckBox("Once", nullptr, [&] {
    FlxG::get_state()->remove(c.get(), true);
    c->destroy();
    c = nullptr;  // the last holder besides the click itself
  });
  const Weak<FlxUICheckBox> watch(c);
  step();
  click(kX + 5, kY + 5);
  EXPECT_EQ(c, nullptr);
  EXPECT_TRUE(watch.expired());
  // Destroyed before the event: nothing is sent for it.
  for (const auto& r : screen->events) EXPECT_NE(r.name, FlxUICheckBox::CLICK_EVENT);
  click(kX + 5, kY + 5);  // nothing there any more
  EXPECT_TRUE(screen->events.empty() || screen->events.back().name != FlxUICheckBox::CLICK_EVENT);
}

TEST_F(FlxUICheckBoxTest, TheMarkIsDrawnOverTheBoxOnlyWhileChecked) {
  auto c = addCheckBox();
  FlxCamera& cam = *FlxG::camera;
  cam.bgColor = 0xFF000000u;
  // The box's 16 × 16 pixels as drawn, with the check box in a frame.
  auto boxPixels = [&] {
    bt_test::beginCameraFrame(cam);
    c->draw();
    Ref<platform::BitmapData> px = bt_test::captureCamera(cam);
    std::vector<uint32_t> v;
    if (!px) return v;
    for (int y = kY; y < kY + 16; ++y)
      for (int x = kX; x < kX + 16; ++x) v.push_back(px->getPixel32(x, y));
    return v;
  };
  const std::vector<uint32_t> unchecked = boxPixels();
  ASSERT_EQ(unchecked.size(), 256u);
  int drawn = 0;
  for (uint32_t p : unchecked) drawn += p != 0xFF000000u;
  EXPECT_GT(drawn, 0);  // the box shows
  click(kX + 5, kY + 5);
  ASSERT_TRUE(c->get_checked());
  const std::vector<uint32_t> checked = boxPixels();
  int changed = 0;
  for (size_t i = 0; i < checked.size(); ++i) changed += checked[i] != unchecked[i];
  EXPECT_GT(changed, 0);  // the mark over it
  click(kX + 5, kY + 5);
  EXPECT_EQ(boxPixels(), unchecked);
}

TEST_F(FlxUICheckBoxTest, ACheckBoxWithoutLabelTextStillToggles) {
  auto c = addCheckBox(std::nullopt);
  EXPECT_FALSE(c->getLabel());
  EXPECT_EQ(c->get_text(), "");
  c->set_text("ignored");
  c->set_textX(5);
  step();
  click(kX + 5, kY + 5);
  EXPECT_TRUE(c->get_checked());
  EXPECT_EQ(c->button->get_width(), 118);
}

TEST_F(FlxUICheckBoxTest, FieldsAndTheLabelAreReachedByName) {
  auto c = addCheckBox();
  const Dynamic self(c);
  Reflect::setField(self, "checked", Dynamic(true));
  EXPECT_TRUE(c->mark->get_visible());
  Reflect::setField(self, "text", Dynamic("By name"));
  EXPECT_EQ(c->getLabel()->get_text(), "By name");
  EXPECT_TRUE(c->checkbox_dirty);
  Reflect::setField(self, "skipButtonUpdate", Dynamic(true));
  EXPECT_TRUE(c->button->get_skipButtonUpdate());
  EXPECT_EQ(Reflect::field(Reflect::resolvePath("engine.addons.ui.FlxUICheckBox"), "CLICK_EVENT").asString(),
            "click_check_box");
  auto other = make<FlxUIText>(0, 0, 0, std::string("Other"));
  EXPECT_EQ(c->setLabel(other), other);
  EXPECT_EQ(c->getLabel(), other);
}
