#include "engine/text/FlxText.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FrameFill.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/atlas/FlxAtlas.h"
#include "engine/graphics/atlas/FlxNode.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxAssets.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/text/FlxTextAlign.h"
#include "engine/util/FlxDestroyUtil.h"
#include "platform/AssetType.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Font.h"
#include "platform/TextField.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "runtime/Utf16.h"

using platform::TextFieldAutoSize;
using platform::TextFormat;

// ---- construction

FlxText::FlxText(double x, double y, double fieldWidth, const std::optional<std::string>& initialText, int32_t size,
                 bool embeddedFont)
    : FlxSprite(x, y) {
  // An empty text field measures no height: the field holds one space so
  // that the first graphic is one line high, while `text` reads "".
  const bool empty = !initialText || initialText->empty();
  set_text(empty ? std::string() : *initialText);
  const std::string fieldText = empty ? std::string(" ") : *initialText;

  textField = make<platform::TextField>();
  textField->setSelectable(false);
  textField->setMultiline(true);
  textField->setWordWrap(true);
  _defaultFormat = make<TextFormat>(std::nullopt, static_cast<double>(size), 0xFFFFFFu);
  set_font(FlxAssets::FONT_DEFAULT);
  _formatAdjusted = make<TextFormat>();
  textField->setDefaultTextFormat(*_defaultFormat);
  textField->setText(fieldText);
  set_fieldWidth(fieldWidth);
  textField->setEmbedFonts(embeddedFont);
  textField->setSharpness(100);
  textField->setHeight(10);

  set_allowCollisions(NONE);
  set_moves(false);
  drawFrame(true);
  shadowOffset = FlxPoint::get(1, 1);
}

FlxText::~FlxText() = default;

void FlxText::destroy() {
  textField = nullptr;
  // The layout went with the field.
  lettersCharge_.release();
  heldUnits_ = 0;
  _font.clear();
  _defaultFormat = nullptr;
  _formatAdjusted = nullptr;
  shadowOffset = FlxDestroyUtil::put(shadowOffset);
  _borderPixels = nullptr;
  _formatRanges.clear();
  FlxSprite::destroy();
}

// ---- the text and its default format

namespace {

// Whether UTF-8 text reads as these 16-bit units, compared in place.
bool sameUnits(std::u16string_view units, std::string_view utf8) {
  size_t u = 0;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = utf16::decode(utf8, i);
    if (c >= 0x10000) {
      if (u + 1 >= units.size() || units[u] != static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)) ||
          units[u + 1] != static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)))
        return false;
      u += 2;
    } else {
      if (u >= units.size() || units[u] != static_cast<char16_t>(c)) return false;
      ++u;
    }
  }
  return u == units.size();
}

}  // namespace

const std::string& FlxText::set_text(const std::string& value) {
  if (text_ != value) text_ = value;
  // The field already holding this text is the usual case of a text set
  // every frame: it is found without copying anything.
  if (textField && !sameUnits(textField->text16(), value)) {
    unitsBefore_.assign(textField->text16());
    // A text of content's making lays out only the letters content's share
    // has room for; one it has no room for shows nothing.
    if (!madeByContent() || holdLetters(value.size()))
      textField->setText(value);
    else
      textField->setText(" ");
    if (textField->text16() != unitsBefore_) _regen = true;
  }
  return text_;
}

bool FlxText::holdLetters(size_t units) {
  if (units <= heldUnits_) return true;
  const size_t held = heldUnits_;
  // The layout's buffers are kept at their largest, so what is held only
  // grows.
  // Taken without a word (a text that grows as it is set, a score, makes
  // nothing); a refusal is said once until a text fits again.
  const size_t bytes = units * kLaidOutUnitBytes;
  if (lettersCharge_.take(platform::MemoryUse::ContentPixels, bytes, {})) {
    heldUnits_ = units;
    saidNoRoom_ = false;
    return true;
  }
  if (!saidNoRoom_)
    BT_TRACE(platform::MemoryBudget::refusal(platform::MemoryUse::ContentPixels, bytes,
                                             "the layout of a text of " + std::to_string(units) + " letters"));
  // What was held before is still laid out somewhere: it stays charged.
  lettersCharge_.take(platform::MemoryUse::ContentPixels, held * kLaidOutUnitBytes, {});
  saidNoRoom_ = true;
  return false;
}

