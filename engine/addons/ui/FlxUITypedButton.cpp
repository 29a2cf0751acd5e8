/*
 * Runs a button with up, over and down looks, an optional second set of three for its toggled
 * state, and a label whose place, color and visibility follow the state. The pointer handlers let
 * the base act, then style the label and relay an event to the UI; the frame update ages the hover
 * input and places the label. The loaders turn a nine-slice, a strip or separate images into one
 * vertical stack of frames, shared through the global bitmap cache where it has a text key. Their
 * settings stay in the button so that a resize can paint again.
 */
#include "engine/addons/ui/FlxUITypedButton.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/PooledPointField.h"
#include "engine/addons/ui/U.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/input/FlxInputState.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxDestroyUtil.h"
#include "platform/BitmapData.h"
#include "platform/TextField.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

// The order counts: entry i shows frame 3 + i and sits at statusAnimations[3 + i], where
// updateStatusAnimation looks for it.
const char* const kToggledAnimations[3] = {"normal_toggled", "highlight_toggled", "pressed_toggled"};

std::string intText(int64_t v) { return std::to_string(v); }

// True only for a source that holds an asset id with no text in it, which is how loadGraphicSlice9
// pads short lists; a source that holds nothing at all is not matched.
bool isEmptyText(const FlxGraphicSource& s) { return !s.graphic && !s.bitmap && s.assetId && s.assetId->empty(); }

// Resizes a label that can be resized (a widget sprite).
void resizeLabel(FlxSprite* label, double w, double h) {
  // A label of another kind keeps its size; doResize then only centers it again.
  if (auto* r = dynamic_cast<FlxUISprite*>(label)) r->resize(w, h);
}

// The largest side a button's stacked frames may reach.
double textureLimit() {
  return FlxG::bitmap ? FlxG::bitmap->get_maxTextureSize() : platform::BitmapData::MAX_SIDE;
}

// The name of a bitmap in cache keys.
std::string bitmapName(const platform::BitmapData& bitmap) {
  // A bitmap has no key: it gets a serial number at its first mention, kept
  // while it lives (a weak handle tells when it has gone, so a new bitmap at
  // the same address is never taken for it), and its pixel version, so
  // buttons made from one unchanged bitmap share their painting while a
  // changed bitmap is painted again.
  struct Named {
    Weak<platform::BitmapData> bitmap;
    uint64_t serial;
  };
  // Shared by all buttons, so two buttons given the same bitmap get the same name.
  static std::vector<Named> named;
  static uint64_t serials = 0;
  // Dropping the entries of dead bitmaps first keeps the list from growing with each bitmap ever
  // named.
  std::erase_if(named, [](const Named& n) { return !n.bitmap.get(); });
  auto it = std::find_if(named.begin(), named.end(), [&](const Named& n) { return n.bitmap.get() == &bitmap; });
  if (it == named.end()) it = named.insert(named.end(), Named{Weak<platform::BitmapData>(&bitmap), ++serials});
  // The third bitmap named, at pixel version 5, reads "bitmap#3v5"; a new version changes the
  // text, so keys built from it no longer match the old painting.
  return "bitmap#" + std::to_string(it->serial) + "v" + std::to_string(bitmap.version());
}

}  // namespace

FlxUITypedButton::FlxUITypedButton(double x, double y, Callback onClick)
    : FlxUIWidget<FlxTypedButton>(x, y, std::move(onClick)) {
  // The list exists but is empty; cleanup() drops it and addToCleanup() makes it again when
  // needed.
  _assetsToCleanup.emplace();
  _centerLabelOffset = FlxPoint::get(0, 0);
  // Cut or grown to exactly three entries first, so the toggled names land at 3, 4 and 5.
  statusAnimations.resize(3);
  for (const char* name : kToggledAnimations) statusAnimations.emplace_back(name);
  labelAlphas = {1, 1, 1};
  // Also serves as the sign of life: destroy() clears it, and the handlers and update() stop when
  // they find it null after a callback.
  inputOver = make<FlxInput>(0);
  // The base constructor's graphic load ran only the base's set-up.
  for (int32_t i = 0; i < 3; ++i) setupAnimation(kToggledAnimations[i], 3 + i);
}

FlxUITypedButton::~FlxUITypedButton() = default;

// ---- state and label

bool FlxUITypedButton::set_toggled(bool value) {
  // Changes the animation at once; the label to show is chosen at the next update or handler.
  toggled_ = value;
  updateStatusAnimation();
  return toggled_;
}

Ref<FlxSprite> FlxUITypedButton::set_toggle_label(Ref<FlxSprite> value) {
  // A toggle label is accepted only beside a main label, so the main one has to be set first;
  // otherwise the value is dropped and null returned.
  if (!label_) return nullptr;
  toggle_label_ = std::move(value);
  return toggle_label_;
}

// These four read the hover input, not the button status. After destroy() the button reports the
// mouse as out.
bool FlxUITypedButton::get_justMousedOver() const { return inputOver && inputOver->get_justPressed(); }
bool FlxUITypedButton::get_mouseIsOver() const { return inputOver && inputOver->get_pressed(); }
bool FlxUITypedButton::get_mouseIsOut() const { return !inputOver || inputOver->get_released(); }
bool FlxUITypedButton::get_justMousedOut() const { return inputOver && inputOver->get_justReleased(); }

// Shows one of the two labels, hides the other and returns the shown one. A toggled button without
// a toggle label falls back on the main label, and a button without toggling has no visibility
// changed here.
Ref<FlxSprite> FlxUITypedButton::fetchAndShowCorrectLabel() {
  if (!has_toggle) return label_;
  if (toggled_ && toggle_label_) {
    if (label_) label_->set_visible(false);
    toggle_label_->set_visible(true);
    return toggle_label_;
  }
  if (toggle_label_) toggle_label_->set_visible(false);
  if (label_) label_->set_visible(true);
  return label_;
}

void FlxUITypedButton::styleLabel(LabelState state) {
  if (!label_) return;
  // Must come before the visibility is set below, because on a toggle button this call makes the
  // chosen label visible.
  Ref<FlxSprite> shown = fetchAndShowCorrectLabel();
  if (!shown) return;
  bool show = true;
  std::optional<uint32_t> color;
  switch (state) {
    case LabelState::Up:
      show = toggled_ ? up_toggle_visible : up_visible;
      color = toggled_ ? up_toggle_color : up_color;
      break;
    case LabelState::Over:
      show = toggled_ ? over_toggle_visible : over_visible;
      color = toggled_ ? over_toggle_color : over_color;
      break;
    case LabelState::Down:
      show = toggled_ ? down_toggle_visible : down_visible;
      color = toggled_ ? down_toggle_color : down_color;
      break;
  }
  shown->set_visible(show);
  // A state without a color leaves the label in the color it had, so a color set for Over stays
  // after the pointer leaves unless the Up color is set too.
  if (color) shown->set_color(*color);
}

