/*
 * Converts between a uniform's stored floats and the lists scripts see; both directions accept a
 * null uniform.
 */
#include "source/shaders/ShaderUniforms.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/ShaderParameter.h"
#include "runtime/Error.h"

namespace shader_uniforms {

Dynamic read(const platform::ShaderParameter* uniform) {
  std::vector<Dynamic> out;
  if (uniform) {
    for (float v : uniform->value)
      out.push_back(uniform->isBool() ? Dynamic(v != 0.0f) : Dynamic(static_cast<double>(v)));
  }
  return Dynamic::array(std::move(out));
}

void write(platform::ShaderParameter* uniform, const Dynamic& values) {
  if (!values.isArray()) throw ArgumentError("expected Array, got " + std::string(dynKindName(values.kind())));
  std::vector<float> out;
  // The new list is gathered apart from the uniform, so a bad element halfway, as in [1, "x"],
  // throws before anything is stored.
  for (int32_t i = 0; i < values.length(); ++i) {
    const Dynamic v = values.at(i);
    if (v.isBool()) {
      out.push_back(v.boolValue() ? 1.0f : 0.0f);
    } else if (v.isNumber() && std::isfinite(v.asNumber())) {
      out.push_back(static_cast<float>(v.asNumber()));
    } else {
      throw ArgumentError("expected a list of finite numbers, got " + values.toString());
    }
  }
  // The list is checked even when there is no uniform. Its length is not compared with the old one
  // and simply replaces it.
  if (uniform) uniform->value = std::move(out);
}

}  // namespace shader_uniforms
