#include "runtime/Trace.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {

TraceFunction g_trace = &standardTrace;

int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The standard routine's state: the second being counted, the lines seen
// lately with their repeats, and what is written but not flushed. One mutex
// guards it (a trace may come from any thread); made on first use and never
// destroyed, so the exit handler can always reach it.
struct Bounds {
  // A line seen lately, as written (or counted), and the equal lines that
  // came after it and are not reported yet.
  struct Recent {
    std::string text;
    int64_t repeats = 0;
    uint64_t seenAt = 0;  // in lines traced, for the least recently seen
  };

  std::mutex mutex;
  TraceClock clock = &steadyMs;
  std::FILE* out = nullptr;  // null: standard output
  bool started = false;
  int64_t secondStart = 0;
  int32_t lines = 0;  // written in this second
  size_t bytes = 0;
  int64_t dropped = 0;  // lines counted and not written in this second
  Recent recent[kTraceRecentLines];
  int32_t recentCount = 0;
  uint64_t traced = 0;
  std::string line;  // the line being traced; kept for its capacity
  bool unflushed = false;
  int64_t flushedAt = 0;
  // Bytes written since the bounds started, and, once that passed
  // kTraceBytesInAll, the lines not written since: in the minute being
  // counted and in all.
  size_t writtenInAll = 0;
  int64_t quietStart = 0;
  int64_t quietLines = 0;
  int64_t quietLinesInAll = 0;

  bool quiet() const { return writtenInAll >= kTraceBytesInAll; }

  std::FILE* stream() const { return out ? out : stdout; }

  void put(std::string_view text) {
    std::FILE* f = stream();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
    unflushed = true;
    writtenInAll += text.size() + 1;
  }
  // Lines the whole run's bound keeps out.
  void keepOut(int64_t standsFor) {
    quietLines += standsFor;
    quietLinesInAll += standsFor;
  }
  // The lines not written since the last count (written whatever the bound:
  // one line a minute at most, and at exit).
  void reportQuiet(int64_t now) {
    if (quietLines > 0)
      put("?? " + std::to_string(quietLines) + " more lines not written (" + std::to_string(quietLinesInAll) +
          " in all): the log has reached the " + std::to_string(kTraceBytesInAll >> 20) + " MiB a run may write");
    quietLines = 0;
    quietStart = now;
  }
  // Writes `text` when this second has room for it; otherwise counts the
  // `standsFor` lines it stands for as not written.
  void admit(std::string_view text, int64_t standsFor) {
    if (quiet()) {
      keepOut(standsFor);
    } else if (lines < kTraceLinesPerSecond && bytes + text.size() + 1 <= kTraceBytesPerSecond) {
      put(text);
      ++lines;
      bytes += text.size() + 1;
      if (quiet()) {
        put("?? the log has reached the " + std::to_string(kTraceBytesInAll >> 20) +
            " MiB a run may write: from now on it counts the lines not written once a minute");
        quietStart = clock();
      }
    } else {
      dropped += standsFor;
    }
  }
  static std::string repeatLine(const Recent& r) {
    return r.text + " (repeated " + std::to_string(r.repeats) + " more times)";
  }
  // The traced line: counted when it was seen lately, else written (within
  // this second's room) and remembered in place of the line least recently
  // seen, whose count then goes out within the same room.
  void take(const std::string& text) {
    ++traced;
    for (int32_t i = 0; i < recentCount; ++i) {
      Recent& r = recent[i];
      if (r.text.size() == text.size() && r.text == text) {
        ++r.repeats;
        r.seenAt = traced;
        return;
      }
    }
    Recent* slot = recentCount < kTraceRecentLines ? &recent[recentCount++] : nullptr;
    if (!slot) {
      slot = &recent[0];
      for (Recent& r : recent)
        if (r.seenAt < slot->seenAt) slot = &r;
      if (slot->repeats > 0) admit(repeatLine(*slot), slot->repeats);
    }
    slot->text = text;
    slot->repeats = 0;
    slot->seenAt = traced;
    admit(text, 1);
  }
  // Counts still pending, written whatever the second's room (at most one
  // line a remembered line and one more a second). With `forget`, every
  // line is forgotten; without, the lines repeated in this second stay
  // remembered (a line repeated on and on says its count once a second),
  // and a line not repeated through a whole second is written again when
  // it comes back.
  void reportPending(bool forget) {
    int32_t kept = 0;
    for (int32_t i = 0; i < recentCount; ++i) {
      Recent& r = recent[i];
      const bool repeated = r.repeats > 0;
      if (repeated && quiet())
        keepOut(r.repeats);
      else if (repeated)
        put(repeatLine(r));
      r.repeats = 0;
      if (repeated && !forget) std::swap(recent[kept++], r);
    }
    recentCount = kept;
    if (dropped > 0 && quiet())
      keepOut(dropped);
    else if (dropped > 0)
      put("?? " + std::to_string(dropped) + " lines not written: more than " + std::to_string(kTraceLinesPerSecond) +
          " lines or " + std::to_string(kTraceBytesPerSecond >> 10) + " KiB came in one second");
    dropped = 0;
  }
  // Starts the first second, or the next once this one is over (a clock that
  // went back starts one too); the counts of the one that ended are written.
  void follow(int64_t now) {
    if (!started) {
      started = true;
      secondStart = now;
      flushedAt = now;
      lines = 0;
      bytes = 0;
      writtenInAll = 0;
      quietLines = 0;
      quietLinesInAll = 0;
    } else if (now - secondStart >= 1000 || now < secondStart) {
      reportPending(false);
      secondStart = now;
      lines = 0;
      bytes = 0;
    }
    if (quiet() && (now - quietStart >= kTraceQuietReportMs || now < quietStart)) reportQuiet(now);
  }
  // One by one while the second is calm, else every kTraceFlushMs.
  void flushIfDue(int64_t now) {
    if (unflushed && (lines <= kTraceCalmLines || now - flushedAt >= kTraceFlushMs)) flush(now);
  }
  void flush(int64_t now) {
    if (unflushed) std::fflush(stream());
    unflushed = false;
    flushedAt = now;
  }
  void finish() {
    const int64_t now = clock();
    reportPending(true);
    if (quiet()) reportQuiet(now);
    flush(now);
  }
};