void FlxUITypedButton::relay(const char* event) {
  // The button itself is the sender and its params go along; with broadcasting off nothing is
  // sent.
  if (broadcastToFlxUI) FlxUI::event(event, Dynamic(Ref<Object>(this)), Dynamic(), params_);
}

void FlxUITypedButton::setAllLabelOffsets(double ox, double oy) {
  for (const Ref<FlxPoint>& o : labelOffsets)
    if (o) o->set(ox, oy);
}

void FlxUITypedButton::setCenterLabelOffset(double ox, double oy) {
  if (!_centerLabelOffset) _centerLabelOffset = FlxPoint::get();
  _centerLabelOffset->set(ox, oy);
}

// Gives a new point with the values, so changing the result does not move the label.
Ref<FlxPoint> FlxUITypedButton::getCenterLabelOffset() const {
  return _centerLabelOffset ? FlxPoint::get(_centerLabelOffset->get_x(), _centerLabelOffset->get_y()) : FlxPoint::get();
}

// Null when the status has no entry or the entry is empty; callers then count the offset as 0.
const FlxPoint* FlxUITypedButton::currentLabelOffset() const {
  return status_ >= 0 && size_t(status_) < labelOffsets.size() ? labelOffsets[size_t(status_)].get() : nullptr;
}

// Adds the three parts and, with rounding on, goes to the nearest whole pixel: 100.5 + 10.25 + 0
// is 110.75, then trunc(111.25) gives 111.
double FlxUITypedButton::labelCoordinate(double buttonCoordinate, double center, double offset) const {
  const double v = center + buttonCoordinate + offset;
  return round_labels ? std::trunc(v + 0.5) : v;
}

// ---- handlers

void FlxUITypedButton::onUpHandler() {
  // Holds the button while callbacks run, as one of them may release the last other reference. A
  // button that no Ref holds has a count of 0 and is left out: this temporary reference would be
  // its first and last, and letting go of it would delete the button.
  Ref<FlxUITypedButton> keepAlive(refCount() > 0 ? this : nullptr);
  if (has_toggle) {
    // Flipped before the base handler, so the click callback already sees the new toggle state and
    // animation.
    toggled_ = !toggled_;
    updateStatusAnimation();
  }
  FlxTypedButton::onUpHandler();
  if (!inputOver) return;  // the click callback destroyed the button
  // Styled before the event goes out, so a listener that changes the label has the last word.
  styleLabel(LabelState::Up);
  relay(CLICK_EVENT);
}

void FlxUITypedButton::onDownHandler() {
  Ref<FlxUITypedButton> keepAlive(refCount() > 0 ? this : nullptr);
  FlxTypedButton::onDownHandler();
  // The base handler may have run a callback that destroyed the button; its label must not be
  // touched then.
  if (!inputOver) return;
  styleLabel(LabelState::Down);
  relay(DOWN_EVENT);
}

void FlxUITypedButton::onOverHandler() {
  Ref<FlxUITypedButton> keepAlive(refCount() > 0 ? this : nullptr);
  FlxTypedButton::onOverHandler();
  if (!inputOver) return;
  // Set before the relay, so a listener to the over event finds the mouse reported as over.
  inputOver->press();
  styleLabel(LabelState::Over);
  relay(OVER_EVENT);
}

void FlxUITypedButton::onOutHandler() {
  Ref<FlxUITypedButton> keepAlive(refCount() > 0 ? this : nullptr);
  FlxTypedButton::onOutHandler();
  if (!inputOver) return;
  // Released before the relay for the same reason: listeners to the out event already read the
  // mouse as gone.
  inputOver->release();
  styleLabel(LabelState::Up);
  relay(OUT_EVENT);
}

// Runs the whole handler as if the pointer had caused it, callbacks and relay included; a forced
// click on a toggle button flips it. An unset or unknown event does nothing.
void FlxUITypedButton::forceStateHandler(const std::optional<std::string>& event) {
  if (!event) return;
  if (event == CLICK_EVENT) onUpHandler();
  else if (event == DOWN_EVENT) onDownHandler();
  else if (event == OUT_EVENT) onOutHandler();
  else if (event == OVER_EVENT) onOverHandler();
}

// ---- frame loop

void FlxUITypedButton::update(double elapsed) {
  Ref<FlxUITypedButton> keepAlive(refCount() > 0 ? this : nullptr);
  // The pointer handlers, and through them user callbacks, can run in here.
  FlxTypedButton::update(elapsed);
  if (!inputOver) return;  // destroyed by a callback
  // The mouse left without an out handling: forget the hover quietly.
  if (status_ == NORMAL && inputOver->get_pressed() && !(input && input->get_justReleased())) inputOver->release();
  // Turns "just pressed" and "just released" into their lasting states, so it has to run once a
  // frame and after the handlers.
  inputOver->update();
  if (!label_) return;
  Ref<FlxSprite> shown = fetchAndShowCorrectLabel();
  if (!shown) return;
  const FlxPoint* o = currentLabelOffset();
  // Placed anew each frame because the offset depends on the status: a pressed offset of 1 moves
  // the label down or right only while the button is held.
  shown->set_x(labelCoordinate(get_x(), _centerLabelOffset ? _centerLabelOffset->get_x() : 0, o ? o->get_x() : 0));
  shown->set_y(labelCoordinate(get_y(), _centerLabelOffset ? _centerLabelOffset->get_y() : 0, o ? o->get_y() : 0));
  // The label follows the button's scroll factor (a copy of its values, so
  // destroying either never gives the other's point back to the pool).
  if (shown->scrollFactor && scrollFactor && shown->scrollFactor != scrollFactor)
    shown->scrollFactor->set(scrollFactor->get_x(), scrollFactor->get_y());
}

void FlxUITypedButton::updateButton() {
  // While the flag is set the pointer is not looked at; the remainder of update() still runs and
  // keeps the label in place.
  if (skipButtonUpdate_) return;
  FlxTypedButton::updateButton();
}

void FlxUITypedButton::updateStatusAnimation() {
  // Status 2 gives index 5, "pressed_toggled". A status of -1 would wrap round to index 2, a plain
  // animation, which is why the test below also asks for status_ >= 0.
  const size_t toggledIndex = size_t(status_) + 3;
  if (has_toggle && toggled_ && status_ >= 0 && toggledIndex < statusAnimations.size() && animation) {
    animation->play(statusAnimations[toggledIndex]);
    return;
  }
  FlxTypedButton::updateStatusAnimation();
}

void FlxUITypedButton::draw() {
  FlxTypedButton::draw();
  // The toggle label is drawn here, after the base drawing, and gets the button's cameras first so
  // that it appears on the same ones.
  if (has_toggle && toggled_ && toggle_label_ && toggle_label_->get_visible()) {
    toggle_label_->set_cameras(get_cameras());
    toggle_label_->draw();
  }
}

bool FlxUITypedButton::set_visible(bool value) {
  // Hiding a button under the pointer ends the hover, which would otherwise go on being reported.
  // Only a change from visible to hidden does this.
  if (get_visible() && !value && inputOver) inputOver->release();
  return FlxTypedButton::set_visible(value);
}

