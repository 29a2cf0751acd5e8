#pragma once
// A set of sounds that share a volume factor and pause and resume together.
//
// Membership is held on both sides and always agrees: a sound is listed in
// `sounds` exactly once when its `group` is this group, and in no other
// group. The group's `add` and `remove` and the sound's `set_group` call
// each other; each stops when there is nothing to change, so any entry
// point ends with the same result.
//
// The group holds its sounds strongly and a sound's link back to its group
// is weak, so a group that is dropped leaves its sounds without a group.

#include <vector>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxSound;

class FlxSoundGroup : public Object {
  BT_CLASS(FlxSoundGroup, Object)

 public:
  explicit FlxSoundGroup(double volume = 1.0);
  ~FlxSoundGroup() override;

  // The members, in the order they joined.
  std::vector<Ref<FlxSound>> sounds;

  // False (and nothing changes) for a member or null; otherwise joins it,
  // taking it out of its previous group.
  bool add(FlxSound* sound);
  // False for a non-member; otherwise the sound leaves, without a group.
  bool remove(FlxSound* sound);
  void pause();
  void resume();
  // Stored as given (not clamped); every member applies it at once.
  double set_volume(double value);
  double get_volume() const { return volume_; }

 private:
  // Written by set_volume, which also applies it to every member (by name
  // too, a plain write included).
  double volume_ = 1.0;

  bool contains(const FlxSound* sound) const;
  // Runs `f` on a copy of the member list, so `f` may change membership.
  template <class F>
  void forEachMember(F&& f);
};
