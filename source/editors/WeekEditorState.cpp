/*
 * Previews a week as the story menu shows it and edits the week record behind it through two tabs
 * of fields and boxes. Data runs in a loop: reloadAllShit() copies the record into the widgets,
 * while getEvent() and the checkbox callbacks copy what the user changes back into the record and
 * refresh the part of the preview that depends on it. The static readers accept a record with
 * missing or mistyped members and give empty values. The file name, a freshly loaded week and the
 * status text are class-level, so they outlast one view and are shared with
 * WeekEditorFreeplayState.
 */
#include "source/core/CoolUtil.h"
#include "source/editors/EditorTyping.h"
#include "source/editors/WeekEditorState.h"

#include <algorithm>
#include <cctype>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButton.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/data/WeekData.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/editors/WeekEditorFreeplayState.h"
#include "source/menus/MenuItem.h"
#include "source/objects/MenuCharacter.h"
#include "source/presence/DiscordClient.h"

// Not part of the record: it picks the title image under storymenu/, and being static it survives
// a trip to the free-play view and back.
std::string WeekEditorState::weekFileName = "week1";
// A hand-over slot: the view that is running takes the record in update() and sets this back to
// null.
Dynamic WeekEditorState::loadedWeek;
std::string WeekEditorState::fileStatus;
// Each view keeps the count it last showed and copies fileStatus when this differs, so the same
// text twice in a row can still count as news.
uint32_t WeekEditorState::fileStatusSerial = 0;

