/*
 * Builds a nine-slice sprite: a skin image is cut by two vertical and two horizontal lines, the
 * corners keep their size, and the edges and middle are stretched or tiled to fill the wanted
 * size. Work runs from resize() through paintScale9(), paintCompoundBitmap() and
 * paintBitmapSection() to bitmapFillRect(), which writes the pixels. Finished canvases are shared
 * through FlxG::bitmap by graphic key, and cut sections through a static cache whose entries are
 * released by use count. The painting steps share static scratch rectangles, strings and a matrix,
 * so one paint must end before the next begins. The last part exposes the class to scripts.
 */
#include "engine/addons/ui/FlxUI9SliceSprite.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/U.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

// Goes up by one for each section cut from a source image; a section found in the cache leaves it
// unchanged.
int32_t FlxUI9SliceSprite::bitmapsCreated = 0;
// When false, paintBitmapSection neither reads nor fills sectionCache and cuts each section
// afresh.
bool FlxUI9SliceSprite::useSectionCache = true;
// Maps a section key to its cut, unscaled bitmap. It stays empty until the first cached paint and
// again after resetCaches().
std::optional<std::unordered_map<std::string, Ref<platform::BitmapData>>> FlxUI9SliceSprite::sectionCache;
// Maps a paint id to its use count and the nine section keys to drop when that count runs out.
std::optional<std::unordered_map<std::string, FlxUI9SliceSprite::CounterEntry>> FlxUI9SliceSprite::cacheCounter;
platform::Point FlxUI9SliceSprite::_staticPoint;
platform::Rectangle FlxUI9SliceSprite::_staticRect;
// Serves twice within one section paint: first as the area to cut from the image, then as the area
// to fill on the canvas.
platform::Rectangle FlxUI9SliceSprite::_staticRect2;
const platform::Point FlxUI9SliceSprite::_staticPointZero;
platform::Matrix FlxUI9SliceSprite::_staticMatrix;
// Holds the destination while resize() paints. The pieces need a second rectangle,
// _staticFlxRect2, because this one is still in use as the destination then.
Ref<FlxRect> FlxUI9SliceSprite::_staticFlxRect;
Ref<FlxRect> FlxUI9SliceSprite::_staticFlxRect2;
std::optional<std::map<std::string, Ref<FlxRect>>> FlxUI9SliceSprite::_staticRects;

namespace {

// The nine sections in painting-setup order; their keys are listed so.
constexpr const char* kSections[9] = {"top.left", "top",         "top.right", "left",        "middle",
                                      "right",    "bottom.left", "bottom",    "bottom.right"};
// Cut positions in the order x1, y1, x2, y2, not sizes. On a 16x16 image they give columns and
// rows of 4, 3 and 9 pixels.
const std::vector<int32_t> kDefaultSlices{4, 4, 7, 7};

// Scratch of the painting functions: reused so that a paint whose sections
// are cached allocates no key text and no sampling table once warm.
std::string& keyScratch() {
  static std::string s;
  return s;
}
std::string& graphicKeyScratch() {  // held across a paint, which uses keyScratch
  static std::string s;
  return s;
}
std::vector<int32_t>& columnScratch() {
  static std::vector<int32_t> v;
  return v;
}

void appendInt(std::string& out, int64_t v) { out += std::to_string(v); }

// A number in a key: whole numbers without a decimal point.
void appendNumber(std::string& out, double v) {
  // The 1e15 bound keeps the cast in range and exact. So 4.0 gives "4", while 4.5, infinities and
  // NaN go through floatToText.
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) appendInt(out, static_cast<int64_t>(v));
  else out += floatToText(v);
}

// asset id + "_" + x + "_" + y + "_" + width + "_" + height + "_".
void appendSectionKey(std::string& out, const std::string& assetId, const FlxRect& s) {
  // For the id "skin" and a section at 4,0 of 3x4 this appends "skin_4_0_3_4_". Tile and smoothing
  // are absent because they act only after the cut, so differently painted sprites can share it.
  out += assetId;
  for (double v : {s.x, s.y, s.width, s.height}) {
    out += '_';
    appendNumber(out, v);
  }
  out += '_';
}

void appendSlices(std::string& out, const std::vector<int32_t>& slice9) {
  for (size_t i = 0; i < slice9.size(); ++i) {
    if (i) out += ',';
    appendInt(out, slice9[i]);
  }
}

// asset id + "_" + slices + "_" + width + "x" + height + "_" + tile + "_" + smoothing.
void appendGraphicKey(std::string& out, const std::string& assetId, const std::vector<int32_t>& slice9, int32_t width,
                      int32_t height, int32_t tile, bool smooth) {
  // For example "skin_4,4,7,7_100x40_0_false". Whatever changes the painted pixels of a named skin
  // has to be in here, or two different canvases would share one graphic.
  out += assetId;
  out += '_';
  appendSlices(out, slice9);
  out += '_';
  appendInt(out, width);
  out += 'x';
  appendInt(out, height);
  out += '_';
  appendInt(out, tile);
  out += smooth ? "_true" : "_false";
}

