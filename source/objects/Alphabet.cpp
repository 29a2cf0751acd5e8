#include "source/objects/Alphabet.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/math/FlxMath.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxTimer.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"
#include "source/objects/AlphaCharacter.h"

Ref<platform::Sound> Alphabet::soundDialog;

namespace {

// Spacing of the layout at once and of typed text.
constexpr double kSpaceWidth = 40;
constexpr double kTypedSpaceWidth = 20;
constexpr double kTypedGap = 3;
constexpr double kTypedShift = 90;
constexpr double kTypedRowStep = 55;
// Normal letters stand on baselines this far apart, one per row.
constexpr double kNormalRowStep = 60;
constexpr double kWrapShare = 0.65;
// Typed normal-style text is the dialogue bubble's: no letter ends past
// this share of the width (measured as `xPos`, before the 90 px shift; with
// the text at the bubble's x it is the bubble's right edge). A word that
// would is moved to the next row, and one longer than a row breaks inside
// itself, instead of running past the bubble.
constexpr double kTypedRowEndShare = 0.76;
constexpr double kTypingWait = 0.1;

// Menu items: the selected item's height share of the screen, the stretch of
// a slot, the x step per slot and the x of the selected item, and the glide
// per second.
constexpr double kMenuCentre = 0.48;
constexpr double kSlotStretch = 1.3;
constexpr double kSlotIndent = 20;
constexpr double kMenuX = 90;
constexpr double kGlidePerSecond = 9.6;

// The length in bytes of the UTF-8 sequence that starts with `lead` (a
// stray continuation byte stands alone).
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool contains(std::string_view set, const std::string& c) {
  return c.size() == 1 && set.find(c[0]) != std::string_view::npos;
}

}  // namespace

Alphabet::Alphabet(double x, double y, const std::string& newText, bool bold, bool isTyped, double speed,
                   double size)
    : FlxSpriteGroup(x, y) {
  textSize = size;
  text = _finalText = newText;
  typed = isTyped;
  isBold = bold;
  if (text.empty()) {
    finishedText = true;
  } else if (typed) {
    startTypedText(speed);
  } else {
    addText();
  }
}

Alphabet::~Alphabet() = default;

void Alphabet::shutdownClass() { soundDialog = nullptr; }

Alphabet::Kind Alphabet::kindOf(const std::string& c) {
  if (contains(AlphaCharacter::numbers, c)) return Kind::Number;
  if (contains(AlphaCharacter::symbols, c)) return Kind::Symbol;
  if (c.size() == 1) {
    const char lowered = static_cast<char>(std::tolower(static_cast<unsigned char>(c[0])));
    if (AlphaCharacter::alphabet.find(lowered) != std::string_view::npos) return Kind::Letter;
  }
  return Kind::None;
}

bool Alphabet::isSpace(const std::string& c) const { return c == " " || (isBold && c == "_"); }

Ref<AlphaCharacter> Alphabet::makeLetter(const std::string& c, Kind kind, double x, double y, int32_t row) {
  auto letter = make<AlphaCharacter>(x, y, textSize);
  letter->row = row;
  switch (kind) {
    case Kind::Number:
      isBold ? letter->createBoldNumber(c) : letter->createNumber(c);
      break;
    case Kind::Symbol:
      isBold ? letter->createBoldSymbol(c) : letter->createSymbol(c);
      break;
    case Kind::Letter:
      isBold ? letter->createBoldLetter(c) : letter->createLetter(c);
      break;
    case Kind::None:
      break;
  }
  return letter;
}

void Alphabet::doSplitWords() {
  splitWords.clear();
  for (size_t i = 0; i < _finalText.size();) {
    const size_t n = std::min(sequenceLength(static_cast<unsigned char>(_finalText[i])), _finalText.size() - i);
    splitWords.push_back(_finalText.substr(i, n));
    i += n;
  }
}

