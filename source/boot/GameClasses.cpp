#include "source/boot/GameClasses.h"

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FrameFill.h"
#include "source/animateatlas/AtlasFrameMaker.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/FPS.h"
#include "source/boot/Main.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/CoolUtil.h"
#include "source/core/GameVersion.h"
#include "source/core/Paths.h"
#include "source/data/Achievements.h"
#include "source/data/Highscore.h"
#include "source/data/StageData.h"
#include "source/data/WeekData.h"
#include "source/input/PlayerSettings.h"
#include "source/menus/FlashingState.h"
#include "source/editors/CharacterEditorState.h"
#include "source/editors/ChartingState.h"
#include "source/editors/EditorPlayState.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/editors/WeekEditorState.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/OutdatedState.h"
#include "source/menus/StoryMenuState.h"
#include "source/menus/TitleState.h"
#include "source/objects/Alphabet.h"
#include "source/objects/Character.h"
#include "source/objects/DebugLuaText.h"
#include "source/options/ControlsSubState.h"
#include "source/options/GameplayChangersSubstate.h"
#include "source/options/NotesSubState.h"
#include "source/options/OptionsState.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteTypes.h"
#include "source/play/overlays/GameOverSubstate.h"
#include "source/play/overlays/PauseSubState.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/CustomFadeTransition.h"
#include "source/screens/MenuPreview.h"
#include "source/script/TavrelLua.h"
#include "source/vlc/FlxVideo.h"