void truncateRect(FlxRect& r) {
  // Truncation goes toward zero, so -1.5 becomes -1, and it changes the caller's rectangle.
  r.x = std::trunc(r.x);
  r.y = std::trunc(r.y);
  r.width = std::trunc(r.width);
  r.height = std::trunc(r.height);
}

// Where a piece pixel samples its source along one axis: repeated from the
// start when tiled, else nearest-sampled over the stretch.
inline int32_t sampleAt(int32_t p, int32_t pieceLength, int32_t sourceLength, bool tiled) {
  // With a source 3 long, pixel 7 reads 7 % 3 = 1. The source length must not be zero, which
  // bitmapFillRect checks before sampling.
  if (tiled) return p % sourceLength;
  if (pieceLength == sourceLength) return p;
  // Pixel centres are mapped back to the source. For a piece of 8 over a source of 3, pixel 0
  // gives 0.19 and reads 0, pixel 3 gives 1.31 and reads 1, pixel 7 gives 2.81 and reads 2.
  const auto s = static_cast<int32_t>(std::floor((p + 0.5) * sourceLength / pieceLength));
  // Keeps the index inside the source should the division round up at the far end.
  return std::min(s, sourceLength - 1);
}

}  // namespace

// Takes the source from the first one present: a graphic, then a bitmap, then an asset key, with
// IMG_CHROME as the fallback. Ratio, axis and resize point are set before the size because sizing
// depends on them. With options.defer only width and height are set, and nothing is painted until
// resize() is called.
FlxUI9SliceSprite::FlxUI9SliceSprite(double x, double y, const FlxGraphicSource& graphic,
                                     const platform::Rectangle& rect, const Options& options)
    : FlxUISprite(x, y) {
  set_color(options.color);
  if (options.slice9) _slice9 = options.slice9;
  _tile = options.tile;
  _asset_id = "";
  _smooth = options.smooth;
  if (graphic.graphic) {
    _asset_id = graphic.graphic->key;
    _raw_pixels = graphic.graphic->get_bitmap();
  } else if (graphic.bitmap) {
    // A bare bitmap has no key of its own, so the caller's id names it in the cache keys. Two
    // different bitmaps given the same id would share sections and canvases.
    _asset_id = options.id;
    _raw_pixels = graphic.bitmap;
  } else {
    _asset_id = graphic.assetId ? *graphic.assetId : FlxUIAssets::IMG_CHROME;
    _raw_pixels = nullptr;
  }
  set_resize_ratio(options.ratio);
  resize_ratio_axis = options.resizeAxis;
  if (options.resizePoint) set_resize_point(options.resizePoint);
  if (options.defer) {
    double w = rect.width, h = rect.height;
    fitToRatio(w, h);
    set_width(w);
    set_height(h);
  } else {
    resize(rect.width, rect.height);
  }
}

FlxUI9SliceSprite::~FlxUI9SliceSprite() = default;

// Returns a string of its own, whereas resize() appends the same text to a reused buffer to avoid
// an allocation.
std::string FlxUI9SliceSprite::graphicKey(const std::string& assetId, const std::vector<int32_t>& slice9,
                                          int32_t width, int32_t height, int32_t tile, bool smooth) {
  std::string key;
  appendGraphicKey(key, assetId, slice9, width, height, tile, smooth);
  return key;
}

std::string FlxUI9SliceSprite::sectionKey(const std::string& assetId, const FlxRect& s) {
  std::string key;
  appendSectionKey(key, assetId, s);
  return key;
}

