#pragma once
// Runs a shader over the whole drawn picture of an object: the picture is
// the shader's `bitmap` input, texture coordinates span 0..1.

#include "platform/BitmapFilter.h"
#include "platform/Shader.h"

namespace platform {

class ShaderFilter : public BitmapFilter {
 public:
  explicit ShaderFilter(Ref<Shader> shader);
  ~ShaderFilter() override;
  Ref<Shader> shader;
  // Extra pixels around the picture handed to the shader.
  int leftExtension = 0, topExtension = 0, rightExtension = 0, bottomExtension = 0;

  void padding(double& left, double& top, double& right, double& bottom) const override;
  Ref<BitmapFilter> clone() const override;
  // As the shader says of itself (`Shader::keepsTransparentEmpty`).
  bool keepsTransparentEmpty() const override { return shader && shader->keepsTransparentEmpty(); }
  // The shader's reach turned about: what it reads from the left of a pixel
  // reaches that far to the right of a drawn one.
  bool spread(int& left, int& top, int& right, int& bottom) const override;
  // As the shader says of itself (`Shader::leavesPictureAsIs`).
  bool leavesPictureAsIs() const override { return shader && shader->leavesPictureAsIs(); }
};

}  // namespace platform
