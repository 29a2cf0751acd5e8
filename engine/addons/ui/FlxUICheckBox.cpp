/*
 * Builds a check box from a box sprite, a mark sprite and one wide label button, and keeps the
 * three in step. A click on the button reaches `_clickCheck`, which flips the state through
 * `set_checked`, so the mark and the `params` record change together before anyone is told. Text
 * changes just raise `checkbox_dirty`; the next `update` redraws the label, anchors it again and
 * fits the button's width. The closing block publishes the class to scripts.
 */
#include "engine/addons/ui/FlxUICheckBox.h"

#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButtonEvent.h"
#include "platform/TextField.h"
#include "runtime/Reflect.h"

namespace {
// The art as a sprite: the given sprite, else a new one with the asset (or
// the default image) loaded.
Ref<FlxSprite> spriteOf(const FlxUICheckBox::Art& art, const std::string& defaultAsset, bool animated) {
  if (art.sprite) return art.sprite;
  auto s = make<FlxSprite>();
  s->loadGraphic(art.asset.empty() ? FlxGraphicSource(defaultAsset) : art.asset, animated);
  return s;
}
}  // namespace

FlxUICheckBox::FlxUICheckBox(double x, double y, const Art& boxArt, const Art& checkArt,
                             const std::optional<std::string>& labelText, int32_t labelWidth, Ref<DynArray> list,
                             Callback cb)
    : FlxUIGroup(0, 0), callback(std::move(cb)) {
  // Comes first so that the "checked" record exists before anything can change the state.
  set_params(std::move(list));
  box = spriteOf(boxArt, FlxUIAssets::IMG_CHECK_BOX, true);
  // The button calls back weakly: it may outlive this check box.
  Weak<FlxUICheckBox> self(this);
  auto click = [self] {
    if (FlxUICheckBox* c = self.get()) c->_clickCheck();
  };
  button = make<FlxUIButton>(0, 0, labelText, click);
  if (Ref<FlxUIText> label = button->getLabel()) {
    label->setFormat(std::nullopt, 8, 0xFFFFFF, std::string("left"), FlxTextBorderStyle::OUTLINE);
    label->set_fieldWidth(labelWidth);
  }
  button->up_color = button->down_color = button->over_color = 0xFFFFFFu;
  button->up_toggle_color = button->down_toggle_color = button->over_toggle_color = 0xFFFFFFu;
  // The button spans box, gap and label, so a click on any of them lands on it: a 16-pixel box,
  // the default gap of 2 and a label width of 100 give 118.
  const auto width = static_cast<int32_t>(box->get_width() + box_space + labelWidth);
  button->loadGraphicSlice9(std::vector<FlxGraphicSource>{std::string(), std::string(), std::string()}, width,
                            static_cast<int32_t>(box->get_height()));
  max_width = width;
  button->onUp->callback = click;
  mark = spriteOf(checkArt, FlxUIAssets::IMG_CHECK_MARK, false);
  add(box);
  add(mark);
  add(button);
  anchorLabelX();
  anchorLabelY();
  mark->set_visible(false);
  checked_ = false;
  button->setAllLabelOffsets(0, 0);
  // Built at the origin and moved only now that the parts are members, so that the move takes them
  // along.
  set_x(x);
  set_y(y);
  set_textX(0);
  set_textY(0);
}

bool FlxUICheckBox::set_checked(bool value) {
  if (mark) mark->set_visible(value);
  checked_ = value;
  // `params_` ends in this same record, so writing here also updates the list that a broadcast
  // hands out.
  if (_checkedParam.isRecord()) _checkedParam.set("value", Dynamic(value));
  return checked_;
}

std::string FlxUICheckBox::get_text() const {
  if (!button) return "";
  auto* label = dynamic_cast<FlxText*>(button->get_label().get());
  return label ? label->get_text() : "";
}

const std::string& FlxUICheckBox::set_text(const std::string& value) {
  if (button)
    if (auto* label = dynamic_cast<FlxText*>(button->get_label().get())) label->set_text(value);
  // Measuring waits for `update`, so several text changes within one frame cost a single redraw.
  checkbox_dirty = true;
  return value;
}

double FlxUICheckBox::set_textX(double value) {
  textX_ = value;
  anchorLabelX();
  return value;
}

double FlxUICheckBox::set_textY(double value) {
  textY_ = value;
  anchorLabelY();
  return value;
}

Ref<DynArray> FlxUICheckBox::set_params(Ref<DynArray> list) {
  // A copy: the caller's list stays as it was, however often it is given.
  params_ = make<DynArray>();
  if (list) params_->items = list->items;
  // Takes the present state, so a list set while the box is checked starts out right. The record
  // of the former list no longer follows.
  _checkedParam = Dynamic::record({{"name", Dynamic("checked")}, {"value", Dynamic(checked_)}});
  params_->items.push_back(_checkedParam);
  return params_;
}

bool FlxUICheckBox::set_skipButtonUpdate(bool value) {
  skipButtonUpdate_ = value;
  if (button) button->set_skipButtonUpdate(value);
  return value;
}

Ref<FlxUIText> FlxUICheckBox::getLabel() { return button ? button->getLabel() : nullptr; }

Ref<FlxUIText> FlxUICheckBox::setLabel(Ref<FlxUIText> label) {
  if (!button) return nullptr;
  button->setLabel(std::move(label));
  return button->getLabel();
}

