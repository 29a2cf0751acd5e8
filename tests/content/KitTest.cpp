// The content kit: headless vector drawing reduced from a supersampled
// render, and atlases written to a scratch content root and read back by the
// engine's own atlas readers, each frame drawn through the engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "platform/BitmapData.h"
#include "platform/Graphics.h"
#include "platform/fs/FileSystem.h"
#include "source/animateatlas/AtlasFrameMaker.h"
#include "tests/engine/EngineObjectsEnv.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Content.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Random.h"
#include "tools/content/kit/Style.h"

namespace {

using platform::BitmapData;
namespace fs = std::filesystem;

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

// A disk of `rgb` with the given centre and radius on a w × h picture.
Ref<BitmapData> disk(int w, int h, double cx, double cy, double r, uint32_t rgb) {
  return kit::draw(w, h, [&](platform::Graphics& g) {
    g.beginFill(rgb);
    g.drawCircle(cx, cy, r);
    g.endFill();
  });
}

TEST(KitDraw, DrawingIsDeterministicAndAntiAliasedWithoutDarkEdges) {
  const uint32_t green = kit::style::kUp;
  Ref<BitmapData> first = disk(40, 40, 20, 20, 12, green);
  Ref<BitmapData> second = disk(40, 40, 20, 20, 12, green);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->width(), 40);
  ASSERT_EQ(first->height(), 40);
  EXPECT_EQ(first->getPixels(first->rect()), second->getPixels(second->rect()));

  EXPECT_EQ(first->getPixel32(20, 20), 0xFF000000u | green);
  EXPECT_EQ(first->getPixel32(0, 0), 0u);
  double coverage = 0;
  int partial = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint32_t p = first->getPixel32(x, y);
      coverage += alphaOf(p) / 255.0;
      if (alphaOf(p) == 0 || alphaOf(p) == 255) continue;
      ++partial;
      // A half-covered pixel keeps the disk's colour: only its alpha drops.
      if (alphaOf(p) >= 16) {
        for (int shift : {0, 8, 16})
          EXPECT_NEAR(int((p >> shift) & 0xFF), int((green >> shift) & 0xFF), 3) << x << "," << y;
      }
    }
  EXPECT_GT(partial, 40);  // the whole rim is smoothed, not a few stray pixels
  EXPECT_NEAR(coverage, M_PI * 12 * 12, M_PI * 12 * 12 * 0.03);
}

TEST(KitDraw, ShapeIsFilledInsideAnInkOutline) {
  const std::vector<kit::Vec> square{{8, 8}, {32, 8}, {32, 32}, {8, 32}};
  for (bool smooth : {false, true}) {
    SCOPED_TRACE(smooth ? "smooth" : "straight");
    Ref<BitmapData> p = kit::draw(40, 40, [&](platform::Graphics& g) {
      kit::shape(g, square, kit::style::kRight, 4, smooth);
    });
    EXPECT_EQ(p->getPixel32(20, 20), 0xFF000000u | kit::style::kRight);
    // The outline straddles the left side, x = 8: solid ink on it.
    EXPECT_EQ(p->getPixel32(8, 20), 0xFF000000u | kit::style::kInk);
    EXPECT_EQ(p->getPixel32(1, 20), 0u);
    // Straight sides keep the corner; smoothed ones cut it off.
    EXPECT_EQ(alphaOf(p->getPixel32(9, 9)) == 255, !smooth);
  }
}

TEST(KitDraw, WidePicturesAndDrawingsPastTheEdgeComeOutWhole) {
  // 700 px at four times is rendered in several pieces; a rectangle on whole
  // pixels must still come out exact, with no seam, gap or doubled column,
  // and what lies past the picture's edge is cut off cleanly.
  Ref<BitmapData> p = kit::draw(700, 60, [](platform::Graphics& g) {
    g.beginFill(kit::style::kDown);
    g.drawRect(-40, 10, 780, 30);  // from left of 0 to right of 700
    g.beginFill(kit::style::kGold);
    g.drawRect(333, 45, 1, 10);  // one pixel wide
    g.endFill();
  });
  ASSERT_EQ(p->width(), 700);
  ASSERT_EQ(p->height(), 60);
  for (int x = 0; x < 700; ++x) {
    ASSERT_EQ(p->getPixel32(x, 9), 0u) << x;
    ASSERT_EQ(p->getPixel32(x, 10), 0xFF000000u | kit::style::kDown) << x;
    ASSERT_EQ(p->getPixel32(x, 39), 0xFF000000u | kit::style::kDown) << x;
    ASSERT_EQ(p->getPixel32(x, 40), 0u) << x;
    ASSERT_EQ(p->getPixel32(x, 50), x == 333 ? 0xFF000000u | kit::style::kGold : 0u) << x;
  }
  // Nothing drawn at all: a clear picture of the asked size.
  Ref<BitmapData> empty = kit::draw(30, 20, [](platform::Graphics&) {});
  ASSERT_EQ(empty->width(), 30);
  EXPECT_EQ(empty->getPixel32(15, 10), 0u);
}

