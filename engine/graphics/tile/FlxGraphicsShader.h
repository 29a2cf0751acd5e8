#pragma once
// The program every batched quad is drawn with. Per-vertex `alpha`,
// `colorMultiplier` and `colorOffset` attributes carry each sprite's alpha
// and colour transform, so quads of different alphas and colours share one
// draw call; `hasTransform` and `hasColorTransform` say which of them apply.
// Game shaders derive from this class: they pass their own fragment source
// (which begins with `fragmentHeader()` and samples through
// `engine_texture2D`) and keep the default vertex source.
//
// Both sources extend the platform's default program: they begin with its
// declarations of the renderer's inputs (and the vertex `main` with its
// statements), so the two cannot drift apart; the platform puts the
// precision header in front when it compiles them.

#include <string>

#include "platform/Shader.h"
#include "runtime/ReflectDecl.h"

class FlxGraphicsShader : public platform::GraphicsShader {
  BT_CLASS(FlxGraphicsShader, Object)
 public:
  // Empty sources take the defaults below.
  explicit FlxGraphicsShader(std::string vertexSource = "", std::string fragmentSource = "");

  // Handles of the parameters the quad batch sets; null when a subclass's
  // sources do not declare them. They follow re-initialisation.
  platform::ShaderParameter* alpha();
  platform::ShaderParameter* colorMultiplier();
  platform::ShaderParameter* colorOffset();
  platform::ShaderParameter* hasColorTransform();
  platform::ShaderParameter* hasTransform();
  platform::ShaderInput* bitmapInput();

  // One more sprite draws with this shader: room, in the values of the
  // parameters every batch sets, for its quad beside those of the sprites
  // before it, so that its draws (in one batch with theirs at most) size
  // nothing. For sprites made ahead of play (a chart's notes); it changes no
  // value a reader sees.
  void addQuadRoom();

  static const std::string& defaultVertexSource();
  static const std::string& defaultFragmentSource();
  // The declarations and `engine_texture2D` every fragment source starts with.
  static const std::string& fragmentHeader();

 private:
  void refreshHandles();
  uint64_t handlesVersion_ = ~uint64_t(0);
  size_t quadRoom_ = 0;
  platform::ShaderParameter* alpha_ = nullptr;
  platform::ShaderParameter* colorMultiplier_ = nullptr;
  platform::ShaderParameter* colorOffset_ = nullptr;
  platform::ShaderParameter* hasColorTransform_ = nullptr;
  platform::ShaderParameter* hasTransform_ = nullptr;
  platform::ShaderInput* bitmap_ = nullptr;
};
