/*
 * Owns the player holders as static state and keeps their control sets bound. init fills in the
 * missing players and hands gamepads 0 and 1 to them, while reset and initClass drop them again.
 * initClass also installs a hook in ClientPrefs, through which re-applied key bindings reach
 * player 1's controls. Screens read their input through player1Controls, which falls back on a
 * shared idle set.
 */
#include "source/input/PlayerSettings.h"

#include <algorithm>
#include <string>

#include "engine/FlxG.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"

Ref<PlayerSettings> PlayerSettings::player1;
Ref<PlayerSettings> PlayerSettings::player2;
int32_t PlayerSettings::numPlayers = 0;
int32_t PlayerSettings::numAvatars = 0;
Ref<FlxSignal1<PlayerSettings*>> PlayerSettings::onAvatarAdd;
Ref<FlxSignal1<PlayerSettings*>> PlayerSettings::onAvatarRemove;

namespace {

// Answers for screens that run before the players exist.
Ref<Controls> g_idleControls;

// Binds gamepad `id`'s default buttons to the player unless its set is
// bound to that gamepad already.
void hookUpGamepad(PlayerSettings& player, int32_t id) {
  if (!FlxG::gamepads->getByID(id)) {
    // The manager counts a pad whose slot is empty (the first of two was
    // pulled out): nothing can be bound under this id now.
    BT_TRACE("Unexpected null gamepad. id:" + std::to_string(id));
    return;
  }
  // The control set's own list is the record of what is bound, which is what makes repeated calls
  // of init harmless.
  const std::vector<int32_t>& bound = player.controls->gamepadsAdded;
  if (std::find(bound.begin(), bound.end(), id) != bound.end()) return;
  player.controls->addDefaultGamepad(id);
}

}  // namespace

PlayerSettings::PlayerSettings(int32_t id, KeyboardScheme scheme)
    : id(id), controls(make<Controls>("player" + std::to_string(id), scheme)) {}

void PlayerSettings::setKeyboardScheme(KeyboardScheme scheme) {
  if (controls) controls->setKeyboardScheme(scheme);
}

void PlayerSettings::init() {
  if (!player1) {
    player1 = make<PlayerSettings>(0, KeyboardScheme::solo());
    ++numPlayers;
  }
  // Without a gamepad manager the count is 0: player 1 still exists and no pad is bound.
  const int32_t active = FlxG::gamepads ? FlxG::gamepads->get_numActiveGamepads() : 0;
  if (active >= 1) hookUpGamepad(*player1, 0);
  if (active >= 2) {
    if (!player2) {
      // The second player starts on the none scheme, since player 1 already has the solo keyboard
      // scheme.
      player2 = make<PlayerSettings>(1, KeyboardScheme::none());
      ++numPlayers;
    }
    hookUpGamepad(*player2, 1);
  }
}

void PlayerSettings::reset() {
  player1 = nullptr;
  player2 = nullptr;
  numPlayers = 0;
}

Controls& PlayerSettings::player1Controls() {
  if (player1 && player1->controls) return *player1->controls;
  // Made at the first request and kept until initClass. A caller that holds on to this reference
  // past init still has the idle set, so ask again instead.
  if (!g_idleControls) g_idleControls = make<Controls>("player0");
  return *g_idleControls;
}

void PlayerSettings::initClass() {
  player1 = nullptr;
  player2 = nullptr;
  numPlayers = 0;
  numAvatars = 0;
  onAvatarAdd = make<FlxSignal1<PlayerSettings*>>();
  onAvatarRemove = make<FlxSignal1<PlayerSettings*>>();
  g_idleControls = nullptr;
  // The hook looks player1 up when it runs, not when it is installed, so it stays right after a
  // reset followed by init.
  ClientPrefs::applyBindingsHook = [] {
    if (player1 && player1->controls) player1->controls->setKeyboardScheme(KeyboardScheme::solo(), true);
  };
}

void PlayerSettings::shutdownClass() {
  // initClass makes new signals and installs the hook again, so those have to be cleared after
  // this call, not before it.
  initClass();
  onAvatarAdd = nullptr;
  onAvatarRemove = nullptr;
  ClientPrefs::applyBindingsHook = nullptr;
}

BT_REFLECT(PlayerSettings, "PlayerSettings") {
  c.factory([](Args a) {
    KeyboardScheme scheme;
    // A missing or null scheme is accepted and leaves the default-constructed one; a value of
    // another kind is an error.
    if (a.size() > 1 && !a[1].isNull() && !KeyboardScheme::fromDynamic(a[1], scheme))
      throw Error("PlayerSettings: argument 2 must be a KeyboardScheme");
    return make<PlayerSettings>(argOr<int32_t>(a, 0, 0), scheme);
  });
  c.field("id", &PlayerSettings::id);
  c.field("controls", &PlayerSettings::controls);
  c.method("setKeyboardScheme", [](PlayerSettings& self, Args a) {
    KeyboardScheme scheme;
    if (a.empty() || !KeyboardScheme::fromDynamic(a[0], scheme))
      throw Error("PlayerSettings.setKeyboardScheme: argument 1 must be a KeyboardScheme");
    self.setKeyboardScheme(scheme);
  });
  c.staticMethod("init", &PlayerSettings::init);
  c.staticMethod("reset", &PlayerSettings::reset);
  c.staticField("player1", &PlayerSettings::player1);
  c.staticField("player2", &PlayerSettings::player2);
  c.staticField("numPlayers", &PlayerSettings::numPlayers);
  c.staticField("numAvatars", &PlayerSettings::numAvatars);
  c.staticField("onAvatarAdd", &PlayerSettings::onAvatarAdd);
  c.staticField("onAvatarRemove", &PlayerSettings::onAvatarRemove);
}
