// The shader-mask camera: its picture read back (shaded only where the mask
// objects are drawn, the mask objects themselves never shown), the mask's
// updates, the copied colour and opacity, fills and effects reaching both
// copies, the blit renderer refused, and a destroyed camera.

#include <gtest/gtest.h>

#include "DisplayTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/addons/display/FlxShaderMaskCamera.h"
#include "platform/Graphics.h"
#include "platform/Shader.h"
#include "platform/ShaderFilter.h"
#include "platform/Sprite.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

using bt_test::near;

namespace {

constexpr uint32_t kMaskRed = 0xFFFF0000u, kMaskBlue = 0xFF0000FFu, kMaskBlack = 0xFF000000u, kMaskWhite = 0xFFFFFFFFu;

// A filter that swaps red and blue.
Ref<platform::Shader> swapRedBlue() {
  auto s = make<platform::Shader>(platform::GraphicsShader::defaultVertexSource(),
                                  "varying vec2 openfl_TextureCoordv;\n"
                                  "uniform sampler2D bitmap;\n"
                                  "void main() { vec4 c = texture2D(bitmap, openfl_TextureCoordv);"
                                  " gl_FragColor = vec4(c.b, c.g, c.r, c.a); }");
  s->init();
  return s;
}

Ref<FlxSprite> block(double x, double y, int w, int h, uint32_t argb) {
  auto s = make<FlxSprite>(x, y);
  s->makeGraphic(w, h, argb, true);
  return s;
}

class FlxShaderMaskCameraTest : public DisplayTestEnv {
 protected:
  void SetUp() override {
    DisplayTestEnv::SetUp();
    mask = make<FlxShaderMaskCamera>(swapRedBlue(), 0, 0, 32, 32);
    useCamera(mask);
  }
  void TearDown() override {
    if (mask) mask->destroy();
    mask = nullptr;
    DisplayTestEnv::TearDown();
  }
  // One frame: lock, the world's sprites, render and effects, read back.
  Ref<platform::BitmapData> frame(std::initializer_list<FlxSprite*> world) {
    bt_test::beginCameraFrame(*mask);
    for (FlxSprite* s : world) s->draw();
    return picture();
  }
  Ref<FlxShaderMaskCamera> mask;
};

}  // namespace

TEST_F(FlxShaderMaskCameraTest, TheShadedCopyShowsOnlyWhereTheMaskIsDrawn) {
  ASSERT_TRUE(haveGL());
  auto world = block(0, 0, 32, 32, kMaskRed);
  auto hole = block(0, 0, 16, 32, kMaskWhite);  // the left half
  mask->addMaskObject(hole);
  EXPECT_EQ(hole->get_camera(), mask);
  auto px = frame({world.get()});
  ASSERT_NE(px, nullptr);
  // Left: the shaded copy (red turned blue); right: the plain picture. The
  // mask object itself shows nowhere.
  EXPECT_TRUE(near(px->getPixel32(4, 10), kMaskBlue));
  EXPECT_TRUE(near(px->getPixel32(15, 30), kMaskBlue));
  EXPECT_TRUE(near(px->getPixel32(16, 10), kMaskRed));
  EXPECT_TRUE(near(px->getPixel32(30, 30), kMaskRed));

  // The shaded copy has the background too: where the world leaves black,
  // the masked part stays black (black swapped is black).
  world->setPosition(8, 0);
  px = frame({world.get()});
  EXPECT_TRUE(near(px->getPixel32(4, 10), kMaskBlack));
  EXPECT_TRUE(near(px->getPixel32(10, 10), kMaskBlue));
  EXPECT_TRUE(near(px->getPixel32(20, 10), kMaskRed));

  // Out of the mask: nothing is shaded any more; the object keeps its camera.
  world->setPosition(0, 0);
  mask->removeMaskObject(hole);
  EXPECT_EQ(mask->_maskGroup->length, 1);  // the slot stays, empty
  EXPECT_EQ(hole->get_camera(), mask);
  px = frame({world.get()});
  EXPECT_TRUE(near(px->getPixel32(4, 10), kMaskRed));
}

TEST_F(FlxShaderMaskCameraTest, MaskObjectsAreUpdatedByTheCamera) {
  auto hole = block(0, 0, 4, 4, kMaskWhite);
  hole->velocity->set(10, 0);
  mask->addMaskObject(hole);
  mask->update(0.5);
  EXPECT_DOUBLE_EQ(hole->get_x(), 5);
}

