#pragma once
// The obby stage: an obstacle course in blocks with a runner crossing it, the
// opponent's intro, a fallen player, overlays on the top camera (a black
// cover, a freak-out picture, an angry face) and nine story panels shown on
// a black backing from the start.

#include <span>
#include <vector>

#include "source/play/stages/Stage.h"

class ObbyStage final : public Stage {
 public:
  static constexpr const char* kId = "obby";
  static std::span<const StageSequence> sequenceTable();

  ObbyStage();
  ~ObbyStage() override;

  void buildBehind(PlayState& song) override;
  void buildInFront(PlayState& song) override;
  std::span<const NamedStageSlot> slots() const override { return slots_; }

  // The opponent's intro in place of the opponent, and back; the runner
  // crossing once; the fallen player and the freak-out overlay by flag.
  void tuskelIntroEvent(PlayState& song);
  void tuskelIntroFinishEvent(PlayState& song);
  void tuskelRunningEvent(PlayState& song);
  void freakyEvent(PlayState& song, bool show);
  void modFreakEvent(PlayState& song, bool show);

  Ref<FlxSprite> tuskelRunning;
  Ref<FlxSprite> blackScreen;
  Ref<FlxSprite> modFreak;
  Ref<FlxSprite> angryTuskel;
  Ref<FlxSprite> panelBG;
  std::vector<Ref<FlxSprite>> panels;
  Ref<FlxSprite> tuskelIntro;
  Ref<BGSprite> deadCharacter;

 protected:
  std::span<const StageSequence> sequences() const override { return sequenceTable(); }

 private:
  const NamedStageSlot slots_[8] = {
      {"deadCharacter", &deadCharacter}, {"tuskelRunning", &tuskelRunning}, {"blackScreen", &blackScreen},
      {"modFreak", &modFreak},           {"angryTuskel", &angryTuskel},     {"panels", &panels},
      {"panelBG", &panelBG},             {"tuskelIntro", &tuskelIntro},
  };
};
