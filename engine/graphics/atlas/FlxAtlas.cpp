/*
 * Packs many images into one growing bitmap and records where each landed in a binary tree of
 * rectangles. addNode resolves a key and pixels, then places the first image in an empty root,
 * grows the root when root->right is missing, or searches the tree for a free rectangle before
 * growing. Keyed placements end in divideNode, which splits a free rectangle, brings the bitmap to
 * the root's size, paints, and records the slot in nodes. The graphic and its atlas frames are
 * made on request from that bitmap, and later placements extend the frames. After destroy the
 * atlas accepts no more images.
 */
#include "engine/graphics/atlas/FlxAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/FlxAssets.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/util/FlxBitmapDataUtil.h"
#include "runtime/Reflect.h"

using platform::BitmapData;

Ref<FlxPoint> FlxAtlas::defaultMinSize;
Ref<FlxPoint> FlxAtlas::defaultMaxSize;
// Scratch value shared by all atlases; paint and expandBitmapData set it immediately before
// passing it on, so it carries nothing between calls.
platform::Point FlxAtlas::point;
FlxMatrix FlxAtlas::matrix;

// Until this runs both defaults are null, and the constructor falls back to the same 128 and 1024
// on its own.
void FlxAtlas::initClass() {
  defaultMinSize = make<FlxPoint>(128, 128);
  defaultMaxSize = make<FlxPoint>(1024, 1024);
}

namespace {

// A number from outside as a whole number of pixels: truncated, and kept in
// a range where sums and areas of sizes cannot overflow (NaN gives 0).
int64_t wholePixels(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::clamp(std::trunc(v), -1e12, 1e12));
}

// Saturates instead of wrapping: 1e12 becomes 2147483647, so an enormous limit stays enormous and
// does not turn negative.
int32_t toInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Builds the same atlas and method pair for add and remove, so destroy takes out the listener that
// the constructor put in.
FlxSignal1<FlxState*>::Listener onClearListener(FlxAtlas* atlas) { return {atlas, &FlxAtlas::onClear}; }

}  // namespace

// The order matters: the flag and limits must be in place before initRoot, which sizes the root
// from the rounded minima. While there is no root the size setters store numbers and grow nothing.
FlxAtlas::FlxAtlas(std::string atlasName, bool pot, int32_t atlasBorder, bool rotate, const Ref<FlxPoint>& minSize,
                   const Ref<FlxPoint>& maxSize)
    : name(std::move(atlasName)) {
  set_powerOfTwo(pot);  // no root yet: only stores the flag
  // The border is added to image sizes on insertion and subtracted again for frames, so a negative
  // one is raised to 0.
  border = std::max(atlasBorder, 0);
  const Ref<FlxPoint>& minS = minSize ? minSize : defaultMinSize;
  const Ref<FlxPoint>& maxS = maxSize ? maxSize : defaultMaxSize;
  const double minX = minS ? minS->get_x() : 128, minY = minS ? minS->get_y() : 128;
  const double maxX = maxS ? maxS->get_x() : 1024, maxY = maxS ? maxS->get_y() : 1024;
  // While the maxima still hold 1024, so a larger minimum is refused.
  set_minWidth(toInt32(wholePixels(minX)));
  set_minHeight(toInt32(wholePixels(minY)));
  // A maximum not above its minimum collapses to the stored minimum: a minimum of 128 with a
  // maximum of 64 gives 128 for both.
  set_maxWidth(maxX > minX ? toInt32(wholePixels(maxX)) : minWidth_);
  set_maxHeight(maxY > minY ? toInt32(wholePixels(maxY)) : minHeight_);
  allowRotation = rotate;
  initRoot();
  if (FlxG::signals && FlxG::signals->preStateCreate) FlxG::signals->preStateCreate->add(onClearListener(this));
}

FlxAtlas::~FlxAtlas() {
  // An atlas let go without `destroy`: its nodes must not point back at it.
  if (root) deleteSubtree(root);
  // Removed by id so that the signal does not call back into an atlas whose memory is gone.
  if (FlxG::signals && FlxG::signals->preStateCreate) {
    FlxG::signals->preStateCreate->removeById(FlxListenerId::of(this, &FlxAtlas::onClear));
  }
}

// ---- limits and sizes

