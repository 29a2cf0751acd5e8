#pragma once
// One titled row of the main menu's page: a bold title and, under it, the
// row's songs as lines of up to `rowLimit` icons, each with the song's name
// beneath it. Built once while the main menu is created: the row hands its
// title, icons and name texts to the menu being built
// (`MainMenuState::instance`), which scrolls and hovers them every frame,
// and raises the menu's scroll limit to reach its lowest line. The row
// itself only keeps and draws its members.

#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/group/FlxTypedGroup.h"

class MenuCategory : public FlxTypedGroup<FlxSprite> {
  BT_CLASS(MenuCategory, FlxTypedGroupBase)

 public:
  // Icon lines are this far apart on the page.
  static constexpr double kLineHeight = 180;
  // Icons are drawn at 8/31 of their picture (80 pixels for a 310-pixel picture).
  static constexpr double kIconScale = 8.0 / 31.0;
  // The first icon column and the gap between neighbouring icons.
  static constexpr double kIconsLeft = 243;
  static constexpr double kIconGap = 15;

  MenuCategory(double y, const std::string& title, const std::vector<std::string>& songs);
  ~MenuCategory() override;

  // How much taller than one line of icons the row is.
  double excessHeight = 0;
  int32_t rowLimit = 6;
};
