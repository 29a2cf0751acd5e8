// The main menu on a real window, driven by real SDL events: its page laid
// out from the built-in rows (icons 310 pixels wide shown at 8/31, so 80
// pixels, 15 apart), the "Continue" row rebuilt from the save's recent songs
// and written back, scrolling by keys and the wheel, choosing the song under
// the pointer with the accept key, a song whose chart is gone refused
// without leaving the menu, and the start-up duties each menu redoes.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "source/boot/ApplicationMain.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/data/WeekData.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/IconHolder.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/MenuCategory.h"
#include "source/menus/PlazmoCreditsMenu.h"
#include "source/menus/StoryMenuState.h"
#include "source/objects/TrackerFlxText.h"
#include "source/options/OptionsState.h"
#include "source/play/PlayState.h"
#include "source/presence/DiscordClient.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongOnWindowEnv.h"

// A namespace of its own: the tests build in batches of files.
namespace main_menu_test {

// The page as the built-in rows give it: "Featured" (six songs) at y 340,
// "New" (five songs) 225 lower; icon lines 31 below their title.
constexpr double kFirstTitleY = 340;
constexpr double kFirstIconY = 371;
constexpr double kSecondIconY = 340 + 225 + 31;
// Icons are 80 pixels wide on the page (310 × 8/31) and 15 apart.
constexpr double kIconColumns[6] = {243, 338, 433, 528, 623, 718};

class MainMenuTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    if (IsSkipped()) return;
    if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  }

  // Stores `recent` (null: nothing) as the save's recent songs and the
  // finished weeks as `weeks`, then opens a new main menu (no fades).
  Ref<MainMenuState> openMenu(const Dynamic& recent = Dynamic(), const Dynamic& weeks = Dynamic()) {
    storeInSave("recentSongs", recent);
    storeInSave("weekCompleted", weeks);
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    Ref<MainMenuState> menu = make<MainMenuState>();
    FlxG::switchState(menu);
    frame();
    return menu;
  }
  static void storeInSave(const char* key, const Dynamic& value) {
    if (value.isNull()) FlxG::save->data.remove(key);
    else FlxG::save->data.set(key, value);
    ASSERT_TRUE(FlxG::save->flush());
  }
  // The save's stored value, as it is on disk.
  static Dynamic storedOnDisk(const char* key) {
    Ref<FlxSave> save = make<FlxSave>();
    if (!save->bind(std::string("tavrel"))) return Dynamic();
    return save->data.get(key);
  }

  void key(SDL_Scancode sc) {
    push({bt_test::keyEvent(SDL_KEYDOWN, sc)});
    frame();
    push({bt_test::keyEvent(SDL_KEYUP, sc)});
    frame();
  }
  void pointAt(double x, double y) { push({bt_test::mouseMotionEvent(static_cast<int>(x), static_cast<int>(y))}); }
  void click(double x, double y) {
    pointAt(x, y);
    frame();
    push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), static_cast<int>(y))});
    frame();
    push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONUP, static_cast<int>(x), static_cast<int>(y))});
    frame();
  }
  void wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    push({e});
    frame();
  }
  // Points at the page's icon for `id` and presses accept; false when the
  // page has no such icon.
  bool choose(MainMenuState& menu, const std::string& id) {
    IconHolder* chosen = icon(menu, id);
    if (!chosen) return false;
    pointAt(chosen->get_x() + 10, chosen->get_y() + 10);
    frame();
    key(SDL_SCANCODE_RETURN);
    return true;
  }
  // The page's icon for `id` (the first one in row order).
  static IconHolder* icon(MainMenuState& menu, const std::string& id) {
    for (int32_t i = 0; i < menu.songItems->slotCount(); ++i)
      if (IconHolder* h = menu.songItems->member(i); h && h->songID == id) return h;
    return nullptr;
  }
  static std::vector<std::string> rowSongs(const MainMenuState& menu, size_t row) {
    return row < menu.categories.size() ? menu.categories[row].songs : std::vector<std::string>{};
  }
  static Dynamic names(std::initializer_list<const char*> list) {
    Dynamic a = Dynamic::array();
    for (const char* n : list) a.push(n ? Dynamic(std::string(n)) : Dynamic());
    return a;
  }
  static std::vector<std::string> asStrings(const Dynamic& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; list.isArray() && i < list.length(); ++i) out.push_back(list.at(i).asString());
    return out;
  }
};

