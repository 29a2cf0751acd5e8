#include "platform/audio/Decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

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

// PCM already decoded, read from a cursor.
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
    const int64_t n = std::min<int64_t>(maxFrames, frames_ - cursor_);
    if (n <= 0) return 0;
    std::memcpy(out, pcm_->samples.data() + cursor_ * channels_, size_t(n * channels_) * sizeof(int16_t));
    cursor_ += n;
    return int(n);
  }

 private:
  SharedPcm pcm_;
  int64_t cursor_ = 0;
};

// ---- sources ------------------------------------------------------------

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(SharedBytes bytes) : bytes_(std::move(bytes)) {}
  uint64_t size() const override { return bytes_->size(); }
  size_t readAt(uint64_t offset, void* into, size_t n) const override {
    if (offset >= bytes_->size()) return 0;
    const size_t take = std::min<uint64_t>(n, bytes_->size() - offset);
    std::memcpy(into, bytes_->data() + offset, take);
    return take;
  }

 private:
  SharedBytes bytes_;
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

// The layout of a WAVE file and where its samples lie, read from its chunks.
struct WaveLayout {
  int format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0;
  uint64_t dataOffset = 0;
  uint64_t dataSize = 0;
};

// The chunks of a WAVE file looked at, and the bytes of its tags read: a
// file of countless tiny chunks or a huge tag list costs no more than this.
constexpr int kMaxWaveChunks = 1024;
constexpr size_t kMaxWaveTagBytes = size_t(64) << 10;

void readInfoTags(const uint8_t* d, size_t size, Tags& tags) {
  size_t p = 0;
  while (p + 8 <= size) {
    const size_t l = le32(d + p + 4);
    const size_t vl = std::min(l, size - (p + 8));
    std::string value(reinterpret_cast<const char*>(d + p + 8), vl);
    value = value.substr(0, value.find('\0'));
    if (std::memcmp(d + p, "INAM", 4) == 0) tags.title = value;
    else if (std::memcmp(d + p, "IART", 4) == 0) tags.artist = value;
    else if (std::memcmp(d + p, "IPRD", 4) == 0) tags.album = value;
    else if (std::memcmp(d + p, "ICMT", 4) == 0) tags.comment = value;
    else if (std::memcmp(d + p, "IGNR", 4) == 0) tags.genre = value;
    else if (std::memcmp(d + p, "ICRD", 4) == 0) tags.year = value;
    else if (std::memcmp(d + p, "ITRK", 4) == 0) tags.track = value;
    p += 8 + l + (l & 1);
  }
}

// Reads the chunks of a WAVE file, each header where it lies: its layout,
// where its data lies (a cut file keeps what it has) and its INFO tags. The
// samples are not read.
bool parseWave(const ByteSource& src, WaveLayout& w, Tags* tags, std::string& error) {
  const uint64_t size = src.size();
  bool haveData = false;
  uint64_t pos = 12;
  for (int chunk = 0; chunk < kMaxWaveChunks && pos + 8 <= size; ++chunk) {
    uint8_t head[8];
    if (src.readAt(pos, head, 8) < 8) break;
    const uint64_t len = le32(head + 4);
    const uint64_t body = pos + 8;
    const uint64_t avail = std::min(len, size - body);
    if (std::memcmp(head, "fmt ", 4) == 0 && avail >= 16) {
      uint8_t f[26] = {};
      const size_t got = src.readAt(body, f, size_t(std::min<uint64_t>(avail, sizeof f)));
      if (got >= 16) {
        w.format = le16(f);
        w.channels = le16(f + 2);
        w.rate = int(le32(f + 4));
        w.blockAlign = le16(f + 12);
        w.bits = le16(f + 14);
        if (w.format == 0xFFFE && got >= 26) w.format = le16(f + 24);  // extensible: sub-format
      }
    } else if (std::memcmp(head, "data", 4) == 0) {
      haveData = true;
      w.dataOffset = body;
      w.dataSize = avail;  // a truncated file keeps what it has
    } else if (std::memcmp(head, "LIST", 4) == 0 && avail >= 4 && tags) {
      std::vector<uint8_t> list(size_t(std::min<uint64_t>(avail, kMaxWaveTagBytes)));
      list.resize(src.readAt(body, list.data(), list.size()));
      if (list.size() >= 4 && std::memcmp(list.data(), "INFO", 4) == 0) readInfoTags(list.data() + 4, list.size() - 4, *tags);
    }
    if (len > size) break;
    pos = body + len + (len & 1);
  }
  bool isFloat = w.format == 3;
  bool bitsOk = isFloat ? (w.bits == 32 || w.bits == 64) : (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32);
  if ((w.format != 1 && w.format != 3) || !bitsOk) {
    error = "unsupported WAVE encoding (format " + std::to_string(w.format) + ", " + std::to_string(w.bits) + " bits)";
    return false;
  }
  if (w.channels < 1 || w.rate < 1 || w.rate > kMaxSampleRate || w.blockAlign < w.channels * (w.bits / 8)) {
    error = "bad WAVE format chunk";
    return false;
  }
  if (!haveData) {
    error = "WAVE file without a data chunk";
    return false;
  }
  return true;
}

