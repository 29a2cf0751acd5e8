// Atlas collections read from the five description formats: the frames they
// register with the image's cached graphic, the pictures those frames show
// (drawn on the GPU and read back), cache-first reuse, and what a refused
// description leaves behind (nothing).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../SpriteTestEnv.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/AssetLibrary.h"
#include "platform/AssetManifest.h"
#include "platform/Assets.h"
#include "platform/render/GLRenderer.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using A = FlxFrameAngle;
using platform::BitmapData;

// Fixture whose image loader counts its calls, so a test can tell from loads whether a reader
// touched the image or settled the matter from its description or the cache alone.
class FlxAtlasFramesTest : public SpriteTestEnv {
 protected:
  void SetUp() override {
    SpriteTestEnv::SetUp();
    // Assigned after the base SetUp, so this loader is the one in force when the test body starts.
    // An id absent from assets yields null, which stands for an image that cannot be read.
    FlxGraphic::assetLoader = [this](const std::string& id) -> Ref<BitmapData> {
      // Counted before the lookup, so an attempt on an unknown id counts as a load too.
      ++loads;
      auto found = assets.find(id);
      return found == assets.end() ? nullptr : found->second;
    };
  }
  // GoogleTest builds a new fixture object for each test, so the count starts at 0; a test that
  // loops over several cases has to set it back itself.
  int loads = 0;
};

// What one frame must look like after reading: where its pixels lie in the atlas, the untrimmed
// size (sw, sh), where the stored part sits inside that size (ox, oy), and how it is turned or
// mirrored. The flips default to false so that table rows can leave them out.
struct FrameFacts {
  const char* name;
  double x, y, w, h;  // rectangle after clipping to the image
  double sw, sh, ox, oy;
  A angle;
  bool flipX = false, flipY = false;
};

// Compares a collection with the expected rows in order, so the order in the description counts as
// well as the values. The ASSERT macros return from this helper only; the calling test carries on
// after a failure here.
void expectFrames(const Ref<FlxAtlasFrames>& frames, const std::vector<FrameFacts>& expected) {
  ASSERT_TRUE(frames);
  // The exact count catches surplus frames, such as a duplicate name registered twice, and keeps
  // the index used in the loop within range.
  ASSERT_EQ(frames->get_numFrames(), static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const FrameFacts& e = expected[i];
    SCOPED_TRACE(e.name);
    Ref<FlxFrame> f = frames->getByIndex(static_cast<int32_t>(i));
    ASSERT_TRUE(f->name);
    EXPECT_EQ(*f->name, e.name);
    // The list and the name table must hold the very same frame object, not two equal ones.
    EXPECT_EQ(frames->framesHash.at(e.name), f);
    EXPECT_EQ(f->parent, frames->parent);
    EXPECT_DOUBLE_EQ(f->get_frame()->x, e.x);
    EXPECT_DOUBLE_EQ(f->get_frame()->y, e.y);
    EXPECT_DOUBLE_EQ(f->get_frame()->width, e.w);
    EXPECT_DOUBLE_EQ(f->get_frame()->height, e.h);
    EXPECT_DOUBLE_EQ(f->sourceSize->get_x(), e.sw);
    EXPECT_DOUBLE_EQ(f->sourceSize->get_y(), e.sh);
    EXPECT_DOUBLE_EQ(f->offset->get_x(), e.ox);
    EXPECT_DOUBLE_EQ(f->offset->get_y(), e.oy);
    EXPECT_EQ(f->angle, e.angle);
    EXPECT_EQ(f->flipX, e.flipX);
    EXPECT_EQ(f->flipY, e.flipY);
  }
}

