// Character, position and utility callbacks: moving and animating the
// song's three characters, where objects are, overlap, a sprite's pixel,
// random draws and colour texts. None of them reports anything: a missing
// object answers 0 (or false) and a missing character or animation does
// nothing.
//
// Random draws with excluded values never retry blindly: the excluded
// values inside the range are counted first, so a text that excludes the
// whole range answers the minimum at once, and one that leaves a single
// value draws it in one step however long the text.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "platform/BitmapData.h"
#include "runtime/Convert.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLuaCallbacks.h"
#include "source/script/callbacks/ScriptSong.h"
#include "source/script/callbacks/TavrelLuaObjects.h"

namespace {

std::string utilityLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return text;
}

// ---- characters (always the song screen's, also behind the game-over screen)

// The group that places a role's character: "gf"/"girlfriend" the
// spectator's, "dad"/"opponent" the opponent's, any other text the player's.
FlxObject* utilityCharacterGroup(const TavrelLua& host, const std::string& role) {
  PlayState* song = songOf(host);
  if (!song) return nullptr;
  const std::string r = utilityLower(role);
  if (r == "gf" || r == "girlfriend") return song->gfGroup.get();
  if (r == "dad" || r == "opponent") return song->dadGroup.get();
  return song->boyfriendGroup.get();
}

// The character a role names for animations: only "dad" picks the
// opponent, so "opponent" is the player here.
Character* utilityCharacter(const TavrelLua& host, const std::string& role) {
  PlayState* song = songOf(host);
  if (!song) return nullptr;
  const std::string r = utilityLower(role);
  if (r == "gf" || r == "girlfriend") return song->gf.get();
  if (r == "dad") return song->dad.get();
  return song->boyfriend.get();
}

double utilityGetCharacterX(TavrelLua& host, std::string role) {
  FlxObject* group = utilityCharacterGroup(host, role);
  return group ? group->get_x() : 0.0;
}

double utilityGetCharacterY(TavrelLua& host, std::string role) {
  FlxObject* group = utilityCharacterGroup(host, role);
  return group ? group->get_y() : 0.0;
}

void utilitySetCharacterX(TavrelLua& host, std::string role, double value) {
  if (Ref<FlxObject> group{utilityCharacterGroup(host, role)}) group->set_x(value);
}

void utilitySetCharacterY(TavrelLua& host, std::string role, double value) {
  if (Ref<FlxObject> group{utilityCharacterGroup(host, role)}) group->set_y(value);
}

void utilityCharacterPlayAnim(TavrelLua& host, std::string role, std::string animation, bool forced) {
  Ref<Character> character(utilityCharacter(host, role));
  if (!character || !character->animOffsets.count(animation)) return;
  character->playAnim(animation, forced, false, 0);
}

void utilityCharacterDance(TavrelLua& host, std::string role) {
  if (Ref<Character> character{utilityCharacter(host, role)}) character->dance();
}

// ---- positions

template <class T>
Ref<T> utilityObject(const TavrelLua& host, const std::string& name) {
  return Ref<T>(TavrelLuaObjects::getObjectDirectly(host, name).objectAs<T>());
}

// One coordinate of a point an object computes into a pooled point.
template <class T, class F>
double utilityPointOf(const TavrelLua& host, const std::string& name, bool wantY, const F& compute) {
  Ref<T> object = utilityObject<T>(host, name);
  if (!object) return 0.0;
  Ref<FlxPoint> point = compute(*object, FlxPoint::get());
  const double v = wantY ? point->get_y() : point->get_x();
  point->put();
  return v;
}

double utilityMidpoint(const TavrelLua& host, const std::string& name, bool wantY) {
  return utilityPointOf<FlxObject>(host, name, wantY, [](FlxObject& o, Ref<FlxPoint> p) { return o.getMidpoint(p); });
}

double utilityGraphicMidpoint(const TavrelLua& host, const std::string& name, bool wantY) {
  return utilityPointOf<FlxSprite>(host, name, wantY,
                                   [](FlxSprite& s, Ref<FlxPoint> p) { return s.getGraphicMidpoint(p); });
}

double utilityScreenPosition(const TavrelLua& host, const std::string& name, bool wantY) {
  return utilityPointOf<FlxObject>(host, name, wantY,
                                   [](FlxObject& o, Ref<FlxPoint> p) { return o.getScreenPosition(p, nullptr); });
}

bool utilityObjectsOverlap(TavrelLua& host, std::string first, std::string second) {
  Ref<FlxBasic> a = utilityObject<FlxBasic>(host, first);
  Ref<FlxBasic> b = utilityObject<FlxBasic>(host, second);
  if (!a || !b) return false;
  return FlxG::overlap(a.get(), b.get());
}

