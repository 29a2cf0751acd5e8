#pragma once
// The program's top level: runs the main body, and when an exception
// escapes it shows the "Error" message box with the exception's text and
// ends with exit code -1.

#include <functional>
#include <string>
#include <string_view>

// Shows a fatal message. The platform layer installs the real message box;
// the default writes "title: message" to standard error.
using ErrorBoxFunction = void (*)(std::string_view title, std::string_view message);

void setErrorBoxFunction(ErrorBoxFunction fn);  // null restores the default
ErrorBoxFunction errorBoxFunction();

// Runs `body` and returns its exit code; an escaping exception is shown in
// a box titled "Error" with its text and gives -1.
int runTopLevel(const std::function<int()>& body);

// The text shown for an exception in flight (called inside a catch block).
std::string currentExceptionText();