void Alphabet::addText() {
  doSplitWords();
  double x = 0;
  for (const std::string& c : splitWords) {
    const bool space = isSpace(c);
    if (space) ++consecutiveSpaces;
    const Kind kind = kindOf(c);
    if (kind == Kind::None || (isBold && space)) continue;
    if (lastSprite) x = lastSprite->get_x() + lastSprite->get_width() - get_x();
    if (consecutiveSpaces > 0) x += kSpaceWidth * consecutiveSpaces * textSize;
    consecutiveSpaces = 0;
    Ref<AlphaCharacter> letter = makeLetter(c, kind, x, 0, 0);
    add(letter);
    lettersArray.push_back(letter);
    lastSprite = letter;
  }
}

void Alphabet::startTypedText(double speed) {
  _finalText = text;
  doSplitWords();
  if (!soundDialog) setDialogueSound();
  if (speed <= 0) {
    while (!finishedText) timerCheck();
    if (dialogueSound) dialogueSound->stop();
    dialogueSound = soundDialog && FlxG::sound ? FlxG::sound->play(soundDialog) : nullptr;
    return;
  }
  // The callbacks hold the text weakly and act only for the timer the text
  // still holds: a text that was destroyed, or that started over, is left
  // alone.
  Weak<Alphabet> self(this);
  auto wait = make<FlxTimer>();
  typeTimer = wait;
  wait->start(kTypingWait, [self, speed](FlxTimer* done) {
    Ref<Alphabet> text = self.lock();
    if (!text || text->typeTimer.get() != done) return;
    auto ticks = make<FlxTimer>();
    text->typeTimer = ticks;
    ticks->start(speed, [self](FlxTimer* tick) {
      Ref<Alphabet> typing = self.lock();
      if (typing && typing->typeTimer.get() == tick) typing->timerCheck(tick);
    }, 0);
  });
}

void Alphabet::timerCheck(FlxTimer* timer) {
  const auto n = static_cast<int64_t>(splitWords.size());
  auto at = [&](int64_t i) -> const std::string& { return splitWords[static_cast<size_t>(i)]; };
  auto newRow = [this] {
    yMulti += 1;
    xPosResetted = true;
    xPos = 0;
    curRow += 1;
    if (curRow == 2 && !_lifted) {
      _lifted = true;
      set_y(get_y() + LONG_TEXT_ADD);
    }
    scrollToLastRow();
  };
  if (loopNum <= n - 2 && at(loopNum) == "\\" && at(loopNum + 1) == "n") {
    loopNum += 2;
    newRow();
  } else if (xPos >= kWrapShare * FlxG::width && loopNum < n && at(loopNum) == " ") {
    loopNum += 1;
    newRow();
  }

  if (loopNum < n) {
    const std::string c = at(loopNum);
    const bool space = isSpace(c);
    if (space) ++consecutiveSpaces;
    const Kind kind = kindOf(c);
    if (kind != Kind::None && !(isBold && space)) {
      // A letter after a space, or at a row's start, begins a word.
      if (consecutiveSpaces > 0 || !lastSprite || xPosResetted) typedWord_.clear();
      // Places `ch` after the row's last letter (and the spaces since).
      auto place = [&](const std::string& ch, Kind k) {
        if (lastSprite && !xPosResetted) {
          lastSprite->updateHitbox();
          xPos += lastSprite->get_width() + kTypedGap;
        }
        xPosResetted = false;
        if (consecutiveSpaces > 0) xPos += kTypedSpaceWidth * consecutiveSpaces * textSize;
        consecutiveSpaces = 0;
        Ref<AlphaCharacter> made = makeLetter(ch, k, xPos, kTypedRowStep * yMulti, curRow);
        made->set_x(made->get_x() + kTypedShift);
        add(made);
        lastSprite = made;
        return made;
      };
      auto unplace = [this](const Ref<AlphaCharacter>& gone) {
        remove(gone.get(), true);
        gone->destroy();
      };
      const double rowEnd = kTypedRowEndShare * FlxG::width;
      Ref<AlphaCharacter> letter = place(c, kind);
      // Past the row's end: the word goes on to the next row whole when it
      // is not the row's first; a word longer than a row breaks inside.
      bool wordMoved = false;
      while (!isBold && xPos > 0 && xPos + letter->get_width() > rowEnd) {
        unplace(letter);
        const bool moveWord = !wordMoved && !typedWord_.empty() && typedWordX_ > 0;
        std::vector<std::pair<std::string, Kind>> redo;
        if (moveWord) {
          for (auto& [ch, placed] : typedWord_) {
            redo.emplace_back(ch, kindOf(ch));
            unplace(placed);
          }
          typedWord_.clear();
          wordMoved = true;
        }
        newRow();
        for (const auto& [ch, k] : redo) typedWord_.emplace_back(ch, place(ch, k));
        if (moveWord) typedWordX_ = 0;
        letter = place(c, kind);
      }
      if (typedWord_.empty()) typedWordX_ = xPos;
      typedWord_.emplace_back(c, letter);
      if (timer) {
        if (dialogueSound) dialogueSound->stop();
        dialogueSound = soundDialog && FlxG::sound ? FlxG::sound->play(soundDialog) : nullptr;
      }
    }
  }

  loopNum += 1;
  if (loopNum >= n) {
    if (timer) {
      Ref<FlxTimer> done(timer);
      if (typeTimer.get() == timer) typeTimer = nullptr;
      done->cancel();
      done->destroy();
    }
    finishedText = true;
  }
}

