/*
 * Shows the key bindings as a list with two keys per control and lets the player replace either
 * one. The table `optionShit` drives it all: its rows become labels, and each control row adds one
 * text to `grpInputs` and one to `grpInputsAlt`, in row order, which is how a selected row finds
 * its texts. `update` has two modes, moving through the list and waiting for a key while
 * `rebindingKey` is set. New keys go into `ClientPrefs::keyBinds` at once, but the controls are
 * reloaded only when the player goes back.
 */
#include "source/options/ControlsSubState.h"

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/input/Controls.h"
#include "source/input/InputFormatter.h"
#include "source/objects/Alphabet.h"
#include "source/objects/AttachedText.h"
#include "source/options/OptionSounds.h"

// Row and column are static, so the page reopens where it was left. -1 means no row has been
// chosen yet, and the constructor then takes the first control row.
int32_t ControlsSubState::curSelected = -1;
bool ControlsSubState::curAlt = false;
const std::string ControlsSubState::defaultKey = "Reset to Default Keys";

namespace {

constexpr uint32_t kControlsTint = 0xFFEA71FD;
constexpr double kControlsFirstColumn = 400;
constexpr double kControlsSecondColumn = 650;
constexpr double kControlsKeyRise = -55;
constexpr double kControlsDim = 0.6;

// The bindings the program started with, every list copied, so that a key
// bound later never changes them; the built-in ones while none were taken.
Dynamic controls_copyOfDefaults() {
  const Dynamic& defaults = ClientPrefs::defaultKeys;
  if (!defaults.isMap()) return ClientPrefs::builtInKeyBinds();
  Dynamic copy = Dynamic::stringMap();
  for (const std::string& control : defaults.keys()) {
    const Dynamic keys = defaults.get(control);
    // An entry that is not a list is left out of the copy.
    if (!keys.isArray()) continue;
    Dynamic list = Dynamic::array();
    for (int32_t k = 0; k < keys.length(); ++k) list.push(keys.at(k));
    copy.set(control, list);
  }
  return copy;
}

}  // namespace

void ControlsSubState::initClass() {
  curSelected = -1;
  curAlt = false;
}

ControlsSubState::ControlsSubState() {
  // Two strings make a control row, the label and the name its keys are stored under. A single
  // string is a heading, and an empty one a gap.
  optionShit = {{"NOTES"},
                {"Left", "note_left"},
                {"Down", "note_down"},
                {"Up", "note_up"},
                {"Right", "note_right"},
                {""},
                {"UI"},
                {"Left", "ui_left"},
                {"Down", "ui_down"},
                {"Up", "ui_up"},
                {"Right", "ui_right"},
                {""},
                {"Reset", "reset"},
                {"Accept", "accept"},
                {"Back", "back"},
                {"Pause", "pause"},
                {""},
                {"VOLUME"},
                {"Mute", "volume_mute"},
                {"Up", "volume_up"},
                {"Down", "volume_down"},
                {""},
                {"DEBUG"},
                {"Key 1", "debug_1"},
                {"Key 2", "debug_2"}};

  auto bg = make<FlxSprite>();
  if (Ref<FlxGraphic> picture = Paths::returnGraphic("menuDesat")) bg->loadGraphic(picture);
  bg->set_color(kControlsTint);
  bg->screenCenter();
  bg->set_antialiasing(ClientPrefs::globalAntialiasing);
  add(bg);

  grpOptions = make<FlxTypedGroup<Alphabet>>();
  add(grpOptions);

  // The reset row comes last, behind a gap. It has a single string like a heading and is told
  // apart by comparing its text with `defaultKey`.
  optionShit.push_back({""});
  optionShit.push_back({defaultKey});

  for (size_t i = 0; i < optionShit.size(); ++i) {
    const int32_t row = static_cast<int32_t>(i);
    // Passing true counts the reset row among the centred ones: it can be selected but has no keys
    // to show beside it.
    const bool centred = unselectableCheck(row, true);
    const bool plain = optionShit[i].size() < 2 && optionShit[i][0] != defaultKey;
    auto label = make<Alphabet>(0, 10.0 * row, optionShit[i][0], !plain, false);
    label->isMenuItem = true;
    if (centred) {
      label->screenCenter(0x01);
      // The x that centring gave is kept as the row's fixed x; control rows all use 200 instead.
      label->forceX = label->get_x();
      label->yAdd = -55;
    } else {
      label->forceX = 200;
    }
    label->yMult = 60;
    label->targetY = row;
    grpOptions->add(label);
    if (!centred) {
      addBindTexts(label, row);
      // Row 0 is a heading, so the first opening selects row 1.
      if (curSelected < 0) curSelected = row;
    }
  }
  changeSelection(0);
}