// One atlas per format over a 64 × 48 image: a trimmed, a rotated and (where
// the format has them) a flipped picture, and one lying partly outside.
TEST_F(FlxAtlasFramesTest, EachFormatRegistersItsFramesWithTheGraphic) {
  // The reader is wrapped in a function taking the image id, so the loop below can give each
  // format an image of its own.
  struct Case {
    const char* format;
    std::function<Ref<FlxAtlasFrames>(const std::string& image)> read;
    std::vector<FrameFacts> frames;
  };
  const std::vector<Case> cases = {
      {"Sparrow",
       [](const std::string& image) {
         // Five entries give four frames: the second "trim" is dropped and the first one stays.
         // Negative frameX and frameY become positive offsets, -2 to 2. "turn" names no source
         // size, so it gets the stored 6 × 4 swapped to 4 × 6. "edge" is cut to the image: x 60.5
         // leaves 64 - 60.5 = 3.5 of width, and y -4 leaves 10 - 4 = 6 of height starting at 0,
         // while its source size stays 10 × 10.
         return FlxAtlasFrames::fromSparrow(image, R"(<TextureAtlas imagePath="x.png">
           <SubTexture name="trim" x="10" y="20" width="30" height="20" frameX="-2" frameY="-3" frameWidth="36" frameHeight="26"/>
           <SubTexture name="turn" x="0" y="0" width="6" height="4" rotated="true"/>
           <SubTexture name="flip" x="40" y="0" width="5" height="5" flipX="true" flipY="true"/>
           <SubTexture name="trim" x="1" y="1" width="1" height="1"/>
           <SubTexture name="edge" x="60.5" y="-4" width="10" height="10"/>
         </TextureAtlas>)");
       },
       {{"trim", 10, 20, 30, 20, 36, 26, 2, 3, A::ANGLE_0},
        {"turn", 0, 0, 6, 4, 4, 6, 0, 0, A::ANGLE_NEG_90},
        {"flip", 40, 0, 5, 5, 5, 5, 0, 0, A::ANGLE_0, true, true},
        {"edge", 60.5, 0, 3.5, 6, 10, 10, 0, 0, A::ANGLE_0}}},
      {"TexturePacker JSON",
       [](const std::string& image) {
         // This format gives the upright size even for a rotated frame, so "turn" with w 4 and h 6
         // occupies 6 × 4 in the atlas. The empty spriteSourceSize of "edge" reads as offset 0, 0.
         // Its region at 60, 40 keeps 64 - 60 = 4 by 48 - 40 = 8 pixels.
         return FlxAtlasFrames::fromTexturePackerJson(image, Dynamic(R"({"frames": {
           "trim": {"frame": {"x": 10, "y": 20, "w": 30, "h": 20}, "spriteSourceSize": {"x": 2, "y": 3}, "sourceSize": {"w": 36, "h": 26}},
           "turn": {"frame": {"x": 0, "y": 0, "w": 4, "h": 6}, "rotated": true, "spriteSourceSize": {"x": 0, "y": 0}, "sourceSize": {"w": 4, "h": 6}},
           "edge": {"frame": {"x": 60, "y": 40, "w": 10, "h": 10}, "spriteSourceSize": {}, "sourceSize": {"w": 10, "h": 10}}
         }})"));
       },
       {{"trim", 10, 20, 30, 20, 36, 26, 2, 3, A::ANGLE_0},
        {"turn", 0, 0, 6, 4, 4, 6, 0, 0, A::ANGLE_NEG_90},
        {"edge", 60, 40, 4, 8, 10, 10, 0, 0, A::ANGLE_0}}},
      {"TexturePacker XML",
       [](const std::string& image) {
         // Without oW and oH the source size is the stored size as it stands: "turn" stays 6 × 4
         // here, where the Sparrow reader swaps the sides. "edge" starts at x -5, so 5 of its 10
         // columns remain, and from y 44 only 4 rows fit above 48.
         return FlxAtlasFrames::fromTexturePackerXml(image, R"(<TextureAtlas>
           <sprite n="trim" x="10" y="20" w="30" h="20" oX="2" oY="3" oW="36" oH="26"/>
           <sprite n="turn" x="0" y="0" w="6" h="4" r="y"/>
           <sprite n="edge" x="-5" y="44" w="10" h="10"/>
         </TextureAtlas>)");
       },
       {{"trim", 10, 20, 30, 20, 36, 26, 2, 3, A::ANGLE_0},
        {"turn", 0, 0, 6, 4, 6, 4, 0, 0, A::ANGLE_NEG_90},
        {"edge", 0, 44, 5, 4, 10, 10, 0, 0, A::ANGLE_0}}},
      {"LibGDX",
       [](const std::string& image) {
         // The description opens with a blank line before the image name, which the reader
         // accepts. Index -1 leaves the name alone, while index 2 is appended to give "turn_2". A
         // rotated region turns by +90° here, the opposite way to the other formats.
         return FlxAtlasFrames::fromLibGdx(image,
                                           "\nx.png\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
                                           "trim\n  rotate: false\n  xy: 10, 20\n  size: 30, 20\n  orig: 36, 26\n"
                                           "  offset: 2, 3\n  index: -1\n"
                                           "turn\n  rotate: true\n  xy: 0, 0\n  size: 6, 4\n  orig: 4, 6\n"
                                           "  offset: 0, 0\n  index: 2\n");
       },
       // Offset y counts from the bottom: 26 - 3 - 20, and 6 - 0 - 4.
       {{"trim", 10, 20, 30, 20, 36, 26, 2, 3, A::ANGLE_0}, {"turn_2", 0, 0, 6, 4, 4, 6, 0, 2, A::ANGLE_90}}},
      {"sprite-sheet packer",
       [](const std::string& image) {
         // The lines end in CR LF, and neither the carriage returns nor the final line break may
         // spoil a number or add a frame. "c" at 56, 40 is cut from 16 × 16 to 8 × 8 at the corner
         // of the image.
         return FlxAtlasFrames::fromSpriteSheetPacker(image, "a = 0 0 16 16\r\nb = 16 0 16 16\r\nc = 56 40 16 16\r\n");
       },
       {{"a", 0, 0, 16, 16, 16, 16, 0, 0, A::ANGLE_0},
        {"b", 16, 0, 16, 16, 16, 16, 0, 0, A::ANGLE_0},
        {"c", 56, 40, 8, 8, 16, 16, 0, 0, A::ANGLE_0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string image = std::string("images/") + c.format + ".png";
    // A distinct id for each format is needed: on a shared image the first atlas would be handed
    // back to the later readers and their descriptions would go unread.
    addAsset(image, 64, 48);
    Ref<FlxAtlasFrames> frames = c.read(image);
    expectFrames(frames, c.frames);
    // The reader was given only an id, so this lookup shows that it cached the graphic under that
    // id; the checks below then reach the atlas from the graphic in three ways.
    Ref<FlxGraphic> graphic = FlxG::bitmap->get(image);
    ASSERT_TRUE(graphic);
    EXPECT_EQ(frames->parent, graphic);
    EXPECT_EQ(frames->type, FlxFrameCollectionType::ATLAS);
    EXPECT_EQ(FlxAtlasFrames::findFrame(graphic), frames);
    EXPECT_EQ(graphic->get_atlasFrames(), frames);
    EXPECT_EQ(graphic->getFramesCollections(FlxFrameCollectionType::ATLAS).size(), 1u);
  }
}

// The picture the frame shows upright, as the tile path draws it: the atlas
// image through the frame's drawing matrix (no mirroring asked), clipped to
// where the stored region lands. Drawn on the GPU and read back.
Ref<BitmapData> drawUpright(FlxFrame& f) {
  FlxMatrix local;
  f.prepareMatrix(local);
  // The tile matrix starts at the stored region's corner; move the image there first.
  FlxMatrix m(1, 0, 0, 1, -f.get_frame()->x, -f.get_frame()->y);
  // Concatenation order matters: the shift to the origin applies first, then the frame's own
  // matrix with its turn, mirroring and offset.
  m.concat(local);
  // Two opposite corners of the region are enough, because quarter turns and mirrors keep it an
  // axis-aligned rectangle. They may swap which corner is the smaller, hence the min and abs in
  // the clip. The 2 × 3 region of a turned picture with offset 2, 1 lands on x 2 to 5 and y 1 to
  // 3.
  const double x0 = m.transformX(f.get_frame()->x, f.get_frame()->y), y0 = m.transformY(f.get_frame()->x, f.get_frame()->y);
  const double x1 = m.transformX(f.get_frame()->x + f.get_frame()->width, f.get_frame()->y + f.get_frame()->height);
  const double y1 = m.transformY(f.get_frame()->x + f.get_frame()->width, f.get_frame()->y + f.get_frame()->height);
  const platform::Rectangle clip(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
  // The output has the untrimmed source size and starts fully transparent, so trimmed margins must
  // read back as 0.
  auto out = BitmapData::create(static_cast<int>(f.sourceSize->get_x()), static_cast<int>(f.sourceSize->get_y()), true, 0);
  // The whole atlas image is drawn, not just the region; without the clip its neighbours would
  // fill the trimmed margins.
  out->draw(*f.parent->get_bitmap(), &m, nullptr, platform::BlendMode::NORMAL, &clip, false);
  return out;
}

// A 3 × 2 picture of six colours: no turn or mirror maps it onto itself.
constexpr int PW = 3, PH = 2;
// Rows come first in the table, so y is the outer index. The colours are all opaque, which keeps
// them distinct from the transparent 0 expected outside the picture.
uint32_t picture(int x, int y) {
  static const uint32_t colours[PH][PW] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu},
                                          {0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu}};
  return colours[y][x];
}

// Stores the picture at (x, y) of the atlas as a packer does: upright,
// turned a quarter clockwise (Sparrow and TexturePacker "rotated": the
// picture's left column becomes the stored top row), turned a quarter
// counter-clockwise (the stored form the engine turns by +90°), or mirrored.
enum class Stored { Upright, Clockwise, CounterClockwise, MirroredX, MirroredXY };
// Walks the upright picture and works out where each pixel goes. For Clockwise, red at (0, 0) goes
// to u = 2 - 1 - 0 = 1, v = 0, and yellow at (0, 1) goes to u = 0, v = 0, so the stored top row is
// yellow, red. For CounterClockwise, red goes to u = 0, v = 3 - 1 - 0 = 2. Both turned forms cover
// 2 × 3 pixels, the others 3 × 2.
void store(BitmapData& atlas, int x, int y, Stored how) {
  for (int py = 0; py < PH; ++py)
    for (int px = 0; px < PW; ++px) {
      int u = px, v = py;
      switch (how) {
        case Stored::Upright: break;
        case Stored::Clockwise: u = PH - 1 - py, v = px; break;
        case Stored::CounterClockwise: u = py, v = PW - 1 - px; break;
        case Stored::MirroredX: u = PW - 1 - px; break;
        case Stored::MirroredXY: u = PW - 1 - px, v = PH - 1 - py; break;
      }
      atlas.setPixel32(x + u, y + v, picture(px, py));
    }
}

TEST_F(FlxAtlasFramesTest, TurnedTrimmedAndMirroredFramesShowThePictureUpright) {
  // The atlas is grey around every stored picture, so a frame that reads one
  // pixel too far shows grey where the picture or transparency belongs.
  auto atlas = addAsset("images/pixels.png", 32, 16, 0xFF808080u);
  // The pictures start four pixels apart and are at most three wide, so at least one grey column
  // separates neighbours.
  store(*atlas, 0, 0, Stored::Upright);      // 3 × 2
  store(*atlas, 4, 0, Stored::Clockwise);    // 2 × 3
  store(*atlas, 8, 0, Stored::CounterClockwise);
  store(*atlas, 12, 0, Stored::MirroredX);
  store(*atlas, 16, 0, Stored::MirroredXY);
  struct Case {
    const char* format;
    const char* frame;
    int ox, oy;  // where the picture lies inside the frame's source size
  };
  // LibGDX frames are looked up with their index attached: indices -5 and 0 both become part of
  // the name, so not every negative or zero index counts as "no index".
  const Case cases[] = {
      {"Sparrow", "upright", 0, 0},  {"Sparrow", "turned", 0, 0},   {"Sparrow", "turnedTrimmed", 1, 2},
      {"Sparrow", "mirrored", 0, 0}, {"Sparrow", "mirroredBoth", 0, 0}, {"JSON", "turned", 0, 0},
      {"JSON", "turnedTrimmed", 2, 1}, {"TexturePacker XML", "turned", 0, 0}, {"LibGDX", "turned_-5", 0, 0},
      {"LibGDX", "trimmed_0", 1, 1},
  };
  std::map<std::string, Ref<FlxAtlasFrames>> atlases;
  // Each format over its own copy of the image (one atlas per graphic).
  auto image = [&](const char* format) {
    const std::string id = std::string("images/pixels-") + format + ".png";
    // The ids all lead to the same bitmap object. What differs is the id, and with it the cached
    // graphic that each reader attaches its atlas to.
    assets[id] = atlas;
    return id;
  };
  FlxG::bitmap->reset();
  // "turned" and "turnedTrimmed" read the same stored pixels. The second places them at offset 1,
  // 2 in a 5 × 6 source, so the picture must appear at x 1 to 3 and y 2 to 3 with transparency
  // around it.
  atlases["Sparrow"] = FlxAtlasFrames::fromSparrow(image("Sparrow"), R"(<TextureAtlas>
    <SubTexture name="upright" x="0" y="0" width="3" height="2"/>
    <SubTexture name="turned" x="4" y="0" width="2" height="3" rotated="true"/>
    <SubTexture name="turnedTrimmed" x="4" y="0" width="2" height="3" rotated="true" frameX="-1" frameY="-2" frameWidth="5" frameHeight="6"/>
    <SubTexture name="mirrored" x="12" y="0" width="3" height="2" flipX="true"/>
    <SubTexture name="mirroredBoth" x="16" y="0" width="3" height="2" flipX="true" flipY="true"/>
  </TextureAtlas>)");
  // Here "frames" is an array whose entries carry a "filename", the other accepted layout beside
  // the object keyed by name. The sizes are upright, 3 × 2, although the stored region covers 2 ×
  // 3.
  atlases["JSON"] = FlxAtlasFrames::fromTexturePackerJson(image("JSON"), Dynamic(R"({"frames": [
    {"filename": "turned", "frame": {"x": 4, "y": 0, "w": 3, "h": 2}, "rotated": true, "spriteSourceSize": {"x": 0, "y": 0}, "sourceSize": {"w": 3, "h": 2}},
    {"filename": "turnedTrimmed", "frame": {"x": 4, "y": 0, "w": 3, "h": 2}, "rotated": true, "spriteSourceSize": {"x": 2, "y": 1}, "sourceSize": {"w": 6, "h": 4}}
  ]})"));
  // oW and oH are needed for this turned frame: left out, the source size would be the stored 2 ×
  // 3 and the 3 × 2 picture would not fit the output.
  atlases["TexturePacker XML"] = FlxAtlasFrames::fromTexturePackerXml(
      image("TexturePacker XML"), R"(<TextureAtlas><sprite n="turned" x="4" y="0" w="2" h="3" r="y" oX="0" oY="0" oW="3" oH="2"/></TextureAtlas>)");
  // LibGDX turns by +90°, so its frame points at the counter-clockwise copy at 8, 0. For "trimmed"
  // the offset from the top is 4 - 1 - 2 = 1, which happens to equal the one from the bottom.
  atlases["LibGDX"] = FlxAtlasFrames::fromLibGdx(image("LibGDX"),
                                                 "x.png\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
                                                 // Offset y from the bottom edge: 2 - (-1) - 3 = 0.
                                                 "turned\n  rotate: true\n  xy: 8, 0\n  size: 2, 3\n  orig: 3, 2\n"
                                                 "  offset: 0, -1\n  index: -5\n"
                                                 "trimmed\n  rotate: false\n  xy: 0, 0\n  size: 3, 2\n  orig: 5, 4\n"
                                                 "  offset: 1, 1\n  index: 0\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.frame);
    ASSERT_TRUE(atlases[c.format]);
    // Indexing instead of at() lets a missing name surface as a null frame, caught by the
    // assertion that follows, not as an exception.
    FlxFrame* f = atlases[c.format]->framesHash[c.frame].get();
    ASSERT_TRUE(f);
    Ref<BitmapData> shown = drawUpright(*f);
    ASSERT_TRUE(shown);
    for (int y = 0; y < shown->height(); ++y)
      for (int x = 0; x < shown->width(); ++x) {
        // Moves an output pixel into picture coordinates. With offset 1, 2 the output pixel (1, 2)
        // is picture (0, 0), red, while (0, 0) gives px = -1 and must be transparent.
        const int px = x - c.ox, py = y - c.oy;
        const bool inside = px >= 0 && px < PW && py >= 0 && py < PH;
        EXPECT_EQ(shown->getPixel32(x, y), inside ? picture(px, py) : 0u) << "at " << x << ", " << y;
      }
  }
}

