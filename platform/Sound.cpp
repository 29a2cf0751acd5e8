#include "platform/Sound.h"

#include <cmath>

#include "platform/audio/Mixer.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Trace.h"

namespace platform {

Sound::Sound() : id3_(make<ID3Info>()) {}
Sound::~Sound() = default;

Ref<Sound> Sound::fromFile(const std::string& path) {
  Ref<Sound> s = make<Sound>();
  s->origin_ = path;
  auto bytes = FileSystem::readBytes(path);
  if (!bytes) {
    BT_TRACE("Sound: cannot read \"" + path + "\"; the sound has no data");
    return s;
  }
  s->setData(std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), path, false);
  return s;
}

Ref<Sound> Sound::fromBytes(std::vector<uint8_t> bytes, std::string_view name) {
  Ref<Sound> s = make<Sound>();
  s->origin_ = std::string(name);
  s->setData(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), name, false);
  return s;
}

Ref<Sound> Sound::fromPcm(audio::PcmData pcm) {
  Ref<Sound> s = make<Sound>();
  s->origin_ = "pcm";
  if (pcm.channels < 1 || pcm.channels > 2 || pcm.frames() == 0 || !audio::lengthAllowed(pcm.frames(), pcm.rate)) {
    BT_TRACE("Sound: PCM without frames or with an unsupported layout; the sound has no data");
    return s;
  }
  s->channels_ = pcm.channels;
  s->rate_ = pcm.rate;
  s->frames_ = pcm.frames();
  s->pcm_ = std::make_shared<const audio::PcmData>(std::move(pcm));
  return s;
}

void Sound::loadCompressedDataFromByteArray(const uint8_t* data, size_t size) {
  clear();
  origin_ = "byte array";
  setData(std::make_shared<const std::vector<uint8_t>>(data, data + size), origin_, false);
}

void Sound::load(const std::string& url) {
  auto bytes = FileSystem::readBytes(url);
  if (!bytes) {
    clear();
    origin_ = url;
    BT_TRACE("Sound: cannot read \"" + url + "\"");
    audio::Mixer::post(this, IO_ERROR);
    return;
  }
  loadStreamed(std::move(*bytes), url);
}

void Sound::loadStreamed(std::vector<uint8_t> bytes, std::string_view name) {
  clear();
  origin_ = std::string(name);
  if (!setData(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), name, true)) {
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
  bool wave = audio::sniffFormat(bytes->data(), bytes->size()) == audio::SoundFormat::Wave;
  if (!wave && (forceStream || double(frames_) > kDecodeWholeSeconds * rate_)) {
    stream_ = std::move(bytes);
    return true;
  }
  auto pcm = std::make_shared<audio::PcmData>();
  if (!audio::decodeAll(*decoder, *pcm, error)) {
    BT_TRACE("Sound: \"" + std::string(name) + "\": " + error);
    if (pcm->frames() == 0) {
      frames_ = 0;
      return false;
    }
  }
  frames_ = pcm->frames();
  pcm_ = std::move(pcm);
  return true;
}

int Sound::length() const { return int(std::floor(lengthExact())); }

double Sound::lengthExact() const { return hasData() && rate_ > 0 ? double(frames_) * 1000.0 / rate_ : 0; }

audio::SharedPcm Sound::decodePcm() const {
  if (pcm_) return pcm_;
  auto pcm = std::make_shared<audio::PcmData>();
  if (!stream_) return pcm;
  std::string error;
  auto decoder = audio::openDecoder(stream_, error);
  if (decoder && !audio::decodeAll(*decoder, *pcm, error)) BT_TRACE("Sound: \"" + origin_ + "\": " + error);
  return pcm;
}

Ref<SoundChannel> Sound::play(double startTime, int loops, const Ref<SoundTransform>& transform) {
  std::unique_ptr<audio::Decoder> decoder;
  if (pcm_) {
    decoder = audio::openPcmDecoder(pcm_);
  } else if (stream_) {
    std::string error;
    decoder = audio::openDecoder(stream_, error);
    if (!decoder) BT_TRACE("Sound: cannot decode \"" + origin_ + "\": " + error);
  }
  if (!decoder) return nullptr;
  return SoundChannel::start(this, std::move(decoder), startTime, loops, transform.get());
}

}  // namespace platform
