// Start-up: the application entry's configuration, fonts and libraries, the
// main sprite's zoom fit and set-up order, and the frame-rate counter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/util/FlxSave.h"
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "platform/AssetManifest.h"
#include "platform/Event.h"
#include "platform/Font.h"
#include "platform/Stage.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Reflect.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/DocumentClass.h"
#include "source/boot/FPS.h"
#include "source/boot/Main.h"
#include "source/core/ClientPrefs.h"
#include "source/menus/MainMenuState.h"
#include "tests/platform/RenderHarness.h"
#include "tests/source/GameTestEnv.h"
#include "tests/source/RealProgram.h"

namespace {

// What the first screen saw when its `create` ran.
struct FirstScreenView {
  bool ran = false;
  bool counterExisted = false;
  bool defaultKeysRecorded = false;
  bool graphicsPersist = false;
  int resizesAfterCreate = 0;  // "resize" events the stage dispatched once the screen existed
};

class RecordingScreen : public FlxState {
 public:
  explicit RecordingScreen(FirstScreenView& view) : view_(view) {}
  void create() override {
    view_.ran = true;
    view_.counterExisted = Main::fpsVar != nullptr;
    view_.defaultKeysRecorded = !ClientPrefs::defaultKeys.isNull();
    view_.graphicsPersist = FlxGraphic::defaultPersist;
    MainMenuState::loadSettings();  // binds the main save and loads the settings
    if (platform::Stage* stage = FlxG::get_stage()) {
      FirstScreenView* view = &view_;
      stage->addEventListener(platform::Event::RESIZE,
                              platform::Listener::fromCallable(view, [view](platform::Event&) { ++view->resizesAfterCreate; }));
    }
  }

