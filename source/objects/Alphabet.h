#pragma once
// A short text made of letter sprites (AlphaCharacter) from the "alphabet"
// atlas, bold or normal. Three uses: menu items that glide into their slot
// of a vertical list (`isMenuItem`, `targetY`), plain labels laid out at
// once, and typed dialogue text whose characters appear one per timer tick,
// each with the typing sound. The text is a sprite group: its position,
// alpha, scroll factor and cameras apply to every letter, and destroying it
// destroys the letters.
//
// Layout at once: letters side by side at their frame widths, 40 × textSize
// per space; characters outside the three sets leave no gap. Typed layout:
// letters 3 px apart, 20 × textSize per space, shifted 90 px right; "\n"
// (a backslash and an n) breaks the row, and so does the first space once a
// row's last letter stands at 0.65 of the game's width or more.
//
// Typing runs on a timer of the global timer manager: the text cancels it
// when it is destroyed, and the timer's callback holds the text weakly, so a
// text removed while typing (its overlay closed, its screen left) is never
// written into again.

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/group/FlxSpriteGroup.h"

class AlphaCharacter;
class FlxSound;
class FlxTimer;
namespace platform {
class Sound;
}  // namespace platform

class Alphabet : public FlxSpriteGroup {
  BT_CLASS(Alphabet, FlxSpriteGroup)

 public:
  // The typing sound of every typed text (none: typing is silent).
  static Ref<platform::Sound> soundDialog;

  Alphabet(double x, double y, const std::string& text = "", bool bold = false, bool typed = false,
           double typingSpeed = 0.05, double textSize = 1);
  ~Alphabet() override;
  // Puts back the class-level state: no typing sound.
  static void shutdownClass();

  double delay = 0.05;
  bool paused = false;
  double forceX = -std::numeric_limits<double>::infinity();
  double targetY = 0;
  double yMult = 120;
  double xAdd = 0;
  double yAdd = 0;
  bool isMenuItem = false;
  // Where a menu item glides to: its y at rest in slot `targetY`.
  double menuRestY() const;
  double textSize = 1;
  std::string text;
  std::string _finalText;
  double yMulti = 1;
  Ref<AlphaCharacter> lastSprite;
  bool xPosResetted = false;
  std::vector<std::string> splitWords;
  bool isBold = false;
  std::vector<Ref<AlphaCharacter>> lettersArray;
  bool finishedText = false;
  bool typed = false;
  double typingSpeed = 0.05;
  int32_t loopNum = 0;
  double xPos = 0;
  int32_t curRow = 0;
  Ref<FlxSound> dialogueSound;
  int32_t consecutiveSpaces = 0;
  Ref<FlxTimer> typeTimer;
  // How far a typed text is lifted once it has three rows.
  static constexpr double kLongTextLift = -24;
  double LONG_TEXT_ADD = kLongTextLift;

  // Where a menu item comes to rest across: its x (before `xAdd`) in the
  // slot `targetY` rows below the selected one.
  static double menuItemX(double targetY);

  void update(double elapsed) override;
  // Stops typing before the letters go.
  void destroy() override;

  void addText();
  void doSplitWords();
  // Replaces the text (and the typing speed unless it is -1), keeping the
  // text's x. A typed text stops typing and starts over from its first row.
  void changeText(const std::string& newText, double newTypingSpeed = -1);
  void startTypedText(double speed);
  void timerCheck(FlxTimer* timer = nullptr);
  void killTheTimer();
  // Shows only the last `rows` rows of a typed text, as a box of that many
  // rows scrolls: each row past them moves the text up by one row and takes
  // away its top row, at once and as later rows are typed. 0 shows every
  // row. Starting over (`changeText`) keeps the bound.
  void showLastRows(int32_t rows);
  // Sets LONG_TEXT_ADD, moving a text already lifted to the new height.
  void setLongTextLift(double lift);
  static void setDialogueSound(const std::string& name = "");

 private:
  enum class Kind { None, Number, Symbol, Letter };
  static Kind kindOf(const std::string& c);
  bool isSpace(const std::string& c) const;
  // A new letter at (x, y), shaped by style and kind.
  Ref<AlphaCharacter> makeLetter(const std::string& c, Kind kind, double x, double y, int32_t row);
  // Lifts a typed text of three rows or more, once.
  bool _lifted = false;
  // Brings the last row into the rows shown (`showLastRows`).
  void scrollToLastRow();
  int32_t shownRows_ = 0;
  int32_t scrolledRows_ = 0;  // rows the text has moved up by
  // The letters of the typed word being placed on the current row.
  std::vector<std::pair<std::string, Ref<AlphaCharacter>>> typedWord_;
  double typedWordX_ = 0;  // where its first letter stands
};
