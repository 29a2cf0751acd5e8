// Every asset the game asks for by a fixed name is in the generated content
// tree, in the folder its library looks in: keys asked with no library (or
// "preload") under assets/, keys asked with library "shared" under
// assets/shared/ (which has no fallback to assets/), and song tracks under
// assets/songs/. Base-tree images are listed in their library's manifest as
// images, since the asset layer tests an image's existence there.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ContentEnv.h"
#include "runtime/Dynamic.h"
#include "runtime/Json.h"
#include "tools/content/kit/Catalogue.h"

namespace {

using content_test::exists;

// These six helpers turn an asset key, given without extension, into a path from the content root.
// The key may hold folders: "icons/bf" becomes "assets/images/icons/bf.png" here and
// "assets/shared/images/icons/bf.png" from sharedImage. Choosing the helper is choosing the
// library the file must be in, so a file present only in the other tree still counts as missing.
std::string image(const std::string& key) { return "assets/images/" + key + ".png"; }
std::string sharedImage(const std::string& key) { return "assets/shared/images/" + key + ".png"; }
std::string sound(const std::string& key) { return "assets/sounds/" + key + ".ogg"; }
std::string sharedSound(const std::string& key) { return "assets/shared/sounds/" + key + ".ogg"; }
std::string music(const std::string& key) { return "assets/music/" + key + ".ogg"; }
std::string sharedMusic(const std::string& key) { return "assets/shared/music/" + key + ".ogg"; }

// A Sparrow atlas is its picture and its frame list side by side.
std::vector<std::string> sparrow(const std::string& png) {
  // Takes a path that already ends in ".png", not a key: the last four characters are dropped
  // unchecked. "assets/images/alphabet.png" gives itself and "assets/images/alphabet.xml".
  return {png, png.substr(0, png.size() - 4) + ".xml"};
}

// Keeps the order of the request, and a path asked twice is reported twice. An empty result means
// every path exists, which is also what an empty request gives.
std::vector<std::string> missing(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths)
    if (!exists(p)) out.push_back(p);
  return out;
}

// Each path starts with its own line break, so the list can follow "missing:" directly in a
// failure message; an empty list gives an empty string.
std::string listed(const std::vector<std::string>& paths) {
  std::string s;
  for (const auto& p : paths) s += "\n  " + p;
  return s;
}

// The two vectors must be different objects, since inserting a vector's own range into itself is
// undefined.
void add(std::vector<std::string>& to, const std::vector<std::string>& more) { to.insert(to.end(), more.begin(), more.end()); }

// Flattens the catalogue's menu rows into one list of song ids, in row order and with repeats
// kept. The tests below build their paths from it, so a song added to a row is checked without
// editing them.
std::vector<std::string> menuSongs() {
  std::vector<std::string> ids;
  // Empty ids in a row are skipped: one let through would ask for paths such as
  // "assets/data//.json".
  for (const auto& row : kit::catalogue::kMenuRows)
    for (auto id : row.songs)
      if (!id.empty()) ids.emplace_back(id);
  return ids;
}

TEST(ContentInventory, SharedGameUiNotesCountdownAndRatingsAreInTheirLibraries) {
  std::vector<std::string> want;
  // Each name here stands for two files, so a picture without its frame list fails too.
  for (const char* a : {"alphabet", "checkboxanim", "NOTE_assets", "HURTNOTE_assets", "noteSplashes", "HURTnoteSplashes",
                        "speech_bubble", "campaign_menu_UI_assets", "chart_quant", "menucharacters/Menu_Dad"})
    add(want, sparrow(image(a)));
  for (const char* k : {"menuDesat", "healthBar", "timeBar", "ready", "set", "go", "pixelUI/ready-pixel", "pixelUI/set-pixel",
                        "pixelUI/date-pixel", "pixelUI/NOTE_assets", "pixelUI/NOTE_assetsENDS", "icons/icon-face",
                        "icons/bf", "icons/bf-old", "eventArrow", "achievementgrid", "lockedachievement"})
    want.push_back(image(k));
  // The song screen's ratings and combo digits (library shared), and the root
  // copies the note-offset screen and the editor's play test ask for.
  for (const char* r : {"sick", "good", "bad", "shit"}) {
    // The explicit std::string is needed because two char pointers can't be added.
    want.push_back(sharedImage(std::string("ratings/default/") + r));
    want.push_back(sharedImage(std::string("ratings/plazmo/") + r));
    want.push_back(image(r));
  }
  // Ten digits in three places make thirty paths; digit 0 asks for numbers/default/num0 and
  // numbers/plazmo/num0 in shared, and for num0 in the root images.
  for (int d = 0; d < 10; ++d) {
    const std::string n = "num" + std::to_string(d);
    want.push_back(sharedImage("numbers/default/" + n));
    want.push_back(sharedImage("numbers/plazmo/" + n));
    want.push_back(image(n));
  }
  for (const char* k : {"combo", "pixelUI/combo-pixel", "chatBox", "gameLoading/box"}) want.push_back(sharedImage(k));
  // All paths are gathered before the one check, so a single failing run names every absent file
  // instead of stopping at the first.
  const auto gone = missing(want);
  EXPECT_TRUE(gone.empty()) << gone.size() << " missing:" << listed(gone);
}

