#pragma once
// A singer or dancer on the stage (the opponent, the spectator and, through
// `Boyfriend`, the player): an animated sprite built from its character file
// (CharacterFile.h) that keeps a pixel offset per animation, plays named
// animations with those offsets, dances on the beat with "idle" or with
// "danceLeft"/"danceRight" in turn, holds a sing pose for `singDuration`
// song steps before dancing again, and ends timed special poses ("hey",
// "cheer").
//
// A character never fails to build: an id that may not become a path, a
// missing file and a refused file all fall back to the default character's
// file (with a diagnostic for all but the missing one), and when that cannot
// be read either the character keeps the built-in defaults (one "idle" of
// the default prefix, no atlas). `curCharacter` keeps the id asked for.
//
// Scripts read and write every field below by name.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "runtime/Dynamic.h"
#include "source/data/CharacterFile.h"

class FlxFramesCollection;
class FlxTween;

class Character : public FlxSprite {
  BT_CLASS(Character, FlxSprite)

 public:
  // The default id, and the id of the file a character falls back to.
  static std::string DEFAULT_CHARACTER;
  // The atlas prefix of the one animation a character without any gets.
  static constexpr const char* kFallbackIdlePrefix = "BF idle dance";

  // Puts `DEFAULT_CHARACTER` back to "bf" (program start, tests).
  static void initClass();
  static void shutdownClass();

  explicit Character(double x = 0, double y = 0, const std::string& character = DEFAULT_CHARACTER,
                     bool isPlayer = false);
  ~Character() override;

  // ---- fields, in the order scripts list them
  // Pixel offset [x, y] per animation name (read by name as a record).
  std::map<std::string, std::array<double, 2>, std::less<>> animOffsets;
  bool debugMode = false;
  bool isPlayer = false;
  std::string curCharacter = DEFAULT_CHARACTER;
  Ref<FlxTween> colorTween;
  double holdTimer = 0;  // seconds a sing pose has shown
  double heyTimer = 0;   // seconds left of a timed special pose
  bool specialAnim = false;
  Dynamic animationNotes;  // a list held for the song screen
  bool stunned = false;
  double singDuration = 4;  // song steps
  std::string idleSuffix;
  bool danceIdle = false;
  double originalYOffset = 0;
  std::string healthIcon = "face";
  std::vector<CharacterAnimationEntry> animationsArray;
  std::array<double, 2> positionArray{0, 0};
  std::array<double, 2> cameraPosition{0, 0};
  bool hasMissAnimations = false;
  std::string imageFile;
  double jsonScale = 1;
  bool noAntialiasing = false;
  bool originalFlipX = false;
  std::array<int32_t, 3> healthColorArray{255, 0, 0};
  bool danced = false;
  int32_t danceEveryNumBeats = 2;
  bool settingCharacterUp = true;

  // ---- operations
  void update(double elapsed) override;
  void destroy() override;
  void addOffset(const std::string& name, double x = 0, double y = 0);
  void playAnim(const std::string& name, bool force = false, bool reversed = false, int32_t frame = 0);
  void dance();
  void quickAnimAdd(const std::string& name, const std::string& prefix);
  void recalculateDanceIdle();

  // The frames of a character image key, of the atlas kind its files say
  // (CharacterFile::atlasKind); none when the image cannot be read.
  static Ref<FlxFramesCollection> framesFor(const std::string& image);

  // The name of the animation showing; empty when none.
  const std::string& currentAnimName() const;
  // Whether the animation showing has finished (true when none shows).
  bool currentAnimFinished() const;

 private:
  // Loads the atlas and applies a file's values, in the file's order.
  void applyFile(const CharacterFileRecord& file);
  void loadAtlas(const std::string& image);
  // Reused for the name of a pose's "-loop" companion, so a frame allocates nothing.
  std::string loopName_;
};
