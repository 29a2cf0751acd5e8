// Scripts on a running song screen moving and animating its characters,
// asking where objects are, testing overlap and reading a sprite's pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxPoint.h"
#include "platform/fs/ContentPath.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/notes/StrumNote.h"
#include "source/script/TavrelLua.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

using Pair = std::pair<double, double>;

// Holds one running song and one script for each test. script() writes Lua source to a file and
// starts it on the song, and call() and pair() then run that script's functions by name. host is
// null until script() has run, so a test calls script() before either of them.
class TavrelLuaUtilityTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the song
    // would be opened in a fixture that is not ready.
    if (IsSkipped()) return;
    screen = open(chart("first-light"));
    // If this fails, SetUp ends here with mods still empty, a state TearDown has to cope with.
    ASSERT_TRUE(screen && screen->boyfriend && screen->dad);
    // Scripts of the test live in a mods folder of their own, made after
    // the song started so the song does not load them itself.
    mods = std::filesystem::temp_directory_path() / ("bt-luautil-" + std::to_string(::getpid()));
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    std::filesystem::create_directories(mods / "scripts");
    // From here a path starting with "mods" resolves into the temporary folder, which is how
    // script() can load the file it has just written.
    platform::ContentPath::setGameFolder("mods", mods.string());
  }
  void TearDown() override {
    // TearDown also runs after a skip or a failed SetUp, so host may be null. The script is
    // stopped while the fixture still holds the screen it acts on.
    if (host) host->stop();
    host = nullptr;
    screen = nullptr;
    platform::ContentPath::setGameFolder("mods", "");
    // mods is empty when SetUp stopped before choosing a folder, and then there is nothing to
    // delete.
    if (!mods.empty()) std::filesystem::remove_all(mods);
    SongOnWindowEnv::TearDown();
  }
  void script(const std::string& source) {
    // The unnamed stream closes at the end of this statement, so the whole source is on disk
    // before create() reads it.
    std::ofstream(mods / "scripts" / "utility.lua") << source;
    host = TavrelLua::create("mods/scripts/utility.lua", screen->scriptOwner());
    ASSERT_TRUE(host->hasState());
  }
  Dynamic call(const char* fn, std::vector<Dynamic> args = {}) { return host->call(fn, args); }
  // A pair of numbers a script returned as a table.
  Pair pair(const char* fn, const char* name) {
    Dynamic v = call(fn, {name});
    // Lua numbers the entries of {a, b} from 1, but the converted value counts from 0, so at(0) is
    // a and at(1) is b.
    return {v.at(0).asNumber(), v.at(1).asNumber()};
  }
  static std::string playing(Character& c) { return c.animation->get_name().value_or(""); }

  std::filesystem::path mods;
  Ref<PlayState> screen;
  Ref<TavrelLua> host;
};

TEST_F(TavrelLuaUtilityTest, CharactersMoveWithTheirGroupsAndPlayTheirOwnAnimations) {
  script(R"(
    function x(role) return getCharacterX(role) end
    function y(role) return getCharacterY(role) end
    function setX(role, v) setCharacterX(role, v) end
    function setY(role, v) setCharacterY(role, v) end
    function play(role, anim, forced) characterPlayAnim(role, anim, forced) end
    function dance(role) characterDance(role) end
  )");
  // The groups stand where the stage put the three characters.
  EXPECT_EQ(call("x", {"dad"}), Dynamic(screen->DAD_X));
  EXPECT_EQ(call("x", {"Opponent"}), Dynamic(screen->DAD_X)) << "roles are not case-sensitive";
  EXPECT_EQ(call("y", {"bf"}), Dynamic(screen->BF_Y));
  // A role that matches no known name falls back to the boyfriend's group.
  EXPECT_EQ(call("y", {"anyone"}), Dynamic(screen->BF_Y));
  EXPECT_EQ(call("x", {"girlfriend"}), Dynamic(screen->GF_X));

  // The character may stand at an offset from its group, so the check below compares its shift of
  // 120 rather than an absolute position.
  const double before = screen->dad->get_x();
  call("setX", {"dad", screen->DAD_X + 120});
  EXPECT_EQ(screen->dadGroup->get_x(), screen->DAD_X + 120);
  EXPECT_EQ(screen->dad->get_x(), before + 120) << "the character moves with its group";
  call("setY", {"boyfriend", -40});
  EXPECT_EQ(screen->boyfriendGroup->get_y(), -40.0);

  // "opponent" picks the opponent's group above but the player here.
  ASSERT_TRUE(screen->boyfriend->animOffsets.count("singLEFT"));
  const std::string dadWas = playing(*screen->dad);
  call("play", {"opponent", "singLEFT", true});
  EXPECT_EQ(playing(*screen->boyfriend), "singLEFT");
  EXPECT_EQ(playing(*screen->dad), dadWas);
  call("play", {"dad", "singLEFT", true});
  EXPECT_EQ(playing(*screen->dad), "singLEFT");
  call("play", {"dad", "noSuchAnimation", true});
  EXPECT_EQ(playing(*screen->dad), "singLEFT") << "an animation it lacks changes nothing";
  call("dance", {"dad"});
  EXPECT_NE(playing(*screen->dad), "singLEFT");

  // A song without a spectator: its role does nothing and fails nothing.
  Ref<Character> gf = screen->gf;
  // The local reference keeps the character alive while the screen has none, and it is put back
  // once the calls are done.
  screen->gf = nullptr;
  call("play", {"GF", "singLEFT", true});
  call("dance", {"gf"});
  EXPECT_TRUE(host->hasState());
  screen->gf = gf;
}

