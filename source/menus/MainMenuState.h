#pragma once
// The game's first screen and the one every other screen returns to: a top
// bar with the "Credits", "Story", "Free Play" and "Options" entries, a scrolling page of song rows
// (`MenuCategory`) that holds every built-in song, a friends banner and an
// advert for a song on each side. Choosing is done with the pointer: the
// element under it is hovered (one per frame: entries first, then icons in
// row order, then the adverts) and a click or the accept control chooses
// it (an advert plays the song it shows, named by its image's file name); the menu and page scroll with the wheel and the
// up and down controls. A chosen song loads its chart and credits and the
// menu leaves for the song screen through the loading state.
//
// Each menu that is created redoes the game's start-up duties
// (`loadSettings`: the main save "tavrel", settings, controls, scores,
// finished weeks, volume keys), reports "In the Menus" to rich presence,
// starts the menu music when there is none or when a song previewed in free
// play still sounds (the preview ends), and rebuilds the "Continue" row
// from the save's `recentSongs`, writing that list back cut down to the six
// newest distinct names.
//
// A chosen song plays with the mod that holds its chart (else with the
// first mod the mods list turns on). A row whose song cannot be played (its
// chart is gone, as with a recent song whose mod was removed, or cannot be
// read) never takes the menu down: the choice is refused, the reason shows
// at the foot of the screen for a few seconds, the icon leaves the page and
// the name leaves `recentSongs`.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/text/FlxText.h"
#include "source/menus/IconHolder.h"
#include "source/objects/TrackerFlxText.h"
#include "source/screens/MusicBeatState.h"

class MainMenuState : public MusicBeatState {
  BT_CLASS(MainMenuState, MusicBeatState)

 public:
  // One row of the page: its title over its song ids.
  struct Category {
    std::string title;
    std::vector<std::string> songs;
  };

  explicit MainMenuState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr);
  ~MainMenuState() override;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;

  // Whether `sprite` becomes the hovered element of this frame; eases its
  // scale towards `baseScale` (× 1.05 while hovered).
  bool checkHover(FlxSprite* sprite, double baseScale, double elapsed);
  // The game's start-up duties, redone by every menu that is created.
  static void loadSettings();
  // Loads the song's chart and credits and leaves for the song screen; false
  // (and nothing changed) when the chart cannot be read.
  bool loadSong(const std::string& songID);

  // The top bar's entries: the credits, the story and free-play menus, and
  // the options menu (reached through the screen directory).
  std::vector<std::string> optionShit{"Credits", "Story", "Free Play", "Options"};
  std::vector<Category> categories;
  Ref<FlxTypedGroup<IconHolder>> songItems;
  Ref<FlxTypedGroup<FlxText>> menuItems;
  Ref<FlxTypedGroup<FlxText>> categoryTexts;
  Ref<FlxTypedGroup<TrackerFlxText>> trackerTexts;
  std::vector<int32_t> debugKeys;
  double startY = 340;
  double scrollYOffset = 0;
  double lowestY = 0;
  Ref<FlxSprite> friends;
  bool overlapped = false;
  double lerpedY = 0;
  bool selectedSomethin = false;

  // The menu being built or shown; cleared when that menu goes.
  static MainMenuState* instance;
  static int32_t curSelected;
  static double leftBorder;
  static double textYOffset;
  static std::vector<int32_t> muteKeys;
  static std::vector<int32_t> volumeDownKeys;
  static std::vector<int32_t> volumeUpKeys;

  // The built-in rows, in page order.
  static std::vector<Category> builtInCategories();

  static void initClass();
  static void shutdownClass();

 private:
  void buildContinueRow();
  void entryStep(FlxText* entry, double elapsed);
  void iconStep(IconHolder* icon, double elapsed);
  void advertStep(size_t index, double elapsed);
  // Takes a song that could not be loaded off the page and out of the
  // recent songs.
  void dropSong(IconHolder* icon);
  bool chosenNow();

  // An advert on the page and the song it shows.
  struct Advert {
    Ref<FlxSprite> sprite;
    std::string songID;
  };
  std::vector<Advert> adverts_;
  // Why the last chosen song could not be played; made on first use.
  Ref<FlxText> notice_;
  double noticeLeft_ = 0;
  void showNotice(const std::string& text);
};