// Reads the samples of a WAVE file from its source a block at a time,
// converting them as they are read; only the first two channels of a wider
// file are kept. Where the data ends earlier than its header said (the file
// was cut meanwhile) the sound ends.
class WaveDecoder final : public Decoder {
 public:
  WaveDecoder(SharedSource source, const WaveLayout& w) : source_(std::move(source)), w_(w) {
    channels_ = std::min(w.channels, 2);
    rate_ = w.rate;
    frames_ = int64_t(w.dataSize / uint64_t(w.blockAlign));
    blockFrames_ = std::max<int64_t>(1, int64_t(kSourceReadBytes) / w.blockAlign);
    block_.resize(size_t(blockFrames_) * size_t(w.blockAlign));
  }
  bool seek(int64_t frame) override {
    cursor_ = std::clamp<int64_t>(frame, 0, frames_);
    return true;
  }
  int read(int16_t* out, int maxFrames) override {
    const bool isFloat = w_.format == 3;
    const int bytes = w_.bits / 8;
    const size_t align = size_t(w_.blockAlign);
    int done = 0;
    while (done < maxFrames && cursor_ < frames_) {
      const int64_t want = std::min({int64_t(maxFrames - done), frames_ - cursor_, blockFrames_});
      const size_t got = source_->readAt(w_.dataOffset + uint64_t(cursor_) * align, block_.data(), size_t(want) * align);
      const int64_t n = int64_t(got / align);
      for (int64_t f = 0; f < n; ++f) {
        const uint8_t* frame = block_.data() + size_t(f) * align;
        int16_t* to = out + size_t(done + f) * size_t(channels_);
        for (int c = 0; c < channels_; ++c) to[c] = toInt16(frame + size_t(c * bytes), w_.bits, isFloat);
      }
      cursor_ += n;
      done += int(n);
      if (n < want) break;  // the data ends here
    }
    return done;
  }

 private:
  SharedSource source_;
  WaveLayout w_;
  int64_t cursor_ = 0;
  int64_t blockFrames_ = 1;
  std::vector<uint8_t> block_;
};

// ---- Ogg Vorbis ----------------------------------------------------------

// Where libvorbisfile reads in a source, with a block read ahead: it asks
// for a few KB at a time, which from a file would be a call to the system
// each. It sees the source end where its last page ends (`end`).
struct SourceCursor {
  SharedSource source;
  uint64_t pos = 0;
  uint64_t end = 0;
  std::vector<uint8_t> block;
  uint64_t blockStart = 0;
  size_t blockBytes = 0;
};

