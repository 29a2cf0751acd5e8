// Script sprites: sprites a song script makes under a tag (the song
// screen's `modchartSprites`), gives images, atlas frames and animations,
// and puts on screen in front of or behind the characters; and the
// callbacks that change how any sprite of the game is shown (camera, blend,
// scroll factor, size, hitbox, centring).
//
// Invariants:
// - A tag holds one sprite; making a sprite under a held tag takes the old
//   one off every screen and destroys it first.
// - `wasAdded` is true exactly while the scripting interface has the sprite
//   in a screen's member list, so a sprite is never in a draw list twice.
// - Every image or atlas key a script names reaches the file system only
//   through `Paths`, which confines it to assets/ and mods/.
// - Sizes a script gives for a new rectangle are bounded by the texture
//   limit, so no script can make a graphic the renderer cannot draw or the
//   process cannot hold.
// - The song's scripts together hold at most `kMaxScriptSprites` sprites:
//   each costs its update and draw every frame.

#include "source/script/callbacks/TavrelLuaSprites.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/FlxSubState.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxAxes.h"
#include "platform/BitmapData.h"
#include "runtime/Trace.h"
#include "source/animateatlas/AtlasFrameMaker.h"
#include "source/core/ClientPrefs.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/objects/Boyfriend.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/GameOverSubstate.h"
#include "source/script/TavrelLuaCallbacks.h"
#include "source/script/callbacks/ScriptSong.h"
#include "source/script/callbacks/TavrelLuaObjects.h"

