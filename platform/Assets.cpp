/*
 * Keeps one process-wide registry of libraries, manifest paths, decoded assets and listeners, and
 * answers asset lookups from it. A library's path is set first; loading then reads the manifest
 * and registers the resulting library. A lookup splits its id into library and path, asks that
 * library for the bytes and decodes them into a bitmap, sound or font. Decoded objects are cached
 * under the full id as the caller wrote it.
 */
#include "platform/Assets.h"

#include <map>

#include "platform/BitmapData.h"
#include "platform/Font.h"
#include "platform/Sound.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace platform {

namespace {
struct Registry {
  // The transparent comparator lets find take a string_view without building a string. The paths
  // below are a vector because their registration order is exposed.
  std::map<std::string, Ref<AssetLibrary>, std::less<>> libraries;
  std::vector<std::pair<std::string, std::string>> paths;
  std::map<std::string, std::string, std::less<>> roots;  // content root by library name
  AssetCache cache;
  Ref<EventDispatcher> events = make<EventDispatcher>();
  // The program's embedded assets, behind the default library.
  Ref<AssetLibrary> embedded = make<AssetLibrary>();
};
Registry& registry() {
  // Built on first use, so a call made while other statics are being initialised still finds a
  // constructed registry.
  static Registry r;
  return r;
}
std::string_view libraryKey(std::string_view name) {
  // The result may be a view of the argument, so it must not outlive the string passed in.
  return name.empty() || name == "preload" ? std::string_view("default") : name;
}
void changed() {
  Event e(Event::CHANGE);
  registry().events->dispatchEvent(e);
}
}  // namespace

void Assets::setLibraryPath(const std::string& name, const std::string& manifestPath,
                            const std::string& contentRoot) {
  // Setting a known name again replaces its root and manifest path but keeps its place in the
  // order. Names are compared as written here, without the alias mapping, so loadLibrary needs the
  // same spelling.
  registry().roots[name] = contentRoot;
  auto& paths = registry().paths;
  for (auto& p : paths)
    if (p.first == name) {
      p.second = manifestPath;
      return;
    }
  paths.emplace_back(name, manifestPath);
}

const std::vector<std::pair<std::string, std::string>>& Assets::libraryPaths() { return registry().paths; }

Ref<AssetLibrary> Assets::loadLibrary(const std::string& name) {
  const std::string* path = nullptr;
  for (auto& p : registry().paths)
    if (p.first == name) path = &p.second;
  if (!path) throw PlatformError("There is no asset library named \"" + name + "\"");
  auto root = registry().roots.find(name);
  Ref<AssetManifest> manifest =
      AssetManifest::fromFile(*path, root == registry().roots.end() ? std::string() : root->second);
  if (!manifest) throw PlatformError("Cannot load asset library \"" + name + "\" from \"" + *path + "\"");
  // A manifest that carries no name takes the one it was registered under, before the library is
  // built from it.
  if (manifest->name.empty()) manifest->name = name;
  Ref<AssetLibrary> lib = AssetLibrary::fromManifest(*manifest);
  registerLibrary(name, lib);
  return lib;
}

void Assets::registerLibrary(const std::string& name, const Ref<AssetLibrary>& library) {
  // Registering null is the same as unloading the name.
  if (!library) return unloadLibrary(name);
  registry().libraries[std::string(libraryKey(name))] = library;
  changed();
}

void Assets::unloadLibrary(const std::string& name) {
  auto& libs = registry().libraries;
  auto it = libs.find(libraryKey(name));
  // Unloading a name that is not registered changes nothing, so no event is sent.
  if (it == libs.end()) return;
  libs.erase(it);
  changed();
}

Ref<AssetLibrary> Assets::getLibrary(std::string_view name) {
  auto& libs = registry().libraries;
  auto it = libs.find(libraryKey(name));
  return it == libs.end() ? nullptr : it->second;
}

bool Assets::hasLibrary(std::string_view name) { return getLibrary(name) != nullptr; }

// Listeners stay attached and no change event is sent. The cache is switched on again in case it
// had been disabled.
void Assets::reset() {
  Registry& r = registry();
  r.libraries.clear();
  r.paths.clear();
  r.roots.clear();
  r.cache.clear();
  r.cache.enabled = true;
}

void Assets::addEmbedded(const std::string& id, AssetType type, const std::string& resourceName) {
  registry().embedded->addEmbedded(id, type, resourceName);
}

// Splits at the first colon: "shared:images/a.png" gives the library "shared" and the path
// "images/a.png". The path is a view into the id and the library is a plain pointer, so neither
// may be kept beyond the id's life or the library's registration.
std::pair<AssetLibrary*, std::string_view> Assets::resolve(std::string_view id) {
  std::string_view lib, path = id;
  size_t colon = id.find(':');
  if (colon != std::string_view::npos) {
    lib = id.substr(0, colon);
    path = id.substr(colon + 1);
  }
  auto& libs = registry().libraries;
  std::string_view key = libraryKey(lib);
  auto it = libs.find(key);
  AssetLibrary* found = it == libs.end() ? nullptr : it->second.get();
  // Embedded assets answer only when the default library is absent or lacks the path, so content
  // from a manifest wins. If neither holds it, the registered default library, or null, is still
  // returned.
  if (key == "default" && (!found || !found->exists(path)) && registry().embedded->exists(path))
    found = registry().embedded.get();
  return {found, path};
}

