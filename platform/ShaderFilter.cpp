/*
 * Passes a shader's reach and the four extension fields on to code that applies bitmap filters.
 */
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

// False leaves all four at 0, meaning unknown rather than no spread. With r.right = 3, left
// becomes 3: the pixel at x = 7 reads one drawn at x = 10.
bool ShaderFilter::spread(int& left, int& top, int& right, int& bottom) const {
  left = top = right = bottom = 0;
  if (!shader || !shader->knowsReach()) return false;
  const Shader::Reach& r = shader->reach();
  left = r.right;
  right = r.left;
  top = r.bottom;
  bottom = r.top;
  return true;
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
