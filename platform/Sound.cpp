#include "platform/Sound.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>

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

void traceTooLarge(std::string_view name, const char* how) {
  BT_TRACE("Sound: \"" + std::string(name) + "\" is larger than the " + std::to_string(Sound::kMaxEncodedBytes >> 20) +
           " MiB a sound may hold; it " + how);
}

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

audio::SharedBytes Sound::readFile(const std::string& path) const {
  FileProblem problem;
  auto file = FileSystem::openForReading(path, ReadOptions{kMaxEncodedBytes, true}, &problem);
  if (!file) {
    if (problem.code == EFBIG)
      traceTooLarge(path, "is not read and stays silent");
    else
      BT_TRACE("Sound: cannot read \"" + path + "\" (" + problem.cause + "); the sound has no data");
    return nullptr;
  }
  MemoryCharge charge;
  if (!charge.take(use_, size_t(file->size()), what(path) + " (it stays silent)")) return nullptr;
  auto bytes = file->readAll(&problem);
  if (!bytes) {
    BT_TRACE("Sound: cannot read \"" + path + "\" (" + problem.cause + "); the sound has no data");
    return nullptr;
  }
  return holding(std::move(*bytes), std::move(charge));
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
  if (audio::SharedBytes bytes = s->readFile(path)) s->setData(std::move(bytes), path, false);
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
  audio::SharedBytes bytes = readFile(url);
  if (!bytes || !setData(std::move(bytes), url, true)) {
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

void Sound::clear() {
  pcm_.reset();
  stream_.reset();
  frames_ = 0;
  rate_ = 0;
  channels_ = 0;
  id3_ = make<ID3Info>();
}

bool Sound::setData(audio::SharedBytes bytes, std::string_view name, bool forceStream) {
  std::string error;
  audio::Tags tags;
  auto decoder = audio::openDecoder(bytes, error, &tags);
  if (!decoder) {
    BT_TRACE("Sound: cannot decode \"" + std::string(name) + "\": " + error + "; the sound has no data");
    return false;
  }
  if (decoder->frames() <= 0) {
    BT_TRACE("Sound: \"" + std::string(name) + "\" holds no audio; the sound has no data");
    return false;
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
  if (forceStream || double(frames_) > kDecodeWholeSeconds * rate_ || frames_ * channels_ > kDecodeWholeSamples) {
    stream_ = std::move(bytes);
    return true;
  }
  // Short: decoded whole, no further than its header claims, once the
  // budget has room for the samples.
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
  if (!audio::decodeAll(*decoder, pcm, error, (frames_ + audio::kDecodeChunkFrames) * channels_)) {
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
    // A channel decoding Ogg Vorbis as it plays keeps a decoder's state
    // (some 200 KB); one of a WAVE file reads the bytes in place.
    MemoryCharge charge;
    const bool vorbis = audio::sniffFormat(stream_->data(), stream_->size()) == audio::SoundFormat::Vorbis;
    if (vorbis && !charge.take(use_, kStreamChannelBytes, what(origin_) + " playing as it decodes")) return nullptr;
    std::string error;
    decoder = audio::openDecoder(stream_, error);
    if (!decoder) BT_TRACE("Sound: cannot decode \"" + origin_ + "\": " + error);
    if (decoder && charge.bytes()) decoder = std::make_unique<ChargedDecoder>(std::move(decoder), std::move(charge));
  }
  if (!decoder) return nullptr;
  return SoundChannel::start(this, std::move(decoder), startTime, loops, transform.get());
}

}  // namespace platform
