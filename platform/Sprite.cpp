/*
 * Gives a display container its own vector drawing: painting, bounds and hit testing all go to the
 * one Graphics object made in the constructor.
 */
#include "platform/Sprite.h"

#include "platform/render/RenderSession.h"

namespace platform {

Sprite::Sprite() : graphics_(make<Graphics>()) {}
Sprite::~Sprite() = default;

void Sprite::renderContent(RenderSession& session, const RenderState& state) {
  if (!graphics_->empty()) session.drawGraphics(*graphics_, state);
}

Rectangle Sprite::contentBounds() const { return graphics_->bounds(); }

bool Sprite::hitTestContent(double lx, double ly) const { return graphics_->hitTest(lx, ly); }

}  // namespace platform
