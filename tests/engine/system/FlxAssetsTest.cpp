// The engine's asset defaults: sound ids and their extension, bitmaps by id,
// class or value, cache keys of graphic sources, the logo drawn as vectors,
// and the engine's own generated resources decoded for real.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "engine/FlxBasic.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/FlxAssets.h"
#include "engine/system/GraphicLogo.h"
#include "platform/Assets.h"
#include "platform/Graphics.h"
#include "platform/Resources.h"
#include "platform/Shape.h"
#include "platform/Sound.h"
#include "platform/audio/Encoder.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using platform::BitmapData;

// Pixels of the logo well inside each piece, with the piece's colour as the
// logo's table gives it.
struct LogoPoint {
  int x, y;
  uint32_t argb;
};
const LogoPoint kLogoPoints[] = {
    {50, 50, 0xFF00B922}, {30, 50, 0xFF00B922}, {50, 70, 0xFF00B922},  // green centre
    {5, 5, 0xFFFFC132},   {20, 10, 0xFFFFC132},                        // yellow, top left
    {94, 5, 0xFFF5274E},  {80, 10, 0xFFF5274E},                        // red, top right
    {5, 94, 0xFF3641FF},  {20, 90, 0xFF3641FF},                        // blue, bottom left
    {94, 94, 0xFF04CDFB}, {80, 90, 0xFF04CDFB},                        // light blue, bottom right
};
// Pixels outside every piece: the notches between the corner pieces.
const LogoPoint kLogoGaps[] = {{50, 2, 0}, {2, 50, 0}, {97, 50, 0}, {50, 97, 0}};

// A short WAVE sound registered as an embedded asset of the default library.
void registerTestSound() {
  static std::vector<uint8_t> bytes = [] {
    platform::audio::PcmData p;
    p.channels = 1;
    p.rate = 8000;
    p.samples.assign(800, 1000);  // 0.1 s
    return platform::audio::encodeWave(p);
  }();
  static const platform::ResourceEntry entry{"tests:assets/beep.wav", bytes.data(), bytes.size()};
  platform::Resources::add(&entry, 1);
  platform::Assets::addEmbedded("tests/sounds/beep.wav", platform::AssetType::SOUND, "tests:assets/beep.wav");
}

class FlxAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override { registerTestSound(); }
  void TearDown() override {
    platform::Assets::reset();
    FlxAssets::defaultSoundExtension = "ogg";
  }
};

TEST_F(FlxAssetsTest, ClassLevelDefaultsAreReachableByName) {
  const Class* c = Reflect::resolveClass("engine.system.FlxAssets");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Reflect::field(Dynamic(c), "defaultSoundExtension").asString(), "ogg");
  EXPECT_EQ(Reflect::field(Dynamic(c), "FONT_DEFAULT").asString(), "Nokia Cellphone FC Small");
  EXPECT_EQ(Reflect::field(Dynamic(c), "FONT_DEBUGGER").asString(), "Monsterrat");
  Reflect::setField(Dynamic(c), "defaultSoundExtension", Dynamic("wav"));
  EXPECT_EQ(FlxAssets::defaultSoundExtension, "wav");
}

