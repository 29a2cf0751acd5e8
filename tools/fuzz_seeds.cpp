// Writes the binary seeds of the readers' fuzzers: small valid PNG, WAVE and
// Ogg Vorbis files made with our own encoders, and hostile variants of them
// whose headers lie (sizes of gigabytes, absurd rates, no channels, chained
// streams whose layout changes). Built from valid files so that checksums
// and framing are right and the readers get as far as the lie.
//
//   bt_fuzz_seeds <output folder>
//
// Writes <output folder>/{png,wav,ogg}/<case>. Inputs are a few KB each,
// except the texture-atlas descriptions (sparrow, libgdx, spritesheetpacker)
// that lie past the readers' bounds: a few MB.
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/Encoder.h"
#include "tools/Framing.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using platform::audio::PcmData;

namespace {

int failures = 0;

platform::audio::Tags seedTags() {
  platform::audio::Tags t;
  t.title = "Seed";
  t.artist = "Tools";
  return t;
}

void write(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "bt_fuzz_seeds: cannot write %s\n", (folder / name).c_str());
    ++failures;
  }
}

void putLe32(Bytes& b, size_t at, uint32_t v) { framing::putLe32(b.data() + at, v); }
void putLe16(Bytes& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void appendLe32(Bytes& b, uint32_t v) {
  b.resize(b.size() + 4);
  putLe32(b, b.size() - 4, v);
}
void appendTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// ---- PNG -------------------------------------------------------------------

// A chunk with a correct CRC; `declared` overrides the length field.
Bytes pngChunk(const char* type, const Bytes& body, int64_t declared = -1) {
  Bytes c(4);
  framing::putBe32(c.data(), uint32_t(declared >= 0 ? declared : int64_t(body.size())));
  appendTag(c, type);
  c.insert(c.end(), body.begin(), body.end());
  c.resize(c.size() + 4);
  framing::putBe32(c.data() + c.size() - 4, framing::pngChunkCrc(c.data(), body.size()));
  return c;
}

Bytes encodePng(uint32_t format, int w, int h) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = format;
  Bytes pixels(PNG_IMAGE_SIZE(image));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37 + 11);
  png_alloc_size_t size = 0;
  Bytes colormap(256 * 4);
  for (size_t i = 0; i < colormap.size(); ++i) colormap[i] = uint8_t(i * 7);
  if (format & PNG_FORMAT_FLAG_COLORMAP) image.colormap_entries = 256;
  const void* map = (format & PNG_FORMAT_FLAG_COLORMAP) ? colormap.data() : nullptr;
  if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, map)) {
    std::fprintf(stderr, "bt_fuzz_seeds: PNG encoding failed: %s\n", image.message);
    ++failures;
    return {};
  }
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, map);
  out.resize(size);
  return out;
}

// The chunks of a PNG after the signature.
struct Chunk {
  size_t at;  // offset of the length field
  size_t len;
  std::string type;
};
std::vector<Chunk> pngChunks(const Bytes& png) {
  std::vector<Chunk> chunks;
  framing::forEachPngChunk(png.data(), png.size(), [&](size_t at, size_t len) {
    chunks.push_back({at, len, std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8)});
  });
  return chunks;
}

// Inserts `chunk` before the first chunk of type `before`.
Bytes insertBefore(Bytes png, const std::string& before, const Bytes& chunk) {
  for (const Chunk& c : pngChunks(png))
    if (c.type == before) {
      png.insert(png.begin() + long(c.at), chunk.begin(), chunk.end());
      break;
    }
  return png;
}

// IHDR with another width and height, its CRC made right again.
Bytes withSize(Bytes png, uint32_t w, uint32_t h) {
  framing::putBe32(png.data() + 16, w);
  framing::putBe32(png.data() + 20, h);
  framing::fixPngCrcs(png.data(), png.size());
  return png;
}