// A mods folder of a test's own, with the mods list beside it; the game's
// mods folder points at it while it lives.
struct OwnMods {
  std::filesystem::path root;
  std::string before;
  OwnMods() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-main-menu-mods-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "mods");
    before = platform::ContentPath::gameFolder("mods");
    platform::ContentPath::setGameFolder("mods", (root / "mods").string());
  }
  ~OwnMods() {
    platform::ContentPath::setGameFolder("mods", before);
    Paths::currentModDirectory.clear();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path p = root / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
};

TEST_F(MainMenuTest, TheBuiltInPageLaysOutItsRowsIconsAndEntries) {
  Ref<MainMenuState> menu = openMenu();
  ASSERT_EQ(menu->categories.size(), 2u) << "no recent songs: no Continue row";
  ASSERT_EQ(menu->categoryTexts->length, 2);
  EXPECT_EQ(menu->categoryTexts->member(0)->get_x(), 244);
  EXPECT_EQ(menu->categoryTexts->member(0)->get_y(), kFirstTitleY);
  EXPECT_EQ(menu->categoryTexts->member(1)->get_y(), kFirstTitleY + 225);

  ASSERT_EQ(menu->songItems->length, 11);
  for (int32_t i = 0; i < 6; ++i) {
    IconHolder* h = menu->songItems->member(i);
    EXPECT_NEAR(h->get_x(), kIconColumns[i], 1e-9) << i;
    EXPECT_EQ(h->get_y(), kFirstIconY) << i;
    EXPECT_NEAR(h->get_width(), 80, 1e-9) << i;
  }
  for (int32_t i = 6; i < 11; ++i) {
    EXPECT_NEAR(menu->songItems->member(i)->get_x(), kIconColumns[i - 6], 1e-9) << i;
    EXPECT_EQ(menu->songItems->member(i)->get_y(), kSecondIconY) << i;
  }
  // The page scrolls until the lowest icon line stands at the screen's middle.
  EXPECT_EQ(menu->lowestY, kSecondIconY - 360);

  // Each name stands 5 pixels below its icon, dashes shown as blanks.
  frame();
  ASSERT_EQ(menu->trackerTexts->length, 11);
  TrackerFlxText* name = menu->trackerTexts->member(0);
  EXPECT_EQ(name->get_text(), "first light");
  EXPECT_NEAR(name->get_y(), kFirstIconY + 80 + 5, 1e-9);
  EXPECT_EQ(name->get_x(), 243);

  const std::vector<std::string> entries{"Credits", "Story", "Free Play", "Options"};
  ASSERT_EQ(menu->menuItems->length, 4);
  // Every 100 pixels from x 200, but never over the long "Free Play".
  const double xs[] = {200, 300, 400, 400 + menu->menuItems->member(2)->get_width() + 10};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(menu->menuItems->member(i)->get_text(), entries[static_cast<size_t>(i)]);
    EXPECT_EQ(menu->menuItems->member(i)->get_x(), xs[i]);
    EXPECT_EQ(menu->menuItems->member(i)->get_y(), 5);
  }
  EXPECT_GT(xs[3], 500);
}

// Every song the build ships (a folder of data/ with its chart) is on a row
// of the page: the main menu is the way into every song.
TEST_F(MainMenuTest, EveryBuiltInSongIsOnThePage) {
  const std::optional<std::string> data = Paths::confine("assets/data");
  ASSERT_TRUE(data);
  std::vector<std::string> shipped;
  for (const std::string& name : platform::FileSystem::readDirectory(*data))
    if (platform::FileSystem::exists(platform::FileSystem::join(platform::FileSystem::join(*data, name), name + ".json")))
      shipped.push_back(name);
  ASSERT_EQ(shipped.size(), 11u);
  Ref<MainMenuState> menu = openMenu();
  for (const std::string& id : shipped) EXPECT_TRUE(icon(*menu, id)) << id << " is on no row";
}

