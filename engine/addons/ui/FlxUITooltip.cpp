/*
 * Builds and lays out a single tooltip box. refresh creates the parts that are missing and adds
 * them in drawing order; show then starts from the origin, applies the style, measures the texts,
 * paints a background that fits, sets the arrow against it and last moves the whole group against
 * its target. Background and outline bitmaps come from the shared graphic cache: a key is
 * computed, pixels are painted only when the cache lacks that key, and the sprite loads by key.
 * The arrow's anchor is derived from the box's anchor and the style's border, so a new style has
 * to be set before the anchor, not after it.
 */
#include "engine/addons/ui/FlxUITooltip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/text/FlxText.h"
#include "platform/BitmapData.h"
#include "platform/TextField.h"
#include "runtime/Reflect.h"

namespace {

// Truncated toward zero; what is no number (NaN, infinite) counts as 0.
double whole(double v) { return std::isfinite(v) ? std::trunc(v) : 0; }

// A painted side: truncated and kept within 1 .. MAX_SIDE.
int32_t side(double v) {
  // Written as a negation so that NaN, which fails every comparison, gives 1 as well. The minimum
  // below is taken before the cast, so a side of 1e12 becomes 2048 instead of overflowing the
  // integer.
  if (!(v >= 1)) return 1;
  return static_cast<int32_t>(std::min<double>(std::trunc(v), FlxUITooltip::MAX_SIDE));
}

// A padding or border read from a style: unset and negative count as 0.
int32_t amount(const std::optional<int32_t>& v) {
  // With the limit of 256, -3 gives 0, 12 stays 12 and 300 gives 256.
  return v ? std::clamp(*v, 0, FlxUITooltip::MAX_MARGIN) : 0;
}

// An unset word matches nothing, so an anchor without a side or flush counts as neither outside
// nor inside in getArrowAnchor.
bool is(const std::optional<std::string>& word, const std::string& what) { return word && *word == what; }

// An unset colour reads the same as 0 here, which suits the background key because refreshBkg also
// paints an unset colour as 0.
std::string hex8(std::optional<uint32_t> color) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", color.value_or(0));
  return buf;
}

std::string decimal(const std::optional<int32_t>& v) { return v ? std::to_string(*v) : "null"; }
// The bits are read as a signed number, so opaque white, 0xFFFFFFFF, gives "-1". Unset stays apart
// from 0 as "null".
std::string signedColor(const std::optional<uint32_t>& v) {
  return v ? std::to_string(static_cast<int32_t>(*v)) : "null";
}

// Both axis parts are read without further tests once an anchor has passed here.
bool usable(const Ref<Anchor>& a) { return a && a->x && a->y; }

}  // namespace

// A new anchor on each call: anchors are flipped in place by the manager, and a shared default
// would carry one box's flip into the next.
Ref<Anchor> FlxUITooltip::defaultAnchor() { return make<Anchor>(0, 0, Anchor::LEFT, Anchor::TOP, Anchor::RIGHT, Anchor::TOP); }

FlxUITooltip::FlxUITooltip(int32_t width, int32_t height, Ref<Anchor> anchor, Ref<TooltipStyle> style)
    : FlxUIGroup(0, 0) {
  if (!anchor) anchor = defaultAnchor();
  // The style is completed before refresh, because refresh takes the text formats, the border size
  // and the arrow sheet from it.
  style = styleFix(std::move(style));
  refresh(width, height, std::string(), std::string(), std::move(anchor), std::move(style));
  // With a scroll factor of 0 the box keeps its screen position while the camera scrolls.
  setScrollFactor(0, 0);
}

Ref<FlxGraphic> FlxUITooltip::arrowSheet() {
  // Needs style_ to be set. The default sheet is written into the style itself, so whoever shares
  // that style object sees it too.
  if (style_->arrow.empty()) style_->arrow = FlxGraphicSource(FlxUIAssets::IMG_TOOLTIP_ARROW);
  Ref<FlxGraphic> sheet = style_->arrow.resolve();
  // Frames are squares as high as the sheet, so a sheet narrower than it is high holds none and
  // the default one is used. A sheet of 64 by 16 gives four frames of 16 by 16.
  if (!sheet || !sheet->get_bitmap() || sheet->get_bitmap()->height() <= 0 || sheet->get_bitmap()->width() < sheet->get_bitmap()->height())
    sheet = FlxGraphicSource(FlxUIAssets::IMG_TOOLTIP_ARROW).resolve();
  return sheet;
}