namespace luaSprites {

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string trimmed(const std::string& text) { return std::string(CoolUtil::trim(text)); }

// ---- finding the object of a callback

// The script sprite of a tag; null when the tag is not held.
ModchartSprite* tagged(const TavrelLua& host, const std::string& tag) {
  PlayState* song = songOf(host);
  if (!song) return nullptr;
  auto it = song->modchartSprites.find(tag);
  return it != song->modchartSprites.end() ? it->second.get() : nullptr;
}

// The property `name` of the script root, as an object of class T (read
// through the scripting allow-list).
template <class T>
T* rootProperty(const TavrelLua& host, const std::string& name) {
  return TavrelLuaObjects::rootField(host, name).objectAs<T>();
}

// A script sprite by tag, else the script root's sprite of that name.
template <class T = FlxSprite>
T* sprite(const TavrelLua& host, const std::string& name) {
  if (ModchartSprite* found = tagged(host, name)) return found;
  return rootProperty<T>(host, name);
}

// A script sprite, else a script text, else the script root's object of
// that name, as an object of class T.
template <class T>
T* spriteOrText(const TavrelLua& host, const std::string& name) {
  return TavrelLuaObjects::getObjectDirectly(host, name).objectAs<T>();
}

// A refusal of a script's value: on screen in the script's debug mode (as
// its warnings are), and a diagnostic line in any case.
void warn(TavrelLua& host, const std::string& text) {
  if (host.getBool("luaDebugMode")) host.luaTrace(text);
  else BT_TRACE(text);
}

// ---- making and placing script sprites

// Frees the tag and stores a new script sprite under it (dots removed from
// the tag, as every later look-up takes a tag as one path part); null, with
// a diagnostic, when the scripts hold as many sprites as a song may have.
ModchartSprite* makeTagged(TavrelLua& host, std::string tag, double x, double y) {
  PlayState* song = songOf(host);
  if (!song) return nullptr;
  tag.erase(std::remove(tag.begin(), tag.end(), '.'), tag.end());
  resetSpriteTag(host, tag);
  if (TavrelLuaSprites::overBound(host, "makeLuaSprite", tag, song->modchartSprites.size(),
                                  TavrelLuaSprites::kMaxScriptSprites, "sprites"))
    return nullptr;
  auto made = make<ModchartSprite>(x, y);
  song->modchartSprites[tag] = made;
  return made.get();
}

void makeLuaSprite(TavrelLua& host, std::string tag, std::optional<std::string> image, double x, double y) {
  ModchartSprite* made = makeTagged(host, tag, x, y);
  if (!made) return;
  if (image && !image->empty()) {
    if (Ref<FlxGraphic> graphic = Paths::image(*image)) made->loadGraphic(graphic);
  }
  made->set_antialiasing(ClientPrefs::globalAntialiasing);
}

void makeAnimatedLuaSprite(TavrelLua& host, std::string tag, std::optional<std::string> image, double x, double y,
                           std::string type) {
  ModchartSprite* made = makeTagged(host, tag, x, y);
  if (!made) return;
  if (image && !image->empty()) TavrelLuaSprites::loadFrames(*made, *image, type);
  made->set_antialiasing(ClientPrefs::globalAntialiasing);
}

// Where a sprite added behind the characters goes on the song screen: before
// whichever of the spectator's, the player's and the opponent's groups comes
// first in the member list, so it is behind all three. A group that is not in
// the member list is no place to stand behind; with none of them there the
// sprite has nothing to be behind and goes on top.
std::optional<int32_t> behindCharacters(PlayState& song) {
  std::optional<int32_t> first;
  for (const Ref<FlxSpriteGroup>* group : {&song.gfGroup, &song.boyfriendGroup, &song.dadGroup}) {
    const int32_t at = *group ? song.indexOf(group->get()) : -1;
    if (at >= 0 && (!first || at < *first)) first = at;
  }
  return first;
}

void addLuaSprite(TavrelLua& host, std::string tag, bool front) {
  PlayState* song = songOf(host);
  Ref<ModchartSprite> added(tagged(host, tag));
  if (!song || !added || added->wasAdded) return;
  Ref<Object> root = scriptRoot(host);
  auto* screen = dynamic_cast<FlxTypedGroupBase*>(root.get());
  if (!screen) return;
  std::optional<int32_t> position;
  if (!front) {
    if (auto* gameOver = dynamic_cast<GameOverSubstate*>(root.get())) {
      // Just behind the dying character.
      if (gameOver->boyfriend)
        if (int32_t at = gameOver->indexOf(gameOver->boyfriend.get()); at >= 0) position = at;
    } else if (root.get() == song) {
      position = behindCharacters(*song);
    }
  }
  if (position) screen->insertBasic(*position, added);
  else screen->addBasic(added);
  added->wasAdded = true;
}

void removeLuaSprite(TavrelLua& host, std::string tag, bool destroy) {
  if (PlayState* song = songOf(host)) TavrelLuaSprites::removeTagged(host, song->modchartSprites, tag, destroy);
}

// ---- graphics and animations

void loadGraphic(TavrelLua& host, std::string name, std::optional<std::string> image) {
  FlxSprite* target = spriteOrText<FlxSprite>(host, name);
  if (!target || !image || image->empty()) return;
  if (Ref<FlxGraphic> graphic = Paths::image(*image)) target->loadGraphic(graphic);
}

void loadFramesCallback(TavrelLua& host, std::string name, std::optional<std::string> image, std::string type) {
  FlxSprite* target = spriteOrText<FlxSprite>(host, name);
  if (!target || !image || image->empty()) return;
  TavrelLuaSprites::loadFrames(*target, *image, type);
}

// Most pixels a script's rectangle may have (a 4096-pixel square, 64 MiB):
// many screens' worth, enough to cover the view at any zoom a song uses.
constexpr int64_t kMaxScriptRectanglePixels = int64_t(1) << 24;

void makeGraphicOf(TavrelLua& host, FlxSprite* target, const std::string& name, int32_t width, int32_t height,
                   const std::string& colour) {
  const uint32_t fill = TavrelLuaObjects::colorFromText(colour).value_or(0u);
  if (!target) return;
  // A side past the texture limit could never be drawn: it is cut to the
  // limit, which still covers the screen. A negative side or a rectangle
  // too large to hold leaves the sprite as it was.
  const int32_t limit = FlxAtlasFrames::maxFrameSide();
  const std::string asked = std::to_string(width) + " x " + std::to_string(height);
  if (width < 0 || height < 0) {
    warn(host, "makeGraphic: " + name + ": refused the negative size " + asked + "; the graphic is unchanged");
    return;
  }
  if (width > limit || height > limit) {
    width = std::min(width, limit);
    height = std::min(height, limit);
    warn(host, "makeGraphic: " + name + ": the size " + asked + " passes the texture limit of " +
                   std::to_string(limit) + "; made " + std::to_string(width) + " x " + std::to_string(height));
  }
  if (int64_t(width) * height > kMaxScriptRectanglePixels) {
    warn(host, "makeGraphic: " + name + ": refused the size " + asked + " (more than " +
                   std::to_string(kMaxScriptRectanglePixels) + " pixels); the graphic is unchanged");
    return;
  }
  target->makeGraphic(width, height, fill);
}

void makeGraphic(TavrelLua& host, std::string name, int32_t width, int32_t height, std::string colour) {
  makeGraphicOf(host, sprite(host, name), name, width, height, colour);
}

// The first animation a sprite gets starts at once.
void playWhenNoneCurrent(FlxSprite& target, const std::string& animation) {
  if (target.animation && !target.animation->get_curAnim()) target.animation->play(animation, true);
}

void addByPrefixTo(FlxSprite* target, const std::string& animation, const std::string& prefix, int32_t frameRate,
                   bool loop) {
  if (!target || !target->animation) return;
  target->animation->addByPrefix(animation, prefix, frameRate, loop);
  playWhenNoneCurrent(*target, animation);
}

void addAnimationByPrefix(TavrelLua& host, std::string name, std::string animation, std::string prefix,
                          int32_t frameRate, bool loop) {
  addByPrefixTo(sprite(host, name), animation, prefix, frameRate, loop);
}

// One index of an indices text: leading white space, then "0x" and
// hexadecimal digits or a sign and decimal digits, up to the first other
// character; no digit reads as 0, and a number past the integers is cut.
int32_t indexFromText(const std::string& part) {
  size_t i = 0;
  while (i < part.size() && std::isspace(static_cast<unsigned char>(part[i]))) ++i;
  int64_t value = 0;
  bool negative = false;
  auto accumulate = [&value](int64_t digit, int base) {
    value = std::min<int64_t>(value * base + digit, int64_t(1) << 32);
  };
  if (part.compare(i, 2, "0x") == 0 || part.compare(i, 2, "0X") == 0) {
    for (i += 2; i < part.size() && std::isxdigit(static_cast<unsigned char>(part[i])); ++i) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(part[i])));
      accumulate(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10, 16);
    }
  } else {
    if (i < part.size() && (part[i] == '-' || part[i] == '+')) negative = part[i++] == '-';
    for (; i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])); ++i) accumulate(part[i] - '0', 10);
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::vector<int32_t> indicesFromText(const std::string& text) {
  std::vector<int32_t> indices;
  const std::string list = trimmed(text);
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    indices.push_back(indexFromText(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return indices;
}

void addByIndicesTo(FlxSprite* target, const std::string& animation, const std::string& prefix,
                    const std::string& indices, int32_t frameRate) {
  if (!target || !target->animation) return;
  target->animation->addByIndices(animation, prefix, indicesFromText(indices), "", frameRate, false);
  playWhenNoneCurrent(*target, animation);
}

void addAnimationByIndices(TavrelLua& host, std::string name, std::string animation, std::string prefix,
                           std::string indices, int32_t frameRate) {
  addByIndicesTo(sprite(host, name), animation, prefix, indices, frameRate);
}

void objectPlayAnimation(TavrelLua& host, std::string name, std::string animation, bool forced, int32_t startFrame) {
  if (ModchartSprite* found = tagged(host, name)) {
    if (found->animation) found->animation->play(animation, forced, false, startFrame);
    return;
  }
  if (FlxSprite* found = rootProperty<FlxSprite>(host, name); found && found->animation)
    found->animation->play(animation, forced);
}

// ---- how a sprite is shown

void scrollFactorOf(FlxObject* target, double x, double y) {
  if (target && target->scrollFactor) target->scrollFactor->set(x, y);
}

void setScrollFactor(TavrelLua& host, std::string name, double x, double y) { scrollFactorOf(sprite<FlxObject>(host, name), x, y); }

void setGraphicSize(TavrelLua& host, std::string name, int32_t width, int32_t height) {
  FlxSprite* target = sprite(host, name);
  if (!target) {
    host.luaTrace("Couldnt find object: " + name);
    return;
  }
  target->setGraphicSize(width, height);
  target->updateHitbox();
}

void scaleOf(FlxSprite* target, double x, double y) {
  if (!target || !target->scale) return;
  target->scale->set(x, y);
  target->updateHitbox();
}

void scaleObject(TavrelLua& host, std::string name, double x, double y) {
  FlxSprite* target = sprite(host, name);
  if (!target) {
    host.luaTrace("Couldnt find object: " + name);
    return;
  }
  scaleOf(target, x, y);
}

void updateHitbox(TavrelLua& host, std::string name) {
  if (FlxSprite* target = sprite(host, name)) target->updateHitbox();
  else host.luaTrace("Couldnt find object: " + name);
}

bool cameraOf(const TavrelLua& host, FlxBasic* target, const std::string& camera) {
  Ref<FlxCamera> chosen = TavrelLuaSprites::cameraFromString(host, camera);
  if (!target || !chosen) return false;
  target->set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{chosen}));
  return true;
}

