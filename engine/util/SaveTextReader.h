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
//
// Hostile text is bounded three ways: nesting depth; a reference may name
// only a finished container, so no value read contains itself; and one read
// builds at most a budget of bytes proportional to the text's length (with a
// floor and a cap), where a reference costs the whole size of what it names,
// since writing or printing the value expands every reference again.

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
  // The build budget of one read: kBuildFloor + kBuildPerByte per byte of
  // text, at most kBuildCap (bytes of values, strings and references).
  static constexpr size_t kBuildFloor = size_t(16) << 20;
  static constexpr size_t kBuildPerByte = 32;
  static constexpr size_t kBuildCap = size_t(512) << 20;
  static size_t buildBudgetFor(size_t textLength);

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

  // Charges `bytes` to the build budget; an Error once it is spent.
  void spend(size_t bytes);
  // Adds `v` to the reference table, open (being filled) or finished.
  void cacheValue(const Dynamic& v, bool open, size_t spentBefore);
  void finishCached(size_t index);

  const SaveTextResolver* resolver_;
  int depth_ = 0;
  size_t budget_;
  size_t spent_ = 0;
  // Per entry of `cache`: the budget spent from its start to its end, and
  // whether it is still being filled (then a reference to it is refused).
  struct CacheInfo {
    size_t start;
    size_t cost;
    bool open;
  };
  std::vector<CacheInfo> cacheInfo_;
};
