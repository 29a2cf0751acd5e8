// The widget library's text field reports its edits to the screen as named
// events, driven by real SDL key and text-input events.

#include "engine/addons/ui/FlxUIInputText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTextEnv.h"
#include "engine/graphics/FlxGraphic.h"

namespace {

class FlxUIInputTextTest : public InputTextEnv {};

}  // namespace

// Each edit gives its events in order, after the field's own callback; an
// edit that changes nothing gives none.
TEST_F(FlxUIInputTextTest, EditsBecomeNamedEventsAfterTheCallback) {
  uitest::UIScreen* screen = useUIScreen();
  auto f = addField<FlxUIInputText>(10, 10, 150);
  std::vector<std::string> order;
  f->callback = [&](const std::string& text, const std::string& action) {
    order.push_back("callback " + action + " " + text);
  };
  screen->onEvent = [&](const uitest::Received& r) { order.push_back(r.name + " " + r.data.toString()); };
  f->set_params(make<DynArray>(std::vector<Dynamic>{Dynamic("p")}));
  f->set_hasFocus(true);

  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"typing", [&] { typeKeys("a"); },
       {"callback input a", "input_input_text a", "change_input_text a"}},
      {"backspace", [&] { key(SDL_SCANCODE_BACKSPACE); },
       {"callback backspace ", "delete_input_text ", "change_input_text "}},
      {"backspace at the start", [&] { key(SDL_SCANCODE_BACKSPACE); }, {}},
      {"delete", [&] { typeKeys("xy"); key(SDL_SCANCODE_HOME); order.clear(); key(SDL_SCANCODE_DELETE); },
       {"callback delete y", "delete_input_text y", "change_input_text y"}},
      {"enter", [&] { key(SDL_SCANCODE_RETURN); }, {"callback enter y", "enter_input_text y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    order.clear();
    c.act();
    EXPECT_EQ(order, c.expected);
  }
  // Sender, data and params as the screen receives them.
  ASSERT_FALSE(screen->events.empty());
  const uitest::Received& last = screen->events.back();
  EXPECT_EQ(last.sender.object(), static_cast<Object*>(f.get()));
  EXPECT_EQ(last.params.get(), f->get_params().get());

  // Silenced, the field still calls back.
  f->broadcastToFlxUI = false;
  order.clear();
  typeKeys("z");
  EXPECT_EQ(order, std::vector<std::string>{"callback input zy"});
}

// Resizing gives the field the new box and redraws its background to it.
TEST_F(FlxUIInputTextTest, ResizeSetsTheBoxAndRedraws) {
  auto f = addField<FlxUIInputText>(10, 10, 150, std::string("abc"));
  f->resize(200, 30);
  EXPECT_EQ(f->get_width(), 200);
  EXPECT_EQ(f->get_height(), 30);
  ASSERT_TRUE(f->backgroundSprite && f->backgroundSprite->get_graphic());
  EXPECT_EQ(f->backgroundSprite->get_graphic()->width, 200);
  EXPECT_EQ(f->backgroundSprite->get_graphic()->height, 30);
}

// A field destroyed by its own callback, or by the screen as one of its
// events arrives, sends nothing more and takes no more input.
TEST_F(FlxUIInputTextTest, AFieldDestroyedWhileReportingAnEditSendsNothingMore) {
  struct Case {
    const char* name;
    const char* destroyOn;  // an event name, or null: the callback destroys
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"by its callback", nullptr, {}},
      {"on the input event", FlxUIInputText::INPUT_EVENT, {"input_input_text|a"}},
      {"on the change event", FlxUIInputText::CHANGE_EVENT, {"input_input_text|a", "change_input_text|a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uitest::UIScreen* screen = useUIScreen();
    Ref<FlxUIInputText> f = addField<FlxUIInputText>(10, 10, 150);
    const Weak<FlxUIInputText> watch(f);
    auto drop = [&] {
      FlxG::get_state()->remove(f.get(), true);
      f->destroy();
      f = nullptr;
    };
    if (c.destroyOn) {
      const std::string on = c.destroyOn;
      screen->onEvent = [&, on](const uitest::Received& r) {
        if (r.name == on && f) drop();
      };
    } else {
      f->callback = [&](const std::string&, const std::string&) { drop(); };
    }
    f->set_hasFocus(true);
    typeKeys("a");
    EXPECT_EQ(eventsOf(*screen), c.expected);
    EXPECT_EQ(f, nullptr);
    // Nothing but the screen's record of the events it received holds it.
    screen->events.clear();
    EXPECT_TRUE(watch.expired());
    typeKeys("b");
    key(SDL_SCANCODE_BACKSPACE);
    step();
    EXPECT_TRUE(screen->events.empty());
  }
}
