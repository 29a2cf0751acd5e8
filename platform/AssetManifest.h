#pragma once
// The list of assets of one library, as the build writes it to
// manifest/<library>.json:
//
//   {"version": 1, "name": "shared",
//    "assets": [{"id": "assets/shared/images/a.png", "path": "assets/shared/images/a.png",
//                "type": "IMAGE", "size": 1234}, ...]}
//
// Paths are relative to the manifest's root path (the folder that holds
// "assets/" and "manifest/"). Manifests are content: an entry whose path is
// absolute, climbs out with "..", or lies outside "assets/" is refused with a
// diagnostic, as is an entry with an unknown type or a repeated id.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AssetType.h"
#include "runtime/Object.h"

namespace platform {

class AssetManifest : public Object {
 public:
  struct Asset {
    std::string id;
    std::string path;  // clean, relative to rootPath
    AssetType type = AssetType::BINARY;
    int64_t size = 0;
  };

  std::string name;
  std::string rootPath;
  std::vector<Asset> assets;

  // Reads a manifest file; null (with a diagnostic) when it is missing or not
  // a manifest. An empty `rootPath` means the folder above the manifest's own.
  static Ref<AssetManifest> fromFile(const std::string& path, const std::string& rootPath = "");
  // Parses manifest text; `origin` names it in diagnostics.
  static Ref<AssetManifest> parse(std::string_view json, const std::string& rootPath, std::string_view origin);
  // The manifests of the asset folders under `contentRoot`: "assets/shared/",
  // "assets/songs/" and "assets/videos/" make the libraries of those names and
  // everything else under "assets/" the default library. Returned in the
  // order default, shared, songs, videos, each sorted by id. Links and
  // hidden files are left out.
  static std::vector<Ref<AssetManifest>> scanAssetFolders(const std::string& contentRoot);
  // The manifest as JSON text in the format above.
  std::string serialize() const;
};

}  // namespace platform