int32_t FlxText::get_size() const {
  if (!_defaultFormat || !_defaultFormat->size) return 0;
  const double s = *_defaultFormat->size;
  return std::isfinite(s) ? static_cast<int32_t>(s) : 0;
}

int32_t FlxText::set_size(int32_t value) {
  if (!_defaultFormat) return value;
  _defaultFormat->size = value;
  updateDefaultFormat();
  return value;
}

const std::string& FlxText::set_font(const std::optional<std::string>& value) {
  if (!textField || !_defaultFormat) return _font;
  textField->setEmbedFonts(true);
  std::string name = FlxAssets::FONT_DEFAULT;
  if (value) {
    name = *value;
    // Only the asset libraries are asked: an id reaches no file outside them.
    if (platform::Assets::exists(*value, platform::AssetType::FONT)) {
      if (Ref<platform::Font> font = platform::Assets::getFont(*value)) {
        // A font file of the game's own: its name becomes selectable.
        platform::Font::registerFont(font);
        name = font->fontName();
      }
    }
  }
  _defaultFormat->font = name;
  updateDefaultFormat();
  _font = *_defaultFormat->font;
  return _font;
}

std::optional<std::string> FlxText::get_systemFont() const {
  return _defaultFormat ? _defaultFormat->font : std::nullopt;
}

const std::optional<std::string>& FlxText::set_systemFont(const std::optional<std::string>& value) {
  if (!textField || !_defaultFormat) return value;
  textField->setEmbedFonts(false);
  _defaultFormat->font = value;
  updateDefaultFormat();
  return value;
}

bool FlxText::get_embedded() const { return textField && textField->embedFonts(); }

bool FlxText::get_bold() const { return _defaultFormat && _defaultFormat->bold.value_or(false); }

bool FlxText::set_bold(bool value) {
  if (_defaultFormat && _defaultFormat->bold != value) {
    _defaultFormat->bold = value;
    updateDefaultFormat();
  }
  return value;
}

bool FlxText::get_italic() const { return _defaultFormat && _defaultFormat->italic.value_or(false); }

bool FlxText::set_italic(bool value) {
  if (_defaultFormat && _defaultFormat->italic != value) {
    _defaultFormat->italic = value;
    updateDefaultFormat();
  }
  return value;
}

uint32_t FlxText::set_color(uint32_t value) {
  if (!_defaultFormat) return value;
  const uint32_t rgb = value & 0xFFFFFFu;
  if (_defaultFormat->color && *_defaultFormat->color == rgb) return value;
  _defaultFormat->color = rgb;
  // The tint lives in the text format; the sprite's colour transform never
  // sees it.
  storeColor(value);
  updateDefaultFormat();
  return value;
}

std::string FlxText::get_alignment() const {
  return FlxTextAlign::fromOpenFL(_defaultFormat ? _defaultFormat->align : std::nullopt);
}

const std::optional<std::string>& FlxText::set_alignment(const std::optional<std::string>& value) {
  if (!_defaultFormat) return value;
  _defaultFormat->align = FlxTextAlign::toOpenFL(value);
  updateDefaultFormat();
  return value;
}

bool FlxText::get_wordWrap() const { return textField && textField->wordWrap(); }

bool FlxText::set_wordWrap(bool value) {
  if (textField && textField->wordWrap() != value) {
    textField->setWordWrap(value);
    _regen = true;
  }
  return value;
}

bool FlxText::get_autoSize() const { return textField && textField->autoSize() != TextFieldAutoSize::NONE; }

bool FlxText::set_autoSize(bool value) {
  if (textField) {
    textField->setAutoSize(value ? TextFieldAutoSize::LEFT : TextFieldAutoSize::NONE);
    _regen = true;
  }
  return value;
}

