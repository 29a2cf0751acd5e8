#include "engine/util/FlxSharedObject.h"

#include <cerrno>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "engine/util/FlxSave.h"
#include "engine/util/SaveTextReader.h"
#include "engine/util/SaveTextWriter.h"
#include "platform/Application.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StorageFolder.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

using platform::FileSystem;

const char* const FlxSharedObject::kFallbackLocalPath = "BrindlecastTavrel";

namespace {

struct AppInfo {
  bool set = false;  // given by setApplicationInfo; else the application's meta values
  std::string company;
  std::string file;
};
AppInfo& appInfo() {
  static AppInfo info;
  return info;
}

// The table of open store objects, in the order they were opened.
struct Table {
  std::vector<std::pair<std::string, Ref<FlxSharedObject>>> order;
  std::unordered_map<std::string, size_t> index;
};
Table*& tablePtr() {
  static Table* table = nullptr;
  return table;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  std::string out;
  size_t at = 0, hit;
  while ((hit = s.find(from, at)) != std::string::npos) {
    out.append(s, at, hit - at);
    out += to;
    at = hit + from.size();
  }
  out.append(s, at, std::string::npos);
  s = std::move(out);
}

// Class names written by older versions of the display-list layer map onto
// its current package.
class StoreResolver : public SaveTextResolver {
 public:
  const Class* resolveClass(std::string_view name) const override {
    std::string n(name);
    static const char* const prefixes[] = {"neash.", "native.", "flash.", "openfl._v2.", "openfl._legacy."};
    for (const char* p : prefixes) {
      const std::string prefix = p;
      if (n.compare(0, prefix.size(), prefix) == 0) replaceAll(n, prefix, "openfl.");
    }
    return Reflect::resolveClass(n);
  }
};

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// A ".." that forms a whole segment.
bool hasDotDotSegment(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '.' || s[i + 1] != '.') continue;
    const bool startOk = i == 0 || isSeparator(s[i - 1]);
    const bool endOk = i + 2 == s.size() || isSeparator(s[i + 2]);
    if (startOk && endOk) return true;
  }
  return false;
}

size_t fieldCount(const Dynamic& d) {
  if (d.isRecord()) return d.recordBox()->fields.size();
  if (d.kind() == DynKind::StringMap) return d.stringMapBox()->entries.size();
  return 0;
}

// What was found at a save's locations: nothing, a file's text, or a file
// that is there but could not be read (and why).
struct Stored {
  std::string path;
  std::optional<std::string> text;
  platform::FileProblem problem;
};

std::optional<Stored> readStored(const std::string& name, const std::string& localPath) {
  if (FlxSharedObject::applicationStorageDirectory().empty()) return std::nullopt;
  platform::ReadOptions options;
  options.maxSize = FlxSharedObject::kMaxFileSize;
  options.followLinks = false;
  for (const std::string& path :
       {FlxSharedObject::getPath(localPath, name), FlxSharedObject::getLegacyPath(localPath, name)}) {
    if (FileSystem::entryKind(path) == platform::EntryKind::None) continue;
    Stored found{path, std::nullopt, {}};
    found.text = FileSystem::readText(path, options, &found.problem);
    if (!found.text && found.problem.code == ENOENT) continue;  // gone meanwhile
    return found;
  }
  return std::nullopt;
}

// The folder of the save file `path` (a path inside the user data folder),
// opened once. A folder on the way that is a link leading inside the user
// data folder is resolved here, once; from there every step is opened from
// the one above and never through a link, so that a folder swapped for a
// link at any moment (while a save is written among them) never leads the
// store's writes and deletions outside: they are made relative to the open
// folder. With `create` the missing folders are made.
std::optional<platform::OpenFolder> openSaveFolder(const std::string& path, bool create,
                                                   platform::FileProblem& problem) {
  namespace fs = std::filesystem;
  const std::string userData = platform::StorageFolder::userDataRoot();
  // The user data folder itself is the system's (or the player's) to
  // place, made on the first save like the folders below it.
  if (create && !FileSystem::isDirectory(userData) && !FileSystem::createDirectory(userData, &problem))
    return std::nullopt;
  std::error_code ec;
  const fs::path root = fs::canonical(fs::path(userData), ec);
  if (ec) {
    problem = {ec.value(), userData, "the user data folder cannot be opened"};
    return std::nullopt;
  }
  const fs::path folder = fs::weakly_canonical(fs::path(FileSystem::directoryOf(path)), ec);
  fs::path relative = ec ? fs::path() : folder.lexically_relative(root);
  if (relative.empty() || *relative.begin() == "..") {
    problem = {EXDEV, path, "its folder is outside the user data folder"};
    return std::nullopt;
  }
  if (relative == ".") relative.clear();
  return FileSystem::openFolderWithin(root.string(), relative.generic_string(), create, &problem);
}

