// The achievements kept in the main save, read from a hostile save: whatever
// the save's data holds, loading leaves a map of ids to true/false and a
// count from 0 up and never raises; writing them back keeps a stored value
// that could not be read as it was, and what is written reads back as the
// same map and count.
#include <cstdint>
#include <string>

#include "engine/FlxG.h"
#include "engine/util/FlxSave.h"
#include "engine/util/SaveTextReader.h"
#include "engine/util/SaveTextWriter.h"
#include "runtime/Error.h"
#include "source/data/Achievements.h"
#include "tests/fuzz/Fuzz.h"

namespace {

bool idMap(const Dynamic& v) { return v.stringMapBox() || v.isRecord(); }

void checkLoaded() {
  const Dynamic& map = Achievements::achievementsMap;
  fuzz::check(map.stringMapBox() != nullptr, "the unlocked ids are a string map");
  for (const std::string& id : map.keys()) fuzz::check(map.get(id).isBool(), "an id maps to true or false");
  fuzz::check(Achievements::henchmenDeath >= 0, "the count is from 0 up");
}

// The map and count that loading `data` gives, from a fresh start.
void load(FlxSave& save, const Dynamic& data) {
  save.data = data;
  Achievements::initClass();
  Achievements::loadAchievements();
  checkLoaded();
}

bool sameIds(const Dynamic& a, const Dynamic& b) {
  if (a.keys().size() != b.keys().size()) return false;
  for (const std::string& id : a.keys()) {
    if (!b.has(id) || !(a.get(id) == b.get(id))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  Dynamic stored;
  try {
    stored = SaveTextReader::run(std::string(fuzz::text(data, size)));
  } catch (const Error&) {
    return 0;
  }
  static const Ref<FlxSave> save = make<FlxSave>();
  FlxG::save = save;
  load(*save, stored);
  // The settings save writes into the save's data record only.
  if (!idMap(stored)) return 0;

  const Dynamic map = Achievements::achievementsMap;
  const int32_t count = Achievements::henchmenDeath;
  const Dynamic storedMap = stored.get("achievementsMap");
  const Dynamic storedCount = stored.get("henchmenDeath");
  const bool mapUnread = !storedMap.isNull() && !idMap(storedMap);
  // A stored count reads as 0 only from a number above -1 and below 1.
  const bool countUnread = !storedCount.isNull() && count == 0 &&
                           !(storedCount.isNumber() && storedCount.asNumber() > -1 && storedCount.asNumber() < 1);
  Achievements::writeTo(save->data);
  if (mapUnread && map.keys().empty())
    fuzz::check(save->data.get("achievementsMap").same(storedMap), "an unreadable stored map is kept");
  if (countUnread)
    fuzz::check(save->data.get("henchmenDeath").same(storedCount), "an unreadable stored count is kept");

  std::string written;
  try {
    written = SaveTextWriter::run(save->data);
  } catch (const Error&) {
    return 0;  // a save the text format cannot hold (the store keeps its file)
  }
  Dynamic again;
  try {
    again = SaveTextReader::run(written);
  } catch (const Error&) {
    fuzz::check(false, "the written save reads back");
  }
  load(*save, again);
  fuzz::check(sameIds(Achievements::achievementsMap, map), "the written map reads back as itself");
  fuzz::check(Achievements::henchmenDeath == count, "the written count reads back as itself");
  FlxG::save = nullptr;
  return 0;
}