double FlxText::get_fieldWidth() const { return textField ? textField->width() : 0; }

double FlxText::set_fieldWidth(double value) {
  if (!textField) return value;
  // Auto-sized: one line per paragraph, as wide as the text. Fixed: lines
  // wrap within the width.
  if (value <= 0) {
    set_wordWrap(false);
    set_autoSize(true);
  } else {
    set_autoSize(false);
    set_wordWrap(true);
    textField->setWidth(value);
  }
  return regenAnd(value);
}

void FlxText::updateDefaultFormat() {
  if (!textField || !_defaultFormat) return;
  textField->setDefaultTextFormat(*_defaultFormat);
  textField->setTextFormat(*_defaultFormat);
  _regen = true;
}

void FlxText::copyTextFormat(const TextFormat& from, TextFormat& to, bool withAlign) {
  to.font = from.font;
  to.bold = from.bold;
  to.italic = from.italic;
  to.size = from.size;
  to.color = from.color;
  to.leading = from.leading;
  if (withAlign) to.align = from.align;
}

Ref<TextFormat> FlxText::dtfCopy() const {
  if (!textField) return nullptr;
  const Ref<TextFormat> d = textField->defaultTextFormat();
  return make<TextFormat>(d->font, d->size, d->color, d->bold, d->italic, d->underline, d->url, d->target, d->align);
}

// ---- borders

FlxTextBorderStyle FlxText::set_borderStyle(FlxTextBorderStyle value) {
  if (value != borderStyle_) _regen = true;
  return borderStyle_ = value;
}

uint32_t FlxText::set_borderColor(uint32_t value) {
  if (value != borderColor_ && borderStyle_ != FlxTextBorderStyle::NONE) _regen = true;
  borderColor_ = value;
  _hasBorderAlpha = (value >> 24) < 0xFF;
  return value;
}

double FlxText::set_borderSize(double value) {
  if (value != borderSize_ && borderStyle_ != FlxTextBorderStyle::NONE) _regen = true;
  return borderSize_ = value;
}

double FlxText::set_borderQuality(double value) {
  // NaN counts as 0, like any value below the range.
  value = value >= 0 ? std::min(value, 1.0) : 0.0;
  if (value != borderQuality_ && borderStyle_ != FlxTextBorderStyle::NONE) _regen = true;
  return borderQuality_ = value;
}

FlxText* FlxText::setBorderStyle(FlxTextBorderStyle style, uint32_t color_, double size, double quality) {
  set_borderStyle(style);
  set_borderColor(color_);
  set_borderSize(size);
  set_borderQuality(quality);
  return this;
}

FlxText* FlxText::setFormat(const std::optional<std::string>& font, int32_t size, uint32_t color_,
                            const std::optional<std::string>& alignment, FlxTextBorderStyle style,
                            uint32_t borderColor_, bool embeddedFont) {
  if (embeddedFont) {
    set_font(font);
  } else if (font) {
    set_systemFont(font);
  }
  set_size(size);
  set_color(color_);
  if (alignment) set_alignment(alignment);
  setBorderStyle(style, borderColor_, 1, 1);
  updateDefaultFormat();
  return this;
}

platform::BitmapData* FlxText::borderTarget() {
  if (_hasBorderAlpha) return _borderPixels.get();
  return get_graphic() ? get_graphic()->get_bitmap().get() : nullptr;
}

void FlxText::drawTextFieldTo(platform::BitmapData& target) {
  // The field's text sits inside its 2-pixel gutter; one pixel of it is
  // kept above and left of the bitmap.
  _matrix.translate(-kFieldOffset, -kFieldOffset);
  textField->renderTo(target, _matrix);
  _matrix.translate(kFieldOffset, kFieldOffset);
}

void FlxText::copyTextWithOffset(double dx, double dy) {
  _matrix.translate(dx, dy);
  if (platform::BitmapData* target = borderTarget()) drawTextFieldTo(*target);
}

