/*
 * Packs pictures into texture sheets, writes the description file that goes with each sheet, and
 * lays out captioned previews. The three atlas writers follow one path: check the frames, cut out
 * their pixels, let Regions merge equal blocks, place the blocks with pack, copy them with
 * texture, then write the files and a preview. A failed check is reported through Content::fail,
 * and write returns false before it has written a file. The lists of frames, trims and region
 * indices run in parallel, so they must be filled in the same order. grid stands apart: it joins
 * equal cells into one bitmap and throws on bad input.
 */
#include "tools/content/kit/Atlas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/TextField.h"
#include "platform/TextFieldAutoSize.h"
#include "platform/TextFormat.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Style.h"

namespace kit {

namespace {

constexpr int kPadding = 2;        // empty pixels between regions of a texture
// Tested against the packed size, so gaps between regions count towards it.
constexpr int kMaxTextureSide = 8192;
constexpr int kPreviewWidth = 2048;
// previewAnimations lowers its scale to keep under this height; previewPictures does not use it.
constexpr int kPreviewMaxHeight = 8192;
constexpr int kLabelHeight = 26;   // room for an animation's name in a preview
constexpr int kPreviewGap = 8;

// A rectangle of a picture.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

// The smallest box holding every pixel with some alpha; a picture with none
// keeps one transparent pixel at its top left (a region of size 0 is no
// frame the engine accepts).
Box opaqueBox(const platform::BitmapData& picture) {
  const int w = picture.width(), h = picture.height();
  const uint32_t* p = picture.data();
  // The bounds start inside out, so the first pixel with alpha sets all four. maxX still at -1
  // after the loop means no such pixel was found.
  int minX = w, minY = h, maxX = -1, maxY = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = p + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return Box{0, 0, 1, 1};
  // Both ends are inclusive, hence the + 1: pixels in columns 3 to 7 give a width of 5.
  return Box{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// The pixels of `box` of `picture`, row by row, with fully transparent
// pixels made equal whatever colour they carry.
std::vector<uint32_t> pixelsOf(const platform::BitmapData& picture, const Box& box) {
  std::vector<uint32_t> out;
  out.reserve(size_t(box.width) * size_t(box.height));
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) {
      const uint32_t v = picture.getPixel32(x, y);
      // Regions compares raw values, so without this two frames that differ only in the hidden
      // colour of clear pixels would take two regions.
      out.push_back((v >> 24) == 0 ? 0 : v);
    }
  return out;
}

// A distinct region of the texture: its pixels, and where it is placed.
struct Region {
  // Row by row without gaps, width * height values in all; texture() copies rows on that
  // assumption.
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  int x = 0, y = 0;
};

// The regions of a set of pictures, each picture's pixels stored once: equal
// pixels share a region. `regionOf[i]` is the region of `pictures[i]`.
struct Regions {
  std::vector<Region> regions;
  std::vector<size_t> regionOf;

  // Returns the region's index and also appends it to regionOf, one entry per call. Adding
  // pictures A, B, A leaves two regions and regionOf = 0, 1, 0. The key must take its copy of the
  // pixels before they are moved into the new Region.
  size_t add(std::vector<uint32_t> pixels, int width, int height) {
    auto [it, fresh] = index_.try_emplace(Key{width, height, pixels}, regions.size());
    if (fresh) regions.push_back(Region{std::move(pixels), width, height});
    regionOf.push_back(it->second);
    return it->second;
  }

 private:
  struct Key {
    int width, height;
    std::vector<uint32_t> pixels;
    // The sizes are part of the order because a 2 x 3 and a 3 x 2 block can hold the same six
    // values and must still stay apart.
    bool operator<(const Key& o) const {
      if (width != o.width) return width < o.width;
      if (height != o.height) return height < o.height;
      return pixels < o.pixels;
    }
  };
  std::map<Key, size_t> index_;
};

// Places every region on shelves: tallest first (then widest, then in the
// order added), left to right until a shelf is full, with kPadding between
// regions. The shelf width is about the square root of the area, at least
// the widest region. Returns the texture's size.
std::pair<int, int> pack(std::vector<Region>& regions) {
  int64_t area = 0;
  int widest = 0;
  for (const Region& r : regions) {
    // The padding is counted with each region, and the sum is 64-bit so that many large frames do
    // not overflow it.
    area += int64_t(r.width + kPadding) * int64_t(r.height + kPadding);
    widest = std::max(widest, r.width);
  }
  // Four regions of 30 x 30 count as 32 x 32 each, 4096 in all, so the shelf is 64 wide. Two fit
  // side by side (the second ends at 62), the other two go to y = 32, and the texture is 62 x 62.
  const int shelfWidth = std::max(widest, int(std::ceil(std::sqrt(double(area)))));
  std::vector<size_t> order(regions.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices, not the regions themselves: regionOf refers to regions by position, so their
  // order in the vector must not change.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (regions[a].height != regions[b].height) return regions[a].height > regions[b].height;
    return regions[a].width > regions[b].width;
  });
  int x = 0, y = 0, shelfHeight = 0, usedWidth = 0;
  for (size_t i : order) {
    Region& r = regions[i];
    // The x > 0 test keeps a region from leaving an empty shelf behind. At x = 0 it has to fit,
    // since the shelf is at least as wide as the widest region.
    if (x > 0 && x + r.width > shelfWidth) {
      y += shelfHeight + kPadding;
      x = 0;
      shelfHeight = 0;
    }
    r.x = x;
    r.y = y;
    // Taken before the padding is added to x, so the texture carries no empty strip along its
    // right edge.
    usedWidth = std::max(usedWidth, x + r.width);
    shelfHeight = std::max(shelfHeight, r.height);
    x += r.width + kPadding;
  }
  return {usedWidth, y + shelfHeight};
}

// The texture holding every region at its place.
Ref<platform::BitmapData> texture(const std::vector<Region>& regions, int width, int height) {
  // Created fully transparent, which leaves the padding between regions clear.
  Ref<platform::BitmapData> out = platform::BitmapData::create(width, height, true, 0);
  uint32_t* dst = out->mutableData();
  for (const Region& r : regions)
    for (int y = 0; y < r.height; ++y)
      std::memcpy(dst + size_t(r.y + y) * size_t(width) + size_t(r.x), r.pixels.data() + size_t(y) * size_t(r.width),
                  size_t(r.width) * sizeof(uint32_t));
  // The rows were copied straight into the pixel memory, so the change is reported once, after the
  // last of them.
  out->pixelsChanged();
  return out;
}

// Works in one pass over the input, so the '&' of an entity it has just written is not escaped
// again: a<b becomes a&lt;b.
std::string xmlEscaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// Gives "button" for "pauseMenu/old/button"; a key without a slash comes back whole. The XML is
// written beside its PNG, so it names the image without a folder.
std::string fileNameOf(std::string_view key) {
  const size_t slash = key.rfind('/');
  return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}

// Keeps the folders in the name, so that "a/button" and "b/button" get separate preview files.
std::string previewNameOf(std::string_view key) {
  std::string name(key);
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

// A preview sheet: captions and pictures placed on it while it is laid out,
// then composed on the CPU onto a neutral background (a sheet can be
// thousands of pixels high; only the captions go through the renderer).
class PreviewSheet {
 public:
  // A caption with its top left at (x, y); returns its width.
  double caption(const std::string& text, double x, double y) {
    Ref<platform::TextField> field = make<platform::TextField>();
    field->setDefaultTextFormat(platform::TextFormat(std::nullopt, 16.0, style::kInk, true));
    field->setAutoSize(platform::TextFieldAutoSize::LEFT);
    field->setText(text);
    const double w = field->textWidth() + 6, h = field->textHeight() + 6;
    // The caption is rendered at once, but its place can still change: callers add it far off the
    // sheet, use the returned width for their layout and move it afterwards.
    items_.push_back(Item{draw(int(std::ceil(w)), int(std::ceil(h)), *field, 1), int(x), int(y), 1, false});
    return w;
  }
  // Moves the caption added last.
  void moveLastCaption(double x, double y) { moveItem(items_.size() - 1, x, y); }
  // Moves the item added `index`-th (captions and pictures counted alike).
  void moveCaption(size_t index, double x, double y) { moveItem(index, x, y); }
  // A picture at (x, y) scaled by `scale`, on a light card the size of its
  // whole frame so that its extent and transparent parts show.
  void picture(const Ref<platform::BitmapData>& bitmap, double x, double y, double scale) {
    items_.push_back(Item{bitmap, int(std::lround(x)), int(std::lround(y)), scale, true});
  }

  // Composes the sheet at width x height and writes it as
  // <preview folder>/<name>.png; a sheet beyond the bitmap limits is
  // recorded as a failure in `out`.
  void write(Content& out, const std::string& name, int width, int height) const {
    width = std::max(1, width);
    height = std::max(1, height);
    Ref<platform::BitmapData> sheet = platform::BitmapData::create(width, height, true, 0xFF000000u | style::kPaperShade);
    if (!sheet) {
      out.fail("preview " + name + ": the sheet would be " + std::to_string(width) + " x " + std::to_string(height) +
               ", beyond the bitmap limits");
      return;
    }
    // Items are painted in the order they were added, so a later one covers an earlier one where
    // they overlap.
    for (const Item& item : items_) {
      const int w = std::max(1, int(std::lround(item.bitmap->width() * item.scale)));
      const int h = std::max(1, int(std::lround(item.bitmap->height() * item.scale)));
      if (item.card) {
        // The stone rectangle reaches one pixel past the card on every side and is then covered by
        // the paper one, which leaves a thin border.
        sheet->fillRect(platform::Rectangle(item.x - 1, item.y - 1, w + 2, h + 2), 0xFF000000u | style::kStone);
        sheet->fillRect(platform::Rectangle(item.x, item.y, w, h), 0xFF000000u | style::kPaper);
      }
      blendScaled(*sheet, *item.bitmap, item.x, item.y, w, h);
    }
    // blendScaled writes straight into the pixel memory and leaves this call to its caller.
    sheet->pixelsChanged();
    out.writePreview(name, *sheet);
  }

 private:
  void moveItem(size_t index, double x, double y) {
    items_[index].x = int(x);
    items_[index].y = int(y);
  }
  struct Item {
    Ref<platform::BitmapData> bitmap;
    int x, y;
    double scale;
    bool card;
  };

  // `src` resized to w × h (an average of the source pixels falling in each
  // target pixel when reduced, the nearest one when enlarged) blended over
  // `dst` at (x, y). The caller reports the change of `dst`.
  static void blendScaled(platform::BitmapData& dst, const platform::BitmapData& src, int x, int y, int w, int h) {
    const int sw = src.width(), sh = src.height();
    uint32_t* out = dst.mutableData();
    if (w == sw && h == sh) {
      // The loop bounds do the clipping: at x = -3 the copy starts at source column 3, and it ends
      // at the nearer of the two right edges.
      for (int sy = std::max(0, -y); sy < std::min(sh, dst.height() - y); ++sy)
        for (int sx = std::max(0, -x); sx < std::min(sw, dst.width() - x); ++sx) {
          uint32_t& target = out[size_t(y + sy) * size_t(dst.width()) + size_t(x + sx)];
          target = platform::blendOverARGB(src.data()[size_t(sy) * size_t(sw) + size_t(sx)], target);
        }
      return;
    }
    // Five sums for each target pixel: alpha, then red, green and blue weighted by alpha, then the
    // number of samples. The weighting keeps the colour of transparent pixels out of the average.
    std::vector<uint64_t> sums(size_t(w) * size_t(h) * 5, 0);
    const bool reducing = w < sw || h < sh;
    const auto add = [&](int dx, int dy, uint32_t p) {
      uint64_t* cell = &sums[(size_t(dy) * size_t(w) + size_t(dx)) * 5];
      const uint64_t a = p >> 24;
      cell[0] += a;
      cell[1] += ((p >> 16) & 0xFF) * a;
      cell[2] += ((p >> 8) & 0xFF) * a;
      cell[3] += (p & 0xFF) * a;
      cell[4] += 1;
    };
    const uint32_t* pixels = src.data();
    if (reducing) {
      // Each source pixel is added to one target cell, in 64-bit arithmetic so the product cannot
      // overflow. From 100 px down to 40, source column 5 lands in column 5 * 40 / 100 = 2.
      for (int sy = 0; sy < sh; ++sy)
        for (int sx = 0; sx < sw; ++sx)
          add(std::min(w - 1, int(int64_t(sx) * w / sw)), std::min(h - 1, int(int64_t(sy) * h / sh)),
              pixels[size_t(sy) * size_t(sw) + size_t(sx)]);
    } else {
      // Here each target cell takes one sample, so none stays empty: going from 5 px to 10, column
      // 7 reads source column 3.
      for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
          add(dx, dy, pixels[size_t(int64_t(dy) * sh / h) * size_t(sw) + size_t(int64_t(dx) * sw / w)]);
    }
    for (int dy = 0; dy < h; ++dy) {
      const int ty = y + dy;
      if (ty < 0 || ty >= dst.height()) continue;
      for (int dx = 0; dx < w; ++dx) {
        const int tx = x + dx;
        if (tx < 0 || tx >= dst.width()) continue;
        const uint64_t* cell = &sums[(size_t(dy) * size_t(w) + size_t(dx)) * 5];
        // Besides skipping clear cells, this covers cells that got no sample, so neither division
        // below can be by zero.
        if (cell[0] == 0) continue;
        // Alpha is averaged over all samples, the colours over the alpha sum, both rounded. One
        // opaque red and one clear sample give alpha (255 + 1) / 2 = 128 with red still 255, so
        // edges do not darken.
        const uint32_t a = uint32_t((cell[0] + cell[4] / 2) / cell[4]);
        const auto channel = [&](uint64_t sum) { return uint32_t((sum + cell[0] / 2) / cell[0]); };
        const uint32_t p = a << 24 | channel(cell[1]) << 16 | channel(cell[2]) << 8 | channel(cell[3]);
        uint32_t& target = out[size_t(ty) * size_t(dst.width()) + size_t(tx)];
        target = platform::blendOverARGB(p, target);
      }
    }
  }

  std::vector<Item> items_;
};


// A preview sheet of animations: each one's frames side by side under its
// name, written as <preview folder>/<key with '/' as '_'>.png.
void previewAnimations(Content& out, std::string_view key,
                       const std::vector<std::pair<std::string, std::vector<Ref<platform::BitmapData>>>>& animations) {
  // The preview: each animation's frames side by side under its name, the
  // animations laid out left to right in rows as wide as the sheet (a long
  // animation takes a row of its own), all at one scale that fits the
  // widest animation across the sheet and the whole sheet in its height.
  int widestRow = 1;
  for (const auto& [animation, frames] : animations) {
    int rowWidth = 0;
    for (const Ref<platform::BitmapData>& e : frames) rowWidth += e->width() + kPreviewGap;
    widestRow = std::max(widestRow, rowWidth);
  }
  // Frames are not enlarged. The sheet offers 2048 - 16 = 2032 px, so a widest row of 4064 starts
  // at a scale of 0.5.
  double scale = std::min(1.0, double(kPreviewWidth - 2 * kPreviewGap) / widestRow);
  struct Block {
    double x, y, width;
  };
  // Captions keep their size whatever the scale, so they are measured once, before the layout is
  // tried.
  std::vector<double> captionWidths;
  PreviewSheet sheet;
  for (const auto& [animation, frames] : animations)
    captionWidths.push_back(sheet.caption(animation + " (" + std::to_string(frames.size()) + ")", -10000, -10000));
  std::vector<Block> blocks;
  // Places every animation's block at the scale `s` and returns the sheet's
  // height.
  const auto layout = [&](double s) {
    blocks.clear();
    double x = kPreviewGap, y = kPreviewGap, rowHeight = 0;
    for (size_t i = 0; i < animations.size(); ++i) {
      double framesWidth = 0, tallest = 0;
      for (const Ref<platform::BitmapData>& e : animations[i].second) {
        framesWidth += (e->width() + kPreviewGap) * s;
        tallest = std::max(tallest, double(e->height()));
      }
      // A block is at least as wide as its caption, or the names of narrow animations would run
      // into each other.
      const double width = std::max(framesWidth, captionWidths[i]);
      // The first test stops a block wider than the sheet from wrapping when it already stands at
      // the start of a row.
      if (x > kPreviewGap && x + width > kPreviewWidth - kPreviewGap) {
        x = kPreviewGap;
        y += rowHeight + kPreviewGap;
        rowHeight = 0;
      }
      blocks.push_back({x, y, width});
      x += width + 2 * kPreviewGap;
      rowHeight = std::max(rowHeight, kLabelHeight + std::ceil(tallest * s));
    }
    return y + rowHeight + kPreviewGap;
  };
  while (layout(scale) > kPreviewMaxHeight && scale > 0.02) scale *= 0.9;
  // The loop above shrinks the scale by a tenth per try and gives up at 0.02 or below, so a very
  // long set can still be taller than kPreviewMaxHeight. This call yields the height and the
  // blocks for the scale that was settled on.
  const double sheetHeight = layout(scale);
  int sheetWidth = 1;
  for (size_t i = 0; i < animations.size(); ++i) {
    // Works because all the captions were added before the first picture, so item i is the caption
    // of animation i.
    sheet.moveCaption(i, blocks[i].x, blocks[i].y);
    double x = blocks[i].x;
    for (const Ref<platform::BitmapData>& e : animations[i].second) {
      sheet.picture(e, x, blocks[i].y + kLabelHeight, scale);
      x += (e->width() + kPreviewGap) * scale;
    }
    sheetWidth = std::max(sheetWidth, int(std::ceil(blocks[i].x + blocks[i].width)) + kPreviewGap);
  }
  sheet.write(out, previewNameOf(key), std::min(sheetWidth, kPreviewWidth), int(std::ceil(sheetHeight)));
}

}  // namespace

// ------------------------------------------------------------ SparrowAtlas

void SparrowAtlas::add(std::string name, std::vector<Ref<platform::BitmapData>> frames) {
  // Names each frame by the animation and its index, padded to four digits: "idle" gives idle0000,
  // idle0001 and so on. The padding makes the order by name equal the order by number up to 9999.
  // Checks are left to write().
  std::vector<Entry> entries;
  entries.reserve(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    std::string index = std::to_string(i);
    if (index.size() < 4) index.insert(0, 4 - index.size(), '0');
    entries.push_back(Entry{name + index, std::move(frames[i])});
  }
  animations_.emplace_back(std::move(name), std::move(entries));
}

// Stores a single frame under exactly this name, with no index added. The entry takes its copy of
// the name before the name is moved.
void SparrowAtlas::addNamed(std::string fullName, Ref<platform::BitmapData> frame) {
  std::vector<Entry> entries;
  entries.push_back(Entry{fullName, std::move(frame)});
  animations_.emplace_back(std::move(fullName), std::move(entries));
}

// Only records the demand; write() compares it with the frames that passed its checks.
void SparrowAtlas::expect(std::string prefix, int frames) { expected_.emplace_back(std::move(prefix), frames); }

bool SparrowAtlas::write(Content& out, std::string_view key, Library library) const {
  const std::string who = "atlas " + std::string(key) + ": ";
  // Points into animations_, which this const method does not change, so the pointers hold until
  // it returns.
  std::vector<const Entry*> entries;
  std::set<std::string> names;
  // Failures are gathered here instead of ending the run, so one call reports every bad frame and
  // every wrong count.
  bool ok = true;
  for (const auto& [animation, frames] : animations_) {
    if (frames.empty()) {
      out.fail(who + "animation \"" + animation + "\" has no frames");
      ok = false;
    }
    for (const Entry& e : frames) {
      if (!e.bitmap || e.bitmap->width() == 0 || e.bitmap->height() == 0) {
        out.fail(who + "frame \"" + e.name + "\" is empty");
        ok = false;
      } else if (!names.insert(e.name).second) {
        out.fail(who + "two frames are named \"" + e.name + "\"");
        ok = false;
      } else {
        entries.push_back(&e);
      }
    }
  }
  // Without the ok test, an atlas whose frames were all rejected would get this message on top of
  // theirs.
  if (entries.empty() && ok) {
    out.fail(who + "no frames");
    ok = false;
  }
  for (const auto& [prefix, count] : expected_) {
    // Counts by plain prefix across all animations: with "button idle" and "button select" of one
    // frame each, "button" selects 2.
    const auto selected = std::count_if(entries.begin(), entries.end(), [&](const Entry* e) {
      return e->name.compare(0, prefix.size(), prefix) == 0;
    });
    if (selected != count) {
      out.fail(who + "prefix \"" + prefix + "\" selects " + std::to_string(selected) + " frames, not " +
               std::to_string(count));
      ok = false;
    }
  }
  if (!ok) return false;

  Regions regions;
  std::vector<Box> trims;
  for (const Entry* e : entries) {
    const Box box = opaqueBox(*e->bitmap);
    trims.push_back(box);
    regions.add(pixelsOf(*e->bitmap, box), box.width, box.height);
  }
  const auto [width, height] = pack(regions.regions);
  if (width > kMaxTextureSide || height > kMaxTextureSide) {
    out.fail(who + "the texture would be " + std::to_string(width) + " x " + std::to_string(height) +
             ", beyond " + std::to_string(kMaxTextureSide));
    return false;
  }

  const std::string file = fileNameOf(key);
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" + xmlEscaped(file) +
                    ".png\">\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    // Equal frames share the region's x and y, while the trim stays their own. A picture that
    // merely shifts inside its frame therefore costs no extra pixels.
    const Region& r = regions.regions[regions.regionOf[i]];
    const Box& trim = trims[i];
    // The offsets are negative because they give the frame's corner as seen from the trimmed
    // region. A 20 x 30 box at (10, 4) of a 64 x 64 frame is written as frameX -10, frameY -4,
    // with a frame size of 64 x 64.
    xml += "  <SubTexture name=\"" + xmlEscaped(entries[i]->name) + "\" x=\"" + std::to_string(r.x) + "\" y=\"" +
           std::to_string(r.y) + "\" width=\"" + std::to_string(r.width) + "\" height=\"" +
           std::to_string(r.height) + "\" frameX=\"" + std::to_string(-trim.x) + "\" frameY=\"" +
           std::to_string(-trim.y) + "\" frameWidth=\"" + std::to_string(entries[i]->bitmap->width()) +
           "\" frameHeight=\"" + std::to_string(entries[i]->bitmap->height()) + "\"/>\n";
  }
  xml += "</TextureAtlas>\n";
  const std::string png = imagePath(key, library);
  out.writePng(png, *texture(regions.regions, width, height));
  // Swaps the four characters of ".png" for the new extension, so the two files stay side by side.
  out.writeText(png.substr(0, png.size() - 4) + ".xml", xml);

