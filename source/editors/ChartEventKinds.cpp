// The event kinds the chart editor offers in its events tab, made from the
// song screen's event table: row 0 is the empty name ("no event"), then
// every event of the table in its order, each with its help text.

#include "source/editors/ChartingState.h"
#include "source/play/events/EventTable.h"

namespace {

std::vector<ChartEventKind> makeKinds() {
  std::vector<ChartEventKind> kinds{{"", std::string(EventTable::kNoEventHelp)}};
  for (const EventTableEntry& entry : EventTable::all())
    kinds.push_back({std::string(entry.name), std::string(entry.help)});
  return kinds;
}

}  // namespace

const std::vector<ChartEventKind>& builtInChartEventKinds() {
  static const std::vector<ChartEventKind> kinds = makeKinds();
  return kinds;
}
