#pragma once
// How the game's shaders show their uniforms to scripts: a uniform reads as
// a list of its numbers (a bool uniform as true/false) and is written as
// such a list; anything else (not a list, an element that is not a finite
// number or a flag) is refused with an argument error, and the uniform keeps
// its value. A uniform the program lacks (none) reads as an empty list and
// ignores writes.

#include "runtime/Dynamic.h"

namespace platform {
class ShaderParameter;
}

namespace shader_uniforms {

Dynamic read(const platform::ShaderParameter* uniform);
void write(platform::ShaderParameter* uniform, const Dynamic& values);

// Binds the uniform `name` of shader class `S` as a property of that name,
// read and written as above. `name` must outlive the class table (a literal).
template <class S, class Builder>
void bind(Builder& c, const char* name) {
  c.property(
      name, [name](S& s) { return read(s.parameter(name)); },
      [name](S& s, const Dynamic& v) { write(s.parameter(name), v); });
}

}  // namespace shader_uniforms