bool setObjectCamera(TavrelLua& host, std::string name, std::string camera) {
  if (cameraOf(host, spriteOrText<FlxObject>(host, name), camera)) return true;
  host.luaTrace("Object " + name + " doesn't exist!");
  return false;
}

bool setBlendMode(TavrelLua& host, std::string name, std::string blend) {
  if (FlxSprite* target = sprite(host, name)) {
    target->set_blend(TavrelLuaSprites::blendModeFromString(blend));
    return true;
  }
  host.luaTrace("Object " + name + " doesn't exist!");
  return false;
}

void screenCenter(TavrelLua& host, std::string name, std::string axes) {
  FlxSprite* target = spriteOrText<FlxSprite>(host, name);
  if (!target) {
    host.luaTrace("Object " + name + " doesn't exist!");
    return;
  }
  const std::string which = lowerCase(trimmed(axes));
  target->screenCenter(which == "x" ? FlxAxes::X : which == "y" ? FlxAxes::Y : FlxAxes::XY);
}

// ---- the older names, acting on a script sprite's tag only

void deprecated(TavrelLua& host, const char* name, const char* instead) {
  host.luaTrace(std::string(name) + " is deprecated! Use " + instead + " instead", false, true);
}

void registerDeprecated(TavrelLuaCallbacks& cb) {
  cb.add("luaSpriteMakeGraphic", [](TavrelLua& host, std::string tag, int32_t width, int32_t height, std::string colour) {
    deprecated(host, "luaSpriteMakeGraphic", "makeGraphic");
    makeGraphicOf(host, tagged(host, tag), tag, width, height, colour);
  });
  cb.add(
      "luaSpriteAddAnimationByPrefix",
      [](TavrelLua& host, std::string tag, std::string animation, std::string prefix, int32_t frameRate, bool loop) {
        deprecated(host, "luaSpriteAddAnimationByPrefix", "addAnimationByPrefix");
        addByPrefixTo(tagged(host, tag), animation, prefix, frameRate, loop);
      },
      defaults(24, true));
  cb.add(
      "luaSpriteAddAnimationByIndices",
      [](TavrelLua& host, std::string tag, std::string animation, std::string prefix, std::string indices,
         int32_t frameRate) {
        deprecated(host, "luaSpriteAddAnimationByIndices", "addAnimationByIndices");
        addByIndicesTo(tagged(host, tag), animation, prefix, indices, frameRate);
      },
      defaults(24));
  cb.add(
      "luaSpritePlayAnimation",
      [](TavrelLua& host, std::string tag, std::string animation, bool forced) {
        deprecated(host, "luaSpritePlayAnimation", "objectPlayAnimation");
        if (ModchartSprite* found = tagged(host, tag); found && found->animation) found->animation->play(animation, forced);
      },
      defaults(false));
  cb.add(
      "setLuaSpriteCamera",
      [](TavrelLua& host, std::string tag, std::string camera) {
        deprecated(host, "setLuaSpriteCamera", "setObjectCamera");
        if (cameraOf(host, tagged(host, tag), camera)) return true;
        host.luaTrace("Lua sprite with tag: " + tag + " doesn't exist!");
        return false;
      },
      defaults(std::string()));
  cb.add("setLuaSpriteScrollFactor", [](TavrelLua& host, std::string tag, double x, double y) {
    deprecated(host, "setLuaSpriteScrollFactor", "setScrollFactor");
    scrollFactorOf(tagged(host, tag), x, y);
  });
  cb.add("scaleLuaSprite", [](TavrelLua& host, std::string tag, double x, double y) {
    deprecated(host, "scaleLuaSprite", "scaleObject");
    scaleOf(tagged(host, tag), x, y);
  });
  cb.add("getPropertyLuaSprite", [](TavrelLua& host, std::string tag, std::string path) {
    deprecated(host, "getPropertyLuaSprite", "getProperty");
    ModchartSprite* found = tagged(host, tag);
    return found ? TavrelLuaObjects::readPath(Dynamic(static_cast<Object*>(found)), path) : Dynamic();
  });
  cb.add("setPropertyLuaSprite", [](TavrelLua& host, std::string tag, std::string path, Dynamic value) {
    deprecated(host, "setPropertyLuaSprite", "setProperty");
    if (ModchartSprite* found = tagged(host, tag)) TavrelLuaObjects::writePath(Dynamic(static_cast<Object*>(found)), path, value);
    else host.luaTrace("Lua sprite with tag: " + tag + " doesn't exist!");
  });  cb.markPaths("getPropertyLuaSprite", {2});
  cb.markPaths("setPropertyLuaSprite", {2});
}

}  // namespace luaSprites