TEST(ContentInventory, HudPauseAndGameOverSetsAreInTheirLibraries) {
  std::vector<std::string> want;
  for (const char* k : {"huds/modernplazmo/vignette", "huds/modernplazmo/timeBarOverlay", "huds/modernplazmo/healthBarBG",
                        "huds/modernplazmo/healthBar", "huds/oldplazmo/inventory_wr", "huds/oldplazmo/inventory_mono",
                        "huds/oldplazmo/chatIcon", "huds/oldplazmo/menuIcon",
                        "huds/oldplazmo/hp_bg", "huds/oldplazmo/hp_bar", "huds/oldplazmo/hp_text",
                        "huds/oldplazmo/playerlist_top", "huds/oldplazmo/playerlist_middle",
                        "huds/oldplazmo/playerlist_bottom", "pauseMenu/old/pauseBG", "pauseMenu/modern/pauseBG",
                        "pauseMenu/modern/leaveButton", "pauseMenu/modern/resetButton", "pauseMenu/modern/resumeButton"})
    want.push_back(sharedImage(k));
  // The old pause menu's button is asked for as an atlas, so its .xml is required as well; the
  // images above need only their picture.
  add(want, sparrow(sharedImage("pauseMenu/old/button")));
  // These share folder names with the HUD images above but are expected in the root library. The
  // spaces in the last two names are part of the file names.
  for (const char* k : {"huds/modernplazmo/scoreBox", "huds/modernplazmo/hammer", "huds/modernplazmo/premium",
                        "huds/modernplazmo/friend", "huds/oldplazmo/points", "huds/modernplazmo/gameover/bg",
                        "huds/modernplazmo/gameover/leave button", "huds/modernplazmo/gameover/reconnect button"})
    want.push_back(image(k));
  const auto gone = missing(want);
  EXPECT_TRUE(gone.empty()) << gone.size() << " missing:" << listed(gone);
}

TEST(ContentInventory, BuiltInStageLayersAreInTheirLibraries) {
  std::vector<std::string> want;
  for (const char* k : {"stageback", "stagefront", "stage_light", "stagecurtains", "stages/clouds/air",
                        "stages/clouds/clouds", "stages/clouds/placeholder", "stages/computer/bg",
                        "stages/computer/phase2/bfroom", "stages/computer/phase2/monitor", "stages/gameplay/bg",
                        "stages/tower/WR-sky", "stages/tower/WR-bg"})
    want.push_back(image(k));
  for (const char* k : {"stages/computer/glass-crack", "stages/gameplay/hbOverlay", "stages/gameplay/hbUnderlay",
                        "stages/gameplay/playerPick", "modFreak"})
    want.push_back(sharedImage(k));
  // The panels count from 1, and both ends are included: panel1 to panel5.
  for (int i = 1; i <= 5; ++i) want.push_back(sharedImage("stages/tower/panels/panel" + std::to_string(i)));
  for (const char* a : {"stages/computer/mono-punch", "stages/tower/wr-fire"}) add(want, sparrow(sharedImage(a)));
  const auto gone = missing(want);
  EXPECT_TRUE(gone.empty()) << gone.size() << " missing:" << listed(gone);
}

TEST(ContentInventory, MenusTitleAndStoryImagesAreInTheirLibraries) {
  std::vector<std::string> want;
  for (const char* k : {"menus/main/friends", "menus/main/toplayer", "menus/credits/creditGrid", "menus/credits/creditBG",
                        "menus/credits/creditArrow", "backARROW", "brossel", "Menu_Tracks", "menubackgrounds/menu_stage",
                        "menudifficulties/normal", "inkgrove_logo"})
    want.push_back(image(k));
  for (const char* a : {"logoBumpin", "gfDanceTitle", "titleEnter"}) add(want, sparrow(image(a)));
  // The picture's name comes from the week's file field, so renaming a week's file in the
  // catalogue also requires a storymenu picture of the new name.
  for (const auto& week : kit::catalogue::kWeeks) want.push_back(image("storymenu/" + std::string(week.file)));
  for (const auto& id : menuSongs()) {
    // The main menu and the loading card ask with "preload", the modern
    // pause menu with "shared".
    want.push_back(image("menus/main/icons/" + id));
    // Two separate files are required for each song; the copy in the root images doesn't satisfy
    // this one.
    want.push_back(sharedImage("menus/main/icons/" + id));
  }
  // Written as whole paths because image() would append ".png" to them.
  for (const char* f : {"assets/images/gfDanceTitle.json", "assets/images/menucharacters/bf.json",
                        "assets/images/dialogue/bf.json"})
    want.push_back(f);
  const auto gone = missing(want);
  EXPECT_TRUE(gone.empty()) << gone.size() << " missing:" << listed(gone);
}