// Gives the sprite a canvas of the new size, either one already made under the same graphic key or
// a freshly painted one. A refused size, or a canvas that can't be created, returns early and
// leaves the present graphic in place.
void FlxUI9SliceSprite::resize(double w, double h) {
  // NaN would slip through the comparisons below, since each of them is false for it. Negative
  // infinity is not refused here; it becomes 1 in the next step.
  if (std::isnan(w) || std::isnan(h) || w == HUGE_VAL || h == HUGE_VAL) {
    BT_TRACE("FlxUI9SliceSprite: refused the size " + floatToText(w) + " x " + floatToText(h));
    return;
  }
  // Tested after truncation, so 0.9 becomes 1 rather than a canvas of zero pixels.
  if (std::trunc(w) < 1) w = 1;
  if (std::trunc(h) < 1) h = 1;
  // Read before loadGraphic can change the size, because keepResizePoint needs the former
  // dimensions at the end.
  const double oldW = get_width(), oldH = get_height();
  fitToRatio(w, h);
  // Refused before anything is made: a canvas the renderer cannot hold.
  const double limit = FlxG::bitmap ? FlxG::bitmap->get_maxTextureSize() : platform::BitmapData::MAX_SIDE;
  // The +1 lets a fraction through that truncation removes: with a limit of 2048, 2048.5 passes
  // and becomes 2048. The bound is tested first so that the casts for sizeAllowed stay in range.
  if (!(w < limit + 1) || !(h < limit + 1) ||
      !platform::BitmapData::sizeAllowed(static_cast<int64_t>(w), static_cast<int64_t>(h))) {
    BT_TRACE("FlxUI9SliceSprite: refused the size " + floatToText(w) + " x " + floatToText(h) +
             " (beyond the texture limit of " + floatToText(limit) + ")");
    return;
  }
  const auto cw = static_cast<int32_t>(w), ch = static_cast<int32_t>(h);
  // The defaults are stored in the member, so the key and the painting use the same slices, and so
  // do later resizes.
  if (!_slice9 || _slice9->empty()) _slice9 = kDefaultSlices;

  std::string& key = graphicKeyScratch();
  key.clear();
  appendGraphicKey(key, _asset_id, *_slice9, cw, ch, _tile, _smooth);
  // An anonymous sprite skips the lookup, since its key doesn't tell its image from another
  // nameless one of equal size and slices. It gets a unique key further down for the same reason.
  Ref<FlxGraphic> cached = !anonymous() && FlxG::bitmap ? FlxG::bitmap->get(key) : nullptr;
  if (cached) {
    // The graphic under the key (already shown: nothing to do).
    if (cached != get_graphic()) loadGraphic(cached, false, cw, ch);
  } else {
    // The fill is opaque white. It stays visible when no source image is found, as painting then
    // leaves the canvas untouched.
    Ref<platform::BitmapData> canvas = platform::BitmapData::create(cw, ch, true, 0xFFFFFFFF);
    if (!canvas) return;
    if (!_staticFlxRect) _staticFlxRect = FlxRect::get();
    _staticFlxRect->set(0, 0, w, h);
    const std::string id = paintScale9(*canvas, _asset_id, &*_slice9, *_staticFlxRect, _tile, _smooth,
                                       _raw_pixels.get());
    // Repainting under the same id keeps the one use already held. Otherwise the new id is counted
    // before the old one is released.
    if (id != paintScale9_id) {
      const std::string old = paintScale9_id;
      paintScale9_id = id;
      if (cacheCounter) {
        auto entry = cacheCounter->find(id);
        if (entry != cacheCounter->end()) entry->second.useCount += 1;
      }
      noLongerUsingCachedID(old);
    }
    std::string canvasKey = anonymous() && FlxG::bitmap ? FlxG::bitmap->getUniqueKey(&key) : key;
    loadGraphic(canvas, false, canvas->width(), canvas->height(), false, &canvasKey);
    // A canvas is kept only while some sprite shows it.
    if (get_graphic() && get_graphic()->get_bitmap() == canvas) get_graphic()->persist = false;
  }
  keepResizePoint(oldW, oldH);
}

// Gives up this sprite's use of its sections before the base class tears down. The id is copied
// and cleared first, so a second call releases nothing: real ids contain underscores, and an empty
// one matches no entry.
void FlxUI9SliceSprite::destroy() {
  const std::string id = paintScale9_id;
  paintScale9_id.clear();
  noLongerUsingCachedID(id);
  FlxUISprite::destroy();
}

// Drops one use of the id and purges its sections when none is left. Unknown ids are ignored,
// which covers sprites that outlive a resetCaches().
void FlxUI9SliceSprite::noLongerUsingCachedID(const std::string& id) {
  if (!cacheCounter) return;
  auto entry = cacheCounter->find(id);
  if (entry == cacheCounter->end()) return;
  entry->second.useCount -= 1;
  if (entry->second.useCount <= 0) purgeSections(id);
}

// Removes the id's sections and its counter entry, whatever the count is. A key that another id
// also lists is simply cut again at the next paint that needs it.
void FlxUI9SliceSprite::purgeSections(const std::string& id) {
  if (!cacheCounter) return;
  auto entry = cacheCounter->find(id);
  if (entry == cacheCounter->end()) return;
  if (sectionCache && entry->second.subKeys)
    for (const std::string& key : *entry->second.subKeys) sectionCache->erase(key);
  // Erased last, because the loop above reads the keys stored in this entry.
  cacheCounter->erase(entry);
}

// Drops both caches together, so no counter lists keys of a vanished section cache. The next paint
// creates them again.
void FlxUI9SliceSprite::resetCaches() {
  sectionCache.reset();
  cacheCounter.reset();
}

// A given bitmap wins over the asset id; the id is looked up only without one. The result may be
// null, and callers check for that.
Ref<platform::BitmapData> FlxUI9SliceSprite::sourceImage(const std::string& assetId, platform::BitmapData* raw) {
  if (raw) return Ref<platform::BitmapData>(raw);
  return U::getBmp(assetId);
}

