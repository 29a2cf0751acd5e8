#pragma once
// The tower stage: a wall of fire scrolling by until the sky and the tower
// take its place, letterbox bars and five story panels on the HUD camera,
// and the characters bobbing up on every beat. The old platform-look HUD
// shows this stage's inventory.

#include <span>
#include <vector>

#include "source/play/stages/Stage.h"

class TowerStage final : public Stage {
 public:
  static constexpr const char* kId = "tower";
  static std::span<const StageSequence> sequenceTable();

  TowerStage();
  ~TowerStage() override;

  void buildBehind(PlayState& song) override;
  const HudStageLook& hudLook() const override;
  // The climbing characters settle back after each beat's bob.
  void update(PlayState& song, double elapsed) override;
  void beatHit(PlayState& song) override;
  std::span<const NamedStageSlot> slots() const override { return slots_; }

  // The sky and the tower shown at once, the fire hidden.
  void wrEvent1(PlayState& song);

  Ref<FlxBackdrop> towerScroll;
  Ref<BGSprite> towerSky;
  Ref<BGSprite> towerBG;
  Ref<FlxSprite> panelBG;
  std::vector<Ref<FlxSprite>> panels;
  Ref<FlxSprite> blackScreen;

 protected:
  std::span<const StageSequence> sequences() const override { return sequenceTable(); }

 private:
  const NamedStageSlot slots_[6] = {
      {"blackScreen", &blackScreen}, {"panels", &panels},   {"panelBG", &panelBG},
      {"towerSky", &towerSky},       {"towerBG", &towerBG}, {"towerScroll", &towerScroll},
  };
};
