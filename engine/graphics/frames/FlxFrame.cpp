#include "engine/graphics/frames/FlxFrame.h"

#include <algorithm>

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/util/FlxStringUtil.h"
#include "runtime/Reflect.h"

namespace {

void storeMatrix(const FlxMatrix& m, std::array<double, 6>& out) {
  out = {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

void loadMatrix(const std::array<double, 6>& in, FlxMatrix& m) {
  m.setTo(in[0], in[1], in[2], in[3], in[4], in[5]);
}

}  // namespace

FlxFrame::FlxFrame(Ref<FlxGraphic> parentGraphic, FlxFrameAngle frameAngle, bool flipX_, bool flipY_)
    : parent(std::move(parentGraphic)), angle(frameAngle), flipX(flipX_), flipY(flipY_) {
  sourceSize = FlxPoint::get(0, 0);
  offset = FlxPoint::get(0, 0);
  hasTileMatrix = FlxG::renderTile;
}

FlxFrame::~FlxFrame() = default;

Ref<FlxRect> FlxFrame::set_frame(Ref<FlxRect> value) {
  if (value) {
    const double w = parent ? parent->width() : 0, h = parent ? parent->height() : 0;
    if (!uv) uv = FlxRect::get();
    uv->set(value->x / w, value->y / h, (value->x + value->width) / w, (value->y + value->height) / h);
  }
  frame = value;
  return value;
}

FlxMatrix& FlxFrame::prepareBlitMatrix(FlxMatrix& m, bool useFrameRect) const {
  m.identity();
  if (useFrameRect && frame) m.translate(-frame->x, -frame->y);
  const double fw = frame ? frame->width : 0, fh = frame ? frame->height : 0;
  if (angle == FlxFrameAngle::ANGLE_90) {
    m.rotateByPositive90();
    m.translate(fh, 0);
  } else if (angle == FlxFrameAngle::ANGLE_NEG_90) {
    m.rotateByNegative90();
    m.translate(0, fw);
  }
  m.translate(offset->x, offset->y);
  return m;
}

void FlxFrame::cacheFrameMatrix() {
  prepareBlitMatrix(matrix, true);
  storeMatrix(matrix, blitMatrix);
  if (FlxG::renderTile) {
    prepareBlitMatrix(matrix, false);
    storeMatrix(matrix, tileMatrix);
    hasTileMatrix = true;
  }
}

FlxMatrix& FlxFrame::fillBlitMatrix(FlxMatrix& m) const {
  loadMatrix(blitMatrix, m);
  return m;
}

FlxMatrix& FlxFrame::rotateAndFlip(FlxMatrix& m, FlxFrameAngle rotation, bool fx, bool fy) const {
  int32_t w = static_cast<int32_t>(sourceSize->x), h = static_cast<int32_t>(sourceSize->y);
  if (rotation != FlxFrameAngle::ANGLE_0) std::swap(w, h);
  if (rotation == FlxFrameAngle::ANGLE_90) {
    m.rotateByPositive90();
    m.translate(sourceSize->y, 0);
  } else if (rotation == FlxFrameAngle::ANGLE_NEG_90) {
    m.rotateByNegative90();
    m.translate(0, sourceSize->x);
  }
  if (fx) {
    m.scale(-1, 1);
    m.translate(w, 0);
  }
  if (fy) {
    m.scale(1, -1);
    m.translate(0, h);
  }
  return m;
}

FlxMatrix& FlxFrame::prepareMatrix(FlxMatrix& m, FlxFrameAngle rotation, bool fx, bool fy) const {
  if (FlxG::renderBlit) {
    m.identity();
    return m;
  }
  // A frame cached before the tile path was chosen builds its matrix here.
  if (hasTileMatrix) loadMatrix(tileMatrix, m);
  else prepareBlitMatrix(m, false);
  if (rotation == FlxFrameAngle::ANGLE_0 && fx == flipX && fy == flipY) return m;
  return rotateAndFlip(m, rotation, fx != flipX, fy != flipY);
}

void FlxFrame::takeParentOf(FlxFrame& source) {
  parent = source.parent;
  angle = source.angle;
  if (frame) {
    Ref<FlxRect> old = frame;
    frame = nullptr;
    old->put();
  }
}

Ref<FlxFrame> FlxFrame::clipTo(const Ref<FlxRect>& rect, Ref<FlxFrame> result) {
  if (!result) result = make<FlxFrame>(parent, angle);
  else result->takeParentOf(*this);
  result->sourceSize->set(sourceSize->x, sourceSize->y);
  result->name = name;
  if (type == FlxFrameType::EMPTY) {
    result->type = FlxFrameType::EMPTY;
    result->offset->set(0, 0);
    return result;
  }
  const bool turned = angle != FlxFrameAngle::ANGLE_0;
  Ref<FlxRect> clip = FlxRect::get(0, 0, turned ? frame->height : frame->width,
                                   turned ? frame->width : frame->height);
  rect->offset(-offset->x, -offset->y);
  Ref<FlxRect> inter = clip->intersection(rect);
  clip->put();
  if (inter->width == 0 || inter->height == 0) {
    result->type = FlxFrameType::EMPTY;
    result->set_frame(FlxRect::get(0, 0, 0, 0));
    result->offset->set(0, 0);
  } else {
    result->type = FlxFrameType::REGULAR;
    result->offset->set(inter->x + offset->x, inter->y + offset->y);
    double x1 = inter->x, y1 = inter->y, x2 = inter->x + inter->width, y2 = inter->y + inter->height;
    auto back = [&](double& px, double& py) {
      const double ox = px, oy = py;
      if (angle == FlxFrameAngle::ANGLE_NEG_90) {
        px = frame->width - oy;
        py = ox;
      } else if (angle == FlxFrameAngle::ANGLE_90) {
        px = oy;
        py = frame->height - ox;
      }
    };
    back(x1, y1);
    back(x2, y2);
    result->set_frame(FlxRect::get(std::min(x1, x2) + frame->x, std::min(y1, y2) + frame->y,
                                   std::abs(x2 - x1), std::abs(y2 - y1)));
    result->cacheFrameMatrix();
  }
  inter->put();
  rect->offset(offset->x, offset->y);
  return result;
}

Ref<FlxFrame> FlxFrame::copyTo(Ref<FlxFrame> result) {
  if (!result) result = make<FlxFrame>(parent, angle);
  else result->takeParentOf(*this);
  result->offset->set(offset->x, offset->y);
  result->flipX = flipX;
  result->flipY = flipY;
  result->sourceSize->set(sourceSize->x, sourceSize->y);
  result->set_frame(frame ? FlxRect::get(frame->x, frame->y, frame->width, frame->height) : nullptr);
  result->type = type;
  result->name = name;
  result->cacheFrameMatrix();
  return result;
}

void FlxFrame::destroy() {
  name.reset();
  parent = nullptr;
  sourceSize = FlxDestroyUtil::put(sourceSize);
  offset = FlxDestroyUtil::put(offset);
  Ref<FlxRect> oldFrame = frame;
  set_frame(nullptr);
  FlxDestroyUtil::put(oldFrame);
  uv = FlxDestroyUtil::put(uv);
  hasTileMatrix = false;
}

std::string FlxFrame::toString() const {
  return "(name: " + (name ? *name : std::string("null")) + ")";
}

BT_REFLECT(FlxFrame, "engine.graphics.frames.FlxFrame") {
  c.field("name", &FlxFrame::name);
  c.property("frame", &FlxFrame::frame, &FlxFrame::set_frame);
  c.field("uv", &FlxFrame::uv);
  c.field("parent", &FlxFrame::parent);
  c.property(
      "angle", [](FlxFrame& f) { return static_cast<int32_t>(f.angle); },
      [](FlxFrame& f, int32_t v) {
        using A = FlxFrameAngle;
        f.angle = enumFromCode(v, {A::ANGLE_0, A::ANGLE_90, A::ANGLE_NEG_90}, "FlxFrame.angle", "FlxFrameAngle");
      });
  c.field("flipX", &FlxFrame::flipX);
  c.field("flipY", &FlxFrame::flipY);
  c.field("sourceSize", &FlxFrame::sourceSize);
  c.field("offset", &FlxFrame::offset);
  c.property(
      "type", [](FlxFrame& f) { return static_cast<int32_t>(f.type); },
      [](FlxFrame& f, int32_t v) {
        f.type = enumFromCode(v, {FlxFrameType::REGULAR, FlxFrameType::EMPTY}, "FlxFrame.type", "FlxFrameType");
      });
  c.method("cacheFrameMatrix", &FlxFrame::cacheFrameMatrix);
  c.method("destroy", &FlxFrame::destroy);
}
