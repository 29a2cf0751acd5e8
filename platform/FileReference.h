#pragma once
// The desktop's open and save dialogs. `save` asks the file chooser of the
// desktop portal (org.freedesktop.portal.FileChooser on the session bus)
// where to put the data, and writes it there: to a temporary file renamed
// over the chosen one, so the old file stays whole until the new one is
// complete. `browse` asks it for a file to open; the caller reads the file.
//
// Every dialog ends in exactly one event, dispatched by `pump` on the main
// thread (never from inside `save` or `browse`, never after the object is
// gone):
// - "complete" once the data of a save is written (`path()` is the file);
// - "select" once a file to open is chosen (`path()` is its full path,
//   `name()` its file name);
// - "cancel" when the user closed the dialog without choosing;
// - "ioError" (an IOErrorEvent, with the reason) when there is no session
//   bus, no file chooser answers within kReplyTimeoutMs, no choice comes
//   within kChoiceTimeoutMs, the choice is not a local file, or the write
//   fails.
// Nothing waits on the bus: `pump` (run once a frame by the application)
// reads whatever arrived and checks the time limits on `Lib::getTimer`.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EventDispatcher.h"
#include "platform/IOErrorEvent.h"

namespace platform {

// One entry of a dialog's type list: "JSON" for the extension "json".
struct FileFilter {
  std::string description;
  std::string extension;  // without the dot
};

class FileReference : public EventDispatcher {
 public:
  static constexpr const char* CANCEL = "cancel";
  static constexpr const char* SELECT = "select";
  // How long the file chooser may take to open its dialog, and how long the
  // dialog may stay open, before the save is given up as failed.
  static constexpr int kReplyTimeoutMs = 10'000;
  static constexpr int kChoiceTimeoutMs = 30 * 60'000;

  FileReference();
  ~FileReference() override;
  FileReference(const FileReference&) = delete;
  FileReference& operator=(const FileReference&) = delete;

  // Opens the save dialog with `defaultFileName` proposed and the types of
  // `filters` offered. False (and no event) while an earlier dialog of this
  // object has not ended.
  bool save(std::string data, const std::string& defaultFileName, std::vector<FileFilter> filters = {});
  // Opens the open dialog showing the types of `filters`. False (and no
  // event) while an earlier dialog of this object has not ended.
  bool browse(std::vector<FileFilter> filters = {});
  bool busy() const { return static_cast<bool>(pending_); }
  // The file the last completed save wrote or the last open dialog chose;
  // empty before one.
  const std::string& path() const { return path_; }
  // The file name of `path()`, folders left off.
  std::string name() const;

  // Reads what arrived on the bus for every save in progress and delivers
  // the events of those that ended. Main thread only.
  static void pump();

  // The bus the dialogs are asked on: a D-Bus address ("unix:path=..."), or
  // empty (the default) for the desktop's session bus.
  static void setSessionBusAddress(std::string address);
  static const std::string& sessionBusAddress();

  // The local file a "file://" URI names (percent escapes decoded); nothing
  // for another scheme, a remote host, a relative or folder path, or a
  // malformed escape.
  static std::optional<std::string> localPathOfUri(std::string_view uri);

  struct Pending;

 private:
  bool ask(std::string data, const std::string& defaultFileName, std::vector<FileFilter> filters, bool open);
  void finish();

  std::unique_ptr<Pending> pending_;
  std::string path_;
};

}  // namespace platform
