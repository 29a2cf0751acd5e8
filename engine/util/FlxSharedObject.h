#pragma once
// The file layer under the save slots: one store object per save file,
// identified by a name and a local path below the user's data folder. Every
// object opened stays in a process-wide table, so opening the same name and
// path twice gives the same object and the same data tree. The file is read
// once, on first opening (falling back to the older location below the
// application's own storage folder), written whole and atomically on
// `flush`, deleted on `clear`, and every open object is flushed once more
// when the application exits (`onExit`).
//
// A file that cannot be decoded is copied aside next to itself (".corrupt",
// then ".corrupt-2", ...; one copy per distinct content) with a diagnostic,
// and the object opens empty; the next flush with data replaces the file.
//
// A file that is there but cannot be read (permission, out of memory, a
// folder or a link in its place, larger than kMaxFileSize) or that could not
// be copied aside is different from no file: the object opens empty, the
// cause is reported, and while that file stays the object neither replaces
// nor deletes it (flush and clear fail with the cause). A link at a save's
// own name is never followed. Every path is checked to stay inside the user
// data folder, a folder on the way that is a link included: one leading
// outside it refuses the location. A save's folder is opened once, every
// step from the one above and never through a link, and the file is
// written, renamed into place and deleted relative to that open folder, so
// a folder swapped for a link while a save runs never leads a write outside.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

enum class SharedObjectFlushStatus : int32_t { FLUSHED = 0, PENDING = 1 };

class FlxSharedObject : public Object {
 public:
  // The application's meta values the store uses: the company (the default
  // local path) and the file name (the main save slot's name). They come
  // from the running application's meta values unless set here (tests).
  static void setApplicationInfo(const std::string& company, const std::string& file);
  static void useApplicationMeta();
  static std::string company();
  static std::string file();
  // The per-user storage folder of this application, ending with "/".
  static std::string applicationStorageDirectory();
  // Local path used when the application has no company.
  static const char* const kFallbackLocalPath;
  // Save files larger than this are neither read nor written.
  static constexpr size_t kMaxFileSize = size_t(16) << 20;

  // Opens (or returns the open) store object. Raises a PlatformError for an
  // absent or empty name, a name or local path with a ".." segment.
  static Ref<FlxSharedObject> getLocal(const std::optional<std::string>& name,
                                       const std::optional<std::string>& localPath = std::nullopt);
  static std::string getPath(const std::string& localPath, const std::string& name);
  static std::string getLegacyPath(const std::string& localPath, const std::string& name);
  static std::optional<std::string> getData(const std::string& name, const std::string& localPath);
  static bool newExists(const std::string& name, const std::string& localPath);
  static bool legacyExists(const std::string& name, const std::string& localPath);
  static bool exists(const std::string& localPath, const std::string& name);
  static std::string getDefaultLocalPath();
  // Creates the table once, and registers `onExit` with the running
  // application's exit (once per application).
  static void init();
  // The exit hook: flushes every open object, in the order they were opened.
  static void onExit(int32_t exitCode = 0);
  // Forgets every open object without writing (tests, shutdown).
  static void closeAll();
  static size_t openCount();

  FlxSharedObject(std::string localPath, std::string name);

  // Writes `data` to the current location; nothing when it has no fields.
  // Never throws: what the format cannot hold, a file that must be kept and
  // a write failure give PENDING, with the cause in `lastError`.
  SharedObjectFlushStatus flush(int32_t minDiskSpace = 0);
  // Empties `data` and deletes the file at the current location. False
  // (with the cause in `lastError`) when a file is left there.
  bool clear();
  // Why the last flush or clear failed.
  const std::string& lastError() const { return lastError_; }
  // Why the file found at opening is kept (neither read nor replaced while
  // it stays); empty when there is none.
  std::string keptProblem() const { return kept_ ? "the file " + kept_->path + " is kept: " + kept_->why : ""; }

  Dynamic data;
  const std::string& localPath() const { return localPath_; }
  const std::string& name() const { return name_; }

  // "/"-normalisation of a folder path as the store applies it.
  static std::string normalizePath(const std::string& path);
  // The file name part of a save name: "a/b/c" -> "#a/#b/c".
  static std::string cleanName(const std::string& name);

 private:
  // Records the cause of a failure; false.
  bool failed(const std::string& what, const std::string& cause);
  // False (with the cause) while the file that could not be read is still there.
  bool keptFileGone();

  std::string localPath_;
  std::string name_;
  std::string lastError_;
  // A file found but not read, which must not be replaced or deleted, and why.
  struct KeptFile {
    std::string path;
    std::string why;
  };
  std::optional<KeptFile> kept_;
};