// A stroke's ends reach past the path by the line's half width in every
// direction, further than its bounds on a slant: a thick slanted line comes
// out the same drawn alone as with the whole picture covered by something
// clear.
TEST(KitDraw, ThickSlantedLinesAreNotCutByTheDrawnRegion) {
  for (double width : {4.0, 16.0, 30.0}) {
    SCOPED_TRACE(width);
    const auto line = [&](platform::Graphics& g) {
      g.lineStyle(width, kit::style::kInk);
      g.moveTo(40, 40);
      g.lineTo(80, 80);
      g.lineStyle();
    };
    Ref<BitmapData> alone = kit::draw(120, 120, line);
    Ref<BitmapData> covered = kit::draw(120, 120, [&](platform::Graphics& g) {
      g.beginFill(0, 0);
      g.drawRect(0, 0, 120, 120);
      g.endFill();
      line(g);
    });
    EXPECT_EQ(alone->getPixels(alone->rect()), covered->getPixels(covered->rect()));
  }
}

TEST(KitDraw, PixelHelpers) {
  Ref<BitmapData> p = BitmapData::create(2, 1, true, 0);
  p->setPixel32(0, 0, 0x80FF8040);
  p->setPixel32(1, 0, 0xFF00FF00);
  Ref<BitmapData> m = kit::mirrored(*p);
  EXPECT_EQ(m->getPixel32(0, 0), 0xFF00FF00u);
  EXPECT_EQ(m->getPixel32(1, 0), 0x80FF8040u);
  Ref<BitmapData> t = kit::tinted(*p, 0x808080);
  EXPECT_EQ(t->getPixel32(0, 0), 0x80804020u);
  Ref<BitmapData> e = kit::enlarged(*p, 3);
  ASSERT_EQ(e->width(), 6);
  ASSERT_EQ(e->height(), 3);
  EXPECT_EQ(e->getPixel32(2, 2), 0x80FF8040u);
  EXPECT_EQ(e->getPixel32(3, 0), 0xFF00FF00u);
}

// The engine paints `frame` as exactly `picture` (every transparent pixel
// reads 0), at its full untrimmed size.
void expectShows(FlxFrame& frame, const BitmapData& picture) {
  Ref<BitmapData> shown = frame.paint();
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->width(), picture.width());
  ASSERT_EQ(shown->height(), picture.height());
  for (int y = 0; y < shown->height(); ++y)
    for (int x = 0; x < shown->width(); ++x) {
      const uint32_t want = picture.getPixel32(x, y);
      ASSERT_EQ(shown->getPixel32(x, y), alphaOf(want) ? want : 0u) << "at " << x << ", " << y;
    }
}

class KitAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    root = (fs::temp_directory_path() / ("kit_atlas_" + std::to_string(getpid()))).string();
    fs::remove_all(root);
  }
  void TearDown() override {
    FlxG::shutdown();
    fs::remove_all(root);
  }
  kit::Content content() { return kit::Content("kit-test", root, root + "/previews"); }
  std::string file(const std::string& relative) { return root + "/" + relative; }

  std::string root;
};

// The frames of a small animation: a disk moving right, the last frame the
// same picture as the first; and a frame with nothing drawn.
std::vector<Ref<BitmapData>> walkFrames() {
  return {disk(48, 32, 12, 16, 7, kit::style::kLeft), disk(48, 32, 24, 14, 8, kit::style::kLeft),
          disk(48, 32, 36, 18, 9, kit::style::kDown), disk(48, 32, 12, 16, 7, kit::style::kLeft)};
}

