// The film's pictures as H.264 in MP4, through Debian's libavformat and
// libavcodec (whose H.264 encoder is libx264). The muxer writes into memory
// through a seekable byte sink, so the index it writes at the end lands
// where it belongs and nothing touches the disk.

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "tools/content/videos/Film.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace film {

namespace {

constexpr int kSmallWidth = kWidth / 2;
constexpr int kSmallHeight = kHeight / 2;

// A growing byte buffer that the muxer writes and seeks in.
struct Sink {
  std::vector<uint8_t> bytes;
  size_t at = 0;

  // The byte pointer is const in later libavformat versions: either fits.
  template <class Byte>
  static int write(void* opaque, Byte* data, int size) {
    auto* s = static_cast<Sink*>(opaque);
    if (s->at + size_t(size) > s->bytes.size()) s->bytes.resize(s->at + size_t(size));
    std::memcpy(s->bytes.data() + s->at, data, size_t(size));
    s->at += size_t(size);
    return size;
  }

  static int64_t seek(void* opaque, int64_t offset, int whence) {
    auto* s = static_cast<Sink*>(opaque);
    if (whence & AVSEEK_SIZE) return int64_t(s->bytes.size());
    int64_t to = offset;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: break;
      case SEEK_CUR: to += int64_t(s->at); break;
      case SEEK_END: to += int64_t(s->bytes.size()); break;
      default: return -1;
    }
    if (to < 0) return -1;
    s->at = size_t(to);
    return to;
  }
};

void check(int status, const char* what) {
  if (status >= 0) return;
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(status, text, sizeof text);
  throw std::runtime_error(std::string(what) + ": " + text);
}

struct Encoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVIOContext* io = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  AVStream* stream = nullptr;

  ~Encoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
    avformat_free_context(format);
  }

  // Hands every packet the encoder has ready to the muxer.
  void drain() {
    for (;;) {
      const int status = avcodec_receive_packet(codec, packet);
      if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return;
      check(status, "the H.264 encoder failed");
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      check(av_interleaved_write_frame(format, packet), "the MP4 muxer refused a picture");
    }
  }
};

}  // namespace

std::vector<uint8_t> encodeMp4() {
  av_log_set_level(AV_LOG_ERROR);  // the encoder's statistics stay out of the build's output
  Sink sink;
  Encoder e;
  const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
  if (!h264) throw std::runtime_error("libavcodec has no H.264 encoder (libx264)");
  const AVOutputFormat* mp4 = av_guess_format("mp4", nullptr, nullptr);
  if (!mp4) throw std::runtime_error("libavformat has no MP4 muxer");
  check(avformat_alloc_output_context2(&e.format, mp4, nullptr, nullptr), "no MP4 muxer");
  // No library versions or creation times in the file.
  e.format->flags |= AVFMT_FLAG_BITEXACT;
  constexpr int kIoBuffer = 1 << 16;
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBuffer));
  if (!buffer) throw std::bad_alloc();
  decltype(AVIOContext::write_packet) write = &Sink::write;
  e.io = avio_alloc_context(buffer, kIoBuffer, 1, &sink, nullptr, write, &Sink::seek);
  if (!e.io) {
    av_free(buffer);
    throw std::bad_alloc();
  }
  e.format->pb = e.io;
  e.format->flags |= AVFMT_FLAG_CUSTOM_IO;

  e.codec = avcodec_alloc_context3(h264);
  if (!e.codec) throw std::bad_alloc();
  e.codec->width = kSmallWidth;
  e.codec->height = kSmallHeight;
  e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  e.codec->time_base = AVRational{1, kFps};
  e.codec->framerate = AVRational{kFps, 1};
  e.codec->gop_size = kFps;
  // No pictures out of order: the track then starts at its first picture,
  // with no edit list, and lasts exactly its 72 pictures.
  e.codec->max_b_frames = 0;
  e.codec->sample_aspect_ratio = AVRational{1, 1};
  e.codec->thread_count = 1;
  e.codec->color_range = AVCOL_RANGE_MPEG;
  e.codec->colorspace = AVCOL_SPC_BT470BG;
  e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(e.codec->priv_data, "preset", "veryfast", 0);
  av_opt_set(e.codec->priv_data, "crf", "26", 0);
  check(avcodec_open2(e.codec, h264, nullptr), "the H.264 encoder refused its settings");

  e.stream = avformat_new_stream(e.format, nullptr);
  if (!e.stream) throw std::bad_alloc();
  e.stream->time_base = e.codec->time_base;
  e.stream->sample_aspect_ratio = e.codec->sample_aspect_ratio;
  check(avcodec_parameters_from_context(e.stream->codecpar, e.codec), "the stream's settings");
  check(avformat_write_header(e.format, nullptr), "the MP4 muxer refused its header");

  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (!e.frame || !e.packet) throw std::bad_alloc();
  e.frame->format = AV_PIX_FMT_YUV420P;
  e.frame->width = kSmallWidth;
  e.frame->height = kSmallHeight;
  check(av_frame_get_buffer(e.frame, 0), "no picture buffer");

  std::vector<uint32_t> rgb, half;
  std::vector<uint8_t> y, cb, cr;
  for (int f = 0; f < kFrames; ++f) {
    drawFrame(f, rgb);
    halve(rgb, half);
    toYCbCr(half, kSmallWidth, kSmallHeight, y, cb, cr);
    check(av_frame_make_writable(e.frame), "the picture buffer");
    const std::vector<uint8_t>* planes[3] = {&y, &cb, &cr};
    for (int p = 0; p < 3; ++p) {
      const int w = p == 0 ? kSmallWidth : kSmallWidth / 2, h = p == 0 ? kSmallHeight : kSmallHeight / 2;
      for (int row = 0; row < h; ++row)
        std::memcpy(e.frame->data[p] + ptrdiff_t(row) * e.frame->linesize[p],
                    planes[p]->data() + size_t(row) * size_t(w), size_t(w));
    }
    e.frame->pts = f;
    check(avcodec_send_frame(e.codec, e.frame), "the H.264 encoder refused a picture");
    e.drain();
  }
  check(avcodec_send_frame(e.codec, nullptr), "the H.264 encoder's end");
  e.drain();
  check(av_write_trailer(e.format), "the MP4 muxer's index");
  avio_flush(e.io);
  return std::move(sink.bytes);
}

}  // namespace film
