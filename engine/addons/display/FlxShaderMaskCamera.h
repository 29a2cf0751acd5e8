#pragma once
// A camera that shows its picture twice: once as usual, and once more on top
// through a shader filter, visible only where its mask objects are drawn.
// Objects added with `addMaskObject` draw into the mask (and only there);
// everything else the camera draws goes into both copies.
//
// Display tree: `flashSprite` holds the camera's own clipped canvas, then
// `_shadedScrollRect` (the same clip, the shader filter, masked by
// `maskCanvas`) holding `shaderCanvas` (the second rendering) and
// `maskCanvas`. The three canvases are placed alike, so the layers coincide.
// Only the GPU-tile renderer can build it.

#include <cstdint>

#include "engine/FlxCamera.h"
#include "engine/group/FlxTypedGroup.h"
#include "runtime/ReflectDecl.h"

class FlxBasic;
namespace platform {
class Shader;
class ShaderFilter;
class Sprite;
}  // namespace platform

class FlxShaderMaskCamera : public FlxCamera {
  BT_CLASS(FlxShaderMaskCamera, FlxCamera)

 public:
  // Raises "FlxShaderMaskCamera is not supported in blit render mode" on the
  // blitting renderer (no camera is made). A null shader leaves the shaded
  // copy unfiltered.
  explicit FlxShaderMaskCamera(Ref<platform::Shader> shader, int32_t x = 0, int32_t y = 0, int32_t width = 0,
                               int32_t height = 0, double zoom = 0);
  ~FlxShaderMaskCamera() override;

  Ref<platform::Sprite> _shadedScrollRect;
  Ref<platform::Sprite> shaderCanvas;
  Ref<platform::Sprite> maskCanvas;
  Ref<platform::ShaderFilter> shaderFilter;
  Ref<FlxGroup> _maskGroup;

  // Makes this camera the object's only camera and adds it to the mask.
  Ref<FlxBasic> addMaskObject(const Ref<FlxBasic>& object);
  // Takes it out of the mask (its slot empties; its camera stays).
  Ref<FlxBasic> removeMaskObject(const Ref<FlxBasic>& object);

  void destroy() override;
  void update(double elapsed) override;
  void render() override;
  void updateScrollRect() override;
  void updateInternalSpritePositions() override;
  void fill(uint32_t color, bool blendAlpha = true, double fxAlpha = 1, platform::Graphics* graphics = nullptr) override;
  void drawFX() override;
  double set_alpha(double value) override;
  uint32_t set_color(uint32_t value) override;

 private:
  // Renders every item of the draw stack into `target` (the camera's
  // canvas stands in for it meanwhile).
  void renderStackInto(const Ref<platform::Sprite>& target);
};
