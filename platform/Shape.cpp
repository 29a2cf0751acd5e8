/*
 * Forwards drawing, bounds and hit tests to the one Graphics created with the shape, hence no null
 * checks.
 */
#include "platform/Shape.h"

#include "platform/render/RenderSession.h"

namespace platform {

Shape::Shape() : graphics_(make<Graphics>()) {}
Shape::~Shape() = default;

// An empty Graphics never reaches the session.
void Shape::renderContent(RenderSession& session, const RenderState& state) {
  if (!graphics_->empty()) session.drawGraphics(*graphics_, state);
}

Rectangle Shape::contentBounds() const { return graphics_->bounds(); }

bool Shape::hitTestContent(double lx, double ly) const { return graphics_->hitTest(lx, ly); }

}  // namespace platform