namespace {

constexpr double kBandTop = 56;
constexpr int32_t kBandHeight = 386;
constexpr uint32_t kBandColor = 0xFFF9CF51;
constexpr uint32_t kTrackColor = 0xFFE55777;

std::string storyUpperCase(std::string text) {
  // toupper is undefined for negative values other than EOF, so bytes go in as unsigned char. It
  // works byte by byte: in the "C" locale only a to z change and UTF-8 letters stay as they are.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

Ref<FlxText> weekCaption(FlxUI& tab, double x, double y, const std::string& words) {
  Ref<FlxText> text = make<FlxText>(x, y, 0, words);
  tab.add(text);
  return text;
}

// The name ties the group to its tab and must equal a "name" in addEditorBox()'s tab list.
Ref<FlxUI> weekTab(const char* name) {
  Ref<FlxUI> tab = make<FlxUI>(nullptr, nullptr);
  tab->name = std::string(name);
  return tab;
}

// Builds a new list at each call, so that songs given the default do not share one colour list.
Dynamic defaultColor() {
  return Dynamic::array({Dynamic(WeekEditorState::kDefaultColor[0]), Dynamic(WeekEditorState::kDefaultColor[1]),
                         Dynamic(WeekEditorState::kDefaultColor[2])});
}

// Whether an image of the content exists for `key` (images/<key>.png), in
// the mods or the asset libraries; the name is confined on the way.
bool imageExists(const std::string& key) { return Paths::fileExists("images/" + key + ".png", "IMAGE"); }

}  // namespace

// ---- reading a record

Dynamic WeekEditorState::newWeekRecord() {
  // The defaults come as a typed definition and are spelled out below as a record, which is the
  // form the editor reads, changes and saves.
  const WeekDefinition w = WeekData::createWeekFile();
  Dynamic songs = Dynamic::array();
  for (const WeekSong& song : w.songs.value_or(std::vector<WeekSong>())) songs.push(DynTraits<WeekSong>::to(song));
  Dynamic characters = Dynamic::array();
  for (const std::string& name : w.weekCharacters.value_or(std::vector<std::string>())) characters.push(Dynamic(name));
  Dynamic color = Dynamic::array();
  for (int32_t channel : w.freeplayColor.value_or(std::vector<int32_t>())) color.push(Dynamic(channel));
  // Text the definition lacks is written as empty text, so a new week has each key the fields look
  // up.
  return Dynamic::record({{"songs", songs},
                          {"weekCharacters", characters},
                          {"weekBackground", Dynamic(w.weekBackground.value_or(""))},
                          {"weekBefore", Dynamic(w.weekBefore.value_or(""))},
                          {"storyName", Dynamic(w.storyName.value_or(""))},
                          {"weekName", Dynamic(w.weekName.value_or(""))},
                          {"freeplayColor", color},
                          {"startUnlocked", Dynamic(w.startUnlocked)},
                          {"hiddenUntilUnlocked", Dynamic(w.hiddenUntilUnlocked)},
                          {"hideStoryMode", Dynamic(w.hideStoryMode)},
                          {"hideFreeplay", Dynamic(w.hideFreeplay)},
                          {"difficulties", Dynamic(w.difficulties.value_or(""))}});
}

// A value of another type counts as missing: a storyName of 5 shows as an empty field rather than
// "5".
std::string WeekEditorState::textOf(const Dynamic& week, std::string_view key) {
  const Dynamic value = week.isRecord() ? week.get(key) : Dynamic();
  return value.isString() ? value.asString() : std::string();
}

// Absent or not a boolean reads as false; the number 1 is not taken as true.
bool WeekEditorState::flagOf(const Dynamic& week, std::string_view key) {
  const Dynamic value = week.isRecord() ? week.get(key) : Dynamic();
  return value.isBool() && value.boolValue();
}

int32_t WeekEditorState::songCount(const Dynamic& week) {
  const Dynamic songs = week.isRecord() ? week.get("songs") : Dynamic();
  return songs.isArray() ? songs.length() : 0;
}

// A song entry is a list: its name at 0, its icon at 1 and its colour at 2.
std::string WeekEditorState::songName(const Dynamic& week, int32_t index) {
  const Dynamic name = week.isRecord() ? week.get("songs").at(index).at(0) : Dynamic();
  return name.isString() ? name.asString() : std::string();
}

std::string WeekEditorState::songIcon(const Dynamic& week, int32_t index) {
  const Dynamic icon = week.isRecord() ? week.get("songs").at(index).at(1) : Dynamic();
  return icon.isString() ? icon.asString() : std::string();
}

// Slot 0 is the opponent, 1 the boyfriend and 2 the girlfriend, the order of the three fields and
// of the figures on screen.
std::string WeekEditorState::characterOf(const Dynamic& week, int32_t index) {
  const Dynamic name = week.isRecord() ? week.get("weekCharacters").at(index) : Dynamic();
  return name.isString() ? name.asString() : std::string();
}

std::string WeekEditorState::trimmed(std::string_view text) { return std::string(CoolUtil::trim(text)); }

// ---- the screen

WeekEditorState::WeekEditorState(Dynamic week) : MusicBeatState(nullptr, nullptr) {
  weekFile = newWeekRecord();
  // A week passed in keeps the current file name, as on the way back from the free-play view; a
  // new one starts again as week1.
  if (week.isRecord()) weekFile = std::move(week);
  else weekFileName = "week1";
  keepListedSongs(weekFile);
}

WeekEditorState::~WeekEditorState() = default;

// Members are drawn in the order they are added, so the order of the add() calls decides what
// covers what.
void WeekEditorState::create() {
  txtWeekTitle = make<FlxText>(FlxG::width * 0.7, 10, 0, std::string(), 32);
  txtWeekTitle->setFormat(std::string("VCR OSD Mono"), 32, 0xFFFFFFFF, std::string("right"));
  txtWeekTitle->set_alpha(0.7);

  Ref<FlxAtlasFrames> ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");
  Ref<FlxSprite> band = make<FlxSprite>(0, kBandTop);
  band->makeGraphic(FlxG::width, kBandHeight, kBandColor);
  bgSprite = make<FlxSprite>(0, kBandTop);
  bgSprite->set_antialiasing(ClientPrefs::globalAntialiasing);

  weekThing = make<MenuItem>(0, bgSprite->get_y() + 396, weekFileName);
  // Starts 396 below the band's top, at 452, and goes down by its own height and 20 more: an image
  // 100 high ends up at 572.
  weekThing->set_y(weekThing->get_y() + weekThing->get_height() + 20);
  weekThing->set_antialiasing(ClientPrefs::globalAntialiasing);
  add(weekThing);

  Ref<FlxSprite> blackBar = make<FlxSprite>(0, 0);
  blackBar->makeGraphic(FlxG::width, static_cast<int32_t>(kBandTop), 0xFF000000);
  add(blackBar);

  // Filled below but added only after the band and the background, so that the characters stand in
  // front of both.
  grpWeekCharacters = make<FlxTypedGroup<MenuCharacter>>();

  lock = make<FlxSprite>(0, 0);
  if (ui) {
    lock->set_frames(ui);
    lock->animation->addByPrefix("lock", "lock");
    lock->animation->play(std::string("lock"));
  }
  lock->set_antialiasing(ClientPrefs::globalAntialiasing);
  add(lock);

  missingFileText = make<FlxText>(0, 0, FlxG::width, std::string());
  missingFileText->setFormat(Paths::font("vcr.ttf"), 24, 0xFFFFFFFF, std::string("center"),
                             FlxTextBorderStyle::OUTLINE, 0xFF000000);
  missingFileText->set_borderSize(2);
  missingFileText->set_visible(false);
  add(missingFileText);

  for (int32_t i = 0; i < 3; ++i) {
    // On a screen 1280 wide the three are given x 170, 490 and 810.
    Ref<MenuCharacter> character = make<MenuCharacter>(FlxG::width * 0.25 * (1 + i) - 150, characterOf(weekFile, i));
    character->set_y(character->get_y() + 70);
    grpWeekCharacters->add(character);
  }

  add(band);
  add(bgSprite);
  add(grpWeekCharacters);

  Ref<FlxSprite> tracksLabel = make<FlxSprite>(FlxG::width * 0.07, bgSprite->get_y() + 435);
  if (Ref<FlxGraphic> label = Paths::returnGraphic("Menu_Tracks")) tracksLabel->loadGraphic(label);
  tracksLabel->set_antialiasing(ClientPrefs::globalAntialiasing);
  add(tracksLabel);

  txtTracklist = make<FlxText>(FlxG::width * 0.05, tracksLabel->get_y() + 60, 0, std::string(), 32);
  txtTracklist->set_alignment(std::string("center"));
  txtTracklist->set_font(Paths::font("vcr.ttf"));
  txtTracklist->set_color(kTrackColor);
  add(txtTracklist);
  add(txtWeekTitle);

  // The box makes the fields and status lines, then reloadAllShit() fills them and the preview
  // objects made above; called earlier, it would use null fields.
  addEditorBox();
  reloadAllShit();
  // What the user types is theirs: the presence names the editor only.
  DiscordClient::changePresence("Week Editor", std::string("Editing a week"));
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(true);
  MusicBeatState::create();
}

void WeekEditorState::addEditorBox() {
  UI_box = make<FlxUITabMenu>(nullptr, std::nullopt,
                              std::vector<Dynamic>{Dynamic::record({{"name", Dynamic("Week")}, {"label", Dynamic("Week")}}),
                                                   Dynamic::record({{"name", Dynamic("Other")}, {"label", Dynamic("Other")}})},
                              nullptr, true);
  UI_box->resize(250, 375);
  // The box sits in the bottom right corner; the status lines below take its width off theirs so
  // that they end before it.
  UI_box->set_x(FlxG::width - UI_box->get_width());
  UI_box->set_y(FlxG::height - UI_box->get_height());
  UI_box->scrollFactor->set(0, 0);
  addWeekUI();
  addOtherUI();
  UI_box->set_selected_tab_id(std::string("Week"));
  add(UI_box);

  auto button = [this](const char* label, double shift, std::function<void()> click) {
    Ref<FlxButton> made = make<FlxButton>(0, 650, std::string(label), std::move(click));
    made->set_x((FlxG::width - made->get_width()) / 2 + shift);
    add(made);
  };
  button("Load Week", -120, [] { loadWeek(); });
  button("Freeplay", 0, [this] { MusicBeatState::switchState(make<WeekEditorFreeplayState>(weekFile)); });
  // weekFile is read at the click, so after a load the new week is the one saved.
  button("Save Week", 120, [this] { saveWeek(weekFile); });

  // The week characters that stand in for ones the editor cannot show,
  // under the characters' band.
  characterStatusText = make<FlxText>(0, kBandTop + kBandHeight + 6, FlxG::width - UI_box->get_width() - 10,
                                      std::string(), 16);
  characterStatusText->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFF6666, std::string("center"),
                                 FlxTextBorderStyle::OUTLINE, 0xFF000000);
  characterStatusText->scrollFactor->set(0, 0);
  add(characterStatusText);

