#pragma once
// A leaf display object that only draws its `graphics`.

#include "platform/DisplayObject.h"
#include "platform/Graphics.h"

namespace platform {

class Shape : public DisplayObject {
 public:
  Shape();
  ~Shape() override;

  Graphics& graphics() { return *graphics_; }
  const Graphics& graphics() const { return *graphics_; }

  void renderContent(RenderSession& session, const RenderState& state) override;
  Rectangle contentBounds() const override;
  bool hitTestContent(double localX, double localY) const override;

 private:
  Ref<Graphics> graphics_;
};

}  // namespace platform
