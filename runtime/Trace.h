#pragma once
// The process-wide trace routine. Every diagnostic is one line on standard
// output: "file:line: message", or "?? message" when no position is known.
// The routine is replaceable (the engine's log front end swaps it to drop
// traces); the default one stays reachable through `standardTrace`.

#include <string>
#include <string_view>

struct TracePos {
  const char* file = nullptr;  // source file name as written by the caller
  int line = 0;
};

using TraceFunction = void (*)(std::string_view message, const TracePos* pos);

// Writes one line through the current trace routine.
void trace(std::string_view message, const TracePos* pos = nullptr);
// Writes one line with a source position.
void trace(std::string_view message, const char* file, int line);

// The current routine, and a way to replace it (null restores the standard one).
TraceFunction traceFunction();
void setTraceFunction(TraceFunction fn);
// The default routine: "%s:%d: %s\n" or "?? %s\n" on standard output.
void standardTrace(std::string_view message, const TracePos* pos);
// The text the standard routine writes for one trace, without the line feed.
std::string formatTrace(std::string_view message, const TracePos* pos);

// Diagnostic with the caller's file (base name) and line.
#define BT_TRACE(msg) ::trace((msg), ::traceFileName(__FILE__), __LINE__)

// Base name of a source path ("a/b/FlxG.cpp" -> "FlxG.cpp").
constexpr const char* traceFileName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  return base;
}