// The id the platform is asked for, seen in its "no such asset" diagnostic.
TEST_F(FlxAssetsTest, SoundIdsWithoutAKnownExtensionGetTheDefaultOne) {
  struct Case {
    const char* id;
    const char* asked;
  } cases[] = {
      {"missing/beep", "missing/beep.ogg"},
      {"missing/a.wav", "missing/a.wav"},
      {"missing/a.mp3", "missing/a.mp3"},
      {"missing/a.ogg", "missing/a.ogg"},
      {"missing/a.WAV", "missing/a.WAV.ogg"},  // the test is case-sensitive
      {"missing/a.wave", "missing/a.wave.ogg"},
      {"", ".ogg"},
  };
  for (const Case& c : cases) {
    TraceCapture traces;
    EXPECT_EQ(FlxAssets::getSound(c.id), nullptr) << c.id;
    EXPECT_TRUE(traces.mentions("\"" + std::string(c.asked) + "\"")) << c.id;
    EXPECT_EQ(FlxAssets::soundAssetId(c.id), c.asked);
  }
  FlxAssets::defaultSoundExtension = "wav";
  auto beep = FlxAssets::getSound("tests/sounds/beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->length(), 100);
  // Through the platform's cache: the same sound again.
  EXPECT_EQ(FlxAssets::getSound("tests/sounds/beep.wav"), beep);
}

TEST_F(FlxAssetsTest, BitmapOfAnIdNoLibraryHoldsIsNoneAndSilent) {
  TraceCapture traces;
  EXPECT_EQ(FlxAssets::getBitmapData("assets/images/nothing.png"), nullptr);
  EXPECT_EQ(FlxAssets::getBitmapData(""), nullptr);
  EXPECT_EQ(FlxAssets::resolveBitmapData(Dynamic("nothing.png")), nullptr);
  EXPECT_TRUE(traces.empty());
  // A sound id is not an image: the platform says so.
  EXPECT_EQ(FlxAssets::getBitmapData("engine/sounds/engine.ogg"), nullptr);
}

TEST_F(FlxAssetsTest, PlaceholderImageIsTheLogoAt16PixelsAndIsNotCachedByThePlatform) {
  auto a = FlxAssets::getBitmapData("engine/images/logo/default.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width(), 16);
  EXPECT_EQ(a->height(), 16);
  EXPECT_EQ(a->getPixel32(8, 8), 0xFF00B922u);   // centre
  EXPECT_EQ(a->getPixel32(0, 0), 0xFFFFC132u);   // corners
  EXPECT_EQ(a->getPixel32(15, 0), 0xFFF5274Eu);
  EXPECT_EQ(a->getPixel32(0, 15), 0xFF3641FFu);
  EXPECT_EQ(a->getPixel32(15, 15), 0xFF04CDFBu);
  EXPECT_EQ(a->getPixel32(8, 0) >> 24, 0u);  // the notch at the top edge
  // Read past the cache: each call decodes a bitmap of its own.
  auto b = FlxAssets::getBitmapData("engine/images/logo/default.png");
  EXPECT_NE(a, b);
  EXPECT_EQ(platform::Assets::cache().getBitmapData("engine/images/logo/default.png"), nullptr);
  a->setPixel32(8, 8, 0);
  EXPECT_EQ(b->getPixel32(8, 8), 0xFF00B922u);
}

TEST_F(FlxAssetsTest, LogoClassHoldsTheEmbedded100PixelLogo) {
  EXPECT_EQ(GraphicLogo::resourceName, "__ASSET__:bitmap_engine_system_GraphicLogo");
  Ref<Object> made = Reflect::createInstance("engine.system.GraphicLogo");
  auto* logo = dynamic_cast<GraphicLogo*>(made.get());
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->width(), 100);
  EXPECT_EQ(logo->height(), 100);
  EXPECT_TRUE(logo->transparent());
  for (const auto& p : kLogoPoints) EXPECT_EQ(logo->getPixel32(p.x, p.y), p.argb) << p.x << "," << p.y;
  for (const auto& p : kLogoGaps) EXPECT_EQ(logo->getPixel32(p.x, p.y) >> 24, 0u) << p.x << "," << p.y;
  // Edges between pieces are blended, not jagged: some pixel on the green
  // diamond's edge is partly covered.
  uint32_t edge = logo->getPixel32(32, 31);
  EXPECT_GT(edge >> 24, 0u);
}

TEST_F(FlxAssetsTest, BitmapFromClassMakesAnInstanceOnlyOfBitmapClasses) {
  auto a = FlxAssets::getBitmapFromClass(&GraphicLogo::staticClass());
  auto b = FlxAssets::getBitmapFromClass(&GraphicLogo::staticClass());
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);  // a new instance each time
  EXPECT_EQ(a->width(), 100);
  EXPECT_EQ(FlxAssets::getBitmapFromClass(&FlxBasic::staticClass()), nullptr);   // not a bitmap
  EXPECT_EQ(FlxAssets::getBitmapFromClass(&FlxAssets::staticClass()), nullptr);  // cannot be created
  EXPECT_EQ(FlxAssets::getBitmapFromClass(nullptr), nullptr);
}