int32_t FlxText::borderIterations() const {
  // Rings from the inside out; quality trades smoothness for renderings.
  const double product = borderSize_ * borderQuality_;
  // At most kMaxBorderIterations rings: a border size from a script cannot
  // make one rebuild render the text millions of times.
  return std::isfinite(product) ? static_cast<int32_t>(std::clamp(product, 1.0, double(kMaxBorderIterations))) : 1;
}

void FlxText::applyBorderStyle() {
  if (borderStyle_ == FlxTextBorderStyle::NONE) return;
  const int32_t iterations = borderIterations();
  const double delta = borderSize_ / iterations;

  applyFormats(*_formatAdjusted, true);
  switch (borderStyle_) {
    case FlxTextBorderStyle::SHADOW:
      for (int32_t i = 0; i < iterations; ++i) copyTextWithOffset(delta, delta);
      // The text goes where the last shadow pass lies `shadowOffset` away.
      _matrix.translate(-shadowOffset->get_x() * borderSize_, -shadowOffset->get_y() * borderSize_);
      break;
    case FlxTextBorderStyle::OUTLINE:
      for (int32_t i = 1; i <= iterations; ++i) {
        const double c = i * delta;
        copyTextWithOffset(-c, -c);  // upper left
        copyTextWithOffset(c, 0);    // upper middle
        copyTextWithOffset(c, 0);    // upper right
        copyTextWithOffset(0, c);    // middle right
        copyTextWithOffset(0, c);    // lower right
        copyTextWithOffset(-c, 0);   // lower middle
        copyTextWithOffset(-c, 0);   // lower left
        copyTextWithOffset(0, -c);   // middle left
        _matrix.translate(c, 0);     // back to the centre
      }
      break;
    case FlxTextBorderStyle::OUTLINE_FAST:
      for (int32_t i = 1; i <= iterations; ++i) {
        const double c = i * delta;
        copyTextWithOffset(-c, -c);     // upper left
        copyTextWithOffset(c * 2, 0);   // upper right
        copyTextWithOffset(0, c * 2);   // lower right
        copyTextWithOffset(-c * 2, 0);  // lower left
        _matrix.translate(c, -c);       // back to the centre
      }
      break;
    case FlxTextBorderStyle::NONE: break;
  }
}

void FlxText::applyBorderTransparency() {
  if (!_hasBorderAlpha || !_borderPixels || !get_graphic() || !get_graphic()->get_bitmap()) return;
  if (!_borderColorTransform) _borderColorTransform = platform::ColorTransform();
  _borderColorTransform->alphaMultiplier = (borderColor_ >> 24) / 255.0;
  platform::BitmapData& target = *get_graphic()->get_bitmap();
  platform::BitmapData& layer = *_borderPixels;
  if (layer.width() != target.width() || layer.height() != target.height() || layer.disposed() ||
      target.disposed()) {
    layer.colorTransform(layer.rect(), *_borderColorTransform);
    static const platform::Point origin(0, 0);
    target.copyPixels(layer, layer.rect(), origin, nullptr, nullptr, true);
    return;
  }
  // The layer at the border's opacity, then blended over the bitmap at its
  // origin, in one pass over the pixels the passes reached (a clear pixel
  // stays clear and changes nothing under it).
  uint32_t* from = layer.mutableData();
  uint32_t* to = target.mutableData();
  const size_t count = static_cast<size_t>(layer.width()) * static_cast<size_t>(layer.height());
  for (size_t i = 0; i < count; ++i) {
    if (!(from[i] >> 24)) continue;
    from[i] = _borderColorTransform->apply(from[i]);
    to[i] = platform::blendOverARGB(from[i], to[i]);
  }
  layer.pixelsChanged();
  target.pixelsChanged();
}

// ---- regeneration

bool FlxText::graphicLost() const {
  const Ref<FlxGraphic>& g = get_graphic();
  return !regenRefused_ && g && (g->isDestroyed || !g->get_bitmap() || g->get_bitmap()->disposed());
}

