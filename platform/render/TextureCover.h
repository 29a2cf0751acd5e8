#pragma once
// Where a bitmap's texture can paint, for drawing big, mostly transparent
// pictures over less than their whole quad: the texture is cut into square
// cells of `kCoverCell` texels, and a cell is reached when one of its
// texels, or one within a texel of it, is not fully transparent. A sample
// taken inside a cell that is not reached reads transparent texels only,
// with or without smoothing (a smoothed sample mixes the texels within half
// a texel of it), so a quad of the default program drawn over the reached
// cells alone paints the same pixels as the whole quad. The renderer cuts
// smoothed quads only: unsmoothed, a pixel centre that falls on a texel's
// edge may pick the texel on one side in a piece and the one on the other
// in the whole quad, which shifts what it shows by a pixel.
//
// The cover is made while the texture is uploaded (`CoverBuilder`, band by
// band), and kept only for big textures with enough cells that are not
// reached; `forEachPiece` cuts a quad's source rectangle into the pieces
// that meet reached cells, rows of cells with the same runs taken together.
// Free of GL, so that tests can check it without a context.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::cover {

inline constexpr int kCoverCell = 32;
// Textures smaller than this (in texels) are always drawn whole.
inline constexpr int64_t kMinCoverTexels = 128 * 128;
// A row of cells keeps at most this many runs; past it, one run spans them.
inline constexpr size_t kMaxRunsPerRow = 16;

struct TextureCover {
  int cellsX = 0, cellsY = 0;
  // The runs of reached cells of row r: pairs (first cell, one past the
  // last) in runs[rowStart[r] .. rowStart[r + 1]).
  std::vector<uint32_t> rowStart;
  std::vector<uint16_t> runs;

  // No cover: the texture is drawn whole.
  bool drawsWhole() const { return rowStart.empty(); }
  void clear() {
    cellsX = cellsY = 0;
    rowStart.clear();
    runs.clear();
  }
};

class CoverBuilder {
 public:
  // Starts a texture of `w` × `h`; false when it is one drawn whole anyway.
  bool begin(int w, int h) {
    w_ = w;
    h_ = h;
    active_ = w > 0 && h > 0 && int64_t(w) * h >= kMinCoverTexels;
    if (!active_) return false;
    cellsX_ = (w + kCoverCell - 1) / kCoverCell;
    cellsY_ = (h + kCoverCell - 1) / kCoverCell;
    reached_.assign(size_t(cellsX_) * size_t(cellsY_), 0);
    return true;
  }

  // Rows `y` .. `y + rows` of premultiplied R, G, B, A bytes, `w` texels a row.
  void addRows(const uint8_t* rgba, int y, int rows) {
    if (!active_) return;
    for (int r = 0; r < rows; ++r) {
      const int row = y + r;
      const uint8_t* line = rgba + size_t(r) * size_t(w_) * 4;
      // The rows of cells that reach this texel row: its own, and the one
      // above or below when it lies on their edge.
      const int cy = row / kCoverCell;
      const int above = row % kCoverCell == 0 && cy > 0 ? cy - 1 : -1;
      const int below = row % kCoverCell == kCoverCell - 1 && cy + 1 < cellsY_ ? cy + 1 : -1;
      for (int cx = 0; cx < cellsX_; ++cx) {
        const int x0 = std::max(0, cx * kCoverCell - 1), x1 = std::min(w_, (cx + 1) * kCoverCell + 1);
        bool any = false;
        for (int x = x0; x < x1 && !any; ++x) any = line[size_t(x) * 4 + 3] != 0;
        if (!any) continue;
        mark(cx, cy);
        if (above >= 0) mark(cx, above);
        if (below >= 0) mark(cx, below);
      }
    }
  }

