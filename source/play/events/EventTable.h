#pragma once
// The chart events the game knows, as one table (PlayStateEvents.cpp): each
// line is an event's exact name, its effect (a free function of the song
// screen and the event's two values, defined in the file of its area) and
// the help text the chart editor shows for it. The table's order is the
// order the chart editor lists the events in; the song screen looks events
// up by name. Adding an event is its function in its area's file and its
// line in the table; no header changes, and the editor lists it at once.

#include <span>
#include <string>
#include <string_view>

class PlayState;

using EventTableEffect = void (*)(PlayState& song, const std::string& value1, const std::string& value2);

struct EventTableEntry {
  std::string_view name;
  EventTableEffect run;
  std::string_view help;
};

namespace EventTable {

// The help text of the empty event name, which a chart stores for "no
// event": the chart editor lists it first, before the table's lines. The
// empty name is no line of the table, so it has no effect.
inline constexpr std::string_view kNoEventHelp = "Nothing. Yep, that's right.";

// Every line of the table, in its order.
std::span<const EventTableEntry> all();
// The event of `name`, compared exactly (case and spaces included); null
// for a name the table does not hold.
const EventTableEntry* find(std::string_view name);

}  // namespace EventTable