TEST(ContentInventory, EverySoundAndMusicKeyIsInItsLibrary) {
  std::vector<std::string> want;
  for (const char* k : {"confirmMenu", "scrollMenu", "cancelMenu", "intro3", "intro2", "intro1", "introGo",
                        "intro3-pixel", "intro2-pixel", "intro1-pixel", "introGo-pixel", "hitsound", "missnote1",
                        "missnote2", "missnote3", "qxn_loss_sfx", "Lights_Shut_off", "pauseMenu/scrollSound1",
                        "pauseMenu/scrollSound2", "pauseMenu/scrollSound3", "dialogue", "dialogueClose", "pixelText",
                        "clickText", "ANGRY_TEXT_BOX", "Shadow_Dies", "Metronome_Tick", "GF_1", "GF_2", "GF_3", "GF_4"})
    want.push_back(sound(k));
  want.push_back(sharedSound("brindlecast_intro"));
  for (const char* k : {"ombrivo", "quenlow", "velloran", "gameOver", "gameOverEnd", "sketchgameOver", "sketchgameOverEnd",
                        "offsetSong", "pixelCalm", "pixelCalmScary"})
    want.push_back(music(k));
  for (const char* k : {"oldPlazmo", "modernPlazmo"}) want.push_back(sharedMusic(k));
  const auto gone = missing(want);
  EXPECT_TRUE(gone.empty()) << gone.size() << " missing:" << listed(gone);
}

TEST(ContentInventory, EveryRegisteredFontFileExists) {
  std::vector<std::string> want;
  // The names carry their own extensions, as both .ttf and .otf fonts are listed.
  for (const char* f : {"vcr.ttf", "SourceSansPro-Bold.ttf", "SourceSansPro-Light.ttf", "FingerPaint-Regular.ttf",
                        "arial.ttf", "gotham.ttf", "Arimo-Regular.ttf", "Arimo-Bold.ttf", "pixel.otf", "micross.ttf",
                        "tahoma.ttf", "tahoma bold.ttf"})
    want.push_back(std::string("assets/fonts/") + f);
  const auto gone = missing(want);
  EXPECT_TRUE(gone.empty()) << gone.size() << " missing:" << listed(gone);
}

TEST(ContentInventory, MenuSongsFallbackCharactersAndWeekListExist) {
  std::vector<std::string> want = {"assets/characters/bf.json", "assets/characters/gf.json",
                                   "assets/characters/dad.json", "assets/weeks/weekList.txt"};
  // A main-menu song without its chart ends the game; its instrumental is
  // its clock.
  for (const auto& id : menuSongs()) {
    // The id names both the folder and the chart: a song "x" needs assets/data/x/x.json.
    want.push_back("assets/data/" + id + "/" + id + ".json");
    want.push_back("assets/songs/" + id + "/Inst.ogg");
  }
  const auto gone = missing(want);
  EXPECT_TRUE(gone.empty()) << gone.size() << " missing:" << listed(gone);
}

// Reads the IMAGE ids of one library's manifest.
std::set<std::string> manifestImages(const std::string& library) {
  // A set drops repeated ids, so a count in the test below can only be 0 or 1.
  std::set<std::string> ids;
  const auto text = platform::FileSystem::readText(content_test::manifest(library));
  // An unreadable manifest gives an empty set, which the test below sees as images not listed.
  if (!text) return ids;
  const Dynamic assets = Json::parse(*text).get("assets");
  for (int32_t i = 0; i < assets.length(); ++i) {
    const Dynamic a = assets.at(i);
    // Only entries typed exactly "IMAGE" are kept, so a picture listed under another type counts
    // as absent.
    if (a.get("type").asString() == "IMAGE") ids.insert(a.get("id").asString());
  }
  return ids;
}

TEST(ContentInventory, ManifestsListEveryBaseImageOfTheirLibraryAsAnImage) {
  // Stops the test at the first absent manifest. For "songs" and "videos" this is the whole check;
  // the contents of the other two are read next.
  for (const char* lib : {"default", "shared", "songs", "videos"})
    ASSERT_TRUE(platform::FileSystem::isFile(content_test::manifest(lib))) << lib;
  const auto defaults = manifestImages("default"), shared = manifestImages("shared");
  // The flag says which library owns the key. Both libraries have samples, so an empty set from
  // either manifest fails at least one of the checks for presence.
  for (const auto& [key, inShared] : std::vector<std::pair<std::string, bool>>{
           {"alphabet", false}, {"menus/main/friends", false}, {"stageback", false},
           {"ratings/default/sick", true}, {"gameLoading/box", true}}) {
    // Manifest ids are compared as full paths, so "alphabet" is looked up as
    // "assets/images/alphabet.png".
    const std::string id = inShared ? sharedImage(key) : image(key);
    EXPECT_EQ((inShared ? shared : defaults).count(id), 1u) << id;
    // The id must also be absent from the other manifest: "ratings/default/sick" gives
    // assets/shared/images/ratings/default/sick.png, expected once in shared and not at all in
    // default.
    EXPECT_EQ((inShared ? defaults : shared).count(id), 0u) << id << " listed in the wrong library";
  }
}

}  // namespace
