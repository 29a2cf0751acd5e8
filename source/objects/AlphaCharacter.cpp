/*
 * Builds one glyph sprite in two stages. The constructor loads the atlas and fixes the scale; one
 * create call then picks a frame-name prefix, and `show` turns it into a playing animation with a
 * matching hitbox. Normal-style calls go on to `standOnBaseline`, which needs that fresh hitbox
 * height, while bold symbols are nudged from where they already stand. `row` has to be set before
 * a normal-style create call, because it is read only then.
 */
#include "source/objects/AlphaCharacter.h"

#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"

namespace {

constexpr int32_t kLetterFrameRate = 24;
// Normal-style characters: their bottom edge this far below the text's top,
// one row this much lower; neither scales with the text size.
constexpr double kBaseline = 110;
constexpr double kRowHeight = 60;

}  // namespace

AlphaCharacter::AlphaCharacter(double x, double y, double size) : FlxSprite(x, y) {
  if (Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas("alphabet")) set_frames(atlas);
  // Needs the atlas frames set first, as `frameWidth` comes from them. The target width is a whole
  // number of pixels, so the resulting scale can differ slightly from `size`. Later glyphs keep
  // this scale.
  setGraphicSize(toInt32(frameWidth * size));
  updateHitbox();
  textSize = size;
  set_antialiasing(ClientPrefs::globalAntialiasing);
}

AlphaCharacter::~AlphaCharacter() = default;

std::string AlphaCharacter::boldLetterPrefix(const std::string& letter) {
  return AlphabetGlyphs::boldLetterPrefix(letter);
}
std::string AlphaCharacter::boldSymbolPrefix(const std::string& letter) {
  return AlphabetGlyphs::boldSymbolPrefix(letter);
}
std::string AlphaCharacter::letterPrefix(const std::string& letter) { return AlphabetGlyphs::letterPrefix(letter); }
std::string AlphaCharacter::symbolPrefix(const std::string& letter) { return AlphabetGlyphs::symbolPrefix(letter); }

// The character doubles as the animation's name. The hitbox is refreshed last because glyph frames
// differ in size, and callers rely on the height and offset it leaves.
void AlphaCharacter::show(const std::string& letter, const std::string& prefix) {
  animation->addByPrefix(letter, prefix, kLetterFrameRate);
  animation->play(letter);
  updateHitbox();
}

// Overwrites y, so the constructor's y has no effect on normal-style characters. A glyph 50 px
// high in row 2 gets 110 - 50 = 60, then 60 + 2 * 60 = 180.
void AlphaCharacter::standOnBaseline() {
  set_y(kBaseline - get_height());
  set_y(get_y() + row * kRowHeight);
}

void AlphaCharacter::createBoldLetter(const std::string& letter) { show(letter, boldLetterPrefix(letter)); }

void AlphaCharacter::createBoldNumber(const std::string& letter) {
  show(letter, AlphabetGlyphs::boldNumberPrefix(letter));
}

// The moves follow `show`, whose hitbox update sets the offset anew and would undo them. For "("
// at size 0.5, x drops by 32.5, y by 2.5, and the offset's x becomes -29.
void AlphaCharacter::createBoldSymbol(const std::string& letter) {
  show(letter, boldSymbolPrefix(letter));
  const double s = textSize;
  if (letter == "'") {
    set_y(get_y() - 20 * s);
  } else if (letter == "(") {
    set_x(get_x() - 65 * s);
    set_y(get_y() - 5 * s);
    offset->set_x(-58 * s);
  } else if (letter == ")") {
    // A quotient, so a text size of 0 would throw the letter to infinity.
    if (s != 0) set_x(get_x() - 20 / s);
    set_y(get_y() - 5 * s);
    offset->set_x(12 * s);
  } else if (letter == ".") {
    set_y(get_y() + 45 * s);
    set_x(get_x() + 5 * s);
    // Adds to the offset from the hitbox update, where the brackets replace it.
    offset->set_x(offset->get_x() + 3 * s);
  } else if (letter == "-") {
    set_y(get_y() + 20 * s);
  }
}

void AlphaCharacter::createLetter(const std::string& letter) {
  show(letter, letterPrefix(letter));
  standOnBaseline();
}

void AlphaCharacter::createNumber(const std::string& letter) {
  show(letter, AlphabetGlyphs::numberPrefix(letter));
  standOnBaseline();
}

// The lifts come after `standOnBaseline`, which would otherwise overwrite them.
void AlphaCharacter::createSymbol(const std::string& letter) {
  show(letter, symbolPrefix(letter));
  standOnBaseline();
  if (letter == "'")
    set_y(get_y() - 20);
  else if (letter == "-")
    set_y(get_y() - 16);
}

BT_REFLECT(AlphaCharacter, "AlphaCharacter") {
  c.scriptable();
  c.ctor<double, double, double>();
  c.staticProperty("alphabet", [] { return std::string(AlphaCharacter::alphabet); });
  c.staticProperty("numbers", [] { return std::string(AlphaCharacter::numbers); });
  c.staticProperty("symbols", [] { return std::string(AlphaCharacter::symbols); });
  c.field("row", &AlphaCharacter::row);
  c.field("textSize", &AlphaCharacter::textSize);
  c.method("createBoldLetter", &AlphaCharacter::createBoldLetter);
  c.method("createBoldNumber", &AlphaCharacter::createBoldNumber);
  c.method("createBoldSymbol", &AlphaCharacter::createBoldSymbol);
  c.method("createLetter", &AlphaCharacter::createLetter);
  c.method("createNumber", &AlphaCharacter::createNumber);
  c.method("createSymbol", &AlphaCharacter::createSymbol);
}
