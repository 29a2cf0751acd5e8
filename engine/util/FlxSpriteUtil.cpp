/*
 * Draws vector shapes into sprites' pixels and offers helpers that wrap, clamp, space, mask,
 * flicker and fade game objects. Every shape goes through one shared canvas: it is cleared, given
 * its line and fill, drawn on, then stamped onto the target sprite's bitmap, so one drawing must
 * be finished before the next begins. Line and draw styles are completed in place, so a caller's
 * own style shows the defaults that were applied. The script bindings turn records into such
 * styles for one call and copy those defaults back when it ends. Placement helpers work on
 * positions alone, and fades run as tweens that write the sprite's alpha.
 */
#include "engine/util/FlxSpriteUtil.h"

#include <algorithm>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/effects/FlxFlicker.h"
#include "engine/math/FlxMatrix.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/FlxAssets.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/NumTween.h"
#include "engine/util/FlxDirectionFlags.h"
#include "platform/BitmapData.h"
#include "platform/Sprite.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

Ref<platform::Sprite> FlxSpriteUtil::flashGfxSprite;
// Points into the graphics owned by `flashGfxSprite`, so it is valid only while that sprite lives;
// `initClass` sets both together.
platform::Graphics* FlxSpriteUtil::flashGfx = nullptr;

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// The alpha byte of an ARGB colour as 0 to 1: 0x80FF0000 gives 128 / 255, about 0.5. Graphics
// calls take this apart from the RGB part, hence the `& 0xFFFFFF` beside its uses.
double opacity(uint32_t color) { return double((color >> 24) & 0xFF) / 255; }

// The bitmap a drawing goes into: the sprite's pixels, when it has any.
platform::BitmapData* targetPixels(FlxSprite* sprite) {
  // A null sprite, one without a graphic and one whose bitmap was disposed all end up as null,
  // which callers treat as nothing to draw on.
  if (!sprite || !sprite->get_graphic()) return nullptr;
  platform::BitmapData* pixels = sprite->get_pixels().get();
  return pixels && !pixels->disposed() ? pixels : nullptr;
}
}  // namespace

void FlxSpriteUtil::initClass() {
  // Makes the canvas on first use and does nothing afterwards. The drawing steps call it
  // themselves, so no caller has to set anything up first.
  if (flashGfxSprite) return;
  flashGfxSprite = make<platform::Sprite>();
  flashGfx = &flashGfxSprite->graphics();
}

void FlxSpriteUtil::beginDraw(uint32_t fillColor, LineStyle* lineStyle) {
  initClass();
  // Whatever the last drawing left on the shared canvas must go, or it would be stamped onto this
  // sprite too.
  flashGfx->clear();
  if (lineStyle) setLineStyle(*lineStyle);
  // Only the exact value 0 means no fill. A colour such as 0x00FF0000 still begins a fill, with
  // opacity 0.
  if (fillColor != 0) flashGfx->beginFill(fillColor & 0xFFFFFF, opacity(fillColor));
}

// Closes the fill that `beginDraw` may have opened, then stamps the canvas. Code that draws on
// `flashGfx` directly has to keep to this order: begin, commands, end.
FlxSprite* FlxSpriteUtil::endDraw(FlxSprite* sprite, DrawStyle* drawStyle) {
  initClass();
  flashGfx->endFill();
  return updateSpriteGraphic(sprite, drawStyle);
}

// Stamps the canvas as it stands onto the sprite's pixels. The canvas is not cleared here, so
// further calls can put the same drawing on other sprites.
FlxSprite* FlxSpriteUtil::updateSpriteGraphic(FlxSprite* sprite, DrawStyle* drawStyle) {
  initClass();
  DrawStyle fresh;
  DrawStyle& style = drawStyle ? *drawStyle : fresh;
  // Completed before the sprite is checked, so the caller's style gets its default even when there
  // is no sprite to draw on.
  if (!style.smoothing) style.smoothing = false;
  if (!sprite) return nullptr;
  if (platform::BitmapData* pixels = targetPixels(sprite)) {
    pixels->draw(*flashGfxSprite, style.matrix ? &*style.matrix : nullptr,
                 style.colorTransform ? &*style.colorTransform : nullptr,
                 style.blendMode.value_or(platform::BlendMode::NORMAL), style.clipRect ? &*style.clipRect : nullptr,
                 *style.smoothing);
  }
  // Set even when there were no pixels to draw into.
  sprite->dirty = true;
  return sprite;
}

// Fills in a missing thickness, pixel hinting and miter limit in the caller's style. The fallbacks
// for colour, scale mode, caps and joints are used for this call only and are not stored.
void FlxSpriteUtil::setLineStyle(LineStyle& lineStyle) {
  initClass();
  // Black is reached by shapes that pass their style on unchanged, such as `drawRect`; `drawLine`
  // and `drawCurve` have already had white filled in by `getDefaultLineStyle`.
  const uint32_t color = lineStyle.color.value_or(kBlack);
  if (!lineStyle.thickness) lineStyle.thickness = 1;
  if (!lineStyle.pixelHinting) lineStyle.pixelHinting = false;
  if (!lineStyle.miterLimit) lineStyle.miterLimit = 3;
  flashGfx->lineStyle(*lineStyle.thickness, color & 0xFFFFFF, opacity(color), *lineStyle.pixelHinting,
                      lineStyle.scaleMode.value_or(platform::LineScaleMode::NORMAL),
                      lineStyle.capsStyle.value_or(platform::CapsStyle::ROUND),
                      lineStyle.jointStyle.value_or(platform::JointStyle::ROUND), *lineStyle.miterLimit);
}

