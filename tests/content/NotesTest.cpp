// The note pictures as the game reads them: each atlas read back by the
// engine's Sparrow reader, every frame-name prefix the song screen, the
// receptors, the splashes, the note-colour page and the chart editor play
// selected the way the animation controller selects it, the sizes the game
// places them by, and the pixel sheets cut into the cells the game expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "platform/BitmapData.h"
#include "tests/content/ContentEnv.h"
#include "tests/engine/EngineObjectsEnv.h"

namespace {

using platform::BitmapData;

// Lane names as the Parts spell them, in lane order 0-3.
const char* const kColours[] = {"purple", "blue", "green", "red"};
const char* const kDirections[] = {"left", "down", "up", "right"};
const char* const kUpper[] = {"LEFT", "DOWN", "UP", "RIGHT"};

// The prefixes the game plays from a note atlas: note heads and hold
// pieces (the note), receptor poses (the receptor).
std::vector<std::string> notePrefixes() {
  std::vector<std::string> out;
  for (int lane = 0; lane < 4; ++lane) {
    out.push_back(std::string(kColours[lane]) + "0");
    out.push_back(std::string(kColours[lane]) + " hold piece");
    out.push_back(lane == 0 ? std::string("pruple end hold") : std::string(kColours[lane]) + " hold end");
    out.push_back(std::string("arrow") + kUpper[lane]);
    out.push_back(std::string(kDirections[lane]) + " press");
    out.push_back(std::string(kDirections[lane]) + " confirm");
  }
  return out;
}

std::vector<std::string> splashPrefixes() {
  std::vector<std::string> out;
  for (const char* colour : kColours)
    for (int variant : {1, 2}) out.push_back(std::string("note splash ") + colour + " " + std::to_string(variant));
  return out;
}

class NotesContent : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  void TearDown() override { FlxG::shutdown(); }

  static Ref<FlxSprite> atlasSprite(const std::string& key) { return content_test::sparrowSprite(key); }

  // The frame indices each prefix selects through the animation controller.
  static std::map<std::string, std::vector<int32_t>> select(FlxSprite& sprite, const std::vector<std::string>& prefixes) {
    std::map<std::string, std::vector<int32_t>> out;
    for (const std::string& prefix : prefixes) {
      sprite.animation->addByPrefix(prefix, prefix, 24, false, false, false);
      Ref<FlxAnimation> anim = sprite.animation->getByName(prefix);
      out[prefix] = anim && anim->frames ? *anim->frames : std::vector<int32_t>{};
    }
    return out;
  }
};

// Every prefix selects at least `least` frames, and no frame is selected by
// two prefixes (a prefix that swallowed a neighbour's frames would).
void expectDistinctSelections(const std::map<std::string, std::vector<int32_t>>& selected, size_t least) {
  std::map<int32_t, std::string> owner;
  for (const auto& [prefix, frames] : selected) {
    EXPECT_GE(frames.size(), least) << prefix;
    for (int32_t f : frames) {
      auto [it, fresh] = owner.emplace(f, prefix);
      EXPECT_TRUE(fresh) << "frame " << f << " is selected by \"" << it->second << "\" and \"" << prefix << "\"";
    }
  }
}

// Mean hue (degrees) and saturation of a picture's opaque pixels.
std::pair<double, double> hueAndSaturation(const BitmapData& picture) {
  double x = 0, y = 0, saturation = 0;
  int count = 0;
  for (int py = 0; py < picture.height(); ++py)
    for (int px = 0; px < picture.width(); ++px) {
      const uint32_t p = picture.getPixel32(px, py);
      if ((p >> 24) < 200) continue;
      const double r = ((p >> 16) & 0xFF) / 255.0, g = ((p >> 8) & 0xFF) / 255.0, b = (p & 0xFF) / 255.0;
      const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
      if (hi - lo < 1e-6) {
        ++count;
        continue;
      }
      double h = hi == r ? std::fmod((g - b) / (hi - lo), 6.0) : hi == g ? (b - r) / (hi - lo) + 2 : (r - g) / (hi - lo) + 4;
      h *= M_PI / 3;
      const double s = (hi - lo) / hi;
      x += std::cos(h) * s;
      y += std::sin(h) * s;
      saturation += s;
      ++count;
    }
  if (count == 0) return {0, 0};
  double hue = std::atan2(y, x) * 180 / M_PI;
  if (hue < 0) hue += 360;
  return {hue, saturation / count};
}