void FlxUITooltip::refresh(int32_t width, int32_t height, const std::optional<std::string>& titleText,
                           const std::optional<std::string>& bodyText, Ref<Anchor> a, Ref<TooltipStyle> s) {
  if (!group) return;  // destroyed
  if (!s) s = styleFix(nullptr);
  // Noted before anything is created: further down these tell which parts are new, so that a
  // second refresh neither adds a part to the group twice nor registers the arrow's animations
  // again.
  const bool hadBkg = !!_bkg, hadTitle = !!_titleText, hadArrow = !!_arrow, hadBody = !!_bodyText;
  if (!_bkg) _bkg = make<FlxSprite>(0, 0);
  if (!_arrow) _arrow = make<FlxSprite>(0, 0);
  // Format and border are applied here only to a text that is new; for existing texts show applies
  // those of the current style.
  auto makeText = [&](Ref<FlxUIText>& text, const Ref<FontDef>& format, const Ref<BorderDef>& border) {
    if (text) return;
    text = make<FlxUIText>(0, 0, width);
    if (format) format->apply(nullptr, text.get());
    if (border) border->apply(text.get());
  };
  makeText(_titleText, s->titleFormat, s->titleBorder);
  makeText(_bodyText, s->bodyFormat, s->bodyBorder);
  _titleText->set_text(titleText.value_or(""));
  _bodyText->set_text(bodyText.value_or(""));

  style_ = s;  // the sheet is the new style's
  // The arrow is tinted with the background colour so that it looks like a part of the box.
  _arrow->set_color(s->background.value_or(0));
  if (Ref<FlxGraphic> sheet = arrowSheet()) {
    const int32_t h = sheet->get_bitmap()->height();
    _arrow->loadGraphic(sheet, true, h, h);
  }
  // One still frame per direction, in the order the sheet holds them. The names are those
  // getArrowAnchor plays and makeArrowBkg puts into its key.
  if (!hadArrow) {
    _arrow->animation->add("right", std::vector<int32_t>{0}, 0, false);
    _arrow->animation->add("down", std::vector<int32_t>{1}, 0, false);
    _arrow->animation->add("left", std::vector<int32_t>{2}, 0, false);
    _arrow->animation->add("up", std::vector<int32_t>{3}, 0, false);
  }
  refreshBkg(width, height, s);
  // The outline is added first and thus drawn behind the rest: the background covers the part of
  // it that reaches into the box, and the arrow covers its middle.
  if (!hadArrow && s->borderSize && *s->borderSize > 0) {
    _arrowBkg = make<FlxSprite>(0, 0);
    add(_arrowBkg);
  }
  anchor_ = usable(a) ? a : defaultAnchor();
  // The order matters: getArrowAnchor picks the arrow's direction, and makeArrowBkg reads that
  // direction to choose the outline.
  _anchorArrow = getArrowAnchor(anchor_, _anchorArrow);
  if (_arrowBkg) makeArrowBkg(_arrowBkg);
  if (!hadBkg) add(_bkg);
  if (!hadArrow) add(_arrow);
  if (!hadTitle) add(_titleText);
  if (!hadBody) add(_bodyText);
}

std::string FlxUITooltip::getStyleKey(int32_t width, int32_t height, const TooltipStyle* s) {
  // A null style is treated as one with nothing set. A box of 100 by 50 with background 0xFFFFFFCC
  // and a border of 1 in 0xFF000000 gives "100,50,0xFFFFFFCC,1,0xFF000000"; an unset border size
  // gives "null" in its place.
  const TooltipStyle none;
  if (!s) s = &none;
  return std::to_string(width) + "," + std::to_string(height) + ",0x" + hex8(s->background) + "," +
         decimal(s->borderSize) + ",0x" + hex8(s->borderColor);
}

