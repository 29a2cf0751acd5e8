/*
 * Holds the flags of finished weeks and lets reflection read and write them as a record. A read
 * builds a new record, so changing it leaves the map alone.
 */
#include "source/StoryMenuState.h"

#include "runtime/Error.h"
#include "runtime/Reflect.h"

std::map<std::string, bool> StoryMenuState::weekCompleted;

namespace {

// By name the map reads and writes as a record from week file name to flag.
Dynamic weeksAsRecord() {
  Dynamic record = Dynamic::record();
  for (const auto& [week, done] : StoryMenuState::weekCompleted) record.set(week, Dynamic(done));
  return record;
}

// The new map is filled aside and moved in last, so a refused record changes nothing. Weeks the
// record lacks are dropped.
Dynamic weeksFromRecord(const Dynamic& record) {
  if (!record.isRecord()) throw Error("StoryMenuState.weekCompleted: expected a record of week names to flags");
  std::map<std::string, bool> weeks;
  for (const std::string& key : record.keys()) {
    const Dynamic flag = record.get(key);
    if (!flag.isBool()) throw Error("StoryMenuState.weekCompleted." + key + ": expected Bool");
    weeks[key] = flag.boolValue();
  }
  StoryMenuState::weekCompleted = std::move(weeks);
  return record;
}

}  // namespace


BT_REFLECT(StoryMenuState, "StoryMenuState") {
  c.staticProperty("weekCompleted", &weeksAsRecord, &weeksFromRecord);
}
