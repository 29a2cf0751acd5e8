#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FrameFill.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/MemoryBudget.h"
#include "platform/Sound.h"
#include "source/core/Paths.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

class PathsCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    FlxGraphic::defaultPersist = true;  // as the main sprite sets it at start-up
    folder.writePng("assets/images/menu.png", 4, 4, 0xFF112233);
    folder.writePng("assets/images/song.png", 4, 4, 0xFF445566);
    folder.writePng("assets/images/kept.png", 4, 4, 0xFF778899);
    folder.writeSound("assets/sounds/hit1.ogg", 101);
    folder.writeSound("assets/sounds/hit2.ogg", 102);
    folder.writeSound("assets/sounds/hit3.ogg", 103);
    folder.writeSound("assets/shared/sounds/clap.ogg", 50);
    folder.writeSound("assets/music/ombrivo.ogg", 60);
    folder.registerLibraries();
  }
  // What a screen change does in the menus: clear, then load.
  static void newScreen() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
  }
  static bool cached(const std::string& key) { return FlxG::bitmap->get(key) != nullptr; }
  // Whether the mod's picture images/<name>.png is tracked.
  static bool tracked(const char* name) {
    return Paths::currentTrackedAssets.count(std::string("mods/images/") + name + ".png") > 0;
  }
  GameFolder folder;
};

TEST_F(PathsCacheTest, AKeyIsDecodedOnceAndRecordedOnceHoweverOftenItIsAskedFor) {
  Ref<FlxGraphic> first = Paths::image("menu");
  Ref<FlxGraphic> second = Paths::image("menu");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  // A screen asking every frame for a minute keeps one entry.
  for (int i = 0; i < 3600; ++i) Paths::image("menu");
  EXPECT_EQ(std::count(Paths::localTrackedAssets.begin(), Paths::localTrackedAssets.end(), "assets/images/menu.png"), 1);
  EXPECT_EQ(Paths::currentTrackedAssets.size(), 1u);
  EXPECT_TRUE(cached("assets/images/menu.png")) << "the engine's cache holds it under the same key";
}

