#include "platform/ShaderFilter.h"

namespace platform {

ShaderFilter::ShaderFilter(Ref<Shader> s) : shader(std::move(s)) {}
ShaderFilter::~ShaderFilter() = default;

void ShaderFilter::padding(double& left, double& top, double& right, double& bottom) const {
  left = leftExtension;
  top = topExtension;
  right = rightExtension;
  bottom = bottomExtension;
}

Ref<BitmapFilter> ShaderFilter::clone() const {
  auto f = make<ShaderFilter>(shader);
  f->leftExtension = leftExtension;
  f->topExtension = topExtension;
  f->rightExtension = rightExtension;
  f->bottomExtension = bottomExtension;
  return f;
}

}  // namespace platform