double FlxUITypedButton::set_x(double value) {
  // The base setter goes first, since the label position is computed from the button's new
  // coordinate.
  FlxTypedButton::set_x(value);
  if (label_ && _centerLabelOffset) {
    const FlxPoint* o = currentLabelOffset();
    label_->set_x(labelCoordinate(get_x(), _centerLabelOffset->get_x(), o ? o->get_x() : 0));
    // Copied from the main label rather than computed, so swapping the labels on a toggle does not
    // shift the text.
    if (has_toggle && toggle_label_) toggle_label_->set_x(label_->get_x());
  }
  return get_x();
}

double FlxUITypedButton::set_y(double value) {
  FlxTypedButton::set_y(value);
  if (label_ && _centerLabelOffset) {
    const FlxPoint* o = currentLabelOffset();
    label_->set_y(labelCoordinate(get_y(), _centerLabelOffset->get_y(), o ? o->get_y() : 0));
    if (has_toggle && toggle_label_) toggle_label_->set_y(label_->get_y());
  }
  return get_y();
}

void FlxUITypedButton::graphicLoaded() {
  // Runs after each graphic load. The base sets up its own animations first, then the toggled ones
  // are added on frames 3 to 5.
  FlxTypedButton::graphicLoaded();
  for (int32_t i = 0; i < 3; ++i) setupAnimation(kToggledAnimations[i], 3 + i);
  // The loaded stack holds its own copy of the pixels, so the frames it was cut from can leave the
  // cache now, but not earlier.
  if (_autoCleanup) cleanup();
}

void FlxUITypedButton::autoCenterLabel() {
  if (!label_) return;
  // The offset is half the free space: an 80 x 20 button with a 50 x 12 label gets (15, 4). A
  // label larger than the button gets a negative offset and stays centered. For a text label the
  // width of its text field is used instead of the sprite width.
  double dx = get_width() - label_->get_width();
  if (auto* text = dynamic_cast<FlxText*>(label_.get()); text && text->textField)
    dx = get_width() - text->textField->width();
  const double dy = get_height() - label_->get_height();
  setCenterLabelOffset(dx * 0.5, dy * 0.5);
}

void FlxUITypedButton::resize(double width, double height) { doResize(width, height, true); }

// Measures the old margins, repaints if asked, then resizes and centers the label and finally
// shifts the button around its resize point. The later steps read the size the repaint left, so
// their order matters.
void FlxUITypedButton::doResize(double width, double height, bool redraw) {
  // NaN would pass the "<= 0" tests below and then be cast to an integer, which has no defined
  // result.
  if (std::isnan(width) || std::isnan(height)) {
    BT_TRACE("FlxUITypedButton: refused the size " + floatToText(width) + " x " + floatToText(height));
    return;
  }
  const double oldW = get_width(), oldH = get_height();
  // The space around the label is kept: a 70 wide label in an 80 wide button has a margin of 10,
  // so a width of 120 asks for a label of 110.
  const double mx = label_ ? oldW - label_->get_width() : 0, my = label_ ? oldH - label_->get_height() : 0;
  if (width <= 0) width = 80;
  if (height <= 0) height = 20;
  if (redraw) {
    const double limit = textureLimit();
    // Cut to one above the limit before the cast: a huge or infinite size then fits an int32_t and
    // is still seen as too large. With a limit of 4096, 1e12 becomes 4097.
    const double iw = std::trunc(std::min(width, limit + 1)), ih = std::trunc(std::min(height, limit + 1));
    const auto w = static_cast<int32_t>(iw), h = static_cast<int32_t>(ih);
    // Remembered nine-slice images come first, then a blank button, then the default skin.
    if (_slice9_assets) {
      loadGraphicSlice9(_slice9_assets, w, h, _slice9_arrays, tile, resize_ratio, has_toggle, _src_w, _src_h,
                        _frame_indeces);
    } else if (_no_graphic) {
      // The whole stack has to fit, not one frame: with a limit of 4096 a blank toggle button 700
      // high needs 4200 and keeps its old frames.
      if (ih * (has_toggle ? 6 : 3) > limit || iw > limit) {
        BT_TRACE("FlxUITypedButton: refused the size " + floatToText(width) + " x " + floatToText(height));
      } else if (auto blank = platform::BitmapData::create(w, h * (has_toggle ? 6 : 3), true, 0)) {
        loadGraphicsUpOverDown(blank);
      }
    } else {
      // The default skin keeps the button's toggle state and ratio.
      loadGraphicSlice9(std::nullopt, w, h, std::nullopt, tile, resize_ratio, has_toggle);
    }
  }
  // Uses the margins measured before the repaint. It has to precede the centering, which reads the
  // label's new size.
  if (label_ && autoResizeLabel) resizeLabel(label_.get(), width - mx, height - my);
  autoCenterLabel();
  // The point is a fraction of the size that stays where it is: with x at 0.5, growing from 80 to
  // 120 moves the button 20 to the left, so its middle stays put.
  if (resize_point) {
    set_x(get_x() - (get_width() - oldW) * resize_point->get_x());
    set_y(get_y() - (get_height() - oldH) * resize_point->get_y());
  }
}

// Takes over the look of the label only: colors, visibility, offsets and alphas. Frames are the
// business of copyGraphic.
void FlxUITypedButton::copyStyle(FlxUITypedButton* other) {
  if (!other) return;
  up_color = other->up_color;
  over_color = other->over_color;
  down_color = other->down_color;
  up_toggle_color = other->up_toggle_color;
  over_toggle_color = other->over_toggle_color;
  down_toggle_color = other->down_toggle_color;
  up_visible = other->up_visible;
  over_visible = other->over_visible;
  down_visible = other->down_visible;
  up_toggle_visible = other->up_toggle_visible;
  over_toggle_visible = other->over_toggle_visible;
  down_toggle_visible = other->down_toggle_visible;
  // Values are copied into this button's own point; sharing the point would let either button move
  // the other's label.
  if (other->_centerLabelOffset) setCenterLabelOffset(other->_centerLabelOffset->get_x(), other->_centerLabelOffset->get_y());
  for (size_t i = 0; i < other->labelOffsets.size(); ++i) {
    // A gap in the other's list leaves this button's offset for that status as it was.
    if (!other->labelOffsets[i]) continue;
    if (i >= labelOffsets.size()) labelOffsets.resize(i + 1);
    if (!labelOffsets[i]) labelOffsets[i] = FlxPoint::get();
    labelOffsets[i]->set(other->labelOffsets[i]->get_x(), other->labelOffsets[i]->get_y());
  }
  // The list only grows. With two alphas in the other button and three here, the third keeps its
  // value.
  if (labelAlphas.size() < other->labelAlphas.size()) labelAlphas.resize(other->labelAlphas.size());
  std::copy(other->labelAlphas.begin(), other->labelAlphas.end(), labelAlphas.begin());
}

