// The built-in stages: a stage file for every stage with the keys the stage
// reader requires, every scenery picture the stage builder asks for in the
// library it asks in, and a default stage whose back wall and floor fill the
// view wherever the camera follows the singers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "runtime/Json.h"
#include "tests/content/ContentEnv.h"
#include "tools/content/kit/Catalogue.h"
#include "tools/content/stages/StageKeys.h"

namespace {

namespace cat = kit::catalogue;

Dynamic stageFile(std::string_view id) {
  auto text = content_test::text("assets/stages/" + std::string(id) + ".json");
  if (!text) return Dynamic();
  return Json::parse(*text);
}

bool isPoint(const Dynamic& v) { return v.isArray() && v.length() == 2 && v.at(0).isNumber() && v.at(1).isNumber(); }

TEST(StageFiles, EveryCatalogueStageHasAFileWithTheRequiredKeys) {
  for (const cat::Stage& stage : cat::kStages) {
    SCOPED_TRACE(std::string(stage.id));
    const Dynamic file = stageFile(stage.id);
    ASSERT_TRUE(file.isRecord()) << "missing or not an object";
    ASSERT_TRUE(file.get("defaultZoom").isNumber());
    EXPECT_GT(file.get("defaultZoom").asNumber(), 0.3);
    EXPECT_LT(file.get("defaultZoom").asNumber(), 2.0);
    for (const char* key : {"boyfriend", "girlfriend", "opponent"}) EXPECT_TRUE(isPoint(file.get(key))) << key;
    // The pictures sit in the shared library, which an empty directory names.
    EXPECT_EQ(file.get("directory").asString(), "");
    EXPECT_TRUE(file.get("isPixelStage").isBool());
    EXPECT_FALSE(file.get("isPixelStage").asBool());
    EXPECT_EQ(file.get("targetHUD").asString(), stage.targetHUD);
    for (const char* key : {"camera_boyfriend", "camera_opponent", "camera_girlfriend"})
      EXPECT_TRUE(isPoint(file.get(key))) << key;
    for (const char* key : {"camera_speed", "camera_DirectionOffset"}) EXPECT_TRUE(file.get(key).isNumber()) << key;
    for (const char* key : {"hide_girlfriend", "isCamTweened", "isSquareAspect"})
      EXPECT_TRUE(file.get(key).isBool()) << key;
  }
}

// The singers stand apart, the player to the right of the opponent, so the
// camera that follows one and then the other moves across the stage.
TEST(StageFiles, ThePlayerStandsRightOfTheOpponent) {
  for (const cat::Stage& stage : cat::kStages) {
    SCOPED_TRACE(std::string(stage.id));
    const Dynamic file = stageFile(stage.id);
    ASSERT_TRUE(file.isRecord());
    EXPECT_GT(file.get("boyfriend").at(0).asNumber() - file.get("opponent").at(0).asNumber(), 300);
  }
}

// ---------------------------------------------------------------- pictures

using content_test::picture;

bool opaque(const platform::BitmapData& b, int x, int y) { return (b.getPixel32(x, y) >> 24) == 0xFF; }

// Every scenery picture the stage builder asks for, with the library it asks
// in: a "shared" request finds the picture only in the shared library.
struct Wanted {
  std::string key;
  kit::Library library;
};
std::vector<Wanted> wantedPictures() {
  using kit::Library;
  std::vector<Wanted> w{
      {"stageback", Library::Default},
      {"stagefront", Library::Default},
      {"stage_light", Library::Default},
      {"stagecurtains", Library::Default},
      {"stages/clouds/air", Library::Default},
      {"stages/clouds/clouds", Library::Default},
      {"stages/clouds/placeholder", Library::Default},
      {"stages/computer/bg", Library::Default},
      {"stages/computer/phase2/bfroom", Library::Default},
      {"stages/computer/glass-crack", Library::Shared},
      {"stages/computer/phase2/monitor", Library::Default},
      {"stages/gameplay/bg", Library::Default},
      {"stages/gameplay/hbOverlay", Library::Shared},
      {"stages/gameplay/hbUnderlay", Library::Shared},
      {"stages/gameplay/playerPick", Library::Shared},
      {"stages/tower/WR-sky", Library::Default},
      {"stages/tower/WR-bg", Library::Default},
  };
  for (int n = 1; n <= 5; ++n) w.push_back({"stages/tower/panels/panel" + std::to_string(n), Library::Shared});
  for (size_t i = 0; i < stage_keys::kVoidOverlays.size(); ++i)
    if (i != stage_keys::kVoidAnimatedOverlay)
      w.push_back({std::string(stage_keys::kVoidFolder) + std::string(stage_keys::kVoidOverlays[i]), Library::Shared});
  const std::string tv(stage_keys::kTvFolder);
  for (const char* name : {"bg1", "sun", "moon", "righteye", "lefteye", "thanksforplaying", "bars", "glossyScreen",
                           "tvLayer1", "tvLayer2", "tvLayer_Glow", "tvLayer_Glow_2"})
    w.push_back({tv + name, Library::Default});
  w.push_back({tv + std::string(stage_keys::kTvJoke), Library::Default});
  for (const char* name : {"bgText", "scanlines"}) w.push_back({tv + name, Library::Shared});
  return w;
}

TEST(StagePictures, EveryPictureIsInTheLibraryItIsAskedInAndShowsSomething) {
  for (const Wanted& want : wantedPictures()) {
    SCOPED_TRACE(want.key);
    const auto b = picture(want.key, want.library);
    ASSERT_TRUE(b) << "missing or not a readable PNG: " << kit::imagePath(want.key, want.library);
    ASSERT_GT(b->width(), 0);
    ASSERT_GT(b->height(), 0);
    // Something is drawn: a visible pixel, and more than one colour.
    bool visible = false, varied = false;
    const uint32_t first = b->getPixel32(0, 0);
    for (int y = 0; y < b->height() && !(visible && varied); y += 7)
      for (int x = 0; x < b->width(); x += 3) {
        const uint32_t p = b->getPixel32(x, y);
        visible = visible || (p >> 24) != 0;
        varied = varied || p != first;
      }
    EXPECT_TRUE(visible);
    EXPECT_TRUE(varied);
  }
}

// The view of a camera centred on (cx, cy) at `zoom`, in the space of layers
// with scroll factor `scroll`, on the 1280 x 720 game screen.
struct View {
  double left, top, right, bottom;
};
View viewOf(double cx, double cy, double zoom, double scroll) {
  const double mx = scroll * (cx - 640) + 640, my = scroll * (cy - 360) + 360;
  return {mx - 640 / zoom, my - 360 / zoom, mx + 640 / zoom, my + 360 / zoom};
}

// Whether the back wall at (-600, -200) and the floor at (-650, 600), its
// width made 1.1 times (whole pixels) and its height with it, show an opaque
// pixel at every point of the view.
::testing::AssertionResult covered(const View& v, const platform::BitmapData& back,
                                   const platform::BitmapData& front) {
  const double frontW = std::floor(front.width() * 1.1), frontScale = frontW / front.width();
  const double frontH = front.height() * frontScale;
  for (double y = v.top; y <= v.bottom; y += 8)
    for (double x = v.left; x <= v.right; x += 8) {
      const int bx = int(std::floor(x + 600)), by = int(std::floor(y + 200));
      if (bx >= 0 && by >= 0 && bx < back.width() && by < back.height() && opaque(back, bx, by)) continue;
      const double fx = (x + 650) / frontScale, fy = (y - 600) / frontScale;
      if (x >= -650 && y >= 600 && x < -650 + frontW && y < 600 + frontH && opaque(front, int(fx), int(fy)))
        continue;
      return ::testing::AssertionFailure() << "nothing opaque at (" << x << ", " << y << ")";
    }
  return ::testing::AssertionSuccess();
}

// The default stage fills the view at its zoom 0.9 with the camera on either
// singer (the opponent's middle + (150, -100), the player's middle +
// (-100, -100), leaning 25 px in any direction), for characters of 300 to 450
// px wide and 400 to 500 px tall; and on the note-offset screen, whose camera
// stands at scroll (120, 130) and zoom 1.
TEST(StagePictures, TheDefaultStageFillsTheViewWhereverTheCameraFollowsTheSingers) {
  const auto back = picture("stageback", kit::Library::Default);
  const auto front = picture("stagefront", kit::Library::Default);
  ASSERT_TRUE(back && front);
  const Dynamic file = stageFile("stage");
  ASSERT_TRUE(file.isRecord());
  const double zoom = file.get("defaultZoom").asNumber();
  EXPECT_LE(zoom, 0.9 + 1e-9) << "checked at the zoom 0.9 or closer";
  const Dynamic bf = file.get("boyfriend"), dad = file.get("opponent");
  struct Size {
    double w, h;
  };
  for (Size s : {Size{300, 400}, Size{350, 450}, Size{450, 500}})
    for (double lx : {-25.0, 0.0, 25.0})
      for (double ly : {-25.0, 0.0, 25.0}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " lean " << lx << "," << ly);
        const double dadX = dad.at(0).asNumber() + s.w / 2 + 150 + lx, dadY = dad.at(1).asNumber() + s.h / 2 - 100 + ly;
        const double bfX = bf.at(0).asNumber() + s.w / 2 - 100 + lx, bfY = bf.at(1).asNumber() + s.h / 2 - 100 + ly;
        EXPECT_TRUE(covered(viewOf(dadX, dadY, 0.9, 0.9), *back, *front)) << "camera on the opponent";
        EXPECT_TRUE(covered(viewOf(bfX, bfY, 0.9, 0.9), *back, *front)) << "camera on the player";
      }
  EXPECT_TRUE(covered(viewOf(120 + 640, 130 + 360, 1, 0.9), *back, *front)) << "the note-offset screen";
}

