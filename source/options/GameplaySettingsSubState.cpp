#include "source/options/GameplaySettingsSubState.h"

#include "runtime/Reflect.h"
#include "source/options/Option.h"

namespace {

// A whole-number setting in milliseconds, stepped by one.
Ref<Option> gameplay_milliseconds(const char* name, const char* description, const char* variable,
                                  int32_t defaultValue, double scrollSpeed, int32_t min, int32_t max) {
  Ref<Option> option = make<Option>(name, description, variable, "int", Dynamic(defaultValue));
  option->displayFormat = "%vms";
  option->scrollSpeed = scrollSpeed;
  option->minValue = Dynamic(min);
  option->maxValue = Dynamic(max);
  return option;
}

}  // namespace

GameplaySettingsSubState::GameplaySettingsSubState() {
  title = "Gameplay Settings";
  rpcTitle = "Gameplay Settings Menu";

  addOption(make<Option>("Controller Mode",
                         "Check this if you want to play with\na controller instead of using your Keyboard.",
                         "controllerMode", "bool", Dynamic(false)));
  addOption(make<Option>("Shaders/Filters Enabled", "Check this if you want shaders / filters to be enabled.\nWithout a graphics card, turning it off makes the\nvideo-signal stages playable.",
                         "filtersEnabled", "bool", Dynamic(true)));
  addOption(make<Option>("Downscroll", "If checked, notes go Down instead of Up, simple enough.", "downScroll",
                         "bool", Dynamic(false)));
  addOption(make<Option>("Middlescroll", "If checked, your notes get centered.", "middleScroll", "bool",
                         Dynamic(false)));
  addOption(make<Option>("Ghost Tapping",
                         "If checked, you won't get misses from pressing keys\nwhile there are no notes able to be hit.",
                         "ghostTapping", "bool", Dynamic(true)));
  addOption(make<Option>("Disable Reset Button", "If checked, pressing Reset won't do anything.", "noReset", "bool",
                         Dynamic(false)));

  addOption(tenthsPercentage("Hitsound Volume", "Funny notes does \"Tick!\" when you hit them.\"", "hitsoundVolume",
                             Dynamic(0)));

  addOption(gameplay_milliseconds(
      "Rating Offset", "Changes how late/early you have to hit for a \"Sick!\"\nHigher values mean you have to hit later.",
      "ratingOffset", 0, 20, -30, 30));
  addOption(gameplay_milliseconds("Sick! Hit Window",
                                  "Changes the amount of time you have\nfor hitting a \"Sick!\" in milliseconds.",
                                  "sickWindow", 45, 15, 15, 45));
  addOption(gameplay_milliseconds("Good Hit Window",
                                  "Changes the amount of time you have\nfor hitting a \"Good\" in milliseconds.",
                                  "goodWindow", 90, 30, 15, 90));
  addOption(gameplay_milliseconds("Bad Hit Window",
                                  "Changes the amount of time you have\nfor hitting a \"Bad\" in milliseconds.",
                                  "badWindow", 135, 60, 15, 135));

  Ref<Option> safeFrames = make<Option>("Safe Frames",
                                        "Changes how many frames you have for\nhitting a note earlier or late.",
                                        "safeFrames", "float", Dynamic(10));
  safeFrames->scrollSpeed = 5;
  safeFrames->minValue = Dynamic(2);
  safeFrames->maxValue = Dynamic(10);
  safeFrames->changeValue = Dynamic(0.1);
  addOption(safeFrames);

  buildPage();
}

GameplaySettingsSubState::~GameplaySettingsSubState() = default;

BT_REFLECT(GameplaySettingsSubState, "options.GameplaySettingsSubState") {}
