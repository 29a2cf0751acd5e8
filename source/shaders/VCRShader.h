#pragma once
// A video-signal look for the whole picture: it goes through the YIQ colour
// space, is smeared to the right by a luma and a chroma low-pass filter of 33
// taps each and leaves through a gamma curve. `uFrame` and `uInterlace`
// (reached by name as lists of numbers) drive a chroma modulation that runs
// only when `uInterlace` is exactly 1; nothing in the game sets them. Tap k
// of the low-pass filters reads k - 32.5 pixels along the row (all to the
// left); taps 0..31 count twice, tap 32 once. The chroma is modulated by
// 2cos² (I) and 2sin² (Q) of the carrier's phase at the tap:
// 2π/3 (row mod 3 + uFrame) + x π/3 at pixel x.

#include <cstdint>
#include <span>
#include <string>

#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "runtime/ReflectDecl.h"

class VCRShader : public FlxGraphicsShader {
  BT_CLASS(VCRShader, FlxGraphicsShader)
 public:
  VCRShader();
  // `screenFilter`: made for a filter pass only: its taps read the texels
  // straight (ScreenFilterSource.h), the same picture at a fraction of the
  // cost on a software renderer.
  explicit VCRShader(bool screenFilter);
  ~VCRShader() override;

  // `carrier`: with the chroma modulation; without it, the program of
  // `uInterlace` ≠ 1, which leaves the modulation's sums and trigonometry
  // out and draws the same pixels.
  static const std::string& fragmentSource(bool screenFilter = false, bool carrier = true);
  // While `uInterlace` is not 1, the program without the modulation.
  platform::Shader* drawnAs() override;
  // The weights of the luma and the chroma low-pass filters, tap by tap.
  static std::span<const double, 33> lumaTaps();
  static std::span<const double, 33> chromaTaps();

 private:
  bool screenFilter_ = false;
  uint64_t ownSourceVersion_ = 0;
  Ref<platform::Shader> plain_;  // made the first time the modulation is off
};
