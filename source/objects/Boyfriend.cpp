#include "source/objects/Boyfriend.h"

#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "runtime/Reflect.h"

namespace {

bool nameStartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool nameEndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Where the idle picks up after a miss pose: its eleventh frame, so the
// character eases back mid-bob. An idle too short to have one starts over
// instead of being started past its end (which would show its last frame as
// if it had already played).
constexpr int32_t kIdleAfterMissFrame = 10;

}  // namespace

Boyfriend::Boyfriend(double x, double y, const std::optional<std::string>& character)
    : Character(x, y, character.value_or(Character::DEFAULT_CHARACTER), true) {}

Boyfriend::~Boyfriend() = default;

void Boyfriend::update(double elapsed) {
  if (!debugMode && animation && animation->get_curAnim()) {
    const std::string& name = currentAnimName();
    if (nameStartsWith(name, "sing")) {
      holdTimer += elapsed;
    } else {
      holdTimer = 0;
    }

    if (nameEndsWith(name, "miss") && currentAnimFinished()) {
      if (Ref<FlxAnimation> idle = animation->getByName("idle")) {
        playAnim("idle", true, false, idle->get_numFrames() > kIdleAfterMissFrame ? kIdleAfterMissFrame : 0);
      } else {
        // A left/right dancer has no "idle": it returns to its dance instead
        // of replaying a missing name (and losing its offset) every frame.
        dance();
      }
    }

    // Read afresh: the return from a miss may have changed the pose.
    if (currentAnimName() == "firstDeath" && currentAnimFinished() && startedDeath) playAnim("deathLoop");
  }
  Character::update(elapsed);
}

BT_REFLECT(Boyfriend, "Boyfriend") {
  c.scriptable();
  c.ctor<double, double, std::optional<std::string>>(defaults(std::optional<std::string>()));
  c.field("startedDeath", &Boyfriend::startedDeath);
}
