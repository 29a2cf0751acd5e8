/*
 * Keeps a lazily made map from font names to font files, filled by add and read by fix. Both call
 * init first, so no set-up call is needed, even after reset.
 */
#include "engine/addons/ui/FontFixer.h"

#include "platform/AssetType.h"
#include "platform/Assets.h"
#include "platform/Font.h"
#include "runtime/Reflect.h"

std::unique_ptr<FontFixer::Map> FontFixer::name2File;

void FontFixer::init() {
  if (!name2File) name2File = std::make_unique<Map>();
}

std::string FontFixer::add(const std::string& file, const std::optional<std::string>& name) {
  init();
  std::string key = name.value_or("");
  if (!key.empty()) {
    auto it = name2File->find(key);
    if (it != name2File->end()) return it->second;
  }
  if (!platform::Assets::exists(file, platform::AssetType::FONT)) return file;
  Ref<platform::Font> font = platform::Assets::getFont(file);
  if (!font) return file;
  // Only a name passed in is checked against the map above; one read from the font itself replaces
  // an earlier entry.
  if (key.empty()) key = font->fontName();
  (*name2File)[key] = file;
  return fix(file);
}

std::string FontFixer::fix(const std::string& name) {
  init();
  // A text containing ".ttf" counts as a file already and is returned without a lookup.
  if (name.find(".ttf") == std::string::npos) {
    auto it = name2File->find(name);
    if (it != name2File->end()) return it->second;
  }
  return name;
}

BT_REFLECT(FontFixer, "engine.addons.ui.FontFixer") {
  c.scriptable();
  c.staticMethod("init", &FontFixer::init);
  c.staticMethod("add", &FontFixer::add, defaults(std::optional<std::string>("")));
  c.staticMethod("fix", &FontFixer::fix);
}
