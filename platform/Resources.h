#pragma once
// Named byte blobs compiled into the program (engine images, fonts, sounds,
// layout files), read by name.
//
// The build turns files into tables (`bt_embed_resources` in
// cmake/Resources.cmake); each table comes with a registration function,
// `btRegisterResources_<group>()`, that start-up (or a test) calls once
// before the names are read. Registering a name again replaces its bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ResourceEntry {
  const char* name;
  const unsigned char* data;
  size_t size;
};

class Resources {
 public:
  // Adds a table of entries; the entries and their bytes must outlive the program.
  static void add(const ResourceEntry* entries, size_t count);
  static bool exists(std::string_view name);
  // A new copy of the bytes, or nothing for an unknown name.
  static std::optional<std::vector<uint8_t>> getBytes(std::string_view name);
  // The bytes read as text, or nothing for an unknown name.
  static std::optional<std::string> getText(std::string_view name);
  // The bytes in place (no copy); null for an unknown name.
  static const unsigned char* data(std::string_view name, size_t* size);
  // Every registered name, sorted.
  static std::vector<std::string> list();
};

}  // namespace platform
