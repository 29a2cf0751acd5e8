#pragma once
// A GPU program from two GLSL sources written in the ES 1.00 style
// (`attribute`, `varying`, `texture2D`, `gl_FragColor`). `init` parses the
// sources and makes one parameter per declared attribute or uniform: a
// `ShaderInput` for samplers, a `ShaderParameter` for the rest, each
// reachable by name. The renderer compiles the program the first time it
// draws with it, putting the header the desktop GL needs in front; a
// program that does not compile or link is reported with a trace and the
// default program draws instead.
//
// Inputs named "openfl_..." (positions, texture coordinates, the matrix to
// clip space, the alpha and colour transform of the object drawn into, the
// texture size) are filled by the renderer and are not parameters.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ShaderInput.h"
#include "platform/ShaderParameter.h"
#include "runtime/Object.h"

namespace platform {

class Shader : public Object {
 public:
  // Empty sources are filled by subclasses (or the default program).
  explicit Shader(std::string vertexSource = "", std::string fragmentSource = "");
  ~Shader() override;

  const std::string& glVertexSource() const { return vertexSource_; }
  const std::string& glFragmentSource() const { return fragmentSource_; }
  // Setting a source marks the sources changed; `init` rebuilds.
  void setGlVertexSource(std::string s);
  void setGlFragmentSource(std::string s);
  bool glSourcesChanged() const { return changed_; }
  void markSourcesChanged() { changed_ = true; }

  // Parses the sources and rebuilds the parameters (values of parameters
  // that keep their name and type are kept).
  void init();

  // By name, null when the sources declare none (a look-up allocates nothing).
  ShaderParameter* parameter(std::string_view name) const;
  ShaderInput* input(std::string_view name) const;
  const std::vector<Ref<ShaderParameter>>& parameters() const { return parameters_; }
  const std::vector<Ref<ShaderInput>>& inputs() const { return inputs_; }

  // Counts re-inits, so the renderer knows when to relink.
  uint64_t sourceVersion() const { return sourceVersion_; }
  // Set by the renderer once it tried to build the program: false when the
  // sources did not compile (the default program is used instead).
  bool compiled() const { return compiled_; }
  const std::string& compileLog() const { return compileLog_; }
  void setCompileResult(bool ok, std::string log) {
    compiled_ = ok;
    compileLog_ = std::move(log);
  }

  // What the renderer may know of the program's output, for shaders whose
  // sources say so. While the boolean parameter `whenOn` is on (always when
  // it is empty), the output's colours are premultiplied and never above its
  // alpha, which is at most the per-vertex parameter `factor` times the
  // object's alpha; while `exactWhenOff` is off as well, the alpha is
  // exactly the texel alpha of the input `input` times both. With that, a
  // quad too faint to change an 8-bit pixel is not drawn, and one that is
  // opaque all over is drawn without blending. Empty names: nothing known.
  // A change of either source forgets the rule.
  struct AlphaRule {
    std::string input, factor, whenOn, exactWhenOff;
    bool known() const { return !input.empty() && !factor.empty(); }
  };
  const AlphaRule& alphaRule() const { return alphaRule_; }
  void setAlphaRule(AlphaRule rule) { alphaRule_ = std::move(rule); }
  // For shaders whose sources say so: run as a filter over a wholly
  // transparent picture, every output pixel is transparent black, whatever
  // the parameters. A change of either source forgets it.
  bool keepsTransparentEmpty() const { return keepsTransparentEmpty_; }
  void setKeepsTransparentEmpty(bool on) { keepsTransparentEmpty_ = on; }
  // For shaders whose sources say so: run as a filter, a pixel's output
  // reads the picture only up to `left` pixels to its left, `top` above it,
  // and so on (whole pixels of the picture). Unset (`knowsReach` false), it
  // may read anywhere. A change of either source forgets it.
  struct Reach {
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  bool knowsReach() const { return knowsReach_; }
  const Reach& reach() const { return reach_; }
  void setReach(Reach reach) {
    reach_ = reach;
    knowsReach_ = true;
  }
  // For shader classes that know their program: whether, with its
  // parameters as they are now, it gives back the picture it filters (a
  // warp of zero). A filter of it then needs no layer of its own
  // (`BitmapFilter::leavesPictureAsIs`).
  virtual bool leavesPictureAsIs() const { return false; }
  // For shader classes that know their program: the shader a filter pass
  // runs in its place with its parameters as they are now, one that draws
  // the same pixels with less work (its parameters brought up to date);
  // itself by default.
  virtual Shader* drawnAs() { return this; }

  // The renderer's handle for this shader's built program.
  int programSlot = -1;
  uint64_t programSlotVersion = 0;
  uint64_t programSlotOwner = 0;

 private:
  std::string vertexSource_;
  std::string fragmentSource_;
  bool changed_ = true;
  uint64_t sourceVersion_ = 0;
  bool compiled_ = true;
  std::string compileLog_;
  AlphaRule alphaRule_;
  bool keepsTransparentEmpty_ = false;
  bool knowsReach_ = false;
  Reach reach_;
  std::vector<Ref<ShaderParameter>> parameters_;
  std::vector<Ref<ShaderInput>> inputs_;
};

// The shader of `Graphics` fills: draws its `bitmap` input with the alpha
// and colour transform the renderer supplies. Sources set before
// construction (by a subclass) are kept.
class GraphicsShader : public Shader {
 public:
  GraphicsShader();
  // Keeps the given sources, filling empty ones with the defaults.
  GraphicsShader(std::string vertexSource, std::string fragmentSource);
  ~GraphicsShader() override;

  ShaderInput* bitmap() const { return input("bitmap"); }

  static const std::string& defaultVertexSource();
  static const std::string& defaultFragmentSource();
  // The parts shaders built on the default program share: the vertex
  // stage's declarations of the renderer's inputs and the statements of its
  // `main` that pass them on (position, texture coordinate, alpha, the
  // object's colour transform), and the fragment stage's declarations.
  static const std::string& vertexDeclarations();
  static const std::string& vertexMainBody();
  static const std::string& fragmentDeclarations();
};

}  // namespace platform