void FlxUITooltip::refreshBkg(int32_t width, int32_t height, const Ref<TooltipStyle>& s) {
  const TooltipStyle none;
  const TooltipStyle& st = s ? *s : none;
  // Bounded before the key is made, so that the key names the size that is really painted: widths
  // of 5000 and 3000 both end as 2048 and share one bitmap.
  width = side(width);
  height = side(height);
  const std::string key = getStyleKey(width, height, &st);
  if (!FlxG::bitmap->checkCache(key)) {
    const uint32_t background = st.background.value_or(0);
    // With a border the whole bitmap starts in the border colour and the inside is painted over
    // it; without one it is the background colour at once.
    auto pixels = make<platform::BitmapData>(width, height, false,
                                             st.borderSize && *st.borderSize > 0 ? st.borderColor.value_or(0)
                                                                                 : background);
    if (st.borderSize && *st.borderSize > 0) {
      const int32_t b = amount(st.borderSize);
      // At 100 by 50 with a border of 2 the inside is 96 by 46, starting at (2, 2). When the
      // borders meet, as with a width of 10 and a border of 5, there is no inside and the bitmap
      // stays all border.
      if (width > 2 * b && height > 2 * b)
        pixels->fillRect(platform::Rectangle(b, b, width - 2 * b, height - 2 * b), background);
    }
    FlxG::bitmap->add(pixels, true, &key);
  }
  _bkg->loadGraphic(FlxG::bitmap->get(key));
}

Ref<FlxSprite> FlxUITooltip::makeArrowBkg(Ref<FlxSprite> sprite) {
  if (!sprite) sprite = make<FlxSprite>(0, 0);
  if (!style_) style_ = styleFix(nullptr);  // cleared by name
  std::optional<std::string> direction;
  // The direction is the name of the animation the arrow is playing, so getArrowAnchor has to run
  // before this when the anchor has changed.
  if (_arrow && _arrow->animation) direction = _arrow->animation->get_name();
  std::string key = "arrowBkg:" + signedColor(style_->background) + "," + decimal(style_->borderSize) + "," +
                    signedColor(style_->borderColor) + "," + direction.value_or("null");
  // The arrow sheet shapes the outline too: a sheet other than the default
  // one gets outlines of its own.
  const std::string sheetKey = _arrow && _arrow->get_graphic() ? _arrow->get_graphic()->key : std::string();
  if (!sheetKey.empty() && sheetKey != FlxUIAssets::IMG_TOOLTIP_ARROW) key += "," + sheetKey;
  if (!FlxG::bitmap->checkCache(key)) {
    // An arrow of 16 by 16 with a border of 2 gets an outline bitmap of 20 by 20. The arrow itself
    // belongs at (2, 2) in it, which is why show puts the outline one border width up and left of
    // the arrow.
    const int32_t b = amount(style_->borderSize);
    const double aw = _arrow ? _arrow->get_width() : 0, ah = _arrow ? _arrow->get_height() : 0;
    // The arrow stamped up to 2b pixels from the corner: the arrow's size
    // and one border width on each side.
    auto pixels = make<platform::BitmapData>(side(aw + 2 * b), side(ah + 2 * b), true, 0x00000000);
    Ref<FlxGraphic> g = FlxG::bitmap->add(pixels, false, &key);
    // Loaded before the stamping, because stamp draws into the sprite's own graphic, and that
    // graphic is the one just cached under the key.
    sprite->loadGraphic(g);
    if (_arrow && _arrow->get_graphic()) {
      // The arrow is lent the border colour for the stamps and gets its own tint back afterwards;
      // otherwise the visible arrow would keep the border colour.
      const uint32_t tint = _arrow->get_color();
      _arrow->set_color(style_->borderColor.value_or(0));
      const int32_t s = b;
      // Eight copies around the middle position. The middle one is left out since the arrow is
      // drawn over it. With a border of 2 the offsets are 0, 2 and 4.
      for (auto [ox, oy] : {std::pair{0, 0}, {s, 0}, {2 * s, 0}, {0, s}, {2 * s, s}, {0, 2 * s}, {s, 2 * s},
                            {2 * s, 2 * s}})
        sprite->stamp(_arrow.get(), ox, oy);
      _arrow->set_color(tint);
    }
  }
  // Reached for a cached outline and for a new one alike, so in both cases the sprite ends up
  // showing the cache's graphic.
  sprite->loadGraphic(FlxG::bitmap->get(key));
  return sprite;
}

