/*
 * Gives the physical object a picture: takes an image in, cuts it into frames, keeps the frame to
 * show and draws it on each visible camera with scale, angle, flips, tint and clipping applied.
 * The loaders go through `set_frames`, which takes hold of the graphic, shows frame 0 and resets
 * sizes, hitbox and origin; `set_frame` derives `_frame`, the frame that is drawn. Setters that
 * change the picture raise `dirty`, and `updateFramePixels` repaints only while it is up. Blit
 * mode keeps those pixels painted, tile mode paints them on request. Methods share working objects
 * such as `_point` and `_matrix`, so a value left there does not outlast the next call.
 */
#include "engine/FlxSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FrameFill.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "platform/BitmapData.h"
#include "platform/Shader.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {
// A rectangle's `floor`: down to a whole number, kept to the Int range.
double wholeFloor(double v) { return static_cast<double>(toInt32(std::floor(v))); }
}  // namespace

// ---- graphic sources

FlxGraphicSource::FlxGraphicSource(Ref<FlxGraphic> g) : graphic(std::move(g)) {}
FlxGraphicSource::FlxGraphicSource(Ref<platform::BitmapData> b) : bitmap(std::move(b)) {}

// The graphic wins over the bitmap, and the bitmap over the asset id. Each is entered in the
// bitmap cache, so the result comes from there; null means an empty source, no cache yet, or an
// entry the cache could not make.
Ref<FlxGraphic> FlxGraphicSource::resolve(bool unique, const std::string* key) const {
  if (!FlxG::bitmap) return nullptr;
  if (graphic) return FlxG::bitmap->add(graphic, unique, key);
  if (bitmap) return FlxG::bitmap->add(bitmap, unique, key);
  if (assetId) return FlxG::bitmap->add(*assetId, unique, key);
  return nullptr;
}

// A string is taken as an asset id without checking that the image exists; that shows only when
// `resolve` runs. Null gives an empty source silently, while a value of another kind is traced and
// then treated as empty.
FlxGraphicSource FlxGraphicSource::fromDynamic(const Dynamic& value) {
  if (value.isString()) return FlxGraphicSource(value.asString());
  Ref<FlxGraphic> g;
  if (::fromDynamic(value, g) && g) return FlxGraphicSource(g);
  Ref<platform::BitmapData> b;
  if (::fromDynamic(value, b) && b) return FlxGraphicSource(b);
  if (!value.isNull()) BT_TRACE("not a graphic, a bitmap or an asset id: " + value.toString());
  return {};
}

// ---- construction

bool FlxSprite::defaultAntialiasing = false;
bool FlxSprite::placeholderReported = false;

// While the base constructor runs, a virtual call reaches only the object's own version, so the
// sprite's half of the set-up has to be called by name here.
FlxSprite::FlxSprite(double x, double y) : FlxObject(x, y) {
  set_antialiasing(defaultAntialiasing);
  // The object part ran its own `initVars`; the sprite's part follows.
  initSpriteVars();
  // Comes after the working objects exist: in blit mode this forces the flag to true, and when the
  // flag changes in tile mode the setter goes through `set_frame`.
  set_useFramePixels(FlxG::renderBlit);
}

FlxSprite::~FlxSprite() = default;

// An empty source leaves the sprite without a frame; `draw` then loads the placeholder through
// `checkEmptyFrame`.
Ref<FlxSprite> FlxSprite::create(double x, double y, const FlxGraphicSource& source) {
  auto sprite = make<FlxSprite>(x, y);
  if (!source.empty()) sprite->loadGraphic(source);
  return sprite;
}

void FlxSprite::initVars() {
  FlxObject::initVars();
  initSpriteVars();
}

// Makes the objects that nearly every other method dereferences without a null check, so it must
// run before a frame, a size or a scale is set.
void FlxSprite::initSpriteVars() {
  animation = make<FlxAnimationController>(this);
  _flashPoint = platform::Point();
  _flashRect = platform::Rectangle();
  _flashRect2 = platform::Rectangle();
  _flashPointZero = platform::Point(0, 0);
  offset = FlxPoint::get(0, 0);
  origin = FlxPoint::get(0, 0);
  scale = FlxPoint::get(1, 1);
  _halfSize = FlxPoint::get(0, 0);
  _matrix = FlxMatrix();
  colorTransform = platform::ColorTransform();
  // Made directly, not taken from the pool like the points above; `destroy` therefore only drops
  // it, while it puts the others back.
  _scaledOrigin = make<FlxPoint>(0, 0);
}

// Can still return null when the game has no default camera yet, so callers test the result or
// pass it to code that takes null.
FlxCamera* FlxSprite::cameraOrDefault(FlxCamera* camera) {
  return camera ? camera : FlxG::camera.get();
}

// ---- loading

FlxSprite* FlxSprite::loadGraphic(const FlxGraphicSource& source, bool animated, int32_t fw, int32_t fh,
                                  bool unique, const std::string* key) {
  Ref<FlxGraphic> g = source.resolve(unique, key);
  if (!g) {
    // A sprite that had a graphic keeps it; an empty one shows the
    // placeholder when drawn.
    if (source.assetId) reportMissingImage(*source.assetId);
    return this;
  }
  // An animated sheet with no frame width given is read as a strip of square pictures: 128x32
  // gives 32. The width caps it, so a tall 32x128 sheet also gives 32. Without `animated` the
  // whole image becomes one frame and both sizes are ignored.
  if (fw == 0) fw = std::min(animated ? g->height : g->width, g->width);
  if (!animated) {
    set_frames(g->get_imageFrame());
    return this;
  }
  // The height follows the width but cannot exceed the sheet: a width of 64 on a sheet 48 high
  // gives 64x48 tiles.
  if (fh == 0) fh = std::min(fw, g->height);
  installTiles(g, fw, fh);
  return this;
}

// Returns false with the sprite unchanged when no tiles can be cut, so `loadRotatedGraphic` knows
// not to go on and mark the sprite as pre-rotated.
bool FlxSprite::installTiles(const Ref<FlxGraphic>& sheet, int32_t tileWidth, int32_t tileHeight) {
  Ref<FlxPoint> size = FlxPoint::get(tileWidth, tileHeight);
  Ref<FlxTileFrames> tiles = FlxTileFrames::fromGraphic(sheet, size);
  // The collection may hold this very point as its tile size. It goes back to the pool only when
  // the collection does not use it; otherwise the next taker of the point would overwrite the
  // collection's tile size.
  if (!tiles || tiles->tileSize != size) size->put();
  if (!tiles) {
    // A tile size that cuts nothing from the graphic: what was shown stays.
    BT_TRACE("no " + std::to_string(tileWidth) + "x" + std::to_string(tileHeight) + " tiles fit in the graphic \"" +
             sheet->key + "\"; the sprite keeps its frames");
    return false;
  }
  set_frames(tiles);
  return true;
}

