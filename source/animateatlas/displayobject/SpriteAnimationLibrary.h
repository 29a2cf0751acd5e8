#pragma once
// The parsed data of one animation atlas: its symbols by name (the main
// symbol, the dictionary and the atlas sprite symbol that shows one piece of
// the image), its sprite map by piece name and the sprite map image. It hands
// out symbol instances from per-name pools (last returned, first reused) and
// makes the playable clip of a symbol.
//
// Invariants:
// - The data passed the whole-atlas check (AtlasFile::checkTogether), so
//   composing any symbol recurses at most AtlasFile::kMaxDepth levels and
//   places a bounded number of instances.
// - The library owns its records, pools and cut image pieces (one bitmap per
//   piece, cut on first use and shared by every instance showing it); it
//   does not own the sprite map image. Instances hold the library weakly;
//   a clip holds it strongly, so it lives as long as any clip of it.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/BitmapData.h"
#include "runtime/Object.h"
#include "source/animateatlas/AtlasFile.h"

class SpriteSymbol;
class SpriteMovieClip;

class SpriteAnimationLibrary : public Object {
 public:
  static constexpr std::string_view BITMAP_SYMBOL_NAME = "___atlas_sprite___";

  // A library of two checked files and their image, or null with `why` set
  // (the reason, one line) when the files do not fit together or the image
  // is missing.
  static Ref<SpriteAnimationLibrary> fromFiles(AtlasAnimationFile animation, const AtlasSpriteMapFile& spriteMap,
                                               Ref<platform::BitmapData> image, std::string* why = nullptr);
  ~SpriteAnimationLibrary() override;

  double frameRate = 24;
  // Smoothing handed to new instances.
  bool smoothing = true;

  // The clip of a symbol (the main one when none is named), its image pieces
  // smoothed unless `noAntialiasing`; null with the diagnostic
  // "Symbol not found: <name>" for a name the library does not hold.
  Ref<SpriteMovieClip> createAnimation(bool noAntialiasing = false,
                                       const std::optional<std::string>& symbol = std::nullopt);
  // The symbol names (not the atlas sprite symbol) that begin with `prefix`,
  // sorted by their lower-case text.
  std::vector<std::string> getAnimationNames(std::string_view prefix = "") const;
  bool hasSymbol(std::string_view name) const { return _symbolData.count(std::string(name)) > 0; }
  bool hasAnimation(std::string_view name) const { return hasSymbol(name); }
  AtlasSymbol* getSymbolData(std::string_view name);
  const AtlasSprite* getSpriteData(std::string_view name) const;
  std::vector<Ref<SpriteSymbol>>& getSymbolPool(std::string_view name);
  // An idle instance of the symbol, or a new one; the name must be one the
  // library holds.
  Ref<SpriteSymbol> getSymbol(std::string_view name);
  // Resets the instance, pools it and composes its frame 0.
  void putSymbol(const Ref<SpriteSymbol>& symbol);
  const Ref<platform::BitmapData>& getTexture() const { return _texture; }
  const std::string& defaultSymbolName() const { return _defaultSymbolName; }

  // The image piece of a sprite record, cut from the sprite map once.
  Ref<platform::BitmapData> piece(const AtlasSprite& sprite);

 private:
  SpriteAnimationLibrary() = default;

  std::map<std::string, AtlasSprite, std::less<>> _atlas;
  std::map<std::string, AtlasSymbol, std::less<>> _symbolData;
  std::map<std::string, std::vector<Ref<SpriteSymbol>>, std::less<>> _symbolPool;
  std::string _defaultSymbolName;
  Ref<platform::BitmapData> _texture;
  std::unordered_map<std::string, Ref<platform::BitmapData>> pieces_;
};
