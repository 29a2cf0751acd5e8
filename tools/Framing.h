#pragma once
// The framing of PNG chunks and Ogg pages: walking them and making their
// checksums right. The fuzz seeds tool builds hostile files with it, and the
// PNG and Ogg fuzz entry points rewrite the checksums of their input with it
// so that a mutated byte reaches the decoder instead of stopping at the
// checksum test (libpng and libogg check those themselves; that is theirs
// to test, not ours).

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace framing {

inline uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
inline void putBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}
inline void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Calls fn(offset of the length field, body length) for each whole chunk
// after the 8-byte signature, in order; stops at the first that does not fit.
template <class Fn>
void forEachPngChunk(const uint8_t* data, size_t size, Fn&& fn) {
  size_t at = 8;
  while (at + 12 <= size) {
    const size_t len = be32(data + at);
    if (len > size - at - 12) break;
    fn(at, len);
    at += 12 + len;
  }
}

// The CRC of a chunk covers its type and body.
inline uint32_t pngChunkCrc(const uint8_t* chunk, size_t len) {
  return uint32_t(crc32(0, chunk + 4, uInt(len + 4)));
}

inline void fixPngCrcs(uint8_t* data, size_t size) {
  forEachPngChunk(data, size, [&](size_t at, size_t len) { putBe32(data + at + 8 + len, pngChunkCrc(data + at, len)); });
}

// The CRC of Ogg pages (polynomial 0x04C11DB7, not reflected, no final xor),
// over the whole page with its checksum field zero.
inline uint32_t oggCrc(const uint8_t* p, size_t n) {
  uint32_t c = 0;
  for (size_t i = 0; i < n; ++i) {
    c ^= uint32_t(p[i]) << 24;
    for (int k = 0; k < 8; ++k) c = (c << 1) ^ (0x04C11DB7u & (0u - (c >> 31)));
  }
  return c;
}

// Calls fn(offset of "OggS", page size) for each whole page, finding pages
// the way a reader resynchronises: at the next capture pattern.
template <class Fn>
void forEachOggPage(const uint8_t* data, size_t size, Fn&& fn) {
  size_t at = 0;
  while (at + 27 <= size) {
    if (std::memcmp(data + at, "OggS", 4) != 0) {
      ++at;
      continue;
    }
    const size_t segments = data[at + 26];
    size_t page = 27 + segments;
    if (page > size - at) break;
    for (size_t i = 0; i < segments; ++i) page += data[at + 27 + i];
    if (page > size - at) break;
    fn(at, page);
    at += page;
  }
}

inline void fixOggPageCrc(uint8_t* page, size_t size) {
  putLe32(page + 22, 0);
  putLe32(page + 22, oggCrc(page, size));
}

inline void fixOggCrcs(uint8_t* data, size_t size) {
  forEachOggPage(data, size, [&](size_t at, size_t page) { fixOggPageCrc(data + at, page); });
}

}  // namespace framing