// Cuts the source into nine sections, registers their keys under a paint id, paints them and
// returns that id. It does not raise the use count; resize() does so when it adopts the id.
// Without slices it paints nothing and returns an empty string. The rectangle passed in is
// truncated on the way.
std::string FlxUI9SliceSprite::paintScale9(platform::BitmapData& canvas, const std::string& assetId,
                                           const std::vector<int32_t>* slice9, FlxRect& rect, int32_t tile,
                                           bool smooth, platform::BitmapData* raw) {
  if (!slice9) return "";
  Ref<platform::BitmapData> source = sourceImage(assetId, raw);
  const double W = source ? source->width() : 0, H = source ? source->height() : 0;
  // Cuts lie within the image: a grid from a layout file that reaches far
  // past it ("0,0,16000,16000" on a 16-pixel skin) would otherwise cut a
  // mostly empty section of up to a gigabyte and keep it cached.
  auto slice = [&](size_t i, double limit) -> double {
    // Missing entries count as 0. On a 16-pixel image a cut at 16000 becomes 16, which leaves the
    // right or bottom sections empty.
    return std::clamp(i < slice9->size() ? double((*slice9)[i]) : 0.0, 0.0, limit);
  };
  const double x1 = slice(0, W), y1 = slice(1, H), x2 = slice(2, W), y2 = slice(3, H);

  // The nine rectangles are created once and overwritten by each call, so their values hold only
  // until the next paint.
  if (!_staticRects) {
    _staticRects.emplace();
    for (const char* name : kSections) (*_staticRects)[name] = FlxRect::get();
  }
  // With cuts 4,4,7,7 on a 16x16 image, the top left is 4x4, the middle is 3x3 at 4,4 and the
  // bottom right is 9x9 at 7,7.
  const double box[9][4] = {{0, 0, x1, y1},          {x1, 0, x2 - x1, y1},          {x2, 0, W - x2, y1},
                            {0, y1, x1, y2 - y1},    {x1, y1, x2 - x1, y2 - y1},    {x2, y1, W - x2, y2 - y1},
                            {0, y2, x1, H - y2},     {x1, y2, x2 - x1, H - y2},     {x2, y2, W - x2, H - y2}};
  for (int i = 0; i < 9; ++i) (*_staticRects)[kSections[i]]->set(box[i][0], box[i][1], box[i][2], box[i][3]);

  if (!cacheCounter) cacheCounter.emplace();
  // Made before painting, which truncates the rectangle, so the id carries the size as it was
  // passed in.
  std::string id = makePaintScale9Id(assetId, *slice9, rect);
  if (cacheCounter->find(id) == cacheCounter->end()) {
    CounterEntry entry;
    entry.subKeys.emplace();
    entry.subKeys->reserve(9);
    // The cuts are whole numbers, so these keys match the ones paintBitmapSection builds after
    // truncating. If the two differed, a purge would leave sections behind in the cache.
    for (const char* name : kSections) entry.subKeys->push_back(sectionKey(assetId, *(*_staticRects)[name]));
    cacheCounter->emplace(id, std::move(entry));
  }
  // The source already found goes along as the raw bitmap, which spares the nine sections a lookup
  // each.
  paintCompoundBitmap(canvas, assetId, *_staticRects, rect, tile, smooth, source.get());
  return id;
}

// Names one paint by asset, slices and destination. Unlike the graphic key it leaves out tile and
// smoothing, because it tracks the cut sections, which depend on neither.
std::string FlxUI9SliceSprite::makePaintScale9Id(const std::string& assetId, const std::vector<int32_t>& slice9,
                                                 const FlxRect& rect) {
  std::string id = assetId;
  id += '_';
  appendSlices(id, slice9);
  id += '_';
  id += FlxStringUtil::getDebugString({LabelValuePair::weak("x", rect.x), LabelValuePair::weak("y", rect.y),
                                       LabelValuePair::weak("w", rect.width), LabelValuePair::weak("h", rect.height)});
  return id;
}

