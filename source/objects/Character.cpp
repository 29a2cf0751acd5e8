/*
 * Turns a character file into a working sprite and then runs its poses frame by frame.
 * Construction finds a usable record, applies its atlas, scale, offsets and animations, and only
 * then works out the dance style and strikes the first pose. After that `playAnim` is the common
 * way into a pose: `dance` and `update` both go through it, so the draw offset always changes
 * together with the animation. `update` ends timed and special poses, releases held sing poses and
 * starts "-loop" companions. The reflection block at the end checks what scripts assign before it
 * reaches the fields.
 */
#include "source/objects/Character.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/tweens/FlxTween.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/animateatlas/AtlasFrameMaker.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"

std::string Character::DEFAULT_CHARACTER = "bf";

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The file a character is built from: its own, else the default
// character's, else nothing usable (the caller keeps the built-in defaults).
std::optional<CharacterFileRecord> recordFor(const std::string& id) {
  Loaded<CharacterFileRecord> own = CharacterFile::load(id);
  if (own) return std::move(*own);
  if (own.failure().fault == ContentFault::Missing)
    BT_TRACE("Character \"" + id + "\": no character file; using the file of \"" + Character::DEFAULT_CHARACTER + "\"");
  else
    BT_TRACE("Character \"" + id + "\": using the file of \"" + Character::DEFAULT_CHARACTER + "\" instead");
  // When the default character itself was asked for, its file has just failed to load, so it is
  // not tried a second time.
  if (id != Character::DEFAULT_CHARACTER) {
    Loaded<CharacterFileRecord> fallback = CharacterFile::load(Character::DEFAULT_CHARACTER);
    if (fallback) return std::move(*fallback);
  }
  BT_TRACE("Character \"" + id + "\": the default character's file is not usable either; the character has no atlas");
  return std::nullopt;
}

std::array<double, 2> pairFromDynamic(const Dynamic& v, const char* field) {
  // The list test and the length come first, so the elements are read only when both exist.
  // Throwing here means the setters that use this leave their field unchanged.
  if (!v.isArray() || v.length() != 2 || !v.at(0).isNumber() || !v.at(1).isNumber() ||
      !std::isfinite(v.at(0).asNumber()) || !std::isfinite(v.at(1).asNumber()))
    throw Error(std::string("Character.") + field + ": expected a list of two finite numbers [x, y]");
  return {v.at(0).asNumber(), v.at(1).asNumber()};
}

Dynamic pairToDynamic(const std::array<double, 2>& p) { return Dynamic::array({Dynamic(p[0]), Dynamic(p[1])}); }

}  // namespace

