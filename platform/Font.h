#pragma once
// A font the text layer can draw with, and the registry of fonts by name.
//
// A font made from a file the font table knows ("vcr.ttf",
// "assets/fonts/Arimo-Bold.ttf") reports the table's name ("VCR OSD Mono")
// and draws with the file's own face, or with the bundled face the table
// maps it to when the file is absent or unreadable; any other file is read
// as it is and reports its own full name. A file that cannot be read
// as a font gives the default face, with a diagnostic. Registering a font
// makes its name selectable in text formats.

#include <string>
#include <vector>

#include "runtime/Object.h"

namespace platform {

namespace text {
class FontFace;
}

enum class FontStyle { REGULAR, BOLD, ITALIC, BOLD_ITALIC };
enum class FontType { DEVICE, EMBEDDED, EMBEDDED_CFF };

class Font : public Object {
 public:
  Font() = default;

  const std::string& fontName() const { return fontName_; }
  void setFontName(std::string name) { fontName_ = std::move(name); }
  FontStyle fontStyle() const { return fontStyle_; }
  FontType fontType() const { return fontType_; }
  // False when the font's file could not be read and it draws with the
  // default face instead.
  bool loaded() const { return loaded_; }

  // A font from a file path (see above). Never null.
  static Ref<Font> fromFile(const std::string& path);
  // A font from the bytes of a font file; `origin` names it in diagnostics
  // and decides the table mapping like a path would. Never null.
  static Ref<Font> fromBytes(std::vector<uint8_t> bytes, const std::string& origin);
  // The font of the table under a name or alias, or null.
  static Ref<Font> fromTable(const std::string& name);

  // Makes the font selectable by its `fontName` (a later font with the same
  // name replaces the earlier one). Null is ignored.
  static void registerFont(const Ref<Font>& font);
  // Registered fonts in registration order; with `deviceFonts` the device
  // fonts ("_sans", "_serif", "_typewriter") follow.
  static std::vector<Ref<Font>> enumerateFonts(bool deviceFonts = false);
  // Forgets every registered font and which unknown names were reported
  // (tests and shutdown).
  static void clearRegistered();

  // The face this font draws with (never null once any face can be read).
  text::FontFace* face() const { return face_; }

 private:
  std::string fontName_;
  FontStyle fontStyle_ = FontStyle::REGULAR;
  FontType fontType_ = FontType::EMBEDDED;
  bool loaded_ = true;
  text::FontFace* face_ = nullptr;
  // Set when the font stands for a table entry: its style faces come from it
  // unless the font's file gave its own face.
  const void* tableEntry_ = nullptr;
  bool ownFace_ = false;

  friend struct FontAccess;
};

}  // namespace platform
