/*
 * Turns interleaved 16-bit PCM into a complete file image in memory, either RIFF WAVE or Ogg
 * Vorbis. The WAVE path computes its sizes first and appends the bytes in file order through small
 * little-endian helpers. The Vorbis path feeds chunks to libvorbis, passes the resulting packets
 * to an Ogg stream and appends each finished page to the result.
 */
#include "platform/audio/Encoder.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/Trace.h"

namespace platform::audio {

namespace {

void put32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& o, uint16_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
// The stored length counts the terminating zero but not the pad byte that keeps chunks even: "ab"
// gives length 3 plus one pad, "abc" gives 4 and none.
void putTag(std::vector<uint8_t>& o, const char* id, const std::string& v) {
  if (v.empty()) return;
  o.insert(o.end(), id, id + 4);
  uint32_t len = uint32_t(v.size() + 1);
  put32(o, len);
  o.insert(o.end(), v.begin(), v.end());
  o.push_back(0);
  if (len & 1) o.push_back(0);
}

}  // namespace

std::vector<uint8_t> encodeWave(const PcmData& pcm, const Tags& tags) {
  std::vector<uint8_t> info;
  if (!tags.title.empty() || !tags.artist.empty()) {
    info.insert(info.end(), {'I', 'N', 'F', 'O'});
    putTag(info, "INAM", tags.title);
    putTag(info, "IART", tags.artist);
  }
  uint32_t dataBytes = uint32_t(pcm.samples.size() * 2);
  std::vector<uint8_t> o;
  o.reserve(64 + info.size() + dataBytes);
  o.insert(o.end(), {'R', 'I', 'F', 'F'});
  // Counts everything after this field: "WAVE", the 24-byte format chunk, the optional LIST chunk,
  // then the data header and samples. Without tags, 100 data bytes give 4 + 24 + 0 + 8 + 100 =
  // 136.
  put32(o, uint32_t(4 + 24 + (info.empty() ? 0 : 8 + info.size()) + 8 + dataBytes));
  o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(o, 16);
  put16(o, 1);
  put16(o, uint16_t(pcm.channels));
  put32(o, uint32_t(pcm.rate));
  put32(o, uint32_t(pcm.rate * pcm.channels * 2));
  put16(o, uint16_t(pcm.channels * 2));
  put16(o, 16);
  if (!info.empty()) {
    o.insert(o.end(), {'L', 'I', 'S', 'T'});
    put32(o, uint32_t(info.size()));
    o.insert(o.end(), info.begin(), info.end());
  }
  o.insert(o.end(), {'d', 'a', 't', 'a'});
  put32(o, dataBytes);
  for (int16_t s : pcm.samples) put16(o, uint16_t(s));
  return o;
}

std::vector<uint8_t> encodeVorbis(const PcmData& pcm, float quality, const Tags& tags, int serial) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (pcm.channels < 1 || vorbis_encode_init_vbr(&vi, pcm.channels, pcm.rate, quality) != 0) {
    BT_TRACE("Sound: the Vorbis encoder refuses this layout");
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  if (!tags.title.empty()) vorbis_comment_add_tag(&vc, "TITLE", tags.title.c_str());
  if (!tags.artist.empty()) vorbis_comment_add_tag(&vc, "ARTIST", tags.artist.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_page og;
  ogg_packet op;
  // A page points into memory the stream owns, so it is copied out before the next call on the
  // stream.
  auto writePage = [&] {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  {
    ogg_packet h, hc, hcode;
    // The three header packets are flushed at once, so that audio data begins on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    while (ogg_stream_flush(&os, &og) != 0) writePage();
  }
  const int64_t frames = pcm.frames();
  const int chunk = 4096;
  int64_t pos = 0;
  bool eos = false;
  while (!eos) {
    // 10000 frames go in as 4096, 4096 and 1808; the next pass gets 0, which tells the encoder
    // that the input has ended.
    int64_t n = std::min<int64_t>(chunk, frames - pos);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (int64_t i = 0; i < n; ++i)
        for (int c = 0; c < pcm.channels; ++c)
          buf[c][i] = pcm.samples[size_t((pos + i) * pcm.channels + c)] / 32768.0f;
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        // Pages come out here only when full enough or when the stream ends; the page marked as
        // last stops both loops.
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          writePage();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n <= 0 && !eos) {
      while (ogg_stream_flush(&os, &og) != 0) writePage();
      eos = true;
    }
  }
  // Torn down in reverse order of setup, since the block and the analysis state depend on `vi`.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace platform::audio
