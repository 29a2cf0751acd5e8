/*
 * Every call rebuilds the shared `CoolUtil::difficulties`, starting from the defaults, so nothing
 * of the previous week's list remains. A week's own list replaces them only when it yields at
 * least one name, and `lastName` is looked up in the result.
 */
#include "source/menus/MenuSelection.h"

#include <algorithm>
#include <vector>

#include "source/core/CoolUtil.h"
#include "source/data/WeekData.h"

namespace menu_selection {

int32_t offerWeekDifficulties(const WeekData* week, const std::string& lastName) {
  CoolUtil::difficulties = CoolUtil::defaultDifficulties;
  if (week && week->difficulties) {
    std::vector<std::string> own = WeekData::difficultyNames(*week->difficulties);
    if (!own.empty()) CoolUtil::difficulties = std::move(own);
  }
  if (const int32_t last = CoolUtil::indexOf(CoolUtil::difficulties, lastName); last >= 0) return last;
  if (CoolUtil::indexOf(CoolUtil::difficulties, CoolUtil::defaultDifficulty) >= 0)
    return std::max(0, CoolUtil::indexOf(CoolUtil::defaultDifficulties, CoolUtil::defaultDifficulty));
  return 0;
}

}  // namespace menu_selection
