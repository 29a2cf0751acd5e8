#pragma once
// Decoders turn encoded sound data (Ogg Vorbis, RIFF WAVE) into 16-bit
// interleaved PCM. A decoder reads forward from a cursor that can be moved to
// any frame; channels use one each, so several can play one sound at once.
// Each decodes as it reads: a WAVE file's samples are converted where they
// lie in its bytes, an Ogg Vorbis stream a chunk at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

// Title and artist read from a file's tags (Vorbis comments, WAV INFO list).
struct Tags {
  std::string title;
  std::string artist;
  std::string album;
  std::string comment;
  std::string genre;
  std::string track;
  std::string year;
};

// Sound data decoded whole: 16-bit signed samples, interleaved.
struct PcmData {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;
  int64_t frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
};

// The highest sample rate we read; headers claiming more are refused.
constexpr int kMaxSampleRate = 384000;
// The lowest rate of an Ogg Vorbis stream we read. Later streams of a chained
// file are resampled to the first one's rate, so a low rate multiplies the
// frames a few bytes decode to; no encoder writes Vorbis below this.
constexpr int kMinVorbisRate = 8000;
// The most samples (all channels) a whole decode keeps: 256 MiB of them, some
// 25 minutes of 44.1 kHz stereo. Longer data is cut there.
constexpr int64_t kMaxDecodedSamples = int64_t(1) << 27;

// Whether a sound of `frames` frames at `rate` Hz is one we accept: a rate
// from 1 to kMaxSampleRate and a length in milliseconds that fits an int.
bool lengthAllowed(int64_t frames, int64_t rate);

enum class SoundFormat { Unknown, Vorbis, Wave };

// Guesses the format from the first bytes.
SoundFormat sniffFormat(const uint8_t* data, size_t size);

class Decoder {
 public:
  virtual ~Decoder() = default;
  int channels() const { return channels_; }
  int rate() const { return rate_; }
  // Total number of frames (one sample per channel).
  int64_t frames() const { return frames_; }
  // Moves the cursor; a frame past the end moves it to the end.
  virtual bool seek(int64_t frame) = 0;
  // Reads up to `maxFrames` frames into `out` (channels() samples each).
  // Returns the number read, 0 at the end; a decoding error ends the stream
  // (with a trace) and reads as the end.
  virtual int read(int16_t* out, int maxFrames) = 0;

 protected:
  int channels_ = 0;
  int rate_ = 0;
  int64_t frames_ = 0;
};

// Encoded bytes shared by every decoder that reads them.
using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;
using SharedPcm = std::shared_ptr<const PcmData>;

// Encoded data read a part at a time from where it lies, by any number of
// decoders at once (each read names its offset; nothing is shared between
// reads).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Its size when it was opened.
  virtual uint64_t size() const = 0;
  // Up to `n` bytes from `offset` into `into`: how many were read. Fewer at
  // the end, and fewer (or none) where the data ends earlier than it did
  // (a file cut short meanwhile) or cannot be read: a decoder reads that as
  // the end of its data.
  virtual size_t readAt(uint64_t offset, void* into, size_t n) const = 0;
};
using SharedSource = std::shared_ptr<const ByteSource>;

// A source over bytes in memory.
SharedSource memorySource(SharedBytes bytes);

// The format of a source, from its first bytes.
SoundFormat sniffFormat(const ByteSource& source);

// The most a decoder reading from a source keeps of its data at a time.
constexpr size_t kSourceReadBytes = size_t(64) << 10;

// Opens a decoder over encoded bytes; null (and `error` set) when the data is
// neither Ogg Vorbis nor a WAVE file we can read, or its header claims a rate
// or length outside `lengthAllowed`. `tags` receives the file's tags when
// given. A chained Ogg Vorbis file (several streams one after the other)
// plays every link in the layout and rate of the first: channels are
// duplicated or mixed down and other rates resampled. Every link needs a rate
// from kMinVorbisRate to kMaxSampleRate. Never throws; running
// out of memory is an error like any other.
// Only the header is read here; the rest as the decoder reads.
std::unique_ptr<Decoder> openDecoder(const SharedSource& source, std::string& error, Tags* tags = nullptr);
std::unique_ptr<Decoder> openDecoder(const SharedBytes& bytes, std::string& error, Tags* tags = nullptr);
// A decoder over PCM already in memory.
std::unique_ptr<Decoder> openPcmDecoder(const SharedPcm& pcm);

// The frames `decodeAll` reads at a time; its buffer keeps room for one such
// chunk past what it has decoded.
constexpr int kDecodeChunkFrames = 4096;

// Decodes a whole stream. A decoding error in the middle keeps what came
// before it and sets `error`. The length a header claims only sizes the first
// allocation, within a bound; the buffer grows with the data actually decoded.
// Past `maxSamples` samples the decode stops, keeps what it has and sets `error`.
bool decodeAll(Decoder& decoder, PcmData& out, std::string& error, int64_t maxSamples = kMaxDecodedSamples);

}  // namespace platform::audio
