#pragma once
// The HUD area's makers, one per family of pictures; each writes its files
// through `out` and records its own failures there.

#include <cstdint>
#include <string_view>

#include "platform/BitmapData.h"
#include "runtime/Object.h"
#include "tools/content/kit/Content.h"

namespace hud {

// The letter-sprite atlas "alphabet": every character in the bold and the
// normal style, each a short wobble.
void makeAlphabet(kit::Content& out);
// The option check box "checkboxanim".
void makeCheckbox(kit::Content& out);
// Health and time bar frames, the countdown words, rating words, combo
// digits and the combo label, in every place the game looks for them.
void makeSongPieces(kit::Content& out);
// The platform-look HUD sets, their pause menus and game-over panel.
void makePlatformLook(kit::Content& out);
// Achievement badges and the locked badge.
void makeAchievements(kit::Content& out);
// The dialogue speech bubble, the chat bubble and the loading-card box.
void makeBubbles(kit::Content& out);
}  // namespace hud