TEST_F(FlxShaderMaskCameraTest, ColourAndOpacityReachTheShadedCopy) {
  mask->set_color(0x808080);
  const platform::ColorTransform& ct = mask->shaderCanvas->colorTransform();
  EXPECT_DOUBLE_EQ(ct.redMultiplier, 128 / 255.0);
  EXPECT_DOUBLE_EQ(ct.greenMultiplier, 128 / 255.0);
  EXPECT_DOUBLE_EQ(ct.blueMultiplier, 128 / 255.0);
  EXPECT_EQ(ct.alphaMultiplier, 1);
  mask->set_alpha(0.25);
  EXPECT_DOUBLE_EQ(mask->shaderCanvas->alpha(), 0.25);
  EXPECT_DOUBLE_EQ(mask->shaderCanvas->alpha(), mask->canvas->alpha());
  // The three layers sit alike.
  mask->setScale(2, 2);
  EXPECT_EQ(mask->shaderCanvas->x(), mask->canvas->x());
  EXPECT_EQ(mask->maskCanvas->scaleX(), mask->canvas->scaleX());
  EXPECT_EQ(mask->_shadedScrollRect->scrollRect(), mask->_scrollRect->scrollRect());
}

TEST_F(FlxShaderMaskCameraTest, FillsAndEffectsGoIntoBothCopiesUnlessGivenATarget) {
  auto fills = [](platform::Sprite& s) {
    int n = 0;
    for (const auto& c : s.graphics().commands()) n += c.kind == platform::Graphics::Kind::BeginFill;
    return n;
  };
  mask->shaderCanvas->graphics().clear();
  mask->canvas->graphics().clear();
  auto elsewhere = make<platform::Sprite>();
  mask->fill(0x00FF00, true, 1, &elsewhere->graphics());
  EXPECT_EQ(fills(*elsewhere), 1);
  EXPECT_EQ(fills(*mask->shaderCanvas), 0);
  EXPECT_EQ(fills(*mask->canvas), 0);
  mask->fill(0x00FF00);
  EXPECT_EQ(fills(*mask->shaderCanvas), 1);
  EXPECT_EQ(fills(*mask->canvas), 1);

  // A white flash covers the shaded copy as well.
  ASSERT_TRUE(haveGL());
  auto world = block(0, 0, 32, 32, kMaskRed);
  mask->addMaskObject(block(0, 0, 32, 32, kMaskWhite));
  mask->flash(0xFFFFFFFFu, 1);
  auto px = frame({world.get()});
  EXPECT_TRUE(near(px->getPixel32(10, 10), kMaskWhite));
}

TEST_F(FlxShaderMaskCameraTest, TheBlitRendererIsRefused) {
  FlxG::renderTile = false;
  FlxG::renderBlit = true;
  try {
    make<FlxShaderMaskCamera>(swapRedBlue());
    FAIL() << "made on the blitting renderer";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "FlxShaderMaskCamera is not supported in blit render mode");
  }
}

TEST_F(FlxShaderMaskCameraTest, ADestroyedCameraLetsGoOfItsLayersAndMask) {
  auto hole = block(0, 0, 4, 4, kMaskWhite);
  mask->addMaskObject(hole);
  Ref<platform::Sprite> flash = mask->flashSprite, shaded = mask->_shadedScrollRect;
  mask->destroy();
  EXPECT_EQ(mask->shaderCanvas, nullptr);
  EXPECT_EQ(mask->maskCanvas, nullptr);
  EXPECT_EQ(mask->_maskGroup, nullptr);
  EXPECT_EQ(shaded->parent(), nullptr);
  EXPECT_EQ(shaded->childCount(), 1u);  // the mask canvas only, no longer its mask
  EXPECT_EQ(shaded->mask(), nullptr);
  EXPECT_FALSE(hole->get_exists());
  // What a late frame would ask of it does nothing.
  mask->render();
  mask->drawFX();
  mask->update(0.1);
  mask->set_color(0x808080);
  mask->set_alpha(0.5);
  mask = nullptr;
}

TEST_F(FlxShaderMaskCameraTest, ReachableByName) {
  const Dynamic made(Reflect::createInstance("engine.addons.display.FlxShaderMaskCamera",
                                             std::vector<Dynamic>{Dynamic(swapRedBlue()), Dynamic(0), Dynamic(0),
                                                                  Dynamic(16), Dynamic(8)}));
  auto* cam = made.objectAs<FlxShaderMaskCamera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->get_width(), 16);
  ASSERT_NE(cam->shaderFilter, nullptr);
  auto hole = block(0, 0, 4, 4, kMaskWhite);
  Reflect::callMethod(made, "addMaskObject", std::vector<Dynamic>{Dynamic(hole)});
  EXPECT_EQ(cam->_maskGroup->length, 1);
  EXPECT_THROW(Reflect::callMethod(made, "addMaskObject", std::vector<Dynamic>{Dynamic(3)}), Error);
  cam->destroy();
}
