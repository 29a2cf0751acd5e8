/*
 * Turns values into text and back: debug lines, times, money, byte counts, letter case, class
 * names, host names, HTML and CSV. Apart from a shared rounding precision and a few patterns built
 * on first use, the functions keep no state and can be called in any order. Most build on small
 * local helpers for lowering, splitting and joining, and the image conversions run as a chain: an
 * image is resolved to a bitmap, the bitmap becomes one number per pixel, and the numbers are
 * joined row by row. Two calls reach back into their arguments: debug strings hand their pairs to
 * a pool, and bitmap conversion rewrites the colour map. The last block exposes the functions to
 * scripts, with lambdas where arguments need unpacking by hand.
 */
#include "engine/util/FlxStringUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/math/FlxMath.h"
#include "engine/util/LabelValuePair.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Regex.h"
#include "runtime/Trace.h"
#include "runtime/Utf16.h"

// Shared by both getDebugString overloads and writable from scripts, so a change affects the debug
// strings built afterwards everywhere.
int32_t FlxStringUtil::debugPrecision = 3;

namespace {
// Serves both overloads, since a braced list and a vector iterate alike. The pairs x=1 and y=2
// first build "(x: 1 | y: 2 | ", then lose the last "| " and the space before it, and end as "(x:
// 1 | y: 2)".
template <class Range>
std::string debugString(const Range& pairs) {
  std::string output = "(";
  for (const Ref<LabelValuePair>& pair : pairs) {
    output += pair->label;
    output += ": ";
    Dynamic value = pair->value;
    // Only the local value is replaced by the rounded number; other kinds of value are written as
    // they are.
    if (value.isNumber()) value = FlxMath::roundDecimal(value.asNumber(), FlxStringUtil::debugPrecision);
    value.appendTo(output);
    output += " | ";
    // The pair goes back to the pool only after its label and value have been read. Callers must
    // not use their pairs after this call, because the pool may hand them out again.
    LabelValuePair::pool()->put(pair);
  }
  // Cut the last two characters, trim white space, close.
  output.resize(output.size() >= 2 ? output.size() - 2 : 0);
  size_t start = output.find_first_not_of(" \t\n\r\v\f");
  size_t end = output.find_last_not_of(" \t\n\r\v\f");
  output = start == std::string::npos ? std::string() : output.substr(start, end - start + 1);
  output += ")";
  return output;
}
}  // namespace

std::string FlxStringUtil::getDebugString(std::initializer_list<Ref<LabelValuePair>> labelValuePairs) {
  return debugString(labelValuePairs);
}

std::string FlxStringUtil::getDebugString(const std::vector<Ref<LabelValuePair>>& labelValuePairs) {
  return debugString(labelValuePairs);
}

