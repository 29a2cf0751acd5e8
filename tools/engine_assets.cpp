// Draws and synthesizes the engine's own resources, which the engine embeds:
//
//   bt_engine_assets <output folder>
//
// writes into the folder
//   logo.png     the 100 × 100 engine logo (the five pieces of
//                engine/system/LogoShape.h, anti-aliased, transparent around)
//   default.png  the 16 × 16 placeholder image sprites show when nothing is
//                loaded: the same logo at 16 pixels
//   cursor.png   the 24 × 32 mouse cursor: an arrow whose tip is the top-left
//                pixel, near-black outline, a white inner edge, a light
//                grey-blue body and a half-transparent shadow to its lower
//                right
//   button.png   the 80 × 60 default button: three 80 × 20 frames stacked
//                from the top (normal, highlight, pressed), each a grey face
//                (level 192, 211, 161) inside a black outline with
//                transparent corner pixels, a one-pixel grey rim and a
//                second black outline; the normal and highlight faces are
//                raised (light top line, dark bottom line), the pressed face
//                sunken (dark top line)
//   engine.ogg   the start-up chime: five bell-like notes, rising, one at
//                each time a logo piece appears in the splash (0.041, 0.184,
//                0.334, 0.495 and 0.636 s), ringing out to 2 s in all; mono,
//                44100 Hz, Ogg Vorbis
// Output is deterministic; the build runs it again only when it changes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/system/LogoShape.h"
#include "platform/PngCodec.h"
#include "platform/audio/Encoder.h"
#include "tools/ToolOutput.h"

namespace {


// Even-odd test of a point against a closed polygon.
bool inside(const logo_shape::Piece& piece, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = piece.count - 1; i < piece.count; j = i++) {
    const auto& a = piece.points[i];
    const auto& b = piece.points[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The logo scaled to `side` pixels, 4 × 4 samples per pixel: each sample
// takes the colour of the last piece that covers it (pieces only touch at
// their edges), a pixel the mean of its covered samples and the covered
// share as alpha. Bytes R, G, B, A, straight alpha.
std::vector<uint8_t> drawLogo(int side) {
  constexpr int kSub = 4;
  const double scale = side / logo_shape::kSize;
  std::vector<uint8_t> rgba(size_t(side) * side * 4, 0);
  for (int py = 0; py < side; ++py)
    for (int px = 0; px < side; ++px) {
      int covered = 0;
      double r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          double x = (px + (sx + 0.5) / kSub) / scale, y = (py + (sy + 0.5) / kSub) / scale;
          const logo_shape::Piece* hit = nullptr;
          for (const auto& piece : logo_shape::kPieces)
            if (inside(piece, x, y)) hit = &piece;
          if (!hit) continue;
          ++covered;
          r += (hit->color >> 16) & 0xFF;
          g += (hit->color >> 8) & 0xFF;
          b += hit->color & 0xFF;
        }
      if (!covered) continue;
      uint8_t* p = &rgba[(size_t(py) * side + px) * 4];
      p[0] = uint8_t(std::lround(r / covered));
      p[1] = uint8_t(std::lround(g / covered));
      p[2] = uint8_t(std::lround(b / covered));
      p[3] = uint8_t(std::lround(255.0 * covered / (kSub * kSub)));
    }
  return rgba;
}

std::vector<uint8_t> encodeLogo(int side) {
  auto rgba = drawLogo(side);
  return platform::PngCodec::encodeRGBA(rgba.data(), side, side);
}

// The arrow of the mouse cursor, tip at (0, 0), in pixels.
constexpr double kArrow[][2] = {{0, 0}, {0, 22}, {5, 17}, {9, 26}, {12.5, 24.5}, {8.5, 16}, {15.5, 16}};

bool insideArrow(double x, double y) {
  bool in = false;
  const size_t n = std::size(kArrow);
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double ax = kArrow[i][0], ay = kArrow[i][1], bx = kArrow[j][0], by = kArrow[j][1];
    if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) in = !in;
  }
  return in;
}

double distanceToArrowEdge(double x, double y) {
  double best = 1e9;
  const size_t n = std::size(kArrow);
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double ax = kArrow[j][0], ay = kArrow[j][1], bx = kArrow[i][0], by = kArrow[i][1];
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
  }
  return best;
}