// Gives the outline used when a line must be visible: thickness 1, opaque white. A style passed in
// is completed in place and a copy of it returned; for null a new style is returned.
LineStyle FlxSpriteUtil::getDefaultLineStyle(LineStyle* lineStyle) {
  if (!lineStyle) {
    LineStyle fresh;
    fresh.thickness = 1;
    fresh.color = kWhite;
    return fresh;
  }
  if (!lineStyle->thickness) lineStyle->thickness = 1;
  if (!lineStyle->color) lineStyle->color = kWhite;
  return *lineStyle;
}

// The frame shared by the shapes below. `commands` runs before this returns, so the lambdas can
// capture their caller's arguments by reference. A null line style sets no outline.
template <class Commands>
FlxSprite* FlxSpriteUtil::drawShape(FlxSprite* sprite, uint32_t fillColor, LineStyle* lineStyle,
                                    DrawStyle* drawStyle, Commands&& commands) {
  beginDraw(fillColor, lineStyle);
  commands(*flashGfx);
  return endDraw(sprite, drawStyle);
}

FlxSprite* FlxSpriteUtil::drawLine(FlxSprite* sprite, double startX, double startY, double endX, double endY,
                                   LineStyle* lineStyle, DrawStyle* drawStyle) {
  LineStyle completed = getDefaultLineStyle(lineStyle);
  // Draws with the caller's own style rather than the copy, so that the defaults `setLineStyle`
  // adds later reach the caller as well. The copy serves only when no style was given.
  LineStyle& style = lineStyle ? *lineStyle : completed;
  // The 0 is the fill colour: a line encloses nothing to fill.
  return drawShape(sprite, 0, &style, drawStyle, [&](platform::Graphics& g) {
    g.moveTo(startX, startY);
    g.lineTo(endX, endY);
  });
}

FlxSprite* FlxSpriteUtil::drawCurve(FlxSprite* sprite, double startX, double startY, double controlX,
                                    double controlY, double endX, double endY, uint32_t fillColor,
                                    LineStyle* lineStyle, DrawStyle* drawStyle) {
  LineStyle completed = getDefaultLineStyle(lineStyle);
  // As in `drawLine`, a missing style becomes a white outline, so a curve shows even with a fill
  // colour of 0.
  LineStyle& style = lineStyle ? *lineStyle : completed;
  return drawShape(sprite, fillColor, &style, drawStyle, [&](platform::Graphics& g) {
    g.moveTo(startX, startY);
    g.curveTo(controlX, controlY, endX, endY);
  });
}

FlxSprite* FlxSpriteUtil::drawRect(FlxSprite* sprite, double x, double y, double width, double height,
                                   uint32_t fillColor, LineStyle* lineStyle, DrawStyle* drawStyle) {
  return drawShape(sprite, fillColor, lineStyle, drawStyle,
                   [&](platform::Graphics& g) { g.drawRect(x, y, width, height); });
}

FlxSprite* FlxSpriteUtil::drawRoundRect(FlxSprite* sprite, double x, double y, double width, double height,
                                        double ellipseWidth, double ellipseHeight, uint32_t fillColor,
                                        LineStyle* lineStyle, DrawStyle* drawStyle) {
  return drawShape(sprite, fillColor, lineStyle, drawStyle, [&](platform::Graphics& g) {
    g.drawRoundRect(x, y, width, height, ellipseWidth, ellipseHeight);
  });
}

FlxSprite* FlxSpriteUtil::drawRoundRectComplex(FlxSprite* sprite, double x, double y, double width, double height,
                                               double topLeftRadius, double topRightRadius,
                                               double bottomLeftRadius, double bottomRightRadius,
                                               uint32_t fillColor, LineStyle* lineStyle, DrawStyle* drawStyle) {
  return drawShape(sprite, fillColor, lineStyle, drawStyle, [&](platform::Graphics& g) {
    g.drawRoundRectComplex(x, y, width, height, topLeftRadius, topRightRadius, bottomLeftRadius,
                           bottomRightRadius);
  });
}

FlxSprite* FlxSpriteUtil::drawCircle(FlxSprite* sprite, double x, double y, double radius, uint32_t fillColor,
                                     LineStyle* lineStyle, DrawStyle* drawStyle) {
  // For each axis, -1 stands for the middle of the graphic, so a circle cannot be centred on the
  // coordinate -1 itself. The midpoint is in world space and drawing is local to the sprite, hence
  // the subtraction: a sprite at x 100 with its midpoint at 116 gives 16.
  if (sprite && (x == -1 || y == -1)) {
    Ref<FlxPoint> mid = sprite->getGraphicMidpoint();
    if (x == -1) x = mid->get_x() - sprite->get_x();
    if (y == -1) y = mid->get_y() - sprite->get_y();
    // The point is pooled and goes back once both axes have been read.
    mid->put();
  }
  // A radius below 1 means the largest circle that fits the frame: 32 by 20 gives 10. This catches
  // 0.5 as well as the -1 default. Dividing by 2.0 keeps the half of an odd side, 15 giving 7.5.
  if (sprite && radius < 1) radius = std::min(sprite->frameWidth, sprite->frameHeight) / 2.0;
  return drawShape(sprite, fillColor, lineStyle, drawStyle,
                   [&](platform::Graphics& g) { g.drawCircle(x, y, radius); });
}