TEST_F(FlxAtlasFramesTest, AnImageIsReadOnceAndItsAtlasShared) {
  addAsset("images/hero.png", 64, 64);
  // Stays active over all the reads below, so that a description parsed despite the cached atlas
  // would betray itself by a diagnostic.
  TraceCapture traces;
  Ref<FlxAtlasFrames> first = FlxAtlasFrames::fromSparrow(
      "images/hero.png", R"(<a><SubTexture name="idle" x="0" y="0" width="8" height="8"/></a>)");
  ASSERT_TRUE(first);
  EXPECT_EQ(loads, 1);
  // A second read, by any reader and through any form of the source, returns
  // the registered atlas without looking at its description (malformed here).
  Ref<FlxGraphic> graphic = FlxG::bitmap->get("images/hero.png");
  EXPECT_EQ(FlxAtlasFrames::fromSparrow("images/hero.png", "<broken"), first);
  EXPECT_EQ(FlxAtlasFrames::fromSpriteSheetPacker(graphic, "x = 1 1 1 1"), first);
  // A bare bitmap carries no id, so the reader has to find the graphic already cached for it.
  EXPECT_EQ(FlxAtlasFrames::fromTexturePackerJson(graphic->get_bitmap(), Dynamic("{")), first);
  // An absent description is enough once an atlas exists; for an image without one the same call
  // returns nothing.
  EXPECT_EQ(FlxAtlasFrames::fromLibGdx("images/hero.png", std::nullopt), first);
  EXPECT_EQ(loads, 1);
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(traces.empty()) << traces.lines().front();
  EXPECT_EQ(graphic->getFramesCollections(FlxFrameCollectionType::ATLAS).size(), 1u);
  EXPECT_EQ(first->get_numFrames(), 1);

  // Sprites share the collection and count as users of the graphic; the
  // atlas itself is not a user.
  EXPECT_EQ(graphic->get_useCount(), 0);
  auto a = FlxSprite::create(), b = FlxSprite::create();
  a->set_frames(FlxAtlasFrames::fromSparrow("images/hero.png", std::nullopt));
  b->set_frames(FlxAtlasFrames::fromSparrow("images/hero.png", std::nullopt));
  EXPECT_EQ(a->get_frames(), first);
  EXPECT_EQ(b->get_frames(), first);
  EXPECT_EQ(graphic->get_useCount(), 2);
  // Destroying one sprite gives up its use of the graphic but must leave the shared atlas in place
  // for the other sprite and for later reads.
  a->destroy();
  EXPECT_EQ(graphic->get_useCount(), 1);
  EXPECT_EQ(FlxAtlasFrames::fromSparrow("images/hero.png", std::nullopt), first);
}

