#pragma once
// What the readers of content files (charts, events, credits, stages, weeks)
// answer, and the checks they share. Content is untrusted: a reader never
// raises and never ends the program; it answers the record or a failure that
// says which file and why, and the caller keeps the data it had. Every value
// is checked for its type and range before it reaches a record; a value of
// the wrong type is refused, never turned into null, 0 or a default.
//
//   Loaded<StageLayout> stage = StageData::parse(text, "stages/void.json");
//   if (!stage) { /* stage.failure().message names the file; keep the old */ }

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "runtime/Dynamic.h"

// Why a content file could not be read.
enum class ContentFault {
  Missing,      // no file at any place it is looked up
  RefusedName,  // a name from content that may not become a path
  TooLarge,     // larger than its kind of file may be
  Unreadable,   // present but the system refused to read it
  NotJson,      // the text is not JSON
  BadValue,     // JSON of the wrong shape, or a value of the wrong type or range
};

struct ContentFailure {
  ContentFault fault = ContentFault::Missing;
  std::string file;     // the file (or name) the failure is about
  std::string message;  // one line, naming the file
};

// A record read from a content file, or the failure that stopped it.
template <class T>
class Loaded {
 public:
  Loaded(T value) : v_(std::move(value)) {}
  Loaded(ContentFailure failure) : v_(std::move(failure)) {}

  explicit operator bool() const { return v_.index() == 0; }
  bool ok() const { return v_.index() == 0; }
  T& operator*() { return std::get<0>(v_); }
  const T& operator*() const { return std::get<0>(v_); }
  T* operator->() { return &std::get<0>(v_); }
  const T* operator->() const { return &std::get<0>(v_); }
  const ContentFailure& failure() const { return std::get<1>(v_); }

 private:
  std::variant<T, ContentFailure> v_;
};

// The checks below stop a reader by throwing this; the reader catches it at
// its top and turns it into a BadValue failure naming the file.
struct BadContent {
  std::string message;  // "<path of the value>: <what is wrong>"
};

// The text of a content file and the game path it was read from.
struct ContentText {
  std::string text;
  std::string file;
};

namespace content {

// Largest content text a reader takes (a chart of 100 000 notes is a few MB).
constexpr size_t kMaxJsonBytes = size_t(32) << 20;
// Deepest JSON nesting a content file needs (a chart's note rows sit at 5).
constexpr size_t kMaxJsonDepth = 64;

[[noreturn]] void refuse(std::string_view path, std::string_view what);

// The JSON value of a content text, or NotJson / TooLarge naming `file`.
Loaded<Dynamic> parseJson(std::string_view text, const std::string& file);

// A failure of the given kind; the message is "<file>: <what>".
ContentFailure failure(ContentFault fault, const std::string& file, std::string_view what);

// A content text parsed and read into a record by `read` (a function of the
// parsed value that refuses with the checks below): the record, or the
// failure that names `file`.
template <class T, class Read>
Loaded<T> parseWith(std::string_view text, const std::string& file, Read&& read) {
  Loaded<Dynamic> root = parseJson(text, file);
  if (!root) return root.failure();
  try {
    return read(*root);
  } catch (const BadContent& bad) {
    return failure(ContentFault::BadValue, file, bad.message);
  }
}

// The file behind a game path ("assets/..." or "mods/...", through
// `Paths::confine`), at most kMaxJsonBytes: Missing, RefusedName, TooLarge
// or Unreadable otherwise. No diagnostic is written here.
Loaded<ContentText> readGameFile(const std::string& path);

// A data file looked up mods first: `modsPath` (a `Paths::mods*` path) when
// it exists on disk, else the base tree's asset of `key` (a path under a
// root, "data/<song>/<file>.json"): the level library, "shared", then
// assets/, as `Paths::getPath` picks it.
Loaded<ContentText> readModOrAsset(const std::string& modsPath, const std::string& key);

// Typed reads of a value (`path` names it in the message of a refusal). The
// `opt` forms answer nothing for null (an absent key reads as null).
std::optional<std::string> optText(const Dynamic& v, std::string_view path);
std::optional<bool> optFlag(const Dynamic& v, std::string_view path);
// A finite number within [lo, hi].
std::optional<double> optNumber(const Dynamic& v, std::string_view path, double lo, double hi);
// A whole number (an integral float such as 16.0 counts) within [lo, hi].
std::optional<int32_t> optWhole(const Dynamic& v, std::string_view path, int32_t lo, int32_t hi);
// The same, refusing null.
std::string text(const Dynamic& v, std::string_view path);
double number(const Dynamic& v, std::string_view path, double lo, double hi);
int32_t whole(const Dynamic& v, std::string_view path, int32_t lo, int32_t hi);

// The same for values read in bulk (note rows, sections): `path` is a
// callable that makes the path, called only when the value is refused, so a
// value that passes costs no text.
template <class P>
std::optional<bool> optFlagAt(const Dynamic& v, P&& path) {
  if (v.isNull()) return std::nullopt;
  if (v.isBool()) return v.boolValue();
  return optFlag(v, path());
}
template <class P>
std::optional<double> optNumberAt(const Dynamic& v, double lo, double hi, P&& path) {
  if (v.isNull()) return std::nullopt;
  if (v.isNumber() && v.asNumber() >= lo && v.asNumber() <= hi) return v.asNumber();
  return optNumber(v, path(), lo, hi);
}
template <class P>
double numberAt(const Dynamic& v, double lo, double hi, P&& path) {
  if (v.isNumber() && v.asNumber() >= lo && v.asNumber() <= hi) return v.asNumber();
  return number(v, path(), lo, hi);
}
template <class P>
std::optional<int32_t> optWholeAt(const Dynamic& v, int32_t lo, int32_t hi, P&& path) {
  if (v.isNull()) return std::nullopt;
  if (v.isInt() && v.intValue() >= lo && v.intValue() <= hi) return v.intValue();
  return optWhole(v, path(), lo, hi);
}
template <class P>
int32_t wholeAt(const Dynamic& v, int32_t lo, int32_t hi, P&& path) {
  if (v.isInt() && v.intValue() >= lo && v.intValue() <= hi) return v.intValue();
  return whole(v, path(), lo, hi);
}

// A value that the game reads as text (an event's name and values): text as
// it is, a number or flag in its text form, null as the empty text; a list or
// record is refused.
std::string asEventText(const Dynamic& v, std::string_view path);

// A list of exactly two finite numbers ([x, y] positions and offsets).
std::pair<double, double> pair(const Dynamic& v, std::string_view path);

// "<base>.<key>" and "<base>[<i>]", for the paths above.
std::string member(std::string_view base, std::string_view key);
std::string element(std::string_view base, int32_t index);

}  // namespace content