FlxSprite* FlxSpriteUtil::drawEllipse(FlxSprite* sprite, double x, double y, double width, double height,
                                      uint32_t fillColor, LineStyle* lineStyle, DrawStyle* drawStyle) {
  return drawShape(sprite, fillColor, lineStyle, drawStyle,
                   [&](platform::Graphics& g) { g.drawEllipse(x, y, width, height); });
}

// `x` and `y` are the top left of the box around the triangle, and `height` is also the length of
// its base.
FlxSprite* FlxSpriteUtil::drawTriangle(FlxSprite* sprite, double x, double y, double height, uint32_t fillColor,
                                       LineStyle* lineStyle, DrawStyle* drawStyle) {
  return drawShape(sprite, fillColor, lineStyle, drawStyle, [&](platform::Graphics& g) {
    // With x 10, y 0 and height 20 the pen goes from the tip (20, 0) to (30, 20), then (10, 20),
    // and back to the tip so that the outline is closed.
    g.moveTo(x + height / 2, y);
    g.lineTo(x + height, y + height);
    g.lineTo(x, y + height);
    g.lineTo(x + height / 2, y);
  });
}

FlxSprite* FlxSpriteUtil::drawPolygon(FlxSprite* sprite, const std::vector<Ref<FlxPoint>>& vertices,
                                      uint32_t fillColor, LineStyle* lineStyle, DrawStyle* drawStyle) {
  return drawShape(sprite, fillColor, lineStyle, drawStyle, [&](platform::Graphics& g) {
    // Tracks the first point that is present, not index 0: after leading nulls the pen still has
    // to be moved there, or a stray line would lead to it.
    bool first = true;
    for (const Ref<FlxPoint>& p : vertices) {
      if (!p) continue;
      if (first) {
        g.moveTo(p->get_x(), p->get_y());
        first = false;
      } else {
        g.lineTo(p->get_x(), p->get_y());
      }
    }
  });
}

// Overwrites every pixel, alpha included, instead of blending, so 0 clears the bitmap to
// transparent. With nothing to fill the sprite is returned unchanged.
FlxSprite* FlxSpriteUtil::fill(FlxSprite* sprite, uint32_t fillColor) {
  platform::BitmapData* pixels = targetPixels(sprite);
  if (!pixels) return sprite;
  pixels->fillRect(pixels->rect(), fillColor);
  // When the bitmap is itself the one held in `framePixels`, the fill has already landed there and
  // no redraw is requested.
  if (pixels != sprite->framePixels.get()) sprite->dirty = true;
  return sprite;
}

namespace {
// A copy of `source` whose alpha comes from `mask` over `area`.
Ref<platform::BitmapData> withAlphaOf(const platform::BitmapData& source, const platform::BitmapData& mask,
                                      const platform::Rectangle& area) {
  // Works on a clone, so the source bitmap keeps its own alpha and can be used again.
  Ref<platform::BitmapData> copy = source.clone();
  copy->copyChannel(mask, area, platform::Point(0, 0), platform::BitmapDataChannel::ALPHA,
                    platform::BitmapDataChannel::ALPHA);
  return copy;
}
}  // namespace

// Resolves both images first and changes `output` only when everything is present. Any failure
// returns null, unlike `alphaMaskFlxSprite`, which hands `output` back.
FlxSprite* FlxSpriteUtil::alphaMask(FlxSprite* output, const Dynamic& source, const Dynamic& mask) {
  Ref<platform::BitmapData> data = FlxAssets::resolveBitmapData(source);
  Ref<platform::BitmapData> maskData = FlxAssets::resolveBitmapData(mask);
  if (!data || !maskData || !output) return nullptr;
  output->set_pixels(withAlphaOf(*data, *maskData, data->rect()));
  return output;
}

// Colours come from `sprite`, alpha from `mask`, and the result replaces the pixels of `output`.
// `output` may be the same object as `sprite`, since the masking is done on a copy.
FlxSprite* FlxSpriteUtil::alphaMaskFlxSprite(FlxSprite* sprite, FlxSprite* mask, FlxSprite* output) {
  if (!sprite || !mask || !output) return output;
  sprite->drawFrame();
  Ref<platform::BitmapData> data = sprite->get_pixels();
  Ref<platform::BitmapData> maskData = mask->get_pixels();
  if (!data || !maskData) return output;
  // The whole bitmap: a hit box smaller than the pixels (or scaled) would
  // leave part of the picture unmasked.
  output->set_pixels(withAlphaOf(*data, *maskData, data->rect()));
  return output;
}

// ---- by name: line and draw styles are records the calls complete in place

