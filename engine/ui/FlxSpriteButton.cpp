/*
 * Gives a button an arbitrary sprite as its label, or a picture of some text. The constructor
 * shifts the base's label offsets and then passes the sprite to set_label, which places it by
 * them. createTextLabel renders a temporary text sprite, copies its pixels, destroys it and shows
 * the copy through the label, so no live text object remains.
 */
#include "engine/ui/FlxSpriteButton.h"

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/text/FlxText.h"
#include "platform/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

BT_REFLECT(FlxSpriteButton, "engine.ui.FlxSpriteButton") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    Ref<FlxSprite> label;
    // A missing or null label is accepted and makes a button without one; only a value that is no
    // sprite is refused.
    if (a.size() > 2 && !a[2].isNull() && (!fromDynamic(a[2], label) || !label))
      throw ArgumentError("FlxSpriteButton: the label must be a sprite");
    FlxTypedButton::Callback onClick;
    if (a.size() > 3 && !a[3].isNull() && !fromDynamic(a[3], onClick))
      throw ArgumentError("FlxSpriteButton: the click callback must be a function");
    return make<FlxSpriteButton>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), label, std::move(onClick));
  });
  c.method("createTextLabel", [](FlxSpriteButton& b, Args a) -> Dynamic {
    auto text = [&](size_t i) -> std::optional<std::string> {
      if (a.size() <= i || a[i].isNull()) return std::nullopt;
      if (!a[i].isString()) throw ArgumentError("createTextLabel: expected a text, got " + Reflect::valueTypeName(a[i]));
      return a[i].asString();
    };
    // An omitted alignment is "center" here, and an explicit null reaches createTextLabel as no
    // value, which it also turns into "center".
    b.createTextLabel(text(0), text(1), argOr(a, 2, 8), static_cast<uint32_t>(argOr(a, 3, 0x333333)),
                      a.size() > 4 ? text(4) : std::optional<std::string>("center"));
    return Dynamic(Ref<Object>(&b));
  });
}

FlxSpriteButton::FlxSpriteButton(double x, double y, Ref<FlxSprite> label, Callback onClick)
    : FlxTypedButton(x, y, std::move(onClick)) {
  // The base offsets (0,0), (0,0) and (0,1) become (-1,4), (-1,4) and (-1,5), in time for
  // set_label to use them.
  for (const Ref<FlxPoint>& offset : labelOffsets) offset->add(-1, 4);
  set_label(std::move(label));
}

FlxSpriteButton* FlxSpriteButton::createTextLabel(const std::optional<std::string>& text,
                                                  const std::optional<std::string>& font, int32_t size,
                                                  uint32_t color, const std::optional<std::string>& alignment) {
  if (!text) return this;
  // The position does not matter, since only the pixels are kept. With the default 80 by 20
  // graphic the text is laid out 80 pixels wide.
  auto caption = make<FlxText>(0, 0, frameWidth, text);
  caption->setFormat(font, size, color, alignment ? alignment : std::optional<std::string>("center"));
  const bool hasAlpha = status_ >= 0 && size_t(status_) < labelAlphas.size();
  // Set before drawFrame, while the temporary caption still exists to be rendered.
  caption->set_alpha(hasAlpha ? labelAlphas[size_t(status_)] : 0);
  caption->drawFrame(true);
  // Cloned, and the key copied below, before the caption is destroyed, because its graphic and
  // bitmap may go with it.
  Ref<platform::BitmapData> pixels =
      caption->get_graphic() && caption->get_graphic()->get_bitmap() ? caption->get_graphic()->get_bitmap()->clone() : nullptr;
  std::string key = caption->get_graphic() ? caption->get_graphic()->key : std::string();
  caption->destroy();
  if (!pixels || !FlxG::bitmap) return this;
  // An existing label sprite is reused, so references to it stay valid and only its frames change.
  if (!label_) set_label(make<FlxSprite>());
  // The text's own graphic normally leaves the cache with the text; should
  // the key still be taken, a graphic of another picture must not be
  // reused in place of the copy.
  if (FlxG::bitmap->get(key)) key = FlxG::bitmap->getUniqueKey(&key);
  Ref<FlxGraphic> copy = FlxG::bitmap->add(pixels, false, &key);
  label_->set_frames(FlxImageFrame::fromGraphic(copy));
  return this;
}