// Where the last `c` lies in the first `n` bytes of `d` (SIZE_MAX for none).
size_t lastByte(const uint8_t* d, size_t n, uint8_t c) {
#ifdef __GLIBC__
  const void* at = ::memrchr(d, c, n);
  return at ? size_t(static_cast<const uint8_t*>(at) - d) : SIZE_MAX;
#else
  while (n-- > 0)
    if (d[n] == c) return n;
  return SIZE_MAX;
#endif
}

// The most places that look like the start of a page `lastPageEnd` checks.
constexpr int kMaxPageChecks = 256;

// Where the last whole Ogg page of a source ends, looked for backwards from
// its end a block at a time; 0 when none is found. libvorbisfile looks for
// the last page itself from the end of what it reads, rereading all that
// follows the place it has come to at every step back, so a large tail
// that holds no page (a hole, junk after the stream) would make the opening
// of a file take as long as the square of it; it is given the source up to
// this end instead, found in one pass.
uint64_t lastPageEnd(const ByteSource& source, std::vector<uint8_t>& block) {
  constexpr size_t kMaxPage = 27 + 255 + 255 * 255;
  std::vector<uint8_t> page(kMaxPage);
  const uint64_t size = source.size();
  int checks = 0;
  uint64_t to = size;  // the block ends here (3 bytes of overlap with the one after it)
  while (to >= 4 && checks < kMaxPageChecks) {
    const uint64_t from = to > block.size() ? to - block.size() : 0;
    const size_t got = source.readAt(from, block.data(), size_t(to - from));
    for (size_t i = got >= 4 ? got - 3 : 0; checks < kMaxPageChecks;) {
      i = lastByte(block.data(), i, 'O');
      if (i == SIZE_MAX) break;
      if (std::memcmp(block.data() + i, "OggS", 4) != 0) continue;
      ++checks;
      const uint64_t at = from + i;
      const size_t n = source.readAt(at, page.data(), page.size());
      ogg_sync_state sync;
      ogg_sync_init(&sync);
      char* into = ogg_sync_buffer(&sync, long(n));
      long whole = 0;
      if (into) {
        std::memcpy(into, page.data(), n);
        ogg_sync_wrote(&sync, long(n));
        ogg_page og;
        whole = ogg_sync_pageseek(&sync, &og);
      }
      ogg_sync_clear(&sync);
      if (whole > 0) return at + uint64_t(whole);
    }
    if (from == 0) break;
    to = from + 3;
  }
  return 0;
}

size_t sourceRead(void* ptr, size_t size, size_t n, void* src) {
  auto* m = static_cast<SourceCursor*>(src);
  if (size == 0) return 0;
  auto* out = static_cast<uint8_t*>(ptr);
  const size_t want = size_t(std::min<uint64_t>(size * n, m->pos < m->end ? m->end - m->pos : 0));
  size_t done = 0;
  while (done < want) {
    if (m->pos >= m->blockStart && m->pos < m->blockStart + m->blockBytes) {
      const size_t at = size_t(m->pos - m->blockStart);
      const size_t take = std::min(want - done, m->blockBytes - at);
      std::memcpy(out + done, m->block.data() + at, take);
      done += take;
      m->pos += take;
    } else if (want - done >= m->block.size()) {  // as large as a block: read in place
      const size_t got = m->source->readAt(m->pos, out + done, want - done);
      done += got;
      m->pos += got;
      break;
    } else {
      m->blockStart = m->pos;
      m->blockBytes = m->source->readAt(m->pos, m->block.data(), m->block.size());
      if (m->blockBytes == 0) break;
    }
  }
  return done / size;
}
int sourceSeek(void* src, ogg_int64_t off, int whence) {
  auto* m = static_cast<SourceCursor*>(src);
  const int64_t end = int64_t(m->end);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(m->pos) : end;
  int64_t p = base + off;
  if (p < 0 || p > end) return -1;
  m->pos = uint64_t(p);
  return 0;
}
long sourceTell(void* src) { return long(static_cast<SourceCursor*>(src)->pos); }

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

