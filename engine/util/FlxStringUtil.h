#pragma once
// Text helpers: times, tick spans, money, byte counts, arrays and maps; the
// debug text engine objects give from `toString`; class, enum and package
// names; comma-separated values from arrays and bitmaps; font markup; URL
// hosts and domains; title and underscore case; digit filtering and small
// edits. No state.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/FlxColor.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class LabelValuePair;
namespace platform {
class BitmapData;
}

class FlxStringUtil {
  BT_INTERFACE(FlxStringUtil)

 public:
  FlxStringUtil() = delete;

  // Decimals to which debug strings round numbers (the debugger's
  // precision; 3 at start-up).
  static int32_t debugPrecision;

  static std::string formatTicks(int32_t startTicks, int32_t endTicks);
  static std::string formatTime(double seconds, bool showMS = false);
  static std::string formatArray(const Dynamic& anyArray);
  static std::string formatStringMap(const Dynamic& anyMap);
  static std::string formatMoney(double amount, bool showDecimal = true, bool englishStyle = true);
  static std::string formatBytes(double bytes, int32_t precision = 2);
  static std::string insert(std::string_view text, int32_t index, std::string_view insertion);
  static bool contains(std::string_view text, std::string_view part);
  static std::string remove(std::string_view text, std::string_view part);
  static bool isNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
  static std::string filterDigits(std::string_view text);
  static std::string toTitleCase(std::string_view text);
  static std::string toUnderscoreCase(std::string_view text);
  static std::vector<std::string>& sortAlphabetically(std::vector<std::string>& list);

  // Full dotted class name of an object or class value (the short name with
  // `simple`); none when there is no class.
  static std::optional<std::string> getClassName(const Dynamic& objectOrClass, bool simple = false);
  static std::optional<std::string> getEnumName(const Dynamic& enumValueOrType, bool simple = false);
  static bool sameClassName(const Dynamic& a, const Dynamic& b, bool simple = true);
  static std::optional<std::string> formatPackage(const std::optional<std::string>& name, bool simple = false);

  // "(label: value | label: value)"; every pair goes back to its pool.
  static std::string getDebugString(std::initializer_list<Ref<LabelValuePair>> labelValuePairs);
  static std::string getDebugString(const std::vector<Ref<LabelValuePair>>& labelValuePairs);

  static std::string getHost(std::string_view url);
  static std::string getDomain(std::string_view url);
  static std::string htmlFormat(std::string_view text, int32_t size = 12,
                                const std::optional<std::string>& color = std::string("FFFFFF"),
                                bool bold = false, bool italic = false, bool underlined = false);

  static std::string arrayToCSV(const std::vector<int32_t>& data, int32_t width, bool invert = false);
  // `colorMap` entries are reduced to 24 bits in place.
  static std::string bitmapToCSV(const Ref<platform::BitmapData>& bitmap, bool invert = false, int32_t scale = 1,
                                 std::vector<FlxColor>* colorMap = nullptr);

  // `bitmapToCSV` of an image: a text names an image asset (loaded without
  // the cache); otherwise `image` is a class, of which a new instance is made
  // and its `bitmapData` read. No image gives an empty text and a diagnostic.
  static std::string imageToCSV(const Dynamic& image, bool invert = false, int32_t scale = 1,
                                std::vector<FlxColor>* colorMap = nullptr);

  static std::optional<std::vector<int32_t>> toIntArray(const std::optional<std::string>& data);
  static std::optional<std::vector<double>> toFloatArray(const std::optional<std::string>& data);
};
