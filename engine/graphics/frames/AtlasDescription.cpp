/*
 * Turns atlas descriptions of several formats into frame records of one shape, kept in the order
 * in which they are read. Text readers check the size before parsing or splitting, and the
 * collection readers append through one function that enforces the frame limit. A raised Error
 * abandons the local list, so a caller gets a whole list or nothing. The readers do not test
 * whether sizes are finite, negative or too large; the caller has to pass each record to the final
 * check for that.
 */
#include "engine/graphics/frames/AtlasDescription.h"

#include <algorithm>
#include <cmath>

#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Xml.h"

namespace {

// White space as the text formats trim it: space and the controls 9 to 13.
bool isTrimSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The result points into the caller's text and is valid only as long as that text. Text of nothing
// but white space gives an empty view.
std::string_view trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isTrimSpace(s[b])) ++b;
  while (e > b && isTrimSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Every piece between separators, empty pieces included ("a  b" has three).
std::vector<std::string_view> splitAt(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The loop runs one step past the last character so that the final piece is stored too. Empty
  // text therefore gives one empty piece, and callers may read element 0 without a test.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == separator) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Substring between two positions in either order, each clamped to the text
// (a position of npos counts as -1, which clamps to 0).
std::string_view between(std::string_view s, size_t a, size_t b) {
  auto clampPos = [&](size_t p) { return p == std::string_view::npos ? size_t(0) : std::min(p, s.size()); };
  a = clampPos(a);
  b = clampPos(b);
  if (a > b) std::swap(a, b);
  return s.substr(a, b - a);
}

// Exactly `kMaxBytes` is still accepted.
void checkSize(std::string_view text, const char* format) {
  if (text.size() > AtlasLimits::kMaxBytes)
    throw Error(std::string(format) + " description too large (" + std::to_string(text.size()) + " bytes)");
}

// Tests before appending: the 65,536th frame is accepted and the next one raises.
void push(AtlasFrameRecords& records, AtlasFrameRecord&& record) {
  if (records.size() >= AtlasLimits::kMaxFrames)
    throw Error("more than " + std::to_string(AtlasLimits::kMaxFrames) + " frames in one atlas");
  records.push_back(std::move(record));
}

// The root element of an XML description; raises when there is none.
Xml rootElement(std::string_view text, const char* format) {
  checkSize(text, format);
  Xml root = Xml::parse(text).firstElement();
  if (!root) throw Error(std::string(format) + " description has no root element");
  return root;
}

// A missing attribute and one that cannot be read as a number both give 0, so callers cannot tell
// them apart.
int32_t intOrZero(const std::optional<std::string>& text) {
  return text ? parseInt(*text).value_or(0) : 0;
}

}  // namespace

// Strict about presence: name, x, y, width and height must exist on every picture, or the whole
// read fails.
AtlasFrameRecords readSparrowAtlas(std::string_view text) {
  Xml root = rootElement(text, "Sparrow");
  AtlasFrameRecords records;
  for (const Xml& sub : root.elements("SubTexture")) {
    // Attributes are read in this order, which decides the fault reported first.
    auto required = [&](std::string_view attr) {
      std::optional<std::string> v = sub.attr(attr);
      if (!v) throw Error(sub.name() + " is missing attribute " + std::string(attr));
      return *v;
    };
    AtlasFrameRecord r;
    r.name = required("name");
    // `frameX` alone marks a trimmed picture. Once it is there, `frameY`, `frameWidth` and
    // `frameHeight` become required as well.
    const bool trimmedPicture = sub.has("frameX");
    // Only the exact text "true" counts for this flag and the two flips; an absent attribute
    // compares unequal and reads as false.
    r.angle = sub.attr("rotated") == "true" ? FlxFrameAngle::ANGLE_NEG_90 : FlxFrameAngle::ANGLE_0;
    r.flipX = sub.attr("flipX") == "true";
    r.flipY = sub.attr("flipY") == "true";
    r.x = parseFloat(required("x"));
    r.y = parseFloat(required("y"));
    r.width = parseFloat(required("width"));
    r.height = parseFloat(required("height"));
    if (trimmedPicture) {
      const int32_t frameX = parseInt(required("frameX")).value_or(0);
      const int32_t frameY = parseInt(required("frameY")).value_or(0);
      r.sourceWidth = parseInt(required("frameWidth")).value_or(0);
      r.sourceHeight = parseInt(required("frameHeight")).value_or(0);
      // The format gives the frame's corner relative to the stored region, so the sign is turned:
      // a `frameX` of -5 means the region starts 5 pixels inside the picture. Converting to double
      // before negating keeps the smallest 32-bit integer from overflowing.
      r.offsetX = -static_cast<double>(frameX);
      r.offsetY = -static_cast<double>(frameY);
    } else if (r.angle == FlxFrameAngle::ANGLE_NEG_90) {
      // The stored region of a turned picture is turned too.
      r.sourceWidth = r.height;
      // A region stored 30 wide and 50 tall thus stands for a picture 50 wide and 30 tall.
      r.sourceHeight = r.width;
    } else {
      r.sourceWidth = r.width;
      r.sourceHeight = r.height;
    }
    push(records, std::move(r));
  }
  return records;
}

namespace {

// A number field of a JSON frame object: absent or null reads 0; any other
// value that is not a number is a fault (a size must not come from a text).
double jsonNumber(const Dynamic& object, std::string_view field, std::string_view objectName) {
  Dynamic v = object.get(field);
  if (v.isNull()) return 0;
  if (!v.isNumber())
    throw Error(std::string(objectName) + "." + std::string(field) + " is not a number");
  return v.asNumber();
}

// Unlike a number field, a nested object may not be left out: absent, null or any other kind of
// value raises.
Dynamic jsonObject(const Dynamic& frameData, std::string_view field) {
  Dynamic v = frameData.get(field);
  if (!v.isRecord()) throw Error("frame object has no \"" + std::string(field) + "\" object");
  return v;
}

}  // namespace

AtlasFrameRecord readTexturePackerJsonFrame(const std::optional<std::string>& name, const Dynamic& frameData) {
  if (!frameData.isRecord()) throw Error("frame " + name.value_or("null") + " is not an object");
  AtlasFrameRecord r;
  r.name = name;
  Dynamic rotated = frameData.get("rotated");
  // Accepts a boolean or a number other than 0. Any other kind, including the text "true", leaves
  // the picture unturned.
  const bool turned = rotated.isBool() ? rotated.boolValue() : rotated.isNumber() && rotated.asNumber() != 0;
  Dynamic sourceSize = jsonObject(frameData, "sourceSize");
  Dynamic spriteSourceSize = jsonObject(frameData, "spriteSourceSize");
  Dynamic frame = jsonObject(frameData, "frame");
  r.sourceWidth = jsonNumber(sourceSize, "w", "sourceSize");
  r.sourceHeight = jsonNumber(sourceSize, "h", "sourceSize");
  r.offsetX = jsonNumber(spriteSourceSize, "x", "spriteSourceSize");
  r.offsetY = jsonNumber(spriteSourceSize, "y", "spriteSourceSize");
  r.x = jsonNumber(frame, "x", "frame");
  r.y = jsonNumber(frame, "y", "frame");
  const double w = jsonNumber(frame, "w", "frame"), h = jsonNumber(frame, "h", "frame");
  // The stored region of a turned picture is h wide and w tall.
  r.width = turned ? h : w;
  // A turned frame with w 50 and h 30 is stored 30 wide and 50 tall. The source size and offset
  // are taken as given, since they describe the upright picture.
  r.height = turned ? w : h;
  r.angle = turned ? FlxFrameAngle::ANGLE_NEG_90 : FlxFrameAngle::ANGLE_0;
  return r;
}

// A null description, or an object whose "frames" is absent or null, gives an empty list instead
// of an error.
AtlasFrameRecords readTexturePackerJsonAtlas(const Dynamic& description) {
  AtlasFrameRecords records;
  if (!description.isRecord()) {
    if (description.isNull()) return records;
    throw Error("TexturePacker description is not an object");
  }
  Dynamic frames = description.get("frames");
  if (frames.isArray()) {
    const int32_t n = frames.length();
    for (int32_t i = 0; i < n; ++i) {
      Dynamic element = frames.at(i);
      // An element that is not an object gets no name here, and the frame reader then raises for
      // it.
      Dynamic filename = element.isRecord() ? element.get("filename") : Dynamic();
      std::optional<std::string> name;
      if (!filename.isNull()) name = filename.toString();
      push(records, readTexturePackerJsonFrame(name, element));
    }
  } else if (frames.isRecord()) {
    // In the object form the key is the picture's name, and a "filename" inside the frame is not
    // looked at.
    for (const std::string& key : frames.keys()) push(records, readTexturePackerJsonFrame(key, frames.get(key)));
  } else if (!frames.isNull()) {
    throw Error("TexturePacker \"frames\" is neither an array nor an object");
  }
  return records;
}

// Lenient where the Sparrow reader is strict: a missing or unreadable number becomes 0, and a
// missing "n" leaves the record without a name.
AtlasFrameRecords readTexturePackerXmlAtlas(std::string_view text) {
  Xml root = rootElement(text, "TexturePacker XML");
  AtlasFrameRecords records;
  for (const Xml& sprite : root.elements()) {
    AtlasFrameRecord r;
    r.name = sprite.attr("n");
    r.x = intOrZero(sprite.attr("x"));
    r.y = intOrZero(sprite.attr("y"));
    r.width = intOrZero(sprite.attr("w"));
    r.height = intOrZero(sprite.attr("h"));
    r.angle = sprite.attr("r") == "y" ? FlxFrameAngle::ANGLE_NEG_90 : FlxFrameAngle::ANGLE_0;
    // Either offset is enough to mark a trimmed picture. All four values are then read from the
    // sprite, with 0 for those left out.
    if (sprite.has("oX") || sprite.has("oY")) {
      r.offsetX = intOrZero(sprite.attr("oX"));
      r.offsetY = intOrZero(sprite.attr("oY"));
      r.sourceWidth = intOrZero(sprite.attr("oW"));
      r.sourceHeight = intOrZero(sprite.attr("oH"));
    } else {
      r.sourceWidth = r.width;
      r.sourceHeight = r.height;
    }
    push(records, std::move(r));
  }
  return records;
}

// For "  xy: 12, 34" the colon is at 4 and the comma at 8, so x is read from positions 5 to 7 and
// y from position 9 onwards.
AtlasDimensions readAtlasDimensions(std::string_view line) {
  const size_t colon = line.find(':');
  const size_t comma = line.find(',');
  // Without a comma: x from the text up to the colon, y from the whole line.
  const size_t afterColon = colon == std::string_view::npos ? 0 : colon + 1;
  const size_t afterComma = comma == std::string_view::npos ? 0 : comma + 1;
  AtlasDimensions d;
  d.x = parseInt(between(line, afterColon, comma)).value_or(0);
  // With the comma as the last character the start equals the line's length, which `substr`
  // allows; the empty rest then reads as 0.
  d.y = parseInt(line.substr(afterComma)).value_or(0);
  return d;
}

AtlasFrameRecords readLibGdxAtlas(std::string_view text) {
  checkSize(text, "LibGDX");
  // Header lines are counted by position, so blank lines before the first must be gone before the
  // split.
  std::vector<std::string_view> lines = splitAt(trimmed(text), '\n');
  // The repeat line closes the header. Found at index 3 it means a header of four lines; otherwise
  // five are assumed.
  const bool repeatLine = lines.size() > 3 && lines[3].find("repeat:") != std::string_view::npos;
  const size_t header = repeatLine ? 4 : 5;
  AtlasFrameRecords records;
  if (lines.size() <= header) return records;
  // Whole division drops an incomplete last block: 20 lines with a header of 5 leave 15, which
  // makes two pictures and ignores one line. It also keeps `l[0]` to `l[6]` within the list for
  // every picture.
  const size_t pictures = (lines.size() - header) / 7;
  for (size_t i = 0; i < pictures; ++i) {
    const std::string_view* l = &lines[header + 7 * i];
    AtlasFrameRecord r;
    std::string name(l[0]);
    // Turned pictures get the opposite angle to the one the other formats use here.
    r.angle = l[1].find("true") != std::string_view::npos ? FlxFrameAngle::ANGLE_90 : FlxFrameAngle::ANGLE_0;
    const AtlasDimensions xy = readAtlasDimensions(l[2]);
    const AtlasDimensions size = readAtlasDimensions(l[3]);
    const AtlasDimensions orig = readAtlasDimensions(l[4]);
    const AtlasDimensions off = readAtlasDimensions(l[5]);
    const size_t colon = l[6].find(':');
    std::optional<int32_t> index;
    if (colon != std::string_view::npos) {
      std::string_view rest = l[6].substr(colon + 1);
      // Reads only up to a further colon, if there is one. An index of 3 turns the name "run" into
      // "run_3", while -1 leaves it as it is.
      index = parseInt(rest.substr(0, rest.find(':')));
    }
    // An index that cannot be read names no picture of a sequence.
    if (index && *index != -1) name += "_" + std::to_string(*index);
    r.name = std::move(name);
    r.x = xy.x;
    r.y = xy.y;
    r.width = size.x;
    r.height = size.y;
    r.sourceWidth = orig.x;
    r.sourceHeight = orig.y;
    // The vertical offset is converted to count from the top: a picture 64 tall with a region 40
    // tall lying 10 above the bottom gives 64 - 10 - 40 = 14.
    r.offsetX = off.x;
    // LibGDX measures the offset from the bottom edge.
    r.offsetY = static_cast<double>(orig.y) - off.y - size.y;
    push(records, std::move(r));
  }
  return records;
}

AtlasFrameRecords readSpriteSheetPackerAtlas(std::string_view text) {
  checkSize(text, "sprite-sheet packer");
  AtlasFrameRecords records;
  // Each line makes a record, so a blank line between others gives one with an empty name and zero
  // size.
  for (std::string_view line : splitAt(trimmed(text), '\n')) {
    std::vector<std::string_view> halves = splitAt(line, '=');
    AtlasFrameRecord r;
    r.name = std::string(trimmed(halves[0]));
    if (halves.size() > 1) {
      // Numbers are found by position and an empty piece takes up a place, so exactly one space
      // must separate them. Missing or unreadable numbers become 0.
      std::vector<std::string_view> numbers = splitAt(trimmed(halves[1]), ' ');
      auto number = [&](size_t i) { return i < numbers.size() ? parseInt(numbers[i]).value_or(0) : 0; };
      r.x = number(0);
      r.y = number(1);
      r.width = number(2);
      r.height = number(3);
    }
    r.sourceWidth = r.width;
    r.sourceHeight = r.height;
    push(records, std::move(r));
  }
  return records;
}

void checkAtlasFrameRecord(const AtlasFrameRecord& r, int32_t maxSide) {
  const std::string who = "frame " + r.name.value_or("null");
  // The order matters, because the loops below pick entries by index: 2 to 5 are sizes, 6 and 7
  // are offsets. A new entry means adjusting those ranges.
  const std::pair<const char*, double> numbers[] = {
      {"x", r.x},           {"y", r.y},
      {"width", r.width},   {"height", r.height},
      {"source width", r.sourceWidth}, {"source height", r.sourceHeight},
      {"offset x", r.offsetX}, {"offset y", r.offsetY},
  };
  // Must come before the range tests: NaN compares false with everything and would slip through
  // them.
  for (const auto& [label, v] : numbers)
    if (!std::isfinite(v)) throw Error(who + ": " + label + " is not a finite number");
  const double limit = maxSide;
  // The limit itself is allowed: with a `maxSide` of 4096, a width of 4096 passes and 4097 raises.
  for (size_t i = 2; i < 6; ++i) {
    const auto& [label, v] = numbers[i];
    if (v < 0) throw Error(who + ": negative " + label + " " + floatToText(v));
    if (v > limit)
      throw Error(who + ": " + label + " " + floatToText(v) + " exceeds the texture limit of " +
                  std::to_string(maxSide));
  }
  // Offsets may be negative, so only their distance from 0 is limited.
  for (size_t i = 6; i < 8; ++i) {
    const auto& [label, v] = numbers[i];
    if (std::abs(v) > limit)
      throw Error(who + ": " + label + " " + floatToText(v) + " lies beyond the texture limit of " +
                  std::to_string(maxSide));
  }
}