TEST_F(KitAtlas, SparrowAtlasReadsBackWithEveryFrameInPlace) {
  const std::vector<Ref<BitmapData>> walk = walkFrames();
  Ref<BitmapData> still = disk(20, 60, 10, 40, 6, kit::style::kGold);
  Ref<BitmapData> blank = BitmapData::create(10, 10, true, 0);
  kit::SparrowAtlas atlas;
  atlas.add("walk", walk);
  atlas.addNamed("idle still", still);
  atlas.addNamed("gone", blank);
  kit::Content out = content();
  ASSERT_TRUE(atlas.write(out, "sheets/hero"));
  ASSERT_FALSE(out.failed());

  const auto xml = platform::FileSystem::readText(file("assets/images/sheets/hero.xml"));
  ASSERT_TRUE(xml);
  EXPECT_NE(xml->find("imagePath=\"hero.png\""), std::string::npos);
  Ref<BitmapData> image = BitmapData::fromFile(file("assets/images/sheets/hero.png"));
  ASSERT_TRUE(image);
  Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromSparrow(image, *xml);
  ASSERT_TRUE(frames);

  struct Expected {
    const char* name;
    Ref<BitmapData> picture;
  };
  const std::vector<Expected> expected{{"walk0000", walk[0]}, {"walk0001", walk[1]}, {"walk0002", walk[2]},
                                       {"walk0003", walk[3]}, {"idle still", still}, {"gone", blank}};
  ASSERT_EQ(frames->get_numFrames(), int(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    Ref<FlxFrame> f = frames->frames[i];
    ASSERT_TRUE(f->name);
    EXPECT_EQ(*f->name, expected[i].name);
    EXPECT_EQ(f->sourceSize->get_x(), expected[i].picture->width());
    EXPECT_EQ(f->sourceSize->get_y(), expected[i].picture->height());
    expectShows(*f, *expected[i].picture);
  }
  // Trimmed: a 14 px disk keeps about 14 px of its 48 px frame.
  EXPECT_LE(frames->frames[0]->get_frame()->width, 16);
  EXPECT_LE(frames->frames[4]->get_frame()->height, 14);
  // The first and last walk frames are one picture: one region; the other
  // pictures each have their own.
  std::set<std::pair<double, double>> corners;
  for (const Ref<FlxFrame>& f : frames->frames) corners.emplace(f->get_frame()->x, f->get_frame()->y);
  EXPECT_EQ(corners.size(), expected.size() - 1);
  EXPECT_EQ(frames->frames[0]->get_frame()->x, frames->frames[3]->get_frame()->x);
  EXPECT_EQ(frames->frames[0]->get_frame()->y, frames->frames[3]->get_frame()->y);

  Ref<BitmapData> preview = BitmapData::fromFile(file("previews/sheets_hero.png"));
  ASSERT_TRUE(preview);
  EXPECT_LE(preview->width(), 2048);
}

// An animation atlas reads back through the game's frame maker as the same
// pictures: every label's frames at the canvas's size, in order.
TEST_F(KitAtlas, AnimationAtlasReadsBackThroughTheFrameMakerAsTheSamePictures) {
  const std::vector<Ref<BitmapData>> walk = walkFrames();
  const std::vector<Ref<BitmapData>> hop = {disk(48, 32, 30, 10, 5, kit::style::kGold), BitmapData::create(48, 32, true, 0)};
  kit::AnimationAtlas atlas;
  atlas.add("walk", walk);
  atlas.add("hop", hop);
  kit::Content out = content();
  ASSERT_TRUE(atlas.write(out, "sheets/timeline"));
  ASSERT_FALSE(out.failed());

  const auto animation = platform::FileSystem::readText(file("assets/images/sheets/timeline/Animation.json"));
  const auto spriteMap = platform::FileSystem::readText(file("assets/images/sheets/timeline/spritemap.json"));
  Ref<BitmapData> image = BitmapData::fromFile(file("assets/images/sheets/timeline/spritemap.png"));
  ASSERT_TRUE(animation && spriteMap && image);
  std::string why;
  Ref<FlxFramesCollection> frames = AtlasFrameMaker::fromFiles(*animation, *spriteMap, FlxGraphic::fromBitmapData(image),
                                                               "images/sheets/timeline/", std::nullopt, false, &why);
  ASSERT_TRUE(frames) << why;
  const std::vector<std::pair<std::string, Ref<BitmapData>>> expected = {
      {"walk0", walk[0]}, {"walk1", walk[1]}, {"walk2", walk[2]}, {"walk3", walk[3]}, {"hop0", hop[0]}, {"hop1", hop[1]}};
  ASSERT_EQ(frames->get_numFrames(), int(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    const Ref<FlxFrame>& f = frames->frames[i];
    EXPECT_EQ(f->name, expected[i].first);
    const BitmapData& shown = *f->parent->get_bitmap();
    const BitmapData& want = *expected[i].second;
    ASSERT_EQ(shown.width(), want.width());
    ASSERT_EQ(shown.height(), want.height());
    // Drawn through the renderer, which keeps colours premultiplied by alpha
    // in 8 bits: alpha comes back within 1, and the colour of a pixel of
    // alpha a within 255 / (2a) + 1, at most 2 from alpha 64 up.
    int worstAlpha = 0, worstColour = 0;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x) {
        const uint32_t a = shown.getPixel32(x, y), b = want.getPixel32(x, y);
        worstAlpha = std::max(worstAlpha, std::abs(int(a >> 24) - int(b >> 24)));
        if ((b >> 24) < 64) continue;
        for (int sh : {16, 8, 0})
          worstColour = std::max(worstColour, std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)));
      }
    EXPECT_LE(worstAlpha, 1);
    EXPECT_LE(worstColour, 2);
  }
}

