/*
 * Extends the expression evaluator so that named fields are written as properties, and adds a
 * listing of variable names and a bounded draining of iterators.
 */
#include "engine/system/debug/console/Interp.h"

#include "runtime/Reflect.h"

std::vector<std::string> Interp::getGlobals() const {
  std::vector<std::string> names;
  names.reserve(locals.size() + variables.size());
  // A name that is both local and global is listed twice.
  for (const auto& [name, value] : locals.entries()) names.push_back(name);
  for (const auto& [name, value] : variables.entries()) names.push_back(name);
  return names;
}

std::vector<Dynamic> Interp::toArray(const Dynamic& iterator) const {
  if (!Reflect::hasField(iterator, "hasNext") || !Reflect::hasField(iterator, "next"))
    throw ScriptError(ScriptError::Kind::InvalidIterator, "", "Not an iterator: " + Reflect::valueTypeName(iterator));
  std::vector<Dynamic> values;
  while (Reflect::callMethod(iterator, "hasNext").truthy()) {
    // Checked after hasNext and before next: exactly 65536 values pass, and one more raises the
    // error without being taken.
    if (int32_t(values.size()) >= MAX_ITERATION)
      throw ScriptError(ScriptError::Kind::TooLong, "next",
                        "Iterator gave more than " + std::to_string(MAX_ITERATION) + " values");
    values.push_back(Reflect::callMethod(iterator, "next"));
  }
  return values;
}

Dynamic Interp::get(const Dynamic& object, const std::string& field) {
  if (object.isNull()) invalidAccess(field);
  return Reflect::field(object, field);
}

Dynamic Interp::set(const Dynamic& object, const std::string& field, const Dynamic& value) {
  if (object.isNull()) invalidAccess(field);
  // Lists go to the base, which takes the field text as an index and rejects one that is not a
  // valid position.
  if (object.isArray()) return ScriptInterp::set(object, field, value);
  Reflect::setField(object, field, value, Access::Code, Write::Property);
  return value;
}