Ref<Anchor> FlxUITooltip::getArrowAnchor(const Ref<Anchor>& a, Ref<Anchor> b) {
  // An anchor that cannot be read leaves the arrow's direction and its former anchor as they were.
  if (!usable(a)) return b ? b : a;
  const double bs = style_ ? amount(style_->borderSize) : 0;
  // Outside means that the box stands beside the target on that axis: its right edge on the
  // target's left edge, or the reverse. Inside, below, means that the same edges are aligned. The
  // default anchor is outside on x and inside on y.
  const bool outsideX = (is(a->x->side, Anchor::LEFT) && is(a->x->flush, Anchor::RIGHT)) ||
                        (is(a->x->side, Anchor::RIGHT) && is(a->x->flush, Anchor::LEFT));
  const bool outsideY = (is(a->y->side, Anchor::TOP) && is(a->y->flush, Anchor::BOTTOM)) ||
                        (is(a->y->side, Anchor::BOTTOM) && is(a->y->flush, Anchor::TOP));
  const bool insideX = a->x->side && a->x->side == a->x->flush && (is(a->x->side, Anchor::LEFT) || is(a->x->side, Anchor::RIGHT));
  const bool insideY = a->y->side && a->y->side == a->y->flush && (is(a->y->side, Anchor::TOP) || is(a->y->side, Anchor::BOTTOM));
  auto play = [this](const char* name) {
    if (_arrow && _arrow->animation) _arrow->animation->play(std::string(name));
  };
  // A box outside on both axes stands diagonally off the target's corner. No arrow direction fits
  // that, so neither the animation nor the anchor handed in is changed.
  if (!(outsideX && outsideY)) {
    if (outsideX) {
      // The arrow is anchored to the box on the side facing the target, hence the flip. The border
      // width then pulls it back over the box's border, so that no border line runs between arrow
      // and box: with a border of 2 an offset of 0 becomes -2 on the right side and 2 on the left.
      b = a->getFlipped(true, false, b);
      if (is(b->x->flush, Anchor::LEFT)) {
        b->x->offset -= bs;
        play("right");
      } else if (is(b->x->flush, Anchor::RIGHT)) {
        b->x->offset += bs;
        play("left");
      }
    }
    if (outsideY) {
      b = a->getFlipped(false, true, b);
      if (is(b->y->flush, Anchor::TOP)) {
        b->y->offset -= bs;
        play("down");
      } else if (is(b->y->flush, Anchor::BOTTOM)) {
        b->y->offset += bs;
        play("up");
      }
    }
  }
  // On an aligned axis the arrow moves inward by the border width, so it starts beside the border
  // and not on it: with tops aligned and a border of 2, y grows by 2. The test of b is needed
  // because no anchor exists yet when neither axis was outside and none was handed in.
  if (!(insideX && insideY) && usable(b)) {
    if (insideX) b->x->offset += is(b->x->flush, Anchor::LEFT) ? bs : is(b->x->flush, Anchor::RIGHT) ? -bs : 0;
    if (insideY) b->y->offset += is(b->y->flush, Anchor::TOP) ? bs : is(b->y->flush, Anchor::BOTTOM) ? -bs : 0;
  }
  return b ? b : a;
}

Ref<Anchor> FlxUITooltip::set_anchor(Ref<Anchor> a) {
  // The result may differ from the argument, since an unusable anchor is replaced by the default.
  // Nothing moves here; the new anchor takes effect at the next show. The outline is renewed
  // because its picture depends on the arrow's direction.
  anchor_ = usable(a) ? std::move(a) : defaultAnchor();
  _anchorArrow = getArrowAnchor(anchor_, _anchorArrow);
  if (_arrowBkg) makeArrowBkg(_arrowBkg);
  return anchor_;
}

