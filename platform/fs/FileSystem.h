#pragma once
// Files and folders. Paths are UTF-8 text with "/" separators (a "\" is
// accepted where the system takes it). Nothing here throws: failures are
// reported by the result (false, empty, nothing) and, where the caller
// cannot tell why, a diagnostic line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Why a file operation failed: the system's error number, the path, and the
// cause in plain words ("the disk is full", "permission denied").
struct FileProblem {
  int code = 0;  // an errno value; 0 for none
  std::string path;
  std::string cause;
  explicit operator bool() const { return code != 0; }
  // "<cause>: <path>"
  std::string message() const;
  // The plain words for an errno value.
  static std::string describe(int code);
};

// What stands at a path, the path itself looked at (a link is not followed).
enum class EntryKind { None, File, Directory, Link, Other };

// Options of `openForReading` and the reads made with it: files larger than
// `maxSize` are refused (EFBIG), and without `followLinks` a link at the path
// is refused (ELOOP) instead of read through. Anything but a regular file (a
// folder, a pipe, a device, a socket) is refused.
struct ReadOptions {
  size_t maxSize = SIZE_MAX;
  bool followLinks = true;
};

// Options of `writeBytes`. Without `followLinks` a link at the path is
// refused (ELOOP) instead of written through, and so is anything there but a
// regular file; the check is made on what the write replaces, so a link put
// there at any moment before the write lands is refused as well.
struct WriteOptions {
  bool followLinks = true;
};

// A file opened by `FileSystem::openForReading`: a regular file no larger
// than the bound it was opened with, checked on its own descriptor (so
// nothing put at its path afterwards is read instead). It owns the
// descriptor and closes it when it goes; it moves, it is never copied.
class ReadableFile {
 public:
  ReadableFile() = default;
  ReadableFile(ReadableFile&& other) noexcept;
  ReadableFile& operator=(ReadableFile&& other) noexcept;
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;
  ~ReadableFile();

  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // Its size when it was opened.
  uint64_t size() const { return size_; }
  // Up to `size` bytes from `offset` into `into`: how many were read (fewer
  // only at the file's end), or none with `problem` (when given) filled.
  std::optional<size_t> readAt(uint64_t offset, void* into, size_t size, FileProblem* problem = nullptr) const;
  // The whole file, refused (EFBIG) when it has grown past the bound it was
  // opened with.
  std::optional<std::vector<uint8_t>> readAll(FileProblem* problem = nullptr) const;
  // A second descriptor of this open file, for a library that reads the
  // file itself (a decoder that streams it): the caller owns and closes it.
  // It shares this one's reading position, which `readAt` leaves alone.
  // -1 (errno set) when the system has none to give.
  int duplicateDescriptor() const;

 private:
  friend class FileSystem;
  int fd_ = -1;
  uint64_t size_ = 0;
  size_t maxSize_ = SIZE_MAX;
  std::string path_;
};

// A folder held open by its descriptor (see `FileSystem::openFolderWithin`):
// what is done through it happens in that very folder, whatever is put at
// its name or at the names above it afterwards. It owns the descriptor and
// closes it when it goes; it moves, it is never copied.
class OpenFolder {
 public:
  OpenFolder() = default;
  OpenFolder(OpenFolder&& other) noexcept;
  OpenFolder& operator=(OpenFolder&& other) noexcept;
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  ~OpenFolder();

  bool isOpen() const { return fd_ >= 0; }
  // The path it was opened by (for messages and the test seams).
  const std::string& path() const { return path_; }

 private:
  friend class FileSystem;
  int fd_ = -1;
  std::string path_;
};

// Operations a test can make fail (see `setFaultHook`).
enum class FileOp { Read, Write, Rename };

class FileSystem {
 public:
  // Process-wide set-up done once at start-up (and before the first write):
  // a write past the process's file-size limit fails with EFBIG instead of
  // the system stopping the program with SIGXFSZ.
  static void initialize();

  static EntryKind entryKind(const std::string& path);

  static bool exists(const std::string& path);
  static bool isDirectory(const std::string& path);
  static bool isFile(const std::string& path);
  // What tells a file apart from every other (its device and inode, where
  // the system has them; else its canonical path): the same through every
  // name of it, symbolic or hard link. None when the path names nothing.
  static std::optional<std::string> identity(const std::string& path);

  // The names in a folder (no "." or ".."), sorted by their bytes so that
  // every system lists in the same order. Empty when the folder cannot be
  // read.
  static std::vector<std::string> readDirectory(const std::string& path);

  // The one way a file of content is opened for reading: never blocking (a
  // pipe or a device planted at the path cannot stall the open), and only a
  // regular file within `options`, told on the opened descriptor. Nothing
  // when refused; `problem` (when given) says why, ENOENT when nothing is
  // there. Whole-file reads below and readers that take a file part by part
  // or hand it to a library all open through it.
  static std::optional<ReadableFile> openForReading(const std::string& path, const ReadOptions& options,
                                                    FileProblem* problem);

