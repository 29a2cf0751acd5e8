#pragma once
// The song a script's callbacks act on: the song screen that owns the
// script's host (ScriptOwner), while it runs. A host of no song, or whose
// song screen is torn down or gone, has none: every callback then does
// nothing, or answers null, false or 0.
//
// Also what the callbacks read of that song through the host: the object
// script paths start from, the tags of script sprites and texts, and the
// text objects of the text callbacks.

#include <string>

#include "runtime/Object.h"

class FlxText;
class PlayState;
class TavrelLua;

PlayState* songOf(const TavrelLua& host);

// The object script paths start from: the game-over screen while the song
// screen's `isDead` is set, else the song screen; for a host owned by
// another screen, what that owner names (ScriptOwner::scriptRootObject);
// null without any.
Ref<Object> scriptRoot(const TavrelLua& host);
// Frees a tag of the song's script sprites (or texts): the object leaves
// every screen and is destroyed.
void resetSpriteTag(const TavrelLua& host, const std::string& tag);
void resetTextTag(const TavrelLua& host, const std::string& tag);
// The song's script text of a tag, else the song screen's own text object
// of that name (through the scripting gate).
Ref<FlxText> getTextObject(const TavrelLua& host, const std::string& name);