void FlxUITypedButton::destroy() {
  // The point belongs to this button and goes back to the pool here; clearing the field keeps a
  // second destroy() from returning it again.
  if (resize_point) resize_point->put();
  resize_point = nullptr;
  // Tells a handler or update() still on the stack that the button is gone.
  inputOver = nullptr;
  FlxTypedButton::destroy();
}

// ---- frame building

std::string FlxUITypedButton::imagesText(const std::vector<FlxGraphicSource>& images) {
  // Builds the part of a cache key that names the images, such as "[a.png,null]". Order and gaps
  // are kept, as they decide which state shows which image.
  std::string s = "[";
  for (size_t i = 0; i < images.size(); ++i) {
    if (i) s += ',';
    const FlxGraphicSource& g = images[i];
    // A graphic is named by its cache key, a bitmap by `bitmapName`.
    if (g.assetId) s += *g.assetId;
    else if (g.bitmap) s += bitmapName(*g.bitmap);
    else if (g.graphic) s += g.graphic->key;
    else s += "null";
  }
  return s + "]";
}

std::string FlxUITypedButton::intsText(const std::vector<int32_t>& ints) {
  std::string s = "[";
  for (size_t i = 0; i < ints.size(); ++i) s += (i ? "," : "") + intText(ints[i]);
  return s + "]";
}

// An empty slice is written as "null", so the key also tells which images are painted without
// slicing.
std::string FlxUITypedButton::slicesText(const std::vector<std::vector<int32_t>>& slices) {
  std::string s = "[";
  for (size_t i = 0; i < slices.size(); ++i) {
    if (i) s += ',';
    s += slices[i].empty() ? "null" : intsText(slices[i]);
  }
  return s + "]";
}

// Looks for a bitmap, then a graphic, then an asset id. The result may be the caller's own or a
// cached bitmap, so it must not be disposed of here.
Ref<platform::BitmapData> FlxUITypedButton::getBmp(const FlxGraphicSource& asset) {
  if (asset.bitmap) return asset.bitmap;
  if (asset.graphic) return asset.graphic->get_bitmap();
  if (asset.assetId && !asset.assetId->empty()) return U::getBmp(*asset.assetId);
  return nullptr;
}

// `w` and `h` are the size of one frame, by which the stack is cut. A null key leaves the naming
// to loadGraphic.
void FlxUITypedButton::loadStateFrames(const FlxGraphicSource& source, int32_t w, int32_t h, const std::string* key) {
  loadGraphic(source, true, w, h, false, key);
  // Like the canvases it is painted from, it goes with its last button.
  if (get_graphic()) get_graphic()->persist = false;
}

