#pragma once
// The screens that code lower in the order switches to without knowing their
// classes: the song screen goes back to the main menu, a script's song exit
// to the story or free-play menu, the main menu to the options menu (a room
// on its own level). Each screen's class puts its maker here in
// its own set-up and takes it out in its tear-down, so the screens below it
// name only the entry. The song screen's chart key opens the chart editor
// through its entry, its character key the character editor; the main
// menu's editor key opens the editor menu. Overlays that a screen of another room opens over
// itself (the gameplay modifiers over the song menus) are listed the same way.

#include <array>
#include <cstddef>

#include "runtime/Object.h"

class FlxState;
class FlxSubState;

enum class ScreenId : uint8_t {
  MainMenu,
  StoryMenu,
  Freeplay,
  Options,
  ChartEditor,
  EditorMenu,
  CharacterEditor,
  Count
};
enum class OverlayId : uint8_t { GameplayChangers, Count };

class ScreenDirectory {
 public:
  using Maker = Ref<FlxState> (*)();

  static void set(ScreenId id, Maker maker);
  // A new screen of the entry; null, with a diagnostic, when no class has put
  // a maker there (a part of the game that is not set up).
  static Ref<FlxState> make(ScreenId id);
  // Switches to a new screen of the entry through the screen fade
  // (MusicBeatState::switchState); nothing when the entry is empty.
  static void switchTo(ScreenId id);

  using OverlayMaker = Ref<FlxSubState> (*)();
  static void setOverlay(OverlayId id, OverlayMaker maker);
  // A new overlay of the entry; null, with a diagnostic, when none is set.
  static Ref<FlxSubState> makeOverlay(OverlayId id);

 private:
  static std::array<Maker, static_cast<size_t>(ScreenId::Count)> makers_;
  static std::array<OverlayMaker, static_cast<size_t>(OverlayId::Count)> overlayMakers_;
};
