// The timed screen effects (flash, fade, shake), stopping them, callbacks
// given by name, and the display filters a camera hands to its picture.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CameraTestEnv.h"
#include "platform/BlurFilter.h"
#include "platform/Shader.h"
#include "platform/ShaderFilter.h"
#include "platform/Sprite.h"
#include "platform/render/GLRenderer.h"
#include "runtime/Reflect.h"
#include "tests/platform/RenderHarness.h"

using bt_test::near;

namespace {

class FlxCameraEffectsTest : public CameraTestEnv {
 protected:
  void SetUp() override {
    CameraTestEnv::SetUp();
    camera = make<FlxCamera>(0, 0, 100, 100);
    camera->bgColor = 0x00000000u;  // no background: the canvas holds only the effects
  }
  // The effect rectangles drawn over the camera this frame.
  std::vector<uint32_t> overlays() {
    bt_test::beginCameraFrame(*camera);
    camera->drawFX();
    return bt_test::canvasFills(*camera);
  }
  Ref<FlxCamera> camera;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The camera's picture as the game shows it: its display sprite is a child
// of the game's display list, so its own filters apply (a display object
// drawn straight into a bitmap is drawn without them). The camera sits at
// (0, 0) with zoom 1.
Ref<platform::BitmapData> onScreen(FlxCamera& camera) {
  camera.render();
  camera.drawFX();
  auto game = make<platform::Sprite>();
  game->addChild(camera.flashSprite);
  auto out = platform::BitmapData::create(camera.get_width(), camera.get_height(), true, 0);
  out->draw(*game);
  game->removeChild(camera.flashSprite.get());
  return out;
}

}  // namespace

TEST_F(FlxCameraEffectsTest, FlashFadesAwayAndCallsBackOnce) {
  int done = 0;
  camera->flash(0xFFFFFFFFu, 1, [&] { ++done; });
  EXPECT_EQ(camera->_fxFlashAlpha, 1);
  EXPECT_EQ(overlays(), std::vector<uint32_t>{0xFFFFFFFFu});
  camera->update(1.0 / 60);
  EXPECT_NEAR(camera->_fxFlashAlpha, 0.983, 0.001);
  EXPECT_EQ(overlays(), std::vector<uint32_t>{0xFBFFFFFFu});  // 0.983 × 255 = 251
  for (int i = 0; i < 4; ++i) camera->update(0.25);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(overlays().empty());
  camera->update(0.25);
  EXPECT_EQ(done, 1);
}

TEST_F(FlxCameraEffectsTest, FlashRunningIgnoresAnotherUnlessForced) {
  camera->flash(0xFFFF0000u, 1);
  camera->update(0.5);
  camera->flash(0xFF00FF00u, 1);
  EXPECT_EQ(camera->_fxFlashColor, 0xFFFF0000u);
  EXPECT_DOUBLE_EQ(camera->_fxFlashAlpha, 0.5);
  camera->flash(0xFF00FF00u, 1, nullptr, true);
  EXPECT_EQ(camera->_fxFlashColor, 0xFF00FF00u);
  EXPECT_EQ(camera->_fxFlashAlpha, 1);
}

TEST_F(FlxCameraEffectsTest, EffectColourAlphaByteZeroIsOpaque) {
  struct Case {
    uint32_t color;
    uint32_t drawn;
  };
  const Case cases[] = {
      {0x00FF0000u, 0xFFFF0000u},  // alpha byte 0 counts as 255
      {0x80FF0000u, 0x80FF0000u},  // 128: half the flash's opacity
      {0xFF0000FFu, 0xFF0000FFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    camera->stopFX();
    camera->flash(c.color);
    EXPECT_EQ(overlays(), std::vector<uint32_t>{c.drawn});
    camera->stopFX();
    camera->fade(c.color, 0.5);
    camera->update(0.5);
    EXPECT_EQ(overlays(), std::vector<uint32_t>{c.drawn});
  }
}

TEST_F(FlxCameraEffectsTest, FadeOutStaysCoveredAndFadeInUncovers) {
  int outDone = 0, inDone = 0;
  camera->fade(0xFF000000u, 1, false, [&] { ++outDone; });
  EXPECT_DOUBLE_EQ(camera->_fxFadeAlpha, 0.000001);
  camera->update(0.5);
  EXPECT_NEAR(camera->_fxFadeAlpha, 0.5, 1e-5);
  EXPECT_EQ(outDone, 0);
  camera->update(0.5);
  EXPECT_EQ(camera->_fxFadeAlpha, 1);
  EXPECT_EQ(camera->_fxFadeDuration, 0);
  EXPECT_EQ(outDone, 1);
  for (int i = 0; i < 3; ++i) camera->update(0.5);
  EXPECT_EQ(outDone, 1);
  EXPECT_EQ(overlays(), std::vector<uint32_t>{0xFF000000u});  // still covered

  // A finished fade lets a new one start at once; fading in uncovers.
  camera->fade(0xFF000000u, 2, true, [&] { ++inDone; });
  EXPECT_DOUBLE_EQ(camera->_fxFadeAlpha, 0.999999);
  camera->update(1);
  EXPECT_NEAR(camera->_fxFadeAlpha, 0.5, 1e-5);
  camera->update(1);
  EXPECT_EQ(camera->_fxFadeAlpha, 0);
  EXPECT_EQ(inDone, 1);
  EXPECT_TRUE(overlays().empty());
}

TEST_F(FlxCameraEffectsTest, FadeRunningIgnoresAnotherUnlessForced) {
  camera->fade(0xFF000000u, 1);
  camera->update(0.25);
  camera->fade(0xFFFFFFFFu, 1, true);
  EXPECT_EQ(camera->_fxFadeColor, 0xFF000000u);
  EXPECT_FALSE(camera->_fxFadeIn);
  camera->fade(0xFFFFFFFFu, 1, true, nullptr, true);
  EXPECT_EQ(camera->_fxFadeColor, 0xFFFFFFFFu);
  EXPECT_TRUE(camera->_fxFadeIn);
}

TEST_F(FlxCameraEffectsTest, DurationThatIsNoNumberEndsAtTheNextUpdate) {
  // Zero, negative and NaN durations all end the effect at the next update
  // with its callback; a NaN once ended it silently and a script waiting
  // for the callback waited for ever.
  for (double duration : {0.0, -1.0, kNaN}) {
    SCOPED_TRACE(duration);
    int flashed = 0, faded = 0;
    camera->stopFX();
    camera->flash(0xFFFFFFFFu, duration, [&] { ++flashed; });
    camera->fade(0xFF000000u, duration, false, [&] { ++faded; });
    camera->update(1.0 / 60);
    EXPECT_EQ(flashed, 1);
    EXPECT_EQ(faded, 1);
    EXPECT_EQ(camera->_fxFadeAlpha, 1);  // a fade out leaves the camera covered
  }
  // A shake that is given no time starts nothing and never calls back (a
  // NaN once shook for ever); one of no measurable strength stands still.
  int shaken = 0;
  const double x0 = camera->flashSprite->x();
  camera->shake(0.5, kNaN, [&] { ++shaken; });
  camera->update(1.0 / 60);
  camera->shake(0.5, 0, [&] { ++shaken; });
  camera->update(1.0 / 60);
  EXPECT_EQ(shaken, 0);
  EXPECT_EQ(camera->flashSprite->x(), x0);
  camera->shake(kNaN, 1, [&] { ++shaken; });
  camera->update(0.5);
  EXPECT_EQ(camera->flashSprite->x(), x0);
  camera->update(0.5);
  EXPECT_EQ(shaken, 1);
}

TEST_F(FlxCameraEffectsTest, ShakeMovesItsAxesByAFractionOfTheZoomedSize) {
  FlxG::get_scaleMode()->scale->set(1.5, 1.5);
  camera->onResize();
  camera->set_zoom(2);
  camera->updateFlashSpritePosition();
  const double x0 = camera->flashSprite->x(), y0 = camera->flashSprite->y();
  // 0.1 of 100 at zoom 2 and window scale 1.5: up to 30 window pixels.
  struct Case {
    FlxAxes axes;
    bool x, y;
  };
  const Case cases[] = {{FlxAxes::X, true, false}, {FlxAxes::Y, false, true}, {FlxAxes::XY, true, true},
                        {FlxAxes::NONE, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axes.value);
    camera->shake(0.1, 10, nullptr, true, c.axes);
    double farX = 0, farY = 0;
    for (int i = 0; i < 50; ++i) {
      camera->update(0.01);
      const double dx = std::abs(camera->flashSprite->x() - x0), dy = std::abs(camera->flashSprite->y() - y0);
      EXPECT_LE(dx, 30);
      EXPECT_LE(dy, 30);
      farX = std::max(farX, dx);
      farY = std::max(farY, dy);
    }
    // Beyond what the unzoomed, unscaled size could give (10).
    EXPECT_EQ(farX > 10, c.x);
    EXPECT_EQ(farY > 10, c.y);
    EXPECT_EQ(farX > 0, c.x);
    EXPECT_EQ(farY > 0, c.y);
  }
  // A new shake replaces a running one by default.
  camera->shake(0.1, 10);
  camera->shake(0.2, 1);
  EXPECT_EQ(camera->_fxShakeIntensity, 0.2);
  EXPECT_EQ(camera->_fxShakeDuration, 1);
}

TEST_F(FlxCameraEffectsTest, StopFXEndsEverythingWithoutCallbacks) {
  int calls = 0;
  const double x0 = camera->flashSprite->x(), y0 = camera->flashSprite->y();
  camera->flash(0xFFFFFFFFu, 1, [&] { ++calls; });
  camera->fade(0xFF000000u, 1, false, [&] { ++calls; });
  camera->shake(0.3, 1, [&] { ++calls; });
  camera->update(0.1);
  camera->stopFX();
  EXPECT_EQ(camera->flashSprite->x(), x0);
  EXPECT_EQ(camera->flashSprite->y(), y0);
  EXPECT_TRUE(overlays().empty());
  for (int i = 0; i < 20; ++i) camera->update(0.1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(camera->flashSprite->x(), x0);
}

TEST_F(FlxCameraEffectsTest, CallbacksGivenByNameAreCalled) {
  int calls = 0;
  Dynamic done = Dynamic::function([&](Args) -> Dynamic {
    ++calls;
    return Dynamic();
  });
  Dynamic self(static_cast<Object*>(camera.get()));
  Dynamic flashArgs[] = {Dynamic(static_cast<int32_t>(0xFFFFFFFFu)), Dynamic(0.5), done};
  Reflect::callMethod(self, "flash", Args(flashArgs, 3));
  Dynamic fadeArgs[] = {Dynamic(static_cast<int32_t>(0xFF000000u)), Dynamic(0.5), Dynamic(false), done};
  Reflect::callMethod(self, "fade", Args(fadeArgs, 4));
  Dynamic shakeArgs[] = {Dynamic(0.01), Dynamic(0.5), done};
  Reflect::callMethod(self, "shake", Args(shakeArgs, 3));
  camera->update(0.5);
  EXPECT_EQ(calls, 3);
}

TEST_F(FlxCameraEffectsTest, FiltersReachThePictureAtTheNextUpdate) {
  Ref<platform::BitmapFilter> blur = make<platform::BlurFilter>(4, 4, 1);
  camera->setFilters(std::vector<Ref<platform::BitmapFilter>>{blur});
  EXPECT_TRUE(camera->flashSprite->filters().empty());  // stored only
  camera->update(0.1);
  ASSERT_EQ(camera->flashSprite->filters().size(), 1u);
  EXPECT_EQ(camera->flashSprite->filters()[0], blur);
  camera->filtersEnabled = false;
  camera->update(0.1);
  EXPECT_TRUE(camera->flashSprite->filters().empty());
  Dynamic self(static_cast<Object*>(camera.get()));
  Reflect::setField(self, "filtersEnabled", Dynamic(true));
  camera->update(0.1);
  EXPECT_EQ(camera->flashSprite->filters().size(), 1u);
  camera->setFilters(std::nullopt);
  camera->update(0.1);
  EXPECT_TRUE(camera->flashSprite->filters().empty());
}

TEST_F(FlxCameraEffectsTest, ShaderFilterRunsOverTheWholeCameraPicture) {
  ASSERT_NE(platform::GLRenderer::shared(), nullptr);
  // Mirrors the picture left to right: only a filter that sees the camera's
  // picture as one image, clipped to the camera, puts the left half's
  // colour on the right.
  auto mirror = make<platform::Shader>(platform::GraphicsShader::defaultVertexSource(),
                                       "varying vec2 openfl_TextureCoordv;\n"
                                       "uniform sampler2D bitmap;\n"
                                       "void main() { gl_FragColor = texture2D(bitmap, "
                                       "vec2(1.0 - openfl_TextureCoordv.x, openfl_TextureCoordv.y)); }");
  mirror->init();
  auto cam = make<FlxCamera>(0, 0, 32, 32);
  cam->bgColor = 0xFF0000FFu;  // blue
  cam->setFilters(std::vector<Ref<platform::BitmapFilter>>{make<platform::ShaderFilter>(mirror)});
  cam->update(1.0 / 60);
  bt_test::beginCameraFrame(*cam);
  // Red on the left quarter, and beyond the camera's left edge, which the
  // clip must keep out of the filter's picture.
  auto red = solid(1, 1, 0xFFFF0000u);
  cam->drawPixels(frameOf(red).get(), nullptr, FlxMatrix(48, 0, 0, 32, -40, 0));
  auto px = onScreen(*cam);
  ASSERT_NE(px, nullptr);
  EXPECT_TRUE(near(px->getPixel32(30, 16), 0xFFFF0000u, 2));
  EXPECT_TRUE(near(px->getPixel32(25, 16), 0xFFFF0000u, 2));
  EXPECT_TRUE(near(px->getPixel32(22, 16), 0xFF0000FFu, 2));
  EXPECT_TRUE(near(px->getPixel32(2, 16), 0xFF0000FFu, 2));
  // Switched off, the picture is as drawn.
  cam->filtersEnabled = false;
  cam->update(1.0 / 60);
  px = onScreen(*cam);
  EXPECT_TRUE(near(px->getPixel32(2, 16), 0xFFFF0000u, 2));
  EXPECT_TRUE(near(px->getPixel32(30, 16), 0xFF0000FFu, 2));
}
