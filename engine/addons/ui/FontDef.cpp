/*
 * Resolves font texts to font assets and keeps the style letter in the file name in agreement with
 * the format's bold and italic. setFontStyle writes the two flags and then has fixFontName rewrite
 * the file, so the file must be set first for the letter to reach it. The two copyFrom functions
 * and fromXML fill a fresh definition, and applyTxt and applyFlx put one on a text object. The
 * size belongs to the format, with _size as a copy that get_size refreshes. The constructor
 * supplies a format and a border, but both fields are public, which is why applyFlx and clone
 * still test them.
 */
#include "engine/addons/ui/FontDef.h"

#include <cctype>
#include <cmath>

#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FontFixer.h"
#include "engine/addons/ui/U.h"
#include "engine/text/FlxText.h"
#include "platform/AssetType.h"
#include "platform/Assets.h"
#include "platform/TextField.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

using platform::TextFormat;
using platform::TextFormatAlign;

std::vector<std::string> FontDef::EXTENSIONS{".ttf", ".otf"};

FontDef::FontDef(std::string name, std::string extension, std::string file, Ref<TextFormat> format,
                 Ref<BorderDef> border)
    : name(std::move(name)),
      extension(std::move(extension)),
      file(std::move(file)),
      format(format ? std::move(format) : make<TextFormat>()),
      border(border ? std::move(border) : make<BorderDef>(FlxTextBorderStyle::NONE, 0u, 1, 1)) {}

// Reading also writes: with a format present, _size is overwritten by the format's size, and an
// unset size reads as 0.
int32_t FontDef::get_size() {
  if (format) _size = format->size ? toInt32(*format->size) : 0;
  return _size;
}

int32_t FontDef::set_size(int32_t value) {
  if (format) format->size = value;
  _size = value;
  return value;
}

void FontDef::apply(platform::TextField* textField, FlxText* flxText) {
  if (textField) applyTxt(textField);
  if (flxText) applyFlx(flxText);
}

platform::TextField* FontDef::applyTxt(platform::TextField* textField) {
  if (textField && format) textField->setTextFormat(*format);
  return textField;
}

// Unset entries become arguments here: no align or an empty file is passed as nullopt, no size as
// 0 and no colour as opaque white. An align value without a case of its own counts as "left".
FlxText* FontDef::applyFlx(FlxText* text) {
  if (!text || !format) return text;
  std::optional<std::string> align;
  if (format->align) {
    switch (*format->align) {
      case TextFormatAlign::CENTER: align = "center"; break;
      case TextFormatAlign::JUSTIFY: align = "justify"; break;
      case TextFormatAlign::RIGHT: align = "right"; break;
      default: align = "left"; break;
    }
  }
  std::optional<std::string> font;
  if (!file.empty()) font = file;
  const int32_t size = format->size ? toInt32(*format->size) : 0;
  const uint32_t color = format->color ? *format->color : 0xFFFFFFFFu;
  const FlxTextBorderStyle style = border ? border->style : FlxTextBorderStyle::NONE;
  const uint32_t borderColor = border ? border->color : 0u;
  text->setFormat(font, size, color, align, style, borderColor);
  // Kept in the sprite's default format too, which it copies into the text
  // field whenever it lays the text out again.
  if (text->_defaultFormat) {
    // setFormat takes neither of these two, so they are written separately, and
    // updateDefaultFormat has to come after both writes to pick them up.
    text->_defaultFormat->leading = format->leading;
    text->_defaultFormat->letterSpacing = format->letterSpacing;
    text->updateDefaultFormat();
  }
  return text;
}

Ref<FontDef> FontDef::clone() {
  Ref<TextFormat> f;
  if (format) {
    f = make<TextFormat>(format->font, format->size, format->color, format->bold, format->italic,
                         format->underline, format->url, format->target, format->align, format->leftMargin,
                         format->rightMargin, format->indent, format->leading);
    // Set apart because the constructor call above does not carry the letter spacing.
    f->letterSpacing = format->letterSpacing;
  }
  Ref<FontDef> copy = make<FontDef>(name, extension, file, f, border ? border->clone() : nullptr);
  // Carries the size over even when this definition has no format: the constructor has then given
  // the copy a fresh one, and set_size writes _size into it.
  copy->set_size(get_size());
  return copy;
}

