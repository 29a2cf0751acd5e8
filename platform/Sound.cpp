#include "platform/Sound.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <new>
#include <optional>

#include "platform/audio/Mixer.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Trace.h"

namespace platform {

namespace {

// Data held together with its share of the budget: the share goes back when
// the last holder lets the data go.
template <class T>
std::shared_ptr<const T> holding(T value, MemoryCharge charge) {
  struct Held {
    T value;
    MemoryCharge charge;
  };
  auto held = std::make_shared<Held>(Held{std::move(value), std::move(charge)});
  return std::shared_ptr<const T>(held, &held->value);
}

// What the samples of `frames` frames decoded whole take, with the chunk of
// room the decoder keeps past them.
size_t decodedBytes(int64_t frames, int channels) {
  return (size_t(std::max<int64_t>(frames, 0)) + audio::kDecodeChunkFrames) * size_t(channels) * sizeof(int16_t);
}

// Room for what `decodedBytes` charges, so that the decode never grows its
// buffer past it; false when there is no memory for it.
bool reserveDecoded(audio::PcmData& pcm, int64_t frames, int channels) {
  try {
    pcm.samples.reserve(decodedBytes(frames, channels) / sizeof(int16_t));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::string what(std::string_view name) { return "the sound \"" + std::string(name) + "\""; }

void traceTooLarge(std::string_view name, uint64_t bound, const char* as, const char* how) {
  BT_TRACE("Sound: \"" + std::string(name) + "\" is larger than the " + std::to_string(bound >> 20) + " MiB a sound may " +
           as + "; it " + how);
}

void traceTooLarge(std::string_view name, const char* how) { traceTooLarge(name, Sound::kMaxEncodedBytes, "hold", how); }

// The files streaming sounds hold open.
std::atomic<int> gStreamedFiles{0};

// A file a sound streams from: the descriptor opened and checked when the
// sound was made, read at each decoder's own offset, with the share of the
// budget and the place among the open files the sound holds for it; closed
// when the last holder (the sound, a channel playing it) lets it go.
class StreamedFile final : public audio::ByteSource {
 public:
  explicit StreamedFile(ReadableFile file) : file_(std::move(file)) {}
  ~StreamedFile() override {
    if (counted_) gStreamedFiles.fetch_sub(1);
  }
  uint64_t size() const override { return file_.size(); }
  size_t readAt(uint64_t offset, void* into, size_t n) const override {
    std::optional<size_t> got = file_.readAt(offset, into, n);
    return got ? *got : 0;  // a file that cannot be read any more ends here
  }
  // Takes a place among the open files and the sound's share for keeping
  // this one open; false, with one line, when either is refused.
  bool hold(MemoryUse use, std::string_view name) {
    int open = gStreamedFiles.load();
    do {
      if (open >= Sound::kMaxStreamedFiles) {
        BT_TRACE("Sound: " + std::to_string(Sound::kMaxStreamedFiles) + " sounds stream from files already; \"" +
                 std::string(name) + "\" is not opened and stays silent");
        return false;
      }
    } while (!gStreamedFiles.compare_exchange_weak(open, open + 1));
    counted_ = true;
    return charge_.take(use, Sound::kStreamedSoundBytes, what(name) + " streaming from its file (it stays silent)");
  }

 private:
  ReadableFile file_;
  MemoryCharge charge_;
  bool counted_ = false;
};

// A channel's decoder holding the share of the budget its state takes.
class ChargedDecoder final : public audio::Decoder {
 public:
  ChargedDecoder(std::unique_ptr<audio::Decoder> inner, MemoryCharge charge)
      : inner_(std::move(inner)), charge_(std::move(charge)) {
    channels_ = inner_->channels();
    rate_ = inner_->rate();
    frames_ = inner_->frames();
  }
  bool seek(int64_t frame) override { return inner_->seek(frame); }
  int read(int16_t* out, int maxFrames) override { return inner_->read(out, maxFrames); }

 private:
  std::unique_ptr<audio::Decoder> inner_;
  MemoryCharge charge_;
};

}  // namespace

Sound::Sound() : id3_(make<ID3Info>()) {}
Sound::~Sound() = default;

MemoryUse Sound::defaultUse() {
  return MemoryBudget::contentMaking() ? MemoryUse::ContentSounds : MemoryUse::Sounds;
}

audio::SharedBytes Sound::keep(std::vector<uint8_t> bytes, std::string_view name) const {
  if (bytes.size() > kMaxEncodedBytes) {
    traceTooLarge(name, "stays silent");
    return nullptr;
  }
  MemoryCharge charge;
  if (!charge.take(use_, bytes.size(), what(name) + " (it stays silent)")) return nullptr;
  return holding(std::move(bytes), std::move(charge));
}

Ref<Sound> Sound::fromFile(const std::string& path, MemoryUse use) {
  Ref<Sound> s = make<Sound>();
  s->origin_ = path;
  s->use_ = use;
  s->setFile(path, false);
  return s;
}

Ref<Sound> Sound::fromBytes(std::vector<uint8_t> bytes, std::string_view name, MemoryUse use) {
  Ref<Sound> s = make<Sound>();
  s->origin_ = std::string(name);
  s->use_ = use;
  if (audio::SharedBytes kept = s->keep(std::move(bytes), name)) s->setData(std::move(kept), name, false);
  return s;
}

Ref<Sound> Sound::fromPcm(audio::PcmData pcm, MemoryUse use) {
  Ref<Sound> s = make<Sound>();
  s->origin_ = "pcm";
  s->use_ = use;
  if (pcm.channels < 1 || pcm.channels > 2 || pcm.frames() == 0 || !audio::lengthAllowed(pcm.frames(), pcm.rate)) {
    BT_TRACE("Sound: PCM without frames or with an unsupported layout; the sound has no data");
    return s;
  }
  MemoryCharge charge;
  if (!charge.take(use, pcm.samples.size() * sizeof(int16_t), what(s->origin_) + " (it stays silent)")) return s;
  s->channels_ = pcm.channels;
  s->rate_ = pcm.rate;
  s->frames_ = pcm.frames();
  s->pcm_ = holding(std::move(pcm), std::move(charge));
  return s;
}

void Sound::loadCompressedDataFromByteArray(const uint8_t* data, size_t size) {
  clear();
  origin_ = "byte array";
  use_ = defaultUse();
  if (size > kMaxEncodedBytes) {  // refused before the bytes are copied
    traceTooLarge(origin_, "stays silent");
    return;
  }
  if (audio::SharedBytes kept = keep(std::vector<uint8_t>(data, data + size), origin_))
    setData(std::move(kept), origin_, false);
}

void Sound::load(const std::string& url, MemoryUse use) {
  clear();
  origin_ = url;
  use_ = use;
  if (!setFile(url, true)) {
    audio::Mixer::post(this, IO_ERROR);
    return;
  }
  if (!id3_->songName.empty() || !id3_->artist.empty()) audio::Mixer::post(this, ID3);
  audio::Mixer::post(this, Event::COMPLETE);
}

void Sound::loadStreamed(std::vector<uint8_t> bytes, std::string_view name, MemoryUse use) {
  clear();
  origin_ = std::string(name);
  use_ = use;
  audio::SharedBytes kept = keep(std::move(bytes), name);
  if (!kept || !setData(std::move(kept), name, true)) {
    audio::Mixer::post(this, IO_ERROR);
    return;
  }
  if (!id3_->songName.empty() || !id3_->artist.empty()) audio::Mixer::post(this, ID3);
  audio::Mixer::post(this, Event::COMPLETE);
}

void Sound::close() { clear(); }

int Sound::streamedFiles() { return gStreamedFiles.load(); }

void Sound::clear() {
  pcm_.reset();
  stream_.reset();
  frames_ = 0;
  rate_ = 0;
  channels_ = 0;
  id3_ = make<ID3Info>();
}

std::unique_ptr<audio::Decoder> Sound::readHeader(const audio::SharedSource& source, std::string_view name) {
  std::string error;
  audio::Tags tags;
  auto decoder = audio::openDecoder(source, error, &tags);
  if (!decoder) {
    BT_TRACE("Sound: cannot decode \"" + std::string(name) + "\": " + error + "; the sound has no data");
    return nullptr;
  }
  if (decoder->frames() <= 0) {
    BT_TRACE("Sound: \"" + std::string(name) + "\" holds no audio; the sound has no data");
    return nullptr;
  }
  auto& id = *id3_;
  id.songName = tags.title;
  id.artist = tags.artist;
  id.album = tags.album;
  id.comment = tags.comment;
  id.genre = tags.genre;
  id.track = tags.track;
  id.year = tags.year;
  channels_ = decoder->channels();
  rate_ = decoder->rate();
  frames_ = decoder->frames();
  return decoder;
}

bool Sound::isLong() const {
  return double(frames_) > kDecodeWholeSeconds * rate_ || frames_ * channels_ > kDecodeWholeSamples;
}

bool Sound::setData(audio::SharedBytes bytes, std::string_view name, bool forceStream) {
  audio::SharedSource source = audio::memorySource(std::move(bytes));
  auto decoder = readHeader(source, name);
  if (!decoder) return false;
  if (forceStream || isLong()) {
    stream_ = std::move(source);
    return true;
  }
  return decodeWhole(*decoder, name);
}

bool Sound::setFile(const std::string& path, bool forceStream) {
  FileProblem problem;
  auto file = FileSystem::openForReading(path, ReadOptions{size_t(kMaxStreamedBytes), true}, &problem);
  if (!file) {
    if (problem.code == EFBIG)
      traceTooLarge(path, kMaxStreamedBytes, "stream", "is not read and stays silent");
    else
      BT_TRACE("Sound: cannot read \"" + path + "\" (" + problem.cause + "); the sound has no data");
    return false;
  }
  auto source = std::make_shared<StreamedFile>(std::move(*file));
  if (source->size() > kMaxStreamedVorbisBytes && audio::sniffFormat(*source) == audio::SoundFormat::Vorbis) {
    traceTooLarge(path, kMaxStreamedVorbisBytes, "stream as Ogg Vorbis", "is not read and stays silent");
    return false;
  }
  auto decoder = readHeader(source, path);
  if (!decoder) return false;
  if (forceStream || isLong()) {
    decoder.reset();
    if (!source->hold(use_, path)) {
      frames_ = 0;
      return false;
    }
    stream_ = std::move(source);
    return true;
  }
  if (source->size() > kMaxEncodedBytes) {  // short by its header, and a file no short sound needs
    traceTooLarge(path, "is not read and stays silent");
    frames_ = 0;
    return false;
  }
  return decodeWhole(*decoder, path);
}

bool Sound::decodeWhole(audio::Decoder& decoder, std::string_view name) {
  // Decoded whole, no further than its header claims, once the budget has
  // room for the samples.
  std::string error;
  MemoryCharge charge;
  if (!charge.take(use_, decodedBytes(frames_, channels_), what(name) + " (it stays silent)")) {
    frames_ = 0;
    return false;
  }
  audio::PcmData pcm;
  if (!reserveDecoded(pcm, frames_, channels_)) {
    BT_TRACE("Sound: not enough memory to decode " + what(name) + "; it stays silent");
    frames_ = 0;
    return false;
  }
  if (!audio::decodeAll(decoder, pcm, error, (frames_ + audio::kDecodeChunkFrames) * channels_)) {
    BT_TRACE("Sound: \"" + std::string(name) + "\": " + error);
    if (pcm.frames() == 0) {
      frames_ = 0;
      return false;
    }
  }
  frames_ = pcm.frames();
  pcm_ = holding(std::move(pcm), std::move(charge));
  return true;
}

int Sound::length() const { return int(std::floor(lengthExact())); }

double Sound::lengthExact() const { return hasData() && rate_ > 0 ? double(frames_) * 1000.0 / rate_ : 0; }

audio::SharedPcm Sound::decodePcm() const {
  if (pcm_) return pcm_;
  if (!stream_) return std::make_shared<audio::PcmData>();
  std::string error;
  auto decoder = audio::openDecoder(stream_, error);
  MemoryCharge charge;
  if (!decoder || !charge.take(use_, decodedBytes(decoder->frames(), decoder->channels()), what(origin_) + " decoded whole"))
    return std::make_shared<audio::PcmData>();
  audio::PcmData pcm;
  if (!reserveDecoded(pcm, decoder->frames(), decoder->channels())) {
    BT_TRACE("Sound: not enough memory to decode " + what(origin_) + " whole");
    return std::make_shared<audio::PcmData>();
  }
  if (!audio::decodeAll(*decoder, pcm, error, (decoder->frames() + audio::kDecodeChunkFrames) * decoder->channels()))
    BT_TRACE("Sound: \"" + origin_ + "\": " + error);
  return holding(std::move(pcm), std::move(charge));
}

Ref<SoundChannel> Sound::play(double startTime, int loops, const Ref<SoundTransform>& transform) {
  std::unique_ptr<audio::Decoder> decoder;
  if (pcm_) {
    decoder = audio::openPcmDecoder(pcm_);
  } else if (stream_) {
    // A channel decoding as it plays keeps a decoder's state: some 200 KB
    // for Ogg Vorbis, a block of the file's bytes for WAVE.
    MemoryCharge charge;
    if (!charge.take(use_, kStreamChannelBytes, what(origin_) + " playing as it decodes")) return nullptr;
    std::string error;
    decoder = audio::openDecoder(stream_, error);
    if (!decoder) BT_TRACE("Sound: cannot decode \"" + origin_ + "\": " + error);
    if (decoder) decoder = std::make_unique<ChargedDecoder>(std::move(decoder), std::move(charge));
  }
  if (!decoder) return nullptr;
  return SoundChannel::start(this, std::move(decoder), startTime, loops, transform.get());
}

}  // namespace platform