  std::vector<std::pair<std::string, std::vector<Ref<platform::BitmapData>>>> shown;
  for (const auto& [animation, frames] : animations_) {
    shown.emplace_back(animation, std::vector<Ref<platform::BitmapData>>());
    for (const Entry& e : frames) shown.back().second.push_back(e.bitmap);
  }
  // The preview shows the frames whole, not trimmed, and its outcome does not affect the return
  // value.
  previewAnimations(out, key, shown);
  return true;
}

// ---------------------------------------------------------- AnimationAtlas

void AnimationAtlas::add(std::string label, std::vector<Ref<platform::BitmapData>> frames) {
  labels_.emplace_back(std::move(label), std::move(frames));
}

bool AnimationAtlas::write(Content& out, std::string_view key, Library library) const {
  const std::string who = "animation atlas " + std::string(key) + ": ";
  int width = 0, height = 0;
  bool ok = true;
  std::vector<const platform::BitmapData*> frames;
  for (const auto& [label, list] : labels_) {
    if (list.empty()) {
      out.fail(who + "label \"" + label + "\" has no frames");
      ok = false;
    }
    for (const Ref<platform::BitmapData>& f : list) {
      if (!f || f->width() == 0 || f->height() == 0) {
        out.fail(who + "a frame of \"" + label + "\" is empty");
        ok = false;
        continue;
      }
      // The first usable frame fixes the size that every later one, under any label, must match.
      if (frames.empty()) width = f->width(), height = f->height();
      if (f->width() != width || f->height() != height) {
        out.fail(who + "a frame of \"" + label + "\" is not " + std::to_string(width) + " x " + std::to_string(height));
        ok = false;
      }
      frames.push_back(f.get());
    }
    // The game names frames <label><n>: a label that begins with another
    // label followed by a digit would have its frames taken for that one's.
    for (const auto& [other, unused] : labels_) {
      (void)unused;
      // With labels "walk" and "walk2", frame 1 of the second would be "walk21", which also reads
      // as frame 21 of the first. "walk" and "walkLeft" may stand together.
      if (other != label && label.size() > other.size() && label.compare(0, other.size(), other) == 0 &&
          std::isdigit(static_cast<unsigned char>(label[other.size()]))) {
        out.fail(who + "label \"" + label + "\" begins with label \"" + other + "\" and a digit");
        ok = false;
      }
    }
  }
  if (frames.empty() && ok) {
    out.fail(who + "no frames");
    ok = false;
  }
  if (!ok) return false;

  Regions regions;
  std::vector<Box> trims;
  for (const platform::BitmapData* f : frames) {
    const Box box = opaqueBox(*f);
    trims.push_back(box);
    regions.add(pixelsOf(*f, box), box.width, box.height);
  }
  // The transparent corner piece.
  const size_t corner = regions.add({0}, 1, 1);
  // The corner is added after the frames, so the leading entries of regionOf still match them. It
  // shares its region with a fully transparent frame, if there is one, because opaqueBox cuts that
  // down to the same single clear pixel.
  const auto [texWidth, texHeight] = pack(regions.regions);
  if (texWidth > kMaxTextureSide || texHeight > kMaxTextureSide) {
    out.fail(who + "the texture would be " + std::to_string(texWidth) + " x " + std::to_string(texHeight) +
             ", beyond " + std::to_string(kMaxTextureSide));
    return false;
  }

  // The sprite map and the timeline meet through this name alone, so both must build it from the
  // region's index.
  auto pieceName = [](size_t region) { return "p" + std::to_string(region); };
  std::string map = "{\"ATLAS\":{\"SPRITES\":[\n";
  for (size_t i = 0; i < regions.regions.size(); ++i) {
    const Region& r = regions.regions[i];
    map += std::string(i ? ",\n" : "") + "{\"SPRITE\":{\"name\":\"" + pieceName(i) + "\",\"x\":" + std::to_string(r.x) +
           ",\"y\":" + std::to_string(r.y) + ",\"w\":" + std::to_string(r.width) + ",\"h\":" +
           std::to_string(r.height) + ",\"rotated\":false}}";
  }
  map += "\n]},\n\"meta\":{\"app\":\"bt_content\",\"image\":\"spritemap.png\",\"format\":\"RGBA8888\",\"size\":{\"w\":" +
         std::to_string(texWidth) + ",\"h\":" + std::to_string(texHeight) + "}}}\n";

  // Pieces are neither turned nor scaled; their place is given by Position.
  const std::string identity =
      "{\"m00\":1,\"m01\":0,\"m02\":0,\"m03\":0,\"m10\":0,\"m11\":1,\"m12\":0,\"m13\":0,\"m20\":0,\"m21\":0,"
      "\"m22\":1,\"m23\":0,\"m30\":0,\"m31\":0,\"m32\":0,\"m33\":1}";
  auto piece = [&](size_t region, int x, int y) {
    return "{\"ATLAS_SPRITE_instance\":{\"name\":\"" + pieceName(region) + "\",\"Position\":{\"x\":" +
           std::to_string(x) + ",\"y\":" + std::to_string(y) + "},\"Matrix3D\":" + identity + "}}";
  };
  std::string body;
  // Counts on across labels, in the order in which the frames were collected, so it also indexes
  // regionOf and trims.
  size_t at = 0;
  for (const auto& [label, list] : labels_) {
    for (size_t j = 0; j < list.size(); ++j, ++at) {
      // Only the first frame of a label carries its name, which marks where the label starts: with
      // 3 frames of "idle" and 2 of "jump", the names stand at 0 and 3.
      body += std::string(at ? ",\n" : "") + "{\"index\":" + std::to_string(at) + ",\"duration\":1" +
              (j == 0 ? ",\"name\":\"" + label + "\"" : std::string()) + ",\"elements\":[" +
              piece(regions.regionOf[at], trims[at].x, trims[at].y) + "]}";
    }
  }
  // Spans the whole timeline with a clear pixel in the last row and column, at (99, 79) for 100 x
  // 80 frames. Every frame thus reaches the full canvas on that side even when its own piece is
  // trimmed smaller.
  const std::string canvas = "{\"index\":0,\"duration\":" + std::to_string(frames.size()) + ",\"elements\":[" +
                             piece(corner, width - 1, height - 1) + "]}";
  const std::string animation =
      "{\"ANIMATION\":{\"SYMBOL_name\":\"main\",\"TIMELINE\":{\"LAYERS\":[\n"
      "{\"Layer_name\":\"frames\",\"Frames\":[\n" + body + "\n]},\n"
      "{\"Layer_name\":\"canvas\",\"Frames\":[" + canvas + "]}\n]}},\n"
      "\"SYMBOL_DICTIONARY\":{\"Symbols\":[]},\n\"metadata\":{\"framerate\":24}}\n";

  const std::string png = imagePath(std::string(key) + "/spritemap", library);
  // Cuts the file name off the path, so the two JSON files land in the same folder as the image.
  const std::string folder = png.substr(0, png.size() - std::string("spritemap.png").size());
  out.writePng(png, *texture(regions.regions, texWidth, texHeight));
  out.writeText(folder + "spritemap.json", map);
  out.writeText(folder + "Animation.json", animation);
  previewAnimations(out, key, labels_);
  return true;
}

// ------------------------------------------------------------- PackerAtlas

void PackerAtlas::add(std::string name, Ref<platform::BitmapData> frame) {
  frames_.emplace_back(std::move(name), std::move(frame));
}

// Stops at the first bad frame, unlike the other two writers, which collect their failures.
bool PackerAtlas::write(Content& out, std::string_view key, Library library) const {
  const std::string who = "atlas " + std::string(key) + ": ";
  if (frames_.empty()) {
    out.fail(who + "no frames");
    return false;
  }
  std::set<std::string> names;
  Regions regions;
  for (const auto& [name, bitmap] : frames_) {
    if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0) {
      out.fail(who + "frame \"" + name + "\" is empty");
      return false;
    }
    // A line is "<name> = <numbers>": a name holding '=' or a line break, or
    // with spaces around it, would not read back as itself.
    if (name.empty() || name.find_first_of("=\n\r") != std::string::npos || name.front() == ' ' ||
        name.back() == ' ' || !names.insert(name).second) {
      out.fail(who + "frame name \"" + name + "\" is unusable or repeated");
      return false;
    }
    // Frames go in untrimmed: a line of this format has room for a rectangle but not for an
    // offset, so a trimmed frame could not be put back in place.
    regions.add(pixelsOf(*bitmap, Box{0, 0, bitmap->width(), bitmap->height()}), bitmap->width(), bitmap->height());
  }
  const auto [width, height] = pack(regions.regions);
  if (width > kMaxTextureSide || height > kMaxTextureSide) {
    out.fail(who + "the texture would pass " + std::to_string(kMaxTextureSide) + " pixels");
    return false;
  }
  std::string text;
  for (size_t i = 0; i < frames_.size(); ++i) {
    const Region& r = regions.regions[regions.regionOf[i]];
    // A 16 x 16 frame "a" placed at the origin becomes "a = 0 0 16 16".
    text += frames_[i].first + " = " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
            std::to_string(r.width) + " " + std::to_string(r.height) + "\n";
  }
  const std::string png = imagePath(key, library);
  out.writePng(png, *texture(regions.regions, width, height));
  out.writeText(png.substr(0, png.size() - 4) + ".txt", text);
  previewPictures(out, previewNameOf(key), frames_);
  return true;
}