// The drawing room, at (0, 0) with scroll 1 over the builder's light grey,
// fills the whole view at the stage's zoom with the camera on the point the
// platform-look HUD locks it to, leaning by the stage's direction offset
// either way: no strip of grey shows on any side.
TEST(StagePictures, ThePlazmoRoomFillsTheViewWithNoGreyMargin) {
  const auto room = picture("stages/gameplay/bg", kit::Library::Default);
  ASSERT_TRUE(room);
  const Dynamic file = stageFile("plazmo");
  ASSERT_TRUE(file.isRecord());
  const double zoom = file.get("defaultZoom").asNumber(), lean = file.get("camera_DirectionOffset").asNumber();
  const Dynamic camera = file.get("camera_boyfriend");
  for (double lx : {-lean, 0.0, lean})
    for (double ly : {-lean, 0.0, lean}) {
      SCOPED_TRACE(testing::Message() << "lean " << lx << "," << ly);
      const View v = viewOf(camera.at(0).asNumber() + lx, camera.at(1).asNumber() + ly, zoom, 1);
      int grey = 0;
      for (double y = v.top; y < v.bottom; y += 4)
        for (double x = v.left; x < v.right; x += 4) {
          const int px = int(std::floor(x)), py = int(std::floor(y));
          grey += !(px >= 0 && py >= 0 && px < room->width() && py < room->height() && opaque(*room, px, py));
        }
      EXPECT_EQ(grey, 0) << "points of the view the room leaves to the grey";
    }
}