void Alphabet::showLastRows(int32_t rows) {
  shownRows_ = std::max<int32_t>(rows, 0);
  scrollToLastRow();
}

void Alphabet::setLongTextLift(double lift) {
  if (_lifted) set_y(get_y() - LONG_TEXT_ADD + lift);
  LONG_TEXT_ADD = lift;
}

void Alphabet::scrollToLastRow() {
  if (shownRows_ <= 0 || !typed) return;
  const int32_t wanted = std::max<int32_t>(curRow - shownRows_ + 1, 0);
  if (wanted <= scrolledRows_) return;
  set_y(get_y() - (wanted - scrolledRows_) * (isBold ? kTypedRowStep : kNormalRowStep));
  scrolledRows_ = wanted;
  // The rows above the shown ones are gone from view: they are not drawn,
  // whatever the group's visibility does later.
  for (int32_t i = 0; i < get_length(); ++i)
    if (auto* letter = dynamic_cast<AlphaCharacter*>(member(i)); letter && letter->row < scrolledRows_) letter->kill();
}

void Alphabet::killTheTimer() {
  if (!typeTimer) return;
  Ref<FlxTimer> timer = std::move(typeTimer);
  typeTimer = nullptr;
  timer->cancel();
  timer->destroy();
}

void Alphabet::changeText(const std::string& newText, double newTypingSpeed) {
  killTheTimer();
  const size_t placed = lettersArray.size();
  for (size_t i = 0; i < placed && !lettersArray.empty(); ++i) {
    Ref<AlphaCharacter> letter = lettersArray.front();
    letter->destroy();
    remove(letter.get());
    lettersArray.erase(lettersArray.begin());
  }
  // Typed letters are not listed in `lettersArray`: they go too, and the
  // rows start over at the top.
  if (typed) {
    clear();
    yMulti = 1;
    if (_lifted) set_y(get_y() - LONG_TEXT_ADD);
    _lifted = false;
    set_y(get_y() + scrolledRows_ * (isBold ? kTypedRowStep : kNormalRowStep));
    scrolledRows_ = 0;
  }
  lettersArray.clear();
  splitWords.clear();
  finishedText = false;
  lastSprite = nullptr;
  typedWord_.clear();
  loopNum = 0;
  xPos = 0;
  curRow = 0;
  consecutiveSpaces = 0;
  xPosResetted = false;

  const double keptX = get_x();
  set_x(0);
  text = _finalText = newText;
  if (newTypingSpeed != -1) typingSpeed = newTypingSpeed;
  if (text.empty()) {
    finishedText = true;
  } else if (typed) {
    startTypedText(typingSpeed);
  } else {
    addText();
  }
  set_x(keptX);
}