TEST_F(FlxAssetsTest, GraphicSourcesResolveToBitmapsAndKeys) {
  auto own = make<BitmapData>(3, 3, true, 0xFF123456);
  const Dynamic bitmap(static_cast<Object*>(own.get()));
  const Dynamic logoClass(&GraphicLogo::staticClass());
  const Dynamic id("engine/images/logo/default.png");

  EXPECT_EQ(FlxAssets::resolveBitmapData(bitmap), own);
  auto fromClass = FlxAssets::resolveBitmapData(logoClass);
  ASSERT_NE(fromClass, nullptr);
  EXPECT_EQ(fromClass->width(), 100);
  auto fromId = FlxAssets::resolveBitmapData(id);
  ASSERT_NE(fromId, nullptr);
  EXPECT_EQ(fromId->width(), 16);
  for (const Dynamic& other : {Dynamic(), Dynamic(42), Dynamic(1.5), Dynamic(true),
                               Dynamic(static_cast<Object*>(make<FlxBasic>().get()))})
    EXPECT_EQ(FlxAssets::resolveBitmapData(other), nullptr) << other.toString();

  struct Case {
    Dynamic source;
    std::optional<std::string> key;
    std::optional<std::string> expected;
  } cases[] = {
      {bitmap, std::nullopt, std::nullopt},  // the caller makes up a key
      {bitmap, "mine", "mine"},
      {logoClass, std::nullopt, "engine.system.GraphicLogo"},
      {logoClass, "mine", "mine"},
      {id, std::nullopt, "engine/images/logo/default.png"},
      {id, "", ""},
      {Dynamic(7), std::nullopt, std::nullopt},
      {Dynamic(), std::nullopt, std::nullopt},
      {Dynamic(), "mine", "mine"},
  };
  for (const Case& c : cases) EXPECT_EQ(FlxAssets::resolveKey(c.source, c.key), c.expected) << c.source.toString();

  // By name, as scripts call them.
  const Dynamic cls(&FlxAssets::staticClass());
  EXPECT_EQ(Reflect::callMethod(cls, "resolveKey", std::vector<Dynamic>{logoClass}).asString(), "engine.system.GraphicLogo");
  EXPECT_TRUE(Reflect::callMethod(cls, "resolveKey", std::vector<Dynamic>{bitmap}).isNull());
  EXPECT_EQ(Reflect::callMethod(cls, "resolveKey", std::vector<Dynamic>{bitmap, Dynamic("k")}).asString(), "k");
  EXPECT_EQ(Reflect::callMethod(cls, "resolveBitmapData", std::vector<Dynamic>{bitmap}).object(), own.get());
}

TEST_F(FlxAssetsTest, DrawLogoRecordsFivePolygonsInTheirOrderAndColours) {
  platform::Graphics g;
  FlxAssets::drawLogo(g);
  using K = platform::Graphics::Kind;
  std::vector<uint32_t> fills;
  std::vector<size_t> points;
  std::vector<std::pair<float, float>> firsts;
  for (const auto& c : g.commands()) {
    if (c.kind == K::BeginFill) {
      fills.push_back(uint32_t(g.ints(c)[0]));
      points.push_back(0);
    } else if (c.kind == K::MoveTo) {
      firsts.emplace_back(g.floats(c)[0], g.floats(c)[1]);
      ++points.back();
    } else if (c.kind == K::LineTo) {
      ++points.back();
    }
  }
  EXPECT_EQ(fills, (std::vector<uint32_t>{0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB}));
  EXPECT_EQ(points, (std::vector<size_t>{9, 6, 6, 6, 6}));
  EXPECT_EQ(firsts, (std::vector<std::pair<float, float>>{{50, 13}, {0, 0}, {100, 0}, {0, 100}, {100, 100}}));
  EXPECT_EQ(g.commands().back().kind, K::EndFill);
}