 private:
  FirstScreenView& view_;
};

// `n` frames of 8 to 14 ms, uneven (about 90 a second), counted on from
// `frame`.
void unevenFrames(FPS& counter, int& frame, int n) {
  for (int i = 0; i < n; ++i, ++frame) counter.onFrame(8 + (frame * frame) % 7);
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { initGameClasses(); }
  void TearDown() override {
    main_ = nullptr;
    app_ = nullptr;
    FPS::memoryQuery = nullptr;
  }
  // A hidden window of the given size with a Main on its stage.
  Ref<Main> startMain(int width, int height, double zoom = -1) {
    platform::WindowAttributes attrs;
    attrs.width = width;
    attrs.height = height;
    attrs.hidden = true;
    attrs.resizable = false;
    main_ = nullptr;
    app_ = nullptr;
    app_ = platform::Application::create(attrs);
    if (!app_) return nullptr;
    main_ = make<Main>();
    main_->zoom = zoom;
    main_->initialState = [this] { return make<RecordingScreen>(view_); };
    main_->gameTimer = [] { return 1000; };
    app_->root().addChild(main_);
    return main_;
  }

  GameFolder folder;
  FirstScreenView view_;
  Ref<platform::Application> app_;
  Ref<Main> main_;
};

TEST_F(StartupTest, TheGameAreaKeepsItsScaleAndGrowsAlongTheAxisWithRoom) {
  struct Case {
    int stageWidth, stageHeight;
    int gameWidth, gameHeight;
    double zoom;
  };
  const Case cases[] = {
      {1280, 720, 1280, 720, 1},    {1280, 800, 1280, 800, 1},      {1920, 1080, 1280, 720, 1.5},
      {640, 360, 1280, 720, 0.5},   {2560, 1080, 1707, 720, 1.5},   {1000, 1000, 1280, 1280, 0.78125},
  };
  for (const Case& c : cases) {
    Ref<Main> m = startMain(c.stageWidth, c.stageHeight);
    ASSERT_TRUE(m) << "no window";
    ASSERT_EQ(m->stage()->stageWidth(), c.stageWidth);
    EXPECT_EQ(m->gameWidth, c.gameWidth) << c.stageWidth << " x " << c.stageHeight;
    EXPECT_EQ(m->gameHeight, c.gameHeight) << c.stageWidth << " x " << c.stageHeight;
    EXPECT_DOUBLE_EQ(m->zoom, c.zoom) << c.stageWidth << " x " << c.stageHeight;
    EXPECT_EQ(FlxG::width, c.gameWidth);
    EXPECT_EQ(FlxG::height, c.gameHeight);
  }
  // A zoom given before the set-up leaves the game area as it is.
  Ref<Main> fixed = startMain(1920, 1080, 2);
  ASSERT_TRUE(fixed);
  EXPECT_EQ(fixed->gameWidth, 1280);
  EXPECT_EQ(fixed->gameHeight, 720);
}

TEST_F(StartupTest, TheFirstScreenLoadsTheSettingsBeforeTheCounterIsAddedOnTop) {
  // A stored "showFPS" of false, as an earlier run saved it.
  Ref<FlxSave> earlier = make<FlxSave>();
  ASSERT_TRUE(earlier->bind(std::string("tavrel")));
  earlier->data.set("showFPS", Dynamic(false));
  ASSERT_TRUE(earlier->flush());
  earlier = nullptr;

  Ref<Main> m = startMain(1280, 720);
  ASSERT_TRUE(m);
  ASSERT_TRUE(view_.ran) << "the first screen is created during the set-up";
  EXPECT_FALSE(view_.counterExisted);
  EXPECT_TRUE(view_.defaultKeysRecorded);
  EXPECT_TRUE(view_.graphicsPersist);
  EXPECT_EQ(ClientPrefs::defaultKeys.get("note_left").toString(), "[65,37]");

  ASSERT_TRUE(Main::fpsVar);
  EXPECT_EQ(Main::fpsVar->x(), 10);
  EXPECT_EQ(Main::fpsVar->y(), 3);
  EXPECT_FALSE(Main::fpsVar->visible()) << "the stored setting applies at start-up";
  ASSERT_EQ(m->childCount(), 2u);
  EXPECT_EQ(m->childAtIndex(0), m->game.get());
  EXPECT_EQ(m->childAtIndex(1), Main::fpsVar.get()) << "drawn above the game";
  EXPECT_EQ(FlxG::get_updateFramerate(), 60);
  EXPECT_EQ(FlxG::get_drawFramerate(), 60);
}

TEST_F(StartupTest, TheSetUpRunsOnceWhenTheMainSpriteFirstReachesTheStage) {
  Ref<Main> m = startMain(1280, 720);
  ASSERT_TRUE(m && m->setUp());
  Ref<FlxGame> first = m->game;
  view_.ran = false;
  app_->root().removeChild(m.get());
  app_->root().addChild(m);
  EXPECT_FALSE(view_.ran) << "no second game, no second first screen";
  EXPECT_EQ(m->game, first);
  EXPECT_EQ(m->childCount(), 2u);
}

TEST_F(StartupTest, TheCounterShowsWithoutAStoredSetting) {
  ASSERT_TRUE(startMain(1280, 720));
  ASSERT_TRUE(Main::fpsVar);
  EXPECT_TRUE(Main::fpsVar->visible());
  EXPECT_EQ(Main::fpsVar->text(), "FPS: ");
  EXPECT_EQ(Main::fpsVar->textColor(), 0xFFFFFFu);
}

TEST_F(StartupTest, TheCounterShowsTheRateOfTheLastSecondCappedByTheSetting) {
  FPS::memoryQuery = [] { return 123.44e6; };
  struct Case {
    int32_t frameMs;
    int32_t shown;  // frames within the last 1000 ms, the one exactly 1000 ms old included
    uint32_t colour;
  };
  const Case cases[] = {
      {16, 60, 0xFFFFFF},  // 63 frames a second, shown as the 60 of the setting
      {10, 60, 0xFFFFFF},  // 101 frames
      {32, 32, 0xFFFFFF},  // 1000 / 32 = 31.25: 31 frames back and this one
      {33, 31, 0xFFFFFF},
      {34, 30, 0xFF0000},  // half the setting: red
      {40, 26, 0xFF0000},
  };
  for (const Case& c : cases) {
    Ref<FPS> counter = make<FPS>(10, 3, 0x00FF00);
    for (int i = 0; i < 200; ++i) counter->onFrame(c.frameMs);
    EXPECT_EQ(counter->currentFPS(), c.shown) << c.frameMs << " ms a frame";
    EXPECT_EQ(counter->text(), "FPS: " + std::to_string(c.shown) + "\nMemory: 123.4 MB\n") << c.frameMs;
    EXPECT_EQ(counter->textColor(), c.colour) << c.frameMs;
  }
  FPS::memoryQuery = [] { return 3000.06e6; };
  Ref<FPS> heavy = make<FPS>();
  for (int i = 0; i < 200; ++i) heavy->onFrame(16);
  EXPECT_EQ(heavy->currentFPS(), 60);
  EXPECT_EQ(heavy->textColor(), 0xFF0000u) << "more than 3000 MB";
  EXPECT_NE(heavy->text().find("Memory: 3000.1 MB"), std::string::npos) << heavy->text();
}

TEST_F(StartupTest, TheCounterShowsTheProcesssOwnResidentMemory) {
  const double bytes = FPS::residentBytes();
  EXPECT_GT(bytes, 1e6) << "a running test program holds more than a megabyte";
  EXPECT_LT(bytes, 64e9);
}

TEST_F(StartupTest, ConfigurationRootPathAndWindowAttributes) {
  ManifestResources::init(Dynamic());
  EXPECT_EQ(ManifestResources::rootPath, "./");
  const auto& paths = platform::Assets::libraryPaths();
  ASSERT_EQ(paths.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> expected = {{"videos", "./manifest/videos.json"},
                                                                     {"songs", "./manifest/songs.json"},
                                                                     {"shared", "./manifest/shared.json"},
                                                                     {"default", "./manifest/default.json"}};
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(ManifestResources::preloadLibraryNames,
            (std::vector<std::string>{"videos", "songs", "shared", "default"}));

  Dynamic config = Dynamic::record();
  config.set("rootPath", Dynamic());
  ManifestResources::init(config);
  EXPECT_EQ(ManifestResources::rootPath, "./") << "a null root path";
  config.set("rootPath", Dynamic(std::string("/opt/game/")));
  ManifestResources::init(config);
  EXPECT_EQ(platform::Assets::libraryPaths().front().second, "/opt/game/manifest/videos.json");

  // The fourteen embedded fonts, in order, selectable by name.
  std::vector<std::string> names;
  for (const Ref<platform::Font>& f : platform::Font::enumerateFonts()) names.push_back(f->fontName());
  const std::vector<std::string> fonts = {
      "Arial",       "Arimo Bold",  "Arimo Regular",        "Finger Paint Regular", "Gotham",
      "Microsoft Sans Serif", "Pixel Arial 11 Bold", "Source Sans Pro Bold", "Source Sans Pro Light", "Tahoma",
      "Tahoma Bold", "VCR OSD Mono", "Nokia Cellphone FC Small", "Monsterrat"};
  EXPECT_EQ(names, fonts);

  platform::WindowAttributes plain = ApplicationMain::windowAttributes(Dynamic(), {});
  EXPECT_EQ(plain.width, 1280);
  EXPECT_EQ(plain.height, 720);
  EXPECT_EQ(plain.title, "QXN: Brindlecast Tavrel'");
  EXPECT_TRUE(plain.resizable);
  EXPECT_FALSE(plain.vsync);
  Dynamic overrides = Dynamic::record();
  overrides.set("width", Dynamic(800));      // a window attribute
  overrides.set("vsync", Dynamic(true));     // a context attribute
  overrides.set("shoeSize", Dynamic(44));    // neither: ignored
  overrides.set("height", Dynamic(std::string("tall")));  // refused
  platform::WindowAttributes changed = ApplicationMain::windowAttributes(overrides, {});
  EXPECT_EQ(changed.width, 800);
  EXPECT_EQ(changed.height, 720);
  EXPECT_TRUE(changed.vsync);
}

// The manifests the build would write for the folder's content.
void writeManifests(const GameFolder& folder) {
  platform::FileSystem::createDirectory(folder.path("manifest").string());
  for (const Ref<platform::AssetManifest>& m : platform::AssetManifest::scanAssetFolders(folder.root().string()))
    platform::FileSystem::writeText(folder.path("manifest/" + m->name + ".json").string(), m->serialize());
}

Dynamic configFor(const GameFolder& folder) {
  Dynamic config = Dynamic::record();
  config.set("rootPath", Dynamic(folder.root().string() + "/"));
  config.set("contentRoot", Dynamic(folder.root().string()));
  config.set("hidden", Dynamic(true));
  return config;
}

TEST_F(StartupTest, TheLibrariesLoadInOrderAndThenTheGameStarts) {
  folder.write("assets/data/a.txt", "default library");
  folder.write("assets/shared/data/b.txt", "shared library");
  folder.writeSound("assets/songs/tune/Inst.ogg", 10);
  std::filesystem::create_directories(folder.path("assets/videos"));
  writeManifests(folder);
  Main::defaultInitialState = [this] { return make<RecordingScreen>(view_); };

  Ref<platform::Application> app = ApplicationMain::create(configFor(folder), {});
  ASSERT_TRUE(app);
  for (const char* name : {"videos", "songs", "shared", "default"}) EXPECT_TRUE(platform::Assets::hasLibrary(name)) << name;
  EXPECT_TRUE(platform::Assets::exists("shared:assets/shared/data/b.txt"));
  EXPECT_TRUE(view_.ran);
  EXPECT_EQ(view_.resizesAfterCreate, 1) << "the stage announces its size once the game is on it";
  ASSERT_TRUE(Main::fpsVar);
  EXPECT_EQ(app->window().title(), "QXN: Brindlecast Tavrel'");
  EXPECT_EQ(app->metaValue("company"), "Brindlecast");
  EXPECT_EQ(app->metaValue("file"), "BrindlecastTavrel");
  FlxG::shutdown();
}

// The root display object's children that are main sprites.
int mainSprites(platform::Application& app) {
  int n = 0;
  for (size_t i = 0; i < app.root().childCount(); ++i) n += dynamic_cast<Main*>(app.root().childAtIndex(i)) ? 1 : 0;
  return n;
}

TEST_F(StartupTest, CreateStartsTheGameOnceAndASecondStartAddsNoSecondGame) {
  std::filesystem::create_directories(folder.path("assets/videos"));
  folder.write("assets/data/a.txt", "default library");
  writeManifests(folder);
  int firstScreens = 0;
  Main::defaultInitialState = [this, &firstScreens] {
    ++firstScreens;
    return make<RecordingScreen>(view_);
  };
  Ref<platform::Application> app = ApplicationMain::create(configFor(folder), {});
  Main::defaultInitialState = nullptr;
  ASSERT_TRUE(app);
  EXPECT_EQ(mainSprites(*app), 1) << "create has started the game";
  EXPECT_EQ(firstScreens, 1);
  Ref<FlxGame> game = FlxG::game;
  Ref<FPS> counter = Main::fpsVar;

  // A caller that starts the game again (as the preloader's completion
  // would) gets the same one game: one main sprite, one engine game stepping
  // the clock, one counter, and no second announcement of the size.
  ApplicationMain::start(app->stage());
  EXPECT_EQ(mainSprites(*app), 1);
  EXPECT_EQ(firstScreens, 1);
  EXPECT_EQ(FlxG::game, game);
  EXPECT_EQ(Main::fpsVar, counter);
  EXPECT_EQ(view_.resizesAfterCreate, 1);
  FlxG::shutdown();
}

TEST_F(StartupTest, AMissingManifestStopsStartUpWithAMessageNamingTheLibrary) {
  writeManifests(folder);
  std::filesystem::remove(folder.path("manifest/songs.json"));
  Main::defaultInitialState = [this] { return make<RecordingScreen>(view_); };
  ::testing::internal::CaptureStderr();
  Ref<platform::Application> app = ApplicationMain::create(configFor(folder), {});
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(app);
  EXPECT_NE(said.find("asset library \"songs\""), std::string::npos) << said;
  EXPECT_FALSE(view_.ran) << "no game screen is made";
  EXPECT_FALSE(Main::fpsVar);
  EXPECT_TRUE(platform::Assets::hasLibrary("videos")) << "the libraries before it loaded";
  EXPECT_FALSE(platform::Assets::hasLibrary("shared")) << "none after it is tried";
}

}  // namespace

TEST_F(StartupTest, TheDocumentObjectJoinsItsContainerAndSetsTheGameUpOnce) {
  platform::WindowAttributes attrs;
  attrs.hidden = true;
  attrs.resizable = false;
  app_ = platform::Application::create(attrs);
  ASSERT_TRUE(app_) << "no window";
  const FlxGame::StateFactory saved = Main::defaultInitialState;
  Main::defaultInitialState = [this] { return make<RecordingScreen>(view_); };
  // Made by class name, inside the stage's root: it joins the root, the
  // first screen is made once, and the counter is on top of the game.
  Ref<Object> made = Reflect::createInstance("DocumentClass", std::vector<Dynamic>{Dynamic(Ref<Object>(&app_->root()))});
  Main::defaultInitialState = saved;
  auto* document = dynamic_cast<DocumentClass*>(made.get());
  ASSERT_TRUE(document);
  EXPECT_EQ(document->parent(), &app_->root());
  EXPECT_TRUE(document->setUp());
  EXPECT_TRUE(view_.ran);
  ASSERT_TRUE(document->game);
  EXPECT_EQ(document->childCount(), 2u);
  // Without a container it still sets the game up, on its own area.
  view_ = {};
  Ref<DocumentClass> loose = DocumentClass::create(nullptr);
  EXPECT_FALSE(loose->parent());
  EXPECT_TRUE(loose->setUp());
  EXPECT_TRUE(loose->game);
  document->game = nullptr;
  app_->root().removeChild(document);
}

TEST_F(StartupTest, AHiddenCounterReadsNoMemoryFigureAndCatchesUpWhenShown) {
  static int reads = 0;
  reads = 0;
  FPS::memoryQuery = [] {
    ++reads;
    return 50e6;
  };
  Ref<FPS> counter = make<FPS>(10, 3, 0xFFFFFF);
  counter->setVisible(false);
  for (int i = 0; i < 200; ++i) counter->onFrame(i % 2 ? 16 : 17);
  EXPECT_EQ(reads, 0) << "nothing shown, nothing measured";
  counter->setVisible(true);
  counter->onFrame(16);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(counter->text(), "FPS: " + std::to_string(counter->currentFPS()) + "\nMemory: 50 MB\n");
}

TEST_F(StartupTest, TheCounterLaysOutItsTextOnlyWhenWhatItShowsChanges) {
  static double memory = 50e6;
  static int reads = 0;
  memory = 50e6;
  reads = 0;
  FPS::memoryQuery = [] {
    ++reads;
    return memory;
  };
  ClientPrefs::framerate = 60;
  Ref<FPS> counter = make<FPS>(10, 3, 0xFFFFFF);
  // Uneven frames near 90 a second: the count of the last second keeps
  // changing while the rate shown stays at the 60 of the setting; the
  // memory figure is read again once a second.
  int frame = 0;
  auto frames = [&](int n) { unevenFrames(*counter, frame, n); };
  frames(300);
  const uint64_t settled = counter->contentVersion();
  const std::string shown = counter->text();
  const int readsBefore = reads;
  frames(100);
  ASSERT_GT(reads, readsBefore) << "the count changed, so the text was rebuilt";
  EXPECT_EQ(counter->contentVersion(), settled) << "the same text is not laid out again";
  EXPECT_EQ(counter->text(), shown);

  memory = 60e6;
  frames(100);
  EXPECT_EQ(counter->text(), "FPS: 60\nMemory: 60 MB\n");
  EXPECT_GT(counter->contentVersion(), settled);
}

TEST_F(StartupTest, FramesThatTakeNoTimeDoNotPileUpInTheCounter) {
  FPS::memoryQuery = [] { return 50e6; };
  ClientPrefs::framerate = 60;
  Ref<FPS> counter = make<FPS>(10, 3, 0xFFFFFF);
  // A stalled clock: every frame lands on the same millisecond.
  for (int i = 0; i < 100000; ++i) counter->onFrame(0);
  EXPECT_EQ(counter->currentFPS(), 60) << "capped at the frame-rate setting";
  // One real second later the stalled frames have all left the window.
  for (int i = 0; i < 125; ++i) counter->onFrame(8);
  EXPECT_EQ(counter->currentFPS(), 60);
  for (int i = 0; i < 63; ++i) counter->onFrame(16);
  EXPECT_LE(counter->currentFPS(), 60);
  EXPECT_GE(counter->currentFPS(), 59);
}

// Over a rate that stays while the memory figure changes on every reading,
// the counter is laid out (and drawn and uploaded) again only as often as
// the memory figure is read: once a second, not on every frame.
TEST_F(StartupTest, TheCounterRedrawsWhenItsRateChangesAndForMemoryOnlyOnceASecond) {
  static double memory = 50e6;
  memory = 50e6;
  FPS::memoryQuery = [] { return memory += 0.3e6; };
  ClientPrefs::framerate = 60;
  Ref<FPS> counter = make<FPS>(10, 3, 0xFFFFFF);
  int frame = 0;
  // 1200 uneven frames are about 13 seconds.
  auto frames = [&](int n) { unevenFrames(*counter, frame, n); };
  frames(300);
  ASSERT_EQ(counter->currentFPS(), 60);
  const uint64_t before = counter->contentVersion();
  frames(1200);
  EXPECT_LE(counter->contentVersion() - before, 14u * 2) << "a text and its colour at most, about once a second";
  EXPECT_GE(counter->contentVersion() - before, 10u) << "the memory figure still moves";
  // A change of the rate shows on the frame it happens.
  const std::string shown = counter->text();
  for (int i = 0; i < 70; ++i) counter->onFrame(40);
  EXPECT_EQ(counter->currentFPS(), 26);
  EXPECT_EQ(counter->text().rfind("FPS: 26\n", 0), 0u) << counter->text();
}

// A rate that moves every few frames (uneven frames under a high setting)
// rebuilds the text each time, but the memory figure is still read only once
// a second.
TEST_F(StartupTest, ARateThatMovesEveryFrameStillReadsTheMemoryOnceASecond) {
  static int reads = 0;
  reads = 0;
  FPS::memoryQuery = [] {
    ++reads;
    return 50e6;
  };
  ClientPrefs::framerate = 1000;
  Ref<FPS> counter = make<FPS>(10, 3, 0xFFFFFF);
  int frame = 0;
  unevenFrames(*counter, frame, 200);
  const int readsBefore = reads;
  int changes = 0;
  double elapsedMs = 0;
  for (int i = 0; i < 1000; ++i, ++frame) {
    const int32_t before = counter->currentFPS();
    const int32_t ms = 4 + (frame * 7) % 13;
    elapsedMs += ms;
    counter->onFrame(ms);
    if (counter->currentFPS() != before) ++changes;
  }
  ASSERT_GT(changes, 200) << "the rate shown moves every few frames";
  const int seconds = static_cast<int>(elapsedMs / 1000);
  EXPECT_LE(reads - readsBefore, seconds + 1);
  EXPECT_GE(reads - readsBefore, seconds - 1);
  EXPECT_EQ(counter->text().rfind("FPS: " + std::to_string(counter->currentFPS()) + "\nMemory: 50 MB\n", 0), 0u)
      << counter->text();
}

// The counter keeps its place at the top left, on a half-transparent black
// backing over its two lines, so that its white text reads over a white
// screen; around them the screen shows as it is, and the backing stays in
// the corner the song pictures leave out as the counter's.
TEST_F(StartupTest, TheCounterReadsOverAWhiteScreenOnItsBacking) {
  FPS::memoryQuery = [] { return 123.4e6; };
  ASSERT_TRUE(startMain(1280, 720)) << "no window";
  ASSERT_TRUE(Main::fpsVar);
  FlxG::camera->bgColor = 0xFFFFFFFFu;
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  for (int i = 0; i < 3; ++i) app_->stage().broadcastEnterFrame();
  app_->drawFrame();
  Ref<platform::BitmapData> shot = app_->captureFrame();
  ASSERT_TRUE(shot);
  if (const char* dump = std::getenv("BT_COUNTER_DUMP")) platform::PngCodec::encodeFile(*shot, dump);
  EXPECT_EQ(Main::fpsVar->x(), 10);
  EXPECT_EQ(Main::fpsVar->y(), 3);
  platform::Rectangle box = Main::fpsVar->getBounds(&app_->stage());
  ASSERT_GT(box.width, 60);
  // Down to the second line's text: the field's last, empty line is bare.
  int bottom = int(box.y);
  while (bottom < 100 && bt_test::near(shot->getPixel32(int(box.x) + 1, bottom), 0xFF666666u, 3)) ++bottom;
  EXPECT_GT(bottom - box.y, 25);
  EXPECT_LE(bottom, bt_test::kCounterArea.bottom());
  box.height = bottom - box.y;
  // Just inside the box's corner (the field's gutter, no glyph there): 40 %
  // of the white below.
  EXPECT_TRUE(bt_test::near(shot->getPixel32(int(box.x) + 1, int(box.y) + 1), 0xFF666666u, 3));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(int(box.x + box.width) - 2, int(box.y + box.height) - 2), 0xFF666666u, 3));
  // Outside it: white.
  EXPECT_TRUE(bt_test::near(shot->getPixel32(int(box.x + box.width) + 2, int(box.y) + 4), 0xFFFFFFFFu, 0));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(int(box.x) + 4, int(box.y + box.height) + 2), 0xFFFFFFFFu, 0));
  // The text (red at this run's few frames a second) is brighter than its
  // backing.
  int bright = 0;
  for (int y = int(box.y); y < int(box.y + box.height); ++y)
    for (int x = int(box.x); x < int(box.x + box.width); ++x)
      if (((shot->getPixel32(x, y) >> 16) & 0xFF) > 0xD0) ++bright;
  EXPECT_GT(bright, 50);
}
