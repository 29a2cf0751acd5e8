// Chart events on the song screen: how event values are read, how the three
// character selectors pick a character, the event table (every event the
// game knows, each by its exact name, each run by the dispatch), and the
// dispatch of one event by name (its effect, then the scripts' "onEvent"),
// on the real song screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxPoint.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/OldPlazmoHud.h"
#include "source/hud/OldPlazmoPlayerList.h"
#include "source/hud/PlazmoPlayerList.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "source/play/events/EventTable.h"
#include "source/play/events/EventValues.h"
#include "tests/source/SongEventsEnv.h"

namespace {

TEST(EventValueTest, NumbersAreReadFromTheStartOfTheText) {
  struct Case {
    const char* text;
    double expected;  // NaN: not a number
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"2.5s", 2.5},   {"", nan},       {"  -3", -3},  {"abc", nan}, {"1e2", 100}, {".5", 0.5},
      {"0x10", 0},     {"inf", nan},    {"nan", nan},  {"+4,2", 4},  {"-.25", -0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double v = EventValue::number(c.text);
    if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(v)) << v;
    else EXPECT_DOUBLE_EQ(v, c.expected);
  }
  EXPECT_DOUBLE_EQ(EventValue::numberOr("", 0.6), 0.6);
  EXPECT_DOUBLE_EQ(EventValue::numberOr("0", 0.6), 0);
  // A duration never becomes a length that is not a number.
  EXPECT_DOUBLE_EQ(EventValue::duration("", 3), 3);
  EXPECT_DOUBLE_EQ(EventValue::duration("1e999", 3), 3);
  EXPECT_DOUBLE_EQ(EventValue::duration("-2", 3), -2);
}

TEST(EventValueTest, IntegersFlagsAndLists) {
  struct IntCase {
    const char* text;
    int32_t expected;
  };
  const IntCase ints[] = {{"0x1F", 31}, {"0X1f", 31}, {"12abc", 12}, {"abc", 0}, {"", 0},
                          {" -7", -7},  {"2.9", 2},   {"0x", 0},     {"+5", 5}};
  for (const IntCase& c : ints) EXPECT_EQ(EventValue::integer(c.text), c.expected) << c.text;

  EXPECT_TRUE(EventValue::flag("TRUE"));
  EXPECT_TRUE(EventValue::flag("true"));
  EXPECT_FALSE(EventValue::flag("true "));
  EXPECT_FALSE(EventValue::flag("1"));
  EXPECT_FALSE(EventValue::flag(""));

  const std::vector<std::string> parts = EventValue::list("0.5, 4,");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[1], " 4") << "parts are kept as written";
  EXPECT_EQ(parts[2], "");
  EXPECT_EQ(EventValue::part(parts, 3), "");
  EXPECT_EQ(EventValue::list("").size(), 1u);
}

TEST(EventValueTest, EachSelectorReadsRoleNamesAndNumbersItsOwnWay) {
  using R = EventRole;
  struct Case {
    const char* value;
    R roleOrNumber, playerFirstTrimmed, playerFirstUntrimmed, roleOrPlayer;
  };
  const Case cases[] = {
      {"gf", R::spectator, R::spectator, R::spectator, R::spectator},
      {"girlfriend", R::spectator, R::spectator, R::spectator, R::spectator},
      // Capitals: only the player-first selector lower-cases.
      {"GF", R::player, R::spectator, R::spectator, R::player},
      {"dad", R::opponent, R::opponent, R::opponent, R::opponent},
      {"opponent", R::opponent, R::opponent, R::opponent, R::opponent},
      {"bf", R::player, R::player, R::player, R::player},
      {"Boyfriend", R::player, R::player, R::player, R::player},
      {"0", R::player, R::opponent, R::opponent, R::player},
      {"1", R::opponent, R::player, R::player, R::player},
      {"2", R::spectator, R::spectator, R::spectator, R::player},
      {"3", R::none, R::opponent, R::opponent, R::player},
      {"-1", R::none, R::opponent, R::opponent, R::player},
      {"", R::player, R::opponent, R::opponent, R::player},
      // White space around a name: only a trimming read sees the name.
      {" gf ", R::player, R::spectator, R::opponent, R::player},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.value + "\"");
    EXPECT_EQ(EventValue::roleOrNumber(c.value), c.roleOrNumber);
    EXPECT_EQ(EventValue::playerFirst(c.value, true), c.playerFirstTrimmed);
    EXPECT_EQ(EventValue::playerFirst(c.value, false), c.playerFirstUntrimmed);
    EXPECT_EQ(EventValue::roleOrPlayer(c.value), c.roleOrPlayer);
  }
}

