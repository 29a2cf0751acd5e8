#pragma once
// One of the three characters standing over the story menu's week list (the
// week and menu-character editors show it too). Its look comes from a
// menu-character file, images/menucharacters/<name>.json:
//
//   { "image": "Menu_BF", "scale": 1, "position": [100, -20],
//     "idle_anim": "BF idle", "confirm_anim": "BF HEY", "flipX": false }
//
// "image" names a Sparrow atlas under images/menucharacters/, "position" is
// the sprite's drawing offset, the two prefixes make the looping "idle" and
// the one-shot "confirm" (24 frames a second). The file is looked up in the
// current mod folder, then the mods folder, then the assets, and a name with
// no file takes the default character's file from the assets.
//
// Files are untrusted: one that is not JSON, lacks "image", "position" or
// "idle_anim", or holds a value of the wrong type or range is refused with a
// diagnostic naming it, and the default character's file is shown instead;
// when that is unusable too, the sprite is hidden. `character` always holds
// the name asked for, so asking again for it does not reload anything.

#include <optional>
#include <string>
#include <string_view>

#include "engine/FlxSprite.h"
#include "source/core/ContentLoad.h"

// A menu-character file as read.
struct MenuCharacterInfo {
  std::string image;
  double scale = 1;  // absent: unscaled
  double positionX = 0, positionY = 0;
  std::string idle_anim;
  std::optional<std::string> confirm_anim;
  bool flipX = false;
};

class MenuCharacter : public FlxSprite {
  BT_CLASS(MenuCharacter, FlxSprite)

 public:
  static constexpr const char* DEFAULT_CHARACTER = "bf";
  // Largest "scale" a file may give: the menu's slots are 320 pixels apart.
  static constexpr double kMaxScale = 16;
  static constexpr double kFrameRate = 24;

  // A missing name counts as the default character.
  explicit MenuCharacter(double x, const std::optional<std::string>& character = std::string(DEFAULT_CHARACTER));

  // The name shown; "" hides the sprite; none before the first.
  std::optional<std::string> character;
  bool hasConfirmAnimation = false;
  // Why `character` is not shown as asked (the default character stands in,
  // or the sprite is hidden); empty when it is, or when it is "" (hidden on
  // purpose).
  std::string problem;

  // Shows the character `name` (none counts as the default character); the
  // name already shown changes nothing.
  void changeCharacter(const std::optional<std::string>& name = std::string(DEFAULT_CHARACTER));

  static Loaded<MenuCharacterInfo> parse(std::string_view text, const std::string& file = "menu character");

 private:
  // Installs the look of a file read; false when its atlas gave no frames.
  bool apply(const MenuCharacterInfo& info);
};
