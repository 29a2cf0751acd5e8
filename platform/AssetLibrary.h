#pragma once
// One asset library: the assets of a manifest, read from files under its
// root path, and assets whose bytes are compiled into the program (embedded
// resources, platform/Resources.h). Lookups take the path part of an asset
// id ("assets/images/a.png"); a manifest's asset wins over an embedded one of
// the same id.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AssetManifest.h"
#include "platform/AssetType.h"
#include "runtime/Object.h"

namespace platform {

class AssetLibrary : public Object {
 public:
  // A library over the manifest's assets; never null for a manifest.
  static Ref<AssetLibrary> fromManifest(const AssetManifest& manifest);

  // Adds (or replaces) an asset read from the embedded resource of that name.
  void addEmbedded(const std::string& id, AssetType type, const std::string& resourceName);

  const std::string& name() const { return name_; }
  const std::string& rootPath() const { return rootPath_; }

  // Whether the library holds the id, of a type that answers `type` (any type without one).
  bool exists(std::string_view id, std::optional<AssetType> type = std::nullopt) const;
  std::optional<AssetType> typeOf(std::string_view id) const;
  // The file behind the id (root path joined with its path), or nothing
  // (with a diagnostic) when a link on the way leads outside the asset folder.
  // Embedded assets have no file.
  std::optional<std::string> getPath(std::string_view id) const;
  // Bytes or text of the file; nothing (with a diagnostic) when the id is
  // unknown or the file cannot be read.
  std::optional<std::vector<uint8_t>> getBytes(std::string_view id) const;
  std::optional<std::string> getText(std::string_view id) const;
  // Ids whose type answers `type` (every id without one), sorted.
  std::vector<std::string> list(std::optional<AssetType> type = std::nullopt) const;

 private:
  std::string name_;
  std::string rootPath_;
  struct Embedded {
    AssetType type;
    std::string resourceName;
  };
  const Embedded* embedded(std::string_view id) const;

  std::map<std::string, AssetManifest::Asset, std::less<>> assets_;
  std::map<std::string, Embedded, std::less<>> embedded_;
};

}  // namespace platform
