#pragma once
// What the engine "raises": one exception base carrying its message, with a
// few kinds that callers tell apart. Everything that is not raised is
// reported with a trace and the program goes on.

#include <stdexcept>
#include <string>

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
  const std::string message() const { return what(); }
};

// An error raised as a plain text value (some callers catch only these).
class TextError : public Error {
 public:
  using Error::Error;
};

// The platform layer's own error kind (the save store raises it internally).
class PlatformError : public Error {
 public:
  using Error::Error;
};

// A bad argument.
class ArgumentError : public Error {
 public:
  using Error::Error;
};
