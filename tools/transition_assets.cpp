// Draws the images of the engine's screen transitions, which the engine
// embeds:
//
//   bt_transition_assets <output folder>
//
// writes into the folder
//   tile_square.png    three strips of 17 tile frames of 32 × 32 (544 × 32),
//   tile_circle.png    frame k holding a white shape centred in the frame that
//   tile_diamond.png   grows with k: nothing in frame 0, the whole frame in
//                      frame 16; every pixel fully opaque white or fully
//                      transparent
//   diagonal.png       the 128 × 128 grey diagonal ramp of the fade's diagonal
//                      wipe: white for x + y ≤ 84, black for x + y ≥ 170, a
//                      ramp through fixed anchor values in between (mid-grey
//                      on the anti-diagonal); opaque
// Output is deterministic; the build runs it again only when it changes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/PngCodec.h"
#include "tools/ToolOutput.h"

namespace {

constexpr int kTile = 32;
constexpr int kFrames = 17;
constexpr int kStripWidth = kTile * kFrames;

// Opaque pixels of each circle frame. A pure disc around the frame centre
// only reaches counts that fill whole rings of equal distance; frame 7's 534
// is two pixels into its next ring, so the disc takes pixels ring by ring and
// within a ring opposite pairs in turn (it stays point-symmetric).
constexpr std::array<int, kFrames> kCircleCounts = {0,   4,   24,  68,  148, 256, 376, 534, 724,
                                                    812, 880, 932, 964, 1000, 1012, 1020, 1024};

// Pixel (x, y) of a frame, its centre (x + 0.5, y + 0.5) measured from the
// frame's centre (16, 16), times two so that it is a whole number.
struct Offset {
  int dx2;
  int dy2;
};
Offset offsetOf(int x, int y) { return {2 * x + 1 - kTile, 2 * y + 1 - kTile}; }

bool insideSquare(int k, int x, int y) { return 16 - k <= x && x <= 15 + k && 16 - k <= y && y <= 15 + k; }

bool insideDiamond(int k, int x, int y) {
  if (k < 1) return false;
  // |x + 0.5 − 16| + |y + 0.5 − 16| ≤ 2k − 1, doubled.
  const Offset o = offsetOf(x, y);
  return std::abs(o.dx2) + std::abs(o.dy2) <= 2 * (2 * k - 1);
}

// The frame's pixels in the order the disc takes them: by distance from the
// centre, then by angle over one half-turn with each pixel followed by the
// one opposite it.
std::vector<std::pair<int, int>> discOrder() {
  struct Entry {
    int dist2;
    double angle;
    int opposite;  // 0 for the pixel, 1 for its opposite
    int x, y;
  };
  std::vector<Entry> entries;
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      const Offset o = offsetOf(x, y);
      // The half-turn representative: dy > 0, or dy = 0 never happens for
      // half-pixel centres.
      const bool first = o.dy2 > 0;
      const int rx = first ? o.dx2 : -o.dx2, ry = first ? o.dy2 : -o.dy2;
      entries.push_back({o.dx2 * o.dx2 + o.dy2 * o.dy2, std::atan2(double(ry), double(rx)), first ? 0 : 1, x, y});
    }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.dist2 != b.dist2) return a.dist2 < b.dist2;
    if (a.angle != b.angle) return a.angle < b.angle;
    return a.opposite < b.opposite;
  });
  std::vector<std::pair<int, int>> order;
  for (const Entry& e : entries) order.emplace_back(e.x, e.y);
  return order;
}

enum class Shape { Square, Circle, Diamond };

// One strip as bytes R, G, B, A.
std::vector<uint8_t> drawStrip(Shape shape) {
  std::vector<uint8_t> rgba(size_t(kStripWidth) * kTile * 4, 0);
  auto setOpaque = [&](int frame, int x, int y) {
    uint8_t* p = &rgba[(size_t(y) * kStripWidth + size_t(frame * kTile + x)) * 4];
    p[0] = p[1] = p[2] = p[3] = 0xFF;
  };
  const std::vector<std::pair<int, int>> disc = discOrder();
  for (int k = 0; k < kFrames; ++k) {
    if (shape == Shape::Circle) {
      for (int i = 0; i < kCircleCounts[size_t(k)]; ++i) setOpaque(k, disc[size_t(i)].first, disc[size_t(i)].second);
      continue;
    }
    for (int y = 0; y < kTile; ++y)
      for (int x = 0; x < kTile; ++x)
        if (shape == Shape::Square ? insideSquare(k, x, y) : insideDiamond(k, x, y)) setOpaque(k, x, y);
  }
  return rgba;
}

// Grey of the diagonal ramp at s = x + y: straight lines between anchors.
uint8_t rampGrey(int s) {
  static constexpr std::array<std::pair<int, int>, 10> kAnchors = {
      {{84, 255}, {89, 248}, {101, 218}, {113, 180}, {127, 128}, {137, 91}, {149, 50}, {161, 17}, {167, 5}, {170, 0}}};
  if (s <= kAnchors.front().first) return 255;
  if (s >= kAnchors.back().first) return 0;
  for (size_t i = 1; i < kAnchors.size(); ++i) {
    const auto [s1, g1] = kAnchors[i];
    if (s > s1) continue;
    const auto [s0, g0] = kAnchors[i - 1];
    return uint8_t(std::lround(g0 + double(g1 - g0) * (s - s0) / (s1 - s0)));
  }
  return 0;
}

std::vector<uint8_t> drawDiagonal() {
  constexpr int kSide = 128;
  std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4, 0xFF);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      uint8_t* p = &rgba[(size_t(y) * kSide + size_t(x)) * 4];
      p[0] = p[1] = p[2] = rampGrey(x + y);
    }
  return platform::PngCodec::encodeRGBA(rgba.data(), kSide, kSide);
}

std::vector<uint8_t> encodeStrip(Shape shape) {
  const std::vector<uint8_t> rgba = drawStrip(shape);
  return platform::PngCodec::encodeRGBA(rgba.data(), kStripWidth, kTile);
}

}  // namespace

int main(int argc, char** argv) {
  const char* tool = "bt_transition_assets";
  const std::string out = tool_output::folderFromArgs(tool, argc, argv);
  if (out.empty()) return 2;
  bool ok = tool_output::write(tool, out, "tile_square.png", encodeStrip(Shape::Square));
  ok = tool_output::write(tool, out, "tile_circle.png", encodeStrip(Shape::Circle)) && ok;
  ok = tool_output::write(tool, out, "tile_diamond.png", encodeStrip(Shape::Diamond)) && ok;
  ok = tool_output::write(tool, out, "diagonal.png", drawDiagonal()) && ok;
  return ok ? 0 : 1;
}
