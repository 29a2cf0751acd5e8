/*
 * Holds the caller's texts until the layout exists, then turns a button click into one answer for
 * the opening state. The texts wait in _quickSetupParams; create loads the layout and has
 * _doQuickSetup write them into its widgets, since there are no widgets to write to earlier.
 * Clicks then come in through getEvent, which tells decisions from other clicks, reports the first
 * decision, closes the pop-up and hands the event on to the base class.
 */
#include "engine/addons/ui/FlxUIPopup.h"

#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/addons/ui/interfaces/IFlxUIButton.h"
#include "engine/addons/ui/interfaces/IFlxUIState.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"

const std::string FlxUIPopup::CLICK_EVENT = "click_popup";

FlxUIPopup::FlxUIPopup(uint32_t bgColor) : FlxUISubState(bgColor) {}

void FlxUIPopup::quickSetup(const std::string& title, const std::string& body,
                            const std::vector<std::string>& labels) {
  // Call this before create, which applies the texts; set later, they wait here until
  // _doQuickSetup is called.
  _quickSetupParams = QuickSetup{title, body, labels};
}

std::string FlxUIPopup::myGetTextFallback(const std::string& flag, const std::string&, bool) {
  if (flag == "$POPUP_BODY_DEFAULT")
    return "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Aliquam consectetur vehicula pellentesque. "
           "Phasellus at blandit augue. Suspendisse vel leo ut elit imperdiet eleifend ut quis purus. Quisque "
           "imperdiet turpis vitae justo hendrerit molestie. Quisque tempor ante eget posuere viverra.";
  if (flag == "$POPUP_CANCEL") return "Cancel";
  if (flag == "$POPUP_NO") return "No";
  if (flag == "$POPUP_OK") return "Ok";
  if (flag == "$POPUP_TITLE_DEFAULT") return "Alert!";
  if (flag == "$POPUP_YES") return "Yes";
  return flag;
}

void FlxUIPopup::create() {
  if (_xml_id.empty()) _xml_id = FlxUIAssets::XML_DEFAULT_POPUP_ID;
  scrollFactor_ = FlxPoint::get(0, 0);
  getTextFallback = &FlxUIPopup::myGetTextFallback;
  FlxUISubState::create();
  if (_quickSetupParams) _doQuickSetup();
  if (scrollFactor_) scrollFactor_->set(0, 0);
  // A scroll factor of 0 keeps the panel in place on the screen while the camera scrolls.
  if (_ui) _ui->setScrollFactor(0, 0);
}

void FlxUIPopup::_doQuickSetup() {
  if (!_ui || !_quickSetupParams) return;
  if (auto* title = dynamic_cast<FlxUIText*>(_ui->getAsset("title"))) title->set_text(_quickSetupParams->title);
  if (auto* body = dynamic_cast<FlxUIText*>(_ui->getAsset("body"))) body->set_text(_quickSetupParams->body);
  _doQuickSetupButtons();
  // The texts are applied once: a further call does nothing until quickSetup stores new ones.
  _quickSetupParams.reset();
}

void FlxUIPopup::_doQuickSetupButtons() {
  // Without a label list there is nothing to apply: the layout's buttons
  // stay as loaded.
  if (!_ui || !_quickSetupParams || !_quickSetupParams->button_labels) return;
  const std::vector<std::string>& labels = *_quickSetupParams->button_labels;
  // One, two and three labels each have their own mode. With none or more than three the mode
  // stays as it is, and labels from the fourth on are ignored.
  if (labels.size() == 1) _ui->set_currMode("1btn");
  if (labels.size() == 2) _ui->set_currMode("2btn");
  if (labels.size() == 3) _ui->set_currMode("3btn");
  const char* ids[] = {"btn0", "btn1", "btn2"};
  for (size_t i = 0; i < 3 && i < labels.size(); ++i) {
    auto* button = dynamic_cast<IFlxUIButton*>(_ui->getAsset(ids[i]));
    if (!button) continue;
    std::string label = labels[i];
    // "<yes>" becomes "YES" and is looked up as "$POPUP_YES"; an empty result shows "YES" itself.
    // Other labels, "<ok>" among them, are shown as written.
    if (label == "<cancel>" || label == "<no>" || label == "<yes>") {
      const std::string word = u_detail::upper(label.substr(1, label.size() - 2));
      const std::string looked = _ui->getText("$POPUP_" + word, "ui");
      label = looked.empty() ? word : looked;
    }
    U::setButtonLabel(button, label);
  }
}

namespace {
bool isDecisionWord(const Dynamic& v) {
  if (!v.isString()) return false;
  const std::string& s = v.asString();
  return s == "affirm" || s == "cancel" || s == "alt";
}
}  // namespace

void FlxUIPopup::getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                          const Ref<DynArray>& eventParams) {
  // A handler called below may drop the last other reference to the pop-up.
  Ref<FlxUIPopup> self(this);
  Ref<DynArray> all = eventParams;
  if (params) {
    // Merged into a new array so that the sender's own list is not lengthened. The event's
    // parameters stay in front, so the first one is still the clicked button's when it has any.
    all = make<DynArray>();
    if (eventParams) all->items = eventParams->items;
    all->items.insert(all->items.end(), params->items.begin(), params->items.end());
  }
  if (name == "click_button" && all && !_decided) {
    bool decision = !all->items.empty() && isDecisionWord(all->items[0]);
    if (!decision && _ui && sender.isObject())
      for (IFlxUIWidget* w : _ui->getAllAssets())
        if (dynamic_cast<Object*>(w) == sender.object()) decision = true;
    if (decision) {
      // One decision per pop-up: buttons clicked in the same update after
      // it (overlapping ones) report nothing.
      _decided = true;
      // The text "2" gives 2, while a word such as "affirm" or an empty list gives 0; handlers
      // tell the words apart by the parameters.
      int32_t number = 0;
      if (!all->items.empty()) {
        const Dynamic& first = all->items[0];
        number = first.isString() ? u_detail::readInt(first.asString()).value_or(0) : first.asInt();
      }
      Ref<FlxState> parent(_parentState.get());
      if (auto* ui = dynamic_cast<IFlxUIState*>(parent.get()))
        ui->getEvent(CLICK_EVENT, Dynamic(Ref<Object>(this)), Dynamic(number), all);
      else
        FlxUI::event(CLICK_EVENT, Dynamic(Ref<Object>(this)), Dynamic(number), all);
      close();
    }
  }
  // The base class gets the event after a decision too, with the merged parameters.
  FlxUISubState::getEvent(name, sender, data, all);
}

BT_REFLECT(FlxUIPopup, "engine.addons.ui.FlxUIPopup") {
  c.scriptable();
  c.ctor<>();
  c.staticField("CLICK_EVENT", &FlxUIPopup::CLICK_EVENT);
  c.field("broadcastToFlxUI", &FlxUIPopup::broadcastToFlxUI);
  c.field("params", &FlxUIPopup::params);
  c.field("_width", &FlxUIPopup::_width);
  c.field("_height", &FlxUIPopup::_height);
  c.method("quickSetup", &FlxUIPopup::quickSetup);
  c.method("_doQuickSetup", &FlxUIPopup::_doQuickSetup);
  c.method("_doQuickSetupButtons", &FlxUIPopup::_doQuickSetupButtons);
  c.implements<IFlxUIWidget>();
}