TEST_F(MainMenuTest, TheContinueRowShowsTheNewestDistinctRecentSongsAndStoresThemBack) {
  struct Case {
    const char* what;
    Dynamic stored;
    bool row;
    std::vector<std::string> shown;   // newest first
    std::vector<std::string> keptOnDisk;  // oldest first
  };
  // Names a save may hold that are no song the menu can play: paths, a
  // name far longer than any song id, and ids no content holds.
  Dynamic noSongs = names({"first-light", "../../../etc", "a/b", "..", "", "no-such-song", "cloudline/../bitrate",
                           "data\\bitrate", "bit\nrate"});
  noSongs.push(Dynamic(std::string(200000, 'a')));
  noSongs.push(Dynamic(std::string("hollow-strings")));
  const Case cases[] = {
      {"case and repeats", names({"Cloudline", "bitrate", "cloudline", "tallow-run"}), true,
       {"tallow-run", "cloudline", "bitrate"}, {"bitrate", "cloudline", "tallow-run"}},
      {"eight names",
       names({"first-light", "brass-lantern", "tallow-run", "cloudline", "bitrate", "plazmo-party", "tower-climb",
              "static-signal"}),
       true,
       {"static-signal", "tower-climb", "plazmo-party", "bitrate", "cloudline", "tallow-run"},
       {"tallow-run", "cloudline", "bitrate", "plazmo-party", "tower-climb", "static-signal"}},
      {"only nulls", names({nullptr, nullptr}), true, {}, {}},
      {"empty list", Dynamic::array(), false, {}, {}},
      {"a number among names",
       Dynamic::array({Dynamic(std::string("last-call")), Dynamic(7), Dynamic(std::string("obby-dash"))}), true,
       {"obby-dash", "last-call"}, {"last-call", "obby-dash"}},
      {"names that are no song", noSongs, true, {"hollow-strings", "first-light"}, {"first-light", "hollow-strings"}},
  };
  for (const Case& c : cases) {
    Ref<MainMenuState> menu = openMenu(c.stored);
    if (!c.row) {
      EXPECT_EQ(menu->categories.front().title, "Featured") << c.what;
      continue;
    }
    ASSERT_EQ(menu->categories.size(), 3u) << c.what;
    EXPECT_EQ(menu->categories.front().title, "Continue") << c.what;
    EXPECT_EQ(rowSongs(*menu, 0), c.shown) << c.what;
    EXPECT_EQ(asStrings(storedOnDisk("recentSongs")), c.keptOnDisk) << c.what;
    // The built-in rows move down below it (one line of icons at most).
    EXPECT_EQ(menu->categoryTexts->member(1)->get_y(), kFirstTitleY + 225) << c.what;
    EXPECT_EQ(menu->categoryTexts->member(1)->get_text(), "Featured") << c.what;
  }
  // A value that is no list gives no row and is reported.
  TraceCapture traces;
  Ref<MainMenuState> menu = openMenu(Dynamic(std::string("first-light")));
  EXPECT_EQ(menu->categories.front().title, "Featured");
  EXPECT_TRUE(traces.mentions("recentSongs"));
}

TEST_F(MainMenuTest, KeysAndTheWheelScrollThePageWithinItsBounds) {
  Ref<MainMenuState> menu = openMenu();
  IconHolder* first = icon(*menu, "first-light");
  ASSERT_TRUE(first);
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(menu->scrollYOffset, 35);
  key(SDL_SCANCODE_S);  // the other binding of the menu's down control
  EXPECT_EQ(menu->scrollYOffset, 70);
  key(SDL_SCANCODE_UP);
  EXPECT_EQ(menu->scrollYOffset, 35);
  // The page follows: after two seconds the shown position has reached the target.
  frames(120);
  EXPECT_NEAR(menu->lerpedY, 35, 0.01);
  EXPECT_NEAR(first->get_y(), kFirstIconY - 35, 0.01);
  EXPECT_NEAR(menu->categoryTexts->member(0)->offset->get_y(), 35, 0.01);
  EXPECT_NEAR(menu->friends->offset->get_y(), 35, 0.01);

  // One wheel notch down is 35 pixels; the target stops at the lowest line.
  wheel(-1);
  EXPECT_EQ(menu->scrollYOffset, 70);
  for (int i = 0; i < 10; ++i) key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(menu->scrollYOffset, menu->lowestY);
  wheel(20);
  EXPECT_EQ(menu->scrollYOffset, 0);
  key(SDL_SCANCODE_UP);
  EXPECT_EQ(menu->scrollYOffset, 0);
  // The back key does nothing on the main menu.
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(FlxG::get_state(), menu.get());
  EXPECT_FALSE(menu->selectedSomethin);
}

