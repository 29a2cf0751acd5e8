#pragma once
// Where faces come from: the bundled faces (the build tree's font folder
// beside the program, then the system's font folders), font files and font
// bytes. Faces are loaded once and kept for the rest of the process.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/FontFace.h"

namespace platform::text {

// A face chosen for a family and style, with what must be synthesised.
struct ResolvedFace {
  FontFace* face = nullptr;
  bool emboldenFlag = false;
  bool slant = false;
};

class FaceLibrary {
 public:
  static FaceLibrary& instance();
  // The glyphs every face has rendered and keeps (FontFace::glyph).
  size_t glyphsCached() const;

  // A bundled face by file name; null (traced once) when it cannot be found
  // or read.
  FontFace* bundled(const char* file);
  // A face read from a font file, cached by path; null with `error` set.
  FontFace* fromFile(const std::string& path, std::string& error);
  // A face read from bytes; null with `error` set. The same bytes from the
  // same origin give the face already read, so that reading a font again
  // (after its cache entry went) does not hold a second copy.
  FontFace* fromBytes(std::vector<uint8_t> bytes, const std::string& origin, std::string& error);
  // The face of the default device font, or any face that loads; null only
  // when no face at all can be read.
  FontFace* defaultFace();

  // The folders searched for bundled faces, in order.
  const std::vector<std::string>& searchFolders();

 private:
  FaceLibrary() = default;
  std::vector<std::unique_ptr<FontFace>> faces_;
  std::unordered_map<std::string, FontFace*> byPath_;
  std::unordered_multimap<std::string, FontFace*> byOrigin_;
  std::unordered_map<std::string, FontFace*> bundled_;
  std::vector<std::string> folders_;
  bool foldersKnown_ = false;
};

// The face a text format selects: `name` is a registered font's name, a
// name or file name of the font table, a device font name, or a content
// path of a font file under "assets/" or "mods/"; anything else gives the
// default face (traced once per name). Implemented with the font registry.
ResolvedFace resolveFace(std::string_view name, bool bold, bool italic);

// Picks the face for a style from a family's faces, synthesising what the
// family lacks.
ResolvedFace pickStyle(FontFace* regular, FontFace* bold, FontFace* italic, FontFace* boldItalic,
                       bool wantBold, bool wantItalic);

}  // namespace platform::text
