// The letter sprites. The game names a character's animation by style and
// kind (AlphabetGlyphs.h, read here too) and places the sprites itself: letters
// sit side by side at their frame widths, normal-style frames stand with
// their bottom edge on the text's baseline, and a few bold symbols are moved
// and drawn off their spot by fixed amounts. The frames are drawn so that
// all of that lands each glyph where a reader expects it.

#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/geom/Point.h"
#include "source/objects/AlphabetGlyphs.h"
#include "tools/content/hud/Hud.h"
#include "tools/content/hud/Lettering.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Style.h"

namespace hud {
namespace {

namespace st = kit::style;

constexpr std::string_view kLetters = AlphabetGlyphs::letters;
constexpr std::string_view kNumbers = AlphabetGlyphs::numbers;
constexpr std::string_view kSymbols = AlphabetGlyphs::symbols;
constexpr int kTakes = 3;  // frames of the wobble

// The frame names the game looks up, by style (the letter sprites' own).
std::string boldName(char c) {
  const std::string_view glyph(&c, 1);
  if (kNumbers.find(c) != std::string_view::npos) return AlphabetGlyphs::boldNumberPrefix(glyph);
  if (kLetters.find(c) != std::string_view::npos) return AlphabetGlyphs::boldLetterPrefix(glyph);
  return AlphabetGlyphs::boldSymbolPrefix(glyph);
}

std::string normalName(char c) {
  const std::string_view glyph(&c, 1);
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return AlphabetGlyphs::letterPrefix(glyph);
  if (kNumbers.find(c) != std::string_view::npos) return AlphabetGlyphs::numberPrefix(glyph);
  return AlphabetGlyphs::symbolPrefix(glyph);
}

// One style: its pen, its frame height and where the capital top sits.
struct Face {
  Pen pen;
  int height;
  double top;
  double bearing;
};

Face boldFace() {
  Face f;
  f.pen.scale = 5.4;
  f.pen.line = 11;
  f.pen.outline = 4;
  f.pen.fill = st::kPaper;
  f.pen.shade = st::kPaperShade;
  f.pen.wobble = 0.1;
  // Room above the capitals for "$" and "|", below the baseline for "_",
  // "|", "," and "[", and beside every glyph for its shake and its smoothed
  // edge, so that no stroke is cut at the frame's edge.
  f.top = 17;
  f.height = 100;
  f.bearing = 3.5;
  return f;
}

Face normalFace() {
  Face f;
  f.pen.scale = 4.2;
  f.pen.line = 7;
  f.pen.outline = 2.5;
  f.pen.fill = st::kNightLight;
  f.pen.shade = st::kNight;
  f.pen.wobble = 0.09;
  // Capitals, ascenders and descenders in every frame, with room around
  // each stroke for its shake and its smoothed edge.
  f.top = 11;
  f.height = 80;
  f.bearing = 3;
  return f;
}

// The frames of one character: `shift` moves the drawing inside the frame
// (pixels), `lead` is blank room before the glyph, `width` the frame width
// (0: the glyph's own).
struct Cut {
  kit::Vec shift;
  double lead = 0;
  int width = 0;
};

// The wobble of one character: kTakes frames.
void frames(std::vector<Ref<platform::BitmapData>>& drawn, const Face& face, char c, const Cut& cut, int seed) {
  const Glyph* g = glyph(c);
  const double rim = face.pen.line / 2 + face.pen.outline;
  const double inkWidth = g->width * face.pen.scale + 2 * rim;
  const int width = cut.width > 0 ? cut.width : static_cast<int>(std::ceil(cut.lead + inkWidth + 2 * face.bearing));
  for (int take = 0; take < kTakes; ++take) {
    Pen pen = face.pen;
    pen.take = seed * kTakes + take;
    const kit::Vec origin{face.bearing + cut.lead + rim + cut.shift.x, face.top + cut.shift.y};
    drawn.push_back(kit::draw(width, face.height, [&](platform::Graphics& gr) { ink(gr, place(*g, pen, origin), pen); }));
  }
}

double inkWidthOf(const Face& face, char c) {
  return glyph(c)->width * face.pen.scale + face.pen.line + 2 * face.pen.outline;
}

// Sample lines set the way the game sets them (letters side by side at
// their frame widths, bold symbols moved by the game's fixed amounts, normal
// frames standing on the baseline 110 px below the line's top).
void previewSample(kit::Content& out, const std::map<std::string, Ref<platform::BitmapData>>& firsts) {
  const char* bold[] = {"PAUSED? (RESUME) - 1234", "GAME'S OVER. #$%!", "[A+B=C] <@> ^_^ *~|:;,"};
  const char* normal[] = {"The quick brown fox jumps - 'over' 90 lazy dogs!", "Pack my box with five dozen jugs?",
                          "#$%()*+-:;<=>@[]^_.,'!? 1234567890 |~"};
  auto sheet = platform::BitmapData::create(1400, 3 * 100 + 3 * 120 + 20, true, 0xFF5C6A8A);
  auto stamp = [&](const std::string& name, double x, double y) -> double {
    auto it = firsts.find(name);
    if (it == firsts.end()) return 0;
    const auto& f = *it->second;
    sheet->copyPixels(f, f.rect(), platform::Point(std::round(x), std::round(y)), nullptr, nullptr, true);
    return f.width();
  };
  double y = 10;
  for (const char* line : bold) {
    double x = 10;
    for (const char* p = line; *p; ++p) {
      const char c = *p;
      if (c == ' ' || c == '_') { x += 40; continue; }
      const std::string name = boldName(char(std::tolower(static_cast<unsigned char>(c))));
      double sx = x, sy = y, off = 0;
      switch (c) {
        case '\'': sy -= 20; break;
        case '(': sx -= 65; sy -= 5; off = -58; break;
        case ')': sx -= 20; sy -= 5; off = 12; break;
        case '.': sy += 45; sx += 5; off = 3; break;
        case '-': sy += 20; break;
        default: break;
      }
      const double w = stamp(name, sx - off, sy);
      x = sx + w;
    }
    y += 100;
  }
  for (const char* line : normal) {
    double x = 10;
    for (const char* p = line; *p; ++p) {
      const char c = *p;
      if (c == ' ') { x += 40; continue; }
      const std::string name = normalName(c);
      auto it = firsts.find(name);
      if (it == firsts.end()) continue;
      double sy = y + 110 - it->second->height();
      if (c == '\'') sy -= 20;
      if (c == '-') sy -= 16;
      x += stamp(name, x, sy);
    }
    y += 120;
  }
  out.writePreview("alphabet-sample", *sheet);
}

}  // namespace

void makeAlphabet(kit::Content& out) {
  kit::SparrowAtlas atlas;
  const Face bold = boldFace();
  const Face normal = normalFace();
  int seed = 0;
  std::vector<std::string> names;
  std::vector<Ref<platform::BitmapData>> drawn;
  auto add = [&](std::string name, const Face& face, char c, const Cut& cut) {
    frames(drawn, face, c, cut, seed++);
    names.push_back(std::move(name));
  };

  // Bold: capitals for every letter, digits, symbols. The game moves some
  // bold symbols after it places them (at text size 1: "'" 20 up, "-" 20
  // down, "." 45 down and 2 right, "(" 65 left and drawn 58 right, ")" 20
  // left and drawn 12 left); each frame is drawn against that move.
  for (char c : kLetters) add(boldName(c), bold, char(c - 'a' + 'A'), {});
  for (char c : kNumbers) add(boldName(c), bold, c, {});
  for (char c : kSymbols) {
    Cut cut;
    const double ink = inkWidthOf(bold, c);
    switch (c) {
      case '\'': cut.shift = {0, 20}; break;
      case '-': cut.shift = {0, -20}; break;
      case '.': cut.shift = {0, -45}; break;
      case '(':
        // Drawn 7 px left of the letter's slot; the next letter follows
        // 65 px left of the frame's right edge.
        cut.lead = 10;
        cut.width = static_cast<int>(std::ceil(72 + ink));
        break;
      case ')':
        // Drawn 32 px left of the slot: the lead brings it back.
        cut.lead = 32;
        break;
      default: break;
    }
    add(boldName(c), bold, c, cut);
  }

  // Normal: small letters and capitals, digits, symbols; the game lifts
  // "'" by 20 px and "-" by 16 px above the baseline rule, so they are drawn
  // that much lower.
  // The small "j" hooks back under the letter before it: its frame starts
  // a little earlier so that the hook is not cut.
  for (char c : kLetters) add(normalName(c), normal, c, c == 'j' ? Cut{{}, 3, 0} : Cut{});
  for (char c : kLetters) add(normalName(char(c - 'a' + 'A')), normal, char(c - 'a' + 'A'), {});
  for (char c : kNumbers) add(normalName(c), normal, c, {});
  for (char c : kSymbols) {
    Cut cut;
    if (c == '\'') cut.shift = {0, 20};
    if (c == '-') cut.shift = {0, 16};
    add(normalName(c), normal, c, cut);
  }
  std::map<std::string, Ref<platform::BitmapData>> firsts;  // for the sample preview
  for (size_t i = 0; i < names.size(); ++i) {
    const auto from = drawn.begin() + static_cast<std::ptrdiff_t>(i * kTakes);
    atlas.add(names[i], {from, from + kTakes});
    atlas.expect(names[i], kTakes);
    firsts[names[i]] = *from;
  }
  atlas.write(out, "alphabet");
  previewSample(out, firsts);
}

}  // namespace hud
