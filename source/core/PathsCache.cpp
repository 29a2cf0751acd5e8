// The tracked caches of `Paths`: images, atlases and sounds are decoded once
// per key and kept until a clearing operation releases them.
//
// A key handed out is recorded in `localTrackedAssets` until the next
// `clearStoredMemory`, so the screen being set up and the one before it keep
// what they asked for. Neither clearing operation destroys a graphic that a
// sprite still shows (its use count is above 0): such a graphic stays cached
// and tracked, and is released by a later clearing once nothing uses it.
//
// Content's pictures (decoded from a mod's files, charged to content's
// share of the memory budget) are not kept for the screen: a mod showing a
// slide show of big pictures over a song would otherwise hold every one it
// showed. One of them is released, by `clearUnusedMemory` and whenever the
// budget has no room for a request (`makeRoom`, longest unused first), once
// nothing holds it: no sprite, bar or tilemap uses it (its use count; the
// song holds the pictures it pops up the same way), nobody asked to keep it
// (`destroyOnNoUse` off, or an excluded key; `persist` says nothing here,
// every graphic of the game has it), and it was not handed out in this
// frame (whoever asked for it may not have shown it yet).
#include <algorithm>
#include <chrono>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FrameFill.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/MemoryBudget.h"
#include "platform/Sound.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Trace.h"
#include "source/core/DecodeTime.h"
#include "source/core/Paths.h"

