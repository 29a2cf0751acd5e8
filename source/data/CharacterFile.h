#pragma once
// Character files (characters/<id>.json): the atlas of a singer or dancer,
// its scale and flip, its animations with their frame prefixes, rates, loop
// flags, frame indices and offsets, how long a sing pose holds, where it and
// the camera stand against its stage slot, and its icon and health-bar
// colour. The character editor writes them; `Character` reads them.
//
// A file is checked whole: every value must have its type and lie in its
// range (finite numbers, a non-negative scale and rate, whole frame indices,
// colours 0..255), or the file is refused with a diagnostic naming it, and
// the character takes the default character's file instead, as it does when
// no file exists for its id. Lengths the format leaves loose stay loose: an
// "offsets" list of fewer than two numbers stores no offset, a
// "healthbar_colors" list of fewer than three is ignored.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"
#include "source/core/ContentLoad.h"

// One entry of "animations".
struct CharacterAnimationEntry {
  std::string anim = "null";  // the name the game plays it by
  std::string name = "null";  // the frame-name prefix in the atlas
  int32_t fps = 0;
  bool loop = false;
  std::vector<int32_t> indices;  // empty: every frame with the prefix
  // Present only when the file gives two numbers or more.
  std::optional<std::array<double, 2>> offsets;

  // The entry as scripts and the editor read it: a record with the file's keys.
  Dynamic toDynamic() const;
  bool operator==(const CharacterAnimationEntry&) const = default;
};

// A character file as read; absent keys keep what the format says they read as.
struct CharacterFileRecord {
  std::string image;
  std::optional<double> scale;  // absent reads as 0: the size is left as it is
  std::optional<std::array<double, 2>> position;
  std::optional<std::array<double, 2>> camera_position;
  std::optional<std::string> healthicon;
  double sing_duration = 0;
  bool flip_x = false;
  bool no_antialiasing = false;
  std::optional<std::array<int32_t, 3>> healthbar_colors;
  // Absent or empty: the character gets one "idle" of the default prefix.
  std::vector<CharacterAnimationEntry> animations;
};

// Which kind of atlas a character's image is.
enum class CharacterAtlasKind { Sparrow, Packer, Texture };

class CharacterFile {
 public:
  // Bounds of the numbers a file may hold.
  static constexpr double kMaxScale = 100;
  static constexpr double kMaxCoordinate = 1e6;
  static constexpr double kMaxSingDuration = 10000;
  static constexpr int32_t kMaxFps = 1000;
  static constexpr int32_t kMaxFrameIndex = 100000;
  static constexpr size_t kMaxIndices = 10000;
  static constexpr size_t kMaxAnimations = 1000;

  // Parses a character file's text; `file` names it in a failure.
  static Loaded<CharacterFileRecord> parse(std::string_view text, const std::string& file = "character");

  // The game path of a character id's file: the mods copy (current mod,
  // then mods/), else assets/; Missing when neither exists, RefusedName
  // (with a diagnostic naming the id) when the id may not become a path.
  static Loaded<std::string> locate(std::string_view id);

  // The file of a character id, located and read. Missing gives no
  // diagnostic; every other failure writes one line naming the file.
  static Loaded<CharacterFileRecord> load(std::string_view id);

  // The atlas kind of an image key (images/<image>.txt, images/<image>/Animation.json).
  static CharacterAtlasKind atlasKind(std::string_view image);

  // An entry read from a value given by name (a script or the editor): the
  // entry, or a failure whose message says what is wrong.
  static Loaded<CharacterAnimationEntry> entryFromDynamic(const Dynamic& value);
};