TEST_F(TavrelLuaUtilityTest, PositionsOverlapAndPixelsOfTaggedObjects) {
  auto box = make<ModchartSprite>(100, 50);
  box->makeGraphic(40, 20, 0xFF336699);
  // The graphic stays 40 wide, which sets the two midpoints apart: the hitbox centre is 100 + 10/2
  // = 105 and the graphic's centre is 100 + 40/2 = 120.
  box->set_width(10);  // a hitbox narrower than the graphic
  screen->modchartSprites["box"] = box;
  // Against the narrowed box, x 100 to 110 and y 50 to 70, this one covers x 105 to 145 and y 60
  // to 80, so they share an area 5 wide and 10 high.
  auto near = make<ModchartSprite>(105, 60);
  near->makeGraphic(40, 20, 0xFFFFFFFF);
  screen->modchartSprites["near"] = near;
  auto far = make<ModchartSprite>(600, 500);
  far->makeGraphic(10, 10, 0xFFFFFFFF);
  screen->modchartSprites["far"] = far;
  auto label = make<ModchartText>(300, 10, "label", 0);
  screen->modchartTexts["label"] = label;
  script(R"(
    function mid(name) return {getMidpointX(name), getMidpointY(name)} end
    function graphicMid(name) return {getGraphicMidpointX(name), getGraphicMidpointY(name)} end
    function screenPos(name) return {getScreenPositionX(name), getScreenPositionY(name)} end
    function overlap(a, b) return objectsOverlap(a, b) end
    function pixel(name, x, y) return getPixelColor(name, x, y) end
  )");

  EXPECT_EQ(pair("mid", "box"), Pair(105.0, 60.0));
  EXPECT_EQ(pair("graphicMid", "box"), Pair(120.0, 60.0));
  EXPECT_GT(pair("mid", "label").first, 300.0) << "texts are found too";
  for (const char* missing : {"nothing", "health"}) {
    EXPECT_EQ(pair("mid", missing), Pair(0.0, 0.0)) << missing;
    EXPECT_EQ(pair("graphicMid", missing), Pair(0.0, 0.0)) << missing;
    EXPECT_EQ(pair("screenPos", missing), Pair(0.0, 0.0)) << missing;
  }

  // Screen position is the object's position less the scroll: 100 - 30 = 70 and 50 + 10 = 60.
  FlxG::camera->scroll->set(30, -10);
  EXPECT_EQ(pair("screenPos", "box"), Pair(70.0, 60.0));
  // The scroll is multiplied by the factor on each axis: 100 - 30 * 0.5 = 85, while a factor of 0
  // leaves y at 50.
  box->scrollFactor->set(0.5, 0);
  EXPECT_EQ(pair("screenPos", "box"), Pair(85.0, 50.0));
  // The camera is shared through FlxG, so the scroll is undone before the remaining checks.
  FlxG::camera->scroll->set(0, 0);

  EXPECT_EQ(call("overlap", {"box", "near"}), Dynamic(true));
  EXPECT_EQ(call("overlap", {"box", "far"}), Dynamic(false));
  EXPECT_EQ(call("overlap", {"box", "nothing"}), Dynamic(false));

  // 0xFF336699 read as a signed 32-bit number.
  EXPECT_EQ(call("pixel", {"box", 5, 5}), Dynamic(-13408615.0));
  EXPECT_EQ(call("pixel", {"box", 39, 19}), Dynamic(-13408615.0)) << "the whole graphic, not the hitbox";
  // Valid pixels run from 0 to 39 across and 0 to 19 down. The first four points lie one step
  // outside each edge, and the last is the largest 32-bit integer, which index arithmetic could
  // overflow.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{40, 0}, {0, 20}, {-1, 0}, {0, -1}, {2147483647, 0}})
    EXPECT_EQ(call("pixel", {"box", x, y}), Dynamic(0.0)) << x << "," << y;
  EXPECT_EQ(call("pixel", {"nothing", 0, 0}), Dynamic(0.0));
}

}  // namespace

namespace {

// Reopening the unnamed namespace in the same source file continues the earlier one, so the
// fixture is still visible here.
TEST_F(TavrelLuaUtilityTest, EngineStaticsAndTheSongsReceptorsAreReachedByName) {
  script(R"(
    function cls(name, path) return getPropertyFromClass(name, path) end
    function member(name, index, path) return getPropertyFromGroup(name, index, path) end
    function setMember(name, index, path, value) setPropertyFromGroup(name, index, path, value) end
  )");
  EXPECT_EQ(call("cls", {"engine.FlxG", "width"}), Dynamic(1280.0));
  EXPECT_EQ(call("cls", {"engine.FlxG", "height"}), Dynamic(720.0));
  // An unknown field of a known class reads as null instead of raising an error.
  EXPECT_TRUE(call("cls", {"engine.FlxG", "nothing"}).isNull());

  ASSERT_TRUE(screen->strumLineNotes);
  ASSERT_EQ(screen->strumLineNotes->slotCount(), 8);
  // Group indices count from 0 in scripts as in member(), so both sides name the same receptor.
  EXPECT_EQ(call("member", {"strumLineNotes", 5, "x"}), Dynamic(screen->strumLineNotes->member(5)->get_x()));
  call("setMember", {"strumLineNotes", 5, "alpha", 0.5});
  EXPECT_EQ(screen->strumLineNotes->member(5)->get_alpha(), 0.5);
  // With eight receptors the last index is 7, so 8 is the first one past the end and reads as
  // null.
  EXPECT_TRUE(call("member", {"strumLineNotes", 8, "x"}).isNull());
}

}  // namespace