// Lays the nine sections out over the destination size and paints them one by one. Only the width
// and height of D matter; pieces are placed from the canvas origin.
void FlxUI9SliceSprite::paintCompoundBitmap(platform::BitmapData& canvas, const std::string& assetId,
                                            const std::map<std::string, Ref<FlxRect>>& rects, FlxRect& D,
                                            int32_t tile, bool smooth, platform::BitmapData* raw) {
  truncateRect(D);
  const double Dw = D.width, Dh = D.height;
  static FlxRect none;  // a section missing from the map counts as empty
  auto at = [&](const char* name) -> FlxRect& {
    auto found = rects.find(name);
    return found != rects.end() && found->second ? *found->second : none;
  };
  FlxRect &tl = at("top.left"), &t = at("top"), &tr = at("top.right"), &l = at("left"), &m = at("middle"),
          &r = at("right"), &bl = at("bottom.left"), &b = at("bottom"), &br = at("bottom.right");
  // Edges repeat only along their length: top and bottom take the horizontal flag, left and right
  // the vertical one. The middle takes both, and corners never tile.
  const int32_t tileH = tile & TILE_H, tileV = tile & TILE_V;
  struct Piece {
    FlxRect* source;
    double x, y, w, h;
    int32_t tile;
  };
  // With cuts 4,4,7,7 on a 16x16 image and a 100x40 destination, the top right sits at x = 91, the
  // top edge is 100 - 4 - 9 = 87 wide and the middle is 87x27 at 4,4. If the destination is
  // narrower than its corners, these overlap, the later one in the list wins, and the edge width
  // turns negative and is skipped.
  const Piece pieces[9] = {
      {&tl, 0, 0, tl.width, tl.height, TILE_NONE},
      {&tr, Dw - tr.width, 0, tr.width, tr.height, TILE_NONE},
      {&t, tl.width, 0, Dw - tl.width - tr.width, t.height, tileH},
      {&bl, 0, Dh - bl.height, bl.width, bl.height, TILE_NONE},
      {&br, Dw - br.width, Dh - br.height, br.width, br.height, TILE_NONE},
      {&b, bl.width, Dh - b.height, Dw - bl.width - br.width, b.height, tileH},
      {&l, 0, tl.height, l.width, Dh - tl.height - bl.height, tileV},
      {&r, Dw - r.width, tr.height, r.width, Dh - tl.height - bl.height, tileV},
      {&m, l.width, t.height, Dw - l.width - r.width, Dh - t.height - b.height, tile},
  };
  if (!_staticFlxRect2) _staticFlxRect2 = FlxRect::get();
  for (const Piece& p : pieces) {
    _staticFlxRect2->set(p.x, p.y, p.w, p.h);
    paintBitmapSection(canvas, assetId, *p.source, *_staticFlxRect2, nullptr, p.tile, smooth, raw);
  }
}

// Paints one section: fetches it from the cache or cuts it from the image, then fills the target
// area T with it. An explicit image takes precedence over raw and the asset id. Both S and T are
// truncated in place.
void FlxUI9SliceSprite::paintBitmapSection(platform::BitmapData& canvas, const std::string& assetId, FlxRect& S,
                                           FlxRect& T, platform::BitmapData* image, int32_t tile, bool smooth,
                                           platform::BitmapData* raw) {
  // Keeps the looked-up bitmap alive until the function returns, since image is a plain pointer.
  Ref<platform::BitmapData> held;
  if (!image) {
    held = sourceImage(assetId, raw);
    image = held.get();
  }
  // Comes before the key is built, so that 4.0 and 4.3 name the same section and the key agrees
  // with the pixels cut.
  truncateRect(S);
  truncateRect(T);
  if (!image) return;  // nothing to cut: the canvas keeps its fill
  // A nameless bitmap has no key to share its sections by.
  const bool caching = useSectionCache && !(raw && assetId.empty());
  Ref<platform::BitmapData> section;
  std::string& key = keyScratch();
  if (caching) {
    if (!sectionCache) sectionCache.emplace();
    key.clear();
    appendSectionKey(key, assetId, S);
    auto found = sectionCache->find(key);
    if (found != sectionCache->end()) section = found->second;
  }
  if (!section) {
    // Cuts given in falling order make a negative size here, which counts as zero.
    const int w = static_cast<int>(std::max(S.width, 0.0)), h = static_cast<int>(std::max(S.height, 0.0));
    // Starts transparent, so whatever part of the section the image doesn't cover stays
    // see-through.
    section = platform::BitmapData::create(w, h, true, 0x00FFFFFF);
    if (!section) return;
    _staticRect2.setTo(S.x, S.y, S.width, S.height);
    section->copyPixels(*image, _staticRect2, _staticPointZero);
    // Stored before the target is examined, so a section with no room on this canvas is still
    // ready for a larger one.
    if (caching) (*sectionCache)[key] = section;
    bitmapsCreated += 1;
  }
  if (T.width > 0 && T.height > 0) {
    _staticRect2.setTo(T.x, T.y, T.width, T.height);
    bitmapFillRect(canvas, _staticRect2, *section, tile, smooth);
  }
}