// 4 × 4 samples per pixel, each outline, inner edge, body, shadow (the arrow
// moved 2 pixels right and down) or nothing; a pixel is the mean of its
// samples, straight alpha.
std::vector<uint8_t> encodeCursor() {
  constexpr int kWidth = 24, kHeight = 32, kSub = 4;
  struct Rgba {
    double r, g, b, a;
  };
  constexpr Rgba kOutline{0.10, 0.10, 0.13, 1}, kEdge{1, 1, 1, 1}, kBody{0.78, 0.83, 0.90, 1},
      kShadow{0, 0, 0, 0.45};
  std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4, 0);
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px) {
      double r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const double x = px + (sx + 0.5) / kSub, y = py + (sy + 0.5) / kSub;
          const Rgba* c = nullptr;
          if (insideArrow(x, y)) {
            const double d = distanceToArrowEdge(x, y);
            c = d < 1.25 ? &kOutline : d < 2.25 ? &kEdge : &kBody;
          } else if (insideArrow(x - 2, y - 2)) {
            c = &kShadow;
          }
          if (!c) continue;
          r += c->r * c->a, g += c->g * c->a, b += c->b * c->a, a += c->a;
        }
      if (a <= 0) continue;
      uint8_t* p = &rgba[(size_t(py) * kWidth + px) * 4];
      p[0] = uint8_t(std::lround(255 * r / a));
      p[1] = uint8_t(std::lround(255 * g / a));
      p[2] = uint8_t(std::lround(255 * b / a));
      p[3] = uint8_t(std::lround(255 * a / (kSub * kSub)));
    }
  return platform::PngCodec::encodeRGBA(rgba.data(), kWidth, kHeight);
}

// One frame of the default button into rows `top` … `top` + 19 of an
// 80-pixel-wide RGBA image.
void drawButtonFrame(std::vector<uint8_t>& rgba, int top, uint8_t face, bool pressed) {
  constexpr int kWidth = 80, kHeight = 20;
  constexpr uint8_t kRim = 128;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Rings counted from the frame's edge: 0 and 2 are black, 1 is the rim.
      const int ring = std::min(std::min(x, kWidth - 1 - x), std::min(y, kHeight - 1 - y));
      const bool corner = (x == 0 || x == kWidth - 1) && (y == 0 || y == kHeight - 1);
      uint8_t level = face, alpha = 255;
      if (corner) {
        alpha = 0, level = 0;
      } else if (ring == 0 || ring == 2) {
        level = 0;
      } else if (ring == 1) {
        level = kRim;
      } else if (y == 3) {
        level = pressed ? uint8_t(face - 64) : uint8_t(std::min(255, face + 40));
      } else if (y == kHeight - 4 && !pressed) {
        level = uint8_t(face - 48);
      }
      uint8_t* p = &rgba[(size_t(top + y) * kWidth + x) * 4];
      p[0] = p[1] = p[2] = level;
      p[3] = alpha;
    }
}

std::vector<uint8_t> encodeButton() {
  constexpr int kWidth = 80, kHeight = 60;
  std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4, 0);
  drawButtonFrame(rgba, 0, 192, false);
  drawButtonFrame(rgba, 20, 211, false);
  drawButtonFrame(rgba, 40, 161, true);
  return platform::PngCodec::encodeRGBA(rgba.data(), kWidth, kHeight);
}

// Bell-like notes: a fundamental with two inharmonic partials that die away
// faster, a 4 ms attack and an exponential ring-out.
std::vector<uint8_t> synthesizeChime() {
  constexpr int kRate = 44100;
  constexpr double kSeconds = 2.0;
  constexpr double kOnsets[] = {0.041, 0.184, 0.334, 0.495, 0.636};
  constexpr double kPitches[] = {1046.50, 1174.66, 1318.51, 1567.98, 2093.00};  // C6 D6 E6 G6 C7
  const int frames = int(kRate * kSeconds);
  std::vector<double> mix(size_t(frames), 0.0);
  for (size_t n = 0; n < std::size(kOnsets); ++n) {
    const int start = int(std::lround(kOnsets[n] * kRate));
    const double f = kPitches[n];
    for (int i = start; i < frames; ++i) {
      const double t = double(i - start) / kRate;
      const double attack = std::min(1.0, t / 0.004);
      const double w = 2 * std::numbers::pi * f * t;
      const double v = std::sin(w) * std::exp(-t / 0.45) + 0.35 * std::sin(2.76 * w) * std::exp(-t / 0.12) +
                       0.2 * std::sin(5.40 * w) * std::exp(-t / 0.05);
      mix[size_t(i)] += 0.22 * attack * v;
    }
  }
  // The tail fades to silence over the last 0.2 s, so the sound ends clean.
  const int fadeFrom = frames - kRate / 5;
  platform::audio::PcmData pcm;
  pcm.channels = 1;
  pcm.rate = kRate;
  pcm.samples.resize(size_t(frames));
  for (int i = 0; i < frames; ++i) {
    double v = mix[size_t(i)];
    if (i > fadeFrom) v *= double(frames - i) / (frames - fadeFrom);
    pcm.samples[size_t(i)] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
  }
  platform::audio::Tags tags;
  tags.title = "engine";
  return platform::audio::encodeVorbis(pcm, 0.4f, tags);
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kTool = "bt_engine_assets";
  const std::string out = tool_output::folderFromArgs(kTool, argc, argv);
  if (out.empty()) return 2;
  const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    return tool_output::write(kTool, out, name, bytes);
  };
  bool ok = write("logo.png", encodeLogo(100));
  ok = write("default.png", encodeLogo(16)) && ok;
  ok = write("cursor.png", encodeCursor()) && ok;
  ok = write("button.png", encodeButton()) && ok;
  ok = write("engine.ogg", synthesizeChime()) && ok;
  return ok ? 0 : 1;
}