// Stores the settings, fits the size, builds a key and loads a cached stack if there is one;
// otherwise it fills one slot per state, stacks the slots in the order of the frame indices,
// caches the stack and loads it. The settings are stored before a size can be refused, so they
// hold for the next resize either way.
void FlxUITypedButton::loadGraphicSlice9(const Images& images, int32_t width, int32_t height, const Slices& slices,
                                         int32_t tileMode, double ratio, bool toggle, int32_t srcW, int32_t srcH,
                                         const Indices& frameIndices) {
  // 0 means "as before": the source size of an earlier load stays in force.
  if (srcW != 0) _src_w = srcW;
  if (srcH != 0) _src_h = srcH;
  resize_ratio = ratio;
  tile = tileMode;
  has_toggle = toggle;
  // doResize passes these same members in, so this can be a self-assignment; the work below is
  // done on copies.
  _slice9_assets = images;
  _slice9_arrays = slices;

  const size_t wanted = has_toggle ? 6 : 3;
  std::vector<int32_t> fi;
  if (frameIndices) {
    fi = *frameIndices;
    while (fi.size() < wanted) fi.push_back(static_cast<int32_t>(fi.size()) - 1);
    // Negative indices become 0 here, which makes the later cast to size_t in slotAt harmless.
    for (int32_t& i : fi) i = std::clamp(i, 0, 5);
  } else {
    for (size_t i = 0; i < wanted; ++i) fi.push_back(static_cast<int32_t>(i));
  }
  // Kept in its completed form, which a resize hands back unchanged.
  _frame_indeces = fi;

  if (width == 0) width = 80;
  if (height == 0) height = 20;
  // One scratch point serves all calls; its values are read right after applyResize fills it,
  // before anything else can use it.
  static const Ref<FlxPoint> fitted = make<FlxPoint>(0, 0);
  U::applyResize(resize_ratio, resize_ratio_axis, width, height, fitted);
  const double fw = fitted->get_x(), fh = fitted->get_y();
  const double limit = textureLimit();
  // Written as negated comparisons so that NaN is refused too. Room for six frames is asked for
  // even when there are three: with a limit of 4096 the greatest height is 682, as 683 * 6 is
  // 4098.
  if (!(fw <= limit) || !(fh * 6 <= limit)) {
    BT_TRACE("FlxUITypedButton: refused the size " + floatToText(fw) + " x " + floatToText(fh) +
             " (beyond the texture limit of " + floatToText(limit) + ")");
    return;
  }
  // The cast is only done once the size is known to be within the limit; fractions are dropped,
  // 80.9 becoming 80.
  auto W = static_cast<int32_t>(fw), H = static_cast<int32_t>(fh);

  std::vector<FlxGraphicSource> imgs;
  Slices sliceList = slices;
  if (images) {
    imgs = *images;
  } else {
    const std::string& skin = has_toggle ? FlxUIAssets::IMG_BUTTON_TOGGLE : FlxUIAssets::IMG_BUTTON;
    Ref<platform::BitmapData> bmp = U::getBmp(skin);
    if (!bmp) {
      BT_TRACE("FlxUITypedButton: no default skin \"" + skin + "\"; the button keeps its frames");
      return;
    }
    imgs = {FlxGraphicSource(skin)};
    // If the slice text cannot be read the list holds one empty slice, and the skin is used
    // without slicing.
    sliceList = std::vector<std::vector<int32_t>>{
        FlxUI9SliceSprite::getRectIntsFromString(has_toggle ? FlxUIAssets::SLICE9_BUTTON_TOGGLE : FlxUIAssets::SLICE9_BUTTON)
            .value_or(std::vector<int32_t>{})};
    // The skin is a strip, so the frame height is its height divided by the number of states: a
    // 120 high toggle skin gives 20.
    _src_w = bmp->width();
    _src_h = bmp->height() / (has_toggle ? 6 : 3);
  }
  // More than three images make this a toggle button even if the caller did not ask for one.
  if (imgs.size() > 3) has_toggle = true;
  const size_t slotCount = has_toggle ? 6 : 3;
  // One source picture per state; an empty slot means the state has no picture.
  std::vector<Ref<platform::BitmapData>> slots(slotCount);
  std::vector<Ref<FlxSprite>> painters;

  // B names what is painted from, K adds the result. "a.png" without slices, source 80 x 20,
  // painted at 100 x 30, gives "[a.png]_slice9=null_src=80x20" and then
  // "_final=100x30_fi=[0,1,2]". Anything that changes the pixels must be in K, or buttons would
  // share the wrong graphic.
  std::string B = imagesText(imgs) + "_slice9=" + (sliceList ? slicesText(*sliceList) : "null") + "_src=" +
                  intText(_src_w) + "x" + intText(_src_h);
  std::string K = B + "_final=" + intText(W) + "x" + intText(H) + "_fi=" + intsText(fi);
  // A tiled painting differs from a stretched one, so a tile mode other
  // than none is part of the final key: buttons share a graphic only when
  // their pixels are the same.
  const std::string tiled = tile != 0 ? "_tile=" + intText(tile) : std::string();
  const bool firstSlice = sliceList && !sliceList->empty() && !(*sliceList)[0].empty();

  // A nine-slice painting of `image` at W × H; its canvas lives as long as
  // the painter, which goes once the frames are stacked.
  auto paint = [&](const FlxGraphicSource& image, const std::vector<int32_t>& slice,
                   const std::string& sourceName) -> Ref<platform::BitmapData> {
    FlxUI9SliceSprite::Options o;
    o.slice9 = slice;
    o.tile = tile;
    o.id = sourceName;
    o.ratio = resize_ratio;
    auto painter = make<FlxUI9SliceSprite>(0, 0, image, platform::Rectangle(0, 0, W, H), o);
    painters.push_back(painter);
    return painter->get_graphic() ? painter->get_graphic()->get_bitmap() : nullptr;
  };

  // A single image is either a strip of stacked states or one frame for all of them.
  if (imgs.size() == 1) {
    Ref<platform::BitmapData> strip = getBmp(imgs[0]);
    if (_src_w == 0 || _src_h == 0)
      throw Error(
          "Ambiguous situation! If you only provide one asset, you MUST provide src_w and src_h. Otherwise I can't "
          "tell if it's a stacked set of frames or a single frame.");
    if (!strip) {
      BT_TRACE("FlxUITypedButton: no image for " + imagesText(imgs) + "; the button keeps its frames");
      return;
    }
    // Taller than one source frame means a strip: with a source height of 20, an image 120 high is
    // cut up and one 20 high is used whole.
    const bool multi = strip->height() > _src_h;
    const std::string all = multi ? "_all_multiframe" : "_all";
    // B is extended before the cutting below, which uses it as the prefix for the keys of the
    // single frames.
    B += all;
    K += all + tiled;
    // Same key, same pixels: the stack is reused and nothing is painted. No painter exists yet, so
    // leaving here needs no tidying.
    if (FlxG::bitmap && FlxG::bitmap->checkCache(K)) {
      loadStateFrames(K, W, H);
      return;
    }
    // Only the up slot is filled; the stack then has a single row.
    if (!multi) slots[0] = strip;
    else
      for (size_t i = 0; i < slotCount; ++i)
        slots[i] = grabButtonFrame(strip, static_cast<int32_t>(i), has_toggle, _src_w, _src_h, &B);
    if (firstSlice) {
      const std::string listed = imagesText({imgs[0]});
      // Takes off the brackets: "[a.png]" becomes "a.png", and the painters are named "a.png:0",
      // "a.png:1" and so on.
      const std::string name = listed.substr(1, listed.size() - 2);
      // All states of a strip are painted with the first slice.
      for (size_t i = 0; i < slotCount; ++i)
        if (slots[i]) slots[i] = paint(slots[i], (*sliceList)[0], name + ":" + intText(int64_t(i)));
      // The stack has to be cut by the size really painted, which replaces the size asked for.
      if (slots[0]) {
        W = slots[0]->width();
        H = slots[0]->height();
      }
    }
  } else {
    // Separate images, one per state. An empty list comes here as well and, once padded, makes a
    // blank button.
    K += tiled;
    if (FlxG::bitmap && FlxG::bitmap->checkCache(K)) {
      loadStateFrames(K, W, H);
      return;
    }
    while (imgs.size() < slotCount) imgs.emplace_back(std::string());
    if (images) _slice9_assets = imgs;  // padded in place
    bool blank = false;
    if (isEmptyText(imgs[0])) {
      // Blank: one transparent bitmap holding all three W × H frames.
      slots[0] = platform::BitmapData::create(W, H * 3, true, 0);
      _no_graphic = true;
      blank = true;
    } else if (firstSlice) {
      while (sliceList->size() < imgs.size()) sliceList->emplace_back();
      if (slices) _slice9_arrays = sliceList;
      slots[0] = paint(imgs[0], (*sliceList)[0], "");
      for (size_t i = 1; i < imgs.size() && i < slotCount; ++i) {
        // The slot stays empty, and assembleButtonFrames decides how many rows that leaves.
        if (isEmptyText(imgs[i])) continue;
        // Without a slice of its own the image is used as it is: the picture
        // a plain sprite would show of it is its own bitmap. (A sprite made
        // for it would take a graphic of the caller's bitmap and, going
        // with the painters, dispose of it.)
        slots[i] = !(*sliceList)[i].empty() ? paint(imgs[i], (*sliceList)[i], "") : getBmp(imgs[i]);
      }
    } else {
      for (size_t i = 0; i < imgs.size() && i < slotCount; ++i) slots[i] = getBmp(imgs[i]);
    }
    // The first image sets the frame size. A blank bitmap is left out because it is three frames
    // high, and its height would make one frame of all three.
    if (slots[0] && !blank) {
      W = slots[0]->width();
      H = slots[0]->height();
    }
  }

  // Goes from a place in the final stack to a slot through the frame indices: with {0, 0, 2} the
  // over state shows the up picture. A place or slot out of range gives null.
  auto slotAt = [&](size_t k) -> Ref<platform::BitmapData> {
    if (k >= fi.size() || size_t(fi[k]) >= slots.size()) return nullptr;
    return slots[size_t(fi[k])];
  };
  Ref<platform::BitmapData> G;
  if (!has_toggle) {
    G = assembleButtonFrames(slotAt(0), slotAt(1), slotAt(2));
  } else {
    Ref<platform::BitmapData> P = assembleButtonFrames(slotAt(0), slotAt(1), slotAt(2));
    Ref<platform::BitmapData> T = assembleButtonFrames(slotAt(3), slotAt(4), slotAt(5));
    G = combineToggleBitmaps(P, T);
    // The combined bitmap is a copy, so both halves can be freed at once.
    if (P) P->dispose();
    if (T) T->dispose();
  }
  if (G && FlxG::bitmap) {
    // Added under K first, so that the load by K on the next line finds it.
    FlxG::bitmap->add(G, false, &K);
    loadStateFrames(K, W, H);
  } else {
    BT_TRACE("FlxUITypedButton: no up frame in " + imagesText(imgs) + "; the button keeps its frames");
  }
  // The slots may be the painters' own canvases, so the painters can only go after the stack has
  // been copied from them.
  for (Ref<FlxSprite>& p : painters) p->destroy();
}

