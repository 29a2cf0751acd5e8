#include "platform/fs/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <new>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "runtime/Trace.h"

#ifdef _WIN32
#include <fstream>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace platform {

namespace {

FileSystem::BeforeRenameHook& beforeRenameHook() {
  static FileSystem::BeforeRenameHook hook = nullptr;
  return hook;
}

FileSystem::FaultHook& faultHook() {
  static FileSystem::FaultHook hook = nullptr;
  return hook;
}

// The error a test injects for this step, or 0.
int injectedFault(FileOp op, const std::string& path) {
  FileSystem::FaultHook hook = faultHook();
  return hook ? hook(op, path) : 0;
}

// UTF-8 text to a path and back, the same on every system.
fs::path toPath(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }
std::string fromPath(const fs::path& p) {
  std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Records a failure in `problem` (when given) and as a diagnostic line.
bool fail(FileProblem* problem, const std::string& what, int code, const std::string& path,
          std::string cause = std::string()) {
  FileProblem p{code, path, cause.empty() ? FileProblem::describe(code) : std::move(cause)};
  BT_TRACE(what + " \"" + path + "\": " + p.cause);
  if (problem) *problem = std::move(p);
  return false;
}

// Temporary files of a file: "." + (a bounded part of) its name + "." +
// a unique part + ".tmp", so the temporary name stays within the system's
// name limit whenever the file's own name does.
constexpr size_t kTempNameRoom = 40;
std::string tempPrefix(const std::string& fileName) {
  const size_t keep = fileName.size() + kTempNameRoom > 255 ? 255 - kTempNameRoom : fileName.size();
  return "." + fileName.substr(0, keep) + ".";
}

#ifndef _WIN32
bool writeAll(int fd, const uint8_t* p, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= size_t(n);
  }
  return true;
}

// Why what `mode` describes is not read as a file.
std::string notARegularFile(mode_t mode) {
  if (S_ISFIFO(mode)) return "it is a pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// Makes a finished rename in the open folder `dir` durable (best effort:
// some file systems refuse).
void syncDirectory(int dir) { ::fsync(dir); }

// Opens the folder `path` by its name (links followed): -1 with errno set.
int openFolderByName(const std::string& path) {
  return ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The process named as the writer of the temporary file `name` (of
// `fileName`): the "<pid>-<hex>.tmp" names this program makes. None for any
// other name, the older single name and names that only look alike among
// them: those may be another program's files and are never removed.
std::optional<long> writerOf(const std::string& name, const std::string& fileName) {
  if (!FileSystem::isTempNameFor(name, fileName)) return std::nullopt;
  const std::string rest = name.substr(tempPrefix(fileName).size());
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash > 9) return std::nullopt;
  const size_t end = rest.size() - 4;  // before ".tmp"
  if (dash + 1 >= end) return std::nullopt;
  long pid = 0;
  for (size_t i = 0; i < dash; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
    pid = pid * 10 + (rest[i] - '0');
  }
  for (size_t i = dash + 1; i < end; ++i)
    if (!((rest[i] >= '0' && rest[i] <= '9') || (rest[i] >= 'a' && rest[i] <= 'f'))) return std::nullopt;
  if (pid <= 1) return std::nullopt;
  return pid;
}

// Whether `pid`, the writer of a temporary file, is a process other than
// this one that is no longer running.
bool writerGone(long pid) {
  if (pid == long(::getpid())) return false;
  return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Removes temporary files of `fileName` in the open folder `dir` (named
// `dirPath`) that a killed write of this program left: those not changed for
// kStaleTempSeconds and those whose writer is gone; a write still in
// progress in another program keeps its file. A link at such a name is
// removed itself, never what it points to.
void removeStaleTemps(int dir, const std::string& dirPath, const std::string& fileName) {
  const time_t now = ::time(nullptr);
  const int listed = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
  if (listed < 0) return;
  DIR* d = ::fdopendir(listed);
  if (!d) {
    ::close(listed);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  ::closedir(d);
  for (const std::string& name : names) {
    const std::optional<long> writer = writerOf(name, fileName);
    if (!writer) continue;
    struct stat st;
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) continue;
    if (now - st.st_mtime < FileSystem::kStaleTempSeconds && !writerGone(*writer)) continue;
    if (::unlinkat(dir, name.c_str(), 0) == 0)
      BT_TRACE("Removed the stale temporary file \"" + FileSystem::join(dirPath, name) + "\"");
  }
}

// The file a write of `path` replaces: `path` itself, or, when a link stands
// there, the file the link names (links to links followed). A link that
// leads nowhere names the file it would create. Fails with ELOOP past
// kMaxLinkHops.
constexpr int kMaxLinkHops = 40;
bool resolveLinks(const std::string& path, std::string& target, int& code) {
  target = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (hops == kMaxLinkHops) {
      code = ELOOP;
      return false;
    }
    std::error_code ec;
    const fs::path named = fs::read_symlink(toPath(target), ec);
    if (ec) {
      code = ec.value();
      return false;
    }
    target = named.is_absolute() ? fromPath(named) : FileSystem::join(FileSystem::directoryOf(target), fromPath(named));
  }
}

// What stands at `name` in the open folder `dir` for a write that follows
// no link, looked at through a descriptor of the entry itself (which opens
// nothing a pipe or a device could hold up): 0 when it is a regular file
// (its mode in `mode`) or nothing (`exists` false), else the errno value
// that refuses the write with `cause` (a link, a folder, anything else).
int entryForWrite(int dir, const std::string& name, bool& exists, mode_t& mode, std::string& cause) {
  exists = false;
  const int fd = ::openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : errno;
  struct stat st;
  const int code = ::fstat(fd, &st) == 0 ? 0 : errno;
  ::close(fd);
  if (code != 0) return code;
  if (S_ISLNK(st.st_mode)) return ELOOP;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) {
    cause = notARegularFile(st.st_mode);
    return EINVAL;
  }
  exists = true;
  mode = st.st_mode;
  return 0;
}

// Puts the finished temporary file `tmp` at `path` (both names in the open
// folder `dir`) without writing through
// anything that stands there: the two names are exchanged in one step, and
// what the exchange took from `path` is looked at afterwards, so whatever was
// put there up to the last moment is seen. A regular file taken is removed;
// anything else (a link, a folder) is put back and refuses the write (its
// errno value returned, with `cause`). Where the file system cannot exchange
// names, a plain rename replaces the entry itself: a link put there after
// the check is then replaced, never written through. The temporary file is
// gone afterwards whatever the outcome (unless it could not be put back,
// when it holds what stood at `path`, which is then left alone).
int installWithoutFollowing(int dir, const std::string& tmp, const std::string& path, std::string& cause) {
  auto failed = [&](int code) {
    ::unlinkat(dir, tmp.c_str(), 0);
    return code;
  };
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (::renameat2(dir, tmp.c_str(), dir, path.c_str(), RENAME_EXCHANGE) == 0) {
      struct stat st;
      const bool seen = ::fstatat(dir, tmp.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      if (seen && S_ISREG(st.st_mode)) {
        ::unlinkat(dir, tmp.c_str(), 0);
        return 0;
      }
      const int code = !seen ? errno : S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      if (seen && code == EINVAL) cause = notARegularFile(st.st_mode);
      if (::renameat2(dir, tmp.c_str(), dir, path.c_str(), RENAME_EXCHANGE) == 0) return failed(code);
      return code;
    }
    if (errno == ENOENT) {
      // Nothing at `path` (or the temporary file went): the name is taken
      // only while it is still free.
      if (::renameat2(dir, tmp.c_str(), dir, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
      if (errno == EEXIST) continue;
    }
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
      return ::renameat(dir, tmp.c_str(), dir, path.c_str()) == 0 ? 0 : failed(errno);
    return failed(errno);
  }
  return failed(EBUSY);  // the name kept changing under the write
}

// A new temporary file for the file `name` in the open folder `dir`, created
// exclusively (never opening what is already there, a link included); its
// name in `tmp`. -1 with errno set on failure.
int createTemp(int dir, const std::string& name, std::string& tmp) {
  static std::atomic<uint64_t> counter{[] {
    std::random_device rd;
    return (uint64_t(rd()) << 32) ^ rd();
  }()};
  const std::string prefix = tempPrefix(name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char unique[40];
    std::snprintf(unique, sizeof unique, "%ld-%llx.tmp", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(counter++ * 0x9e3779b97f4a7c15ull));
    tmp = prefix + unique;
    int fd = ::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The atomic write of the file `name` in the open folder `dir` (`dirPath`
// names it, `path` names the file in messages): with `followed`, a link at
// the name was resolved already and the temporary file is renamed over it;
// without, nothing but a regular file at the name is replaced.
bool writeWithin(int dir, const std::string& dirPath, const std::string& name, const std::string& path,
                 const void* data, size_t size, bool followed, FileProblem* problem) {
  int code = 0;
  std::string cause;
  // The file replaced, when there is one, and its mode.
  bool replaces = false;
  mode_t oldMode = 0;
  if (followed) {
    struct stat old;
    replaces = ::fstatat(dir, name.c_str(), &old, 0) == 0 && S_ISREG(old.st_mode);
    if (replaces) oldMode = old.st_mode;
  } else if ((code = entryForWrite(dir, name, replaces, oldMode, cause)) != 0) {
    return fail(problem, "Cannot write", code, path, cause);
  }
  std::string tmp;
  int fd = createTemp(dir, name, tmp);
  if (fd < 0) return fail(problem, "Cannot write", errno, path);
  // The new file keeps who may read and write the one it replaces (a
  // private file stays private); no set-id bit is carried onto new content.
  bool ok = !replaces || ::fchmod(fd, oldMode & 0777) == 0;
  ok = ok && writeAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
  code = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    ::unlinkat(dir, tmp.c_str(), 0);
    return fail(problem, "Cannot write", code, path);
  }
  if (auto hook = beforeRenameHook()) hook(FileSystem::join(dirPath, tmp));
  code = injectedFault(FileOp::Rename, path);
  if (code != 0) {
    ::unlinkat(dir, tmp.c_str(), 0);
    return fail(problem, "Cannot replace", code, path);
  }
  if (!followed) {
    code = installWithoutFollowing(dir, tmp, name, cause);
    if (code != 0) return fail(problem, "Cannot replace", code, path, cause);
  } else if (::renameat(dir, tmp.c_str(), dir, name.c_str()) != 0) {
    code = errno;
    ::unlinkat(dir, tmp.c_str(), 0);
    return fail(problem, "Cannot replace", code, path);
  }
  syncDirectory(dir);
  return true;
}
#endif

}  // namespace

std::string FileProblem::message() const { return cause + ": " + path; }

std::string FileProblem::describe(int code) {
  switch (code) {
    case 0: return "no problem";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return "the disk is full";
    case EROFS: return "the disk is read-only";
    case ENAMETOOLONG: return "the name is too long";
    case EBUSY:
    case ETXTBSY: return "the file is in use";
    case EACCES:
    case EPERM: return "permission denied";
    case EFBIG: return "the file is larger than allowed";
    case ENOMEM: return "out of memory";
    case EISDIR: return "it is a folder";
    case ENOTDIR: return "a part of the path is not a folder";
    case ENOENT: return "it does not exist";
    case ELOOP: return "it is a link, which is not followed";
    case EMFILE:
    case ENFILE: return "too many files are open";
    case EIO: return "the disk could not be read or written";
    case EEXIST: return "something else is already there";
    default: return std::strerror(code);
  }
}

void FileSystem::initialize() {
#ifndef _WIN32
  // Checked again before every write (one system call): a handler the
  // program installed on purpose is left alone.
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
#endif
}

EntryKind FileSystem::entryKind(const std::string& path) {
  if (path.empty()) return EntryKind::None;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(toPath(path), ec);
  switch (st.type()) {
    case fs::file_type::not_found:
    case fs::file_type::none: return EntryKind::None;
    case fs::file_type::regular: return EntryKind::File;
    case fs::file_type::directory: return EntryKind::Directory;
    case fs::file_type::symlink: return EntryKind::Link;
    default: return ec ? EntryKind::None : EntryKind::Other;
  }
}

bool FileSystem::exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(toPath(path), ec);
}

bool FileSystem::isDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(toPath(path), ec);
}

bool FileSystem::isFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(toPath(path), ec);
}

std::optional<std::string> FileSystem::identity(const std::string& path) {
  if (path.empty()) return std::nullopt;
#ifndef _WIN32
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
#else
  std::error_code ec;
  const fs::path file = fs::canonical(toPath(path), ec);
  if (ec) return std::nullopt;
  return file.string();
#endif
}

std::vector<std::string> FileSystem::readDirectory(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(toPath(path), ec), end;
  for (; !ec && it != end; it.increment(ec)) names.push_back(fromPath(it->path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::vector<uint8_t>> FileSystem::readBytes(const std::string& path) {
  if (!isFile(path)) return std::nullopt;
  FileProblem ignored;
  return readBytes(path, ReadOptions{}, &ignored);
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), maxSize_(other.maxSize_), path_(std::move(other.path_)) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
  if (this != &other) {
    ReadableFile gone(std::move(*this));
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    maxSize_ = other.maxSize_;
    path_ = std::move(other.path_);
  }
  return *this;
}

ReadableFile::~ReadableFile() {
#ifndef _WIN32
  if (fd_ >= 0) ::close(fd_);
#endif
}

std::optional<size_t> ReadableFile::readAt(uint64_t offset, void* into, size_t size, FileProblem* problem) const {
#ifdef _WIN32
  (void)offset, (void)into, (void)size;
  if (problem) *problem = {ENOSYS, path_, FileProblem::describe(ENOSYS)};
  return std::nullopt;
#else
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd_, static_cast<uint8_t*>(into) + got, size - got, off_t(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (problem) *problem = {errno, path_, FileProblem::describe(errno)};
      return std::nullopt;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  return got;
#endif
}

std::optional<std::vector<uint8_t>> ReadableFile::readAll(FileProblem* problem) const {
  const std::string tooLarge = "it is larger than " + std::to_string(maxSize_) + " bytes";
  try {
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(size_));
    uint8_t buf[65536];
    for (;;) {
      std::optional<size_t> n = readAt(bytes.size(), buf, sizeof buf, problem);
      if (!n) return std::nullopt;
      if (*n == 0) break;
      if (bytes.size() + *n > maxSize_) {  // it grew meanwhile
        if (problem) *problem = {EFBIG, path_, tooLarge};
        return std::nullopt;
      }
      bytes.insert(bytes.end(), buf, buf + *n);
    }
    return bytes;
  } catch (const std::bad_alloc&) {
    if (problem) *problem = {ENOMEM, path_, FileProblem::describe(ENOMEM)};
    return std::nullopt;
  }
}

int ReadableFile::duplicateDescriptor() const {
#ifdef _WIN32
  errno = ENOSYS;
  return -1;
#else
  return ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
#endif
}

std::optional<ReadableFile> FileSystem::openForReading(const std::string& path, const ReadOptions& options,
                                                       FileProblem* problem) {
  FileProblem local;
  FileProblem& out = problem ? *problem : local;
  out = {};
  auto refuse = [&](int code, std::string cause = std::string()) -> std::optional<ReadableFile> {
    out = {code, path, cause.empty() ? FileProblem::describe(code) : std::move(cause)};
    return std::nullopt;
  };
  if (path.empty()) return refuse(ENOENT);
  if (int fault = injectedFault(FileOp::Read, path)) return refuse(fault);
  const std::string tooLarge = "it is larger than " + std::to_string(options.maxSize) + " bytes";
#ifdef _WIN32
  (void)tooLarge;
  return refuse(ENOSYS, "files are not opened this way on this system");
#else
  // What the path names is looked at first, so that a device is not even
  // opened; the open itself never waits (a pipe planted meanwhile has no
  // writer to wait for), and what was opened is checked on its descriptor.
  struct stat st;
  const int looked = options.followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (looked == 0) {
    if (S_ISLNK(st.st_mode)) return refuse(ELOOP);
    if (S_ISDIR(st.st_mode)) return refuse(EISDIR);
    if (!S_ISREG(st.st_mode)) return refuse(EINVAL, notARegularFile(st.st_mode));
  }
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (options.followLinks ? 0 : O_NOFOLLOW);
  ReadableFile file;
  file.fd_ = ::open(path.c_str(), flags);
  if (file.fd_ < 0) return refuse(errno);
  if (::fstat(file.fd_, &st) != 0) return refuse(errno);
  if (S_ISDIR(st.st_mode)) return refuse(EISDIR);
  if (!S_ISREG(st.st_mode)) return refuse(EINVAL, notARegularFile(st.st_mode));
  if (static_cast<uint64_t>(st.st_size) > options.maxSize) return refuse(EFBIG, tooLarge);
  file.size_ = static_cast<uint64_t>(st.st_size);
  file.maxSize_ = options.maxSize;
  file.path_ = path;
  return file;
#endif
}

std::optional<std::vector<uint8_t>> FileSystem::readBytes(const std::string& path, const ReadOptions& options,
                                                          FileProblem* problem) {
#ifdef _WIN32
  FileProblem local;
  FileProblem& out = problem ? *problem : local;
  out = {};
  auto refuse = [&](int code, std::string cause = std::string()) -> std::optional<std::vector<uint8_t>> {
    out = {code, path, cause.empty() ? FileProblem::describe(code) : std::move(cause)};
    return std::nullopt;
  };
  if (path.empty()) return refuse(ENOENT);
  if (int fault = injectedFault(FileOp::Read, path)) return refuse(fault);
  const std::string tooLarge = "it is larger than " + std::to_string(options.maxSize) + " bytes";
  try {
    std::error_code ec;
    const fs::file_status st = options.followLinks ? fs::status(toPath(path), ec) : fs::symlink_status(toPath(path), ec);
    if (!fs::exists(st)) return refuse(ENOENT);
    if (st.type() == fs::file_type::symlink) return refuse(ELOOP);
    if (st.type() == fs::file_type::directory) return refuse(EISDIR);
    if (st.type() != fs::file_type::regular) return refuse(EINVAL, "it is not a regular file");
    if (fs::file_size(toPath(path), ec) > options.maxSize) return refuse(EFBIG, tooLarge);
    std::ifstream in(toPath(path), std::ios::binary);
    if (!in) return refuse(EACCES);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return refuse(EIO);
    if (bytes.size() > options.maxSize) return refuse(EFBIG, tooLarge);
    return bytes;
  } catch (const std::bad_alloc&) {
    return refuse(ENOMEM);
  }
#else
  std::optional<ReadableFile> file = openForReading(path, options, problem);
  if (!file) return std::nullopt;
  return file->readAll(problem);
#endif
}

std::optional<std::string> FileSystem::readText(const std::string& path) {
  auto bytes = readBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> FileSystem::readText(const std::string& path, const ReadOptions& options,
                                                FileProblem* problem) {
  auto bytes = readBytes(path, options, problem);
  if (!bytes) return std::nullopt;
  try {
    return std::string(bytes->begin(), bytes->end());
  } catch (const std::bad_alloc&) {
    if (problem) *problem = {ENOMEM, path, FileProblem::describe(ENOMEM)};
    return std::nullopt;
  }
}

bool FileSystem::isTempNameFor(const std::string& name, const std::string& fileName) {
  const std::string prefix = tempPrefix(fileName);
  if (name.size() < prefix.size() + 3 || name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  if (rest == "tmp") return true;  // the single name older versions used
  if (rest.size() < 5 || rest.compare(rest.size() - 4, 4, ".tmp") != 0) return false;
  for (size_t i = 0; i + 4 < rest.size(); ++i) {
    const char c = rest[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return false;
  }
  return true;
}

void FileSystem::removeAbandonedTemps(const std::string& path) {
#ifndef _WIN32
  const std::string fileName = fileNameOf(path);
  if (fileName.empty()) return;
  const std::string dirPath = directoryOf(path);
  const int dir = openFolderByName(dirPath);
  if (dir < 0) return;
  removeStaleTemps(dir, dirPath, fileName);
  ::close(dir);
#else
  (void)path;
#endif
}

OpenFolder::OpenFolder(OpenFolder&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
  if (this != &other) {
    OpenFolder gone(std::move(*this));
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

OpenFolder::~OpenFolder() {
#ifndef _WIN32
  if (fd_ >= 0) ::close(fd_);
#endif
}

std::optional<OpenFolder> FileSystem::openFolderWithin(const std::string& base, const std::string& relative,
                                                       bool create, FileProblem* problem) {
  FileProblem local;
  FileProblem& out = problem ? *problem : local;
  out = {};
  auto refuse = [&](int code, const std::string& at, std::string cause = std::string()) -> std::optional<OpenFolder> {
    out = {code, at, cause.empty() ? FileProblem::describe(code) : std::move(cause)};
    return std::nullopt;
  };
#ifdef _WIN32
  (void)create;
  return refuse(ENOSYS, join(base, relative), "folders are not opened this way on this system");
#else
  OpenFolder folder;
  folder.path_ = base;
  folder.fd_ = openFolderByName(base);
  if (folder.fd_ < 0) return refuse(errno, base);
  size_t start = 0;
  while (start < relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string step = relative.substr(start, end - start);
    start = end + 1;
    if (step.empty() || step == ".") continue;
    const std::string at = join(folder.path_, step);
    if (step == "..") return refuse(EINVAL, at, "a folder name is \"..\"");
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folder.fd_, step.c_str(), flags);
    if (fd < 0 && errno == ENOENT && create) {
      if (::mkdirat(folder.fd_, step.c_str(), 0777) != 0 && errno != EEXIST) return refuse(errno, at);
      fd = ::openat(folder.fd_, step.c_str(), flags);
    }
    if (fd < 0) {
      // O_NOFOLLOW|O_DIRECTORY on a link gives ELOOP or ENOTDIR, by system.
      const int code = errno;
      struct stat st;
      if (::fstatat(folder.fd_, step.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        return refuse(ELOOP, at, "a link stands at a folder of the way, which is not followed");
      return refuse(code, at);
    }
    ::close(folder.fd_);
    folder.fd_ = fd;
    folder.path_ = at;
  }
  return folder;
#endif
}

bool FileSystem::writeBytesIn(const OpenFolder& folder, const std::string& name, const void* data, size_t size,
                              FileProblem* problem) {
  initialize();
  if (problem) *problem = {};
  const std::string path = join(folder.path(), name);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    return fail(problem, "Cannot write", EINVAL, path, "not a file name");
  if (!folder.isOpen()) return fail(problem, "Cannot write", EBADF, path, "its folder is not open");
  if (int fault = injectedFault(FileOp::Write, path)) return fail(problem, "Cannot write", fault, path);
#ifdef _WIN32
  (void)data, (void)size;
  return fail(problem, "Cannot write", ENOSYS, path);
#else
  return writeWithin(folder.fd_, folder.path(), name, path, data, size, false, problem);
#endif
}

EntryKind FileSystem::entryKindIn(const OpenFolder& folder, const std::string& name) {
#ifdef _WIN32
  (void)folder, (void)name;
  return EntryKind::None;
#else
  struct stat st;
  if (!folder.isOpen() || name.empty() || ::fstatat(folder.fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return EntryKind::None;
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
  if (S_ISLNK(st.st_mode)) return EntryKind::Link;
  return EntryKind::Other;
#endif
}

bool FileSystem::deleteFileIn(const OpenFolder& folder, const std::string& name) {
  const std::string path = join(folder.path(), name);
  if (entryKindIn(folder, name) == EntryKind::Directory) {
    BT_TRACE("Cannot delete \"" + path + "\": it is a folder");
    return false;
  }
#ifndef _WIN32
  if (folder.isOpen() && !name.empty()) ::unlinkat(folder.fd_, name.c_str(), 0);
#endif
  return entryKindIn(folder, name) == EntryKind::None;
}

void FileSystem::removeAbandonedTempsIn(const OpenFolder& folder, const std::string& name) {
#ifndef _WIN32
  if (folder.isOpen() && !name.empty()) removeStaleTemps(folder.fd_, folder.path(), name);
#else
  (void)folder, (void)name;
#endif
}

void FileSystem::setBeforeRenameHook(BeforeRenameHook hook) { beforeRenameHook() = hook; }
void FileSystem::setFaultHook(FaultHook hook) { faultHook() = hook; }

bool FileSystem::writeBytes(const std::string& path, const void* data, size_t size, const WriteOptions& options,
                            FileProblem* problem) {
  initialize();
  if (problem) *problem = {};
  if (fileNameOf(path).empty()) return fail(problem, "Cannot write", EISDIR, path, "no file name");
  if (int fault = injectedFault(FileOp::Write, path)) return fail(problem, "Cannot write", fault, path);
#ifdef _WIN32
  (void)options;
  std::string tmp = join(directoryOf(path), tempPrefix(fileNameOf(path)) + std::to_string(std::random_device()()) + ".tmp");
  {
    std::ofstream out(toPath(tmp), std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(toPath(tmp), ec);
      return fail(problem, "Cannot write", EIO, tmp);
    }
  }
  if (auto hook = beforeRenameHook()) hook(tmp);
  std::error_code ec;
  if (int fault = injectedFault(FileOp::Rename, path)) ec = std::error_code(fault, std::generic_category());
  if (!ec) fs::rename(toPath(tmp), toPath(path), ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(toPath(tmp), ignored);
    return fail(problem, "Cannot replace", ec.value(), path, ec.message());
  }
  return true;
#else
  std::string target = path;
  int code = 0;
  if (options.followLinks) {
    if (!resolveLinks(path, target, code)) return fail(problem, "Cannot write", code, path);
    if (fileNameOf(target).empty()) return fail(problem, "Cannot write", EISDIR, path, "no file name");
  }
  const std::string dirPath = directoryOf(target);
  const int dir = openFolderByName(dirPath);
  if (dir < 0) return fail(problem, "Cannot write", errno, path);
  const bool ok = writeWithin(dir, dirPath, fileNameOf(target), path, data, size, options.followLinks, problem);
  ::close(dir);
  return ok;
#endif
}

bool FileSystem::deleteFile(const std::string& path) {
  if (isDirectory(path)) {
    BT_TRACE("Cannot delete \"" + path + "\": it is a folder");
    return false;
  }
  std::error_code ec;
  fs::remove(toPath(path), ec);
  return !fs::exists(fs::symlink_status(toPath(path), ec));
}

bool FileSystem::createDirectory(const std::string& path, FileProblem* problem) {
  if (problem) *problem = {};
  if (path.empty()) return fail(problem, "Cannot create folder", ENOENT, path);
  std::error_code ec;
  fs::create_directories(toPath(path), ec);
  if (isDirectory(path)) return true;
  const int code = ec ? ec.value() : ENOTDIR;
  return fail(problem, "Cannot create folder", code, path);
}

std::string FileSystem::join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  size_t end = a.size();
  while (end > 1 && isSeparator(a[end - 1])) --end;
  size_t start = 0;
  while (start < b.size() && isSeparator(b[start])) ++start;
  std::string out(a.substr(0, end));
  if (!isSeparator(out.back())) out += '/';
  out += b.substr(start);
  return out;
}

std::string FileSystem::directoryOf(std::string_view path) {
  size_t i = path.find_last_of("/\\");
  if (i == std::string_view::npos) return std::string();
  if (i == 0) return "/";
  return std::string(path.substr(0, i));
}

std::string FileSystem::fileNameOf(std::string_view path) {
  size_t i = path.find_last_of("/\\");
  return std::string(i == std::string_view::npos ? path : path.substr(i + 1));
}

}  // namespace platform
