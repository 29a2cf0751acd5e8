/*
 * Cuts a graphic or one atlas frame into equal tiles, and gathers loose frames or whole tile sets
 * into one collection. A cut floors its sizes, lets gridOf settle columns and rows before any tile
 * is made, then adds tiles row by row, the order getByTilePosition counts in. Before cutting,
 * lookUp compares the request with the graphic's TILES collections through equals, so region,
 * tileSize, tileSpacing and border double as a cache key and must stay unchanged once set.
 * Bordered tiles come from a padded copy, cut at the enlarged cell size and then shrunk by
 * addBorder. Points and rectangles are pooled, and destroy hands a collection's own ones back.
 */
#include "engine/graphics/frames/FlxTileFrames.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxBitmapDataUtil.h"
#include "platform/BitmapData.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "runtime/Utf16.h"

namespace {

// Positions and sizes are doubles, so cache matches and size checks allow this much difference
// instead of asking for exact equality.
constexpr double kEpsilon = 1e-7;
bool near(double a, double b) { return std::fabs(a - b) <= kEpsilon; }

std::string size2(double x, double y) { return floatToText(x) + "x" + floatToText(y); }

// Rows and columns of a grid of tiles (tw × th, sx × sy apart) over an area
// w × h, the last tile allowed to end at the edge without a gap. False,
// with a diagnostic, when no tile fits or too many would.
bool gridOf(double tw, double th, double sx, double sy, double w, double h, int32_t& cols, int32_t& rows) {
  const std::string what = "tiles of " + size2(tw, th) + " spaced " + size2(sx, sy) + " over " + size2(w, h);
  // Written as a negated test so that NaN, which fails every comparison, is refused along with 0
  // and negative sizes.
  if (!(tw > 0 && th > 0 && std::isfinite(tw) && std::isfinite(th))) {
    BT_TRACE(what + ": a tile size must be above 0; nothing cut");
    return false;
  }
  // The step from one tile's origin to the next. Negative spacing, which overlaps tiles, is
  // accepted as long as the step stays above 0; a step of 0 would divide by zero below.
  const double sw = tw + sx, sh = th + sy;
  if (!(sw > 0 && sh > 0 && std::isfinite(sw) && std::isfinite(sh))) {
    BT_TRACE(what + ": the spacing leaves no room for a tile; nothing cut");
    return false;
  }
  // One extra spacing is added to the area because the last tile needs no gap after it. With width
  // 50, tile 16 and spacing 1 this gives 51 / 17 = 3 columns, where 50 / 17 would give only 2.
  const double c = std::trunc((w + sx) / sw), r = std::trunc((h + sy) / sh);
  if (!(c >= 1 && r >= 1)) {
    BT_TRACE(what + ": the tile is larger than the area; nothing cut");
    return false;
  }
  // The product is taken in doubles, before the casts. As both counts are at least 1 here, passing
  // this test also bounds each of them by MAX_TILES, so both fit in int32_t.
  if (!(c * r <= double(FlxTileFrames::MAX_TILES))) {
    BT_TRACE(what + ": more than " + std::to_string(FlxTileFrames::MAX_TILES) + " tiles; nothing cut");
    return false;
  }
  cols = static_cast<int32_t>(c);
  rows = static_cast<int32_t>(r);
  return true;
}

// A missing point matches nothing, not even (0, 0).
bool samePoint(const FlxPoint* p, double x, double y) { return p && near(p->get_x(), x) && near(p->get_y(), y); }

void putWeak(const Ref<FlxPoint>& p) {
  if (p) p->putWeak();
}
void putWeak(const Ref<FlxRect>& r) {
  if (r) r->putWeak();
}

}  // namespace

FlxTileFrames::FlxTileFrames(Ref<FlxGraphic> parentGraphic, Ref<FlxPoint> frameBorder)
    : FlxFramesCollection(std::move(parentGraphic), FlxFrameCollectionType::TILES, std::move(frameBorder)) {}

