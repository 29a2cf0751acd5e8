// The chart events that act on the song's three characters (cheer, any
// animation, idle suffix, swapping a character mid-song, the spectator's
// dance rate, alpha, scroll factor and scale), each a free function of the
// song screen and the event's two values that the event table
// (PlayStateEvents.cpp) names, and the creation of the characters that a
// swap switches to.
//
// A swapped-out character is never removed: it stays in its group, almost
// invisible, and a later swap back to its id reuses it. Every swap, even one
// that changes nothing, re-colours the health bars of every HUD, so the bars
// always show the characters the song drives.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/HudBase.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/objects/HealthIcon.h"
#include "source/play/PlayState.h"
#include "source/play/events/EventValues.h"

namespace {

// Alpha of a character that is loaded and animated but not to be seen.
constexpr double kCharEventsHiddenAlpha = 0.00001;

// Whether a character id names a spectator standing in as the opponent.
bool charEventsIsSpectatorId(const std::string& id) { return id.starts_with("gf"); }

// The tag of a character's tween for the role: `player`, `opponent`, `spectator`.
const char* charEventsTag(EventRole role, const char* player, const char* opponent, const char* spectator) {
  switch (role) {
    case EventRole::player: return player;
    case EventRole::opponent: return opponent;
    case EventRole::spectator: return spectator;
    case EventRole::none: break;
  }
  return "";
}

// Makes the character of `id` in `map` (created first, as `type`, when the
// map lacks it) the one in use, handing it the old one's alpha and hiding
// the old one; false when `id` is already in use.
template <class C>
bool charEventsSwitch(PlayState& s, Ref<C>& current, std::map<std::string, Ref<C>>& map, const std::string& id,
                      int32_t type) {
  if (current->curCharacter == id) return false;
  if (!map.count(id)) s.addCharacterToList(id, type);
  auto it = map.find(id);
  if (it == map.end() || !it->second) return false;
  const double alpha = current->get_alpha();
  current->set_alpha(kCharEventsHiddenAlpha);
  current = it->second;
  current->set_alpha(alpha);
  return true;
}

}  // namespace

void PlayState::addCharacterToList(const std::string& newCharacter, int32_t type) {
  Ref<Character> created;
  switch (type) {
    case 0: {
      if (boyfriendMap.count(newCharacter)) return;
      Ref<Boyfriend> player = make<Boyfriend>(0, 0, newCharacter);
      boyfriendMap[newCharacter] = player;
      if (boyfriendGroup) boyfriendGroup->add(player);
      startCharacterPos(player.get());
      created = player;
      break;
    }
    case 1: {
      if (dadMap.count(newCharacter)) return;
      created = make<Character>(0, 0, newCharacter);
      dadMap[newCharacter] = created;
      if (dadGroup) dadGroup->add(created);
      startCharacterPos(created.get(), true);
      break;
    }
    case 2: {
      if (!gf || gfMap.count(newCharacter)) return;
      created = make<Character>(0, 0, newCharacter);
      created->scrollFactor->set(0.95, 0.95);
      gfMap[newCharacter] = created;
      if (gfGroup) gfGroup->add(created);
      startCharacterPos(created.get());
      break;
    }
    default: return;
  }
  created->set_alpha(kCharEventsHiddenAlpha);
  startCharacterLua(created->curCharacter);
}

// ---- the events

