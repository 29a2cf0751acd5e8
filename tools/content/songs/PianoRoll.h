#pragma once
// A picture of a song's score for the preview folder: time runs left to
// right, pitch upwards; sung notes in their direction's colour (the
// opponent's in the shade, the player's bright), the band in stone, drum
// hits as ticks along the bottom, and each section's backdrop tinted for the
// singer the camera follows.

#include "platform/BitmapData.h"
#include "tools/content/kit/Compose.h"

namespace songs {

Ref<platform::BitmapData> pianoRoll(const kit::compose::SongScore& composed);

}  // namespace songs