void FlxText::regenGraphic() {
  if (!textField) return;
  // A lost graphic is made again, as if the text had none.
  const bool lost = graphicLost();
  if (!_regen && !lost) return;
  regenRefused_ = false;
  // What a text of content's making renders is content's, whatever asked
  // for it (a draw, a measure, a change of its width).
  platform::MemoryBudget::ContentMakes whose(madeByContent());

  const int32_t oldWidth = get_graphic() && !lost ? get_graphic()->width : 0;
  const int32_t oldHeight = get_graphic() && !lost ? get_graphic()->height : 0;
  const auto [newWidth, newHeight] = pictureSize();
  const Render render = renderWithinBound();
  if (render == Render::Nothing) {
    // Too costly to render even without its border: what it showed goes,
    // and no picture of the new size is made to stay empty.
    if (get_graphic() && !lost && get_graphic()->get_bitmap())
      get_graphic()->get_bitmap()->fillRect(platform::Rectangle(0, 0, oldWidth, oldHeight), 0);
    _regen = false;
    regenRefused_ = true;
    return;
  }

  if (!get_graphic() || lost || oldWidth != newWidth || oldHeight != newHeight) {
    set_height(newHeight);
    if (FlxG::bitmap) {
      static const std::string base = "text";
      const std::string key = FlxG::bitmap->getUniqueKey(&base);
      // Installing the frames releases the old graphic and clears `_regen`.
      makeGraphic(newWidth, newHeight, 0, false, &key);
    }
    if (!get_graphic() || !get_graphic()->get_bitmap()) {
      _regen = false;
      regenRefused_ = true;
      return;
    }
    // The graphic belongs to this text alone and leaves the cache with it.
    get_graphic()->persist = false;
    // Drawn into again at every change of the text: its pixels stay in main
    // memory beside the texture, so a change reads nothing back.
    get_graphic()->get_bitmap()->setKeepsPixels(true);
    if (_hasBorderAlpha) _borderPixels = get_graphic()->get_bitmap()->clone();
    frameHeight = newHeight;
    // The object's own height: the regenerating getter is not needed here.
    // (Installing the frames also set the sprite's flash rectangle to the
    // new size.)
    textField->setHeight(FlxObject::get_height() * 1.2);
  } else {
    const platform::Rectangle area(0, 0, frameWidth, frameHeight);
    get_graphic()->get_bitmap()->fillRect(area, 0);
    if (_hasBorderAlpha) {
      if (!_borderPixels || _borderPixels->width() != frameWidth || _borderPixels->height() != frameHeight) {
        _borderPixels = platform::BitmapData::create(frameWidth, frameHeight, true, 0);
      } else {
        _borderPixels->fillRect(area, 0);
      }
    }
  }

  if (!textField->text16().empty()) {
    copyTextFormat(*_defaultFormat, *_formatAdjusted, true);
    _matrix.identity();
    if (render == Render::Whole) {
      applyBorderStyle();
      applyBorderTransparency();
    }
    applyFormats(*_formatAdjusted, false);
    drawTextFieldTo(*get_graphic()->get_bitmap());
  }

  _regen = false;
  set_frame(get_frame());
}

FlxText::PictureSize FlxText::pictureSize() {
  const bool lost = graphicLost();
  const int32_t oldHeight =
      get_graphic() && !lost ? get_graphic()->height : (frameHeight > 0 ? frameHeight : VERTICAL_GUTTER);
  // A bitmap has at least one pixel on each side and at most the renderer's
  // largest texture side, whatever size a field or a text asks for.
  auto side = [](double length) {
    const double maxSide = platform::BitmapData::MAX_SIDE;
    return length >= 1 ? static_cast<int32_t>(std::min(std::ceil(length), maxSide)) : 1;
  };
  const double textHeight = textField->textHeight();
  return {side(textField->width()), textHeight == 0 ? oldHeight : side(std::ceil(textHeight) + VERTICAL_GUTTER)};
}

// ---- the bound on rendering content's texts (the bounds' figures: FlxText.h)

