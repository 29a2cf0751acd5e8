// The content memory budget: bitmaps, their textures and decoded images take
// their share before they allocate, a request past the limit is refused with
// a diagnostic and nothing else changes, and a share comes back when its
// owner goes. A bitmap the renderer has drawn keeps one copy of its pixels.

#include "platform/MemoryBudget.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "RenderHarness.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/GLRenderer.h"
#include "tests/fixtures/TraceCapture.h"

using namespace platform;

namespace {

constexpr size_t kMiB = size_t(1) << 20;

// Leaves room for `room` bytes above what is in use now, and puts the
// default limit back afterwards.
class MemoryBudgetTest : public ::testing::Test {
 protected:
  void room(size_t bytes) { MemoryBudget::setLimit(MemoryBudget::used() + bytes); }
  void TearDown() override { MemoryBudget::setLimit(0); }
  TraceCapture traces;
};

TEST_F(MemoryBudgetTest, BitmapsPastTheLimitAreRefusedUntilOthersAreFreed) {
  // 1024 × 1024 ARGB words are 4 MiB each: three fit in 13 MiB, a fourth not.
  room(13 * kMiB);
  std::vector<Ref<BitmapData>> made;
  for (int i = 0; i < 3; ++i) {
    made.push_back(BitmapData::create(1024, 1024, true, 0xFF00FF00));
    ASSERT_TRUE(made.back()) << "bitmap " << i;
  }
  EXPECT_FALSE(traces.mentions("refused"));
  BitmapData refused(1024, 1024, true, 0xFF00FF00);
  EXPECT_EQ(refused.width(), 0);
  EXPECT_EQ(refused.height(), 0);
  refused.fillRect(Rectangle(0, 0, 8, 8), 0xFFFFFFFF);  // harmless
  EXPECT_EQ(refused.getPixel32(0, 0), 0u);
  EXPECT_TRUE(traces.mentions("refused 4.0 MiB for a bitmap of 1024 x 1024"));
  EXPECT_FALSE(BitmapData::create(1024, 1024));
  EXPECT_FALSE(made[0]->clone()->width());  // a copy needs a share as well

  // Smaller ones still fit in what is left; the made bitmaps are intact.
  EXPECT_TRUE(BitmapData::create(256, 256));
  EXPECT_EQ(made[2]->getPixel32(1023, 1023), 0xFF00FF00u);

  // Disposing one (or letting it go) gives its share back.
  made[0]->dispose();
  EXPECT_TRUE(BitmapData::create(1024, 1024));
  made.pop_back();
  auto again = make<BitmapData>(1024, 1024, true, 0);
  EXPECT_EQ(again->width(), 1024);
  made.clear();
  again = nullptr;
  EXPECT_LE(MemoryBudget::used() + 13 * kMiB, MemoryBudget::limit() + 1);
}

TEST_F(MemoryBudgetTest, ScriptsTogetherHoldAQuarterAndLeaveTheRestToImages) {
  MemoryBudget::setLimit(MemoryBudget::used() + MemoryBudget::used(MemoryUse::Scripts) * 4 + 64 * kMiB);
  const size_t share = MemoryBudget::limit(MemoryUse::Scripts);
  EXPECT_EQ(share, MemoryBudget::limit() / 4);
  // Blocks of 1 MiB, as many scripts' heaps would ask for them.
  size_t taken = 0;
  while (MemoryBudget::take(MemoryUse::Scripts, kMiB)) {
    taken += kMiB;
    ASSERT_LE(MemoryBudget::used(MemoryUse::Scripts), share);
  }
  EXPECT_GE(MemoryBudget::used(MemoryUse::Scripts) + kMiB, share);
  EXPECT_NE(MemoryBudget::refusal(MemoryUse::Scripts, kMiB, "a script").find("scripts together may hold"),
            std::string::npos);
  // What the scripts could not have is still there for a picture.
  EXPECT_TRUE(BitmapData::create(2048, 2048));  // 16 MiB
  MemoryBudget::give(MemoryUse::Scripts, taken);
}

// What content makes, in a script call or in a scope of content's making
// (a script's text rendered at draw time, a mod's picture), holds half and
// leaves the rest to the game.
TEST_F(MemoryBudgetTest, BitmapsContentMakesHoldHalfAndLeaveTheRestToTheGame) {
  using Making = std::function<void()>;
  const std::vector<std::pair<const char*, std::function<void(const Making&)>>> ways = {
      {"scriptCall",
       [](const Making& make) {
         MemoryBudget::scriptEnters();
         make();
         MemoryBudget::scriptLeaves();
       }},
      {"contentScope",
       [](const Making& make) {
         MemoryBudget::ContentMakes whose;
         make();
       }},
  };
  for (const auto& [name, within] : ways) {
    SCOPED_TRACE(name);
    MemoryBudget::setLimit(MemoryBudget::used() + MemoryBudget::used(MemoryUse::ContentPixels) * 2 + 64 * kMiB);
    std::vector<Ref<BitmapData>> made;
    within([&] {
      while (auto b = BitmapData::create(1024, 1024)) made.push_back(b);  // 4 MiB each
    });
    EXPECT_TRUE(traces.mentions("what scripts, mods and files' values make may hold"));
    EXPECT_LE(MemoryBudget::used(MemoryUse::ContentPixels), MemoryBudget::limit() / 2);
    EXPECT_GE(made.size(), 4u);
    // The game's own images still have the other half.
    std::vector<Ref<BitmapData>> own;
    for (int i = 0; i < 6; ++i) {
      own.push_back(BitmapData::create(1024, 1024));
      EXPECT_TRUE(own.back()) << "image " << i;
    }
    // What content made goes back to its share.
    made.clear();
    EXPECT_EQ(MemoryBudget::used(MemoryUse::ContentPixels), 0u);
  }
  // A scope opened for the game's own making changes nothing.
  {
    MemoryBudget::ContentMakes none(false);
    auto own = BitmapData::create(16, 16);
    EXPECT_EQ(own->memoryUse(), MemoryUse::Pixels);
  }
}

// A request that does not fit asks the reclaimer (on the thread that set
// it) to make room and is tried once more; a script's heap, another thread
// and a reclaimer that frees nothing leave the refusal as it was.
TEST_F(MemoryBudgetTest, ARefusedRequestIsTriedAgainAfterTheReclaimerMadeRoom) {
  room(8 * kMiB);
  std::vector<Ref<BitmapData>> unused;
  while (auto b = BitmapData::create(512, 512)) unused.push_back(b);  // 1 MiB each
  ASSERT_FALSE(unused.empty());
  std::vector<std::pair<MemoryUse, size_t>> asked;
  bool frees = true;
  MemoryBudget::setReclaim([&](MemoryUse use, size_t bytes) {
    asked.emplace_back(use, bytes);
    if (frees && !unused.empty()) unused.pop_back();
  });
  traces.clear();
  Ref<BitmapData> next = BitmapData::create(512, 512);
  EXPECT_TRUE(next) << "room was made";
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(MemoryUse::Pixels, size_t(kMiB)));
  EXPECT_FALSE(traces.mentions("refused"));

