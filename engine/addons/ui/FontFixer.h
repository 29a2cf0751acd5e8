#pragma once
// The process-wide map from font names to font files (asset ids). `U.font`
// registers every font path it builds under the font's own name; the font
// definitions and the layout-aware text pass names through `fix` before
// they set them on text objects. The map lives for the whole process and is
// never cleared (tests may call `reset`).

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "runtime/ReflectDecl.h"

class FontFixer {
  BT_INTERFACE(FontFixer)

 public:
  FontFixer() = delete;

  using Map = std::unordered_map<std::string, std::string>;
  // Null before first use.
  static std::unique_ptr<Map> name2File;

  static void init();
  // Registers `file` under `name` (the font's own name when empty) and
  // returns the file to use; a name already registered keeps its file, and a
  // file that is not a loadable font asset registers nothing.
  static std::string add(const std::string& file, const std::optional<std::string>& name = "");
  // The registered file of a name without ".ttf", else the name itself.
  static std::string fix(const std::string& name);
  // Forgets the map (tests).
  static void reset() { name2File.reset(); }
};
