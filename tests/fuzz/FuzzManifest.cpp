// Asset manifests (manifest/<library>.json, and those of mods): a file that
// is not a manifest gives null; an entry that would reach outside the asset
// folders is refused; what is read writes back and reads back the same.
#include <string>

#include "platform/AssetManifest.h"
#include "tests/fuzz/Fuzz.h"

using platform::AssetManifest;

namespace {
bool staysInsideAssets(const std::string& path) {
  if (path.rfind("assets/", 0) != 0) return false;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find_first_of("/\\", start);
    const std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (seg == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  Ref<AssetManifest> m = AssetManifest::parse(fuzz::text(data, size), "/content", "fuzz");
  if (!m) return 0;
  for (const AssetManifest::Asset& a : m->assets) {
    fuzz::check(staysInsideAssets(a.path), "an asset's path stays inside assets/");
    fuzz::check(a.size >= 0, "an asset's size is not negative");
  }
  const std::string written = m->serialize();
  Ref<AssetManifest> again = AssetManifest::parse(written, "/content", "fuzz");
  fuzz::check(again && again->assets.size() == m->assets.size(), "a written manifest reads back whole");
  fuzz::check(again->serialize() == written, "a manifest read back writes the same text");
  return 0;
}
