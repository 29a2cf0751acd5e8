#pragma once
// The game's version text: the main menu's corner shows it, scripts read it
// as their "version" global, rich presence sends it and the outdated-version
// notice compares against it. Scripts reach it by name as
// "MainMenuState.morvaEngineVersion" and may change it for the session; the
// class set-up puts the built one back.

#include <string>

struct GameVersion {
  static constexpr const char* kBuilt = "0.2.7h";
  static std::string engineText;
  static void initClass() { engineText = kBuilt; }
};