TEST_F(FlxAtlasFramesTest, NoDescriptionAndNoImageGiveNothing) {
  addAsset("images/a.png", 8, 8);
  EXPECT_FALSE(FlxAtlasFrames::fromSparrow("images/a.png", std::nullopt));
  EXPECT_FALSE(FlxAtlasFrames::fromTexturePackerJson("images/a.png", Dynamic()));
  EXPECT_EQ(loads, 0);  // nothing to read: the image is not even loaded
  EXPECT_FALSE(FlxG::bitmap->checkCache("images/a.png"));
  // Here there is a valid description, but the loader has no such id and returns null.
  EXPECT_FALSE(FlxAtlasFrames::fromSpriteSheetPacker("images/missing.png", "a = 0 0 1 1"));
  EXPECT_FALSE(FlxAtlasFrames::fromSpriteSheetPacker(FlxGraphicSource(), "a = 0 0 1 1"));
  // A destroyed graphic makes no new frames.
  Ref<FlxGraphic> gone = FlxG::bitmap->add("images/a.png");
  // The local reference keeps the object alive after it leaves the cache, so the reader really
  // receives a destroyed graphic and not a null one.
  FlxG::bitmap->remove(gone);
  EXPECT_FALSE(FlxAtlasFrames::fromSpriteSheetPacker(gone, "a = 0 0 1 1"));
}

