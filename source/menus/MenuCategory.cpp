/*
 * All the layout happens in the constructor, in one pass: the heading first, then an icon and a
 * name text for each song, placed by the song's index. Each piece joins both this group and the
 * menu's own lists. With no `MainMenuState::instance` the row is still laid out, but it joins no
 * menu and moves no scroll limit.
 */
#include "source/menus/MenuCategory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"
#include "source/menus/IconHolder.h"
#include "source/menus/MainMenuState.h"
#include "source/objects/TrackerFlxText.h"

namespace {
// A blank tile: the size of the icons' pictures, in the page's tile grey.
constexpr int32_t kIconSize = 310;
constexpr uint32_t kBlankIconColour = 0xFF3A3F58;
constexpr const char* kBlankIconKey = "menus/main/icons/blank";
}  // namespace

MenuCategory::MenuCategory(double y, const std::string& title, const std::vector<std::string>& songs) {
  MainMenuState* menu = MainMenuState::instance;

  Ref<FlxText> heading = make<FlxText>(MainMenuState::leftBorder, y, 0, title, 17);
  heading->set_bold(true);
  heading->setFormat(Paths::font("SourceSansPro-Bold.ttf"), 17, 0xFFFFFFFF, std::string("left"));
  if (menu) menu->categoryTexts->add(heading);
  add(heading);

  for (size_t i = 0; i < songs.size(); ++i) {
    const std::string& id = songs[i];
    const int32_t index = static_cast<int32_t>(i);
    double iconY = y + MainMenuState::textYOffset;
    const int32_t line = index / rowLimit;
    int32_t column = index;
    if (line > 0) {
      column = index - line * rowLimit;
      iconY += line * kLineHeight;
    }

    Ref<FlxGraphic> picture = Paths::image("menus/main/icons/" + id, std::string("preload"));
    Ref<IconHolder> icon = make<IconHolder>(kIconsLeft, iconY, picture);
    // A song whose icon is missing or unreadable still gets a tile of the
    // icons' size to point at (Paths::image has named the file): the
    // engine's small default picture would stand 4 pixels wide.
    if (!picture || picture->width <= 0 || picture->height <= 0) {
      const std::string key = kBlankIconKey;
      icon->makeGraphic(kIconSize, kIconSize, kBlankIconColour, false, &key);
    }
    icon->scrollFactor->set(0, 0);
    icon->scale->set(kIconScale, kIconScale);
    // Must follow the scaling: the column step below and the name's width read the hitbox, which
    // is now 80 pixels wide for a 310-pixel picture. Column 2 then starts at 243 + (80 + 15) * 2 =
    // 433.
    icon->updateHitbox();
    icon->set_x(icon->get_x() + (icon->get_width() + kIconGap) * column);
    icon->songID = id;
    icon->startY = iconY;
    if (menu) menu->songItems->add(icon);

    std::string shown = id;
    std::replace(shown.begin(), shown.end(), '-', ' ');
    Ref<TrackerFlxText> name = make<TrackerFlxText>(shown, 0, icon->get_height() + 5, 14, icon->get_width(), "left",
                                                    "SourceSansPro-Bold.ttf", 0xFFFFFFFF);
    name->scrollFactor->set(0, 0);
    name->sprTracker = icon;
    name->offsets = false;
    if (menu) menu->trackerTexts->add(name);

    add(icon);
    add(name);

    // The limit only ever rises, so rows may be built in any order. On a screen 720 high, an icon
    // line at y 700 asks for 340.
    if (menu && iconY - FlxG::height * 0.5 > menu->lowestY) menu->lowestY = iconY - FlxG::height * 0.5;
  }

  const int32_t count = static_cast<int32_t>(songs.size());
  // Rounds up: 7 songs give (5 + 7) / 6 = 2 lines and an excess of 180. An empty row gives 0
  // lines, which the `max` below keeps from turning negative.
  const int32_t lines = (rowLimit - 1 + count) / rowLimit;
  excessHeight = std::max(0, lines - 1) * kLineHeight;
}

MenuCategory::~MenuCategory() = default;

BT_REFLECT(MenuCategory, "MenuCategory") {
  c.field("excessHeight", &MenuCategory::excessHeight);
  c.field("rowLimit", &MenuCategory::rowLimit);
}