// Decides whether a cached collection answers a request. A missing spacing or border in the
// request counts as (0, 0), and a missing area as the whole graphic.
bool FlxTileFrames::equals(const Ref<FlxPoint>& size, const Ref<FlxRect>& area, const Ref<FlxFrame>& frame,
                           const Ref<FlxPoint>& spacing, const Ref<FlxPoint>& b) const {
  // Collections from fromFrames have neither region nor atlasFrame, so they never match; nor does
  // a destroyed one, whose sizes are gone.
  if ((!region && !atlasFrame) || !tileSize || !tileSpacing || !border || !size) return false;
  // Compared by identity: two frames covering the same rectangle still get separate tile
  // collections, and a plain region cut never answers for a frame cut.
  if (atlasFrame != frame) return false;
  // The frame's own rectangle takes precedence over the area, which is why fromFrame can look up
  // without passing one.
  const FlxRect* r = frame && frame->get_frame() ? frame->get_frame().get() : area.get();
  const double rx = r ? r->x : 0, ry = r ? r->y : 0;
  const double rw = r ? r->width : (parent ? parent->width : 0), rh = r ? r->height : (parent ? parent->height : 0);
  if (!region || !near(region->x, rx) || !near(region->y, ry) || !near(region->width, rw) ||
      !near(region->height, rh))
    return false;
  return samePoint(tileSize.get(), size->get_x(), size->get_y()) &&
         samePoint(tileSpacing.get(), spacing ? spacing->get_x() : 0, spacing ? spacing->get_y() : 0) &&
         samePoint(border.get(), b ? b->get_x() : 0, b ? b->get_y() : 0);
}

namespace {
// The lookup without using up weak arguments: the cutting operations go on
// to keep the very objects they looked up with.
Ref<FlxTileFrames> lookUp(const Ref<FlxGraphic>& graphic, const Ref<FlxPoint>& size, const Ref<FlxRect>& area,
                          const Ref<FlxFrame>& frame, const Ref<FlxPoint>& spacing, const Ref<FlxPoint>& b) {
  if (!graphic) return nullptr;
  for (const Ref<FlxFramesCollection>& c : graphic->getFramesCollections(FlxFrameCollectionType::TILES)) {
    auto* tiles = dynamic_cast<FlxTileFrames*>(c.get());
    if (tiles && tiles->equals(size, area, frame, spacing, b)) return Ref<FlxTileFrames>(tiles);
  }
  return nullptr;
}
}  // namespace

// The public lookup uses up weak arguments, but only after the comparison has read them. The
// cutting methods call lookUp directly, since they may go on to store these same objects.
Ref<FlxTileFrames> FlxTileFrames::findFrame(const Ref<FlxGraphic>& graphic, const Ref<FlxPoint>& size,
                                            const Ref<FlxRect>& area, const Ref<FlxFrame>& frame,
                                            const Ref<FlxPoint>& spacing, const Ref<FlxPoint>& b) {
  Ref<FlxTileFrames> hit = lookUp(graphic, size, area, frame, spacing, b);
  putWeak(size);
  putWeak(area);
  putWeak(spacing);
  putWeak(b);
  return hit;
}

Ref<FlxTileFrames> FlxTileFrames::fromGraphic(const Ref<FlxGraphic>& graphic, const Ref<FlxPoint>& size,
                                              const Ref<FlxRect>& area, const Ref<FlxPoint>& spacing) {
  if (!canCut(graphic) || !size) return nullptr;
  // On a hit the arguments are neither floored nor kept; both happen only when a new collection is
  // cut.
  if (Ref<FlxTileFrames> hit = lookUp(graphic, size, area, nullptr, spacing, nullptr)) return hit;
  // When an area is given, r is that same object, so filling in and flooring below change the
  // caller's rectangle.
  Ref<FlxRect> r = area ? area : FlxRect::get(0, 0, graphic->width, graphic->height);
  // A width of 0 reaches to the right edge: on a graphic 256 wide, an area at x 64 becomes 192
  // wide.
  if (r->width == 0) r->width = graphic->width - r->x;
  if (r->height == 0) r->height = graphic->height - r->y;
  Ref<FlxPoint> sp = spacing ? spacing : FlxPoint::get(0, 0);
  // Flooring comes before gridOf so that the counts, the tile positions and the stored key values
  // all use the same whole numbers.
  r->floor();
  sp->floor();
  size->floor();
  int32_t cols = 0, rows = 0;
  if (!gridOf(size->get_x(), size->get_y(), sp->get_x(), sp->get_y(), r->width, r->height, cols, rows)) {
    // Only the objects taken from the pool here go back to it; those passed in are left to the
    // caller.
    if (!area) r->put();
    if (!spacing) sp->put();
    return nullptr;
  }
  auto tiles = make<FlxTileFrames>(graphic);
  // The collection now holds the caller's own objects when they were given, so changing them later
  // would change what equals compares.
  tiles->region = r;
  tiles->tileSize = size;
  tiles->tileSpacing = sp;
  const double sw = size->get_x() + sp->get_x(), sh = size->get_y() + sp->get_y();
  tiles->frames.reserve(static_cast<size_t>(cols) * static_cast<size_t>(rows));
  // Rows are the outer loop so that a tile's index is column + row × numCols. A 64 × 32 area in
  // 16-pixel tiles gives 4 columns and 2 rows, and index 5 is column 1, row 1, at (16, 16) from
  // the area's corner.
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t col = 0; col < cols; ++col)
      tiles->addSpriteSheetFrame(FlxRect::get(r->x + col * sw, r->y + row * sh, size->get_x(), size->get_y()));
  tiles->numCols = cols;
  tiles->numRows = rows;
  return tiles;
}

