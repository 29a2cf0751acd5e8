// Makes the HUD area: bt_content_hud <content root> <preview folder>.
#include "tools/content/hud/Hud.h"

int main(int argc, char** argv) {
  kit::Content out = kit::Content::fromArgs("bt_content_hud", argc, argv);
  hud::makeAlphabet(out);
  hud::makeCheckbox(out);
  hud::makeSongPieces(out);
  hud::makeBubbles(out);
  hud::makeAchievements(out);
  hud::makePlatformLook(out);
  return out.finish();
}
