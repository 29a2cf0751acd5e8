#include "platform/fs/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/Trace.h"

#ifdef _WIN32
#include <fstream>
#else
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

// UTF-8 text to a path and back, the same on every system.
fs::path toPath(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }
std::string fromPath(const fs::path& p) {
  std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

#ifndef _WIN32
std::string errnoText() { return std::strerror(errno); }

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

// Makes a finished rename durable (best effort: some file systems refuse).
void syncDirectory(const std::string& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
#endif

}  // namespace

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
#ifdef _WIN32
  std::ifstream in(toPath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
#else
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(size_t(st.st_size));
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  return bytes;
#endif
}

std::optional<std::string> FileSystem::readText(const std::string& path) {
  auto bytes = readBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::string FileSystem::tempPathFor(const std::string& path) {
  return join(directoryOf(path), "." + fileNameOf(path) + ".tmp");
}

void FileSystem::setBeforeRenameHook(BeforeRenameHook hook) { beforeRenameHook() = hook; }

bool FileSystem::writeBytes(const std::string& path, const void* data, size_t size) {
  if (fileNameOf(path).empty()) {
    BT_TRACE("Cannot write \"" + path + "\": no file name");
    return false;
  }
  std::string tmp = tempPathFor(path);
#ifdef _WIN32
  {
    std::ofstream out(toPath(tmp), std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    out.flush();
    if (!out) {
      BT_TRACE("Cannot write \"" + tmp + "\"");
      std::error_code ec;
      fs::remove(toPath(tmp), ec);
      return false;
    }
  }
  if (auto hook = beforeRenameHook()) hook(tmp);
  std::error_code ec;
  fs::rename(toPath(tmp), toPath(path), ec);
  if (ec) {
    BT_TRACE("Cannot replace \"" + path + "\": " + ec.message());
    fs::remove(toPath(tmp), ec);
    return false;
  }
  return true;
#else
  // A leftover from an earlier crash (or anything planted at that name, a
  // link included) is removed first and never written through.
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    BT_TRACE("Cannot write \"" + tmp + "\": " + errnoText());
    return false;
  }
  bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
  std::string why = ok ? std::string() : errnoText();
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = errnoText();
  }
  if (!ok) {
    BT_TRACE("Cannot write \"" + tmp + "\": " + why);
    ::unlink(tmp.c_str());
    return false;
  }
  if (auto hook = beforeRenameHook()) hook(tmp);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    BT_TRACE("Cannot replace \"" + path + "\": " + errnoText());
    ::unlink(tmp.c_str());
    return false;
  }
  syncDirectory(directoryOf(path));
  return true;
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

bool FileSystem::createDirectory(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(toPath(path), ec);
  if (isDirectory(path)) return true;
  BT_TRACE("Cannot create folder \"" + path + "\"" + (ec ? ": " + ec.message() : std::string()));
  return false;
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
