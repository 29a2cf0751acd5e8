#pragma once
// The typing block the asset editors share: in a frame where one of an
// editor's text fields has the keyboard, the editor's own keys wait and the
// volume keys are switched off (so typing "0", "-" or "+" changes no
// volume); in the other frames the volume keys come back from the bindings.

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

class FlxUIInputText;

namespace editor_typing {

// The first of `fields` that has the keyboard, with the volume keys
// switched off; none (the volume keys back from the bindings) when no field
// has it.
FlxUIInputText* typingField(const std::vector<Ref<FlxUIInputText>>& fields);
// The volume keys back from the bindings (an editor that goes gives them
// back).
void restoreVolumeKeys();
// The volume keys off while a field has the keyboard.
void silenceVolumeKeys();

// Longest text a field shows of a value read from a file: a field holds one
// line of a name or a dialogue line.
constexpr size_t kMaxFieldBytes = 1000;
// The text a field shows for a record's value: "" for a value that is not
// text, a longer text cut where a character begins (with a diagnostic
// naming `where`). The record keeps the value until the field is edited.
std::string fieldText(const Dynamic& value, const std::string& where);

}  // namespace editor_typing
