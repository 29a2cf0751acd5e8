#pragma once
// One non-sampler `attribute` or `uniform` of a shader, found by name in its
// sources. `value` holds the numbers (bools as 0/1): a uniform its
// components (a vec3 three, a bool one, an array all its elements), an
// attribute one entry per vertex component in vertex order. Missing numbers
// upload as 0; values upload when the shader draws.

#include <string>
#include <vector>

#include "runtime/Object.h"

namespace platform {

enum class ShaderParameterType {
  BOOL, BOOL2, BOOL3, BOOL4,
  INT, INT2, INT3, INT4,
  FLOAT, FLOAT2, FLOAT3, FLOAT4,
  MATRIX2X2, MATRIX3X3, MATRIX4X4,
};

class ShaderParameter : public Object {
 public:
  ShaderParameter(std::string name, ShaderParameterType type, bool isAttribute, int arrayLength);

  const std::string& name() const { return name_; }
  ShaderParameterType type() const { return type_; }
  bool isAttribute() const { return isAttribute_; }
  // Elements of a uniform array (1 for a plain uniform).
  int arrayLength() const { return arrayLength_; }
  // Numbers per element (vec3: 3, mat4: 16).
  int components() const { return components_; }
  bool isBool() const { return type_ <= ShaderParameterType::BOOL4; }
  bool isInt() const { return type_ >= ShaderParameterType::INT && type_ <= ShaderParameterType::INT4; }

  std::vector<float> value;

  void setBool(bool b) { value.assign(1, b ? 1.0f : 0.0f); }
  void setFloat(double f) { value.assign(1, static_cast<float>(f)); }
  void setValues(std::initializer_list<float> v) { value.assign(v); }

  static int componentsOf(ShaderParameterType t);

 private:
  std::string name_;
  ShaderParameterType type_;
  bool isAttribute_;
  int arrayLength_;
  int components_;
};

}  // namespace platform
