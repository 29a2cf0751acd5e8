/*
 * Boots the game and takes it down again. main() drives the sequence: the configuration fixes the
 * content paths, fonts and library list, the window opens, the queued asset libraries load, the
 * main sprite starts, and the application loop runs until it returns an exit code. The static
 * fields of ManifestResources carry the results of init() to the later steps, so init() has to run
 * first. Separate helpers check a song named at startup and build the screen that plays it, and
 * derive a clock from the rendered frame count.
 */
#include "source/boot/ApplicationMain.h"

#include <cstdio>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "platform/Assets.h"
#include "platform/Event.h"
#include "platform/Font.h"
#include "platform/Lib.h"
#include "platform/Stage.h"
#include "platform/StopSignals.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "source/boot/Main.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/Song.h"
#include "source/data/WeekData.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PlayState.h"
#include "source/vlc/FlxVideo.h"

std::vector<Ref<platform::AssetLibrary>> ManifestResources::preloadLibraries;
std::vector<std::string> ManifestResources::preloadLibraryNames;
std::optional<std::string> ManifestResources::rootPath;
std::string ManifestResources::contentRoot;

namespace {

// Names of the engine's own fonts in the text layer's table.
constexpr const char* kEngineFonts[] = {"Nokia Cellphone FC Small", "Monsterrat"};

// A missing field and an explicit null both give nothing silently; any other value that is not a
// text is reported and then treated as missing.
std::optional<std::string> textField(const Dynamic& config, const char* name) {
  if (!config.isRecord() || !config.has(name)) return std::nullopt;
  const Dynamic v = config.get(name);
  if (v.isString()) return v.asString();
  if (!v.isNull()) BT_TRACE(std::string("ApplicationMain: the configuration's \"") + name + "\" is not a text; ignored");
  return std::nullopt;
}

// The main sprite among the root display object's children, or null.
const Main* mainOnRoot() {
  const platform::Sprite* root = platform::Lib::current();
  if (!root) return nullptr;
  for (size_t i = 0; i < root->childCount(); ++i)
    if (const auto* main = dynamic_cast<const Main*>(root->childAtIndex(i))) return main;
  return nullptr;
}

}  // namespace

const std::vector<std::string>& ManifestResources::libraryNames() {
  static const std::vector<std::string> names = {"videos", "songs", "shared", "default"};
  return names;
}

const std::vector<std::string>& ManifestResources::gameFontFiles() {
  static const std::vector<std::string> files = {
      "arial.ttf",  "Arimo-Bold.ttf", "Arimo-Regular.ttf",      "FingerPaint-Regular.ttf", "gotham.ttf",
      "micross.ttf", "pixel.otf",     "SourceSansPro-Bold.ttf", "SourceSansPro-Light.ttf", "tahoma.ttf",
      "tahoma bold.ttf", "vcr.ttf"};
  return files;
}

// Clears the two lists first, so a repeated call does not add the libraries twice. Content paths
// are set before fonts are looked up, and every library path is set before any library is asked
// for.
void ManifestResources::init(const Dynamic& config) {
  preloadLibraries.clear();
  preloadLibraryNames.clear();
  rootPath = textField(config, "rootPath");
  // The manifest path is made by plain joining, so a configured root needs its own trailing
  // separator: "./" gives "./manifest/songs.json".
  if (!rootPath) rootPath = "./";
  pointAtContent(config);

  registerFonts();

  for (const std::string& name : libraryNames())
    platform::Assets::setLibraryPath(name, *rootPath + "manifest/" + name + ".json", contentRoot);
  // Sorts the libraries into those already available and those still to be loaded; loadLibraries()
  // works through the second list.
  for (const std::string& name : libraryNames()) {
    if (Ref<platform::AssetLibrary> library = platform::Assets::getLibrary(name)) preloadLibraries.push_back(library);
    else preloadLibraryNames.push_back(name);
  }
}

void ManifestResources::pointAtContent(const Dynamic& config) {
  contentRoot = textField(config, "contentRoot").value_or("");
  // An empty content root is passed on as an empty folder instead of being joined, so "assets"
  // then has no separate location.
  platform::ContentPath::setGameFolder("assets", contentRoot.empty() ? "" : platform::FileSystem::join(contentRoot, "assets"));
}

