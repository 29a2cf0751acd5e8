// The volume tray of a game on a stage: shown by the volume and mute keys
// (real SDL key events read by the application's pump), its bars read back
// from a rendered frame, its one second and its slide timed by the game's
// hand-stepped clock, the save it writes once as it hides (file writes
// counted by the kernel), its beep heard through the mixer's loopback
// output, and the saved volume and mute read back, type-checked, when the
// next game starts.

#include "engine/system/ui/FlxSoundTray.h"

#include <SDL2/SDL.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "../../GameOnStage.h"
#include "../../GameOnWindow.h"
#include "../SoundTestKit.h"
#include "engine/FlxGame.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/Event.h"
#include "platform/Stage.h"
#include "platform/fs/StorageFolder.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/platform/RenderHarness.h"

using namespace soundkit;

namespace {

// Counts the times a file is replaced or written in place, as the kernel
// reports them (a save is written to a temporary file and renamed over).
class FileWrites {
 public:
  explicit FileWrites(const std::string& path)
      : name_(std::filesystem::path(path).filename().string()), fd_(inotify_init1(IN_NONBLOCK)) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(folder);
    if (fd_ >= 0) watch_ = inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~FileWrites() {
    if (fd_ >= 0) close(fd_);
  }
  bool watching() const { return watch_ >= 0; }
  // Writes since the last call.
  int take() {
    int n = 0;
    alignas(inotify_event) char buf[4096];
    for (ssize_t got; (got = read(fd_, buf, sizeof buf)) > 0;)
      for (char* p = buf; p < buf + got;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        if (e->len && name_ == e->name) ++n;
        p += sizeof(inotify_event) + e->len;
      }
    return n;
  }

 private:
  std::string name_;
  int fd_;
  int watch_ = -1;
};

// A folder of its own for the user's saves, so parallel test programs never
// share a save file, and no save slot left open by an earlier test: every
// slot bound here reads its file.
class SaveHome : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    FlxSharedObject::closeAll();
    home = std::string(BT_BINARY_DIR) + "/tray-home-" + std::to_string(getpid());
    std::filesystem::remove_all(home);
    platform::StorageFolder::setUserDataRootOverride(home);
  }
  void TearDown() override {
    SoundFixture::TearDown();
    FlxSharedObject::closeAll();
    std::filesystem::remove_all(home);
    platform::StorageFolder::setUserDataRootOverride(std::string(BT_BINARY_DIR) + "/engsound-home");
  }
  static std::string savePath() {
    const FlxSharedObject& so = *FlxG::save->_sharedObject;
    return FlxSharedObject::getPath(so.localPath(), so.name());
  }

  std::string home;
};

// The tray of a 1280 × 720 game on a stage of its own.
class TrayFixture : public SaveHome, public GameOnStage {
 protected:
  void TearDown() override {
    dropGame();
    SaveHome::TearDown();
  }
  void startGame() {
    makeGame();
    start();
    frame(17);
  }
  FlxSoundTray& tray() { return *game->soundTray; }
};

std::vector<double> barAlphas(const FlxSoundTray& tray) {
  std::vector<double> a;
  for (const auto& bar : tray._bars) a.push_back(bar->alpha());
  return a;
}

std::vector<double> lit(int bright) {
  std::vector<double> a(10, 0.5);
  for (int i = 0; i < bright; ++i) a[size_t(i)] = 1;
  return a;
}

}  // namespace