// Works in passes. A text that is itself a font asset with an extension is taken whole, then
// looked up again without the extension: "arial.ttf" sets the file, and the second pass, if the
// fixer does not map "arial", finds "arial.ttf" again and leaves "arial" as the name. A text that
// is no such asset is tried with each extension in turn, which ends the search. When nothing
// matches, the old name and file stay.
void FontDef::fromStr(const std::string& fontIn, int32_t recursion) {
  // Bounds the passes, since the fixer may map a stripped name back to a file with an extension
  // and start another direct match.
  if (recursion > 3) return;
  const std::string font = FontFixer::fix(fontIn);
  const std::string style = getFontStyle(font);
  setFontStyle(style);
  bool direct = false;
  for (const std::string& ext : EXTENSIONS) {
    if (font.find(ext) != std::string::npos && platform::Assets::exists(font, platform::AssetType::FONT)) {
      name = font;
      file = font;
      extension = ext;
      direct = true;
      break;
    }
  }
  if (!direct) {
    for (const std::string& ext : EXTENSIONS) {
      if (platform::Assets::exists(font + ext, platform::AssetType::FONT)) {
        name = font;
        file = font + ext;
        break;
      }
    }
    // Repeated because the loop may just have replaced the file, and the call at the top could
    // only adjust the previous one.
    setFontStyle(style);
    return;
  }
  const std::string stripped = *stripFontExtensions(font);
  if (getFontStyle(stripped).empty()) {
    fromStr(stripped, recursion + 1);
  } else {
    fromStr(stripped.substr(stripped.size() - 1), recursion + 1);
  }
}

// Looks only at the last character once extensions are gone, in either case: "verdanaB.ttf" gives
// "b", "verdana.ttf" gives "".
std::string FontDef::getFontStyle(const std::optional<std::string>& font) {
  if (!font) return "";
  const std::string s = *stripFontExtensions(font);
  if (s.empty()) return "";
  // tolower is undefined for negative values, which a plain char may hold for non-ASCII bytes,
  // hence the cast.
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s.back())));
  if (c == 'b' || c == 'i' || c == 'z') return std::string(1, c);
  return "";
}

// An unknown or missing word means regular: both flags are set to false, not left unset. With file
// "verdana.ttf", "Bold-Italic" sets both flags and the file becomes "verdanaz.ttf".
void FontDef::setFontStyle(const std::optional<std::string>& styleIn) {
  std::string style = styleIn.value_or("");
  for (char& c : style) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool bold = false, italic = false;
  if (style == "b" || style == "bold") {
    bold = true;
  } else if (style == "all" || style == "bi" || style == "bold-italic" || style == "bolditalic" ||
             style == "both" || style == "ib" || style == "italicbold" || style == "z") {
    bold = italic = true;
  } else if (style == "i" || style == "italic") {
    italic = true;
  }
  if (format) {
    format->bold = bold;
    format->italic = italic;
  }
  fixFontName();
}

// Drops the old letter before adding the new one, so repeated calls do not pile letters up:
// "verdanab.ttf" with only italic set is cut to "verdana" and becomes "verdanai.ttf". The
// extension is taken from the file itself, not from the extension field, and the new file is not
// checked for existence.
void FontDef::fixFontName() {
  if (file.empty()) return;
  const std::string letter = getFontStyle(file);
  const std::string ext = getFontExtension(file);
  std::string base = *stripFontExtensions(file);
  if (!letter.empty()) base.pop_back();
  const bool bold = format && format->bold.value_or(false);
  const bool italic = format && format->italic.value_or(false);
  const char* newLetter = bold && italic ? "z" : bold ? "b" : italic ? "i" : "";
  file = base + newLetter + ext;
}

// The order of EXTENSIONS decides, not the position in the text: "a.otf.ttf" gives ".ttf". No
// match gives "".
std::string FontDef::getFontExtension(const std::optional<std::string>& font) {
  if (!font) return "";
  for (const std::string& ext : EXTENSIONS)
    if (!ext.empty() && font->find(ext) != std::string::npos) return ext;
  return "";
}

// Removes extensions wherever they stand, not just at the end: "a.ttf.otf" becomes "a". Only a
// nullopt argument gives nullopt, which is what lets callers dereference the result for a real
// text.
std::optional<std::string> FontDef::stripFontExtensions(const std::optional<std::string>& font) {
  if (!font) return std::nullopt;
  std::string s = *font;
  for (const std::string& ext : EXTENSIONS) {
    // EXTENSIONS can be changed from outside, and an empty entry would match at the same place
    // forever, erasing nothing.
    if (ext.empty()) continue;
    for (size_t at = s.find(ext); at != std::string::npos; at = s.find(ext, at)) s.erase(at, ext.size());
  }
  return s;
}

namespace {
std::string formatText(const TextFormat* f) {
  if (!f) return "null";
  std::string s = "{";
  auto put = [&s](const char* key, const std::string& v) {
    // The opening brace alone has length 1, so the comma starts with the second entry.
    if (s.size() > 1) s += ",";
    s += key;
    s += ":";
    s += v;
  };
  if (f->font) put("font", *f->font);
  if (f->size) put("size", floatToText(*f->size));
  if (f->color) put("color", floatToText(static_cast<double>(*f->color)));
  if (f->bold) put("bold", *f->bold ? "true" : "false");
  if (f->italic) put("italic", *f->italic ? "true" : "false");
  if (f->align) put("align", std::string(platform::textFormatAlignName(*f->align)));
  if (f->leading) put("leading", floatToText(*f->leading));
  if (f->letterSpacing) put("letterSpacing", floatToText(*f->letterSpacing));
  return s + "}";
}
std::string borderText(const BorderDef* b) {
  if (!b) return "null";
  return "{style:" + std::to_string(static_cast<int>(b->style)) + ",color:" + floatToText(static_cast<double>(b->color)) +
         ",size:" + floatToText(b->size) + ",quality:" + floatToText(b->quality) + "}";
}
}  // namespace

