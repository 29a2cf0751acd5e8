/*
 * Paints the pictures into a pixel buffer, turns them into video planes, synthesises the sound and
 * packs both into one Ogg byte vector. encode drives the work: theoraPages draws, converts and
 * compresses one frame at a time, vorbisPages feeds the sound through in chunks, and both return
 * finished pages stamped with times, by which encode interleaves them. The two meet only in the
 * list of first pages, which each appends to in turn. Drawing a frame depends on its index alone,
 * so frames can be drawn in any order.
 */
#include "tools/content/videos/Film.h"

#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "tools/content/kit/Random.h"

namespace film {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kHorizon = 480;

// Rounds and clamps each channel, so callers may overshoot: the lamp's red at full brightness is
// 255 + 40 = 295 and is stored as 255.
uint32_t pack(double r, double g, double b) {
  auto c = [](double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

double mix(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

// Paints from back to front over a cleared buffer, so later shapes cover earlier ones; the glow is
// the exception and adds to what lies beneath it.
void drawFrame(int index, std::vector<uint32_t>& rgb) {
  rgb.assign(size_t(kWidth) * kHeight, 0);
  // Every index from 65 (72 - 6 - 1) on draws the picture of frame 65, which makes the held ending
  // identical frame by frame.
  index = std::min(index, kFrames - kHeld - 1);
  const double t = double(index) / kFps;
  // Sky over the street, then the street.
  for (int y = 0; y < kHeight; ++y) {
    uint32_t c;
    if (y < kHorizon) {
      const double k = double(y) / kHorizon;
      c = pack(mix(16, 58, k), mix(24, 40, k), mix(48, 80, k));
    } else {
      const double k = double(y - kHorizon) / (kHeight - kHorizon);
      c = pack(mix(42, 28, k), mix(35, 24, k), mix(32, 22, k));
    }
    std::fill_n(rgb.begin() + ptrdiff_t(y) * kWidth, kWidth, c);
  }
  // Stars at fixed places.
  kit::Random random(0x57A125u);
  for (int i = 0; i < 70; ++i) {
    // The generator is seeded anew for each frame and x is drawn before y, so the stars stay put.
    // The 3 taken off the width keeps a 3-pixel star inside its row.
    const int sx = int(random.unit() * (kWidth - 3)), sy = int(random.unit() * (kHorizon - 120));
    for (int dy = 0; dy < 3; ++dy)
      for (int dx = 0; dx < 3; ++dx) rgb[size_t(sy + dy) * kWidth + size_t(sx + dx)] = 0xD8D8F0;
  }
  // The post.
  for (int y = 190; y < kHorizon + 20; ++y)
    for (int x = 630; x < 650; ++x) rgb[size_t(y) * kWidth + size_t(x)] = 0x141414;
  // The lantern swings on its arm and brightens over the first half.
  const double brightness = 0.45 + 0.55 * std::min(1.0, t / 1.5);
  // One full swing takes 1.5 seconds and reaches 70 pixels to each side: frame 9 is at t = 0.375,
  // a quarter swing, where cx is 710.
  const double cx = 640 + 70 * std::sin(2 * kPi * t / 1.5), cy = 250;
  constexpr int kGlow = 260, kLamp = 34;
  for (int y = int(cy) - kGlow; y <= int(cy) + kGlow; ++y) {
    // The glow's box starts at row 250 - 260 = -10, so the rows above the picture must be skipped
    // before indexing.
    if (y < 0 || y >= kHeight) continue;
    for (int x = int(cx) - kGlow; x <= int(cx) + kGlow; ++x) {
      if (x < 0 || x >= kWidth) continue;
      const double d = std::hypot(x - cx, y - cy);
      uint32_t& p = rgb[size_t(y) * kWidth + size_t(x)];
      if (d <= kLamp) {
        p = pack(255 * brightness + 40, 214 * brightness + 30, 112 * brightness);
      } else if (d < kGlow) {
        // The glow fades with the square of the distance left to its rim: at d = 130 and full
        // brightness g is 0.25, which adds 50 to red, 37.5 to green and 15 to blue.
        const double g = std::pow(1 - d / kGlow, 2) * brightness;
        p = pack(((p >> 16) & 0xFF) + 200 * g, ((p >> 8) & 0xFF) + 150 * g, (p & 0xFF) + 60 * g);
      }
    }
  }
  // The lantern hangs from the post's top on a chain.
  for (int i = 0; i <= 200; ++i) {
    const double k = i / 200.0;
    // The chain spans 26 rows and at most 70 columns, so 201 steps leave no gaps. It ends at the
    // lamp's upper edge, cy - kLamp = 216.
    const int x = int(std::lround(mix(640, cx, k))), y = int(std::lround(mix(190, cy - kLamp, k)));
    for (int d = -2; d <= 2; ++d) rgb[size_t(y) * kWidth + size_t(x + d)] = 0x1C1C1C;
  }
  // The progress bar along the bottom edge.
  const int filled = (index + 1) * kWidth / (kFrames - kHeld);
  // The bar comes last and covers whatever is there. Frame 0 fills 1280 / 66 = 19 columns, frame
  // 65 all 1280.
  for (int y = kHeight - kBarHeight; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) rgb[size_t(y) * kWidth + size_t(x)] = x < filled ? kBarColour : 0x202020;
}

void toYCbCr(const std::vector<uint32_t>& rgb, int width, int height, std::vector<uint8_t>& y,
             std::vector<uint8_t>& cb, std::vector<uint8_t>& cr) {
  y.resize(size_t(width) * height);
  cb.resize(size_t(width / 2) * (height / 2));
  cr.resize(cb.size());
  auto r = [](uint32_t c) { return int(c >> 16 & 0xFF); };
  auto g = [](uint32_t c) { return int(c >> 8 & 0xFF); };
  auto b = [](uint32_t c) { return int(c & 0xFF); };
  for (size_t i = 0; i < y.size(); ++i) {
    const uint32_t c = rgb[i];
    // Fixed-point weights scaled by 256, with 128 added to round. White gives (220 * 255 + 128) >>
    // 8 = 219, plus 16 is 235; black gives 16.
    y[i] = uint8_t(((66 * r(c) + 129 * g(c) + 25 * b(c) + 128) >> 8) + 16);
  }
  for (int cy = 0; cy < height / 2; ++cy)
    for (int cx = 0; cx < width / 2; ++cx) {
      int sr = 0, sg = 0, sb = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const uint32_t c = rgb[size_t(cy * 2 + dy) * size_t(width) + size_t(cx * 2 + dx)];
          sr += r(c), sg += g(c), sb += b(c);
        }
      sr /= 4, sg /= 4, sb /= 4;
      const size_t at = size_t(cy) * size_t(width / 2) + size_t(cx);
      // The weights sum to zero, so any grey lands on 128. Sums can be negative and rely on the
      // arithmetic right shift: pure yellow gives -112 and so 16, pure blue 112 and so 240.
      cb[at] = uint8_t(((-38 * sr - 74 * sg + 112 * sb + 128) >> 8) + 128);
      cr[at] = uint8_t(((112 * sr - 94 * sg - 18 * sb + 128) >> 8) + 128);
    }
}

void halve(const std::vector<uint32_t>& rgb, std::vector<uint32_t>& half) {
  constexpr int w = kWidth / 2, h = kHeight / 2;
  half.assign(size_t(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t sum[3] = {0, 0, 0};
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const uint32_t c = rgb[size_t(y * 2 + dy) * kWidth + size_t(x * 2 + dx)];
          for (int k = 0; k < 3; ++k) sum[k] += c >> (16 - 8 * k) & 0xFF;
        }
      // Adding 2 before dividing rounds to nearest: the values 1, 1, 2, 2 sum to 6 and give 2,
      // where plain division would give 1.
      half[size_t(y) * w + size_t(x)] = (sum[0] + 2) / 4 << 16 | (sum[1] + 2) / 4 << 8 | (sum[2] + 2) / 4;
    }
}

kit::synth::Stereo score() {
  using namespace kit::synth;
  const double length = double(kFrames) / kFps;
  Stereo mixed(seconds(length));
  // A major chord that swells in and fades, a chime at the lantern's full light.
  const double held = length - 0.9;
  const Adsr swell{1.0, 0.4, 0.8, 0.8};
  const double notes[] = {57, 61, 64, 69};
  for (size_t i = 0; i < std::size(notes); ++i)
    mixed.add(tone(Wave::Triangle, midiToHz(notes[i]), held, swell, 3000.0), 0, 0.25,
              i % 2 == 0 ? -0.3 : 0.3);
  const Adsr ping{0.003, 0.6, 0.0, 0.3};
  // The first chime starts at 1.5 seconds, the moment drawFrame's brightness reaches its maximum;
  // a change to one needs the same change in the other.
  mixed.add(tone(Wave::Sine, midiToHz(81), 0.5, ping), seconds(1.5), 0.3, 0.0);
  mixed.add(tone(Wave::Sine, midiToHz(88), 0.5, ping), seconds(1.75), 0.2, 0.2);
  // Runs after every voice is mixed in, so the level is set for the sum and not for single notes.
  mixed.normalize(0.7);
  return mixed;
}

namespace {

struct Page {
  // In seconds. Header pages carry 0, and encode finds the end of a stream's headers by that
  // value.
  double time;
  int stream;
  std::vector<uint8_t> bytes;
};

void append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Copies the bytes, because an ogg_page only points into its stream's buffers, which later calls
// on the stream reuse.
Page pageOf(const ogg_page& page, double time, int stream) {
  Page p{time, stream, {}};
  append(p.bytes, page);
  return p;
}

// Appends the stream's first page to `headers` and returns its other header pages followed by its
// data pages.
std::vector<Page> theoraPages(std::vector<Page>& headers) {
  th_info info;
  th_info_init(&info);
  // Theora codes frames in multiples of 16 pixels; 1280 and 720 both are, so the picture fills the
  // coded frame without cropping.
  info.frame_width = info.pic_width = kWidth;
  info.frame_height = info.pic_height = kHeight;
  info.fps_numerator = kFps;
  info.fps_denominator = 1;
  info.aspect_numerator = info.aspect_denominator = 1;
  info.colorspace = TH_CS_ITU_REC_470BG;
  // Must match the half-size chroma planes that toYCbCr makes.
  info.pixel_fmt = TH_PF_420;
  info.quality = 30;
  info.keyframe_granule_shift = 6;
  th_enc_ctx* enc = th_encode_alloc(&info);
  th_info_clear(&info);
  if (!enc) throw std::runtime_error("the Theora encoder refused its settings");
  ogg_stream_state os;
  ogg_stream_init(&os, 0x7E0A);
  th_comment comment;
  th_comment_init(&comment);
  ogg_packet op;
  ogg_page og;
  bool first = true;
  // Yields one header packet per call and 0 when done; all must be taken before the first frame
  // goes in.
  while (th_encode_flushheader(enc, &comment, &op) > 0) {
    ogg_stream_packetin(&os, &op);
    if (first) {  // the first header alone on the stream's first page
      while (ogg_stream_flush(&os, &og)) headers.push_back(pageOf(og, 0, 0));
      first = false;
    }
  }
  // Flushing closes the page even if it is not full, so picture data starts on a fresh page.
  std::vector<Page> rest;
  while (ogg_stream_flush(&os, &og)) rest.push_back(pageOf(og, 0, 0));
  th_comment_clear(&comment);

  std::vector<Page> pages;
  std::vector<uint32_t> rgb;
  std::vector<uint8_t> y, cb, cr;
  for (int f = 0; f < kFrames; ++f) {
    drawFrame(f, rgb);
    toYCbCr(rgb, kWidth, kHeight, y, cb, cr);
    th_ycbcr_buffer planes;
    planes[0] = {kWidth, kHeight, kWidth, y.data()};
    planes[1] = {kWidth / 2, kHeight / 2, kWidth / 2, cb.data()};
    planes[2] = {kWidth / 2, kHeight / 2, kWidth / 2, cr.data()};
    // Each frame's packets must be drained before the next frame goes in. The flag passed with the
    // last frame marks the end of the stream.
    if (th_encode_ycbcr_in(enc, planes) != 0) throw std::runtime_error("the Theora encoder refused a frame");
    while (th_encode_packetout(enc, f == kFrames - 1, &op) > 0) ogg_stream_packetin(&os, &op);
    while (ogg_stream_pageout(&os, &og))
      pages.push_back(pageOf(og, th_granule_time(enc, ogg_page_granulepos(&og)), 0));
  }
  // pageout releases a page only once enough data has gathered, so the remainder has to be forced
  // out here.
  while (ogg_stream_flush(&os, &og))
    pages.push_back(pageOf(og, th_granule_time(enc, ogg_page_granulepos(&og)), 0));
  th_encode_free(enc);
  ogg_stream_clear(&os);
  pages.insert(pages.begin(), rest.begin(), rest.end());
  return pages;
}

std::vector<Page> vorbisPages(const kit::synth::Stereo& sound, std::vector<Page>& headers) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kit::synth::kRate, 0.1f) != 0)
    throw std::runtime_error("the Vorbis encoder refused its settings");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x50A7);
  ogg_packet id, comments, books;
  vorbis_analysis_headerout(&vd, &vc, &id, &comments, &books);
  ogg_page og;
  // The identification header goes out alone on the first page; the other two headers may share
  // pages, but are flushed before any sound.
  ogg_stream_packetin(&os, &id);
  while (ogg_stream_flush(&os, &og)) headers.push_back(pageOf(og, 0, 1));
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &books);
  std::vector<Page> pages;
  while (ogg_stream_flush(&os, &og)) pages.push_back(pageOf(og, 0, 1));

  // Takes every block the encoder has ready through analysis and bitrate management into packets,
  // then collects the pages that are full.
  auto drain = [&] {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og))
          pages.push_back(pageOf(og, vorbis_granule_time(&vd, ogg_page_granulepos(&og)), 1));
      }
    }
  };
  constexpr int64_t kChunk = 4096;
  for (int64_t at = 0; at < sound.frames(); at += kChunk) {
    const int n = int(std::min(kChunk, sound.frames() - at));
    // Asked for anew for each chunk, as the encoder may move its buffer; the samples go in as one
    // float array per channel.
    float** buffer = vorbis_analysis_buffer(&vd, n);
    std::memcpy(buffer[0], sound.left.data() + at, sizeof(float) * size_t(n));
    std::memcpy(buffer[1], sound.right.data() + at, sizeof(float) * size_t(n));
    vorbis_analysis_wrote(&vd, n);
    drain();
  }
  // Writing zero samples signals the end of the sound; the drain after it collects the last
  // blocks.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og))
    pages.push_back(pageOf(og, vorbis_granule_time(&vd, ogg_page_granulepos(&og)), 1));
  ogg_stream_clear(&os);
  // The block and the analysis state go before vorbis_info, which the analysis state refers to.
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return pages;
}

}  // namespace