void FlxUITooltip::show(FlxObject* target, const std::optional<std::string>& titleText,
                        const std::optional<std::string>& bodyText, bool autoSizeVertical, bool autoSizeHorizontal,
                        bool showArrow) {
  if (!group || !_bkg || !_arrow || !_titleText || !_bodyText) return;  // destroyed
  if (!style_) style_ = styleFix(nullptr);
  Ref<FlxUITooltip> keep(this);  // a text setter may reach code that drops the last reference
  set_visible(true);
  set_active(true);
  // The layout below works in coordinates local to the box, so everything starts at 0. The group
  // goes first, because moving it also shifts its members.
  setPosition(0, 0);
  _bkg->setPosition(0, 0);
  _arrow->setPosition(0, 0);
  if (_arrowBkg) _arrowBkg->setPosition(0, 0);
  // Made before the layout, since the outline's height sets the least height of the box further
  // down.
  _arrowBkg = makeArrowBkg(_arrowBkg);
  _arrow->set_color(style_->background.value_or(0));
  _arrowBkg->set_visible(showArrow);
  _arrow->set_visible(showArrow);

  auto wrap = [](FlxUIText& text, const std::optional<int32_t>& w) {
    // An unset width, or one of 0 or less, leaves the text's present width alone.
    if (!w || *w <= 0 || !text.textField) return;
    const int32_t width = std::min(*w, MAX_SIDE);
    text.textField->setWidth(width);
    text.set_width(width);
  };
  // Widths, formats and borders go in before the strings, because the sizes measured below depend
  // on them.
  wrap(*_titleText, style_->titleWidth);
  wrap(*_bodyText, style_->bodyWidth);
  if (style_->titleFormat) style_->titleFormat->apply(nullptr, _titleText.get());
  if (style_->bodyFormat) style_->bodyFormat->apply(nullptr, _bodyText.get());
  if (style_->titleBorder) style_->titleBorder->apply(_titleText.get());
  if (style_->bodyBorder) style_->bodyBorder->apply(_bodyText.get());
  const std::string t = titleText.value_or(""), bd = bodyText.value_or("");
  _titleText->set_text(t);
  _bodyText->set_text(bd);
  _titleText->update(0);
  _bodyText->update(0);

  // The 4 is space kept below the title. A field 14.6 high gives 18.
  const double titleHeight = whole((_titleText->textField ? _titleText->textField->height() : 0) + 4);
  if (style_->titleOffset) {
    _titleText->set_x(whole(style_->titleOffset->get_x()));
    _titleText->set_y(whole(style_->titleOffset->get_y()));
  }
  if (style_->bodyOffset) {
    _bodyText->set_x(whole(style_->bodyOffset->get_x()));
    // The body is stacked under the title: with a title height of 18, the title at 0 and a body
    // offset of 2 it starts at 20.
    _bodyText->set_y(whole(titleHeight + _titleText->get_y() + style_->bodyOffset->get_y()));
  }
  const int32_t left = amount(style_->leftPadding), right = amount(style_->rightPadding);
  const int32_t top = amount(style_->topPadding), bottom = amount(style_->bottomPadding);
  double W, H;
  if (autoSizeHorizontal) {
    // Measured from the box's left edge without padding, and an empty text takes no room. A title
    // ending at 80 and a body ending at 120 give 120; paddings of 5 on each side then paint 130.
    const double tw = t.empty() ? 0 : _titleText->get_x() + _titleText->get_width();
    const double bw = bd.empty() ? 0 : _bodyText->get_x() + _bodyText->get_width();
    W = whole(std::max(tw, bw));
  } else {
    // The background keeps its size: the paddings it holds are taken off
    // before they are added again.
    W = std::max(0.0, whole(_bkg->get_width()) - left - right);
  }
  if (autoSizeVertical) {
    const double th = t.empty() ? 0 : _titleText->get_y() + titleHeight;
    const double bh = bd.empty() ? 0 : _bodyText->get_y() + _bodyText->get_height();
    const double h = whole(std::max(th, bh));
    // The box is at least as high as the arrow's outline: 12 pixels of text beside an outline of
    // 20 give 20.
    H = whole(std::max(h, _arrowBkg->get_height()));
  } else {
    H = std::max(0.0, whole(_bkg->get_height()) - top - bottom);
  }
  // Unset paddings are written back as 0, so this changes the style object itself.
  if (!style_->leftPadding) style_->leftPadding = 0;
  if (!style_->rightPadding) style_->rightPadding = 0;
  if (!style_->topPadding) style_->topPadding = 0;
  if (!style_->bottomPadding) style_->bottomPadding = 0;
  const double fullH = H + top + bottom;
  refreshBkg(side(W + left + right), side(fullH), style_);

  if (usable(_anchorArrow) && usable(anchor_)) {
    // For this one placement the arrow's offsets are combined with those of the box, then put
    // back, so that repeated shows do not add them up. An arrow offset of -2 with a box offset of
    // 10 is -12 on x during the call and -2 again after it.
    const double ox = whole(_anchorArrow->x->offset), oy = whole(_anchorArrow->y->offset);
    _anchorArrow->x->offset = whole(_anchorArrow->x->offset - anchor_->x->offset);
    _anchorArrow->y->offset = whole(anchor_->y->offset + _anchorArrow->y->offset);
    _anchorArrow->anchorThing(_arrow.get(), _bkg.get());
    _anchorArrow->x->offset = ox;
    _anchorArrow->y->offset = oy;
  }
  // An arrow whose outline (one border width around it) lies left of or
  // above the background moves the rest by that overhang: the box starts
  // where the outline does, so it is measured and placed as it is drawn.
  const double bs = amount(style_->borderSize);
  FlxSprite* const content[] = {_bkg.get(), _titleText.get(), _bodyText.get()};
  if (_arrow->get_x() - bs < 0) {
    // An arrow at -14 with a border of 2 overhangs by 16: background and texts move right by 16
    // and the arrow goes to 2, so its outline begins at 0.
    const double d = whole(std::fabs(_arrow->get_x() - bs));
    for (FlxSprite* s : content) s->set_x(s->get_x() + d);
    _arrow->set_x(bs);
  }
  if (_arrow->get_y() - bs < 0) {
    const double d = whole(std::fabs(_arrow->get_y() - bs));
    for (FlxSprite* s : content) s->set_y(s->get_y() + d);
    _arrow->set_y(bs);
  }
  _arrowBkg->setPosition(_arrow->get_x() - bs, _arrow->get_y() - bs);
  // A title on its own is centred in the height between the paddings: with 40 pixels and a title
  // height of 18 it moves down by 11.
  if (!t.empty() && bd.empty()) _titleText->set_y(_titleText->get_y() + whole((fullH - top - bottom - titleHeight) * 0.5));
  // Padding is added to the texts only now: the measuring above counted without it, and the
  // centring just done works in the space inside it.
  _titleText->set_x(_titleText->get_x() + left);
  _bodyText->set_x(_bodyText->get_x() + left);
  _titleText->set_y(_titleText->get_y() + top);
  _bodyText->set_y(_bodyText->get_y() + top);
  // An empty text takes the background's place and width, so it does not reach past the box on
  // either side.
  if (t.empty()) {
    _titleText->setPosition(_bkg->get_x(), _bkg->get_y());
    _titleText->set_width(_bkg->get_width());
  }
  if (bd.empty()) {
    _bodyText->setPosition(_bkg->get_x(), _bkg->get_y());
    _bodyText->set_width(_bkg->get_width());
  }
  // The target comes in only when the parts are in place, because the box is aligned by its own
  // edges; the parts move along with the group.
  if (usable(anchor_)) anchor_->anchorThing(this, target);
  // Anchoring against a target at a fraction would leave the box at a fraction too, so the box and
  // its parts are cut to whole pixels: 12.7 becomes 12.
  set_x(whole(get_x()));
  set_y(whole(get_y()));
  _arrowBkg->set_x(whole(_arrow->get_x() - bs));
  _arrowBkg->set_y(whole(_arrow->get_y() - bs));
  _titleText->set_x(whole(_titleText->get_x()));
  _bodyText->set_x(whole(_bodyText->get_x()));
  _bkg->set_x(whole(_bkg->get_x()));
  _bkg->set_y(whole(_bkg->get_y()));
  _arrowBkg->set_x(whole(_arrowBkg->get_x()));
  _arrowBkg->set_y(whole(_arrowBkg->get_y()));
  _arrow->set_x(whole(_arrow->get_x()));
  _arrow->set_y(whole(_arrow->get_y()));
}

