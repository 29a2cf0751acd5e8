#pragma once
// What the readers' fuzz entry points share. Each Fuzz<Reader>.cpp defines
// `LLVMFuzzerTestOneInput`, feeds the input to its reader as the program
// would, and checks what the reader promises about its result; a broken
// promise aborts, which libFuzzer and the replay driver both report as a
// crash. Errors the reader is documented to raise are caught; anything else
// (std::bad_alloc included) escapes and fails the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "runtime/Trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Drops diagnostics: hostile inputs make many, and printing each would slow
// the fuzzer down to the speed of its terminal.
inline void quiet() {
  static const bool once = (setTraceFunction([](std::string_view, const TracePos*) {}), true);
  (void)once;
}

inline void check(bool ok, const char* promise) {
  if (ok) return;
  std::fprintf(stderr, "reader broke its promise: %s\n", promise);
  std::abort();
}

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