int32_t utilityGetPixelColor(TavrelLua& host, std::string name, int32_t x, int32_t y) {
  Ref<FlxSprite> sprite = utilityObject<FlxSprite>(host, name);
  if (!sprite) return 0;
  Ref<platform::BitmapData> pixels = sprite->get_pixels();
  if (!pixels || x < 0 || y < 0 || x >= pixels->width() || y >= pixels->height()) return 0;
  return TavrelLuaObjects::scriptColor(pixels->getPixel32(x, y));
}

// ---- random draws

FlxRandom& utilityRandom() {
  if (!FlxG::random) FlxG::random = make<FlxRandom>();
  return *FlxG::random;
}

// The numbers of an exclusion text: parts split at ",", trimmed, each read
// by `parse`; parts holding no number are skipped.
template <class T, class F>
std::vector<T> utilityExcluded(const std::string& text, const F& parse) {
  std::vector<T> out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t comma = text.find(',', pos);
    if (comma == std::string::npos) comma = text.size();
    std::string_view part(text.data() + pos, comma - pos);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.remove_prefix(1);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.remove_suffix(1);
    if (std::optional<T> v = parse(part)) out.push_back(*v);
    pos = comma + 1;
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

int32_t utilityGetRandomInt(TavrelLua& /*host*/, int32_t minimum, int32_t maximum, std::string excluded) {
  std::vector<int32_t> all =
      utilityExcluded<int32_t>(excluded, [](std::string_view part) { return parseInt(part); });
  const int32_t lo = std::min(minimum, maximum), hi = std::max(minimum, maximum);
  std::vector<int32_t> inside;
  for (int32_t v : all)
    if (v >= lo && v <= hi) inside.push_back(v);
  if (inside.empty()) return utilityRandom().int_(minimum, maximum);
  const int64_t width = static_cast<int64_t>(hi) - lo + 1;
  const int64_t left = width - static_cast<int64_t>(inside.size());
  if (left <= 0) return minimum;  // every value is excluded
  // The k-th value that is not excluded, for a uniform k: the excluded
  // values are sorted, so each one at or below the candidate moves it up.
  int64_t candidate = lo + utilityRandom().int_(0, static_cast<int32_t>(std::min<int64_t>(left - 1, INT32_MAX)));
  for (int32_t v : inside) {
    if (v <= candidate) ++candidate;
    else break;
  }
  return static_cast<int32_t>(candidate);
}

double utilityGetRandomFloat(TavrelLua& /*host*/, double minimum, double maximum, std::string excluded) {
  std::vector<double> all = utilityExcluded<double>(excluded, [](std::string_view part) -> std::optional<double> {
    double v = parseFloat(part);
    return std::isnan(v) ? std::nullopt : std::optional<double>(v);
  });
  const double lo = std::min(minimum, maximum), hi = std::max(minimum, maximum);
  std::vector<double> inside;
  for (double v : all)
    if (v >= lo && v <= hi) inside.push_back(v);
  if (inside.empty()) return utilityRandom().float_(minimum, maximum);
  // A range of one value that is excluded leaves nothing to draw.
  if (lo == hi) return minimum;
  return utilityRandom().float_(minimum, maximum, &inside);
}

bool utilityGetRandomBool(TavrelLua& /*host*/, double chance) { return chance > utilityRandom().float_(0, 100); }

}  // namespace

void registerUtilityCallbacks(TavrelLuaCallbacks& cb) {
  cb.add("getColorFromHex", [](TavrelLua& /*host*/, std::string color) { return TavrelLuaObjects::scriptColor(color); });
  cb.add("getCharacterX", &utilityGetCharacterX);
  cb.add("setCharacterX", &utilitySetCharacterX);
  cb.add("getCharacterY", &utilityGetCharacterY);
  cb.add("setCharacterY", &utilitySetCharacterY);
  cb.add("getMidpointX", [](TavrelLua& host, std::string name) { return utilityMidpoint(host, name, false); });
  cb.add("getMidpointY", [](TavrelLua& host, std::string name) { return utilityMidpoint(host, name, true); });
  cb.add("getGraphicMidpointX", [](TavrelLua& host, std::string name) { return utilityGraphicMidpoint(host, name, false); });
  cb.add("getGraphicMidpointY", [](TavrelLua& host, std::string name) { return utilityGraphicMidpoint(host, name, true); });
  cb.add("getScreenPositionX", [](TavrelLua& host, std::string name) { return utilityScreenPosition(host, name, false); });
  cb.add("getScreenPositionY", [](TavrelLua& host, std::string name) { return utilityScreenPosition(host, name, true); });
  cb.add("characterPlayAnim", &utilityCharacterPlayAnim, defaults(false));
  cb.add("characterDance", &utilityCharacterDance);
  cb.add("objectsOverlap", &utilityObjectsOverlap);
  cb.add("getPixelColor", &utilityGetPixelColor);
  cb.add("getRandomInt", &utilityGetRandomInt, defaults(2147483647, std::string()));
  cb.add("getRandomFloat", &utilityGetRandomFloat, defaults(1.0, std::string()));
  cb.add("getRandomBool", &utilityGetRandomBool, defaults(50.0));
}