TEST_F(TrayFixture, BuiltHiddenAboveTheTopAndShownWithTheVolumeInItsBars) {
  startGame();
  FlxSoundTray& t = tray();
  ASSERT_EQ(t.parent(), game.get());
  // Above the input container, so above the cameras and the cursor.
  EXPECT_EQ(game->getChildIndex(&t), game->numChildren() - 1);
  EXPECT_FALSE(t.visible());
  EXPECT_FALSE(t.active);
  // Panel 30 high and the 30-high label at 16: 46 pixels, drawn at scale 2.
  EXPECT_DOUBLE_EQ(t.height(), 92);
  EXPECT_DOUBLE_EQ(t.y(), -92);
  EXPECT_DOUBLE_EQ(t.width(), 160);
  ASSERT_EQ(t._bars.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {  // standing on one line, one pixel taller each
    EXPECT_DOUBLE_EQ(t._bars[i]->x(), 10 + 6.0 * i);
    EXPECT_DOUBLE_EQ(t._bars[i]->y() + t._bars[i]->height(), 15);
    EXPECT_DOUBLE_EQ(t._bars[i]->height(), i + 1.0);
  }

  // Made by name (as a custom tray class would be), it is built the same.
  Ref<Object> byName = Reflect::createInstance("engine.system.ui.FlxSoundTray");
  auto* named = dynamic_cast<FlxSoundTray*>(byName.get());
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->_bars.size(), 10u);
  EXPECT_DOUBLE_EQ(named->height(), 92);
  Reflect::setField(Dynamic(byName), "silent", Dynamic(true));
  EXPECT_TRUE(named->silent);

  struct Case {
    double volume;
    bool muted;
    int bright;
  };
  const Case cases[] = {{0.5, false, 5}, {1.0, false, 10}, {0.25, false, 3}, {0.04, false, 0},
                        {0.05, false, 1}, {1.0, true, 0},  {0.5, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << (c.muted ? " muted" : ""));
    FlxG::sound->set_volume(c.volume);
    FlxG::sound->muted = c.muted;
    t.show();
    EXPECT_TRUE(t.visible());
    EXPECT_TRUE(t.active);
    EXPECT_DOUBLE_EQ(t.y(), 0);
    EXPECT_EQ(barAlphas(tray()), lit(c.bright));
    EXPECT_DOUBLE_EQ(FlxG::sound->get_volume(), c.volume);  // showing changes nothing
  }
}

TEST_F(TrayFixture, StaysOneSecondThenSlidesAtTwiceTheGameHeightAndSavesOnceAsItHides) {
  startGame();
  FileWrites writes(savePath());
  ASSERT_TRUE(writes.watching());
  FlxG::sound->changeVolume(-0.3);
  FlxSoundTray& t = tray();
  ASSERT_TRUE(t.active);

  // A second change half a second later starts the second again.
  for (int i = 0; i < 4; ++i) frame(125);
  FlxG::sound->changeVolume(0.1);
  // The tray goes on while the game is paused by the lost focus.
  stage->dispatchEvent(make<platform::Event>(platform::Event::DEACTIVATE));
  for (int i = 0; i < 8; ++i) frame(125);
  EXPECT_DOUBLE_EQ(t.y(), 0);
  EXPECT_DOUBLE_EQ(t._timer, 0);
  // 720 × 2 pixels a second: 14.4 a 10 ms frame, out of its 92 on the 7th.
  frame(10);
  EXPECT_NEAR(t.y(), -14.4, 1e-9);
  for (int i = 2; i <= 6; ++i) frame(10);
  EXPECT_NEAR(t.y(), -86.4, 1e-9);
  EXPECT_TRUE(t.visible());
  EXPECT_EQ(writes.take(), 0);  // nothing saved before it hides
  frame(10);
  EXPECT_FALSE(t.visible());
  EXPECT_FALSE(t.active);
  EXPECT_EQ(writes.take(), 1);
  for (int i = 0; i < 30; ++i) frame(10);
  EXPECT_EQ(writes.take(), 0);

  // What was written is the file's: a slot bound afresh reads it.
  FlxSharedObject::closeAll();
  auto reread = make<FlxSave>();
  ASSERT_TRUE(reread->bind(FlxG::save->_sharedObject->name()));
  EXPECT_NEAR(reread->data.get("volume").asNumber(), 0.8, 1e-9);
  const Dynamic mute = reread->data.get("mute");
  EXPECT_TRUE(mute.isBool() && !mute.asBool());
  reread->destroy();

  // A change while it slides puts it back up for a whole second.
  FlxG::sound->changeVolume(0.1);
  for (int i = 0; i < 8; ++i) frame(125);
  frame(10);
  ASSERT_LT(t.y(), 0);
  FlxG::sound->changeVolume(-0.1);
  EXPECT_DOUBLE_EQ(t.y(), 0);
  EXPECT_DOUBLE_EQ(t._timer, 1);
  for (int i = 0; i < 8; ++i) frame(125);
  EXPECT_DOUBLE_EQ(t.y(), 0);
  for (int i = 0; i < 7; ++i) frame(10);
  EXPECT_FALSE(t.active);
  EXPECT_EQ(writes.take(), 1);

  // Disabled, the keys' changes neither show the tray nor save.
  FlxG::sound->soundTrayEnabled = false;
  FlxG::sound->toggleMuted();
  EXPECT_TRUE(FlxG::sound->muted);
  EXPECT_FALSE(t.active);
  for (int i = 0; i < 200; ++i) frame(10);
  EXPECT_EQ(writes.take(), 0);
}