using SongEventDispatchTest = SongEventsEnv;

TEST_F(SongEventDispatchTest, EveryEventReachesTheScriptsWithItsValuesUnchanged) {
  open("first-light");
  screen->triggerEventNote("Some Mod Event", " 1 ", "a,b");
  screen->triggerEventNote("Modern Join Player", "Nobody", "");  // no such HUD here: nothing but the scripts
  EXPECT_EQ(heard(), "Some Mod Event| 1 |a,b;Modern Join Player|Nobody|;");
}

TEST(EventTableTest, EveryLineHasItsOwnExactNameAnEffectAndAHelpText) {
  std::set<std::string_view> names;
  for (const EventTableEntry& entry : EventTable::all()) {
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_TRUE(names.insert(entry.name).second) << "twice";
    EXPECT_FALSE(entry.name.empty()) << "the empty name is \"no event\", never a line";
    EXPECT_NE(entry.run, nullptr);
    EXPECT_FALSE(entry.help.empty());
    EXPECT_EQ(EventTable::find(entry.name), &entry);
  }
  for (const char* other : {"hey!", "Hey! ", " Hey!", "HEY!", "Ruzo Rorazudo", ""})
    EXPECT_FALSE(EventTable::find(other)) << '"' << other << '"';
}

TEST_F(SongEventDispatchTest, EveryEventOfTheTableRunsItsLineAndThenReachesTheScripts) {
  open("first-light");
  // A line of the table is what the dispatch runs.
  screen->triggerEventNote("Set GF Speed", "3", "");
  EXPECT_EQ(screen->gfSpeed, 3);
  EventTable::find("Set GF Speed")->run(*screen, "5", "");
  EXPECT_EQ(screen->gfSpeed, 5);
  // Every event of the table fires with no values on a stage that has none
  // of their stage layers, and each reaches the scripts after its effect.
  std::string expected = "Set GF Speed|3|;";
  for (const EventTableEntry& entry : EventTable::all()) {
    screen->triggerEventNote(std::string(entry.name), "", "");
    ASSERT_TRUE(screen->isRunning()) << entry.name;
    expected += std::string(entry.name) + "||;";
  }
  EXPECT_EQ(heard(), expected);
}

TEST_F(SongEventDispatchTest, AConstantScrollSpeedSwallowsTheSpeedEventWhole) {
  open("first-light");
  screen->songSpeedType = "constant";
  screen->triggerEventNote("Change Scroll Speed", "2", "0");
  EXPECT_EQ(heard(), "");
  screen->songSpeedType = "multiplicative";
  screen->triggerEventNote("Change Scroll Speed", "2", "0");
  EXPECT_EQ(heard(), "Change Scroll Speed|2|0;");
}

TEST_F(SongEventDispatchTest, ModernPlayerListEventsJoinLeaveAndChooseTheMainPlayerByExactName) {
  open("plazmo-party");
  ASSERT_TRUE(screen->plazmoHud && screen->plazmoHud->playerList);
  PlazmoPlayerList& list = *screen->plazmoHud->playerList;
  auto listed = [&](const std::string& name) {
    return std::find(list.playerList.begin(), list.playerList.end(), name) != list.playerList.end();
  };
  ASSERT_FALSE(listed("Quill_Harrow"));
  screen->triggerEventNote("Modern Join Player", "Quill_Harrow", "");
  EXPECT_TRUE(listed("Quill_Harrow"));
  screen->triggerEventNote("Modern Set Main Player", "Quill_Harrow", "");
  EXPECT_EQ(list.mainPlayer, "Quill_Harrow");
  // Names of events are matched exactly: these are other events.
  screen->triggerEventNote("modern leave player", "Quill_Harrow", "");
  screen->triggerEventNote("Modern Leave Player ", "Quill_Harrow", "");
  EXPECT_TRUE(listed("Quill_Harrow"));
  screen->triggerEventNote("Modern Leave Player", "Quill_Harrow", "");
  EXPECT_FALSE(listed("Quill_Harrow"));
  EXPECT_EQ(heard(),
            "Modern Join Player|Quill_Harrow|;Modern Set Main Player|Quill_Harrow|;"
            "modern leave player|Quill_Harrow|;Modern Leave Player |Quill_Harrow|;"
            "Modern Leave Player|Quill_Harrow|;");
}

