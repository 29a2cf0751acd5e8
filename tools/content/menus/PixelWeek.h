#pragma once
// Where the pixel week's pictures live: images/<kFolder><name> for the
// school backdrop (sky, school, street, and the tree row "trees", a packer
// atlas of 19 frames that loop as "treeLoop"), and of its dialogue set
// under <kFolder>pixelUI/ and beside it: the three text boxes with the
// prefixes their songs open them with, the hand, and the two portraits.

#include <string_view>

namespace pixelweek {

inline constexpr std::string_view kFolder = "pixelweek/";

// Text boxes (Sparrow atlases in <kFolder>pixelUI/), each opened by its
// prefix and resting on one frame of "<prefix> instance 1".
struct DialogueBox {
  std::string_view key;
  std::string_view prefix;
  int restingFrame;
};
inline constexpr DialogueBox kCalmBox{"pixelUI/dialogueBox-pixel", "Text Box Appear", 4};
inline constexpr DialogueBox kAngryBox{"pixelUI/dialogueBox-angry", "Angry Text Box Burst", 4};
inline constexpr DialogueBox kEvilBox{"pixelUI/dialogueBox-evil", "Evil Text Box Spawn", 11};
inline constexpr std::string_view kHand = "pixelUI/hand_textbox";

// Portraits (Sparrow atlases in kFolder) with the prefix of their "enter"
// animation, and the face the third song shows behind its box.
inline constexpr std::string_view kPlayerPortrait = "bfPortrait";
inline constexpr std::string_view kPlayerPortraitEnter = "Boyfriend portrait enter";
inline constexpr std::string_view kRivalPortrait = "rivalPortrait";
inline constexpr std::string_view kRivalPortraitEnter = "Rival portrait enter";
inline constexpr std::string_view kFace = "shadowFace";

// The rival's crazy form (a Sparrow atlas in kFolder), shown six times
// enlarged in the middle of the screen during the pixel week's intro.
inline constexpr std::string_view kCrazyForm = "shadowCrazy";
inline constexpr std::string_view kCrazyFormPrefix = "Shadow Crazy Burst";

}  // namespace pixelweek
