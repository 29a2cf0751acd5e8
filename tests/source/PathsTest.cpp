/*
 * Exercises the static path and asset lookups of Paths against a scratch game folder: each test
 * writes files under assets/ or mods/, then checks which path, text, image or sound comes back.
 * Where an asset has copies in several places, they differ in content, colour or length, so the
 * result itself tells which one was chosen. The order under test is the active mod, then the
 * global mods/ folder, then the base tree, with some builders naming only the base tree. State
 * such as the active mod, the level and remembered images is static in Paths, so the order of
 * writes, assignments and clearings within a test matters. The last tests reach the same
 * operations by name through Reflect.
 */
#include "source/core/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "platform/Sound.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

// googletest builds a new fixture object for each test, so each one has its own `folder`. Tests
// that begin without a mod or a level count on Paths::currentModDirectory and Paths::currentLevel
// being empty at that point.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override { initGameClasses(); }
  GameFolder folder;
};

// No file is written here, so every expected string comes from joining alone. The mods builders
// still return the global mods/ path when nothing exists there, which lets callers use the result
// as a name to report or to test.
TEST_F(PathsTest, BuildersJoinTheirPartsWithoutLookingAtTheDisk) {
  EXPECT_EQ(Paths::getPreloadPath("data/a.txt"), "assets/data/a.txt");
  EXPECT_EQ(Paths::getLibraryPath("f.png", "default"), "assets/f.png");
  EXPECT_EQ(Paths::getLibraryPath("f.png", "preload"), "assets/f.png");
  // "default" and "preload" both mean the root of assets/ and get no prefix; another library's
  // name appears twice, as the prefix before the colon and as a folder.
  EXPECT_EQ(Paths::getLibraryPath("f.png", "songs"), "songs:assets/songs/f.png");
  EXPECT_EQ(Paths::getLibraryPathForce("f.png", "shared"), "shared:assets/shared/f.png");
  EXPECT_EQ(Paths::mods("x"), "mods/x");
  EXPECT_EQ(Paths::modsImages("a"), "mods/images/a.png");
  EXPECT_EQ(Paths::modsXml("a"), "mods/images/a.xml");
  EXPECT_EQ(Paths::modsTxt("a"), "mods/images/a.txt");
  // A key may hold folders of its own; only the leading folder and the extension are added.
  EXPECT_EQ(Paths::modsJson("tune/tune"), "mods/data/tune/tune.json");
  EXPECT_EQ(Paths::modsSounds("music", "menu"), "mods/music/menu.ogg");
  EXPECT_EQ(Paths::modsVideo("intro"), "mods/videos/intro.mp4");
  EXPECT_EQ(Paths::modsFont("vcr.ttf"), "mods/fonts/vcr.ttf");
  EXPECT_EQ(Paths::modsAchievements("a"), "mods/achievements/a.json");
  EXPECT_EQ(Paths::modsShaderFragment("glow"), "mods/shaders/glow.frag");
  EXPECT_EQ(Paths::modsShaderVertex("glow"), "mods/shaders/glow.vert");
  // Without a level, every base-tree path is a plain path of the default library.
  EXPECT_EQ(Paths::txt("list"), "assets/data/list.txt");
  EXPECT_EQ(Paths::json("tune/tune-hard"), "assets/data/tune/tune-hard.json");
  // Unlike txt and json, lua adds no data/ folder, so the key has to name its folder itself.
  EXPECT_EQ(Paths::lua("scripts/intro"), "assets/scripts/intro.lua");
  EXPECT_EQ(Paths::xml("a", std::string("shared")), "shared:assets/shared/data/a.xml");
}

TEST_F(PathsTest, TheActiveModIsTriedFirstThenTheGlobalMod) {
  Paths::currentModDirectory = "m";
  // A path inside the active mod is returned only if the file is there; otherwise the builder
  // falls back to the global name, whether or not that exists.
  EXPECT_EQ(Paths::modsImages("a"), "mods/images/a.png") << "nothing in mods/m yet";
  folder.writePng("mods/m/images/a.png", 2, 2, 0xFF00FF00);
  EXPECT_EQ(Paths::modsImages("a"), "mods/m/images/a.png");
}