// libvorbis accepts some setup headers it then cannot build a decoder from;
// libvorbisfile reports that on the first read, but a seek after it leaves
// the half-built decoder in use and it divides by zero. So every stream's
// decoder is built once, and dropped, before the file is taken.
bool decoderBuilds(vorbis_info* vi) {
  vorbis_dsp_state dsp;
  const bool built = vorbis_synthesis_init(&dsp, vi) == 0;
  vorbis_dsp_clear(&dsp);  // also after a failure, which leaves it cleared
  return built;
}

// Reads a chained file link by link, in the first link's layout and rate.
// Output frame k of a link sits at source position k * linkRate / rate_ of
// that link and is interpolated linearly between the two source frames around
// it; a link of the first link's rate maps frame to frame. The decoded chunk
// stays in `cur_` until every output frame it feeds has been read, so a read
// of any size converts any ratio without a buffer of its own.
class VorbisDecoder final : public Decoder {
 public:
  explicit VorbisDecoder(SharedSource source) {
    mem_.source = std::move(source);
    mem_.block.resize(kSourceReadBytes);
  }
  ~VorbisDecoder() override {
    if (open_) ov_clear(&vf_);
  }
  bool open(std::string& error, Tags* tags) {
    mem_.end = lastPageEnd(*mem_.source, mem_.block);
    if (mem_.end == 0) {
      error = "no Ogg page where the data ends";
      return false;
    }
    ov_callbacks cb{sourceRead, sourceSeek, nullptr, sourceTell};
    int r = ov_open_callbacks(&mem_, &vf_, nullptr, 0, cb);
    if (r != 0) {
      error = "not a readable Ogg Vorbis stream (code " + std::to_string(r) + ")";
      return false;
    }
    open_ = true;
    const int count = int(ov_streams(&vf_));
    if (count < 1) {
      error = "Ogg Vorbis data without a stream";
      return false;
    }
    // Headers are content: a rate, channel count or length out of range
    // refuses the file before anything is sized from it.
    int64_t srcTotal = 0, outTotal = 0;
    for (int i = 0; i < count; ++i) {
      vorbis_info* vi = ov_info(&vf_, i);
      if (!vi || vi->channels < 1 || vi->rate < kMinVorbisRate || vi->rate > kMaxSampleRate) {
        error = "Ogg Vorbis stream " + std::to_string(i + 1) + " has an unsupported layout (" +
                std::to_string(vi ? vi->channels : 0) + " channels at " + std::to_string(vi ? vi->rate : 0) + " Hz)";
        return false;
      }
      if (!decoderBuilds(vi)) {
        error = "Ogg Vorbis stream " + std::to_string(i + 1) + " has setup headers no decoder can be built from";
        return false;
      }
      if (i == 0) {
        channels_ = std::min(vi->channels, 2);
        rate_ = int(vi->rate);
      }
      int64_t n = std::max<int64_t>(ov_pcm_total(&vf_, i), 0);
      if (n > kMaxSourceFrames - srcTotal) {
        error = "Ogg Vorbis stream claims more samples than a sound may hold";
        return false;
      }
      Link link{vi->channels, int(vi->rate), srcTotal, n, outTotal, (n * rate_ + vi->rate - 1) / vi->rate};
      srcTotal += n;
      outTotal += link.outFrames;
      if (!lengthAllowed(outTotal, rate_)) {
        error = "Ogg Vorbis stream claims a length of " + std::to_string(outTotal) + " frames at " +
                std::to_string(rate_) + " Hz, longer than a sound may be";
        return false;
      }
      links_.push_back(link);
    }
    frames_ = outTotal;
    // libvorbisfile leaves a chained file positioned past a first stream that
    // fits in one page; reading starts from a seek to the first sample.
    if (count > 1 && ov_pcm_seek(&vf_, 0) != 0) {
      error = "Ogg Vorbis stream cannot be read from its start";
      return false;
    }
    cur_.resize(size_t(kChunk) * 2);
    held_.resize(size_t(kChunk) * 2);
    if (tags) readComment(ov_comment(&vf_, 0), *tags);
    return true;
  }
  bool seek(int64_t frame) override {
    if (failed_) return false;
    frame = std::clamp<int64_t>(frame, 0, frames_);
    size_t l = 0;
    while (l + 1 < links_.size() && frame >= links_[l].outStart + links_[l].outFrames) ++l;
    const Link& link = links_[l];
    int64_t k = std::min(frame - link.outStart, link.outFrames);
    int64_t src = std::min(k * link.rate / rate_, link.srcFrames);
    if (!seekSource(link.srcStart + src)) {
      BT_TRACE("Sound: seek failed in an Ogg Vorbis stream");
      return false;
    }
    link_ = int(l);
    k_ = k;
    base_ = src;
    curFrames_ = heldFrames_ = 0;
    havePrev_ = linkDone_ = false;
    ended_ = frame >= frames_;
    return true;
  }
  int read(int16_t* out, int maxFrames) override {
    if (failed_ || ended_) return 0;
    int done = 0;
    while (done < maxFrames) {
      done += emit(out + size_t(done) * size_t(channels_), maxFrames - done);
      if (done < maxFrames && !advance()) break;
    }
    return done;
  }

