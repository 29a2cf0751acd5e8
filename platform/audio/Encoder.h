#pragma once
// Encoders for the sound formats we read: content tools synthesize the
// game's own sounds with them, and tests and benchmarks make their inputs.

#include <cstdint>
#include <vector>

#include "platform/audio/Decoder.h"

namespace platform::audio {

// 16-bit PCM WAVE file; an INFO list with the title and artist when given.
std::vector<uint8_t> encodeWave(const PcmData& pcm, const Tags& tags = {});
// Ogg Vorbis at a VBR quality from -0.1 to 1.0; TITLE and ARTIST comments
// when given. Empty (with a diagnostic) when the encoder refuses the layout.
// Streams chained into one file need serial numbers of their own.
std::vector<uint8_t> encodeVorbis(const PcmData& pcm, float quality = 0.4f, const Tags& tags = {},
                                  int serial = 0x42540001);

}  // namespace platform::audio
