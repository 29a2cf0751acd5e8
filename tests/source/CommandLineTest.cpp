// The program's command line as a player types it: each wrong option is
// refused with its own complaint and no other (a refused value is not taken
// for an argument of its own, and a switch that was refused does not make
// another one look alone), then the pointer to --help, and the game does not
// start.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/source/RealProgram.h"

namespace {

TEST(CommandLineTest, EachWrongOptionGetsExactlyItsOwnComplaint) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> complaints;
  };
  const std::string notPng = "--screenshot shot.jpg: only PNG files are written; give a name ending in .png";
  const std::string noFile = "--screenshot needs the name of a PNG file to write";
  const std::string noSong = "--song needs the id of a song";
  const Case cases[] = {
      {{"--screenshot", "shot.jpg"}, {notPng}},
      {{"--screenshot", "shot.jpg", "--frames", "60"}, {notPng}},
      {{"--screenshot"}, {noFile}},
      {{"--screenshot", "--frames", "60"}, {noFile}},
      {{"--screenshot", ""}, {noFile}},
      {{"--screenshot", "", "--frames", "60"}, {noFile}},
      {{"--frames", "60"}, {"--frames counts the frames before a screenshot: give --screenshot too"}},
      {{"--frames"}, {"--frames needs a number of frames"}},
      {{"--frames", "0"}, {"--frames 0: not a whole number of frames from 1 to 100000"}},
      {{"--screenshot", "shot.png", "--frames", "3x"}, {"--frames 3x: not a whole number of frames from 1 to 100000"}},
      {{"--window-width"}, {"--window-width needs a value"}},
      {{"--window-width", "wide", "--frames", "2", "--screenshot", "a.png"},
       {"--window-width wide: not a known window setting or not a valid value for it"}},
      {{"--song"}, {noSong}},
      {{"--song", "--step-clock"}, {noSong}},
      {{"--song", ""}, {noSong}},
      {{"--fast"}, {"unknown option --fast"}},
      {{"first-light"}, {"unexpected argument \"first-light\""}},
      // Two mistakes: two complaints, in the order given.
      {{"--screenshot", "shot.jpg", "--frames", "5", "--fast"}, {notPng, "unknown option --fast"}},
  };
  std::string pattern = (std::filesystem::temp_directory_path() / "bt-command-line-XXXXXX").string();
  const std::filesystem::path folder = ::mkdtemp(pattern.data());
  for (const Case& c : cases) {
    std::string typed;
    for (const std::string& a : c.arguments) typed += (typed.empty() ? "" : " ") + (a.empty() ? "''" : a);
    SCOPED_TRACE(typed);
    const bt_test::GameRun run = bt_test::runGame(folder, c.arguments);
    std::string expected;
    for (const std::string& complaint : c.complaints) expected += "BrindlecastTavrel: " + complaint + "\n";
    expected += "Run 'BrindlecastTavrel --help' for the options.\n";
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, expected);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace
