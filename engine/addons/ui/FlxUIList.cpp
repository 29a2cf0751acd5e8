/*
 * Lays widgets out in a row or column, shows those that fit from the scroll index on, and offers
 * Previous and Next buttons that tell how many are left on either side. The setters store a value
 * and call refreshList, where the whole layout is done; _skipRefresh holds it back while several
 * values change. A button is a member of the group only while it has something to scroll to, so
 * each layout takes both out and adds back those needed. A click on a hooked button goes through
 * onClick to the scroll index and so to a new layout.
 */
#include "engine/addons/ui/FlxUIList.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/PooledPointField.h"
#include "engine/math/FlxPoint.h"
#include "engine/ui/FlxButtonEvent.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

FlxUIList::FlxUIList(double x, double y, const std::vector<Ref<FlxSprite>>* widgets, double width, double height,
                     const std::optional<std::string>& more, int32_t stack, double space, Ref<FlxPoint> prevOffset,
                     Ref<FlxPoint> nextOffset, Ref<FlxUITypedButton> prev, Ref<FlxUITypedButton> next)
    : FlxUIGroup(x, y) {
  scrollIndex_ = 0;
  // Each add below calls refreshList; the flag keeps that from running until buttons, offsets and
  // size are set.
  _skipRefresh = true;
  stacking_ = stack;
  spacing_ = space;
  // The list's size is its own, not its members' span, and the first layout
  // (below) switches automatic bounds off for good: measuring all members
  // after every one added would only be thrown away (quadratic in the
  // number of widgets given).
  autoBounds = false;
  if (widgets)
    for (const Ref<FlxSprite>& w : *widgets) add(w);
  prevButtonOffset = std::move(prevOffset);
  nextButtonOffset = std::move(nextOffset);
  // Must be set, like the stacking, before makeButton runs, which reads both.
  moreString_ = more.value_or("<X> more...");
  prevButton = prev ? std::move(prev) : makeButton(-1);
  nextButton = next ? std::move(next) : makeButton(1);
  if (prevButton) hookButton(prevButton.get(), -1);
  if (nextButton) hookButton(nextButton.get(), 1);
  // refreshList dereferences the offsets of any button it has, so they may not stay null. The list
  // owns both points and puts them back in destroy.
  if (!prevButtonOffset) prevButtonOffset = FlxPoint::get(0, 0);
  if (!nextButtonOffset) nextButtonOffset = FlxPoint::get(0, 0);
  _skipRefresh = false;
  // Performs the first and only layout of the construction.
  setSize(width, height);
}

// Makes a click on the button scroll by `step`, replacing the callback it had. A button of any
// other type than these two is left as it is, and its owner has to call onClick.
void FlxUIList::hookButton(FlxUITypedButton* button, int32_t step) {
  if (!dynamic_cast<FlxUIButton*>(button) && !dynamic_cast<FlxUISpriteButton*>(button)) return;
  if (!button->onUp) return;
  // The list holds the button, so a strong reference here would be a cycle that keeps both alive.
  // If the button outlives the list, a click does nothing.
  Weak<FlxUIList> self(this);
  button->onUp->callback = [self, step] {
    if (FlxUIList* l = self.get()) l->onClick(step);
  };
}