// ------------------------------------------------------------------- grid

Ref<platform::BitmapData> grid(const std::vector<Ref<platform::BitmapData>>& cells, int columns) {
  if (cells.empty() || columns <= 0 || !cells.front())
    throw std::invalid_argument("kit::grid: no cells, or no columns");
  const int w = cells.front()->width(), h = cells.front()->height();
  for (const Ref<platform::BitmapData>& c : cells)
    if (!c || c->width() != w || c->height() != h)
      throw std::invalid_argument("kit::grid: every cell must be " + std::to_string(w) + " x " + std::to_string(h));
  const int count = int(cells.size());
  // Fewer cells than columns make a narrower sheet, not one with empty columns: 3 cells at 10
  // columns are 3 wide.
  const int cols = std::min(columns, count);
  // Rounds up, so 7 cells in 3 columns take 3 rows; the unused places of the last row stay
  // transparent.
  const int rows = (count + columns - 1) / columns;
  Ref<platform::BitmapData> out = platform::BitmapData::create(cols * w, rows * h, true, 0);
  if (!out) throw std::invalid_argument("kit::grid: the sheet is beyond the bitmap limits");
  for (int i = 0; i < count; ++i)
    out->copyPixels(*cells[size_t(i)], cells[size_t(i)]->rect(),
                    platform::Point((i % columns) * w, (i / columns) * h));
  return out;
}