TEST_F(TrayFixture, AGameOfNoHeightHidesItAtOnceInsteadOfNever) {
  startGame();
  FileWrites writes(savePath());
  FlxG::height = 0;
  tray().show();
  frame(1000);
  frame(1);
  EXPECT_FALSE(tray().active);
  EXPECT_EQ(writes.take(), 1);
}

TEST_F(TrayFixture, CentredOnTheStageAtEveryResize) {
  startGame();
  FlxSoundTray& t = tray();
  EXPECT_DOUBLE_EQ(t.getBounds(stage.get()).x, (1280 - 160) / 2.0);
  stage->resize(1600, 720);  // the game is centred with 160 pixels either side
  ASSERT_DOUBLE_EQ(game->x(), 160);
  EXPECT_DOUBLE_EQ(t.getBounds(stage.get()).x, (1600 - 160) / 2.0);
  stage->resize(1000, 720);
  EXPECT_DOUBLE_EQ(t.getBounds(stage.get()).x + t.getBounds(stage.get()).width / 2, 500);
}

TEST_F(TrayFixture, BeepsOnEveryChangeUnlessSilentAndLeavesNoSoundBehind) {
  startGame();
  FlxSoundTray& t = tray();
  const int before = FlxG::sound->list->length;
  t.show(true);
  ASSERT_EQ(FlxG::sound->list->length, before + 1);
  // A short beep, over within a tenth of a second.
  const Frames out = render(200);
  EXPECT_GT(peak(out, 0, 0, kRate / 20), 0.2);
  EXPECT_LT(peak(out, 0, kRate / 10, kRate / 5), 0.01);
  // Later beeps take the slot of the one that has played.
  for (int i = 0; i < 5; ++i) {
    t.show(i % 2 == 0);
    render(150);
  }
  EXPECT_EQ(FlxG::sound->list->length, before + 1);

  t.silent = true;
  t.show();
  EXPECT_EQ(peak(render(100), 0, 0, kRate / 10), 0);
  t.silent = false;
  // A key that names no sound: no beep, the tray still shows.
  t.volumeDownSound = "engine/sounds/none";
  t._timer = 0;
  TraceCapture traces;
  t.show(false);
  EXPECT_TRUE(traces.mentions("engine/sounds/none"));
  EXPECT_EQ(peak(render(100), 0, 0, kRate / 10), 0);
  EXPECT_DOUBLE_EQ(t._timer, 1);
}

