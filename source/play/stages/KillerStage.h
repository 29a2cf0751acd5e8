#pragma once
// The strangling stage: an alley where the strangler waits for the
// spectator's stand-in, who walks in, is strangled and leaves her belongings
// flying; a black cover and an end screen close the song. The opponent is
// drawn in front of the player, and the old platform-look HUD keeps to the
// stage's narrow column.

#include <span>
#include <vector>

#include "source/play/stages/Stage.h"

class KillerStage final : public Stage {
 public:
  static constexpr const char* kId = "killer";
  static std::span<const StageSequence> sequenceTable();

  KillerStage();
  ~KillerStage() override;

  void buildBehind(PlayState& song) override;
  void buildInFront(PlayState& song) override;
  bool opponentInFront() const override;
  bool narrowsOldHud() const override;
  // While the strangler strangles, the victim follows its two frames.
  void update(PlayState& song, double elapsed) override;
  std::span<const NamedStageSlot> slots() const override { return slots_; }

  // The victim walks in; is caught (held on her first frame); is gone and
  // her belongings fly off; the end screen fades in behind the cover.
  void killerGFEvent1(PlayState& song);
  void killerGFEvent2(PlayState& song);
  void killerGFEvent3(PlayState& song);
  void killerEndEvent1(PlayState& song);

  Ref<FlxSprite> gfkiller;
  Ref<FlxSprite> strangler;
  std::vector<Ref<FlxSprite>> gfkilledObjects;
  Ref<FlxSprite> blackScreen;
  Ref<FlxSprite> endScreen;

 protected:
  std::span<const StageSequence> sequences() const override { return sequenceTable(); }

 private:
  const NamedStageSlot slots_[5] = {
      {"blackScreen", &blackScreen},
      {"strangler", &strangler},
      {"gfkiller", &gfkiller},
      {"endScreen", &endScreen},
      {"gfkilledObjects", &gfkilledObjects},
  };
};
