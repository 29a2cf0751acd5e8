#pragma once
// The story week's cut-scene, drawn frame by frame and scored, and its
// encoding as Ogg (Theora pictures, Vorbis sound). The same inputs give the
// same bytes: the streams' serial numbers are fixed and both encoders are
// deterministic.

#include <cstdint>
#include <vector>

#include "tools/content/kit/Synth.h"

namespace film {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFps = 24;
constexpr int kFrames = 72;  // three seconds
// The last frames hold the picture still, so that a player that shows the
// film's end a frame early shows the same picture.
constexpr int kHeld = 6;

// Frame `index` as 0xRRGGBB words, row by row from the top. The film: a
// night sky over a street whose lantern swings and brightens, with a bar
// along the bottom edge that fills left to right as the film runs (its
// right end at (index + 1) / (kFrames - kHeld) of the width, the whole
// width from there on).
void drawFrame(int index, std::vector<uint32_t>& rgb);
// The progress bar's height and colour, for the tests that read frames back.
constexpr int kBarHeight = 24;
constexpr uint32_t kBarColour = 0xF0C040;

// The film's sound: a lantern chord that swells and fades, kFrames / kFps
// seconds long.
kit::synth::Stereo score();

// Both streams in one Ogg file.
std::vector<uint8_t> encode(const kit::synth::Stereo& sound);

}  // namespace film
