#pragma once
// A sampler uniform of a shader: the bitmap it reads and how it filters.

#include <string>

#include "platform/BitmapData.h"
#include "runtime/Object.h"

namespace platform {

enum class ShaderFilterMode { NEAREST, LINEAR };
enum class ShaderWrap { CLAMP, REPEAT };

class ShaderInput : public Object {
 public:
  ShaderInput(std::string name, int index) : name_(std::move(name)), index_(index) {}

  const std::string& name() const { return name_; }
  // Texture unit the sampler reads (order of declaration).
  int index() const { return index_; }

  Ref<BitmapData> input;
  ShaderFilterMode filter = ShaderFilterMode::NEAREST;
  ShaderWrap wrap = ShaderWrap::CLAMP;

 private:
  std::string name_;
  int index_;
};

}  // namespace platform
