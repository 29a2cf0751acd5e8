// The ordinary HUD's pictures and the song screen's pop-ups: the health and
// time bar frames, the countdown words, the rating words and combo digits
// (in every folder and library the song screen, the note-offset screen and
// the play test look in), and the combo label.

#include <cmath>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/geom/Rectangle.h"
#include "tools/content/hud/Hud.h"
#include "tools/content/hud/Lettering.h"
#include "tools/content/hud/Paint.h"
#include "tools/content/hud/PixelType.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Style.h"

namespace hud {
namespace {

namespace st = kit::style;
using Pictures = std::vector<std::pair<std::string, Ref<platform::BitmapData>>>;

// A bar frame: an ink band 4 px wide around a clear middle, where the game
// draws the bar itself (the frame size less 8 px).
Ref<platform::BitmapData> barFrame(int w, int h) {
  auto pic = kit::draw(w, h, [&](platform::Graphics& g) {
    g.beginFill(st::kInk);
    g.drawRoundRect(0, 0, w, h, 8);
    g.endFill();
    g.beginFill(st::kNightLight);
    g.drawRect(2, 2, w - 4, 1);
    g.endFill();
  });
  pic->fillRect(platform::Rectangle(4, 4, w - 8, h - 8), 0);
  return pic;
}

// A word lettered with `pen`, turned by `tilt` degrees about its middle, in a
// picture just big enough.
Ref<platform::BitmapData> lettered(std::string_view text, const Pen& pen, double tilt) {
  const double rim = pen.line / 2 + pen.outline;
  const double w = lineWidth(text, pen);
  const double h = 10 * pen.scale + 2 * rim;
  const double a = tilt * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
  const int W = static_cast<int>(std::ceil(std::abs(w * c) + std::abs(h * s))) + 4;
  const int H = static_cast<int>(std::ceil(std::abs(w * s) + std::abs(h * c))) + 4;
  return kit::draw(W, H, [&](platform::Graphics& g) {
    std::vector<Stroke> strokes = setLine(text, pen, {-w / 2, -h / 2 + rim});
    for (Stroke& st : strokes)
      for (kit::Vec& p : st) p = {W / 2.0 + p.x * c - p.y * s, H / 2.0 + p.x * s + p.y * c};
    ink(g, strokes, pen);
  }, 3);
}

Pen wordPen(double scale, uint32_t fill, uint32_t shade) {
  Pen p;
  p.scale = scale;
  p.line = scale * 1.9;
  p.outline = std::max(3.0, scale * 0.55);
  p.fill = fill;
  p.shade = shade;
  p.wobble = 0.06;
  p.take = 5;
  return p;
}

// A rating or digit of the platform look: clean type on a flat rounded tag.
Ref<platform::BitmapData> tagged(std::string_view text, double scale, uint32_t colour) {
  Pen pen;
  pen.scale = scale;
  pen.line = scale * 1.5;
  pen.outline = 0;
  pen.fill = st::kWhite;
  pen.shade = st::kWhite;
  const double tw = lineWidth(text, pen);
  const int pad = static_cast<int>(scale * 2.2);
  const int W = static_cast<int>(std::ceil(tw)) + 2 * pad, H = static_cast<int>(std::ceil(10 * scale + pen.line)) + 2 * pad;
  return kit::draw(W, H, [&](platform::Graphics& g) {
    panel(g, 0, 0, W, H, H * 0.3, colour, colour, 0, 0);
    g.beginFill(st::kBlack, 0.18);
    g.drawRoundRect(0, H - scale * 1.2, W, scale * 1.2, scale);
    g.endFill();
    ink(g, setLine(text, pen, {double(pad), pad + pen.line / 2}), pen);
  });
}

struct Rating {
  const char* key;
  const char* word;
  uint32_t fill, shade;
  double tilt;
};

constexpr Rating kRatings[] = {
    {"sick", "SICK!!", st::kDown, st::kDownShade, -6},
    {"good", "GOOD!", st::kUp, st::kUpShade, -4},
    {"bad", "BAD", st::kEmber, st::kEmberShade, -3},
    {"shit", "SHIT", st::kStone, st::kStoneShade, 3},
};

void put(kit::Content& out, Pictures& shown, const std::string& key, const Ref<platform::BitmapData>& pic,
         kit::Library library) {
  out.writePng(kit::imagePath(key, library), *pic);
  for (const auto& [name, seen] : shown)
    if (seen == pic) return;  // the same picture in another place
  shown.emplace_back(key, pic);
}

}  // namespace

void makeSongPieces(kit::Content& out) {
  using kit::Library;
  Pictures shown;

  // Bar frames: the health bar spans most of the screen's width, the time
  // bar the 400 px of the time text above it.
  put(out, shown, "healthBar", barFrame(601, 19), Library::Default);
  put(out, shown, "timeBar", barFrame(400, 19), Library::Default);

  // Countdown.
  put(out, shown, "ready", lettered("READY?", wordPen(12, st::kLeft, st::kLeftShade), -5), Library::Default);
  put(out, shown, "set", lettered("SET", wordPen(13, st::kDown, st::kDownShade), 4), Library::Default);
  put(out, shown, "go", lettered("GO!", wordPen(16, st::kRight, st::kRightShade), -7), Library::Default);
  put(out, shown, "pixelUI/ready-pixel", pixelWord("READY?", st::kLeft, st::kLeftShade), Library::Default);
  put(out, shown, "pixelUI/set-pixel", pixelWord("SET", st::kDown, st::kDownShade), Library::Default);
  put(out, shown, "pixelUI/date-pixel", pixelWord("GO!", st::kRight, st::kRightShade), Library::Default);

  // Ratings: the song screen's skins (shared), the root keys of the
  // note-offset screen and the play test, and the pixel ones.
  for (const Rating& r : kRatings) {
    const std::string key = r.key;
    auto word = lettered(r.word, wordPen(8, r.fill, r.shade), r.tilt);
    auto pixel = pixelWord(r.word, r.fill, r.shade);
    put(out, shown, "ratings/default/" + key, word, Library::Shared);
    put(out, shown, "ratings/default/" + key + "-pixel", pixel, Library::Shared);
    put(out, shown, "ratings/plazmo/" + key, tagged(r.word, 6, r.shade), Library::Shared);
    put(out, shown, "ratings/plazmo/" + key + "-pixel", pixel, Library::Shared);
    put(out, shown, key, word, Library::Default);
    put(out, shown, "pixelUI/" + key + "-pixel", pixel, Library::Default);
  }

  // Combo digits.
  for (int d = 0; d < 10; ++d) {
    const std::string n = "num" + std::to_string(d);
    const std::string text(1, char('0' + d));
    auto digit = lettered(text, wordPen(9, st::kPaper, st::kPaperShade), 0);
    auto pixel = pixelWord(text, st::kPaper, st::kPaperShade);
    put(out, shown, "numbers/default/" + n, digit, Library::Shared);
    put(out, shown, "numbers/default/" + n + "-pixel", pixel, Library::Shared);
    put(out, shown, "numbers/plazmo/" + n, tagged(text, 7, st::kNightLight), Library::Shared);
    put(out, shown, "numbers/plazmo/" + n + "-pixel", pixel, Library::Shared);
    put(out, shown, n, digit, Library::Default);
    put(out, shown, "pixelUI/" + n + "-pixel", pixel, Library::Default);
  }

  put(out, shown, "combo", lettered("COMBO", wordPen(8, st::kGold, st::kGoldShade), -4), Library::Shared);
  put(out, shown, "pixelUI/combo-pixel", pixelWord("COMBO", st::kGold, st::kGoldShade), Library::Shared);

  kit::previewPictures(out, "song-pieces", shown);
}

}  // namespace hud