TEST_F(MainMenuTest, TheAcceptKeyChoosesTheSongUnderThePointerOnceAndEntersItsSongScreen) {
  Ref<MainMenuState> menu = openMenu();
  // The fade out to the song screen is part of this test.
  FlxTransitionableState::skipNextTransOut = false;
  // Accept with nothing under the pointer does nothing.
  pointAt(1000, 650);
  frame();
  key(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(menu->selectedSomethin);
  EXPECT_EQ(MainMenuState::curSelected, -1);

  // The pointer over the second icon ("brass-lantern") hovers it: it grows
  // towards 1.05 times its scale.
  IconHolder* chosen = icon(*menu, "brass-lantern");
  ASSERT_TRUE(chosen);
  pointAt(kIconColumns[1] + 40, kFirstIconY + 40);
  frames(60);
  EXPECT_NEAR(chosen->scale->get_x(), 8.0 / 31 * 1.05, 1e-4);
  EXPECT_NEAR(icon(*menu, "first-light")->scale->get_x(), 8.0 / 31, 1e-9);

  TraceCapture traces;
  PlayState::isStoryMode = true;
  PlayState::storyDifficulty = 2;
  key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(menu->selectedSomethin);
  // Accepting again (and clicking) while the screen fades out chooses nothing more.
  key(SDL_SCANCODE_RETURN);
  key(SDL_SCANCODE_SPACE);
  EXPECT_EQ(traces.count("brass-lantern"), 2) << "the chart and the folder, once";
  ASSERT_TRUE(PlayState::SONG);
  EXPECT_EQ(PlayState::SONG->song.value_or(""), "brass-lantern");
  EXPECT_FALSE(PlayState::isStoryMode);
  EXPECT_EQ(PlayState::storyDifficulty, 0);
  EXPECT_TRUE(traces.mentions("Setting asset folder to"));
  // The scroll keys no longer move the page.
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(menu->scrollYOffset, 0);

  PlayState* song = runUntil<PlayState>(120);
  ASSERT_TRUE(song);
  EXPECT_EQ(PlayState::current(), song);
}

TEST_F(MainMenuTest, ASongWhoseChartIsGoneIsRefusedDroppedFromTheRecentSongsAndTheMenuStaysUsable) {
  OwnMods mods;
  mods.write("mods/data/removed-mod-song/removed-mod-song.json", "{}");
  Ref<MainMenuState> menu = openMenu(names({"cloudline", "Removed-Mod-Song"}));
  // The chart goes while the menu is open.
  std::filesystem::remove_all(mods.root / "mods/data/removed-mod-song");
  ASSERT_EQ(rowSongs(*menu, 0), (std::vector<std::string>{"removed-mod-song", "cloudline"}));
  IconHolder* gone = icon(*menu, "removed-mod-song");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->get_x(), 243);
  TraceCapture traces;
  pointAt(gone->get_x() + 10, gone->get_y() + 10);
  frame();
  key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(FlxG::get_state(), menu.get());
  EXPECT_FALSE(menu->selectedSomethin);
  EXPECT_TRUE(traces.mentions("removed-mod-song"));
  EXPECT_FALSE(gone->get_exists()) << "the stale icon leaves the page";
  EXPECT_FALSE(menu->trackerTexts->member(0)->get_exists()) << "and its name with it";
  EXPECT_EQ(asStrings(storedOnDisk("recentSongs")), std::vector<std::string>{"cloudline"});

  // Its place is empty now: accept there does nothing; the next icon still plays.
  key(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(menu->selectedSomethin);
  IconHolder* next = icon(*menu, "cloudline");
  pointAt(next->get_x() + 10, next->get_y() + 10);
  frame();
  key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(menu->selectedSomethin);
  ASSERT_TRUE(PlayState::SONG);
  EXPECT_EQ(PlayState::SONG->song.value_or(""), "cloudline");
}

TEST_F(MainMenuTest, EachMenuLoadsTheFinishedWeeksReportsToPresenceAndKeepsPlayingMusic) {
  WeekData::weekCompleted.clear();
  Dynamic weeks = Dynamic::record();
  weeks.set("week1", Dynamic(true));
  weeks.set("broken", Dynamic(3));
  TraceCapture traces;
  Ref<MainMenuState> menu = openMenu(Dynamic(), weeks);
  EXPECT_EQ(WeekData::weekCompleted, (std::map<std::string, bool>{{"week1", true}}));
  EXPECT_TRUE(traces.mentions("broken")) << "the entry that is no flag is reported";
  EXPECT_EQ(DiscordClient::lastPresence.get("details").asString(), "In the Menus");
  EXPECT_TRUE(DiscordClient::lastPresence.get("state").isNull());

  // No music yet: the menu starts it silent and fades it in, then raises it.
  ASSERT_TRUE(FlxG::sound->music);
  FlxSound* music = FlxG::sound->music.get();
  EXPECT_TRUE(music->get_playing());
  EXPECT_LT(music->get_volume(), 0.1);
  // The fade reaches 0.7 after 4 seconds; the menu raises it on to 0.8.
  frames(60 * 5);
  EXPECT_GE(music->get_volume(), 0.8);

  // A new menu leaves the music that plays alone.
  Ref<MainMenuState> again = openMenu();
  EXPECT_EQ(FlxG::sound->music.get(), music);
  EXPECT_TRUE(music->get_playing());
  EXPECT_EQ(MainMenuState::instance, again.get());
}

TEST_F(MainMenuTest, EachEntryClickedOpensItsMenu) {
  Ref<MainMenuState> menu = openMenu();
  FlxTransitionableState::skipNextTransOut = false;
  // Right of the entries is no button.
  click(700, 15);
  EXPECT_FALSE(menu->selectedSomethin);
  EXPECT_EQ(FlxG::get_state(), menu.get());
  // "Credits" (x 200): chosen once, then the credits menu after the fade.
  click(210, 15);
  EXPECT_TRUE(menu->selectedSomethin);
  EXPECT_NE(runUntil<PlazmoCreditsMenu>(400), nullptr);

  // "Story" (x 300) and "Free Play" (x 400) open their menus.
  Ref<MainMenuState> again = openMenu();
  ASSERT_EQ(again->menuItems->length, 4);
  EXPECT_EQ(again->menuItems->member(1)->get_text(), "Story");
  click(310, 15);
  EXPECT_NE(runUntil<StoryMenuState>(400), nullptr);
  Ref<MainMenuState> third = openMenu();
  EXPECT_EQ(third->menuItems->member(2)->get_text(), "Free Play");
  click(410, 15);
  EXPECT_NE(runUntil<FreeplayState>(400), nullptr);
  // "Options" (10 right of the end of "Free Play") opens the options menu.
  Ref<MainMenuState> fourth = openMenu();
  EXPECT_EQ(fourth->menuItems->member(3)->get_text(), "Options");
  FlxText* freePlay = fourth->menuItems->member(2);
  EXPECT_EQ(fourth->menuItems->member(3)->get_x(), freePlay->get_x() + freePlay->get_width() + 10);
  click(freePlay->get_x() + freePlay->get_width() + 26, 15);
  EXPECT_TRUE(fourth->selectedSomethin);
  EXPECT_NE(runUntil<OptionsState>(400), nullptr);
}

// Rows built for a menu that is being built (as its `create` builds them).
TEST_F(MainMenuTest, ARowWrapsItsIconsAfterSixAndReportsItsExtraHeight) {
  struct Case {
    int songs;
    double excessHeight;
  };
  const Case cases[] = {{0, 0}, {1, 0}, {6, 0}, {7, 180}, {12, 180}, {13, 360}};
  const std::vector<std::string> catalogue{"first-light", "brass-lantern", "tallow-run", "cloudline", "bitrate",
                                           "plazmo-party", "tower-climb"};
  for (const Case& c : cases) {
    Ref<MainMenuState> menu = make<MainMenuState>();
    MainMenuState::instance = menu.get();
    menu->songItems = make<FlxTypedGroup<IconHolder>>();
    menu->categoryTexts = make<FlxTypedGroup<FlxText>>();
    menu->trackerTexts = make<FlxTypedGroup<TrackerFlxText>>();
    std::vector<std::string> ids;
    for (int i = 0; i < c.songs; ++i) ids.push_back(catalogue[static_cast<size_t>(i) % catalogue.size()]);
    Ref<MenuCategory> row = make<MenuCategory>(340, "Row", ids);
    EXPECT_EQ(row->excessHeight, c.excessHeight) << c.songs << " songs";
    EXPECT_EQ(menu->songItems->length, c.songs);
    // Title, then each icon followed by its name.
    EXPECT_EQ(row->length, 1 + 2 * c.songs);
    EXPECT_EQ(menu->categoryTexts->member(0)->get_x(), 244);
    // The lowest icon line, 31 below the title and 180 per extra line, is
    // what the page may scroll to (less half the screen).
    const double lowestLine = c.songs == 0 ? 0 : 371 + 180 * ((c.songs - 1) / 6);
    EXPECT_EQ(menu->lowestY, c.songs == 0 ? 0 : lowestLine - 360) << c.songs << " songs";
    if (c.songs >= 7) {
      IconHolder* seventh = menu->songItems->member(6);
      EXPECT_EQ(seventh->get_x(), 243);
      EXPECT_EQ(seventh->get_y(), 371 + 180);
      EXPECT_EQ(seventh->startY, 371 + 180);
      EXPECT_EQ(seventh->songID, ids[6]);
    }
    MainMenuState::instance = nullptr;
  }
}

// The built-in First Light chart as a mod's song named `song` (empty when
// the build's chart cannot be read or has no song name to change).
std::string builtInChartRenamed(const std::string& song) {
  std::ifstream in(std::filesystem::path(BT_CONTENT_DIR) / "assets/data/first-light/first-light.json");
  std::string chart((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string from = "\"song\": \"first-light\"";
  const size_t at = chart.find(from);
  if (at == std::string::npos) return std::string();
  return chart.replace(at, from.size(), "\"song\": \"" + song + "\"");
}

// A song without a usable icon (none at all, or a file that is no picture)
// still gets a tile of the icons' size to point at, and its name.
TEST_F(MainMenuTest, AnIconWithoutAPictureStillGetsATileOfItsSizeAndItsName) {
  OwnMods mods;
  mods.write("mods/images/menus/main/icons/bad-icon.png", "not a picture");
  for (const char* id : {"no-such-song", "bad-icon"})
    mods.write(std::string("mods/data/") + id + "/" + id + ".json", "{}");
  Ref<MainMenuState> menu = openMenu(names({"tallow-run", "Bad-Icon", "No-Such-Song"}));
  for (const char* id : {"no-such-song", "bad-icon"}) {
    SCOPED_TRACE(id);
    IconHolder* shown = icon(*menu, id);
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->get_width(), 80, 1e-9);
    EXPECT_NEAR(shown->get_height(), 80, 1e-9);
  }
  EXPECT_EQ(icon(*menu, "no-such-song")->get_x(), 243);
  frame();
  EXPECT_EQ(menu->trackerTexts->member(0)->get_text(), "no such song");
  EXPECT_TRUE(menu->trackerTexts->member(0)->get_visible());
}

// A song of a mod the mods list turns on (not the global mods folder)
// plays from the main menu with its mod's files; a chart that cannot be
// read is refused with its reason on the screen.
TEST_F(MainMenuTest, ASongOfANamedModPlaysWithItsModAndABrokenChartSaysWhy) {
  OwnMods mods;
  const std::string renamed = builtInChartRenamed("mod-song");
  ASSERT_FALSE(renamed.empty());
  mods.write("mods/Other Mod/data/mod-song/mod-song.json", "{");
  mods.write("mods/My Mod/data/mod-song/mod-song.json", renamed);
  mods.write("mods/My Mod/data/broken/broken.json", "{\"song\": {\"notes\": 3");
  mods.write("modsList.txt", "Other Mod|0\nMy Mod|1\n");

  Ref<MainMenuState> menu = openMenu(names({"broken", "mod-song"}));
  ASSERT_TRUE(choose(*menu, "broken"));
  EXPECT_FALSE(menu->selectedSomethin);
  const FlxText* notice = nullptr;
  for (int32_t i = 0; i < menu->slotCount(); ++i)
    if (auto* text = dynamic_cast<FlxText*>(menu->member(i));
        text && text->get_visible() && text->get_text().find("cannot be played") != std::string::npos)
      notice = text;
  ASSERT_TRUE(notice) << "the reason shows on the screen";
  EXPECT_NE(notice->get_text().find("broken"), std::string::npos);
  EXPECT_GT(notice->get_y(), 600);
  // It goes after a few seconds.
  frames(60 * 9);
  EXPECT_FALSE(notice->get_visible());

  ASSERT_TRUE(choose(*menu, "mod-song"));
  EXPECT_TRUE(menu->selectedSomethin);
  EXPECT_EQ(Paths::currentModDirectory, "My Mod");
  ASSERT_TRUE(PlayState::SONG);
  EXPECT_EQ(PlayState::SONG->song.value_or(""), "mod-song");
  EXPECT_NE(runUntil<PlayState>(120), nullptr);
}

// Starting the program in a song (--song) finds the song's mod as the menu
// does, and a song no mod holds plays with the mods list's first mod.
TEST_F(MainMenuTest, StartingInASongOfANamedModPlaysItWithItsMod) {
  OwnMods mods;
  const std::string chart = builtInChartRenamed("mod-song");
  ASSERT_FALSE(chart.empty());
  mods.write("mods/Other Mod/data/other/other.json", "{");
  mods.write("mods/My Mod/data/mod-song/mod-song.json", chart);
  mods.write("modsList.txt", "Other Mod|1\nMy Mod|1\n");

  PlayState::SONG.reset();
  Ref<FlxState> screen = ApplicationMain::songScreen("Mod Song");
  ASSERT_TRUE(dynamic_cast<PlayState*>(screen.get()));
  EXPECT_EQ(Paths::currentModDirectory, "My Mod");
  ASSERT_TRUE(PlayState::SONG);
  EXPECT_EQ(PlayState::SONG->song.value_or(""), "mod-song");

  Paths::currentModDirectory = "My Mod";
  screen = ApplicationMain::songScreen("first-light");
  EXPECT_EQ(Paths::currentModDirectory, "Other Mod") << "a built-in song: the first mod the list turns on";
  ASSERT_TRUE(PlayState::SONG);
  EXPECT_EQ(PlayState::SONG->song.value_or(""), "first-light");
}

// The menu as a returning player sees it: a "Continue" row over the
// built-in rows, the page scrolled by four presses of the down key and the
// pointer on a recent song's icon, which stands a little larger.
TEST_F(MainMenuTest, PictureOfTheScrolledPageWithARecentSongHovered) {
  FlxG::random->set_initialSeed(7);  // the same two adverts every run
  Ref<MainMenuState> menu = openMenu(names({"last-call", "bitrate"}));
  FlxG::get_mouse()->set_visible(false);  // the system's pointer is not part of the picture
  for (int i = 0; i < 4; ++i) key(SDL_SCANCODE_DOWN);
  pointAt(kIconColumns[1] + 40, kFirstIconY - 140 + 40);
  frames(120);
  EXPECT_EQ(MainMenuState::curSelected, icon(*menu, "last-call")->ID);
  EXPECT_NEAR(icon(*menu, "last-call")->get_y(), kFirstIconY - 140, 0.01);
  app->drawFrame();
  Ref<platform::BitmapData> shot = app->captureFrame();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "main_menu_scrolled_hover", 8, 200));
}

