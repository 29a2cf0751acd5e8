#include "platform/audio/Decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/Trace.h"

namespace platform::audio {

SoundFormat sniffFormat(const uint8_t* data, size_t size) {
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return SoundFormat::Vorbis;
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
    return SoundFormat::Wave;
  return SoundFormat::Unknown;
}

namespace {

// ---- PCM in memory -------------------------------------------------------

class PcmDecoder final : public Decoder {
 public:
  explicit PcmDecoder(SharedPcm pcm) : pcm_(std::move(pcm)) {
    channels_ = pcm_->channels;
    rate_ = pcm_->rate;
    frames_ = pcm_->frames();
  }
  bool seek(int64_t frame) override {
    cursor_ = std::clamp<int64_t>(frame, 0, frames_);
    return true;
  }
  int read(int16_t* out, int maxFrames) override {
    int64_t n = std::min<int64_t>(maxFrames, frames_ - cursor_);
    if (n <= 0) return 0;
    std::memcpy(out, pcm_->samples.data() + cursor_ * channels_, size_t(n * channels_) * sizeof(int16_t));
    cursor_ += n;
    return int(n);
  }

 private:
  SharedPcm pcm_;
  int64_t cursor_ = 0;
};

// ---- RIFF WAVE -----------------------------------------------------------

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

int16_t toInt16(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, p, 4);
      if (!(f == f)) f = 0;
      return int16_t(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    double d;
    std::memcpy(&d, p, 8);
    if (!(d == d)) d = 0;
    return int16_t(std::lround(std::clamp(d, -1.0, 1.0) * 32767.0));
  }
  switch (bits) {
    case 8: return int16_t((int(p[0]) - 128) << 8);
    case 16: return int16_t(le16(p));
    case 24: return int16_t(le16(p + 1));
    default: return int16_t(le16(p + 2));
  }
}

// Reads a WAVE file whole. Only the first two channels of a wider file are kept.
bool parseWave(const std::vector<uint8_t>& b, PcmData& pcm, Tags* tags, std::string& error) {
  const uint8_t* d = b.data();
  size_t size = b.size();
  int format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* id = d + pos;
    size_t len = le32(d + pos + 4);
    size_t body = pos + 8;
    size_t avail = std::min(len, size - body);
    if (std::memcmp(id, "fmt ", 4) == 0 && avail >= 16) {
      format = le16(d + body);
      channels = le16(d + body + 2);
      rate = int(le32(d + body + 4));
      blockAlign = le16(d + body + 12);
      bits = le16(d + body + 14);
      if (format == 0xFFFE && avail >= 26) format = le16(d + body + 24);  // extensible: sub-format
    } else if (std::memcmp(id, "data", 4) == 0) {
      data = d + body;
      dataSize = avail;  // a truncated file keeps what it has
    } else if (std::memcmp(id, "LIST", 4) == 0 && avail >= 4 && std::memcmp(d + body, "INFO", 4) == 0 && tags) {
      size_t p = body + 4, end = body + avail;
      while (p + 8 <= end) {
        size_t l = le32(d + p + 4);
        size_t vl = std::min(l, end - (p + 8));
        std::string value(reinterpret_cast<const char*>(d + p + 8), vl);
        value = value.substr(0, value.find('\0'));
        if (std::memcmp(d + p, "INAM", 4) == 0) tags->title = value;
        else if (std::memcmp(d + p, "IART", 4) == 0) tags->artist = value;
        else if (std::memcmp(d + p, "IPRD", 4) == 0) tags->album = value;
        else if (std::memcmp(d + p, "ICMT", 4) == 0) tags->comment = value;
        else if (std::memcmp(d + p, "IGNR", 4) == 0) tags->genre = value;
        else if (std::memcmp(d + p, "ICRD", 4) == 0) tags->year = value;
        else if (std::memcmp(d + p, "ITRK", 4) == 0) tags->track = value;
        p += 8 + l + (l & 1);
      }
    }
    if (len > size) break;
    pos = body + len + (len & 1);
  }
  bool isFloat = format == 3;
  bool bitsOk = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if ((format != 1 && format != 3) || !bitsOk) {
    error = "unsupported WAVE encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
    return false;
  }
  if (channels < 1 || rate < 1 || rate > 384000 || blockAlign < channels * (bits / 8)) {
    error = "bad WAVE format chunk";
    return false;
  }
  if (!data) {
    error = "WAVE file without a data chunk";
    return false;
  }
  int keep = std::min(channels, 2);
  size_t frames = dataSize / size_t(blockAlign);
  pcm.channels = keep;
  pcm.rate = rate;
  pcm.samples.resize(frames * size_t(keep));
  int bytes = bits / 8;
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < keep; ++c)
      pcm.samples[f * size_t(keep) + size_t(c)] = toInt16(data + f * size_t(blockAlign) + size_t(c * bytes), bits, isFloat);
  return true;
}

// ---- Ogg Vorbis ----------------------------------------------------------

struct MemoryCursor {
  SharedBytes bytes;
  size_t pos = 0;
};

size_t memRead(void* ptr, size_t size, size_t n, void* src) {
  auto* m = static_cast<MemoryCursor*>(src);
  size_t total = size * n;
  size_t left = m->bytes->size() - m->pos;
  size_t take = std::min(total, left);
  std::memcpy(ptr, m->bytes->data() + m->pos, take);
  m->pos += take;
  return size ? take / size : 0;
}
int memSeek(void* src, ogg_int64_t off, int whence) {
  auto* m = static_cast<MemoryCursor*>(src);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(m->pos) : int64_t(m->bytes->size());
  int64_t p = base + off;
  if (p < 0 || p > int64_t(m->bytes->size())) return -1;
  m->pos = size_t(p);
  return 0;
}
long memTell(void* src) { return long(static_cast<MemoryCursor*>(src)->pos); }

