/*
 * Shows a week's songs as a list and lets the selected song's icon and colour be changed, each
 * change going straight into the week record. create() builds the rows, then the Freeplay tab,
 * then calls changeSelection(), which fills the tab from the selected entry and ends in
 * updateBG(), the one place here that stores a colour. Typed icons and stepper clicks arrive
 * through getEvent(). Loading, saving and their status text are class-level state of
 * WeekEditorState, which update() polls.
 */
#include "source/editors/EditorTyping.h"
#include "source/editors/WeekEditorFreeplayState.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButton.h"
#include "platform/Clipboard.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/editors/WeekEditorState.h"
#include "source/input/Controls.h"
#include "source/objects/Alphabet.h"
#include "source/objects/HealthIcon.h"

namespace {

constexpr double kFreeplayUnselectedAlpha = 0.6;

// A colour channel as the steppers hold it: rounded half up, within 0..255.
int32_t channel(double value) {
  // NaN would pass through clamp, and turning it into an integer is undefined, so a value that is
  // not finite becomes 0 first.
  if (!std::isfinite(value)) return 0;
  // Clamped while still a double, so the cast is in range whatever was stored: 127.5 gives 128, -3
  // gives 0, 300 gives 255.
  return static_cast<int32_t>(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
}

// Channel `k` of an entry's colour; the default colour's where the entry
// has no number there (as the game's week reader fills a missing colour).
double colorChannel(const Dynamic& entry, int32_t k) {
  const Dynamic color = entry.at(2);
  // Each channel falls back by itself: a colour of [10, "x", 30] gives 10, the default green and
  // 30.
  const Dynamic value = color.isArray() ? color.at(k) : Dynamic();
  return value.isNumber() ? value.asNumber() : WeekEditorState::kDefaultColor[k];
}

// Haxe-style whole-number reading of one pasted piece: leading blanks, a
// sign and the digits that follow; anything else reads as 0.
int32_t pastedChannel(const std::string& piece) {
  size_t i = 0;
  while (i < piece.size() && (piece[i] == ' ' || (piece[i] >= 9 && piece[i] <= 13))) ++i;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
  int64_t value = 0;
  bool digits = false;
  for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
    digits = true;
    // The cap holds value * 10 far inside 64 bits however long the run of digits is; all that
    // matters later is that it stays above 255.
    value = std::min<int64_t>(value * 10 + (piece[i] - '0'), 1'000'000);
  }
  if (!digits) return 0;
  (void)negative;  // a negative number counts as its size
  // "-12px" gives 12 and "300" gives 255, both within what the steppers take.
  return static_cast<int32_t>(std::min<int64_t>(value, 255));
}

}  // namespace

WeekEditorFreeplayState::WeekEditorFreeplayState(Dynamic week) : MusicBeatState(nullptr, nullptr) {
  weekFile = week.isRecord() ? std::move(week) : WeekEditorState::newWeekRecord();
  WeekEditorState::keepListedSongs(weekFile);
}

WeekEditorFreeplayState::~WeekEditorFreeplayState() = default;

// Callers change the entry through the value returned here and never store it back, so it has to
// stay a handle on the record's own list; a copy would lose icon and colour edits.
Dynamic WeekEditorFreeplayState::selectedEntry() const {
  const Dynamic entry = weekFile.get("songs").at(curSelected);
  return entry.isArray() ? entry : Dynamic();
}

// changeSelection() writes to the steppers and the icon field, so addEditorBox(), which makes
// them, has to run before it.
void WeekEditorFreeplayState::create() {
  bg = make<FlxSprite>();
  if (Ref<FlxGraphic> image = Paths::image("menuDesat")) bg->loadGraphic(image);
  bg->set_antialiasing(ClientPrefs::globalAntialiasing);
  bg->set_color(0xFFFFFFFF);
  add(bg);

  grpSongs = make<FlxTypedGroup<Alphabet>>();
  add(grpSongs);
  for (int32_t i = 0; i < WeekEditorState::songCount(weekFile); ++i) {
    Ref<Alphabet> row = make<Alphabet>(0, 70 * i + 30, WeekEditorState::songName(weekFile, i), true, false);
    row->isMenuItem = true;
    row->targetY = i;
    grpSongs->add(row);
    Ref<HealthIcon> icon = make<HealthIcon>(WeekEditorState::songIcon(weekFile, i));
    icon->sprTracker = row;
    // Icons are kept in song order, one for each row: changeSelection() and getEvent() index this
    // list with curSelected.
    iconArray.push_back(icon);
    add(icon);
  }

  addEditorBox();
  changeSelection();
  MusicBeatState::create();
}