void finishAtExit() { finishTraces(); }

Bounds& bounds() {
  static Bounds* b = [] {
    Bounds* made = new Bounds;
    std::atexit(&finishAtExit);
    return made;
  }();
  return *b;
}

// Appends `message` to `out` cut to kTraceLineBytes in all, at a character
// boundary, with "..." where it was cut.
void appendCut(std::string& out, std::string_view message) {
  if (out.size() + message.size() <= kTraceLineBytes) {
    out.append(message);
    return;
  }
  size_t keep = kTraceLineBytes > out.size() + 3 ? kTraceLineBytes - out.size() - 3 : 0;
  while (keep > 0 && (static_cast<unsigned char>(message[keep]) & 0xC0) == 0x80) --keep;
  out.append(message.substr(0, keep));
  out.append("...");
}

void appendPosition(std::string& out, const TracePos* pos) {
  if (pos && pos->file) {
    out.append(pos->file);
    out.push_back(':');
    out.append(std::to_string(pos->line));
    out.append(": ");
  } else {
    out.append("?? ");
  }
}

}  // namespace

std::string formatTrace(std::string_view message, const TracePos* pos) {
  std::string out;
  appendPosition(out, pos);
  out.append(message);
  return out;
}

void standardTrace(std::string_view message, const TracePos* pos) {
  Bounds& b = bounds();
  std::lock_guard<std::mutex> lock(b.mutex);
  const int64_t now = b.clock();
  b.follow(now);
  b.line.clear();
  appendPosition(b.line, pos);
  appendCut(b.line, message);
  b.take(b.line);
  b.flushIfDue(now);
}

void flushTraces() {
  Bounds& b = bounds();
  std::lock_guard<std::mutex> lock(b.mutex);
  if (!b.started) return;
  const int64_t now = b.clock();
  b.follow(now);
  b.flush(now);
}

void finishTraces() {
  Bounds& b = bounds();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.finish();
}

void setTraceClock(TraceClock clock) {
  Bounds& b = bounds();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.finish();
  b.clock = clock ? clock : &steadyMs;
  b.started = false;
}

void setTraceOutput(std::FILE* out) {
  Bounds& b = bounds();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.finish();
  b.out = out;
  b.started = false;
}

void trace(std::string_view message, const TracePos* pos) { g_trace(message, pos); }

void trace(std::string_view message, const char* file, int line) {
  TracePos pos{file, line};
  g_trace(message, &pos);
}

TraceFunction traceFunction() { return g_trace; }
void setTraceFunction(TraceFunction fn) { g_trace = fn ? fn : &standardTrace; }