// Every song played from the main menu saves its score, those of the story
// week too (the game's content once sent them on to the story menu
// without their score), and ends back on the main menu.
TEST_F(MainMenuTest, ASongOfTheStoryWeekPlayedFromTheMenuSavesItsScore) {
  for (const char* id : {"first-light", "tallow-run"}) {
    SCOPED_TRACE(id);
    Highscore::resetSong(id, 0);
    Ref<MainMenuState> menu = openMenu();
    IconHolder* chosen = icon(*menu, id);
    ASSERT_TRUE(chosen);
    pointAt(chosen->get_x() + 40, chosen->get_y() + 40);
    frame();
    key(SDL_SCANCODE_RETURN);
    Ref<PlayState> song(runUntil<PlayState>(120));
    ASSERT_TRUE(song);
    frames(3);
    song->runScore.songScore = 4321;
    song->runScore.ratingPercent = 0.5;
    song->endSong();
    EXPECT_EQ(Highscore::getScore(id, 0), 4321);
    EXPECT_NE(runUntil<MainMenuState>(400), nullptr);
  }
}

// An advert shows a song with a PLAY button: a click on it plays that song
// (the advert's image is named after it), like the song's icon.
TEST_F(MainMenuTest, AnAdvertClickedPlaysTheSongItShows) {
  FlxG::random->set_initialSeed(7);
  Ref<MainMenuState> menu = openMenu();
  FlxTransitionableState::skipNextTransOut = false;
  // The right advert stands at (1066, 133); its button is near its foot.
  click(1066 + 80, 133 + 380);
  EXPECT_TRUE(menu->selectedSomethin);
  ASSERT_TRUE(PlayState::SONG);
  const std::string shown = PlayState::SONG->song.value_or("");
  EXPECT_TRUE(shown == "cloudline" || shown == "static-signal" || shown == "tower-climb") << shown;
  EXPECT_FALSE(PlayState::isStoryMode);
  EXPECT_NE(runUntil<PlayState>(120), nullptr);
}

}  // namespace main_menu_test
