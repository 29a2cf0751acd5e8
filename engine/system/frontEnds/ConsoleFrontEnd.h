#pragma once
// `FlxG.console`: the entry point to the debugger's command console, which
// this program never opens; registrations are accepted and do nothing.

#include <string>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class ConsoleFrontEnd : public Object {
  BT_CLASS(ConsoleFrontEnd, Object)
 public:
  bool autoPause = true;
  bool stepAfterCommand = true;

  void registerFunction(const std::string& alias, const Dynamic& fn);
  void registerObject(const std::string& alias, const Dynamic& object);
  void registerClass(const Dynamic& cls);
  void registerEnum(const Dynamic& e);
};
