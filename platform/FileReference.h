#pragma once
// The desktop's save dialog. `save` asks the file chooser of the desktop
// portal (org.freedesktop.portal.FileChooser on the session bus) where to
// put the data, and writes it there: to a temporary file renamed over the
// chosen one, so the old file stays whole until the new one is complete.
//
// Every save ends in exactly one event, dispatched by `pump` on the main
// thread (never from inside `save`, never after the object is gone):
// - "complete" once the data is written (`path()` is the file);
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

#include "platform/EventDispatcher.h"
#include "platform/IOErrorEvent.h"

namespace platform {

class FileReference : public EventDispatcher {
 public:
  static constexpr const char* CANCEL = "cancel";
  // How long the file chooser may take to open its dialog, and how long the
  // dialog may stay open, before the save is given up as failed.
  static constexpr int kReplyTimeoutMs = 10'000;
  static constexpr int kChoiceTimeoutMs = 30 * 60'000;

  FileReference();
  ~FileReference() override;
  FileReference(const FileReference&) = delete;
  FileReference& operator=(const FileReference&) = delete;

  // Opens the dialog with `defaultFileName` proposed. False (and no event)
  // while an earlier save of this object has not ended.
  bool save(std::string data, const std::string& defaultFileName);
  bool busy() const { return static_cast<bool>(pending_); }
  // The file the last completed save wrote; empty before one.
  const std::string& path() const { return path_; }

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
  void finish();

  std::unique_ptr<Pending> pending_;
  std::string path_;
};

}  // namespace platform
