/*
 * Turns an exception that escapes the program body into a message and an exit code: runTopLevel
 * catches it, has currentExceptionText rethrow it to sort it by type, and passes the text to the
 * function held in g_errorBox.
 */
#include "runtime/TopLevel.h"

#include <cstdio>
#include <exception>
#include <string>

#include "runtime/Error.h"

namespace {

void standardErrorBox(std::string_view title, std::string_view message) {
  std::string line(title);
  line += ": ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// Never null: the setter swaps null for the default, so runTopLevel calls it unchecked.
ErrorBoxFunction g_errorBox = &standardErrorBox;

}  // namespace

void setErrorBoxFunction(ErrorBoxFunction fn) { g_errorBox = fn ? fn : &standardErrorBox; }
ErrorBoxFunction errorBoxFunction() { return g_errorBox; }

std::string currentExceptionText() {
  try {
    // Rethrows the exception being handled; with none in flight this ends in std::terminate.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (const std::string& s) {
    return s;
  } catch (const char* s) {
    return s ? s : "null";
  } catch (...) {
    return "Unknown error";
  }
}

int runTopLevel(const std::function<int()>& body) {
  try {
    return body ? body() : 0;
  } catch (...) {
    std::string text = currentExceptionText();
    g_errorBox("Error", text);
    return -1;
  }
}
