#pragma once
// The built-in content: every song with the stage it is played on, its
// singers, tempo and key; the stages; the cast; the weeks; and the main
// menu's rows. Every content program takes its names from here, so that a
// chart, its audio, its icon, its week and its stage always agree.

#include <array>
#include <cstdint>
#include <string_view>

#include "tools/content/kit/Style.h"

namespace kit::catalogue {

// A character of the cast: its id (characters/<id>.json, icons/<id>), and
// whether it plays the player, the opponent or the spectator.
enum class Role { Player, Opponent, Spectator };
struct Character {
  std::string_view id;
  Role role;
};
inline constexpr std::array kCast{
    Character{"bf", Role::Player},           Character{"gf", Role::Spectator},
    Character{"dad", Role::Opponent},        Character{"mono", Role::Opponent},
    Character{"tuskel", Role::Opponent},     Character{"puppeteer", Role::Opponent},
};

// A stage id (stages/<id>.json) and the folder of its images under
// images/stages/ ("" for the default stage, whose images sit at the root).
struct Stage {
  std::string_view id;
  std::string_view folder;
  std::string_view targetHUD;  // "" for the ordinary HUD
};
inline constexpr std::array kStages{
    Stage{"stage", "", ""},         Stage{"clouds", "clouds", ""},   Stage{"computer", "computer", ""},
    Stage{"plazmo", "gameplay", "modernPlazmo"},                     Stage{"tower", "tower", "oldPlazmo"},
    Stage{"void", "void", ""},      Stage{"killer", "killer", ""},   Stage{"obby", "obby", ""},
    Stage{"tv", "tv", ""},
};

// What a song's card shows on its icon, its advert and the credits' tiles:
// its emblem (one picture each, drawn by the menus) over its two card
// colours from the house palette.
enum class Emblem { Note, Sunrise, Lantern, Candle, CloudArrow, Screen, PartyBlob, Tower, PuppetCross, MoonPhone,
                    Blocks, Television };
struct Card {
  uint32_t sky, ground;
  Emblem emblem;
};

// A song. `id` is its folder under data/ and songs/ and its icon under
// images/menus/main/icons/; `title` is its display name. Tempo in beats per
// minute, with an optional change of tempo at `changeAtBeat` (0: none).
// `key` is the tonic as a MIDI note number; `minor` picks the scale.
struct Song {
  std::string_view id;
  std::string_view title;
  std::string_view stage;
  std::string_view opponent;
  double bpm;
  double changeBpm;
  int changeAtBeat;
  int key;
  bool minor;
  double speed;  // scroll speed in the chart
  Card card;
};
inline constexpr std::array kSongs{
    Song{"first-light", "First Light", "stage", "dad", 100, 0, 0, 60, false, 1.6,
         {style::kGold, style::kRivalPurple, Emblem::Sunrise}},
    Song{"brass-lantern", "Brass Lantern", "stage", "dad", 128, 0, 0, 64, true, 2.0,
         {style::kRivalPurple, style::kNight, Emblem::Lantern}},
    Song{"tallow-run", "Tallow Run", "stage", "dad", 150, 165, 96, 62, true, 2.3,
         {style::kEmber, style::kRivalPurpleShade, Emblem::Candle}},
    Song{"cloudline", "Cloudline", "clouds", "tuskel", 112, 0, 0, 65, false, 1.8,
         {style::kDown, style::kPaper, Emblem::CloudArrow}},
    Song{"bitrate", "Bitrate", "computer", "mono", 140, 0, 0, 57, true, 2.2,
         {style::kNightLight, style::kNight, Emblem::Screen}},
    Song{"plazmo-party", "Plazmo Party", "plazmo", "mono", 122, 0, 0, 62, false, 2.0,
         {style::kTeal, style::kTealShade, Emblem::PartyBlob}},
    Song{"tower-climb", "Tower Climb", "tower", "mono", 132, 0, 0, 55, true, 2.1,
         {style::kEmber, style::kEmberShade, Emblem::Tower}},
    Song{"hollow-strings", "Hollow Strings", "void", "puppeteer", 96, 0, 0, 59, true, 1.7,
         {style::kNight, style::kRivalPurpleShade, Emblem::PuppetCross}},
    Song{"last-call", "Last Call", "killer", "puppeteer", 160, 0, 0, 60, true, 2.5,
         {style::kCompanionRedShade, style::kNight, Emblem::MoonPhone}},
    Song{"obby-dash", "Obby Dash", "obby", "tuskel", 175, 0, 0, 64, false, 2.7,
         {style::kUp, style::kMoss, Emblem::Blocks}},
    Song{"static-signal", "Static Signal", "tv", "puppeteer", 118, 0, 0, 66, true, 2.0,
         {style::kDusk, style::kStoneShade, Emblem::Television}},
};

// The song `id`, or null when the catalogue has none.
constexpr const Song* findSong(std::string_view id) {
  for (const Song& song : kSongs)
    if (song.id == id) return &song;
  return nullptr;
}

// The weeks, in the order of weeks/weekList.txt. Week 1 is the story week
// (three difficulties; charts data/<id>/<id>-easy.json and -hard.json
// beside the normal one); week 2 holds the other songs for free play.
struct Week {
  std::string_view file;  // weeks/<file>.json, images/storymenu/<file>.png
  std::string_view storyName;
  std::string_view weekName;
  std::array<std::string_view, 3> weekCharacters;
  std::string_view background;  // menubackgrounds/menu_<background>
  std::string_view difficulties;
  bool hideStoryMode;
  std::array<std::string_view, 8> songs;  // "" ends the list
};
inline constexpr std::array kWeeks{
    Week{"week1", "LAMPLIGHT", "Lamplight", {"dad", "bf", "gf"}, "stage", "Easy,Normal,Hard", false,
         {"first-light", "brass-lantern", "tallow-run", "", "", "", "", ""}},
    Week{"week2", "OUT THERE", "Out There", {"mono", "bf", "gf"}, "stage", "", true,
         {"cloudline", "bitrate", "plazmo-party", "tower-climb", "hollow-strings", "last-call", "obby-dash",
          "static-signal"}},
};

// The main menu's rows: a title over song ids.
struct MenuRow {
  std::string_view title;
  std::array<std::string_view, 6> songs;  // "" ends the row
};
inline constexpr std::array kMenuRows{
    MenuRow{"Featured", {"first-light", "brass-lantern", "tallow-run", "cloudline", "bitrate", "plazmo-party"}},
    MenuRow{"New", {"tower-climb", "static-signal", "last-call", "obby-dash", "hollow-strings", ""}},
};

// The spectator each stage shows (every built-in stage shows "gf").
inline constexpr std::string_view kSpectator = "gf";

}  // namespace kit::catalogue
