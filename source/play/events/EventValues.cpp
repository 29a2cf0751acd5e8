// Reading chart event values (see EventValues.h). The number and integer
// rules are the runtime's own text conversions, so an event value reads as
// the same number a script would get from it.

#include "source/play/events/EventValues.h"

#include <cmath>

#include "runtime/Convert.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"

namespace EventValue {

double number(std::string_view text) { return parseFloat(text); }

// Only NaN gives way to the fallback. An infinite value passes through, which is where this
// differs from `duration`.
double numberOr(std::string_view text, double fallback) {
  const double v = parseFloat(text);
  return std::isnan(v) ? fallback : v;
}

// Zero and negative values are finite, so they come back unchanged and the caller must handle
// them; `changeScrollSpeed` applies its target at once for those.
double duration(std::string_view text, double fallback) {
  const double v = parseFloat(text);
  return std::isfinite(v) ? v : fallback;
}

int32_t integer(std::string_view text) { return parseInt(text).value_or(0); }

bool flag(std::string_view text) { return lower(text) == "true"; }

std::vector<std::string> list(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    // The remainder is stored even when it is empty, so the result has at least one part: "" gives
    // one empty part, "a," gives two, and "a,,b" gives three with an empty middle.
    if (comma == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

// The view points into the string held by `parts`, so the list must outlive it.
std::string_view part(const std::vector<std::string>& parts, size_t index) {
  return index < parts.size() ? std::string_view(parts[index]) : std::string_view();
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string lowerTrimmed(std::string_view text) {
  // The white space of a trim: tab to carriage return, and the blank.
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  // For text that is all blanks `begin` reaches `end`, the second loop stops at once and the
  // result is empty.
  size_t begin = 0, end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return lower(text.substr(begin, end - begin));
}

// Names must match in case: "GF" misses both tests, has no digits, reads as 0 and so picks the
// player.
EventRole roleOrNumber(std::string_view value) {
  if (value == "gf" || value == "girlfriend") return EventRole::spectator;
  if (value == "dad" || value == "opponent") return EventRole::opponent;
  switch (integer(value)) {
    case 0: return EventRole::player;
    case 1: return EventRole::opponent;
    case 2: return EventRole::spectator;
    default: return EventRole::none;
  }
}

EventRole playerFirst(std::string_view value, bool trim) {
  // Untrimmed, " gf" matches no name, reads as 0 and falls to the opponent.
  const std::string v = trim ? lowerTrimmed(value) : lower(value);
  if (v == "bf" || v == "boyfriend") return EventRole::player;
  if (v == "gf" || v == "girlfriend") return EventRole::spectator;
  // The numbering differs from `roleOrNumber`: "1" is the player here but the opponent there.
  switch (integer(v)) {
    case 1: return EventRole::player;
    case 2: return EventRole::spectator;
    default: return EventRole::opponent;
  }
}

EventRole roleOrPlayer(std::string_view value) {
  if (value == "gf" || value == "girlfriend") return EventRole::spectator;
  if (value == "dad" || value == "opponent") return EventRole::opponent;
  // Numbers are not read here, so "1" also means the player.
  return EventRole::player;
}

Character* character(PlayState& screen, EventRole role) {
  switch (role) {
    case EventRole::player: return screen.boyfriend.get();
    case EventRole::opponent: return screen.dad.get();
    case EventRole::spectator: return screen.gf.get();
    case EventRole::none: break;
  }
  return nullptr;
}

}  // namespace EventValue
