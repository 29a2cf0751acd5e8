/*
 * Keeps decoded bitmaps, sounds and fonts in three separate maps, so one id can name an entry of
 * each kind at once. Lookups, removals and prefix clearing go through shared templates. Nothing is
 * evicted on its own: an entry stays until it is replaced, removed or cleared.
 */
#include "platform/AssetCache.h"

#include "platform/BitmapData.h"
#include "platform/Font.h"
#include "platform/Sound.h"

namespace platform {

namespace {
template <class M>
auto lookup(const M& map, std::string_view id) -> typename M::mapped_type {
  auto it = map.find(id);
  return it == map.end() ? nullptr : it->second;
}
template <class M>
bool drop(M& map, std::string_view id) {
  auto it = map.find(id);
  if (it == map.end()) return false;
  map.erase(it);
  return true;
}
template <class M>
void dropPrefix(M& map, std::string_view prefix) {
  // Ids sharing a prefix are neighbours in the sorted map, so the walk starts at the first
  // candidate and stops at the first mismatch. An empty prefix matches every id. Erasing returns
  // the next iterator, as the erased one is no longer valid.
  for (auto it = map.lower_bound(prefix); it != map.end() && it->first.compare(0, prefix.size(), prefix) == 0;)
    it = map.erase(it);
}
}  // namespace

bool AssetCache::hasBitmapData(std::string_view id) const { return bitmaps_.find(id) != bitmaps_.end(); }
Ref<BitmapData> AssetCache::getBitmapData(std::string_view id) const { return lookup(bitmaps_, id); }
// A null bitmap is ignored rather than stored, so an entry already under the id stays.
void AssetCache::setBitmapData(const std::string& id, const Ref<BitmapData>& b) {
  if (b) bitmaps_[id] = b;
}
bool AssetCache::removeBitmapData(std::string_view id) { return drop(bitmaps_, id); }

bool AssetCache::hasSound(std::string_view id) const { return sounds_.find(id) != sounds_.end(); }
Ref<Sound> AssetCache::getSound(std::string_view id) const { return lookup(sounds_, id); }
void AssetCache::setSound(const std::string& id, const Ref<Sound>& s) {
  if (s) sounds_[id] = s;
}
bool AssetCache::removeSound(std::string_view id) { return drop(sounds_, id); }

bool AssetCache::hasFont(std::string_view id) const { return fonts_.find(id) != fonts_.end(); }
Ref<Font> AssetCache::getFont(std::string_view id) const { return lookup(fonts_, id); }
void AssetCache::setFont(const std::string& id, const Ref<Font>& f) {
  if (f) fonts_[id] = f;
}
bool AssetCache::removeFont(std::string_view id) { return drop(fonts_, id); }

void AssetCache::clear(std::string_view prefix) {
  dropPrefix(bitmaps_, prefix);
  dropPrefix(sounds_, prefix);
  dropPrefix(fonts_, prefix);
}

}  // namespace platform