TEST_F(PathsTest, ModsOverrideFontsVideosAndTextButNotDataPaths) {
  folder.write("assets/fonts/vcr.ttf", "base font");
  folder.write("assets/videos/intro.mp4", "base video");
  folder.write("assets/data/words.txt", "base words");
  // The base files are written before the libraries are registered. The mods files further down
  // are found without registering again.
  folder.registerLibraries();
  EXPECT_EQ(Paths::font("vcr.ttf"), "assets/fonts/vcr.ttf");
  EXPECT_EQ(Paths::video("intro"), "assets/videos/intro.mp4");
  EXPECT_EQ(Paths::getTextFromFile("data/words.txt"), "base words");

  folder.write("mods/fonts/vcr.ttf", "global font");
  folder.write("mods/videos/intro.mp4", "global video");
  folder.write("mods/data/words.txt", "global words");
  EXPECT_EQ(Paths::font("vcr.ttf"), "mods/fonts/vcr.ttf");
  EXPECT_EQ(Paths::video("intro"), "mods/videos/intro.mp4");
  EXPECT_EQ(Paths::getTextFromFile("data/words.txt"), "global words");
  // Both mods copies and base copies can exist at once; the flag skips the former even though the
  // global one was just returned.
  EXPECT_EQ(Paths::getTextFromFile("data/words.txt", true), "base words") << "the ignore-mods flag";

  folder.write("mods/m/fonts/vcr.ttf", "mod font");
  folder.write("mods/m/videos/intro.mp4", "mod video");
  folder.write("mods/m/data/words.txt", "mod words");
  Paths::currentModDirectory = "m";
  EXPECT_EQ(Paths::font("vcr.ttf"), "mods/m/fonts/vcr.ttf");
  EXPECT_EQ(Paths::video("intro"), "mods/m/videos/intro.mp4");
  EXPECT_EQ(Paths::getTextFromFile("data/words.txt"), "mod words");

  // Data, script and shader paths name the base tree only.
  EXPECT_EQ(Paths::txt("words"), "assets/data/words.txt");
  EXPECT_TRUE(Paths::fileExists("data/words.txt"));
  // The same key is asked before and after the file appears, so a negative answer must not be
  // remembered. fileExists also looks in mods/, although txt above names only the base tree.
  EXPECT_TRUE(Paths::fileExists("data/only-in-mods.txt") == false);
  folder.write("mods/data/only-in-mods.txt", "x");
  EXPECT_TRUE(Paths::fileExists("data/only-in-mods.txt"));
}

// A film is found under each name its container usually goes by, in the
// active mod, then the global mod, then the base tree; the MP4 name comes
// first within one folder.
TEST_F(PathsTest, AFilmIsFoundUnderEveryNameItsContainerGoesBy) {
  // The extension is part of the stem too, as in clip-webm.webm, so exactly one file can answer
  // each lookup and earlier rounds cannot satisfy later ones.
  for (const char* ext : {"mp4", "m4v", "mov", "ogv", "ogg", "mkv", "webm", "avi", "ts", "mpg", "mpeg"}) {
    SCOPED_TRACE(ext);
    const std::string path = std::string("mods/videos/clip-") + ext + "." + ext;
    folder.write(path, "a film");
    EXPECT_EQ(Paths::video(std::string("clip-") + ext), path);
    EXPECT_EQ(Paths::findVideo(std::string("clip-") + ext), std::optional<std::string>(path));
  }
  // The WebM file is written first, so the MP4 wins by its place in the list of names and not by
  // age.
  folder.write("mods/videos/both.webm", "a film");
  folder.write("mods/videos/both.mp4", "a film");
  EXPECT_EQ(Paths::video("both"), "mods/videos/both.mp4");
  // The folder outranks the extension: an MKV in mods/m beats the MP4 in mods/videos.
  folder.write("mods/m/videos/both.mkv", "a film");
  Paths::currentModDirectory = "m";
  EXPECT_EQ(Paths::video("both"), "mods/m/videos/both.mkv") << "the active mod's film, whatever its name";
  folder.write("assets/videos/base.webm", "a film");
  EXPECT_EQ(Paths::video("base"), "assets/videos/base.webm");
  // Found nowhere: nothing, and the name the base tree would give it.
  EXPECT_EQ(Paths::findVideo("absent"), std::nullopt);
  // video gives a usable name even on a miss, so a caller that must know whether the film exists
  // needs findVideo.
  EXPECT_EQ(Paths::video("absent"), "assets/videos/absent.mp4");
  const std::string looked = Paths::videoLookedFor("absent");
  for (const char* part : {"mods/m/videos/absent.", "mods/videos/absent.", "assets/videos/absent.", "webm", "mkv"})
    EXPECT_NE(looked.find(part), std::string::npos) << part << " in " << looked;
  // A name that may not become a path finds nothing.
  folder.write("outside.webm", "a film");
  // From assets/videos two steps up reach the game folder's root, where outside.webm really
  // exists. The empty result therefore comes from refusing the name, not from a missing file.
  EXPECT_EQ(Paths::findVideo("../../outside"), std::nullopt);
}

