/*
 * Builds on the input text field and turns each recognised edit action into one or two named
 * events for the hosting screen. An edit enters through onChange, which runs the base field's
 * handling first and then sends by action. The bindings at the end let scripts construct the
 * field.
 */
#include "engine/addons/ui/FlxUIInputText.h"

#include "engine/addons/ui/FlxUI.h"
#include "runtime/Reflect.h"

FlxUIInputText::FlxUIInputText(double x, double y, int32_t width, const std::optional<std::string>& text,
                               int32_t size, uint32_t textColor, uint32_t backgroundColor, bool embeddedFont)
    : FlxUIWidget<FlxInputText>(x, y, width, text, size, textColor, backgroundColor, embeddedFont) {
  broadcastToFlxUI = true;
}

void FlxUIInputText::onChange(const std::string& action) {
  // The callback or a screen may drop the last reference to the field.
  Ref<FlxUIInputText> hold(this);
  FlxInputText::onChange(action);
  // A field destroyed by its callback or by the screen receiving one of its
  // events (its text field is gone then) sends nothing more.
  auto send = [this](const char* name) {
    // The text is read anew for each event, so if a receiver of the first event changes it, the
    // second event carries the changed text.
    if (broadcastToFlxUI && textField) FlxUI::event(name, Dynamic(static_cast<Object*>(this)), Dynamic(get_text()), params_);
  };
  if (action == BACKSPACE_ACTION || action == DELETE_ACTION) {
    send(DELETE_EVENT);
    send(CHANGE_EVENT);
  } else if (action == INPUT_ACTION) {
    send(INPUT_EVENT);
    send(CHANGE_EVENT);
  } else if (action == ENTER_ACTION) {
    send(ENTER_EVENT);
  }
}

void FlxUIInputText::resize(double width, double height) {
  set_width(width);
  set_height(height);
  calcFrame();
}

BT_REFLECT(FlxUIInputText, "engine.addons.ui.FlxUIInputText") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    // Goes through a signed 64-bit integer so that both script forms of a colour give the same
    // bits: -16777216 and 4278190080 each become 0xFF000000. A missing or null argument takes the
    // default.
    auto colour = [&](size_t i, uint32_t def) {
      return i < a.size() && !a[i].isNull() ? static_cast<uint32_t>(static_cast<int64_t>(argOr(a, i, 0.0))) : def;
    };
    // These defaults repeat those of the constructor's declaration and have to be changed together
    // with them.
    return make<FlxUIInputText>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), argOr(a, 2, 150),
                                argOr(a, 3, std::optional<std::string>()), argOr(a, 4, 8), colour(5, 0xFF000000u),
                                colour(6, 0xFFFFFFFFu), argOr(a, 7, true));
  });
  c.staticProperty("CHANGE_EVENT", [] { return std::string(FlxUIInputText::CHANGE_EVENT); });
  c.staticProperty("ENTER_EVENT", [] { return std::string(FlxUIInputText::ENTER_EVENT); });
  c.staticProperty("DELETE_EVENT", [] { return std::string(FlxUIInputText::DELETE_EVENT); });
  c.staticProperty("INPUT_EVENT", [] { return std::string(FlxUIInputText::INPUT_EVENT); });
  c.method("resize", &FlxUIInputText::resize);
  c.implements<IFlxUIWidget>();
  c.implements<IResizable>();
}
