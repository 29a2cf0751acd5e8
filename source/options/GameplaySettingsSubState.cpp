/*
 * Fills the gameplay page with its options and then has the base class build it. Each option is
 * made from a label, a description and the name of the setting it edits; number rows also get
 * their bounds, speed and display format before they are added. No change callbacks are attached
 * here.
 */
#include "source/options/GameplaySettingsSubState.h"

#include "runtime/Reflect.h"
#include "source/options/Option.h"

namespace {

// A whole-number setting in milliseconds, stepped by one.
Ref<Option> gameplay_milliseconds(const char* name, const char* description, const char* variable, double scrollSpeed,
                                  int32_t min, int32_t max) {
  // The returned reference is to the same option that is changed below, so the caller receives it
  // fully configured and can add it directly.
  Ref<Option> option = Option::ofSetting(name, description, variable);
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

  // The last argument names the setting as plain text. The compiler does not check it, so renaming
  // a setting means changing the string here as well.
  addOption(Option::ofSetting("Controller Mode",
                              "Check this if you want to play with\na controller instead of using your Keyboard.",
                              "controllerMode"));
  addOption(Option::ofSetting("Shaders/Filters Enabled",
                              "Check this if you want shaders / filters to be enabled.\nWithout a graphics card, turning "
                              "it off makes the\nvideo-signal stages playable.",
                              "filtersEnabled"));
  addOption(Option::ofSetting("Downscroll", "If checked, notes go Down instead of Up, simple enough.", "downScroll"));
  addOption(Option::ofSetting("Middlescroll", "If checked, your notes get centered.", "middleScroll"));
  addOption(Option::ofSetting(
      "Ghost Tapping", "If checked, you won't get misses from pressing keys\nwhile there are no notes able to be hit.",
      "ghostTapping"));
  addOption(Option::ofSetting("Disable Reset Button", "If checked, pressing Reset won't do anything.", "noReset"));

  addOption(tenthsPercentage("Hitsound Volume", "Funny notes does \"Tick!\" when you hit them.\"", "hitsoundVolume"));

  // The only row here whose range goes below zero: it runs evenly to either side, from -30 to 30.
  addOption(gameplay_milliseconds(
      "Rating Offset",
      "Changes how late/early you have to hit for a \"Sick!\"\nHigher values mean you have to hit later.",
      "ratingOffset", 20, -30, 30));
  // The three windows share a lower bound of 15, and their upper bounds rise by 45 each: 45, 90,
  // 135. Each row is bounded on its own.
  addOption(gameplay_milliseconds("Sick! Hit Window",
                                  "Changes the amount of time you have\nfor hitting a \"Sick!\" in milliseconds.",
                                  "sickWindow", 15, 15, 45));
  addOption(gameplay_milliseconds("Good Hit Window",
                                  "Changes the amount of time you have\nfor hitting a \"Good\" in milliseconds.",
                                  "goodWindow", 30, 15, 90));
  addOption(gameplay_milliseconds("Bad Hit Window",
                                  "Changes the amount of time you have\nfor hitting a \"Bad\" in milliseconds.",
                                  "badWindow", 60, 15, 135));

  Ref<Option> safeFrames = Option::ofSetting(
      "Safe Frames", "Changes how many frames you have for\nhitting a note earlier or late.", "safeFrames");
  safeFrames->scrollSpeed = 5;
  safeFrames->minValue = Dynamic(2);
  safeFrames->maxValue = Dynamic(10);
  // Steps are fractional here: from 2 to 10 there are 80 steps of 0.1.
  safeFrames->changeValue = Dynamic(0.1);
  addOption(safeFrames);

  // Comes last, once the titles are set and every option has been added.
  buildPage();
}

GameplaySettingsSubState::~GameplaySettingsSubState() = default;

// The registered name carries the "options." prefix, so a lookup by name has to include it.
BT_REFLECT(GameplaySettingsSubState, "options.GameplaySettingsSubState") {}
