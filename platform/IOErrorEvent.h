#pragma once
// "ioError": an input or output operation failed; `text` says why in plain
// words. `cause` tells the callers that can do something about it apart:
// a save dialog that no file chooser answered can be replaced by a fixed
// folder, a failed write cannot.

#include <string>

#include "platform/Event.h"

namespace platform {

class IOErrorEvent : public Event {
 public:
  static constexpr const char* IO_ERROR = "ioError";

  enum class Cause {
    Other,
    NoFileChooser,  // no session bus, or no file chooser answered on it
    BadChoice,      // the chooser named a place that is not a local file
    WriteFailed,    // the chosen file could not be written
  };

  IOErrorEvent(std::string type, bool bubbles = false, bool cancelable = false, std::string text = {},
               Cause cause = Cause::Other);

  std::string text;
  Cause cause = Cause::Other;

  Ref<Event> clone() const override;
};

}  // namespace platform