Ref<platform::BitmapData> FlxUITypedButton::grabButtonFrame(const Ref<platform::BitmapData>& strip, int32_t state,
                                                            bool toggle, int32_t w, int32_t h,
                                                            const std::string* prefix) {
  if (!strip) return nullptr;
  // A height of 0 means the strip holds a full set, a sixth or a third of its height per state.
  if (h == 0) h = strip->height() / (toggle ? 6 : 3);
  if (w == 0) w = strip->width();
  // A strip with fewer pixel rows than states gives a height of 0 by integer division, and there
  // is no frame to cut.
  if (w <= 0 || h <= 0) return nullptr;
  // Computed in 64 bits, since height times state may exceed an int32_t.
  int64_t y = int64_t(h) * state;
  // A four-row strip has one toggled row. With 20 high frames in an 80 high strip, state 4 would
  // start at 80, past the end: it takes the toggled row at 60 instead, and state 5 takes the
  // pressed row at 40.
  if (y >= strip->height() && strip->height() / h == 4) {
    if (state == 4) y = 3 * int64_t(h);
    else if (state == 5) y = 2 * int64_t(h);
  }
  std::string key;
  if (prefix) {
    // The second 80 x 20 frame gets the prefix followed by "{x:0y:20w:80h:20}", so a frame cut
    // before is found again; the bitmap returned is then the cached one.
    key = *prefix + "{x:0y:" + intText(y) + "w:" + intText(w) + "h:" + intText(h) + "}";
    if (Ref<FlxGraphic> cached = FlxG::bitmap ? FlxG::bitmap->get(key) : nullptr) return cached->get_bitmap();
  }
  Ref<platform::BitmapData> frame = platform::BitmapData::create(w, h);
  if (!frame) return nullptr;
  frame->copyPixels(*strip, platform::Rectangle(0, double(y), w, h), platform::Point(0, 0));
  if (prefix && FlxG::bitmap) {
    FlxG::bitmap->add(frame, false, &key);
    // Only the button that puts a frame in the cache lists it for removal.
    addToCleanup(key);
  }
  return frame;
}

// Stacks the states from top to bottom in a new bitmap, each row as high as the up picture;
// without an up picture there is nothing to show and the result is null.
Ref<platform::BitmapData> FlxUITypedButton::assembleButtonFrames(const Ref<platform::BitmapData>& up,
                                                                 const Ref<platform::BitmapData>& over,
                                                                 const Ref<platform::BitmapData>& down) {
  if (!up) return nullptr;
  const int h = up->height();
  // Rows are told apart by place alone, so a down picture without an over picture is left out: it
  // would land in the over row.
  const int rows = over && down ? 3 : over ? 2 : 1;
  Ref<platform::BitmapData> out = platform::BitmapData::create(up->width(), h * rows);
  if (!out) return nullptr;
  out->copyPixels(*up, up->rect(), platform::Point(0, 0));
  if (over) out->copyPixels(*over, over->rect(), platform::Point(0, h));
  if (over && down) out->copyPixels(*down, down->rect(), platform::Point(0, 2.0 * h));
  return out;
}

// Puts the toggled rows under the plain ones: two halves 60 high give 120, with the toggled frames
// starting at 60 as frames 3 to 5. The result is always a new bitmap or null, so callers may
// dispose of both halves.
Ref<platform::BitmapData> FlxUITypedButton::combineToggleBitmaps(const Ref<platform::BitmapData>& plain,
                                                                 const Ref<platform::BitmapData>& toggledFrames) {
  if (!plain) return nullptr;
  // A toggled half without frames leaves the plain frames alone.
  if (!toggledFrames) return plain->clone();
  Ref<platform::BitmapData> out = platform::BitmapData::create(plain->width(), plain->height() + toggledFrames->height());
  if (!out) return nullptr;
  out->copyPixels(*plain, plain->rect(), platform::Point(0, 0));
  out->copyPixels(*toggledFrames, toggledFrames->rect(), platform::Point(0, plain->height()));
  return out;
}

void FlxUITypedButton::loadGraphicsUpOverDown(const FlxGraphicSource& asset, bool toggle,
                                              const std::optional<std::string>& keyText) {
  const std::string* key = keyText ? &*keyText : nullptr;
  // The nine-slice settings belong to the earlier images; if they stayed, the next resize would
  // paint those over the frames loaded here.
  _slice9_assets.reset();
  _slice9_arrays.reset();
  resize_ratio = -1;
  if (toggle) has_toggle = true;
  Ref<platform::BitmapData> strip = asset.bitmap ? asset.bitmap : asset.assetId ? getBmp(asset) : nullptr;
  // The zero sizes let grabButtonFrame work out the frame from the strip, a sixth of its height
  // for a toggle button and a third otherwise.
  Ref<platform::BitmapData> up = grabButtonFrame(strip, 0, has_toggle, 0, 0, key);
  Ref<platform::BitmapData> over = grabButtonFrame(strip, 1, has_toggle, 0, 0, key);
  Ref<platform::BitmapData> down = grabButtonFrame(strip, 2, has_toggle, 0, 0, key);
  if (!up) {
    BT_TRACE("FlxUITypedButton: no frames to load; the button keeps its frames");
    return;
  }
  FlxGraphicSource G;
  const bool cached = key && !key->empty() && FlxG::bitmap && FlxG::bitmap->checkCache(*key);
  int32_t fw = up->width(), fh = up->height();
  if (has_toggle) {
    Ref<platform::BitmapData> P = assembleButtonFrames(up, over, down);
    Ref<platform::BitmapData> t3 = grabButtonFrame(strip, 3, true, 0, 0, key);
    Ref<platform::BitmapData> T =
        assembleButtonFrames(t3, grabButtonFrame(strip, 4, true, 0, 0, key), grabButtonFrame(strip, 5, true, 0, 0, key));
    G = combineToggleBitmaps(P, T);
    if (P) P->dispose();
    if (T) T->dispose();
    if (t3) {
      fw = t3->width();
      fh = t3->height();
    }
  } else if (cached) {
    // The finished stack is in the cache, so its key is enough as a source.
    G = *key;
  } else {
    G = assembleButtonFrames(up, over, down);
  }
  // An empty key is passed as null, so the graphic is not stored under an empty name.
  loadStateFrames(G, fw, fh, key && !key->empty() ? key : nullptr);
}

