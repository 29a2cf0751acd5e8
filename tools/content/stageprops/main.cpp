// The built-in stages' animated props and the pictures of the killer and
// obby stages: bt_content_stageprops <content root> <preview folder>.

#include "tools/content/kit/Content.h"
#include "tools/content/stageprops/Scenes.h"

int main(int argc, char** argv) {
  kit::Content out = kit::Content::fromArgs("bt_content_stageprops", argc, argv);
  props::makeComputerAndTower(out);
  props::makeVoid(out);
  props::makeTv(out);
  props::makeKiller(out);
  props::makeObby(out);
  props::makeObbyPanels(out);
  return out.finish();
}
