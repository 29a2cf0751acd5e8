// What the script host reads and changes of the song screen: the script
// root, the tags of script sprites and texts, and the text look-up of the
// text callbacks. Everything here does nothing (or answers null) while no
// song screen is set up.

#include "engine/FlxSubState.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "source/script/callbacks/TavrelLuaObjects.h"
#include "source/script/callbacks/TavrelLuaSprites.h"

Ref<Object> TavrelLua::getInstance() {
  PlayState* song = PlayState::instance;
  if (!song) return nullptr;
  // While the player is dead the game-over screen is the song screen's
  // open sub-state.
  if (song->isDead && song->subState) return Ref<Object>(song->subState.get());
  return Ref<Object>(song);
}

namespace {

// Frees a tag of one of the song screen's maps of script objects.
template <class T>
void resetTag(std::map<std::string, Ref<T>>& tags, const std::string& tag) {
  auto it = tags.find(tag);
  if (it == tags.end()) return;
  Ref<T> object = it->second;
  tags.erase(it);
  if (!object) return;
  object->kill();
  // Off the game-over screen too, where a sprite added while the player was
  // dead stands; and whatever a script wrote into `wasAdded`, so a destroyed
  // object is never left in a member list.
  TavrelLuaSprites::takeOffScreens(*object);
  object->wasAdded = false;
  object->destroy();
}

}  // namespace

void TavrelLua::resetSpriteTag(const std::string& tag) {
  if (PlayState* song = PlayState::instance) resetTag(song->modchartSprites, tag);
}

void TavrelLua::resetTextTag(const std::string& tag) {
  if (PlayState* song = PlayState::instance) resetTag(song->modchartTexts, tag);
}

Ref<FlxText> TavrelLua::getTextObject(const std::string& name) {
  PlayState* song = PlayState::instance;
  if (!song) return nullptr;
  auto it = song->modchartTexts.find(name);
  if (it != song->modchartTexts.end()) return Ref<FlxText>(it->second.get());
  // The song screen's own text objects, through the scripting allow-list,
  // also while the game-over screen is the script root.
  return Ref<FlxText>(TavrelLuaObjects::read(Dynamic(static_cast<Object*>(song)), name).objectAs<FlxText>());
}