  // The outcome of a load or save, over the buttons.
  fileStatusText = make<FlxText>(0, 684, FlxG::width - UI_box->get_width() - 10, std::string(), 16);
  fileStatusText->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, std::string("center"),
                            FlxTextBorderStyle::OUTLINE, 0xFF000000);
  fileStatusText->scrollFactor->set(0, 0);
  add(fileStatusText);
  shownStatus_ = fileStatusSerial;
}

void WeekEditorState::addWeekUI() {
  Ref<FlxUI> tab = weekTab("Week");
  // Registers each field it makes: typing() looks through that list, and a field left out would
  // let Escape leave the editor while the user types in it.
  auto field = [this](double x, double y, int32_t width) {
    Ref<FlxUIInputText> made = make<FlxUIInputText>(x, y, width, std::string(), 8);
    blockPressWhileTypingOn.push_back(made);
    return made;
  };
  // Each field is placed from an earlier one, so moving one shifts those that follow from it: the
  // rows are at y 30, 70, 110, 170, 230 and 270, with the checkbox at 310.
  songsInputText = field(10, 30, 200);
  opponentInputText = field(10, songsInputText->get_y() + 40, 70);
  boyfriendInputText = field(opponentInputText->get_x() + 75, opponentInputText->get_y(), 70);
  girlfriendInputText = field(boyfriendInputText->get_x() + 75, opponentInputText->get_y(), 70);
  backgroundInputText = field(10, opponentInputText->get_y() + 40, 120);
  displayNameInputText = field(10, backgroundInputText->get_y() + 60, 200);
  weekNameInputText = field(10, displayNameInputText->get_y() + 60, 150);
  weekFileInputText = field(10, weekNameInputText->get_y() + 40, 100);
  hideCheckbox = make<FlxUICheckBox>(10, weekFileInputText->get_y() + 40, FlxUICheckBox::Art(), FlxUICheckBox::Art(),
                                     std::string("Hide Week from Story Mode?"), 100);
  // Checkboxes write to the record by callback; getEvent() handles text fields alone.
  hideCheckbox->callback = [this] { weekFile.set("hideStoryMode", Dynamic(hideCheckbox->get_checked())); };

  weekCaption(*tab, songsInputText->get_x(), songsInputText->get_y() - 18, "Songs:");
  weekCaption(*tab, opponentInputText->get_x(), opponentInputText->get_y() - 18, "Characters:");
  weekCaption(*tab, backgroundInputText->get_x(), backgroundInputText->get_y() - 18, "Background Asset:");
  weekCaption(*tab, displayNameInputText->get_x(), displayNameInputText->get_y() - 18, "Display Name:");
  weekCaption(*tab, weekNameInputText->get_x(), weekNameInputText->get_y() - 18, "Week Name (for Reset Score Menu):");
  weekCaption(*tab, weekFileInputText->get_x(), weekFileInputText->get_y() - 18, "Week File:");
  for (const Ref<FlxUIInputText>& f : {songsInputText, opponentInputText, boyfriendInputText, girlfriendInputText,
                                       backgroundInputText, displayNameInputText, weekNameInputText, weekFileInputText})
    tab->add(f);
  tab->add(hideCheckbox);
  UI_box->addGroup(tab);
}

