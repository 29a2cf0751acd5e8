#pragma once
// Writes a tree of dynamic values as the save files' one-line text format:
// a one-character tag per value, closing tags for containers, strings with
// their encoded length and a string table so a repeated string costs a
// back-reference ("R" and its index).
//
//   SaveTextWriter::run(Dynamic::record({{"x", 1}}))  // "oy1:xi1g"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Dynamic.h"

class SaveTextWriter {
 public:
  // Defaults of `useCache` and `useEnumIndex` for new writers.
  static bool USE_CACHE;
  static bool USE_ENUM_INDEX;

  SaveTextWriter();

  // A writer with the default options, the value written, the text. With
  // `maxLength`, a text that would grow longer raises an Error instead (a
  // value that shares parts many times expands as it is written).
  static std::string run(const Dynamic& value, size_t maxLength = SIZE_MAX);

  // Appends the value's encoding. Raises an Error ("Cannot serialize
  // function", "Cannot serialize <value>") for what the format cannot hold;
  // a container that contains itself is refused as well.
  void serialize(const Dynamic& value);
  const std::string& toString() const { return buf; }

  std::string buf;
  std::unordered_map<std::string, int32_t> shash;
  int32_t scount = 0;
  std::vector<Dynamic> cache;
  bool useCache;
  bool useEnumIndex;
  // The longest text this writer produces; `serialize` raises an Error past it.
  size_t maxLength = SIZE_MAX;

  void serializeString(const std::string& s);
  // With `useCache`: "r" and the index when the container was written before.
  bool serializeRef(const Dynamic& v);
  void serializeFields(const Dynamic& record);

  // Escapes a string's UTF-8 bytes as the format requires (letters, digits
  // and ! ' ( ) * - . _ stay; every other byte becomes %XX).
  static void encodeString(std::string& out, const std::string& s);

 private:
  [[noreturn]] void tooLong() const;
  void serializeObjectFields(Object* o, const Class& cls);
  // Containers on the path from the root to the value being written.
  std::vector<const void*> path_;
};