namespace {
// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative char values, which bytes of multi-byte characters can be.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string upperFirst(const std::string& word) {
  if (word.empty()) return word;
  // The first character is one code unit of UTF-16; only ASCII letters change case.
  std::string out = word;
  out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// Keeps empty pieces, so n separators give n + 1 parts: "a,,b" splits into "a", "" and "b", and an
// empty text gives one empty part. toTitleCase relies on this to restore repeated spaces.
std::vector<std::string> splitOn(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// Values written row by row: the first alone, each further row after a line
// feed, every other value after ", ".
template <class Value>
void appendCSV(std::string& out, int32_t index, int32_t width, Value value) {
  // With a width of 3, indexes 1 and 2 get a comma and index 3 a line feed. The width must not be
  // zero once the index is above 0; arrayToCSV returns early for that, and bitmapToCSV never gets
  // here with an empty row.
  if (index > 0) out += index % width == 0 ? "\n" : ", ";
  appendInt(out, value);
}
}  // namespace

std::string FlxStringUtil::formatTicks(int32_t startTicks, int32_t endTicks) {
  // Widened to 64 bits first, since the difference of two 32-bit values may not fit in 32 bits.
  // The order of the two ticks does not matter: 1500 apart gives "1.5s" either way.
  int64_t span = static_cast<int64_t>(endTicks) - startTicks;
  return floatToText(static_cast<double>(span < 0 ? -span : span) / 1000) + "s";
}

std::string FlxStringUtil::formatTime(double seconds, bool showMS) {
  // Minutes are not carried into hours, so 3725 seconds gives "62:05".
  std::string text = intToText(toInt32(seconds / 60)) + ":";
  int32_t secs = intMod(toInt32(seconds), 60);
  if (secs < 10) text += "0";
  appendInt(text, secs);
  if (showMS) {
    text += ".";
    // The fraction is shown as hundredths, not thousandths: 65.25 seconds gives "1:05.25".
    int32_t hundredths = toInt32((seconds - toInt32(seconds)) * 100);
    if (hundredths < 10) text += "0";
    appendInt(text, hundredths);
  }
  return text;
}

std::string FlxStringUtil::formatArray(const Dynamic& anyArray) {
  std::string text;
  // Anything that is not an array gives the same empty text as an empty array.
  if (!anyArray.isArray() || anyArray.length() == 0) return text;
  for (int32_t i = 0; i < anyArray.length(); ++i) {
    if (i > 0) text += ", ";
    anyArray.at(i).appendTo(text);
  }
  return text;
}

std::string FlxStringUtil::formatStringMap(const Dynamic& anyMap) {
  std::string text;
  // Only the keys are listed, not their values. Each key brings its own ", ", and the resize below
  // cuts the last one; with no keys the text stays empty.
  for (const std::string& key : anyMap.keys()) text += key + ", ";
  text.resize(text.size() >= 2 ? text.size() - 2 : 0);
  return text;
}

// The sign is set aside first and put back at the very end, so the grouping and the cents work on
// a positive amount.
std::string FlxStringUtil::formatMoney(double amount, bool showDecimal, bool englishStyle) {
  const bool isNegative = amount < 0;
  amount = std::fabs(amount);
  std::string text, separator;
  double n = std::floor(amount);
  // Takes three digits at a time from the right. 1234567 gives 567, then 234, then 1, and the text
  // grows from "567" through "234,567" to "1,234,567".
  while (n > 0) {
    // Still empty for the first group, so no separator trails the number; from the second group on
    // it is set.
    if (!text.empty() && separator.empty()) separator = englishStyle ? "," : ".";
    double group = n - std::floor(n / 1000) * 1000;
    n = std::floor(n / 1000);
    std::string padded = floatToText(group);
    // Only groups with more digits to their left are padded: 1005 splits into 5, padded to "005",
    // and 1, giving "1,005".
    if (n > 0) {
      if (group < 100) padded = "0" + padded;
      if (group < 10) padded = "0" + padded;
    }
    text = padded + separator + text;
  }
  // The loop never runs for amounts below 1, so the zero is written here.
  if (text.empty()) text = "0";
  if (showDecimal) {
    // Cents are cut off, not rounded: 0.999 gives 99. For 12.5 this is 1250 - 1200 = 50.
    double cents = std::floor(amount * 100) - std::floor(amount) * 100;
    text += englishStyle ? "." : ",";
    if (cents < 10) text += "0";
    text += floatToText(cents);
  }
  return isNegative ? "-" + text : text;
}

std::string FlxStringUtil::formatBytes(double bytes, int32_t precision) {
  static const char* units[] = {"Bytes", "kB", "MB", "GB", "TB", "PB"};
  size_t unit = 0;
  // Stops at the last unit, so larger amounts simply show more PB. 1536 bytes becomes 1.5 and
  // "kB".
  while (bytes >= 1024 && unit < 5) {
    bytes /= 1024;
    ++unit;
  }
  // Rounding comes after the unit is chosen, so with a precision of 2, 1048575 bytes shows as
  // "1024kB" rather than moving up to MB.
  return floatToText(FlxMath::roundDecimal(bytes, precision)) + units[unit];
}

std::string FlxStringUtil::insert(std::string_view text, int32_t index, std::string_view insertion) {
  // The index counts UTF-16 code units, not bytes of the text.
  return utf16::substring(text, 0, index) + std::string(insertion) + utf16::substr(text, index);
}

bool FlxStringUtil::contains(std::string_view text, std::string_view part) {
  // An empty part is found in every text.
  return text.find(part) != std::string_view::npos;
}

std::string FlxStringUtil::remove(std::string_view text, std::string_view part) {
  // An empty part would match at the same position for ever, as the search below moves on by the
  // length of the part.
  if (part.empty()) return std::string(text);
  std::string out;
  size_t start = 0;
  // Searches the original text from left to right, so a match that only forms once the rest is
  // joined stays: removing "ab" from "aabb" leaves "ab".
  for (size_t at; (at = text.find(part, start)) != std::string_view::npos; start = at + part.size())
    out.append(text.substr(start, at - start));
  out.append(text.substr(start));
  return out;
}

// Signs and decimal points go too: "-1.5" becomes "15".
std::string FlxStringUtil::filterDigits(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string FlxStringUtil::toTitleCase(std::string_view text) {
  // Every part after the lookahead may be empty, so the lookahead is what keeps an empty word from
  // passing as a numeral.
  static Regex romanNumeral("^(?=[MDCLXVI])M*(C[MD]|D?C*)(X[CL]|L?X*)(I[XV]|V?I*)$", "i");
  static const char* exempt[] = {"a", "an", "the", "at", "by", "for", "in", "of",
                                 "on", "to", "up", "and", "as", "but", "or", "nor"};
  // Lowering everything first makes the result independent of the input's case and lets words
  // match the lower-case exempt list. For example, "THE war OF henry iv" becomes "The War of Henry
  // IV".
  std::vector<std::string> words = splitOn(lower(text), ' ');
  for (size_t i = 0; i < words.size(); ++i) {
    std::string& word = words[i];
    // Tested before the exempt list and the plain capital, so "iv" becomes "IV" and not "Iv". An
    // ordinary word that is also spelled as a valid numeral, such as "mix", is raised whole as
    // well.
    if (romanNumeral.match(word)) {
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (i == 0 || std::find(std::begin(exempt), std::end(exempt), word) == std::end(exempt)) {
      // The first word gets here even when it is exempt.
      word = upperFirst(word);
    }
  }
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ' ';
    out += words[i];
  }
  return out;
}

std::string FlxStringUtil::toUnderscoreCase(std::string_view text) {
  // A whole run of other characters becomes one underscore, also at the ends: "Hello, World!"
  // gives "hello_world_".
  static Regex nonWord("[^a-z0-9]+", "g");
  return nonWord.replace(lower(text), "_");
}

std::vector<std::string>& FlxStringUtil::sortAlphabetically(std::vector<std::string>& list) {
  // Sorts the caller's list in place. Being stable, it keeps entries that differ only in case in
  // their given order: "b", "A", "a" becomes "A", "a", "b".
  std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
    return utf16::compare(lower(a), lower(b)) < 0;
  });
  return list;
}

