#pragma once
// The built-in charts of the build's content, for benchmarks that want the
// heaviest one.

#include <algorithm>
#include <filesystem>
#include <string>

#include "source/data/Song.h"

// The built-in chart (any song, any difficulty) with the most notes per
// second of song.
struct DensestChart {
  std::string folder, name;
  double notesPerSecond = 0;
  size_t notes = 0;
};

inline DensestChart densestBuiltInChart() {
  DensestChart best;
  const std::filesystem::path data = std::filesystem::path(BT_CONTENT_DIR) / "assets" / "data";
  for (const auto& song : std::filesystem::directory_iterator(data)) {
    if (!song.is_directory()) continue;
    for (const auto& file : std::filesystem::directory_iterator(song.path())) {
      const std::string name = file.path().stem().string();
      if (file.path().extension() != ".json" || name.rfind(song.path().filename().string(), 0) != 0) continue;
      Loaded<ChartData> chart = Song::loadFromJson(name, song.path().filename().string());
      if (!chart) continue;
      size_t count = 0;
      double last = 0;
      for (const ChartSection& section : chart->notes)
        for (const ChartNote& note : section.sectionNotes) {
          ++count;
          last = std::max(last, note.time);
        }
      const double rate = last > 0 ? count / (last / 1000) : 0;
      if (rate > best.notesPerSecond) best = {song.path().filename().string(), name, rate, count};
    }
  }
  return best;
}
