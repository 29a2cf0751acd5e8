#pragma once
// The pixel-style dialogue box the song screen builds for every song. So far
// the part every song runs: the backdrop that starts fading in, the line
// list and the three callbacks the owner sets. The pixel week's own box
// (atlases, portraits, typed text) is not built yet: no built-in song is a
// pixel-week song, so the box is never shown and the song screen never adds
// it. The fade-in timer belongs to the box: `destroy` cancels it.

#include <functional>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/group/FlxSpriteGroup.h"

class FlxTimer;

class DialogueBox : public FlxSpriteGroup {
  BT_CLASS(DialogueBox, FlxTypedSpriteGroupBase)

 public:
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