  frees = false;
  EXPECT_FALSE(BitmapData::create(512, 512)) << "nothing freed: refused";
  EXPECT_TRUE(traces.mentions("refused"));
  EXPECT_EQ(asked.size(), 2u);

  frees = true;
  EXPECT_FALSE(MemoryBudget::take(MemoryUse::Scripts, MemoryBudget::limit(MemoryUse::Scripts) + 1));
  bool taken = true;
  std::thread([&] { taken = MemoryBudget::take(MemoryUse::Pixels, kMiB); }).join();
  EXPECT_FALSE(taken);
  EXPECT_EQ(asked.size(), 2u) << "neither a script's heap nor another thread asks";
  MemoryBudget::setReclaim(nullptr);
  EXPECT_FALSE(BitmapData::create(512, 512));
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(MemoryBudgetTest, APngIsRefusedByItsDeclaredSizeBeforeItsRowsAreDecoded) {
  // A 2048 × 2048 image of one colour: a few kilobytes of file, 16 MiB of
  // pixels.
  std::vector<uint8_t> big;
  {
    auto source = BitmapData::create(2048, 2048, true, 0xFF3366CC);
    ASSERT_TRUE(source);
    big = PngCodec::encode(*source);
  }
  ASSERT_FALSE(big.empty());
  ASSERT_LT(big.size(), 200 * 1024u);
  room(8 * kMiB);
  MemoryBudget::resetPeak();
  const size_t before = MemoryBudget::used();
  EXPECT_FALSE(PngCodec::decode(big.data(), big.size()));
  EXPECT_TRUE(traces.mentions("a bitmap of 2048 x 2048"));
  EXPECT_EQ(MemoryBudget::peak(), before) << "nothing of the image's size was taken";
  // One that fits decodes as before.
  room(32 * kMiB);
  auto decoded = PngCodec::decode(big.data(), big.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->getPixel32(2047, 2047), 0xFF3366CCu);
}

class KeptPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = bt_test::makeApp(64, 64);
    ASSERT_TRUE(app);
  }
  Ref<Application> app;
};