// The time bar's two images lie on each other; the fill differs from the
// back it drains to, and the back is dark enough for the light grey caption.
TEST(StagePictures, ThePlatformStageTimeBarShowsItsFillOverADarkBack) {
  const auto over = picture("stages/gameplay/hbOverlay", kit::Library::Shared);
  const auto under = picture("stages/gameplay/hbUnderlay", kit::Library::Shared);
  ASSERT_TRUE(over && under);
  EXPECT_EQ(over->width(), under->width());
  EXPECT_EQ(over->height(), under->height());
  EXPECT_LE(over->width(), 1280);
  const int cx = under->width() / 2, cy = under->height() / 2;
  const uint32_t back = under->getPixel32(cx, cy), fill = over->getPixel32(cx, cy);
  EXPECT_TRUE(opaque(*under, cx, cy));
  EXPECT_NE(back & 0xFFFFFF, fill & 0xFFFFFF);
  auto luma = [](uint32_t p) { return 0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255); };
  EXPECT_LT(luma(back), 223 - 100) << "the caption is light grey 223";
}

// Name plates go three to a row from x 720, 18 px apart: all three fit on the
// 1280-wide screen.
TEST(StagePictures, ThreeNamePlatesFitInARowFromX720) {
  const auto plate = picture("stages/gameplay/playerPick", kit::Library::Shared);
  ASSERT_TRUE(plate);
  EXPECT_LE(720 + 3 * plate->width() + 2 * 18, 1280);
}