// The three overloads differ only in the kind of source graphicOf turns into a graphic;
// fromGraphic does the caching, checking and cutting.
Ref<FlxTileFrames> FlxTileFrames::fromRectangle(const Ref<FlxGraphic>& source, const Ref<FlxPoint>& size,
                                                const Ref<FlxRect>& area, const Ref<FlxPoint>& spacing) {
  return fromGraphic(graphicOf(source), size, area, spacing);
}
Ref<FlxTileFrames> FlxTileFrames::fromRectangle(const Ref<platform::BitmapData>& source, const Ref<FlxPoint>& size,
                                                const Ref<FlxRect>& area, const Ref<FlxPoint>& spacing) {
  return fromGraphic(graphicOf(source), size, area, spacing);
}
Ref<FlxTileFrames> FlxTileFrames::fromRectangle(const std::string& source, const Ref<FlxPoint>& size,
                                                const Ref<FlxRect>& area, const Ref<FlxPoint>& spacing) {
  return fromGraphic(graphicOf(source), size, area, spacing);
}

Ref<FlxTileFrames> FlxTileFrames::fromFrame(const Ref<FlxFrame>& frame, const Ref<FlxPoint>& size,
                                            const Ref<FlxPoint>& spacing) {
  if (!frame || !size || frame->isDestroyed() || !frame->get_frame() || !canCut(frame->parent)) return nullptr;
  if (Ref<FlxTileFrames> hit = lookUp(frame->parent, size, nullptr, frame, spacing, nullptr)) return hit;
  Ref<FlxPoint> sp = spacing ? spacing : FlxPoint::get(0, 0);
  sp->floor();
  size->floor();
  int32_t cols = 0, rows = 0;
  // The grid covers the source size, not the rectangle on the graphic, so trimming does not change
  // the tile count. A 64 × 64 image stored as 60 × 50 still gives 4 × 4 tiles of 16, not 3 × 3.
  if (!gridOf(size->get_x(), size->get_y(), sp->get_x(), sp->get_y(), frame->sourceSize->get_x(), frame->sourceSize->get_y(), cols, rows)) {
    if (!spacing) sp->put();
    return nullptr;
  }
  auto tiles = make<FlxTileFrames>(frame->parent);
  tiles->atlasFrame = frame;
  const FlxRect& fr = *frame->get_frame();
  // A copy of the rectangle, because destroy returns region to the pool and the frame still needs
  // its own.
  tiles->region = FlxRect::get(fr.x, fr.y, fr.width, fr.height);
  tiles->tileSize = size;
  tiles->tileSpacing = sp;
  const double sw = size->get_x() + sp->get_x(), sh = size->get_y() + sp->get_y();
  // One rectangle serves for every tile, so this relies on subFrameTo reading its values and not
  // keeping the object.
  Ref<FlxRect> scratch = FlxRect::get(0, 0, size->get_x(), size->get_y());
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t col = 0; col < cols; ++col) {
      scratch->setPosition(col * sw, row * sh);
      tiles->pushFrame(frame->subFrameTo(scratch));
    }
  }
  scratch->put();
  tiles->numCols = cols;
  tiles->numRows = rows;
  return tiles;
}

