/*
 * Holds one checked atlas (symbol records, sprite map pieces and the image) and makes the display
 * symbols that show it. fromFiles fills the tables, createAnimation starts a clip from a symbol,
 * and getSymbol and putSymbol lend out and take back instances through pools kept per symbol name.
 * Bitmaps for pieces are cut from the image on first use and then shared.
 */
#include "source/animateatlas/displayobject/SpriteAnimationLibrary.h"

#include <algorithm>
#include <cctype>

#include "runtime/Trace.h"
#include "source/animateatlas/displayobject/SpriteMovieClip.h"
#include "source/animateatlas/displayobject/SpriteSymbol.h"

namespace {

std::string lowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

Ref<SpriteAnimationLibrary> SpriteAnimationLibrary::fromFiles(AtlasAnimationFile animation,
                                                              const AtlasSpriteMapFile& spriteMap,
                                                              Ref<platform::BitmapData> image, std::string* why) {
  auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return Ref<SpriteAnimationLibrary>();
  };
  if (!image || image->disposed()) return refuse("the sprite map image is missing");
  // Runs before any record is moved out of `animation`, because the check needs both files whole.
  if (std::optional<std::string> problem =
          AtlasFile::checkTogether(animation, spriteMap, image->width(), image->height()))
    return refuse(*problem);

  Ref<SpriteAnimationLibrary> lib(new SpriteAnimationLibrary());
  // Silently 24 for a rate that is not above 0, as the format has always read it.
  lib->frameRate = animation.framerate && *animation.framerate > 0 ? *animation.framerate : 24;
  // Later records replace earlier ones of the same name; the main symbol
  // replaces a dictionary symbol of its name; the atlas sprite symbol any
  // file symbol of its name.
  for (AtlasSymbol& s : animation.symbols) {
    // Copied first, because the call below moves the record that holds the name.
    std::string name = s.name;
    lib->_symbolData.insert_or_assign(std::move(name), std::move(s));
  }
  lib->_defaultSymbolName = animation.animation.name;
  lib->_symbolData.insert_or_assign(animation.animation.name, std::move(animation.animation));
  lib->_symbolData.insert_or_assign(std::string(BITMAP_SYMBOL_NAME), AtlasFile::atlasSpriteSymbol());
  for (const AtlasSprite& s : spriteMap.sprites) lib->_atlas.insert_or_assign(s.name, s);
  lib->_texture = std::move(image);
  return lib;
}

SpriteAnimationLibrary::~SpriteAnimationLibrary() = default;

Ref<SpriteMovieClip> SpriteAnimationLibrary::createAnimation(bool noAntialiasing,
                                                             const std::optional<std::string>& symbol) {
  // Set before getSymbol, which copies it to each instance it creates.
  smoothing = !noAntialiasing;
  const std::string name = symbol.value_or(_defaultSymbolName);
  if (!hasSymbol(name)) {
    BT_TRACE("Symbol not found: " + name);
    return nullptr;
  }
  return SpriteMovieClip::create(getSymbol(name), Ref<SpriteAnimationLibrary>(this));
}

std::vector<std::string> SpriteAnimationLibrary::getAnimationNames(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const auto& [name, data] : _symbolData) {
    (void)data;
    if (name == BITMAP_SYMBOL_NAME) continue;
    if (name.compare(0, prefix.size(), prefix) == 0 && name.size() >= prefix.size()) out.push_back(name);
  }
  // Compares without regard to case; names that differ in case alone, such as Idle and idle, keep
  // the table's order.
  std::stable_sort(out.begin(), out.end(),
                   [](const std::string& a, const std::string& b) { return lowerCase(a) < lowerCase(b); });
  return out;
}

AtlasSymbol* SpriteAnimationLibrary::getSymbolData(std::string_view name) {
  auto it = _symbolData.find(name);
  return it == _symbolData.end() ? nullptr : &it->second;
}

const AtlasSprite* SpriteAnimationLibrary::getSpriteData(std::string_view name) const {
  auto it = _atlas.find(name);
  return it == _atlas.end() ? nullptr : &it->second;
}

std::vector<Ref<SpriteSymbol>>& SpriteAnimationLibrary::getSymbolPool(std::string_view name) {
  auto it = _symbolPool.find(name);
  if (it == _symbolPool.end()) it = _symbolPool.emplace(std::string(name), std::vector<Ref<SpriteSymbol>>()).first;
  return it->second;
}

Ref<SpriteSymbol> SpriteAnimationLibrary::getSymbol(std::string_view name) {
  std::vector<Ref<SpriteSymbol>>& pool = getSymbolPool(name);
  if (!pool.empty()) {
    Ref<SpriteSymbol> s = std::move(pool.back());
    pool.pop_back();
    return s;
  }
  AtlasSymbol* data = getSymbolData(name);
  // An unknown name falls back to the atlas sprite symbol, which fromFiles puts in every library
  // it makes, so `data` is non-null below.
  if (!data) data = getSymbolData(BITMAP_SYMBOL_NAME);
  Ref<SpriteSymbol> s = SpriteSymbol::create(*data, *this, _texture);
  s->smoothing = smoothing;
  return s;
}

// Resets the instance and files it under its own name for getSymbol to reuse. Give an instance
// back once: the pool does not look for duplicates, so a second return would lend it to two users.
void SpriteAnimationLibrary::putSymbol(const Ref<SpriteSymbol>& symbol) {
  if (!symbol) return;
  symbol->reset();
  getSymbolPool(symbol->get_symbolName()).push_back(symbol);
  symbol->set_currentFrame(0);
}

// The pixels are copied as they lie in the image; `rotated` is not applied here. Callers receive
// the same bitmap for the same piece name, so drawing into it would change it for all of them.
Ref<platform::BitmapData> SpriteAnimationLibrary::piece(const AtlasSprite& sprite) {
  auto it = pieces_.find(sprite.name);
  if (it != pieces_.end()) return it->second;
  Ref<platform::BitmapData> bmp = platform::BitmapData::create(sprite.w, sprite.h, true, 0xFFFFFFFF);
  if (bmp && _texture)
    bmp->copyPixels(*_texture, platform::Rectangle(sprite.x, sprite.y, sprite.w, sprite.h), platform::Point(0, 0));
  // A failed creation is stored as null too, so later calls return null without trying again.
  pieces_.emplace(sprite.name, bmp);
  return bmp;
}
