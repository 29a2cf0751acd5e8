#include "platform/AssetLibrary.h"

#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Trace.h"

namespace platform {

Ref<AssetLibrary> AssetLibrary::fromManifest(const AssetManifest& manifest) {
  Ref<AssetLibrary> lib = make<AssetLibrary>();
  lib->name_ = manifest.name;
  lib->rootPath_ = manifest.rootPath;
  for (const auto& a : manifest.assets) lib->assets_.emplace(a.id, a);
  return lib;
}

bool AssetLibrary::exists(std::string_view id, std::optional<AssetType> type) const {
  auto it = assets_.find(id);
  if (it == assets_.end()) return false;
  return !type || AssetTypes::matches(it->second.type, *type);
}

std::optional<AssetType> AssetLibrary::typeOf(std::string_view id) const {
  auto it = assets_.find(id);
  if (it == assets_.end()) return std::nullopt;
  return it->second.type;
}

std::optional<std::string> AssetLibrary::getPath(std::string_view id) const {
  auto it = assets_.find(id);
  if (it == assets_.end()) return std::nullopt;
  // Manifest paths lie under "assets/"; links there may not lead out of it.
  const std::string& path = it->second.path;
  constexpr std::string_view kAssets = "assets/";
  if (path.starts_with(kAssets))
    return ContentPath::resolve(FileSystem::join(rootPath_, "assets"), std::string_view(path).substr(kAssets.size()));
  return ContentPath::resolve(rootPath_, path);
}

std::optional<std::vector<uint8_t>> AssetLibrary::getBytes(std::string_view id) const {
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
  return ids;
}

}  // namespace platform
