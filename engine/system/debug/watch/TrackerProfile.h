#pragma once
// What a tracker window would show of a class's instances: the class, the
// names of the variables to track and further classes. The profile keeps
// the lists it is given, not copies: a change to one shows in the profile.

#include <string>

#include "runtime/Dynamic.h"

class Class;

class TrackerProfile : public Object {
 public:
  TrackerProfile(const Class* objectClass, Dynamic variables, Dynamic extensions)
      : objectClass(objectClass), variables(std::move(variables)), extensions(std::move(extensions)) {}

  const Class* objectClass;
  Dynamic variables;   // a list of texts, or null
  Dynamic extensions;  // a list of classes, or null; nothing reads it

  // "(variables: [...] | extensions: [...])"; the class is not part of it.
  std::string toString() const override;
};