Ref<FlxTileFrames> FlxTileFrames::fromFrames(const std::vector<Ref<FlxFrame>>& list) {
  if (list.empty() || !list[0] || list[0]->isDestroyed()) return nullptr;
  const Ref<FlxFrame>& first = list[0];
  if (!canCut(first->parent)) return nullptr;
  // The whole list is checked before a collection is made, so one unfit frame refuses them all.
  // Comparing parents also extends the canCut check on the first frame to the rest.
  for (const Ref<FlxFrame>& f : list) {
    if (!f || f->isDestroyed() || f->parent != first->parent || !near(f->sourceSize->get_x(), first->sourceSize->get_x()) ||
        !near(f->sourceSize->get_y(), first->sourceSize->get_y()))
      return nullptr;
  }
  // Region and atlasFrame stay unset, which keeps lookUp from ever handing this collection out for
  // a cut.
  auto tiles = make<FlxTileFrames>(first->parent);
  tiles->tileSize = FlxPoint::get(first->sourceSize->get_x(), first->sourceSize->get_y());
  tiles->tileSpacing = FlxPoint::get(0, 0);
  // A single row as long as the list, so getByTilePosition(i, 0) is the i-th frame.
  tiles->numCols = static_cast<int32_t>(list.size());
  tiles->numRows = 1;
  for (const Ref<FlxFrame>& f : list) {
    tiles->adoptFrame(f);
    if (f->name) tiles->framesHash.emplace(*f->name, f);
  }
  return tiles;
}

Ref<FlxTileFrames> FlxTileFrames::fromAtlasByPrefix(const Ref<FlxFramesCollection>& atlas, const std::string& prefix) {
  if (!atlas) return nullptr;
  std::vector<Ref<FlxFrame>> matching;
  for (const Ref<FlxFrame>& f : atlas->frames)
    if (f && f->name && f->name->starts_with(prefix)) matching.push_back(f);
  if (matching.empty()) return nullptr;
  // The first match sets the ending length for all of them, so the names are expected to end
  // alike. For prefix "run_" and name "run_01.png" the prefix length is 4, the dot is at 6 and the
  // ending is 10 - 6 = 4 long, leaving "01" to sort by. The dot is searched after the prefix, so
  // dots inside the prefix do not count.
  const std::string& name = *matching[0]->name;
  const int32_t prefixLength = utf16::length(prefix);
  const int32_t dot = utf16::indexOf(name, ".", prefixLength);
  const int32_t postfixLength = dot < 0 ? 0 : utf16::length(name) - dot;
  FlxFrame::sort(matching, prefixLength, postfixLength);
  return fromFrames(matching);
}

namespace {
// Makes or reuses a padded copy of the source, cuts it in cells that include the border, then
// takes the border off each tile with addBorder.
Ref<FlxTileFrames> addSpacesAndBordersTo(const Ref<FlxGraphic>& graphic, const Ref<FlxPoint>& size,
                                         const Ref<FlxPoint>& spacing, const Ref<FlxPoint>& border,
                                         const Ref<FlxRect>& area) {
  if (!graphic || !size || !FlxG::bitmap) return nullptr;
  const double bx = border ? std::trunc(border->get_x()) : 0, by = border ? std::trunc(border->get_y()) : 0;
  // Checked before a bordered copy is made for arguments that cut nothing.
  int32_t cols = 0, rows = 0;
  const double w = area && area->width > 0 ? area->width : graphic->width;
  const double h = area && area->height > 0 ? area->height : graphic->height;
  // Checked with no spacing because the source tiles lie side by side; the gaps exist only in the
  // copy.
  if (!gridOf(std::floor(size->get_x()), std::floor(size->get_y()), 0, 0, w, h, cols, rows)) return nullptr;
  const std::string key = FlxG::bitmap->getKeyWithSpacesAndBorders(graphic->hasKey ? graphic->key : "null",
                                                                   size.get(), spacing.get(), border.get(), area.get());
  // The key is built from the source's key and all the cutting arguments, so a repeated request
  // finds the earlier copy and skips the pixel work.
  Ref<FlxGraphic> spaced = FlxG::bitmap->get(key);
  if (!spaced) {
    Ref<platform::BitmapData> pixels = FlxBitmapDataUtil::addSpacesAndBorders(graphic->get_bitmap().get(), size.get(),
                                                                              spacing.get(), border.get(), area.get());
    if (!pixels) return nullptr;
    spaced = FlxG::bitmap->add(pixels, false, &key);
  }
  // Cells are cut with the border on both sides: size 16, border 1 and spacing 2 give 18-pixel
  // cells starting at 0, 20, 40, and addBorder brings the tile size back to 16. New points are
  // passed because fromGraphic floors and keeps what it gets, while size and spacing belong to the
  // caller.
  Ref<FlxTileFrames> tiles =
      FlxTileFrames::fromGraphic(spaced, FlxPoint::get(size->get_x() + 2 * bx, size->get_y() + 2 * by), nullptr,
                                 spacing ? FlxPoint::get(spacing->get_x(), spacing->get_y()) : nullptr);
  if (tiles && border) return Ref<FlxTileFrames>(dynamic_cast<FlxTileFrames*>(tiles->addBorder(border).get()));
  return tiles;
}
}  // namespace

