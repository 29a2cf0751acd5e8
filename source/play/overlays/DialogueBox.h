#pragma once
// The pixel-style dialogue box the song screen builds for every song. So far
// the part every song runs: the backdrop that starts fading in, the line
// list and the three callbacks the owner sets. The pixel week's own box
// (atlases, portraits, typed text) is not built yet: no built-in song is a
// pixel-week song, so the box is never shown and the song screen never adds
// it. The fade-in timer belongs to the box: `destroy` cancels it.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/group/FlxSpriteGroup.h"

class FlxTimer;

class DialogueBox : public FlxSpriteGroup {
  BT_CLASS(DialogueBox, FlxTypedSpriteGroupBase)

 public:
  // The pixel week's three songs, by song path name: the box and the song
  // screen's pixel-week intro vary by them (none of them is built in yet).
  static constexpr std::array<std::string_view, 3> PIXEL_WEEK_SONGS = {"paper-lanes", "brambleway", "ashen-hedge"};
  // The rival's crazy form that the third song's intro shows before its
  // dialogue: its atlas under images/, its animation prefix, its death sound.
  static constexpr const char* CRAZY_FORM_ATLAS = "pixelweek/shadowCrazy";
  static constexpr const char* CRAZY_FORM_PREFIX = "Shadow Crazy Burst";
  static constexpr const char* CRAZY_FORM_DEATH_SOUND = "Shadow_Dies";

  explicit DialogueBox(bool talkingRight = true, const std::vector<std::string>& dialogueList = {});
  ~DialogueBox() override;

  Ref<FlxSprite> box;
  std::string curCharacter;
  std::vector<std::string> dialogueList;
  std::function<void()> finishThing;
  std::function<void()> nextDialogueThing;
  std::function<void()> skipDialogueThing;
  Ref<FlxSprite> bgFade;
  bool dialogueOpened = false;
  bool dialogueStarted = false;
  bool dialogueEnded = false;
  bool isEnding = false;

  void destroy() override;

 private:
  Ref<FlxTimer> fadeInTimer_;
};