TEST_F(PathsTest, AContentTextLargerThanTheDataReaderTakesIsRefusedUnread) {
  // resize_file needs an existing file, hence the one-byte write. The new size is 268,435,457
  // bytes, one more than 256 MiB.
  folder.write("mods/data/huge.txt", "x");
  // Sparse: as large as the size says, with nothing written.
  std::filesystem::resize_file(folder.path("mods/data/huge.txt"), (size_t(256) << 20) + 1);
  TraceCapture traces;
  EXPECT_EQ(Paths::readDiskText("mods/data/huge.txt"), std::nullopt);
  EXPECT_TRUE(traces.mentions("huge.txt"));
  std::filesystem::resize_file(folder.path("mods/data/huge.txt"), 3);
  // Growing the file filled it with zero bytes, so cutting it to 3 leaves "x" and two NULs. The
  // expected string needs its explicit length, since a plain literal would end at the first NUL.
  EXPECT_EQ(Paths::readDiskText("mods/data/huge.txt"), std::string("x\0\0", 3));
}

// Blue, green and red pixels and lengths of 100, 200 and 300 frames mark the base, global and
// active-mod copies in that order.
TEST_F(PathsTest, ModsOverrideImagesSoundsMusicSongsAndAtlasesInModOrder) {
  folder.writePng("assets/images/face.png", 4, 4, 0xFF0000FF);
  folder.writeSound("assets/sounds/hit.ogg", 100);
  folder.writeSound("assets/music/menu.ogg", 100);
  folder.writeSound("assets/songs/tune/Inst.ogg", 100);
  folder.write("assets/images/face.xml",
               "<TextureAtlas imagePath=\"face.png\"><SubTexture name=\"base0000\" x=\"0\" y=\"0\" width=\"2\" "
               "height=\"2\"/></TextureAtlas>");
  folder.registerLibraries();

  // A failed load yields 0 or -1, values that no copy has, so it shows as a failed comparison
  // instead of a null dereference.
  auto colourOf = [](const Ref<FlxGraphic>& g) { return g ? g->get_bitmap()->getPixel32(0, 0) : 0u; };
  auto framesOf = [](const Ref<platform::Sound>& s) { return s ? s->frames() : -1; };
  EXPECT_EQ(colourOf(Paths::image("face")), 0xFF0000FFu);
  EXPECT_EQ(framesOf(Paths::sound("hit")), 100);
  EXPECT_EQ(framesOf(Paths::music("menu")), 100);
  // The name goes through lower-casing on the way to the folder: "Tune" is found in songs/tune.
  EXPECT_EQ(framesOf(Paths::inst("Tune")), 100);

  folder.writePng("mods/images/face.png", 4, 4, 0xFF00FF00);
  folder.writeSound("mods/sounds/hit.ogg", 200);
  folder.writeSound("mods/music/menu.ogg", 200);
  folder.writeSound("mods/songs/tune/Inst.ogg", 200);
  // Where an image was found is remembered until the next screen's
  // clearings; a mods copy added meanwhile is seen after them.
  Paths::forgetResolvedImages();
  EXPECT_EQ(colourOf(Paths::image("face")), 0xFF00FF00u);
  EXPECT_EQ(framesOf(Paths::sound("hit")), 200);
  EXPECT_EQ(framesOf(Paths::music("menu")), 200);
  EXPECT_EQ(framesOf(Paths::inst("Tune")), 200);

  folder.writePng("mods/m/images/face.png", 4, 4, 0xFFFF0000);
  folder.writeSound("mods/m/sounds/hit.ogg", 300);
  folder.writeSound("mods/m/music/menu.ogg", 300);
  folder.writeSound("mods/m/songs/tune/Inst.ogg", 300);
  // Changing the active mod is enough for the new image to be found; no forgetResolvedImages call
  // is needed here as it was above.
  Paths::currentModDirectory = "m";
  EXPECT_EQ(colourOf(Paths::image("face")), 0xFFFF0000u);
  EXPECT_EQ(framesOf(Paths::sound("hit")), 300);
  EXPECT_EQ(framesOf(Paths::music("menu")), 300);
  EXPECT_EQ(framesOf(Paths::inst("Tune")), 300);
  // Loaded images are tracked under the path they were found at, so the three copies of "face"
  // have separate entries, and forgetting where a key resolved does not remove them.
  EXPECT_TRUE(Paths::currentTrackedAssets.count("mods/m/images/face.png"));
  EXPECT_TRUE(Paths::currentTrackedAssets.count("mods/images/face.png"));
  EXPECT_TRUE(Paths::currentTrackedAssets.count("assets/images/face.png"));

  // An atlas whose description only the mod brings takes the image from
  // wherever it is found first and the frames from the mod's text.
  Ref<FlxAtlasFrames> base = Paths::getSparrowAtlas("face");
  ASSERT_TRUE(base);
  folder.write("mods/m/images/face.xml",
               "<TextureAtlas imagePath=\"face.png\"><SubTexture name=\"mod0000\" x=\"0\" y=\"0\" width=\"2\" "
               "height=\"2\"/><SubTexture name=\"mod0001\" x=\"2\" y=\"0\" width=\"2\" height=\"2\"/></TextureAtlas>");
  // The atlas was already built once from the base description, so both clearings run before it is
  // asked for again.
  Paths::clearStoredMemory();
  Paths::clearUnusedMemory();
  Ref<FlxAtlasFrames> modded = Paths::getSparrowAtlas("face");
  ASSERT_TRUE(modded);
  // The base description has one frame and the mod's has two, so the count tells which text was
  // read.
  EXPECT_EQ(modded->frames.size(), 2u);
  EXPECT_EQ(modded->parent->get_bitmap()->getPixel32(0, 0), 0xFFFF0000u);
}