TEST_F(SongEventDispatchTest, TheSpectatorJoinsAndLeavesTheOldPlayerListInHerOwnSlot) {
  open("tower-climb");
  ASSERT_TRUE(screen->oldHud && screen->oldHud->playerList);
  OldPlazmoPlayerList& list = *screen->oldHud->playerList;
  const int32_t before = list.getPlayerListCount();
  screen->triggerEventNote("Girl Join Event", "", "");
  ASSERT_EQ(list.getPlayerListCount(), before + 1);
  // She is the one player in slot -5, under the same name both events use.
  std::string joined;
  for (const std::string& name : list.players.keys())
    if (list.slotOf(name) == -5) joined = name;
  EXPECT_FALSE(joined.empty());
  screen->triggerEventNote("Girl Join Event", "", "");
  EXPECT_EQ(list.getPlayerListCount(), before + 1) << "she joins once";
  screen->triggerEventNote("Girl Leave Event", "", "");
  EXPECT_EQ(list.getPlayerListCount(), before);
  EXPECT_FALSE(list.players.has(joined));
}

}  // namespace

// ---- event notes of a chart

using SongEventNotesTest = SongEventsEnv;

TEST_F(SongEventNotesTest, ChartEventsFireInTimeOrderWithTheirLeadAndTheNoteOffset) {
  // A script answers the lead-time question for three of the names.
  writeMod("scripts/lead.lua", R"(
    function eventEarlyTrigger(name)
      if name == 'Early' then return 100 end
      if name == 'Late' then return '-100' end
      if name == 'Ruzo Rorazudo' then return 0 end
    end
  )");
  ClientPrefs::noteOffset = 20;
  ChartData song = chart("first-light");
  song.events = std::vector<ChartEvent>{
      event(1000, "Plain"),
      event(1000, "Ruzo Rorazudo"),
      event(1000, "Early", "x"),
      event(1000, "Late"),
      ChartEvent{2000, {ChartEventCall{"Second", "1", ""}, ChartEventCall{"First", "2", ""}}},
      // Due before the countdown's first beat: it fires while the song loads.
      event(-9000, "Set GF Speed", "3"),
  };
  open(song);
  ClientPrefs::noteOffset = 0;
  EXPECT_EQ(screen->gfSpeed, 3) << "fired while loading";

  struct Expected {
    const char* name;
    double time;
  };
  // Chart time + note offset - lead: 280 ms for "Ruzo Rorazudo" (a script
  // answer of 0 leaves it), the script's own answers for the others.
  const Expected expected[] = {{"Ruzo Rorazudo", 740}, {"Early", 920},   {"Plain", 1020},
                               {"Late", 1120},         {"Second", 2020}, {"First", 2020}};
  ASSERT_EQ(screen->eventNotes.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(screen->eventNotes[i].event, expected[i].name) << i;
    EXPECT_DOUBLE_EQ(screen->eventNotes[i].strumTime, expected[i].time) << expected[i].name;
  }

  Conductor::songPosition = 739.9;
  screen->checkEventNote();
  EXPECT_EQ(heard(), "");
  Conductor::songPosition = 1020;
  screen->checkEventNote();
  EXPECT_EQ(heard(), "Ruzo Rorazudo||;Early|x|;Plain||;");
  // Equal times fire in one call, in the order the chart lists them.
  Conductor::songPosition = 5000;
  screen->checkEventNote();
  EXPECT_EQ(heard(), "Ruzo Rorazudo||;Early|x|;Plain||;Late||;Second|1|;First|2|;");
  EXPECT_TRUE(screen->eventNotes.empty());
}