int64_t FlxAtlas::getNextPowerOfTwo(double number) const {
  // 100 gives 128, 128 stays 128, and zero, negative or NaN input gives 1. The clamp in
  // wholePixels keeps the doubling far below the int64 range.
  const int64_t n = wholePixels(number);
  if (n <= 0) return 1;
  int64_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

namespace {
// What a bitmap, and the texture it is uploaded to, may be.
bool bitmapSizeAllowed(int64_t width, int64_t height) {
  // The stricter of the two sides counts; without a bitmap front end only the bitmap's own limit
  // applies.
  int64_t side = BitmapData::MAX_SIDE;
  if (FlxG::bitmap) side = std::min<int64_t>(side, FlxG::bitmap->get_maxTextureSize());
  return width <= side && height <= side && BitmapData::sizeAllowed(width, height);
}
}  // namespace

// A maximum of zero or less sets no limit of its own here, but the bitmap and texture limits still
// hold.
bool FlxAtlas::fitsLimits(int64_t width, int64_t height) const {
  if (maxWidth_ > 0 && width > maxWidth_) return false;
  if (maxHeight_ > 0 && height > maxHeight_) return false;
  return bitmapSizeAllowed(width, height);
}

int32_t FlxAtlas::get_width() const { return root ? root->get_width() : 0; }
int32_t FlxAtlas::get_height() const { return root ? root->get_height() : 0; }

// Grows the root and never shrinks it. The returned number is the request after rounding, even
// when the root was left alone, so read get_width for the real size. With no extra height the
// split yields no second part: the new strip becomes root->left->right, and root->right is null.
int64_t FlxAtlas::set_width(int64_t value) {
  if (value > get_width()) value = rounded(value);
  if (value <= maxWidth_ && root && root->get_width() < value && fitsLimits(value, root->get_height())) {
    expandRoot(double(value), root->get_height(), false);
  }
  return value;
}

// Mirrors set_width, but the vertical split now has height left over, so the new strip below
// becomes root->right and is open to tryInsert.
int64_t FlxAtlas::set_height(int64_t value) {
  if (value > get_height()) value = rounded(value);
  if (value <= maxHeight_ && root && root->get_height() < value && fitsLimits(root->get_width(), value)) {
    expandRoot(root->get_width(), double(value), false);
  }
  return value;
}

// A minimum above the maximum is ignored and the old one returned. An accepted one also grows a
// root that is narrower, as far as set_width allows.
int32_t FlxAtlas::set_minWidth(int32_t value) {
  if (value <= maxWidth_) {
    minWidth_ = value;
    if (get_width() < value) set_width(value);
  }
  return minWidth_;
}

int32_t FlxAtlas::set_minHeight(int32_t value) {
  if (value <= maxHeight_) {
    minHeight_ = value;
    if (get_height() < value) set_height(value);
  }
  return minHeight_;
}

// The maximum may not drop below the minimum or the present root: with a root 256 wide, a request
// for 200 leaves the old value.
int32_t FlxAtlas::set_maxWidth(int32_t value) {
  if (value >= minWidth_ && (!root || value >= root->get_width())) maxWidth_ = value;
  return maxWidth_;
}

int32_t FlxAtlas::set_maxHeight(int32_t value) {
  if (value >= minHeight_ && (!root || value >= root->get_height())) maxHeight_ = value;
  return maxHeight_;
}

// Turning the flag on enlarges an existing root to powers of two, 300 x 200 becoming 512 x 256. If
// that breaks a limit, the flag stays as it was and false is returned. Turning it off changes no
// sizes.
bool FlxAtlas::set_powerOfTwo(bool value) {
  if (value && value != powerOfTwo_ && root) {
    const int64_t oldW = root->get_width(), oldH = root->get_height();
    const int64_t wp = getNextPowerOfTwo(double(oldW)), hp = getNextPowerOfTwo(double(oldH));
    if (wp != oldW || hp != oldH) {
      if (!fitsLimits(wp, hp)) return false;
      Ref<FlxNode> oldRoot = root;
      Ref<FlxNode> newRoot = makeNode(0, 0, double(wp), double(hp));
      // A used tree is hung under the larger root at the same origin, so its nodes keep their
      // positions. For 300 x 200 in 512 x 256 the spare 212 exceeds 56, so the free part is a 212
      // x 256 column on the right.
      if (oldRoot->left) {
        divideNode(newRoot, oldW, oldH, needToDivideHorizontally(newRoot.get(), oldW, oldH));
        newRoot->left->left = oldRoot;
      } else {
        deleteSubtree(oldRoot);  // no content to keep
      }
      root = newRoot;
    }
  }
  powerOfTwo_ = value;
  return value;
}

// Kept here as well as on the graphic, because the graphic may not exist yet; get_graphic copies
// the flag when it makes one.
bool FlxAtlas::set_persist(bool value) {
  persist_ = value;
  if (_graphic) _graphic->persist = value;
  return value;
}

// An existing graphic must follow a replaced bitmap, or it would go on holding the disposed one.
// Null clears the atlas's own reference and leaves the graphic untouched.
Ref<BitmapData> FlxAtlas::set_bitmapData(const Ref<BitmapData>& value) {
  if (value && _graphic) _graphic->set_bitmap(value);
  bitmapData_ = value;
  return value;
}

// Registers the bitmap under the atlas name on first request. Returns null while nothing has been
// painted, which is also the state after dropLostPixels has cleared the atlas.
Ref<FlxGraphic> FlxAtlas::get_graphic() {
  dropLostPixels();
  if (!_graphic && bitmapData_ && FlxG::bitmap) {
    _graphic = FlxG::bitmap->add(bitmapData_, false, &name);
    if (_graphic) _graphic->persist = persist_;
  }
  return _graphic;
}

// If the graphic was destroyed or the bitmap disposed elsewhere, the recorded nodes describe
// pixels that no longer exist. The whole atlas is emptied then, and its images have to be added
// again.
void FlxAtlas::dropLostPixels() {
  if (destroyed_) return;
  const bool graphicGone = _graphic && _graphic->isDestroyed;
  const bool pixelsGone = bitmapData_ && bitmapData_->disposed();
  if (graphicGone || pixelsGone) clear();
}

// ---- the tree

Ref<FlxNode> FlxAtlas::makeNode(double x, double y, double width, double height, bool filled,
                                const std::string& key, bool rotated) {
  return make<FlxNode>(FlxRect::get(x, y, width, height), this, filled, key, rotated);
}

// Replaces root without destroying the previous tree; clear does that beforehand.
void FlxAtlas::initRoot() {
  root = makeNode(0, 0, double(rounded(minWidth_)), double(rounded(minHeight_)));
}

// True means a cut at x = insertWidth, giving two columns; false means a cut at y = insertHeight,
// giving two rows. The cut goes where more space is spare. For 65 x 33 in 128 x 128, 63 is not
// above 95, so the rows are 33 and 95 high. Ties give rows.
bool FlxAtlas::needToDivideHorizontally(const FlxNode* node, int64_t insertWidth, int64_t insertHeight) const {
  if (!node) return false;
  return node->get_width() - insertWidth > node->get_height() - insertHeight;
}

// Cuts twice: node into first and second, then first into slot and rest. Putting 40 x 100 into 128
// x 128 by columns gives first 40 x 128, second 88 x 128, slot 40 x 100 and rest 40 x 28. The node
// must be an undivided leaf at least that large, since its children are overwritten.
Ref<FlxNode> FlxAtlas::divideNode(const Ref<FlxNode>& node, int64_t iw, int64_t ih, bool divideHorizontally,
                                  BitmapData* bitmap, const std::optional<std::string>& key, bool rotated) {
  if (!node || keyTaken(key)) return nullptr;
  const double x = node->get_x(), y = node->get_y(), w = node->get_width(), h = node->get_height();
  Ref<FlxNode> first, second, slot, rest;
  // The key alone marks a slot as filled. Calls without a key, as from expandRoot, shape the tree
  // without painting or registering anything.
  const bool filled = key.has_value();
  const std::string slotKey = key.value_or("");
  if (divideHorizontally) {
    first = makeNode(x, y, double(iw), h);
    // An exact fit leaves no strip, so second or rest stays null and no zero-sized node enters the
    // tree.
    if (w - double(iw) > 0) second = makeNode(x + double(iw), y, w - double(iw), h);
    slot = makeNode(x, y, double(iw), double(ih), filled, slotKey, rotated);
    if (h - double(ih) > 0) rest = makeNode(x, y + double(ih), double(iw), h - double(ih));
  } else {
    first = makeNode(x, y, w, double(ih));
    if (h - double(ih) > 0) second = makeNode(x, y + double(ih), w, h - double(ih));
    slot = makeNode(x, y, double(iw), double(ih), filled, slotKey, rotated);
    if (w - double(iw) > 0) rest = makeNode(x + double(iw), y, w - double(iw), double(ih));
  }
  // The links are set before painting. Slot and rest sit one level below node, which is why
  // expandRoot finds the place for the old tree at left->left.
  first->left = slot;
  first->right = rest;
  node->left = first;
  node->right = second;
  if (key && bitmap) {
    // The bitmap must have grown to the root's size before paint, as the slot may lie outside the
    // old one. Growing also replaces bitmapData_, so pixels painted first would have to be copied.
    expandBitmapData();
    paint(*bitmap, *slot);
    addNodeToAtlasFrames(slot.get());
    nodes[*key] = slot;
  }
  return slot;
}

// Draws at the slot's top left corner. The slot is larger than the image by the border, which
// therefore lies to the right and below and is not written here.
void FlxAtlas::paint(BitmapData& bitmap, const FlxNode& slot) {
  if (!bitmapData_) return;
  const int sx = slot.get_x(), sy = slot.get_y();
  if (slot.rotated) {
    // Turned by a quarter clockwise: source (x, y) lands at
    // (slot.x + height - 1 - y, slot.y + x). Copied pixel by pixel, so the
    // colours stay exact (no resampling or blending).
    const int h = bitmap.height();
    const uint32_t* src = bitmap.data();
    bitmapData_->lock();
    // For a 3 x 2 image h is 2, so source (0, 0) lands at (sx + 1, sy) and (2, 1) at (sx, sy + 2):
    // the result is 2 wide and 3 high, the shape of the turned slot.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < bitmap.width(); ++x) {
        bitmapData_->setPixel32(sx + h - 1 - y, sy + x, src[size_t(y) * size_t(bitmap.width()) + size_t(x)]);
      }
    }
    bitmapData_->unlock();
  } else {
    point.setTo(sx, sy);
    bitmapData_->copyPixels(bitmap, bitmap.rect(), point);
  }
}

