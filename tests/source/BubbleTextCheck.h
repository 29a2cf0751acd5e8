#pragma once
// Where a dialogue bubble's inside is, read from its drawn pixels, and a
// check that every letter of a typed text drawn now stands inside it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "source/objects/AlphaCharacter.h"
#include "source/objects/Alphabet.h"

namespace bt_test {

// The light inside of a bubble (paper and its shading) on one screen column,
// between the dark outline's rows; empty when the column misses the bubble.
struct BubbleInside {
  int top = 0;     // first inside row
  int bottom = 0;  // last inside row
};

inline std::optional<BubbleInside> bubbleInside(FlxSprite& bubble, int column, int screenHeight = 720) {
  auto light = [&](int y) {
    std::optional<uint32_t> c = bubble.getPixelAtScreen(FlxPoint::get(column, y));
    if (!c || (*c >> 24) < 128) return false;
    const int r = (*c >> 16) & 0xff, g = (*c >> 8) & 0xff, b = *c & 0xff;
    return (r * 3 + g * 6 + b) / 10 > 128;
  };
  int first = -1, last = -1;
  for (int y = 0; y < screenHeight; ++y)
    if (light(y)) {
      if (first < 0) first = y;
      last = y;
    }
  if (first < 0) return std::nullopt;
  return BubbleInside{first, last};
}

// Every letter of `text` that is drawn stands inside the bubble on the
// column, clear of its top border by at least one row of pixels. Returns
// the number of letters drawn.
inline int expectDrawnLettersInside(Alphabet& text, const BubbleInside& inside, const std::string& where) {
  int drawn = 0;
  bool reported = false;
  for (int32_t i = 0; i < text.get_length(); ++i) {
    auto* letter = dynamic_cast<AlphaCharacter*>(text.member(i));
    if (!letter || !letter->get_exists() || !letter->get_visible() || letter->get_alpha() <= 0) continue;
    ++drawn;
    const double top = letter->get_y(), bottom = letter->get_y() + letter->get_height();
    // The first letter out is told; the others would say the same.
    if (reported) continue;
    if (!(top > inside.top)) {
      ADD_FAILURE() << where << ": letter " << i << " of row " << letter->row << " on the top border (" << top
                    << " against " << inside.top << ")";
      reported = true;
    } else if (!(bottom <= inside.bottom + 1)) {
      ADD_FAILURE() << where << ": letter " << i << " of row " << letter->row << " below the bubble (" << bottom
                    << " against " << inside.bottom << ")";
      reported = true;
    }
  }
  return drawn;
}

// The last letter typed so far (the one with the highest slot) is drawn.
inline bool newestLetterDrawn(Alphabet& text) {
  for (int32_t i = text.get_length() - 1; i >= 0; --i)
    if (auto* letter = dynamic_cast<AlphaCharacter*>(text.member(i)))
      return letter->get_exists() && letter->get_visible();
  return true;  // nothing typed yet
}

}  // namespace bt_test