TEST_F(KitAtlas, AnAnimationAtlasIsRefusedForFramesOfOtherSizesOrLabelsThatTakeAnothersNames) {
  kit::AnimationAtlas sizes;
  sizes.add("a", {BitmapData::create(4, 4, true, 0xFFFFFFFF), BitmapData::create(5, 4, true, 0xFFFFFFFF)});
  kit::AnimationAtlas names;
  names.add("walk", {BitmapData::create(4, 4, true, 0xFFFFFFFF)});
  names.add("walk1", {BitmapData::create(4, 4, true, 0xFFFFFFFF)});
  kit::AnimationAtlas none;
  for (const kit::AnimationAtlas* atlas : {&sizes, &names, &none}) {
    kit::Content out = content();
    EXPECT_FALSE(atlas->write(out, "sheets/bad"));
    EXPECT_TRUE(out.failed());
  }
}

TEST_F(KitAtlas, WritingIsRefusedWhenAPrefixSelectsTheWrongFrames) {
  struct Case {
    const char* prefix;
    int count;
    bool accepted;
  };
  const Case cases[] = {
      {"red0", 2, true},
      {"red hold", 1, true},
      {"red", 2, false},      // also takes "red hold0000"
      {"red0", 3, false},     // one frame short
      {"rde0", 2, false},     // misspelt: selects nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    kit::SparrowAtlas atlas;
    atlas.add("red0", {disk(16, 16, 8, 8, 5, kit::style::kRight), disk(16, 16, 8, 8, 6, kit::style::kRight)});
    atlas.add("red hold", {disk(16, 16, 8, 8, 3, kit::style::kRight)});
    atlas.expect(c.prefix, c.count);
    kit::Content out = content();
    EXPECT_EQ(atlas.write(out, "notes"), c.accepted);
    EXPECT_EQ(out.failed(), !c.accepted);
    EXPECT_EQ(fs::exists(file("assets/images/notes.png")), c.accepted);
    fs::remove_all(root);
  }
}

TEST_F(KitAtlas, WritingIsRefusedForMissingOrRepeatedFrames) {
  kit::SparrowAtlas none;
  kit::SparrowAtlas empty;
  empty.add("zero", {BitmapData::create(0, 0)});
  kit::SparrowAtlas nullFrame;
  nullFrame.add("missing", {nullptr});
  kit::SparrowAtlas twice;
  twice.addNamed("same", disk(8, 8, 4, 4, 3, kit::style::kUp));
  twice.addNamed("same", disk(8, 8, 4, 4, 2, kit::style::kUp));
  for (const kit::SparrowAtlas* atlas : {&none, &empty, &nullFrame, &twice}) {
    kit::Content out = content();
    EXPECT_FALSE(atlas->write(out, "bad"));
    EXPECT_TRUE(out.failed());
  }
  EXPECT_FALSE(fs::exists(file("assets/images/bad.png")));
}