FlxSprite* FlxSprite::loadRotatedGraphic(const FlxGraphicSource& source, int32_t rotations, int32_t frameNumber,
                                         bool antiAliasing, bool autoBuffer, const std::string* key) {
  // Asked for as not unique, so that sprites loading the same source arrive at the same key and
  // can share one rotated sheet.
  Ref<FlxGraphic> b = source.resolve(false, key);
  if (!b || !b->get_bitmap()) {
    if (!b && source.assetId) reportMissingImage(*source.assetId);
    return this;
  }
  // Tested before the division by `rotations` further down and before a sheet is generated.
  if (rotations < 1) {
    BT_TRACE("a pre-rotated sheet needs at least one rotation, not " + std::to_string(rotations));
    return this;
  }
  Ref<platform::BitmapData> brush = b->get_bitmap();
  std::string k = b->key;
  if (frameNumber >= 0) {
    // One row of square pictures; a strip of height 0 holds none.
    const int32_t size = brush->height();
    // A 128x32 strip holds 4 pictures, so frame number 5 wraps to 1. The wrapped number goes into
    // the key, which lets 5 and 1 share a sheet.
    const int32_t count = size > 0 ? brush->width() / size : 0;
    if (count > 0 && frameNumber >= count) frameNumber %= count;
    k += ":" + std::to_string(frameNumber);
    Ref<platform::BitmapData> square = platform::BitmapData::create(size, size, true, 0);
    if (!square) return this;
    // Borrows the rectangle that otherwise holds the frame's area; installing the tiles below sets
    // it to the new frame's size again.
    _flashRect.setTo(static_cast<double>(frameNumber) * size, 0, size, size);
    square->copyPixels(*brush, _flashRect, _flashPointZero);
    brush = square;
  }
  // The key names what the sheet was made from: picture 1 of "hero" with 16 rotations and
  // buffering gives "hero:1:16:true". A second sprite asking for the same finds the sheet in the
  // cache and skips the costly generation.
  k += ":" + std::to_string(rotations) + ":" + (autoBuffer ? "true" : "false");
  Ref<FlxGraphic> sheet = FlxG::bitmap ? FlxG::bitmap->get(k) : nullptr;
  if (!sheet) {
    Ref<platform::BitmapData> rotated =
        FlxBitmapDataUtil::generateRotations(brush.get(), rotations, antiAliasing, autoBuffer);
    sheet = FlxGraphic::fromBitmapData(rotated, false, &k);
  }
  // The tile size has to match the cells of the generated sheet. Buffering makes them half as
  // large again, so that corners are not cut off when turned: a 32x32 picture gets 48x48 cells.
  int32_t m = std::max(brush->width(), brush->height());
  if (autoBuffer) m = static_cast<int32_t>(m * 1.5);
  if (!sheet || !installTiles(sheet, m, m)) return this;
  // Installing the tiles made the hitbox as large as the padded cell. It goes back to the
  // picture's own size, centred: a 32 wide picture in a 48 wide cell gets an offset of 8.
  if (autoBuffer) {
    set_width(brush->width());
    set_height(brush->height());
    centerOffsets();
  }
  // Must follow `installTiles`, since `set_frames` resets this to 0. It is the step between two
  // pictures: 16 rotations give 22.5 degrees. A value above 0 also tells `drawComplex` not to turn
  // the picture a second time.
  bakedRotationAngle = 360.0 / rotations;
  if (animation) animation->createPrerotated();
  return this;
}

FlxSprite* FlxSprite::loadRotatedFrame(const Ref<FlxFrame>& source, int32_t rotations, bool antiAliasing,
                                       bool autoBuffer) {
  // A frame without a parent graphic has no key to build on, and one without a rectangle has no
  // area to cut.
  if (!source || !source->parent || !source->get_frame()) return this;
  std::string k = source->parent->key + ":";
  if (source->name) {
    k += *source->name;
  } else {
    // An unnamed frame is told apart by its rectangle, so two unnamed frames of one sheet do not
    // end up under the same key.
    const FlxRect& r = *source->get_frame();
    k += FlxStringUtil::getDebugString(
        {LabelValuePair::weak("x", Dynamic(r.x)), LabelValuePair::weak("y", Dynamic(r.y)),
         LabelValuePair::weak("w", Dynamic(r.width)), LabelValuePair::weak("h", Dynamic(r.height))});
  }
  Ref<FlxGraphic> g = FlxG::bitmap ? FlxG::bitmap->get(k) : nullptr;
  // Painting the frame to a bitmap of its own gives the rotation step a picture it can take whole,
  // which is what the frame number -1 below asks for.
  if (!g) g = FlxGraphic::fromBitmapData(source->paint(), false, &k);
  if (!g) return this;
  return loadRotatedGraphic(g, rotations, -1, antiAliasing, autoBuffer, nullptr);
}

// Whatever was shown before stays if the cache is missing or cannot make the picture.
FlxSprite* FlxSprite::makeGraphic(int32_t width, int32_t height, uint32_t fill, bool unique,
                                  const std::string* key) {
  if (!FlxG::bitmap) return this;
  Ref<FlxGraphic> g = FlxG::bitmap->create(width, height, fill, unique, key);
  if (!g) return this;
  set_frames(g->get_imageFrame());
  return this;
}

FlxSprite* FlxSprite::loadGraphicFromSprite(FlxSprite* sprite) {
  if (!sprite) return this;
  // Frames come first, because installing them drops this sprite's animations, resets the baked
  // angle to 0 and sets the hitbox from the frame. What is copied below would be lost if it came
  // before.
  set_frames(sprite->get_frames());
  bakedRotationAngle = sprite->bakedRotationAngle;
  // A pre-rotated sprite may have a hitbox smaller than its padded cell, so the size is taken from
  // the other sprite and centred again.
  if (bakedRotationAngle > 0) {
    set_width(sprite->get_width());
    set_height(sprite->get_height());
    centerOffsets();
  }
  set_antialiasing(sprite->get_antialiasing());
  if (animation && sprite->animation) animation->copyFrom(sprite->animation.get());
  graphicLoaded();
  // Both sprites now hold the same rectangle object. The call comes after the animation copy
  // because it cuts the frame at the controller's current index.
  set_clipRect(sprite->get_clipRect());
  return this;
}

// Copies only what `loadGraphicFromSprite` carries over; position, scale, angle, colour and flips
// are not among it.
Ref<FlxSprite> FlxSprite::clone() {
  auto copy = make<FlxSprite>();
  copy->loadGraphicFromSprite(this);
  return copy;
}

Ref<FlxGraphic> FlxSprite::set_graphic(Ref<FlxGraphic> value) {
  // Setting the graphic already held must leave the counts alone. Otherwise the new one is counted
  // before the old one is let go, and `old` keeps the outgoing graphic alive while its count is
  // lowered.
  if (value.get() != graphic_.get()) {
    if (value) value->set_useCount(value->get_useCount() + 1);
    if (Ref<FlxGraphic> old = graphic_) old->set_useCount(old->get_useCount() - 1);
  }
  graphic_ = value;
  return value;
}

Ref<FlxFramesCollection> FlxSprite::set_frames(Ref<FlxFramesCollection> value) {
  // Animations hold frame numbers of the old collection, so they go before the new one is
  // installed. A caller that wants to keep them uses `setFrames`.
  if (animation) animation->destroyAnimations();
  if (value) {
    // The graphic, then the collection, then the frame: `set_frame` reads `frames_`, and
    // `resetHelpers` reads the size of both the frame and the graphic.
    set_graphic(value->parent);
    frames_ = value;
    set_frame(Ref<FlxFrame>(value->getByIndex(0)));
    numFrames = value->get_numFrames();
    resetHelpers();
    // New frames count as not pre-rotated; a loader that installs a rotated sheet writes its angle
    // after this call.
    bakedRotationAngle = 0;
    if (animation) animation->set_frameIndex(0);
    // Called last, so that an override finds graphic, frame, sizes and origin already in place.
    graphicLoaded();
  } else {
    // Cleared before `set_frame(nullptr)`: with a collection still present, that call would fall
    // back to its first frame instead of dropping what is drawn.
    frames_ = nullptr;
    set_frame(nullptr);
    set_graphic(nullptr);
  }
  return value;
}