TEST_F(PathsTest, TheFifteenKindFoldersAreNeverMods) {
  const std::vector<std::string> reserved = {"characters", "custom_events", "custom_notetypes", "data", "songs",
                                             "music",      "sounds",        "shaders",          "videos", "images",
                                             "stages",     "weeks",         "fonts",            "scripts",
                                             "achievements"};
  // Vector equality compares order as well as content, so reordering the list fails this check
  // too.
  EXPECT_EQ(Paths::ignoreModFolders, reserved);
  for (const std::string& name : reserved) std::filesystem::create_directories(folder.path("mods/" + name));
  std::filesystem::create_directories(folder.path("mods/Second Mod"));
  std::filesystem::create_directories(folder.path("mods/alpha"));
  folder.write("mods/readme.txt", "a plain file is not a mod");
  // The expected order is by byte value: "S" is 83 and "a" is 97, so the capitalised name comes
  // first. A sort that ignores case would reverse the two.
  EXPECT_EQ(Paths::getModDirectories(), (std::vector<std::string>{"Second Mod", "alpha"}));

  std::filesystem::remove_all(folder.path("mods"));
  EXPECT_TRUE(Paths::getModDirectories().empty()) << "no mods folder at all";
}

TEST_F(PathsTest, HostileNamesAreRefusedWithADiagnosticNamingThem) {
  folder.write("assets/data/secret-inside.txt", "inside");
  const std::string outside = (folder.root() / "outside.txt").string();
  // The target exists, so a lookup that got out of the game folders would succeed and be noticed.
  // For example, mods/../outside.txt is this file.
  folder.write("outside.txt", "outside");
  // The link points at the root, which makes mods/escape/outside.txt a name without any step up
  // that still ends outside mods/.
  std::filesystem::create_symlink(folder.root(), folder.path("mods/escape"));
  std::filesystem::create_directories(folder.path("assets/data"));
  std::filesystem::create_symlink(folder.path("outside.txt"), folder.path("assets/data/link.txt"));

  struct Case {
    // A std::string rather than a char pointer, because one key has a NUL in its middle that must
    // survive.
    std::string key;
    const char* why;
  };
  const Case cases[] = {
      {"../outside.txt", "a step up"},
      {"data/../../outside.txt", "a step up in the middle"},
      {outside, "an absolute path"},
      {"C:/Windows/win.ini", "a drive letter"},
      {"c:secret", "a drive-relative path"},
      {std::string("data/a\0b.txt", 12), "a NUL"},
      {"data/a:stream", "a colon"},
      {"data\\..\\..\\outside.txt", "backslashes"},
      {"data/a|b.txt", "a pipe"},
      {"data/\x1b[2Jscreen.txt", "a control character"},
      {"escape/outside.txt", "a link that leads out of mods/"},
  };
  for (const Case& c : cases) {
    // A capture for each case keeps the diagnostics of one key from satisfying the check for the
    // next.
    TraceCapture traces;
    const std::string modPath = "mods/" + c.key;
    EXPECT_FALSE(Paths::confine(modPath)) << c.why;
    EXPECT_FALSE(Paths::existsOnDisk(modPath)) << c.why;
    EXPECT_FALSE(Paths::getTextFromFile(c.key).has_value()) << c.why;
    EXPECT_FALSE(Paths::image(c.key)) << c.why;
    EXPECT_FALSE(Paths::sound(c.key)) << c.why;
    ASSERT_FALSE(traces.empty()) << c.why;
    // The diagnostic is searched only for the part before the first NUL or escape character:
    // "data/a\0b.txt" is looked for as "data/a". For other keys find_first_of gives npos and the
    // whole key is used.
    const std::string visible = c.key.substr(0, c.key.find_first_of(std::string("\0\x1b", 2)));
    EXPECT_TRUE(traces.mentions(visible)) << c.why << ": " << traces.lines().front();
  }
  // A link inside assets/ that leads out of it is refused; the file it
  // points at is never read.
  TraceCapture traces;
  EXPECT_FALSE(Paths::getTextFromFile("data/link.txt").has_value());
  EXPECT_TRUE(traces.mentions("link.txt"));
  EXPECT_EQ(Paths::getTextFromFile("data/secret-inside.txt"), "inside") << "a plain key still reads";
  EXPECT_FALSE(Paths::confine("elsewhere/file.txt")) << "only assets/ and mods/ are game folders";
}