Ref<FlxUITypedButton> FlxUIList::makeButton(int32_t step) {
  const bool horizontal = stacking_ == STACK_HORIZONTAL;
  auto b = make<FlxUIButton>(0, 0, std::string(" "));
  const std::string& image = step < 0 ? (horizontal ? FlxUIAssets::IMG_BUTTON_ARROW_LEFT : FlxUIAssets::IMG_BUTTON_ARROW_UP)
                                      : (horizontal ? FlxUIAssets::IMG_BUTTON_ARROW_RIGHT : FlxUIAssets::IMG_BUTTON_ARROW_DOWN);
  b->loadGraphicsUpOverDown(image);
  Ref<FlxUIText> label = b->getLabel();
  if (!label) return b;
  label->set_fieldWidth(100);
  label->set_width(100);
  // A sample text goes in before the label is measured, since the height read below depends on it.
  label->set_text(getMoreString(0));
  const double bw = b->get_width(), bh = b->get_height();
  if (horizontal) {
    if (step < 0) {
      // Lines the label's right edge up with the button's: a button 20 wide and a label 100 wide
      // give an offset of -80. The label sits 2 pixels below the button.
      b->setAllLabelOffsets(bw - label->get_width(), bh + 2);
      label->set_alignment(std::string("right"));
    } else {
      b->setAllLabelOffsets(0, bh + 2);
      label->set_alignment(std::string("left"));
    }
  } else {
    b->setAllLabelOffsets(0, 0);
    if (step < 0) {
      // In a column the label stands to the right of the button; here the bottoms of the two are
      // aligned, for Next the tops.
      b->setCenterLabelOffset(bw + 2, bh - label->get_height());
    } else {
      b->setCenterLabelOffset(bw + 2, 0);
    }
    label->set_alignment(std::string("left"));
  }
  return b;
}

Ref<FlxSprite> FlxUIList::add(const Ref<FlxSprite>& sprite) {
  Ref<FlxSprite> added = FlxUIGroup::add(sprite);
  refreshList();
  return added;
}

// Puts the count in place of every "<X>": "<X> more..." with 3 gives "3 more...". The search goes
// on behind the inserted digits, and a text without the mark is returned unchanged.
std::string FlxUIList::getMoreString(int32_t count) const {
  std::string s = moreString_;
  const std::string n = intToText(count);
  for (size_t at = s.find("<X>"); at != std::string::npos; at = s.find("<X>", at + n.size())) s.replace(at, 3, n);
  return s;
}