TEST_F(TrayFixture, SavedVolumeAndMuteAreReadBackAtStartUpOnlyWhenWellTypedAndClamped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    Dynamic volume, mute;
    double expectVolume;
    bool expectMuted;
  };
  const Case cases[] = {
      {"well typed", Dynamic(0.3), Dynamic(true), 0.3, true},
      {"bounds", Dynamic(0.0), Dynamic(false), 0.0, false},
      {"whole number", Dynamic(int32_t(1)), Dynamic(), 1.0, false},
      {"text", Dynamic("0.2"), Dynamic("true"), 1.0, false},
      {"record and array", Dynamic::record({{"v", Dynamic(0.2)}}), Dynamic::array({Dynamic(true)}), 1.0, false},
      {"number for the mute", Dynamic(), Dynamic(int32_t(1)), 1.0, false},
      {"NaN", Dynamic(nan), Dynamic(), 1.0, false},
      // Numbers out of range are clamped like any volume.
      {"minus infinity", Dynamic(-std::numeric_limits<double>::infinity()), Dynamic(), 0.0, false},
      {"above one", Dynamic(1.5), Dynamic(), 1.0, false},
      {"below zero", Dynamic(-0.2), Dynamic(true), 0.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(home);
    auto writer = make<FlxSave>();
    ASSERT_TRUE(writer->bind(FlxSave::validate(FlxSharedObject::file())));
    writer->data.set("volume", c.volume);
    writer->data.set("mute", c.mute);
    writer->data.set("other", Dynamic(int32_t(7)));  // so the slot is never empty
    ASSERT_TRUE(writer->flush());
    writer->destroy();

    game = nullptr;
    FlxG::shutdown();
    FlxSharedObject::closeAll();  // the next game reads the file
    initEngineObjects();
    startGame();
    EXPECT_DOUBLE_EQ(FlxG::sound->get_volume(), c.expectVolume);
    EXPECT_EQ(FlxG::sound->muted, c.expectMuted);
  }
}

namespace {

// The tray of a game on a hidden window, driven by the application's pump.
class TrayOnWindowTest : public SaveHome, public GameOnWindow {
 protected:
  void SetUp() override {
    SaveHome::SetUp();
    if (!openWindow(320, 180)) GTEST_SKIP() << "no window available";
  }
  void TearDown() override {
    dropGame();
    SaveHome::TearDown();
    app = nullptr;
  }
  FlxSoundTray& tray() { return *game->soundTray; }
  static SDL_Event focus(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
  }
};

}  // namespace

