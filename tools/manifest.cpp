// Writes the asset-library manifests from the asset folders.
//
//   bt_manifest <content root> <output folder>
//
// Writes <output folder>/{default,shared,songs,videos}.json (see
// platform/AssetManifest.h); a manifest whose content is unchanged is left
// as it is, so builds do not touch it.
#include <cstdio>
#include <string>

#include "platform/AssetManifest.h"
#include "platform/fs/FileSystem.h"

using platform::AssetManifest;
using platform::FileSystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bt_manifest <content root> <output folder>\n");
    return 2;
  }
  std::string root = argv[1], outDir = argv[2];
  if (!FileSystem::createDirectory(outDir)) return 1;
  int failures = 0;
  for (const auto& m : AssetManifest::scanAssetFolders(root)) {
    std::string path = FileSystem::join(outDir, m->name + ".json");
    std::string text = m->serialize();
    auto old = FileSystem::readText(path);
    if (old && *old == text) continue;
    if (!FileSystem::writeText(path, text)) ++failures;
  }
  return failures ? 1 : 0;
}