namespace {

// This frame's account of the renders of content's texts.
uint64_t gRenderFrame = 0;
int64_t gRenderSpent = 0;
// A text of this frame was told to wait: every later one waits too, so
// that they render in their order.
bool gRenderWaiting = false;
// The text that spent first in this frame (compared, never followed).
const void* gRenderFirst = nullptr;

void startRenderFrame() {
  if (gRenderFrame == FrameFill::frames()) return;
  gRenderFrame = FrameFill::frames();
  gRenderSpent = 0;
  gRenderWaiting = false;
  gRenderFirst = nullptr;
}

}  // namespace

int64_t FlxText::renderCost(bool withBorder) {
  if (!textField || textField->text16().empty()) return 0;
  const PictureSize size = pictureSize();
  int64_t draws = 1;
  if (withBorder && borderStyle_ != FlxTextBorderStyle::NONE) {
    const int64_t rings = borderIterations();
    switch (borderStyle_) {
      case FlxTextBorderStyle::SHADOW: draws += rings; break;
      case FlxTextBorderStyle::OUTLINE: draws += 8 * rings; break;
      case FlxTextBorderStyle::OUTLINE_FAST: draws += 4 * rings; break;
      case FlxTextBorderStyle::NONE: break;
    }
    // A translucent border is laid over the picture once more.
    if (_hasBorderAlpha) ++draws;
  }
  const int64_t letters = int64_t(textField->text16().size());
  return (int64_t(size.width) * size.height + letters * kLetterPixels) * draws;
}

int64_t FlxText::layoutCost() const {
  return textField ? int64_t(textField->text16().size()) * kLayoutLetterPixels : 0;
}

FlxText::Render FlxText::renderWithinBound() {
  if (!madeByContent()) return Render::Whole;
  // The rebuild's own layout counts in the text's bound with its draws.
  const int64_t whole = renderCost(true) + layoutCost();
  if (whole <= kMaxRenderPerText) {
    saidRenderCut_ = false;
    return Render::Whole;
  }
  const Render render =
      renderCost(false) + layoutCost() <= kMaxRenderPerText ? Render::TextOnly : Render::Nothing;
  if (!saidRenderCut_) {
    saidRenderCut_ = true;
    const PictureSize size = pictureSize();
    BT_TRACE("A text from content (" + std::to_string(size.width) + " x " + std::to_string(size.height) +
             " pixels) would take " + std::to_string(whole) + " pixel-passes to render, more than the " +
             std::to_string(kMaxRenderPerText) + " one may: " +
             (render == Render::TextOnly ? "it is drawn without its border" : "it is not drawn"));
  }
  return render;
}

int64_t FlxText::renderedThisFrame() {
  startRenderFrame();
  return gRenderSpent;
}

bool FlxText::admitRender(int64_t cost) {
  startRenderFrame();
  if (gRenderWaiting) return false;
  if (gRenderSpent > 0 && gRenderFirst != this && cost > kMaxRenderPerFrame - gRenderSpent) {
    gRenderWaiting = true;
    return false;
  }
  if (gRenderSpent == 0) gRenderFirst = this;
  gRenderSpent += cost;
  return true;
}

int64_t FlxText::fillAtMost() {
  if (!textField) return 0;
  const double width = std::max(std::ceil(textField->width()), 1.0);
  const double height = std::ceil(textField->textHeight()) + VERTICAL_GUTTER;
  const double scaledWidth = width * std::abs(scale->get_x()), scaledHeight = height * std::abs(scale->get_y());
  int64_t pixels = 0;
  if (const FlxCameraList* cams = cameraList())
    for (const Ref<FlxCamera>& camera : *cams)
      if (camera && camera->get_visible() && camera->get_exists())
        pixels += FrameFill::boxPixelsAtMost(*camera, scaledWidth, scaledHeight);
  return pixels;
}