// Fills up the image list, stacks it and hands the stack to loadGraphicsUpOverDown, which cuts and
// loads it. Up to three images make a plain button, four to six a toggle button; a longer list
// loads nothing.
void FlxUITypedButton::loadGraphicsMultiple(const std::vector<FlxGraphicSource>& given, const std::string& key) {
  std::vector<FlxGraphicSource> images = given;
  _slice9_assets.reset();
  _slice9_arrays.reset();
  resize_ratio = -1;
  if (images.size() > 6) return;
  // Called only after the gaps are filled, so that the key names the images really used. A key
  // given by the caller wins; otherwise it is the list without its brackets.
  auto listKey = [&] {
    if (!key.empty()) return key;
    std::string s = imagesText(images);
    return s.substr(1, s.size() - 2);
  };
  if (images.size() >= 4) {
    images.resize(6);
    // A missing state takes the one before it: {a, b, c, d} becomes {a, b, c, d, d, d}.
    if (images[4].empty()) images[4] = images[3];
    if (images[5].empty()) images[5] = images[4];
    const std::string L = listKey();
    // The key serves as source and as key, so the cached stack is used and no image is read again.
    if (FlxG::bitmap && FlxG::bitmap->checkCache(L)) {
      loadGraphicsUpOverDown(L, true, L);
      return;
    }
    Ref<platform::BitmapData> P = assembleButtonFrames(getBmp(images[0]), getBmp(images[1]), getBmp(images[2]));
    Ref<platform::BitmapData> T = assembleButtonFrames(getBmp(images[3]), getBmp(images[4]), getBmp(images[5]));
    Ref<platform::BitmapData> G = combineToggleBitmaps(P, T);
    if (G) loadGraphicsUpOverDown(G, true, L);
    if (P) P->dispose();
    if (T) T->dispose();
    return;
  }
  images.resize(3);
  // One image serves all three states: {a} becomes {a, a, a}, with the key "a,a,a".
  if (images[1].empty()) images[1] = images[0];
  if (images[2].empty()) images[2] = images[1];
  const std::string L = listKey();
  if (FlxG::bitmap && FlxG::bitmap->checkCache(L)) {
    loadGraphicsUpOverDown(L, false, L);
    return;
  }
  Ref<platform::BitmapData> G = assembleButtonFrames(getBmp(images[0]), getBmp(images[1]), getBmp(images[2]));
  // Without an up picture there is no stack, and the button keeps the frames it has.
  if (G) loadGraphicsUpOverDown(G, false, L);
}

void FlxUITypedButton::copyGraphic(FlxUITypedButton* other) {
  if (!other) return;
  _src_w = other->_src_w;
  _src_h = other->_src_h;
  tile = other->tile;
  resize_ratio = other->resize_ratio;
  _no_graphic = other->_no_graphic;
  _frame_indeces = other->_frame_indeces;
  if (other->_centerLabelOffset) {
    if (_centerLabelOffset) _centerLabelOffset->put();  // replaced: back to its pool
    _centerLabelOffset = FlxPoint::get(other->_centerLabelOffset->get_x(), other->_centerLabelOffset->get_y());
  }
  // Copied only where the other button has them; a missing list does not clear this button's own.
  if (other->_slice9_arrays) _slice9_arrays = other->_slice9_arrays;
  if (other->_slice9_assets) _slice9_assets = other->_slice9_assets;
  if (_slice9_arrays && _slice9_assets) {
    // With slices and images at hand the button is painted anew at the other's size, mostly by way
    // of the cache.
    resize(other->get_width(), other->get_height());
  } else if (other->get_graphic()) {
    // Otherwise the other's graphic is used as it is, cut by that button's size.
    loadGraphic(other->get_graphic(), true, static_cast<int32_t>(other->get_width()),
                static_cast<int32_t>(other->get_height()));
  }
}

void FlxUITypedButton::addToCleanup(const std::string& key) {
  if (!_assetsToCleanup) _assetsToCleanup.emplace();
  // A key is listed once, however often its frame is cut.
  if (std::find(_assetsToCleanup->begin(), _assetsToCleanup->end(), key) == _assetsToCleanup->end())
    _assetsToCleanup->push_back(key);
}

// Takes the listed frames out of the cache and drops the list, so a second call does nothing.
void FlxUITypedButton::cleanup() {
  if (!_assetsToCleanup) return;
  if (FlxG::bitmap)
    for (const std::string& key : *_assetsToCleanup) FlxG::bitmap->removeByKey(&key);
  _assetsToCleanup.reset();
}

namespace {

// An image list read by name: texts, bitmaps and graphics.
std::optional<std::vector<FlxGraphicSource>> imagesArg(Args a, size_t i) {
  // Missing or null is not the same as an empty list: loadGraphicSlice9 takes the default skin for
  // the first and makes a blank button for the second.
  if (a.size() <= i || a[i].isNull()) return std::nullopt;
  if (!a[i].isArray()) throw ArgumentError("expected a list of images, got " + Reflect::valueTypeName(a[i]));
  std::vector<FlxGraphicSource> out;
  for (int32_t k = 0; k < a[i].length(); ++k) out.push_back(FlxGraphicSource::fromDynamic(a[i].at(k)));
  return out;
}

// Reads an optional list argument: missing or null gives no value, and a value of the wrong shape
// throws an error that names what was expected.
template <class T>
std::optional<T> listArg(Args a, size_t i, const char* what) {
  if (a.size() <= i || a[i].isNull()) return std::nullopt;
  T out;
  if (!fromDynamic(a[i], out)) throw ArgumentError(std::string("expected ") + what + ", got " + Reflect::valueTypeName(a[i]));
  return out;
}

}  // namespace

