#pragma once
// How one line of the engine's log is presented: the text before the
// message, its colour (six hex digits RRGGBB), size and emphasis, a sound to
// play, whether the console opens, and a function to run. The log front end
// takes a style with each line and, in this program, does nothing with it;
// no code reads a style's fields. The five shared styles are class-level
// values made by the class set-up and dropped by its tear-down.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class LogStyle : public Object {
  BT_CLASS(LogStyle, Object)

 public:
  explicit LogStyle(std::string prefix = "", std::string color = "FFFFFF", int32_t size = 12, bool bold = false,
                    bool italic = false, bool underlined = false,
                    std::optional<std::string> errorSound = std::nullopt, bool openConsole = false,
                    std::function<void()> callbackFunction = nullptr);

  std::string prefix;
  std::string color;
  int32_t size;
  bool bold;
  bool italic;
  bool underlined;
  std::optional<std::string> errorSound;
  bool openConsole;
  std::function<void()> callbackFunction;

  static Ref<LogStyle> NORMAL;
  static Ref<LogStyle> WARNING;
  static Ref<LogStyle> ERROR;
  static Ref<LogStyle> NOTICE;
  static Ref<LogStyle> CONSOLE;

  // Makes the five shared styles, in the order above.
  static void initClass();
  // Drops them again (the class starts without them).
  static void shutdownClass();
};
