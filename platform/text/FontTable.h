#pragma once
// The one table of fonts the program knows by name. Every font the game,
// the engine and the widget library name (by family name or by file name)
// maps here to faces we bundle from free font packages; the faces are
// copied into the build tree's font folder at build time.

#include <span>
#include <string_view>

namespace platform::text {

// Bundled face files for the four styles; a missing style is synthesised
// from the regular face.
struct FaceFiles {
  const char* regular;
  const char* bold;
  const char* italic;
  const char* boldItalic;
};

struct FontTableEntry {
  std::string_view fontName;  // the name fonts report and formats select them by
  std::string_view aliases;   // other names, '|'-separated, compared without case
  std::string_view files;     // file names the content uses for it, '|'-separated
  FaceFiles faces;
  bool device;  // a device font ("_sans") rather than an embedded one
};

std::span<const FontTableEntry> fontTable();

// The entry whose name or alias is `name` (case-insensitive), or null.
const FontTableEntry* findFontByName(std::string_view name);
// The entry one of whose files is the last path component of `path`
// (case-insensitive), or null.
const FontTableEntry* findFontByFile(std::string_view path);

// The device font every unknown name falls back to.
const FontTableEntry& defaultFontEntry();

// Every bundled face file name (each once), for the build step and tests.
std::span<const char* const> bundledFaceFiles();

}  // namespace platform::text