FlxSprite* FlxSprite::setFrames(Ref<FlxFramesCollection> value, bool saveAnimations) {
  // With nothing to save this is a plain `set_frames`, which drops the animations.
  if (!saveAnimations || !animation) {
    set_frames(std::move(value));
    return this;
  }
  // The table is taken out so that installing the frames drops nothing.
  Ref<FlxAnimationController> controller = animation;
  auto animations = std::move(controller->_animations);
  // A moved-from container may still hold something. It is emptied so that `destroyAnimations`,
  // reached through `set_frames`, finds none of the animations being kept.
  controller->_animations.clear();
  // Read now, because `set_frames` puts the controller's index back to 0.
  const int32_t index = controller->get_frameIndex();
  std::optional<std::string> playing;
  bool reversed = false;
  int32_t curFrame = 0;
  if (FlxAnimation* current = controller->get_curAnim()) {
    playing = current->name;
    reversed = current->reversed;
    curFrame = current->get_curFrame();
  }
  // The current animation lives in the table that was taken out; the controller must not reach it
  // while the frames are replaced. `play` finds it again by name afterwards.
  controller->_curAnim = nullptr;
  set_frames(value);
  Ref<FlxFrame> kept = value ? value->getByIndex(index) : nullptr;
  set_frame(kept);
  // The controller's index follows the frame shown (installing the frames
  // set it to 0), so that a later clip or replay starts from it.
  if (kept) controller->set_frameIndex(index);
  // Frame numbers beyond the new collection wrap when shown (the
  // controller's frame index setter), so a shorter collection is safe.
  controller->_animations = std::move(animations);
  // Needs the table back in place, as it looks the animation up by name. It goes on from the
  // remembered frame in the same direction.
  if (playing) controller->play(*playing, false, reversed, curFrame);
  return this;
}

// Passing null does not clear the sprite while a collection has frames: the first of them is
// shown. Only without frames does the drawn frame go, and then `dirty` and the sizes stay as they
// are.
Ref<FlxFrame> FlxSprite::set_frame(Ref<FlxFrame> value) {
  frame_ = value;
  if (value) {
    resetFrameSize();
  } else if (frames_ && frames_->get_numFrames() > 0) {
    frame_ = Ref<FlxFrame>(frames_->getByIndex(0));
  } else {
    // Nothing to show: the drawn frame goes too, so nothing is drawn from
    // a graphic that may since have been released.
    dropDrawnFrame();
    return nullptr;
  }
  dirty = true;
  // The painted frame's graphic shows the old frame: it goes, and the
  // frame pixels are painted again when asked for.
  if (FlxG::renderTile) _frameGraphic = FlxDestroyUtil::destroy(_frameGraphic);
  if (clipRect_) {
    // A clipped frame belongs to this sprite alone. The one already owned is written over, else
    // the one `makeClipFrameAhead` prepared is used, so that clipping an animation need not
    // allocate a frame at each step.
    Ref<FlxFrame> into = ownFrameOrNone();
    if (!into) into = std::move(clipFrameAhead_);
    _frame = frame_->clipTo(clipRect_, std::move(into));
    ownFrame_ = true;
  } else {
    // Unclipped, the collection's frame is drawn as it is: a copy would be
    // the same numbers, made again on every frame change of an animation
    // and read from memory of its own on every draw.
    if (ownFrame_ && _frame != frame_) _frame->destroy();
    _frame = frame_;
    ownFrame_ = false;
  }
  return frame_;
}

// The frame given here stays the caller's: `ownFrame_` ends up false, so the sprite will not
// destroy it. Showing the frame already drawn leaves its ownership as it was.
void FlxSprite::showDrawnFrame(Ref<FlxFrame> value) {
  if (value == _frame) return;
  dropDrawnFrame();
  _frame = std::move(value);
}

// Clears the frame and the ownership flag together; the flag must not stay up without a frame,
// since `set_frame` dereferences `_frame` on the strength of it.
void FlxSprite::dropDrawnFrame() {
  if (!_frame) return;
  if (ownFrame_) _frame->destroy();
  _frame = nullptr;
  ownFrame_ = false;
}

// Does the allocation before the first clip needs it. Nothing is made when a spare is waiting or
// when the sprite owns a frame that can be written over.
void FlxSprite::makeClipFrameAhead() {
  if (clipFrameAhead_ || (ownFrame_ && _frame)) return;
  clipFrameAhead_ = make<FlxFrame>(graphic_, frame_ ? frame_->angle : FlxFrameAngle::ANGLE_0);
  if (frame_ && frame_->name) {
    clipFrameAhead_->name = frame_->name;
    // Room for a name twice as long lets later frames with somewhat longer names be written in
    // without another allocation.
    clipFrameAhead_->name->reserve(2 * frame_->name->size());
  }
}

Ref<FlxRect> FlxSprite::set_clipRect(Ref<FlxRect> rect) {
  if (rect) {
    // Rounds the caller's own rectangle in place, halves going up: 2.5 becomes 3 and -2.5 becomes
    // -2. The rectangle is kept, not copied, but changing it later has no effect on the drawn
    // frame until a frame is set again.
    rect->set(std::floor(rect->x + 0.5), std::floor(rect->y + 0.5), std::floor(rect->width + 0.5),
              std::floor(rect->height + 0.5));
  }
  clipRect_ = rect;
  // Starts again from the collection's frame, because `_frame` may already be cut by the former
  // rectangle. With null this brings the whole frame back.
  if (frames_) set_frame(Ref<FlxFrame>(get_frames()->getByIndex(animation ? animation->get_frameIndex() : 0)));
  return rect;
}

// Runs on each frame change and leaves the hitbox alone, so an animation with frames of different
// sizes does not alter collisions. Without a frame the last sizes stand.
void FlxSprite::resetFrameSize() {
  if (get_frame()) {
    frameWidth = static_cast<int32_t>(get_frame()->sourceSize->get_x());
    frameHeight = static_cast<int32_t>(get_frame()->sourceSize->get_y());
  }
  _halfSize->set(frameWidth * 0.5, frameHeight * 0.5);
  resetSize();
}

// This rectangle covers the painted frame from its corner; the tint in `updateFramePixels` and the
// copy in `drawSimple` both depend on it.
void FlxSprite::resetSize() { _flashRect.setTo(0, 0, frameWidth, frameHeight); }

void FlxSprite::resetSizeFromFrame() {
  set_width(frameWidth);
  set_height(frameHeight);
}

// Runs `set_frame` on the same frame, which makes the drawn frame anew, clip included, and marks
// the pixels for repainting.
void FlxSprite::resetFrame() { set_frame(get_frame()); }

void FlxSprite::centerOrigin() { origin->set(frameWidth * 0.5, frameHeight * 0.5); }

// The order matters: the hitbox and the origin are both computed from the frame size that the
// first call reads.
void FlxSprite::resetHelpers() {
  resetFrameSize();
  resetSizeFromFrame();
  _flashRect2.x = 0;
  _flashRect2.y = 0;
  if (get_graphic()) {
    _flashRect2.width = get_graphic()->width;
    _flashRect2.height = get_graphic()->height;
  }
  centerOrigin();
  // Blit mode draws from painted pixels, so they are made at once and not left for the first draw.
  if (FlxG::renderBlit) {
    dirty = true;
    updateFramePixels();
  }
}

void FlxSprite::centerOffsets(bool adjustPosition) {
  // A frame 100 wide with a hitbox 60 wide gets an offset of 20. Since the picture is drawn at
  // position minus offset, it moves 20 to the left; adding the offset to the position leaves the
  // picture where it was and moves the hitbox instead.
  offset->set((frameWidth - get_width()) * 0.5, (frameHeight - get_height()) * 0.5);
  if (adjustPosition) {
    set_x(get_x() + offset->get_x());
    set_y(get_y() + offset->get_y());
  }
}

void FlxSprite::checkEmptyFrame() {
  dropLostGraphic();
  // If the placeholder image is missing too, `_frame` stays null and `draw` returns without
  // drawing.
  if (!_frame) loadGraphic(FlxGraphicSource(DEFAULT_GRAPHIC));
}

// The cheap test made before each draw. False covers both an empty sprite and one whose graphic is
// gone, and `checkEmptyFrame` then tells the two apart.
bool FlxSprite::showsLiveFrame() const {
  return _frame && _frame->parent && !_frame->parent->isDestroyed && !(get_graphic() && get_graphic()->isDestroyed);
}