namespace {
int64_t steadyDecodeClock() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

int64_t (*DecodeTime::clock)() = &steadyDecodeClock;
void (*DecodeTime::work)() = nullptr;

namespace {

bool listed(const std::vector<std::string>& list, const std::string& key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}

// A key is recorded once per screen: a screen that asks for the same image
// every frame (a letter text re-laid out, a script's per-frame look-up) must
// not grow the list for as long as it runs.
void recordUse(const std::string& key) {
  if (!listed(Paths::localTrackedAssets, key)) Paths::localTrackedAssets.push_back(key);
}

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

// The plain path of an asset id: what follows its library prefix.
std::string plainPath(const std::string& id) {
  const size_t colon = id.find(':');
  return colon == std::string::npos ? id : id.substr(colon + 1);
}

// Drops a released graphic from every cache that holds it, then destroys it.
void releaseGraphic(const std::string& key, const Ref<FlxGraphic>& graphic) {
  platform::Assets::cache().removeBitmapData(key);
  if (FlxG::bitmap && FlxG::bitmap->get(key) == graphic) FlxG::bitmap->removeKey(&key);
  graphic->destroy();
}

bool inUse(const Ref<FlxGraphic>& graphic) { return graphic->get_useCount() > 0; }

// The frame in which each tracked picture was last handed out.
std::unordered_map<std::string, uint64_t>& handedOut() {
  static std::unordered_map<std::string, uint64_t> frames;
  return frames;
}

void recordImageUse(const std::string& key) {
  recordUse(key);
  handedOut()[key] = FrameFill::frames();
}

void untrack(const std::string& key) {
  Paths::currentTrackedAssets.erase(key);
  handedOut().erase(key);
}

// A content's picture that nothing holds (see the file comment).
bool releasable(const std::string& key, const Ref<FlxGraphic>& graphic) {
  if (!graphic || graphic->isDestroyed) return true;
  const Ref<platform::BitmapData>& bitmap = graphic->get_bitmap();
  if (!bitmap || bitmap->memoryUse() != platform::MemoryUse::ContentPixels) return false;
  if (inUse(graphic) || !graphic->get_destroyOnNoUse() || listed(Paths::dumpExclusions, key)) return false;
  auto given = handedOut().find(key);
  return given == handedOut().end() || given->second != FrameFill::frames();
}

// The game paths of the screen whose file is there but gave no sound
// (refused, holding no sound): asked for again, they are null at once, so a
// refused sound played on every miss costs its diagnostic once.
std::unordered_set<std::string>& failedSounds() {
  static std::unordered_set<std::string> failed;
  return failed;
}

// A sound decoded from the file behind a game path, its memory taken from
// content's share when it is a mod's file; null when the file is refused,
// missing or holds no sound (the sound says why in one line).
Ref<platform::Sound> decodeSound(const std::string& path) {
  auto& failed = failedSounds();
  if (failed.count(path)) return nullptr;
  std::optional<std::string> file = Paths::confine(path);
  const platform::MemoryUse use =
      path.rfind("mods/", 0) == 0 ? platform::MemoryUse::ContentSounds : platform::MemoryUse::Sounds;
  Ref<platform::Sound> sound;
  if (file) {
    const DecodeTime::Scope decoding;
    sound = platform::Sound::fromFile(*file, use);
  }
  if (!sound || !sound->hasData()) {
    if (failed.size() >= Paths::kMaxResolvedImages) failed.clear();
    if (file && platform::FileSystem::exists(*file)) failed.insert(path);
    return nullptr;
  }
  return sound;
}

// Where an image key was found: the key of its tracked graphic, and what the
// search depended on besides the key.
struct ResolvedImage {
  std::optional<std::string> library;
  std::string modDirectory;
  std::optional<std::string> level;
  std::string tracked;
};

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

std::unordered_map<std::string, ResolvedImage, KeyHash, std::equal_to<>>& resolvedImages() {
  static std::unordered_map<std::string, ResolvedImage, KeyHash, std::equal_to<>> images;
  return images;
}

bool sameSearch(const ResolvedImage& found, const std::optional<std::string>& library) {
  return found.library == library && found.modDirectory == Paths::currentModDirectory &&
         found.level == Paths::currentLevel;
}

void remember(std::string_view key, const std::optional<std::string>& library, const std::string& tracked) {
  auto& images = resolvedImages();
  if (images.size() >= Paths::kMaxResolvedImages) images.clear();
  auto it = images.find(key);
  if (it == images.end()) it = images.emplace(std::string(key), ResolvedImage{}).first;
  it->second = ResolvedImage{library, Paths::currentModDirectory, Paths::currentLevel, tracked};
}

}  // namespace

void Paths::forgetResolvedImages() { resolvedImages().clear(); }

Ref<FlxGraphic> Paths::image(std::string_view key, const std::optional<std::string>& library) {
  return returnGraphic(key, library);
}

Ref<FlxGraphic> Paths::returnGraphic(std::string_view key, const std::optional<std::string>& library) {
  auto& images = resolvedImages();
  if (auto found = images.find(key); found != images.end() && sameSearch(found->second, library)) {
    auto tracked = currentTrackedAssets.find(found->second.tracked);
    if (tracked != currentTrackedAssets.end() && tracked->second && !tracked->second->isDestroyed) {
      recordImageUse(found->second.tracked);
      return tracked->second;
    }
  }
  std::string modKey = modsImages(key);
  if (existsOnDisk(modKey)) {
    auto tracked = currentTrackedAssets.find(modKey);
    if (tracked != currentTrackedAssets.end() && (!tracked->second || tracked->second->isDestroyed)) {
      // Destroyed elsewhere (a cache cleared on a screen switch): read it again.
      currentTrackedAssets.erase(tracked);
      tracked = currentTrackedAssets.end();
    }
    if (tracked == currentTrackedAssets.end()) {
      std::optional<std::string> file = confine(modKey);
      // A mod's picture is content's, never the game's own pictures' room.
      platform::MemoryBudget::ContentMakes whose;
      Ref<platform::BitmapData> bitmap;
      if (file) {
        const DecodeTime::Scope decoding;
        bitmap = platform::BitmapData::fromFile(*file);
      }
      Ref<FlxGraphic> graphic = bitmap ? FlxGraphic::fromBitmapData(bitmap, false, &modKey, true) : nullptr;
      if (!graphic) {
        BT_TRACE("Paths: the image " + modKey + " could not be read; returning null");
        return nullptr;
      }
      tracked = currentTrackedAssets.emplace(modKey, graphic).first;
    }
    recordImageUse(modKey);
    remember(key, library, modKey);
    return tracked->second;
  }
  std::string path = getPath(cat({"images/", key, ".png"}), "IMAGE", library);
  if (confine(plainPath(path)) && platform::Assets::exists(path, "IMAGE")) {
    auto tracked = currentTrackedAssets.find(path);
    if (tracked != currentTrackedAssets.end() && (!tracked->second || tracked->second->isDestroyed)) {
      currentTrackedAssets.erase(tracked);
      tracked = currentTrackedAssets.end();
    }
    if (tracked == currentTrackedAssets.end()) {
      Ref<FlxGraphic> graphic;
      if (FlxG::bitmap) {
        const DecodeTime::Scope decoding;
        graphic = FlxG::bitmap->add(path, false, &path);
      }
      if (!graphic) {
        BT_TRACE("Paths: the image " + path + " could not be read; returning null");
        return nullptr;
      }
      tracked = currentTrackedAssets.emplace(path, graphic).first;
    }
    recordImageUse(path);
    remember(key, library, path);
    return tracked->second;
  }
  BT_TRACE("Paths: no image \"" + std::string(key) + "\" in the mods or the asset libraries; returning null");
  return nullptr;
}

Ref<platform::Sound> Paths::returnSound(std::string_view folder, std::string_view key,
                                        const std::optional<std::string>& library) {
  std::string modFile = modsSounds(folder, key);
  std::string path = existsOnDisk(modFile)
                         ? modFile
                         : plainPath(getPath(cat({folder, "/", key, ".", SOUND_EXT}), "SOUND", library));
  auto tracked = currentTrackedSounds.find(path);
  if (tracked == currentTrackedSounds.end()) {
    Ref<platform::Sound> sound = decodeSound(path);
    if (!sound) return nullptr;
    tracked = currentTrackedSounds.emplace(path, sound).first;
  }
  recordUse(path);
  return tracked->second;
}

Ref<platform::Sound> Paths::sound(std::string_view key, const std::optional<std::string>& library) {
  return returnSound("sounds", key, library);
}

Ref<platform::Sound> Paths::music(std::string_view key, const std::optional<std::string>& library) {
  return returnSound("music", key, library);
}

Ref<platform::Sound> Paths::soundRandom(std::string_view key, int32_t min, int32_t max,
                                        const std::optional<std::string>& library) {
  const int32_t n = FlxG::random ? FlxG::random->int_(min, max) : min;
  return returnSound("sounds", cat({key, std::to_string(n)}), library);
}

Ref<platform::Sound> Paths::inst(std::string_view song) {
  return returnSound("songs", cat({formatToSongPath(song), "/Inst"}));
}

Ref<platform::Sound> Paths::voices(std::string_view song) {
  return returnSound("songs", cat({formatToSongPath(song), "/Voices"}));
}

namespace {

// The image and the description are looked up apart: a mod may bring only
// one of them, and the other comes from the base tree.
template <class Reader>
Ref<FlxAtlasFrames> loadAtlas(std::string_view key, const std::optional<std::string>& library,
                              std::string_view extension, const std::string& modDescription, Reader read) {
  // The mods copy comes first either way (`returnGraphic` looks there
  // before the library), so one look-up, and one diagnostic when missing.
  Ref<FlxGraphic> graphic = Paths::returnGraphic(key, library);
  const bool modHasDescription = Paths::existsOnDisk(modDescription);
  if (!graphic) return nullptr;
  std::optional<std::string> description =
      modHasDescription ? Paths::readDiskText(modDescription)
                        : std::optional(Paths::getPath(cat({"images/", key, extension}), "TEXT", library));
  if (!description) return nullptr;
  return read(graphic, *description);
}

}  // namespace

Ref<FlxAtlasFrames> Paths::getSparrowAtlas(std::string_view key, const std::optional<std::string>& library) {
  return loadAtlas(key, library, ".xml", modsXml(key), [](const Ref<FlxGraphic>& g, const std::string& d) {
    return FlxAtlasFrames::fromSparrow(g, d);
  });
}

Ref<FlxAtlasFrames> Paths::getPackerAtlas(std::string_view key, const std::optional<std::string>& library) {
  return loadAtlas(key, library, ".txt", modsTxt(key), [](const Ref<FlxGraphic>& g, const std::string& d) {
    return FlxAtlasFrames::fromSpriteSheetPacker(g, d);
  });
}

void Paths::excludeAsset(std::string_view key) {
  std::string k(key);
  if (!listed(dumpExclusions, k)) dumpExclusions.push_back(std::move(k));
}

void Paths::makeRoom(platform::MemoryUse use, size_t bytes) {
  using platform::MemoryBudget;
  // What no release could make room for leaves every picture in place.
  if (bytes > MemoryBudget::limit(use) || bytes > MemoryBudget::limit()) return;
  std::vector<std::pair<uint64_t, std::string>> unused;
  for (const auto& [key, graphic] : currentTrackedAssets) {
    if (!releasable(key, graphic)) continue;
    auto given = handedOut().find(key);
    unused.emplace_back(given == handedOut().end() ? 0 : given->second, key);
  }
  std::sort(unused.begin(), unused.end());
  auto fits = [&] {
    return MemoryBudget::usedShare(use) + bytes <= MemoryBudget::limit(use) &&
           MemoryBudget::used() + bytes <= MemoryBudget::limit();
  };
  for (const auto& [frame, key] : unused) {
    if (fits()) return;
    // Looked up again: releasing one graphic may have let another go.
    auto tracked = currentTrackedAssets.find(key);
    if (tracked == currentTrackedAssets.end()) continue;
    Ref<FlxGraphic> graphic = tracked->second;
    if (graphic && !graphic->isDestroyed) releaseGraphic(key, graphic);
    untrack(key);
  }
}

void Paths::clearUnusedMemory() {
  forgetResolvedImages();
  std::vector<std::string> keys;
  for (const auto& entry : currentTrackedAssets) keys.push_back(entry.first);
  for (const std::string& key : keys) {
    Ref<FlxGraphic> graphic = currentTrackedAssets[key];
    const bool gone = releasable(key, graphic);
    if (!gone && (listed(localTrackedAssets, key) || listed(dumpExclusions, key))) continue;
    if (graphic && inUse(graphic)) continue;
    if (graphic) releaseGraphic(key, graphic);
    untrack(key);
  }
}

void Paths::clearStoredMemory(bool) {
  forgetResolvedImages();
  if (FlxG::bitmap) {
    for (const std::string& key : FlxG::bitmap->keySnapshot()) {
      Ref<FlxGraphic> graphic = FlxG::bitmap->get(key);
      if (!graphic || currentTrackedAssets.count(key) || inUse(graphic)) continue;
      releaseGraphic(key, graphic);
    }
  }
  std::vector<std::string> sounds;
  for (const auto& entry : currentTrackedSounds) sounds.push_back(entry.first);
  for (const std::string& key : sounds) {
    if (listed(localTrackedAssets, key) || listed(dumpExclusions, key)) continue;
    platform::Assets::cache().clear(key);
    currentTrackedSounds.erase(key);
  }
  localTrackedAssets.clear();
  failedSounds().clear();
  platform::Assets::cache().clear("songs");
}
