// The title screen's files read from hostile text, the layout and the intro
// texts alike: the layout is always a record of six finite places, a text
// and a usable tempo, and every line it writes about the file names it; the
// intro pairs are the file's non-blank lines in order, each split at every
// "--" and nothing else.
#include <cmath>
#include <string>
#include <vector>

#include "source/menus/TitleState.h"
#include "tests/fuzz/Fuzz.h"

namespace {

constexpr std::string_view kFile = "fuzz/gfDanceTitle.json";

bool g_unnamedDiagnostic = false;

void noteDiagnostic(std::string_view message, const TracePos*) {
  if (message.substr(0, kFile.size() + 2) != std::string(kFile) + ": ") g_unnamedDiagnostic = true;
}

void checkLayout(const Dynamic& layout) {
  fuzz::check(layout.isRecord(), "the layout is a record");
  for (const char* key : {"titlex", "titley", "startx", "starty", "gfx", "gfy"}) {
    const Dynamic v = layout.get(key);
    fuzz::check(v.isNumber() && std::isfinite(v.asNumber()), "a place is a finite number");
  }
  fuzz::check(layout.get("backgroundSprite").isString(), "the background is a text");
  const Dynamic bpm = layout.get("bpm");
  fuzz::check(bpm.isNumber() && bpm.asNumber() >= TitleState::kMinBpm && bpm.asNumber() <= TitleState::kMaxBpm,
              "the tempo is usable");
}

// The lines a reader of the file sees: split at line feeds, without the
// carriage return, blanks and tabs that end them, blank ones left out.
std::vector<std::string> shownLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  auto close = [&] {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  for (char c : text) {
    if (c == '\n') close();
    else line += c;
  }
  close();
  return lines;
}

void checkIntro(std::string_view text) {
  const std::vector<std::vector<std::string>> pairs = TitleState::parseIntroText(text);
  const std::vector<std::string> lines = shownLines(text);
  fuzz::check(pairs.size() == lines.size(), "one pair per non-blank line");
  for (size_t i = 0; i < pairs.size(); ++i) {
    fuzz::check(!pairs[i].empty(), "a pair holds a text");
    std::string joined;
    for (size_t k = 0; k < pairs[i].size(); ++k) {
      fuzz::check(pairs[i][k].find("--") == std::string::npos, "a text holds no separator");
      if (k) joined += "--";
      joined += pairs[i][k];
    }
    fuzz::check(joined == lines[i], "a pair's texts make up its line");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::text(data, size));
  g_unnamedDiagnostic = false;
  setTraceFunction(&noteDiagnostic);
  checkLayout(TitleState::parseTitleLayout(text, std::string(kFile)));
  fuzz::check(!g_unnamedDiagnostic, "a diagnostic about the layout names its file");
  checkIntro(text);
  return 0;
}