// The graphic and the drawn frame are tested separately, because `showDrawnFrame` can install a
// frame that belongs to another graphic.
void FlxSprite::dropLostGraphic() {
  const bool lost = (get_graphic() && get_graphic()->isDestroyed) ||
                    (_frame && (!_frame->parent || _frame->parent->isDestroyed));
  if (lost) letGoOfLostGraphic();
}

// Kept out of line so that the rare case adds no code to the callers that run every frame.
__attribute__((noinline)) void FlxSprite::letGoOfLostGraphic() {
  // The graphic went out of the cache and was destroyed while this sprite
  // held it: nothing may be drawn or read from it any more.
  BT_TRACE("a sprite's graphic was destroyed while in use; the sprite lets go of it");
  set_frames(nullptr);
  dropDrawnFrame();
  _frameGraphic = FlxDestroyUtil::destroy(_frameGraphic);
  framePixels = FlxDestroyUtil::dispose(framePixels);
  // Zeroed before `resetFrameSize`: with no frame left, that call keeps the stored sizes and works
  // out the half size and the frame area from them.
  frameWidth = frameHeight = numFrames = 0;
  resetFrameSize();
  dirty = true;
}

void FlxSprite::reportMissingImage(const std::string& id) {
  // The placeholder is asked for on every draw of an empty sprite: its
  // absence is told once, not once per frame.
  if (id == DEFAULT_GRAPHIC) {
    if (placeholderReported) return;
    placeholderReported = true;
  }
  BT_TRACE("no image \"" + id + "\" to load into a sprite");
}

bool FlxSprite::set_useFramePixels(bool value) {
  // Blit mode cannot do without painted pixels, so a request to turn them off is overruled and the
  // answer is true.
  if (FlxG::renderBlit) return useFramePixels_ = true;
  if (value != useFramePixels_) {
    useFramePixels_ = value;
    // Returns to the collection's frame. With the flag up, `_frame` may be a copy that points at
    // painted pixels, and `set_frame` discards both it and its graphic.
    set_frame(get_frame());
    if (value) updateFramePixels();
  }
  return value;
}

// ---- geometry

void FlxSprite::updateHitbox() {
  // Scale 2 on a frame 50 wide gives a hitbox of 100 and an offset of -0.5 * (100 - 50) = -25.
  // Scaling about the centre makes the picture start 25 left of the unscaled spot, and the offset
  // moves it back, so hitbox and picture coincide. A mirrored sprite works too, since the size
  // uses the scale without its sign.
  set_width(std::abs(scale->get_x()) * frameWidth);
  set_height(std::abs(scale->get_y()) * frameHeight);
  offset->set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
  centerOrigin();
}

void FlxSprite::setGraphicSize(int32_t width_, int32_t height_) {
  // A side of 0 or less means "keep the proportions". With both missing there is nothing to derive
  // a scale from.
  if (width_ <= 0 && height_ <= 0) return;
  // A frame of size 0 cannot be drawn at any size: the scale would be
  // infinite (or not a number), so it is left as it is.
  if ((width_ > 0 && frameWidth <= 0) || (height_ > 0 && frameHeight <= 0)) {
    BT_TRACE("setGraphicSize: the sprite's frame has no size; the scale is left as it is");
    return;
  }
  // On a 100x50 frame, 200 by 0 gives 2 for the width, and the height takes the same 2. Only the
  // scale changes; the hitbox follows when `updateHitbox` is called.
  const double sx = width_ > 0 ? static_cast<double>(width_) / frameWidth : 0;
  const double sy = height_ > 0 ? static_cast<double>(height_) / frameHeight : 0;
  scale->set(width_ > 0 ? sx : sy, height_ > 0 ? sy : sx);
}

// The middle of the unscaled frame measured from the hitbox corner, leaving the offset out;
// `getMidpoint` is the one for the hitbox.
Ref<FlxPoint> FlxSprite::getGraphicMidpoint(Ref<FlxPoint> point) {
  if (!point) point = FlxPoint::get();
  point->set(get_x() + frameWidth * 0.5, get_y() + frameHeight * 0.5);
  return point;
}

Ref<FlxRect> FlxSprite::getScreenBounds(Ref<FlxRect> rect, FlxCamera* camera) {
  if (!rect) rect = FlxRect::get();
  screenBoundsInto(rect, cameraOrDefault(camera));
  return rect;
}

FlxSprite::ScreenBox FlxSprite::unturnedScreenBox(FlxCamera* camera) const {
  // Worked out in locals: this runs for every sprite on every camera each
  // frame.
  double x = get_x(), y = get_y();
  if (pixelPerfectPosition) {
    x = wholeFloor(x);
    y = wholeFloor(y);
  }
  // Where the origin lies within the drawn frame. A negative scale mirrors
  // the frame about the origin, so on that axis the frame's far edge comes
  // first and the origin lies |scale| × (frameWidth − origin) in.
  const double sx = scale->get_x(), sy = scale->get_y(), ox = origin->get_x(), oy = origin->get_y();
  ScreenBox box;
  // With a frame 100 wide, origin 30 and scale -2 this is -60 + 200 = 140, which equals 2 * (100 -
  // 30).
  box.originX = ox * sx - (sx < 0 ? sx * frameWidth : 0);
  box.originY = oy * sy - (sy < 0 ? sy * frameHeight : 0);
  // The scroll is cut towards zero to whole pixels: 7 at factor 0.5 gives 3, and -7 gives -3.
  // Without a camera the box is in world space.
  const double scrollX = camera ? std::trunc(camera->scroll->get_x() * scrollFactor->get_x()) : 0;
  const double scrollY = camera ? std::trunc(camera->scroll->get_y() * scrollFactor->get_y()) : 0;
  x += -scrollX - offset->get_x() + ox - box.originX;
  y += -scrollY - offset->get_y() + oy - box.originY;
  // A second rounding, needed because offset and origin can bring fractions back: x 10.9 is
  // floored to 10, an offset of 0.5 makes it 9.5, and this gives 9.
  if (isPixelPerfectRender(camera)) {
    x = wholeFloor(x);
    y = wholeFloor(y);
  }
  box.x = x;
  box.y = y;
  box.width = frameWidth * std::abs(sx);
  box.height = frameHeight * std::abs(sy);
  return box;
}

void FlxSprite::screenBoundsInto(const Ref<FlxRect>& rect, FlxCamera* camera) {
  const ScreenBox box = unturnedScreenBox(camera);
  // Stored even when the sprite is not turned, so that `_scaledOrigin` agrees with the box last
  // computed; the turn below uses it as its pivot.
  _scaledOrigin->set(box.originX, box.originY);
  rect->set(box.x, box.y, box.width, box.height);
  // Unturned, the bounds are the rectangle itself.
  if (get_angle() != 0) rect->getRotatedBounds(get_angle(), _scaledOrigin, rect);
}

// Turns the hitbox about the origin, without offset or scale; `getScreenBounds` is the one that
// measures the drawn picture.
Ref<FlxRect> FlxSprite::getRotatedBounds(Ref<FlxRect> result) {
  if (!result) result = FlxRect::get();
  result->set(get_x(), get_y(), get_width(), get_height());
  return result->getRotatedBounds(get_angle(), origin, result);
}

bool FlxSprite::isOnScreen(FlxCamera* camera) {
  camera = cameraOrDefault(camera);
  if (!camera) return false;
  double left, top, width, height;
  if (get_angle() == 0) {
    // The common case touches no working object: the box stays in locals.
    const ScreenBox box = unturnedScreenBox(camera);
    left = box.x, top = box.y, width = box.width, height = box.height;
  } else {
    screenBoundsInto(_rect, camera);
    left = _rect->x, top = _rect->y, width = _rect->width, height = _rect->height;
  }
  // The comparisons are strict, so a box that only touches an edge of the view, or has no width or
  // height, counts as off screen.
  return left + width > camera->viewOffsetX && left < camera->viewOffsetWidth && top + height > camera->viewOffsetY &&
         top < camera->viewOffsetHeight;
}