std::optional<std::string> FlxStringUtil::getClassName(const Dynamic& objectOrClass, bool simple) {
  // Takes either a class or an instance, whose class is then looked up; without a class the result
  // is absent rather than empty.
  const Class* cls = objectOrClass.isClass() ? objectOrClass.classValue() : Reflect::classOf(objectOrClass);
  if (!cls) return std::nullopt;
  return formatPackage(cls->name(), simple);
}

std::optional<std::string> FlxStringUtil::getEnumName(const Dynamic& enumValueOrType, bool simple) {
  if (!enumValueOrType.isEnum()) return std::nullopt;
  return formatPackage(enumValueOrType.enumValue()->type().name(), simple);
}

bool FlxStringUtil::sameClassName(const Dynamic& a, const Dynamic& b, bool simple) {
  // Compares the optional names, so two values that both have no class count as equal. With
  // `simple`, so do classes of the same last name in different packages.
  return getClassName(a, simple) == getClassName(b, simple);
}

std::optional<std::string> FlxStringUtil::formatPackage(const std::optional<std::string>& name, bool simple) {
  if (!name) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < name->size(); ++i) {
    // At the last character the compare sees only one character and fails, so it never reads past
    // the end. "a::b::C" becomes "a.b.C", and "C" with `simple`.
    if (name->compare(i, 2, "::") == 0) {
      out += '.';
      ++i;
    } else {
      out += (*name)[i];
    }
  }
  if (simple) {
    size_t dot = out.rfind('.');
    if (dot != std::string::npos) out = out.substr(dot + 1);
  }
  return out;
}

