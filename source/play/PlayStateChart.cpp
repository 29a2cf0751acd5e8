// The chart the next song screen plays and the scale of pixel-art sprites:
// the song screen's two statics that its overlays (the pixel dialogue box)
// read without the screen. They live apart from the screen's own code so
// that the readers' sanitizer build, which links the dialogue boxes but not
// the screen, has them.

#include "source/play/PlayState.h"

std::optional<ChartData> PlayState::SONG;
double PlayState::daPixelZoom = 6;
