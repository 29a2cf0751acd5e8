#pragma once
// What the library's drop-down list and the game's scrolling one share: the
// default box, the entry buttons of the default skin, the selection rules,
// replacing the entries, and hiding or showing the widget without opening
// or closing its list. Each list keeps its own placement and open state.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"

class FlxSprite;
class FlxUI9SliceSprite;
class FlxUIButton;
class FlxUIDropDownHeader;
class FlxUIGroup;
class StrNameLabel;

namespace dropdown {

using Buttons = std::vector<Ref<FlxUIButton>>;
using Data = std::vector<Ref<StrNameLabel>>;
using MakeButton = std::function<Ref<FlxUIButton>(int32_t index, const std::string& label, const std::string& name)>;

// A nine-slice box of the default skin at width × height.
Ref<FlxUI9SliceSprite> box(double width, double height);

// An entry button at (1, 0) for a row of width × height: invisible until
// hovered, highlighted when hovered or pressed, its label black on the
// plain row and white on the highlight, left-aligned two pixels in; it
// sends no UI event of its own and calls `onUp` when released.
Ref<FlxUIButton> entryButton(double width, double height, const std::string& label, const std::string& name,
                             std::function<void()> onUp);
// The text an entry button shows.
std::string labelOf(FlxUIButton& button);

FlxUIButton* byId(const Buttons& list, const std::string& name);
FlxUIButton* byIndex(const Buttons& list, int32_t index);
void relabel(FlxUIButton* button, const std::string& label);

// The stored selection (`id`, `label`) and the header's text: the first
// button with the wanted id (or label) becomes the selection and the header
// shows its label; an id or label that no button has changes nothing.
void selectById(std::optional<std::string>& id, std::optional<std::string>& label, const Buttons& list,
                FlxUIDropDownHeader* header, const std::optional<std::string>& wanted);
void selectByLabel(std::optional<std::string>& id, std::optional<std::string>& label, const Buttons& list,
                   FlxUIDropDownHeader* header, const std::optional<std::string>& wanted);
// The header shows `wantedLabel`, then the entry with that id is selected,
// then the one with that label.
void select(std::optional<std::string>& id, std::optional<std::string>& label, const Buttons& list,
            FlxUIDropDownHeader* header, const std::optional<std::string>& wantedId,
            const std::optional<std::string>& wantedLabel);

// The entries a list starts with: a button made by `make` for each entry of
// `data`, or else the `given` buttons resized to a row of width × height at
// x 1.
void fillEntries(Buttons& list, const std::optional<Data>& data, const std::optional<Buttons>& given, double width,
                 double height, const MakeButton& make);
// Adds the panel, then every entry button, to `owner`, all invisible (the
// list starts closed); a click on the header then calls `onHeader`. The
// header itself is added last by the caller, so it lies on top.
void addClosed(FlxUIGroup& owner, FlxSprite& panel, const Buttons& list, FlxUIDropDownHeader& header,
               std::function<void()> onHeader);
// The entry to select first: the first of `data`, or null when it is empty.
const StrNameLabel* firstEntry(const std::optional<Data>& data);

// Entry i of `data` relabels button i when there is one (its click keeps
// reporting i), else a button made by `make`, added to `owner` invisible;
// the buttons past the last entry are hidden, taken out and destroyed.
void replaceEntries(FlxUIGroup& owner, Buttons& list, const Data& data, const MakeButton& make);

// Hides or shows the widget through `setGroupVisible` while the panel and
// every entry keep the visibility they had, so the list stays as open or as
// closed as it was.
void setVisibleKeepingList(FlxSprite* panel, const Buttons& list, const std::function<void()>& setGroupVisible);

}  // namespace dropdown