TEST_F(PathsTest, SongNamesBecomeFolderNamesWithinTheirFolder) {
  EXPECT_EQ(Paths::formatToSongPath("My New Song"), "my-new-song");
  EXPECT_EQ(Paths::formatToSongPath("Tavrel's_Tune!"), "tavrel's_tune!");
  // Slashes and backslashes are dropped while dots stay, so what is left is a single folder name
  // with no step up in it.
  EXPECT_EQ(Paths::formatToSongPath("../../etc"), "....etc");
  EXPECT_EQ(Paths::formatToSongPath("a\\b/c"), "abc");
  Paths::setCurrentLevel("Week2");
  EXPECT_EQ(Paths::currentLevel, "week2");
}

TEST_F(PathsTest, GetPathTriesTheLevelThenSharedThenTheDefaultLibrary) {
  folder.write("assets/shared/data/a.txt", "shared");
  folder.write("assets/week9/data/b.txt", "level");
  folder.registerLibraries();
  EXPECT_EQ(Paths::getPath("data/a.txt"), "assets/data/a.txt") << "no level: the default library";
  Paths::setCurrentLevel("shared");
  EXPECT_EQ(Paths::getPath("data/a.txt"), "shared:assets/shared/data/a.txt");
  // When neither the level nor shared has the file, the default library's path is returned without
  // requiring that it exists.
  EXPECT_EQ(Paths::getPath("data/none.txt"), "assets/data/none.txt");
  Paths::setCurrentLevel("week9");  // no library of that name: shared is next
  EXPECT_EQ(Paths::getPath("data/a.txt"), "shared:assets/shared/data/a.txt");
  // A key that spells out the shared folder reads the file directly, with no library prefix.
  EXPECT_EQ(Paths::getTextFromFile("shared/data/a.txt"), "shared");
}