// Malformed, truncated, hostile and oversized descriptions: one diagnostic
// naming the reader and the image, no collection, and no graphic left in
// the cache by the failed read (a graphic cached before keeps no atlas).
TEST_F(FlxAtlasFramesTest, ARefusedDescriptionLeavesNothingBehind) {
  // The reader takes a general source, so one case can run through an id, a bitmap and a cached
  // graphic. The fields reader and says are fragments that the diagnostic must contain.
  struct Case {
    const char* what;
    std::function<Ref<FlxAtlasFrames>(const FlxGraphicSource&)> read;
    const char* reader;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"truncated Sparrow", [](auto& s) { return FlxAtlasFrames::fromSparrow(s, R"(<a><SubTexture name="x" x="0")"); },
       "fromSparrow", "XML parse error"},
      {"Sparrow missing attribute",
       [](auto& s) {
         // The first entry is valid and only the second lacks its height. The read must fail as a
         // whole and not return an atlas holding just "ok".
         return FlxAtlasFrames::fromSparrow(
             s, R"(<a><SubTexture name="ok" x="0" y="0" width="1" height="1"/><SubTexture name="late" x="0" y="0" width="1"/></a>)");
       },
       "fromSparrow", "SubTexture is missing attribute height"},
      {"empty Sparrow", [](auto& s) { return FlxAtlasFrames::fromSparrow(s, ""); }, "fromSparrow", "XML parse error"},
      {"entity bomb",
       [](auto& s) {
         // The nested entity would expand to four times "aaaa", 16 characters. The reader refuses
         // the declaration itself, so it makes no difference how large the expansion would be.
         return FlxAtlasFrames::fromSparrow(s, R"(<!DOCTYPE a [<!ENTITY a "aaaa"><!ENTITY b "&a;&a;&a;&a;">]>
           <a><SubTexture name="&b;" x="0" y="0" width="1" height="1"/></a>)");
       },
       "fromSparrow", "entity declarations are not supported"},
      {"NaN position", [](auto& s) { return FlxAtlasFrames::fromSparrow(s, R"(<a><SubTexture name="n" x="nan" y="0" width="1" height="1"/></a>)"); },
       "fromSparrow", "frame n: x is not a finite number"},
      {"truncated JSON", [](auto& s) { return FlxAtlasFrames::fromTexturePackerJson(s, Dynamic(R"({"frames": {"a": {)")); },
       "fromTexturePackerJson", "line"},
      {"JSON frame without frame object",
       [](auto& s) { return FlxAtlasFrames::fromTexturePackerJson(s, Json::parse(R"({"frames": {"a": {"sourceSize": {}, "spriteSourceSize": {}}}})")); },
       "fromTexturePackerJson", "no \"frame\" object"},
      {"empty TexturePacker XML", [](auto& s) { return FlxAtlasFrames::fromTexturePackerXml(s, "  "); },
       "fromTexturePackerXml", "XML parse error"},
      {"negative packer size", [](auto& s) { return FlxAtlasFrames::fromSpriteSheetPacker(s, "a = 0 0 4 4\nb = 0 0 -4 4"); },
       "fromSpriteSheetPacker", "frame b: negative width"},
      {"huge LibGDX source size",
       [](auto& s) {
         // The region is a harmless 4 × 4; only the source size is excessive. 2147483647 is the
         // largest signed 32-bit integer, so it still parses as a number and has to be stopped by
         // the limit check. The first three header lines are filler that the reader passes over.
         return FlxAtlasFrames::fromLibGdx(s, "a\nb\nc\nrepeat: none\nbig\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n"
                                              "  orig: 2147483647, 4\n  offset: 0, 0\n  index: -1\n");
       },
       "fromLibGdx", "source width 2147483647 exceeds the texture limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Through an asset id not yet cached: the image is not even loaded.
    FlxG::bitmap->reset();
    addAsset("images/bad.png", 16, 16);
    // The previous case loaded the image when it added the graphic to the cache, so the count has
    // to start again for each case.
    loads = 0;
    {
      TraceCapture traces;
      EXPECT_FALSE(c.read(FlxGraphicSource("images/bad.png")));
      // Exactly one diagnostic: a failed read must neither stay silent nor report the same problem
      // at several levels.
      ASSERT_EQ(traces.size(), 1u);
      EXPECT_TRUE(traces.mentions(c.reader)) << traces.lines()[0];
      EXPECT_TRUE(traces.mentions("images/bad.png")) << traces.lines()[0];
      EXPECT_TRUE(traces.mentions(c.says)) << traces.lines()[0];
    }
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(FlxG::bitmap->checkCache("images/bad.png"));
    // Through a bitmap: not cached either.
    auto bitmap = BitmapData::create(16, 16);
    // Takes up the diagnostics of the remaining reads of this case, whose text is not checked
    // again.
    TraceCapture quiet;
    EXPECT_FALSE(c.read(FlxGraphicSource(bitmap)));
    std::string key;
    // A bitmap has no id to ask the cache for, so the search goes by the bitmap object itself.
    EXPECT_FALSE(FlxG::bitmap->findKeyForBitmap(bitmap.get(), key));
    // Through a graphic cached before: it stays, with no atlas.
    Ref<FlxGraphic> graphic = FlxG::bitmap->add("images/bad.png");
    EXPECT_FALSE(c.read(FlxGraphicSource(graphic)));
    EXPECT_TRUE(FlxG::bitmap->checkCache("images/bad.png"));
    EXPECT_TRUE(graphic->getFramesCollections(FlxFrameCollectionType::ATLAS).empty());
    // And a good description afterwards reads as usual.
    EXPECT_TRUE(FlxAtlasFrames::fromSpriteSheetPacker(graphic, "a = 0 0 4 4"));
  }
}

