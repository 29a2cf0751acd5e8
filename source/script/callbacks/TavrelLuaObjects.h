#pragma once
// How song scripts reach the game's objects by name: the script root, the
// tags of script sprites and texts, dotted object paths, list items by
// index and class statics by the class's full dotted name; and the colour
// texts scripts give.
//
// Scripts are downloaded code, so every step of a walk goes through one
// gate (`scriptable`): only the classes whose binding marks them scriptable
// can be read, written or handed on, and of those only the members their
// options leave to scripts. Everything else (platform classes, save slots,
// the asset-path code, the presence client, other script hosts, editors,
// any class added later without the mark) reads as null, as if the field
// were not there; a write whose owner is such an object does nothing, and a
// write into a field that holds one is refused as for a missing field.
// Records, maps and lists are plain values and always pass.
//
// Rules every caller can rely on:
// - Reading a name the object lacks, anything from null, or a list index
//   outside the list gives null; nothing here throws on a read, except for
//   a path past that bound (below).
// - A path (or name) longer than TavrelLuaCallbacks::kMaxPathBytes (the
//   bound of the callbacks' path arguments) is refused with an Error
//   before it is split or walked, read or write alike: splitting a text of
//   megabytes of dots would make tens of bytes of parts for each of them.
// - Writing to null does nothing; writing a name the object's class lacks
//   (or a hidden one, or one holding what the gate hides) raises an Error
//   "Invalid field:" + name, and a read-only one "Cannot write read-only
//   field"; a number outside a member's range is refused with the range
//   (see MemberOptions::range). The callback boundary turns each into a
//   script error.
// - Path parts are names: a list's items are reached only by number
//   (`readIndex`, the group callbacks), and a list is written only at an
//   index inside it or just past its end: a huge or negative index is
//   refused instead of growing the list.
// - A list a script appends to, and a record or map it adds names to, grows
//   to kMaxGrownItems at most: past that the write is an error. One append
//   per call is cheap, but calls add up over a song, and what a script puts
//   into the game's own lists is not counted in its memory.
// - Nothing here keeps the objects it finds: callers hold them for as long
//   as they act on them.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

class Class;
class TavrelLua;

class TavrelLuaObjects {
 public:
  // The most items a list, and names a record or map, can be grown to by
  // scripts' writes (the game's own lists hold fewer: a chart keeps at most
  // 20 000 notes).
  static constexpr int32_t kMaxGrownItems = 65536;

  // ---- the gate
  // Whether scripts may reach objects of this class (or the class's
  // statics): its own binding marks it (`Class::isScriptable`).
  static bool scriptable(const Class* c);
  // Objects and class values by their class; every other kind of value
  // (numbers, texts, lists, records, maps, null) passes.
  static bool scriptable(const Dynamic& value);
  // A class by its full dotted name ("engine.FlxG", "PlayState"), or null
  // when no scriptable class has that name.
  static const Class* findClass(std::string_view fullName);

  // ---- by-name access (through the gate)
  // A field of an object, a static of a class value, a record or map entry,
  // or the "length" of a list or text. A name never picks a list item, not
  // even one that reads as a number.
  static Dynamic read(const Dynamic& target, std::string_view name);
  static void write(const Dynamic& target, std::string_view name, const Dynamic& value);
  // A list item by number (null outside the list or for what is no list).
  // Writing takes an index inside the list or just past its end; any other
  // is an error, and writing into null does nothing.
  static Dynamic readIndex(const Dynamic& list, int64_t index);
  static void writeIndex(const Dynamic& list, int64_t index, const Dynamic& value);
  // A dotted path below `target`: each part read from what the one before
  // reached; `writePath` writes the last part (getGroupStuff, setGroupStuff).
  static Dynamic readPath(const Dynamic& target, std::string_view path);
  static void writePath(const Dynamic& target, std::string_view path, const Dynamic& value);

  // ---- script names (of the song of the calling script's host)
  // The script root: the game-over screen while the song screen's `isDead`
  // is set, else the song screen; null without a song screen.
  static Dynamic root(const TavrelLua& host);
  // A property of the script root by a single name (no tag looked up).
  static Dynamic rootField(const TavrelLua& host, std::string_view name);
  // The object of a single script name: the script sprite of that tag, else
  // (with `checkForTextsToo`) the script text of that tag, else the script
  // root's property of that name; null when there is none.
  static Dynamic getObjectDirectly(const TavrelLua& host, const std::string& name, bool checkForTextsToo = true);
  // The object that owns the last part of a dotted path: the first part by
  // `getObjectDirectly`, every further part but the last read from it.
  static Dynamic getPropertyLoopThingWhatever(const TavrelLua& host, const std::vector<std::string>& parts,
                                              bool checkForTextsToo = true);
  // The object a dotted script path names: one part by `getObjectDirectly`,
  // several parts as the last part read from their owner.
  static Dynamic objectAtPath(const TavrelLua& host, const std::string& path, bool checkForTextsToo = true);
  // The same, as an object of class T (null when it is none).
  template <class T>
  static Ref<T> objectAs(const TavrelLua& host, const std::string& path, bool checkForTextsToo = true) {
    return Ref<T>(objectAtPath(host, path, checkForTextsToo).objectAs<T>());
  }
  // `getProperty` and `setProperty`: a one-part path is the script root's
  // property (tags are reached only through two or more parts).
  static Dynamic getProperty(const TavrelLua& host, const std::string& path);
  static void setProperty(const TavrelLua& host, const std::string& path, const Dynamic& value);
  // Splits a path at every "." (parts are kept as written).
  static std::vector<std::string> splitPath(std::string_view path);

  // ---- colours given as text
  // The colour a script's text names: "0x" followed by up to eight
  // hexadecimal digits is the ARGB value as written; any other text is read
  // as hexadecimal after "0xff" is put in front (so six digits give an
  // opaque colour). Digits are read up to the first character that is not
  // one; more than eight significant digits give 0xFFFFFFFF; a text with no
  // digit gives no colour.
  static std::optional<uint32_t> colorFromText(std::string_view text);
  // The colour as scripts receive it: the ARGB bits as a signed integer (an
  // opaque colour is negative); no colour gives 0.
  static int32_t scriptColor(std::string_view text);
  static int32_t scriptColor(uint32_t argb) { return static_cast<int32_t>(argb); }
};