namespace {

template <class E>
std::optional<E> enumByName(const Dynamic& v, std::initializer_list<std::pair<const char*, E>> names) {
  // A value that is not a string, or a name not in the list, counts as absent, so the drawing
  // code's default applies. This is laxer than the number and boolean fields, which throw.
  if (!v.isString()) return std::nullopt;
  for (auto& [name, value] : names)
    if (v.toString() == name) return value;
  return std::nullopt;
}

// A missing field and a null one both mean "use the default"; a value of another type throws an
// error naming the field. `boolField` follows the same rule.
std::optional<double> numberField(const Dynamic& rec, const char* key) {
  Dynamic v = rec.get(key);
  if (v.isNull()) return std::nullopt;
  if (!v.isNumber()) throw Error(std::string("FlxSpriteUtil: ") + key + " must be a number, not " + v.toString());
  return v.asNumber();
}

std::optional<bool> boolField(const Dynamic& rec, const char* key) {
  Dynamic v = rec.get(key);
  if (v.isNull()) return std::nullopt;
  if (!v.isBool()) throw Error(std::string("FlxSpriteUtil: ") + key + " must be true or false, not " + v.toString());
  return v.asBool();
}

// A style record from a script: the record, or null for none; anything else is refused.
bool isStyleRecord(const Dynamic& v, const char* what) {
  if (v.isNull()) return false;
  if (!v.isRecord()) throw Error(std::string("FlxSpriteUtil: the ") + what + " must be a record, not " + v.toString());
  return true;
}

// Lends a script's record to one native call as a `LineStyle`. The constructor reads the record
// and the destructor writes back, so the object has to stay in scope around the call. `ptr` points
// at its own `style`, so a copied object would still point into the first one.
struct ScriptLineStyle {
  Dynamic record;
  LineStyle style;
  LineStyle* ptr = nullptr;
  explicit ScriptLineStyle(const Dynamic& v) : record(v) {
    // Leaves `ptr` null, which the drawing methods take as no style given, and the destructor then
    // writes nothing.
    if (!isStyleRecord(v, "line style")) return;
    style.thickness = numberField(v, "thickness");
    // `numberField` serves here only to check the type. The value is read as a signed integer and
    // reinterpreted, so opaque white arriving as -1 becomes 0xFFFFFFFF again.
    if (numberField(v, "color")) style.color = uint32_t(v.get("color").asInt());
    style.pixelHinting = boolField(v, "pixelHinting");
    style.miterLimit = numberField(v, "miterLimit");
    using namespace platform;
    style.scaleMode = enumByName<LineScaleMode>(v.get("scaleMode"), {{"normal", LineScaleMode::NORMAL},
                                                                      {"none", LineScaleMode::NONE},
                                                                      {"vertical", LineScaleMode::VERTICAL},
                                                                      {"horizontal", LineScaleMode::HORIZONTAL}});
    style.capsStyle = enumByName<CapsStyle>(v.get("capsStyle"),
                                            {{"round", CapsStyle::ROUND}, {"none", CapsStyle::NONE},
                                             {"square", CapsStyle::SQUARE}});
    style.jointStyle = enumByName<JointStyle>(v.get("jointStyle"),
                                              {{"round", JointStyle::ROUND}, {"miter", JointStyle::MITER},
                                               {"bevel", JointStyle::BEVEL}});
    ptr = &style;
  }
  // Writes the defaults the call filled in back into the script's record.
  ~ScriptLineStyle() {
    // A record that made the constructor throw stays as it was, because the destructor of a
    // half-built object does not run.
    if (!ptr) return;
    if (style.thickness) record.set("thickness", *style.thickness);
    // Stored in the signed form that the constructor reads, so white is written as -1.
    if (style.color) record.set("color", int32_t(*style.color));
    if (style.pixelHinting) record.set("pixelHinting", *style.pixelHinting);
    if (style.miterLimit) record.set("miterLimit", *style.miterLimit);
  }
};

// The counterpart for draw styles. Smoothing is the only field that gets a default written back.
struct ScriptDrawStyle {
  Dynamic record;
  DrawStyle style;
  DrawStyle* ptr = nullptr;
  explicit ScriptDrawStyle(const Dynamic& v) : record(v) {
    if (!isStyleRecord(v, "draw style")) return;
    // A matrix or clip rectangle of the wrong type is ignored, while a smoothing value of the
    // wrong type throws. Both are copied, so the style does not depend on the script's objects
    // during the draw.
    if (auto* m = v.get("matrix").objectAs<FlxMatrixObject>()) style.matrix = m->matrix;
    if (auto* r = v.get("clipRect").objectAs<FlxRect>()) style.clipRect = platform::Rectangle(r->x, r->y, r->width, r->height);
    Dynamic blend = v.get("blendMode");
    if (blend.isString()) style.blendMode = platform::blendModeFromName(blend.toString());
    style.smoothing = boolField(v, "smoothing");
    ptr = &style;
  }
  ~ScriptDrawStyle() {
    if (ptr && style.smoothing) record.set("smoothing", *style.smoothing);
  }
};

// A missing argument and one that is not a sprite both become null, which the drawing methods
// accept.
FlxSprite* spriteArg(Args a, size_t i) { return a.size() > i ? a[i].objectAs<FlxSprite>() : nullptr; }
double num(Args a, size_t i, double def) { return argOr(a, i, def); }
// Null selects the default just as a missing argument does; 0 is a real colour and is kept.
uint32_t colorArg(Args a, size_t i, uint32_t def) {
  return a.size() > i && !a[i].isNull() ? uint32_t(a[i].asInt()) : def;
}
// Reads past the end as null, so optional trailing arguments need no length check.
Dynamic at(Args a, size_t i) { return a.size() > i ? a[i] : Dynamic(); }

// Registers a shape taking `count` numbers after the sprite, then (when
// `filled`) a fill colour, then the line and draw styles.
template <size_t count, bool filled, uint32_t defaultFill, class Call>
void shape(auto& c, const char* name, Call call) {
  c.staticMethod(name, [call](Args a) -> Dynamic {
    std::vector<double> n;
    // Argument 0 is the sprite, so the numbers start at 1; missing ones become 0.
    for (size_t i = 0; i < count; ++i) n.push_back(num(a, 1 + i, 0));
    // Index of the line style; the draw style follows it. `drawRect`, with four numbers and a
    // fill, has them at 6 and 7; `drawLine`, without a fill, at 5 and 6.
    const size_t styles = 1 + count + (filled ? 1 : 0);
    const uint32_t fillColor = filled ? colorArg(a, 1 + count, defaultFill) : 0;
    // Both wrappers outlive the call below, so their destructors see the completed styles and copy
    // the defaults into the script's records.
    ScriptLineStyle line(at(a, styles));
    ScriptDrawStyle draw(at(a, styles + 1));
    return Dynamic(Ref<FlxSprite>(call(spriteArg(a, 0), n, fillColor, line.ptr, draw.ptr)));
  });
}

}  // namespace

