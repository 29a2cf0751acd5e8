#pragma once
// The credits screen's two built-in tables: the eight people who made the
// game (display name, picture key under images/menus/credits/peeps/, roles,
// profile link) and five of their games (title, tile key under
// images/menus/credits/games/, page link). The game's credits screen and
// the program that draws the pictures both read these rows, so that every
// row has its picture.

#include <array>
#include <string_view>

namespace credits {

struct Developer {
  std::string_view name;
  std::string_view icon;
  std::string_view roles;
  std::string_view link;
};

struct Game {
  std::string_view title;
  std::string_view logo;
  std::string_view link;
};

inline constexpr std::array<Developer, 8> kDevelopers{{
    {"Pell Varrow", "pell", "Director, Programmer", "https://example.com/people/pell-varrow"},
    {"Juno Quist", "juno", "Artist, Animator", "https://example.com/people/juno-quist"},
    {"Teodor Brask", "teodor", "Composer, Sound", "https://example.com/people/teodor-brask"},
    {"Wren Alcott", "wren", "Charter, Tester", "https://example.com/people/wren-alcott"},
    {"Sable Morrow", "sable", "Programmer, Tools", "https://example.com/people/sable-morrow"},
    {"Ilya Fenwick", "ilya", "Background Artist", "https://example.com/people/ilya-fenwick"},
    {"Dax Orrin", "dax", "Composer, Charter", "https://example.com/people/dax-orrin"},
    {"Nell Harrow", "nell", "Writer, Producer", "https://example.com/people/nell-harrow"},
}};

inline constexpr std::array<Game, 5> kGames{{
    {"Lantern Keep", "lantern-keep", "https://example.com/games/lantern-keep"},
    {"Cloud Hopper", "cloud-hopper", "https://example.com/games/cloud-hopper"},
    {"Byte Garden", "byte-garden", "https://example.com/games/byte-garden"},
    {"Tower Tumble", "tower-tumble", "https://example.com/games/tower-tumble"},
    {"Channel Nine", "channel-nine", "https://example.com/games/channel-nine"},
}};

}  // namespace credits
