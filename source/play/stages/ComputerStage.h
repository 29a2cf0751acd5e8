#pragma once
// The computer stage: a desk scene that a punch through the screen breaks
// open, then a second phase in the player's room behind a monitor, with the
// ordinary HUD in place of the platform-look one. The old platform-look HUD
// keeps to the stage's narrow column.

#include <span>

#include "source/play/stages/Stage.h"

class ComputerStage final : public Stage {
 public:
  static constexpr const char* kId = "computer";
  static std::span<const StageSequence> sequenceTable();

  ComputerStage();
  ~ComputerStage() override;

  void buildBehind(PlayState& song) override;
  void buildInFront(PlayState& song) override;
  bool narrowsOldHud() const override;
  std::span<const NamedStageSlot> slots() const override { return slots_; }

  // The punch (the HUD hides for it); the glass cracking with a shake; the
  // second phase, a state the stage enters once.
  void monoPunchEvent(PlayState& song);
  void monoPunchEvent2(PlayState& song);
  void monoSecondPhase(PlayState& song);

  Ref<BGSprite> monoBG;
  Ref<BGSprite> monoBG2;
  Ref<FlxSprite> blackScreen;
  Ref<FlxSprite> monoPunch;
  Ref<FlxSprite> monoGlass;
  Ref<BGSprite> monoFG;

 protected:
  std::span<const StageSequence> sequences() const override { return sequenceTable(); }

 private:
  const NamedStageSlot slots_[6] = {
      {"blackScreen", &blackScreen}, {"monoBG", &monoBG},       {"monoBG2", &monoBG2},
      {"monoFG", &monoFG},           {"monoPunch", &monoPunch}, {"monoGlass", &monoGlass},
  };
};
