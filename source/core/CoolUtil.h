#pragma once
// Small utilities the menus, the song screen, the editors and scripts share:
// the difficulty list and a difficulty's chart-file suffix, text files as
// lists of trimmed lines, integer ranges, clamping, positions in a list and
// menu selections that wrap around, the dominant colour of a
// sprite, opening a web address, and loading sounds ahead of use.
// Everything is static; scripts reach the fields and operations by name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class FlxSprite;

class CoolUtil : public Object {
  BT_CLASS(CoolUtil, Object)

 public:
  // `s` without the white space at either end.
  static std::string_view trim(std::string_view s);

  static void initClass();
  static void shutdownClass();

  static std::vector<std::string> defaultDifficulties;  // ["Normal"]
  static std::string defaultDifficulty;                  // "Normal": the chart without a suffix
  static std::vector<std::string> difficulties;          // filled by the menus

  // The chosen difficulty (`PlayState.storyDifficulty` when the song screen
  // is there, else 0).
  static int32_t storyDifficulty();
  // The name at the chosen index, in upper case; empty outside the list.
  static std::string difficultyString();
  // "-" and the lower-cased name with spaces as "-", empty for the default
  // difficulty; outside the list, empty (the default chart) with a diagnostic.
  static std::string getDifficultyFilePath(std::optional<int32_t> index = std::nullopt);

  // The lines of the file behind a game path ("assets/..." or "mods/...",
  // or a library id), each trimmed; empty when there is no such file.
  static std::vector<std::string> coolTextFile(std::string_view path);
  static std::vector<std::string> listFromString(std::string_view text);
  static std::vector<int32_t> numberArray(int32_t max, int32_t min = 0);
  static double boundTo(double value, double min, double max);
  // The first position of `name` in `list`; -1 when it is not there.
  static int32_t indexOf(const std::vector<std::string>& list, std::string_view name);
  // A menu's selection moved past either end of its `count` rows: past the
  // last row is the first, before the first the last; inside, unchanged.
  // With no rows, 0. Wide, so a selection plus a long step cannot overflow.
  static int32_t wrapSelection(int64_t index, int32_t count);
  static uint32_t dominantColor(FlxSprite& sprite);
  // Opens an http or https address in the browser ("http://" put in front of
  // an address without a scheme); any other scheme is refused with a
  // diagnostic. Nothing happens for an empty address.
  static bool browserLoad(std::string_view site);
  static void precacheSound(std::string_view key, const std::optional<std::string>& library = {});
  static void precacheMusic(std::string_view key, const std::optional<std::string>& library = {});
  static void precacheSoundFile(std::string_view id);
};