void FlxText::draw() {
  // A picture is rebuilt only in a frame with room to draw it: rendering a
  // text costs far more than drawing it, and one the fill bound would not
  // draw is left as it is until a frame has room.
  int64_t admitted = 0;
  // Nothing of it shows: content's text is not laid out nor rendered (every
  // frame, if it changes every frame) until it does.
  if (needsRegen() && madeByContent() && get_alpha() == 0) return;
  if (needsRegen() && get_alpha() != 0) {
    FrameFill::ContentDraws whose(madeByContent());
    // Content's layouts and renders of a frame are bounded together: the
    // layout (which measuring the text for the fill bound does) is counted
    // before it is done, and a text past the frame's room waits for a later
    // frame, undrawn until then.
    if (madeByContent() && textField && textField->layoutPending() && !admitRender(layoutCost())) return;
    if (!FrameFill::fits(fillAtMost())) return;
    if (madeByContent()) {
      const Render render = renderWithinBound();
      const int64_t cost = render == Render::Nothing ? 0 : renderCost(render == Render::Whole);
      if (!admitRender(cost)) return;
      admitted = cost;
    }
  }
  regenGraphic();
  // A rebuild refused its picture by the memory budget rendered nothing.
  if (regenRefused_) gRenderSpent -= admitted;
  FlxSprite::draw();
}

void FlxText::calcFrame(bool runOnCpu) {
  if (!textField) return;
  if (FlxG::renderTile && !runOnCpu) return;
  regenGraphic();
  FlxSprite::calcFrame(runOnCpu);
}

void FlxText::drawFrame(bool force) {
  _regen = _regen || force;
  FlxSprite::drawFrame(_regen);
}

double FlxText::get_width() const {
  // Sizes are those of the current text: reading one rebuilds first.
  const_cast<FlxText*>(this)->regenGraphic();
  return FlxSprite::get_width();
}

double FlxText::get_height() const {
  const_cast<FlxText*>(this)->regenGraphic();
  return FlxSprite::get_height();
}

void FlxText::updateHitbox() {
  regenGraphic();
  FlxSprite::updateHitbox();
}

Ref<FlxFramesCollection> FlxText::set_frames(Ref<FlxFramesCollection> value) {
  FlxSprite::set_frames(value);
  _regen = false;
  return value;
}

Ref<FlxGraphic> FlxText::set_graphic(Ref<FlxGraphic> value) {
  Ref<FlxGraphic> old = get_graphic();
  FlxSprite::set_graphic(value);
  if (FlxG::bitmap && old != value) FlxG::bitmap->removeIfNoUse(old);
  return value;
}

void FlxText::updateColorTransform() {
  // Only the opacity: the text's colour lives in its text format.
  colorTransform.alphaMultiplier = get_alpha() != 1 ? get_alpha() : 1;
  useColorTransform = get_alpha() != 1;
  dirty = true;
}

bool FlxText::stampOnAtlas(FlxAtlas* atlas) {
  regenGraphic();
  if (!atlas || !get_graphic() || !get_graphic()->get_bitmap()) return false;
  Ref<FlxNode> node = atlas->addNode(Dynamic(get_graphic()->get_bitmap()), get_graphic()->key);
  if (!node) return false;
  set_frames(node->getImageFrame());
  return true;
}

// ---- access by name

namespace {

uint32_t colorFrom(const Dynamic& v) {
  if (!v.isNumber()) throw ArgumentError("not a colour: " + v.toString());
  return static_cast<uint32_t>(static_cast<int64_t>(v.asNumber()));
}

std::optional<std::string> textOrNone(const Dynamic& v) {
  if (v.isNull()) return std::nullopt;
  if (!v.isString()) throw ArgumentError("not a text: " + v.toString());
  return v.asString();
}

std::optional<std::string> textArg(Args a, size_t i) { return i < a.size() ? textOrNone(a[i]) : std::nullopt; }

uint32_t colorArg(Args a, size_t i, uint32_t def) {
  return i < a.size() && !a[i].isNull() ? colorFrom(a[i]) : def;
}

}  // namespace

