#pragma once
// The chart events the game knows, as one table (PlayStateEvents.cpp): each
// line is an event's exact name and its effect, a free function of the song
// screen and the event's two values defined in the file of its area. Adding
// an event is its function in its area's file and its line in the table; no
// header changes.

#include <span>
#include <string>
#include <string_view>

class PlayState;

using EventTableEffect = void (*)(PlayState& song, const std::string& value1, const std::string& value2);

struct EventTableEntry {
  std::string_view name;
  EventTableEffect run;
};

namespace EventTable {

// Every line of the table, in its order.
std::span<const EventTableEntry> all();
// The event of `name`, compared exactly (case and spaces included); null
// for a name the table does not hold.
const EventTableEntry* find(std::string_view name);

}  // namespace EventTable