// Best fit: of the empty nodes that can take the size, the one with the smallest area wins, and
// among equals the first one met, left before right. Returns null when there is none.
Ref<FlxNode> FlxAtlas::findNodeToInsert(int64_t iw, int64_t ih) const {
  if (!root) return nullptr;
  std::vector<FlxNode*> stack;
  FlxNode* node = root.get();
  FlxNode* result = nullptr;
  int64_t best = int64_t(maxWidth_) * int64_t(maxHeight_) + 1;
  while (node) {
    if (node->get_isEmpty() && node->canPlace(iw, ih)) {
      const int64_t area = int64_t(node->get_width()) * node->get_height();
      if (area < best) {
        result = node;
        best = area;
      }
    }
    // Children lie inside their parent, so a child that cannot take the size is skipped together
    // with everything below it. Where both can, the right one waits on the stack.
    const bool rightFits = node->right && node->right->canPlace(iw, ih);
    const bool leftFits = node->left && node->left->canPlace(iw, ih);
    if (rightFits && leftFits) {
      stack.push_back(node->right.get());
      node = node->left.get();
    } else if (leftFits) {
      node = node->left.get();
    } else if (rightFits) {
      node = node->right.get();
    } else if (!stack.empty()) {
      node = stack.back();
      stack.pop_back();
    } else {
      node = nullptr;
    }
  }
  return Ref<FlxNode>(result);
}

