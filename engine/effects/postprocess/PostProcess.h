#pragma once
// The interface of a full-screen shader pass run after the game's drawing.
// The pass is not performed in this engine: every operation has no effect
// and nothing is kept (full-screen looks come from sprite shaders and camera
// filters). `FlxG::addPostProcess` accepts such an object and hands it back.

#include <string>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class PostProcess : public Object {
  BT_CLASS(PostProcess, Object)
 public:
  // The shader source is not kept.
  explicit PostProcess(const std::string& fragmentShader = std::string());

  void enable(PostProcess* to = nullptr);
  void capture();
  void rebuild();
  void update(double elapsed);
  void render();
  void setUniform(const std::string& uniform, double value);
  // Backs the write-only property `to`; the value is ignored.
  void set_to(PostProcess* value);
};
