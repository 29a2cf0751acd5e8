#pragma once
// A video-signal look for the whole picture: it goes through the YIQ colour
// space, is smeared to the right by a luma and a chroma low-pass filter of 33
// taps each and leaves through a gamma curve. `uFrame` and `uInterlace`
// (reached by name as lists of numbers) drive a chroma modulation that runs
// only when `uInterlace` is exactly 1; nothing in the game sets them.

#include <string>

#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "runtime/ReflectDecl.h"

class VCRShader : public FlxGraphicsShader {
  BT_CLASS(VCRShader, FlxGraphicsShader)
 public:
  VCRShader();
  ~VCRShader() override;

  static const std::string& fragmentSource();
};