BT_REFLECT(FlxUITypedButton, "engine.addons.ui.FlxUITypedButton") {
  c.scriptable();
  // (x, y, click callback), or (x, y, label sprite, click callback).
  c.factory([](Args a) -> Ref<Object> {
    Ref<FlxSprite> label;
    size_t callbackAt = 2;
    // The third argument tells the two forms apart: a sprite there is the label and moves the
    // callback to the fourth place.
    if (a.size() > 2 && a[2].objectAs<FlxSprite>()) {
      fromDynamic(a[2], label);
      callbackAt = 3;
    }
    FlxTypedButton::Callback onClick;
    // A missing or null callback is allowed; anything else has to convert to a function.
    if (a.size() > callbackAt && !a[callbackAt].isNull() && !fromDynamic(a[callbackAt], onClick))
      throw ArgumentError("FlxUITypedButton: the click callback must be a function");
    auto b = make<FlxUITypedButton>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), std::move(onClick));
    if (label) b->set_label(label);
    return b;
  });
  c.property(
      "_slice9_assets",
      [](FlxUITypedButton& b) -> Dynamic {
        if (!b._slice9_assets) return Dynamic();
        Dynamic out = Dynamic::array();
        // Each entry comes back in the form it was given: text, bitmap, graphic or null.
        for (const FlxGraphicSource& g : *b._slice9_assets)
          out.push(g.assetId    ? Dynamic(*g.assetId)
                   : g.bitmap   ? Dynamic(Ref<Object>(g.bitmap.get()))
                   : g.graphic  ? Dynamic(Ref<Object>(g.graphic.get()))
                                : Dynamic());
        return out;
      },
      [](FlxUITypedButton& b, const Dynamic& v) -> Dynamic {
        // Only the remembered list changes; the frames follow at the next repainting resize.
        b._slice9_assets = imagesArg(Args(&v, 1), 0);
        return v;
      });
  c.field("resize_ratio", &FlxUITypedButton::resize_ratio);
  c.field("resize_ratio_axis", &FlxUITypedButton::resize_ratio_axis);
  // Written by name, the button keeps a pooled copy (it gives its point back
  // on destroy; the writer's point stays the writer's).
  c.property(
      "resize_point", [](FlxUITypedButton& b) { return Dynamic(Ref<Object>(b.resize_point.get())); },
      [](FlxUITypedButton& b, const Dynamic& v) -> Dynamic {
        return writePooledPointCopy(b.resize_point, v, "FlxUITypedButton: resize_point", false);
      });
  c.field("tile", &FlxUITypedButton::tile);
  c.field("has_toggle", &FlxUITypedButton::has_toggle);
  c.property("toggled", &FlxUITypedButton::get_toggled, &FlxUITypedButton::set_toggled, &FlxUITypedButton::toggled_);
  c.field("inputOver", &FlxUITypedButton::inputOver);
  c.property("justMousedOver", &FlxUITypedButton::get_justMousedOver);
  c.property("mouseIsOver", &FlxUITypedButton::get_mouseIsOver);
  c.property("mouseIsOut", &FlxUITypedButton::get_mouseIsOut);
  c.property("justMousedOut", &FlxUITypedButton::get_justMousedOut);
  c.field("up_color", &FlxUITypedButton::up_color);
  c.field("over_color", &FlxUITypedButton::over_color);
  c.field("down_color", &FlxUITypedButton::down_color);
  c.field("up_toggle_color", &FlxUITypedButton::up_toggle_color);
  c.field("over_toggle_color", &FlxUITypedButton::over_toggle_color);
  c.field("down_toggle_color", &FlxUITypedButton::down_toggle_color);
  c.field("up_visible", &FlxUITypedButton::up_visible);
  c.field("over_visible", &FlxUITypedButton::over_visible);
  c.field("down_visible", &FlxUITypedButton::down_visible);
  c.field("up_toggle_visible", &FlxUITypedButton::up_toggle_visible);
  c.field("over_toggle_visible", &FlxUITypedButton::over_toggle_visible);
  c.field("down_toggle_visible", &FlxUITypedButton::down_toggle_visible);
  c.property("toggle_label", &FlxUITypedButton::get_toggle_label, &FlxUITypedButton::set_toggle_label, &FlxUITypedButton::toggle_label_);
  c.field("round_labels", &FlxUITypedButton::round_labels);
  c.field("autoResizeLabel", &FlxUITypedButton::autoResizeLabel);
  c.field("_autoCleanup", &FlxUITypedButton::_autoCleanup);
  c.field("_assetsToCleanup", &FlxUITypedButton::_assetsToCleanup);
  c.field("_no_graphic", &FlxUITypedButton::_no_graphic);
  c.field("_src_w", &FlxUITypedButton::_src_w);
  c.field("_src_h", &FlxUITypedButton::_src_h);
  c.field("_frame_indeces", &FlxUITypedButton::_frame_indeces);
  c.field("_slice9_arrays", &FlxUITypedButton::_slice9_arrays);
  c.field("_centerLabelOffset", &FlxUITypedButton::_centerLabelOffset);
  // The event names have a reader and no writer, so scripts cannot change them.
  c.staticProperty("CLICK_EVENT", [] { return Dynamic(FlxUITypedButton::CLICK_EVENT); });
  c.staticProperty("OVER_EVENT", [] { return Dynamic(FlxUITypedButton::OVER_EVENT); });
  c.staticProperty("DOWN_EVENT", [] { return Dynamic(FlxUITypedButton::DOWN_EVENT); });
  c.staticProperty("OUT_EVENT", [] { return Dynamic(FlxUITypedButton::OUT_EVENT); });
  c.method("set_toggled", &FlxUITypedButton::set_toggled);
  c.method("set_toggle_label", &FlxUITypedButton::set_toggle_label);
  c.method("set_skipButtonUpdate", &FlxUITypedButton::set_skipButtonUpdate);
  c.method("set_params", &FlxUITypedButton::set_params);
  c.method("fetchAndShowCorrectLabel", &FlxUITypedButton::fetchAndShowCorrectLabel);
  c.method("autoCenterLabel", &FlxUITypedButton::autoCenterLabel);
  c.method("setAllLabelOffsets", &FlxUITypedButton::setAllLabelOffsets);
  c.method("setCenterLabelOffset", &FlxUITypedButton::setCenterLabelOffset);
  c.method("getCenterLabelOffset", &FlxUITypedButton::getCenterLabelOffset);
  c.method("forceStateHandler", [](FlxUITypedButton& b, Args a) -> Dynamic {
    // A missing or non-text event becomes unset, which forceStateHandler ignores.
    b.forceStateHandler(a.empty() || !a[0].isString() ? std::nullopt : std::optional<std::string>(a[0].asString()));
    return Dynamic();
  });
  c.method("resize", &FlxUITypedButton::resize);
  // Called with two arguments it repaints, as `redraw` is then true.
  c.method("doResize", &FlxUITypedButton::doResize, defaults(true));
  c.method("copyStyle", [](FlxUITypedButton& b, Args a) -> Dynamic {
    // An argument that is not such a button becomes null, and copyStyle then does nothing.
    b.copyStyle(a.empty() ? nullptr : a[0].objectAs<FlxUITypedButton>());
    return Dynamic();
  });
  c.method("copyGraphic", [](FlxUITypedButton& b, Args a) -> Dynamic {
    b.copyGraphic(a.empty() ? nullptr : a[0].objectAs<FlxUITypedButton>());
    return Dynamic();
  });
  c.method("loadGraphicSlice9", [](FlxUITypedButton& b, Args a) -> Dynamic {
    // Left out, the size is 80 x 20, the ratio -1, and tiling and toggling are off; the zero
    // source sizes keep the earlier ones.
    b.loadGraphicSlice9(imagesArg(a, 0), argOr(a, 1, 80), argOr(a, 2, 20),
                        listArg<std::vector<std::vector<int32_t>>>(a, 3, "a list of slices"), argOr(a, 4, 0),
                        argOr(a, 5, -1.0), argOr(a, 6, false), argOr(a, 7, 0), argOr(a, 8, 0),
                        listArg<std::vector<int32_t>>(a, 9, "a list of frame indices"));
    return Dynamic();
  });
  c.method("loadGraphicsUpOverDown", &FlxUITypedButton::loadGraphicsUpOverDown);
  c.method("loadGraphicsMultiple", [](FlxUITypedButton& b, Args a) -> Dynamic {
    // A null list is passed on as an empty one, which loads no frames but still drops the
    // nine-slice settings.
    b.loadGraphicsMultiple(imagesArg(a, 0).value_or(std::vector<FlxGraphicSource>{}), argOr(a, 1, std::string()));
    return Dynamic();
  });
  c.method("addToCleanup", &FlxUITypedButton::addToCleanup);
  c.method("cleanup", &FlxUITypedButton::cleanup);
  c.implements<IFlxUIWidget>();
  c.implements<IResizable>();
  c.implements<IHasParams>();
  c.implements<IFlxUIClickable>();
  c.implements<IFlxUIButton>();
  c.implements<ICursorPointable>();
}