ControlsSubState::~ControlsSubState() = default;

// Indices outside the table count as unselectable, so callers need no range check of their own.
// `checkDefaultKey` is the answer given for the reset row: false while moving the selection, true
// while laying out rows and key texts.
bool ControlsSubState::unselectableCheck(int32_t index, bool checkDefaultKey) const {
  if (index < 0 || static_cast<size_t>(index) >= optionShit.size()) return true;
  const std::vector<std::string>& row = optionShit[static_cast<size_t>(index)];
  if (row.size() == 1 && row[0] == defaultKey) return checkDefaultKey;
  return row.size() < 2;
}

// Keeps stepping in the same direction until a selectable row is reached. Down from row 4 passes
// the gap at 5 and the heading at 6 and stops at 7; up from row 1 passes heading 0 and wraps to
// the reset row at 26.
void ControlsSubState::changeSelection(int32_t change) {
  const int32_t count = static_cast<int32_t>(optionShit.size());
  // A selection left outside the rows (a by-name write) starts over at the top.
  if (curSelected < 0 || curSelected >= count) curSelected = 0;
  // At most one lap: every page has a control row, so the walk stops.
  for (int32_t tries = 0; tries <= count; ++tries) {
    curSelected += change;
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;
    if (!unselectableCheck(curSelected)) break;
    // A refresh that finds itself on a heading or gap has to move on, or the walk would test the
    // same row until it ran out of tries.
    if (change == 0) change = 1;
  }
  highlight();
  playMenuSound("scrollMenu");
}

// Dims every key text first and then lights the one in the active column of the selected row.
// Headings and gaps still get their `targetY`, so they scroll along, but keep their alpha.
void ControlsSubState::highlight() {
  for (const Ref<AttachedText>& text : grpInputs) text->set_alpha(kControlsDim);
  for (const Ref<AttachedText>& text : grpInputsAlt) text->set_alpha(kControlsDim);
  for (int32_t i = 0; i < grpOptions->length; ++i) {
    Alphabet* label = grpOptions->member(i);
    if (!label) continue;
    label->targetY = i - curSelected;
    if (unselectableCheck(i)) continue;
    label->set_alpha(kControlsDim);
    if (label->targetY == 0) {
      label->set_alpha(1);
      for (const Ref<AttachedText>& text : curAlt ? grpInputsAlt : grpInputs)
        if (text->sprTracker.get() == label) text->set_alpha(1);
    }
  }
}

// Only the selected row's two texts swap brightness. On the reset row no text matches, so just the
// column changes.
void ControlsSubState::changeAlt() {
  curAlt = !curAlt;
  Alphabet* label = grpOptions->member(curSelected);
  for (const Ref<AttachedText>& text : grpInputs)
    if (label && text->sprTracker.get() == label) text->set_alpha(curAlt ? kControlsDim : 1);
  for (const Ref<AttachedText>& text : grpInputsAlt)
    if (label && text->sprTracker.get() == label) text->set_alpha(curAlt ? 1 : kControlsDim);
  playMenuSound("scrollMenu");
}