// For an empty root, which can be resized in place because nothing has a position in it yet.
// Rotation is not tried here.
Ref<FlxNode> FlxAtlas::insertFirstNodeInRoot(BitmapData* bitmap, const std::string& key) {
  if (!root || root->left || !bitmap || keyTaken(key)) return nullptr;
  const int64_t iw = int64_t(bitmap->width()) + border, ih = int64_t(bitmap->height()) + border;
  // Where rounding changes nothing, a 200 x 50 image with border 1 and minima of 128 gives a root
  // of 201 x 128, and the 77 rows left below it become root->right.
  const int64_t w = rounded(std::max<int64_t>(minWidth_, rounded(iw)));
  const int64_t h = rounded(std::max<int64_t>(minHeight_, rounded(ih)));
  if (!fitsLimits(w, h)) return nullptr;
  root->set_width(toInt32(w));
  root->set_height(toInt32(h));
  return divideNode(root, iw, ih, needToDivideHorizontally(root.get(), iw, ih), bitmap, key);
}

Ref<FlxNode> FlxAtlas::tryInsert(BitmapData* bitmap, const std::string& key) {
  if (!root || !bitmap || keyTaken(key)) return nullptr;
  int64_t iw = int64_t(bitmap->width()) + border, ih = int64_t(bitmap->height()) + border;
  Ref<FlxNode> candidate = findNodeToInsert(iw, ih);
  bool rotated = false;
  // The turned search swaps the sides. It wins when only it finds a node or when its node is
  // strictly smaller, so a tie keeps the image upright. Swapping iw and ih as well gives
  // divideNode the shape that is really occupied.
  if (allowRotation) {
    Ref<FlxNode> turned = findNodeToInsert(ih, iw);
    auto area = [](const Ref<FlxNode>& n) { return int64_t(n->get_width()) * n->get_height(); };
    if (turned && (!candidate || area(turned) < area(candidate))) {
      candidate = turned;
      std::swap(iw, ih);
      rotated = true;
    }
  }
  if (!candidate) return nullptr;
  return divideNode(candidate, iw, ih, needToDivideHorizontally(candidate.get(), iw, ih), bitmap, key, rotated);
}

// expand works only on a root without a right child. Wrapping the full tree as the left child of a
// new root of equal size provides that, and moves no node.
void FlxAtlas::wrapRoot() {
  if (!root) return;
  Ref<FlxNode> newRoot = makeNode(0, 0, root->get_width(), root->get_height());
  newRoot->left = root;
  root = newRoot;
}

// Puts the old tree into the top left corner of a larger root, so existing nodes and pixels keep
// their coordinates. Widening 128 x 128 to 193 x 128 by columns leaves a free 65 x 128 at x = 128
// as root->right. The atlas maxima are not checked here; the callers do that.
void FlxAtlas::expandRoot(double newWidth, double newHeight, bool divideHorizontally, bool decideHowToDivide) {
  if (!root) return;
  const int64_t oldW = root->get_width(), oldH = root->get_height();
  // Growing in one direction never shrinks the other: the old tree must stay
  // inside the root (and its pixels inside the bitmap).
  const int64_t w = std::max(wholePixels(newWidth), oldW), h = std::max(wholePixels(newHeight), oldH);
  if (w <= oldW && h <= oldH) return;
  // A size no bitmap can have is refused before the tree changes (the
  // bitmap would follow it at the next painted image).
  if (!bitmapSizeAllowed(w, h)) return;
  Ref<FlxNode> oldRoot = root;
  Ref<FlxNode> newRoot = makeNode(0, 0, double(w), double(h));
  // Replaces the caller's direction by the one that keeps the larger spare strip whole.
  if (decideHowToDivide) divideHorizontally = needToDivideHorizontally(newRoot.get(), oldW, oldH);
  divideNode(newRoot, oldW, oldH, divideHorizontally);
  deleteSubtree(newRoot->left->left);  // the empty slot the old tree takes
  newRoot->left->left = oldRoot;
  root = newRoot;
}

// Grows the root to the right or downwards, whichever gives the smaller total area, and places the
// image in the new strip. Returns null with the tree unchanged when no direction fits the limits.
Ref<FlxNode> FlxAtlas::expand(BitmapData* bitmap, const std::string& key) {
  if (!root || root->right || !bitmap || keyTaken(key)) return nullptr;
  const int64_t iw = int64_t(bitmap->width()) + border, ih = int64_t(bitmap->height()) + border;
  const int64_t r = root->get_width(), b = root->get_height();

  struct Candidate {
    int64_t width, height;
    bool fits;
    int64_t area() const { return width * height; }
  };
  auto candidate = [&](int64_t w, int64_t h, bool counts) {
    Candidate c{rounded(w), rounded(h), false};
    c.fits = counts && fitsLimits(c.width, c.height);
    return c;
  };
  // Adding 65 x 33 to a full 128 x 128 root gives 193 x 128 (24704) or 128 x 161 (20608) where
  // rounding adds nothing, so it grows down. If rounding makes them 256 x 128 and 128 x 256, the
  // areas tie and it grows to the right.
  Candidate right = candidate(r + iw, std::max(b, ih), true);
  Candidate down = candidate(std::max(r, iw), b + ih, true);
  const Candidate turnedRight = candidate(r + ih, std::max(b, iw), allowRotation);
  const Candidate turnedDown = candidate(std::max(r, ih), b + iw, allowRotation);
  if (!right.fits && !down.fits && !turnedRight.fits && !turnedDown.fits) return nullptr;

  // Each side takes its turned candidate when only it fits, or when both fit
  // and the unturned one is strictly larger.
  auto pick = [](Candidate& side, const Candidate& turned) {
    if (turned.fits && (!side.fits || side.area() > turned.area())) {
      side = turned;
      return true;
    }
    return false;
  };
  const bool rightTurned = pick(right, turnedRight);
  const bool downTurned = pick(down, turnedDown);
  int64_t rightArea = right.area(), downArea = down.area();
  // A side that does not fit gets an area one above the other's, so it loses the comparison. At
  // least one side fits here, because of the return above.
  if (!right.fits) rightArea = downArea + 1;
  if (!down.fits) downArea = rightArea + 1;
  const bool growDown = downArea < rightArea;

  const bool turned = growDown ? downTurned : rightTurned;
  const int64_t w = turned ? ih : iw, h = turned ? iw : ih;
  // The root first grows by exactly the image's own extent. The free strip is then exactly w wide
  // or h high, so the column split below suits both directions.
  if (growDown) {
    expandRoot(double(std::max(r, w)), double(b + h), false);
  } else {
    expandRoot(double(r + w), double(std::max(b, h)), true);
  }
  if (!root->right) return nullptr;  // refused (cannot happen for a fitting candidate)
  Ref<FlxNode> slot = divideNode(root->right, w, h, true, bitmap, key, turned);
  // The rounded size comes last, so the extra space joins the tree as free nodes. If rounding
  // added nothing the call returns at once. The bitmap is not touched here and catches up when the
  // next image is painted.
  const Candidate& chosen = growDown ? down : right;
  expandRoot(double(chosen.width), double(chosen.height), false, true);
  return slot;
}

