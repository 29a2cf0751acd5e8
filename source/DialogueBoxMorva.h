#pragma once
// The song's dialogue box read from a dialogue file. So far only what the
// song screen's set-up calls: reading data/<song>/dialogue.json into the
// dialogue record, which the song screen keeps as it was read.

#include <string_view>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class DialogueBoxMorva : public Object {
  BT_CLASS(DialogueBoxMorva, Object)

 public:
  // The record of the dialogue file behind an asset id; null, with a
  // diagnostic naming the file, when it cannot be read or is not JSON.
  static Dynamic parseDialogue(std::string_view path);
};
