#include "engine/FrameFill.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "platform/geom/Matrix.h"
#include "runtime/Trace.h"

std::function<void(const std::string&)> FrameFill::onCut;

namespace {

// Larger than any view can hold at any zoom a frame is drawn at, and far
// from the integers' end: a count that saturates here still refuses.
constexpr double kMostPixels = 1e15;

int64_t screenPixels() { return int64_t{std::max(FlxG::width, 1)} * std::max(FlxG::height, 1); }

// `area` of the camera's unzoomed space as pixels on the screen. A zoom
// that is no number counts as the most (a cast of NaN to an integer is
// undefined), and so does a huge one.
int64_t onScreen(const FlxCamera& camera, double area) {
  const double zoom = std::abs(camera.get_zoom());
  const double pixels = area * zoom * zoom;
  return pixels < kMostPixels ? static_cast<int64_t>(pixels) : static_cast<int64_t>(kMostPixels);
}

// The area of the box [left, right] × [top, bottom] inside the camera's
// view (0 when it lies outside, or is no number).
double clippedArea(const FlxCamera& camera, double left, double top, double right, double bottom) {
  left = std::max(left, camera.viewOffsetX);
  top = std::max(top, camera.viewOffsetY);
  right = std::min(right, camera.viewOffsetWidth);
  bottom = std::min(bottom, camera.viewOffsetHeight);
  return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

}  // namespace

void FrameFill::setScreens(int64_t all, int64_t content) {
  screens_ = std::max<int64_t>(all, 0);
  contentScreens_ = std::max<int64_t>(content, 0);
}

int64_t FrameFill::bound() { return screens_ * screenPixels(); }
int64_t FrameFill::contentBound() { return contentScreens_ * screenPixels(); }

int64_t FrameFill::quadPixels(const FlxCamera& camera, double width, double height, const platform::Matrix& m) {
  // The corners are (tx, ty) plus any sum of the two edge vectors.
  const double ax = m.a * width, ay = m.b * width, cx = m.c * height, cy = m.d * height;
  const double left = m.tx + std::min(ax, 0.0) + std::min(cx, 0.0);
  const double right = m.tx + std::max(ax, 0.0) + std::max(cx, 0.0);
  const double top = m.ty + std::min(ay, 0.0) + std::min(cy, 0.0);
  const double bottom = m.ty + std::max(ay, 0.0) + std::max(cy, 0.0);
  // A turned quad fills less than its box: at most its own area.
  const double area = std::min(clippedArea(camera, left, top, right, bottom), std::abs(ax * cy - ay * cx));
  return onScreen(camera, area);
}

int64_t FrameFill::boxPixelsAtMost(const FlxCamera& camera, double width, double height) {
  const double view = std::max(camera.viewOffsetWidth - camera.viewOffsetX, 0.0) *
                      std::max(camera.viewOffsetHeight - camera.viewOffsetY, 0.0);
  const double area = std::abs(width * height);
  return onScreen(camera, std::isnan(area) ? view : std::min(area, view));
}

bool FrameFill::admit(int64_t pixels) {
  const bool content = contentDepth_ > 0;
  const int64_t all = bound();
  if (all > 0 && filled_ + pixels > all) {
    say(false);
    return false;
  }
  if (content) {
    const int64_t share = contentBound();
    if (share > 0 && contentFilled_ + pixels > share) {
      say(true);
      return false;
    }
    contentFilled_ += pixels;
  }
  filled_ += pixels;
  return true;
}

bool FrameFill::fits(int64_t pixels) {
  const int64_t all = bound();
  if (all > 0 && filled_ + pixels > all) return false;
  const int64_t share = contentBound();
  return contentDepth_ == 0 || share == 0 || contentFilled_ + pixels <= share;
}

bool FrameFill::admitQuad(const FlxCamera& camera, double width, double height, const platform::Matrix& matrix) {
  if (screens_ == 0 && contentScreens_ == 0) return true;
  return admit(quadPixels(camera, width, height, matrix));
}

bool FrameFill::admitTriangles(const FlxCamera& camera, std::span<const double> vertices,
                               std::span<const int32_t> indices, double x, double y) {
  if (screens_ == 0 && contentScreens_ == 0) return true;
  const size_t corners = indices.empty() ? vertices.size() / 2 : indices.size();
  double area = 0;
  for (size_t i = 0; i + 2 < corners; i += 3) {
    double px[3], py[3];
    for (size_t k = 0; k < 3; ++k) {
      // The mesh was checked before: every index names a vertex.
      const size_t v = indices.empty() ? i + k : static_cast<size_t>(indices[i + k]);
      px[k] = x + vertices[2 * v];
      py[k] = y + vertices[2 * v + 1];
    }
    const double own = std::abs((px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0])) / 2;
    const double box = clippedArea(camera, std::min({px[0], px[1], px[2]}), std::min({py[0], py[1], py[2]}),
                                   std::max({px[0], px[1], px[2]}), std::max({py[0], py[1], py[2]}));
    area += std::min(own, box);
  }
  return admit(onScreen(camera, area));
}

void FrameFill::say(bool content) {
  bool& said = content ? saidContent_ : said_;
  if (said) return;
  said = true;
  const int64_t screens = content ? contentScreens_ : screens_;
  const std::string line =
      std::string(content ? "What content made (script sprites and texts, labels of a file's values)"
                          : "The frame's sprites and texts") +
      " would fill more than " + std::to_string(content ? contentBound() : bound()) + " pixels (" +
      std::to_string(screens) + " screens) in one frame: those past it are not drawn";
  BT_TRACE(line);
  if (onCut) onCut(line);
}

void FrameFill::shutdownClass() {
  screens_ = contentScreens_ = 0;
  filled_ = contentFilled_ = 0;
  contentDepth_ = 0;
  said_ = saidContent_ = false;
  onCut = nullptr;
}
