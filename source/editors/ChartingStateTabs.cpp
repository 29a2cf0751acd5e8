// The five tabs of the chart editor's tab box and the widget events they
// send: check boxes by caption, steppers by name, text fields by identity.
// Buttons carry callbacks of their own.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "platform/Sound.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "engine/util/FlxSave.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"
#include "source/core/Conductor.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/editors/ChartingState.h"
#include "source/play/notes/NoteTypes.h"

namespace {

// Builds the editor's Song, Section, Note, Events and Charting tabs and turns their widgets' input
// into edits of the chart. Each builder creates a tab, fills it and hands it to `UI_box`, which
// must exist by then. Input takes two routes: buttons, lists and some check boxes call the editor
// through a weak handle, and the rest arrives in `getEvent`, so names and captions given here must
// match the ones compared there. Text fields, steppers and drop-down lists are also registered in
// the `blockPress` lists. Names for the lists come from list files, mod folders and the chart
// itself, gathered before the list that shows them is made.
Ref<FlxUI> makeTab(ChartingState& editor, const char* name) {
  Ref<FlxUI> tab = make<FlxUI>(nullptr, nullptr);
  (void)editor;
  tab->name = std::string(name);
  return tab;
}

Ref<FlxText> caption(FlxUI& tab, double x, double y, const std::string& words) {
  Ref<FlxText> text = make<FlxText>(x, y, 0, words);
  tab.add(text);
  return text;
}

// The button joins the tab at once, so the order of calls is also the drawing order; the returned
// handle is for callers that restyle it.
Ref<FlxUIButton> button(FlxUI& tab, double x, double y, const std::string& label, std::function<void()> action) {
  Ref<FlxUIButton> made = make<FlxUIButton>(x, y, label, std::move(action));
  tab.add(made);
  return made;
}

// The lines of a list file of the content, blank lines left out.
std::vector<std::string> listFile(const std::string& path) {
  std::vector<std::string> names;
  for (const std::string& line : CoolUtil::coolTextFile(Paths::txt(path)))
    if (!line.empty()) names.push_back(line);
  return names;
}

// Bounds of what the mods' custom note types and events may add: names of
// files in two folders, and each event's help text.
constexpr size_t kMaxCustomEntries = 512;
constexpr size_t kMaxHelpTextBytes = 16 * 1024;

// The names (without `suffix`) of the files in the custom folder `kind` of
// the mods folder and of the current mod, in listing order.
std::vector<std::pair<std::string, std::string>> customFiles(const std::string& kind, std::string_view suffix) {
  std::vector<std::pair<std::string, std::string>> found;  // name, file
  // The shared mods folder comes first, so where callers keep the first of two equal names, its
  // file wins over the current mod's.
  std::vector<std::string> folders{"mods/" + kind + "/"};
  if (!Paths::currentModDirectory.empty()) folders.push_back("mods/" + Paths::currentModDirectory + "/" + kind + "/");
  for (const std::string& folder : folders) {
    std::optional<std::string> real = Paths::confine(folder);
    // A folder that is refused by the confinement or is not there simply adds nothing.
    if (!real || !platform::FileSystem::isDirectory(*real)) continue;
    for (const std::string& entry : platform::FileSystem::readDirectory(*real)) {
      // The name must be longer than the suffix, so a file called just ".lua" is passed over while
      // "Spike.lua" gives "Spike".
      if (entry.size() <= suffix.size() || entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
      const std::string file = platform::FileSystem::join(*real, entry);
      if (!platform::FileSystem::isFile(file)) continue;
      // The count runs over both folders together. The check comes before adding, so exactly 512
      // files fit and the 513th ends the search with what was found.
      if (found.size() >= kMaxCustomEntries) {
        BT_TRACE("ChartingState: more than " + std::to_string(kMaxCustomEntries) + " files in " + folder +
                 "; the rest are left out");
        return found;
      }
      // Equal names from the two folders are both kept here; the callers drop the second one.
      found.emplace_back(entry.substr(0, entry.size() - suffix.size()), file);
    }
  }
  return found;
}

}  // namespace

namespace {

// The ids (file names without ".json") in the character or stage folders of
// the mods folder, the current mod and the assets, in that order; each name
// once, after those `seen` holds already.
void appendFolderIds(std::vector<std::string>& names, std::set<std::string>& seen, const std::string& kind,
                     bool skipDead) {
  std::vector<std::string> folders{"mods/" + kind + "/"};
  if (!Paths::currentModDirectory.empty()) folders.push_back("mods/" + Paths::currentModDirectory + "/" + kind + "/");
  folders.push_back("assets/" + kind + "/");
  for (const std::string& folder : folders) {
    std::optional<std::string> real = Paths::confine(folder);
    if (!real || !platform::FileSystem::isDirectory(*real)) continue;
    for (const std::string& entry : platform::FileSystem::readDirectory(*real)) {
      // Five is the length of ".json"; an entry of only those five characters has no id and is
      // skipped.
      if (entry.size() <= 5 || entry.compare(entry.size() - 5, 5, ".json") != 0) continue;
      if (!platform::FileSystem::isFile(platform::FileSystem::join(*real, entry))) continue;
      const std::string id = entry.substr(0, entry.size() - 5);
      // With `skipDead`, an id such as "hero-dead" stays out of the list; stages are gathered
      // without this filter.
      if (skipDead && id.size() >= 5 && id.compare(id.size() - 5, 5, "-dead") == 0) continue;
      // The limit is 512 * 4 = 2048 names for the whole list, including those it held before this
      // call.
      if (names.size() >= kMaxCustomEntries * 4) return;
      // `insert` reports true only for a name not met before, which keeps the first place of each
      // name and drops later ones.
      if (seen.insert(id).second) names.push_back(id);
    }
  }
}

// Longest name of the chart's own that a list takes in.
constexpr size_t kMaxOwnNameBytes = 256;

// A character or stage the chart names goes into its list when no list file
// or folder gave it (it may come from another mod folder than the editor's),
// so the list shows the chart's own choice; once, after the others.
void appendChartsOwn(std::vector<std::string>& names, std::set<std::string>& seen,
                     const std::optional<std::string>& own) {
  // A name that is unset, empty or longer than 256 bytes adds no entry; the chart itself is not
  // changed.
  if (!own || own->empty() || own->size() > kMaxOwnNameBytes) return;
  if (seen.insert(*own).second) names.push_back(*own);
}

}  // namespace

// Fills `characterNames` and `stageNames` before making their drop-downs. `chooseCharacter` and
// `chooseStage` use the item's id as an index into these vectors, so their order must not change
// while the lists are shown.
void ChartingState::addSongUI() {
  Ref<FlxUI> tab = makeTab(*this, "Song");
  // Typing here changes nothing by itself; `reloadAudio` reads the field when its button is
  // pressed.
  UI_songTitle = make<FlxUIInputText>(10, 10, 70, _song.song.value_or(""), 8);
  blockPressWhileTypingOn.push_back(UI_songTitle);
  check_voices = make<FlxUICheckBox>(10, 25, FlxUICheckBox::Art(), FlxUICheckBox::Art(), std::string("Has voice track"), 100);
  check_voices->set_checked(_song.needsVoices);
  // Callbacks hold the editor weakly and check it on every call, so one that runs after the editor
  // is gone does nothing.
  Weak<ChartingState> self(this);
  check_voices->callback = [self] {
    if (ChartingState* e = self.get()) e->setNeedsVoices(e->check_voices->get_checked());
  };
  // Wraps a member function without arguments as a button callback with that same check.
  auto act = [self](void (ChartingState::*method)()) {
    return [self, method] {
      if (ChartingState* e = self.get()) (e->*method)();
    };
  };
  tab->add(UI_songTitle);
  tab->add(check_voices);
  // The handle is tested twice because the inner action runs only once the prompt is answered,
  // later than the click that opened it.
  clearEventsButton = button(*tab, 320, 310, "Clear events", [self] {
    if (ChartingState* e = self.get()) e->askThenRun([self] {
        if (ChartingState* again = self.get()) again->clearEvents();
      });
  });
  Ref<FlxUIButton> clearNotesButton = button(*tab, 320, 340, "Clear notes", act(&ChartingState::clearNotes));
  // The two buttons that throw work away are red with white labels.
  for (FlxUIButton* destructive : {clearEventsButton.get(), clearNotesButton.get()}) {
    destructive->set_color(0xFFFF0000);
    if (Ref<FlxSprite> label = destructive->get_label()) label->set_color(0xFFFFFFFF);
  }
  button(*tab, 110, 8, "Save", act(&ChartingState::saveLevel));
  button(*tab, 110, 38, "Save Events", act(&ChartingState::saveEvents));
  button(*tab, 200, 8, "Reload Audio", act(&ChartingState::reloadAudio));
  button(*tab, 200, 38, "Reload JSON", act(&ChartingState::reloadJson));
  button(*tab, 200, 68, "Load Autosave", act(&ChartingState::loadAutosave));
  button(*tab, 200, 98, "Load Events", act(&ChartingState::loadEvents));

  stepperBPM = make<FlxUINumericStepper>(10, 70, 1, 1, 1, 339, 1);
  stepperBPM->set_value(Conductor::bpm);
  // `getEvent` picks the setter by this name, so a stepper renamed only here would stop having an
  // effect.
  stepperBPM->name = std::string("song_bpm");
  blockPressWhileTypingOnStepper.push_back(stepperBPM);
  stepperSpeed = make<FlxUINumericStepper>(10, stepperBPM->get_y() + 35, 0.1, 1, 0.1, 10, 1);
  stepperSpeed->set_value(_song.speed.value_or(0));
  stepperSpeed->name = std::string("song_speed");
  blockPressWhileTypingOnStepper.push_back(stepperSpeed);
  tab->add(stepperBPM);
  tab->add(stepperSpeed);

  // The character list: data/characterList.txt as it is, then the
  // character files not listed there; the stage list likewise, each once.
  characterNames = listFile("characterList");
  // Only names added after this are tested against `seen`; a name repeated in characterList.txt
  // itself stays repeated.
  std::set<std::string> seen(characterNames.begin(), characterNames.end());
  appendFolderIds(characterNames, seen, "characters", true);
  for (const std::optional<std::string>* own : {&_song.player1, &_song.gfVersion, &_song.player2})
    appendChartsOwn(characterNames, seen, *own);
  // The set is reused for stages, so it must be emptied first, or a stage sharing a character's
  // name would be left out.
  seen.clear();
  stageNames.clear();
  for (const std::string& line : listFile("stageList"))
    if (seen.insert(line).second) stageNames.push_back(line);
  appendFolderIds(stageNames, seen, "stages", false);
  appendChartsOwn(stageNames, seen, _song.stage);
  // Gives the drop-down at least one entry, with index 0 valid for `chooseStage`.
  if (stageNames.empty()) stageNames.push_back("stage");

  // This texture is applied only by "Change Notes", which reads the field; the splash texture
  // below is applied through `getEvent` as it is typed.
  noteSkinInputText = make<FlxUIInputText>(10, 280, 150, _song.arrowSkin.value_or(""), 8);
  blockPressWhileTypingOn.push_back(noteSkinInputText);
  noteSplashesInputText = make<FlxUIInputText>(10, 315, 150, _song.splashSkin.value_or(""), 8);
  blockPressWhileTypingOn.push_back(noteSplashesInputText);
  button(*tab, 15, 335, "Change Notes", act(&ChartingState::changeNotes));
  tab->add(noteSkinInputText);
  tab->add(noteSplashesInputText);
  caption(*tab, 10, 55, "Song BPM:");
  caption(*tab, 10, 90, "Song Speed:");
  caption(*tab, 10, 215, "Opponent:");
  caption(*tab, 10, 175, "Girlfriend:");
  caption(*tab, 10, 135, "Boyfriend:");
  caption(*tab, 150, 135, "Stage:");
  caption(*tab, 10, 265, "Note Texture:");
  caption(*tab, 10, 300, "Note Splashes Texture:");

  // Passing true makes each item's id its position in the list ("0", "1" and so on), which is the
  // form `chooseCharacter` parses.
  const auto characters = FlxUIDropDownMenuCustom::makeStrIdLabelArray(characterNames, true);
  // The slot tells `chooseCharacter` which field to write: 0 for `player1`, 1 for `gfVersion`, and
  // any other value for `player2`.
  auto characterList = [&](double y, int32_t slot, const std::optional<std::string>& current) {
    Ref<FlxUIDropDownMenuCustom> list = make<FlxUIDropDownMenuCustom>(10, y, characters, [self, slot](const std::string& id) {
      if (ChartingState* e = self.get()) e->chooseCharacter(slot, id);
    });
    // The chart's own names were appended above so that this label normally has an entry in the
    // list.
    list->set_selectedLabel(current);
    blockPressWhileScrolling.push_back(list);
    return list;
  };
  Ref<FlxUIDropDownMenuCustom> player1List = characterList(150, 0, _song.player1);
  Ref<FlxUIDropDownMenuCustom> gfList = characterList(190, 1, _song.gfVersion);
  Ref<FlxUIDropDownMenuCustom> player2List = characterList(230, 2, _song.player2);
  stageDropDown = make<FlxUIDropDownMenuCustom>(150, 150, FlxUIDropDownMenuCustom::makeStrIdLabelArray(stageNames, true),
                                                [self](const std::string& id) {
                                                  if (ChartingState* e = self.get()) e->chooseStage(id);
                                                });
  stageDropDown->set_selectedLabel(_song.stage);
  blockPressWhileScrolling.push_back(stageDropDown);
  // Last, so that an open list is drawn over the tab's other widgets.
  tab->add(player2List);
  // The lists are added from the lowest up, so the open list at y 150 is drawn over the ones at
  // 190 and 230.
  tab->add(gfList);
  tab->add(player1List);
  tab->add(stageDropDown);
  UI_box->addGroup(tab);
}

// Without a current section the tab starts with 16 steps and "Must hit section" ticked; a section
// with no stored length shows 0.
void ChartingState::addSectionUI() {
  Ref<FlxUI> tab = makeTab(*this, "Section");
  const ChartSection* section = currentSection();
  // Moves by 4 steps within 0 to 999; `setSectionLength` still checks the value against the
  // chart's own limit.
  stepperLength = make<FlxUINumericStepper>(10, 10, 4, 0, 0, 999, 0);
  stepperLength->set_value(section ? section->lengthInSteps.value_or(0) : 16);
  stepperLength->name = std::string("section_length");
  blockPressWhileTypingOnStepper.push_back(stepperLength);
  // `getEvent` recognises these boxes by their caption, so rewording one here means changing the
  // comparison there too.
  check_mustHitSection = make<FlxUICheckBox>(10, 30, FlxUICheckBox::Art(), FlxUICheckBox::Art(), std::string("Must hit section"), 100);
  check_mustHitSection->set_checked(section ? section->mustHitSection : true);
  check_gfSection = make<FlxUICheckBox>(130, 30, FlxUICheckBox::Art(), FlxUICheckBox::Art(), std::string("GF section"), 100);
  check_altAnim = make<FlxUICheckBox>(10, 60, FlxUICheckBox::Art(), FlxUICheckBox::Art(), std::string("Alt Animation"), 100);
  check_changeBPM = make<FlxUICheckBox>(10, 90, FlxUICheckBox::Art(), FlxUICheckBox::Art(), std::string("Change BPM"), 100);
  // The value is checked again in `setSectionBpm`, which refuses tempos outside the chart's range
  // whatever the stepper permits.
  stepperSectionBPM = make<FlxUINumericStepper>(10, 110, 1, Conductor::bpm, 0, 999, 1);
  stepperSectionBPM->name = std::string("section_bpm");
  blockPressWhileTypingOnStepper.push_back(stepperSectionBPM);
  for (const auto& widget : std::initializer_list<Ref<FlxSprite>>{stepperLength, check_mustHitSection, check_gfSection,
                                                                   check_altAnim, check_changeBPM, stepperSectionBPM})
    tab->add(widget);

  Weak<ChartingState> self(this);
  auto act = [self](void (ChartingState::*method)()) {
    return [self, method] {
      if (ChartingState* e = self.get()) (e->*method)();
    };
  };
  button(*tab, 10, 150, "Copy Section", act(&ChartingState::copySection));
  button(*tab, 10, 180, "Paste Section", act(&ChartingState::pasteSection));
  button(*tab, 10, 210, "Clear", act(&ChartingState::clearSection));
  button(*tab, 10, 240, "Swap section", act(&ChartingState::swapSection));
  // Read only when the button below is pressed. Negative values are allowed and make
  // `copyLastSection` take a later section as its source; 0 makes it do nothing.
  stepperCopy = make<FlxUINumericStepper>(110, 276, 1, 1, -999, 999, 0);
  blockPressWhileTypingOnStepper.push_back(stepperCopy);
  tab->add(stepperCopy);
  Ref<FlxUIButton> copyLast = button(*tab, 10, 270, "Copy last section", [self] {
    if (ChartingState* e = self.get()) e->copyLastSection(toInt32(e->stepperCopy->get_value()));
  });
  copyLast->setGraphicSize(80, 30);
  // `setGraphicSize` only scales the picture; this call makes the clickable area follow it.
  copyLast->updateHitbox();
  button(*tab, 10, 320, "Duet Notes", act(&ChartingState::duetNotes));
  button(*tab, 10, 350, "Mirror Notes", act(&ChartingState::mirrorNotes));
  UI_box->addGroup(tab);
}

// Numbers the note types and lists them. `noteTypeMap` goes from name to number and
// `noteTypeIntMap` back again, so they must be cleared and filled together.
void ChartingState::addNoteUI() {
  Ref<FlxUI> tab = makeTab(*this, "Note");
  // The step and the maximum are taken from the tempo in force when the tab is built: with a
  // `stepCrochet` of 100 ms, it moves by 50 up to 3200.
  stepperSusLength = make<FlxUINumericStepper>(10, 25, Conductor::stepCrochet / 2, 0, 0, Conductor::stepCrochet * 32, 0);
  stepperSusLength->name = std::string("note_susLength");
  blockPressWhileTypingOnStepper.push_back(stepperSusLength);
  strumTimeInputText = make<FlxUIInputText>(10, 65, 180, std::string("0"), 8);
  blockPressWhileTypingOn.push_back(strumTimeInputText);
  caption(*tab, 10, 10, "Sustain length:");
  caption(*tab, 10, 50, "Strum time (in miliseconds):");
  tab->add(stepperSusLength);
  tab->add(strumTimeInputText);
  noteTypeIntMap.clear();
  noteTypeMap.clear();
  int32_t key = 0;
  auto addType = [&](const std::string& name) {
    // A repeated name keeps its first number and uses up none, so the numbers run from 0 without
    // gaps.
    if (noteTypeMap.count(name)) return;
    noteTypeMap[name] = key;
    noteTypeIntMap[key] = name;
    ++key;
  };
  // Built-in types are numbered before the mods' files, so installing a mod does not shift their
  // numbers.
  for (const std::string& name : NoteTypes::noteTypeList) addType(name);
  for (const auto& [name, file] : customFiles("custom_notetypes", ".lua")) addType(name);
  std::vector<std::string> shown;
  // The type numbered 0 is shown by name alone, while number 3 is shown as "3. " followed by its
  // name.
  for (const auto& [index, name] : noteTypeIntMap) shown.push_back(index == 0 ? name : std::to_string(index) + ". " + name);
  Weak<ChartingState> self(this);
  noteTypeDropDown = make<FlxUIDropDownMenuCustom>(10, 105, FlxUIDropDownMenuCustom::makeStrIdLabelArray(shown, true),
                                                   [self](const std::string& id) {
                                                     if (ChartingState* e = self.get()) e->chooseNoteType(id);
                                                   });
  blockPressWhileScrolling.push_back(noteTypeDropDown);
  caption(*tab, 10, 90, "Note type:");
  // A choice types the notes placed next and also the selected note, so
  // the tab says so where the list is.
  caption(*tab, 10, 135, "The type chosen goes to the next notes placed\nand to the selected note.");
  tab->add(noteTypeDropDown);
  UI_box->addGroup(tab);
}

// Appends the mods' events to whatever `eventStuff` already holds, then builds the list from all
// of it. It should run once for each editor, since `seen` starts empty on each call and a second
// run would append the same events again.
void ChartingState::addEventsUI() {
  Ref<FlxUI> tab = makeTab(*this, "Events");
  // The mods' own events: a text file each, its text the help shown for it.
  std::set<std::string> seen;
  for (const auto& [name, file] : customFiles("custom_events", ".txt")) {
    // A readme.txt in the folder is not an event. Of two files with the same name, the one in the
    // shared mods folder is kept, as `customFiles` lists it first.
    if (name == "readme" || !seen.insert(name).second) continue;
    platform::ReadOptions options;
    options.maxSize = kMaxHelpTextBytes;
    platform::FileProblem problem;
    std::optional<std::string> help = platform::FileSystem::readText(file, options, &problem);
    if (!help) {
      BT_TRACE("ChartingState: the event " + name + " has no readable help text (" + problem.message() + ")");
      // The event stays selectable without its help; only the text is empty.
      help = std::string();
    }
    eventStuff.push_back({name, *help});
  }
  descText = make<FlxText>(20, 200, 0, eventStuff.empty() ? std::string() : eventStuff.front().name);
  caption(*tab, 20, 30, "Event:");
  Weak<ChartingState> self(this);
  std::vector<std::string> kindNames;
  for (const ChartEventKind& kind : eventStuff) kindNames.push_back(kind.name);
  eventDropDown = make<FlxUIDropDownMenuCustom>(20, 50, FlxUIDropDownMenuCustom::makeStrIdLabelArray(kindNames, true),
                                                [self](const std::string& id) {
                                                  if (ChartingState* e = self.get()) e->chooseEventKind(id);
                                                });
  blockPressWhileScrolling.push_back(eventDropDown);
  caption(*tab, 20, 90, "Value 1:");
  value1InputText = make<FlxUIInputText>(20, 110, 100, std::string(""), 8);
  blockPressWhileTypingOn.push_back(value1InputText);
  caption(*tab, 20, 130, "Value 2:");
  value2InputText = make<FlxUIInputText>(20, 150, 100, std::string(""), 8);
  blockPressWhileTypingOn.push_back(value2InputText);

  // Four square buttons in a row right of the list: remove, add, previous,
  // next sub-event; each label centred on its square.
  auto square = [&](double x, double side, const char* label, uint32_t colour, std::function<void()> action) {
    Ref<FlxUIButton> made = button(*tab, x, eventDropDown->get_y(), label, std::move(action));
    const int32_t size = static_cast<int32_t>(side > 0 ? side : made->get_height());
    made->setGraphicSize(size, size);
    // Needed before the next button is made, because its position is worked out from this one's
    // width.
    made->updateHitbox();
    if (colour) made->set_color(colour);
    // The cast gives null when there is no label or it is not a text, and the styling is then
    // skipped.
    if (auto* words = dynamic_cast<FlxText*>(made->get_label().get())) {
      words->set_size(12);
      if (colour) words->set_color(0xFFFFFFFF);
    }
    // There is one offset for each button state, so all are set alike to keep the label from
    // jumping on hover or press.
    for (const Ref<FlxPoint>& offset : made->labelOffsets)
      if (offset) offset->set(-30, 0);
    return made;
  };
  // Sets the size for the row: its height is passed as `side` to the other three. With this button
  // at x 200 and 20 wide, the others land at 230, 270 and 300, the wider gap parting the two
  // pairs.
  Ref<FlxUIButton> removeButton = square(eventDropDown->get_x() + eventDropDown->get_width() + 10, 0, "-", 0xFFFF0000,
                                         [self] {
                                           if (ChartingState* e = self.get()) e->removeEvent();
                                         });
  const double side = removeButton->get_height();
  Ref<FlxUIButton> addButton = square(removeButton->get_x() + removeButton->get_width() + 10, side, "+", 0xFF008000, [self] {
    if (ChartingState* e = self.get()) e->addEventToEntry();
  });
  Ref<FlxUIButton> previousButton = square(addButton->get_x() + addButton->get_width() + 20, side, "<", 0, [self] {
    if (ChartingState* e = self.get()) e->changeEventSelected(-1);
  });
  Ref<FlxUIButton> nextButton = square(previousButton->get_x() + previousButton->get_width() + 10, side, ">", 0, [self] {
    if (ChartingState* e = self.get()) e->changeEventSelected(1);
  });
  // Placed to sit roughly centred under the row: with "+" at 230 and ">" at 300, it starts at 130
  // and is 70 + 186 = 256 wide, so its middle is at 258.
  selectedEventText = make<FlxText>(addButton->get_x() - 100, addButton->get_y() + addButton->get_height() + 6,
                                    (nextButton->get_x() - addButton->get_x()) + 186, "Selected Event: None");
  selectedEventText->set_alignment(std::string("center"));
  tab->add(selectedEventText);
  tab->add(descText);
  tab->add(value1InputText);
  tab->add(value2InputText);
  // Added after the text fields so that the open list covers them.
  tab->add(eventDropDown);
  UI_box->addGroup(tab);
}

// Builds the editor's own preferences and the sound controls. Boxes made by `remembered` keep
// their state in the game's save; the waveform source and the two mute boxes start unticked each
// time.
void ChartingState::addChartingUI() {
  Ref<FlxUI> tab = makeTab(*this, "Charting");
  Weak<ChartingState> self(this);
  // A remembered box: the stored value (false when absent), and every click
  // stored and written to disk, so the choice survives a crash or a quit.
  auto remembered = [&](double x, double y, const char* label, const char* key, int32_t width,
                        std::function<void(ChartingState&, bool)> after) {
    // An absent value, or one of another type, is replaced by false before the box reads it.
    if (!FlxG::save || !FlxG::save->data.get(key).isBool()) storeFlag(key, false);
    Ref<FlxUICheckBox> box = make<FlxUICheckBox>(x, y, FlxUICheckBox::Art(), FlxUICheckBox::Art(), std::string(label), width);
    box->set_checked(savedFlag(key));
    // The box owns its callback, so a strong handle to itself in there would keep it alive for
    // good.
    Weak<FlxUICheckBox> weakBox(box.get());
    // `key` is captured as a bare pointer and used on later clicks, so callers must pass a string
    // that outlives the box, such as a literal.
    box->callback = [self, weakBox, key, after] {
      ChartingState* e = self.get();
      FlxUICheckBox* b = weakBox.get();
      if (!e || !b) return;
      // Stored before `after` runs, because some of those actions read the flag back through
      // `savedFlag`.
      storeFlag(key, b->get_checked());
      if (FlxG::save) FlxG::save->flush();
      if (after) after(*e, b->get_checked());
    };
    return box;
  };
  waveformEnabled = remembered(10, 90, "Visible Waveform", "chart_waveform", 100,
                               [](ChartingState& e, bool) { e.updateWaveform(); });
  waveformUseInstrumental = make<FlxUICheckBox>(130, 90, FlxUICheckBox::Art(), FlxUICheckBox::Art(), std::string("Waveform for Instrumental"), 100);
  waveformUseInstrumental->callback = [self] {
    if (ChartingState* e = self.get()) e->updateWaveform();
  };
  check_mute_inst = make<FlxUICheckBox>(10, 310, FlxUICheckBox::Art(), FlxUICheckBox::Art(), std::string("Mute Instrumental (in editor)"), 100);
  // Acts on the music loaded at the moment; `generateSong` looks at this box again when it loads
  // another track.
  check_mute_inst->callback = [self] {
    ChartingState* e = self.get();
    if (e && FlxG::sound && FlxG::sound->music) FlxG::sound->music->set_volume(e->check_mute_inst->get_checked() ? 0 : 1);
  };
  check_vortex = remembered(10, 160, "Vortex Editor (BETA)", "chart_vortex", 100, [](ChartingState& e, bool) {
    vortex = savedFlag("chart_vortex");
    e.reloadGridLayer();
  });
  // `askThenRun` hands this flag to each prompt it opens, so the member has to follow the box at
  // once.
  check_warnings = remembered(10, 120, "Ignore Progress Warnings", "ignoreWarnings", 100,
                              [](ChartingState& e, bool) { e.ignoreWarnings = savedFlag("ignoreWarnings"); });
  check_mute_vocals = make<FlxUICheckBox>(130, 310, FlxUICheckBox::Art(), FlxUICheckBox::Art(), std::string("Mute Vocals (in editor)"), 100);
  // Looks up `vocals` at click time, since `loadSong` puts a new sound object there.
  check_mute_vocals->callback = [self] {
    ChartingState* e = self.get();
    if (e && e->vocals) e->vocals->set_volume(e->check_mute_vocals->get_checked() ? 0 : 1);
  };
  // With no action given, a click on this box only stores the choice.
  playSoundBf = remembered(10, 340, "Play Sound (Boyfriend notes)", "chart_playSoundBf", 100, nullptr);
  playSoundDad = remembered(130, 340, "Play Sound (Opponent notes)", "chart_playSoundDad", 100, nullptr);
  metronome = remembered(10, 15, "Metronome Enabled", "chart_metronome", 100, nullptr);
  // Starts at the song's tempo but is separate from it: it has no name here, so `getEvent` changes
  // nothing when it moves.
  metronomeStepper = make<FlxUINumericStepper>(15, 55, 5, _song.bpm, 1, 1500, 1);
  metronomeOffsetStepper = make<FlxUINumericStepper>(115, 55, 25, 0, 0, 1000, 1);
  blockPressWhileTypingOnStepper.push_back(metronomeStepper);
  blockPressWhileTypingOnStepper.push_back(metronomeOffsetStepper);
  disableAutoScrolling = remembered(130, 15, "Disable Autoscroll (Not Recommended)", "chart_noAutoScroll", 120, nullptr);
  instVolume = make<FlxUINumericStepper>(15, 270, 0.1, 1, 0, 1, 1);
  // Shows the volume already in force, so building the tab does not misreport it; the default of 1
  // stands when no music is loaded.
  if (FlxG::sound && FlxG::sound->music) instVolume->set_value(FlxG::sound->music->get_volume());
  instVolume->name = std::string("inst_volume");
  blockPressWhileTypingOnStepper.push_back(instVolume);
  voicesVolume = make<FlxUINumericStepper>(115, 270, 0.1, 1, 0, 1, 1);
  if (vocals) voicesVolume->set_value(vocals->get_volume());
  voicesVolume->name = std::string("voices_volume");
  blockPressWhileTypingOnStepper.push_back(voicesVolume);
  caption(*tab, metronomeStepper->get_x(), metronomeStepper->get_y() - 15, "BPM:");
  caption(*tab, metronomeOffsetStepper->get_x(), metronomeOffsetStepper->get_y() - 15, "Offset (ms):");
  caption(*tab, instVolume->get_x(), instVolume->get_y() - 15, "Inst Volume");
  caption(*tab, voicesVolume->get_x(), voicesVolume->get_y() - 15, "Voices Volume");
  for (const auto& widget : std::initializer_list<Ref<FlxSprite>>{
           metronome, disableAutoScrolling, metronomeStepper, metronomeOffsetStepper, waveformEnabled,
           waveformUseInstrumental, instVolume, voicesVolume, check_mute_inst, check_mute_vocals, check_vortex,
           check_warnings, playSoundBf, playSoundDad})
    tab->add(widget);
  UI_box->addGroup(tab);
}

// Handles widget events that have no callback of their own, then passes them to `MusicBeatState`.
// A box click with no current section, or a change from an unnamed stepper, returns early and is
// not passed on.
void ChartingState::getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                             const Ref<DynArray>& params) {
  Object* from = sender.object();
  if (name == FlxUICheckBox::CLICK_EVENT) {
    // The cast yields null for a sender of another kind, which ends the handling instead of
    // reading a wrong type.
    auto* box = dynamic_cast<FlxUICheckBox*>(from);
    ChartSection* section = currentSection();
    if (!box || !section) return;
    const std::string label = box->get_text();
    if (label == "Must hit section") {
      section->mustHitSection = box->get_checked();
      updateGrid();
      updateHeads();
    } else if (label == "GF section") {
      section->gfSection = box->get_checked();
      updateGrid();
      updateHeads();
    } else if (label == "Change BPM") {
      section->changeBPM = box->get_checked();
      // Runs for ticking and unticking alike, since either one alters the tempo from this section
      // on.
      remapTempo();
      updateGrid();
    } else if (label == "Alt Animation") {
      section->altAnim = box->get_checked();
    }
  } else if (name == FlxUINumericStepper::CHANGE_EVENT) {
    auto* stepper = dynamic_cast<FlxUINumericStepper*>(from);
    if (!stepper || !stepper->name) return;
    const std::string& id = *stepper->name;
    const double value = stepper->get_value();
    // Length, tempos and sustain go through setters, whereas the song speed is written straight
    // into the chart and relies on the stepper's 0.1 to 10 range.
    if (id == "section_length") setSectionLength(value);
    else if (id == "song_speed") _song.speed = value;
    else if (id == "song_bpm") setSongBpm(value);
    else if (id == "note_susLength") setSelectedSustain(value);
    else if (id == "section_bpm") setSectionBpm(value);
    else if (id == "inst_volume") {
      if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->set_volume(value);
    } else if (id == "voices_volume") {
      if (vocals) vocals->set_volume(value);
    }
  } else if (name == FlxUIInputText::CHANGE_EVENT) {
    // A payload that is not a string counts as an empty field.
    const std::string typed = data.isString() ? data.asString() : std::string();
    // The song title and note texture fields match nothing here; they wait for their buttons.
    if (from == noteSplashesInputText.get()) setSplashSkin(typed);
    else if (from == value1InputText.get()) setEventValue(1, typed);
    else if (from == value2InputText.get()) setEventValue(2, typed);
    else if (from == strumTimeInputText.get()) setSelectedStrumTime(typed);
  }
  MusicBeatState::getEvent(name, sender, data, params);
}

void ChartingState::showEventKind(const std::string& name) {
  const ChartEventKind* shown = nullptr;
  for (const ChartEventKind& kind : eventStuff)
    if (kind.name == name) {
      shown = &kind;
      break;
    }
  // The label is set even for a name `eventStuff` does not hold, so an event of an unlisted kind
  // still shows its name, with an empty description.
  if (eventDropDown) eventDropDown->set_selectedLabel(name);
  if (descText) descText->set_text(shown ? shown->description : std::string());
}

void ChartingState::cycleTab(bool back) {
  if (!UI_box) return;
  const int32_t count = UI_box->get_numTabs();
  if (count <= 0) return;
  const int32_t current = UI_box->get_selected_tab();
  int32_t next = 0;
  // With no valid tab selected, going back starts at the last tab and going forward at the first.
  // Otherwise a step back adds `count - 1`, as -1 could make the remainder negative: with 5 tabs,
  // back from 0 gives 4 % 5 = 4, and forward from 4 gives 5 % 5 = 0.
  if (current < 0 || current >= count) next = back ? count - 1 : 0;
  else next = (current + (back ? count - 1 : 1)) % count;
  UI_box->set_selected_tab(next);
}
