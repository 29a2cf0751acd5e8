/*
 * Fixes a parameter's layout when it is made: the type decides the numbers per element, and the
 * element count is kept at 1 or more.
 */
#include "platform/ShaderParameter.h"

namespace platform {

int ShaderParameter::componentsOf(ShaderParameterType t) {
  switch (t) {
    case ShaderParameterType::BOOL: case ShaderParameterType::INT: case ShaderParameterType::FLOAT: return 1;
    case ShaderParameterType::BOOL2: case ShaderParameterType::INT2: case ShaderParameterType::FLOAT2: return 2;
    case ShaderParameterType::BOOL3: case ShaderParameterType::INT3: case ShaderParameterType::FLOAT3: return 3;
    case ShaderParameterType::BOOL4: case ShaderParameterType::INT4: case ShaderParameterType::FLOAT4:
    case ShaderParameterType::MATRIX2X2: return 4;
    case ShaderParameterType::MATRIX3X3: return 9;
    case ShaderParameterType::MATRIX4X4: return 16;
  }
  // Reached only by a value outside the enumerators, as the cases cover them all.
  return 1;
}

// A length of 0 or less counts as one element, so FLOAT3 with length 0 still describes 3 numbers.
ShaderParameter::ShaderParameter(std::string name, ShaderParameterType type, bool isAttribute, int arrayLength)
    : name_(std::move(name)),
      type_(type),
      isAttribute_(isAttribute),
      arrayLength_(arrayLength < 1 ? 1 : arrayLength),
      components_(componentsOf(type)) {}

}  // namespace platform