// Where a key was found is remembered: asked again, the key is answered
// from its tracked graphic without looking on disk (the mods copy taken away
// meanwhile is not noticed), until a clearing operation or another mod
// folder makes it look again.
TEST_F(PathsCacheTest, WhereAKeyWasFoundIsRememberedUntilAClearingOrAnotherModFolder) {
  folder.writePng("mods/images/menu.png", 4, 4, 0xFF0A0B0C);
  Ref<FlxGraphic> modCopy = Paths::image("menu");
  ASSERT_TRUE(modCopy && modCopy->get_bitmap());
  EXPECT_EQ(modCopy->get_bitmap()->getPixel32(0, 0), 0xFF0A0B0Cu);
  std::filesystem::remove(folder.root() / "mods/images/menu.png");
  EXPECT_EQ(Paths::image("menu"), modCopy) << "answered without asking the disk";

  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a new screen's clearings", [] { newScreen(); }},
      {"another mod folder", [] { Paths::currentModDirectory = "other"; }},
      {"another level", [] { Paths::setCurrentLevel("week1"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paths::currentModDirectory.clear();
    Paths::currentLevel.reset();
    folder.writePng("mods/images/menu.png", 4, 4, 0xFF0A0B0C);
    Paths::forgetResolvedImages();
    ASSERT_EQ(Paths::image("menu")->get_bitmap()->getPixel32(0, 0), 0xFF0A0B0Cu);
    std::filesystem::remove(folder.root() / "mods/images/menu.png");
    c.change();
    Ref<FlxGraphic> base = Paths::image("menu");
    ASSERT_TRUE(base && base->get_bitmap());
    EXPECT_EQ(base->get_bitmap()->getPixel32(0, 0), 0xFF112233u) << "looked again: the library's copy";
  }
  Paths::currentModDirectory.clear();
  Paths::currentLevel.reset();
}

TEST_F(PathsCacheTest, AGraphicDestroyedElsewhereIsReadAgainInsteadOfHandedOut) {
  for (const char* key : {"menu", "missing-mod-first"}) {
    SCOPED_TRACE(key);
    if (std::string(key) == "missing-mod-first") folder.writePng("mods/images/missing-mod-first.png", 4, 4, 0xFF0A0B0C);
    Ref<FlxGraphic> first = Paths::image(key);
    ASSERT_TRUE(first);
    // The engine's cache let it go (as a screen switch does with graphics
    // no sprite uses) while the tracked map still named it.
    FlxG::bitmap->remove(first);
    ASSERT_TRUE(first->isDestroyed);
    Ref<FlxGraphic> again = Paths::image(key);
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_FALSE(again->isDestroyed);
    ASSERT_TRUE(again->get_bitmap());
    EXPECT_EQ(again->get_bitmap()->getPixel32(0, 0), std::string(key) == "menu" ? 0xFF112233u : 0xFF0A0B0Cu);
  }
}

TEST_F(PathsCacheTest, AScreenReleasesWhatItNoLongerUsesButALiveSpriteKeepsItsGraphic) {
  Ref<FlxGraphic> menu = Paths::image("menu");
  Ref<FlxGraphic> kept = Paths::image("kept");
  ASSERT_TRUE(menu && kept);
  // A sprite of the old screen that lives on (a persistent overlay) shows "kept".
  Ref<FlxSprite> overlay = make<FlxSprite>();
  overlay->loadGraphic(kept);
  FlxG::bitmap->create(2, 2, 0xFFFFFFFF, false, nullptr);  // a plain-colour graphic Paths never loaded

  newScreen();  // the next screen starts
  ASSERT_TRUE(Paths::image("song"));
  newScreen();  // and the one after it: "menu" was last asked for two screens ago

  EXPECT_FALSE(Paths::currentTrackedAssets.count("assets/images/menu.png"));
  EXPECT_FALSE(cached("assets/images/menu.png"));
  EXPECT_TRUE(menu->isDestroyed) << "released and destroyed";
  EXPECT_TRUE(overlay->get_graphic() == kept);
  ASSERT_FALSE(kept->isDestroyed) << "the live sprite's graphic keeps its pixels";
  EXPECT_EQ(kept->get_bitmap()->getPixel32(0, 0), 0xFF778899u);
  EXPECT_TRUE(Paths::currentTrackedAssets.count("assets/images/kept.png"));
  EXPECT_TRUE(cached("assets/images/kept.png"));
  for (const std::string& key : FlxG::bitmap->keySnapshot()) {
    Ref<FlxGraphic> g = FlxG::bitmap->get(key);
    EXPECT_TRUE(Paths::currentTrackedAssets.count(key) || g->get_useCount() > 0) << key << " stayed untracked";
  }

  // Once the sprite is gone, the next screen change releases it too.
  overlay->destroy();
  overlay = nullptr;
  newScreen();
  EXPECT_FALSE(Paths::currentTrackedAssets.count("assets/images/kept.png"));
  EXPECT_TRUE(kept->isDestroyed);

  // A released key loads again from its file when asked for.
  Ref<FlxGraphic> again = Paths::image("menu");
  ASSERT_TRUE(again && !again->isDestroyed);
  EXPECT_EQ(again->get_bitmap()->getPixel32(0, 0), 0xFF112233u);
}

// A mod's pictures are content's: one goes as soon as nothing holds it, at
// `clearUnusedMemory` on the same screen, while one still shown, one just
// handed out (not shown yet), one asked to be kept and the game's own
// pictures of the screen stay.
TEST_F(PathsCacheTest, ClearUnusedMemoryGivesBackTheModsPicturesNothingHolds) {
  for (const char* name : {"shown", "removed", "precached", "keptOnNoUse", "excluded"})
    folder.writePng(std::string("mods/images/") + name + ".png", 64, 64, 0xFF102030);
  const size_t before = platform::MemoryBudget::used(platform::MemoryUse::ContentPixels);
  Ref<FlxSprite> shown = make<FlxSprite>();
  shown->loadGraphic(Paths::image("shown"));
  Ref<FlxSprite> removed = make<FlxSprite>();
  removed->loadGraphic(Paths::image("removed"));
  Paths::image("keptOnNoUse")->set_destroyOnNoUse(false);
  Paths::excludeAsset("mods/images/excluded.png");
  Paths::image("excluded");
  Ref<FlxGraphic> menu = Paths::image("menu");
  ASSERT_EQ(platform::MemoryBudget::used(platform::MemoryUse::ContentPixels), before + 4 * 64 * 64 * 4)
      << "the mod's pictures are charged to content's share, the game's own are not";
  FrameFill::newFrame();
  removed->destroy();
  Ref<FlxGraphic> precached = Paths::image("precached");  // asked for in this frame
  Paths::clearUnusedMemory();

  EXPECT_FALSE(tracked("removed")) << "nothing draws it any more";
  EXPECT_FALSE(cached("mods/images/removed.png"));
  EXPECT_TRUE(tracked("shown"));
  ASSERT_FALSE(shown->get_graphic()->isDestroyed);
  EXPECT_EQ(shown->get_graphic()->get_bitmap()->getPixel32(0, 0), 0xFF102030u);
  EXPECT_TRUE(tracked("precached") && !precached->isDestroyed) << "whoever asked this frame may still show it";
  EXPECT_TRUE(tracked("keptOnNoUse"));
  EXPECT_TRUE(tracked("excluded"));
  EXPECT_TRUE(Paths::currentTrackedAssets.count("assets/images/menu.png") && !menu->isDestroyed)
      << "the game's own pictures stay for the screen that asked for them";
  EXPECT_EQ(platform::MemoryBudget::used(platform::MemoryUse::ContentPixels), before + 4 * 64 * 64 * 4);

  FrameFill::newFrame();
  Paths::clearUnusedMemory();
  EXPECT_FALSE(tracked("precached")) << "not shown by the next frame: given back";
  EXPECT_TRUE(precached->isDestroyed);
  shown->destroy();
  Paths::clearUnusedMemory();
  EXPECT_FALSE(tracked("shown"));
  EXPECT_EQ(platform::MemoryBudget::used(platform::MemoryUse::ContentPixels), before + 2 * 64 * 64 * 4);
}

// When content's share has no room for a new picture, the pictures nothing
// holds make room, those unused longest first; one still shown is never
// taken, and a picture is refused only when what is held leaves no room.
TEST_F(PathsCacheTest, AFullShareGivesBackThePicturesNothingHoldsLongestUnusedFirst) {
  using platform::MemoryBudget;
  constexpr size_t kPicture = 256 * 256 * 4;
  for (const char* name : {"a", "b", "c", "d", "e"})
    folder.writePng(std::string("mods/images/") + name + ".png", 256, 256, 0xFF405060);
  // Content's share (half the limit) holds what it holds now and three and
  // a half pictures.
  MemoryBudget::setLimit(2 * (MemoryBudget::used(platform::MemoryUse::ContentPixels) + 7 * kPicture / 2));
  ASSERT_LT(MemoryBudget::used() + 4 * kPicture, MemoryBudget::limit()) << "only the share is full";
  TraceCapture traces;
  Ref<FlxSprite> shown = make<FlxSprite>();
  shown->loadGraphic(Paths::image("a"));  // shown all along
  Ref<FlxGraphic> menu = Paths::image("menu");  // the game's own, never shown
  FrameFill::newFrame();
  Ref<FlxGraphic> b = Paths::image("b");  // precached, never shown
  FrameFill::newFrame();
  Ref<FlxSprite> slide = make<FlxSprite>();
  slide->loadGraphic(Paths::image("c"));
  FrameFill::newFrame();
  slide->destroy();  // shown, then removed: the most recently used of the unused
  FrameFill::newFrame();
  Ref<FlxGraphic> d = Paths::image("d");
  ASSERT_TRUE(d && d->get_bitmap() && d->get_bitmap()->width() == 256) << "room was made";
  EXPECT_TRUE(b->isDestroyed) << "the picture unused longest went first";
  EXPECT_FALSE(tracked("b"));
  EXPECT_TRUE(tracked("c")) << "one was enough";
  EXPECT_TRUE(tracked("a") && !shown->get_graphic()->isDestroyed);
  EXPECT_FALSE(traces.mentions("refused"));

  // Now "a" and "d" are held and "d" was asked for in this frame: "c" goes, and
  // a sixth picture finds no room but what is held.
  Ref<FlxSprite> second = make<FlxSprite>();
  second->loadGraphic(d);
  Ref<FlxGraphic> e = Paths::image("e");
  ASSERT_TRUE(e && e->get_bitmap() && e->get_bitmap()->width() == 256);
  EXPECT_FALSE(tracked("c"));
  folder.writePng("mods/images/f.png", 256, 256, 0xFF405060);
  Ref<FlxSprite> third = make<FlxSprite>();
  third->loadGraphic(e);
  EXPECT_FALSE(Paths::image("f")) << "a, d and e are shown: no room";
  EXPECT_TRUE(traces.mentions("refused"));
  EXPECT_FALSE(shown->get_graphic()->isDestroyed || second->get_graphic()->isDestroyed ||
               third->get_graphic()->isDestroyed);
  EXPECT_FALSE(menu->isDestroyed) << "the game's own pictures are outside content's share";
  MemoryBudget::setLimit(0);
}

// Content's pictures and a mod's sounds share content's half of the budget:
// when pictures nothing holds fill it, a mod's sound that needs their room
// gets it, the pictures unused longest going first and one still shown
// staying.
TEST_F(PathsCacheTest, AModsSoundFindsRoomInAShareFullOfPicturesNothingHolds) {
  using platform::MemoryBudget;
  constexpr size_t kPicture = 256 * 256 * 4;
  for (const char* name : {"a", "b", "c", "d", "e"})
    folder.writePng(std::string("mods/images/") + name + ".png", 256, 256, 0xFF405060);
  platform::audio::PcmData tune;  // three seconds of stereo: more than two pictures decoded
  tune.channels = 2;
  tune.rate = 44100;
  tune.samples.assign(size_t(3 * 44100 * 2), 1000);
  const std::vector<uint8_t> wave = platform::audio::encodeWave(tune);
  folder.write("mods/sounds/tune.ogg", std::string(wave.begin(), wave.end()));
  const size_t decoded = size_t(3 * 44100 + platform::audio::kDecodeChunkFrames) * 2 * sizeof(int16_t);
  ASSERT_GT(decoded, 2 * kPicture);
  ASSERT_LT(decoded, 3 * kPicture);
  // Content's share holds what it holds now, five pictures and a half.
  MemoryBudget::setLimit(2 * (MemoryBudget::usedShare(platform::MemoryUse::ContentSounds) + 11 * kPicture / 2));
  ASSERT_LT(MemoryBudget::used() + 6 * kPicture, MemoryBudget::limit()) << "only the share is full";
  TraceCapture traces;
  Ref<FlxSprite> shown = make<FlxSprite>();
  shown->loadGraphic(Paths::image("a"));
  for (const char* name : {"b", "c", "d", "e"}) {
    FrameFill::newFrame();
    ASSERT_TRUE(Paths::image(name)) << name;  // precached, never shown
  }
  FrameFill::newFrame();
  const size_t soundsBefore = MemoryBudget::used(platform::MemoryUse::ContentSounds);
  Ref<platform::Sound> sound = Paths::sound("tune");
  ASSERT_TRUE(sound && sound->hasData()) << "room was made";
  EXPECT_EQ(sound->memoryUse(), platform::MemoryUse::ContentSounds);
  EXPECT_EQ(MemoryBudget::used(platform::MemoryUse::ContentSounds), soundsBefore + decoded);
  EXPECT_FALSE(traces.mentions("refused"));
  EXPECT_FALSE(tracked("b") || tracked("c")) << "the two unused longest went";
  EXPECT_TRUE(tracked("d") && tracked("e")) << "two were enough";
  EXPECT_TRUE(tracked("a") && !shown->get_graphic()->isDestroyed);
  MemoryBudget::setLimit(0);
}

TEST_F(PathsCacheTest, ExcludedKeysSurviveBothClearingsForGraphicsAndSounds) {
  Paths::excludeAsset("assets/images/kept.png");
  Paths::excludeAsset("assets/images/kept.png");
  EXPECT_EQ(Paths::dumpExclusions.size(), 4u) << "three from the start, one added once";
  Ref<FlxGraphic> kept = Paths::image("kept");
  Ref<platform::Sound> music = Paths::music("ombrivo");
  ASSERT_TRUE(kept && music);
  Paths::sound("hit1");
  newScreen();
  newScreen();
  EXPECT_TRUE(Paths::currentTrackedAssets.count("assets/images/kept.png"));
  EXPECT_FALSE(kept->isDestroyed);
  EXPECT_TRUE(Paths::currentTrackedSounds.count("assets/music/ombrivo.ogg"));
  EXPECT_FALSE(Paths::currentTrackedSounds.count("assets/sounds/hit1.ogg"));
  EXPECT_EQ(Paths::currentTrackedAssets.size(), 1u);
}

TEST_F(PathsCacheTest, SoundsAreTrackedUnderThePlainPathOfTheirFile) {
  Paths::setCurrentLevel("shared");
  Ref<platform::Sound> clap = Paths::sound("clap");
  ASSERT_TRUE(clap);
  EXPECT_EQ(clap->frames(), 50);
  EXPECT_TRUE(Paths::currentTrackedSounds.count("assets/shared/sounds/clap.ogg"));
  EXPECT_EQ(Paths::localTrackedAssets.back(), "assets/shared/sounds/clap.ogg");
}

TEST_F(PathsCacheTest, AMissingSoundIsNotReportedAsLoaded) {
  TraceCapture traces;
  EXPECT_FALSE(Paths::sound("nothing"));
  EXPECT_FALSE(Paths::music("nothing"));
  folder.write("assets/sounds/broken.ogg", "not a sound at all");
  EXPECT_FALSE(Paths::sound("broken"));
  EXPECT_TRUE(Paths::currentTrackedSounds.empty());
  EXPECT_TRUE(Paths::localTrackedAssets.empty());
  EXPECT_TRUE(traces.mentions("assets/sounds/nothing.ogg"));
  EXPECT_TRUE(traces.mentions("assets/sounds/broken.ogg"));
  EXPECT_FALSE(Paths::image("nothing"));
  EXPECT_TRUE(traces.mentions("\"nothing\""));
}

TEST_F(PathsCacheTest, RandomSoundsDrawFromTheWholeInclusiveRange) {
  std::set<int64_t> heard;
  for (int i = 0; i < 200 && heard.size() < 3; ++i) {
    Ref<platform::Sound> s = Paths::soundRandom("hit", 1, 3);
    ASSERT_TRUE(s);
    heard.insert(s->frames());
  }
  EXPECT_EQ(heard, (std::set<int64_t>{101, 102, 103}));
}

}  // namespace