Ref<FlxPoint> FlxSprite::transformScreenToPixels(const Ref<FlxPoint>& screenPoint, FlxCamera* camera,
                                                 Ref<FlxPoint> result) {
  // `result` is written before `screenPoint` is read, so the two must be different objects.
  result = getScreenPosition(result, cameraOrDefault(camera));
  return toFramePixels(*screenPoint, result);
}

// Ignores camera, scroll factor and pixel rounding: the point is compared with the object's
// position directly.
Ref<FlxPoint> FlxSprite::transformWorldToPixelsSimple(const Ref<FlxPoint>& worldPoint, Ref<FlxPoint> result) {
  result = getPosition(result);
  return toFramePixels(*worldPoint, result);
}

Ref<FlxPoint> FlxSprite::toFramePixels(FlxPoint& point, Ref<FlxPoint>& result) {
  // `result` holds where the frame's corner is; the point is taken relative
  // to it, then the offset, scale and angle are undone about the origin.
  result->set(point.get_x() - result->get_x(), point.get_y() - result->get_y());
  // These steps are the drawing transform in reverse, so their order is fixed. With origin 50, no
  // offset, no angle and scale 2, a point 110 right of the corner gives 110 - 50 = 60, then 30,
  // then 80. Drawing sends pixel 80 back to (80 - 50) * 2 + 50 = 110.
  result->set(result->get_x() + offset->get_x() - origin->get_x(), result->get_y() + offset->get_y() - origin->get_y());
  result->set(result->get_x() * (1 / scale->get_x()), result->get_y() * (1 / scale->get_y()));
  // The angle is undone in polar form: direction minus the sprite's angle, with the length
  // unchanged.
  const double a = (std::atan2(result->get_y(), result->get_x()) * 180 / M_PI - get_angle()) * M_PI / 180;
  const double l = std::sqrt(result->get_x() * result->get_x() + result->get_y() * result->get_y());
  result->set(std::cos(a) * l, std::sin(a) * l);
  result->set(result->get_x() + origin->get_x(), result->get_y() + origin->get_y());
  // Released only after its coordinates have been read, since a weak point may be reused from here
  // on.
  point.putWeak();
  return result;
}

Ref<FlxPoint> FlxSprite::transformWorldToPixels(const Ref<FlxPoint>& worldPoint, FlxCamera* camera,
                                                Ref<FlxPoint> result) {
  camera = cameraOrDefault(camera);
  const double sx = camera ? camera->scroll->get_x() : 0, sy = camera ? camera->scroll->get_y() : 0;
  // Takes off the full camera scroll; the sprite's own scroll factor enters through
  // `getScreenPosition` in the next step. The weak point is released at the end of
  // `toFramePixels`.
  Ref<FlxPoint> screen = FlxPoint::weak(worldPoint->get_x() - sx, worldPoint->get_y() - sy);
  worldPoint->putWeak();
  return transformScreenToPixels(screen, camera, std::move(result));
}

// Sine and cosine are computed only after a change of angle. Code that alters the angle without
// `set_angle` must raise `_angleChanged`, or the sprite is drawn at the old one.
void FlxSprite::updateTrig() {
  if (!_angleChanged) return;
  const double radians = (M_PI / 180) * get_angle();
  _sinAngle = std::sin(radians);
  _cosAngle = std::cos(radians);
  _angleChanged = false;
}

double FlxSprite::set_angle(double value) {
  if (value == get_angle()) return FlxObject::set_angle(value);
  FlxObject::set_angle(value);
  _angleChanged = true;
  // A pre-rotated sheet shows the picture for the new angle at once.
  updateAnimation(0);
  return value;
}

// ---- facing and flips

void FlxSprite::setFacingFlip(int32_t direction, bool fx, bool fy) { _facingFlip[direction] = {fx, fy}; }

// A direction with no flips registered changes only the facing and leaves the flips as they were.
int32_t FlxSprite::set_facing(int32_t direction) {
  auto found = _facingFlip.find(direction);
  if (found != _facingFlip.end()) {
    const FacingFlip flip = found->second;
    set_flipX(flip.x);
    set_flipY(flip.y);
  }
  return facing_ = direction;
}

bool FlxSprite::set_flipX(bool value) {
  if (FlxG::renderTile) _facingHorizontalMult = value ? -1 : 1;
  // Raised by a real change and never lowered here, so a repaint that is already due is not lost.
  dirty = (flipX_ != value) || dirty;
  return flipX_ = value;
}

bool FlxSprite::set_flipY(bool value) {
  if (FlxG::renderTile) _facingVerticalMult = value ? -1 : 1;
  dirty = (flipY_ != value) || dirty;
  return flipY_ = value;
}

// Sprite, frame and current animation each toggle the flip: one or three of them set means
// mirrored, two cancel out. A flipped sprite showing a flipped frame is drawn unflipped, unless
// the animation flips it once more.
bool FlxSprite::checkFlipX() const {
  const bool flip = _frame ? get_flipX() != _frame->flipX : get_flipX();
  const FlxAnimation* anim = animation ? animation->get_curAnim() : nullptr;
  return anim ? flip != anim->flipX : flip;
}

bool FlxSprite::checkFlipY() const {
  const bool flip = _frame ? get_flipY() != _frame->flipY : get_flipY();
  const FlxAnimation* anim = animation ? animation->get_curAnim() : nullptr;
  return anim ? flip != anim->flipY : flip;
}

// ---- colour

double FlxSprite::set_alpha(double value) {
  if (value == alpha_) return value;
  // Kept within 0 to 1, so the value returned can differ from the one passed in: 1.5 gives 1.
  alpha_ = std::min(std::max(value, 0.0), 1.0);
  updateColorTransform();
  return alpha_;
}

uint32_t FlxSprite::set_color(uint32_t value) {
  if (value == color_) return value;
  color_ = value;
  updateColorTransform();
  return color_;
}

void FlxSprite::updateColorTransform() {
  // White at full alpha changes nothing, so the tint step is skipped for it. Colour 0xFF8000 gives
  // multipliers of 1, 128/255 (about 0.502) and 0.
  useColorTransform = get_alpha() != 1 || get_color() != 0xffffff;
  if (useColorTransform) {
    colorTransform.redMultiplier = ((get_color() >> 16) & 0xff) / 255.0;
    colorTransform.greenMultiplier = ((get_color() >> 8) & 0xff) / 255.0;
    colorTransform.blueMultiplier = (get_color() & 0xff) / 255.0;
    colorTransform.alphaMultiplier = get_alpha();
  } else {
    colorTransform.redMultiplier = colorTransform.greenMultiplier = colorTransform.blueMultiplier = 1;
    colorTransform.alphaMultiplier = 1;
  }
  dirty = true;
}

void FlxSprite::setColorTransform(double rm, double gm, double bm, double am, int32_t ro, int32_t go,
                                  int32_t bo, int32_t ao) {
  // Turns a multiplier into a colour byte, rounded and clamped: 0.5 gives 128, and 2 gives 255.
  auto channel = [](double m) {
    return static_cast<uint32_t>(std::clamp(std::floor(m * 255 + 0.5), 0.0, 255.0));
  };
  set_color((channel(rm) << 16) | (channel(gm) << 8) | channel(bm));
  set_alpha(am);
  // Written after `set_color` and `set_alpha`, because those recompute the transform from the
  // rounded, clamped values. This puts the exact multipliers back, including those above 1.
  colorTransform.redMultiplier = rm;
  colorTransform.greenMultiplier = gm;
  colorTransform.blueMultiplier = bm;
  colorTransform.alphaMultiplier = am;
  colorTransform.redOffset = ro;
  colorTransform.greenOffset = go;
  colorTransform.blueOffset = bo;
  colorTransform.alphaOffset = ao;
  const bool rgbOffsets = ro != 0 || go != 0 || bo != 0;
  useColorTransform = get_alpha() != 1 || get_color() != 0xffffff || rgbOffsets;
  dirty = true;
}

