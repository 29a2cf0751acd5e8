/*
 * Answers asset lookups from two maps, one filled from a manifest and one with embedded resources.
 * Type, path and byte lookups try the manifest's entry first, and the private embedded lookup
 * hides any resource whose id the manifest also has. Bytes then come either from the resource or
 * from a file whose path is resolved on each call, and text is built on top of bytes.
 */
#include "platform/AssetLibrary.h"

#include <algorithm>

#include "platform/Resources.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Trace.h"

namespace platform {

Ref<AssetLibrary> AssetLibrary::fromManifest(const AssetManifest& manifest) {
  Ref<AssetLibrary> lib = make<AssetLibrary>();
  lib->name_ = manifest.name;
  lib->rootPath_ = manifest.rootPath;
  // Emplacing keeps the first asset when a manifest built in code repeats an id.
  for (const auto& a : manifest.assets) lib->assets_.emplace(a.id, a);
  return lib;
}

void AssetLibrary::addEmbedded(const std::string& id, AssetType type, const std::string& resourceName) {
  embedded_[id] = Embedded{type, resourceName};
}

// Returns null for an id the manifest holds, which is how callers get the precedence without
// checking it themselves. The pointer leads into the map, so replacing the entry changes what it
// shows.
const AssetLibrary::Embedded* AssetLibrary::embedded(std::string_view id) const {
  if (assets_.find(id) != assets_.end()) return nullptr;
  auto it = embedded_.find(id);
  return it == embedded_.end() ? nullptr : &it->second;
}

bool AssetLibrary::exists(std::string_view id, std::optional<AssetType> type) const {
  auto stored = typeOf(id);
  return stored && (!type || AssetTypes::matches(*stored, *type));
}

std::optional<AssetType> AssetLibrary::typeOf(std::string_view id) const {
  auto it = assets_.find(id);
  if (it != assets_.end()) return it->second.type;
  if (const Embedded* e = embedded(id)) return e->type;
  return std::nullopt;
}

std::optional<std::string> AssetLibrary::getPath(std::string_view id) const {
  auto it = assets_.find(id);
  if (it == assets_.end()) return std::nullopt;
  // Manifest paths lie under "assets/"; links there may not lead out of it.
  const std::string& path = it->second.path;
  constexpr std::string_view kAssets = "assets/";
  // The asset folder itself becomes the base: with root "game", "assets/images/a.png" resolves
  // "images/a.png" against "game/assets". Resolving against "game" would let a link reach its
  // other folders.
  if (path.starts_with(kAssets))
    return ContentPath::resolve(FileSystem::join(rootPath_, "assets"), std::string_view(path).substr(kAssets.size()));
  return ContentPath::resolve(rootPath_, path);
}

std::optional<std::vector<uint8_t>> AssetLibrary::getBytes(std::string_view id) const {
  if (const Embedded* e = embedded(id)) {
    auto bytes = Resources::getBytes(e->resourceName);
    if (!bytes) BT_TRACE("Assets: the embedded resource \"" + e->resourceName + "\" of \"" + std::string(id) + "\" is missing");
    return bytes;
  }
  auto path = getPath(id);
  if (!path) return std::nullopt;
  auto bytes = FileSystem::readBytes(*path);
  if (!bytes) BT_TRACE("Assets: cannot read \"" + *path + "\" for \"" + std::string(id) + "\"");
  return bytes;
}

std::optional<std::string> AssetLibrary::getText(std::string_view id) const {
  auto bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::vector<std::string> AssetLibrary::list(std::optional<AssetType> type) const {
  std::vector<std::string> ids;
  for (const auto& [id, a] : assets_)
    if (!type || AssetTypes::matches(a.type, *type)) ids.push_back(id);
  for (const auto& [id, e] : embedded_)
    if (!assets_.contains(id) && (!type || AssetTypes::matches(e.type, *type))) ids.push_back(id);
  // Each map is sorted, but one was appended after the other: "b", "d" followed by an embedded "a"
  // needs this sort.
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace platform
