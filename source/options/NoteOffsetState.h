#pragma once
// The calibration screen of the options menu. Two modes, switched by accept:
// the combo position, where the sample rating and digits are moved by the
// arrow keys and W/A/S/D (shift for ten pixels) or dragged with the mouse,
// into `ClientPrefs.comboOffset`; and the note delay, stepped by left and
// right (held: 100 ms a second after half a second) between 0 and 500 ms,
// into `ClientPrefs.noteOffset`, while the characters, the camera and
// "Beat Hit!" keep time with the 128 BPM track delayed by it. Back returns
// to the options menu, which saves the settings as it opens.
//
// The delay shown is the one stored (whole milliseconds), so the read-out
// never differs from what a song will use.

#include <cstdint>
#include <optional>

#include "engine/group/FlxTypedGroup.h"
#include "source/screens/MusicBeatState.h"

class Alphabet;
class Character;
class FlxBar;
class FlxCamera;
class FlxPoint;
class FlxSprite;
class FlxSpriteGroup;
class FlxText;
class FlxTween;

class NoteOffsetState : public MusicBeatState {
  BT_CLASS(NoteOffsetState, MusicBeatState)

 public:
  NoteOffsetState();
  ~NoteOffsetState() override;

  // The track's tempo and the delay's bounds.
  static constexpr double kTempo = 128;

  Ref<Character> boyfriend;
  Ref<Character> gf;
  Ref<FlxCamera> camHUD;
  Ref<FlxCamera> camGame;
  Ref<FlxCamera> camOther;
  Ref<FlxText> coolText;
  Ref<FlxSprite> rating;
  Ref<FlxSpriteGroup> comboNums;
  Ref<FlxTypedGroup<FlxText>> dumbTexts;
  double barPercent = 0;
  int32_t delayMin = 0;
  int32_t delayMax = 500;
  Ref<FlxSprite> timeBarBG;
  Ref<FlxBar> timeBar;
  Ref<FlxText> timeTxt;
  Ref<Alphabet> beatText;
  Ref<FlxTween> beatTween;
  Ref<FlxText> changeModeText;
  double holdTime = 0;
  bool onComboMenu = true;
  std::optional<bool> holdingObjectType;
  Ref<FlxPoint> startMousePos;
  Ref<FlxPoint> startComboOffset;
  Ref<FlxTween> zoomTween;
  int32_t lastBeatHit = -1;

  void create() override;
  void update(double elapsed) override;
  void beatHit() override;
  void destroy() override;
  void createTexts();
  void reloadTexts();
  void repositionCombo();
  void updateMode();
  void updateNoteDelay();

 private:
  void updateComboMode();
  void updateDelayMode(double elapsed);
  void leave();
  static int32_t comboOffsetAt(int32_t index);
  static void setComboOffset(int32_t index, int32_t value);
  // Where the pointer is while dragging (reused every frame).
  Ref<FlxPoint> mousePos_;
};
