#pragma once
// A curved-monitor look for the whole picture: faint colour ghosts, a tone
// curve, a vignette, a green-leaning gain, black bars over the outer eighth
// of each side (the square picture of stages that ask for one) and every
// odd pixel column darkened. No uniforms of its own.

#include <string>

#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "runtime/ReflectDecl.h"

class CurveShader : public FlxGraphicsShader {
  BT_CLASS(CurveShader, FlxGraphicsShader)
 public:
  CurveShader();
  // `screenFilter`: made for a filter pass only: its reads take the texels
  // straight (ScreenFilterSource.h), the same picture for less.
  explicit CurveShader(bool screenFilter);
  ~CurveShader() override;

  static const std::string& fragmentSource(bool screenFilter = false);
};