// Brings the bitmap to the root's size, and does nothing if they already agree. New pixels start
// fully transparent.
void FlxAtlas::expandBitmapData() {
  if (!root) return;
  const int w = root->get_width(), h = root->get_height();
  if (bitmapData_ && bitmapData_->width() == w && bitmapData_->height() == h) return;
  Ref<BitmapData> grown = BitmapData::create(w, h, true, 0x00000000);
  if (!grown) return;  // the limits keep the tree within what a bitmap may be
  if (bitmapData_) {
    point.setTo(0, 0);
    // The old pixels must be copied before dispose releases them; the origin is kept because the
    // root only grows right and down.
    grown->copyPixels(*bitmapData_, bitmapData_->rect(), point);
    FlxDestroyUtil::dispose(bitmapData_);
  }
  set_bitmapData(grown);
  refreshFrames();
}

// The rectangles stay the same; setting them again makes the frames go through set_frame now that
// the bitmap has a new size.
void FlxAtlas::refreshFrames() {
  if (!_graphic) return;
  for (auto& [type, collections] : _graphic->frameCollections) {
    for (const Ref<FlxFramesCollection>& collection : collections) {
      if (!collection) continue;
      for (const Ref<FlxFrame>& frame : collection->frames) {
        if (frame && frame->get_frame()) frame->set_frame(frame->get_frame());
      }
    }
  }
}

// Does nothing until both the graphic and its atlas frames exist; getAtlasFrames picks up earlier
// nodes. The name check makes repeated calls harmless.
void FlxAtlas::addNodeToAtlasFrames(const FlxNode* node) {
  if (!_graphic || !node || !node->filled) return;
  Ref<FlxAtlasFrames> frames = FlxAtlasFrames::findFrame(_graphic);
  if (!frames || frames->getByName(node->key)) return;
  // Width and height as they lie in the atlas. A turned 64 x 32 image with border 1 has a 33 x 65
  // node, so the frame is 32 x 64, while the source size is swapped back to 64 x 32.
  const double w = node->get_width() - border, h = node->get_height() - border;
  frames->addAtlasFrame(FlxRect::get(node->get_x(), node->get_y(), w, h),
                        node->rotated ? FlxPoint::get(h, w) : FlxPoint::get(w, h), FlxPoint::get(0, 0), node->key,
                        node->rotated ? FlxFrameAngle::ANGLE_NEG_90 : FlxFrameAngle::ANGLE_0);
}

void FlxAtlas::deleteSubtree(const Ref<FlxNode>& node) {
  // Depth-first with a stack: trees of many growths are deep.
  std::vector<Ref<FlxNode>> pending;
  if (node) pending.push_back(node);
  while (!pending.empty()) {
    Ref<FlxNode> n = std::move(pending.back());
    pending.pop_back();
    // The children are queued before destroy runs, so the walk does not depend on links the node
    // may drop.
    if (n->left) pending.push_back(n->left);
    if (n->right) pending.push_back(n->right);
    n->destroy();
  }
}

// ---- adding and looking up

Ref<FlxNode> FlxAtlas::addNode(const Dynamic& source, const std::optional<std::string>& key) {
  if (destroyed_) return nullptr;
  // Must precede the lookup, or a node whose pixels are lost could be returned as existing.
  dropLostPixels();
  std::optional<std::string> k = FlxAssets::resolveKey(source, key);
  if (!k) return nullptr;
  if (Ref<FlxNode> existing = getNode(*k)) return existing;
  Ref<BitmapData> bitmap = FlxAssets::resolveBitmapData(source);
  // An image without pixels (or disposed) has nothing to place or show.
  if (!bitmap || bitmap->disposed() || bitmap->width() <= 0 || bitmap->height() <= 0) return nullptr;
  // An empty root takes the image directly, and one without a right child is grown. Otherwise the
  // free nodes are searched first, and only when none fits is the root wrapped and grown.
  if (!root->left) return insertFirstNodeInRoot(bitmap.get(), *k);
  if (!root->right) return expand(bitmap.get(), *k);
  if (Ref<FlxNode> placed = tryInsert(bitmap.get(), *k)) return placed;
  wrapRoot();
  return expand(bitmap.get(), *k);
}

