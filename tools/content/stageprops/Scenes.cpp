/*
 * Writes one animation as an atlas of its own: the frames go in under the prefix, their count is
 * declared, then the atlas is written.
 */
#include "tools/content/stageprops/Scenes.h"

#include <string>

#include "tools/content/kit/Atlas.h"

namespace props {

void writeAnimation(kit::Content& out, std::string_view key, kit::Library library, std::string_view prefix,
                    const std::vector<Ref<platform::BitmapData>>& frames) {
  kit::SparrowAtlas atlas;
  atlas.add(std::string(prefix), frames);
  atlas.expect(std::string(prefix), static_cast<int>(frames.size()));
  atlas.write(out, key, library);
}

}  // namespace props
