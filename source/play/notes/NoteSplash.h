#pragma once
// The burst shown over a player receptor on a "sick" hit (or on a hit of a
// note whose hit counts as a miss). Splashes are pooled in the song screen's
// `grpNoteSplashes`: a splash whose animation has finished kills itself and
// the group's `recycle` hands it out again, re-armed by `setupNoteSplash`.
// The atlas is loaded only when a set-up asks for another texture.
//
// A splash that could not play (its texture is missing, or the atlas lacks
// the lane's frames) kills itself at its next update as well, so the pool
// never grows because of a bad texture.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/FlxSprite.h"
#include "runtime/ReflectDecl.h"

class ColorSwap;
class Note;
template <class T>
class FlxTypedGroup;

class NoteSplash : public FlxSprite {
  BT_CLASS(NoteSplash, FlxSprite)

 public:
  explicit NoteSplash(double x = 0, double y = 0, int32_t note = 0);
  ~NoteSplash() override;

  Ref<ColorSwap> colorSwap;
  std::optional<std::string> idleAnim;
  std::optional<std::string> textureLoaded;

  void setupNoteSplash(double x, double y, int32_t note = 0, const std::optional<std::string>& texture = std::nullopt,
                       double hueColor = 0, double satColor = 0, double brtColor = 0);
  void loadAnims(const std::string& skin);
  void update(double elapsed) override;

  // The chart's splash skin when it names one, else "noteSplashes".
  static std::string defaultSkin();

  // A splash of `pool` (a dead one revived, or a new one) played at (x, y)
  // for `lane`: the default skin in the user's colour of the lane, or, for a
  // hit note, the note's own splash colour and its texture when it has one.
  static void spawnInto(FlxTypedGroup<NoteSplash>& pool, double x, double y, int32_t lane, const Note* note);
};
