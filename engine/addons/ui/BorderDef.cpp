/*
 * Carries a text border from a layout node to a text sprite. fromXML starts from a record with
 * style NONE and fills it from either the "border" attribute or one shorthand attribute; apply
 * later pushes the four values to the text.
 */
#include "engine/addons/ui/BorderDef.h"

#include "engine/addons/ui/U.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxColor.h"
#include "runtime/Reflect.h"

FlxText* BorderDef::apply(FlxText* text) const {
  if (!text) return text;
  text->set_borderStyle(style);
  text->set_borderColor(color);
  text->set_borderSize(size);
  text->set_borderQuality(quality);
  return text;
}

Ref<BorderDef> BorderDef::fromXML(const Xml& node) {
  const std::string border = U::xml_str(node, "border");
  const uint32_t color = U::xml_colorOr(node, "border_color", FlxColor(0u));
  // These values also serve the shorthands, which replace only style and colour. A node without
  // "border_quality" gets 0 here, whereas the plain constructor defaults to 1.
  auto def = make<BorderDef>(FlxTextBorderStyle::NONE, color, U::xml_f(node, "border_size", 1),
                             U::xml_f(node, "border_quality", 0));
  if (!border.empty()) {
    if (border == "outline") {
      def->style = FlxTextBorderStyle::OUTLINE;
    } else if (border == "outline_fast") {
      def->style = FlxTextBorderStyle::OUTLINE_FAST;
    } else if (border == "shadow") {
      def->style = FlxTextBorderStyle::SHADOW;
    }
    // Any non-empty "border" ends the search, so an unknown word leaves NONE and the shorthands
    // are not consulted.
    return def;
  }
  struct Shorthand {
    const char* attribute;
    bool lowerCase;
    FlxTextBorderStyle style;
  };
  // The order is the precedence: a node with both "shadow" and "outline" gets the shadow.
  static constexpr Shorthand kShorthands[] = {{"shadow", true, FlxTextBorderStyle::SHADOW},
                                              {"outline", true, FlxTextBorderStyle::OUTLINE},
                                              {"outline_fast", false, FlxTextBorderStyle::OUTLINE_FAST}};
  for (const Shorthand& s : kShorthands) {
    const std::string value = U::xml_str(node, s.attribute, s.lowerCase);
    if (value.empty() || value == "false" || value == "none") continue;
    def->style = s.style;
    // A value that does not parse as a colour still selects the style, with colour 0; a parsed one
    // replaces "border_color".
    def->color = FlxColor::fromString(value).value_or(FlxColor(0u));
    break;
  }
  return def;
}

BT_REFLECT(BorderDef, "engine.addons.ui.BorderDef") {
  c.scriptable();
  c.ctor<FlxTextBorderStyle, uint32_t, double, double>(defaults(FlxTextBorderStyle::NONE, 0u, 1.0, 1.0));
  c.field("style", &BorderDef::style);
  c.field("color", &BorderDef::color);
  c.field("size", &BorderDef::size);
  c.field("quality", &BorderDef::quality);
  c.method("apply", &BorderDef::apply);
  c.method("clone", &BorderDef::clone);
}
