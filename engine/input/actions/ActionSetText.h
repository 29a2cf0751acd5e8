#pragma once
// Small helpers the action-set file's reader shares between the set and the
// manager: how a value read from the file is named in a diagnostic, and how
// a value becomes an action or set name.
//
// Names come from untrusted text, so a diagnostic shows them JSON-quoted
// (a line break in a name cannot start a forged trace line) and cut to a
// bounded length.

#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Json.h"

namespace actionSetText {

// Longest part of a name a diagnostic shows.
inline constexpr size_t kShownNameBytes = 64;

// The name, cut to kShownNameBytes (plus "..." when cut), as a JSON string.
inline std::string quoted(const std::string& name) {
  std::string out;
  if (name.size() <= kShownNameBytes) {
    Json::quote(out, name);
  } else {
    // Back up to a character start so the cut never splits a UTF-8 sequence.
    size_t cut = kShownNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    Json::quote(out, name.substr(0, cut) + "...");
  }
  return out;
}

// "a String", "an Array", ... for a diagnostic.
inline std::string kindOf(const Dynamic& value) {
  const std::string kind = dynKindName(value.kind());
  const bool vowel = !kind.empty() && std::string("AEIOU").find(kind[0]) != std::string::npos;
  return (vowel ? "an " : "a ") + kind;
}

// How a name is read: a string as it is, null as the empty name, a number or
// a boolean by its text form ("5", "true"); anything else gives no name.
enum class NameRead { Text, Converted, Refused };

inline NameRead nameOf(const Dynamic& value, std::string& out) {
  if (value.isString()) {
    out = value.asString();
    return NameRead::Text;
  }
  if (value.isNull()) {
    out.clear();
    return NameRead::Text;
  }
  if (value.isNumber() || value.isBool()) {
    out = value.toString();
    return NameRead::Converted;
  }
  return NameRead::Refused;
}

}  // namespace actionSetText
