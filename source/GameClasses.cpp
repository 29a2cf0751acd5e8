#include "source/GameClasses.h"

#include "source/Achievements.h"

namespace {

void shutdownAchievements() {
  Achievements::achievementsStuff = Dynamic();
  Achievements::achievementsMap = Dynamic();
  Achievements::henchmenDeath = 0;
}

const ClassSetup kGameClasses[] = {
    {"Achievements", &Achievements::initClass, &shutdownAchievements},
};

}  // namespace

std::span<const ClassSetup> gameClasses() { return kGameClasses; }
