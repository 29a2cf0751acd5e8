#pragma once
// The message of the Error a call raises, or "(no error)".

#include <functional>
#include <string>

#include "runtime/Error.h"

inline std::string errorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}