BT_REFLECT(FlxSpriteUtil, "engine.util.FlxSpriteUtil") {
  c.scriptable();
  using S = FlxSpriteUtil;
  using N = const std::vector<double>&;
  // Creates the canvas on reading, so a script that asks before anything was drawn does not get
  // null.
  c.staticProperty("flashGfxSprite", [] {
    S::initClass();
    return S::flashGfxSprite;
  });
  shape<4, false, 0>(c, "drawLine", [](FlxSprite* s, N n, uint32_t, LineStyle* l, DrawStyle* d) {
    return S::drawLine(s, n[0], n[1], n[2], n[3], l, d);
  });
  // The fill defaults to 0 here, so a scripted curve is only an outline unless a colour is passed;
  // the closed shapes default to white.
  shape<6, true, 0>(c, "drawCurve", [](FlxSprite* s, N n, uint32_t f, LineStyle* l, DrawStyle* d) {
    return S::drawCurve(s, n[0], n[1], n[2], n[3], n[4], n[5], f, l, d);
  });
  shape<4, true, kWhite>(c, "drawRect", [](FlxSprite* s, N n, uint32_t f, LineStyle* l, DrawStyle* d) {
    return S::drawRect(s, n[0], n[1], n[2], n[3], f, l, d);
  });
  shape<6, true, kWhite>(c, "drawRoundRect", [](FlxSprite* s, N n, uint32_t f, LineStyle* l, DrawStyle* d) {
    return S::drawRoundRect(s, n[0], n[1], n[2], n[3], n[4], n[5], f, l, d);
  });
  shape<8, true, kWhite>(c, "drawRoundRectComplex",
        [](FlxSprite* s, N n, uint32_t f, LineStyle* l, DrawStyle* d) {
          return S::drawRoundRectComplex(s, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], f, l, d);
        });
  // Registered by hand because its numbers default to -1 instead of 0: with only a sprite given,
  // the circle is centred and fitted to the frame.
  c.staticMethod("drawCircle", [](Args a) -> Dynamic {
    ScriptLineStyle line(at(a, 5));
    ScriptDrawStyle draw(at(a, 6));
    return Dynamic(Ref<FlxSprite>(S::drawCircle(spriteArg(a, 0), num(a, 1, -1), num(a, 2, -1), num(a, 3, -1),
                                                colorArg(a, 4, kWhite), line.ptr, draw.ptr)));
  });
  shape<4, true, kWhite>(c, "drawEllipse", [](FlxSprite* s, N n, uint32_t f, LineStyle* l, DrawStyle* d) {
    return S::drawEllipse(s, n[0], n[1], n[2], n[3], f, l, d);
  });
  shape<3, true, kWhite>(c, "drawTriangle", [](FlxSprite* s, N n, uint32_t f, LineStyle* l, DrawStyle* d) {
    return S::drawTriangle(s, n[0], n[1], n[2], f, l, d);
  });
  // Entries that are not points are dropped, and an argument that is not an array gives no
  // vertices at all.
  c.staticMethod("drawPolygon", [](Args a) -> Dynamic {
    std::vector<Ref<FlxPoint>> points;
    Dynamic list = at(a, 1);
    if (list.isArray())
      for (const Dynamic& p : list.arrayBox()->items)
        if (auto* point = p.objectAs<FlxPoint>()) points.emplace_back(point);
    ScriptLineStyle line(at(a, 3));
    ScriptDrawStyle draw(at(a, 4));
    return Dynamic(Ref<FlxSprite>(S::drawPolygon(spriteArg(a, 0), points, colorArg(a, 2, kWhite), line.ptr, draw.ptr)));
  });
  c.staticMethod("getDefaultLineStyle", [](Args a) -> Dynamic {
    Dynamic rec = at(a, 0);
    // Null starts from an empty record. The inner block that follows must close before the return:
    // its destructor is what writes the values, so an empty record comes back with thickness 1 and
    // colour -1.
    if (rec.isNull()) rec = Dynamic::record();
    { ScriptLineStyle line(rec); S::getDefaultLineStyle(line.ptr); }
    return rec;
  });
  c.staticMethod("fill", [](Args a) -> Dynamic {
    return Dynamic(Ref<FlxSprite>(S::fill(spriteArg(a, 0), colorArg(a, 1, 0))));
  });
  c.staticMethod("alphaMask", [](Args a) -> Dynamic {
    return Dynamic(Ref<FlxSprite>(S::alphaMask(spriteArg(a, 0), at(a, 1), at(a, 2))));
  });
  c.staticMethod("screenWrap", &S::screenWrap, defaults(true, true, true, true));
  c.staticMethod("bound", &S::bound);
  // A null camera means `FlxG::camera`, and -1 means every edge.
  c.staticMethod("cameraWrap", &S::cameraWrap, defaults(nullptr, -1));
  c.staticMethod("cameraBound", &S::cameraBound, defaults(nullptr, -1));
  c.staticMethod("space", [](Args a) -> Dynamic {
    std::vector<Ref<FlxObject>> objects;
    Dynamic list = at(a, 0);
    // Unlike `drawPolygon`, an argument of the wrong type is an error here. Entries of the list
    // that are not objects become null and are skipped by `space`.
    if (!list.isArray()) throw Error("FlxSpriteUtil.space: a list of objects is expected, not " + list.toString());
    for (const Dynamic& o : list.arrayBox()->items) objects.emplace_back(o.objectAs<FlxObject>());
    // Absent and 0 differ: without a spacing the axis is left alone, while 0 lines the objects up
    // with no gap.
    const auto spacing = [&](size_t i) -> std::optional<double> {
      return at(a, i).isNull() ? std::nullopt : std::optional<double>(num(a, i, 0));
    };
    Dynamic fn = at(a, 6);
    std::function<void(FlxObject*, double, double)> place;
    // Without a function `place` stays empty, and `space` then sets the positions itself.
    if (fn.isFunction())
      place = [fn](FlxObject* o, double x, double y) { fn({Dynamic(Ref<FlxObject>(o)), Dynamic(x), Dynamic(y)}); };
    S::space(objects, num(a, 1, 0), num(a, 2, 0), spacing(3), spacing(4), argOr(a, 5, false), place);
    return Dynamic();
  });
  // The script function is captured by value because the tween calls it after this binding has
  // returned. Anything not callable becomes an empty callback.
  const auto tweenCallback = [](const Dynamic& fn) -> std::function<void(FlxTween*)> {
    if (!fn.isFunction()) return nullptr;
    return [fn](FlxTween* t) { fn({Dynamic(Ref<FlxTween>(t))}); };
  };
  c.staticMethod("fadeIn", [tweenCallback](Args a) -> Dynamic {
    return Dynamic(Ref<FlxSprite>(S::fadeIn(spriteArg(a, 0), num(a, 1, 1), argOr(a, 2, false), tweenCallback(at(a, 3)))));
  });
  c.staticMethod("fadeOut", [tweenCallback](Args a) -> Dynamic {
    return Dynamic(Ref<FlxSprite>(S::fadeOut(spriteArg(a, 0), num(a, 1, 1), tweenCallback(at(a, 2)))));
  });
  c.staticMethod("flicker", [](Args a) -> Dynamic {
    const auto flickerCallback = [](const Dynamic& fn) -> std::function<void(FlxFlicker*)> {
      if (!fn.isFunction()) return nullptr;
      return [fn](FlxFlicker* f) { fn({Dynamic(Ref<FlxFlicker>(f))}); };
    };
    return Dynamic(Ref<FlxFlicker>(S::flicker(at(a, 0).objectAs<FlxObject>(), num(a, 1, 1), num(a, 2, 0.04),
                                              argOr(a, 3, true), argOr(a, 4, true), flickerCallback(at(a, 5)),
                                              flickerCallback(at(a, 6)))));
  });
  c.staticMethod("isFlickering",
                 [](Args a) -> Dynamic { return Dynamic(S::isFlickering(at(a, 0).objectAs<FlxObject>())); });
  c.staticMethod("stopFlickering", [](Args a) -> Dynamic {
    S::stopFlickering(at(a, 0).objectAs<FlxObject>());
    // Returns the argument as the script passed it, even when it was not a game object.
    return at(a, 0);
  });
  c.staticMethod("alphaTween", [](Args a) -> Dynamic {
    S::alphaTween(spriteArg(a, 0), num(a, 1, 0));
    return Dynamic();
  });
  c.staticMethod("alphaMaskFlxSprite", [](Args a) -> Dynamic {
    return Dynamic(Ref<FlxSprite>(S::alphaMaskFlxSprite(spriteArg(a, 0), spriteArg(a, 1), spriteArg(a, 2))));
  });
}

