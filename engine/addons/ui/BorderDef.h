#pragma once
// The outline or shadow drawn around a text: style, colour, size and
// quality; `apply` puts it on a text sprite through its setters.

#include <cstdint>

#include "engine/text/FlxTextBorderStyle.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"
#include "runtime/Xml.h"

class FlxText;

class BorderDef : public Object {
  BT_CLASS(BorderDef, Object)

 public:
  BorderDef(FlxTextBorderStyle style, uint32_t color, double size = 1, double quality = 1)
      : style(style), color(color), size(size), quality(quality) {}

  FlxTextBorderStyle style = FlxTextBorderStyle::NONE;
  uint32_t color = 0;
  double size = 1;
  double quality = 1;

  // Style, colour, size, then quality, each through the text's setter; a
  // null text is returned untouched.
  FlxText* apply(FlxText* text) const;
  Ref<BorderDef> clone() const { return make<BorderDef>(style, color, size, quality); }

  // From a layout node: "border" names the style ("border_color",
  // "border_size", "border_quality" the rest); without it the first of the
  // shorthands "shadow", "outline", "outline_fast" that holds a colour
  // decides. A "border_color" that is no colour raises the reader's error.
  static Ref<BorderDef> fromXML(const Xml& node);
};
