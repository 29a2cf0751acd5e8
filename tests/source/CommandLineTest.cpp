// The program's command line as a player types it: each wrong option is
// refused with its own complaint and no other (a refused value is not taken
// for an argument of its own, and a switch that was refused does not make
// another one look alone; a song that is not there is refused as well),
// then the pointer to --help, and the game does not start.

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
      {{"--song", "nosuchsong"},
       {"--song nosuchsong: there is no such song (no data/nosuchsong/nosuchsong.json in the game or an enabled mod)"}},
      {{"--song", "../x"}, {"--song ../x: a song id is the name of one folder under data/, without \"/\" or \"\\\""}},
      {{"--song", "first-light/../cloudline"},
       {"--song first-light/../cloudline: a song id is the name of one folder under data/, without \"/\" or \"\\\""}},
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

// A song id the confinement refuses is a wrong option too: the
// confinement's line says why, then the option's complaint. A song that is
// there starts, by its folder name or its title, from the game or from a
// mod in the working folder's mods/ (no complaint, no fallback chart).
TEST(CommandLineTest, ASongIdIsTakenOnlyWhenItNamesASongThere) {
  std::string pattern = (std::filesystem::temp_directory_path() / "bt-command-line-XXXXXX").string();
  const std::filesystem::path folder = ::mkdtemp(pattern.data());
  const std::filesystem::path modSong = folder / "mods/scratch/data/mod-only-song";
  std::filesystem::create_directories(modSong);
  std::filesystem::copy_file(std::filesystem::path(BT_CONTENT_DIR) / "assets/data/cloudline/cloudline.json",
                             modSong / "mod-only-song.json");
  for (const char* refused : {"a:b", ".."}) {
    SCOPED_TRACE(refused);
    const bt_test::GameRun run = bt_test::runGame(folder, {"--song", refused});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("Paths: refused the content name"), std::string::npos) << run.output;
    const std::string complaint = std::string("BrindlecastTavrel: --song ") + refused +
                                  ": not a name the game may open as a song\nRun 'BrindlecastTavrel --help' for the options.\n";
    EXPECT_TRUE(run.output.size() >= complaint.size() &&
                run.output.compare(run.output.size() - complaint.size(), complaint.size(), complaint) == 0)
        << run.output;
  }
  for (const char* song : {"first-light", "First Light", "mod-only-song"}) {
    SCOPED_TRACE(song);
    const bt_test::GameRun run =
        bt_test::runGame(folder, {"--song", song, "--step-clock", "--screenshot", "shot.png", "--frames", "2"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("--song"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Chart not loaded"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder / "shot.png"));
    std::filesystem::remove(folder / "shot.png");
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace
