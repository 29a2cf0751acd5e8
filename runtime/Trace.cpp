#include "runtime/Trace.h"

#include <cstdio>

namespace {
TraceFunction g_trace = &standardTrace;
}

std::string formatTrace(std::string_view message, const TracePos* pos) {
  std::string out;
  if (pos && pos->file) {
    out.append(pos->file);
    out.push_back(':');
    out.append(std::to_string(pos->line));
    out.append(": ");
  } else {
    out.append("?? ");
  }
  out.append(message);
  return out;
}

void standardTrace(std::string_view message, const TracePos* pos) {
  std::string line = formatTrace(message, pos);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void trace(std::string_view message, const TracePos* pos) { g_trace(message, pos); }

void trace(std::string_view message, const char* file, int line) {
  TracePos pos{file, line};
  g_trace(message, &pos);
}

TraceFunction traceFunction() { return g_trace; }
void setTraceFunction(TraceFunction fn) { g_trace = fn ? fn : &standardTrace; }
