// The title screen's layout and intro texts read from their text alone: the
// screen hands in what it read from the file, so a file's text can be
// checked without a screen or the engine running.
#include <cmath>
#include <utility>

#include "runtime/Trace.h"
#include "source/core/ContentLoad.h"
#include "source/menus/TitleState.h"

namespace {

std::string titleTrimLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return std::string(line);
}

}  // namespace

Dynamic TitleState::parseTitleLayout(const std::optional<std::string>& text, const std::string& file) {
  Dynamic parsed;
  if (!text) {
    BT_TRACE(file + ": missing; the title uses its default places");
  } else if (Loaded<Dynamic> read = content::parseJson(*text, file); !read) {
    BT_TRACE(read.failure().message);
  } else if (!read->isRecord()) {
    BT_TRACE(file + ": not a JSON object");
  } else {
    parsed = *read;
  }
  if (!parsed.isRecord()) parsed = Dynamic::record();

  Dynamic layout = Dynamic::record();
  for (const char* key : {"titlex", "titley", "startx", "starty", "gfx", "gfy"}) {
    const Dynamic v = parsed.get(key);
    const bool usable = v.isNumber() && std::isfinite(v.asNumber());
    if (!v.isNull() && !usable) BT_TRACE(file + ": " + key + " is not a number; 0 used");
    layout.set(key, Dynamic(usable ? v.asNumber() : 0.0));
  }
  const Dynamic background = parsed.get("backgroundSprite");
  if (!background.isNull() && !background.isString()) BT_TRACE(file + ": backgroundSprite is not a text; black used");
  layout.set("backgroundSprite", Dynamic(background.isString() ? background.asString() : std::string()));
  // Tempos outside this range make no beat a player could follow (and a
  // tempo of 0 would divide by zero in the song clock).
  const Dynamic bpm = parsed.get("bpm");
  const bool tempo = bpm.isNumber() && bpm.asNumber() >= kMinBpm && bpm.asNumber() <= kMaxBpm;
  if (!tempo)
    BT_TRACE(file + ": bpm is missing or not a usable tempo; " + std::to_string(int(kDefaultBpm)) + " used");
  layout.set("bpm", Dynamic(tempo ? bpm.asNumber() : kDefaultBpm));
  return layout;
}

std::vector<std::vector<std::string>> TitleState::parseIntroText(std::string_view text) {
  std::vector<std::vector<std::string>> pairs;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // A blank line (the file's last line feed, an empty line between
    // pairs) is no pair: it would show nothing on both beats.
    const std::string line = titleTrimLine(text.substr(start, end - start));
    if (!line.empty()) {
      std::vector<std::string> parts;
      size_t from = 0;
      for (;;) {
        const size_t cut = line.find("--", from);
        parts.push_back(line.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
        if (cut == std::string::npos) break;
        from = cut + 2;
      }
      pairs.push_back(std::move(parts));
    }
    start = end + 1;
  }
  return pairs;
}