Ref<FlxNode> FlxAtlas::getNode(const std::string& key) const {
  auto found = nodes.find(key);
  return found == nodes.end() ? nullptr : found->second;
}

// Null until something has been painted. Walking the nodes fills in those placed before the frames
// existed; names already present are skipped.
Ref<FlxAtlasFrames> FlxAtlas::getAtlasFrames() {
  Ref<FlxGraphic> graphic = get_graphic();
  if (!graphic) return nullptr;
  Ref<FlxAtlasFrames> frames = FlxAtlasFrames::findFrame(graphic);
  if (!frames) frames = make<FlxAtlasFrames>(graphic);  // registers itself with the graphic
  for (const auto& [key, node] : nodes) addNodeToAtlasFrames(node.get());
  return frames;
}

// Has to run while _graphic and bitmapData_ are still set, since they decide whether the cached
// entry belongs to this atlas; clear and destroy null them afterwards.
void FlxAtlas::removeGraphicFromCache() {
  if (!FlxG::bitmap) return;
  Ref<FlxGraphic> cached = FlxG::bitmap->get(name);
  // Another graphic cached under the same name is not this atlas's to destroy.
  if (cached && (cached == _graphic || (bitmapData_ && cached->get_bitmap() == bitmapData_))) {
    FlxG::bitmap->removeByKey(&name);
  } else if (_graphic && !_graphic->isDestroyed && !cached) {
    _graphic->destroy();
  }
}

// Leaves an empty, usable atlas with a root of the minimum size. Nodes that callers still hold
// have been destroyed.
void FlxAtlas::clear() {
  if (destroyed_) return;
  deleteSubtree(root);
  initRoot();
  removeGraphicFromCache();
  bitmapData_ = nullptr;
  nodes.clear();
  _graphic = nullptr;
}

// Final, unlike clear: the root stays null, the queue is dropped and the state listener is
// removed. The flag makes a second call do nothing.
void FlxAtlas::destroy() {
  if (destroyed_) return;
  _tempStorage.reset();
  deleteSubtree(root);
  root = nullptr;
  removeGraphicFromCache();
  bitmapData_ = nullptr;
  nodes.clear();
  _graphic = nullptr;
  destroyed_ = true;
  if (FlxG::signals && FlxG::signals->preStateCreate) FlxG::signals->preStateCreate->remove(onClearListener(this));
}

// Runs on preStateCreate. A persistent atlas goes only if it has a graphic that nobody uses;
// without a graphic it stays.
void FlxAtlas::onClear(FlxState*) {
  if (!persist_ || (_graphic && _graphic->get_useCount() <= 0)) destroy();
}

// ---- batches

FlxAtlas* FlxAtlas::addNodes(const std::vector<Ref<BitmapData>>& bitmaps, const std::vector<std::string>& keys) {
  if (bitmaps.size() != keys.size()) return nullptr;
  // Starts a fresh list, so images queued earlier through addToQueue are discarded.
  _tempStorage.emplace();
  for (size_t i = 0; i < bitmaps.size(); ++i) _tempStorage->push_back({bitmaps[i], keys[i]});
  std::vector<FlxAtlasEntry> queue = std::move(*_tempStorage);
  addFromAtlasObjects(queue);
  return this;
}

// Drops whatever was queued before. The queue methods return the atlas so that calls can be
// chained.
FlxAtlas* FlxAtlas::createQueue() {
  _tempStorage.emplace();
  return this;
}

FlxAtlas* FlxAtlas::addToQueue(const Ref<BitmapData>& bitmap, const std::string& key) {
  if (!_tempStorage) _tempStorage.emplace();
  _tempStorage->push_back({bitmap, key});
  return this;
}

// Without a queue nothing happens. Afterwards the queue is gone, and the next addToQueue opens a
// new one.
FlxAtlas* FlxAtlas::generateFromQueue() {
  if (_tempStorage) {
    std::vector<FlxAtlasEntry> queue = std::move(*_tempStorage);
    addFromAtlasObjects(queue);
  }
  return this;
}

void FlxAtlas::addFromAtlasObjects(std::vector<FlxAtlasEntry>& entries) {
  // Large images go first, while free rectangles are still big; equal ones keep their given order.
  // With a duplicated key the entry sorted first is placed and the later one is ignored by
  // addNode.
  std::stable_sort(entries.begin(), entries.end(),
                   [this](const FlxAtlasEntry& a, const FlxAtlasEntry& b) { return bitmapSorter(a, b) < 0; });
  for (const FlxAtlasEntry& e : entries) {
    if (e.bmd) addNode(Dynamic(e.bmd), e.keyStr);  // refused entries are skipped
  }
  _tempStorage.reset();
}

// Negative puts a first. With rotation the area decides, so 64 x 32 (2048) precedes 100 x 10
// (1000). Without it the width decides, then the height, so 100 x 10 comes first. A missing bitmap
// counts as 0 x 0.
int64_t FlxAtlas::bitmapSorter(const FlxAtlasEntry& a, const FlxAtlasEntry& b) const {
  const int64_t aw = a.bmd ? a.bmd->width() : 0, ah = a.bmd ? a.bmd->height() : 0;
  const int64_t bw = b.bmd ? b.bmd->width() : 0, bh = b.bmd ? b.bmd->height() : 0;
  if (allowRotation) return bw * bh - aw * ah;
  if (aw == bw) return bh - ah;
  return bw - aw;
}