TEST_F(TrayOnWindowTest, VolumeKeysActOnReleaseAndOnlyTheFirstListReleasedCounts) {
  using bt_test::keyEvent;
  struct Case {
    const char* what;
    std::vector<SDL_Scancode> keys;
    double volume;
    bool muted;
    double expectVolume;
    bool expectMuted;
    int bright;
  };
  const Case cases[] = {
      {"plus at 0.95", {SDL_SCANCODE_EQUALS}, 0.95, false, 1.0, false, 10},
      {"plus at the top, unmuting", {SDL_SCANCODE_KP_PLUS}, 1.0, true, 1.0, false, 10},
      {"minus", {SDL_SCANCODE_MINUS}, 0.5, false, 0.4, false, 4},
      {"keypad minus at the bottom", {SDL_SCANCODE_KP_MINUS}, 0.0, false, 0.0, false, 0},
      {"zero mutes", {SDL_SCANCODE_0}, 0.7, false, 0.7, true, 0},
      {"keypad zero unmutes", {SDL_SCANCODE_KP_0}, 0.7, true, 0.7, false, 7},
      {"zero with plus", {SDL_SCANCODE_EQUALS, SDL_SCANCODE_0}, 0.5, false, 0.5, true, 0},
      {"plus with minus", {SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS}, 0.5, false, 0.6, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlxG::sound->set_volume(c.volume);
    FlxG::sound->muted = c.muted;
    tray().active = false;
    tray().setVisible(false);
    for (SDL_Scancode k : c.keys) push({keyEvent(SDL_KEYDOWN, k)});
    // Held down, over several steps: nothing yet.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_DOUBLE_EQ(FlxG::sound->get_volume(), c.volume);
    EXPECT_EQ(FlxG::sound->muted, c.muted);
    EXPECT_FALSE(tray().active);
    for (SDL_Scancode k : c.keys) push({keyEvent(SDL_KEYUP, k)});
    frame();
    EXPECT_NEAR(FlxG::sound->get_volume(), c.expectVolume, 1e-9);
    EXPECT_EQ(FlxG::sound->muted, c.expectMuted);
    EXPECT_TRUE(tray().active);
    EXPECT_EQ(barAlphas(tray()), lit(c.bright));
    frame();  // released once, acted once
    EXPECT_NEAR(FlxG::sound->get_volume(), c.expectVolume, 1e-9);
    EXPECT_EQ(FlxG::sound->muted, c.expectMuted);
  }
}

TEST_F(TrayOnWindowTest, BarsAreDrawnBrightAndDimAboveTheGame) {
  FlxG::cameras->set_bgColor(0xFF4080C0);
  frame();
  FlxG::sound->set_volume(0.3);
  tray().show();
  Ref<platform::BitmapData> shot = bt_test::frame(*app);
  ASSERT_TRUE(shot);
  // The game is the whole window: the tray's left edge is at (320 − 160) / 2.
  const int left = 80;
  const uint32_t background = shot->getPixel32(5, 170);
  const uint32_t panel = shot->getPixel32(left + 2, 2);
  // Black at half alpha over the background.
  for (int s : {16, 8, 0}) EXPECT_NEAR(bt_test::channel(panel, s), bt_test::channel(background, s) * 128 / 255, 2);
  auto mix = [&](double a) {
    uint32_t v = 0xFF000000u;
    for (int s : {16, 8, 0})
      v |= uint32_t(std::lround(255 * a + bt_test::channel(panel, s) * (1 - a))) << s;
    return v;
  };
  // The bottom row of every bar, 2 screen pixels per tray pixel: bars 0 to 2
  // at full white, the others at half.
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const int x = left + (10 + 6 * i) * 2 + 3, y = 14 * 2 + 1;
    EXPECT_TRUE(bt_test::near(shot->getPixel32(x, y), mix(i < 3 ? 1 : 0.5), 3));
    EXPECT_TRUE(bt_test::near(shot->getPixel32(x + 5, y), panel, 3));  // the gap after it
  }
  // Bar 9 is ten pixels high, bar 0 one.
  EXPECT_TRUE(bt_test::near(shot->getPixel32(left + (10 + 54) * 2 + 3, 5 * 2 + 1), mix(0.5), 3));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(left + 10 * 2 + 3, 13 * 2 + 1), panel, 3));

  // Hidden, nothing of it is drawn.
  for (int i = 0; i < 100; ++i) frame();
  ASSERT_FALSE(tray().visible());
  shot = bt_test::frame(*app);
  EXPECT_TRUE(bt_test::near(shot->getPixel32(left + 2, 2), background, 2));
}

TEST_F(TrayOnWindowTest, LosingTheWindowFocusPausesTheSoundsAndRegainingItResumesThem) {
  Ref<FlxSound> playing = FlxG::sound->play(tone(4.0, 0.4));
  Ref<FlxSound> held = FlxG::sound->play(tone(4.0, 0.2));
  held->pause();
  render(100);
  frame();
  EXPECT_NEAR(peak(render(50), 0, 0, kRate / 20), 0.4, 0.02);

  push({focus(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_EQ(peak(render(100), 0, 0, kRate / 10), 0);
  const double at = playing->get_time();
  push({focus(SDL_WINDOWEVENT_FOCUS_GAINED)});
  // The one that was paused before stays paused.
  EXPECT_NEAR(peak(render(50), 0, 0, kRate / 20), 0.4, 0.02);
  EXPECT_FALSE(held->get_playing());
  frame();
  EXPECT_NEAR(playing->get_time(), at + 50, 15);

  // Without auto-pause, losing the focus leaves them playing.
  FlxG::autoPause = false;
  push({focus(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_NEAR(peak(render(50), 0, 0, kRate / 20), 0.4, 0.02);
}