std::string FontDef::toString() const {
  // The size as get_size reads it (the format's, when there is one).
  const int32_t size = format ? (format->size ? toInt32(*format->size) : 0) : _size;
  return "{name:" + name + ",size:" + std::to_string(size) + ",file:" + file + ",extension:" + extension +
         ",format:" + formatText(format.get()) + ",border:" + borderText(border.get()) + "}";
}

Ref<FontDef> FontDef::copyFromTextField(platform::TextField* textField) {
  Ref<FontDef> fd = make<FontDef>("");
  if (!textField) return fd;
  const Ref<TextFormat> dtf = textField->defaultTextFormat();
  fd->fromStr(dtf->font.value_or(""));
  TextFormat& f = *fd->format;
  // Copied after fromStr, so the field's own bold and italic replace those read from the font
  // name. These are direct writes, and the file keeps the letter fromStr settled on.
  f.font = dtf->font;
  f.size = dtf->size;
  f.color = dtf->color;
  f.bold = dtf->bold;
  f.italic = dtf->italic;
  f.underline = dtf->underline;
  f.url = dtf->url;
  f.letterSpacing = dtf->letterSpacing;
  f.leading = dtf->leading;
  f.target = dtf->target;
  f.align = dtf->align;
  return fd;
}

Ref<FontDef> FontDef::copyFromFlxText(FlxText* text) {
  if (!text) return make<FontDef>("");
  Ref<FontDef> fd = copyFromTextField(text->textField.get());
  // Runs after the field's format was copied, so bold and italic end up as this font text gives
  // them, not as the field had them.
  fd->fromStr(text->get_font());
  fd->border->style = text->get_borderStyle();
  fd->border->color = text->get_borderColor();
  fd->border->quality = text->get_borderQuality();
  fd->border->size = text->get_borderSize();
  return fd;
}

Ref<FontDef> FontDef::fromXML(const Xml& node) {
  const std::string face = U::xml_str(node, "font");
  const std::string style = U::xml_str(node, "style");
  // Without a face the file stays empty, and fixFontName then adds no letter to it.
  const std::string file = face.empty() ? "" : FlxUI::font(face, style);
  const int32_t size = FlxUI::fontSize(file, U::xml_i(node, "size", 8));
  // An absent, empty or unreadable colour gives opaque white, so it does not stop the node from
  // loading.
  const uint32_t color = U::xml_colorOr(node, "color", FlxColor(0xFFFFFFFFu));
  const std::string alignWord = U::xml_str(node, "align", true);
  TextFormatAlign align = TextFormatAlign::LEFT;
  if (alignWord == "center") {
    align = TextFormatAlign::CENTER;
  } else if (alignWord == "justify") {
    align = TextFormatAlign::JUSTIFY;
  } else if (alignWord == "right") {
    align = TextFormatAlign::RIGHT;
  }
  Ref<FontDef> fd = make<FontDef>(face, ".ttf", file);
  fd->format->color = color;
  fd->format->size = size;
  fd->format->align = align;
  fd->set_size(size);
  // Comes once the file is in place, so that its letter is brought in line with the style word.
  fd->setFontStyle(style);
  fd->border = BorderDef::fromXML(node);
  return fd;
}

BT_REFLECT(FontDef, "engine.addons.ui.FontDef") {
  c.scriptable();
  c.ctor<std::string, std::string, std::string, Ref<TextFormat>, Ref<BorderDef>>(defaults(".ttf", "", nullptr, nullptr));
  c.field("name", &FontDef::name);
  c.field("extension", &FontDef::extension);
  c.field("file", &FontDef::file);
  c.field("border", &FontDef::border);
  // Scripts should set "size" to change the look: a write to "_size" does not reach the format,
  // and the next get_size overwrites it.
  c.property("size", &FontDef::get_size, &FontDef::set_size);
  c.field("_size", &FontDef::_size);
  c.staticField("EXTENSIONS", &FontDef::EXTENSIONS);
  c.method("fromStr", &FontDef::fromStr);
  c.method("setFontStyle", &FontDef::setFontStyle);
  c.method("fixFontName", &FontDef::fixFontName);
  c.staticMethod("getFontStyle", &FontDef::getFontStyle);
  c.staticMethod("getFontExtension", &FontDef::getFontExtension);
  c.staticMethod("stripFontExtensions", &FontDef::stripFontExtensions);
  c.method("toString", &FontDef::toString);
  c.method("clone", &FontDef::clone);
  c.method("applyFlx", &FontDef::applyFlx);
  c.staticMethod("copyFromFlxText", &FontDef::copyFromFlxText);
}
