#pragma once
// What the script sprite callbacks share with the other callback families:
// reading a camera or a blend mode from a script's text, giving a sprite
// atlas frames by a script's image key and sprite type, and taking a script
// object off every screen the scripting interface may have put it on.
//
// Main-thread only; everything reads the song of the calling script's host
// (ScriptSong.h) and does nothing (or answers null) while there is none.

#include <map>
#include <string>

#include "platform/geom/BlendMode.h"
#include "runtime/ReflectDecl.h"

class FlxBasic;
class FlxCamera;
class FlxSprite;
class TavrelLua;

namespace TavrelLuaSprites {

// The most sprites the scripts of one song hold at a time (under their
// tags): a thousand sprites updated and drawn cost a frame about four times
// a song's own; past them makeLuaSprite refuses, with a diagnostic.
constexpr size_t kMaxScriptSprites = 1000;
// The same bound for the texts they hold (makeLuaText): each is a sprite
// drawn every frame, with a picture of its text.
constexpr size_t kMaxScriptTexts = kMaxScriptSprites;

// Whether `callback` must refuse to make `tag` because the scripts hold
// `bound` sprites (or texts, as `kind` says) already; a refusal is said at
// the first and every thousandth in a row after, so a script that keeps
// asking does not flood the output.
bool overBound(TavrelLua& host, const char* callback, const std::string& tag, size_t held, size_t bound,
               const char* kind);

// A refusal of a script's value: on screen in the script's debug mode (as
// its warnings are), and a diagnostic line in any case.
void warn(TavrelLua& host, const std::string& text);

// "camhud"/"hud" the song screen's HUD camera, "camother"/"other" its top
// camera, any other text its game camera (compared in lower case, untrimmed).
// Null without a song screen.
Ref<FlxCamera> cameraFromString(const TavrelLua& host, const std::string& name);

// The blend mode of the trimmed, lower-cased text; normal for any other text.
platform::BlendMode blendModeFromString(const std::string& name);

// Gives `sprite` the frames of the atlas `image` of the sprite type `type`
// ("packer", "tex", "sparrow", ...; trimmed, lower case). An atlas that
// cannot be had leaves the sprite's frames as they were, with a diagnostic
// (the image key is confined to the asset and mods folders by `Paths`).
void loadFrames(FlxSprite& sprite, const std::string& image, const std::string& type);

// Takes a script sprite or text out of the member list of the song screen
// and of the screen open over it (the game-over screen), closing the slot,
// so a script object is never left drawn by a screen after it was removed.
void takeOffScreens(const TavrelLua& host, FlxBasic& object);

// `removeLuaSprite` and `removeLuaText`: takes the script object of `tag`
// off every screen; with `destroy` also kills and destroys it and frees the
// tag, else it keeps its tag and can be shown again. Nothing for a tag not
// held.
template <class T>
void removeTagged(const TavrelLua& host, std::map<std::string, Ref<T>>& tags, const std::string& tag, bool destroy) {
  auto held = tags.find(tag);
  if (held == tags.end() || !held->second) return;
  Ref<T> removed = held->second;
  if (destroy) removed->kill();
  // Whatever a script wrote into `wasAdded`: a removed object leaves the
  // screens.
  takeOffScreens(host, *removed);
  removed->wasAdded = false;
  if (!destroy) return;
  removed->destroy();
  auto it = tags.find(tag);
  if (it != tags.end() && it->second == removed) tags.erase(it);
}

}  // namespace TavrelLuaSprites
