/*
 * Reads stage files into StageLayout records and works out which stage a chart is played on. For a
 * newly loaded chart, loadDirectory runs the whole path: stageOfChart picks the id, getStageFile
 * finds and parses the file, and the directory it names is left in forceNextDirectory. That static
 * is the state shared with the loading code, and initClass and shutdownClass clear it.
 */
#include "source/data/StageData.h"


#include "runtime/Trace.h"
#include "source/core/Paths.h"
#include "source/data/Song.h"

// loadDirectory puts a text here, possibly an empty one, so null means that no choice is waiting.
std::optional<std::string> StageData::forceNextDirectory;

namespace {

StagePoint readPoint(const Dynamic& v, std::string_view key) {
  auto [x, y] = content::pair(v, key);
  return {x, y};
}

// An absent offset gives 0, 0, while one that is present must read as a pair.
StagePoint optPoint(const Dynamic& root, std::string_view key) {
  const Dynamic v = root.get(key);
  return v.isNull() ? StagePoint{} : readPoint(v, key);
}

// Hands back the reference it was given. With a temporary as argument the result is good until the
// end of the full expression, so pass it straight on and do not store it.
const Dynamic& required(const Dynamic& v, std::string_view key) {
  if (v.isNull()) content::refuse(key, "this key is required");
  return v;
}

// The fallbacks for optional keys repeat the initial values of StageLayout, such as 1 for
// camera_speed and 25 for camera_DirectionOffset; change both together. The initial zoom and
// character positions do not show through here, because those keys are required.
StageLayout readStage(const Dynamic& root) {
  if (!root.isRecord()) content::refuse("(top)", "expected a stage object");
  StageLayout s;
  s.directory = content::optText(root.get("directory"), "directory").value_or("");
  s.defaultZoom = content::number(required(root.get("defaultZoom"), "defaultZoom"), "defaultZoom",
                                  StageData::kMinZoom, StageData::kMaxZoom);
  s.isPixelStage = content::optFlag(root.get("isPixelStage"), "isPixelStage").value_or(false);
  s.boyfriend = readPoint(required(root.get("boyfriend"), "boyfriend"), "boyfriend");
  s.girlfriend = readPoint(required(root.get("girlfriend"), "girlfriend"), "girlfriend");
  s.opponent = readPoint(required(root.get("opponent"), "opponent"), "opponent");
  s.hide_girlfriend = content::optFlag(root.get("hide_girlfriend"), "hide_girlfriend").value_or(false);
  s.camera_boyfriend = optPoint(root, "camera_boyfriend");
  s.camera_opponent = optPoint(root, "camera_opponent");
  s.camera_girlfriend = optPoint(root, "camera_girlfriend");
  s.camera_speed = content::optNumber(root.get("camera_speed"), "camera_speed", 0, 100).value_or(1);
  s.camera_DirectionOffset =
      content::optNumber(root.get("camera_DirectionOffset"), "camera_DirectionOffset", -10000, 10000).value_or(25);
  s.isCamTweened = content::optFlag(root.get("isCamTweened"), "isCamTweened").value_or(true);
  s.targetHUD = content::optText(root.get("targetHUD"), "targetHUD").value_or("");
  s.isSquareAspect = content::optFlag(root.get("isSquareAspect"), "isSquareAspect").value_or(false);
  return s;
}

// The built-in songs and the stage each is played on. A song not listed
// here is played on "stage".
struct SongStage {
  // Must be in the form that formatToSongPath gives, since stageOfChart compares the two texts for
  // equality.
  const char* song;
  const char* stage;
};
constexpr SongStage kSongStages[] = {
    {"first-light", "stage"},      {"brass-lantern", "stage"},  {"tallow-run", "stage"},
    {"tower-climb", "tower"},      {"cloudline", "clouds"},     {"obby-dash", "obby"},
    {"plazmo-party", "plazmo"},    {"static-signal", "tv"},     {"bitrate", "computer"},
    {"hollow-strings", "void"},    {"last-call", "killer"},     {"tutorial", "stage"},
    {"night-shift", "computer"},   {"low-signal", "tv"},        {"skyward", "clouds"},
    {"encore", "plazmo"},
};

}  // namespace

Loaded<StageLayout> StageData::parse(std::string_view text, const std::string& file) {
  return content::parseWith<StageLayout>(text, file, &readStage);
}

Loaded<StageLayout> StageData::getStageFile(std::string_view stage) {
  const std::string relative = "stages/" + std::string(stage) + ".json";
  const std::string modsPath = Paths::modFolders(relative);
  // The base path is not tested for existence; a file absent from both places shows up as a
  // Missing failure from the read below.
  const std::string path = Paths::existsOnDisk(modsPath) ? modsPath : "assets/" + relative;
  Loaded<ContentText> text = content::readGameFile(path);
  if (!text) {
    if (text.failure().fault != ContentFault::Missing) BT_TRACE("Stage file not loaded: " + text.failure().message);
    return text.failure();
  }
  Loaded<StageLayout> layout = parse(text->text, text->file);
  if (!layout) BT_TRACE("Stage file not loaded: " + layout.failure().message);
  return layout;
}

void StageData::loadDirectory(const ChartData& chart) {
  Loaded<StageLayout> stage = getStageFile(stageOfChart(chart));
  // Replaces whatever an earlier chart left here, even when this stage has no usable file, so an
  // old directory does not carry over.
  forceNextDirectory = stage ? stage->directory : std::string();
}

std::string StageData::stageOfChart(const ChartData& chart) {
  // An empty text counts as a stage and is returned as it is, without a look at the table.
  if (chart.stage) return *chart.stage;
  if (!chart.song) return "stage";
  // A chart without a stage whose song formats to "cloudline" gets "clouds" from the table; a song
  // that is not listed falls through to "stage".
  const std::string song = Paths::formatToSongPath(*chart.song);
  for (const SongStage& row : kSongStages) {
    if (song == row.song) return row.stage;
  }
  return "stage";
}

void StageData::initClass() { forceNextDirectory.reset(); }
void StageData::shutdownClass() { forceNextDirectory.reset(); }