void WeekEditorFreeplayState::addEditorBox() {
  UI_box = make<FlxUITabMenu>(
      nullptr, std::nullopt,
      std::vector<Dynamic>{Dynamic::record({{"name", Dynamic("Freeplay")}, {"label", Dynamic("Freeplay")}})}, nullptr,
      true);
  UI_box->resize(250, 200);
  UI_box->set_x(FlxG::width - UI_box->get_width() - 100);
  UI_box->set_y(FlxG::height - UI_box->get_height() - 60);
  UI_box->scrollFactor->set(0, 0);
  addFreeplayUI();
  UI_box->set_selected_tab_id(std::string("Freeplay"));
  add(UI_box);

  Ref<FlxSprite> blackBlack = make<FlxSprite>(0, 670);
  blackBlack->makeGraphic(FlxG::width, 50, 0xFF000000);
  blackBlack->set_alpha(0.6);
  add(blackBlack);

  auto button = [this](const char* label, double shift, std::function<void()> click) {
    Ref<FlxButton> made = make<FlxButton>(0, 685, std::string(label), std::move(click));
    made->set_x((FlxG::width - made->get_width()) * 0.5 + shift);
    add(made);
  };
  button("Load Week", -120, [] { WeekEditorState::loadWeek(); });
  button("Story Mode", 0, [this] { MusicBeatState::switchState(make<WeekEditorState>(weekFile)); });
  button("Save Week", 120, [this] { WeekEditorState::saveWeek(weekFile); });

  fileStatusText = make<FlxText>(0, 645, FlxG::width, std::string(), 16);
  fileStatusText->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, std::string("center"),
                            FlxTextBorderStyle::OUTLINE, 0xFF000000);
  fileStatusText->scrollFactor->set(0, 0);
  add(fileStatusText);
  // Taking the current count as seen keeps a message from an earlier screen off this one.
  shownStatus_ = WeekEditorState::fileStatusSerial;
}

void WeekEditorFreeplayState::addFreeplayUI() {
  Ref<FlxUI> tab = make<FlxUI>(nullptr, nullptr);
  tab->name = std::string("Freeplay");

  auto stepper = [](double x, const char* name) {
    Ref<FlxUINumericStepper> made = make<FlxUINumericStepper>(x, 40, 20, 255, 0, 255, 0);
    made->name = std::string(name);
    return made;
  };
  bgColorStepperR = stepper(10, "freeplay_red");
  bgColorStepperG = stepper(80, "freeplay_green");
  bgColorStepperB = stepper(150, "freeplay_blue");

  copyButton =
      make<FlxButton>(10, bgColorStepperR->get_y() + 25, std::string("Copy Color"), [this] { copyColor(); });
  pasteButton =
      make<FlxButton>(140, copyButton->get_y(), std::string("Paste Color"), [this] { pasteColor(); });

  iconInputText = make<FlxUIInputText>(10, bgColorStepperR->get_y() + 70, 100, std::string(), 8);

  hideCheckbox = make<FlxUICheckBox>(10, iconInputText->get_y() + 30, FlxUICheckBox::Art(), FlxUICheckBox::Art(),
                                     std::string("Hide Week from Freeplay?"), 100);
  // The box is filled before its callback is attached, so showing the stored flag cannot write to
  // the record.
  hideCheckbox->set_checked(WeekEditorState::flagOf(weekFile, "hideFreeplay"));
  hideCheckbox->callback = [this] { weekFile.set("hideFreeplay", Dynamic(hideCheckbox->get_checked())); };

  for (Ref<FlxText> caption :
       {make<FlxText>(bgColorStepperR->get_x(), bgColorStepperR->get_y() - 18, 0,
                      std::string("Selected background Color R/G/B:")),
        make<FlxText>(iconInputText->get_x(), iconInputText->get_y() - 18, 0, std::string("Selected icon:"))}) {
    tab->add(caption);
  }
  tab->add(bgColorStepperR);
  tab->add(bgColorStepperG);
  tab->add(bgColorStepperB);
  tab->add(copyButton);
  tab->add(pasteButton);
  tab->add(iconInputText);
  tab->add(hideCheckbox);
  UI_box->addGroup(tab);
}