void writePngSeeds(const fs::path& dir) {
  const Bytes rgba = encodePng(PNG_FORMAT_RGBA, 5, 3);
  write(dir, "rgba-5x3.png", rgba);
  write(dir, "grey16-4x4.png", encodePng(PNG_FORMAT_LINEAR_Y, 4, 4));
  write(dir, "palette-6x2.png", encodePng(PNG_FORMAT_RGB_COLORMAP, 6, 2));
  write(dir, "grey-alpha-3x3.png", encodePng(PNG_FORMAT_GA, 3, 3));
  // A chunk header declaring 2 GB of data that the file does not have.
  write(dir, "chunk-declares-2gb.png", insertBefore(rgba, "IDAT", pngChunk("tEXt", {'a', 0, 'b'}, 0x7FFFFFF0)));
  write(dir, "idat-declares-2gb.png", insertBefore(rgba, "IDAT", pngChunk("IDAT", {0x78, 0x9C}, 0x7FFFFFFF)));
  // A length beyond 2^31 - 1, which the format forbids.
  write(dir, "chunk-length-4gb.png", insertBefore(rgba, "IDAT", pngChunk("zzZz", {1, 2, 3}, 0xFFFFFFF0)));
  // A critical chunk we do not know.
  write(dir, "unknown-critical.png", insertBefore(rgba, "IDAT", pngChunk("ABCD", {1, 2, 3})));
  // Sizes the header claims and the data does not hold.
  write(dir, "claims-65535-square.png", withSize(rgba, 65535, 65535));
  write(dir, "claims-16384-square.png", withSize(rgba, 16384, 16384));
  write(dir, "claims-2g-wide.png", withSize(rgba, 0x7FFFFFFF, 1));
  write(dir, "claims-zero-wide.png", withSize(rgba, 0, 3));
  // A palette image without its palette.
  Bytes noPalette = encodePng(PNG_FORMAT_RGB_COLORMAP, 6, 2);
  for (const Chunk& c : pngChunks(noPalette))
    if (c.type == "PLTE") {
      noPalette.erase(noPalette.begin() + long(c.at), noPalette.begin() + long(c.at + 12 + c.len));
      break;
    }
  write(dir, "palette-missing.png", noPalette);
  // Cut in the middle of the image data.
  write(dir, "truncated.png", Bytes(rgba.begin(), rgba.begin() + long(rgba.size() - 20)));
}

// ---- WAVE ------------------------------------------------------------------

// A WAVE file of the given chunks ("RIFF" size right unless `riffSize` is given).
Bytes wave(const std::vector<Bytes>& chunks, int64_t riffSize = -1) {
  Bytes b;
  appendTag(b, "RIFF");
  appendLe32(b, 0);
  appendTag(b, "WAVE");
  for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
  putLe32(b, 4, uint32_t(riffSize >= 0 ? riffSize : int64_t(b.size() - 8)));
  return b;
}

Bytes riffChunk(const char* tag, const Bytes& body, int64_t declared = -1) {
  Bytes c;
  appendTag(c, tag);
  appendLe32(c, uint32_t(declared >= 0 ? declared : int64_t(body.size())));
  c.insert(c.end(), body.begin(), body.end());
  if (declared < 0 && (body.size() & 1)) c.push_back(0);
  return c;
}

Bytes fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1) {
  Bytes f(16);
  const uint16_t align = uint16_t(blockAlign >= 0 ? blockAlign : channels * (bits / 8));
  putLe16(f, 0, format);
  putLe16(f, 2, channels);
  putLe32(f, 4, rate);
  putLe32(f, 8, rate * align);
  putLe16(f, 12, align);
  putLe16(f, 14, bits);
  return riffChunk("fmt ", f);
}

Bytes someData(size_t n) {
  Bytes d(n);
  for (size_t i = 0; i < n; ++i) d[i] = uint8_t(i * 73 + 5);
  return d;
}