// The vector logo, rendered, and the embedded picture agree: on every
// inner point of the pieces, and on nearly every pixel.
TEST_F(FlxAssetsTest, DrawnLogoMatchesTheEmbeddedPicture) {
  auto shape = make<platform::Shape>();
  FlxAssets::drawLogo(shape->graphics());
  auto drawn = make<BitmapData>(100, 100, true, 0x00000000);
  drawn->draw(*shape);
  for (const auto& p : kLogoPoints) EXPECT_EQ(drawn->getPixel32(p.x, p.y), p.argb) << p.x << "," << p.y;
  for (const auto& p : kLogoGaps) EXPECT_EQ(drawn->getPixel32(p.x, p.y) >> 24, 0u) << p.x << "," << p.y;
  auto logo = make<GraphicLogo>();
  int same = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      uint32_t a = drawn->getPixel32(x, y), b = logo->getPixel32(x, y);
      bool bothClear = (a >> 24) == 0 && (b >> 24) == 0;
      same += a == b || bothClear;
    }
  EXPECT_GT(same, 9000);  // only edge pixels may differ
}

TEST_F(FlxAssetsTest, SplashChimeDecodesToTwoSecondsWithANoteAtEachLogoPiece) {
  auto sound = FlxAssets::getSound("engine/sounds/engine");
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(sound->hasData());
  EXPECT_EQ(sound->sampleRate(), 44100);
  EXPECT_EQ(sound->channels(), 1);
  EXPECT_EQ(sound->frames(), 88200);
  EXPECT_EQ(sound->length(), 2000);
  auto pcm = sound->decodePcm();
  ASSERT_NE(pcm, nullptr);
  ASSERT_EQ(pcm->frames(), 88200);
  auto rms = [&](double from, double to) {
    double sum = 0;
    int64_t a = int64_t(from * 44100), b = int64_t(to * 44100);
    for (int64_t i = a; i < b; ++i) sum += double(pcm->samples[size_t(i)]) * pcm->samples[size_t(i)];
    return std::sqrt(sum / double(b - a));
  };
  EXPECT_LT(rms(0.0, 0.035), 50);    // quiet until the first piece
  EXPECT_GT(rms(0.045, 0.08), 2000);  // the first note
  for (double onset : {0.184, 0.334, 0.495, 0.636})
    EXPECT_GT(rms(onset + 0.004, onset + 0.03), 1.2 * rms(onset - 0.03, onset - 0.004)) << onset;
  EXPECT_LT(rms(1.99, 2.0), 50);  // rung out at the end
}

}  // namespace

namespace {

TEST(FlxAssetsVirtualInputTest, PadFramesAreCutFromACachedCopyOfThePicture) {
  initEngineObjects();
  auto frames = FlxAssets::getVirtualInputFrames();
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->get_numFrames(), 11);
  ASSERT_NE(frames->parent, nullptr);
  EXPECT_EQ(frames->parent->width, 399);
  EXPECT_EQ(frames->parent->height, 183);
  EXPECT_TRUE(FlxG::bitmap->checkCache(frames->parent->key));
  auto a = frames->getByName("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->get_frame()->x, 0);
  EXPECT_EQ(a->get_frame()->width, 132);
  EXPECT_EQ(a->get_frame()->height, 45);
  auto thumb = frames->getByName("thumb");
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->get_frame()->x, 266);
  EXPECT_EQ(thumb->get_frame()->y, 131);
  // Each call makes a graphic of its own under a new key.
  auto again = FlxAssets::getVirtualInputFrames();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->parent, frames->parent);
  FlxG::shutdown();
}

}  // namespace
