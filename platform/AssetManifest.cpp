/*
 * Builds asset manifests, either from JSON text or by walking the asset folder, and writes them
 * back as JSON. Parsing fails as a whole only when the document is unusable; a bad entry is traced
 * and left out while the rest load. The scan yields one manifest per library, with ids equal to
 * paths. The root path is not written out, so a reader passes it in or has it derived from the
 * manifest's location.
 */
#include "platform/AssetManifest.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>

#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"

namespace platform {

namespace {
// A number read from a manifest as a byte count: whole, not negative and
// within what a file can hold (2^53 keeps every count exact in a double).
std::optional<int64_t> byteCount(double v) {
  // The range test is negated as a whole so that NaN, which fails every comparison, is refused
  // too. 2048.0 passes, while 12.5 and -1 do not. Checking before the cast matters because
  // converting an out-of-range double is undefined.
  if (!(v >= 0 && v <= 9007199254740992.0) || v != std::floor(v)) return std::nullopt;
  return static_cast<int64_t>(v);
}

std::string jsonQuote(std::string_view s) {
  std::string o;
  Json::quote(o, s);
  return o;
}
}  // namespace

Ref<AssetManifest> AssetManifest::fromFile(const std::string& path, const std::string& rootPath) {
  auto text = FileSystem::readText(path);
  if (!text) {
    BT_TRACE("Assets: cannot read the manifest \"" + path + "\"");
    return nullptr;
  }
  std::string root = rootPath;
  if (root.empty()) {
    // Goes up two levels, from the file to its folder and then to that folder's parent:
    // "game/assets/list.json" gives "game", the folder that "assets/..." paths are relative to.
    root = FileSystem::directoryOf(FileSystem::directoryOf(path));
    if (root.empty()) root = ".";
  }
  return parse(*text, root, path);
}

Ref<AssetManifest> AssetManifest::parse(std::string_view json, const std::string& rootPath, std::string_view origin) {
  const std::string where(origin);
  Dynamic doc;
  try {
    doc = Json::parse(json);
  } catch (const Error& e) {
    BT_TRACE("Assets: the manifest \"" + where + "\" is not valid JSON: " + e.what());
    return nullptr;
  }
  Dynamic list = doc.get("assets");
  if (!doc.isRecord() || !list.isArray()) {
    BT_TRACE("Assets: the manifest \"" + where + "\" has no \"assets\" list");
    return nullptr;
  }
  Ref<AssetManifest> m = make<AssetManifest>();
  m->rootPath = rootPath;
  if (doc.get("name").isString()) m->name = doc.get("name").asString();
  std::set<std::string, std::less<>> seen;
  size_t index = 0;
  for (int32_t i = 0; i < list.length(); ++i) {
    Dynamic e = list.at(i);
    // Counted from 1 and before any check, so the number in a message matches the entry's place in
    // the list even after skipped ones.
    ++index;
    if (!e.get("id").isString() || !e.get("path").isString()) {
      BT_TRACE("Assets: \"" + where + "\": entry " + std::to_string(index) + " lacks an id or a path; skipped");
      continue;
    }
    const std::string& id = e.get("id").asString();
    const std::string& path = e.get("path").asString();
    // An entry without a type string is kept as binary, whereas one naming an unknown type is
    // skipped.
    AssetType t = AssetType::BINARY;
    if (e.get("type").isString()) {
      const std::string& type = e.get("type").asString();
      auto parsed = AssetTypes::parse(type);
      if (!parsed) {
        BT_TRACE("Assets: \"" + where + "\": unknown type \"" + std::string(type) + "\" of \"" + std::string(id) +
                 "\"; skipped");
        continue;
      }
      t = *parsed;
    }
    // The prefix is tested on the normalized path, and that same form is stored, so what was
    // checked is what later gets opened.
    auto clean = ContentPath::normalize(path);
    if (!clean || clean->rfind("assets/", 0) != 0) {
      BT_TRACE("Assets: \"" + where + "\": the path \"" + std::string(path) + "\" of \"" + std::string(id) +
               "\" lies outside the asset folder; refused");
      continue;
    }
    // Ids are claimed only after the other checks, so a refused entry does not block a later valid
    // one with the same id.
    if (!seen.insert(std::string(id)).second) {
      BT_TRACE("Assets: \"" + where + "\": the id \"" + std::string(id) + "\" appears twice; the first is kept");
      continue;
    }
    int64_t size = 0;
    Dynamic sizeValue = e.get("size");
    if (sizeValue.isNumber()) {
      // A bad size does not cost the entry its place; it is kept with size 0, the same as when no
      // size is given.
      auto bytes = byteCount(sizeValue.asNumber());
      if (bytes) {
        size = *bytes;
      } else {
        BT_TRACE("Assets: \"" + where + "\": the size of \"" + std::string(id) + "\" is not a byte count (" +
                 sizeValue.toString() + "); taken as unknown");
      }
    }
    m->assets.push_back({std::string(id), *clean, t, size});
  }
  return m;
}

std::vector<Ref<AssetManifest>> AssetManifest::scanAssetFolders(const std::string& contentRoot) {
  namespace fs = std::filesystem;
  std::vector<Ref<AssetManifest>> out;
  // "default" has to stay first: the lookup below searches from index 1 and falls back to index 0.
  for (const char* name : {"default", "shared", "songs", "videos"}) {
    out.push_back(make<AssetManifest>());
    out.back()->name = name;
    out.back()->rootPath = contentRoot;
  }
  auto libraryOf = [&](const std::string& rel) -> AssetManifest& {
    // The closing slash makes the folder name match in full: "assets/songs/a.ogg" goes to "songs",
    // but "assets/songs2/a.ogg" goes to "default".
    for (size_t i = 1; i < out.size(); ++i)
      if (rel.rfind("assets/" + out[i]->name + "/", 0) == 0) return *out[i];
    return *out[0];
  };
  std::error_code ec;
  fs::path root(contentRoot);
  fs::path assets = root / "assets";
  if (fs::is_directory(assets, ec)) {
    for (auto it = fs::recursive_directory_iterator(assets, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::string file = it->path().filename().string();
      if (file.empty() || file[0] == '.') {
        // Skipping a dot-named folder's own entry would still descend into it, so recursion is
        // switched off for it as well.
        if (it->is_directory(ec)) it.disable_recursion_pending();
        continue;
      }
      // Links could lead outside the folder: not followed, not listed.
      if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
      auto rel = ContentPath::normalize(fs::relative(it->path(), root, ec).generic_string(), true);
      if (ec || !rel) continue;
      auto size = it->file_size(ec);
      // A failed size query records 0 and keeps the file. The error does not end the scan, because
      // the loop's increment sets the code afresh before it is tested.
      libraryOf(*rel).assets.push_back({*rel, *rel, AssetTypes::ofPath(*rel), ec ? 0 : int64_t(size)});
    }
  }
  // Directory iteration has no specified order; sorting by id makes repeated scans of the same
  // files list them alike.
  for (auto& m : out)
    std::sort(m->assets.begin(), m->assets.end(), [](const Asset& a, const Asset& b) { return a.id < b.id; });
  return out;
}

std::string AssetManifest::serialize() const {
  std::string o = "{\n  \"version\": 1,\n  \"name\": " + jsonQuote(name) + ",\n  \"assets\": [";
  for (size_t i = 0; i < assets.size(); ++i) {
    const Asset& a = assets[i];
    o += i ? ",\n    " : "\n    ";
    o += "{\"id\": " + jsonQuote(a.id) + ", \"path\": " + jsonQuote(a.path) + ", \"type\": \"" +
         AssetTypes::name(a.type) + "\", \"size\": " + std::to_string(a.size) + "}";
  }
  // An empty list closes on the same line as "[]", while a filled one puts the bracket on its own
  // line after the last entry.
  o += assets.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return o;
}

}  // namespace platform
