#pragma once
// The first-run notice that the game flashes: confirm turns flashing lights
// off (and saves the settings), back leaves them on; either way the screen
// fades or flickers its text away and opens a new title screen. After the
// first answer every key is ignored, and back wins over confirm pressed in
// the same frame.

#include <string>

#include "source/screens/MusicBeatState.h"

class FlxFlicker;
class FlxState;
class FlxText;
class FlxTimer;
class VarTween;

// The notice screens' shared look: a black screen and one centred block of
// white text in the VCR font, size 32; returns the text.
Ref<FlxText> addNoticeText(FlxState& screen, const std::string& text);

class FlashingState : public MusicBeatState {
  BT_CLASS(FlashingState, MusicBeatState)

 public:
  static bool leftState;
  static const char* const kNotice;

  explicit FlashingState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr);

  Ref<FlxText> warnText;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;

  static void initClass() { leftState = false; }
  static void shutdownClass() { leftState = false; }

 private:
  void toTitle();
  Ref<VarTween> fade_;
  Ref<FlxTimer> wait_;
  bool destroyed_ = false;
};
