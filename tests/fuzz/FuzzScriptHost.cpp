// A hostile song script on a real song: the input is the text of a global
// script, loaded by the song screen of a small built-in song, which then
// plays for a second of game time, calling the script's events and running
// its timers and tweens. Whatever the script does, the game goes on: every
// error is the script's, a runaway is stopped, and nothing crashes.
#include <filesystem>
#include <fstream>
#include <string>

#include "source/data/Song.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/fuzz/FuzzSongEnv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SongEnv env;
  const Loaded<ChartData> song = Song::loadFromJson("first-light", "first-light");
  fuzz::check(static_cast<bool>(song), "the small song loads");
  const std::filesystem::path script = env.mods() / "scripts" / "fuzz.lua";
  {
    std::ofstream out(script, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  env.play(*song, 60);
  return 0;
}
