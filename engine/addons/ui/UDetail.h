#pragma once
// Text helpers shared by the U*.cpp files (not part of `U`'s interface).
// Case changes are ASCII-only, as everywhere in the engine's text helpers.

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Convert.h"

namespace u_detail {

inline std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

inline std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

inline bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

inline std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  size_t at = 0;
  for (size_t hit; (hit = s.find(from, at)) != std::string_view::npos; at = hit + from.size()) {
    out.append(s.substr(at, hit - at));
    out.append(to);
  }
  out.append(s.substr(at));
  return out;
}

// Integer reading of layout texts: "0x" or "0X" hexadecimal only when the
// text begins with it; otherwise white space, a sign and decimal digits,
// so that " 0x1F" and "-0x10" read as 0 (the decimal digits stop at "x").
inline std::optional<int32_t> readInt(std::string_view s) {
  const bool hexAtStart = s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  if (!hexAtStart) {
    size_t i = s.find_first_not_of(" \t\n\v\f\r");
    if (i != std::string_view::npos && (s[i] == '+' || s[i] == '-')) ++i;
    if (i != std::string_view::npos && i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X'))
      s = s.substr(0, i + 1);
  }
  return parseInt(s);
}

// Every piece between separators, empty pieces included ("a,,b" gives 3).
inline std::vector<std::string> split(std::string_view s, std::string_view sep) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (size_t hit; (hit = s.find(sep, at)) != std::string_view::npos; at = hit + sep.size())
    parts.emplace_back(s.substr(at, hit - at));
  parts.emplace_back(s.substr(at));
  return parts;
}

}  // namespace u_detail