// The TV stage: the screen's overlays (bars, scan lines, gloss) are the
// screen picture's size, shown like it at twice their size and centred on it;
// the captions fit on the screen; the set and its glows share one size that
// covers the view at the player's zoom 0.75, with the screen showing through
// the opening in its middle.
TEST(StagePictures, TheTvScreenAndSetFitTogether) {
  const std::string tv(stage_keys::kTvFolder);
  const auto screen = picture(tv + "bg1", kit::Library::Default);
  ASSERT_TRUE(screen);
  for (auto [key, lib] : {std::pair{"bars", kit::Library::Default}, {"scanlines", kit::Library::Shared},
                          {"glossyScreen", kit::Library::Default}}) {
    SCOPED_TRACE(key);
    const auto b = picture(tv + key, lib);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width(), screen->width());
    EXPECT_EQ(b->height(), screen->height());
  }
  for (std::string key : {std::string("thanksforplaying"), std::string(stage_keys::kTvJoke)}) {
    SCOPED_TRACE(key);
    const auto b = picture(tv + key, kit::Library::Default);
    ASSERT_TRUE(b);
    EXPECT_LE(b->width(), screen->width());
    EXPECT_LE(b->height(), screen->height());
  }
  const auto set = picture(tv + "tvLayer1", kit::Library::Default);
  ASSERT_TRUE(set);
  EXPECT_GE(set->width(), 1280 / 0.75);
  EXPECT_GE(set->height(), 720 / 0.75);
  for (const char* key : {"tvLayer2", "tvLayer_Glow", "tvLayer_Glow_2"}) {
    const auto b = picture(tv + key, kit::Library::Default);
    ASSERT_TRUE(b) << key;
    EXPECT_EQ(b->width(), set->width()) << key;
    EXPECT_EQ(b->height(), set->height()) << key;
  }
  // The screen, at twice its size, shows through the set centred on it.
  const int w = set->width(), h = set->height(), sw = screen->width(), sh = screen->height();
  for (const char* key : {"tvLayer1", "tvLayer2"}) {
    const auto b = picture(tv + key, kit::Library::Default);
    EXPECT_EQ(b->getPixel32(w / 2, h / 2) >> 24, 0u) << key;
    EXPECT_EQ(b->getPixel32(w / 2 - sw + 4, h / 2 - sh + 4) >> 24, 0u) << key << ": screen corner";
    EXPECT_TRUE(opaque(*b, 4, 4)) << key << ": set corner";
  }
}

// The void stage's overlays are screen-fixed and centred: each covers the
// whole screen.
TEST(StagePictures, VoidOverlaysCoverTheScreen) {
  for (size_t i = 0; i < stage_keys::kVoidOverlays.size(); ++i) {
    if (i == stage_keys::kVoidAnimatedOverlay) continue;
    const std::string key = std::string(stage_keys::kVoidFolder) + std::string(stage_keys::kVoidOverlays[i]);
    const auto b = picture(key, kit::Library::Shared);
    ASSERT_TRUE(b) << key;
    EXPECT_GE(b->width(), 1280) << key;
    EXPECT_GE(b->height(), 720) << key;
  }
}

}  // namespace
