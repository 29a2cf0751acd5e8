/*
 * Publishes the console's two flags and four registration calls to access by name; the calls have
 * empty bodies, so registering a function, object, class or enum keeps no reference to it and
 * cannot extend its lifetime.
 */
#include "engine/system/frontEnds/ConsoleFrontEnd.h"

#include "runtime/Reflect.h"

BT_REFLECT(ConsoleFrontEnd, "engine.system.frontEnds.ConsoleFrontEnd") {
  c.ctor<>();
  c.field("autoPause", &ConsoleFrontEnd::autoPause);
  c.field("stepAfterCommand", &ConsoleFrontEnd::stepAfterCommand);
  c.method("registerFunction", &ConsoleFrontEnd::registerFunction);
  c.method("registerObject", &ConsoleFrontEnd::registerObject);
  c.method("registerClass", &ConsoleFrontEnd::registerClass);
  c.method("registerEnum", &ConsoleFrontEnd::registerEnum);
}

void ConsoleFrontEnd::registerFunction(const std::string&, const Dynamic&) {}
void ConsoleFrontEnd::registerObject(const std::string&, const Dynamic&) {}
void ConsoleFrontEnd::registerClass(const Dynamic&) {}
void ConsoleFrontEnd::registerEnum(const Dynamic&) {}