std::optional<platform::BlendMode> FlxSprite::set_blend(std::optional<platform::BlendMode> value) {
  // Does not raise `dirty`: the blend mode is handed to the camera at each draw and is not painted
  // into the frame's pixels.
  return blend_ = value;
}

// ---- pixels

Ref<platform::BitmapData> FlxSprite::get_pixels() { return get_graphic() ? get_graphic()->get_bitmap() : nullptr; }

Ref<platform::BitmapData> FlxSprite::set_pixels(Ref<platform::BitmapData> pixels) {
  if (!FlxG::bitmap || !pixels) return pixels;
  std::string key;
  Ref<FlxGraphic> g;
  // A bitmap the cache already knows keeps its entry, so setting the same pixels twice does not
  // create a second graphic. An unknown one is entered under a fresh key.
  if (FlxG::bitmap->findKeyForBitmap(pixels.get(), key)) {
    g = FlxG::bitmap->get(key);
  } else {
    const std::string unique = FlxG::bitmap->getUniqueKey();
    g = FlxG::bitmap->add(pixels, false, &unique);
  }
  set_frames(g->get_imageFrame());
  return pixels;
}

std::optional<uint32_t> FlxSprite::getPixelAt(const Ref<FlxPoint>& worldPoint, FlxCamera* camera) {
  transformWorldToPixels(worldPoint, camera, _point);
  return framePixelAt(_point->get_x(), _point->get_y());
}

std::optional<uint32_t> FlxSprite::getPixelAtScreen(const Ref<FlxPoint>& screenPoint, FlxCamera* camera) {
  transformScreenToPixels(screenPoint, camera, _point);
  return framePixelAt(_point->get_x(), _point->get_y());
}

std::optional<uint32_t> FlxSprite::framePixelAt(double px, double py) {
  dropLostGraphic();
  // Written as a negated range test so that a coordinate that is not a number is refused as well.
  // `dropLostGraphic` comes before it because it sets the frame size to 0 for a lost graphic.
  if (!(px >= 0 && px <= frameWidth && py >= 0 && py <= frameHeight)) return std::nullopt;
  // Clean pixels are returned as they are, so repeated reads do not repaint.
  updateFramePixels();
  // The right and bottom edges lie outside the bitmap and read 0, as does
  // a frame that could not be painted.
  if (!framePixels) return 0u;
  return framePixels->getPixel32(static_cast<int>(px), static_cast<int>(py));
}

// The pixel's alpha is weighed by the sprite's: 200 at alpha 0.5 counts as 100, which passes a
// mask of 100 and fails one of 101. A point outside the frame never overlaps.
bool FlxSprite::pixelsOverlapPoint(const Ref<FlxPoint>& point, int32_t mask, FlxCamera* camera) {
  std::optional<uint32_t> c = getPixelAt(point, camera);
  if (!c) return false;
  return ((*c >> 24) & 0xff) * get_alpha() >= mask;
}

// Works on the whole bitmap of the graphic, not just the current frame, so other sprites using
// that graphic are affected too.
FlxPointList FlxSprite::replaceColor(uint32_t oldColor, uint32_t newColor, bool fetchPositions) {
  Ref<platform::BitmapData> bitmap = get_pixels();
  FlxPointList positions = FlxBitmapDataUtil::replaceColor(bitmap.get(), oldColor, newColor, fetchPositions);
  if (positions) dirty = true;
  return positions;
}

// ---- drawing

void FlxSprite::calcFrame(bool always) {
  if (!showsLiveFrame()) checkEmptyFrame();
  // Tile mode draws straight from the graphic, so painting is skipped there unless a caller asks
  // for it.
  if (FlxG::renderTile && !always) return;
  updateFramePixels();
}

void FlxSprite::drawFrame(bool force) {
  if (FlxG::renderBlit) {
    if (force || dirty) {
      dirty = true;
      calcFrame();
    }
  } else {
    // Tile mode may have left the pixels unpainted for long, so this always asks for a fresh
    // paint; `stamp` relies on it to have the brush's pixels.
    dirty = true;
    calcFrame(true);
  }
}

Ref<platform::BitmapData> FlxSprite::updateFramePixels() {
  dropLostGraphic();
  if (!_frame || !dirty) return framePixels;
  platform::MemoryBudget::ContentMakes whose(madeByContent_);
  if (FlxG::renderTile && _frameGraphic) {
    // The drawn frame already is the painted pixels; painting again would
    // wipe them.
    dirty = false;
    return framePixels;
  }
  const bool fx = checkFlipX(), fy = checkFlipY();
  // The plain copy serves only an unflipped frame stored upright; a frame stored turned or of
  // another kind goes through the general painter, which also mirrors it.
  if (!fx && !fy && _frame->type == FlxFrameType::REGULAR) {
    framePixels = _frame->paint(framePixels, &_flashPointZero, false, true);
  } else {
    framePixels = _frame->paintRotatedAndFlipped(framePixels, &_flashPointZero, FlxFrameAngle::ANGLE_0, fx, fy,
                                                 false, true);
  }
  // The tint is painted into the pixels here, so a new colour or alpha needs a repaint; their
  // setters raise `dirty` for that reason.
  if (framePixels && useColorTransform) framePixels->colorTransform(_flashRect, colorTransform);
  if (FlxG::renderTile && get_useFramePixels() && framePixels) {
    _frameGraphic = FlxDestroyUtil::destroy(_frameGraphic);
    // In tile mode with frame pixels on, the painted bitmap becomes a graphic and `_frame` a copy
    // of its only frame, so the camera draws the painted pixels instead of the sheet.
    _frameGraphic = FlxGraphic::fromBitmapData(framePixels, false, nullptr, false);
    if (Ref<FlxImageFrame> painted = _frameGraphic ? _frameGraphic->get_imageFrame() : nullptr) {
      if (Ref<FlxFrame> only = painted->get_frame()) {
        _frame = only->copyTo(ownFrameOrNone());
        ownFrame_ = true;
      }
    }
  }
  // Lowered only after a paint was tried; the early return for a missing frame leaves it up, so
  // the paint happens once a frame exists.
  dirty = false;
  return framePixels;
}

void FlxSprite::stamp(FlxSprite* brush, int32_t stampX, int32_t stampY) {
  if (!brush) return;
  // Must come first: it brings the brush's `framePixels` up to date and, for an empty brush, loads
  // the placeholder before the graphic is tested.
  brush->drawFrame();
  if (!get_graphic() || !brush->get_graphic()) throw Error("Cannot stamp to or from a FlxSprite with no graphics.");
  Ref<platform::BitmapData> b = brush->framePixels;
  Ref<platform::BitmapData> target = get_graphic()->get_bitmap();
  // Nothing to draw from or into (a frame that could not be painted, a
  // graphic released meanwhile, no current frame).
  if (!b || !target || !get_frame() || !get_frame()->get_frame()) return;
  const FlxRect& area = *get_frame()->get_frame();
  if (isSimpleRenderBlit(nullptr)) {
    // The stamp position counts from the current frame's corner within the sheet: with a frame at
    // x 64, a stamp at 10 lands at 74. The pixels go into the shared graphic itself, not into a
    // copy for this sprite.
    _flashPoint.setTo(stampX + area.x, stampY + area.y);
    _flashRect2.width = b->width();
    _flashRect2.height = b->height();
    target->copyPixels(*b, _flashRect2, _flashPoint, nullptr, nullptr, true);
    // The rectangle was borrowed for the brush's size; it is set back to cover the whole graphic,
    // as `resetHelpers` left it.
    _flashRect2.width = target->width();
    _flashRect2.height = target->height();
  } else {
    _matrix.identity();
    // Scale and turn take place about the brush's origin, so it is moved to zero first and added
    // back at the end.
    _matrix.translate(-brush->origin->get_x(), -brush->origin->get_y());
    _matrix.scale(brush->scale->get_x(), brush->scale->get_y());
    if (brush->get_angle() != 0) _matrix.rotate((M_PI / 180) * brush->get_angle());
    _matrix.translate(stampX + area.x + brush->origin->get_x(), stampY + area.y + brush->origin->get_y());
    target->draw(*b, &_matrix, nullptr, brush->get_blend().value_or(platform::BlendMode::NORMAL), nullptr,
                 brush->get_antialiasing());
  }
  // The frame's pixels were painted before the stamp went into the graphic, so they are made
  // again.
  if (FlxG::renderBlit) {
    dirty = true;
    calcFrame();
  }
}