// Fills R on the canvas with the source, tiled or stretched separately on each axis. Unsmoothed
// pieces are sampled straight from the source; smoothed ones are scaled into a strip first and
// then sampled from that.
void FlxUI9SliceSprite::bitmapFillRect(platform::BitmapData& canvas, const platform::Rectangle& R,
                                       platform::BitmapData& source, int32_t tile, bool smooth) {
  const double rw = std::trunc(R.width), rh = std::trunc(R.height);
  // Written as negated comparisons so that NaN is turned away too. The source check protects the
  // divisions and the modulo further down.
  if (!(rw >= 1) || !(rh >= 1) || source.width() == 0 || source.height() == 0) return;
  // Capping at 1e9 keeps huge or infinite lengths within the range of the cast, and sizeAllowed
  // then judges the capped value.
  if (!platform::BitmapData::sizeAllowed(static_cast<int64_t>(std::min(rw, 1e9)),
                                         static_cast<int64_t>(std::min(rh, 1e9))))
    return;
  const auto pw = static_cast<int32_t>(rw), ph = static_cast<int32_t>(rh);
  const bool tileH = (tile & TILE_H) != 0, tileV = (tile & TILE_V) != 0;

  // Smoothed stretching is drawn by the renderer into a strip of the
  // stretched length (the source's own length along a tiled axis).
  platform::BitmapData* src = &source;
  Ref<platform::BitmapData> scaled;
  // A 3x3 middle tiled only vertically over 87x27 gets a strip of 87x3, scaled 29 times across,
  // which the copy loop then repeats nine times downwards.
  const int32_t stripW = tileH ? source.width() : pw, stripH = tileV ? source.height() : ph;
  if (smooth && (stripW != source.width() || stripH != source.height())) {
    scaled = platform::BitmapData::create(stripW, stripH, true, 0);
    if (!scaled) return;
    // The matrix is shared between calls and scale() builds on what it holds, so it must be reset
    // first.
    _staticMatrix.identity();
    _staticMatrix.scale(static_cast<double>(stripW) / source.width(), static_cast<double>(stripH) / source.height());
    scaled->draw(source, &_staticMatrix, nullptr, platform::BlendMode::NORMAL, nullptr, true);
    src = scaled.get();
  }

  // The piece replaces what lies under it (clipped to the canvas).
  const auto px0 = static_cast<int32_t>(std::floor(R.x)), py0 = static_cast<int32_t>(std::floor(R.y));
  // The sum is taken in 64 bits because a far-off position plus the length could overflow 32.
  const int32_t cx0 = std::max(px0, 0), cx1 = std::min<int64_t>(int64_t(px0) + pw, canvas.width());
  const int32_t cy0 = std::max(py0, 0), cy1 = std::min<int64_t>(int64_t(py0) + ph, canvas.height());
  if (cx0 >= cx1 || cy0 >= cy1) return;
  std::vector<int32_t>& columns = columnScratch();
  columns.resize(static_cast<size_t>(cx1 - cx0));
  // The column lookup is the same for each row, so it is worked out once. Subtracting px0 keeps a
  // clipped piece aligned: one starting at x = -2 begins with its own pixel 2.
  for (int32_t cx = cx0; cx < cx1; ++cx) columns[size_t(cx - cx0)] = sampleAt(cx - px0, pw, src->width(), tileH);
  const uint32_t* in = src->data();
  uint32_t* out = canvas.mutableData();
  const int32_t sw = src->width(), cw = canvas.width();
  for (int32_t cy = cy0; cy < cy1; ++cy) {
    const uint32_t* row = in + size_t(sampleAt(cy - py0, ph, src->height(), tileV)) * size_t(sw);
    uint32_t* dst = out + size_t(cy) * size_t(cw);
    for (int32_t cx = cx0; cx < cx1; ++cx) dst[cx] = row[columns[size_t(cx - cx0)]];
  }
  // The loop wrote through a bare pointer, so the bitmap has to be told that its content changed.
  canvas.pixelsChanged();
}

// Reads exactly four comma-separated integers. "4,4,7,7" gives those numbers, a part that parseInt
// can't read counts as 0, and "4,4,7" or a trailing comma gives no result because the count isn't
// four.
std::optional<std::vector<int32_t>> FlxUI9SliceSprite::getRectIntsFromString(const std::string& text) {
  std::vector<int32_t> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    // On the last part comma is npos, and the oversized length makes substr run to the end of the
    // text.
    const std::string_view part = std::string_view(text).substr(start, comma - start);
    parts.push_back(parseInt(part).value_or(0));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 4) return std::nullopt;
  return parts;
}

// Takes the four numbers as x, y, width and height, whereas slices use the same text form for cut
// positions.
std::optional<platform::Rectangle> FlxUI9SliceSprite::getRectFromString(const std::string& text) {
  std::optional<std::vector<int32_t>> p = getRectIntsFromString(text);
  if (!p) return std::nullopt;
  return platform::Rectangle((*p)[0], (*p)[1], (*p)[2], (*p)[3]);
}

