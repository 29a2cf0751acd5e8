// Copies the game's font files from the font packages into assets/fonts/,
// under the names the game registers, as listed in the README beside them:
// each original must read as a font face before it is copied. The README
// and each package's copyright file (licences/<package>.txt) go with them;
// a specimen of each face goes to the preview folder.

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/fs/FileSystem.h"
#include "platform/text/FontFace.h"
#include "tools/content/kit/Content.h"

namespace {

struct Row {
  std::string file, package, original;
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The README's rows: "file | package | /original/path | licence".
std::vector<Row> rowsOf(std::string_view readme) {
  std::vector<Row> rows;
  while (!readme.empty()) {
    const size_t end = readme.find('\n');
    std::string_view line = readme.substr(0, end);
    readme.remove_prefix(end == std::string_view::npos ? readme.size() : end + 1);
    std::vector<std::string_view> cells;
    for (size_t bar; (bar = line.find('|')) != std::string_view::npos; line.remove_prefix(bar + 1))
      cells.push_back(trimmed(line.substr(0, bar)));
    cells.push_back(trimmed(line));
    if (cells.size() != 4 || !cells[2].starts_with('/')) continue;
    rows.push_back({std::string(cells[0]), std::string(cells[1]), std::string(cells[2])});
  }
  return rows;
}

// A specimen of a face: its file name's sample lines drawn with its own
// glyphs, white on the dark preview ground.
Ref<platform::BitmapData> specimen(platform::text::FontFace& face) {
  const int w = 900, h = 110;
  auto bitmap = platform::BitmapData::create(w, h, false, 0xFF1B1B24);
  const std::u16string lines[] = {u"SCORE: 123450 | Misses: 7 | Rating: 98.5%", u"The quick brown fox jumps over the lazy dog!"};
  double y = 40;
  for (const std::u16string& line : lines) {
    double x = 10;
    const double size = 28;
    for (const auto& g : face.shape(line, size, true).glyphs) {
      const auto& bm = face.glyph(g.glyph, size, 0, 0, false, false);
      const int left = int(std::floor(x + g.xOffset)) + bm.left, top = int(std::floor(y - g.yOffset)) - bm.top;
      for (int r = 0; r < bm.height; ++r)
        for (int c = 0; c < bm.width; ++c) {
          const uint32_t a = bm.alpha[size_t(r * bm.width + c)];
          const int px = left + c, py = top + r;
          if (a == 0 || px < 0 || py < 0 || px >= w || py >= h) continue;
          const uint32_t v = 0x1B + (0xFF - 0x1B) * a / 255;
          bitmap->setPixel32(px, py, 0xFF000000u | v << 16 | v << 8 | v);
        }
      x += g.advance;
    }
    y += 50;
  }
  return bitmap;
}

}  // namespace

int main(int argc, char** argv) {
  kit::Content content = kit::Content::fromArgs("bt_content_fonts", argc, argv);
  const auto readme = platform::FileSystem::readText(BT_FONTS_README);
  if (!readme) {
    content.fail(std::string("cannot read ") + BT_FONTS_README);
    return content.finish();
  }
  const std::vector<Row> rows = rowsOf(*readme);
  if (rows.empty()) content.fail("the font README lists no font file");

  std::set<std::string> packages;
  for (const Row& row : rows) {
    auto bytes = platform::FileSystem::readBytes(row.original);
    if (!bytes) {
      content.fail(row.original + " (package " + row.package + ") is missing: run scripts/install-deps.sh");
      continue;
    }
    std::string error;
    const auto face = platform::text::FontFace::load(*bytes, row.original, error);
    if (!face) {
      content.fail(row.original + " does not read as a font: " + error);
      continue;
    }
    content.writePreview(row.file.substr(0, row.file.find('.')), *specimen(*face));
    content.write("assets/fonts/" + row.file, *bytes);
    if (packages.insert(row.package).second) {
      const auto copyright = platform::FileSystem::readText("/usr/share/doc/" + row.package + "/copyright");
      if (copyright)
        content.writeText("assets/fonts/licences/" + row.package + ".txt", *copyright);
      else
        content.fail("the copyright file of " + row.package + " is missing");
    }
  }
  content.writeText("assets/fonts/README", *readme);
  return content.finish();
}
