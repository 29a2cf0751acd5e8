// Sound files (songs, sounds of the game and of mods), read as the sound
// objects read them: a file that cannot be decoded gives no decoder and an
// error, never a crash or an allocation of the size a header claims; a
// decoder opened has a playable layout (one or two channels, a positive
// rate), decodes whole, and streams (seek into it, read, seek back) as music
// does. Ogg pages get their checksums made right first (see Framing.h).
// Built twice: for WAVE (BT_FUZZ_SOUND_WAVE) and for Ogg Vorbis
// (BT_FUZZ_SOUND_VORBIS), each skipping inputs of the other format.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Decoder.h"
#include "tests/fuzz/Fuzz.h"
#include "tools/Framing.h"

using namespace platform::audio;

namespace {
#if defined(BT_FUZZ_SOUND_WAVE)
constexpr SoundFormat kFormat = SoundFormat::Wave;
#elif defined(BT_FUZZ_SOUND_VORBIS)
constexpr SoundFormat kFormat = SoundFormat::Vorbis;
#else
#error "define BT_FUZZ_SOUND_WAVE or BT_FUZZ_SOUND_VORBIS"
#endif

void checkLayout(const Decoder& d) {
  fuzz::check(d.channels() == 1 || d.channels() == 2, "an opened sound has one or two channels");
  fuzz::check(d.rate() > 0, "an opened sound has a positive rate");
  fuzz::check(d.frames() >= 0, "an opened sound has no negative length");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  if (sniffFormat(data, size) != kFormat) return 0;
  auto owned = std::make_shared<std::vector<uint8_t>>(data, data + size);
  if (kFormat == SoundFormat::Vorbis) framing::fixOggCrcs(owned->data(), owned->size());
  const SharedBytes bytes = owned;

  // Whole, as a short sound loads.
  std::string error;
  Tags tags;
  std::unique_ptr<Decoder> whole = openDecoder(bytes, error, &tags);
  if (!whole) {
    fuzz::check(!error.empty(), "a refused sound says why");
    return 0;
  }
  checkLayout(*whole);
  PcmData pcm;
  (void)decodeAll(*whole, pcm, error);
  fuzz::check(pcm.channels == whole->channels() && pcm.samples.size() % size_t(pcm.channels) == 0,
              "decoded samples come in whole frames");

  // Streamed, as music plays: into the middle, to the end, back to the start.
  std::unique_ptr<Decoder> stream = openDecoder(bytes, error);
  fuzz::check(stream != nullptr, "a sound that opened once opens again");
  checkLayout(*stream);
  std::vector<int16_t> buffer(1024 * size_t(stream->channels()));
  const int64_t frames = stream->frames();
  for (const int64_t at : {frames / 2, frames, int64_t(0)}) {
    (void)stream->seek(at);
    for (int i = 0; i < 4; ++i) {
      const int n = stream->read(buffer.data(), 1024);
      fuzz::check(n >= 0 && n <= 1024, "a read returns at most the frames asked for");
      if (n == 0) break;
    }
  }
  return 0;
}