// ---- placement

FlxSprite* FlxSpriteUtil::screenWrap(FlxSprite* sprite, bool left, bool right, bool top, bool bottom) {
  if (!sprite) return nullptr;
  // Leaving on the left counts once half the frame is past the edge: a frame 32 wide wraps at x
  // -16 or less. The `else` is needed, as a sprite just moved to `FlxG::width` also meets the
  // right-hand test and would be sent straight to 0.
  if (left && sprite->get_x() + sprite->frameWidth * 0.5 <= 0) {
    sprite->set_x(FlxG::width);
  } else if (right && sprite->get_x() >= FlxG::width) {
    sprite->set_x(0);
  }
  // The vertical axis is tested on its own, so a sprite leaving through a corner wraps on both
  // axes in one call.
  if (top && sprite->get_y() + sprite->frameHeight * 0.5 <= 0) {
    sprite->set_y(FlxG::height);
  } else if (bottom && sprite->get_y() >= FlxG::height) {
    sprite->set_y(0);
  }
  return sprite;
}

FlxSprite* FlxSpriteUtil::bound(FlxSprite* sprite, double left, double right, double top, double bottom) {
  if (!sprite) return nullptr;
  // A right or bottom limit of 0 or less stands for the game's width or height.
  if (right <= 0) right = FlxG::width;
  if (bottom <= 0) bottom = FlxG::height;
  // The limits apply to the sprite's top left corner, so the frame size is taken off the far
  // edges.
  const double maxX = right - sprite->frameWidth;
  const double maxY = bottom - sprite->frameHeight;
  // The near limit is applied first and the far one last, so the far one wins when the area is too
  // small: left 0, right 20 and a frame 32 wide put the sprite at -12.
  const double vx = left > sprite->get_x() ? left : sprite->get_x();
  sprite->set_x(maxX < vx ? maxX : vx);
  const double vy = top > sprite->get_y() ? top : sprite->get_y();
  sprite->set_y(maxY < vy ? maxY : vy);
  return sprite;
}