std::vector<uint8_t> encode(const kit::synth::Stereo& sound) {
  // Every stream's first page first, then the rest of the headers, then the
  // data pages of both streams in the order of their times.
  std::vector<Page> firsts;
  // Must run before vorbisPages so that the video's first page leads the file.
  std::vector<Page> video = theoraPages(firsts);
  std::vector<Page> audio = vorbisPages(sound, firsts);
  std::vector<uint8_t> out;
  for (const Page& p : firsts) out.insert(out.end(), p.bytes.begin(), p.bytes.end());
  auto isHeader = [](const Page& p) { return p.time == 0; };
  auto headerEnd = [&](std::vector<Page>& pages) {
    return std::find_if_not(pages.begin(), pages.end(), isHeader);
  };
  auto videoData = headerEnd(video), audioData = headerEnd(audio);
  for (auto it = video.begin(); it != videoData; ++it) out.insert(out.end(), it->bytes.begin(), it->bytes.end());
  for (auto it = audio.begin(); it != audioData; ++it) out.insert(out.end(), it->bytes.begin(), it->bytes.end());
  while (videoData != video.end() || audioData != audio.end()) {
    // The earlier page goes first and a tie goes to video; with video at 0.5 and audio at 0.4,
    // audio is taken. The end checks come first, so an exhausted list is never read.
    const bool takeVideo =
        audioData == audio.end() || (videoData != video.end() && videoData->time <= audioData->time);
    const Page& p = takeVideo ? *videoData++ : *audioData++;
    out.insert(out.end(), p.bytes.begin(), p.bytes.end());
  }
  return out;
}

}  // namespace film