// Turns the selected row into an index into the key columns by counting the control rows above it.
// For row 7 these are rows 1 to 4, so the result is 4, the fifth text. On the reset row it equals
// the column's size, which `selectedInput` answers with null.
int32_t ControlsSubState::getInputTextNum() const {
  int32_t num = 0;
  for (int32_t i = 0; i < curSelected && static_cast<size_t>(i) < optionShit.size(); ++i)
    if (optionShit[static_cast<size_t>(i)].size() > 1) ++num;
  return num;
}

// The result has two entries whatever is stored; a missing list or an entry that is not an integer
// leaves -1, meaning no key.
std::vector<int32_t> ControlsSubState::bindingOf(const std::string& control) {
  std::vector<int32_t> keys{-1, -1};
  const Dynamic list = ClientPrefs::keyBinds.isMap() ? ClientPrefs::keyBinds.get(control) : Dynamic();
  for (int32_t k = 0; k < 2; ++k)
    if (list.isArray() && list.at(k).isInt()) keys[static_cast<size_t>(k)] = list.at(k).intValue();
  return keys;
}

// Needs a control row, since it reads the row's second string. The texts are placed by hand here
// as well, so they stand beside the label before their first update.
void ControlsSubState::addBindTexts(const Ref<Alphabet>& label, int32_t index) {
  const std::vector<int32_t> keys = bindingOf(optionShit[static_cast<size_t>(index)][1]);
  const double columns[2] = {kControlsFirstColumn, kControlsSecondColumn};
  for (int32_t k = 0; k < 2; ++k) {
    auto text = make<AttachedText>(InputFormatter::getKeyName(keys[static_cast<size_t>(k)]), columns[k], kControlsKeyRise);
    text->setPosition(label->get_x() + columns[k], label->get_y() + kControlsKeyRise);
    text->sprTracker = label;
    (k == 0 ? grpInputs : grpInputsAlt).push_back(text);
    add(text);
  }
}

// Discards all key texts and makes them again from the current bindings. They have to be added in
// row order, because `getInputTextNum` finds a text by counting rows. The closing `highlight`
// gives the new texts their brightness.
void ControlsSubState::reloadKeys() {
  for (std::vector<Ref<AttachedText>>* column : {&grpInputs, &grpInputsAlt}) {
    for (const Ref<AttachedText>& text : *column) {
      text->kill();
      remove(text.get());
      text->destroy();
    }
    column->clear();
  }
  BT_TRACE("Reloaded keys: " + ClientPrefs::keyBinds.toString());
  for (int32_t i = 0; i < grpOptions->length; ++i)
    if (!unselectableCheck(i, true))
      if (Alphabet* label = grpOptions->member(i)) addBindTexts(Ref<Alphabet>(label), i);
  highlight();
}

AttachedText* ControlsSubState::selectedInput() const {
  const std::vector<Ref<AttachedText>>& column = curAlt ? grpInputsAlt : grpInputs;
  const int32_t num = getInputTextNum();
  return num < static_cast<int32_t>(column.size()) ? column[static_cast<size_t>(num)].get() : nullptr;
}

// Puts the key into the active column and clears the other one if it held the same key: with 10
// and 20 stored, binding 10 in the second column leaves -1 and 10. Other controls' lists are not
// touched. Ending the wait is the last step, and `update` checks for it.
void ControlsSubState::takeKey(int32_t code) {
  const std::string& control = optionShit[static_cast<size_t>(curSelected)][1];
  std::vector<int32_t> keys = bindingOf(control);
  const size_t active = curAlt ? 1 : 0;
  keys[active] = code;
  if (keys[1 - active] == code) keys[1 - active] = -1;
  // Without a map there is nothing to write into, so the built-in bindings are put in place first
  // and the other controls keep usable keys.
  if (!ClientPrefs::keyBinds.isMap()) ClientPrefs::keyBinds = ClientPrefs::builtInKeyBinds();
  ClientPrefs::keyBinds.set(control, Dynamic::array({Dynamic(keys[0]), Dynamic(keys[1])}));
  reloadKeys();
  playMenuSound("confirmMenu");
  rebindingKey = false;
}