// Opaque pixels across the picture at `fraction` of the way from its tip
// side, for an arrow pointing in direction 0-3 (left, down, up, right).
int crossSection(const BitmapData& picture, int direction, double fraction) {
  const bool horizontal = direction == 0 || direction == 3;
  const int length = horizontal ? picture.width() : picture.height();
  const int across = horizontal ? picture.height() : picture.width();
  const bool tipAtStart = direction == 0 || direction == 2;
  int at = int(fraction * (length - 1));
  if (!tipAtStart) at = length - 1 - at;
  int count = 0;
  for (int i = 0; i < across; ++i) {
    const uint32_t p = horizontal ? picture.getPixel32(at, i) : picture.getPixel32(i, at);
    if ((p >> 24) >= 128) ++count;
  }
  return count;
}

TEST_F(NotesContent, NoteAtlasesHoldEveryPrefixTheGamePlays) {
  for (const char* key : {"NOTE_assets", "HURTNOTE_assets"}) {
    SCOPED_TRACE(key);
    Ref<FlxSprite> sprite = atlasSprite(key);
    ASSERT_TRUE(sprite);
    // The game sizes notes and receptors to 0.7 of the first frame's width,
    // which must then span about one lane (112 px).
    EXPECT_NEAR(sprite->frameWidth * 0.7, 112, 2.5);
    const auto selected = select(*sprite, notePrefixes());
    expectDistinctSelections(selected, 1);
    for (int lane = 0; lane < 4; ++lane) {
      SCOPED_TRACE(kColours[lane]);
      for (const std::string& prefix : {std::string(kDirections[lane]) + " press", std::string(kDirections[lane]) + " confirm"})
        EXPECT_GE(selected.at(prefix).size(), 2u) << prefix << " is an animation, not a still";
      // A receptor at rest is as big as a note, so that notes meet it exactly.
      const Ref<FlxFrame> head = sprite->get_frames()->frames[size_t(selected.at(std::string(kColours[lane]) + "0").front())];
      const Ref<FlxFrame> rest = sprite->get_frames()->frames[size_t(selected.at(std::string("arrow") + kUpper[lane]).front())];
      EXPECT_EQ(head->sourceSize->get_x(), rest->sourceSize->get_x());
      EXPECT_EQ(head->sourceSize->get_y(), rest->sourceSize->get_y());
      // Hold pieces are narrower than the note they trail.
      const Ref<FlxFrame> piece =
          sprite->get_frames()->frames[size_t(selected.at(std::string(kColours[lane]) + " hold piece").front())];
      EXPECT_LT(piece->sourceSize->get_x(), head->sourceSize->get_x() * 0.5);
    }
  }
}

TEST_F(NotesContent, NoteHeadsPointTheirLanesWayInStrongColoursOfTheirOwn) {
  Ref<FlxSprite> sprite = atlasSprite("NOTE_assets");
  ASSERT_TRUE(sprite);
  std::vector<double> hues;
  for (int lane = 0; lane < 4; ++lane) {
    SCOPED_TRACE(kColours[lane]);
    const std::string prefix = std::string(kColours[lane]) + "0";
    const std::vector<int32_t> frames = select(*sprite, {prefix}).at(prefix);
    ASSERT_FALSE(frames.empty());
    Ref<FlxFrame> head = sprite->get_frames()->frames[size_t(frames.front())];
    Ref<BitmapData> shown = head->paint();
    ASSERT_TRUE(shown);
    // The broad head of the arrow is on its tip's side, the narrow stem on
    // the other.
    EXPECT_GT(crossSection(*shown, lane, 0.4), crossSection(*shown, lane, 0.8) * 1.3);
    // The note-colour page turns the hue of the base colours: the base must
    // be saturated for a hue shift to show.
    const auto [hue, saturation] = hueAndSaturation(*shown);
    EXPECT_GT(saturation, 0.35);
    hues.push_back(hue);
  }
  for (size_t i = 0; i < hues.size(); ++i)
    for (size_t j = i + 1; j < hues.size(); ++j) {
      const double d = std::abs(hues[i] - hues[j]);
      EXPECT_GT(std::min(d, 360 - d), 30) << kColours[i] << " and " << kColours[j] << " look alike";
    }
}

