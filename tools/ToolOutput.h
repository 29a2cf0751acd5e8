#pragma once
// What every content tool does with what it makes: check the usage, create
// the output folder and write each file whole, saying on standard error what
// failed. Header-only; each tool is one program.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fs/FileSystem.h"

namespace tool_output {

// The output folder of `tool <output folder>`, created; empty (after a
// message) when the arguments are wrong or the folder cannot be made.
inline std::string folderFromArgs(const char* tool, int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", tool);
    return {};
  }
  const std::string out = argv[1];
  if (!platform::FileSystem::createDirectory(out)) {
    std::fprintf(stderr, "%s: cannot create %s\n", tool, out.c_str());
    return {};
  }
  return out;
}

// Writes `bytes` to `name` in `folder`; false (after a message) when there is
// nothing to write or the write fails.
inline bool write(const char* tool, const std::string& folder, const std::string& name,
                  const std::vector<uint8_t>& bytes) {
  const std::string path = platform::FileSystem::join(folder, name);
  if (bytes.empty()) {
    std::fprintf(stderr, "%s: nothing to write to %s\n", tool, path.c_str());
    return false;
  }
  if (platform::FileSystem::writeBytes(path, bytes)) return true;
  std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
  return false;
}

}  // namespace tool_output
