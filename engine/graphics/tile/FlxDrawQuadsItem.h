#pragma once
// A batch of textured quads, one per frame drawn: source rectangles,
// placement matrices and per-vertex alpha (and colour, for coloured batches),
// rendered into the camera's canvas as one shader fill of quads. The lists
// are emptied by `reset`, never dropped, so a warm item allocates nothing.

#include <vector>

#include "engine/graphics/tile/FlxDrawBaseItem.h"
#include "platform/Shader.h"

namespace platform {
class ShaderParameter;
}

class FlxDrawQuadsItem : public FlxDrawBaseItem {
 public:
  static constexpr int32_t VERTICES_PER_QUAD = 4;

  FlxDrawQuadsItem();

  // The batch's shader; null draws with the graphic's default shader.
  Ref<platform::Shader> shader;
  // Kept at full precision; narrowed to the platform's floats when drawn.
  std::vector<double> rects;       // x, y, width, height per quad
  std::vector<double> transforms;  // a, b, c, d, tx, ty per quad
  std::vector<float> alphas;      // per vertex
  // Per vertex; present once a coloured batch needed them.
  std::optional<std::vector<float>> colorMultipliers;
  std::optional<std::vector<float>> colorOffsets;

  void reset() override;
  void dispose() override;
  void render(FlxCamera* camera) override;
  void addQuad(const FlxFrame& frame, const FlxMatrix& matrix, const platform::ColorTransform* transform) override;

  // Makes the parameter's value at least one element long and sets the first.
  static void setParameterValue(platform::ShaderParameter* parameter, bool value);

  int32_t quadCount() const { return static_cast<int32_t>(rects.size() / 4); }
};
