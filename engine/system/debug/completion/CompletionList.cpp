/*
 * Keeps three things in step: the unfiltered items given to show, the filtered and ranked items
 * made from them, and a window of indices that maps items onto a fixed set of row sprites. A new
 * filter flows from set_filter through filterItems and setItems to updateEntries, which redraws
 * labels, highlight and scroll bar. Key presses move selection and window through updateIndices
 * and end in the same redraw. The rows and the scroll bar must exist before updateEntries runs, so
 * create builds them first.
 */
#include "engine/system/debug/completion/CompletionList.h"

#include <algorithm>
#include <cctype>

#include "engine/system/debug/completion/CompletionListEntry.h"
#include "engine/system/debug/completion/CompletionListScrollBar.h"
#include "platform/Event.h"
#include "platform/KeyboardEvent.h"
#include "platform/Lib.h"
#include "platform/Stage.h"
#include "runtime/Utf16.h"

namespace {
using platform::Event;
using platform::KeyboardEvent;
using platform::Listener;

constexpr int kEnter = 13, kEscape = 27, kUp = 38, kDown = 40;

std::string lowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
}  // namespace

CompletionList::CompletionList() = default;
CompletionList::~CompletionList() = default;

Ref<CompletionList> CompletionList::create(int32_t rows) {
  rows = std::max(rows, 1);
  Ref<CompletionList> list = make<CompletionList>();
  list->setVisible(false);
  list->upperVisibleIndex = rows - 1;
  list->actualHeight = rows * CompletionListEntry::HEIGHT;
  list->createPopupEntries(rows);
  list->createScrollBar();
  list->updateSelectedItem();
  platform::Sprite* root = platform::Lib::current();
  if (root && root->stage())
    list->listenForKeys(*root->stage());
  else
    list->addEventListener(Event::ADDED_TO_STAGE, Listener(list.get(), &CompletionList::onAddedToStage), false, 0,
                           true);
  return list;
}

void CompletionList::createPopupEntries(int32_t rows) {
  for (int32_t i = 0; i < rows; ++i) {
    Ref<CompletionListEntry> row = CompletionListEntry::create();
    entries.push_back(row);
    addChild(row);
    row->setX(0);
    row->setY(CompletionListEntry::HEIGHT * i);
  }
}

void CompletionList::createScrollBar() {
  scrollBar = CompletionListScrollBar::create(CompletionListEntry::WIDTH, 0, 5, actualHeight);
  addChild(scrollBar);
}

void CompletionList::listenForKeys(platform::Stage& stage) {
  stage.addEventListener(KeyboardEvent::KEY_DOWN, Listener(this, &CompletionList::onKeyDown), false, 0, true);
  // Remembered so that destroy removes the listener from this same stage, even if the list has
  // since moved.
  keyStage_ = &stage;
}

void CompletionList::onAddedToStage(Event&) {
  if (!stage() || keyStage_.get()) return;
  removeEventListener(Event::ADDED_TO_STAGE, Listener(this, &CompletionList::onAddedToStage));
  listenForKeys(*stage());
}

void CompletionList::destroy() {
  if (Ref<platform::Stage> s = keyStage_.lock())
    s->removeEventListener(KeyboardEvent::KEY_DOWN, Listener(this, &CompletionList::onKeyDown));
  keyStage_ = nullptr;
  // Without this, a list destroyed before it reached a stage would start listening once added to
  // one.
  removeEventListener(Event::ADDED_TO_STAGE, Listener(this, &CompletionList::onAddedToStage));
}

void CompletionList::show(double x, const std::vector<std::string>& list) {
  setVisible(true);
  setX(x);
  // set_filter filters originalItems, so the new items have to be in place first.
  originalItems = list;
  set_filter(std::string());
  updateEntries();
}

void CompletionList::setY(double y) { platform::DisplayObject::setY(y - actualHeight); }

std::optional<std::string> CompletionList::set_filter(std::optional<std::string> value) {
  if (value == filter_) return value;
  const std::vector<std::string> filtered = filterItems(value);
  setItems(&filtered);
  filter_ = value;
  return value;
}

void CompletionList::close() {
  if (closing_) return;
  closing_ = true;
  setVisible(false);
  // None differs from an empty text, so this refills items even when the list was closed
  // unfiltered. If there are no original items, setItems calls close again, which closing_ stops.
  set_filter(std::nullopt);
  // Cleared before the callback, so that the owner may show or close the list from inside it.
  closing_ = false;
  if (closed) {
    std::function<void()> callback = closed;
    callback();
  }
}

void CompletionList::setItems(const std::vector<std::string>* list) {
  if (!list) return;
  // The list may be `items` itself, which closing refills.
  const std::vector<std::string> given = *list;
  // close refills items from originalItems through set_filter; the empty list has to be stored
  // after it, or the refill would win.
  if (given.empty()) close();
  items = given;
  selectedIndex = 0;
  lowerVisibleIndex = 0;
  upperVisibleIndex = int32_t(entries.size()) - 1;
  updateEntries();
}

