/*
 * Turns a character id into a two-frame sprite and keeps it placed. An id is resolved to an image
 * key, the image is cut into two faces, and one paused animation holding both is installed under
 * the id. changeIcon does this work for the constructor, swapOldIcon and scripts, and skips an id
 * equal to `char_`. It fills `iconOffsets`, which updateHitbox then puts back after each
 * recomputation by the base class.
 */
#include "source/objects/HealthIcon.h"

#include <cmath>

#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"

namespace {

bool imageFileExists(const std::string& key) { return Paths::fileExists("images/" + key + ".png", "IMAGE"); }

bool endsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

HealthIcon::HealthIcon(const std::string& character, bool player) : FlxSprite(0, 0) {
  isOldIcon = character == "bf-old";
  // Has to be set before changeIcon, which passes it on as the animation's horizontal flip.
  isPlayer = player;
  changeIcon(character);
  scrollFactor->set(0, 0);
}

HealthIcon::~HealthIcon() = default;

std::string HealthIcon::imageKeyFor(const std::string& character) {
  // The id becomes part of a path: an id the confinement refuses (a ".."
  // step, an absolute path, a character outside the safe set) is reported
  // there, by name, and shows the face icon.
  if (!Paths::confine("assets/images/icons/" + character + ".png")) return kFallbackKey;
  // The plain key wins, so an id that already carries the prefix works too: "icon-bf" is found
  // here as icons/icon-bf.png.
  std::string key = "icons/" + character;
  if (imageFileExists(key)) return key;
  key = "icons/icon-" + character;
  if (imageFileExists(key)) return key;
  if (character != "face")
    BT_TRACE("HealthIcon: no icon image \"icons/" + character + "\" or \"icons/icon-" + character +
             "\"; showing the face icon");
  return kFallbackKey;
}

void HealthIcon::changeIcon(const std::string& character) {
  if (character == char_) return;
  std::string key = imageKeyFor(character);
  Ref<FlxGraphic> image = Paths::image(key);
  // Rounds down: a 301-pixel-wide image gives faces of 150 and leaves its last column unused,
  // while a 1-pixel one gives 0 and is turned down below.
  int32_t faceWidth = image ? static_cast<int32_t>(std::floor(image->width * 0.5)) : 0;
  int32_t faceHeight = image ? image->height : 0;
  if ((faceWidth < 1 || faceHeight < 1) && key != kFallbackKey) {
    // Two faces need at least two columns of pixels; a picture that holds
    // none (unreadable, or narrower than that) shows the face icon.
    BT_TRACE("HealthIcon: the image \"" + key + "\" of \"" + character +
             "\" holds no two faces; showing the face icon");
    key = kFallbackKey;
    image = Paths::image(key);
    faceWidth = image ? static_cast<int32_t>(std::floor(image->width * 0.5)) : 0;
    faceHeight = image ? image->height : 0;
  }
  // Records the id asked for even when the face icon stands in, so asking for it again neither
  // reloads nor traces again.
  char_ = character;
  if (faceWidth < 1 || faceHeight < 1) {
    BT_TRACE("HealthIcon: no usable icon image for \"" + character + "\"; the icon shows nothing");
    return;
  }
  loadGraphic(image);
  loadGraphic(image, true, faceWidth, faceHeight);
  // Half of what the face has over 150 pixels, used on both axes: a 400x200 image has faces 200
  // wide and gives 25, a 300x150 one gives 0. It must be stored before updateHitbox reads it.
  double shift = (faceWidth - kFaceWidth) * 0.5;
  iconOffsets = {shift, shift};
  updateHitbox();
  // At rate 0 the animation never advances by itself; it rests on frame 0 until other code picks
  // the face.
  animation->add(character, std::vector<int32_t>{0, 1}, 0, false, isPlayer, false);
  animation->play(character);
  set_antialiasing(ClientPrefs::globalAntialiasing && !endsWith(character, "-pixel"));
}

void HealthIcon::swapOldIcon() {
  isOldIcon = !isOldIcon;
  changeIcon(isOldIcon ? "bf-old" : "bf");
}

void HealthIcon::updateHitbox() {
  FlxSprite::updateHitbox();
  // The base call has just derived an offset from the scale, and this overwrites it. A list with
  // fewer than two entries counts as 0 for the missing ones.
  offset->set(iconOffsets.size() > 0 ? iconOffsets[0] : 0, iconOffsets.size() > 1 ? iconOffsets[1] : 0);
}

void HealthIcon::update(double elapsed) {
  FlxSprite::update(elapsed);
  // A tracked sprite that was destroyed is followed no more.
  FlxSprite* t = sprTracker.get();
  if (!t || !t->scrollFactor) return;
  setPosition(t->get_x() + t->get_width() + 10, t->get_y() - 30);
}

void HealthIcon::destroy() {
  sprTracker = nullptr;
  FlxSprite::destroy();
}

BT_REFLECT(HealthIcon, "HealthIcon") {
  c.scriptable();
  c.factory([](Args a) -> Ref<HealthIcon> {
    std::string id = "bf";
    if (!a.empty() && !a[0].isNull()) {
      if (!a[0].isString()) throw Error("HealthIcon: the character id must be a String");
      id = a[0].asString();
    }
    bool player = a.size() > 1 && a[1].asBool();
    return make<HealthIcon>(id, player);
  });
  c.field("sprTracker", &HealthIcon::sprTracker).optional();
  c.field("isOldIcon", &HealthIcon::isOldIcon);
  c.field("isPlayer", &HealthIcon::isPlayer);
  c.field("char", &HealthIcon::char_);
  c.field("iconOffsets", &HealthIcon::iconOffsets);
  c.method("swapOldIcon", &HealthIcon::swapOldIcon);
  c.method("changeIcon", &HealthIcon::changeIcon);
  c.method("getCharacter", &HealthIcon::getCharacter);
  c.method("update", &HealthIcon::update);
  c.method("updateHitbox", &HealthIcon::updateHitbox);
}
