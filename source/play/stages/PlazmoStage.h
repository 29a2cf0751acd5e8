#pragma once
// The plazmo stage: a sketch on paper of a game platform's place, blurred
// at the edges, where the modern platform-look HUD shows only its score
// line (moved into the drawing) and every listed player stands on a name
// plate, revealed one after another by the vote. The camera stays on the
// player's height, and locked on the player once the plates are up.

#include <span>
#include <vector>

#include "source/play/stages/Stage.h"

class PlazmoStage final : public Stage {
 public:
  static constexpr const char* kId = "plazmo";
  static std::span<const StageSequence> sequenceTable();

  PlazmoStage();
  ~PlazmoStage() override;

  void buildBehind(PlayState& song) override;
  // The score line into the drawing and the players' name plates.
  void dressModernHud(PlayState& song) override;
  bool hasTimeBar() const override;
  const HudStageLook& hudLook() const override;
  const char* ratingSkin() const override;
  bool aimCamera(PlayState& song, bool atOpponent) override;
  std::span<const NamedStageSlot> slots() const override { return slots_; }

  // The vote: the pick cards drop in a quarter of a second apart.
  void sketchEvent(PlayState& song);

  std::vector<Ref<FlxSprite>> sketchPicks;

 protected:
  std::span<const StageSequence> sequences() const override { return sequenceTable(); }

 private:
  const NamedStageSlot slots_[1] = {{"sketchPicks", &sketchPicks}};
};