namespace {

// A size read by name: an object or record with `width` and `height`.
platform::Rectangle rectFromDynamic(const Dynamic& d) {
  if (auto* r = d.objectAs<FlxRect>()) return platform::Rectangle(r->x, r->y, r->width, r->height);
  if (d.isRecord())
    return platform::Rectangle(d.get("x").asNumber(), d.get("y").asNumber(), d.get("width").asNumber(),
                               d.get("height").asNumber());
  throw ArgumentError("FlxUI9SliceSprite: the size must be a rectangle, got " + Reflect::valueTypeName(d));
}

// Builds a new record on each call, so adding or removing its keys leaves the cache alone. The
// bitmaps in it are the cached ones themselves, though, and drawing on them would show in later
// paints. Null means that no cache exists.
Dynamic sectionCacheSnapshot() {
  if (!FlxUI9SliceSprite::sectionCache) return Dynamic();
  Dynamic out = Dynamic::record();
  for (const auto& [key, bmp] : *FlxUI9SliceSprite::sectionCache) out.set(key, Dynamic(Ref<Object>(bmp.get())));
  return out;
}

Dynamic cacheCounterSnapshot() {
  if (!FlxUI9SliceSprite::cacheCounter) return Dynamic();
  Dynamic out = Dynamic::record();
  for (const auto& [id, entry] : *FlxUI9SliceSprite::cacheCounter)
    out.set(id, Dynamic::record({{"useCount", Dynamic(entry.useCount)}, {"subKeys", toDynamic(entry.subKeys)}}));
  return out;
}

// Hands out the live scratch rectangles, so a script that keeps one sees it change with the next
// paintScale9.
Dynamic staticRectsView() {
  if (!FlxUI9SliceSprite::_staticRects) return Dynamic();
  Dynamic out = Dynamic::record();
  for (const auto& [name, rect] : *FlxUI9SliceSprite::_staticRects) out.set(name, Dynamic(Ref<Object>(rect.get())));
  return out;
}

// Arguments of the painting functions read by name: bitmaps, rectangles,
// slice lists; a wrong kind is refused.
platform::BitmapData& bitmapArg(Args a, size_t i, const char* fn) {
  auto* b = i < a.size() ? a[i].objectAs<platform::BitmapData>() : nullptr;
  if (!b) throw ArgumentError(std::string(fn) + ": expected a bitmap as argument " + std::to_string(i + 1));
  return *b;
}
platform::BitmapData* optionalBitmapArg(Args a, size_t i, const char* fn) {
  // Absent and null both mean no bitmap; any other wrong kind still throws.
  if (i >= a.size() || a[i].isNull()) return nullptr;
  return &bitmapArg(a, i, fn);
}
FlxRect& flxRectArg(Args a, size_t i, const char* fn) {
  auto* r = i < a.size() ? a[i].objectAs<FlxRect>() : nullptr;
  if (!r) throw ArgumentError(std::string(fn) + ": expected a FlxRect as argument " + std::to_string(i + 1));
  return *r;
}

}  // namespace