TEST_F(FlxAtlasFramesTest, FrameSizesBeyondTheRendererLimitAreRefusedBeforeLoading) {
  platform::GLRenderer* renderer = platform::GLRenderer::shared();
  ASSERT_TRUE(renderer) << "no GL context";
  // Noted before the limit is lowered, to check at the end that the original value is back.
  const int hardware = renderer->maxTextureSize();
  EXPECT_EQ(FlxAtlasFrames::maxFrameSide(), std::min(hardware, BitmapData::MAX_SIDE));
  // The renderer is shared by the whole process, so the lowered limit must be lifted before the
  // test ends. The checks in between are EXPECT and not ASSERT, so a failing one does not skip
  // that step.
  renderer->setTextureLimit(32);
  EXPECT_EQ(FlxAtlasFrames::maxFrameSide(), 32);
  addAsset("images/big.png", 64, 64);
  {
    TraceCapture traces;
    // 33 is one more than the limit, which tests the boundary from above; 32 is accepted further
    // down.
    EXPECT_FALSE(FlxAtlasFrames::fromSparrow(
        "images/big.png", R"(<a><SubTexture name="wide" x="0" y="0" width="33" height="8"/></a>)"));
    EXPECT_TRUE(traces.mentions("frame wide: width 33 exceeds the texture limit of 32"));
    // The stored region is within the limit, but the untrimmed height of 40 is not: both sizes are
    // checked, each with its own message.
    EXPECT_FALSE(FlxAtlasFrames::fromSparrow(
        "images/big.png",
        R"(<a><SubTexture name="tall" x="0" y="0" width="8" height="8" frameX="0" frameY="0" frameWidth="8" frameHeight="40"/></a>)"));
    EXPECT_TRUE(traces.mentions("frame tall: source height 40 exceeds the texture limit of 32"));
  }
  EXPECT_EQ(loads, 0);
  // A side equal to the limit is allowed. The 64 × 64 image exceeds 32 itself, yet the read
  // succeeds, because the readers apply the limit to frames.
  EXPECT_TRUE(FlxAtlasFrames::fromSparrow("images/big.png",
                                          R"(<a><SubTexture name="fits" x="0" y="0" width="32" height="32"/></a>)"));
  // Zero removes the artificial limit and brings back the hardware value.
  renderer->setTextureLimit(0);
  EXPECT_EQ(renderer->maxTextureSize(), hardware);
}