TEST_F(KeptPixelsTest, ADrawnBitmapKeepsOneCopyAndReadsAndChangesAsBefore) {
  // Opaque, half and fully transparent pixels, each of a colour that survives
  // premultiplying (channels of a half-transparent pixel are multiples of
  // 255 / 128, rounded).
  auto data = make<BitmapData>(32, 16, true, 0xFF204060);
  data->fillRect(Rectangle(0, 8, 16, 8), 0x80FF0000);
  data->fillRect(Rectangle(16, 8, 16, 8), 0x00000000);
  const size_t before = MemoryBudget::used();
  app->stage().addChild(make<Bitmap>(data));
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(bt_test::near(f->getPixel32(4, 4), 0xFF204060, 0));
  f = nullptr;  // the captured frame is a bitmap of its own

  // Drawn once: the texture holds the pixels, main memory does not, and the
  // budget counts them once (32 × 16 × 4 bytes).
  EXPECT_FALSE(data->hasPixels());
  EXPECT_EQ(MemoryBudget::used(), before);
  EXPECT_EQ(MemoryBudget::used(MemoryUse::Textures), 0u);

  // A pixel read brings them back, as they were.
  EXPECT_EQ(data->getPixel32(4, 4), 0xFF204060u);
  EXPECT_EQ(data->getPixel32(4, 12), 0x80FF0000u);
  EXPECT_EQ(data->getPixel32(20, 12), 0x00000000u);
  EXPECT_TRUE(data->hasPixels());

  // A change after that is drawn; the texture beside the pixels is a second
  // copy for now and is counted as one.
  data->fillRect(Rectangle(0, 0, 8, 8), 0xFF00FF00);
  f = bt_test::frame(*app);
  EXPECT_TRUE(bt_test::near(f->getPixel32(4, 4), 0xFF00FF00, 0));
  EXPECT_TRUE(bt_test::near(f->getPixel32(12, 4), 0xFF204060, 0));
  f = nullptr;
  EXPECT_EQ(MemoryBudget::used(MemoryUse::Textures), 32u * 16u * 4u);

  // Standing still, the bitmap gives its copy up again.
  for (uint64_t i = 0; i <= GLRenderer::kStillFrames + 60 && data->hasPixels(); ++i) app->drawFrame();
  EXPECT_FALSE(data->hasPixels());
  EXPECT_EQ(MemoryBudget::used(MemoryUse::Textures), 0u);
  EXPECT_EQ(data->getPixel32(12, 4), 0xFF204060u);

  // Gone, the bitmap takes its share with it.
  app->stage().removeChildren();
  data = nullptr;
  app->drawFrame();
  EXPECT_EQ(MemoryBudget::used(), before - 32u * 16u * 4u);
}

TEST_F(KeptPixelsTest, DrawingIntoAKeptBitmapSeesItsPixels) {
  auto target = make<BitmapData>(16, 16, true, 0xFF0000FF);
  app->stage().addChild(make<Bitmap>(target));
  bt_test::frame(*app);
  ASSERT_FALSE(target->hasPixels());
  // A half-covering square drawn in: the other half keeps the old blue.
  auto square = make<BitmapData>(8, 16, true, 0xFFFF0000);
  target->draw(*square);
  EXPECT_EQ(target->getPixel32(2, 2), 0xFFFF0000u);
  EXPECT_EQ(target->getPixel32(12, 2), 0xFF0000FFu);
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(bt_test::near(f->getPixel32(2, 2), 0xFFFF0000, 0));
  EXPECT_TRUE(bt_test::near(f->getPixel32(12, 2), 0xFF0000FF, 0));
}

// The texture of a bitmap content made is content's as well: a second copy
// beside its pixels comes from content's share, never from the textures'.
TEST_F(KeptPixelsTest, TheTextureOfABitmapContentMadeIsContentsToo) {
  Ref<BitmapData> data;
  {
    MemoryBudget::ContentMakes whose;
    data = make<BitmapData>(32, 16, true, 0xFF204060);
  }
  ASSERT_EQ(data->memoryUse(), MemoryUse::ContentPixels);
  const size_t content = MemoryBudget::used(MemoryUse::ContentPixels);
  const size_t textures = MemoryBudget::used(MemoryUse::Textures);
  app->stage().addChild(make<Bitmap>(data));
  bt_test::frame(*app);
  // Read back and changed: the texture beside the pixels is a second copy.
  data->fillRect(Rectangle(0, 0, 8, 8), 0xFF00FF00);
  bt_test::frame(*app);
  ASSERT_TRUE(data->hasPixels());
  EXPECT_EQ(MemoryBudget::used(MemoryUse::ContentPixels), content + 32u * 16u * 4u);
  EXPECT_EQ(MemoryBudget::used(MemoryUse::Textures), textures);
  app->stage().removeChildren();
  data = nullptr;
  app->drawFrame();
  EXPECT_EQ(MemoryBudget::used(MemoryUse::ContentPixels), content - 32u * 16u * 4u);
}

// A renderer that goes (its window closes) while its texture holds the only
// copy of a bitmap's pixels gives them back first: nothing is lost.
TEST_F(KeptPixelsTest, ABitmapOutlivesTheRendererThatKeptItsPixels) {
  auto data = make<BitmapData>(8, 8, true, 0xFF336699);
  data->setPixel32(1, 2, 0x80FF0000);
  app->stage().addChild(make<Bitmap>(data));
  bt_test::frame(*app);
  ASSERT_FALSE(data->hasPixels());
  app->stage().removeChildren();
  app = nullptr;
  EXPECT_TRUE(data->hasPixels());
  EXPECT_EQ(data->keeper(), nullptr);
  EXPECT_EQ(data->getPixel32(5, 5), 0xFF336699u);
  EXPECT_EQ(data->getPixel32(1, 2), 0x80FF0000u);
}

}  // namespace
