#pragma once
// Reads the save files' text format back into dynamic values.
//
// Save files are data: nothing read from them runs code. Class instances
// ("c") are read as plain records of their fields, with a diagnostic; custom
// encoded instances ("C") are refused; enumeration values are built only for
// enumerations the resolver knows. Dates come back as milliseconds since the
// epoch (a float), lists as arrays and byte blocks as arrays of byte values.
// Malformed text raises an Error with the format's message; it never hangs
// and never builds a partial value.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

class Class;
class Enum;

// Maps the names in a text to classes and enumerations (null: unknown).
class SaveTextResolver {
 public:
  virtual ~SaveTextResolver() = default;
  // The registry's lookup by full name.
  virtual const Class* resolveClass(std::string_view name) const;
  virtual const Enum* resolveEnum(std::string_view name) const;
};

class SaveTextReader {
 public:
  explicit SaveTextReader(std::string text);

  // The first value of the text (anything after it is ignored).
  static Dynamic run(std::string text);

  void setResolver(const SaveTextResolver* resolver);
  // Reads one value at `pos` and leaves `pos` just after it.
  Dynamic unserialize();

  std::string buf;
  size_t length;
  size_t pos = 0;
  std::vector<Dynamic> cache;
  std::vector<std::string> scache;

  // Bounds that keep a hostile file from exhausting the stack or memory.
  static constexpr int kMaxDepth = 512;
  static constexpr int64_t kMaxNullRun = int64_t(1) << 22;

  int32_t readDigits();
  double readFloat();
  void unserializeObject(Dynamic& record);
  Dynamic unserializeEnum(const Enum& e, const std::string& constructor);

 private:
  Dynamic readValue();
  std::string readString();
  Dynamic readDate();
  [[noreturn]] void invalidChar(size_t at) const;
  // At the end of the text: "Invalid char"; at `close`: consumes it, true.
  bool closes(char close);

  const SaveTextResolver* resolver_;
  int depth_ = 0;
};