 private:
  struct Link {
    int channels;
    int rate;
    int64_t srcStart;   // first sample of the link, counted over all links in their own rates
    int64_t srcFrames;  // samples of the link at its own rate
    int64_t outStart;   // first frame of the link in our rate
    int64_t outFrames;
  };
  static constexpr int kChunk = 1024;
  static constexpr int64_t kMaxSourceFrames = int64_t(1) << 40;

  // Puts libvorbisfile at source sample `want` (counted over all links).
  // In a chained file it can land past a position early in a page; it then
  // seeks further back and decodes forward.
  bool seekSource(int64_t want) {
    for (int64_t back = 0;; back = back ? back * 2 : kChunk) {
      if (ov_pcm_seek(&vf_, std::max<int64_t>(want - back, 0)) != 0) return false;
      if (ov_pcm_tell(&vf_) <= want) break;
      if (want - back <= 0) return false;
    }
    for (int64_t at = ov_pcm_tell(&vf_); at < want;) {
      float** pcm = nullptr;
      int section = 0;
      long n = ov_read_float(&vf_, &pcm, int(std::min<int64_t>(want - at, kChunk)), &section);
      if (n == OV_HOLE) continue;
      if (n <= 0) return false;
      at += n;
    }
    return true;
  }

  // Source frame `idx` of the current link: the carried last frame of the
  // previous chunk or one of the current chunk.
  const float* frameAt(int64_t idx) const {
    return idx < base_ ? prev_ : cur_.data() + size_t(idx - base_) * size_t(channels_);
  }

  // Writes the output frames the decoded source allows, up to `max`.
  int emit(int16_t* out, int max) {
    const int64_t srcRate = links_[size_t(link_)].rate;
    const int64_t avail = base_ + curFrames_;
    int n = 0;
    if (srcRate == rate_) {  // frame for frame
      for (; n < max && k_ < avail && (k_ >= base_ || havePrev_); ++n, ++k_) store(out + n * channels_, frameAt(k_));
      return n;
    }
    while (n < max) {
      const int64_t pos = k_ * srcRate;
      const int64_t idx = pos / rate_, rem = pos % rate_;
      if (idx >= avail || (idx < base_ && !havePrev_)) break;
      if (rem != 0 && idx + 1 >= avail && !linkDone_) break;  // the next frame is still to come
      const float* a = frameAt(idx);
      const float* b = idx + 1 < avail ? frameAt(idx + 1) : a;
      const float t = float(rem) / float(rate_);
      float f[2];
      for (int c = 0; c < channels_; ++c) f[c] = a[c] + (b[c] - a[c]) * t;
      store(out + n * channels_, f);
      ++n;
      ++k_;
    }
    return n;
  }