BT_REFLECT(FlxUI9SliceSprite, "engine.addons.ui.FlxUI9SliceSprite") {
  c.scriptable();
  // Builds a sprite from positional script arguments: x, y, graphic, size, slices, tile, smooth,
  // id, ratio, resize point, resize axis, defer and colour. Only the size must be given, as the
  // rest have defaults or may be null.
  c.factory([](Args a) -> Ref<Object> {
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
    FlxGraphicSource graphic = FlxGraphicSource::fromDynamic(arg(2));
    // Null is allowed and selects the default skin, while a value that can't be read as a graphic
    // is refused rather than replaced silently.
    if (!arg(2).isNull() && graphic.empty())
      throw ArgumentError("FlxUI9SliceSprite: the graphic must be an asset key, a bitmap or a graphic");
    FlxUI9SliceSprite::Options o;
    if (!arg(4).isNull() && !fromDynamic(arg(4), o.slice9))
      throw ArgumentError("FlxUI9SliceSprite: the slices must be a list of integers");
    o.tile = argOr(a, 5, FlxUI9SliceSprite::TILE_NONE);
    o.smooth = argOr(a, 6, false);
    if (arg(7).isString()) o.id = arg(7).asString();
    o.ratio = argOr(a, 8, -1.0);
    if (!arg(9).isNull() && !fromDynamic(arg(9), o.resizePoint))
      throw ArgumentError("FlxUI9SliceSprite: the resize point must be a point");
    o.resizeAxis = argOr(a, 10, FlxUISprite::RESIZE_RATIO_Y);
    o.defer = argOr(a, 11, false);
    // Scripts pass the colour as a signed 32-bit integer, so the default 0xFFFFFFFF travels as -1
    // and is cast back.
    o.color = static_cast<uint32_t>(argOr(a, 12, static_cast<int32_t>(0xFFFFFFFF)));
    return make<FlxUI9SliceSprite>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), graphic, rectFromDynamic(arg(3)), o);
  });
  c.field("_bmpCanvas", &FlxUI9SliceSprite::_bmpCanvas);
  c.field("paintScale9_id", &FlxUI9SliceSprite::paintScale9_id);
  c.field("_slice9", &FlxUI9SliceSprite::_slice9);
  c.field("_tile", &FlxUI9SliceSprite::_tile);
  c.field("_smooth", &FlxUI9SliceSprite::_smooth);
  c.field("_asset_id", &FlxUI9SliceSprite::_asset_id);
  c.field("_raw_pixels", &FlxUI9SliceSprite::_raw_pixels);
  c.method("resize", &FlxUI9SliceSprite::resize);
  c.method("destroy", &FlxUI9SliceSprite::destroy);
  c.method("noLongerUsingCachedID", &FlxUI9SliceSprite::noLongerUsingCachedID);
  c.method("purgeSections", &FlxUI9SliceSprite::purgeSections);
  c.staticField("bitmapsCreated", &FlxUI9SliceSprite::bitmapsCreated);
  c.staticField("useSectionCache", &FlxUI9SliceSprite::useSectionCache);
  c.staticField("_staticFlxRect", &FlxUI9SliceSprite::_staticFlxRect);
  c.staticField("_staticFlxRect2", &FlxUI9SliceSprite::_staticFlxRect2);
  // Read-only views: the caches change only through painting and releases.
  c.staticProperty("sectionCache", [] { return sectionCacheSnapshot(); });
  c.staticProperty("cacheCounter", [] { return cacheCounterSnapshot(); });
  c.staticMethod("makePaintScale9Id", [](Args a) -> Dynamic {
    std::vector<int32_t> slices;
    Ref<FlxRect> rect;
    if (a.size() < 3 || !fromDynamic(a[1], slices) || !fromDynamic(a[2], rect) || !rect)
      throw ArgumentError("makePaintScale9Id: expected an asset id, a list of slices and a rectangle");
    return Dynamic(FlxUI9SliceSprite::makePaintScale9Id(argOr(a, 0, std::string()), slices, *rect));
  });
  c.staticProperty("_staticRects", [] { return staticRectsView(); });
  // Null or absent slices reach paintScale9 as a null pointer, so the canvas stays as it is and
  // the result is an empty string.
  c.staticMethod("paintScale9", [](Args a) -> Dynamic {
    std::optional<std::vector<int32_t>> slices;
    if (a.size() > 2 && !a[2].isNull() && !fromDynamic(a[2], slices))
      throw ArgumentError("paintScale9: the slices must be a list of integers");
    return Dynamic(FlxUI9SliceSprite::paintScale9(bitmapArg(a, 0, "paintScale9"), argOr(a, 1, std::string()),
                                                  slices ? &*slices : nullptr, flxRectArg(a, 3, "paintScale9"),
                                                  argOr(a, 4, 0), argOr(a, 5, false),
                                                  optionalBitmapArg(a, 6, "paintScale9")));
  });
  c.staticMethod("paintBitmapSection", [](Args a) -> Dynamic {
    FlxUI9SliceSprite::paintBitmapSection(bitmapArg(a, 0, "paintBitmapSection"), argOr(a, 1, std::string()),
                                          flxRectArg(a, 2, "paintBitmapSection"), flxRectArg(a, 3, "paintBitmapSection"),
                                          optionalBitmapArg(a, 4, "paintBitmapSection"), argOr(a, 5, 0),
                                          argOr(a, 6, false), optionalBitmapArg(a, 7, "paintBitmapSection"));
    return Dynamic();
  });
  c.staticMethod("paintCompoundBitmap", [](Args a) -> Dynamic {
    std::map<std::string, Ref<FlxRect>> rects;
    // Entries that aren't a FlxRect are left out of the map, and paintCompoundBitmap treats those
    // sections as empty.
    if (a.size() > 2 && a[2].isRecord())
      for (const std::string& name : a[2].keys())
        if (auto* r = a[2].get(name).objectAs<FlxRect>()) rects[name] = Ref<FlxRect>(r);
    FlxUI9SliceSprite::paintCompoundBitmap(bitmapArg(a, 0, "paintCompoundBitmap"), argOr(a, 1, std::string()), rects,
                                           flxRectArg(a, 3, "paintCompoundBitmap"), argOr(a, 4, 0), argOr(a, 5, false),
                                           optionalBitmapArg(a, 6, "paintCompoundBitmap"));
    return Dynamic();
  });
  c.staticMethod("bitmapFillRect", [](Args a) -> Dynamic {
    // The size is copied into a new rectangle, so here the script's own one stays unchanged,
    // unlike in the other painting calls.
    const platform::Rectangle r = rectFromDynamic(a.size() > 1 ? a[1] : Dynamic());
    FlxUI9SliceSprite::bitmapFillRect(bitmapArg(a, 0, "bitmapFillRect"), r, bitmapArg(a, 2, "bitmapFillRect"),
                                      argOr(a, 3, 0), argOr(a, 4, false));
    return Dynamic();
  });
  // Returns a FlxRect, or null when the text doesn't hold exactly four parts.
  c.staticMethod("getRectFromString", [](Args a) -> Dynamic {
    auto r = FlxUI9SliceSprite::getRectFromString(argOr(a, 0, std::string()));
    if (!r) return Dynamic();
    return Dynamic(Ref<Object>(FlxRect::get(r->x, r->y, r->width, r->height).get()));
  });
  c.staticMethod("getRectIntsFromString", &FlxUI9SliceSprite::getRectIntsFromString);
}
