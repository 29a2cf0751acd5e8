#pragma once
// The notice that a newer engine version exists: confirm opens the release
// page in the browser, back does not; either way the text fades out and
// the main menu follows. After the first answer every key is ignored.

#include <string>

#include "source/screens/MusicBeatState.h"

class FlxText;
class VarTween;

class OutdatedState : public MusicBeatState {
  BT_CLASS(OutdatedState, MusicBeatState)

 public:
  static bool leftState;
  // The engine line's release page (a build setting).
  static constexpr const char* kReleasePage = "https://brindlecast.invalid/tavrel/releases";

  explicit OutdatedState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr);

  Ref<FlxText> warnText;

  // The notice for the running engine version and the newer one.
  static std::string notice();

  void create() override;
  void update(double elapsed) override;
  void destroy() override;

  static void initClass() { leftState = false; }
  static void shutdownClass() { leftState = false; }

 private:
  Ref<VarTween> fade_;
  bool destroyed_ = false;
};
