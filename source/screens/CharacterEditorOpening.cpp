/*
 * Keeps one pending choice in two static fields, which `set` overwrites together and `reset`
 * returns to their starting values.
 */
#include "source/screens/CharacterEditorOpening.h"

#include <utility>

std::string CharacterEditorOpening::character = "bf";
bool CharacterEditorOpening::returnToSong = true;

void CharacterEditorOpening::set(std::string id, bool backToSong) {
  character = std::move(id);
  returnToSong = backToSong;
}

void CharacterEditorOpening::reset() { set("bf", true); }
