#pragma once
// The song's dialogue box read from a dialogue file: a white backdrop fades
// in, a speech bubble opens at the bottom, and one line after the other is
// typed into it while the speaker's portrait slides in from its side and the
// others slide out. Accept completes a line still being typed, starts the
// next one, or after the last line closes the box, which then calls its
// owner back once and kills itself.
//
// The dialogue record and the portrait files are content: every value is
// read through a type check and a wrong or missing one takes its default; a
// value of the wrong type, a portrait without a file and an animation entry
// without a name are reported.
// Portrait names are looked up through the path confinement, so a name never
// leaves the dialogue folders. The box's music fade, the portraits and the
// typed text belong to the box: `destroy` lets them go, and a box destroyed
// before it closes never calls its owner.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/group/FlxSpriteGroup.h"
#include "runtime/Dynamic.h"

class Alphabet;

// One speaker's animated portrait built from its portrait file
// images/dialogue/<name>.json: per expression a talking animation and an
// idle one, each with its own offset.
class DialogueCharacter : public FlxSprite {
  BT_CLASS(DialogueCharacter, FlxSprite)

 public:
  static constexpr const char* IDLE_SUFFIX = "-IDLE";
  static constexpr const char* DEFAULT_CHARACTER = "bf";
  static constexpr double DEFAULT_SCALE = 0.7;

  explicit DialogueCharacter(double x = 0, double y = 0, const std::optional<std::string>& character = std::nullopt);

  Dynamic jsonFile;  // the portrait file as read (a record; empty when none could be read)
  std::map<std::string, Dynamic> dialogueAnimations;  // expression name -> its entry
  double startingPos = 0;  // resting x (side portraits) or y (centre portraits)
  bool isGhost = false;
  std::string curCharacter;

  void reloadCharacterJson(const std::string& character);
  void reloadAnimations();
  void playAnim(const std::optional<std::string>& animName = std::nullopt, bool playIdle = false);
  bool animationIsLoop() const;
  // "left", "center" or "right" from the file; "left" when absent.
  std::string dialoguePos() const;
};

class DialogueBoxMorva : public FlxSpriteGroup {
  BT_CLASS(DialogueBoxMorva, FlxTypedSpriteGroupBase)

 public:
  static constexpr double LEFT_CHAR_X = -60;
  static constexpr double RIGHT_CHAR_X = -100;
  static constexpr double DEFAULT_CHAR_Y = 60;
  static constexpr int32_t DEFAULT_TEXT_X = 90;
  static constexpr int32_t DEFAULT_TEXT_Y = 430;
  // Most portraits one dialogue makes: the speakers of its earliest lines
  // get one each; the lines of any later speaker are spoken by the first.
  static constexpr size_t kMaxPortraits = 64;
  // Longest text of a line, in bytes (of this box's and the pixel box's):
  // the bubble shows three rows of about forty letters; a longer text is
  // cut at a character and reported.
  static constexpr size_t kMaxLineBytes = 1000;
  // Rows of typed text the bubble holds: a line of more rows scrolls up as
  // it is typed, its newest rows shown, so no row runs over the bubble's
  // border.
  static constexpr int32_t kBubbleRows = 3;
  // The bubble pointing left stands this much lower than the others.
  static constexpr double kLeftBubbleDrop = 10;

  // Builds the box and starts its first line, before the owner can set the
  // callbacks: the first line never calls `nextDialogueThing`.
  explicit DialogueBoxMorva(const Dynamic& dialogueList = Dynamic(), const std::optional<std::string>& song = std::nullopt);
  ~DialogueBoxMorva() override;

  // The record of the dialogue file at a path (a file on disk first, else the
  // asset of that id); null, with a diagnostic naming the file, when it cannot
  // be read or is not JSON.
  static Dynamic parseDialogue(std::string_view path);
  // Hit box and offset of a bubble sprite for its current animation.
  static void updateBoxOffsets(FlxSprite* box);
  // Cuts a text longer than `kMaxLineBytes` where a character begins, with
  // a diagnostic naming `where`; true when it was cut.
  static bool cutLine(std::string& text, const std::string& where);
  // Keeps a line's typed text inside `bubble`: at most `kBubbleRows` rows
  // shown, and a text of three rows lifted less in the lower, left-pointing
  // bubble, so its first row clears the top border. Called again when the
  // bubble turns.
  static void fitTextToBubble(Alphabet& text, const FlxSprite& bubble);

  Dynamic dialogueList;
  std::function<void()> finishThing;
  std::function<void()> nextDialogueThing;
  std::function<void()> skipDialogueThing;
  Ref<FlxSprite> bgFade;
  Ref<FlxSprite> box;
  std::string textToType;
  std::vector<Ref<DialogueCharacter>> arrayCharacters;
  int32_t currentText = 0;
  double offsetPos = -600;
  std::vector<std::string> textBoxTypes = {"normal", "angry"};
  bool dialogueEnded = false;
  int32_t scrollSpeed = 4500;
  Ref<Alphabet> daText;
  bool ignoreThisFrame = true;
  int32_t lastCharacter = -1;
  std::string lastBoxType;

  void spawnCharacters();
  void startNextDialog();
  void update(double elapsed) override;
  void destroy() override;

 private:
  // The line at `currentText`, or null when there is none.
  Dynamic line(int32_t index) const;
  int32_t lineCount() const;
  void dropText();
  bool finished_ = false;
};
