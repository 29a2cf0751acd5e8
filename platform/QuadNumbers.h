#pragma once
// The numbers of a run of quads, kept by the object that writes them and drawn
// by surfaces without a copy (`Graphics::drawQuads`): four per quad for the
// source rectangle (x, y, width, height), six for its placement (a, b, c, d,
// tx, ty). A surface holds the block until it is cleared and reads the quads it
// was given when it draws. The writer may add quads past those, or move the
// lists by growing them, but never changes a number a surface may still read:
// while `shared()`, it writes its next run into a new block.

#include <vector>

#include "runtime/Object.h"

namespace platform {

class QuadNumbers : public Object {
 public:
  std::vector<double> rects;
  std::vector<double> transforms;
  // Whether a surface holds the block (its writer holds the one other handle).
  bool shared() const { return refCount() > 1; }
};

}  // namespace platform
