/*
 * Turns font bytes into a face, shapes text with HarfBuzz and renders glyphs with FreeType. Both
 * libraries read the same bytes_, which the face owns and must not change once loaded. Sizes
 * become whole 1/64 pixels first, and this number is part of both cache keys. The HarfBuzz font,
 * its buffer and the FreeType face are reused from call to call, with the last size set in each
 * remembered, so a call that changes a size must update its record too.
 */
#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform::text {

namespace {

constexpr size_t kShapeCacheLimit = 16384;
constexpr size_t kGlyphCacheLimit = 8192;

// The initialiser runs once. If it fails, the null stays for the whole process and every load
// reports the error.
FT_Library freetype() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

int32_t toSize64(double size) {
  // Written as a negation so that NaN gives 0 as well. A size of 12.5 gives 800; the cap of 4096
  // gives 262144, which fits the 24 bits the glyph key has for it.
  if (!(size > 0)) return 0;
  return static_cast<int32_t>(std::lround(std::min(size, 4096.0) * 64.0));
}

// The SFNT full name (name id 4) in English when the face has one.
std::string sfntFullName(FT_Face face) {
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName n;
    if (FT_Get_Sfnt_Name(face, i, &n) != 0 || n.name_id != TT_NAME_ID_FULL_NAME) continue;
    std::string out;
    if (n.platform_id == TT_PLATFORM_MICROSOFT && n.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES) {
      // The Microsoft name is big-endian UTF-16, so bytes 0x00 0x41 give 'A'. A unit outside ASCII
      // becomes '?', and an odd last byte is dropped.
      for (FT_UInt k = 0; k + 1 < n.string_len; k += 2) {
        const unsigned c = (unsigned(n.string[k]) << 8) | n.string[k + 1];
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
      }
      return out;
    }
    if (n.platform_id == TT_PLATFORM_MACINTOSH && n.language_id == 0) {
      out.assign(reinterpret_cast<const char*>(n.string), n.string_len);
      return out;
    }
  }
  return {};
}

}  // namespace

size_t FontFace::ShapeKeyHash::operator()(const ShapeKey& k) const noexcept {
  size_t h = std::hash<std::u16string_view>()(k.text);
  return h ^ (size_t(k.size64) * 0x9E3779B97F4A7C15ull) ^ (k.kerning ? 0x5bd1e995u : 0u);
}

FontFace::~FontFace() {
  // The checks matter because load can give up before all three exist. bytes_ is destroyed after
  // this body, so the data outlives both libraries' use of it.
  if (buffer_) hb_buffer_destroy(buffer_);
  if (hb_) hb_font_destroy(hb_);
  if (ft_) FT_Done_Face(ft_);
}