void WeekEditorState::addOtherUI() {
  Ref<FlxUI> tab = weekTab("Other");
  lockedCheckbox = make<FlxUICheckBox>(10, 30, FlxUICheckBox::Art(), FlxUICheckBox::Art(),
                                       std::string("Week starts Locked"), 100);
  hiddenUntilUnlockCheckbox = make<FlxUICheckBox>(10, lockedCheckbox->get_y() + 25, FlxUICheckBox::Art(),
                                                  FlxUICheckBox::Art(), std::string("Hidden until Unlocked"), 110);
  // Dimming is by alpha alone: the box's callback still stores the flag while the week is not
  // locked.
  hiddenUntilUnlockCheckbox->set_alpha(0.4);
  lockedCheckbox->callback = [this] {
    const bool locked = lockedCheckbox->get_checked();
    // The record holds the opposite of what the box asks: ticking "Week starts Locked" stores
    // startUnlocked as false.
    weekFile.set("startUnlocked", Dynamic(!locked));
    lock->set_visible(locked);
    hiddenUntilUnlockCheckbox->set_alpha(locked ? 1.0 : 0.4);
  };
  hiddenUntilUnlockCheckbox->callback = [this] {
    weekFile.set("hiddenUntilUnlocked", Dynamic(hiddenUntilUnlockCheckbox->get_checked()));
  };

  weekBeforeInputText = make<FlxUIInputText>(10, hiddenUntilUnlockCheckbox->get_y() + 55, 100, std::string(), 8);
  blockPressWhileTypingOn.push_back(weekBeforeInputText);
  difficultiesInputText = make<FlxUIInputText>(10, weekBeforeInputText->get_y() + 60, 200, std::string(), 8);
  blockPressWhileTypingOn.push_back(difficultiesInputText);

  weekCaption(*tab, weekBeforeInputText->get_x(), weekBeforeInputText->get_y() - 28,
          "Week File name of the Week you have\nto finish for Unlocking:");
  weekCaption(*tab, difficultiesInputText->get_x(), difficultiesInputText->get_y() - 20, "Difficulties:");
  weekCaption(*tab, difficultiesInputText->get_x(), difficultiesInputText->get_y() + 20,
          "Default difficulties are \"Easy, Normal, Hard\"\nwithout quotes.");
  tab->add(weekBeforeInputText);
  tab->add(difficultiesInputText);
  tab->add(hiddenUntilUnlockCheckbox);
  tab->add(lockedCheckbox);
  UI_box->addGroup(tab);
}

