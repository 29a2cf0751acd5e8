#pragma once
// The console's pop-up of suggestions: a fixed number of 20-pixel rows with
// a narrow scroll bar beside them, showing the items that contain the
// filter text (any letter case), best matches first: those that start with
// it, then those that do after leading underscores, then the rest, shorter
// ones first within each. Up and Down move the selection (the rows scroll
// to keep it in view), Enter takes the selected item and Escape closes the
// list; the owner hears of the choice, of every selection change and of
// closing through three callbacks. A list that filters down to nothing
// closes itself.
//
// Built in two steps (`create`). It listens for keys on the stage of the
// program's root display object (or its own once it has one), weakly, so a
// list dropped by its owner goes; `destroy` stops it listening at once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Sprite.h"

class CompletionListEntry;
class CompletionListScrollBar;
namespace platform {
class Event;
class KeyboardEvent;
class Stage;
}  // namespace platform

class CompletionList : public platform::Sprite {
 public:
  // A hidden list of `rows` rows (at least one).
  static Ref<CompletionList> create(int32_t rows);
  CompletionList();
  ~CompletionList() override;

  std::function<void(const std::string&)> completed;
  // The newly selected item; none when there is no such item.
  std::function<void(const std::optional<std::string>&)> selectionChanged;
  std::function<void()> closed;

  std::vector<std::string> items;
  std::vector<Ref<CompletionListEntry>> entries;
  std::vector<std::string> originalItems;
  int32_t selectedIndex = 0;
  int32_t lowerVisibleIndex = 0;
  int32_t upperVisibleIndex = 0;
  Ref<CompletionListScrollBar> scrollBar;
  int32_t actualHeight = 0;

  const std::optional<std::string>& get_filter() const { return filter_; }
  std::optional<std::string> set_filter(std::optional<std::string> value);

  // Shows the list at x with these items, unfiltered.
  void show(double x, const std::vector<std::string>& items);
  // The list's bottom edge at y: it opens upwards.
  void setY(double y);
  void close();
  // Stops listening for keys.
  void destroy();

  void setItems(const std::vector<std::string>* list);
  std::vector<std::string> filterItems(const std::optional<std::string>& filter) const;
  std::vector<std::string>& sortItems(const std::string& filter, std::vector<std::string>& list) const;
  // 2: the item starts with the filter; 1: it does after its leading
  // underscores; 0: neither (letter case counts here).
  static int32_t startsWithExt(const std::string& item, const std::string& filter);
  // The index within the items (the lower limit first: -1 without items).
  int32_t bound(int32_t index) const;
  void updateIndices(int32_t step);
  void updateEntries();
  void updateLabels();
  void updateSelectedItem();
  void onKeyDown(platform::KeyboardEvent& event);

 private:
  void createPopupEntries(int32_t rows);
  void createScrollBar();
  void listenForKeys(platform::Stage& stage);
  void onAddedToStage(platform::Event& event);

  std::optional<std::string> filter_;
  // Closing filters again, which may close again: the inner close is the
  // same one and does nothing.
  bool closing_ = false;
  Weak<platform::Stage> keyStage_;
};
