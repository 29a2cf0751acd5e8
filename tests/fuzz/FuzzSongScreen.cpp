// A song screen built from a hostile chart and played for two seconds of
// game time: whatever the chart holds that the reader accepts (tempos,
// sections, notes, holds, events, characters, a stage), the screen is
// built, runs and is torn down without a crash, a hang or a huge
// allocation. Parsing alone is fuzzed in FuzzGameData.cpp.
#include <string>

#include "source/data/Song.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/fuzz/FuzzSongEnv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SongEnv env;
  Loaded<ChartData> chart = Song::parseJSONshit(Song::trimChartText(fuzz::text(data, size)), "fuzz.json");
  if (!chart) return 0;
  env.play(*chart, 120);
  return 0;
}