// Senders are told apart by object identity, not by name. Other events and other widgets are
// ignored; the checkbox and the buttons have their own callbacks.
void WeekEditorFreeplayState::getEvent(const std::string& name, const Dynamic& sender, const Dynamic&,
                                       const Ref<DynArray>&) {
  Object* from = sender.object();
  if (name == FlxUIInputText::CHANGE_EVENT && from == iconInputText.get()) {
    Dynamic entry = selectedEntry();
    // With no list entry selected the typed icon has nowhere to go and is dropped.
    if (!entry.isArray()) return;
    const std::string icon = iconInputText->get_text();
    entry.setAt(1, Dynamic(icon));
    if (curSelected >= 0 && static_cast<size_t>(curSelected) < iconArray.size())
      iconArray[static_cast<size_t>(curSelected)]->changeIcon(icon);
  } else if (name == FlxUINumericStepper::CHANGE_EVENT &&
             (from == bgColorStepperR.get() || from == bgColorStepperG.get() || from == bgColorStepperB.get())) {
    updateBG();
  }
}

// Moves the selection and refreshes what depends on it; a change of 0 just refreshes. Stepping
// past an end goes to the other end: with 3 songs, 2 + 1 gives 0 and 0 - 1 gives 2.
void WeekEditorFreeplayState::changeSelection(int32_t change) {
  if (FlxG::sound)
    if (Ref<platform::Sound> sound = Paths::sound("scrollMenu")) FlxG::sound->play(sound, 0.4);
  const int32_t count = WeekEditorState::songCount(weekFile);
  curSelected += change;
  // With no songs, moving up leaves -1 here (0 - 1, then count - 1), which is why the uses of
  // curSelected as an index below test for it.
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;

  for (const Ref<HealthIcon>& icon : iconArray) icon->set_alpha(kFreeplayUnselectedAlpha);
  if (curSelected >= 0 && static_cast<size_t>(curSelected) < iconArray.size())
    iconArray[static_cast<size_t>(curSelected)]->set_alpha(1);
  for (int32_t i = 0; i < grpSongs->slotCount(); ++i) {
    Alphabet* row = grpSongs->member(i);
    if (!row) continue;
    // Holds the row's distance from the selection: with song 2 selected, row 0 gets -2 and row 2
    // gets 0, which also marks it as the bright one.
    row->targetY = i - curSelected;
    row->set_alpha(row->targetY == 0 ? 1 : kFreeplayUnselectedAlpha);
  }

  const Dynamic entry = selectedEntry();
  BT_TRACE(entry.toString());
  iconInputText->set_text(WeekEditorState::songIcon(weekFile, curSelected));
  bgColorStepperR->set_value(channel(colorChannel(entry, 0)));
  bgColorStepperG->set_value(channel(colorChannel(entry, 1)));
  bgColorStepperB->set_value(channel(colorChannel(entry, 2)));
  // Selecting a song is enough to store a colour: a list entry gets the steppers' rounded values
  // back, with defaults where it had no number.
  updateBG();
}

void WeekEditorFreeplayState::updateBG() {
  const int32_t red = channel(bgColorStepperR->get_value());
  const int32_t green = channel(bgColorStepperG->get_value());
  const int32_t blue = channel(bgColorStepperB->get_value());
  Dynamic entry = selectedEntry();
  if (entry.isArray()) {
    // An entry with only a name gets an empty icon first, so that slot 1 holds text when the
    // colour goes into slot 2.
    if (entry.length() < 2) entry.setAt(1, Dynamic(std::string()));
    entry.setAt(2, Dynamic::array({Dynamic(red), Dynamic(green), Dynamic(blue)}));
  }
  // Packed as opaque ARGB: 255, 128, 0 gives 0xFFFF8000. The backdrop is tinted even when there is
  // no entry to store the colour in.
  bg->set_color(0xFF000000u + static_cast<uint32_t>(red) * 65536u + static_cast<uint32_t>(green) * 256u +
                static_cast<uint32_t>(blue));
}