void readComment(const vorbis_comment* vc, Tags& tags) {
  for (int i = 0; vc && i < vc->comments; ++i) {
    std::string c(vc->user_comments[i], size_t(vc->comment_lengths[i]));
    size_t eq = c.find('=');
    if (eq == std::string::npos) continue;
    std::string key = c.substr(0, eq);
    for (char& ch : key) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    std::string value = c.substr(eq + 1);
    if (key == "TITLE") tags.title = value;
    else if (key == "ARTIST") tags.artist = value;
    else if (key == "ALBUM") tags.album = value;
    else if (key == "COMMENT" || key == "DESCRIPTION") tags.comment = value;
    else if (key == "GENRE") tags.genre = value;
    else if (key == "TRACKNUMBER") tags.track = value;
    else if (key == "DATE") tags.year = value;
  }
}

class VorbisDecoder final : public Decoder {
 public:
  explicit VorbisDecoder(SharedBytes bytes) { mem_.bytes = std::move(bytes); }
  ~VorbisDecoder() override {
    if (open_) ov_clear(&vf_);
  }
  bool open(std::string& error, Tags* tags) {
    ov_callbacks cb{memRead, memSeek, nullptr, memTell};
    int r = ov_open_callbacks(&mem_, &vf_, nullptr, 0, cb);
    if (r != 0) {
      error = "not a readable Ogg Vorbis stream (code " + std::to_string(r) + ")";
      return false;
    }
    open_ = true;
    vorbis_info* vi = ov_info(&vf_, -1);
    if (!vi || vi->channels < 1 || vi->rate < 1) {
      error = "Ogg Vorbis stream without a valid header";
      return false;
    }
    srcChannels_ = vi->channels;
    channels_ = std::min(vi->channels, 2);
    rate_ = int(vi->rate);
    ogg_int64_t total = ov_pcm_total(&vf_, -1);
    frames_ = total > 0 ? total : 0;
    if (tags) readComment(ov_comment(&vf_, -1), *tags);
    return true;
  }
  bool seek(int64_t frame) override {
    if (failed_) return false;
    frame = std::clamp<int64_t>(frame, 0, frames_);
    if (ov_pcm_seek(&vf_, frame) != 0) {
      BT_TRACE("Sound: seek failed in an Ogg Vorbis stream");
      return false;
    }
    ended_ = frame >= frames_;
    return true;
  }
  int read(int16_t* out, int maxFrames) override {
    if (failed_ || ended_) return 0;
    int done = 0;
    while (done < maxFrames) {
      float** pcm = nullptr;
      int section = 0;
      long n = ov_read_float(&vf_, &pcm, maxFrames - done, &section);
      if (n == OV_HOLE) continue;  // a gap in the data: skip it
      if (n < 0) {
        BT_TRACE("Sound: Ogg Vorbis data is corrupt; playback of it ends here");
        failed_ = true;
        break;
      }
      if (n == 0) {
        ended_ = true;
        break;
      }
      int ch = std::min(srcChannels_, 2);
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < ch; ++c) {
          float s = pcm[c][i];
          s = s > 1.0f ? 1.0f : s < -1.0f ? -1.0f : s;
          out[(done + i) * ch + c] = int16_t(std::lround(s * 32767.0f));
        }
      done += int(n);
    }
    return done;
  }

 private:
  MemoryCursor mem_;
  OggVorbis_File vf_{};
  bool open_ = false;
  bool failed_ = false;
  bool ended_ = false;
  int srcChannels_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> openPcmDecoder(const SharedPcm& pcm) { return std::make_unique<PcmDecoder>(pcm); }

std::unique_ptr<Decoder> openDecoder(const SharedBytes& bytes, std::string& error, Tags* tags) {
  if (!bytes || bytes->empty()) {
    error = "no data";
    return nullptr;
  }
  switch (sniffFormat(bytes->data(), bytes->size())) {
    case SoundFormat::Vorbis: {
      auto d = std::make_unique<VorbisDecoder>(bytes);
      if (!d->open(error, tags)) return nullptr;
      return d;
    }
    case SoundFormat::Wave: {
      auto pcm = std::make_shared<PcmData>();
      if (!parseWave(*bytes, *pcm, tags, error)) return nullptr;
      return openPcmDecoder(pcm);
    }
    default:
      error = "neither Ogg Vorbis nor WAVE data";
      return nullptr;
  }
}

bool decodeAll(Decoder& decoder, PcmData& out, std::string& error) {
  const int chunk = 4096;
  out.channels = decoder.channels();
  out.rate = decoder.rate();
  out.samples.clear();
  // Room for one chunk past the end, so the last read does not reallocate.
  out.samples.reserve((size_t(decoder.frames()) + chunk) * size_t(out.channels));
  out.samples.resize(size_t(decoder.frames()) * size_t(out.channels));
  size_t frames = 0;
  for (;;) {
    if (out.samples.size() < (frames + chunk) * size_t(out.channels))
      out.samples.resize((frames + chunk) * size_t(out.channels));
    int n = decoder.read(out.samples.data() + frames * size_t(out.channels), chunk);
    if (n <= 0) break;
    frames += size_t(n);
  }
  out.samples.resize(frames * size_t(out.channels));
  if (int64_t(frames) < decoder.frames()) {
    error = "stream ended early (" + std::to_string(frames) + " of " + std::to_string(decoder.frames()) + " frames)";
    return false;
  }
  return true;
}

}  // namespace platform::audio
