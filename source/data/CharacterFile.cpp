/*
 * Reads character JSON into typed records, finds the file an id stands for and tells which kind of
 * atlas an image key has. `load` chains `locate`, `content::readGameFile` and `parse`, handing
 * back the first failure it meets, while `parse` runs `readCharacter`, which leans on the small
 * readers above it. Those readers report a bad value through `content::refuse`, which ends the
 * read, so no half-filled record comes out. `entryFromDynamic` enters at `readEntry` instead, so
 * that a single animation obeys the same rules as one inside a file. Nothing is cached here: each
 * call looks at the files again.
 */
#include "source/data/CharacterFile.h"

#include <cmath>

#include "platform/Assets.h"
#include "runtime/Trace.h"
#include "source/core/Paths.h"

namespace {

std::array<double, 2> twoNumbers(const Dynamic& v, std::string_view path) {
  auto [x, y] = content::pair(v, path);
  return {x, y};
}

// Null gives an empty optional, so the record can tell an absent position from one given as [0,
// 0].
std::optional<std::array<double, 2>> optTwoNumbers(const Dynamic& v, std::string_view path) {
  if (v.isNull()) return std::nullopt;
  return twoNumbers(v, path);
}

// A list value: `what` names what it should hold in a refusal.
void requireList(const Dynamic& v, std::string_view path, std::string_view what) {
  if (!v.isArray()) content::refuse(path, "expected " + std::string(what));
}

// "offsets": any count of finite numbers; the first two are the offset, and
// fewer than two store none (the editor never writes such a list, but old
// files do).
std::optional<std::array<double, 2>> readOffsets(const Dynamic& v, const std::string& path) {
  // Null must be dealt with before `requireList`, which would refuse it for not being a list.
  if (v.isNull()) return std::nullopt;
  requireList(v, path, "a list of numbers [x, y]");
  const int32_t n = v.length();
  if (n > 16) content::refuse(path, "expected a list of two numbers [x, y]");
  std::array<double, 2> out{0, 0};
  // Every element is checked, not just the two that are kept: [5, -3, 9] stores {5, -3}, but a
  // third element that is text refuses the file. Likewise [12] has its 12 checked and then stores
  // no offset.
  for (int32_t i = 0; i < n; ++i) {
    const double value = content::number(v.at(i), content::element(path, i), -CharacterFile::kMaxCoordinate,
                                         CharacterFile::kMaxCoordinate);
    if (i < 2) out[static_cast<size_t>(i)] = value;
  }
  if (n < 2) return std::nullopt;
  return out;
}

// Null and an empty list both give an empty vector, which stands for every frame with the prefix.
std::vector<int32_t> readIndices(const Dynamic& v, const std::string& path) {
  std::vector<int32_t> out;
  if (v.isNull()) return out;
  requireList(v, path, "a list of frame numbers");
  const int32_t n = v.length();
  // The count is checked before `reserve`, so an oversized list is refused without memory being
  // set aside for it. The loop passes the element's path as a lambda, so no path string is built
  // at the call for each of up to 10000 numbers.
  if (static_cast<size_t>(n) > CharacterFile::kMaxIndices)
    content::refuse(path, "more than " + std::to_string(CharacterFile::kMaxIndices) + " frame numbers");
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i)
    out.push_back(content::wholeAt(v.at(i), 0, CharacterFile::kMaxFrameIndex,
                                   [&] { return content::element(path, i); }));
  return out;
}

CharacterAnimationEntry readEntry(const Dynamic& v, const std::string& path) {
  if (!v.isRecord()) content::refuse(path, "expected an animation object");
  CharacterAnimationEntry e;
  e.anim = content::optText(v.get("anim"), content::member(path, "anim")).value_or("null");
  e.name = content::optText(v.get("name"), content::member(path, "name")).value_or("null");
  // A fractional rate is truncated, as the format has always read it.
  e.fps = static_cast<int32_t>(
      content::optNumber(v.get("fps"), content::member(path, "fps"), 0, CharacterFile::kMaxFps).value_or(0));
  e.loop = content::optFlag(v.get("loop"), content::member(path, "loop")).value_or(false);
  e.indices = readIndices(v.get("indices"), content::member(path, "indices"));
  e.offsets = readOffsets(v.get("offsets"), content::member(path, "offsets"));
  return e;
}

// Elements past the third are checked against 0..255 and then dropped: [255, 0, 0, 7] gives {255,
// 0, 0}, while [255, 0, 0, 300] is refused. A list longer than 16 is refused whatever it holds.
std::optional<std::array<int32_t, 3>> readColours(const Dynamic& v, std::string_view path) {
  if (v.isNull()) return std::nullopt;
  requireList(v, path, "a list of three colour values [red, green, blue]");
  const int32_t n = v.length();
  if (n > 16) content::refuse(path, "expected a list of three colour values [red, green, blue]");
  std::array<int32_t, 3> out{0, 0, 0};
  for (int32_t i = 0; i < n; ++i) {
    const int32_t value = content::whole(v.at(i), content::element(path, i), 0, 255);
    if (i < 3) out[static_cast<size_t>(i)] = value;
  }
  // Fewer than three leave the bar's colour as it was.
  if (n < 3) return std::nullopt;
  return out;
}

