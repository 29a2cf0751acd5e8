#pragma once
// The television stage: the song is seen through an old TV set. A screen
// with a sky (sun and moon) and a scrolling text, two shaking eyes and the
// closing pictures lie behind the characters; choice pictures beside the
// screen, the noise, bars, scan lines, gloss and the set's frame lie in
// front of them. The camera stays on the screen; on the player's sections
// the set's frame and gloss light up and the picture curves.

#include <span>

#include "source/play/stages/Stage.h"

class TvStage final : public Stage {
 public:
  static constexpr const char* kId = "tv";
  static std::span<const StageSequence> sequenceTable();

  TvStage();
  ~TvStage() override;

  void buildBehind(PlayState& song) override;
  void buildInFront(PlayState& song) override;
  void update(PlayState& song, double elapsed) override;
  bool aimCamera(PlayState& song, bool atOpponent) override;
  double zoomSettleRate() const override;
  std::span<const NamedStageSlot> slots() const override { return slots_; }

  // The ending: the screen goes black and its sky, text and the opponent
  // hide while the HUD fades; the closing pictures fade in; all of it goes.
  void moonlightEndEvent1(PlayState& song);
  void moonlightEndEvent2(PlayState& song);
  void moonlightEndEvent3(PlayState& song);

  Ref<BGSprite> screenBG;
  Ref<BGSprite> sun;
  Ref<BGSprite> moon;
  Ref<FlxBackdrop> scrollText;
  Ref<ShakySprite> rightEye;
  Ref<ShakySprite> leftEye;
  Ref<BGSprite> thanksforplaying;
  Ref<BGSprite> memeSprite;
  Ref<FlxSprite> leftChoice;
  Ref<FlxSprite> rightChoice;
  Ref<FlxSprite> screenStatic;
  Ref<BGSprite> screenGloss;
  Ref<BGSprite> tvBG;
  Ref<BGSprite> tvBG2;
  Ref<BGSprite> tvGlow;
  Ref<BGSprite> tvGlow2;

 protected:
  std::span<const StageSequence> sequences() const override { return sequenceTable(); }

 private:
  const NamedStageSlot slots_[16] = {
      {"sun", &sun},
      {"moon", &moon},
      {"screenBG", &screenBG},
      {"scrollText", &scrollText},
      {"screenStatic", &screenStatic},
      {"tvBG", &tvBG},
      {"tvBG2", &tvBG2},
      {"tvGlow", &tvGlow},
      {"tvGlow2", &tvGlow2},
      {"screenGloss", &screenGloss},
      {"leftChoice", &leftChoice},
      {"rightChoice", &rightChoice},
      {"thanksforplaying", &thanksforplaying},
      {"memeSprite", &memeSprite},
      {"rightEye", &rightEye},
      {"leftEye", &leftEye},
  };
};
