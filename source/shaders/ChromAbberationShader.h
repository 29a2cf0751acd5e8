#pragma once
// A barrel (or, inverted, pincushion) warp of the whole picture with red and
// blue pulled apart and an exposure factor: the song screen keeps one as a
// camera filter on some stages and drives `scary`, `chromAmount` and
// `exposureMult` every frame. With the values the constructor gives, the
// picture is unchanged.
//
// Uniforms are reached by name as lists of numbers (a bool as true/false):
// `scary`, `xAmount`, `yAmount`, `chromAmount`, `exposureMult`,
// `isInvertedCurve`; a written value is drawn from the next draw on.

#include <cstdint>
#include <string>

#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "runtime/ReflectDecl.h"

class ChromAbberationShader : public FlxGraphicsShader {
  BT_CLASS(ChromAbberationShader, FlxGraphicsShader)
 public:
  ChromAbberationShader();
  // `screenFilter`: made for a filter pass only: its reads take the texels
  // straight (ScreenFilterSource.h), the same picture for less.
  explicit ChromAbberationShader(bool screenFilter);
  ~ChromAbberationShader() override;

  static const std::string& fragmentSource(bool screenFilter = false);
  // With no curve, no colour split and no exposure (the values the
  // constructor gives) and its own sources, the warp gives back its picture.
  bool leavesPictureAsIs() const override;

 private:
  // The sources' version once the constructor has parsed its own.
  uint64_t ownSourceVersion_ = 0;
};
