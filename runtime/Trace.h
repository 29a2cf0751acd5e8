#pragma once
// The process-wide trace routine. Every diagnostic is one line on standard
// output: "file:line: message", or "?? message" when no position is known.
// The routine is replaceable (the engine's log front end swaps it to drop
// traces, tests swap it to hear every line); the default one stays reachable
// through `standardTrace`.
//
// What the standard routine writes is bounded for the whole process, whoever
// traces: content can make the game refuse something thousands of times a
// frame, and each refusal is a line (or two, from two places, in turn).
// - A line equal (position and message) to one of the last
//   kTraceRecentLines different lines is counted, not written. One line
//   "<the line> (repeated N more times)" says how many: when the line drops
//   out of those last ones, when the second it was repeated in ends (a line
//   repeated on and on says so once a second), and at exit.
// - Past kTraceLinesPerSecond lines or kTraceBytesPerSecond bytes in one
//   second, lines are counted, not written; when the second ends one line
//   says how many were not.
// - A line longer than kTraceLineBytes is cut there.
// - Past kTraceBytesInAll bytes written in the whole run, no more lines are
//   written: one line says so, then one line a minute (kTraceQuietReportMs,
//   when lines came in it) and one at exit count the lines not written, in
//   that minute and in all. The per-second bound alone would let 64 KiB a
//   second through for as long as content keeps refusing, some 230 MB an
//   hour; 8 MiB is far more than a run of ordinary play writes (its start-up
//   and a diagnostic now and then make a few dozen KiB) and two minutes of
//   lines at the per-second bound, enough to debug a noisy script by.
// Lines are flushed one by one while few come (a modder tailing the log sees
// each at once); past kTraceCalmLines in a second they are flushed at most
// every kTraceFlushMs and at `flushTraces`, which the application runs once
// a frame. What is pending is written and flushed at exit.

#include <cstdint>
#include <cstdio>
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
// The default routine: "%s:%d: %s\n" or "?? %s\n" on standard output, within
// the bounds above.
void standardTrace(std::string_view message, const TracePos* pos);
// The text the standard routine writes for one trace, without the line feed.
std::string formatTrace(std::string_view message, const TracePos* pos);

// Bounds of the standard routine (see the file comment).
inline constexpr int32_t kTraceLinesPerSecond = 300;
inline constexpr size_t kTraceBytesPerSecond = size_t{64} << 10;
inline constexpr size_t kTraceLineBytes = 4096;
inline constexpr int32_t kTraceRecentLines = 8;
inline constexpr int32_t kTraceCalmLines = 20;
inline constexpr int64_t kTraceFlushMs = 50;
inline constexpr size_t kTraceBytesInAll = size_t{8} << 20;
inline constexpr int64_t kTraceQuietReportMs = 60'000;

// Writes the counts of a second that has ended and flushes what the standard
// routine wrote; cheap when there is nothing to do (run once a frame).
void flushTraces();
// Writes every count still pending, whether or not its second has ended, and
// flushes (at exit; also when the clock or the output changes).
void finishTraces();

// The clock the bounds read, in milliseconds (null: the steady clock), and
// the stream the standard routine writes to (null: standard output). Either
// change finishes what is pending and starts the bounds afresh (the bytes
// written in all among them). For tests and benchmarks.
using TraceClock = int64_t (*)();
void setTraceClock(TraceClock clock);
void setTraceOutput(std::FILE* out);

// Diagnostic with the caller's file (base name) and line.
#define BT_TRACE(msg) ::trace((msg), ::traceFileName(__FILE__), __LINE__)

// Base name of a source path ("a/b/FlxG.cpp" -> "FlxG.cpp").
constexpr const char* traceFileName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  return base;
}
