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
// A picture of `width` × `height` 0xRRGGBB words (both even) as BT.601
// studio-range planes: luma at full size, the two chroma planes at half
// size each way (each the mean of a 2 × 2 block).
void toYCbCr(const std::vector<uint32_t>& rgb, int width, int height, std::vector<uint8_t>& y,
             std::vector<uint8_t>& cb, std::vector<uint8_t>& cr);
// A whole-size frame at half the size each way, each pixel the mean of a
// 2 × 2 block.
void halve(const std::vector<uint32_t>& rgb, std::vector<uint32_t>& half);
// The progress bar's height and colour, for the tests that read frames back.
constexpr int kBarHeight = 24;
constexpr uint32_t kBarColour = 0xF0C040;

// The film's sound: a lantern chord that swells and fades, kFrames / kFps
// seconds long.
kit::synth::Stereo score();

// Both streams in one Ogg file.
std::vector<uint8_t> encode(const kit::synth::Stereo& sound);

// The same film's pictures at half the size, H.264 in MP4 without sound:
// the form a mod ships its cut-scenes in, for the tests that play one.
// Encoded on one thread with bit-exact settings, so the bytes depend only
// on the encoder libraries' versions.
std::vector<uint8_t> encodeMp4();

}  // namespace film