namespace TavrelLuaSprites {

void warn(TavrelLua& host, const std::string& text) { luaSprites::warn(host, text); }

bool overBound(TavrelLua& host, const char* callback, const std::string& tag, size_t held, size_t bound,
               const char* kind) {
  // Refusals in a row, of sprites and texts together.
  static int64_t refusedInARow = 0;
  if (held < bound) {
    refusedInARow = 0;
    return false;
  }
  if (refusedInARow++ % 1000 == 0)
    luaSprites::warn(host, std::string(callback) + ": " + tag + ": refused; the scripts hold " + std::to_string(bound) + " " +
                   kind + " already, the most a song may have (remove some first; " + std::to_string(refusedInARow) +
                   " refused in a row)");
  return true;
}

Ref<FlxCamera> cameraFromString(const TavrelLua& host, const std::string& name) {
  PlayState* song = songOf(host);
  if (!song) return nullptr;
  const std::string key = luaSprites::lowerCase(name);
  if (key == "camhud" || key == "hud") return song->camHUD;
  if (key == "camother" || key == "other") return song->camOther;
  return song->camGame;
}

platform::BlendMode blendModeFromString(const std::string& name) {
  const std::string key = luaSprites::trimmed(luaSprites::lowerCase(name));
  // "normal" itself is one of the platform's names; every other text is
  // normal too.
  return platform::blendModeFromName(key).value_or(platform::BlendMode::NORMAL);
}

void loadFrames(FlxSprite& sprite, const std::string& image, const std::string& type) {
  const std::string kind = luaSprites::trimmed(luaSprites::lowerCase(type));
  Ref<FlxFramesCollection> frames;
  if (kind == "packer" || kind == "pac" || kind == "packeratlas") {
    frames = Paths::getPackerAtlas(image);
  } else if (kind == "tex" || kind == "texture" || kind == "textureatlas") {
    frames = AtlasFrameMaker::construct(image);
  } else if (kind == "tex_noaa" || kind == "texture_noaa" || kind == "textureatlas_noaa") {
    frames = AtlasFrameMaker::construct(image, std::nullopt, true);
  } else {
    frames = Paths::getSparrowAtlas(image);
  }
  if (frames) sprite.set_frames(frames);
}

void takeOffScreens(const TavrelLua& host, FlxBasic& object) {
  PlayState* song = songOf(host);
  if (!song) return;
  Ref<FlxBasic> keep(&object);
  song->removeBasic(&object, true);
  if (FlxSubState* over = song->subState.get()) over->removeBasic(&object, true);
}

}  // namespace TavrelLuaSprites