void FlxUICheckBox::anchorLabelX() {
  if (!button || !button->get_label() || !box) return;
  // An offset is subtracted when a sprite is drawn, so a negative one shifts the label right, past
  // the box. A 16-pixel box, a gap of 2 and a `textX` of 5 give -23.
  button->get_label()->offset->set_x(-(box->get_width() + box_space + textX_));
}

void FlxUICheckBox::anchorLabelY() {
  if (!button || !box) return;
  // Moves the whole button, label included, to centre it on the box by height. A box at y 10 and
  // 16 high with a button 20 high gives 10 + (16 - 20) * 0.5 = 8, plus `textY`.
  button->set_y(box->get_y() + (box->get_height() - button->get_height()) * 0.5 + textY_);
}

void FlxUICheckBox::_clickCheck() {
  Ref<FlxUICheckBox> keep(this);  // the callback may let go of the last other holder
  if (!get_visible() || !group) return;
  // The state changes before the callback runs, so the callback reads the new one; the event then
  // carries `checked_` as the callback left it.
  set_checked(!checked_);
  if (callback) callback();
  if (broadcastToFlxUI && group) FlxUI::event(CLICK_EVENT, Dynamic(keep), Dynamic(checked_), params_);
}

void FlxUICheckBox::update(double elapsed) {
  Ref<FlxUICheckBox> keep(this);
  FlxUIGroup::update(elapsed);
  // The flag stays up while a part is absent, so the layout is done in the first frame that has
  // them all.
  if (!checkbox_dirty || !button || !button->get_label() || !box) return;
  auto* text = dynamic_cast<FlxText*>(button->get_label().get());
  if (dynamic_cast<FlxUIText*>(button->get_label().get())) button->get_label()->drawFrame(true);
  anchorLabelX();
  anchorLabelY();
  // Fits the button to the text as just drawn: 40 pixels of text, a 16-pixel box frame and a gap
  // of 2 give 58.
  if (text && text->textField) button->set_width(text->textField->textWidth() + box->frameWidth + box_space);
  checkbox_dirty = false;
}

bool FlxUICheckBox::set_visible(bool value) { return FlxBasic::set_visible(value); }

uint32_t FlxUICheckBox::set_color(uint32_t value) {
  if (button && button->get_label()) button->get_label()->set_color(value);
  return FlxUIGroup::set_color(value);
}

void FlxUICheckBox::destroy() {
  Ref<FlxUICheckBox> keep(this);
  FlxUIGroup::destroy();
  if (mark) mark->destroy();
  if (box) box->destroy();
  if (button) button->destroy();
  // Nulled once the base class is done with them; the null tests in the setters and anchors then
  // turn late calls into no-ops.
  mark = nullptr;
  box = nullptr;
  button = nullptr;
  callback = nullptr;
}

BT_REFLECT(FlxUICheckBox, "engine.addons.ui.FlxUICheckBox") {
  c.scriptable();
  c.factory([](Args a) {
    // Chooses by the argument's type: an absent one gives the default art, a sprite is used as it
    // is, and the rest is read as an image source.
    auto art = [&a](size_t i) -> FlxUICheckBox::Art {
      if (a.size() <= i) return {};
      if (auto* s = dynamic_cast<FlxSprite*>(a[i].object())) return Ref<FlxSprite>(s);
      return FlxGraphicSource::fromDynamic(a[i]);
    };
    FlxUICheckBox::Callback cb;
    if (a.size() > 7 && a[7].isFunction()) {
      Dynamic fn = a[7];
      cb = [fn] { fn.call({}); };
    }
    return make<FlxUICheckBox>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), art(2), art(3),
                               argOr(a, 4, std::optional<std::string>()), argOr(a, 5, 100),
                               argOr(a, 6, Ref<DynArray>()), std::move(cb));
  });
  c.field("box", &FlxUICheckBox::box);
  c.field("mark", &FlxUICheckBox::mark);
  c.field("button", &FlxUICheckBox::button);
  c.field("max_width", &FlxUICheckBox::max_width);
  c.property("checked", &FlxUICheckBox::get_checked, &FlxUICheckBox::set_checked, &FlxUICheckBox::checked_);
  c.field("textIsClickable", &FlxUICheckBox::textIsClickable);
  c.field("checkbox_dirty", &FlxUICheckBox::checkbox_dirty);
  c.property("textX", &FlxUICheckBox::get_textX, &FlxUICheckBox::set_textX, &FlxUICheckBox::textX_);
  c.property("textY", &FlxUICheckBox::get_textY, &FlxUICheckBox::set_textY, &FlxUICheckBox::textY_);
  c.field("box_space", &FlxUICheckBox::box_space);
  c.property("text", &FlxUICheckBox::get_text, &FlxUICheckBox::set_text);
  c.staticProperty("CLICK_EVENT", []() -> std::string { return FlxUICheckBox::CLICK_EVENT; });
  c.method("anchorLabelX", &FlxUICheckBox::anchorLabelX);
  c.method("anchorLabelY", &FlxUICheckBox::anchorLabelY);
  c.method("anchorTime", &FlxUICheckBox::anchorLabelY);
  c.implements<ILabeled>();
  c.implements<IHasParams>();
  c.implements<IFlxUIClickable>();
  c.implements<ICursorPointable>();
}
