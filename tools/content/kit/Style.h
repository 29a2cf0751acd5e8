#pragma once
// The house style every picture of the game's content is drawn in: flat
// colour shapes with one shade step, clean dark-ink outlines, and a limited
// palette. Art may mix two palette colours for a shade, but adds no colour of
// its own beyond these families.

#include <cstdint>

namespace kit::style {

// Outline: one ink colour everywhere; widths are at 1× picture scale.
constexpr uint32_t kInk = 0x1D1A2F;
constexpr double kOutlineCharacter = 4.0;  // characters and large props
constexpr double kOutlineProp = 3.0;       // stage props, menu art
constexpr double kOutlineSmall = 2.0;      // icons, small UI

// Neutrals.
constexpr uint32_t kPaper = 0xF6F1E7, kPaperShade = 0xD8D0C2;
constexpr uint32_t kStone = 0x8C8FA3, kStoneShade = 0x5E6178;
constexpr uint32_t kNight = 0x23263A, kNightLight = 0x3A4060, kDusk = 0x5C6A8A;
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// The four directions (left, down, up, right), as notes, receptors and
// splashes show them.
constexpr uint32_t kLeft = 0x9B4FD1, kDown = 0x2FB7E8, kUp = 0x3FCF6B, kRight = 0xE8474C;
constexpr uint32_t kLeftShade = 0x6A2F99, kDownShade = 0x1A7FA6, kUpShade = 0x23924A, kRightShade = 0xA82A30;

// Warm accents (lamps, fire, highlights) and skin.
constexpr uint32_t kGold = 0xF2B134, kGoldShade = 0xC4861C;
constexpr uint32_t kEmber = 0xE07A2E, kEmberShade = 0xA9521A;
constexpr uint32_t kSkin = 0xF2C9A0, kSkinShade = 0xD9A27E;
constexpr uint32_t kBlush = 0xF08A8A;

// Cast colours (hair and clothing families).
constexpr uint32_t kPlayerBlue = 0x2F5DA8, kPlayerBlueShade = 0x1F3F78;  // the player's cap and shirt
constexpr uint32_t kCompanionRed = 0xD63A4A, kCompanionRedShade = 0x962634;
constexpr uint32_t kRivalPurple = 0x6B3FA0, kRivalPurpleShade = 0x47296E;
constexpr uint32_t kTeal = 0x2A9D8F, kTealShade = 0x1C6B62;
constexpr uint32_t kMoss = 0x6A8D3A, kMossShade = 0x46602A;

}  // namespace kit::style