Ref<FlxTileFrames> FlxTileFrames::fromBitmapAddSpacesAndBorders(const Ref<FlxGraphic>& source,
                                                                const Ref<FlxPoint>& size,
                                                                const Ref<FlxPoint>& spacing,
                                                                const Ref<FlxPoint>& border, const Ref<FlxRect>& area) {
  return addSpacesAndBordersTo(graphicOf(source), size, spacing, border, area);
}

Ref<FlxTileFrames> FlxTileFrames::fromBitmapAddSpacesAndBorders(const Ref<platform::BitmapData>& source,
                                                                const Ref<FlxPoint>& size,
                                                                const Ref<FlxPoint>& spacing,
                                                                const Ref<FlxPoint>& border, const Ref<FlxRect>& area) {
  return addSpacesAndBordersTo(graphicOf(source), size, spacing, border, area);
}

Ref<FlxTileFrames> FlxTileFrames::fromFrameAddSpacesAndBorders(const Ref<FlxFrame>& frame, const Ref<FlxPoint>& size,
                                                               const Ref<FlxPoint>& spacing,
                                                               const Ref<FlxPoint>& border) {
  if (!frame) return nullptr;
  // The frame is drawn into a bitmap of its own first, so the padded copy is built from this frame
  // alone and not from its neighbours on the graphic.
  Ref<platform::BitmapData> pixels = frame->paint();
  return pixels ? fromBitmapAddSpacesAndBorders(pixels, size, spacing, border) : nullptr;
}

Ref<FlxTileFrames> FlxTileFrames::combineTileSets(const std::vector<Ref<FlxGraphic>>& sources,
                                                  const Ref<FlxPoint>& size, const Ref<FlxPoint>& spacing,
                                                  const Ref<FlxPoint>& border) {
  if (!size) return nullptr;
  std::vector<Ref<FlxTileFrames>> sets;
  for (const Ref<FlxGraphic>& source : sources) {
    // Each source gets its own size point, since a new cut keeps it. With a shared one, destroying
    // one collection would return to the pool a point the others still use.
    Ref<FlxTileFrames> tiles = fromGraphic(graphicOf(source), FlxPoint::get(size->get_x(), size->get_y()));
    // A source that cuts no tiles adds none.
    if (tiles) sets.push_back(tiles);
    else BT_TRACE("a tile set that gives no tiles is left out of the combined set");
  }
  return combineTileFrames(sets, spacing, border);
}