namespace {
// The sprite's screen bounds and the camera's view, with the offset that
// turns a wanted bounds corner back into the sprite's position; pooled
// objects, returned when the placement is done.
struct CameraPlacement {
  FlxCamera* camera;
  Ref<FlxRect> bounds;
  Ref<FlxRect> view;
  Ref<FlxPoint> offset;
  // Needs a camera from one of the two sources; both callers check this before building one.
  CameraPlacement(FlxSprite& sprite, FlxCamera* cam) : camera(cam ? cam : FlxG::camera.get()) {
    bounds = sprite.getScreenBounds(FlxRect::get(), camera);
    view = camera->getViewRect(FlxRect::get());
    // With x 130, bounds at 90 and scroll 30 the offset is 10, and `toX(0)` gives 0 + 30 + 10 =
    // 40, the same as 0 + 130 - 90. The scroll cancels out, provided it does not change between
    // here and `toX`.
    offset = FlxPoint::get(sprite.get_x() - bounds->x - camera->scroll->get_x(), sprite.get_y() - bounds->y - camera->scroll->get_y());
  }
  ~CameraPlacement() {
    bounds->put();
    view->put();
    offset->put();
  }
  double toX(double left) const { return left + camera->scroll->get_x() + offset->get_x(); }
  double toY(double top) const { return top + camera->scroll->get_y() + offset->get_y(); }
};
}  // namespace

FlxSprite* FlxSpriteUtil::cameraWrap(FlxSprite* sprite, FlxCamera* camera, int32_t edges) {
  // Without any camera there is no view to compare with, so the sprite is returned where it is.
  if (!sprite || !(camera || FlxG::camera)) return sprite;
  if (edges < 0) edges = FlxDirectionFlags::ANY;
  // Bounds and view are measured once, before any move. Moving along x does not alter the vertical
  // values, so the second half can still rely on them.
  CameraPlacement p(*sprite, camera);
  const FlxRect& b = *p.bounds;
  const FlxRect& v = *p.view;
  // Wraps only when the bounds are wholly outside; merely touching the edge is not enough. With a
  // view from 0 to 640 and bounds from -40 to -8, the left side of the bounds lands on 640.
  if ((edges & FlxDirectionFlags::LEFT) && v.x > b.x + b.width) {
    sprite->set_x(p.toX(v.x + v.width));
  } else if ((edges & FlxDirectionFlags::RIGHT) && b.x > v.x + v.width) {
    // Subtracting the width puts the bounds just outside the left edge, so the sprite slides in
    // instead of popping up inside the view.
    sprite->set_x(p.toX(v.x) - b.width);
  }
  if ((edges & FlxDirectionFlags::UP) && v.y > b.y + b.height) {
    sprite->set_y(p.toY(v.y + v.height));
  } else if ((edges & FlxDirectionFlags::DOWN) && b.y > v.y + v.height) {
    sprite->set_y(p.toY(v.y) - b.height);
  }
  return sprite;
}

// Same measurements as `cameraWrap`, but here any part over an edge pushes the sprite back inside,
// flush with that edge.
FlxSprite* FlxSpriteUtil::cameraBound(FlxSprite* sprite, FlxCamera* camera, int32_t edges) {
  if (!sprite || !(camera || FlxG::camera)) return sprite;
  if (edges < 0) edges = FlxDirectionFlags::ANY;
  CameraPlacement p(*sprite, camera);
  const FlxRect& b = *p.bounds;
  const FlxRect& v = *p.view;
  // Bounds from 620 to 652 in a view from 0 to 640 are moved to start at 608. The left edge is
  // tested first, so a sprite wider than the view is aligned with it when it sticks out on both
  // sides.
  if ((edges & FlxDirectionFlags::LEFT) && v.x > b.x) {
    sprite->set_x(p.toX(v.x));
  } else if ((edges & FlxDirectionFlags::RIGHT) && v.x + v.width < b.x + b.width) {
    sprite->set_x(p.toX(v.x + v.width) - b.width);
  }
  if ((edges & FlxDirectionFlags::UP) && v.y > b.y) {
    sprite->set_y(p.toY(v.y));
  } else if ((edges & FlxDirectionFlags::DOWN) && v.y + v.height < b.y + b.height) {
    sprite->set_y(p.toY(v.y + v.height) - b.height);
  }
  return sprite;
}