BT_REFLECT(FlxText, "engine.text.FlxText") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    return make<FlxText>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), argOr(a, 2, 0.0), textArg(a, 3), argOr(a, 4, 8),
                         argOr(a, 5, true));
  });
  c.staticProperty("VERTICAL_GUTTER", [] { return FlxText::VERTICAL_GUTTER; });
  c.property(
      "text", [](FlxText& t) { return t.text_; },
      [](FlxText& t, const Dynamic& v) { t.set_text(textOrNone(v).value_or(std::string())); });
  c.property("borderStyle", &FlxText::get_borderStyle, &FlxText::set_borderStyle, &FlxText::borderStyle_);
  c.property(
      "borderColor", [](FlxText& t) { return static_cast<int32_t>(t.borderColor_); },
      [](FlxText& t, const Dynamic& v) { t.set_borderColor(colorFrom(v)); });
  c.property("borderSize", &FlxText::get_borderSize, &FlxText::set_borderSize, &FlxText::borderSize_);
  c.property("borderQuality", &FlxText::get_borderQuality, &FlxText::set_borderQuality, &FlxText::borderQuality_);
  c.field("textField", &FlxText::textField);
  c.field("shadowOffset", &FlxText::shadowOffset);
  c.field("_defaultFormat", &FlxText::_defaultFormat);
  c.field("_formatAdjusted", &FlxText::_formatAdjusted);
  c.field("_formatRanges", &FlxText::_formatRanges);
  c.field("_font", &FlxText::_font);
  c.field("_regen", &FlxText::_regen);
  c.field("_borderPixels", &FlxText::_borderPixels);
  c.field("_hasBorderAlpha", &FlxText::_hasBorderAlpha);
  c.property("size", &FlxText::get_size, &FlxText::set_size);
  c.property(
      "font", [](FlxText& t) { return t.get_font(); },
      [](FlxText& t, const Dynamic& v) { t.set_font(textOrNone(v)); });
  c.property(
      "systemFont", [](FlxText& t) { return t.get_systemFont(); },
      [](FlxText& t, const Dynamic& v) { t.set_systemFont(textOrNone(v)); });
  c.property("embedded", &FlxText::get_embedded);
  c.property("bold", &FlxText::get_bold, &FlxText::set_bold);
  c.property("italic", &FlxText::get_italic, &FlxText::set_italic);
  c.property("wordWrap", &FlxText::get_wordWrap, &FlxText::set_wordWrap);
  c.property(
      "alignment", [](FlxText& t) { return t.get_alignment(); },
      [](FlxText& t, const Dynamic& v) { t.set_alignment(textOrNone(v)); });
  c.property("fieldWidth", &FlxText::get_fieldWidth, &FlxText::set_fieldWidth);
  c.property("autoSize", &FlxText::get_autoSize, &FlxText::set_autoSize);
  c.property(
      "color", [](FlxText& t) { return static_cast<int32_t>(t.get_color()); },
      [](FlxText& t, const Dynamic& v) { t.set_color(colorFrom(v)); });

  c.method("setFormat", [](FlxText& t, Args a) -> Dynamic {
    return Dynamic(Ref<FlxText>(t.setFormat(textArg(a, 0), argOr(a, 1, 8), colorArg(a, 2, 0xFFFFFFFFu),
                                            textArg(a, 3), argOr(a, 4, FlxTextBorderStyle::NONE),
                                            colorArg(a, 5, 0), argOr(a, 6, true))));
  });
  c.method("setBorderStyle", &FlxText::setBorderStyle, defaults(FlxTextBorderStyle::NONE, 0u, 1.0, 1.0));
  c.method("addFormat", &FlxText::addFormat, defaults(-1, -1));
  c.method("removeFormat", &FlxText::removeFormat);
  c.method("clearFormats", &FlxText::clearFormats);
  c.method("applyMarkup", [](FlxText& t, Args a) -> Dynamic {
    const std::string input = textArg(a, 0).value_or(std::string());
    return Dynamic(
        Ref<FlxText>(t.applyMarkup(input, argOr(a, 1, std::vector<Ref<FlxTextFormatMarkerPair>>()))));
  });
  c.method("regenGraphic", &FlxText::regenGraphic);
  c.method("updateDefaultFormat", &FlxText::updateDefaultFormat);
  c.method("dtfCopy", &FlxText::dtfCopy);
  c.method("stampOnAtlas", &FlxText::stampOnAtlas);
}
