// The global script that leads from a first-week song, played from the main
// menu, into the story menu: run in LuaJIT with the game's callbacks
// recorded instead of carried out.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "ContentEnv.h"

namespace {

// The outcome of one run of the script: the number onEndSong returned, and the recorded callbacks
// in the order they were made.
struct Ending {
  double answer = -1;
  std::vector<std::string> calls;
};

// Stands in for both callbacks: upvalue 1 points to the list to append to and upvalue 2 holds the
// name, so exitSong(false) is stored as "exitSong false".
int record(lua_State* L) {
  auto* calls = static_cast<std::vector<std::string>*>(lua_touserdata(L, lua_upvalueindex(1)));
  std::string call = lua_tostring(L, lua_upvalueindex(2));
  for (int i = 1; i <= lua_gettop(L); ++i) {
    // Booleans are spelled out here because lua_tostring gives null for them.
    if (lua_isboolean(L, i))
      call += lua_toboolean(L, i) ? " true" : " false";
    else
      call += std::string(" ") + lua_tostring(L, i);
  }
  calls->push_back(call);
  return 0;
}

// Runs the script's onEndSong with the song screen's globals set as given.
Ending endSong(const std::string& script, const char* songName, bool storyMode) {
  Ending run;
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  lua_pushinteger(L, 1), lua_setglobal(L, "Function_Stop");
  lua_pushinteger(L, 0), lua_setglobal(L, "Function_Continue");
  lua_pushstring(L, songName), lua_setglobal(L, "songName");
  lua_pushboolean(L, storyMode), lua_setglobal(L, "isStoryMode");
  for (const char* name : {"setPropertyFromClass", "exitSong"}) {
    // Lua holds only a bare pointer to run.calls, so run has to outlive every call made through L.
    lua_pushlightuserdata(L, &run.calls);
    lua_pushstring(L, name);
    lua_pushcclosure(L, record, 2);
    lua_setglobal(L, name);
  }
  // Loading only compiles the script; the pcall after it runs the top level, which has to define
  // onEndSong before it is looked up.
  EXPECT_EQ(luaL_loadbuffer(L, script.data(), script.size(), "story.lua"), 0) << lua_tostring(L, -1);
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
  lua_getglobal(L, "onEndSong");
  EXPECT_TRUE(lua_isfunction(L, -1));
  EXPECT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
  // Read before lua_close, while the stack still exists. A nil result also reads as 0, the value
  // of Function_Continue.
  run.answer = lua_tonumber(L, -1);
  lua_close(L);
  return run;
}

TEST(StoryScriptTest, AFirstWeekSongFromTheMainMenuOpensTheStoryMenu) {
  const auto script = content_test::text("assets/scripts/story.lua");
  ASSERT_TRUE(script);
  struct Case {
    const char* song;
    bool storyMode;
    bool toStory;
  };
  // The first two cases expect the hyphenated and the spaced spelling of one song to behave alike.
  for (const Case& c : {Case{"first-light", false, true}, Case{"First Light", false, true},
                        Case{"Brass Lantern", false, true}, Case{"Tallow Run", false, true},
                        Case{"First Light", true, false}, Case{"Cloudline", false, false}, Case{"", false, false}}) {
    SCOPED_TRACE(std::string(c.song) + (c.storyMode ? " in story mode" : ""));
    const Ending run = endSong(*script, c.song, c.storyMode);
    if (c.toStory) {
      EXPECT_EQ(run.answer, 1);  // the song screen's own ending is stopped
      // Comparing whole vectors also checks the order: the property is set before the song is
      // left.
      EXPECT_EQ(run.calls, (std::vector<std::string>{"setPropertyFromClass PlayState isStoryMode true",
                                                     "exitSong false"}));
    } else {
      EXPECT_EQ(run.answer, 0);
      EXPECT_TRUE(run.calls.empty());
    }
  }
}

}  // namespace
