/*
 * Gathers the set-up and shutdown functions of the game's classes into one static table and hands
 * it out as a span. Classes whose static state needs no set-up have a null first function, and
 * small local functions do the clearing for those that are reset here. The functions are only
 * listed, not called.
 */
#include "source/GameClasses.h"

#include "source/Achievements.h"
#include "source/ApplicationMain.h"
#include "source/Alphabet.h"
#include "source/Character.h"
#include "source/ClientPrefs.h"
#include "source/Conductor.h"
#include "source/CoolUtil.h"
#include "source/CustomFadeTransition.h"
#include "source/DiscordClient.h"
#include "source/FPS.h"
#include "source/FlashingState.h"
#include "source/FreeplayState.h"
#include "source/GameOverSubstate.h"
#include "source/Highscore.h"
#include "source/Main.h"
#include "source/MainMenuState.h"
#include "source/Note.h"
#include "source/OutdatedState.h"
#include "source/Paths.h"
#include "source/PauseSubState.h"
#include "source/PlayState.h"
#include "source/PlayerSettings.h"
#include "source/StageData.h"
#include "source/StoryMenuState.h"
#include "source/TavrelLua.h"
#include "source/TitleState.h"
#include "source/WeekData.h"
#include "source/editors/ChartingState.h"

namespace {

// Puts the statics named here back to null, so nothing set by one run is still found by the next.
void shutdownMain() {
  Main::fpsVar = nullptr;
  Main::defaultInitialState = nullptr;
  Main::defaultGameTimer = nullptr;
}

// With the hook null again, FPS::residentBytes goes back to reading the process's own figure.
void shutdownFPS() { FPS::memoryQuery = nullptr; }

// The libraries and folders of the last start-up.
void shutdownManifests() {
  ManifestResources::preloadLibraries.clear();
  ManifestResources::preloadLibraryNames.clear();
  ManifestResources::rootPath.reset();
  ManifestResources::contentRoot.clear();
}

// Each row holds a name, a set-up function and a shutdown function. Code that walks the table must
// test the set-up pointer, which is null in rows such as "FPS" and "Alphabet"; every row has a
// shutdown function. "Note" and "ChartingState" name initClass twice, so shutting them down runs
// their set-up again instead of a separate clean-up. A class that gains static state needs a row
// here to be reset along with the others.
const ClassSetup kGameClasses[] = {
    {"Achievements", &Achievements::initClass, &Achievements::shutdownClass},
    {"ClientPrefs", &ClientPrefs::initClass, &ClientPrefs::shutdownClass},
    {"PlayerSettings", &PlayerSettings::initClass, &PlayerSettings::shutdownClass},
    {"Conductor", &Conductor::initClass, &Conductor::shutdownClass},
    {"StageData", &StageData::initClass, &StageData::shutdownClass},
    {"Paths", &Paths::initClass, &Paths::shutdownClass},
    {"CoolUtil", &CoolUtil::initClass, &CoolUtil::shutdownClass},
    {"ManifestResources", nullptr, &shutdownManifests},
    {"Main", nullptr, &shutdownMain},
    {"FPS", nullptr, &shutdownFPS},
    {"Highscore", &Highscore::initClass, &Highscore::shutdownClass},
    {"WeekData", &WeekData::initClass, &WeekData::shutdownClass},
    {"CustomFadeTransition", nullptr, &CustomFadeTransition::shutdownClass},
    {"Alphabet", nullptr, &Alphabet::shutdownClass},
    {"Character", &Character::initClass, &Character::shutdownClass},
    {"Note", &Note::initClass, &Note::initClass},
    {"TavrelLua", &TavrelLua::initClass, &TavrelLua::shutdownClass},
    {"ChartingState", &ChartingState::initClass, &ChartingState::initClass},
    {"PauseSubState", &PauseSubState::initClass, &PauseSubState::shutdownClass},
    {"StoryMenuState", &StoryMenuState::initClass, &StoryMenuState::shutdownClass},
    {"DiscordClient", nullptr, &DiscordClient::shutdownClass},
    {"TitleState", &TitleState::initClass, &TitleState::shutdownClass},
    {"FlashingState", &FlashingState::initClass, &FlashingState::shutdownClass},
    {"OutdatedState", &OutdatedState::initClass, &OutdatedState::shutdownClass},
    {"PlayState", &PlayState::initClass, &PlayState::shutdownClass},
    {"GameOverSubstate", &GameOverSubstate::initClass, &GameOverSubstate::shutdownClass},
    {"FreeplayState", &FreeplayState::initClass, &FreeplayState::shutdownClass},
    {"MainMenuState", &MainMenuState::initClass, &MainMenuState::shutdownClass},
};

}  // namespace

// The span views the static array without copying it, so it stays valid for the whole run and
// keeps the row order.
std::span<const ClassSetup> gameClasses() { return kGameClasses; }