void WeekEditorFreeplayState::copyColor() {
  // Read back from the backdrop, so the text is the colour on screen; the masks drop the alpha,
  // and 0xFFFF8000 becomes "255,128,0".
  const uint32_t color = bg->get_color();
  platform::Clipboard::setText(std::to_string((color >> 16) & 0xFF) + "," + std::to_string((color >> 8) & 0xFF) + "," +
                               std::to_string(color & 0xFF));
}

std::vector<int32_t> WeekEditorFreeplayState::channelsOfText(const std::string& text) {
  const std::string whole = WeekEditorState::trimmed(text);
  std::vector<int32_t> channels;
  size_t start = 0;
  // The last piece has no comma after it and ends the loop, so n commas give n + 1 pieces, empty
  // ones included: ",," gives 0, 0, 0.
  for (;;) {
    const size_t comma = whole.find(',', start);
    channels.push_back(pastedChannel(whole.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (channels.size() < 3) channels.clear();
  return channels;
}

void WeekEditorFreeplayState::pasteColor() {
  const std::string text = platform::Clipboard::text();
  if (text.empty()) return;
  const std::vector<int32_t> channels = channelsOfText(text);
  if (channels.size() < 3) return;
  bgColorStepperR->set_value(channels[0]);
  bgColorStepperG->set_value(channels[1]);
  bgColorStepperB->set_value(channels[2]);
  updateBG();
}

void WeekEditorFreeplayState::update(double elapsed) {
  // A loaded week replaces the whole screen, since rows and icons are built in create() alone.
  if (WeekEditorState::loadedWeek.isRecord()) {
    MusicBeatState::update(elapsed);
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    // The shared slot is emptied before the switch; left filled, the new view would find the week
    // there and switch again.
    const Dynamic loaded = WeekEditorState::loadedWeek;
    WeekEditorState::loadedWeek = Dynamic();
    MusicBeatState::switchState(make<WeekEditorFreeplayState>(loaded));
    return;
  }
  // While the icon is typed, the list keys and Escape are not read, so a letter bound to up or
  // down cannot move the selection.
  if (iconInputText->get_hasFocus()) {
    if (FlxG::sound) {
      editor_typing::silenceVolumeKeys();
    }
    if (FlxG::keys && FlxG::keys->checkStatus(FlxKey::ENTER, FlxInputState::JUST_PRESSED))
      iconInputText->set_hasFocus(false);
  } else {
    if (FlxG::sound) {
      editor_typing::restoreVolumeKeys();
    }
    if (FlxG::keys && FlxG::keys->checkStatus(FlxKey::ESCAPE, FlxInputState::JUST_PRESSED)) {
      WeekEditorState::dropDialog();
      MasterEditorMenu::backFromEditor();
    }
    Controls& controls = get_controls();
    if (controls.get_UI_UP_P()) changeSelection(-1);
    if (controls.get_UI_DOWN_P()) changeSelection(1);
  }
  if (fileStatusText && shownStatus_ != WeekEditorState::fileStatusSerial) {
    shownStatus_ = WeekEditorState::fileStatusSerial;
    fileStatusText->set_text(WeekEditorState::fileStatus);
  }
  MusicBeatState::update(elapsed);
}

void WeekEditorFreeplayState::destroy() {
  iconArray.clear();
  MusicBeatState::destroy();
}

BT_REFLECT(WeekEditorFreeplayState, "editors.WeekEditorFreeplayState") {
  c.factory([](Args args) { return make<WeekEditorFreeplayState>(args.empty() ? Dynamic() : args[0]); });
  c.field("weekFile", &WeekEditorFreeplayState::weekFile);
  c.field("curSelected", &WeekEditorFreeplayState::curSelected);
  c.method("changeSelection", &WeekEditorFreeplayState::changeSelection, defaults(0));
  c.method("updateBG", &WeekEditorFreeplayState::updateBG);
}
