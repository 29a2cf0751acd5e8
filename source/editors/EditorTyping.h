#pragma once
// The typing block the asset editors share: in a frame where one of an
// editor's text fields has the keyboard, the editor's own keys wait and the
// volume keys are switched off (so typing "0", "-" or "+" changes no
// volume); in the other frames the volume keys come back from the bindings.

#include <vector>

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

}  // namespace editor_typing