  void store(int16_t* out, const float* frame) const {
    for (int c = 0; c < channels_; ++c) {
      float s = frame[c];
      s = s > 1.0f ? 1.0f : s < -1.0f ? -1.0f : s;
      out[c] = int16_t(std::lround(s * 32767.0f));
    }
  }

  // Copies `n` frames of a link with `srcChannels` channels into `dst` in our layout.
  void convert(float** pcm, long n, int srcChannels, float* dst) const {
    for (long i = 0; i < n; ++i) {
      float* f = dst + size_t(i) * size_t(channels_);
      if (channels_ == 1)
        f[0] = srcChannels == 1 ? pcm[0][i] : 0.5f * (pcm[0][i] + pcm[1][i]);
      else
        f[0] = pcm[0][i], f[1] = pcm[srcChannels == 1 ? 0 : 1][i];
    }
  }

  // Moves on to the next decoded chunk (or the next link, or the end of the
  // current one); false at the end of the data or on an error.
  bool advance() {
    if (curFrames_ > 0) {
      std::memcpy(prev_, frameAt(base_ + curFrames_ - 1), sizeof(float) * size_t(channels_));
      havePrev_ = true;
      base_ += curFrames_;
      curFrames_ = 0;
    }
    if (linkDone_) {
      if (heldFrames_ == 0) {
        ended_ = true;
        return false;
      }
      link_ = heldLink_;  // the held chunk opens the next link
      k_ = base_ = 0;
      havePrev_ = linkDone_ = false;
      std::swap(cur_, held_);
      curFrames_ = heldFrames_;
      heldFrames_ = 0;
      return true;
    }
    for (;;) {
      float** pcm = nullptr;
      int section = 0;
      long n = ov_read_float(&vf_, &pcm, kChunk, &section);
      if (n == OV_HOLE) continue;  // a gap in the data: skip it
      if (n < 0 || (n > 0 && (section < 0 || size_t(section) >= links_.size()))) {
        BT_TRACE("Sound: Ogg Vorbis data is corrupt; playback of it ends here");
        failed_ = true;
        return false;
      }
      if (n == 0) {  // the end: what is left of the link is its last frame
        linkDone_ = true;
        return true;
      }
      const int srcChannels = std::min(links_[size_t(section)].channels, 2);
      if (section == link_) {
        convert(pcm, n, srcChannels, cur_.data());
        curFrames_ = n;
      } else {  // a new link: finish the current one first
        convert(pcm, n, srcChannels, held_.data());
        heldFrames_ = n;
        heldLink_ = section;
        linkDone_ = true;
      }
      return true;
    }
  }