void writeWaveSeeds(const fs::path& dir) {
  PcmData pcm;
  pcm.channels = 2;
  pcm.rate = 22050;
  for (int i = 0; i < 64; ++i) {
    pcm.samples.push_back(int16_t(std::lround(8000 * std::sin(i * 0.3))));
    pcm.samples.push_back(int16_t(-i * 100));
  }
  write(dir, "stereo16.wav", platform::audio::encodeWave(pcm, seedTags()));
  const Bytes data = riffChunk("data", someData(64));
  write(dir, "mono8.wav", wave({fmt(1, 1, 8000, 8), data}));
  write(dir, "mono24.wav", wave({fmt(1, 1, 48000, 24), data}));
  write(dir, "stereo32.wav", wave({fmt(1, 2, 44100, 32), data}));
  write(dir, "float32.wav", wave({fmt(3, 1, 44100, 32), data}));
  Bytes nans(64, 0xFF);  // NaN doubles
  write(dir, "float64-nan.wav", wave({fmt(3, 1, 44100, 64), riffChunk("data", nans)}));
  Bytes extensible = fmt(0xFFFE, 2, 44100, 16);
  write(dir, "extensible-short.wav", wave({extensible, data}));
  // Chunk sizes of gigabytes the file does not hold.
  write(dir, "data-declares-4gb.wav", wave({fmt(1, 2, 44100, 16), riffChunk("data", someData(16), 0xFFFFFFFF)}));
  write(dir, "fmt-declares-4gb.wav", wave({riffChunk("fmt ", someData(16), 0xFFFFFFFE), data}));
  write(dir, "riff-declares-4gb.wav", wave({fmt(1, 1, 8000, 16), data}, 0xFFFFFFFF));
  Bytes info;
  appendTag(info, "INFO");
  Bytes name = riffChunk("INAM", {'x', 'y'});
  putLe32(name, 4, 0x7FFFFFFF);
  info.insert(info.end(), name.begin(), name.end());
  write(dir, "info-declares-2gb.wav", wave({fmt(1, 1, 8000, 16), riffChunk("LIST", info), data}));
  Bytes manyInfo;
  appendTag(manyInfo, "INFO");
  for (int i = 0; i < 40; ++i) {
    const Bytes item = riffChunk("IART", {'a', 0, 'b'});
    manyInfo.insert(manyInfo.end(), item.begin(), item.end());
  }
  write(dir, "info-many.wav", wave({fmt(1, 1, 8000, 16), riffChunk("LIST", manyInfo), data}));
  // Layouts no sound can have.
  write(dir, "zero-channels.wav", wave({fmt(1, 0, 44100, 16, 2), data}));
  write(dir, "many-channels.wav", wave({fmt(1, 30000, 44100, 16), data}));
  write(dir, "rate-zero.wav", wave({fmt(1, 1, 0, 16), data}));
  write(dir, "rate-4g.wav", wave({fmt(1, 1, 0xFFFFFFFF, 16), data}));
  write(dir, "rate-2g.wav", wave({fmt(1, 2, 0x80000000u, 16), data}));
  write(dir, "rate-3g.wav", wave({fmt(1, 2, 3000000000u, 16), data}));
  write(dir, "block-align-zero.wav", wave({fmt(1, 1, 8000, 16, 0), data}));
  write(dir, "bits-zero.wav", wave({fmt(1, 1, 8000, 0, 1), data}));
  write(dir, "no-data.wav", wave({fmt(1, 1, 8000, 16)}));
  write(dir, "data-before-fmt.wav", wave({data, fmt(1, 1, 8000, 16)}));
  write(dir, "odd-chunk.wav", wave({riffChunk("junk", {1, 2, 3}), fmt(1, 1, 8000, 16), riffChunk("data", someData(7))}));
  write(dir, "header-only.wav", wave({}));
}

// ---- Ogg Vorbis --------------------------------------------------------------

struct Page {
  size_t at;    // offset of "OggS"
  size_t size;  // header and body
};
std::vector<Page> oggPages(const Bytes& b) {
  std::vector<Page> pages;
  framing::forEachOggPage(b.data(), b.size(), [&](size_t at, size_t size) { pages.push_back({at, size}); });
  return pages;
}

// Edits every page (`edit` gets the page's offset), CRCs made right again.
Bytes editPages(Bytes b, const std::function<void(Bytes&, const Page&, size_t index, size_t count)>& edit) {
  const std::vector<Page> pages = oggPages(b);
  for (size_t i = 0; i < pages.size(); ++i) {
    edit(b, pages[i], i, pages.size());
    framing::fixOggPageCrc(b.data() + pages[i].at, pages[i].size);
  }
  return b;
}

Bytes vorbis(int channels, int rate, int frames) {
  PcmData pcm;
  pcm.channels = channels;
  pcm.rate = rate;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) pcm.samples.push_back(int16_t(std::lround(12000 * std::sin(i * (0.05 + 0.02 * c)))));
  Bytes b = platform::audio::encodeVorbis(pcm, 0.0f, seedTags());
  if (b.empty()) ++failures;
  return b;
}

// The identification header is the first page's only packet: 0x01 "vorbis",
// version (4 bytes), channels (1), rate (4) ...
Bytes withIdField(const Bytes& ogg, size_t offsetInPacket, const Bytes& value) {
  return editPages(ogg, [&](Bytes& b, const Page& p, size_t index, size_t) {
    if (index != 0) return;
    const size_t packet = p.at + 27 + b[p.at + 26];
    std::memcpy(b.data() + packet + offsetInPacket, value.data(), value.size());
  });
}

Bytes le32Bytes(uint32_t v) {
  Bytes b(4);
  putLe32(b, 0, v);
  return b;
}

