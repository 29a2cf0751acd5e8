// Replays fuzz inputs through one reader's fuzz entry point without libFuzzer,
// so that the ordinary test run (gcc, and the sanitizer preset) goes through
// every hostile input of the corpus.
//
//   replay_<reader> [--timeout <seconds>] <file or folder>...
//
// Folders are read (not recursively) in name order, hidden files skipped.
// Each input runs in a child process of its own, so that one crash names its
// input and the others still run. The child is bounded like the fuzzers run
// it: a wall-clock alarm stands for -timeout; memory is bounded in total
// (-rss_limit_mb) and per allocation (-malloc_limit_mb). The per-allocation
// cap is what catches a reader that believes a header's size: such a reader
// often survives a refused allocation, but must not ask for it. The cap is
// above the largest allocation a reader may make (a bitmap of the largest
// allowed size, 1 GB). A plain build bounds the address space and wraps the
// C allocator; an ASan build, which needs its huge shadow mappings, uses
// ASan's own allocation and RSS limits.
// Exit status: 0 when every input passed, 1 otherwise (and when no input was
// found, since an empty corpus would test nothing).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr unsigned kDefaultTimeoutSeconds = 20;
constexpr size_t kMemoryLimitMb = 2048;      // as -rss_limit_mb=2048 for the fuzzers
constexpr size_t kAllocationLimitMb = 1280;  // as -malloc_limit_mb=1280

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAsan = true;
#else
constexpr bool kAsan = false;
#endif

bool capAllocations = false;  // set in the child that runs an input

[[noreturn]] void runOne(const std::string& path, unsigned timeout) {
  alarm(timeout);
  if (!kAsan) {
    const rlim_t bytes = rlim_t(kMemoryLimitMb) << 20;
    rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
    capAllocations = true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::_Exit(3);
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A copy of exactly the input's size, so that ASan sees any read past it.
  auto* data = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  LLVMFuzzerTestOneInput(data, bytes.size());
  std::free(data);
  std::fflush(stdout);
  std::exit(0);  // runs the leak check of a sanitizer build
}

// "ok", or what went wrong.
std::string describe(int status, unsigned timeout) {
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status) == 0 ? "ok" : "exit status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    if (sig == SIGALRM) return "hang: still running after " + std::to_string(timeout) + " s";
    return std::string("killed by signal ") + strsignal(sig);
  }
  return "unknown status " + std::to_string(status);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The memory bounds of an ASan build; ASAN_OPTIONS given by the environment
// still apply on top of these.
extern "C" const char* __asan_default_options() {
  return "max_allocation_size_mb=1280:hard_rss_limit_mb=2048:allocator_may_return_null=0";
}
#else
// The per-allocation cap of a plain build: the C allocator's entry points
// (operator new goes through malloc) check the size and hand over to glibc's
// own allocator.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);

namespace {
bool overCap(size_t size) { return capAllocations && size > (kAllocationLimitMb << 20); }
[[noreturn]] void refuse() {
  static const char message[] = "allocation above the per-allocation cap (like libFuzzer's -malloc_limit_mb)\n";
  (void)!write(2, message, sizeof message - 1);
  std::abort();
}
}  // namespace

void* malloc(size_t size) {
  if (overCap(size)) refuse();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  if (size != 0 && (count > SIZE_MAX / size || overCap(count * size))) refuse();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  if (overCap(size)) refuse();
  return __libc_realloc(p, size);
}
}
#endif

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  unsigned timeout = kDefaultTimeoutSeconds;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--timeout" && i + 1 < argc) {
      timeout = unsigned(std::strtoul(argv[++i], nullptr, 10));
      continue;
    }
    std::error_code ec;
    if (fs::is_directory(arg, ec)) {
      std::vector<std::string> files;
      for (const auto& entry : fs::directory_iterator(arg, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name[0] != '.' && entry.is_regular_file(ec)) files.push_back(entry.path().string());
      }
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else if (fs::is_regular_file(arg, ec)) {
      inputs.push_back(arg);
    } else {
      std::fprintf(stderr, "no such input file or folder: %s\n", arg.c_str());
      return 1;
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: %s [--timeout <seconds>] <file or folder>... (no input found)\n", argv[0]);
    return 1;
  }
  std::vector<std::string> failures;
  for (const std::string& path : inputs) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
      std::perror("fork");
      return 1;
    }
    if (child == 0) runOne(path, timeout);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string result = describe(status, timeout);
    std::printf("%-6s %s\n", result == "ok" ? "ok" : "FAILED", path.c_str());
    if (result != "ok") failures.push_back(path + ": " + result);
  }
  std::printf("%zu inputs replayed, %zu failed\n", inputs.size(), failures.size());
  for (const std::string& f : failures) std::printf("  %s\n", f.c_str());
  return failures.empty() ? 0 : 1;
}