  SourceCursor mem_;
  OggVorbis_File vf_{};
  bool open_ = false;
  bool failed_ = false;
  bool ended_ = false;
  std::vector<Link> links_;
  int link_ = 0;        // the link being read
  int64_t k_ = 0;       // next output frame, counted from the link's start
  int64_t base_ = 0;    // source frame of the link that cur_ begins with
  std::vector<float> cur_;
  int64_t curFrames_ = 0;
  float prev_[2] = {0, 0};  // source frame base_ - 1
  bool havePrev_ = false;
  bool linkDone_ = false;   // no more source frames for this link
  std::vector<float> held_;  // the first chunk of the next link
  int64_t heldFrames_ = 0;
  int heldLink_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> openPcmDecoder(const SharedPcm& pcm) { return std::make_unique<PcmDecoder>(pcm); }

bool lengthAllowed(int64_t frames, int64_t rate) {
  return rate >= 1 && rate <= kMaxSampleRate && frames >= 0 && double(frames) * 1000.0 / double(rate) <= 2147483647.0;
}

SharedSource memorySource(SharedBytes bytes) { return std::make_shared<MemorySource>(std::move(bytes)); }

SoundFormat sniffFormat(const ByteSource& source) {
  uint8_t head[12];
  return sniffFormat(head, source.readAt(0, head, sizeof head));
}

std::unique_ptr<Decoder> openDecoder(const SharedSource& source, std::string& error, Tags* tags) {
  if (!source || source->size() == 0) {
    error = "no data";
    return nullptr;
  }
  try {
    std::unique_ptr<Decoder> decoder;
    switch (sniffFormat(*source)) {
      case SoundFormat::Vorbis: {
        auto d = std::make_unique<VorbisDecoder>(source);
        if (!d->open(error, tags)) return nullptr;
        decoder = std::move(d);
        break;
      }
      case SoundFormat::Wave: {
        WaveLayout layout;
        if (!parseWave(*source, layout, tags, error)) return nullptr;
        decoder = std::make_unique<WaveDecoder>(source, layout);
        break;
      }
      default:
        error = "neither Ogg Vorbis nor WAVE data";
        return nullptr;
    }
    if (!lengthAllowed(decoder->frames(), decoder->rate())) {
      error = "a length of " + std::to_string(decoder->frames()) + " frames at " + std::to_string(decoder->rate()) +
              " Hz is longer than a sound may be";
      return nullptr;
    }
    return decoder;
  } catch (const std::bad_alloc&) {
    error = "not enough memory to open the sound";
    return nullptr;
  }
}

std::unique_ptr<Decoder> openDecoder(const SharedBytes& bytes, std::string& error, Tags* tags) {
  if (!bytes || bytes->empty()) {
    error = "no data";
    return nullptr;
  }
  try {
    return openDecoder(memorySource(bytes), error, tags);
  } catch (const std::bad_alloc&) {
    error = "not enough memory to open the sound";
    return nullptr;
  }
}

bool decodeAll(Decoder& decoder, PcmData& out, std::string& error, int64_t maxSamples) {
  const int chunk = kDecodeChunkFrames;
  // What a header may reserve before any data backs it: a minute at 48 kHz.
  const int64_t trusted = int64_t(60) * 48000;
  out.channels = decoder.channels();
  out.rate = decoder.rate();
  out.samples.clear();
  const size_t ch = size_t(out.channels);
  if (ch == 0) {
    error = "no channels to decode";
    return false;
  }
  const size_t maxFrames = size_t(std::max<int64_t>(maxSamples, 0)) / ch;
  size_t frames = 0;
  bool cut = false;
  try {
    // Room for one chunk past the end, so the last read does not reallocate.
    out.samples.resize((size_t(std::clamp<int64_t>(decoder.frames(), 0, std::min<int64_t>(trusted, int64_t(maxFrames)))) + chunk) * ch);
    for (;;) {
      if (frames >= maxFrames) {
        std::vector<int16_t> probe(ch);  // one frame more says whether the data goes on
        cut = decoder.read(probe.data(), 1) > 0;
        break;
      }
      if (out.samples.size() < (frames + chunk) * ch) out.samples.resize((frames + chunk) * ch);
      int n = decoder.read(out.samples.data() + frames * ch, int(std::min<size_t>(chunk, maxFrames - frames)));
      if (n <= 0) break;
      frames += size_t(n);
    }
  } catch (const std::bad_alloc&) {
    out.samples.resize(frames * ch);
    error = "not enough memory to decode the sound (stopped after " + std::to_string(frames) + " frames)";
    return false;
  }
  out.samples.resize(frames * ch);
  if (cut) {
    error = "more than " + std::to_string(maxFrames) + " frames decode from the stream; the sound is cut there";
    return false;
  }
  if (int64_t(frames) < decoder.frames()) {
    error = "stream ended early (" + std::to_string(frames) + " of " + std::to_string(decoder.frames()) + " frames)";
    return false;
  }
  return true;
}

}  // namespace platform::audio