std::unique_ptr<FontFace> FontFace::load(std::vector<uint8_t> bytes, std::string origin,
                                         std::string& error) {
  FT_Library lib = freetype();
  if (!lib) {
    error = "the font rasteriser could not start";
    return nullptr;
  }
  if (bytes.empty()) {
    error = "the file is empty";
    return nullptr;
  }
  std::unique_ptr<FontFace> f(new FontFace());
  // The bytes move into the face first because FreeType does not copy them: the pointer passed
  // below must stay valid as long as ft_.
  f->bytes_ = std::move(bytes);
  f->origin_ = std::move(origin);
  FT_Face face = nullptr;
  const FT_Error err = FT_New_Memory_Face(lib, f->bytes_.data(), static_cast<FT_Long>(f->bytes_.size()), 0, &face);
  if (err != 0 || !face) {
    error = "not a font file (error " + std::to_string(err) + ")";
    return nullptr;
  }
  // Stored before the next check, so that an early return lets the destructor release it.
  f->ft_ = face;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    error = "the font has no scalable outlines";
    return nullptr;
  }
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(f->bytes_.data()),
                                   static_cast<unsigned>(f->bytes_.size()), HB_MEMORY_MODE_READONLY,
                                   nullptr, nullptr);
  hb_face_t* hbFace = hb_face_create(blob, 0);
  // This drops only the local reference. The HarfBuzz face keeps the blob and the font keeps the
  // face, so the one destroy of hb_ later frees all of them.
  hb_blob_destroy(blob);
  f->hb_ = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  hb_ot_font_set_funcs(f->hb_);
  f->buffer_ = hb_buffer_create();
  // The glyph cache's table at its full size from the start (some 64 KB):
  // a new glyph then allocates its entry and coverage and never a larger
  // table, whatever was drawn before it.
  f->glyphCache_.reserve(kGlyphCacheLimit);

  f->family_ = face->family_name ? face->family_name : "";
  f->style_ = face->style_name ? face->style_name : "";
  f->full_ = sfntFullName(face);
  if (f->full_.empty())
    f->full_ = f->style_.empty() || f->style_ == "Regular" ? f->family_ : f->family_ + " " + f->style_;
  f->bold_ = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  f->italic_ = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  // Font units become fractions of the size: with 1000 units per em, an ascender of 800 and a
  // descender of -200 give 0.8 and 0.2, or 16 and 4 pixels at size 20.
  const double upem = face->units_per_EM;
  f->ascender_ = face->ascender / upem;
  f->descender_ = -face->descender / upem;
  // Without usable line metrics, the box around all glyphs stands in for them.
  if (f->ascender_ <= 0 && f->descender_ <= 0) {
    f->ascender_ = face->bbox.yMax / upem;
    f->descender_ = -face->bbox.yMin / upem;
  }
  return f;
}

const ShapedToken& FontFace::shape(std::u16string_view token, double size, bool kerning, ShapedToken* spare) {
  const int32_t size64 = toSize64(size);
  // The member key keeps its string's capacity, so looking up a token seldom needs to allocate.
  scratchKey_.text.assign(token);
  scratchKey_.size64 = size64;
  scratchKey_.kerning = kerning;
  auto it = shapeCache_.find(scratchKey_);
  if (it != shapeCache_.end()) return it->second;
  if (spare) {
    shapeInto(*spare, token, size64, kerning);
    return *spare;
  }
  // Clearing ends every reference returned from the cache earlier. A plain insert does not, since
  // the map's elements stay in place when it grows.
  if (shapeCache_.size() >= kShapeCacheLimit) shapeCache_.clear();
  ShapedToken out;
  shapeInto(out, token, size64, kerning);
  return shapeCache_.emplace(scratchKey_, std::move(out)).first->second;
}

void FontFace::shapeInto(ShapedToken& out, std::u16string_view token, int32_t size64, bool kerning) {
  out.glyphs.clear();
  // Sized before the early return, so callers can index one advance per code unit even when
  // nothing is shaped.
  out.unitAdvance.assign(token.size(), 0.0f);
  out.width = 0;
  if (size64 <= 0 || token.empty()) return;
  if (hbSize64_ != size64) {
    // The scale is in 1/64 pixel, which is why the positions below are divided by 64.
    hb_font_set_scale(hb_, size64, size64);
    hbSize64_ = size64;
  }
  hb_buffer_clear_contents(buffer_);
  hb_buffer_add_utf16(buffer_, reinterpret_cast<const uint16_t*>(token.data()), static_cast<int>(token.size()), 0,
                      static_cast<int>(token.size()));
  // Sets script, direction and language from the buffer's text, so it has to follow the adding of
  // the token.
  hb_buffer_guess_segment_properties(buffer_);
  hb_feature_t kern;
  kern.tag = HB_TAG('k', 'e', 'r', 'n');
  // HarfBuzz kerns by default, so turning it off takes an explicit 0.
  kern.value = kerning ? 1 : 0;
  kern.start = HB_FEATURE_GLOBAL_START;
  kern.end = HB_FEATURE_GLOBAL_END;
  hb_shape(hb_, buffer_, &kern, 1);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
  out.glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    ShapedGlyph g;
    g.glyph = info[i].codepoint;
    // Keeps the index inside unitAdvance. The token is not empty here, so size() - 1 cannot wrap.
    g.cluster = std::min<uint32_t>(info[i].cluster, static_cast<uint32_t>(token.size() - 1));
    g.advance = pos[i].x_advance / 64.0f;
    g.xOffset = pos[i].x_offset / 64.0f;
    g.yOffset = pos[i].y_offset / 64.0f;
    out.glyphs.push_back(g);
    // Glyphs of one cluster add up. If "fi" becomes one glyph 9 pixels wide, the advances are 9
    // and 0.
    out.unitAdvance[g.cluster] += g.advance;
    out.width += g.advance;
  }
}