// Packs the tiles of all sets into one new bitmap, in set order and then frame order, so the
// second set's first tile has the index equal to the first set's tile count.
Ref<FlxTileFrames> FlxTileFrames::combineTileFrames(const std::vector<Ref<FlxTileFrames>>& sets,
                                                    const Ref<FlxPoint>& spacing, const Ref<FlxPoint>& border) {
  if (!FlxG::bitmap) return nullptr;
  // The first set must have tiles because its first frame gives the tile size for the whole
  // result; later sets may be null or empty.
  if (sets.empty() || !sets[0] || sets[0]->get_numFrames() == 0) {
    BT_TRACE("no tiles to combine");
    return nullptr;
  }
  const Ref<FlxFrame> first = sets[0]->getByIndex(0);
  // Clamped before the cast, as converting a double outside the integer's range is undefined. The
  // lower bound of -1 lets negative sizes through to be refused below, whereas negative spacing
  // and borders simply become 0.
  const int64_t tw = static_cast<int64_t>(std::clamp(first->sourceSize->get_x(), -1.0, 1e9));
  const int64_t th = static_cast<int64_t>(std::clamp(first->sourceSize->get_y(), -1.0, 1e9));
  const int64_t sx = spacing ? static_cast<int64_t>(std::clamp(spacing->get_x(), 0.0, 1e6)) : 0;
  const int64_t sy = spacing ? static_cast<int64_t>(std::clamp(spacing->get_y(), 0.0, 1e6)) : 0;
  const int64_t bx = border ? static_cast<int64_t>(std::clamp(border->get_x(), 0.0, 1e6)) : 0;
  const int64_t by = border ? static_cast<int64_t>(std::clamp(border->get_y(), 0.0, 1e6)) : 0;
  const int64_t cw = tw + 2 * bx, ch = th + 2 * by;
  if (tw <= 0 || th <= 0) {
    BT_TRACE("tiles of size " + size2(double(tw), double(th)) + " cannot be combined");
    return nullptr;
  }
  int64_t count = 0;
  for (const Ref<FlxTileFrames>& set : sets)
    if (set) count += set->get_numFrames();
  if (count > MAX_TILES) {
    BT_TRACE("more than " + std::to_string(MAX_TILES) + " tiles to combine; nothing combined");
    return nullptr;
  }
  // Cells are laid out near a square; at least one column, even for one wide tile.
  const int64_t area = cw * ch * count;
  // The square root of the total area, in cells, gives the column count. Ten 16 × 16 cells have
  // area 2560, root about 50.6, so 3 columns; a single 100 × 10 cell would give 0 and is raised to
  // 1.
  const int64_t n = std::max<int64_t>(1, static_cast<int64_t>(std::sqrt(double(area)) / double(cw)));
  // Division rounded up, so a partly filled last row still counts: ten cells in 3 columns need 4
  // rows, with two cells left over.
  const int64_t m = (area + cw * ch * n - 1) / (cw * ch * n);
  // Spacing lies only between cells: 3 columns of 16 with spacing 2 are 2 × 2 + 48 = 52 wide.
  const int64_t width = (n - 1) * sx + cw * n, height = (m - 1) * sy + ch * m;
  // Tested while the sizes are still 64-bit, before they are narrowed to int and the bitmap is
  // allocated.
  if (!platform::BitmapData::sizeAllowed(width, height)) {
    BT_TRACE("combined tiles would need a bitmap of " + size2(double(width), double(height)) + "; nothing combined");
    return nullptr;
  }
  Ref<FlxGraphic> graphic = FlxG::bitmap->add(
      platform::BitmapData::create(static_cast<int>(width), static_cast<int>(height), true, 0));
  if (!graphic) return nullptr;
  auto tiles = make<FlxTileFrames>(graphic);
  tiles->region = FlxRect::get(0, 0, double(width), double(height));
  tiles->tileSize = FlxPoint::get(double(tw), double(th));
  tiles->tileSpacing = FlxPoint::get(double(sx), double(sy));
  tiles->numCols = static_cast<int32_t>(n);
  tiles->numRows = static_cast<int32_t>(m);
  // Marks the tile's own corner, inside the border, and not the corner of its cell.
  platform::Point at{double(bx), double(by)};
  for (const Ref<FlxTileFrames>& set : sets) {
    if (!set) continue;
    for (const Ref<FlxFrame>& f : set->frames) {
      // A null frame paints nothing but still takes a cell and gets a frame, so the tiles after it
      // keep their indices.
      if (f) f->paint(graphic->get_bitmap(), &at, true);
      tiles->addAtlasFrame(FlxRect::get(at.x, at.y, double(tw), double(th)), FlxPoint::get(double(tw), double(th)),
                           FlxPoint::get(0, 0));
      at.x += double(cw + sx);
      // With tile 16, border 1, spacing 2 and 3 columns, x runs 1, 21, 41 and then 61, which is
      // past the width of 58, so the next tile starts a new row.
      if (at.x >= double(width)) {
        at.x = double(bx);
        at.y += double(ch + sy);
      }
    }
  }
  // Must come after the painting loop, because the borders are filled from the pixels the tiles
  // have put there.
  FlxBitmapDataUtil::copyBorderPixels(graphic->get_bitmap().get(), static_cast<int32_t>(tw), static_cast<int32_t>(th),
                                      static_cast<int32_t>(sx), static_cast<int32_t>(sy), static_cast<int32_t>(bx),
                                      static_cast<int32_t>(by), static_cast<int32_t>(n), static_cast<int32_t>(m));
  return tiles;
}

