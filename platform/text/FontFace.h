#pragma once
// One loaded font face: its bytes, a FreeType face for outlines and a
// HarfBuzz font for shaping. Faces are owned by the face library and live
// for the rest of the process; everything else holds plain pointers to them.
//
// Shaping works in pixels at the size asked for (1 point = 1 pixel) with
// the face's own advances and kerning, unhinted, so measurements do not
// depend on the rasteriser. Shaped tokens (words, single spaces) are kept in
// a bounded cache so that re-laying out a changed text reshapes only the
// words that changed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace platform::text {

struct ShapedGlyph {
  uint32_t glyph;
  uint32_t cluster;  // code-unit offset inside the token
  float advance;     // pixels
  float xOffset;
  float yOffset;
};

// A token shaped at one size. `unitAdvance[i]` is the advance of the
// cluster that starts at code unit i (0 for the other units of a cluster).
struct ShapedToken {
  std::vector<ShapedGlyph> glyphs;
  std::vector<float> unitAdvance;
  float width = 0;
};

// A coverage bitmap of one glyph (8-bit alpha), placed relative to the pen.
struct GlyphBitmap {
  int left = 0;  // pixels right of the pen position
  int top = 0;   // pixels above the baseline
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;
};

class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Null (and `error` set) when the bytes are not a font FreeType reads.
  static std::unique_ptr<FontFace> load(std::vector<uint8_t> bytes, std::string origin,
                                        std::string& error);

  const std::string& origin() const { return origin_; }
  // The font file's bytes the face reads from.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  const std::string& familyName() const { return family_; }
  const std::string& styleName() const { return style_; }
  // The face's full name ("DejaVu Sans Bold"), or family + style.
  const std::string& fullName() const { return full_; }
  bool isBold() const { return bold_; }
  bool isItalic() const { return italic_; }

  // Distance above / below the baseline at `size` pixels.
  double ascent(double size) const { return ascender_ * size; }
  double descent(double size) const { return descender_ * size; }

  // Shapes a run of text at `size`. The cache keeps tokens up to a bound.
  // Given a `spare`, a token the cache does not hold is shaped into it (its
  // buffers reused) and returned, and the cache is left as it was: a text
  // that changes (a score, a counter) lays its new words out without
  // allocating, and fills the cache with none of them.
  const ShapedToken& shape(std::u16string_view token, double size, bool kerning, ShapedToken* spare = nullptr);
  void clearShapeCache() { shapeCache_.clear(); }
  size_t shapeCacheSize() const { return shapeCache_.size(); }

  // Renders one glyph at `size` with a sub-pixel pen offset (quarters of a
  // pixel, 0..3 each way); synthetic bold and slant when asked. Cached, up
  // to `kGlyphCacheBytes` of coverage (a glyph at the largest size is 16 MB,
  // and a text may ask for every offset of it); the reference holds until
  // the next call.
  const GlyphBitmap& glyph(uint32_t glyphId, double size, int subX, int subY, bool emboldenFlag,
                           bool slant);

  static constexpr size_t kGlyphCacheBytes = size_t(32) << 20;
  size_t glyphCacheBytes() const { return glyphBytes_; }
  size_t glyphCacheCount() const { return glyphCache_.size(); }

  // Extra advance synthetic bold adds to every glyph at `size`.
  static double emboldenAdvance(double size) { return size / 24.0; }

 private:
  FontFace() = default;
  void shapeInto(ShapedToken& out, std::u16string_view token, int32_t size64, bool kerning);

  struct ShapeKey {
    std::u16string text;
    int32_t size64;
    bool kerning;
    bool operator==(const ShapeKey&) const = default;
  };
  struct ShapeKeyHash {
    size_t operator()(const ShapeKey& k) const noexcept;
  };

  std::string origin_, family_, style_, full_;
  bool bold_ = false, italic_ = false;
  double ascender_ = 0, descender_ = 0;  // per pixel of size
  std::vector<uint8_t> bytes_;
  FT_FaceRec_* ft_ = nullptr;
  hb_font_t* hb_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  int32_t hbSize64_ = -1;
  int32_t ftSize64_ = -1;
  std::unordered_map<ShapeKey, ShapedToken, ShapeKeyHash> shapeCache_;
  std::unordered_map<uint64_t, GlyphBitmap> glyphCache_;
  size_t glyphBytes_ = 0;  // the cached glyphs' coverage
  ShapeKey scratchKey_;
};

}  // namespace platform::text