void ManifestResources::registerFonts() {
  for (const std::string& file : gameFontFiles()) {
    const std::string path = "assets/fonts/" + file;
    // A font whose path Paths::confine does not resolve is skipped without a message, and the rest
    // still register.
    if (std::optional<std::string> onDisk = Paths::confine(path))
      platform::Font::registerFont(platform::Font::fromFile(*onDisk));
  }
  for (const char* name : kEngineFonts) platform::Font::registerFont(platform::Font::fromTable(name));
}

// Builds the attributes in three passes: the defaults, then the configuration, then the start
// options. The last pass runs over the result of the others, so what it sets wins.
platform::WindowAttributes ApplicationMain::windowAttributes(const Dynamic& config,
                                                             const platform::StartOptions& options) {
  platform::WindowAttributes attrs;
  attrs.width = 1280;
  attrs.height = 720;
  attrs.title = kProductName;
  attrs.resizable = true;
  attrs.fullscreen = false;
  attrs.borderless = false;
  attrs.hidden = false;
  attrs.alwaysOnTop = false;
  attrs.vsync = false;
  attrs.antialiasing = 0;
  attrs.background = 0x000000;
  if (config.isRecord()) {
    // Each field that names a window or context attribute overrides it;
    // others are ignored, and a value of the wrong type is refused.
    for (const std::string& key : config.keys()) {
      const Dynamic v = config.get(key);
      auto flag = [&](bool& field) {
        if (v.isBool()) field = v.boolValue();
        else BT_TRACE("ApplicationMain: the configuration's \"" + key + "\" is not true or false; ignored");
      };
      // Out-of-range numbers are refused, not clamped: a width of 20000 is reported and leaves
      // 1280 in place.
      auto whole = [&](int& field, int min, int max) {
        if (v.isInt() && v.intValue() >= min && v.intValue() <= max) field = v.intValue();
        else BT_TRACE("ApplicationMain: the configuration's \"" + key + "\" is not a whole number from " +
                      std::to_string(min) + " to " + std::to_string(max) + "; ignored");
      };
      if (key == "width") whole(attrs.width, 1, 16384);
      else if (key == "height") whole(attrs.height, 1, 16384);
      else if (key == "title") {
        if (v.isString()) attrs.title = v.asString();
        else BT_TRACE("ApplicationMain: the configuration's \"title\" is not a text; ignored");
      }
      else if (key == "resizable") flag(attrs.resizable);
      else if (key == "fullscreen") flag(attrs.fullscreen);
      else if (key == "borderless") flag(attrs.borderless);
      else if (key == "hidden") flag(attrs.hidden);
      else if (key == "alwaysOnTop") flag(attrs.alwaysOnTop);
      else if (key == "vsync") flag(attrs.vsync);
      else if (key == "antialiasing") whole(attrs.antialiasing, 0, 16);
    }
  }
  options.applyTo(attrs);
  return attrs;
}

// Stops at the first library that throws an Error. The false result makes create() return null,
// which main() turns into exit code 1.
bool ApplicationMain::loadLibraries() {
  for (const std::string& name : ManifestResources::preloadLibraryNames) {
    try {
      platform::Assets::loadLibrary(name);
    } catch (const Error& e) {
      std::fprintf(stderr,
                   "BrindlecastTavrel: the asset library \"%s\" could not be loaded (%s).\n"
                   "Its manifest is written by the build: build the game again (scripts/run.sh).\n",
                   name.c_str(), e.what());
      return false;
    }
  }
  return true;
}

Ref<platform::Application> ApplicationMain::create(const Dynamic& config, const platform::StartOptions& options) {
  // Must come before loadLibraries(), which reads the names queued here.
  ManifestResources::init(config);
  platform::WindowAttributes attrs = windowAttributes(config, options);
  Ref<platform::Application> app = platform::Application::create(attrs, options);
  if (!app) {
    std::fprintf(stderr, "BrindlecastTavrel: the window could not be opened (see the line above)\n");
    return nullptr;
  }
  app->meta = {{"build", "83"},
               {"company", "Brindlecast"},
               {"file", "BrindlecastTavrel"},
               {"name", kProductName},
               {"packageName", "com.brindlecast.tavrel"},
               {"version", "0.2.7"}};
  // On failure the local Ref lets go of the application that was just created, and the main sprite
  // is never started.
  if (!loadLibraries()) return nullptr;
  start(app->stage());
  return app;
}

