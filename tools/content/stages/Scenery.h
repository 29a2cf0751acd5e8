#pragma once
// The built-in stages' scenery: each painter returns its stage's pictures
// (key, library, bitmap) and the layers the stage builder places them as, so
// that the previews compose the stage as the game's camera shows it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/BitmapData.h"
#include "runtime/Object.h"
#include "tools/content/kit/Content.h"

namespace stages {

struct Picture {
  std::string key;
  kit::Library library = kit::Library::Default;
  Ref<platform::BitmapData> bitmap;
};

// One layer as the stage builder places it.
struct Layer {
  std::string key;
  double x = 0, y = 0;
  double scrollX = 1, scrollY = 1;
  double scale = 1;
  // The scale applies about the picture's middle (a scale set without the
  // hit box updated); otherwise the top-left corner stays at (x, y).
  bool scaleFromMiddle = false;
  bool flipX = false;
  // Screen-fixed and centred on the screen (overlays, covers).
  bool screenCentred = false;
  double alpha = 1;
};

struct StageArt {
  std::string_view id;
  std::vector<Picture> pictures;
  std::vector<Layer> scene;  // behind the characters
  std::vector<Layer> front;  // in front of them
  // What the camera shows where no layer is (a colour the stage builder
  // generates, or the camera's black).
  uint32_t backdrop = 0xFF000000;
};

StageArt theatre();
StageArt clouds();
StageArt computer();
StageArt plazmo();
StageArt tower();
StageArt voidStage();
StageArt tv();

}  // namespace stages