void WeekEditorState::getEvent(const std::string& name, const Dynamic& sender, const Dynamic&,
                               const Ref<DynArray>&) {
  if (name != FlxUIInputText::CHANGE_EVENT) return;
  auto* field = dynamic_cast<FlxUIInputText*>(sender.object());
  if (!field) return;
  const std::string value = trimmed(field->get_text());
  if (field == weekFileInputText.get()) {
    weekFileName = value;
    reloadWeekThing();
  } else if (field == opponentInputText.get() || field == boyfriendInputText.get() ||
             field == girlfriendInputText.get()) {
    Dynamic characters = weekFile.get("weekCharacters");
    if (!characters.isArray()) {
      // A missing list is put into the record first; the writes below then go through the shared
      // handle.
      characters = Dynamic::array();
      weekFile.set("weekCharacters", characters);
    }
    // All three slots are written whichever field changed, so the list has no gap among them;
    // slots after the third are left alone.
    characters.setAt(0, Dynamic(trimmed(opponentInputText->get_text())));
    characters.setAt(1, Dynamic(trimmed(boyfriendInputText->get_text())));
    characters.setAt(2, Dynamic(trimmed(girlfriendInputText->get_text())));
    updateText();
  } else if (field == backgroundInputText.get()) {
    weekFile.set("weekBackground", Dynamic(value));
    reloadBG();
  } else if (field == displayNameInputText.get()) {
    weekFile.set("storyName", Dynamic(value));
    updateText();
  } else if (field == weekNameInputText.get()) {
    // Nothing in the preview shows this name, so nothing is refreshed; the same holds for
    // weekBefore and difficulties.
    weekFile.set("weekName", Dynamic(value));
  } else if (field == songsInputText.get()) {
    setSongNames(field->get_text());
    updateText();
  } else if (field == weekBeforeInputText.get()) {
    weekFile.set("weekBefore", Dynamic(value));
  } else if (field == difficultiesInputText.get()) {
    weekFile.set("difficulties", Dynamic(value));
  }
}