// What a problem of the save folder or the save's name says.
std::string saveProblem(const platform::FileProblem& problem) {
  return problem.code == ELOOP ? "a link stands at " + problem.path + ", which is not followed" : problem.message();
}

// The names a copy of a damaged `path` may take, in order.
std::string asideName(const std::string& path, int i) {
  return i == 1 ? path + ".corrupt" : path + ".corrupt-" + std::to_string(i);
}
constexpr int kMaxAsideCopies = 1000;

// A reader's message may quote the file's bytes: control bytes (terminal
// escapes among them) are written as \xNN so a log line shows them inert.
std::string printable(const std::string& text) {
  static const char* const digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      out += "\\x";
      out += digits[b >> 4];
      out += digits[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Keeps a copy of a file that could not be decoded next to it, unless a
// copy of the same content is there already. False (with the cause) when no
// copy could be kept.
bool keepAside(const std::string& path, const std::string& text, const std::string& why, std::string& cause) {
  platform::ReadOptions options;
  options.maxSize = text.size();
  options.followLinks = false;
  platform::FileProblem problem;
  const std::optional<platform::OpenFolder> folder = openSaveFolder(path, false, problem);
  if (!folder) {
    cause = saveProblem(problem);
    return false;
  }
  for (int i = 1; i <= kMaxAsideCopies; ++i) {
    const std::string aside = asideName(path, i);
    const std::string asideFile = FileSystem::fileNameOf(aside);
    if (FileSystem::entryKindIn(*folder, asideFile) != platform::EntryKind::None) {
      platform::FileProblem ignored;
      if (FileSystem::readText(aside, options, &ignored) == text) {
        BT_TRACE("save file " + path + " could not be read (" + why + "); a copy is kept as " + aside);
        return true;
      }
      continue;
    }
    if (FileSystem::writeBytesIn(*folder, asideFile, text.data(), text.size(), &problem)) {
      BT_TRACE("save file " + path + " could not be read (" + why + "); a copy is kept as " + aside);
      return true;
    }
    cause = problem.cause;
    return false;
  }
  cause = "there are " + std::to_string(kMaxAsideCopies) + " copies already";
  return false;
}

// `path` normalised, when it lies inside the user data folder; else empty,
// with a diagnostic.
std::string insideUserData(const std::string& path) {
  const std::string root = FlxSharedObject::normalizePath(platform::StorageFolder::userDataRoot());
  const std::string normal = FlxSharedObject::normalizePath(path);
  const size_t stem = root == "/" ? 0 : root.size();  // the folder's own "/" follows
  if (!root.empty() && normal.size() > stem + 1 && normal.compare(0, stem, root, 0, stem) == 0 &&
      normal[stem] == '/') {
    // A folder on the way may be a link: it must lead inside as well.
    if (platform::ContentPath::resolve(root, std::string_view(normal).substr(stem + 1))) return normal;
    BT_TRACE("save location \"" + path + "\" refused: a link on its way leads outside the user data folder");
    return std::string();
  }
  BT_TRACE("save location \"" + path + "\" refused: it is outside the user data folder");
  return std::string();
}

}  // namespace

void FlxSharedObject::setApplicationInfo(const std::string& company, const std::string& file) {
  appInfo() = {true, company, file};
}

void FlxSharedObject::useApplicationMeta() { appInfo() = {}; }

std::string FlxSharedObject::company() {
  if (appInfo().set) return appInfo().company;
  platform::Application* app = platform::Application::current();
  return app ? app->metaValue("company") : std::string();
}

std::string FlxSharedObject::file() {
  if (appInfo().set) return appInfo().file;
  platform::Application* app = platform::Application::current();
  std::string f = app ? app->metaValue("file") : std::string();
  return f.empty() ? std::string(kFallbackLocalPath) : f;
}

std::string FlxSharedObject::applicationStorageDirectory() {
  // Without a company the folder level between the user data folder and the
  // application's own folder takes the fallback name.
  const std::string c = company();
  const std::string f = file();
  return platform::StorageFolder::applicationStorageDirectory(c.empty() ? kFallbackLocalPath : c,
                                                              f.empty() ? kFallbackLocalPath : f);
}

std::string FlxSharedObject::getDefaultLocalPath() {
  const std::string c = company();
  if (!c.empty()) return platform::StorageFolder::checkedFolderName(FlxSave::validate(c));
  return kFallbackLocalPath;
}

std::string FlxSharedObject::normalizePath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  const bool absolute = !p.empty() && p[0] == '/';
  std::vector<std::string> segs;
  size_t start = 0;
  while (true) {
    const size_t slash = p.find('/', start);
    const std::string seg = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (seg == ".") {
      // dropped
    } else if (seg == "..") {
      // Never climbs above the root of an absolute path.
      if (segs.size() > (absolute ? 1u : 0u)) segs.pop_back();
    } else {
      segs.push_back(seg);
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string out;
  for (size_t i = 0; i < segs.size(); ++i) {
    if (i) out.push_back('/');
    out += segs[i];
  }
  std::string collapsed;
  for (char c : out)
    if (!(c == '/' && !collapsed.empty() && collapsed.back() == '/')) collapsed.push_back(c);
  if (collapsed.size() > 1 && collapsed.back() == '/') collapsed.pop_back();
  return collapsed;
}

std::string FlxSharedObject::cleanName(const std::string& name) {
  std::string n = name;
  replaceAll(n, "//", "/");
  replaceAll(n, "//", "/");
  if (!n.empty() && n.front() == '/') n.erase(0, 1);
  if (!n.empty() && n.back() == '/') n.pop_back();
  if (n.find('/') == std::string::npos) return n;
  std::string out;
  size_t start = 0, slash;
  while ((slash = n.find('/', start)) != std::string::npos) {
    out += "#" + n.substr(start, slash - start) + "/";
    start = slash + 1;
  }
  return out + n.substr(start);
}

std::string FlxSharedObject::getPath(const std::string& localPath, const std::string& name) {
  const std::string lp = localPath.empty() ? getDefaultLocalPath() : localPath;
  const std::string folder = normalizePath(applicationStorageDirectory() + "/../../../" + lp) + "/";
  return insideUserData(folder + cleanName(name) + ".sol");
}

std::string FlxSharedObject::getLegacyPath(const std::string& localPath, const std::string& name) {
  const std::string path = applicationStorageDirectory() + "/" + localPath + "/" + cleanName(name) + ".sol";
  return insideUserData(path).empty() ? std::string() : path;
}

std::optional<std::string> FlxSharedObject::getData(const std::string& name, const std::string& localPath) {
  auto stored = readStored(name, localPath);
  if (!stored) return std::nullopt;
  return std::move(stored->text);
}

bool FlxSharedObject::newExists(const std::string& name, const std::string& localPath) {
  return FileSystem::exists(getPath(localPath, name));
}
bool FlxSharedObject::legacyExists(const std::string& name, const std::string& localPath) {
  return FileSystem::exists(getLegacyPath(localPath, name));
}
bool FlxSharedObject::exists(const std::string& localPath, const std::string& name) {
  return FileSystem::exists(getPath(localPath, name)) || FileSystem::exists(getLegacyPath(localPath, name));
}

void FlxSharedObject::init() {
  if (tablePtr()) return;
  tablePtr() = new Table();
  // Once per application: its exit flushes every open save.
  static Weak<platform::Application> hooked;
  platform::Application* app = platform::Application::current();
  if (app && hooked.get() != app) {
    hooked = app;
    app->addExitListener([](int code) { FlxSharedObject::onExit(code); });
  }
}

void FlxSharedObject::onExit(int32_t) {
  Table* t = tablePtr();
  if (!t) return;
  for (size_t i = 0; i < t->order.size(); ++i) {
    Ref<FlxSharedObject> o = t->order[i].second;
    try {
      o->flush();
    } catch (const std::exception& e) {
      BT_TRACE("save " + o->name() + " not written at exit: " + e.what());
    }
  }
}

void FlxSharedObject::closeAll() {
  delete tablePtr();
  tablePtr() = nullptr;
}

size_t FlxSharedObject::openCount() { return tablePtr() ? tablePtr()->order.size() : 0; }

FlxSharedObject::FlxSharedObject(std::string localPath, std::string name)
    : data(Dynamic::record()), localPath_(std::move(localPath)), name_(std::move(name)) {}

Ref<FlxSharedObject> FlxSharedObject::getLocal(const std::optional<std::string>& name,
                                               const std::optional<std::string>& localPath) {
  auto invalidName = [&] {
    return PlatformError("Error: Invalid name:\"" + (name ? *name : std::string("null")) + "\".");
  };
  if (!name || name->empty()) throw invalidName();
  std::string lp = localPath.value_or("");
  const std::string id = lp + "/" + *name;
  init();
  Table& t = *tablePtr();
  if (auto it = t.index.find(id); it != t.index.end()) return t.order[it->second].second;

  if (hasDotDotSegment(lp)) throw PlatformError("../ not allowed in localPath");
  if (hasDotDotSegment(*name)) throw invalidName();

  std::optional<Stored> stored = readStored(*name, lp);
  // Writes killed before their rename left temporary files; none of them
  // will ever be finished.
  if (!applicationStorageDirectory().empty())
    if (const std::string path = getPath(lp, *name); !path.empty()) {
      platform::FileProblem ignored;
      if (const auto folder = openSaveFolder(path, false, ignored))
        FileSystem::removeAbandonedTempsIn(*folder, FileSystem::fileNameOf(path));
    }
  if (lp.empty()) lp = getDefaultLocalPath();
  Ref<FlxSharedObject> o = make<FlxSharedObject>(lp, *name);
  if (stored && !stored->text) {
    o->kept_ = KeptFile{stored->path, "it could not be read: " + printable(stored->problem.cause)};
    BT_TRACE("save file " + stored->path + " " + o->kept_->why + "; it is kept and not replaced");
  } else if (stored && !stored->text->empty()) {
    try {
      static const StoreResolver resolver;
      SaveTextReader reader(*stored->text);
      reader.setResolver(&resolver);
      Dynamic read = reader.unserialize();
      // Anything but a record of fields could never take the game's data.
      if (!read.isRecord() && read.kind() != DynKind::StringMap)
        throw Error(std::string("Invalid data: a ") + dynKindName(read.kind()) + " where a record of fields belongs");
      o->data = std::move(read);
    } catch (const std::exception& e) {
      o->data = Dynamic::record();
      std::string cause;
      const std::string why = printable(e.what());
      if (!keepAside(stored->path, *stored->text, why, cause)) {
        o->kept_ = KeptFile{stored->path, "it could not be read (" + why +
                                              ") nor copied aside: " + cause};
        BT_TRACE("save file " + stored->path + " " + o->kept_->why + "; it is kept and not replaced");
      }
    }
  }
  t.index.emplace(id, t.order.size());
  t.order.emplace_back(id, o);
  return o;
}

bool FlxSharedObject::failed(const std::string& what, const std::string& cause) {
  lastError_ = what + " \"" + name_ + "\": " + cause;
  BT_TRACE(lastError_);
  return false;
}

bool FlxSharedObject::keptFileGone() {
  if (!kept_) return true;
  if (FileSystem::entryKind(kept_->path) != platform::EntryKind::None)
    return failed("Save", "the file " + kept_->path + " is kept: " + kept_->why);
  kept_.reset();  // removed from outside: nothing left to protect
  return true;
}

SharedObjectFlushStatus FlxSharedObject::flush(int32_t) {
  lastError_.clear();
  if (fieldCount(data) == 0) return SharedObjectFlushStatus::FLUSHED;
  if (!keptFileGone()) return SharedObjectFlushStatus::PENDING;
  auto pending = [&](const std::string& cause) {
    failed("Cannot save", cause);
    return SharedObjectFlushStatus::PENDING;
  };
  std::string text;
  try {
    // No longer than a file the store would read back.
    text = SaveTextWriter::run(data, kMaxFileSize);
  } catch (const std::exception& e) {
    return pending(e.what());
  }
  if (applicationStorageDirectory().empty()) return pending("there is no user data folder");
  const std::string path = getPath(localPath_, name_);
  if (path.empty()) return pending("its location is outside the user data folder");
  // The folder is opened once and the file written relative to it; a save
  // is never written through a link, even one put at its name or on its
  // way after the save was opened or while it is written.
  platform::FileProblem problem;
  const std::optional<platform::OpenFolder> folder = openSaveFolder(path, true, problem);
  if (!folder) return pending(saveProblem(problem));
  if (!FileSystem::writeBytesIn(*folder, FileSystem::fileNameOf(path), text.data(), text.size(), &problem))
    return pending(saveProblem(problem));
  return SharedObjectFlushStatus::FLUSHED;
}

bool FlxSharedObject::clear() {
  lastError_.clear();
  data = Dynamic::record();
  if (applicationStorageDirectory().empty()) return true;
  const std::string path = getPath(localPath_, name_);
  if (kept_ && kept_->path == path && !keptFileGone()) return false;
  platform::FileProblem problem;
  const std::optional<platform::OpenFolder> folder = openSaveFolder(path, false, problem);
  if (!folder) return problem.code == ENOENT || failed("Cannot delete the save", saveProblem(problem));
  const std::string file = FileSystem::fileNameOf(path);
  if (FileSystem::entryKindIn(*folder, file) == platform::EntryKind::None) return true;
  if (!FileSystem::deleteFileIn(*folder, file)) return failed("Cannot delete the save", "the file " + path + " stays");
  return true;
}
