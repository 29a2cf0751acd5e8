/*
 * Loads a menu character by name and turns its JSON description into a sprite look.
 * changeCharacter drives it: it resets the sprite, locates and parses the file, falls back to the
 * default character's assets file on failure, and hands the result to apply. Faults travel as
 * Loaded failures up to changeCharacter, which keeps the first message in `problem` and hides the
 * sprite when nothing can be shown.
 */
#include "source/objects/MenuCharacter.h"

#include <utility>

#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"

namespace {

constexpr const char* kMenuCharacterFolder = "images/menucharacters/";

MenuCharacterInfo menuchar_read(const Dynamic& root) {
  if (!root.isRecord()) content::refuse("(top)", "expected a menu-character object");
  MenuCharacterInfo info;
  // Tested ahead of the typed reads, so an absent or null key is reported as required rather than
  // as a value of the wrong type.
  for (const char* key : {"image", "position", "idle_anim"})
    if (root.get(key).isNull()) content::refuse(key, "this key is required");
  info.image = content::text(root.get("image"), "image");
  // A file without a scale shows the character at its own size, not at none.
  info.scale = content::optNumber(root.get("scale"), "scale", 0, MenuCharacter::kMaxScale).value_or(1);
  std::tie(info.positionX, info.positionY) = content::pair(root.get("position"), "position");
  info.idle_anim = content::text(root.get("idle_anim"), "idle_anim");
  info.confirm_anim = content::optText(root.get("confirm_anim"), "confirm_anim");
  info.flipX = content::optFlag(root.get("flipX"), "flipX").value_or(false);
  return info;
}

// The file of `name`: the mods copy, else the assets copy; none (Missing or
// RefusedName) when there is neither or the name may not become a path.
Loaded<std::string> menuchar_locate(const std::string& name) {
  const std::string relative = kMenuCharacterFolder + name + ".json";
  const std::string assetPath = "assets/" + relative;
  // The name is checked before any path built from it is looked up on disk, the mods path
  // included.
  if (!Paths::confine(assetPath))
    return content::failure(ContentFault::RefusedName, assetPath, "the menu character's name may not become a path");
  const std::string modsPath = Paths::modFolders(relative);
  if (Paths::existsOnDisk(modsPath)) return modsPath;
  if (Paths::existsOnDisk(assetPath)) return assetPath;
  return content::failure(ContentFault::Missing, assetPath, "no such menu-character file");
}

Loaded<MenuCharacterInfo> menuchar_load(const std::string& path) {
  Loaded<ContentText> text = content::readGameFile(path);
  if (!text) return text.failure();
  return MenuCharacter::parse(text->text, text->file);
}

}  // namespace

MenuCharacter::MenuCharacter(double x, const std::optional<std::string>& name) : FlxSprite(x, 0) {
  changeCharacter(name);
}

Loaded<MenuCharacterInfo> MenuCharacter::parse(std::string_view text, const std::string& file) {
  return content::parseWith<MenuCharacterInfo>(text, file, &menuchar_read);
}

void MenuCharacter::changeCharacter(const std::optional<std::string>& asked) {
  const std::string name = asked.value_or(DEFAULT_CHARACTER);
  // `character` holds nothing before the first call, so that call always goes through, even for an
  // empty name.
  if (character && *character == name) return;
  // Stored before loading, so a name that fails is not tried again until another one has been
  // asked for.
  character = name;
  problem.clear();
  set_antialiasing(ClientPrefs::globalAntialiasing);
  set_visible(true);
  // apply touches the scale only when the file's differs from 1; without this reset, a character
  // of scale 1 shown after one of scale 2 would stay doubled.
  scale->set(1, 1);
  updateHitbox();
  hasConfirmAnimation = false;
  // An empty name only hides the sprite; its last look stays, unseen.
  if (name.empty()) {
    set_visible(false);
    return;
  }

  // Starts as a failure so that a name with no path reaches the fallback below just like a file
  // that did not parse.
  Loaded<MenuCharacterInfo> info = content::failure(ContentFault::Missing, name, "");
  Loaded<std::string> path = menuchar_locate(name);
  if (path) {
    // Only the file located is read: when a mods copy is broken, the assets copy of the same name
    // is not tried, and the default character takes over.
    info = menuchar_load(*path);
    if (!info) problem = info.failure().message;
  } else if (path.failure().fault == ContentFault::RefusedName) {
    // A missing file for the default name sets no message here, since the fallback is about to
    // read that same assets path.
    problem = path.failure().message;
  } else if (name != DEFAULT_CHARACTER) {
    problem = "there is no menu-character file " + std::string(kMenuCharacterFolder) + name + ".json";
  }
  if (!problem.empty())
    BT_TRACE("Menu character \"" + name + "\" not loaded: " + problem + "; " + DEFAULT_CHARACTER + " is shown instead");
  if (!info) {
    // The default character comes from the assets only: a mod cannot replace
    // what every missing name falls back to.
    const std::string fallback = std::string("assets/") + kMenuCharacterFolder + DEFAULT_CHARACTER + ".json";
    info = menuchar_load(fallback);
    if (!info) BT_TRACE("Menu character \"" + name + "\": the default character's file is not usable either (" +
                        info.failure().message + "); the character is hidden");
  }
  // A message set earlier names the real cause and is kept; the general one is for failures found
  // only at this stage, such as an atlas that did not load.
  if (!info || !apply(*info)) {
    set_visible(false);
    if (problem.empty()) problem = "its atlas or the default character's file is not usable";
  }
}

// Returns before changing anything on the sprite when the atlas is missing, leaving the caller to
// hide it.
bool MenuCharacter::apply(const MenuCharacterInfo& info) {
  Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas("menucharacters/" + info.image);
  if (!atlas) {
    BT_TRACE("Menu character \"" + character.value_or("") + "\": no atlas images/menucharacters/" + info.image +
             "; the character is hidden");
    return false;
  }
  set_frames(atlas);
  animation->addByPrefix("idle", info.idle_anim, static_cast<int32_t>(kFrameRate), true);
  // A confirm prefix equal to the idle one adds no animation, so `hasConfirmAnimation` stays false
  // and tells callers there is no separate pose to play.
  if (info.confirm_anim && *info.confirm_anim != info.idle_anim) {
    animation->addByPrefix("confirm", *info.confirm_anim, static_cast<int32_t>(kFrameRate), false);
    // A prefix that matches no frame makes no animation.
    hasConfirmAnimation = animation->exists("confirm");
  }
  set_flipX(info.flipX);
  if (info.scale != 1) {
    scale->set(info.scale, info.scale);
    updateHitbox();
  }
  // Must follow updateHitbox, which computes an offset of its own. The file's values replace that
  // one and are not scaled: [100, -20] gives 100 and -20 at any scale.
  offset->set(info.positionX, info.positionY);
  animation->play(std::string("idle"));
  return true;
}

BT_REFLECT(MenuCharacter, "MenuCharacter") {
  c.ctor<double, std::optional<std::string>>(defaults(std::optional<std::string>(MenuCharacter::DEFAULT_CHARACTER)));
  // Assigning this field alone loads nothing, and changeCharacter then takes the name as already
  // shown.
  c.field("character", &MenuCharacter::character);
  c.field("hasConfirmAnimation", &MenuCharacter::hasConfirmAnimation);
  c.method("changeCharacter", &MenuCharacter::changeCharacter,
           defaults(std::optional<std::string>(MenuCharacter::DEFAULT_CHARACTER)));
  c.staticProperty("DEFAULT_CHARACTER", [] { return std::string(MenuCharacter::DEFAULT_CHARACTER); });
}
