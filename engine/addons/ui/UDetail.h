#pragma once
// Text helpers shared by the U*.cpp files (not part of `U`'s interface).
// Case changes are ASCII-only, as everywhere in the engine's text helpers.

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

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
