/*
 * Implements the log calls as no-ops and switches the program-wide trace routine. The constructor
 * remembers the routine then in force, and set_redirectTraces installs either the dropping routine
 * or the remembered one.
 */
#include "engine/system/frontEnds/LogFrontEnd.h"

#include "runtime/Reflect.h"

BT_REFLECT(LogFrontEnd, "engine.system.frontEnds.LogFrontEnd") {
  c.ctor<>();
  c.property("redirectTraces", &LogFrontEnd::get_redirectTraces, &LogFrontEnd::set_redirectTraces, &LogFrontEnd::redirectTraces_);
  c.method("add", &LogFrontEnd::add);
  c.method("warn", &LogFrontEnd::warn);
  c.method("error", &LogFrontEnd::error);
  c.method("notice", &LogFrontEnd::notice);
  c.method("advanced", &LogFrontEnd::advanced);
  c.method("clear", &LogFrontEnd::clear);
}

LogFrontEnd::LogFrontEnd() : _standardTraceFunction(traceFunction()) {}

void LogFrontEnd::add(const Dynamic&) {}
void LogFrontEnd::warn(const Dynamic&) {}
void LogFrontEnd::error(const Dynamic&) {}
void LogFrontEnd::notice(const Dynamic&) {}
void LogFrontEnd::advanced(const Dynamic&, const Dynamic&, bool) {}
void LogFrontEnd::clear() {}

void LogFrontEnd::processTraceData(std::string_view, const TracePos*) {}

bool LogFrontEnd::set_redirectTraces(bool redirect) {
  // Turning redirection off restores the routine captured at construction, not one installed
  // since. The swap happens even if the flag already has the requested value.
  setTraceFunction(redirect ? &LogFrontEnd::processTraceData : _standardTraceFunction);
  return redirectTraces_ = redirect;
}