TEST_F(FlxAtlasFramesTest, DescriptionFromATextAsset) {
  // The process id in the path keeps test processes running at the same time out of each other's
  // files.
  const std::string root = ::testing::TempDir() + "atlas-text-asset-" + std::to_string(getpid());
  std::filesystem::create_directories(root + "/assets/images");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before anything reads it.
  std::ofstream(root + "/assets/images/sheet.txt") << "left = 0 0 4 4\nright = 4 0 4 4\n";
  auto manifest = platform::AssetManifest::parse(
      R"({"name": "default", "assets": [{"id": "images/sheet.txt", "path": "assets/images/sheet.txt", "type": "TEXT"}]})",
      root, "atlas-test.json");
  ASSERT_TRUE(manifest);
  // Registered as the "default" library, so that the plain id "images/sheet.txt" can be resolved
  // without a library prefix.
  platform::Assets::registerLibrary("default", platform::AssetLibrary::fromManifest(*manifest));
  addAsset("images/sheet.png", 8, 4);
  // The second argument is an asset id, not a description; the frames checked next can only come
  // from the text stored under it.
  Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromSpriteSheetPacker("images/sheet.png", "images/sheet.txt");
  expectFrames(frames, {{"left", 0, 0, 4, 4, 4, 4, 0, 0, A::ANGLE_0}, {"right", 4, 0, 4, 4, 4, 4, 0, 0, A::ANGLE_0}});
  // The library registry is global, so it is cleared before the directory its paths point to is
  // deleted.
  platform::Assets::reset();
  std::filesystem::remove_all(root);
}