bool Assets::exists(std::string_view id, std::optional<AssetType> type) {
  auto [lib, path] = resolve(id);
  return lib && lib->exists(path, type);
}

bool Assets::exists(std::string_view id, std::string_view typeName) {
  if (typeName.empty()) return exists(id);
  // An unknown type name makes the answer false, while an empty one above means any type.
  auto type = AssetTypes::parse(typeName);
  return type && exists(id, *type);
}

std::optional<std::string> Assets::getPath(std::string_view id) {
  auto [lib, path] = resolve(id);
  return lib ? lib->getPath(path) : std::nullopt;
}

std::optional<std::vector<uint8_t>> Assets::getBytes(std::string_view id) {
  auto [lib, path] = resolve(id);
  // A registered library is returned even for a path it does not hold, so existence is checked
  // separately to give the diagnostic.
  if (!lib || !lib->exists(path)) {
    BT_TRACE("Assets: there is no asset with id \"" + std::string(id) + "\"");
    return std::nullopt;
  }
  return lib->getBytes(path);
}

std::optional<std::string> Assets::getText(std::string_view id) {
  auto bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

Ref<BitmapData> Assets::getBitmapData(std::string_view id, bool useCache) {
  AssetCache& c = cache();
  // A hit returns before any library is consulted. With useCache false the cache is neither read
  // nor filled.
  if (useCache && c.enabled)
    if (auto hit = c.getBitmapData(id)) return hit;
  auto [lib, path] = resolve(id);
  if (!lib || !lib->exists(path, AssetType::IMAGE)) {
    BT_TRACE("Assets: there is no image asset with id \"" + std::string(id) + "\"");
    return nullptr;
  }
  auto bytes = lib->getBytes(path);
  if (!bytes) return nullptr;
  Ref<BitmapData> bitmap = BitmapData::fromBytes(*bytes);
  if (!bitmap) BT_TRACE("Assets: cannot decode the image \"" + std::string(id) + "\"");
  // A failed decode is not stored, so the next lookup tries again.
  if (bitmap && useCache && c.enabled) c.setBitmapData(std::string(id), bitmap);
  return bitmap;
}

// Sounds and music share one cache: once an id is stored, either getter returns the same object.
// The type matters only for the existence check and the diagnostic.
Ref<Sound> Assets::loadSound(std::string_view id, bool useCache, AssetType type) {
  AssetCache& c = cache();
  if (useCache && c.enabled)
    if (auto hit = c.getSound(id)) return hit;
  auto [lib, path] = resolve(id);
  if (!lib || !lib->exists(path, type)) {
    BT_TRACE("Assets: there is no " + std::string(type == AssetType::MUSIC ? "music" : "sound") +
             " asset with id \"" + std::string(id) + "\"");
    return nullptr;
  }
  auto bytes = lib->getBytes(path);
  if (!bytes) return nullptr;
  Ref<Sound> sound = Sound::fromBytes(std::move(*bytes), id);
  if (useCache && c.enabled) c.setSound(std::string(id), sound);
  return sound;
}

Ref<Sound> Assets::getSound(std::string_view id, bool useCache) { return loadSound(id, useCache, AssetType::SOUND); }
Ref<Sound> Assets::getMusic(std::string_view id, bool useCache) { return loadSound(id, useCache, AssetType::MUSIC); }

Ref<Font> Assets::getFont(std::string_view id, bool useCache) {
  AssetCache& c = cache();
  if (useCache && c.enabled)
    if (auto hit = c.getFont(id)) return hit;
  auto [lib, path] = resolve(id);
  if (!lib || !lib->exists(path, AssetType::FONT)) {
    BT_TRACE("Assets: there is no font asset with id \"" + std::string(id) + "\"");
    return nullptr;
  }
  auto bytes = lib->getBytes(path);
  if (!bytes) return nullptr;
  Ref<Font> font = Font::fromBytes(std::move(*bytes), std::string(path));
  if (useCache && c.enabled) c.setFont(std::string(id), font);
  return font;
}

std::vector<std::string> Assets::list(std::optional<AssetType> type) {
  std::vector<std::string> ids;
  auto& libs = registry().libraries;
  auto defaultLib = libs.find("default");
  // An embedded id that the default library also holds is skipped here, because the loop below
  // lists it.
  for (auto& id : registry().embedded->list(type))
    if (defaultLib == libs.end() || !defaultLib->second->exists(id)) ids.push_back(id);
  for (auto& [name, lib] : libs) {
    std::string prefix = name == "default" ? "" : name + ":";
    for (auto& id : lib->list(type)) ids.push_back(prefix + id);
  }
  return ids;
}

AssetCache& Assets::cache() { return registry().cache; }

EventDispatcher& Assets::events() { return *registry().events; }

}  // namespace platform