void ApplicationMain::start(platform::Stage& stage) {
  // Makes a second call harmless: with the main sprite already on the root, nothing is created and
  // no event is sent.
  if (mainOnRoot()) return;
  Main::main();
  // Sent after Main::main() so that listeners added there learn the size the stage already has.
  // The full-screen event follows for the same reason, but only when the stage is not in its
  // normal state.
  platform::Event resize(platform::Event::RESIZE);
  stage.dispatchEvent(resize);
  if (stage.displayState() != platform::StageDisplayState::NORMAL) {
    platform::Event fullScreen(platform::Event::FULLSCREEN);
    stage.dispatchEvent(fullScreen);
  }
}

int ApplicationMain::main(const platform::StartOptions& options, const Dynamic& config) {
  // SIGTERM and SIGINT end the game even while a long call holds it (the
  // window system's library, started later, leaves handlers in place).
  platform::StopSignals::install();
  Ref<platform::Application> app = create(config, options);
  if (!app) return 1;
  const int code = app->exec();
  // A video still playing stops and lets go of its player while its stage exists.
  FlxVideo::reset();
  // The engine lets go of its graphics while the window's context still exists.
  FlxG::shutdown();
  // The local app reference lasts until this return, which keeps the stage and context alive
  // through the two calls above.
  return code;
}

// Hands the song over through static fields, so they are all filled before the PlayState is made.
// The mod folder is chosen before the chart and credits are read. If either file fails to load,
// its field keeps the value it had.
Ref<FlxState> ApplicationMain::songScreen(const std::string& song) {
  MainMenuState::loadSettings();
  const std::string id = Paths::formatToSongPath(song);
  // The song plays with the mod that holds its chart, as from the menus.
  if (std::optional<std::string> mod = WeekData::modFolderHolding("data/" + id + "/" + id + ".json"))
    Paths::currentModDirectory = *mod;
  else
    WeekData::loadTheFirstEnabledMod();
  Loaded<ChartData> chart = Song::loadFromJson(id, id);
  if (chart) PlayState::SONG = std::move(*chart);
  // The file read is the default difficulty's chart: the pause menu and the
  // score name that one.
  CoolUtil::difficulties = CoolUtil::defaultDifficulties;
  PlayState::storyDifficulty = 0;
  if (Loaded<SongCredits> credits = Song::loadSongCreditJSON(Song::kCreditFile, id)) PlayState::songCredits = *credits;
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  return make<PlayState>();
}

// Returns nothing when the song can be played, otherwise the text to show. Separators are looked
// for in the raw name, before formatToSongPath can change it.
std::optional<std::string> ApplicationMain::songProblem(const std::string& song) {
  const std::string named = "--song " + song + ": ";
  if (song.find_first_of("/\\") != std::string::npos)
    return named + "a song id is the name of one folder under data/, without \"/\" or \"\\\"";
  const std::string id = Paths::formatToSongPath(song);
  const std::string chart = "data/" + id + "/" + id + ".json";
  if (!Paths::confine("assets/" + chart)) return named + "not a name the game may open as a song";
  // One hit is enough: a mod folder that holds the chart, the shared mods folder, or the game's
  // own assets.
  if (WeekData::modFolderHolding(chart) || Paths::existsOnDisk("mods/" + chart) || Paths::existsOnDisk("assets/" + chart))
    return std::nullopt;
  return named + "there is no such song (no " + chart + " in the game or an enabled mod)";
}

// Time follows rendered frames, not the wall clock: 1 frame gives 16 ms, 3 give 50 and 60 give
// 1000. Multiplying before dividing keeps the rounding from adding up, as 60 steps of 16 would
// reach only 960. The product is taken in 64 bits because it would pass the 32-bit range after
// about 2.1 million frames. Without an application the clock reads 0.
int32_t ApplicationMain::steppedClock() {
  const platform::Application* app = platform::Application::current();
  const int64_t frames = app ? app->framesRendered() : 0;
  return static_cast<int32_t>(frames * 1000 / 60);
}
