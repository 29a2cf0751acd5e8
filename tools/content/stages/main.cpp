// The built-in stages: a stage file for every stage of the catalogue.

#include "tools/content/kit/Catalogue.h"
#include "tools/content/kit/Content.h"
#include "tools/content/stages/Layouts.h"

int main(int argc, char** argv) {
  kit::Content out = kit::Content::fromArgs("bt_content_stages", argc, argv);
  for (const kit::catalogue::Stage& stage : kit::catalogue::kStages)
    out.writeText("assets/stages/" + std::string(stage.id) + ".json",
                  stages::stageFile(stages::layout(stage.id), stage.targetHUD));
  return out.finish();
}
