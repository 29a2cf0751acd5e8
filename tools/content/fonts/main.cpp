// Copies the game's font files from the font packages into assets/fonts/,
// under the names the game registers, as listed in the README beside them:
// each original must read as a font face before it is copied. The README
// and each package's copyright file (licences/<package>.txt) go with them.

#include <set>
#include <string>
#include <string_view>
#include <vector>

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
    if (!platform::text::FontFace::load(*bytes, row.original, error)) {
      content.fail(row.original + " does not read as a font: " + error);
      continue;
    }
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