TEST_F(PathsTest, FieldsAndOperationsAreReachableByName) {
  const Dynamic cls = Dynamic(Reflect::resolveClass("Paths"));
  ASSERT_TRUE(cls.isClass());
  // Writing by name must change the same static the C++ code reads, not a copy held by the class
  // object.
  Reflect::setField(cls, "currentModDirectory", Dynamic(std::string("m")));
  EXPECT_EQ(Paths::currentModDirectory, "m");
  EXPECT_EQ(Reflect::field(cls, "ignoreModFolders").length(), 15);
  EXPECT_EQ(Reflect::callMethod(cls, "formatToSongPath", std::vector<Dynamic>{Dynamic(std::string("A B"))}).asString(), "a-b");
  EXPECT_EQ(Reflect::callMethod(cls, "getLibraryPath", std::vector<Dynamic>{Dynamic(std::string("f"))}).asString(), "assets/f");
}

TEST_F(PathsTest, OperationsByNameTakeTheirDefaultsAndRefuseArgumentsOfTheWrongType) {
  folder.write("assets/data/a.txt", "base");
  folder.write("mods/data/a.txt", "mod");
  folder.registerLibraries();
  const Dynamic cls = Dynamic(Reflect::resolveClass("Paths"));
  // Arguments are passed as a list of any length, so a case can leave out trailing ones to get
  // their defaults.
  auto call = [&](const char* op, std::vector<Dynamic> args) { return Reflect::callMethod(cls, op, args); };
  const Dynamic text("data/a.txt");
  // Left out or null: the operation's own defaults.
  EXPECT_EQ(call("getPath", {text}).asString(), "assets/data/a.txt");
  EXPECT_EQ(call("getPath", {text, Dynamic(), Dynamic()}).asString(), "assets/data/a.txt");
  EXPECT_EQ(call("getTextFromFile", {text}).asString(), "mod");
  EXPECT_EQ(call("getTextFromFile", {text, Dynamic(true)}).asString(), "base");
  // An empty optional reaches the caller by name as null.
  EXPECT_TRUE(call("getTextFromFile", {Dynamic("data/none.txt")}).isNull());
  // mods/data exists by now, but it is a reserved folder, so the list stays empty.
  EXPECT_EQ(call("getModDirectories", {}).length(), 0);
  EXPECT_NO_THROW(call("clearStoredMemory", {}));

  // A record, a list or an object is no key, and a text is no flag: each is
  // refused with the operation named, and nothing is looked up for it.
  struct Case {
    const char* op;
    std::vector<Dynamic> args;
  };
  // The wrong value is sometimes the first argument and sometimes a later one after a valid key,
  // so checking only the first would not be enough.
  const Case refused[] = {
      {"getPath", {Dynamic::record({{"path", text}})}},
      {"getPath", {text, Dynamic::array({text})}},
      {"txt", {text, Dynamic::record()}},
      {"image", {Dynamic(cls)}},
      {"getTextFromFile", {text, Dynamic("yes")}},
      {"soundRandom", {Dynamic("hit"), Dynamic("one"), Dynamic(3)}},
      {"formatToSongPath", {Dynamic::array()}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.op);
    try {
      // A call that returns normally falls through to ADD_FAILURE. Only Error is caught; another
      // exception type escapes the loop and fails the test.
      call(c.op, c.args);
      ADD_FAILURE() << "not refused";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.op), std::string::npos) << e.what();
    }
  }
}

}  // namespace
