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

}  // namespace shader_uniforms