std::string FlxStringUtil::getHost(std::string_view url) {
  static Regex hostPattern(
      "^(?:[a-z][a-z0-9+\\-.]*://)?(?:[a-z0-9\\-._~%!$&'()*+,;=]+@)?([a-z0-9\\-._~%]{3,}|\\[[a-f0-9:.]+\\])?(?::[0-9]+)?",
      "i");
  // Each piece of the pattern is optional, so a match alone proves nothing; the host group must
  // have taken part. It needs at least three characters or a bracketed form, otherwise the result
  // is empty.
  if (!hostPattern.match(url) || !hostPattern.groupMatched(1)) return std::string();
  std::string host = hostPattern.matched(1);
  std::string decoded;
  for (size_t i = 0; i < host.size(); ++i) {
    char c = host[i];
    if (c == '+') {
      decoded += ' ';
    } else if (c == '%' && i + 2 < host.size() && std::isxdigit(static_cast<unsigned char>(host[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(host[i + 2]))) {
      // An escape needs two hexadecimal digits after the percent sign; an incomplete one is copied
      // as it stands.
      decoded += static_cast<char>(std::stoi(host.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += c;
    }
  }
  // Lowered after decoding, so that letters written as escapes are lowered too: "%41" ends as "a".
  return lower(decoded);
}

std::string FlxStringUtil::getDomain(std::string_view url) {
  static Regex localHost("^(localhost|[0-9.]+|\\[[a-f0-9:.]+\\])$", "i");
  static Regex lastTwoLabels("^(?:[a-z0-9\\-]+\\.)*([a-z0-9\\-]+\\.[a-z0-9\\-]+)$", "i");
  std::string host = getHost(url);
  // Must come before the label test, because an all-numeric host also fits that pattern and would
  // yield its last two numbers as a domain.
  if (localHost.match(host)) return std::string();
  // Keeps the last two labels, so "a.b.c" gives "b.c"; a host with a single label gives an empty
  // text.
  if (lastTwoLabels.match(host)) return lower(lastTwoLabels.matched(1));
  return std::string();
}

std::string FlxStringUtil::htmlFormat(std::string_view text, int32_t size, const std::optional<std::string>& color,
                                      bool bold, bool italic, bool underlined) {
  // The colour is given without its leading "#", which is added here; an absent colour means
  // white.
  std::string prefix = "<font size='" + intToText(size) + "' color='#" + (color ? *color : "FFFFFF") + "'>";
  std::string suffix = "</font>";
  // Each style adds its opening tag in front and its closing tag behind, so the tags nest
  // properly, with underline outermost, then italic, then bold around the font tag.
  if (bold) {
    prefix = "<b>" + prefix;
    suffix += "</b>";
  }
  if (italic) {
    prefix = "<i>" + prefix;
    suffix += "</i>";
  }
  if (underlined) {
    prefix = "<u>" + prefix;
    suffix += "</u>";
  }
  return prefix + std::string(text) + suffix;
}

std::string FlxStringUtil::arrayToCSV(const std::vector<int32_t>& data, int32_t width, bool invert) {
  std::string out;
  if (width <= 0) return out;
  // Only full rows are written: 7 values at a width of 3 give 2 rows, and the seventh value is
  // dropped.
  const int32_t rows = static_cast<int32_t>(data.size()) / width;
  for (int32_t i = 0; i < rows * width; ++i) {
    int32_t value = data[i];
    // Only 0 and 1 are swapped; other values pass through unchanged.
    if (invert && (value == 0 || value == 1)) value = 1 - value;
    appendCSV(out, i, width, value);
  }
  return out;
}

std::string FlxStringUtil::bitmapToCSV(const Ref<platform::BitmapData>& bitmap, bool invert, int32_t scale,
                                       std::vector<FlxColor>* colorMap) {
  if (!bitmap) {
    BT_TRACE("FlxStringUtil.bitmapToCSV: no bitmap");
    return std::string();
  }
  Ref<platform::BitmapData> source = bitmap;
  // Each pixel becomes a block of scale by scale pixels, so a 2 by 2 bitmap at scale 3 is read as
  // 6 by 6. The given bitmap is not changed, and a scale below 2 reads it directly.
  if (scale >= 2) {
    source = platform::BitmapData::create(bitmap->width() * scale, bitmap->height() * scale);
    for (int y = 0; y < bitmap->height(); ++y)
      for (int x = 0; x < bitmap->width(); ++x)
        source->fillRect(platform::Rectangle(x * scale, y * scale, scale, scale), bitmap->getPixel(x, y));
  }
  // Changes the caller's map. The pixels below lose their alpha, so the map's colours must lose
  // theirs too or they would not compare equal.
  if (colorMap)
    for (FlxColor& c : *colorMap) c = c.to24Bit();
  std::string out;
  const int32_t width = source->width();
  // The index runs on across rows, as appendCSV derives the row breaks from it.
  for (int32_t y = 0, index = 0; y < source->height(); ++y) {
    for (int32_t x = 0; x < width; ++x, ++index) {
      uint32_t color = source->getPixel32(x, y) & 0x00FFFFFFu;
      int32_t value;
      if (colorMap) {
        // The value is the position of the first equal colour in the map, or -1 when there is
        // none. With a map, `invert` has no effect.
        auto it = std::find(colorMap->begin(), colorMap->end(), FlxColor(color));
        value = it == colorMap->end() ? -1 : static_cast<int32_t>(it - colorMap->begin());
      } else if (invert) {
        value = color != 0 ? 1 : 0;
      } else {
        // Without a map black gives 1 and any other colour 0, and `invert` swaps the two. Alpha is
        // already masked off, so transparent black counts as black.
        value = color == 0 ? 1 : 0;
      }
      appendCSV(out, index, width, value);
    }
  }
  return out;
}

// Each way of failing to find a bitmap leaves it null, which gives an empty text after a trace.
std::string FlxStringUtil::imageToCSV(const Dynamic& image, bool invert, int32_t scale,
                                      std::vector<FlxColor>* colorMap) {
  Ref<platform::BitmapData> bitmap;
  if (image.isString()) {
    const std::string& id = image.asString();
    if (platform::Assets::exists(id, platform::AssetType::IMAGE))
      bitmap = platform::Assets::getBitmapData(id, false);
    else
      BT_TRACE("FlxStringUtil.imageToCSV: no image asset \"" + id + "\"");
  } else if (const Class* cls = image.isClass() ? image.classValue() : nullptr) {
    // Creating the instance or reading its field may throw; the error is traced and treated like a
    // missing bitmap.
    try {
      Ref<Object> instance = cls->create();
      Dynamic data = Reflect::field(Dynamic(instance), "bitmapData");
      bitmap = Ref<platform::BitmapData>(data.objectAs<platform::BitmapData>());
      if (!bitmap) BT_TRACE("FlxStringUtil.imageToCSV: " + cls->name() + " has no bitmapData");
    } catch (const Error& e) {
      BT_TRACE(std::string("FlxStringUtil.imageToCSV: ") + e.what());
    }
  } else {
    BT_TRACE("FlxStringUtil.imageToCSV: an asset name or an image class is expected, not " + image.toString());
  }
  if (!bitmap) return std::string();
  return bitmapToCSV(bitmap, invert, scale, colorMap);
}

std::optional<std::vector<int32_t>> FlxStringUtil::toIntArray(const std::optional<std::string>& data) {
  if (!data || data->empty()) return std::nullopt;
  std::vector<int32_t> out;
  // A piece that is not a number becomes 0 instead of being skipped, so positions are kept:
  // "1,x,3" gives 1, 0, 3.
  for (const std::string& piece : splitOn(*data, ',')) out.push_back(parseInt(piece).value_or(0));
  return out;
}

std::optional<std::vector<double>> FlxStringUtil::toFloatArray(const std::optional<std::string>& data) {
  if (!data || data->empty()) return std::nullopt;
  std::vector<double> out;
  // Unlike toIntArray there is no fallback here: whatever parseFloat returns for a piece is
  // stored.
  for (const std::string& piece : splitOn(*data, ',')) out.push_back(parseFloat(piece));
  return out;
}

namespace {
// A missing argument and one that is not a string both come out as absent.
std::optional<std::string> optText(Args a, size_t i) {
  return i < a.size() && a[i].isString() ? std::optional<std::string>(a[i].asString()) : std::nullopt;
}
}  // namespace

namespace {
// Runs a CSV conversion with the colour map of argument 3 (a list, or none);
// the caller's list is reduced to 24 bits as the map is.
template <class F>
std::string withColorMap(Args a, F convert) {
  // Absent and empty differ: without a list the conversion gets a null map and tells black from
  // other colours, while an empty list makes every pixel -1.
  std::optional<std::vector<FlxColor>> map;
  Dynamic list = a.size() > 3 ? a[3] : Dynamic();
  if (list.isArray()) {
    map.emplace();
    for (const Dynamic& d : list.arrayBox()->items) map->push_back(FlxColor(static_cast<uint32_t>(d.asInt())));
  }
  std::string csv = convert(map ? &*map : nullptr);
  // Written back only after the conversion, which is what reduces the colours. If no bitmap was
  // found, the colours go back unreduced.
  if (map)
    for (size_t i = 0; i < map->size(); ++i) list.setAt(static_cast<int32_t>(i), (*map)[i].toInt());
  return csv;
}
}  // namespace

BT_REFLECT(FlxStringUtil, "engine.util.FlxStringUtil") {
  c.scriptable();
  c.staticField("debugPrecision", &FlxStringUtil::debugPrecision);
  c.staticMethod("formatTicks", &FlxStringUtil::formatTicks);
  c.staticMethod("formatTime", &FlxStringUtil::formatTime);
  c.staticMethod("formatArray", [](Args a) -> Dynamic { return FlxStringUtil::formatArray(a.empty() ? Dynamic() : a[0]); });
  c.staticMethod("formatStringMap", [](Args a) -> Dynamic {
    return FlxStringUtil::formatStringMap(a.empty() ? Dynamic() : a[0]);
  });
  c.staticMethod("formatMoney", &FlxStringUtil::formatMoney, defaults(true, true));
  c.staticMethod("formatBytes", &FlxStringUtil::formatBytes, defaults(2));
  c.staticMethod("insert", &FlxStringUtil::insert);
  c.staticMethod("contains", &FlxStringUtil::contains);
  c.staticMethod("remove", &FlxStringUtil::remove);
  c.staticMethod("isNullOrEmpty", [](Args a) -> Dynamic { return FlxStringUtil::isNullOrEmpty(optText(a, 0)); });
  c.staticMethod("filterDigits", &FlxStringUtil::filterDigits);
  c.staticMethod("toTitleCase", &FlxStringUtil::toTitleCase);
  c.staticMethod("toUnderscoreCase", &FlxStringUtil::toUnderscoreCase);
  c.staticMethod("sortAlphabetically", [](Args a) -> Dynamic {
    // Without an array there is nothing to sort, and the argument is returned as it came.
    if (a.empty() || !a[0].isArray()) return a.empty() ? Dynamic() : a[0];
    // Sorts the script's own array rather than a copy, so the caller sees the new order as with
    // the C++ version. Items are compared by their text and need not be strings.
    auto& items = a[0].arrayBox()->items;
    std::stable_sort(items.begin(), items.end(), [](const Dynamic& x, const Dynamic& y) {
      return utf16::compare(lower(x.toString()), lower(y.toString())) < 0;
    });
    return a[0];
  });
  c.staticMethod("getClassName", &FlxStringUtil::getClassName, defaults(false));
  c.staticMethod("getEnumName", &FlxStringUtil::getEnumName, defaults(false));
  // Scripts compare last names by default, while the two name getters above default to the full
  // dotted name.
  c.staticMethod("sameClassName", &FlxStringUtil::sameClassName, defaults(true));
  c.staticMethod("formatPackage", [](Args a) -> Dynamic {
    return toDynamic(FlxStringUtil::formatPackage(optText(a, 0), argOr(a, 1, false)));
  });
  c.staticMethod("getDebugString", [](Args a) -> Dynamic {
    std::vector<Ref<LabelValuePair>> pairs;
    if (!a.empty() && a[0].isArray())
      for (const Dynamic& d : a[0].arrayBox()->items)
        if (auto* pair = d.objectAs<LabelValuePair>()) pairs.emplace_back(pair);
    return FlxStringUtil::getDebugString(pairs);
  });
  c.staticMethod("getHost", &FlxStringUtil::getHost);
  c.staticMethod("getDomain", &FlxStringUtil::getDomain);
  c.staticMethod("htmlFormat", [](Args a) -> Dynamic {
    // A colour left out and one passed as null both end up white, the second through the fallback
    // in htmlFormat.
    std::optional<std::string> color = a.size() > 2 ? optText(a, 2) : std::optional<std::string>("FFFFFF");
    return FlxStringUtil::htmlFormat(argOr(a, 0, std::string()), argOr(a, 1, 12), color, argOr(a, 3, false),
                                     argOr(a, 4, false), argOr(a, 5, false));
  });
  // With the default width of 0 the result is an empty text, so scripts have to pass a width.
  c.staticMethod("arrayToCSV", &FlxStringUtil::arrayToCSV, defaults(std::vector<int32_t>(), 0, false));
  c.staticMethod("bitmapToCSV", [](Args a) -> Dynamic {
    // Capturing by reference is fine because withColorMap calls the lambda before it returns.
    return withColorMap(a, [&](std::vector<FlxColor>* map) {
      return FlxStringUtil::bitmapToCSV(argOr(a, 0, Ref<platform::BitmapData>()), argOr(a, 1, false),
                                        argOr(a, 2, 1), map);
    });
  });
  c.staticMethod("imageToCSV", [](Args a) -> Dynamic {
    return withColorMap(a, [&](std::vector<FlxColor>* map) {
      return FlxStringUtil::imageToCSV(a.empty() ? Dynamic() : a[0], argOr(a, 1, false), argOr(a, 2, 1), map);
    });
  });
  c.staticMethod("toIntArray", [](Args a) -> Dynamic { return toDynamic(FlxStringUtil::toIntArray(optText(a, 0))); });
  c.staticMethod("toFloatArray", [](Args a) -> Dynamic {
    return toDynamic(FlxStringUtil::toFloatArray(optText(a, 0)));
  });
}