void FlxUIList::refreshList() {
  if (_skipRefresh || !group) return;
  // With automatic bounds on, adding or removing a button would make calcBounds pass the members'
  // span to set_width and set_height, overwriting the list's own size and starting another layout
  // inside this one.
  autoBounds = false;
  // With both buttons out of the group, the walks below meet only widgets, and the positions set
  // next are relative to the list; adding a button again puts the list's position on top.
  for (FlxUITypedButton* b : {prevButton.get(), nextButton.get()})
    if (b && hasThis(b)) FlxUIGroup::remove(b, true);
  const double listW = _listWidth, listH = _listHeight;
  const bool horizontal = stacking_ == STACK_HORIZONTAL;
  if (FlxUITypedButton* b = prevButton.get()) {
    const FlxPoint& o = *prevButtonOffset;
    // Previous ends 2 pixels before the list and Next starts 2 pixels after it: with zero offsets,
    // a button 20 wide goes to x = -22, and Next beside a list 200 wide to x = 202.
    b->set_x(horizontal ? o.get_x() - b->get_width() - 2 : o.get_x());
    b->set_y(horizontal ? o.get_y() : o.get_y() - b->get_height() - 2);
  }
  if (FlxUITypedButton* b = nextButton.get()) {
    const FlxPoint& o = *nextButtonOffset;
    b->set_x(horizontal ? listW + o.get_x() + 2 : o.get_x());
    b->set_y(horizontal ? o.get_y() : listH + o.get_y() + 2);
  }
  for (FlxUITypedButton* b : {prevButton.get(), nextButton.get()}) {
    if (!b) continue;
    b->set_x(static_cast<double>(toInt32(b->get_x())));
    b->set_y(static_cast<double>(toInt32(b->get_y())));
  }
  // The first widget shown is at most the last one: Next cannot scroll
  // past the end, Previous not before the start.
  int32_t widgets = 0;
  for (int32_t i = 0; group && i < group->slotCount(); ++i)
    widgets += dynamic_cast<FlxSprite*>(group->held(i).get()) != nullptr;
  // With 5 widgets an index of 7 becomes 4. Without widgets the inner minimum is at most -1, and
  // the outer maximum makes it 0.
  scrollIndex_ = std::max(0, std::min(scrollIndex_, widgets - 1));
  double xx = 0, yy = 0;
  // Widgets are counted by their order among the widgets (empty slots do
  // not count); `after` counts those from the scroll index on that are not
  // shown after the last one that is.
  int32_t n = -1, after = 0;
  // Walks by index and re-reads the slot count before every slot.
  for (int32_t i = 0; group && i < group->slotCount(); ++i) {
    // The reference keeps the widget alive while its setters run.
    Ref<FlxBasic> held = group->held(i);
    auto* w = dynamic_cast<FlxSprite*>(held.get());
    if (!w) continue;
    ++n;
    bool show = false;
    if (n >= scrollIndex_) {
      if (stacking_ == STACK_VERTICAL) {
        // A size of zero or less means no limit. With height 100, widgets 40 high and spacing 5,
        // the first two end at 40 and 85 and are shown; the third would end at 130 and is hidden.
        show = listH <= 0 || listH >= yy + w->get_height();
      } else {
        show = listW <= 0 || listW >= xx + w->get_width();
      }
    }
    if (!show) {
      if (n >= scrollIndex_) ++after;
      // A widget hidden by an earlier layout and not touched since is left
      // alone: re-hiding it would only repeat its setters (for a button,
      // the placing of its label), once per hidden widget per scroll.
      if (!w->get_active() && !w->get_visible() && w->get_x() == 0 && w->get_y() == 0) continue;
      w->set_y(0);
      w->set_x(0);
      w->set_active(false);
      w->set_visible(false);
      continue;
    }
    // A hidden widget takes no room, so a smaller one behind it can still fit. The count then
    // starts over, leaving out the widgets skipped before it.
    after = 0;
    w->set_active(true);
    w->set_visible(true);
    w->set_x(get_x() + xx);
    w->set_y(get_y() + yy);
    if (stacking_ == STACK_VERTICAL) {
      yy += w->get_height() + spacing_;
    } else {
      xx += w->get_width() + spacing_;
    }
  }
  // In the example above with 5 widgets and scroll index 1, one widget lies before the window and
  // two after it, so Next reads "2 more...".
  amountPrevious = scrollIndex_;
  amountNext = after;
  auto showButton = [this](FlxUITypedButton* b, int32_t amount) {
    if (!b || amount <= 0) return;
    // Calls the group's add directly: the list's own add would run refreshList again, which would
    // come back here without end.
    FlxUIGroup::add(Ref<FlxSprite>(b));
    if (auto* tb = dynamic_cast<FlxUIButton*>(b))
      if (Ref<FlxUIText> label = tb->getLabel()) label->set_text(getMoreString(amount));
  };
  showButton(prevButton.get(), amountPrevious);
  showButton(nextButton.get(), amountNext);
}

void FlxUIList::setSize(double width, double height) {
  // Remembers whether this call raised the flag. If a caller already holds it, it stays raised and
  // the last refreshList does nothing, leaving the layout to that caller.
  const bool skipHere = !_skipRefresh;
  _skipRefresh = true;
  set_width(width);
  set_height(height);
  if (skipHere) _skipRefresh = false;
  refreshList();
}

double FlxUIList::set_width(double value) {
  // The value is the room for the layout, not a measure of the members.
  _listWidth = value;
  refreshList();
  return value;
}

double FlxUIList::set_height(double value) {
  _listHeight = value;
  refreshList();
  return value;
}

bool FlxUIList::set_visible(bool value) {
  FlxUIGroup::set_visible(value);
  refreshList();
  return value;
}

int32_t FlxUIList::set_scrollIndex(int32_t value) {
  scrollIndex_ = value;
  refreshList();
  // The layout has clamped the index by now, so the result may differ from `value`. While
  // _skipRefresh is set it is kept as given until the next layout.
  return scrollIndex_;
}

int32_t FlxUIList::set_stacking(int32_t value) {
  stacking_ = value;
  refreshList();
  return value;
}

double FlxUIList::set_spacing(double value) {
  spacing_ = value;
  refreshList();
  return value;
}

const std::string& FlxUIList::set_moreString(const std::string& value) {
  moreString_ = value;
  refreshList();
  return moreString_;
}

void FlxUIList::onClick(int32_t step) {
  set_scrollIndex(scrollIndex_ + step);
  refreshList();
}