// Makes the song list match the comma-separated names by position. "A, B" over three songs renames
// the first two, keeps the icons and colours they have, and drops the third.
void WeekEditorState::setSongNames(const std::string& fieldText) {
  std::vector<std::string> names;
  size_t start = 0;
  // An empty field still gives one empty name, so the week keeps at least one song; "A,,B" gives
  // three names, the middle one empty.
  for (;;) {
    const size_t comma = fieldText.find(',', start);
    names.push_back(trimmed(std::string_view(fieldText).substr(start, comma == std::string::npos ? std::string::npos
                                                                                                  : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  Dynamic songs = weekFile.get("songs");
  if (!songs.isArray()) {
    songs = Dynamic::array();
    weekFile.set("songs", songs);
  }
  // Refers to the list inside the record, so resizing and appending here change the week itself;
  // songs keeps it alive.
  std::vector<Dynamic>& entries = songs.arrayBox()->items;
  if (entries.size() > names.size()) entries.resize(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    if (i < entries.size() && entries[i].isArray()) {
      Dynamic& entry = entries[i];
      entry.setAt(0, Dynamic(names[i]));
      // Only an entry with no icon takes the default icon and colour; any
      // icon name (one that starts with a digit too) is kept.
      if (entry.at(1).isNull()) {
        entry.setAt(1, Dynamic("dad"));
        entry.setAt(2, defaultColor());
      }
    } else {
      // A new position, or one whose entry is no list, gets a complete entry, so that name, icon
      // and colour are all there.
      Dynamic entry = Dynamic::array({Dynamic(names[i]), Dynamic("dad"), defaultColor()});
      if (i < entries.size()) entries[i] = entry;
      else entries.push_back(entry);
    }
  }
}

// The fields come before the preview: reloadWeekThing() at the end reads the file name from its
// field, not from the record.
void WeekEditorState::reloadAllShit() {
  std::string songs;
  for (int32_t i = 0; i < songCount(weekFile); ++i) {
    if (i > 0) songs += ", ";
    songs += songName(weekFile, i);
  }
  songsInputText->set_text(songs);
  backgroundInputText->set_text(textOf(weekFile, "weekBackground"));
  displayNameInputText->set_text(textOf(weekFile, "storyName"));
  weekNameInputText->set_text(textOf(weekFile, "weekName"));
  weekFileInputText->set_text(weekFileName);
  opponentInputText->set_text(characterOf(weekFile, 0));
  boyfriendInputText->set_text(characterOf(weekFile, 1));
  girlfriendInputText->set_text(characterOf(weekFile, 2));
  weekBeforeInputText->set_text(textOf(weekFile, "weekBefore"));
  difficultiesInputText->set_text(textOf(weekFile, "difficulties"));

  hideCheckbox->set_checked(flagOf(weekFile, "hideStoryMode"));
  lockedCheckbox->set_checked(!flagOf(weekFile, "startUnlocked"));
  // The lock and the dimming are set here as the locked box's callback sets them, since they must
  // match the flag without a click.
  lock->set_visible(lockedCheckbox->get_checked());
  hiddenUntilUnlockCheckbox->set_checked(flagOf(weekFile, "hiddenUntilUnlocked"));
  hiddenUntilUnlockCheckbox->set_alpha(lockedCheckbox->get_checked() ? 1.0 : 0.4);

  reloadBG();
  reloadWeekThing();
  updateText();
}

void WeekEditorState::reloadBG() {
  bgSprite->set_visible(true);
  const std::string name = textOf(weekFile, "weekBackground");
  const std::string key = "menubackgrounds/menu_" + name;
  // An empty name is tested first, as the key would then be just the "menu_" prefix. The name
  // stage looks for images/menubackgrounds/menu_stage.png; if that is missing or gives no graphic,
  // the sprite is hidden and the plain band behind it shows.
  if (!name.empty() && imageExists(key)) {
    if (Ref<FlxGraphic> graphic = Paths::returnGraphic(key)) {
      bgSprite->loadGraphic(graphic);
      return;
    }
  }
  bgSprite->set_visible(false);
}

void WeekEditorState::reloadWeekThing() {
  weekThing->set_visible(true);
  missingFileText->set_visible(false);
  const std::string name = trimmed(weekFileInputText->get_text());
  const std::string key = "storymenu/" + name;
  // This runs at each change of the field, so half-typed names are normal and existence is tested
  // before loading; a file that exists but gives no graphic is handled as missing too.
  Ref<FlxGraphic> graphic = !name.empty() && imageExists(key) ? Paths::returnGraphic(key) : nullptr;
  if (graphic) {
    weekThing->loadGraphic(graphic);
  } else {
    weekThing->set_visible(false);
    missingFileText->set_visible(true);
    missingFileText->set_text("MISSING FILE: images/storymenu/" + name + ".png");
  }
  // Runs after the load because the new image's width decides both positions.
  recalculateStuffPosition();
}

void WeekEditorState::recalculateStuffPosition() {
  weekThing->screenCenter(FlxAxes::X);
  // The title is centred first, as the lock goes 10 past its right edge: a title at 400 that is
  // 480 wide puts it at 890.
  lock->set_x(weekThing->get_width() + 10 + weekThing->get_x());
}

void WeekEditorState::updateText() {
  for (int32_t i = 0; i < grpWeekCharacters->slotCount(); ++i)
    if (MenuCharacter* character = grpWeekCharacters->member(i)) character->changeCharacter(characterOf(weekFile, i));
  // Comes after the character changes, whose outcome it reads from each figure's problem.
  showCharacterProblems();

  std::string tracks;
  for (int32_t i = 0; i < songCount(weekFile); ++i) tracks += songName(weekFile, i) + "\n";
  txtTracklist->set_text(storyUpperCase(tracks));
  txtTracklist->screenCenter(FlxAxes::X);
  // Centring and then moving left by 35% of the screen puts the middle of the list at 15%, and it
  // stays there as names get longer.
  txtTracklist->set_x(txtTracklist->get_x() - FlxG::width * 0.35);

  txtWeekTitle->set_text(storyUpperCase(textOf(weekFile, "storyName")));
  // Keeps a margin of 10 at the right whatever the width: on a screen 1280 wide a title of 300
  // starts at 970.
  txtWeekTitle->set_x(FlxG::width - (txtWeekTitle->get_width() + 10));
}

// Writes one line for each character with a problem; with none the text becomes empty, which
// clears an old notice.
void WeekEditorState::showCharacterProblems() {
  if (!characterStatusText) return;
  static constexpr const char* kSlots[] = {"opponent", "boyfriend", "girlfriend"};
  std::string words;
  for (int32_t i = 0; i < grpWeekCharacters->slotCount() && i < 3; ++i) {
    const MenuCharacter* character = grpWeekCharacters->member(i);
    if (!character || character->problem.empty()) continue;
    if (!words.empty()) words += "\n";
    words += std::string("The ") + kSlots[i] + " \"" + character->character.value_or("") + "\" shows as " +
             (character->get_visible() ? MenuCharacter::DEFAULT_CHARACTER : "nothing") + ": " + character->problem + ".";
  }
  if (characterStatusText->get_text() != words) characterStatusText->set_text(words);
}

bool WeekEditorState::typing() const {
  for (const Ref<FlxUIInputText>& field : blockPressWhileTypingOn)
    if (field && field->get_hasFocus()) return true;
  return false;
}

void WeekEditorState::showFileStatus() {
  if (!fileStatusText || shownStatus_ == fileStatusSerial) return;
  shownStatus_ = fileStatusSerial;
  fileStatusText->set_text(fileStatus);
}

void WeekEditorState::update(double elapsed) {
  if (loadedWeek.isRecord()) {
    // The loaded week replaces the record at once, and the slot is emptied so that the next update
    // does not reload it over the user's edits.
    weekFile = loadedWeek;
    loadedWeek = Dynamic();
    reloadAllShit();
  }
  // Becomes true only while no field has focus, so Escape in a field does not leave the editor.
  bool leave = false;
  if (typing()) {
    if (FlxG::sound) {
      editor_typing::silenceVolumeKeys();
    }
    if (FlxG::keys && FlxG::keys->checkStatus(FlxKey::ENTER, FlxInputState::JUST_PRESSED))
      for (const Ref<FlxUIInputText>& field : blockPressWhileTypingOn)
        if (field && field->get_hasFocus()) {
          field->set_hasFocus(false);
          break;
        }
  } else {
    if (FlxG::sound) {
      editor_typing::restoreVolumeKeys();
    }
    leave = FlxG::keys && FlxG::keys->checkStatus(FlxKey::ESCAPE, FlxInputState::JUST_PRESSED);
  }
  if (leave) {
    dropDialog();
    MasterEditorMenu::backFromEditor();
  }
  showFileStatus();
  MusicBeatState::update(elapsed);
  // Done after the base update, which may move the title, so that the lock and the missing-file
  // text follow it in the same frame.
  lock->set_y(weekThing->get_y());
  missingFileText->set_y(weekThing->get_y() + 36);
}

void WeekEditorState::destroy() {
  blockPressWhileTypingOn.clear();
  MusicBeatState::destroy();
}

// Puts the class-level state back to its start values; the dialog goes first, then the week and
// status text left behind are cleared.
void WeekEditorState::initClass() {
  dropDialog();
  weekFileName = "week1";
  loadedWeek = Dynamic();
  fileStatus.clear();
  fileStatusSerial = 0;
}

void WeekEditorState::shutdownClass() { initClass(); }

BT_REFLECT(WeekEditorState, "editors.WeekEditorState") {
  c.factory([](Args args) { return make<WeekEditorState>(args.empty() ? Dynamic() : args[0]); });
  c.field("weekFile", &WeekEditorState::weekFile);
  c.staticField("weekFileName", &WeekEditorState::weekFileName);
  c.staticField("loadedWeek", &WeekEditorState::loadedWeek);
  c.method("reloadAllShit", &WeekEditorState::reloadAllShit);
  c.method("updateText", &WeekEditorState::updateText);
}
