#pragma once
// The pixel-style dialogue box the song screen builds for every song, shown
// only by the pixel week's intro. Its rows come from a text file, one line a
// row, each ":speaker:text"; a row is typed by a type-writer text with a
// click per letter, the speaker's portrait pops in (the opponent on the
// left, the player on the right), a hand shows when the row is complete,
// and accept completes or advances. After the last row everything fades
// and the owner is called back once, then the box kills itself.
//
// For a song outside the pixel week the box keeps its rows and starts its
// backdrop's fade-in and nothing else: it must not be shown.
//
// A row without a colon has no speaker and keeps its whole text. A box
// shown with no rows at all fades out at once and calls its owner back, so
// the song never waits on it. The fade-in timer and the two closing timers
// belong to the box: `destroy` cancels them, and a box destroyed before it
// closes never calls its owner.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/group/FlxSpriteGroup.h"

class FlxText;
class FlxTimer;
class FlxTypeText;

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
  // The pixel week's box art under images/: per song its atlas, the prefix
  // of its opening and the frame it rests on.
  struct BoxArt {
    const char* atlas;
    const char* prefix;
    int32_t restingFrame;
  };
  static constexpr std::array<BoxArt, 3> BOX_ART = {
      BoxArt{"pixelweek/pixelUI/dialogueBox-pixel", "Text Box Appear", 4},
      BoxArt{"pixelweek/pixelUI/dialogueBox-angry", "Angry Text Box Burst", 4},
      BoxArt{"pixelweek/pixelUI/dialogueBox-evil", "Evil Text Box Spawn", 11}};
  static constexpr const char* RIVAL_PORTRAIT = "pixelweek/rivalPortrait";
  static constexpr const char* RIVAL_PORTRAIT_ENTER = "Rival portrait enter";
  static constexpr const char* PLAYER_PORTRAIT = "pixelweek/bfPortrait";
  static constexpr const char* PLAYER_PORTRAIT_ENTER = "Boyfriend portrait enter";
  static constexpr const char* HAND = "pixelweek/pixelUI/hand_textbox";
  static constexpr const char* FACE = "pixelweek/shadowFace";
  // The music of the first song's box and its scary form on the third.
  static constexpr const char* CALM_MUSIC = "pixelCalm";
  static constexpr const char* SCARY_MUSIC = "pixelCalmScary";

  explicit DialogueBox(bool talkingRight = true, const std::vector<std::string>& dialogueList = {});
  ~DialogueBox() override;

  Ref<FlxSprite> box;
  std::string curCharacter;
  std::vector<std::string> dialogueList;
  Ref<FlxTypeText> swagDialogue;
  Ref<FlxText> dropText;
  std::function<void()> finishThing;
  std::function<void()> nextDialogueThing;
  std::function<void()> skipDialogueThing;
  Ref<FlxSprite> portraitLeft;
  Ref<FlxSprite> portraitRight;
  Ref<FlxSprite> handSelect;
  Ref<FlxSprite> bgFade;
  bool dialogueOpened = false;
  bool dialogueStarted = false;
  bool dialogueEnded = false;
  bool isEnding = false;

  // Starts the first row: its speaker's portrait, its typing.
  void startDialogue();
  // Splits the speaker off the first row.
  void cleanDialog();
  void update(double elapsed) override;
  void destroy() override;

 private:
  // Which of the pixel week's songs is playing: 0, 1, 2, or -1 for another.
  int32_t song_ = -1;
  void beginEnding();
  Ref<FlxTimer> fadeInTimer_;
  Ref<FlxTimer> fadeOutTimer_;
  Ref<FlxTimer> finishTimer_;
};
