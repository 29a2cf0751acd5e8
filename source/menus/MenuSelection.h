#pragma once
// What the menus that offer a week's difficulties share: the difficulty
// list a week offers and the position a menu opens it on. (Selections wrap
// around through CoolUtil::wrapSelection.)

#include <cstdint>
#include <string>

class WeekData;

namespace menu_selection {

// Puts the difficulties `week` offers in `CoolUtil::difficulties` (the
// default list when it has none of its own, or none at all) and answers
// where the menu stands in it: on `lastName` when the list holds it, else
// on the default difficulty's place when the list holds that, else first.
int32_t offerWeekDifficulties(const WeekData* week, const std::string& lastName);

}  // namespace menu_selection
