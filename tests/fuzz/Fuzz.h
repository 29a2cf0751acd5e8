#pragma once
// What the readers' fuzz entry points share. Each Fuzz<Reader>.cpp defines
// `LLVMFuzzerTestOneInput`, feeds the input to its reader as the program
// would, and checks what the reader promises about its result; a broken
// promise aborts, which libFuzzer and the replay driver both report as a
// crash. Errors the reader is documented to raise are caught; anything else
// (std::bad_alloc included) escapes and fails the input.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/EngineClasses.h"
#include "runtime/Trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Drops diagnostics: hostile inputs make many, and printing each would slow
// the fuzzer down to the speed of its terminal.
inline void quiet() {
  static const bool once = (setTraceFunction([](std::string_view, const TracePos*) {}), true);
  (void)once;
}

// The engine's class-level state set up, once per process, for readers
// that make engine objects.
inline void engineReady() {
  static const bool once = (initClasses(engineClasses()), true);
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

// A folder of this process's own in the temporary folder ("bt-fuzz-<name>-
// <pid>"), empty when made, with `subfolders` made inside it, removed when
// it goes (a static of the entry point: at exit).
struct ScratchFolder {
  std::string root;
  explicit ScratchFolder(std::string_view name, std::initializer_list<const char*> subfolders = {}) {
    root = (std::filesystem::temp_directory_path() /
            ("bt-fuzz-" + std::string(name) + "-" + std::to_string(::getpid())))
               .string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    for (const char* sub : subfolders) std::filesystem::create_directories(root + "/" + sub);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

}  // namespace fuzz