  // The whole file; nothing when it cannot be read. `problem` (when given)
  // says why, ENOENT when nothing is there; an absent file is not an error
  // the caller needs to report, any other problem is.
  static std::optional<std::vector<uint8_t>> readBytes(const std::string& path);
  static std::optional<std::vector<uint8_t>> readBytes(const std::string& path, const ReadOptions& options,
                                                       FileProblem* problem);
  static std::optional<std::string> readText(const std::string& path);
  static std::optional<std::string> readText(const std::string& path, const ReadOptions& options,
                                             FileProblem* problem);

  // Writes the whole file atomically: the data goes to a temporary file in
  // the same folder, is flushed to disk and renamed over `path`, so a crash
  // leaves either the old file or the new one, never a part. The folder
  // must exist. False (with a diagnostic, and `problem` filled when given)
  // on failure; the old file stays.
  //
  // Every write has a temporary file of its own, created exclusively and
  // never through a link, so two programs writing the same file at once both
  // succeed (the last rename wins). The new file takes the access mode of
  // the file it replaces. By default a link at `path` is followed: the file
  // it names is written (the link stays a link); see `WriteOptions` for the
  // writes that refuse it. A write removes no other file: the temporaries a
  // crash left are the business of `removeAbandonedTemps`.
  static bool writeBytes(const std::string& path, const void* data, size_t size, const WriteOptions& options,
                         FileProblem* problem);
  static bool writeBytes(const std::string& path, const void* data, size_t size,
                         FileProblem* problem = nullptr) {
    return writeBytes(path, data, size, WriteOptions{}, problem);
  }
  static bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                         FileProblem* problem = nullptr) {
    return writeBytes(path, bytes.data(), bytes.size(), problem);
  }
  static bool writeText(const std::string& path, std::string_view text, FileProblem* problem = nullptr) {
    return writeBytes(path, text.data(), text.size(), problem);
  }
  static bool writeText(const std::string& path, std::string_view text, const WriteOptions& options,
                        FileProblem* problem) {
    return writeBytes(path, text.data(), text.size(), options, problem);
  }

  // Opens the folder `relative` (folder names with "/" between them; empty:
  // `base` itself) below `base`: `base` by its name, then every step below
  // it from the one above, as a folder and never through a link, so that no
  // link put on the way at any moment leads the folder elsewhere. With
  // `create` the missing steps are made. Nothing when refused; `problem`
  // says why (ELOOP for a link on the way, ENOTDIR for a file there, ENOENT
  // for a missing step without `create`), with the step's path.
  static std::optional<OpenFolder> openFolderWithin(const std::string& base, const std::string& relative,
                                                    bool create, FileProblem* problem);
  // `writeBytes` of the file `name` (a name, no folder) in `folder`, never
  // through a link: the temporary file is made and put at the name
  // relative to the open folder.
  static bool writeBytesIn(const OpenFolder& folder, const std::string& name, const void* data, size_t size,
                           FileProblem* problem);
  // What stands at `name` in `folder`, the entry itself looked at.
  static EntryKind entryKindIn(const OpenFolder& folder, const std::string& name);
  // Deletes the file (or link) `name` in `folder`, never a folder. True when
  // nothing stands there afterwards.
  static bool deleteFileIn(const OpenFolder& folder, const std::string& name);
  // `removeAbandonedTemps` of the file `name` in `folder`.
  static void removeAbandonedTempsIn(const OpenFolder& folder, const std::string& name);

  static constexpr int kStaleTempSeconds = 3600;
  // Whether `name` (a file name, no folder) is one of the temporary files
  // `writeBytes` makes for a file named `fileName`.
  static bool isTempNameFor(const std::string& name, const std::string& fileName);
  // Removes the temporary files of `path` (in its own folder only) that no
  // write will finish: those named with a writer as `writeBytes` names them
  // ("<pid>-<hex>"), older than kStaleTempSeconds or made by a process that
  // is gone. Any other name is left, however alike. A link at such a name is
  // removed, never what it points to. Stores call it on the files of the
  // game's own folders when they open them, so killed writes leave nothing;
  // a folder the player chose is never swept.
  static void removeAbandonedTemps(const std::string& path);

  // Deletes a file (not a folder). True when it is gone afterwards.
  static bool deleteFile(const std::string& path);
  // Creates the folder and any missing parents. True when it exists after.
  static bool createDirectory(const std::string& path, FileProblem* problem = nullptr);

  // "a" + "b" -> "a/b", with exactly one "/" between them; an empty side
  // gives the other one.
  static std::string join(std::string_view a, std::string_view b);
  // The folder part ("a/b/c.txt" -> "a/b"; "c.txt" -> "").
  static std::string directoryOf(std::string_view path);
  // The last part ("a/b/c.txt" -> "c.txt").
  static std::string fileNameOf(std::string_view path);

  // Test seam: called by `writeBytes` after the temporary file is complete
  // and synced, just before the rename (after every check of what stands at
  // the file's name). Null (the default) for none.
  using BeforeRenameHook = void (*)(const std::string& tempPath);
  static void setBeforeRenameHook(BeforeRenameHook hook);
  // Test seam: asked before each read (with the file's path), write (with
  // the target's path, before the temporary file is made) and rename;
  // an errno value makes that step fail as the system would, 0 lets it run.
  using FaultHook = int (*)(FileOp op, const std::string& path);
  static void setFaultHook(FaultHook hook);
};

}  // namespace platform
