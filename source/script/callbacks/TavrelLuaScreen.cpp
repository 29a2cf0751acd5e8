// What the callbacks read and change of their host's song (ScriptSong.h):
// the song itself, the script root, the tags of script sprites and texts,
// and the text look-up of the text callbacks.

#include "engine/FlxSubState.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "source/script/callbacks/ScriptSong.h"
#include "source/script/callbacks/TavrelLuaObjects.h"
#include "source/script/callbacks/TavrelLuaSprites.h"

PlayState* songOf(const TavrelLua& host) {
  ScriptOwner* owner = host.owner();
  if (!owner) return nullptr;
  auto* song = dynamic_cast<PlayState*>(&owner->scriptOwnerObject());
  return song && song->isRunning() ? song : nullptr;
}

Ref<Object> scriptRoot(const TavrelLua& host) {
  PlayState* song = songOf(host);
  if (!song) {
    // Scripts of another screen (the editors' chart play test) start from
    // what their owner names.
    ScriptOwner* owner = host.owner();
    return owner && !dynamic_cast<PlayState*>(&owner->scriptOwnerObject()) ? owner->scriptRootObject() : nullptr;
  }
  // While the player is dead the game-over screen is the song screen's
  // open sub-state.
  if (song->isDead && song->subState) return Ref<Object>(song->subState.get());
  return Ref<Object>(song);
}

namespace {

// Frees a tag of one of the song screen's maps of script objects.
template <class T>
void resetTag(const TavrelLua& host, std::map<std::string, Ref<T>>& tags, const std::string& tag) {
  auto it = tags.find(tag);
  if (it == tags.end()) return;
  Ref<T> object = it->second;
  tags.erase(it);
  if (!object) return;
  object->kill();
  // Off the game-over screen too, where a sprite added while the player was
  // dead stands; and whatever a script wrote into `wasAdded`, so a destroyed
  // object is never left in a member list.
  TavrelLuaSprites::takeOffScreens(host, *object);
  object->wasAdded = false;
  object->destroy();
}

}  // namespace

void resetSpriteTag(const TavrelLua& host, const std::string& tag) {
  if (PlayState* song = songOf(host)) resetTag(host, song->modchartSprites, tag);
}

void resetTextTag(const TavrelLua& host, const std::string& tag) {
  if (PlayState* song = songOf(host)) resetTag(host, song->modchartTexts, tag);
}

Ref<FlxText> getTextObject(const TavrelLua& host, const std::string& name) {
  PlayState* song = songOf(host);
  if (!song) return nullptr;
  auto it = song->modchartTexts.find(name);
  if (it != song->modchartTexts.end()) return Ref<FlxText>(it->second.get());
  // The song screen's own text objects, through the scripting allow-list,
  // also while the game-over screen is the script root.
  return Ref<FlxText>(TavrelLuaObjects::read(Dynamic(static_cast<Object*>(song)), name).objectAs<FlxText>());
}