void writeVorbisSeeds(const fs::path& dir) {
  const Bytes stereo = vorbis(2, 22050, 2000);
  const Bytes mono = vorbis(1, 11025, 1500);
  write(dir, "stereo.ogg", stereo);
  write(dir, "mono.ogg", mono);
  // Sample rates that do not fit the rate of a sound.
  write(dir, "rate-2e9.ogg", withIdField(stereo, 12, le32Bytes(2000000000u)));
  write(dir, "rate-3e9.ogg", withIdField(stereo, 12, le32Bytes(3000000000u)));
  write(dir, "rate-4g.ogg", withIdField(mono, 12, le32Bytes(0xFFFFFFFFu)));
  write(dir, "channels-3.ogg", withIdField(mono, 11, {3}));
  // A last granule (the stream's length in frames) far beyond the data.
  auto lastGranule = [](const Bytes& ogg, uint64_t granule) {
    return editPages(ogg, [granule](Bytes& b, const Page& p, size_t index, size_t count) {
      if (index + 1 != count) return;
      for (int i = 0; i < 8; ++i) b[p.at + 6 + size_t(i)] = uint8_t(granule >> (8 * i));
    });
  };
  write(dir, "last-granule-huge.ogg", lastGranule(stereo, 0x7FFFFFFFFFFFFFF0ull));
  write(dir, "last-granule-2e9.ogg", lastGranule(mono, 2000000000ull));
  write(dir, "last-granule-1e12.ogg", lastGranule(stereo, 1000000000000ull));
  // Two streams one after the other, stereo then mono (the second with a
  // serial number of its own, as chained files have).
  Bytes secondMono = editPages(mono, [](Bytes& b, const Page& p, size_t, size_t) { putLe32(b, p.at + 14, 0x42540002); });
  Bytes chained = stereo;
  chained.insert(chained.end(), secondMono.begin(), secondMono.end());
  write(dir, "chained-stereo-mono.ogg", chained);
  Bytes monoFirst = mono;
  Bytes secondStereo = editPages(stereo, [](Bytes& b, const Page& p, size_t, size_t) { putLe32(b, p.at + 14, 0x42540003); });
  monoFirst.insert(monoFirst.end(), secondStereo.begin(), secondStereo.end());
  write(dir, "chained-mono-stereo.ogg", monoFirst);
  // A second link at 1 Hz: resampled to the first link's rate, each of its
  // samples would stand for 22 050 frames.
  Bytes slowSecond = stereo;
  Bytes oneHertz = withIdField(secondMono, 12, le32Bytes(1));
  slowSecond.insert(slowSecond.end(), oneHertz.begin(), oneHertz.end());
  write(dir, "chained-second-1hz.ogg", slowSecond);
  // Headers only, and cut in the middle of the audio.
  const std::vector<Page> pages = oggPages(stereo);
  for (const Page& p : pages) {
    bool audio = false;  // header pages have granule position 0
    for (int i = 0; i < 8; ++i) audio = audio || stereo[p.at + 6 + size_t(i)] != 0;
    if (audio) {
      write(dir, "headers-only.ogg", Bytes(stereo.begin(), stereo.begin() + long(p.at)));
      break;
    }
  }
  if (!pages.empty())
    write(dir, "truncated.ogg", Bytes(stereo.begin(), stereo.begin() + long(pages.back().at + pages.back().size / 2)));
}

Bytes textBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Texture-atlas descriptions too large to keep in the source tree: past the
// frame-count bound, and nested deeper than any call stack would hold.
void writeAtlasSeeds(const fs::path& out) {
  constexpr int kPastFrameBound = 65537;
  std::string sparrow = "<TextureAtlas>";
  std::string packer, libgdx = "sheet.png\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n";
  for (int i = 0; i < kPastFrameBound; ++i) {
    const std::string n = std::to_string(i);
    sparrow += "<SubTexture name=\"f" + n + "\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>";
    packer += "f" + n + " = 0 0 1 1\n";
    libgdx += "f\n  rotate: false\n  xy: 0, 0\n  size: 1, 1\n  orig: 1, 1\n  offset: 0, 0\n  index: " + n + "\n";
  }
  write(out / "sparrow", "past-frame-bound.xml", textBytes(sparrow + "</TextureAtlas>"));
  write(out / "spritesheetpacker", "past-frame-bound.txt", textBytes(packer));
  write(out / "libgdx", "past-frame-bound.atlas", textBytes(libgdx));
  std::string deep = "<TextureAtlas>";
  for (int i = 0; i < 200000; ++i) deep += "<g>";
  write(out / "sparrow", "nested-200000-unclosed.xml", textBytes(deep));
  for (int i = 0; i < 200000; ++i) deep += "</g>";
  write(out / "sparrow", "nested-200000.xml", textBytes(deep + "</TextureAtlas>"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bt_fuzz_seeds <output folder>\n");
    return 2;
  }
  const fs::path out = argv[1];
  writePngSeeds(out / "png");
  writeWaveSeeds(out / "wav");
  writeVorbisSeeds(out / "ogg");
  writeAtlasSeeds(out);
  return failures ? 1 : 0;
}
