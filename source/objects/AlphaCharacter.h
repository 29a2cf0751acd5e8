#pragma once
// One character of a letter-sprite text: a sprite from the "alphabet" atlas
// that plays the animation of one letter, digit or symbol, scaled by the
// text size. The text chooses the shaping operation by style and kind; the
// operation picks the frames by the character's frame-name prefix and
// places the sprite: normal-style characters stand with their bottom edge
// on the line 110 px below the text's top (60 px lower per `row`), bold ones
// keep the y they were made with, and a few symbols are moved by fixed
// amounts (the bold ones scaled by the text size).
//
// A character the atlas has no frames for keeps the atlas's first frame; a
// missing atlas leaves the sprite without frames. Either way the position
// rules still apply.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/FlxSprite.h"
#include "source/objects/AlphabetGlyphs.h"

class AlphaCharacter : public FlxSprite {
  BT_CLASS(AlphaCharacter, FlxSprite)

 public:
  // The atlas's glyphs (AlphabetGlyphs.h), under the names scripts read.
  static constexpr std::string_view alphabet = AlphabetGlyphs::letters;
  static constexpr std::string_view numbers = AlphabetGlyphs::numbers;
  static constexpr std::string_view symbols = AlphabetGlyphs::symbols;

  AlphaCharacter(double x, double y, double textSize);
  ~AlphaCharacter() override;

  int32_t row = 0;
  double textSize = 1;

  void createBoldLetter(const std::string& letter);
  void createBoldNumber(const std::string& letter);
  void createBoldSymbol(const std::string& letter);
  void createLetter(const std::string& letter);
  void createNumber(const std::string& letter);
  void createSymbol(const std::string& letter);

  // The frame-name prefix of a character in each style (AlphabetGlyphs.h).
  static std::string boldLetterPrefix(const std::string& letter);
  static std::string boldSymbolPrefix(const std::string& letter);
  static std::string letterPrefix(const std::string& letter);
  static std::string symbolPrefix(const std::string& letter);

 private:
  // Adds the animation named after the character, plays it and resizes the
  // hitbox to its frame.
  void show(const std::string& letter, const std::string& prefix);
  // Bottom edge on the text's baseline of this row.
  void standOnBaseline();
};