void FlxUITooltip::hide() {
  // The parts and their layout stay; show switches both flags on again and lays everything out
  // anew.
  set_visible(false);
  set_active(false);
}

double FlxUITooltip::get_height() const {
  bool any = false;
  double top = 0, foot = 0;
  forEachMember([&](FlxSprite* s) {
    // Catches the title and the body, whose text fields may be higher than the painted box.
    if (dynamic_cast<FlxText*>(s)) return;
    const double y0 = s->get_y(), y1 = s->get_y() + s->get_height();
    // The span from the highest top to the lowest foot: a background from 10 to 60 and an arrow
    // from 20 to 36 give 50. The first member starts the span, so a box far from 0 is not measured
    // from 0.
    top = any ? std::min(top, y0) : y0;
    foot = any ? std::max(foot, y1) : y1;
    any = true;
  });
  return any ? foot - top : 0;
}

BT_REFLECT(FlxUITooltip, "engine.addons.ui.FlxUITooltip") {
  c.scriptable();
  c.ctor<int32_t, int32_t, Ref<Anchor>, Ref<TooltipStyle>>();
  // Writing these by name goes through the setters, so an anchor set that way also renews the
  // arrow's anchor and outline.
  c.property("style", &FlxUITooltip::get_style, &FlxUITooltip::set_style, &FlxUITooltip::style_);
  c.property("anchor", &FlxUITooltip::get_anchor, &FlxUITooltip::set_anchor, &FlxUITooltip::anchor_);
  c.property("title", &FlxUITooltip::get_title, &FlxUITooltip::set_title, &FlxUITooltip::title_);
  c.property("body", &FlxUITooltip::get_body, &FlxUITooltip::set_body, &FlxUITooltip::body_);
  c.field("_bkg", &FlxUITooltip::_bkg);
  c.field("_titleText", &FlxUITooltip::_titleText);
  c.field("_bodyText", &FlxUITooltip::_bodyText);
  c.field("_arrow", &FlxUITooltip::_arrow);
  c.field("_arrowBkg", &FlxUITooltip::_arrowBkg);
  c.field("_anchorArrow", &FlxUITooltip::_anchorArrow);
  // The three defaults belong to the last parameters: both automatic sizes and the arrow are on
  // when left out.
  c.method("show", &FlxUITooltip::show, defaults(true, true, true));
  c.method("hide", &FlxUITooltip::hide);
  c.method("refresh", &FlxUITooltip::refresh);
  c.method("refreshBkg", &FlxUITooltip::refreshBkg);
  // Static in C++ but called on an object by name, hence the wrapper that takes a box and does not
  // use it.
  c.method("getStyleKey", +[](FlxUITooltip&, int32_t width, int32_t height, const TooltipStyle* style) {
    return FlxUITooltip::getStyleKey(width, height, style);
  });
  c.method("makeArrowBkg", &FlxUITooltip::makeArrowBkg);
  c.method("getArrowAnchor", &FlxUITooltip::getArrowAnchor);
  c.method("set_anchor", &FlxUITooltip::set_anchor);
  c.method("set_style", &FlxUITooltip::set_style);
  c.method("get_height", &FlxUITooltip::get_height);
  c.staticMethod("styleFix", &FlxUITooltip::styleFix);
  c.staticMethod("cloneStyle", &FlxUITooltip::cloneStyle);
  c.staticMethod("fillFontDefNulls", &FlxUITooltip::fillFontDefNulls);
  c.staticMethod("fillFormatNulls", &FlxUITooltip::fillFormatNulls);
}