Ref<FlxTileFrames> FlxAtlas::addNodeWithSpacesAndBorders(const Dynamic& source, const std::optional<std::string>& key,
                                                         const Ref<FlxPoint>& tileSize,
                                                         const Ref<FlxPoint>& tileSpacing,
                                                         const Ref<FlxPoint>& tileBorder, const Ref<FlxRect>& region) {
  if (destroyed_ || !tileSize || !FlxG::bitmap) return nullptr;
  std::optional<std::string> k = FlxAssets::resolveKey(source, key);
  if (!k) return nullptr;
  // The tile settings are part of the key, so one image spread in different ways can occupy
  // several nodes.
  const std::string extended =
      FlxG::bitmap->getKeyWithSpacesAndBorders(*k, tileSize.get(), tileSpacing.get(), tileBorder.get(), region.get());
  // The tiles of the spread copy are the given size plus twice the border.
  auto spreadTileSize = [&](FlxPoint& size) {
    if (tileBorder) {
      size.set_x(size.get_x() + 2 * tileBorder->get_x());
      size.set_y(size.get_y() + 2 * tileBorder->get_y());
    }
  };
  if (Ref<FlxNode> existing = getNode(extended)) {
    // Cut as when it was added (the caller's point stays as it is).
    Ref<FlxPoint> size = FlxPoint::get(tileSize->get_x(), tileSize->get_y());
    spreadTileSize(*size);
    return existing->getTileFrames(size, tileSpacing, tileBorder);
  }
  Ref<BitmapData> bitmap = FlxAssets::resolveBitmapData(source);
  if (!bitmap) return nullptr;
  Ref<BitmapData> spread =
      FlxBitmapDataUtil::addSpacesAndBorders(bitmap.get(), tileSize.get(), tileSpacing.get(), tileBorder.get(),
                                             region.get());
  if (!spread) return nullptr;
  Ref<FlxNode> node = addNode(Dynamic(spread), extended);
  if (!node) return nullptr;
  // Here the caller's own point is enlarged, 16 x 16 with a border of 1 becoming 18 x 18. It
  // happens only after the node was placed, so a failed call leaves the point alone.
  spreadTileSize(*tileSize);
  return node->getTileFrames(tileSize, tileSpacing, tileBorder);
}

// Writes the nodes as a libGDX atlas text: a header with the atlas name, then one block per node.
std::string FlxAtlas::getLibGdxData() const {
  std::string out = "\n" + name + "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  for (const auto& [key, node] : nodes) {
    if (!node) continue;
    // The image's own size, as it was given: a turned node holds it on its
    // side, and every node holds the border beside it.
    const int32_t w = (node->rotated ? node->get_height() : node->get_width()) - border;
    const int32_t h = (node->rotated ? node->get_width() : node->get_height()) - border;
    const std::string size = std::to_string(w) + ", " + std::to_string(h) + "\n";
    out += node->key + "\n";
    out += std::string("  rotate: ") + (node->rotated ? "true" : "false") + "\n";
    out += "  xy: " + std::to_string(node->get_x()) + ", " + std::to_string(node->get_y()) + "\n";
    out += "size: " + size;
    out += "orig: " + size;
    out += "  offset: 0, 0\n";
    out += "  index: -1\n";
  }
  return out;
}

// ---- by name

namespace {
// Keeps an absent or null key distinct from an empty string, so that resolveKey is told no key was
// given.
std::optional<std::string> optionalKey(Args a, size_t i) {
  if (i >= a.size() || a[i].isNull()) return std::nullopt;
  return argOr<std::string>(a, i, "");
}

Dynamic entryRecord(const FlxAtlasEntry& e) {
  Dynamic r = Dynamic::record();
  Reflect::setField(r, "bmd", Dynamic(e.bmd));
  Reflect::setField(r, "keyStr", Dynamic(e.keyStr));
  return r;
}

// Reverses entryRecord. A record without a usable bitmap gives a null one, which
// addFromAtlasObjects skips.
FlxAtlasEntry entryFrom(const Dynamic& record) {
  FlxAtlasEntry e;
  DynTraits<Ref<BitmapData>>::from(Reflect::field(record, "bmd"), e.bmd);
  const Dynamic key = Reflect::field(record, "keyStr");
  if (!key.isNull()) e.keyStr = key.toString();
  return e;
}
}  // namespace

