// The built-in stages: a stage file for every stage of the catalogue, and the
// scenery the stage builder asks for, with a sheet of each stage's pictures
// and the stage composed as the camera first shows it.

#include <string>
#include <utility>
#include <vector>

#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Catalogue.h"
#include "tools/content/kit/Content.h"
#include "tools/content/stages/Layouts.h"
#include "tools/content/stages/Preview.h"
#include "tools/content/stages/Scenery.h"

int main(int argc, char** argv) {
  kit::Content out = kit::Content::fromArgs("bt_content_stages", argc, argv);
  for (const kit::catalogue::Stage& stage : kit::catalogue::kStages)
    out.writeText("assets/stages/" + std::string(stage.id) + ".json",
                  stages::stageFile(stages::layout(stage.id), stage.targetHUD));

  for (auto painter : {stages::theatre, stages::clouds, stages::computer, stages::plazmo, stages::tower,
                       stages::voidStage, stages::tv}) {
    const stages::StageArt art = painter();
    std::vector<std::pair<std::string, Ref<platform::BitmapData>>> sheet;
    for (const stages::Picture& p : art.pictures) {
      if (!p.bitmap) {
        out.fail("no picture for " + p.key);
        continue;
      }
      out.writePng(kit::imagePath(p.key, p.library), *p.bitmap);
      sheet.emplace_back(p.key, p.bitmap);
    }
    kit::previewPictures(out, "layers-" + std::string(art.id), sheet);
    const stages::Layout& layout = stages::layout(art.id);
    out.writePreview("stage-" + std::string(art.id),
                     *stages::composeStage(art, layout, stages::startCamera(layout)));
  }
  return out.finish();
}