Character::Character(double x, double y, const std::string& character, bool isPlayer_) : FlxSprite(x, y) {
  animationNotes = Dynamic::array();
  curCharacter = character;
  isPlayer = isPlayer_;
  set_antialiasing(ClientPrefs::globalAntialiasing);

  // The file has to be applied before the steps below, which read the flip, the offsets and the
  // animations it registers.
  if (std::optional<CharacterFileRecord> file = recordFor(character)) {
    applyFile(*file);
  } else {
    quickAnimAdd("idle", kFallbackIdlePrefix);
  }

  // Taken before the player is mirrored, so it holds the file's own flip, not the one on screen.
  originalFlipX = get_flipX();
  // Judged by the offset table, not by the animation list: a miss animation counts here only if
  // its entry gave an offset.
  hasMissAnimations = false;
  for (const char* miss : {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"})
    if (animOffsets.count(miss)) hasMissAnimations = true;
  // `settingCharacterUp` is still true on this first call, so the beat rate is set outright. It
  // must precede `dance`, which relies on `danceIdle`.
  recalculateDanceIdle();
  dance();
  // The player faces the other way from the file: a record with its flip on ends up unflipped, and
  // one with its flip off ends up flipped.
  if (isPlayer) set_flipX(!get_flipX());
}

Character::~Character() = default;

void Character::initClass() { DEFAULT_CHARACTER = "bf"; }
void Character::shutdownClass() { DEFAULT_CHARACTER = "bf"; }

void Character::loadAtlas(const std::string& image) {
  // When no frames can be read, the sprite keeps what it had.
  if (Ref<FlxFramesCollection> frames = framesFor(image)) set_frames(frames);
}

Ref<FlxFramesCollection> Character::framesFor(const std::string& image) {
  Ref<FlxFramesCollection> frames;
  switch (CharacterFile::atlasKind(image)) {
    case CharacterAtlasKind::Texture:
      frames = AtlasFrameMaker::construct(image);
      // A refused atlas has said why; the Sparrow sheet of the same key
      // stands in when the mod ships one.
      if (!frames) frames = Paths::getSparrowAtlas(image);
      break;
    case CharacterAtlasKind::Packer:
      frames = Paths::getPackerAtlas(image);
      break;
    case CharacterAtlasKind::Sparrow:
      frames = Paths::getSparrowAtlas(image);
      break;
  }
  return frames;
}

void Character::applyFile(const CharacterFileRecord& file) {
  imageFile = file.image;
  // The atlas is loaded before the scale is applied, because the scaling starts from the width of
  // the loaded frames.
  if (!file.image.empty()) loadAtlas(file.image);

  if (!file.scale || *file.scale != 1) {
    jsonScale = file.scale.value_or(0);
    // The target width is in pixels: 400 wide at scale 1.5 gives 600. The cap keeps a huge product
    // within what a 32-bit integer can hold.
    setGraphicSize(static_cast<int32_t>(std::min(get_width() * jsonScale, 1e9)));
    updateHitbox();
  }
  // Read after the hitbox update, which moves the draw offset when the sprite is scaled.
  originalYOffset = offset->get_y();
  // Values the file leaves out keep the defaults set in the class, here and for the optional ones
  // below.
  if (file.position) positionArray = *file.position;
  if (file.camera_position) cameraPosition = *file.camera_position;
  if (file.healthicon) healthIcon = *file.healthicon;
  singDuration = file.sing_duration;
  set_flipX(file.flip_x);
  if (file.no_antialiasing) {
    set_antialiasing(false);
    noAntialiasing = true;
  }
  if (file.healthbar_colors) healthColorArray = *file.healthbar_colors;
  // Smoothing needs both the file's consent and the user's setting; either one can turn it off.
  set_antialiasing(!noAntialiasing && ClientPrefs::globalAntialiasing);

  animationsArray = file.animations;
  if (animationsArray.empty()) {
    quickAnimAdd("idle", kFallbackIdlePrefix);
    return;
  }
  for (const CharacterAnimationEntry& entry : animationsArray) {
    // With indices, only the listed frames of the prefix are used, in that order; without them,
    // all frames of the prefix form the animation.
    if (!entry.indices.empty()) {
      animation->addByIndices(entry.anim, entry.name, entry.indices, "", entry.fps, entry.loop);
    } else {
      animation->addByPrefix(entry.anim, entry.name, entry.fps, entry.loop);
    }
    // An entry without offsets gets no row in the table, and `playAnim` then draws it at offset 0,
    // 0.
    if (entry.offsets) addOffset(entry.anim, (*entry.offsets)[0], (*entry.offsets)[1]);
  }
}

void Character::destroy() {
  colorTween = nullptr;
  FlxSprite::destroy();
}

const std::string& Character::currentAnimName() const {
  // The function returns a reference, so the "no animation" answer needs an object that outlives
  // the call. For a real animation the reference points into that animation: read the name again
  // after changing pose.
  static const std::string none;
  const FlxAnimation* current = animation ? animation->get_curAnim() : nullptr;
  return current && current->name ? *current->name : none;
}

// Because this is also true with nothing showing, `update` first checks that there is a current
// animation.
bool Character::currentAnimFinished() const { return !animation || animation->get_finished(); }

void Character::addOffset(const std::string& name, double x, double y) { animOffsets[name] = {x, y}; }

void Character::playAnim(const std::string& name, bool force, bool reversed, int32_t frame) {
  // Any pose played here ends the special state, so a caller that wants a special pose must set
  // `specialAnim` after this call, not before.
  specialAnim = false;
  if (!animation) return;  // destroyed
  animation->play(name, force, reversed, frame);
  auto it = animOffsets.find(name);
  if (it != animOffsets.end()) {
    offset->set(it->second[0], it->second[1]);
  } else {
    // Without this reset a pose that has no offset of its own would be drawn with the previous
    // pose's offset.
    offset->set(0, 0);
  }
  // For ids starting with "gf", sing poses steer the next dance step. After "singLEFT" `danced` is
  // true, so the next `dance` flips it to false and plays "danceLeft"; after "singRIGHT" it plays
  // "danceRight". Up and down just swap the side.
  if (startsWith(curCharacter, "gf")) {
    if (name == "singLEFT") {
      danced = true;
    } else if (name == "singRIGHT") {
      danced = false;
    }
    if (name == "singUP" || name == "singDOWN") danced = !danced;
  }
  originalYOffset = offset->get_y();
}

void Character::dance() {
  // A special pose is not interrupted by the beat. Code that wants to end one clears `specialAnim`
  // first, as `update` does.
  if (debugMode || specialAnim || !animation) return;
  if (danceIdle) {
    // The flag flips before the pose is chosen, so a new character, with `danced` false, starts on
    // "danceRight". The pair is not looked up here: after a change of `idleSuffix`, call
    // `recalculateDanceIdle` so that `danceIdle` fits the new names.
    danced = !danced;
    playAnim((danced ? "danceRight" : "danceLeft") + idleSuffix);
  } else if (animation->exists("idle" + idleSuffix)) {
    playAnim("idle" + idleSuffix);
  }
}

void Character::quickAnimAdd(const std::string& name, const std::string& prefix) {
  if (animation) animation->addByPrefix(name, prefix, 24, false);
}

void Character::recalculateDanceIdle() {
  if (!animation) return;
  const bool lastDanceIdle = danceIdle;
  // Both halves must exist under the current suffix; with only one of them the character uses its
  // idle.
  danceIdle = animation->exists("danceLeft" + idleSuffix) && animation->exists("danceRight" + idleSuffix);
  if (settingCharacterUp) {
    danceEveryNumBeats = danceIdle ? 1 : 2;
  } else if (lastDanceIdle != danceIdle) {
    // Halves round up; the rate stays a whole number of beats within Int.
    const double calc = danceEveryNumBeats * (danceIdle ? 0.5 : 2.0);
    const double rounded = std::floor(calc + 0.5);
    danceEveryNumBeats = static_cast<int32_t>(std::clamp(rounded, 1.0, double(std::numeric_limits<int32_t>::max())));
  }
  settingCharacterUp = false;
}

void Character::update(double elapsed) {
  if (!debugMode && animation && animation->get_curAnim()) {
    // While this timer runs, it alone decides when the special pose ends; the branch below, which
    // waits for the animation to finish, is skipped.
    if (heyTimer > 0) {
      heyTimer -= elapsed;
      if (heyTimer <= 0) {
        const std::string& name = currentAnimName();
        // "cheer" ends whether or not it was marked special, while "hey" ends only when it was. If
        // another pose has taken over by now, it is left alone and only the timer is cleared.
        if ((specialAnim && name == "hey") || name == "cheer") {
          specialAnim = false;
          dance();
        }
        heyTimer = 0;
      }
    } else if (specialAnim && currentAnimFinished()) {
      specialAnim = false;
      dance();
    }

    // The player is left out: `Boyfriend` counts its own hold time.
    if (!isPlayer) {
      if (startsWith(currentAnimName(), "sing")) holdTimer += elapsed;
      // The factor 0.001 turns the step length from milliseconds into seconds to match
      // `holdTimer`. With steps of 100 ms and a `singDuration` of 4, the character dances again
      // after 0.4 seconds.
      if (holdTimer >= Conductor::stepCrochet * 0.001 * singDuration) {
        dance();
        holdTimer = 0;
      }
    }

    // The current pose is looked up again, since the steps above may have replaced it.
    if (animation->get_curAnim() && currentAnimFinished()) {
      // A finished "singLEFT" continues as "singLEFT-loop" when that animation exists; otherwise
      // it stays on its last frame.
      loopName_.assign(currentAnimName()).append("-loop");
      if (animation->exists(loopName_)) {
        // `playAnim` takes its name by reference, so it gets a copy that stays intact even if the
        // shared buffer is rewritten meanwhile.
        const std::string loop = loopName_;
        playAnim(loop);
      }
    }
  }
  FlxSprite::update(elapsed);
}

BT_REFLECT(Character, "Character") {
  c.scriptable();
  c.ctor<double, double, std::string, bool>(defaults(std::string("bf"), false));
  c.property(
      "animOffsets",
      +[](Character& self) {
        // The record is built anew on each read, so a script that edits it must assign it back for
        // the change to count.
        Dynamic r = Dynamic::record();
        for (const auto& [name, xy] : self.animOffsets) r.set(name, pairToDynamic(xy));
        return r;
      },
      +[](Character& self, const Dynamic& v) {
        if (!v.isRecord()) throw Error("Character.animOffsets: expected a record of name -> [x, y]");
        // The new table is filled completely before it replaces the old one: one bad entry throws
        // and leaves all existing offsets in place.
        std::map<std::string, std::array<double, 2>, std::less<>> offsets;
        for (const std::string& key : v.keys()) offsets[key] = pairFromDynamic(v.get(key), "animOffsets");
        self.animOffsets = std::move(offsets);
      });
  c.field("debugMode", &Character::debugMode);
  c.field("isPlayer", &Character::isPlayer);
  c.field("curCharacter", &Character::curCharacter);
  c.field("colorTween", &Character::colorTween);
  c.field("holdTimer", &Character::holdTimer);
  c.field("heyTimer", &Character::heyTimer);
  c.field("specialAnim", &Character::specialAnim);
  c.field("animationNotes", &Character::animationNotes);
  c.field("stunned", &Character::stunned);
  c.property("singDuration", &Character::singDuration, +[](Character& self, const Dynamic& v) {
    if (!v.isNumber() || !std::isfinite(v.asNumber()) || v.asNumber() < 0)
      throw Error("Character.singDuration: expected a finite number of steps, 0 or more");
    self.singDuration = v.asNumber();
  });
  c.field("idleSuffix", &Character::idleSuffix);
  c.field("danceIdle", &Character::danceIdle);
  c.field("originalYOffset", &Character::originalYOffset);
  c.field("healthIcon", &Character::healthIcon);
  c.property(
      "animationsArray",
      +[](Character& self) {
        std::vector<Dynamic> list;
        for (const CharacterAnimationEntry& e : self.animationsArray) list.push_back(e.toDynamic());
        return Dynamic::array(std::move(list));
      },
      +[](Character& self, const Dynamic& v) {
        if (!v.isArray()) throw Error("Character.animationsArray: expected a list of animation records");
        std::vector<CharacterAnimationEntry> entries;
        for (int32_t i = 0; i < v.length(); ++i) {
          Loaded<CharacterAnimationEntry> e = CharacterFile::entryFromDynamic(v.at(i));
          if (!e) throw Error("Character.animationsArray: " + e.failure().message);
          entries.push_back(std::move(*e));
        }
        // This replaces only the stored list; the animations already registered on the sprite do
        // not change with it.
        self.animationsArray = std::move(entries);
      });
  c.property(
      "positionArray", +[](Character& self) { return pairToDynamic(self.positionArray); },
      +[](Character& self, const Dynamic& v) { self.positionArray = pairFromDynamic(v, "positionArray"); });
  c.property(
      "cameraPosition", +[](Character& self) { return pairToDynamic(self.cameraPosition); },
      +[](Character& self, const Dynamic& v) { self.cameraPosition = pairFromDynamic(v, "cameraPosition"); });
  c.field("hasMissAnimations", &Character::hasMissAnimations);
  c.field("imageFile", &Character::imageFile);
  c.field("jsonScale", &Character::jsonScale);
  c.field("noAntialiasing", &Character::noAntialiasing);
  c.field("originalFlipX", &Character::originalFlipX);
  c.property(
      "healthColorArray",
      +[](Character& self) {
        const auto& rgb = self.healthColorArray;
        return Dynamic::array({Dynamic(rgb[0]), Dynamic(rgb[1]), Dynamic(rgb[2])});
      },
      +[](Character& self, const Dynamic& v) {
        std::array<int32_t, 3> rgb{};
        bool ok = v.isArray() && v.length() == 3;
        // Stops at the first element that is not a whole number from 0 to 255, and the field is
        // written only when all three pass.
        for (int32_t i = 0; ok && i < 3; ++i) {
          const Dynamic& e = v.at(i);
          ok = e.isNumber() && e.asNumber() >= 0 && e.asNumber() <= 255 && e.asNumber() == std::floor(e.asNumber());
          if (ok) rgb[static_cast<size_t>(i)] = static_cast<int32_t>(e.asNumber());
        }
        if (!ok) throw Error("Character.healthColorArray: expected three whole numbers 0..255 [red, green, blue]");
        self.healthColorArray = rgb;
      });
  c.field("danced", &Character::danced);
  // The song screen divides the beat by this rate: it stays 1 or more.
  c.property("danceEveryNumBeats", &Character::danceEveryNumBeats, +[](Character& self, const Dynamic& v) {
    // Written as a negated comparison so that NaN is refused too, since every comparison with NaN
    // is false.
    if (!v.isNumber() || !(v.asNumber() >= 1) || v.asNumber() > std::numeric_limits<int32_t>::max())
      throw Error("Character.danceEveryNumBeats: expected a whole number of beats, 1 or more");
    self.danceEveryNumBeats = static_cast<int32_t>(v.asNumber());
  });
  c.field("settingCharacterUp", &Character::settingCharacterUp);
  c.staticField("DEFAULT_CHARACTER", &Character::DEFAULT_CHARACTER);
  c.method("addOffset", &Character::addOffset, defaults(0.0, 0.0));
  c.method("playAnim", &Character::playAnim, defaults(false, false, 0));
  c.method("dance", &Character::dance);
  c.method("quickAnimAdd", &Character::quickAnimAdd);
  c.method("recalculateDanceIdle", &Character::recalculateDanceIdle);
}