void ControlsSubState::update(double elapsed) {
  if (!rebindingKey) {
    Controls& controls = get_controls();
    if (controls.get_UI_UP_P()) changeSelection(-1);
    if (controls.get_UI_DOWN_P()) changeSelection(1);
    if (controls.get_UI_LEFT_P() || controls.get_UI_RIGHT_P()) changeAlt();
    // Going back is where the bindings changed on this page are handed to the controls; until then
    // the menu still answers to the old keys.
    if (controls.get_BACK()) {
      ClientPrefs::reloadControls();
      close();
      playMenuSound("cancelMenu");
    }
    if (controls.get_ACCEPT() && nextAccept <= 0) {
      if (optionShit[static_cast<size_t>(curSelected)][0] == defaultKey) {
        // A copy is used, so that keys bound afterwards do not alter the defaults themselves.
        ClientPrefs::keyBinds = controls_copyOfDefaults();
        reloadKeys();
        changeSelection(0);
        playMenuSound("confirmMenu");
      } else if (optionShit[static_cast<size_t>(curSelected)].size() > 1) {
        bindingTime = 0;
        rebindingKey = true;
        // The hidden key text shows that the page is waiting; `takeKey` replaces it, and a timeout
        // brings it back.
        if (AttachedText* text = selectedInput()) text->set_alpha(0);
        playMenuSound("scrollMenu");
      }
    }
  } else {
    // The wait begins one update after accept, so the press that started it is not taken as the
    // new key. The menu controls are not read meanwhile, which lets an arrow or the back key be
    // bound without acting on the menu.
    const int32_t code = FlxG::keys ? FlxG::keys->firstJustPressed() : -1;
    if (code >= 0) takeKey(code);
    // `takeKey` may just have ended the wait. If not, the time runs on, and once it passes
    // `kBindingWait` the old binding stays as it was.
    if (rebindingKey) {
      bindingTime += elapsed;
      if (bindingTime > kBindingWait) {
        if (AttachedText* text = selectedInput()) text->set_alpha(1);
        playMenuSound("scrollMenu");
        rebindingKey = false;
        bindingTime = 0;
      }
    }
  }
  if (nextAccept > 0) --nextAccept;
  MusicBeatSubstate::update(elapsed);
}

// Only this class's references are dropped here; the texts and the row group were added to the
// substate, whose own destroy follows.
void ControlsSubState::destroy() {
  grpInputs.clear();
  grpInputsAlt.clear();
  grpOptions = nullptr;
  MusicBeatSubstate::destroy();
}

// The static selection can be written by name, which is why `changeSelection` checks its range
// before using it.
BT_REFLECT(ControlsSubState, "options.ControlsSubState") {
  c.ctor<>();
  c.staticField("curSelected", &ControlsSubState::curSelected);
  c.staticField("curAlt", &ControlsSubState::curAlt);
  c.field("grpOptions", &ControlsSubState::grpOptions);
  c.field("grpInputs", &ControlsSubState::grpInputs);
  c.field("grpInputsAlt", &ControlsSubState::grpInputsAlt);
  c.field("rebindingKey", &ControlsSubState::rebindingKey);
  c.field("nextAccept", &ControlsSubState::nextAccept);
  c.field("bindingTime", &ControlsSubState::bindingTime);
  c.method("changeSelection", &ControlsSubState::changeSelection, defaults(int32_t(0)));
  c.method("changeAlt", &ControlsSubState::changeAlt);
  c.method("getInputTextNum", &ControlsSubState::getInputTextNum);
  c.method("reloadKeys", &ControlsSubState::reloadKeys);
}
