/*
 * Keeps one program-wide map from name to entry, which `add` fills and the other methods search.
 * Entries hold pointers to the bytes, so only `getBytes` and `getText` copy them. No lock guards
 * the map: adding must not overlap a look-up on another thread.
 */
#include "platform/Resources.h"

#include <map>

namespace platform {

namespace {
// Built on first use, so a registration that runs during static initialisation already finds it.
// `std::less<>` lets a `string_view` be looked up without making a string.
std::map<std::string, ResourceEntry, std::less<>>& table() {
  static std::map<std::string, ResourceEntry, std::less<>> t;
  return t;
}
const ResourceEntry* find(std::string_view name) {
  auto& t = table();
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second;
}
}  // namespace

void Resources::add(const ResourceEntry* entries, size_t count) {
  for (size_t i = 0; i < count; ++i) table()[entries[i].name] = entries[i];
}

bool Resources::exists(std::string_view name) { return find(name) != nullptr; }

std::optional<std::vector<uint8_t>> Resources::getBytes(std::string_view name) {
  const ResourceEntry* e = find(name);
  if (!e) return std::nullopt;
  return std::vector<uint8_t>(e->data, e->data + e->size);
}

std::optional<std::string> Resources::getText(std::string_view name) {
  const ResourceEntry* e = find(name);
  if (!e) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(e->data), e->size);
}

const unsigned char* Resources::data(std::string_view name, size_t* size) {
  const ResourceEntry* e = find(name);
  // A size of 0 alone does not tell an unknown name from an empty entry.
  if (size) *size = e ? e->size : 0;
  return e ? e->data : nullptr;
}

std::vector<std::string> Resources::list() {
  std::vector<std::string> names;
  for (auto& [k, v] : table()) names.push_back(k);
  return names;
}

}  // namespace platform