void Alphabet::setDialogueSound(const std::string& name) {
  const size_t first = name.find_first_not_of(" \t\r\n");
  const std::string key = first == std::string::npos ? "dialogue" : name;
  soundDialog = Paths::sound(key);
  if (!soundDialog) soundDialog = Paths::sound("dialogue");
}

double Alphabet::menuRestY() const {
  const double scaledY = FlxMath::remapToRange(targetY, 0, 1, 0, kSlotStretch);
  return scaledY * yMult + FlxG::height * kMenuCentre + yAdd;
}

double Alphabet::menuItemX(double targetY) { return targetY * kSlotIndent + kMenuX; }

void Alphabet::update(double elapsed) {
  if (isMenuItem) {
    const double lerpVal = std::clamp(elapsed * kGlidePerSecond, 0.0, 1.0);
    set_y(get_y() + (menuRestY() - get_y()) * lerpVal);
    if (std::isinf(forceX) && forceX < 0)
      set_x(get_x() + (menuItemX(targetY) + xAdd - get_x()) * lerpVal);
    else
      set_x(forceX);
  }
  FlxSpriteGroup::update(elapsed);
}

void Alphabet::destroy() {
  killTheTimer();
  dialogueSound = nullptr;
  lastSprite = nullptr;
  typedWord_.clear();
  lettersArray.clear();
  FlxSpriteGroup::destroy();
}

BT_REFLECT(Alphabet, "Alphabet") {
  c.scriptable();
  c.ctor<double, double, std::string, bool, bool, double, double>(
      defaults(std::string(), false, false, 0.05, 1.0));
  c.staticField("soundDialog", &Alphabet::soundDialog);
  c.field("delay", &Alphabet::delay);
  c.field("paused", &Alphabet::paused);
  c.field("forceX", &Alphabet::forceX);
  c.field("targetY", &Alphabet::targetY);
  c.field("yMult", &Alphabet::yMult);
  c.field("xAdd", &Alphabet::xAdd);
  c.field("yAdd", &Alphabet::yAdd);
  c.field("isMenuItem", &Alphabet::isMenuItem);
  c.field("textSize", &Alphabet::textSize);
  c.field("text", &Alphabet::text);
  c.field("_finalText", &Alphabet::_finalText);
  c.field("yMulti", &Alphabet::yMulti);
  c.field("lastSprite", &Alphabet::lastSprite);
  c.field("xPosResetted", &Alphabet::xPosResetted);
  c.field("splitWords", &Alphabet::splitWords);
  c.field("isBold", &Alphabet::isBold);
  c.field("lettersArray", &Alphabet::lettersArray);
  c.field("finishedText", &Alphabet::finishedText);
  c.field("typed", &Alphabet::typed);
  c.field("typingSpeed", &Alphabet::typingSpeed);
  c.field("loopNum", &Alphabet::loopNum);
  c.field("xPos", &Alphabet::xPos);
  c.field("curRow", &Alphabet::curRow);
  c.field("dialogueSound", &Alphabet::dialogueSound);
  c.field("consecutiveSpaces", &Alphabet::consecutiveSpaces);
  c.field("typeTimer", &Alphabet::typeTimer);
  c.field("LONG_TEXT_ADD", &Alphabet::LONG_TEXT_ADD);
  c.method("addText", &Alphabet::addText);
  c.method("doSplitWords", &Alphabet::doSplitWords);
  c.method("changeText", &Alphabet::changeText, defaults(-1.0));
  c.method("startTypedText", &Alphabet::startTypedText);
  c.method("timerCheck", &Alphabet::timerCheck, defaults(static_cast<FlxTimer*>(nullptr)));
  c.method("killTheTimer", &Alphabet::killTheTimer);
  c.staticMethod("setDialogueSound", &Alphabet::setDialogueSound, defaults(std::string()));
}
