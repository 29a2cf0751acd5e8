/*
 * Computes an object's position from two independent axis rules and can mirror those rules.
 * anchorThing takes the reference line on the destination, steps back by the part of the object
 * that belongs before that line, and adds the offset. getFlipped swaps the side and flush words
 * and negates the offset; clone is the same path with no axis flipped.
 */
#include "engine/addons/ui/Anchor.h"

#include "engine/FlxObject.h"
#include "runtime/Reflect.h"

Anchor::Anchor(double xOffset, double yOffset, Word xSide, Word ySide, Word xFlush, Word yFlush)
    : x(make<AnchorPoint>(xOffset, std::move(xSide), std::move(xFlush))),
      y(make<AnchorPoint>(yOffset, std::move(ySide), std::move(yFlush))) {}

namespace {
// A null word matches nothing, so it falls through every comparison below.
bool is(const Anchor::Word& w, const std::string& word) { return w && *w == word; }
}  // namespace

void Anchor::anchorThing(FlxObject* thing, FlxObject* destination) {
  if (!thing || !destination || !x || !y) return;
  double X = destination->get_x();
  if (is(x->side, CENTER)) {
    X += destination->get_width() * 0.5;
  } else if (is(x->side, RIGHT)) {
    X += destination->get_width();
  }
  double Y = destination->get_y();
  if (is(y->side, BOTTOM)) {
    Y += destination->get_height();
  } else if (is(y->side, CENTER)) {
    Y += destination->get_height() * 0.5;
  }
  // With a destination at 100, 200 wide, and a thing 50 wide, side "right" gives 300; flush
  // "right" then gives 250, inside the edge, while flush "left" stays at 300, outside it.
  if (is(x->flush, CENTER)) {
    X -= thing->get_width() * 0.5;
  } else if (is(x->flush, RIGHT)) {
    X -= thing->get_width();
  }
  if (is(y->flush, BOTTOM)) {
    Y -= thing->get_height();
  } else if (is(y->flush, CENTER)) {
    Y -= thing->get_height() * 0.5;
  }
  const double xOffset = x->offset, yOffset = y->offset;
  // Everything is read before the first setter runs, so moving the thing cannot change the Y
  // result, even if the destination moves with it.
  thing->set_x(X + xOffset);
  thing->set_y(Y + yOffset);
}

Anchor::Word Anchor::flipAnchorSide(const Word& side) {
  if (is(side, LEFT)) return RIGHT;
  if (is(side, RIGHT)) return LEFT;
  if (is(side, TOP)) return BOTTOM;
  if (is(side, BOTTOM)) return TOP;
  return side;
}

// Side, flush and offset must flip together to keep the gap. For a destination spanning 100 to 300
// and a thing 50 wide, right/left with offset 5 places it at 305; flipped to left/right with -5 it
// lands at 45 and ends at 95, again 5 away.
Ref<Anchor> Anchor::getFlipped(bool flipX, bool flipY, const Ref<Anchor>& rMod) {
  if (!x || !y) return rMod;
  // The results are copies made before rMod is written, so an anchor can be flipped into itself.
  const double xOff = flipX ? -x->offset : x->offset;
  const double yOff = flipY ? -y->offset : y->offset;
  Word xSide = flipX ? flipAnchorSide(x->side) : x->side;
  Word xFlush = flipX ? flipAnchorSide(x->flush) : x->flush;
  Word ySide = flipY ? flipAnchorSide(y->side) : y->side;
  Word yFlush = flipY ? flipAnchorSide(y->flush) : y->flush;
  if (!rMod) return make<Anchor>(xOff, yOff, xSide, ySide, xFlush, yFlush);
  // rMod keeps its own point objects (a destroyed one gets new points).
  if (!rMod->x) rMod->x = make<AnchorPoint>(0, std::nullopt, std::nullopt);
  if (!rMod->y) rMod->y = make<AnchorPoint>(0, std::nullopt, std::nullopt);
  rMod->x->offset = xOff;
  rMod->x->side = std::move(xSide);
  rMod->x->flush = std::move(xFlush);
  rMod->y->offset = yOff;
  rMod->y->side = std::move(ySide);
  rMod->y->flush = std::move(yFlush);
  return rMod;
}

// A destroyed anchor has no points to copy, so its clone is null.
Ref<Anchor> Anchor::clone() { return getFlipped(false, false); }

void Anchor::destroy() {
  x = nullptr;
  y = nullptr;
}

BT_REFLECT(Anchor, "engine.addons.ui.Anchor") {
  c.scriptable();
  c.ctor<double, double, Word, Word, Word, Word>();
  c.field("x", &Anchor::x);
  c.field("y", &Anchor::y);
  c.staticField("LEFT", &Anchor::LEFT);
  c.staticField("RIGHT", &Anchor::RIGHT);
  c.staticField("TOP", &Anchor::TOP);
  c.staticField("BOTTOM", &Anchor::BOTTOM);
  c.staticField("CENTER", &Anchor::CENTER);
  c.staticField("UNKNOWN", &Anchor::UNKNOWN);
  c.method("anchorThing", &Anchor::anchorThing);
  c.method("getFlipped", &Anchor::getFlipped);
  c.method("clone", &Anchor::clone);
  c.staticMethod("flipAnchorSide", &Anchor::flipAnchorSide);
  c.method("destroy", &Anchor::destroy);
  c.implements<IFlxDestroyable>();
}