BT_REFLECT(FlxAtlas, "engine.graphics.atlas.FlxAtlas") {
  c.scriptable();
  c.implements<IFlxDestroyable>();
  // The defaults belong to the last five arguments; the name has to be given.
  c.ctor<std::string, bool, int32_t, bool, Ref<FlxPoint>, Ref<FlxPoint>>(defaults(false, 1, false, nullptr, nullptr));
  c.staticField("defaultMinSize", &FlxAtlas::defaultMinSize);
  c.staticField("defaultMaxSize", &FlxAtlas::defaultMaxSize);
  c.field("root", &FlxAtlas::root);
  c.field("name", &FlxAtlas::name);
  // Builds a new record on each read, so adding or removing fields in it does not alter the atlas.
  c.property("nodes", [](FlxAtlas& t) {
    Dynamic r = Dynamic::record();
    for (const auto& [key, node] : t.nodes) Reflect::setField(r, key, Dynamic(node));
    return r;
  });
  c.property("bitmapData", &FlxAtlas::get_bitmapData, &FlxAtlas::set_bitmapData);
  c.property("graphic", &FlxAtlas::get_graphic);
  c.property("persist", &FlxAtlas::get_persist, &FlxAtlas::set_persist);
  c.field("border", &FlxAtlas::border);
  c.property("width", &FlxAtlas::get_width, &FlxAtlas::set_width);
  c.property("height", &FlxAtlas::get_height, &FlxAtlas::set_height);
  c.property("minWidth", &FlxAtlas::get_minWidth, &FlxAtlas::set_minWidth, &FlxAtlas::minWidth_);
  c.property("minHeight", &FlxAtlas::get_minHeight, &FlxAtlas::set_minHeight, &FlxAtlas::minHeight_);
  c.property("maxWidth", &FlxAtlas::get_maxWidth, &FlxAtlas::set_maxWidth, &FlxAtlas::maxWidth_);
  c.property("maxHeight", &FlxAtlas::get_maxHeight, &FlxAtlas::set_maxHeight, &FlxAtlas::maxHeight_);
  c.field("allowRotation", &FlxAtlas::allowRotation);
  c.property("powerOfTwo", &FlxAtlas::get_powerOfTwo, &FlxAtlas::set_powerOfTwo);
  // Gives the stored graphic as it is, without the check and creation that get_graphic performs.
  c.property("_graphic", [](FlxAtlas& t) { return t._graphic; });
  // Null when no queue is open, which differs from an empty array for a queue without entries.
  c.property("_tempStorage", [](FlxAtlas& t) -> Dynamic {
    if (!t._tempStorage) return Dynamic();
    std::vector<Dynamic> items;
    for (const FlxAtlasEntry& e : *t._tempStorage) items.push_back(entryRecord(e));
    return Dynamic::array(std::move(items));
  });
  c.method("get_width", &FlxAtlas::get_width);
  c.method("set_width", &FlxAtlas::set_width);
  c.method("get_height", &FlxAtlas::get_height);
  c.method("set_height", &FlxAtlas::set_height);
  c.method("set_minWidth", &FlxAtlas::set_minWidth);
  c.method("set_minHeight", &FlxAtlas::set_minHeight);
  c.method("set_maxWidth", &FlxAtlas::set_maxWidth);
  c.method("set_maxHeight", &FlxAtlas::set_maxHeight);
  c.method("set_powerOfTwo", &FlxAtlas::set_powerOfTwo);
  c.method("set_persist", &FlxAtlas::set_persist);
  c.method("set_bitmapData", &FlxAtlas::set_bitmapData);
  c.method("get_graphic", &FlxAtlas::get_graphic);
  c.method("addNode", [](FlxAtlas& t, Args a) -> Dynamic {
    return t.addNode(a.empty() ? Dynamic() : a[0], optionalKey(a, 1));
  });
  c.method("getNode", &FlxAtlas::getNode);
  c.method("hasNodeWithName", &FlxAtlas::hasNodeWithName);
  c.method("getAtlasFrames", &FlxAtlas::getAtlasFrames);
  c.method("clear", &FlxAtlas::clear);
  c.method("destroy", &FlxAtlas::destroy);
  c.method("onClear", [](FlxAtlas& t, Args) -> Dynamic {
    t.onClear(nullptr);
    return Dynamic();
  });
  c.method("addNodes", &FlxAtlas::addNodes);
  c.method("createQueue", [](FlxAtlas& t, Args) -> Dynamic { return Dynamic(static_cast<Object*>(t.createQueue())); });
  c.method("addToQueue", &FlxAtlas::addToQueue);
  c.method("generateFromQueue", [](FlxAtlas& t, Args) -> Dynamic { return Dynamic(static_cast<Object*>(t.generateFromQueue())); });
  // An argument that is not an array counts as an empty list, yet the call still drops a pending
  // queue.
  c.method("addFromAtlasObjects", [](FlxAtlas& t, Args a) -> Dynamic {
    std::vector<FlxAtlasEntry> entries;
    if (!a.empty() && a[0].isArray()) {
      for (const Dynamic& item : a[0].arrayBox()->items) entries.push_back(entryFrom(item));
    }
    t.addFromAtlasObjects(entries);
    return Dynamic();
  });
  c.method("bitmapSorter", [](FlxAtlas& t, Args a) -> Dynamic {
    return Dynamic(double(t.bitmapSorter(entryFrom(a.size() > 0 ? a[0] : Dynamic()),
                                         entryFrom(a.size() > 1 ? a[1] : Dynamic()))));
  });
  c.method("addNodeWithSpacesAndBorders", &FlxAtlas::addNodeWithSpacesAndBorders);
  c.method("getLibGdxData", &FlxAtlas::getLibGdxData);
  c.method("initRoot", &FlxAtlas::initRoot);
  c.method("insertFirstNodeInRoot", &FlxAtlas::insertFirstNodeInRoot);
  c.method("tryInsert", &FlxAtlas::tryInsert);
  c.method("findNodeToInsert", &FlxAtlas::findNodeToInsert);
  c.method("needToDivideHorizontally", &FlxAtlas::needToDivideHorizontally);
  c.method("divideNode", &FlxAtlas::divideNode);
  c.method("expand", &FlxAtlas::expand);
  c.method("expandRoot", &FlxAtlas::expandRoot);
  c.method("wrapRoot", &FlxAtlas::wrapRoot);
  c.method("expandBitmapData", &FlxAtlas::expandBitmapData);
  c.method("addNodeToAtlasFrames", &FlxAtlas::addNodeToAtlasFrames);
  c.method("deleteSubtree", &FlxAtlas::deleteSubtree);
  c.method("getNextPowerOfTwo", &FlxAtlas::getNextPowerOfTwo);
}
