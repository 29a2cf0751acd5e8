#pragma once
// The void stage: puppets hanging in the dark, a black cover and five
// overlays (strings, eyes, hands, a frame and a flicker) on the HUD camera,
// and the warp shader easing after the song's curve and colour split.

#include <span>
#include <vector>

#include "source/play/stages/Stage.h"

class VoidStage final : public Stage {
 public:
  static constexpr const char* kId = "void";
  static std::span<const StageSequence> sequenceTable();

  VoidStage();
  ~VoidStage() override;

  void buildBehind(PlayState& song) override;
  void update(PlayState& song, double elapsed) override;
  std::span<const NamedStageSlot> slots() const override { return slots_; }

  // The puppets drop in and fade up; they dance.
  void puppetsIntro(PlayState& song);
  void puppetsDance(PlayState& song);

  Ref<FlxSprite> puppets;
  Ref<FlxSprite> blackScreen;
  std::vector<Ref<FlxSprite>> panels;

 protected:
  std::span<const StageSequence> sequences() const override { return sequenceTable(); }

 private:
  const NamedStageSlot slots_[3] = {
      {"blackScreen", &blackScreen},
      {"panels", &panels},
      {"puppets", &puppets},
  };
};
