#pragma once
// A receptor: the fixed arrow of one lane of one side, at which that lane's
// notes are judged. It loads the note atlas (or the chart's arrow skin, or
// the pixel sheet on pixel stages), keeps its frame centred whatever
// animation plays, tints itself with the user's colour of its lane while it
// is not at rest, and goes back to rest when `resetAnim` runs out.
//
// The lane's own animations ("static", "pressed", "confirm") exist for lanes
// 0 to 3 (by the absolute lane); the tint reads the user's colour table only
// for such a lane.

#include <cstdint>
#include <string>

#include "engine/FlxSprite.h"
#include "runtime/ReflectDecl.h"

class ColorSwap;

class StrumNote : public FlxSprite {
  BT_CLASS(StrumNote, FlxSprite)

 public:
  StrumNote(double x, double y, int32_t leData, int32_t player);
  ~StrumNote() override;

  Ref<ColorSwap> colorSwap;
  double resetAnim = 0;
  int32_t noteData = 0;
  double direction = 90;
  bool downScroll = false;
  bool sustainReduce = true;
  int32_t player = 0;

  const std::string& get_texture() const { return texture_; }
  std::string set_texture(std::string value);

  void reloadNote();
  void postAddedToGroup();
  void playAnim(const std::string& anim, bool force = false);
  void update(double elapsed) override;

  // The chart's arrow skin when it is longer than one character, else
  // "NOTE_assets".
  static std::string defaultSkin();

 private:
  std::string texture_;
};