void registerSpriteCallbacks(TavrelLuaCallbacks& cb) {
  using namespace luaSprites;
  cb.add("loadGraphic", &loadGraphic);
  cb.add("loadFrames", &loadFramesCallback, defaults(std::string("sparrow")));
  cb.add("makeLuaSprite", &makeLuaSprite);
  cb.add("makeAnimatedLuaSprite", &makeAnimatedLuaSprite, defaults(std::string("sparrow")));
  cb.add("makeGraphic", &makeGraphic);
  cb.add("addAnimationByPrefix", &addAnimationByPrefix, defaults(24, true));
  cb.add("addAnimationByIndices", &addAnimationByIndices, defaults(24));
  cb.add("objectPlayAnimation", &objectPlayAnimation, defaults(false, 0));
  cb.add("setScrollFactor", &setScrollFactor);
  cb.add("addLuaSprite", &addLuaSprite, defaults(false));
  cb.add("setGraphicSize", &setGraphicSize, defaults(0));
  cb.add("scaleObject", &scaleObject);
  cb.add("updateHitbox", &updateHitbox);
  cb.add("removeLuaSprite", &removeLuaSprite, defaults(true));
  cb.add("setObjectCamera", &setObjectCamera, defaults(std::string()));
  cb.add("setBlendMode", &setBlendMode, defaults(std::string()));
  cb.add("screenCenter", &screenCenter, defaults(std::string("xy")));
  registerDeprecated(cb);
}
