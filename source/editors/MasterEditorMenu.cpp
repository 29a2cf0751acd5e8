/*
 * Shows a list of editors above a mod folder bar and turns key presses into a change of screen.
 * `create` builds one row for each entry of `options`, then runs both change functions with 0 so
 * that bar and selection start out settled. `update` reads the keys and places the rows around
 * `curSelected`. Accept passes the selected label to `openEditor`, which finds it in `kEditors`,
 * has `makeEditor` build the screen and switches to it. A failure there comes back as false and
 * leaves the keys working; success sets `leaving_`. `initClass` has to run before the screen
 * directory can lead here.
 */
#include "source/editors/MasterEditorMenu.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/WeekData.h"
#include "source/editors/ChartingState.h"
#include "source/editors/WeekEditorState.h"
#include "source/input/Controls.h"
#include "source/objects/Alphabet.h"
#include "source/play/LoadingState.h"
#include "source/play/PlayState.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/MenuPreview.h"
#include "source/screens/ScreenDirectory.h"

namespace {

constexpr double kRowTop = 30, kRowSpacing = 70;
// The widest row that shows whole on screen two places below the selection
// (the list indents each row by its distance from the selected one).
constexpr double kMaxRowWidth = 1120;
constexpr int32_t kBarHeight = 42;
constexpr double kUnselectedAlpha = 0.6;
constexpr double kScrollVolume = 0.4;
constexpr uint32_t kBackdropTint = 0xFF353535;

// How an entry's editor is made: its class, the arguments its factory
// takes, and whether the switch goes through the loading step.
struct EditorEntry {
  const char* label;
  const char* className;
  bool throughLoading;
};

// Labels are compared letter for letter with the entries of `options`, so a renamed or added
// editor needs the same text in both lists. The class names are also the keys `makeEditor` looks
// up.
const EditorEntry kEditors[] = {
    {"Week Editor", "editors.WeekEditorState", false},
    {"Menu Character Editor", "editors.MenuCharacterEditorState", false},
    {"Dialogue Editor", "editors.DialogueEditorState", true},
    {"Dialogue Portrait Editor", "editors.DialogueCharacterEditorState", true},
    {"Character Editor", "editors.CharacterEditorState", true},
    {"Chart Editor", "editors.ChartingState", true},
};

// The character editor opens on the default character and goes back to
// this menu (not to a song) when it is left.
std::vector<Dynamic> editorArguments(const std::string& label) {
  if (label == "Character Editor") return {Dynamic(std::string("bf")), Dynamic(false)};
  return {};
}

// Returns the new screen, or null with the cause in `why`, which is left untouched on success. Two
// editors are constructed directly and need no registered class; the others are found by name at
// run time.
Ref<FlxState> makeEditor(const EditorEntry& entry, std::string& why) {
  // `className` is a plain character pointer, so comparing it without the view would compare
  // addresses instead of text.
  if (std::string_view(entry.className) == "editors.ChartingState") return make<ChartingState>();
  if (std::string_view(entry.className) == "editors.WeekEditorState") return make<WeekEditorState>();
  // Asked before anything is created, so that a missing class gets its own wording in the trace.
  if (!Reflect::resolveClass(entry.className)) {
    why = "not part of this program";
    return nullptr;
  }
  try {
    const std::vector<Dynamic> arguments = editorArguments(entry.label);
    // The factory may return any kind of object; the cast gives null when it is not an `FlxState`.
    Ref<FlxState> editor = refCast<FlxState>(Reflect::createInstance(entry.className, arguments));
    if (!editor) why = "its class is not a screen";
    return editor;
  } catch (const std::exception& e) {
    // A factory that throws, for instance over its arguments, ends as a null result here, so the
    // exception does not reach the frame loop.
    why = e.what();
    return nullptr;
  }
}

// Does nothing without a sound front end, or when the lookup finds no sound.
void playScroll() {
  if (FlxG::sound)
    if (Ref<platform::Sound> sound = Paths::sound("scrollMenu")) FlxG::sound->play(sound, kScrollVolume);
}

std::string upperCase(std::string text) {
  // The lambda takes an unsigned char because `std::toupper` is undefined for negative values,
  // which bytes above 127 become where char is signed. The text is changed byte by byte.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

MasterEditorMenu::MasterEditorMenu(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {}

MasterEditorMenu::~MasterEditorMenu() = default;

void MasterEditorMenu::create() {
  if (FlxG::camera) FlxG::camera->bgColor = 0xFF000000;
  DiscordClient::changePresence("Editors Main Menu", std::nullopt);

  Ref<FlxSprite> bg = make<FlxSprite>();
  if (Ref<FlxGraphic> image = Paths::image("menuDesat")) bg->loadGraphic(image);
  bg->scrollFactor->set(0, 0);
  // Tinting multiplies the picture's colours: 0x35 is 53 of 255, so about a fifth of the
  // brightness is left.
  bg->set_color(kBackdropTint);
  add(bg);

  grpTexts = make<FlxTypedGroup<Alphabet>>();
  add(grpTexts);
  for (size_t i = 0; i < options.size(); ++i) {
    // Rows start at 30 and are 70 apart, so the sixth (i = 5) starts at 30 + 350 = 380.
    const double y = kRowTop + kRowSpacing * static_cast<double>(i);
    Ref<Alphabet> row = make<Alphabet>(0, y, options[i], true, false);
    // A row too wide to show whole where the list puts it is drawn smaller.
    if (row->get_width() > kMaxRowWidth) {
      // A row 1400 wide gets the size 1120 / 1400 = 0.8. The size is a constructor argument, so
      // the measured row is thrown away and a second one is built.
      const double size = kMaxRowWidth / row->get_width();
      row->destroy();
      row = make<Alphabet>(0, y, options[i], true, false, 0.05, size);
    }
    row->isMenuItem = true;
    row->targetY = static_cast<double>(i);
    grpTexts->add(row);
  }

  // The lower texts hang on the bar: on a screen 720 high it starts at 678, the folder name at 682
  // and the unavailable message at 638.
  Ref<FlxSprite> bar = make<FlxSprite>(0, FlxG::height - kBarHeight);
  bar->makeGraphic(FlxG::width, kBarHeight, 0xFF000000);
  bar->set_alpha(0.6);
  add(bar);

  directoryTxt = make<FlxText>(bar->get_x(), bar->get_y() + 4, FlxG::width, std::string(), 32);
  directoryTxt->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("center"));
  directoryTxt->scrollFactor->set(0, 0);
  add(directoryTxt);

  unavailableTxt = make<FlxText>(0, bar->get_y() - 40, FlxG::width, std::string(), 24);
  unavailableTxt->setFormat(Paths::font("vcr.ttf"), 24, 0xFFFF6666, std::string("center"),
                            FlxTextBorderStyle::OUTLINE, 0xFF000000);
  unavailableTxt->scrollFactor->set(0, 0);
  unavailableTxt->set_visible(false);
  add(unavailableTxt);

  // The folders are appended behind the empty entry the header puts at position 0, so the list is
  // not empty even without mods.
  for (const std::string& folder : Paths::getModDirectories()) directories.emplace_back(folder);
  // The folder sought is wrapped in an optional, which never equals the empty entry at position 0.
  // When it is not in the list, `curDirectory` stays at 0.
  const auto found = std::find(directories.begin(), directories.end(), std::optional(Paths::currentModDirectory));
  if (found != directories.end()) curDirectory = static_cast<int32_t>(found - directories.begin());

  // A step of 0 moves nothing but applies the folder and writes the bar text. It needs
  // `directories`, `curDirectory` and `directoryTxt` to be ready, so it comes after them.
  changeDirectory(0);
  changeSelection(0);
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  MusicBeatState::create();
}

void MasterEditorMenu::update(double elapsed) {
  if (!leaving_) {
    Controls& controls = get_controls();
    if (controls.get_UI_UP_P()) changeSelection(-1);
    if (controls.get_UI_DOWN_P()) changeSelection(1);
    if (controls.get_UI_LEFT_P()) changeDirectory(-1);
    if (controls.get_UI_RIGHT_P()) changeDirectory(1);
    if (controls.get_BACK()) {
      leaving_ = true;
      ScreenDirectory::switchTo(ScreenId::MainMenu);
    }
    // `leaving_` is tested again because Back may have set it a few lines above; with both keys in
    // one frame, Back wins. When `openEditor` fails, the flag stays false and the user can choose
    // again.
    if (!leaving_ && controls.get_ACCEPT() && openEditor(options[static_cast<size_t>(curSelected)])) {
      leaving_ = true;
      if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->set_volume(0);
      MenuPreview::destroyFreeplayVocals();
    }
  }

  for (int32_t k = 0; k < grpTexts->slotCount(); ++k) {
    Alphabet* row = grpTexts->member(k);
    if (!row) continue;
    // The selected row gets 0 and the others their signed distance: with row 2 selected, row 0
    // gets -2 and row 5 gets 3. This runs before the base update, so the base works with this
    // frame's selection.
    row->targetY = k - curSelected;
    row->set_alpha(row->targetY == 0 ? 1 : kUnselectedAlpha);
  }
  MusicBeatState::update(elapsed);
}

void MasterEditorMenu::destroy() {
  // The change functions test the text pointers for null, so a call after this point skips the
  // texts.
  grpTexts = nullptr;
  directoryTxt = nullptr;
  unavailableTxt = nullptr;
  MusicBeatState::destroy();
}

void MasterEditorMenu::changeSelection(int32_t change) {
  playScroll();
  // The sum is made in 64 bits because `change` can also come from a caller by reflection, and a
  // large value could overflow 32 bits. The result is used as an index into `options`.
  curSelected = CoolUtil::wrapSelection(int64_t(curSelected) + change, static_cast<int32_t>(options.size()));
  // The message speaks of the entry tried last, so it goes as soon as the selection is moved.
  if (unavailableTxt) unavailableTxt->set_visible(false);
}

void MasterEditorMenu::changeDirectory(int32_t change) {
  playScroll();
  curDirectory = CoolUtil::wrapSelection(int64_t(curDirectory) + change, static_cast<int32_t>(directories.size()));

  // Runs before the chosen folder is stored, so that the choice has the last word. For position 0
  // nothing is stored below, and `currentModDirectory` stays as this call leaves it.
  WeekData::setDirectoryFromWeek();
  std::string bar = "< No Mod Directory Loaded >";
  const std::optional<std::string>& folder = directories[static_cast<size_t>(curDirectory)];
  if (folder && !folder->empty()) {
    Paths::currentModDirectory = *folder;
    bar = "< Loaded Mod Directory: " + *folder + " >";
  }
  if (directoryTxt) directoryTxt->set_text(upperCase(bar));
}

bool MasterEditorMenu::openEditor(const std::string& entry) {
  const auto it = std::find_if(std::begin(kEditors), std::end(kEditors),
                               [&](const EditorEntry& e) { return entry == e.label; });
  // A label without a table row gives false, with neither a trace line nor a message on screen.
  if (it == std::end(kEditors)) return false;
  std::string why;
  Ref<FlxState> editor = makeEditor(*it, why);
  if (!editor) {
    // The cause goes to the trace alone; the screen text names just the editor.
    BT_TRACE("MasterEditorMenu: the " + entry + " cannot be opened: " + why);
    if (unavailableTxt) {
      unavailableTxt->set_text("The " + entry + " is not available yet");
      unavailableTxt->set_visible(true);
    }
    return false;
  }
  // For entries marked `throughLoading` the next state is whatever `getNextState` returns for the
  // editor, otherwise the editor itself.
  MusicBeatState::switchState(it->throughLoading ? LoadingState::getNextState(editor, false) : editor);
  return true;
}

void MasterEditorMenu::backFromEditor() {
  // Leaving an editor for this menu ends a chart test begun from a song.
  PlayState::chartingMode = false;
  ScreenDirectory::switchTo(ScreenId::EditorMenu);
  // When the music file is not found, `playMusic` is not called.
  if (FlxG::sound)
    if (Ref<platform::Sound> music = Paths::music("ombrivo")) FlxG::sound->playMusic(music, 1, true);
}

void MasterEditorMenu::initClass() {
  // The directory holds a way to make the menu, not a menu: each visit constructs a new one, so
  // `curSelected` starts at 0 again.
  ScreenDirectory::set(ScreenId::EditorMenu, [] { return Ref<FlxState>(make<MasterEditorMenu>()); });
}

void MasterEditorMenu::shutdownClass() { ScreenDirectory::set(ScreenId::EditorMenu, nullptr); }

BT_REFLECT(MasterEditorMenu, "editors.MasterEditorMenu") {
  c.factory([](Args) { return make<MasterEditorMenu>(); });
  c.field("options", &MasterEditorMenu::options);
  c.field("grpTexts", &MasterEditorMenu::grpTexts);
  c.field("curSelected", &MasterEditorMenu::curSelected);
  c.field("curDirectory", &MasterEditorMenu::curDirectory);
  c.field("directoryTxt", &MasterEditorMenu::directoryTxt);
  // A member pointer carries no default arguments, so the 0 from the header is repeated here for
  // calls by name.
  c.method("changeSelection", &MasterEditorMenu::changeSelection, defaults(0));
  c.method("changeDirectory", &MasterEditorMenu::changeDirectory, defaults(0));
}