namespace {

void initMain() {
  ClientPrefs::showFPSHook = [](bool shown) {
    if (Main::fpsVar) Main::fpsVar->setVisible(shown);
  };
  // The song's debug lines start below the frame-rate box while it shows.
  DebugLuaText::frameRateBox = []() -> std::optional<platform::Rectangle> {
    if (!Main::fpsVar || !Main::fpsVar->visible()) return std::nullopt;
    return Main::fpsVar->getBounds(FlxG::game.get());
  };
}

void shutdownMain() {
  ClientPrefs::showFPSHook = nullptr;
  DebugLuaText::frameRateBox = nullptr;
  Main::fpsVar = nullptr;
  Main::defaultInitialState = nullptr;
  Main::defaultGameTimer = nullptr;
}

void shutdownFPS() { FPS::memoryQuery = nullptr; }

// A refused animation atlas is also shown on the running song's debug list.
void initAtlasFrameMaker() {
  AtlasFrameMaker::songDebugLine = [](const std::string& line) {
    if (PlayState* song = PlayState::current()) song->addTextToDebug(line);
  };
}

// What a frame may fill, on every screen (menus and editors too: a chart's
// events or a mod's pictures are drawn there as well), in screens of the
// window; a cut is also shown on the song screen's debug list. Measured by
// FrameFillSongTest (the fullest frame; filter passes are not sprites and
// are not counted): the built-in songs on their stages fill from 6.1
// screens (the plain stage) to 18.1 (obby-dash on obby; static-signal on tv
// 12.1, tower-climb 11.7, hollow-strings 10.0), the menus and editors at
// most 1.8 (the chart editor on the densest chart). A layer that covers the
// view fills one screen at any size or zoom, so a mod's stage of 20
// full-view layers (backgrounds and overlays) fills 20.
// The whole frame: over two and a half times the busiest built-in frame,
// and room for content's share beside it (18.1 + 24 < 48). The song's notes
// a script scales over the view are cut at it: 48 screens, not one a note.
constexpr int64_t kFrameScreens = 48;
// What content made (script sprites and texts, an editor's labels of a
// file's values): a mod's stage of 20 full-view layers and four screens of
// its scripts' other pieces; the other half of the frame keeps room for the
// screen's own objects. Hundreds of screens of script sprites are cut.
constexpr int64_t kContentScreens = 24;

void initFrameFill() {
  FrameFill::setScreens(kFrameScreens, kContentScreens);
  FrameFill::onCut = [](const std::string& line) {
    if (PlayState* song = PlayState::current()) song->addTextToDebug(line);
  };
}

// The libraries and folders of the last start-up.
void shutdownManifests() {
  ManifestResources::preloadLibraries.clear();
  ManifestResources::preloadLibraryNames.clear();
  ManifestResources::rootPath.reset();
  ManifestResources::contentRoot.clear();
}

const ClassSetup kGameClasses[] = {
    {"Achievements", &Achievements::initClass, &Achievements::shutdownClass},
    {"ClientPrefs", &ClientPrefs::initClass, &ClientPrefs::shutdownClass},
    {"PlayerSettings", &PlayerSettings::initClass, &PlayerSettings::shutdownClass},
    {"Conductor", &Conductor::initClass, &Conductor::shutdownClass},
    {"StageData", &StageData::initClass, &StageData::shutdownClass},
    {"Paths", &Paths::initClass, &Paths::shutdownClass},
    {"CoolUtil", &CoolUtil::initClass, &CoolUtil::shutdownClass},
    {"ManifestResources", nullptr, &shutdownManifests},
    {"Main", &initMain, &shutdownMain},
    {"FPS", nullptr, &shutdownFPS},
    {"Highscore", &Highscore::initClass, &Highscore::shutdownClass},
    {"WeekData", &WeekData::initClass, &WeekData::shutdownClass},
    {"CustomFadeTransition", nullptr, &CustomFadeTransition::shutdownClass},
    {"Alphabet", nullptr, &Alphabet::shutdownClass},
    {"AtlasFrameMaker", &initAtlasFrameMaker, &AtlasFrameMaker::shutdownClass},
    {"FrameFill", &initFrameFill, &FrameFill::shutdownClass},
    {"Character", &Character::initClass, &Character::shutdownClass},
    {"Note", &Note::initClass, &Note::initClass},
    {"TavrelLua", &TavrelLua::initClass, &TavrelLua::shutdownClass},
    {"NoteTypes", &NoteTypes::initClass, &NoteTypes::initClass},
    {"PauseSubState", &PauseSubState::initClass, &PauseSubState::shutdownClass},
    {"StoryMenuState", &StoryMenuState::initClass, &StoryMenuState::shutdownClass},
    {"DiscordClient", nullptr, &DiscordClient::shutdownClass},
    {"TitleState", &TitleState::initClass, &TitleState::shutdownClass},
    {"FlashingState", &FlashingState::initClass, &FlashingState::shutdownClass},
    {"OutdatedState", &OutdatedState::initClass, &OutdatedState::shutdownClass},
    {"PlayState", &PlayState::initClass, &PlayState::shutdownClass},
    {"GameOverSubstate", &GameOverSubstate::initClass, &GameOverSubstate::shutdownClass},
    {"MenuPreview", nullptr, &MenuPreview::destroyFreeplayVocals},
    {"FreeplayState", &FreeplayState::initClass, &FreeplayState::shutdownClass},
    {"GameVersion", &GameVersion::initClass, &GameVersion::initClass},
    {"MainMenuState", &MainMenuState::initClass, &MainMenuState::shutdownClass},
    {"OptionsState", &OptionsState::initClass, &OptionsState::shutdownClass},
    {"ControlsSubState", &ControlsSubState::initClass, &ControlsSubState::shutdownClass},
    {"NotesSubState", &NotesSubState::initClass, &NotesSubState::shutdownClass},
    {"GameplayChangersSubstate", &GameplayChangersSubstate::initClass, &GameplayChangersSubstate::shutdownClass},
    {"ChartingState", &ChartingState::initClass, &ChartingState::shutdownClass},
    {"EditorPlayState", nullptr, &EditorPlayState::shutdownClass},
    {"CharacterEditorState", &CharacterEditorState::initClass, &CharacterEditorState::shutdownClass},
    {"MasterEditorMenu", &MasterEditorMenu::initClass, &MasterEditorMenu::shutdownClass},
    {"WeekEditorState", &WeekEditorState::initClass, &WeekEditorState::shutdownClass},
    {"FlxVideo", &FlxVideo::reset, &FlxVideo::reset},
};

}  // namespace

std::span<const ClassSetup> gameClasses() { return kGameClasses; }