const GlyphBitmap& FontFace::glyph(uint32_t glyphId, double size, int subX, int subY,
                                   bool emboldenFlag, bool slant) {
  const int32_t size64 = toSize64(size);
  // Glyph id in bits 40 to 63, size in 16 to 39, subX in 6 and 7, subY in 4 and 5, then bold and
  // slant. The offsets must be 0 to 3, as the key keeps two bits of each.
  const uint64_t key = (uint64_t(glyphId & 0xFFFFFF) << 40) | (uint64_t(size64 & 0xFFFFFF) << 16) |
                       (uint64_t(subX & 3) << 6) | (uint64_t(subY & 3) << 4) |
                       (emboldenFlag ? 2u : 0u) | (slant ? 1u : 0u);
  auto it = glyphCache_.find(key);
  if (it != glyphCache_.end()) return it->second;

  // Stays empty when the size is 0 or the glyph fails to load or render. The empty result is
  // cached too, so the attempt is not repeated.
  GlyphBitmap out;
  if (size64 > 0) {
    if (ftSize64_ != size64) {
      // At 72 dots per inch a point is a pixel, so size64 is the pixel size in 1/64.
      FT_Set_Char_Size(ft_, 0, size64, 72, 72);
      ftSize64_ = size64;
    }
    if (FT_Load_Glyph(ft_, glyphId, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
        ft_->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Outline* outline = &ft_->glyph->outline;
      if (slant) {
        FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // x += 0.2 y
        FT_Outline_Transform(outline, &shear);
      }
      if (emboldenFlag) FT_Outline_Embolden(outline, static_cast<FT_Pos>(emboldenAdvance(size) * 64));
      // Outline units are 1/64 pixel, so subX 3 moves the glyph 48/64, or 0.75 pixel, right. The
      // outline's y grows upwards, hence the minus: a positive subY moves it down.
      FT_Outline_Translate(outline, subX * 16, -subY * 16);
      if (FT_Render_Glyph(ft_->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = ft_->glyph->bitmap;
        out.left = ft_->glyph->bitmap_left;
        out.top = ft_->glyph->bitmap_top;
        out.width = static_cast<int>(bm.width);
        out.height = static_cast<int>(bm.rows);
        out.alpha.resize(size_t(out.width) * out.height);
        for (int y = 0; y < out.height; ++y) {
          // FreeType's rows may be padded, so each is found by pitch and copied alone; alpha is
          // packed with no gaps.
          const uint8_t* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
          std::copy(row, row + out.width, out.alpha.begin() + ptrdiff_t(y) * out.width);
        }
      }
    }
  }
  // Full: the cache starts again (what is drawn now is soon cached again).
  if (glyphCache_.size() >= kGlyphCacheLimit || glyphBytes_ + out.alpha.size() > kGlyphCacheBytes) {
    // The test comes before the insert, so a single bitmap above the byte limit is still kept,
    // until the next miss clears it.
    glyphCache_.clear();
    glyphBytes_ = 0;
  }
  // Counted before the move below empties out.
  glyphBytes_ += out.alpha.size();
  return glyphCache_.emplace(key, std::move(out)).first->second;
}

}  // namespace platform::text
