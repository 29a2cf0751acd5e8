// The post-processing hook: accepted and handed back, and it leaves every
// picture as it was.

#include "engine/effects/postprocess/PostProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../camera/CameraTestEnv.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "runtime/Reflect.h"

namespace {

class PostProcessTest : public CameraTestEnv {
 protected:
  // A 16 x 16 camera showing a red square on blue, rendered and read back.
  std::vector<uint32_t> picture(FlxCamera& cam, FlxSprite& sprite) {
    bt_test::beginCameraFrame(cam);
    sprite.draw();
    Ref<platform::BitmapData> px = bt_test::captureCamera(cam);
    std::vector<uint32_t> out;
    // Pixels go in row by row, so the pixel at (x, y) has index y * 16 + x; the index 5 * 16 + 5
    // used below is the pixel (5, 5).
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) out.push_back(px->getPixel32(x, y));
    return out;
  }
};

}  // namespace

TEST_F(PostProcessTest, EveryOperationLeavesThePictureAsItWas) {
  auto cam = make<FlxCamera>(0, 0, 16, 16);
  cam->bgColor = 0xFF0000FF;
  // The sprite is given no camera of its own, so this list is what leads its draw to cam.
  FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{cam});
  auto sprite = make<FlxSprite>(4, 4);
  sprite->makeGraphic(8, 8, 0xFFFF0000);
  const std::vector<uint32_t> before = picture(*cam, *sprite);
  // The 8 x 8 square at (4, 4) covers 4 to 11 on both axes, so (0, 0) must be background and (5,
  // 5) must be red. Without these checks, two blank pictures would also compare equal.
  ASSERT_EQ(before[0], 0xFF0000FFu);
  ASSERT_EQ(before[5 * 16 + 5], 0xFFFF0000u);

  // The same expectations hold for each source, even 100000 unclosed braces, so the shader text
  // must neither raise an error nor change a pixel.
  for (const std::string& source : {std::string(), std::string("void main() { gl_FragColor = vec4(1.0); }"),
                                    std::string(100000, '{')}) {
    auto pass = make<PostProcess>(source);
    auto other = make<PostProcess>();
    pass->enable(other.get());
    pass->enable();
    pass->set_to(other.get());
    pass->capture();
    pass->rebuild();
    pass->update(1.0 / 60);
    pass->render();
    pass->setUniform("uTime", 2.5);
    const Dynamic flxG(Reflect::resolveClass("engine.FlxG"));
    EXPECT_TRUE(Reflect::callMethod(flxG, "addPostProcess", std::vector<Dynamic>{Dynamic(pass.get())})
                    .same(Dynamic(pass.get())));
    // Compared while the pass is added and again after its removal, so neither state may alter the
    // rendering.
    EXPECT_EQ(picture(*cam, *sprite), before);
    Reflect::callMethod(flxG, "removePostProcess", std::vector<Dynamic>{Dynamic(pass.get())});
    EXPECT_EQ(picture(*cam, *sprite), before);
  }
}

TEST_F(PostProcessTest, ReachableByNameAndRefusedWhenNotAPass) {
  using List = std::vector<Dynamic>;
  Dynamic pass(Reflect::createInstance("engine.effects.postprocess.PostProcess", List{Dynamic("shader text")}));
  ASSERT_TRUE(pass.isObject());
  Reflect::callMethod(pass, "setUniform", List{Dynamic("u"), Dynamic(1.5)});
  // Assigning the pass to its own field is accepted without an error, yet the field still reads as
  // null.
  Reflect::setField(pass, "to", pass);
  EXPECT_TRUE(Reflect::field(pass, "to").isNull());

  const Dynamic flxG(Reflect::resolveClass("engine.FlxG"));
  EXPECT_TRUE(Reflect::callMethod(flxG, "addPostProcess", List{pass}).same(pass));
  EXPECT_TRUE(Reflect::callMethod(flxG, "removePostProcess", List{pass}).isNull());
  // A number is refused with an error rather than ignored or handed back.
  EXPECT_THROW(Reflect::callMethod(flxG, "addPostProcess", List{Dynamic(3)}), Error);
}
