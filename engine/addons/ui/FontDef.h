#pragma once
// A text look: a font (its name, file, extension and bold or italic style),
// a platform text format whose entries may each be unset, and a border. It
// can be read from a font text, a text sprite or a text field, copied, and
// put on a text sprite or a text field.
//
// Style letters: a font file may end, just before its extension, in "b"
// (bold), "i" (italic) or "z" (both); `fixFontName` keeps that letter in
// step with the format's bold and italic. An empty `file` means "no font
// known" and stays empty (no style letter is made up for it).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/addons/ui/BorderDef.h"
#include "platform/TextFormat.h"

class FlxText;
namespace platform {
class TextField;
}  // namespace platform

class FontDef : public Object {
  BT_CLASS(FontDef, Object)

 public:
  // Known font file extensions, in the order they are tried.
  static std::vector<std::string> EXTENSIONS;

  explicit FontDef(std::string name, std::string extension = ".ttf", std::string file = "",
                   Ref<platform::TextFormat> format = nullptr, Ref<BorderDef> border = nullptr);

  std::string name;
  std::string extension = ".ttf";
  std::string file;
  Ref<platform::TextFormat> format;
  Ref<BorderDef> border;
  int32_t _size = 0;

  // The format's size as an integer (also kept in `_size`); `_size` without
  // a format.
  int32_t get_size();
  int32_t set_size(int32_t value);

  void apply(platform::TextField* textField = nullptr, FlxText* flxText = nullptr);
  platform::TextField* applyTxt(platform::TextField* textField);
  FlxText* applyFlx(FlxText* text);
  Ref<FontDef> clone();
  // Name, file and style from a font text (a name or an asset id, with or
  // without extension and style letter).
  void fromStr(const std::string& font, int32_t recursion = 0);
  static std::string getFontStyle(const std::optional<std::string>& font);
  void setFontStyle(const std::optional<std::string>& style);
  void fixFontName();
  static std::string getFontExtension(const std::optional<std::string>& font);
  static std::optional<std::string> stripFontExtensions(const std::optional<std::string>& font);
  std::string toString() const override;

  static Ref<FontDef> copyFromTextField(platform::TextField* textField);
  static Ref<FontDef> copyFromFlxText(FlxText* text);
  // From a layout node's "font", "style", "size", "color" and "align" and
  // its border attributes (`BorderDef::fromXML`). A "color" that is no
  // colour raises the reader's error.
  static Ref<FontDef> fromXML(const Xml& node);
};
