/*
 * Assets are written under one content root and previews under a second folder, and each run's
 * assets are remembered so that the next run can clear leftovers. The text and PNG writers go
 * through write, which vets the relative path and adds it to written_ once writeFile has
 * succeeded; previews go straight to writeFile and are not recorded. Problems met while writing
 * are counted in failures_ and the run carries on. finish has to come after the last write, since
 * it compares written_ with the saved list and turns failures_ into the exit status.
 */
#include "tools/content/kit/Content.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "platform/fs/FileSystem.h"

namespace kit {

using platform::FileSystem;

namespace {

std::string libraryRoot(Library library) { return library == Library::Shared ? "assets/shared/" : "assets/"; }

// A path inside the root: relative, with no empty, "." or ".." parts.
bool isPlainRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    // Stepping over the slash leaves start at size() + 1 after the last part, which ends the loop:
    // in "a/b" the parts start at 0 and 2, then start is 4 against a size of 3.
    start = end + 1;
  }
  return true;
}

// Whether a folder on the way from `root` to `relative` is a link, which
// could lead a deletion outside the root.
bool reachesThroughLink(const std::string& root, std::string_view relative) {
  std::string path = root;
  size_t start = 0;
  for (size_t slash = relative.find('/'); slash != std::string_view::npos; slash = relative.find('/', start)) {
    path = FileSystem::join(path, relative.substr(start, slash - start));
    // Anything but a real directory answers true, a missing folder included. The last part of the
    // path is not looked at here; the caller checks its kind itself.
    if (FileSystem::entryKind(path) != platform::EntryKind::Directory) return true;
    start = slash + 1;
  }
  return false;
}

}  // namespace

std::string imagePath(std::string_view key, Library library) {
  return libraryRoot(library) + "images/" + std::string(key) + ".png";
}
std::string soundPath(std::string_view key, Library library) {
  return libraryRoot(library) + "sounds/" + std::string(key) + ".ogg";
}
std::string musicPath(std::string_view key, Library library) {
  return libraryRoot(library) + "music/" + std::string(key) + ".ogg";
}

Content Content::fromArgs(const char* program, int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <content root> <preview folder>\n", program);
    std::exit(2);
  }
  return Content(program, argv[1], argv[2]);
}

Content::Content(std::string program, std::string root, std::string previews)
    : program_(std::move(program)), root_(std::move(root)), previews_(std::move(previews)) {}

void Content::write(std::string_view relative, std::span<const uint8_t> bytes) {
  if (!isPlainRelative(relative)) {
    fail("refusing to write outside the content root: \"" + std::string(relative) + "\"");
    return;
  }
  // writeFile returns nothing, so an unmoved failure count is the sign of success. A file skipped
  // because its bytes already match is recorded too; otherwise forgetStaleFiles would delete an
  // unchanged asset.
  const int before = failures_;
  writeFile(FileSystem::join(root_, relative), bytes);
  if (failures_ == before) written_.emplace_back(relative);
}

void Content::writeText(std::string_view relative, std::string_view text) {
  write(relative, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void Content::writePng(std::string_view relative, const platform::BitmapData& bitmap) {
  write(relative, platform::PngCodec::encode(bitmap));
}

void Content::writePreview(std::string_view name, const platform::BitmapData& bitmap) {
  if (!isPlainRelative(name)) {
    fail("refusing a preview name outside the preview folder: \"" + std::string(name) + "\"");
    return;
  }
  writeFile(FileSystem::join(previews_, std::string(name) + ".png"), platform::PngCodec::encode(bitmap));
}

void Content::writeFile(const std::string& path, std::span<const uint8_t> bytes) {
  // Refused before the disk is touched, so a file already at this path keeps its contents.
  if (bytes.empty()) {
    fail("nothing to write to " + path);
    return;
  }
  // The sizes are compared first because this form of std::equal reads as many elements from bytes
  // as old holds.
  if (auto old = FileSystem::readBytes(path); old && old->size() == bytes.size() &&
                                              std::equal(old->begin(), old->end(), bytes.begin()))
    return;
  if (!FileSystem::createDirectory(FileSystem::directoryOf(path))) {
    fail("cannot create the folder of " + path);
    return;
  }
  if (!FileSystem::writeBytes(path, bytes.data(), bytes.size())) fail("cannot write " + path);
}

void Content::fail(std::string_view message) {
  ++failures_;
  // The message is a view with no promised terminating null, so its length is passed as the
  // precision.
  std::fprintf(stderr, "%s: %.*s\n", program_.c_str(), int(message.size()), message.data());
}

int Content::finish() {
  // After a failure written_ may lack assets that could not be written, and they would look stale;
  // the old files and the old list are left alone.
  if (!failures_) forgetStaleFiles();
  return failures_ ? 1 : 0;
}

void Content::forgetStaleFiles() {
  // The list is named after the program; a name that is not a plain file
  // name keeps no list.
  if (program_.empty() || program_.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
                              std::string::npos)
    return;
  const std::string list = FileSystem::join(root_, ".written/" + program_ + ".txt");
  // The set gives quick lookups, and also saves the list sorted, with a path written twice
  // appearing once.
  std::set<std::string> now(written_.begin(), written_.end());
  if (auto old = FileSystem::readText(list)) {
    size_t start = 0;
    while (start < old->size()) {
      size_t end = old->find('\n', start);
      // A last line without a newline still counts as an entry.
      if (end == std::string::npos) end = old->size();
      const std::string relative = old->substr(start, end - start);
      start = end + 1;
      // Only plain paths inside the root that this run did not write; a
      // damaged list deletes nothing outside it.
      if (!isPlainRelative(relative) || now.count(relative)) continue;
      if (reachesThroughLink(root_, relative)) continue;
      const std::string path = FileSystem::join(root_, relative);
      if (FileSystem::entryKind(path) == platform::EntryKind::File) FileSystem::deleteFile(path);
    }
  }
  std::string text;
  for (const auto& relative : now) text += relative + "\n";
  // Printed directly instead of through fail, so a list that cannot be saved leaves the exit
  // status at 0.
  if (!FileSystem::createDirectory(FileSystem::directoryOf(list)) || !FileSystem::writeText(list, text))
    std::fprintf(stderr, "%s: cannot keep the list of written files in %s\n", program_.c_str(), list.c_str());
}

}  // namespace kit
