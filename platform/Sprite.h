#pragma once
// A container with its own vector drawing surface (`graphics`), drawn
// before its children.

#include "platform/DisplayObjectContainer.h"
#include "platform/Graphics.h"

namespace platform {

class Sprite : public DisplayObjectContainer {
 public:
  Sprite();
  ~Sprite() override;

  Graphics& graphics() { return *graphics_; }
  const Graphics& graphics() const { return *graphics_; }
  bool buttonMode = false;
  bool useHandCursor = true;

  void renderContent(RenderSession& session, const RenderState& state) override;
  Rectangle contentBounds() const override;
  bool hitTestContent(double localX, double localY) const override;

 private:
  Ref<Graphics> graphics_;
};

}  // namespace platform
