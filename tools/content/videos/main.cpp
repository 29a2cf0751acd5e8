// The story week's cut-scene (assets/videos/lamplight-intro.ogv), which the
// week's first song plays after its talk (the data program writes that
// song's script), and a preview sheet of its first, middle and last frames.
// Beside the game's content, outside assets/ (the game never reads it): the
// same film as H.264 in MP4, as a mod would ship it, which the tests copy
// into a mods folder and play.

#include <exception>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "tools/content/kit/Content.h"
#include "tools/content/videos/Film.h"

int main(int argc, char** argv) {
  kit::Content content = kit::Content::fromArgs("bt_content_videos", argc, argv);
  try {
    content.write("assets/videos/lamplight-intro.ogv", film::encode(film::score()));
    content.write("test-content/mods/videos/lamplight-intro.mp4", film::encodeMp4());
    platform::BitmapData sheet(film::kWidth / 4 * 3, film::kHeight / 4, false, 0xFF000000u);
    std::vector<uint32_t> rgb;
    const int shown[] = {0, film::kFrames / 2, film::kFrames - 1};
    for (int i = 0; i < 3; ++i) {
      film::drawFrame(shown[i], rgb);
      for (int y = 0; y < film::kHeight / 4; ++y)
        for (int x = 0; x < film::kWidth / 4; ++x)
          sheet.setPixel32(i * film::kWidth / 4 + x, y, 0xFF000000u | rgb[size_t(y * 4) * film::kWidth + size_t(x * 4)]);
    }
    content.writePreview("lamplight-intro", sheet);
  } catch (const std::exception& e) {
    content.fail(std::string("the cut-scene could not be made: ") + e.what());
  }
  return content.finish();
}