bool FlxSprite::isSimpleRender(FlxCamera* camera) { return !FlxG::renderTile && isSimpleRenderBlit(camera); }

bool FlxSprite::isSimpleRenderBlit(FlxCamera* camera) {
  // Without a camera only the sprite's own setting counts, and an unset one is taken as false.
  const bool pixelPerfect = camera ? isPixelPerfectRender(camera) : get_pixelPerfectRender().value_or(false);
  // A plain copy cannot turn, scale or blend. A pre-rotated sheet passes at any angle because its
  // pictures are already turned.
  return (get_angle() == 0 || bakedRotationAngle > 0) && scale->get_x() == 1 && scale->get_y() == 1 && !get_blend() && pixelPerfect;
}

void FlxSprite::draw() {
  if (!showsLiveFrame()) checkEmptyFrame();
  // A frame of size 0 has no pixels to draw (and its texture coordinates
  // divide by its graphic's size).
  if (get_alpha() == 0 || !_frame || _frame->type == FlxFrameType::EMPTY || frameWidth <= 0 || frameHeight <= 0)
    return;
  // In tile mode without frame pixels this returns before painting and `dirty` stays up, so the
  // paint is still made when something asks for the pixels.
  if (dirty) calcFrame(get_useFramePixels());
  FrameFill::ContentDraws whose(madeByContent_);
  // The list is looked up again for every camera rather than held: a draw
  // that replaces the list goes on with the new one, and the camera being
  // drawn is held for its call.
  for (size_t i = 0;; ++i) {
    const FlxCameraList* cams = cameraList();
    if (!cams || i >= cams->size()) break;
    FlxCamera* camera = (*cams)[i].get();
    if (!camera || !camera->get_visible() || !camera->get_exists()) continue;
    Ref<FlxCamera> held(camera);
    // Tested per camera, since scroll and view differ; a sprite outside one view may be inside the
    // next.
    if (!isOnScreen(camera)) continue;
    if (FlxG::renderBlit && isSimpleRenderBlit(camera)) {
      drawSimple(camera);
    } else {
      drawComplex(camera);
    }
  }
}

// Hints to the processor only: results do not depend on them, and a null address does no harm.
void FlxSprite::prefetchForUpdate() const {
  FlxObject::prefetchForUpdate();
  __builtin_prefetch(animation.get());
}

void FlxSprite::prefetchForDraw() const {
  FlxObject::prefetchForDraw();
  __builtin_prefetch(origin.get());
  __builtin_prefetch(offset.get());
  __builtin_prefetch(scale.get());
}

void FlxSprite::drawSimple(FlxCamera* camera) {
  getScreenPosition(_point, camera);
  // Only the offset is applied; origin and scale need no part here, as this path is taken for
  // unscaled sprites alone.
  _point->set(_point->get_x() - offset->get_x(), _point->get_y() - offset->get_y());
  if (isPixelPerfectRender(camera)) _point->floor();
  _flashPoint.setTo(_point->get_x(), _point->get_y());
  camera->copyPixels(_frame.get(), framePixels.get(), &_flashRect, _flashPoint, &colorTransform, get_blend(),
                     get_antialiasing(), nullptr);
}

void FlxSprite::drawComplex(FlxCamera* camera) {
  _frame->prepareMatrix(_matrix, FlxFrameAngle::ANGLE_0, checkFlipX(), checkFlipY());
  const double ox = origin->get_x(), oy = origin->get_y();
  // The origin moves to zero, scale and turn act about it, and the last translation adds it back.
  // With origin 50 and scale 2 the left edge goes 0, -50, -100, then lands 50 left of the sprite's
  // screen position.
  _matrix.translate(-ox, -oy);
  _matrix.scale(scale->get_x(), scale->get_y());
  // The picture of a pre-rotated sheet already shows the angle, so turning the matrix too would
  // apply it twice.
  if (bakedRotationAngle <= 0) {
    updateTrig();
    if (get_angle() != 0) _matrix.rotateWithTrig(_cosAngle, _sinAngle);
  }
  getScreenPosition(_point, camera);
  _matrix.translate(_point->get_x() - offset->get_x() + ox, _point->get_y() - offset->get_y() + oy);
  if (isPixelPerfectRender(camera)) {
    // Rounds the finished position, after all fractions from offset, origin and scale have been
    // added.
    _matrix.tx = std::floor(_matrix.tx);
    _matrix.ty = std::floor(_matrix.ty);
  }
  camera->drawPixels(_frame.get(), framePixels.get(), _matrix, &colorTransform, get_blend(), get_antialiasing(),
                     shader.get());
}

// ---- life cycle

// Flattened: the object's update (where the build compiles its file with
// this one) and the animation's inline test make one body without calls; it
// runs for every sprite every frame.
__attribute__((flatten)) void FlxSprite::update(double elapsed) {
  // Motion comes before animation, so a change of angle made by the motion step is known when the
  // animation picks its frame.
  FlxObject::update(elapsed);
  updateAnimation(elapsed);
}

void FlxSprite::updateAnimation(double elapsed) {
  // Not held: a callback may destroy this sprite, which drops the
  // controller, but the controller's update reads nothing of itself after
  // the step, and what it calls that can call back holds what it uses.
  if (FlxAnimationController* a = animation.get()) a->update(elapsed);
}

void FlxSprite::destroy() {
  FlxObject::destroy();
  // The controller goes before `set_frames(nullptr)`, which skips its animation step once this is
  // null.
  animation = FlxDestroyUtil::destroy(animation);
  offset = FlxDestroyUtil::put(offset);
  origin = FlxDestroyUtil::put(origin);
  scale = FlxDestroyUtil::put(scale);
  _halfSize = FlxDestroyUtil::put(_halfSize);
  _scaledOrigin = nullptr;
  if (framePixels) {
    framePixels->dispose();
    framePixels = nullptr;
  }
  set_blend(std::nullopt);
  // Releases the graphic's use count. The points above are already gone, which is fine here
  // because the null path of `set_frames` does not compute sizes.
  set_frames(nullptr);
  set_graphic(nullptr);
  dropDrawnFrame();
  clipFrameAhead_ = FlxDestroyUtil::destroy(clipFrameAhead_);
  _frameGraphic = FlxDestroyUtil::destroy(_frameGraphic);
  shader = nullptr;
}

// ---- access by name

namespace {

Dynamic blendToDynamic(const std::optional<platform::BlendMode>& b) {
  return b ? Dynamic(std::string(platform::blendModeName(*b))) : Dynamic();
}

// Null clears the blend mode. An unknown name or another kind of value throws, so a misspelt mode
// is not silently drawn as normal.
std::optional<platform::BlendMode> blendFromDynamic(const Dynamic& v) {
  if (v.isNull()) return std::nullopt;
  if (v.isString()) {
    if (auto mode = platform::blendModeFromName(v.asString())) return mode;
  }
  throw ArgumentError("not a blend mode: " + v.toString());
}

}  // namespace

