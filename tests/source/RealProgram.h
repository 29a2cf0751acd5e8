#pragma once
// The real program as scripts/run.sh starts it (the built game on the
// content and manifests the build made), run headless from a test in a
// working folder of its own with a save folder of its own.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/geom/Rectangle.h"

namespace bt_test {

// Where the frame-rate counter draws its two lines (this run's rate and
// memory, which differ from run to run).
inline const platform::Rectangle kCounterArea(0, 0, 220, 44);

struct GameRun {
  int status = -1;
  std::string output;
};

// Runs the game in `folder` with a fresh save folder beneath it.
inline GameRun runGame(const std::filesystem::path& folder, const std::string& arguments) {
  std::filesystem::create_directories(folder / "save");
  const std::string command = "cd '" + folder.string() + "' && env XDG_DATA_HOME='" + (folder / "save").string() +
                              "' BT_HEADLESS=1 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" BT_GAME_BINARY "' " +
                              arguments + " > output.txt 2>&1";
  GameRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(folder / "output.txt");
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

}  // namespace bt_test
