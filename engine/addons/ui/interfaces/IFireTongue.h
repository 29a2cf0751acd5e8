#pragma once
// An optional localisation provider: turns text ids into texts of the
// current locale and fonts into the locale's own. Nothing in the program
// implements it; it is passed along and consulted when set.

#include <cstdint>
#include <string>

#include "runtime/ReflectDecl.h"

class IFireTongue {
  BT_INTERFACE(IFireTongue)

 public:
  virtual ~IFireTongue() = default;
  virtual std::string get(const std::string& flag, const std::string& context, bool safe) = 0;
  virtual std::string getFont(const std::string& name) = 0;
  virtual int32_t getFontSize(const std::string& name, int32_t size) = 0;
  virtual std::string get_locale() const = 0;
};