// Registers the class for access by name. The strings are the names callers look up, so changing
// one breaks them even if the member stays the same.
BT_REFLECT(FlxSprite, "engine.FlxSprite") {
  c.scriptable();
  c.factory(&FlxSprite::create);
  c.staticField("defaultAntialiasing", &FlxSprite::defaultAntialiasing);
  c.field("animation", &FlxSprite::animation);
  c.field("framePixels", &FlxSprite::framePixels);
  c.property("useFramePixels", &FlxSprite::get_useFramePixels, &FlxSprite::set_useFramePixels,
             &FlxSprite::useFramePixels_);
  c.property("antialiasing", &FlxSprite::get_antialiasing, &FlxSprite::set_antialiasing, &FlxSprite::antialiasing_);
  c.field("dirty", &FlxSprite::dirty);
  c.property("pixels", &FlxSprite::get_pixels, &FlxSprite::set_pixels);
  c.property("frame", &FlxSprite::get_frame, &FlxSprite::set_frame, &FlxSprite::frame_);
  c.field("frameWidth", &FlxSprite::frameWidth);
  c.field("frameHeight", &FlxSprite::frameHeight);
  c.field("numFrames", &FlxSprite::numFrames);
  c.property("frames", &FlxSprite::get_frames, &FlxSprite::set_frames, &FlxSprite::frames_);
  c.property("graphic", &FlxSprite::get_graphic, &FlxSprite::set_graphic, &FlxSprite::graphic_);
  c.field("bakedRotationAngle", &FlxSprite::bakedRotationAngle);
  c.property("alpha", &FlxSprite::get_alpha, &FlxSprite::set_alpha, &FlxSprite::alpha_);
  c.property("facing", &FlxSprite::get_facing, &FlxSprite::set_facing, &FlxSprite::facing_);
  c.property("flipX", &FlxSprite::get_flipX, &FlxSprite::set_flipX, &FlxSprite::flipX_);
  c.property("flipY", &FlxSprite::get_flipY, &FlxSprite::set_flipY, &FlxSprite::flipY_);
  c.field("origin", &FlxSprite::origin);
  c.field("offset", &FlxSprite::offset);
  c.field("scale", &FlxSprite::scale);
  // The blend mode crosses over as its name, with null for none.
  c.property(
      "blend", [](FlxSprite& s) { return blendToDynamic(s.get_blend()); },
      [](FlxSprite& s, const Dynamic& v) { s.set_blend(blendFromDynamic(v)); });
  c.property(
      "color", [](FlxSprite& s) { return static_cast<int32_t>(s.get_color()); },
      [](FlxSprite& s, const Dynamic& v) {
        if (!v.isInt() && !v.isFloat()) throw ArgumentError("not a colour: " + v.toString());
        s.set_color(static_cast<uint32_t>(v.asInt()));
      });
  c.field("useColorTransform", &FlxSprite::useColorTransform);
  c.property("clipRect", &FlxSprite::get_clipRect, &FlxSprite::set_clipRect, &FlxSprite::clipRect_).optional();
  c.field("shader", &FlxSprite::shader).optional();
  // Goes through `showDrawnFrame` and not the bare field, so that an owned frame is destroyed and
  // the ownership flag stays true to what is drawn.
  c.property("_frame", &FlxSprite::drawnFrame, &FlxSprite::showDrawnFrame);
  c.field("_halfSize", &FlxSprite::_halfSize);
  c.field("_scaledOrigin", &FlxSprite::_scaledOrigin);
  c.field("_sinAngle", &FlxSprite::_sinAngle);
  c.field("_cosAngle", &FlxSprite::_cosAngle);
  c.field("_angleChanged", &FlxSprite::_angleChanged);
  c.method("loadGraphic", &FlxSprite::loadGraphic);
  // `defaults` lists the values for the trailing arguments: here fill, unique and key, while width
  // and height must be given.
  c.method("makeGraphic", &FlxSprite::makeGraphic, defaults(0xFFFFFFFFu, false, nullptr));
  c.method("loadGraphicFromSprite", &FlxSprite::loadGraphicFromSprite);
  c.method("clone", &FlxSprite::clone);
  c.method("updateHitbox", &FlxSprite::updateHitbox);
  c.method("centerOrigin", &FlxSprite::centerOrigin);
  c.method("centerOffsets", &FlxSprite::centerOffsets);
  c.method("setGraphicSize", &FlxSprite::setGraphicSize);
  c.method("getGraphicMidpoint", &FlxSprite::getGraphicMidpoint);
  c.method("setFacingFlip", &FlxSprite::setFacingFlip);
  c.method("resetFrame", &FlxSprite::resetFrame);
  c.method("resetHelpers", &FlxSprite::resetHelpers);
  c.method("updateColorTransform", &FlxSprite::updateColorTransform);
  c.method("setColorTransform", &FlxSprite::setColorTransform, defaults(1.0, 1.0, 1.0, 1.0, 0, 0, 0, 0));
  c.method("draw", &FlxSprite::draw);
  c.field("_frameGraphic", &FlxSprite::_frameGraphic);
  c.method("loadRotatedGraphic", &FlxSprite::loadRotatedGraphic, defaults(16, -1, false, false, nullptr));
  c.method("loadRotatedFrame", &FlxSprite::loadRotatedFrame, defaults(16, false, false));
  c.method("setFrames", &FlxSprite::setFrames, defaults(true));
  c.method("stamp", &FlxSprite::stamp);
  c.method("drawFrame", &FlxSprite::drawFrame);
  c.method("updateFramePixels", &FlxSprite::updateFramePixels);
  c.method("replaceColor", +[](FlxSprite& s, uint32_t color, uint32_t newColor, bool fetchPositions) -> Dynamic {
    FlxPointList list = s.replaceColor(color, newColor, fetchPositions);
    return list ? toDynamic(*list) : Dynamic();
  });
  // Colours come back as their Int code (0xAARRGGBB does not fit a positive Int).
  c.method("getPixelAt", +[](FlxSprite& s, const Ref<FlxPoint>& point, FlxCamera* camera) -> Dynamic {
    std::optional<uint32_t> c = s.getPixelAt(point, camera);
    // The same 32 bits read as signed: opaque blue 0xFF0000FF comes back as -16776961. Null means
    // the point is outside the frame, which differs from 0, a transparent pixel.
    return c ? Dynamic(static_cast<int32_t>(*c)) : Dynamic();
  });
  c.method("getPixelAtScreen", +[](FlxSprite& s, const Ref<FlxPoint>& point, FlxCamera* camera) -> Dynamic {
    std::optional<uint32_t> c = s.getPixelAtScreen(point, camera);
    return c ? Dynamic(static_cast<int32_t>(*c)) : Dynamic();
  });
  // With the default mask of 0xFF only a fully opaque pixel on a sprite of alpha 1 counts as a
  // hit.
  c.method("pixelsOverlapPoint", &FlxSprite::pixelsOverlapPoint, defaults(0xFF, nullptr));
  c.method("getScreenBounds", &FlxSprite::getScreenBounds);
  c.method("transformScreenToPixels", &FlxSprite::transformScreenToPixels);
  c.method("transformWorldToPixels", &FlxSprite::transformWorldToPixels);
  c.method("transformWorldToPixelsSimple", &FlxSprite::transformWorldToPixelsSimple);
  c.method("isSimpleRender", &FlxSprite::isSimpleRender);
  c.method("checkFlipX", &FlxSprite::checkFlipX);
  c.method("checkFlipY", &FlxSprite::checkFlipY);
  c.method("updateAnimation", &FlxSprite::updateAnimation);
}