  // The cover; drawn whole (empty) when fewer than an eighth of the cells
  // are left out.
  void finish(TextureCover& out) {
    out.clear();
    if (!active_) return;
    active_ = false;
    size_t reached = 0;
    for (uint8_t c : reached_) reached += c;
    if (reached * 8 > reached_.size() * 7) return;
    out.cellsX = cellsX_;
    out.cellsY = cellsY_;
    out.rowStart.reserve(size_t(cellsY_) + 1);
    for (int cy = 0; cy < cellsY_; ++cy) {
      out.rowStart.push_back(static_cast<uint32_t>(out.runs.size()));
      const size_t first = out.runs.size();
      const uint8_t* row = &reached_[size_t(cy) * size_t(cellsX_)];
      for (int cx = 0; cx < cellsX_;) {
        if (!row[cx]) {
          ++cx;
          continue;
        }
        int end = cx;
        while (end < cellsX_ && row[end]) ++end;
        out.runs.push_back(static_cast<uint16_t>(cx));
        out.runs.push_back(static_cast<uint16_t>(end));
        cx = end;
      }
      if ((out.runs.size() - first) / 2 > kMaxRunsPerRow) {
        const uint16_t from = out.runs[first], to = out.runs.back();
        out.runs.resize(first);
        out.runs.push_back(from);
        out.runs.push_back(to);
      }
    }
    out.rowStart.push_back(static_cast<uint32_t>(out.runs.size()));
    reached_.clear();
    reached_.shrink_to_fit();
  }

 private:
  void mark(int cx, int cy) { reached_[size_t(cy) * size_t(cellsX_) + size_t(cx)] = 1; }

  int w_ = 0, h_ = 0, cellsX_ = 0, cellsY_ = 0;
  bool active_ = false;
  std::vector<uint8_t> reached_;
};

// Calls `piece(x0, y0, x1, y1)` (texels) for each piece of `src` (x, y,
// width, height in texels) that meets reached cells, and returns true; or
// returns false, calling nothing, when the quad is best drawn whole (no
// cover, a source of a few cells, or one piece that is the whole source).
// Pieces share their edges exactly: an edge between two of them is the same
// cell boundary, the same number, in both.
template <class Piece>
bool forEachPiece(const TextureCover& cover, double sx, double sy, double sw, double sh, Piece&& piece) {
  if (cover.drawsWhole() || !(sw > 0) || !(sh > 0)) return false;
  const double right = sx + sw, bottom = sy + sh;
  const double limitX = double(cover.cellsX) * kCoverCell, limitY = double(cover.cellsY) * kCoverCell;
  if (!(sx >= 0 && sy >= 0 && right <= limitX && bottom <= limitY)) return false;
  const int cx0 = static_cast<int>(sx / kCoverCell), cy0 = static_cast<int>(sy / kCoverCell);
  const int cx1 = std::min(cover.cellsX, static_cast<int>(std::ceil(right / kCoverCell)));
  const int cy1 = std::min(cover.cellsY, static_cast<int>(std::ceil(bottom / kCoverCell)));
  if ((cx1 - cx0) * (cy1 - cy0) < 4) return false;
  // A row's runs clipped to the source's columns.
  struct Runs {
    uint16_t at[2 * kMaxRunsPerRow];
    size_t n = 0;
    bool operator==(const Runs& o) const { return n == o.n && std::equal(at, at + n, o.at); }
  };
  auto clipped = [&](int cy, Runs& out) {
    out.n = 0;
    for (uint32_t i = cover.rowStart[size_t(cy)]; i < cover.rowStart[size_t(cy) + 1]; i += 2) {
      const int a = std::max<int>(cover.runs[i], cx0), b = std::min<int>(cover.runs[i + 1], cx1);
      if (a >= b) continue;
      out.at[out.n++] = static_cast<uint16_t>(a);
      out.at[out.n++] = static_cast<uint16_t>(b);
    }
  };
  auto edgeX = [&](int c) { return c <= cx0 ? sx : (c >= cx1 ? right : double(c) * kCoverCell); };
  auto edgeY = [&](int c) { return c <= cy0 ? sy : (c >= cy1 ? bottom : double(c) * kCoverCell); };
  // One piece that is the whole source: drawn whole.
  {
    Runs first;
    bool whole = true;
    for (int cy = cy0; cy < cy1 && whole; ++cy) {
      clipped(cy, first);
      whole = first.n == 2 && first.at[0] == cx0 && first.at[1] == cx1;
    }
    if (whole) return false;
  }
  Runs pending, row;
  int pendingFrom = cy0;
  clipped(cy0, pending);
  auto emit = [&](const Runs& runs, int fromRow, int toRow) {
    for (size_t i = 0; i < runs.n; i += 2)
      piece(edgeX(runs.at[i]), edgeY(fromRow), edgeX(runs.at[i + 1]), edgeY(toRow));
  };
  for (int cy = cy0 + 1; cy < cy1; ++cy) {
    clipped(cy, row);
    if (row == pending) continue;
    emit(pending, pendingFrom, cy);
    pending = row;
    pendingFrom = cy;
  }
  emit(pending, pendingFrom, cy1);
  return true;
}

}  // namespace platform::cover