TEST_F(NotesContent, SplashesBurstOverTheReceptorTheyAreSpawnedAt) {
  for (const char* key : {"noteSplashes", "HURTnoteSplashes"}) {
    SCOPED_TRACE(key);
    Ref<FlxSprite> sprite = atlasSprite(key);
    ASSERT_TRUE(sprite);
    const auto selected = select(*sprite, splashPrefixes());
    expectDistinctSelections(selected, 2);
    // A splash is drawn unscaled at the receptor's position less
    // (0.95 × 112 + 10, 112 + 10), over a receptor 112 px wide whose centre
    // is 56 px in: the middle of the splash's frame must meet that centre.
    for (const auto& [prefix, frames] : selected) {
      for (int32_t f : frames) {
        const Ref<FlxFrame> frame = sprite->get_frames()->frames[size_t(f)];
        EXPECT_NEAR(frame->sourceSize->get_x() / 2, 56 + 0.95 * 112 + 10, 2) << prefix;
        EXPECT_NEAR(frame->sourceSize->get_y() / 2, 56 + 112 + 10, 2) << prefix;
        // The burst stays inside its frame: nothing is cut flat at an edge.
        EXPECT_GE(frame->offset->get_x(), 1) << prefix << " frame " << f;
        EXPECT_GE(frame->offset->get_y(), 1) << prefix << " frame " << f;
        EXPECT_LE(frame->offset->get_x() + frame->get_frame()->width, frame->sourceSize->get_x() - 1) << prefix << " frame " << f;
        EXPECT_LE(frame->offset->get_y() + frame->get_frame()->height, frame->sourceSize->get_y() - 1) << prefix << " frame " << f;
      }
    }
  }
}

TEST_F(NotesContent, PixelSheetsCutIntoTheGameGrid) {
  struct Sheet {
    const char* key;
    int columns, rows;
  };
  const Sheet sheets[] = {{"pixelUI/NOTE_assets", 4, 5},
                          {"pixelUI/HURTNOTE_assets", 4, 5},
                          {"pixelUI/NOTE_assetsENDS", 4, 2},
                          {"pixelUI/HURTNOTE_assetsENDS", 4, 2}};
  for (const Sheet& s : sheets) {
    SCOPED_TRACE(s.key);
    Ref<BitmapData> image = content_test::picture(s.key);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width() % s.columns, 0);
    ASSERT_EQ(image->height() % s.rows, 0);
    const int w = image->width() / s.columns, h = image->height() / s.rows;
    std::set<std::vector<uint8_t>> distinct;
    for (int cell = 0; cell < s.columns * s.rows; ++cell) {
      const platform::Rectangle r((cell % s.columns) * w, (cell / s.columns) * h, w, h);
      const std::vector<uint8_t> bytes = image->getPixels(r);
      bool opaque = false;
      for (size_t i = 0; i < bytes.size(); i += 4) {
        // Pixel art: every pixel is either clear or solid.
        EXPECT_TRUE(bytes[i] == 0 || bytes[i] == 255) << "cell " << cell;
        opaque = opaque || bytes[i] == 255;
      }
      EXPECT_TRUE(opaque) << "cell " << cell << " is empty";
      distinct.insert(bytes);
    }
    // The four lanes differ in every row of the note sheet.
    if (s.rows == 5) {
      EXPECT_GE(distinct.size(), 16u);
    }
  }
  // The game stretches hold tiles by 6 / their height: tiles are 6 px high.
  Ref<BitmapData> ends = content_test::picture("pixelUI/NOTE_assetsENDS");
  ASSERT_TRUE(ends);
  EXPECT_EQ(ends->height() / 2, 6);
}

TEST_F(NotesContent, ChartEditorPictures) {
  // One snap indicator frame per snap size: quarter, eighth, twelfth,
  // sixteenth and thirty-second notes.
  Ref<FlxSprite> quant = atlasSprite("chart_quant");
  ASSERT_TRUE(quant);
  EXPECT_EQ(select(*quant, {"chart_quant"}).at("chart_quant").size(), 5u);

  Ref<BitmapData> icon = content_test::picture("eventArrow");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), icon->height());  // shown at 30 × 30
  EXPECT_GE(icon->width(), 30);
}

}  // namespace
