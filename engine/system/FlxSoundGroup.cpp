/*
 * Keeps a list of sounds and hands a pause, a resume or a volume change on to each of them. A
 * sound's own `set_group` may call back into `add` and `remove`, so both test membership before
 * they act.
 */
#include "engine/system/FlxSoundGroup.h"

#include <algorithm>

#include "engine/system/FlxSound.h"
#include "runtime/Reflect.h"

BT_REFLECT(FlxSoundGroup, "engine.system.FlxSoundGroup") {
  c.scriptable();
  c.ctor<double>(defaults(1.0));
  c.field("sounds", &FlxSoundGroup::sounds);
  c.property("volume", &FlxSoundGroup::get_volume, &FlxSoundGroup::set_volume);
  c.method("add", [](FlxSoundGroup& g, Args a) -> Dynamic {
    // With no argument `s` stays null, and `add` answers false.
    Ref<FlxSound> s;
    if (!a.empty()) fromDynamic(a[0], s);
    return Dynamic(g.add(s.get()));
  });
  c.method("remove", [](FlxSoundGroup& g, Args a) -> Dynamic {
    Ref<FlxSound> s;
    if (!a.empty()) fromDynamic(a[0], s);
    return Dynamic(g.remove(s.get()));
  });
  c.method("pause", &FlxSoundGroup::pause);
  c.method("resume", &FlxSoundGroup::resume);
}

FlxSoundGroup::FlxSoundGroup(double v) { set_volume(v); }

FlxSoundGroup::~FlxSoundGroup() = default;

bool FlxSoundGroup::contains(const FlxSound* sound) const {
  return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

template <class F>
void FlxSoundGroup::forEachMember(F&& f) {
  // The copy holds a reference to each sound too, so one that `f` removes stays alive until the
  // walk ends.
  const std::vector<Ref<FlxSound>> walk = sounds;
  for (const Ref<FlxSound>& s : walk) f(*s);
}

bool FlxSoundGroup::add(FlxSound* sound) {
  if (!sound || contains(sound)) return false;
  // Listed before the setter runs, so a nested `add` from `set_group` finds the sound and returns
  // false instead of recursing.
  sounds.emplace_back(sound);
  sound->set_group(this);
  return true;
}

bool FlxSoundGroup::remove(FlxSound* sound) {
  if (!sound || !contains(sound)) return false;
  // The list may hold the last reference; without this one the sound could be deleted inside its
  // own setter.
  Ref<FlxSound> keep(sound);
  sound->set_group(nullptr);
  // The setter may already have taken it out; make sure it is gone.
  sounds.erase(std::remove(sounds.begin(), sounds.end(), sound), sounds.end());
  return true;
}

void FlxSoundGroup::pause() {
  forEachMember([](FlxSound& s) { s.pause(); });
}

void FlxSoundGroup::resume() {
  forEachMember([](FlxSound& s) { s.resume(); });
}

double FlxSoundGroup::set_volume(double value) {
  // Stored before the walk, so a sound that reads the group's volume while it updates gets the new
  // value.
  volume_ = value;
  forEachMember([](FlxSound& s) { s.updateTransform(); });
  return value;
}