Ref<FlxFrame> FlxTileFrames::getByTilePosition(int32_t column, int32_t row) const {
  // Computed in 64 bits so large arguments cannot overflow. Only the final index is checked: with
  // 4 columns, column 5 of row 0 is index 5, the same tile as column 1 of row 1.
  const int64_t index = int64_t(column) + int64_t(row) * numCols;
  return index >= 0 && index < get_numFrames() ? frames[static_cast<size_t>(index)] : nullptr;
}

Ref<FlxFramesCollection> FlxTileFrames::addBorder(const Ref<FlxPoint>& b) {
  if (isDestroyed() || !tileSize || !canCut(parent)) return nullptr;
  const double bx = b ? b->get_x() : 0, by = b ? b->get_y() : 0;
  // Borders add up: total is the border already on this collection plus b, while the tile size
  // shrinks by b on both sides. An 18-pixel tile given a border of 1 becomes 16.
  Ref<FlxPoint> total = FlxPoint::get(border->get_x() + bx, border->get_y() + by);
  Ref<FlxPoint> inner = FlxPoint::get(tileSize->get_x() - 2 * bx, tileSize->get_y() - 2 * by);
  if (Ref<FlxTileFrames> hit = lookUp(parent, inner, region, nullptr, tileSpacing, total)) {
    // On a hit the two pooled points go back at once; otherwise the new collection takes them over
    // as its border and tile size.
    inner->put();
    total->put();
    return hit;
  }
  auto tiles = make<FlxTileFrames>(parent, total);
  // Region and spacing are copied, since both collections return their own objects to the pool
  // when destroyed.
  tiles->region = region ? FlxRect::get(region->x, region->y, region->width, region->height) : nullptr;
  tiles->atlasFrame = atlasFrame;
  tiles->tileSize = inner;
  tiles->tileSpacing = FlxPoint::get(tileSpacing ? tileSpacing->get_x() : 0, tileSpacing ? tileSpacing->get_y() : 0);
  // The same grid of tiles: tile positions keep working on the new collection.
  tiles->numCols = numCols;
  tiles->numRows = numRows;
  // Frames receive b, the part being added; total is only what the new collection records and is
  // looked up by.
  for (const Ref<FlxFrame>& f : frames)
    if (f) tiles->pushFrame(f->setBorderTo(b));
  return tiles;
}

void FlxTileFrames::destroy() {
  FlxFramesCollection::destroy();
  // The atlas frame is only let go, as it belongs to its own collection; the region and sizes go
  // back to the pool. With tileSize gone, equals finds no match and addBorder returns none.
  atlasFrame = nullptr;
  region = FlxDestroyUtil::put(region);
  tileSize = FlxDestroyUtil::put(tileSize);
  tileSpacing = FlxDestroyUtil::put(tileSpacing);
}

// Exposes the fields and some of the methods by name at run time. The factories listed have one
// overload each, so their address can be taken without a cast. Function pointers carry no default
// arguments, so the defaults in the header do not come along with these entries.
BT_REFLECT(FlxTileFrames, "engine.graphics.frames.FlxTileFrames") {
  c.scriptable();
  c.field("atlasFrame", &FlxTileFrames::atlasFrame);
  c.field("region", &FlxTileFrames::region);
  c.field("tileSize", &FlxTileFrames::tileSize);
  c.field("tileSpacing", &FlxTileFrames::tileSpacing);
  c.field("numRows", &FlxTileFrames::numRows);
  c.field("numCols", &FlxTileFrames::numCols);
  c.method("getByTilePosition", &FlxTileFrames::getByTilePosition);
  c.staticMethod("fromFrame", &FlxTileFrames::fromFrame);
  c.staticMethod("fromFrames", &FlxTileFrames::fromFrames);
  c.staticMethod("fromAtlasByPrefix", &FlxTileFrames::fromAtlasByPrefix);
  c.staticMethod("findFrame", &FlxTileFrames::findFrame);
}
