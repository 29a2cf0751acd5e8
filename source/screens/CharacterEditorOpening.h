#pragma once
// What the character editor opens on when a screen below the editors opens
// it through the screen directory's CharacterEditor entry: the character id
// and whether Escape goes back to the song screen. The opener sets them
// just before the switch; the editor's maker takes them and puts them back
// to the defaults (the default character, back to the song screen), so a
// later opening never inherits an earlier one's choice.

#include <string>

struct CharacterEditorOpening {
  static std::string character;
  static bool returnToSong;
  static void set(std::string id, bool backToSong);
  static void reset();
};