namespace CharacterEvents {

void hey(PlayState& song, const std::string& value1, const std::string& value2) {
  const std::string who = EventValue::lowerTrimmed(value1);
  const bool spectator = who == "1" || who == "gf" || who == "girlfriend";
  const bool player = who == "0" || who == "bf" || who == "boyfriend";
  double time = EventValue::number(value2);
  if (std::isnan(time) || time <= 0) time = 0.6;
  auto cheer = [time](Character* character, const char* animation) {
    character->playAnim(animation, true);
    character->specialAnim = true;
    character->heyTimer = time;
  };
  if (!player) {
    if (song.dad && charEventsIsSpectatorId(song.dad->curCharacter)) cheer(song.dad.get(), "cheer");
    else if (song.gf) cheer(song.gf.get(), "cheer");
  }
  if (!spectator && song.boyfriend) cheer(song.boyfriend.get(), "hey");
}

void playAnimation(PlayState& song, const std::string& value1, const std::string& value2) {
  Character* character = EventValue::character(song, EventValue::playerFirst(value2, true));
  if (!character) return;
  character->playAnim(value1, true);
  character->specialAnim = true;
}

void altIdleAnimation(PlayState& song, const std::string& value1, const std::string& value2) {
  Character* character = EventValue::character(song, EventValue::playerFirst(value1, false));
  if (!character) return;
  character->idleSuffix = value2;
  character->recalculateDanceIdle();
}

void changeCharacter(PlayState& song, const std::string& value1, const std::string& value2) {
  const std::string& id = value2;
  switch (EventValue::roleOrNumber(value1)) {
    case EventRole::player:
      if (!song.boyfriend) break;
      if (charEventsSwitch(song, song.boyfriend, song.boyfriendMap, id, 0) && song.normalHud && song.normalHud->iconP1)
        song.normalHud->iconP1->changeIcon(song.boyfriend->healthIcon);
      song.setOnLuas("boyfriendName", Dynamic(song.boyfriend->curCharacter));
      break;
    case EventRole::opponent: {
      if (!song.dad) break;
      const bool wasSpectator = charEventsIsSpectatorId(song.dad->curCharacter);
      if (charEventsSwitch(song, song.dad, song.dadMap, id, 1)) {
        if (song.gf) {
          if (charEventsIsSpectatorId(song.dad->curCharacter)) song.gf->set_visible(false);
          else if (wasSpectator) song.gf->set_visible(true);
        }
        if (song.normalHud && song.normalHud->iconP2) song.normalHud->iconP2->changeIcon(song.dad->healthIcon);
      }
      song.setOnLuas("dadName", Dynamic(song.dad->curCharacter));
      break;
    }
    case EventRole::spectator:
      if (!song.gf) break;
      charEventsSwitch(song, song.gf, song.gfMap, id, 2);
      song.setOnLuas("gfName", Dynamic(song.gf->curCharacter));
      break;
    case EventRole::none: break;
  }
  // Walked over a copy: a HUD's hook is free to change the list.
  const std::vector<Ref<HudBase>> huds = song.cur_huds;
  for (const Ref<HudBase>& hud : huds)
    if (hud) hud->reloadHealthBarColors();
}

void setGfSpeed(PlayState& song, const std::string& value1, const std::string&) {
  const int32_t speed = EventValue::integer(value1);
  song.gfSpeed = speed < 1 ? 1 : speed;
}

void setCharacterAlpha(PlayState& song, const std::string& value1, const std::string& value2) {
  if (Character* character = EventValue::character(song, EventValue::roleOrNumber(value1)))
    character->set_alpha(EventValue::numberOr(value2, 1));
}

void setCharacterScrollFactor(PlayState& song, const std::string& value1, const std::string& value2) {
  Character* character = EventValue::character(song, EventValue::roleOrNumber(value1));
  if (!character) return;
  const std::vector<std::string> parts = EventValue::list(value2);
  character->scrollFactor->set(EventValue::numberOr(EventValue::part(parts, 0), 1),
                               EventValue::numberOr(EventValue::part(parts, 1), 1));
}

void tweenCharacterAlpha(PlayState& song, const std::string& value1, const std::string& value2) {
  const EventRole role = EventValue::roleOrNumber(value1);
  const std::vector<std::string> parts = EventValue::list(value2);
  song.tweenAlpha(charEventsTag(role, "bfGroupTweenAlpha", "dadGroupTweenAlpha", "gfGroupTweenAlpha"),
                  EventValue::character(song, role), EventValue::numberOr(EventValue::part(parts, 0), 1),
                  EventValue::duration(EventValue::part(parts, 1), 0), "");
}

void tweenCharacterScale(PlayState& song, const std::string& value1, const std::string& value2) {
  const EventRole role = EventValue::roleOrPlayer(value1);
  Character* character = EventValue::character(song, role);
  if (!character) return;
  const std::vector<std::string> parts = EventValue::list(value2);
  song.tweenScale(charEventsTag(role, "bfScaleTween", "dadScaleTween", "gfScaleTween"), character,
                  EventValue::numberOr(EventValue::part(parts, 0), 1),
                  EventValue::numberOr(EventValue::part(parts, 1), 1),
                  EventValue::duration(EventValue::part(parts, 2), 1), "");
}

}  // namespace CharacterEvents
