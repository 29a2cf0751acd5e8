#pragma once
// Stage files (stages/<id>.json): where the three characters stand, the
// camera's zoom, offsets and speed, the HUD look and the asset library that
// holds the stage's pictures. `StageData` reads them and, for a newly loaded
// chart, remembers the stage's asset directory for the loading state.
//
// A stage file is checked whole: the four required keys must be there, and
// every value must have its type and lie in its range; otherwise the file is
// refused with a diagnostic naming it and the caller uses the default layout
// (`StageLayout::defaults()`), as it does when no stage file exists.

#include <optional>
#include <string>
#include <string_view>

#include "source/core/ContentLoad.h"

struct ChartData;

struct StagePoint {
  double x = 0;
  double y = 0;
  bool operator==(const StagePoint&) const = default;
};

struct StageLayout {
  std::string directory;  // asset library of the stage; "" for the shared library
  double defaultZoom = 0.9;
  bool isPixelStage = false;
  StagePoint boyfriend{770, 100};
  StagePoint girlfriend{400, 130};
  StagePoint opponent{100, 100};
  bool hide_girlfriend = false;
  StagePoint camera_boyfriend;
  StagePoint camera_opponent;
  StagePoint camera_girlfriend;
  double camera_speed = 1;
  double camera_DirectionOffset = 25;
  bool isCamTweened = true;
  std::string targetHUD;  // "modernPlazmo", "oldPlazmo" or anything else for the base HUD
  bool isSquareAspect = false;

  // The layout the song screen uses when a stage has no (readable) file.
  static StageLayout defaults() { return {}; }
};

class StageData {
 public:
  static constexpr double kMinZoom = 0.01;
  static constexpr double kMaxZoom = 100;

  // The asset directory the next switch through the loading state uses;
  // null at start, read and cleared by the loading state.
  static std::optional<std::string> forceNextDirectory;

  // The stage file of a stage id: stages/<stage>.json from the mods (the
  // current mod's copy, else the one under "mods/"), else from "assets/".
  // Missing (no diagnostic) when neither exists; any other failure writes
  // one line naming the file, and the caller uses the default layout.
  static Loaded<StageLayout> getStageFile(std::string_view stage);

  // Chooses the stage of a chart and sets `forceNextDirectory` from its
  // file: the file's "directory", or "" when the stage has no usable file.
  static void loadDirectory(const ChartData& chart);

  // Parses a stage file's text (not trimmed). `file` names it in a failure.
  static Loaded<StageLayout> parse(std::string_view text, const std::string& file = "stage");

  // The stage id a chart is played on: its "stage" when it has one (the
  // empty text included), else the built-in stage of its song, else "stage".
  static std::string stageOfChart(const ChartData& chart);

  static void initClass();
  static void shutdownClass();
};