// Lays objects out in a row, a column or a diagonal, depending on which spacings are given. On an
// axis without a spacing the start value is ignored and each object keeps its own coordinate.
void FlxSpriteUtil::space(const std::vector<Ref<FlxObject>>& objects, double startX, double startY,
                          std::optional<double> horizontalSpacing, std::optional<double> verticalSpacing,
                          bool spaceFromBounds, const std::function<void(FlxObject*, double, double)>& placeObject) {
  // Absent entries are skipped; an empty list places nothing.
  std::vector<FlxObject*> list;
  for (const Ref<FlxObject>& o : objects)
    if (o) list.push_back(o.get());
  if (list.empty()) return;
  const auto place = [&](FlxObject* o, double px, double py) {
    if (placeObject) {
      placeObject(o, px, py);
    } else {
      o->set_x(px);
      o->set_y(py);
    }
  };
  FlxObject* first = list.front();
  // These stay 0 unless spacing runs from the bounds, so the same sum below serves both modes.
  double prevWidth = 0, prevHeight = 0;
  double runningX = first->get_x(), runningY = first->get_y();
  if (horizontalSpacing) {
    runningX = startX;
    if (spaceFromBounds) prevWidth = first->get_width();
  }
  if (verticalSpacing) {
    runningY = startY;
    if (spaceFromBounds) prevHeight = first->get_height();
  }
  place(first, runningX, runningY);
  for (size_t i = 1; i < list.size(); ++i) {
    FlxObject* o = list[i];
    double curX = o->get_x(), curY = o->get_y();
    // Start 10, spacing 5 and widths 20 and 30 give 10, 35 and 70 when spacing from bounds, or 10,
    // 15 and 20 otherwise.
    if (horizontalSpacing) curX = runningX = runningX + prevWidth + *horizontalSpacing;
    if (verticalSpacing) curY = runningY = runningY + prevHeight + *verticalSpacing;
    place(o, curX, curY);
    // Read after placing, so a size changed by `placeObject` counts towards the next position. The
    // first object's size was taken before it was placed.
    if (spaceFromBounds) {
      prevWidth = o->get_width();
      prevHeight = o->get_height();
    }
  }
}

// ---- flicker

FlxFlicker* FlxSpriteUtil::flicker(FlxObject* object, double duration, double interval, bool endVisibility,
                                   bool forceRestart, std::function<void(FlxFlicker*)> completionCallback,
                                   std::function<void(FlxFlicker*)> progressCallback) {
  return FlxFlicker::flicker(object, duration, interval, endVisibility, forceRestart, std::move(completionCallback),
                             std::move(progressCallback));
}

bool FlxSpriteUtil::isFlickering(FlxObject* object) { return FlxFlicker::isFlickering(object); }

FlxObject* FlxSpriteUtil::stopFlickering(FlxObject* object) {
  FlxFlicker::stopFlickering(object);
  return object;
}

// ---- fades

void FlxSpriteUtil::alphaTween(FlxSprite* sprite, double value) {
  // Doubles as the step of the fade tween, which passes it each new value.
  if (sprite) sprite->set_alpha(value);
}

FlxSprite* FlxSpriteUtil::fadeTo(FlxSprite* sprite, double to, double duration,
                                 std::function<void(FlxTween*)> onComplete) {
  // No sprite means no tween, so `onComplete` is not called either.
  if (!sprite) return nullptr;
  TweenOptions options;
  options.onComplete = std::move(onComplete);
  // The tween does not keep the sprite alive; once the sprite is gone it
  // writes nowhere.
  Weak<FlxSprite> target(sprite);
  // Starts from the alpha the sprite has now, so a fade begun halfway through another does not
  // jump.
  FlxTween::num(sprite->get_alpha(), to, duration, options, [target](double v) {
    if (Ref<FlxSprite> s = target.lock()) alphaTween(s.get(), v);
  });
  return sprite;
}

FlxSprite* FlxSpriteUtil::fadeIn(FlxSprite* sprite, double duration, bool resetAlpha,
                                 std::function<void(FlxTween*)> onComplete) {
  // Without the reset, a sprite that is already opaque would tween from 1 to 1 and show no change.
  if (sprite && resetAlpha) sprite->set_alpha(0);
  return fadeTo(sprite, 1, duration, std::move(onComplete));
}

FlxSprite* FlxSpriteUtil::fadeOut(FlxSprite* sprite, double duration, std::function<void(FlxTween*)> onComplete) {
  // Only alpha is changed: the sprite stays in the game at alpha 0, and removing it is left to
  // `onComplete`.
  return fadeTo(sprite, 0, duration, std::move(onComplete));
}
