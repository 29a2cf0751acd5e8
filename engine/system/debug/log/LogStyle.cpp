/*
 * Registers the log style class for use by name and keeps its five shared styles. They are null
 * until initClass runs and null again after shutdownClass, so code that uses them has to run
 * between the two.
 */
#include "engine/system/debug/log/LogStyle.h"

#include "runtime/Reflect.h"

// By name a left-out or null prefix is the empty text and a left-out or
// null colour "FFFFFF", as every other field takes its default.
BT_REFLECT(LogStyle, "engine.system.debug.log.LogStyle") {
  // These defaults repeat those of the C++ constructor and must stay in step with them, position
  // by position.
  c.ctor<std::string, std::string, int32_t, bool, bool, bool, std::optional<std::string>, bool,
         std::function<void()>>(defaults(std::string(), std::string("FFFFFF"), int32_t(12), false, false, false,
                                         std::optional<std::string>(), false, std::function<void()>()));
  c.field("prefix", &LogStyle::prefix);
  c.field("color", &LogStyle::color);
  c.field("size", &LogStyle::size);
  c.field("bold", &LogStyle::bold);
  c.field("italic", &LogStyle::italic);
  c.field("underlined", &LogStyle::underlined);
  c.field("errorSound", &LogStyle::errorSound);
  c.field("openConsole", &LogStyle::openConsole);
  c.field("callbackFunction", &LogStyle::callbackFunction);
  c.staticField("NORMAL", &LogStyle::NORMAL);
  c.staticField("WARNING", &LogStyle::WARNING);
  c.staticField("ERROR", &LogStyle::ERROR);
  c.staticField("NOTICE", &LogStyle::NOTICE);
  c.staticField("CONSOLE", &LogStyle::CONSOLE);
}

Ref<LogStyle> LogStyle::NORMAL;
Ref<LogStyle> LogStyle::WARNING;
Ref<LogStyle> LogStyle::ERROR;
Ref<LogStyle> LogStyle::NOTICE;
Ref<LogStyle> LogStyle::CONSOLE;

// Inside each pair of parentheses the name means the parameter, so a moved text or callback is
// empty in the constructor's body.
LogStyle::LogStyle(std::string prefix, std::string color, int32_t size, bool bold, bool italic, bool underlined,
                   std::optional<std::string> errorSound, bool openConsole, std::function<void()> callbackFunction)
    : prefix(std::move(prefix)),
      color(std::move(color)),
      size(size),
      bold(bold),
      italic(italic),
      underlined(underlined),
      errorSound(std::move(errorSound)),
      openConsole(openConsole),
      callbackFunction(std::move(callbackFunction)) {}

// Each call makes new objects, so a style kept from an earlier call is no longer the shared one.
// NOTICE and CONSOLE give only prefix and colour: size 12, no sound and a closed console come from
// the constructor's defaults.
void LogStyle::initClass() {
  NORMAL = make<LogStyle>();
  WARNING = make<LogStyle>("[WARNING] ", "D9F85C", 12, false, false, false, "engine/sounds/beep", true);
  ERROR = make<LogStyle>("[ERROR] ", "FF8888", 12, false, false, false, "engine/sounds/beep", true);
  NOTICE = make<LogStyle>("[NOTICE] ", "5CF878");
  CONSOLE = make<LogStyle>("> ", "5A96FA");
}

void LogStyle::shutdownClass() {
  NORMAL = nullptr;
  WARNING = nullptr;
  ERROR = nullptr;
  NOTICE = nullptr;
  CONSOLE = nullptr;
}