TEST_F(SongEventNotesTest, EventsFireFromTheFrameAsTheSongClockPassesThem) {
  // Both during the countdown, whose clock runs on frame time.
  ChartData song = chart("first-light");
  song.events = std::vector<ChartEvent>{event(-1500, "Set GF Speed", "2"), event(-200, "Set GF Speed", "4")};
  open(song);
  EXPECT_EQ(screen->gfSpeed, 1);
  for (int i = 0; i < 1000 && Conductor::songPosition < -1500; ++i) frame();
  EXPECT_EQ(screen->gfSpeed, 2);
  EXPECT_EQ(heard(), "Set GF Speed|2|;");
  for (int i = 0; i < 1000 && Conductor::songPosition < -200; ++i) {
    frame();
    if (Conductor::songPosition < -200) {
      ASSERT_EQ(screen->gfSpeed, 2) << "not before its time";
    }
  }
  EXPECT_EQ(screen->gfSpeed, 4);
  EXPECT_EQ(heard(), "Set GF Speed|2|;Set GF Speed|4|;");
}

TEST_F(SongEventNotesTest, ChangeCharacterIsPreloadedOnceInTheRoleItSwitchesWhenItFires) {
  ChartData song = chart("first-light");
  song.events = std::vector<ChartEvent>{
      event(1000, "Change Character", "1", "mono"),
      event(1100, "Change Character", "dad", "mono"),  // same role and id: made once
      // Capitals are no role name to the event: "GF" reads as the number 0,
      // the player, both when preloading and when firing.
      event(1200, "Change Character", "GF", "tuskel"),
      event(1300, "Change Character", "5", "puppeteer"),  // no role: nothing
      event(1400, "Change Character", "2", "puppeteer"),
  };
  open(song);
  ASSERT_EQ(screen->dadMap.size(), 1u);
  ASSERT_EQ(screen->boyfriendMap.size(), 1u);
  ASSERT_EQ(screen->gfMap.size(), 1u);
  const Ref<Character> mono = screen->dadMap["mono"];
  const Ref<Boyfriend> tuskel = screen->boyfriendMap["tuskel"];
  const Ref<Character> puppeteer = screen->gfMap["puppeteer"];
  ASSERT_TRUE(mono && tuskel && puppeteer);
  // Loaded, placed in their groups and practically invisible until used.
  for (Character* c : {mono.get(), static_cast<Character*>(tuskel.get()), puppeteer.get()})
    EXPECT_DOUBLE_EQ(c->get_alpha(), 0.00001) << c->curCharacter;
  const std::vector<Ref<FlxBasic>>& opponents = screen->dadGroup->group->members;
  EXPECT_NE(std::find(opponents.begin(), opponents.end(), Ref<FlxBasic>(mono)), opponents.end());

  Conductor::songPosition = 2000;
  screen->checkEventNote();
  // The swaps use the very characters the preload made.
  EXPECT_EQ(screen->dad, mono);
  EXPECT_EQ(screen->boyfriend, tuskel);
  EXPECT_EQ(screen->gf, puppeteer);
  EXPECT_EQ(screen->dadMap.size(), 1u);
  EXPECT_EQ(screen->boyfriendMap.size(), 1u);
  EXPECT_EQ(screen->gfMap.size(), 1u);
}

namespace {

TEST_F(SongEventDispatchTest, ScriptsPreloadCharactersAndFireEventsThroughTheScreen) {
  open("first-light");
  writeMod("scripts/driver.lua", R"(
    function preload() addCharacterToList('mono', 'Dad') end
    function fire() triggerEvent('Change Character', 1, 'mono') end
  )");
  Ref<TavrelLua> driver = TavrelLua::create("mods/scripts/driver.lua", screen->scriptOwner());
  screen->luaArray.push_back(driver);
  driver->call("preload");
  ASSERT_EQ(screen->dadMap.size(), 1u);
  const Ref<Character> mono = screen->dadMap["mono"];
  EXPECT_NE(screen->dad, mono);
  driver->call("fire");
  EXPECT_EQ(screen->dad, mono);
  EXPECT_EQ(heard(), "Change Character|1|mono;");
}

}  // namespace
