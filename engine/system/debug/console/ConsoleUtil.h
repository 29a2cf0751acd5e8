#pragma once
// What the debugger's console needs to run the commands typed into it: one
// parser and one interpreter for the whole program, the parsing and running
// of a command line, the names commands can use (objects and functions
// registered under an alias), the field names offered for completion after
// an object's name, and its log line.
//
// `init` makes the parser and the interpreter; nothing in the program calls
// it, so they stay null. The interpreter reaches every field of what it is
// given, so this class is not reachable by name: no script or content file
// can run a command. Errors of parsing and evaluating reach the caller as
// ScriptErrors (and the errors of what the commands call as theirs).

#include <string>
#include <string_view>
#include <vector>

#include "engine/system/debug/console/Interp.h"
#include "engine/system/debug/console/ScriptParser.h"

class ConsoleUtil {
 public:
  ConsoleUtil() = delete;

  static Ref<ScriptParser> parser;
  static Ref<Interp> interp;

  // A new parser (texts as record keys and type names allowed) and a new
  // interpreter, replacing any earlier ones.
  static void init();
  // The command without one final ';', parsed.
  static Ref<ScriptExpr> parseCommand(std::string_view command);
  static Dynamic runCommand(std::string_view command);
  static Dynamic runExpr(const ScriptExpr& expr);
  // Stores an object value (or null) under the alias; other values are
  // ignored.
  static void registerObject(const std::string& alias, const Dynamic& object);
  // Stores a function under the alias; other values are ignored.
  static void registerFunction(const std::string& alias, const Dynamic& function);
  // The names to offer after `value.`: a class value's class-level
  // members, an instance's members, a text's or a list's "length";
  // accessor pairs folded into their property's name; sorted as
  // `sortFields` does.
  static std::vector<std::string> getFields(const Dynamic& value);
  // A new list: names not beginning with "_" first, then those that do,
  // each group in case-blind alphabetical order.
  static std::vector<std::string> sortFields(const std::vector<std::string>& fields);
  // Hands the value to the log front end in the console's style.
  static void log(const Dynamic& text);

  // Drops the parser and the interpreter (the class's tear-down).
  static void shutdownClass();
};