void FlxUIList::destroy() {
  // A button shown at this moment is a member and goes with the others; one
  // that is not shown goes here, so that its graphics leave the cache too.
  std::vector<Ref<FlxUITypedButton>> unshown;
  for (Ref<FlxUITypedButton>* b : {&prevButton, &nextButton}) {
    // Has to be asked before the base's destroy, while the group still knows its members. The
    // vector keeps these buttons alive until the last line.
    if (*b && !hasThis(b->get())) unshown.push_back(*b);
    *b = nullptr;
  }
  // The pointers are cleared after the points go back, so a second destroy does not return them
  // twice.
  if (prevButtonOffset) prevButtonOffset->put();
  if (nextButtonOffset) nextButtonOffset->put();
  prevButtonOffset = nullptr;
  nextButtonOffset = nullptr;
  FlxUIGroup::destroy();
  for (const Ref<FlxUITypedButton>& b : unshown) b->destroy();
}

BT_REFLECT(FlxUIList, "engine.addons.ui.FlxUIList") {
  c.scriptable();
  c.factory([](Args a) {
    // The local holds the widgets for the whole call, as the constructor gets only a pointer to
    // them.
    std::optional<std::vector<Ref<FlxSprite>>> widgets = argOr(a, 2, std::optional<std::vector<Ref<FlxSprite>>>());
    return make<FlxUIList>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), widgets ? &*widgets : nullptr, argOr(a, 3, 0.0),
                           argOr(a, 4, 0.0), argOr(a, 5, std::optional<std::string>()), argOr(a, 6, 1),
                           argOr(a, 7, 0.0), argOr(a, 8, Ref<FlxPoint>()), argOr(a, 9, Ref<FlxPoint>()),
                           argOr(a, 10, Ref<FlxUITypedButton>()), argOr(a, 11, Ref<FlxUITypedButton>()));
  });
  c.staticProperty("STACK_HORIZONTAL", []() { return FlxUIList::STACK_HORIZONTAL; });
  c.staticProperty("STACK_VERTICAL", []() { return FlxUIList::STACK_VERTICAL; });
  c.property("scrollIndex", &FlxUIList::get_scrollIndex, &FlxUIList::set_scrollIndex, &FlxUIList::scrollIndex_);
  c.property("stacking", &FlxUIList::get_stacking, &FlxUIList::set_stacking, &FlxUIList::stacking_);
  c.property("spacing", &FlxUIList::get_spacing, &FlxUIList::set_spacing, &FlxUIList::spacing_);
  c.property("moreString", &FlxUIList::get_moreString, &FlxUIList::set_moreString, &FlxUIList::moreString_);
  // The list gives its offsets back to the pool when it goes: written by name
  // it keeps pooled copies, and no point stands for (0, 0).
  for (auto [name, member] : {std::pair{"prevButtonOffset", &FlxUIList::prevButtonOffset},
                              std::pair{"nextButtonOffset", &FlxUIList::nextButtonOffset}}) {
    c.property(
        name, [member = member](FlxUIList& l) { return Dynamic(Ref<Object>((l.*member).get())); },
        [member = member, name = name](FlxUIList& l, const Dynamic& v) -> Dynamic {
          return writePooledPointCopy(l.*member, v, std::string("FlxUIList: ") + name, true);
        });
  }
  c.field("prevButton", &FlxUIList::prevButton);
  c.field("nextButton", &FlxUIList::nextButton);
  c.field("amountPrevious", &FlxUIList::amountPrevious);
  c.field("amountNext", &FlxUIList::amountNext);
  // A script can raise this around many changes. Lowering it lays nothing out, so refreshList has
  // to be called afterwards.
  c.field("_skipRefresh", &FlxUIList::_skipRefresh).scriptWritable();
  c.method("safeAdd", &FlxUIList::safeAdd);
  c.method("refreshList", &FlxUIList::refreshList);
  c.method("getMoreString", &FlxUIList::getMoreString);
  c.method("setSize", &FlxUIList::setSize);
  c.method("onClick", &FlxUIList::onClick);
}
