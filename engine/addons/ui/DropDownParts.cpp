/*
 * Holds the shared working parts of a drop-down menu as free functions over a button list, a
 * header and the selected id and label, which the caller owns. Entries are built or adopted by
 * fillEntries, added hidden by addClosed, and later updated by replaceEntries. The select
 * functions keep id, label and header text in step when an entry matches.
 */
#include "engine/addons/ui/DropDownParts.h"

#include <cmath>

#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIDropDownMenu.h"
#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/StrNameLabel.h"
#include "engine/addons/ui/U.h"
#include "engine/math/FlxPoint.h"
#include "engine/ui/FlxButtonEvent.h"
#include "platform/geom/Rectangle.h"

namespace dropdown {

Ref<FlxUI9SliceSprite> box(double width, double height) {
  FlxUI9SliceSprite::Options o;
  o.slice9 = std::vector<int32_t>{1, 1, 14, 14};
  return make<FlxUI9SliceSprite>(0, 0, FlxGraphicSource(FlxUIAssets::IMG_BOX), platform::Rectangle(0, 0, width, height),
                                 o);
}

// The button is made 2 narrower and 1 lower than the row and placed at x 1: a width of 120 gives a
// button 118 wide, from 1 to 119, leaving a pixel free on both sides.
Ref<FlxUIButton> entryButton(double width, double height, const std::string& label, const std::string& name,
                             std::function<void()> onUp) {
  auto t = make<FlxUIButton>(0, 0, label);
  t->broadcastToFlxUI = false;
  t->onUp->callback = std::move(onUp);
  t->name = name;
  const std::vector<int32_t> slice{1, 1, 3, 3};
  t->loadGraphicSlice9(std::vector<FlxGraphicSource>{FlxGraphicSource(FlxUIAssets::IMG_INVIS),
                                                     FlxGraphicSource(FlxUIAssets::IMG_HILIGHT),
                                                     FlxGraphicSource(FlxUIAssets::IMG_HILIGHT)},
                       static_cast<int32_t>(std::trunc(width)), static_cast<int32_t>(std::trunc(height)),
                       std::vector<std::vector<int32_t>>{slice, slice, slice}, 0);
  if (t->labelOffsets.size() >= 3 && t->labelOffsets[2]) t->labelOffsets[2]->set_y(t->labelOffsets[2]->get_y() - 1);
  t->up_color = 0xFF000000;
  t->over_color = 0xFFFFFFFF;
  t->down_color = 0xFFFFFFFF;
  t->resize(width - 2, height - 1);
  if (Ref<FlxUIText> l = t->getLabel()) l->set_alignment(std::string("left"));
  t->autoCenterLabel();
  t->set_x(1);
  // Indents the left-aligned label by two pixels in each button state.
  for (const Ref<FlxPoint>& p : t->labelOffsets)
    if (p) p->set_x(p->get_x() + 2);
  return t;
}

std::string labelOf(FlxUIButton& button) {
  Ref<FlxUIText> label = button.getLabel();
  return label ? label->get_text() : std::string();
}

// With duplicate names the first entry wins.
FlxUIButton* byId(const Buttons& list, const std::string& name) {
  for (const Ref<FlxUIButton>& b : list)
    if (b && b->name == name) return b.get();
  return nullptr;
}

// An index outside the list gives null, and so does an empty slot within it.
FlxUIButton* byIndex(const Buttons& list, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

void relabel(FlxUIButton* button, const std::string& label) {
  if (!button) return;
  if (Ref<FlxUIText> l = button->getLabel()) l->set_text(label);
}

namespace {
void showInHeader(FlxUIDropDownHeader* header, const std::string& label) {
  if (header && header->text) header->text->set_text(label);
}
}  // namespace

// Changes nothing unless an entry matches. A null wanted id equals no button name, so it cannot
// clear the selection.
void selectById(std::optional<std::string>& id, std::optional<std::string>& label, const Buttons& list,
                FlxUIDropDownHeader* header, const std::optional<std::string>& wanted) {
  if (wanted == id) return;
  for (const Ref<FlxUIButton>& b : list) {
    if (!b || b->name != wanted) continue;
    id = wanted;
    label = labelOf(*b);
    showInHeader(header, *label);
    return;
  }
}

// The mirror of selectById: the text finds the button and the button's name becomes the id. Among
// equal labels the first entry is taken.
void selectByLabel(std::optional<std::string>& id, std::optional<std::string>& label, const Buttons& list,
                   FlxUIDropDownHeader* header, const std::optional<std::string>& wanted) {
  if (wanted == label || !wanted) return;
  for (const Ref<FlxUIButton>& b : list) {
    if (!b || !b->getLabel() || b->getLabel()->get_text() != *wanted) continue;
    id = b->name;
    label = wanted;
    showInHeader(header, *wanted);
    return;
  }
}

// The label lookup runs last, so if id and label name different entries, the label's entry ends up
// selected. The header text written first is replaced by whichever lookup finds a match.
void select(std::optional<std::string>& id, std::optional<std::string>& label, const Buttons& list,
            FlxUIDropDownHeader* header, const std::optional<std::string>& wantedId,
            const std::optional<std::string>& wantedLabel) {
  showInHeader(header, wantedLabel.value_or(""));
  selectById(id, label, list, header, wantedId);
  selectByLabel(id, label, list, header, wantedLabel);
}

void fillEntries(Buttons& list, const std::optional<Data>& data, const std::optional<Buttons>& given, double width,
                 double height, const MakeButton& makeButton) {
  if (data) {
    for (size_t i = 0; i < data->size(); ++i) {
      const StrNameLabel* item = (*data)[i].get();
      // A null item becomes a blank entry instead of being skipped, so button indices stay equal
      // to data indices.
      list.push_back(makeButton(static_cast<int32_t>(i), item ? item->label : "", item ? item->name : ""));
    }
    return;
  }
  if (!given) return;
  for (const Ref<FlxUIButton>& b : *given) {
    // Null buttons keep their slot too. Width and height apply only to these given buttons; made
    // ones get their size from makeButton.
    list.push_back(b);
    if (!b) continue;
    b->resize(width, height);
    b->set_x(1);
  }
}

void addClosed(FlxUIGroup& owner, FlxSprite& panel, const Buttons& list, FlxUIDropDownHeader& header,
               std::function<void()> onHeader) {
  // The panel is added before the entries, so they are drawn on top of it.
  panel.set_visible(false);
  owner.add(&panel);
  for (const Ref<FlxUIButton>& b : list) {
    if (!b) continue;
    owner.add(b);
    b->set_visible(false);
  }
  if (header.button) header.button->onUp->callback = std::move(onHeader);
}

const StrNameLabel* firstEntry(const std::optional<Data>& data) {
  return data && !data->empty() ? data->front().get() : nullptr;
}

// Reuses buttons by index and changes only label and name, so their callbacks and visibility stay.
// Going from 5 entries to 3 relabels three and drops two from the end; going from 3 to 5 adds two
// hidden ones.
void replaceEntries(FlxUIGroup& owner, Buttons& list, const Data& data, const MakeButton& makeButton) {
  for (size_t i = 0; i < data.size(); ++i) {
    const StrNameLabel* item = data[i].get();
    const std::string name = item ? item->name : "", label = item ? item->label : "";
    if (i < list.size() && list[i]) {
      U::setButtonLabel(list[i].get(), label);
      list[i]->name = name;
      continue;
    }
    Ref<FlxUIButton> b = makeButton(static_cast<int32_t>(i), label, name);
    // A missing entry is filled in place, so index i stays entry i.
    if (i < list.size()) list[i] = b;
    else list.push_back(b);
    owner.add(b);
    b->set_visible(false);
  }
  while (list.size() > data.size()) {
    // This reference keeps the button alive after pop_back, until it has been removed from the
    // owner and destroyed.
    Ref<FlxUIButton> b = list.back();
    list.pop_back();
    if (!b) continue;
    b->set_visible(false);
    b->set_active(false);
    owner.remove(b.get(), true);
    b->destroy();
  }
}

// Setting a group's visibility also sets its members', which would open a closed list whenever the
// menu is shown. The panel and entry states are therefore recorded first and put back afterwards.
void setVisibleKeepingList(FlxSprite* panel, const Buttons& list, const std::function<void()>& setGroupVisible) {
  const bool panelShown = panel && panel->get_visible();
  std::vector<bool> shown;
  shown.reserve(list.size());
  for (const Ref<FlxUIButton>& b : list) shown.push_back(b && b->get_visible());
  setGroupVisible();
  if (panel) panel->set_visible(panelShown);
  // The second bound covers a list that grew during the callback; entries without a recorded state
  // are left alone.
  for (size_t i = 0; i < list.size() && i < shown.size(); ++i)
    if (list[i]) list[i]->set_visible(shown[i]);
}

}  // namespace dropdown