// ---------------------------------------------------------- previewPictures

void previewPictures(Content& out, std::string_view name,
                     const std::vector<std::pair<std::string, Ref<platform::BitmapData>>>& pictures) {
  constexpr double kCell = 480;  // the longest side a picture is shown at
  PreviewSheet sheet;
  double x = kPreviewGap, y = kPreviewGap, rowHeight = 0;
  int sheetWidth = 1;
  for (const auto& [title, bitmap] : pictures) {
    // Missing or empty pictures are passed over without a failure, caption included.
    if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0) continue;
    // Shrinks by the longer side and does not enlarge: 960 x 240 is shown at 0.5, as 480 x 120.
    const double scale = std::min(1.0, kCell / std::max(bitmap->width(), bitmap->height()));
    const double w = bitmap->width() * scale, h = bitmap->height() * scale;
    const double captionWidth = sheet.caption(title, -10000, -10000);  // measured, placed below
    const double cellWidth = std::max(w, captionWidth);
    if (x > kPreviewGap && x + cellWidth > kPreviewWidth - kPreviewGap) {
      x = kPreviewGap;
      y += rowHeight + kPreviewGap;
      rowHeight = 0;
    }
    // Must come before picture(), which adds an item of its own; moveLastCaption moves whatever
    // was added last.
    sheet.moveLastCaption(x, y);
    sheet.picture(bitmap, x, y + kLabelHeight, scale);
    x += cellWidth + kPreviewGap;
    rowHeight = std::max(rowHeight, kLabelHeight + h);
    // x already includes the gap after the cell, which serves as the right margin.
    sheetWidth = std::max(sheetWidth, int(std::ceil(x)));
  }
  const int sheetHeight = int(std::ceil(y + rowHeight + kPreviewGap));
  sheet.write(out, std::string(name), std::min(sheetWidth, kPreviewWidth), sheetHeight);
}

}  // namespace kit
