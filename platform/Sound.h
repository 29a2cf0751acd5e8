#pragma once
// A sound: encoded data (Ogg Vorbis or WAVE) ready to play on channels.
//
// Short sounds are decoded whole once and every channel reads the same PCM;
// longer ones (music, song tracks, a long WAVE file) are decoded by each
// channel as it plays, from the encoded bytes a sound made from bytes keeps,
// or from its file, which a sound made from a file keeps open instead of
// reading it: making it reads the header only, however large the file. A
// sound that could not be read or decoded has no data: `length` is 0 and
// `play` returns null; the failure is traced in one line.
//
// What a sound holds is taken from the memory budget before it is read or
// decoded, from the share the sound is made for (`MemoryUse::Sounds` for the
// game's own, `ContentSounds` for a mod's): encoded bytes kept by their size,
// the samples decoded whole by the length the header claims, a file kept
// open by what it holds for it (`kStreamedSoundBytes`). Bytes past
// `kMaxEncodedBytes`, a file decoded whole past it, a file streamed past
// `kMaxStreamedBytes` (`kMaxStreamedVorbisBytes` for Ogg Vorbis, whose
// opening may look through all of it), a file streamed when
// `kMaxStreamedFiles` are open already, or one the budget has no room for,
// is refused without being read. The share goes back (and the file is
// closed) when the last holder of the data (the sound, a channel playing it,
// a caller of `decodePcm`) lets it go; a channel decoding as it plays holds
// the state of its decoder the same way. A file cut short while it streams
// ends where it now ends.
//
// Events, all on the main thread through the mixer's pump: after `load`,
// "id3" (when the file carries tags) then "complete", or "ioError" when the
// file cannot be read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EventDispatcher.h"
#include "platform/ID3Info.h"
#include "platform/MemoryBudget.h"
#include "platform/SoundChannel.h"
#include "platform/SoundTransform.h"
#include "platform/audio/Decoder.h"

namespace platform {

class Sound : public EventDispatcher {
 public:
  static constexpr const char* ID3 = "id3";
  static constexpr const char* IO_ERROR = "ioError";
  // Sounds up to this many seconds long are decoded whole, when they hold no
  // more samples than `kDecodeWholeSamples` (12 s of 48 kHz stereo).
  static constexpr double kDecodeWholeSeconds = 12.0;
  static constexpr int64_t kDecodeWholeSamples = int64_t(12) * 48000 * 2;
  // The most encoded bytes one sound may keep in memory or decode whole
  // from its file: most of an hour of Ogg Vorbis, far more than a short
  // sound takes; reading that much is one call of some 50 ms.
  static constexpr size_t kMaxEncodedBytes = size_t(48) << 20;
  // The largest file a sound streams from: all a WAVE file can hold (its
  // sizes are 32-bit), six hours and more of CD-quality sound.
  static constexpr uint64_t kMaxStreamedBytes = uint64_t(4) << 30;
  // The largest Ogg Vorbis file a sound streams from, some two hours at
  // 160 kbit/s: opening one may look through the whole file for its
  // streams, which stays a short call up to here.
  static constexpr uint64_t kMaxStreamedVorbisBytes = uint64_t(128) << 20;
  // The most files streaming sounds keep open at once, so that content
  // precaching long sounds never uses up the process's descriptors.
  static constexpr int kMaxStreamedFiles = 64;
  // What a sound streaming from its file is charged for it: the open file,
  // its name and the header read.
  static constexpr size_t kStreamedSoundBytes = size_t(16) << 10;
  // What a channel decoding as it plays is charged for its decoder's state
  // (an Ogg Vorbis decoder's, a WAVE file's block read), which it holds
  // until it goes.
  static constexpr size_t kStreamChannelBytes = size_t(256) << 10;

  Sound();
  ~Sound() override;

  // The share a sound made now is taken from when its maker names none:
  // content's while a script runs or content makes (`MemoryBudget::contentMaking`).
  static MemoryUse defaultUse();

  // Decodes a file; a missing, unreadable or refused file gives a sound
  // without data. `use` is the share of the budget it is taken from.
  static Ref<Sound> fromFile(const std::string& path, MemoryUse use = defaultUse());
  // Decodes encoded bytes; `name` only labels diagnostics.
  static Ref<Sound> fromBytes(std::vector<uint8_t> bytes, std::string_view name = "bytes",
                              MemoryUse use = defaultUse());
  // A sound over PCM already decoded (16-bit interleaved, 1 or 2 channels).
  static Ref<Sound> fromPcm(audio::PcmData pcm, MemoryUse use = defaultUse());

  // Replaces the data with the decoded bytes (kept whole or streamed by length).
  void loadCompressedDataFromByteArray(const uint8_t* data, size_t size);
  // Opens a file for streaming (kept open, decoded as it plays, whatever its
  // length); "complete" (or "ioError") follows on the pump.
  void load(const std::string& url, MemoryUse use = defaultUse());
  // As `load`, over encoded bytes already read; `name` labels diagnostics.
  void loadStreamed(std::vector<uint8_t> bytes, std::string_view name, MemoryUse use = defaultUse());
  // Drops the data; channels already playing go on.
  void close();

  // Starts a channel at `startTime` ms, playing `loops` more times from there.
  // Null when the sound has no data or no channel can be opened.
  Ref<SoundChannel> play(double startTime = 0, int loops = 0, const Ref<SoundTransform>& transform = nullptr);

  bool hasData() const { return pcm_ || stream_; }
  // Length in whole milliseconds (0 without data).
  int length() const;
  // Exact length in milliseconds.
  double lengthExact() const;
  int64_t frames() const { return frames_; }
  int sampleRate() const { return rate_; }
  int channels() const { return channels_; }
  bool streamed() const { return stream_ != nullptr; }
  // Whole PCM, decoding a streamed sound on request (empty without data, or
  // with one line when the budget has no room for it).
  audio::SharedPcm decodePcm() const;
  MemoryUse memoryUse() const { return use_; }
  // The files streaming sounds hold open now.
  static int streamedFiles();

  Ref<ID3Info> id3() const { return id3_; }
  // Where the data came from (file path or label), for diagnostics.
  const std::string& origin() const { return origin_; }

 private:
  // Reads the header of bytes kept and keeps them, decoded whole or streamed.
  bool setData(audio::SharedBytes bytes, std::string_view name, bool forceStream);
  // Reads the header of a file and decodes it whole, or keeps it open to
  // stream when it is long or `forceStream` asks.
  bool setFile(const std::string& path, bool forceStream);
  // The decoder over a source, its header read into this sound; null, with
  // one line, when it holds no sound.
  std::unique_ptr<audio::Decoder> readHeader(const audio::SharedSource& source, std::string_view name);
  // Whether the header read says the sound is too long to decode whole.
  bool isLong() const;
  bool decodeWhole(audio::Decoder& decoder, std::string_view name);
  // Bytes already read with their share of the budget; null, with one line,
  // when refused.
  audio::SharedBytes keep(std::vector<uint8_t> bytes, std::string_view name) const;
  void clear();

  audio::SharedPcm pcm_;
  audio::SharedSource stream_;
  int64_t frames_ = 0;
  int rate_ = 0;
  int channels_ = 0;
  Ref<ID3Info> id3_;
  std::string origin_;
  MemoryUse use_ = MemoryUse::Sounds;
};

}  // namespace platform
