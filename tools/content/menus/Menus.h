#pragma once
// The menus program's parts, one per screen family; each writes its
// pictures (and their atlases) through `out` and a preview sheet of them.

#include "tools/content/kit/Content.h"

namespace menus {

// menuDesat, the main menu's top bar, friends banner, adverts and song
// icons (in both libraries), and the back arrow.
void makeMainMenu(kit::Content& out);
// The credits screen: its drifting grid, panel, arrows, team members and
// game tiles.
void makeCredits(kit::Content& out);
// The story menu: its atlas of lock and arrows, the tracks label, the week
// backdrop, the difficulty names and the week titles.
void makeStoryMenu(kit::Content& out);
// The title screen's logo, dancer, press-enter prompt, portal logo and
// layout file, and the loading-state picture.
void makeTitle(kit::Content& out);
// The pixel-style school backdrop of the character editor and the pixel
// dialogue set.
void makePixelWeek(kit::Content& out);

}  // namespace menus