TEST_F(KitAtlas, PackerAtlasReadsBackInTheSharedLibrary) {
  const std::vector<Ref<BitmapData>> pictures = walkFrames();
  kit::PackerAtlas atlas;
  const char* names[] = {"sky", "hill", "tree", "sky copy"};
  for (size_t i = 0; i < pictures.size(); ++i) atlas.add(names[i], pictures[i]);
  kit::Content out = content();
  ASSERT_TRUE(atlas.write(out, "backdrop", kit::Library::Shared));
  const auto text = platform::FileSystem::readText(file("assets/shared/images/backdrop.txt"));
  ASSERT_TRUE(text);
  Ref<BitmapData> image = BitmapData::fromFile(file("assets/shared/images/backdrop.png"));
  ASSERT_TRUE(image);
  Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromSpriteSheetPacker(image, *text);
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->get_numFrames(), 4);
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(names[i]);
    Ref<FlxFrame> f = frames->getByName(names[i]);
    ASSERT_TRUE(f);
    expectShows(*f, *pictures[i]);
  }
  EXPECT_TRUE(fs::exists(file("previews/backdrop.png")));
}

// A preview with more pictures than one bitmap can hold is a recorded
// failure, not a crash; one that fits is written.
TEST_F(KitAtlas, PreviewBeyondTheBitmapLimitsIsAFailure) {
  Ref<BitmapData> big = BitmapData::create(480, 480, true, 0xFF000000u | kit::style::kLeft);
  for (const auto& [count, fits] : {std::pair{2, true}, std::pair{160, false}}) {
    SCOPED_TRACE(count);
    std::vector<std::pair<std::string, Ref<BitmapData>>> pictures;
    for (int i = 0; i < count; ++i) pictures.emplace_back("p" + std::to_string(i), big);
    kit::Content out = content();
    const std::string name = "many" + std::to_string(count);
    kit::previewPictures(out, name, pictures);
    EXPECT_EQ(out.failed(), !fits);
    EXPECT_EQ(fs::exists(file("previews/" + name + ".png")), fits);
  }
}

TEST(KitGrid, CellsGoInRowsAndMustShareOneSize) {
  std::vector<Ref<BitmapData>> cells;
  for (uint32_t i = 0; i < 5; ++i) cells.push_back(BitmapData::create(3, 2, true, 0xFF000000u | (i + 1)));
  Ref<BitmapData> sheet = kit::grid(cells, 2);
  ASSERT_EQ(sheet->width(), 6);
  ASSERT_EQ(sheet->height(), 6);
  EXPECT_EQ(sheet->getPixel32(0, 0), 0xFF000001u);
  EXPECT_EQ(sheet->getPixel32(5, 1), 0xFF000002u);
  EXPECT_EQ(sheet->getPixel32(3, 3), 0xFF000004u);
  EXPECT_EQ(sheet->getPixel32(2, 5), 0xFF000005u);
  EXPECT_EQ(sheet->getPixel32(3, 5), 0u);  // the empty last cell
  cells.push_back(BitmapData::create(3, 3, true, 0));
  EXPECT_THROW(kit::grid(cells, 2), std::invalid_argument);
}

}  // namespace

namespace {

// The kit's generator is Marsaglia's 32-bit xorshift with the shifts
// 13, 17, 5, whose published sequence from the seed 1 starts as below; the
// pictures and the songs drawn from it stay the same bytes only while it
// does.
TEST(KitRandom, FollowsTheXorshiftSequenceAndStaysInItsRanges) {
  kit::Random one(1);
  EXPECT_EQ(one.next(), 270369u);
  EXPECT_EQ(one.next(), 67634689u);
  EXPECT_EQ(one.next(), 2647435461u);
  // A zero seed would stick at zero; it draws as a fixed non-zero seed.
  kit::Random zero(0), fixed(0x9E3779B9u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(zero.next(), fixed.next());
  kit::Random r(77);
  for (int i = 0; i < 2000; ++i) {
    const double u = r.unit(), s = r.signedUnit(), v = r.range(-3, 5);
    const int b = r.below(7);
    ASSERT_GE(u, 0);
    ASSERT_LT(u, 1);
    ASSERT_GE(s, -1);
    ASSERT_LT(s, 1);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 5);
    ASSERT_GE(b, 0);
    ASSERT_LT(b, 7);
  }
  EXPECT_EQ(r.below(0), 0);
  EXPECT_EQ(r.below(-4), 0);
}

}  // namespace
