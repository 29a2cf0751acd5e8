/*
 * Reads the song screen's class-level values by name, and falls back to a default when the class
 * is not found or a value has the wrong type. It also files tweens under tags in the song.
 */
#include "source/huds/HudSong.h"

#include "engine/tweens/FlxTween.h"
#include "runtime/Reflect.h"
#include "source/PlayState.h"

// The class-level values are read through the song screen's by-name table,
// so the HUDs depend on nothing of the screen's own code but its header.
namespace {

const Class* songClass() {
  // Looked up on the first call only, and the result is kept even if null, so the class must be
  // registered by then.
  static const Class* cls = Class::byName("PlayState");
  return cls;
}

Dynamic classLevel(std::string_view name) {
  const Class* cls = songClass();
  return cls ? Reflect::field(Dynamic(cls), name) : Dynamic();
}

}  // namespace

namespace hudsong {

PlayState* running() {
  Object* o = classLevel("instance").object();
  // The type check has to come before the static cast, which checks nothing itself.
  if (!o || !songClass() || !o->getClass()->isA(*songClass())) return nullptr;
  return static_cast<PlayState*>(o);
}

double strumX() {
  Dynamic x = classLevel("STRUM_X");
  return x.isNumber() ? x.asNumber() : 42;
}

std::string stage() {
  Dynamic s = classLevel("curStage");
  return s.isString() ? s.asString() : std::string();
}

std::string songName() {
  Dynamic name = Reflect::getPath(classLevel("SONG"), "song");
  return name.isString() ? name.asString() : std::string();
}

std::function<void(FlxTween*)> tagRemover(PlayState& song, const std::string& tag) {
  Weak<PlayState> owner(&song);
  return [owner, tag](FlxTween* done) {
    PlayState* s = owner.get();
    if (!s) return;
    auto it = s->modchartTweens.find(tag);
    // Comparing tweens keeps an old tween's end from erasing a newer one under the same tag.
    if (it != s->modchartTweens.end() && it->second.get() == done) s->modchartTweens.erase(it);
  };
}

void keepTagged(PlayState& song, const std::string& tag, const Ref<FlxTween>& tween) {
  auto it = song.modchartTweens.find(tag);
  // Storing the same tween again must not cancel it.
  if (it != song.modchartTweens.end() && it->second && it->second != tween) it->second->cancel();
  song.modchartTweens[tag] = tween;
}

}  // namespace hudsong
