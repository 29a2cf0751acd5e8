/*
 * Reads content files and checks the values inside them. The file half confines a game path, reads
 * the text under a size limit and parses it, answering each failure it foresees as a
 * ContentFailure value. The value half works the other way: a check that fails throws BadContent
 * through refuse, with the path of the value in front, and a caller such as parseWith has to catch
 * it. The required reads are thin layers over the optional ones that turn null into a refusal.
 */
#include "source/core/ContentLoad.h"

#include <cerrno>
#include <cmath>

#include "platform/Assets.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "source/core/Paths.h"

namespace content {

namespace {

// Int and Float share one wording, so a refusal that asks for a whole number can still say it got
// "a number".
const char* kindName(const Dynamic& v) {
  switch (v.kind()) {
    case DynKind::Null: return "null";
    case DynKind::Bool: return "a flag";
    case DynKind::Int:
    case DynKind::Float: return "a number";
    case DynKind::String: return "text";
    case DynKind::Array: return "a list";
    case DynKind::Record: return "an object";
    default: return "another kind of value";
  }
}

[[noreturn]] void wrongKind(const Dynamic& v, std::string_view path, std::string_view expected) {
  refuse(path, std::string("expected ") + std::string(expected) + ", got " + kindName(v));
}

std::string describeRange(double lo, double hi, const char* noun = "a number") {
  char buf[128];
  // The %.15g form prints whole bounds without a fraction, as in "a number from 1 to 10000", and
  // 15 digits are enough for any 32-bit integer.
  std::snprintf(buf, sizeof buf, "%s from %.15g to %.15g", noun, lo, hi);
  return buf;
}

}  // namespace

void refuse(std::string_view path, std::string_view what) {
  std::string message(path);
  message += ": ";
  message += what;
  throw BadContent{std::move(message)};
}

ContentFailure failure(ContentFault fault, const std::string& file, std::string_view what) {
  ContentFailure f;
  f.fault = fault;
  f.file = file;
  f.message = file + ": " + std::string(what);
  return f;
}

Loaded<Dynamic> parseJson(std::string_view text, const std::string& file) {
  // Checked before parsing so that an oversized text costs no parsing work; a text of exactly
  // kMaxJsonBytes is still accepted.
  if (text.size() > kMaxJsonBytes) {
    return failure(ContentFault::TooLarge, file,
                   "the file is " + std::to_string(text.size()) + " bytes, more than the " +
                       std::to_string(kMaxJsonBytes) + " a content file may hold");
  }
  if (text.empty()) return failure(ContentFault::NotJson, file, "not valid JSON: the text is empty");
  Json::ReadOptions options;
  options.maxBytes = kMaxJsonBytes;
  options.maxDepth = kMaxJsonDepth;
  try {
    return Json::parse(text, options);
  } catch (const Error& e) {
    // The parser reports bad text by throwing Error; it is turned into a value here so that
    // callers need only test the result.
    return failure(ContentFault::NotJson, file, std::string("not valid JSON: ") + e.what());
  }
}

namespace {

// Opens diskPath but puts gamePath in the result and in the failures, so messages show the name
// the game uses and not the place on disk.
Loaded<ContentText> readFile(const std::string& diskPath, const std::string& gamePath) {
  platform::ReadOptions options;
  options.maxSize = kMaxJsonBytes;
  platform::FileProblem problem;
  std::optional<std::string> text = platform::FileSystem::readText(diskPath, options, &problem);
  if (text) return ContentText{std::move(*text), gamePath};
  // The two codes with a meaning of their own are picked out first; whatever else went wrong
  // becomes Unreadable, with the system's cause when there is one.
  if (problem.code == ENOENT) return failure(ContentFault::Missing, gamePath, "no such file");
  if (problem.code == EFBIG) {
    return failure(ContentFault::TooLarge, gamePath,
                   "the file is larger than the " + std::to_string(kMaxJsonBytes) + " bytes a content file may hold");
  }
  return failure(ContentFault::Unreadable, gamePath, problem.cause.empty() ? "could not be read" : problem.cause);
}

}  // namespace

Loaded<ContentText> readGameFile(const std::string& path) {
  // An empty result means the path was refused, and nothing is opened in that case.
  std::optional<std::string> file = Paths::confine(path);
  if (!file) return failure(ContentFault::RefusedName, path, "the name may not become a path");
  return readFile(*file, path);
}

Loaded<ContentText> readModOrAsset(const std::string& modsPath, const std::string& key) {
  // Existence alone decides. Once the mod file is there, a failure to read it is the answer, and
  // the base asset is not tried in its place.
  if (Paths::existsOnDisk(modsPath)) return readGameFile(modsPath);
  const std::string assetPath = "assets/" + key;
  // Used purely as a test, its result being discarded: the key must be acceptable as a path before
  // it goes to the asset lookup.
  if (!Paths::confine(assetPath)) return failure(ContentFault::RefusedName, assetPath, "the name may not become a path");
  const std::string id = Paths::getPath(key, "TEXT");
  // A plain id is a path of the default library, the game path itself; a
  // library id is read from the file its library names.
  if (id.find(':') == std::string::npos) return readGameFile(id);
  std::optional<std::string> file = platform::Assets::getPath(id);
  if (!file) return failure(ContentFault::Missing, id, "no such asset");
  return readFile(*file, id);
}

std::optional<std::string> optText(const Dynamic& v, std::string_view path) {
  if (v.isNull()) return std::nullopt;
  if (!v.isString()) wrongKind(v, path, "text");
  return v.asString();
}

std::optional<bool> optFlag(const Dynamic& v, std::string_view path) {
  if (v.isNull()) return std::nullopt;
  if (!v.isBool()) wrongKind(v, path, "true or false");
  return v.boolValue();
}

std::optional<double> optNumber(const Dynamic& v, std::string_view path, double lo, double hi) {
  if (v.isNull()) return std::nullopt;
  if (!v.isNumber()) wrongKind(v, path, "a number");
  const double d = v.asNumber();
  // The negated form also refuses NaN, which fails both comparisons. The bounds themselves are
  // accepted.
  if (!(d >= lo && d <= hi)) refuse(path, "expected " + describeRange(lo, hi) + ", got " + v.toString());
  return d;
}

std::optional<int32_t> optWhole(const Dynamic& v, std::string_view path, int32_t lo, int32_t hi) {
  if (v.isNull()) return std::nullopt;
  if (v.isInt()) {
    const int32_t i = v.intValue();
    // An integer is compared directly, and needs no test for a fraction.
    if (i < lo || i > hi) refuse(path, "expected " + describeRange(lo, hi, "a whole number") + ", got " + v.toString());
    return i;
  }
  if (!v.isFloat()) wrongKind(v, path, "a whole number");
  const double d = v.floatValue();
  // The range test comes first, and by refusing NaN and values beyond 32 bits it keeps the cast
  // below defined. So 16.0 gives 16, while 16.5 is refused by the floor comparison.
  if (!(d >= lo && d <= hi) || std::floor(d) != d) {
    refuse(path, "expected " + describeRange(lo, hi, "a whole number") + ", got " + v.toString());
  }
  return static_cast<int32_t>(d);
}

std::string text(const Dynamic& v, std::string_view path) {
  // Null is not a string, so this one test refuses it as well.
  if (!v.isString()) wrongKind(v, path, "text");
  return v.asString();
}

double number(const Dynamic& v, std::string_view path, double lo, double hi) {
  // Needed before the dereference below: optNumber answers nothing for null, and reading an empty
  // optional is undefined.
  if (v.isNull()) wrongKind(v, path, "a number");
  return *optNumber(v, path, lo, hi);
}

int32_t whole(const Dynamic& v, std::string_view path, int32_t lo, int32_t hi) {
  // Guards the dereference in the same way as in number.
  if (v.isNull()) wrongKind(v, path, "a whole number");
  return *optWhole(v, path, lo, hi);
}

std::string asEventText(const Dynamic& v, std::string_view path) {
  switch (v.kind()) {
    case DynKind::Null: return {};
    case DynKind::String: return v.asString();
    case DynKind::Bool:
    case DynKind::Int: return v.toString();
    case DynKind::Float:
      // Infinities and NaN are stopped before they can turn into event text.
      if (!std::isfinite(v.floatValue())) refuse(path, "expected a finite number");
      return v.toString();
    default: wrongKind(v, path, "text, a number or a flag");
  }
}

std::pair<double, double> pair(const Dynamic& v, std::string_view path) {
  if (!v.isArray()) wrongKind(v, path, "a list [x, y]");
  // The length is settled before the elements are read, so [1] and [1, 2, 3] are both refused with
  // their count in the message.
  if (v.length() != 2) refuse(path, "expected a list of two numbers [x, y], got " + std::to_string(v.length()));
  constexpr double kFar = 1e7;  // positions far beyond any screen are a mistake
  // Each coordinate is checked under its own path, so a bad second value of "offset" is reported
  // at "offset[1]".
  return {number(v.at(0), element(path, 0), -kFar, kFar), number(v.at(1), element(path, 1), -kFar, kFar)};
}

std::string member(std::string_view base, std::string_view key) {
  std::string out(base);
  // An empty base gets no dot, so a top-level key reads "bpm" while a nested one reads "song.bpm".
  if (!out.empty()) out += '.';
  out += key;
  return out;
}

// Indexes are written as they are, counting from 0. Nested with member, the third entry's tempo
// becomes "bpmChangeMap[2].bpm".
std::string element(std::string_view base, int32_t index) {
  std::string out(base);
  out += '[';
  out += std::to_string(index);
  out += ']';
  return out;
}

}  // namespace content