TEST_F(FlxAtlasFramesTest, BorderedCopiesAreFoundAgain) {
  addAsset("images/b.png", 32, 32);
  Ref<FlxAtlasFrames> plain = FlxAtlasFrames::fromSpriteSheetPacker("images/b.png", "a = 0 0 10 8\nb = 10 0 6 6");
  ASSERT_TRUE(plain);
  // The bordered frames go into a collection of their own, leaving the plain atlas unchanged.
  // Frame "a", 10 × 8, becomes 10 - 2 · 1 = 8 by 8 - 2 · 2 = 4.
  Ref<FlxFramesCollection> bordered = plain->addBorder(FlxPoint::get(1, 2));
  ASSERT_TRUE(bordered);
  ASSERT_NE(bordered, plain);
  EXPECT_DOUBLE_EQ(bordered->border->get_x(), 1);
  EXPECT_DOUBLE_EQ(bordered->border->get_y(), 2);
  ASSERT_EQ(bordered->get_numFrames(), 2);
  // Each frame loses one pixel left and right and two at top and bottom.
  Ref<FlxFrame> a = bordered->getByIndex(0);
  EXPECT_EQ(*a->name, "a");
  EXPECT_DOUBLE_EQ(a->get_frame()->x, 1);
  EXPECT_DOUBLE_EQ(a->get_frame()->y, 2);
  EXPECT_DOUBLE_EQ(a->get_frame()->width, 8);
  EXPECT_DOUBLE_EQ(a->get_frame()->height, 4);
  // A separate point with the same coordinates: the bordered atlas has to be found by the border's
  // value, not by the identity of the point it was made with. put() below hands the point back to
  // the pool.
  Ref<FlxPoint> border = FlxPoint::get(1, 2);
  EXPECT_EQ(FlxAtlasFrames::findFrame(plain->parent, border.get()), bordered);
  EXPECT_EQ(plain->addBorder(FlxPoint::get(1, 2)), bordered);
  border->put();
  // The plain atlas is still the one readers and the graphic find.
  EXPECT_EQ(FlxAtlasFrames::fromSparrow("images/b.png", std::nullopt), plain);
  EXPECT_EQ(plain->parent->get_atlasFrames(), plain);
}

TEST_F(FlxAtlasFramesTest, ScriptsReachTheReadersByName) {
  addAsset("images/s.png", 16, 16);
  const Class* cls = Class::byName("engine.graphics.frames.FlxAtlasFrames");
  ASSERT_TRUE(cls);
  // Goes through the class's reflection table, so arguments and result travel as Dynamic and the
  // strings have to be converted to an image source and a description on the way.
  Dynamic frames = Reflect::callMethod(Dynamic(cls), "fromSpriteSheetPacker",
                                       std::vector<Dynamic>{Dynamic("images/s.png"), Dynamic("a = 0 0 4 4")});
  Ref<FlxAtlasFrames> atlas(frames.objectAs<FlxAtlasFrames>());
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->get_numFrames(), 1);
  // Compares raw object addresses: the script call must return the existing atlas and not a copy.
  EXPECT_EQ(Reflect::callMethod(Dynamic(cls), "findFrame", std::vector<Dynamic>{Dynamic(atlas->parent)}).object(),
            atlas.get());
  // The helper parses one indented LibGDX line, taking the two numbers after the colon as x and y.
  Dynamic d = Reflect::callMethod(Dynamic(cls), "getDimensions", std::vector<Dynamic>{Dynamic("  xy: 3, 9")});
  EXPECT_EQ(d.get("x").asInt(), 3);
  EXPECT_EQ(d.get("y").asInt(), 9);
  // Adds a frame to the atlas passed in as the last argument. That is the same object atlas refers
  // to, so its count rises from 1 to 2 with no new collection made.
  Reflect::callMethod(Dynamic(cls), "texturePackerHelper",
                      std::vector<Dynamic>{Dynamic("b"),
                                           Json::parse(R"({"frame": {"x": 4, "y": 0, "w": 4, "h": 4}, "spriteSourceSize": {}, "sourceSize": {"w": 4, "h": 4}})"),
                                           frames});
  EXPECT_EQ(atlas->get_numFrames(), 2);
  EXPECT_DOUBLE_EQ(atlas->framesHash.at("b")->get_frame()->x, 4);
}

}  // namespace