std::vector<std::string> CompletionList::filterItems(const std::optional<std::string>& filter) const {
  const std::string wanted = lowerCase(filter.value_or(""));
  std::vector<std::string> result;
  for (const std::string& item : originalItems)
    if (lowerCase(item).find(wanted) != std::string::npos) result.push_back(item);
  return sortItems(filter.value_or(""), result);
}

std::vector<std::string>& CompletionList::sortItems(const std::string& filter, std::vector<std::string>& list) const {
  if (filter.empty()) return list;
  // For the filter "get", getX ranks 2, _get 1 and target 0, so they come out in that order; equal
  // rank and length keep their given order.
  std::stable_sort(list.begin(), list.end(), [&](const std::string& a, const std::string& b) {
    const int32_t ra = startsWithExt(a, filter), rb = startsWithExt(b, filter);
    if (ra != rb) return ra > rb;
    return utf16::length(a) < utf16::length(b);
  });
  return list;
}

int32_t CompletionList::startsWithExt(const std::string& item, const std::string& filter) {
  if (startsWith(item, filter)) return 2;
  // An item made only of underscores has nothing after them; the check below keeps substr from
  // throwing on npos.
  const size_t first = item.find_first_not_of('_');
  if (startsWith(first == std::string::npos ? std::string_view() : std::string_view(item).substr(first), filter))
    return 1;
  return 0;
}

int32_t CompletionList::bound(int32_t index) const {
  return std::min(std::max(index, 0), int32_t(items.size()) - 1);
}

// The window moves only when the selection leaves it. With 4 rows, 10 items and window 5 to 8, a
// step of 3 from item 8 selects 9 and bounds the window to 8 to 9; as its upper end is the last
// item, the lower end is set back to 6, so four rows stay filled.
void CompletionList::updateIndices(int32_t step) {
  selectedIndex = bound(selectedIndex + step);
  if (lowerVisibleIndex <= selectedIndex && selectedIndex <= upperVisibleIndex) return;
  lowerVisibleIndex = bound(lowerVisibleIndex + step);
  upperVisibleIndex = bound(upperVisibleIndex + step);
  const auto count = int32_t(items.size()), rows = int32_t(entries.size());
  if (upperVisibleIndex - lowerVisibleIndex == count) return;
  if (lowerVisibleIndex == 0)
    upperVisibleIndex = rows - 1;
  else if (upperVisibleIndex == count - 1)
    lowerVisibleIndex = count - rows;
}

void CompletionList::updateEntries() {
  updateLabels();
  updateSelectedItem();
  scrollBar->updateHandle(lowerVisibleIndex, int32_t(items.size()), int32_t(entries.size()));
}

void CompletionList::updateLabels() {
  for (size_t i = 0; i < entries.size(); ++i) {
    // The window start can be -1 when there are no items, and a short list leaves rows over; both
    // cases get an empty label.
    const auto at = int64_t(lowerVisibleIndex) + int64_t(i);
    entries[i]->setItem(at >= 0 && at < int64_t(items.size()) ? items[size_t(at)] : std::string());
  }
}

void CompletionList::updateSelectedItem() {
  for (const Ref<CompletionListEntry>& row : entries) row->set_selected(false);
  // With no items the selection is -1: no row is selected then.
  const int32_t row = selectedIndex - lowerVisibleIndex;
  if (row >= 0 && row < int32_t(entries.size())) entries[size_t(row)]->set_selected(true);
  if (!selectionChanged) return;
  const bool has = selectedIndex >= 0 && selectedIndex < int32_t(items.size());
  // Called through a copy, so a callback that replaces selectionChanged does not destroy the
  // function it is running in.
  std::function<void(const std::optional<std::string>&)> callback = selectionChanged;
  callback(has ? std::optional<std::string>(items[size_t(selectedIndex)]) : std::nullopt);
}

void CompletionList::onKeyDown(KeyboardEvent& event) {
  // The listener sits on the stage, so keys arrive here while the list is hidden too.
  if (!visible()) return;
  // A callback may drop the owner's last reference; this one keeps the list alive until the method
  // ends.
  Ref<CompletionList> keep(this);
  switch (event.keyCode) {
    case kEnter:
      // completed must run before close, which refilters and puts the selection back to 0.
      if (completed && selectedIndex >= 0 && selectedIndex < int32_t(items.size())) {
        std::function<void(const std::string&)> callback = completed;
        callback(items[size_t(selectedIndex)]);
      }
      close();
      return;
    case kEscape:
      close();
      return;
    case kUp:
      updateIndices(-1);
      break;
    case kDown:
      updateIndices(1);
      break;
    default:
      break;
  }
  updateEntries();
}
