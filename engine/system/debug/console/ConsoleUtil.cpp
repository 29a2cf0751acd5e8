/*
 * Holds one parser and one interpreter in class-level fields and routes console commands through
 * them. A command passes from runCommand to parseCommand, then to runExpr, which evaluates the
 * tree in the interpreter; registered objects and functions become that interpreter's variables.
 * init has to come first, since parsing, running and registering throw while the fields are null.
 * getFields needs neither and works from the names reflection gives.
 */
#include "engine/system/debug/console/ConsoleUtil.h"

#include <algorithm>

#include "engine/FlxG.h"
#include "engine/system/debug/log/LogStyle.h"
#include "engine/system/frontEnds/LogFrontEnd.h"
#include "engine/util/FlxStringUtil.h"
#include "runtime/Reflect.h"

Ref<ScriptParser> ConsoleUtil::parser;
Ref<Interp> ConsoleUtil::interp;

namespace {
[[noreturn]] void notInitialised() { throw Error("ConsoleUtil.init must run before commands are parsed or run"); }

bool startsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::vector<std::string> rawFields(const Dynamic& value) {
  switch (value.kind()) {
    case DynKind::Class:
      return value.classValue()->staticNames();
    case DynKind::Object: {
      const Class* c = value.object()->getClass();
      return c ? c->memberNames() : std::vector<std::string>();
    }
    case DynKind::String:
    case DynKind::Array:
      return {"length"};
    default:
      return {};
  }
}
}  // namespace

void ConsoleUtil::init() {
  parser = make<ScriptParser>();
  parser->allowJSON = true;
  parser->allowTypes = true;
  interp = make<Interp>();
}

Ref<ScriptExpr> ConsoleUtil::parseCommand(std::string_view command) {
  if (!parser) notInitialised();
  // Only one semicolon goes; of two, the first still reaches the parser.
  if (!command.empty() && command.back() == ';') command.remove_suffix(1);
  return parser->parseString(command);
}

Dynamic ConsoleUtil::runCommand(std::string_view command) {
  Ref<ScriptExpr> e = parseCommand(command);
  return runExpr(*e);
}

Dynamic ConsoleUtil::runExpr(const ScriptExpr& expr) {
  if (!interp) notInitialised();
  // The command may itself lead to init or shutdownClass; this reference keeps the interpreter
  // alive until the evaluation returns.
  Ref<Interp> keep = interp;
  return keep->expr(expr);
}

void ConsoleUtil::registerObject(const std::string& alias, const Dynamic& object) {
  if (!interp) notInitialised();
  if (object.isNull() || object.isObjectValue()) interp->variables.set(alias, object);
}

void ConsoleUtil::registerFunction(const std::string& alias, const Dynamic& function) {
  if (!interp) notInitialised();
  if (function.isFunction()) interp->variables.set(alias, function);
}

std::vector<std::string> ConsoleUtil::getFields(const Dynamic& value) {
  std::vector<std::string> raw = rawFields(value);
  if (auto it = std::find(raw.begin(), raw.end(), "__constructs__"); it != raw.end()) raw.erase(it);
  std::vector<std::string> folded;
  // Raw names get_x, set_x and y give x and y: get_x adds x, and set_x finds it there already. If
  // raw holds x itself, neither accessor adds it, as x is copied on its own turn.
  for (const std::string& name : raw) {
    if (!startsWith(name, "get_") && !startsWith(name, "set_")) {
      folded.push_back(name);
      continue;
    }
    const std::string property = name.substr(4);
    if (std::find(raw.begin(), raw.end(), property) == raw.end() &&
        std::find(folded.begin(), folded.end(), property) == folded.end())
      folded.push_back(property);
  }
  return sortFields(folded);
}

std::vector<std::string> ConsoleUtil::sortFields(const std::vector<std::string>& fields) {
  std::vector<std::string> plain, underscored;
  for (const std::string& f : fields) (startsWith(f, "_") ? underscored : plain).push_back(f);
  FlxStringUtil::sortAlphabetically(plain);
  FlxStringUtil::sortAlphabetically(underscored);
  plain.insert(plain.end(), underscored.begin(), underscored.end());
  return plain;
}

void ConsoleUtil::log(const Dynamic& text) {
  // Without a log front end the value is dropped.
  if (FlxG::log) FlxG::log->advanced(Dynamic::array({text}), Dynamic(LogStyle::CONSOLE));
}

void ConsoleUtil::shutdownClass() {
  // After this, parsing, running and registering throw again until init is called.
  parser = nullptr;
  interp = nullptr;
}
