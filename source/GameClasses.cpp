#include "source/GameClasses.h"

#include "source/Achievements.h"
#include "source/Conductor.h"
#include "source/StageData.h"

namespace {

void shutdownAchievements() {
  Achievements::achievementsStuff = Dynamic();
  Achievements::achievementsMap = Dynamic();
  Achievements::henchmenDeath = 0;
}

const ClassSetup kGameClasses[] = {
    {"Achievements", &Achievements::initClass, &shutdownAchievements},
    {"Conductor", &Conductor::initClass, &Conductor::shutdownClass},
    {"StageData", &StageData::initClass, &StageData::shutdownClass},
};

}  // namespace

std::span<const ClassSetup> gameClasses() { return kGameClasses; }
