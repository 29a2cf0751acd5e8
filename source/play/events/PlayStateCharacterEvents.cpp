// The chart events that act on the song's three characters (cheer, any
// animation, idle suffix, swapping a character mid-song, the spectator's
// dance rate, alpha, scroll factor and scale), and the creation of the
// characters that a swap switches to.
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

void PlayState::heyEvent(const std::string& value1, const std::string& value2) {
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
    if (dad && charEventsIsSpectatorId(dad->curCharacter)) cheer(dad.get(), "cheer");
    else if (gf) cheer(gf.get(), "cheer");
  }
  if (!spectator && boyfriend) cheer(boyfriend.get(), "hey");
}

void PlayState::playAnimationEvent(const std::string& value1, const std::string& value2) {
  Character* character = EventValue::character(*this, EventValue::playerFirst(value2, true));
  if (!character) return;
  character->playAnim(value1, true);
  character->specialAnim = true;
}

void PlayState::altIdleAnimationEvent(const std::string& value1, const std::string& value2) {
  Character* character = EventValue::character(*this, EventValue::playerFirst(value1, false));
  if (!character) return;
  character->idleSuffix = value2;
  character->recalculateDanceIdle();
}

void PlayState::changeCharacterEvent(const std::string& value1, const std::string& value2) {
  const std::string& id = value2;
  switch (EventValue::roleOrNumber(value1)) {
    case EventRole::player:
      if (!boyfriend) break;
      if (charEventsSwitch(*this, boyfriend, boyfriendMap, id, 0) && normalHud && normalHud->iconP1)
        normalHud->iconP1->changeIcon(boyfriend->healthIcon);
      setOnLuas("boyfriendName", Dynamic(boyfriend->curCharacter));
      break;
    case EventRole::opponent: {
      if (!dad) break;
      const bool wasSpectator = charEventsIsSpectatorId(dad->curCharacter);
      if (charEventsSwitch(*this, dad, dadMap, id, 1)) {
        if (gf) {
          if (charEventsIsSpectatorId(dad->curCharacter)) gf->set_visible(false);
          else if (wasSpectator) gf->set_visible(true);
        }
        if (normalHud && normalHud->iconP2) normalHud->iconP2->changeIcon(dad->healthIcon);
      }
      setOnLuas("dadName", Dynamic(dad->curCharacter));
      break;
    }
    case EventRole::spectator:
      if (!gf) break;
      charEventsSwitch(*this, gf, gfMap, id, 2);
      setOnLuas("gfName", Dynamic(gf->curCharacter));
      break;
    case EventRole::none: break;
  }
  // Walked over a copy: a HUD's hook is free to change the list.
  const std::vector<Ref<HudBase>> huds = cur_huds;
  for (const Ref<HudBase>& hud : huds)
    if (hud) hud->reloadHealthBarColors();
}

void PlayState::setGfSpeedEvent(const std::string& value1, const std::string&) {
  const int32_t speed = EventValue::integer(value1);
  gfSpeed = speed < 1 ? 1 : speed;
}

void PlayState::setCharacterAlphaEvent(const std::string& value1, const std::string& value2) {
  if (Character* character = EventValue::character(*this, EventValue::roleOrNumber(value1)))
    character->set_alpha(EventValue::numberOr(value2, 1));
}

void PlayState::setCharacterScrollFactorEvent(const std::string& value1, const std::string& value2) {
  Character* character = EventValue::character(*this, EventValue::roleOrNumber(value1));
  if (!character) return;
  const std::vector<std::string> parts = EventValue::list(value2);
  character->scrollFactor->set(EventValue::numberOr(EventValue::part(parts, 0), 1),
                               EventValue::numberOr(EventValue::part(parts, 1), 1));
}

void PlayState::tweenCharacterAlphaEvent(const std::string& value1, const std::string& value2) {
  const EventRole role = EventValue::roleOrNumber(value1);
  const std::vector<std::string> parts = EventValue::list(value2);
  tweenAlpha(charEventsTag(role, "bfGroupTweenAlpha", "dadGroupTweenAlpha", "gfGroupTweenAlpha"),
             EventValue::character(*this, role), EventValue::numberOr(EventValue::part(parts, 0), 1),
             EventValue::duration(EventValue::part(parts, 1), 0), "");
}

void PlayState::tweenCharacterScaleEvent(const std::string& value1, const std::string& value2) {
  const EventRole role = EventValue::roleOrPlayer(value1);
  Character* character = EventValue::character(*this, role);
  if (!character) return;
  const std::vector<std::string> parts = EventValue::list(value2);
  tweenScale(charEventsTag(role, "bfScaleTween", "dadScaleTween", "gfScaleTween"), character,
             EventValue::numberOr(EventValue::part(parts, 0), 1), EventValue::numberOr(EventValue::part(parts, 1), 1),
             EventValue::duration(EventValue::part(parts, 2), 1), "");
}