// "image" is the one key that must be present. `scale`, the positions, `healthicon` and the
// colours stay optional so that a reader can tell absent from given, whereas an absent
// `sing_duration` or flag collapses to 0 or false here and can't be told apart later.
CharacterFileRecord readCharacter(const Dynamic& root) {
  if (!root.isRecord()) content::refuse("(top)", "expected a character object");
  CharacterFileRecord r;
  const Dynamic image = root.get("image");
  if (image.isNull()) content::refuse("image", "this key is required");
  r.image = content::text(image, "image");
  r.scale = content::optNumber(root.get("scale"), "scale", 0, CharacterFile::kMaxScale);
  r.position = optTwoNumbers(root.get("position"), "position");
  r.camera_position = optTwoNumbers(root.get("camera_position"), "camera_position");
  r.healthicon = content::optText(root.get("healthicon"), "healthicon");
  r.sing_duration =
      content::optNumber(root.get("sing_duration"), "sing_duration", 0, CharacterFile::kMaxSingDuration).value_or(0);
  r.flip_x = content::optFlag(root.get("flip_x"), "flip_x").value_or(false);
  r.no_antialiasing = content::optFlag(root.get("no_antialiasing"), "no_antialiasing").value_or(false);
  r.healthbar_colors = readColours(root.get("healthbar_colors"), "healthbar_colors");
  const Dynamic animations = root.get("animations");
  // An absent list and an empty one both leave `animations` empty; one bad entry refuses the whole
  // character rather than being skipped.
  if (!animations.isNull()) {
    requireList(animations, "animations", "a list of animation objects");
    const int32_t n = animations.length();
    if (static_cast<size_t>(n) > CharacterFile::kMaxAnimations)
      content::refuse("animations", "more than " + std::to_string(CharacterFile::kMaxAnimations) + " animations");
    r.animations.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) r.animations.push_back(readEntry(animations.at(i), content::element("animations", i)));
  }
  return r;
}

// Whether a key under images/ exists as a mods file, a base file or a
// library asset.
bool imageFileExists(const std::string& key) {
  // The mods copy is asked first. A ':' in the path from `getPath` marks a library asset, which is
  // no path on disk, so the disk test is skipped for it and only the asset lookup decides.
  if (Paths::existsOnDisk(Paths::modFolders(key))) return true;
  const std::string path = Paths::getPath(key, "TEXT");
  if (path.find(':') == std::string::npos && Paths::existsOnDisk(path)) return true;
  return platform::Assets::exists(path);
}

}  // namespace

// Writes the keys `readEntry` reads, so the result can go back through `entryFromDynamic`.
// "indices" is always written, as an empty list if there are none, but "offsets" is left out when
// the entry has none; a reader has to expect that key to be missing.
Dynamic CharacterAnimationEntry::toDynamic() const {
  Dynamic r = Dynamic::record();
  r.set("anim", Dynamic(anim));
  r.set("name", Dynamic(name));
  r.set("fps", Dynamic(fps));
  r.set("loop", Dynamic(loop));
  std::vector<Dynamic> list;
  for (int32_t i : indices) list.emplace_back(i);
  r.set("indices", Dynamic::array(std::move(list)));
  if (offsets) r.set("offsets", Dynamic::array({Dynamic((*offsets)[0]), Dynamic((*offsets)[1])}));
  return r;
}

Loaded<CharacterFileRecord> CharacterFile::parse(std::string_view text, const std::string& file) {
  return content::parseWith<CharacterFileRecord>(text, file, &readCharacter);
}

Loaded<CharacterAnimationEntry> CharacterFile::entryFromDynamic(const Dynamic& value) {
  // Only `BadContent` is turned into a failure; an exception of another type passes through to the
  // caller.
  try {
    return readEntry(value, "animation");
  } catch (const BadContent& bad) {
    return content::failure(ContentFault::BadValue, "animation", bad.message);
  }
}

// For the id "hero" this tries characters/hero.json among the mods and then
// assets/characters/hero.json, so a mod's file hides the base one. Both paths are built from the
// same `relative`, which is why the `confine` test has to come before either lookup.
Loaded<std::string> CharacterFile::locate(std::string_view id) {
  const std::string relative = "characters/" + std::string(id) + ".json";
  const std::string assetPath = "assets/" + relative;
  // The id comes from charts, events and scripts: it must be a safe name
  // before any lookup builds a path from it (confine names it when it is not).
  if (!Paths::confine(assetPath))
    return content::failure(ContentFault::RefusedName, assetPath, "the character id may not become a path");
  const std::string modsPath = Paths::modFolders(relative);
  if (Paths::existsOnDisk(modsPath)) return modsPath;
  if (Paths::existsOnDisk(assetPath)) return assetPath;
  return content::failure(ContentFault::Missing, assetPath, "no such character file");
}

// A failure from `locate` goes back without a trace from here, since an id with no file of its own
// is an ordinary case; read and parse failures are traced. `parse` is given `text->file` so that
// its message names the file that was really read.
Loaded<CharacterFileRecord> CharacterFile::load(std::string_view id) {
  Loaded<std::string> path = locate(id);
  if (!path) return path.failure();
  Loaded<ContentText> text = content::readGameFile(*path);
  if (!text) {
    BT_TRACE("Character file not loaded: " + text.failure().message);
    return text.failure();
  }
  Loaded<CharacterFileRecord> record = parse(text->text, text->file);
  if (!record) BT_TRACE("Character file not loaded: " + record.failure().message);
  return record;
}

// The order decides when several files exist: Animation.json wins over the .txt. Sparrow is the
// fallback and is not tested for, so an image key with no files at all also gives Sparrow.
CharacterAtlasKind CharacterFile::atlasKind(std::string_view image) {
  const std::string key = "images/" + std::string(image);
  if (imageFileExists(key + "/Animation.json")) return CharacterAtlasKind::Texture;
  if (imageFileExists(key + ".txt")) return CharacterAtlasKind::Packer;
  return CharacterAtlasKind::Sparrow;
}
