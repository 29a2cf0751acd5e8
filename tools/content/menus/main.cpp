// The menus' pictures: main menu, credits, story menu, title screen and the
// pixel-week backdrop, each drawn in the house style.

#include "tools/content/menus/Menus.h"

int main(int argc, char** argv) {
  kit::Content out = kit::Content::fromArgs("bt_content_menus", argc, argv);
  menus::makeMainMenu(out);
  menus::makeCredits(out);
  menus::makeStoryMenu(out);
  menus::makeTitle(out);
  menus::makePixelWeek(out);
  return out.finish();
}
