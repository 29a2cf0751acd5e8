// Characters and their files: what a character file may hold and what a
// hostile one is refused for, where a character's file is looked up and what
// it falls back to, the animations and offsets it plays, the dance styles,
// the sing hold timer, the special poses, and the player character's own
// rules (hold timer, return from a miss, the death loop). The characters
// stand in a temporary game folder with small atlases made here.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/data/CharacterFile.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

// ---- the file format

TEST(CharacterFileFormat, KeysAFileLacksReadAsTheFormatSays) {
  // With nothing but the image key, the optional parts stay empty instead of being filled with a
  // value, so a caller can tell an absent key from a given zero. The sing duration, the two flags
  // and the animation list have plain defaults and can be read directly.
  Loaded<CharacterFileRecord> r = CharacterFile::parse(R"({"image": "characters/x"})", "characters/x.json");
  ASSERT_TRUE(r.ok()) << r.failure().message;
  EXPECT_EQ(r->image, "characters/x");
  EXPECT_FALSE(r->scale.has_value()) << "absent scale reads as 0 when applied";
  EXPECT_FALSE(r->position.has_value());
  EXPECT_FALSE(r->camera_position.has_value());
  EXPECT_FALSE(r->healthicon.has_value());
  EXPECT_EQ(r->sing_duration, 0);
  EXPECT_FALSE(r->flip_x);
  EXPECT_FALSE(r->no_antialiasing);
  EXPECT_FALSE(r->healthbar_colors.has_value());
  EXPECT_TRUE(r->animations.empty());

  // The file name argument can be left out. An empty animation object is accepted, unlike a number
  // in the same place, and its two missing names become the text "null", not an empty string.
  Loaded<CharacterFileRecord> e = CharacterFile::parse(R"({"image": "i", "animations": [{}]})");
  ASSERT_TRUE(e.ok()) << e.failure().message;
  ASSERT_EQ(e->animations.size(), 1u);
  // Compares the whole entry at once: both names, rate 0, no loop, no indices, no offsets. The
  // outer parentheses keep the commas inside the braces from being split into separate macro
  // arguments.
  EXPECT_EQ(e->animations[0], (CharacterAnimationEntry{"null", "null", 0, false, {}, std::nullopt}));
}

// Lists of the wrong length are treated in two ways: too short counts as absent, too long is cut.
// Neither refuses the file, whereas a position of one number does.
TEST(CharacterFileFormat, LooseLengthsAndFractionalRatesReadAsTheEditorsFilesAlwaysHave) {
  Loaded<CharacterFileRecord> r = CharacterFile::parse(R"({"image": "i",
      "healthbar_colors": [10, 20],
      "animations": [{"anim": "a", "name": "A", "fps": 24.9, "offsets": [5]},
                     {"anim": "b", "name": "B", "fps": 12, "loop": true, "indices": [2, 0, 1], "offsets": [3, -4, 9]}]})");
  ASSERT_TRUE(r.ok()) << r.failure().message;
  EXPECT_FALSE(r->healthbar_colors.has_value()) << "two colours are ignored";
  EXPECT_EQ(r->animations[0].fps, 24) << "a fractional rate is truncated";
  EXPECT_FALSE(r->animations[0].offsets.has_value()) << "one number is no offset";
  // The order is kept as written and not sorted, because the indices are also the order in which
  // the frames play.
  EXPECT_EQ(r->animations[1].indices, (std::vector<int32_t>{2, 0, 1}));
  ASSERT_TRUE(r->animations[1].offsets.has_value());
  // The third number, 9, is dropped: [3, -4, 9] reads as x 3 and y -4.
  EXPECT_EQ(*r->animations[1].offsets, (std::array<double, 2>{3, -4}));
  EXPECT_TRUE(r->animations[1].loop);
}

TEST(CharacterFileFormat, HostileFilesAreRefusedNamingTheFileAndTheValue) {
  // One refused text with the kind of fault and a piece of the message. The piece is the path to
  // the value, with indices counted from zero, so the second number of a position is position[1].
  struct Case {
    std::string text;
    ContentFault fault;
    std::string mentions;
  };
  // Leaves the array and the object open, so each case that uses it must close both. With "7]}"
  // added, the text becomes an image key and an animations list holding the number 7.
  const std::string anim = R"({"image": "i", "animations": [)";
  for (const Case& c : std::vector<Case>{
           {"{", ContentFault::NotJson, "JSON"},
           {"[1]", ContentFault::BadValue, "expected a character object"},
           {R"({"scale": 1})", ContentFault::BadValue, "image: this key is required"},
           {R"({"image": 5})", ContentFault::BadValue, "image"},
           {R"({"image": "i", "scale": -1})", ContentFault::BadValue, "scale"},
           {R"({"image": "i", "scale": 1e300})", ContentFault::BadValue, "scale"},
           {R"({"image": "i", "scale": 1e6})", ContentFault::BadValue, "scale"},
           {R"({"image": "i", "scale": "2"})", ContentFault::BadValue, "scale"},
           {R"({"image": "i", "sing_duration": -4})", ContentFault::BadValue, "sing_duration"},
           {R"({"image": "i", "sing_duration": 1e300})", ContentFault::BadValue, "sing_duration"},
           {R"({"image": "i", "position": [1]})", ContentFault::BadValue, "position"},
           {R"({"image": "i", "position": [0, 1e300]})", ContentFault::BadValue, "position[1]"},
           {R"({"image": "i", "camera_position": {"x": 0}})", ContentFault::BadValue, "camera_position"},
           {R"({"image": "i", "flip_x": "yes"})", ContentFault::BadValue, "flip_x"},
           {R"({"image": "i", "healthbar_colors": [256, 0, 0]})", ContentFault::BadValue, "healthbar_colors[0]"},
           {R"({"image": "i", "healthbar_colors": [0, 1.5, 0]})", ContentFault::BadValue, "healthbar_colors[1]"},
           {R"({"image": "i", "healthicon": ["face"]})", ContentFault::BadValue, "healthicon"},
           {R"({"image": "i", "animations": {"anim": "idle"}})", ContentFault::BadValue, "animations"},
           {anim + "7]}", ContentFault::BadValue, "animations[0]"},
           {anim + R"({"anim": 3}]})", ContentFault::BadValue, "animations[0].anim"},
           {anim + R"({"fps": "24"}]})", ContentFault::BadValue, "animations[0].fps"},
           {anim + R"({"fps": -1}]})", ContentFault::BadValue, "animations[0].fps"},
           {anim + R"({"fps": 1e300}]})", ContentFault::BadValue, "animations[0].fps"},
           {anim + R"({}, {"loop": 1}]})", ContentFault::BadValue, "animations[1].loop"},
           {anim + R"({"indices": [0, -1]}]})", ContentFault::BadValue, "animations[0].indices[1]"},
           {anim + R"({"indices": [0.5]}]})", ContentFault::BadValue, "animations[0].indices[0]"},
           {anim + R"({"indices": [1e10]}]})", ContentFault::BadValue, "animations[0].indices[0]"},
           {anim + R"({"indices": "0,1"}]})", ContentFault::BadValue, "animations[0].indices"},
           {anim + R"({"offsets": ["5", 0]}]})", ContentFault::BadValue, "animations[0].offsets[0]"},
           {anim + R"({"offsets": [0, 1e300]}]})", ContentFault::BadValue, "animations[0].offsets[1]"},
       }) {
    // The file name is passed in because the message has to start with it, which is checked below.
    Loaded<CharacterFileRecord> r = CharacterFile::parse(c.text, "characters/hostile.json");
    // A fatal check, because the lines after it read failure(), which has a meaning only when the
    // parse was refused. The text is printed to tell which row of the table it was.
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.failure().fault, c.fault) << c.text;
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with the file name and a colon.
    EXPECT_EQ(r.failure().message.rfind("characters/hostile.json: ", 0), 0u) << r.failure().message;
    EXPECT_NE(r.failure().message.find(c.mentions), std::string::npos) << c.text << "\n  -> " << r.failure().message;
  }
}

// ---- characters in a game folder

// A Sparrow atlas of square frames in one row: each prefix with its count
// of frames numbered 0000, 0001, ...
struct AtlasStrip {
  // The order matters: the strips are laid from left to right in this order, so it decides the x
  // of each frame.
  std::vector<std::pair<std::string, int>> prefixes;
  int size = 10;
};

// Each test gets a new fixture object, and SetUp runs again before it, so a test may overwrite or
// add character files without preparing them for the next one.
class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    // At 120 beats a minute a beat lasts 0.5 s and a step a quarter of that. The poser's
    // sing_duration of 4 steps therefore comes to 4 x 0.125 = 0.5 s, the figure the hold timer
    // tests count on.
    Conductor::changeBPM(120);  // a step is 125 ms
    // The idle has 14 frames so that an eleventh one exists for the return from a miss. Most poses
    // have two or three, enough to tell a running animation from a finished one.
    writeAtlas("characters/poser", {{{"P idle", 14}, {"P left", 2}, {"P left loop", 3}, {"P miss", 2},
                                     {"P down", 2}, {"P up", 2}, {"P right", 2}, {"P hey", 3},
                                     {"P cheer", 3}, {"P die", 2}, {"P dead", 2}, {"P dance", 4}}});
    writeAtlas("characters/small", {{{"S idle", 4}, {"S miss", 2}, {"S left", 2}, {"S left2", 2}, {"S right", 2}}});
    writeAtlas("characters/default", {{{"BF idle dance", 3}, {"D left", 2}}});
    // The default character: its idle has the fallback prefix.
    folder.write("assets/characters/bf.json", R"({"image": "characters/default", "scale": 1,
        "position": [1, 2], "camera_position": [3, 4], "healthicon": "bf", "sing_duration": 4,
        "animations": [{"anim": "idle", "name": "BF idle dance", "fps": 24, "offsets": [0, 0]},
                       {"anim": "singLEFT", "name": "D left", "fps": 24, "offsets": [7, 8]}]})");
    // The main test character. Only idle, singLEFT, its loop and its miss carry offsets, so the
    // other poses show what happens without one. The offsets of singLEFT and its loop differ,
    // which makes it visible which of the two was applied. The values also differ from those of
    // the default character, so a fallback cannot pass for this file.
    folder.write("assets/characters/poser.json", R"({
        "image": "characters/poser", "scale": 1, "position": [40, -30], "camera_position": [-5, 15],
        "healthicon": "poser", "sing_duration": 4, "flip_x": true, "healthbar_colors": [12, 34, 56],
        "animations": [
          {"anim": "idle", "name": "P idle", "fps": 24, "loop": false, "offsets": [0, 0]},
          {"anim": "singLEFT", "name": "P left", "fps": 24, "offsets": [5, -3]},
          {"anim": "singLEFT-loop", "name": "P left loop", "fps": 24, "loop": true, "offsets": [6, -2]},
          {"anim": "singLEFTmiss", "name": "P miss", "fps": 24, "offsets": [1, 1]},
          {"anim": "singDOWN", "name": "P down", "fps": 24},
          {"anim": "singUP", "name": "P up", "fps": 24},
          {"anim": "singRIGHT", "name": "P right", "fps": 24},
          {"anim": "hey", "name": "P hey", "fps": 24},
          {"anim": "cheer", "name": "P cheer", "fps": 24},
          {"anim": "firstDeath", "name": "P die", "fps": 24},
          {"anim": "deathLoop", "name": "P dead", "fps": 24, "loop": true},
          {"anim": "backwards", "name": "P dance", "fps": 24, "indices": [3, 1, 2]}
        ]})");
    // A left/right dancer whose id marks a spectator.
    folder.write("assets/characters/gf-poser.json", R"({"image": "characters/poser", "scale": 1,
        "animations": [
          {"anim": "danceLeft", "name": "P dance", "fps": 24, "indices": [0, 1]},
          {"anim": "danceRight", "name": "P dance", "fps": 24, "indices": [2, 3]},
          {"anim": "singLEFT", "name": "P left", "fps": 24},
          {"anim": "singUP", "name": "P up", "fps": 24},
          {"anim": "singRIGHT", "name": "P right", "fps": 24},
          {"anim": "singLEFTmiss", "name": "P miss", "fps": 24}]})");
    // An idle of four frames, too short to resume at the eleventh.
    folder.write("assets/characters/small.json", R"({"image": "characters/small", "scale": 0.5,
        "no_antialiasing": true,
        "animations": [{"anim": "idle", "name": "S idle", "fps": 24},
                       {"anim": "singLEFT", "name": "S left", "fps": 24, "offsets": [2, 2]},
                       {"anim": "singLEFTmiss", "name": "S miss", "fps": 24}]})");
    // Comes after all the files above have been written. A test that adds another atlas later
    // calls it again.
    folder.registerLibraries();
  }

  // Writes the image and its XML description under the same key. Both are computed from the same
  // strip, so the regions named in the XML cover the image exactly.
  void writeAtlas(const std::string& key, const AtlasStrip& strip) {
    int count = 0;
    // The total is needed before anything is written, because it sets the image width. The poser
    // has 41 frames of 10 pixels, which makes an image of 410 by 10.
    for (const auto& p : strip.prefixes) count += p.second;
    folder.writePng("assets/images/" + key + ".png", strip.size * count, strip.size, 0xFF336699);
    std::string xml = "<TextureAtlas imagePath=\"x.png\">";
    int x = 0;
    // x is declared outside both loops and keeps growing across prefixes. In the poser the idle
    // takes x 0 to 130, so "P left0000" starts at 140.
    for (const auto& [prefix, frames] : strip.prefixes) {
      for (int i = 0; i < frames; ++i, x += strip.size) {
        char number[16];
        // Pads to four digits, so frame 3 of "P idle" is named "P idle0003". The tests compare
        // against these full names.
        std::snprintf(number, sizeof number, "%04d", i);
        xml += "<SubTexture name=\"" + prefix + number + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
               std::to_string(strip.size) + "\" height=\"" + std::to_string(strip.size) + "\"/>";
      }
    }
    folder.write("assets/images/" + key + ".xml", xml + "</TextureAtlas>");
  }

  static std::string playing(const Character& c) { return c.currentAnimName(); }
  // Gives an empty string both when there is no current frame and when the frame has no name, so a
  // failed comparison prints instead of crashing on a null frame.
  static std::string frameName(const Character& c) {
    return c.get_frame() ? c.get_frame()->name.value_or("") : "";
  }
  // -1 stands for no current animation, which keeps that case apart from an animation standing on
  // its first frame, 0.
  static int32_t curFrame(const Character& c) {
    return c.animation->get_curAnim() ? c.animation->get_curAnim()->get_curFrame() : -1;
  }
  // Runs the animation to its end without the character's own rules.
  static void finishAnimation(Character& c) { c.animation->finish(); }

  GameFolder folder;
};

TEST_F(CharacterTest, AFileBecomesTheCharactersAnimationsOffsetsAndValues) {
  // Set up before the character is made, since the capture has to be in place while the
  // constructor loads the file.
  TraceCapture traces;
  auto c = make<Character>(100, 200, "poser");
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(traces.empty()) << traces.lines().front();
  EXPECT_EQ(c->curCharacter, "poser");
  EXPECT_EQ(c->imageFile, "characters/poser");
  // The parentheses around the array are required: the preprocessor would otherwise split the
  // macro arguments at the commas in the template list and the braces.
  EXPECT_EQ(c->positionArray, (std::array<double, 2>{40, -30}));
  EXPECT_EQ(c->cameraPosition, (std::array<double, 2>{-5, 15}));
  EXPECT_EQ(c->healthIcon, "poser");
  EXPECT_EQ(c->singDuration, 4);
  EXPECT_EQ(c->healthColorArray, (std::array<int32_t, 3>{12, 34, 56}));
  EXPECT_EQ(c->jsonScale, 1);
  EXPECT_EQ(c->get_width(), 10) << "scale 1 keeps the atlas size";
  // This character is not a player, so the flip shown equals the one in the file. For a player the
  // two differ, which is why the file's value is kept separately in originalFlipX.
  EXPECT_TRUE(c->get_flipX());
  EXPECT_TRUE(c->originalFlipX);
  EXPECT_TRUE(c->hasMissAnimations) << "singLEFTmiss has an offset";
  EXPECT_EQ(c->animationsArray.size(), 12u);
  // The constructor leaves the sprite where it was asked to be: x stays 100, not 100 + 40. The
  // file's position is only stored in positionArray.
  EXPECT_EQ(c->get_x(), 100);
  EXPECT_EQ(c->get_y(), 200);

  // The constructor's first dance: an idle dancer plays "idle".
  EXPECT_EQ(playing(*c), "idle");
  EXPECT_EQ(frameName(*c), "P idle0000");

  // Playing a pose also moves the sprite's offset to the pair stored under that name, and the y
  // part is kept a second time in originalYOffset.
  c->playAnim("singLEFT");
  EXPECT_EQ(playing(*c), "singLEFT");
  EXPECT_EQ(frameName(*c), "P left0000");
  EXPECT_EQ(c->offset->get_x(), 5);
  EXPECT_EQ(c->offset->get_y(), -3);
  EXPECT_EQ(c->originalYOffset, -3);

  // No offset stored: (0, 0). A name without an animation plays nothing but
  // still sets the offset.
  c->playAnim("singDOWN");
  EXPECT_EQ(c->offset->get_x(), 0);
  EXPECT_EQ(c->offset->get_y(), 0);
  // Brings the offset back to (5, -3) first, so that the 0 read after the unknown name can only
  // come from that second call.
  c->playAnim("singLEFT");
  c->playAnim("noSuchPose");
  EXPECT_EQ(playing(*c), "singLEFT");
  EXPECT_EQ(c->offset->get_x(), 0);

  // Indices pick exactly those frames, in that order.
  c->playAnim("backwards");
  EXPECT_EQ(frameName(*c), "P dance0003");
  // Slightly more than one frame at 24 frames a second. The added microsecond keeps rounding from
  // leaving the time just short of the frame change. The second index is 1, hence "P dance0001".
  c->update(1.0 / 24 + 1e-6);
  EXPECT_EQ(frameName(*c), "P dance0001");
}

TEST_F(CharacterTest, ScaleResizesTheAtlasAndSmoothingFollowsTheFileAndTheSetting) {
  auto small = make<Character>(0, 0, "small");
  EXPECT_EQ(small->jsonScale, 0.5);
  // Frames of 10 pixels at scale 0.5. The size read back is the scaled one, not the size in the
  // atlas.
  EXPECT_EQ(small->get_width(), 5);
  EXPECT_EQ(small->get_height(), 5);
  EXPECT_EQ(small->scale->get_y(), 0.5);
  EXPECT_TRUE(small->noAntialiasing);
  EXPECT_FALSE(small->get_antialiasing());
  EXPECT_FALSE(small->hasMissAnimations) << "a miss animation without an offset does not count";

  // The setting is changed before each character is made, so both values are tested on a character
  // built under them. The poser's file does not turn smoothing off, which leaves the setting to
  // decide.
  ClientPrefs::globalAntialiasing = true;
  EXPECT_TRUE(make<Character>(0, 0, "poser")->get_antialiasing());
  ClientPrefs::globalAntialiasing = false;
  EXPECT_FALSE(make<Character>(0, 0, "poser")->get_antialiasing());
  // The setting is static and outlives this test, so it is put back to true.
  ClientPrefs::globalAntialiasing = true;
}

TEST_F(CharacterTest, ModsComeFirstAndAMissingOrBadFileFallsBackToTheDefaultCharacter) {
  // Only under assets/: found after the mods lookup.
  EXPECT_EQ(make<Character>(0, 0, "poser")->imageFile, "characters/poser");
  // A mod's own file wins.
  folder.write("mods/characters/poser.json", R"({"image": "characters/small", "healthicon": "modded"})");
  EXPECT_EQ(make<Character>(0, 0, "poser")->healthIcon, "modded");
  // From here a mod folder is active. The file written in mods/characters above is still there, so
  // the next check shows that the active mod's folder is searched before the shared one.
  Paths::currentModDirectory = "m";
  folder.write("mods/m/characters/poser.json", R"({"image": "characters/small", "healthicon": "in-mod"})");
  EXPECT_EQ(make<Character>(0, 0, "poser")->healthIcon, "in-mod");
  Paths::currentModDirectory = "";

  // A requested id that must end in the default character: because no file exists, because the
  // file is refused, or because the id itself has the form of a path. The last three rows get no
  // file at all.
  struct Case {
    std::string id;
    std::string file;      // written under mods/characters/<id>.json when not empty
    std::string mentions;  // in the diagnostics
  };
  for (const Case& c : std::vector<Case>{
           {"nobody", "", "no character file"},
           {"broken", "{\"image\": ", "mods/characters/broken.json"},
           {"nan-scale", R"({"image": "characters/small", "scale": -2})", "mods/characters/nan-scale.json: scale"},
           {"bad-anim", R"({"image": "i", "animations": [{"anim": "idle", "indices": [-5]}]})", "indices[0]"},
           {"../../../etc/passwd", "", "../../../etc/passwd"},
           {"/abs", "", "/abs"},
           {"c:evil", "", "c:evil"},
       }) {
    // Has to happen before the character is made, since the constructor does the lookup.
    if (!c.file.empty()) folder.write("mods/characters/" + c.id + ".json", c.file);
    // A new capture for each row, so the id or file name found below was reported for this
    // character and not for an earlier one.
    TraceCapture traces;
    Ref<Character> ch = make<Character>(0, 0, c.id);
    EXPECT_EQ(ch->curCharacter, c.id) << "the requested id is kept";
    // A refused file leaves nothing behind. The "bad-anim" row names the image "i" and fails
    // later, at an index of -5, yet the image is the default character's and not "i".
    EXPECT_EQ(ch->imageFile, "characters/default") << c.id << ": the default character's data";
    EXPECT_EQ(ch->positionArray, (std::array<double, 2>{1, 2})) << c.id;
    EXPECT_EQ(playing(*ch), "idle") << c.id;
    EXPECT_TRUE(traces.mentions(c.mentions)) << c.id << " was not named; got " << ::testing::PrintToString(traces.lines());
  }
}

TEST_F(CharacterTest, WithoutAnyUsableFileTheCharacterStillBuildsWithTheBuiltInDefaults) {
  // Replaces the default character written in SetUp. With "nobody" having no file either, both the
  // lookup and its fallback fail.
  folder.write("assets/characters/bf.json", "not json");
  TraceCapture traces;
  auto c = make<Character>(0, 0, "nobody");
  EXPECT_TRUE(traces.mentions("assets/characters/bf.json")) << "the broken default file is named";
  // The fallback's own failure gets a further message, besides the one that names the broken file.
  EXPECT_TRUE(traces.mentions("not usable either"));
  EXPECT_EQ(c->curCharacter, "nobody");
  EXPECT_EQ(c->positionArray, (std::array<double, 2>{0, 0}));
  EXPECT_EQ(c->healthIcon, "face");
  EXPECT_EQ(c->danceEveryNumBeats, 2);
  // These calls come from the game loop and from notes, whatever was loaded, so they have to do
  // nothing harmful when there are no frames and no animations.
  c->dance();
  c->playAnim("singLEFT");
  c->update(1.0 / 60);  // none of it fails without an atlas

  // A changed default id that is itself refused ends in the same place.
  Character::DEFAULT_CHARACTER = "../up";
  // The fallback id is read from the static field when a character is made, so the change above
  // applies to this one.
  auto d = make<Character>(0, 0, "nobody");
  EXPECT_EQ(d->imageFile, "");
}

TEST_F(CharacterTest, TheAtlasKindFollowsTheDescriptionFilesBesideTheImage) {
  // A packer sheet: "<frame> = x y w h" lines beside the image.
  folder.writePng("assets/images/characters/packed.png", 40, 10, 0xFF808080);
  // Each line gives x, y, width and height. The third frame starts at 20 and is 20 wide, so the
  // three frames fill the 40 pixels of the image.
  folder.write("assets/images/characters/packed.txt",
               "P idle0000 = 0 0 10 10\nP idle0001 = 10 0 10 10\nP left0000 = 20 0 20 10\n");
  folder.write("assets/characters/packed.json", R"({"image": "characters/packed", "scale": 1,
      "animations": [{"anim": "idle", "name": "P idle", "fps": 24}, {"anim": "singLEFT", "name": "P left", "fps": 24}]})");
  // Called again because the image and its text were added after SetUp had registered the folder.
  folder.registerLibraries();
  // The kind is found from the file beside the image: a .txt for this key, an .xml for the poser.
  EXPECT_EQ(CharacterFile::atlasKind("characters/packed"), CharacterAtlasKind::Packer);
  EXPECT_EQ(CharacterFile::atlasKind("characters/poser"), CharacterAtlasKind::Sparrow);
  auto packed = make<Character>(0, 0, "packed");
  EXPECT_EQ(packed->animation->getByName("idle")->get_numFrames(), 2);
  packed->playAnim("singLEFT");
  // The idle frames are 10 wide and this one is 20, so the frame size follows the pose being
  // played and is not fixed when the sheet is loaded.
  EXPECT_EQ(packed->frameWidth, 20);

  // An animation atlas folder wins over the packer text; a refused one says
  // why, and the Sparrow sheet of the same key stands in when there is one.
  folder.write("mods/images/characters/poser/Animation.json", "{}");
  // The kind is chosen by the file being there, not by what it holds: an empty object is enough.
  // Whether the atlas can be used is found out when the character is built, which is what the next
  // lines test.
  EXPECT_EQ(CharacterFile::atlasKind("characters/poser"), CharacterAtlasKind::Texture);
  TraceCapture traces;
  auto animated = make<Character>(0, 0, "poser");
  EXPECT_TRUE(traces.mentions("Animation atlas \"characters/poser\" refused")) << ::testing::PrintToString(traces.lines());
  EXPECT_EQ(playing(*animated), "idle");
}

TEST_F(CharacterTest, DanceStylesAndTheRateTheyStartWith) {
  auto dancer = make<Character>(0, 0, "gf-poser");
  // Having both danceLeft and danceRight makes a left/right dancer. Such a character starts with a
  // step on every beat, the idle kind with one every second beat.
  EXPECT_TRUE(dancer->danceIdle);
  EXPECT_EQ(dancer->danceEveryNumBeats, 1);
  EXPECT_EQ(playing(*dancer), "danceRight") << "the first dance step is to the right";
  // The constructor has already taken one step, so this is the second, and the sides alternate.
  dancer->dance();
  EXPECT_EQ(playing(*dancer), "danceLeft");

  auto idler = make<Character>(0, 0, "poser");
  EXPECT_FALSE(idler->danceIdle);
  EXPECT_EQ(idler->danceEveryNumBeats, 2);
  // "idle" restarts only once it has finished.
  idler->update(1.0 / 24 + 1e-6);
  // Fatal, because the next check proves something only if the idle has already left its first
  // frame.
  ASSERT_EQ(curFrame(*idler), 1);
  idler->dance();
  EXPECT_EQ(curFrame(*idler), 1);
  // Moves the idle to its end, after which dance() may start it over. Before that, dance() had
  // left it on frame 1.
  finishAnimation(*idler);
  idler->dance();
  EXPECT_EQ(curFrame(*idler), 0);

  // Neither idle nor dance pair: nothing plays and the rate stays 2.
  folder.write("assets/characters/mute.json", R"({"image": "characters/poser",
      "animations": [{"anim": "singLEFT", "name": "P left", "fps": 24}]})");
  auto mute = make<Character>(0, 0, "mute");
  EXPECT_EQ(mute->danceEveryNumBeats, 2);
  EXPECT_EQ(playing(*mute), "");
  mute->dance();
  EXPECT_EQ(playing(*mute), "");
}

TEST_F(CharacterTest, AChangeOfDanceStyleHalvesOrDoublesTheRateRoundingHalvesUp) {
  // The rate set under the first suffix and the rate expected after switching to the second.
  struct Case {
    std::string suffixBefore, suffixAfter;
    int32_t rate, expected;
  };
  // The dancer has "danceLeft"/"danceRight" and, under the suffix "-alt", only an idle.
  folder.write("assets/characters/switcher.json", R"({"image": "characters/poser", "animations": [
      {"anim": "danceLeft", "name": "P dance", "fps": 24, "indices": [0, 1]},
      {"anim": "danceRight", "name": "P dance", "fps": 24, "indices": [2, 3]},
      {"anim": "idle-alt", "name": "P idle", "fps": 24}]})");
  for (const Case& c : std::vector<Case>{{"", "-alt", 4, 8},  // left/right → idle doubles
                                         {"-alt", "", 1, 1},   // idle → left/right halves, never below 1
                                         {"-alt", "", 3, 2},   // 1.5 rounds up
                                         {"-alt", "", 5, 3},   // 2.5 rounds up
                                         {"", "", 4, 4}}) {    // no change of style keeps the rate
    // The order matters. The first recalculation settles the style for the starting suffix and may
    // itself change the rate, so the rate under test is set after it. The second recalculation
    // then sees a real change of style, or none in the last row. From 5 beats, idle to left/right
    // gives 2.5, which becomes 3.
    auto ch = make<Character>(0, 0, "switcher");
    ch->idleSuffix = c.suffixBefore;
    ch->recalculateDanceIdle();
    ch->danceEveryNumBeats = c.rate;
    ch->idleSuffix = c.suffixAfter;
    ch->recalculateDanceIdle();
    EXPECT_EQ(ch->danceEveryNumBeats, c.expected) << c.suffixBefore << " -> " << c.suffixAfter << " from " << c.rate;
  }
  // A rate a script set near the top of Int doubles to the top, not past it.
  auto big = make<Character>(0, 0, "switcher");
  // Twice this is 4000000000, beyond the largest 32-bit value of 2147483647, so the result must
  // stop there and not wrap to a negative rate.
  big->danceEveryNumBeats = 2000000000;
  big->idleSuffix = "-alt";
  big->recalculateDanceIdle();
  EXPECT_EQ(big->danceEveryNumBeats, 2147483647);
}

TEST_F(CharacterTest, AnOpponentReturnsToItsDanceWhenTheHoldTimeIsUpAPlayerDoesNot) {
  // 120 BPM: a step is 125 ms, so 4 steps hold a sing pose for half a second.
  auto opponent = make<Character>(0, 0, "poser");
  // The pose has two frames and ends after about 0.08 s, long before the hold time is up. It then
  // stays on its last frame, so it is the timer and not the end of the animation that brings the
  // dance back.
  opponent->playAnim("singRIGHT");
  for (int i = 0; i < 3; ++i) opponent->update(0.125);
  EXPECT_EQ(playing(*opponent), "singRIGHT") << "0.375 s in";
  // An exact comparison works here because 0.125 and its multiples are exact in binary.
  EXPECT_EQ(opponent->holdTimer, 0.375);
  // The timer now equals the hold time of 0.5 s. Reaching it is enough, it does not have to be
  // exceeded.
  opponent->update(0.125);
  EXPECT_EQ(playing(*opponent), "idle") << "0.5 s in: back to the dance though the pose was held";
  EXPECT_EQ(opponent->holdTimer, 0);

  // The fourth argument makes the character a player.
  auto player = make<Character>(0, 0, "poser", true);
  EXPECT_FALSE(player->get_flipX()) << "a player shows the file's flip inverted";
  EXPECT_TRUE(player->originalFlipX);
  player->playAnim("singRIGHT");
  // 2.5 s in total, five times as long as an opponent would hold the pose.
  for (int i = 0; i < 20; ++i) player->update(0.125);
  EXPECT_EQ(playing(*player), "singRIGHT");
  EXPECT_EQ(player->holdTimer, 0) << "a player's hold timer is the player character's to run";

  // In the editor nothing changes on its own.
  auto edited = make<Character>(0, 0, "poser");
  edited->debugMode = true;
  edited->playAnim("singRIGHT");
  for (int i = 0; i < 20; ++i) edited->update(0.125);
  EXPECT_EQ(playing(*edited), "singRIGHT");
  // In debug mode even a direct call to dance() is ignored, so a pose chosen in the editor stays
  // on show.
  edited->dance();
  EXPECT_EQ(playing(*edited), "singRIGHT");
}

TEST_F(CharacterTest, SpecialPosesEndByTheHeyTimerOrByFinishing) {
  // A pose with and without the special mark. "cheer" ends with the timer either way, "hey" only
  // when it is marked as special.
  struct Case {
    std::string pose;
    bool special;
    std::string after;  // what shows once the hey timer ran out
  };
  for (const Case& c : std::vector<Case>{{"cheer", true, "idle"},
                                         {"cheer", false, "idle"},
                                         {"hey", true, "idle"},
                                         {"hey", false, "hey"}}) {
    // A player, so the opponent's hold rule cannot be what ends the pose.
    auto ch = make<Character>(0, 0, "poser", true);
    ch->playAnim(c.pose, true);
    ch->specialAnim = c.special;
    // After 0.5 s there is 0.1 s left and the pose still shows. The next 0.2 s takes it past zero,
    // and the timer is then set to exactly 0, even in the row where the pose stays.
    ch->heyTimer = 0.6;
    ch->update(0.5);
    EXPECT_EQ(playing(*ch), c.pose) << c.pose;
    ch->update(0.2);
    EXPECT_EQ(playing(*ch), c.after) << c.pose << " special " << c.special;
    EXPECT_EQ(ch->heyTimer, 0);
  }
  // Without a hey timer a special pose ends when it has finished; dancing
  // meanwhile is refused.
  auto ch = make<Character>(0, 0, "poser", true);
  ch->playAnim("hey", true);
  ch->specialAnim = true;
  ch->dance();
  EXPECT_EQ(playing(*ch), "hey");
  // Ends the pose by hand. The character notices at its next update, which clears the special mark
  // and dances.
  finishAnimation(*ch);
  ch->update(0.01);
  EXPECT_EQ(playing(*ch), "idle");
  EXPECT_FALSE(ch->specialAnim);
}

TEST_F(CharacterTest, AFinishedPoseContinuesIntoItsLoopWithTheLoopsOffset) {
  auto ch = make<Character>(0, 0, "poser", true);
  ch->playAnim("singLEFT");
  // One frame into a pose that has not finished, to show that the loop does not take over early.
  ch->update(1.0 / 24 + 1e-6);
  EXPECT_EQ(playing(*ch), "singLEFT");
  finishAnimation(*ch);
  // The change is made in update(), so a tiny step is needed after the animation has been finished
  // by hand.
  ch->update(0.001);
  EXPECT_EQ(playing(*ch), "singLEFT-loop");
  // The offset comes from the entry of "singLEFT-loop", (6, -2), and not from the pose before it,
  // (5, -3). Without this the sprite would stand in the wrong place during the loop.
  EXPECT_EQ(ch->offset->get_x(), 6);
  EXPECT_EQ(ch->offset->get_y(), -2);
}

TEST_F(CharacterTest, ASpectatorsSingPosesSteerItsNextDanceStep) {
  // The dancer's sing poses set the side from which dance() goes on: after singLEFT comes
  // danceLeft, after singRIGHT danceRight.
  auto gf = make<Character>(0, 0, "gf-poser");
  gf->playAnim("singLEFT");
  gf->dance();
  EXPECT_EQ(playing(*gf), "danceLeft");
  gf->playAnim("singRIGHT");
  gf->dance();
  EXPECT_EQ(playing(*gf), "danceRight");
  // An up note swaps the side the next step would have taken.
  gf->playAnim("singLEFT");
  // singLEFT alone would lead to danceLeft. The up pose turns that round, so the step below is
  // danceRight.
  gf->playAnim("singUP");
  gf->dance();
  EXPECT_EQ(playing(*gf), "danceRight");
}

TEST_F(CharacterTest, ScriptsReachTheFieldsByNameAndBadWritesAreRefused) {
  auto ch = make<Character>(0, 0, "poser");
  // Wraps the character as a script value without copying it, so writes made through it show up in
  // the C++ fields.
  const Dynamic o(static_cast<Object*>(ch.get()));
  EXPECT_EQ(Reflect::field(o, "curCharacter").asString(), "poser");
  // Scripts see the offsets as a record keyed by animation name, each holding an x and y pair.
  Dynamic offsets = Reflect::field(o, "animOffsets");
  ASSERT_TRUE(offsets.isRecord());
  EXPECT_EQ(offsets.get("singLEFT").at(0).asNumber(), 5);
  EXPECT_EQ(Reflect::field(o, "positionArray").at(1).asNumber(), -30);
  // The list keeps the order of the file, so index 1 is singLEFT, whose atlas prefix is "P left".
  EXPECT_EQ(Reflect::field(o, "animationsArray").at(1).get("name").asString(), "P left");
  // The y argument is left out and becomes 0. singDOWN had no offset in the file, so the call also
  // shows that a new entry is created.
  Reflect::callMethod(o, "addOffset", std::vector<Dynamic>{Dynamic("singDOWN"), Dynamic(9)});
  EXPECT_EQ((ch->animOffsets.at("singDOWN")), (std::array<double, 2>{9, 0}));
  EXPECT_EQ(Reflect::field(Dynamic(Reflect::resolveClass("Character")), "DEFAULT_CHARACTER").asString(), "bf");

  // Valid writes come first. They set the values that the refused writes below must leave
  // untouched.
  Reflect::setField(o, "danceEveryNumBeats", Dynamic(4));
  EXPECT_EQ(ch->danceEveryNumBeats, 4);
  Reflect::setField(o, "positionArray", Dynamic::array({Dynamic(7), Dynamic(8.5)}));
  EXPECT_EQ(ch->positionArray, (std::array<double, 2>{7, 8.5}));

  // One row for each way a write can be wrong: a rate below 1, a value that is not a number, a
  // list that is too short, a wrong type inside a list, a colour above 255, and a wrong type for
  // the whole field.
  for (const auto& [field, value] : std::vector<std::pair<std::string, Dynamic>>{
           {"danceEveryNumBeats", Dynamic(0)},
           {"danceEveryNumBeats", Dynamic(-2)},
           {"singDuration", Dynamic(std::nan(""))},
           {"positionArray", Dynamic::array({Dynamic(1)})},
           {"cameraPosition", Dynamic::array({Dynamic(1), Dynamic("x")})},
           {"healthColorArray", Dynamic::array({Dynamic(300), Dynamic(0), Dynamic(0)})},
           {"animationsArray", Dynamic::array({Dynamic(3)})},
           {"animOffsets", Dynamic(5)},
       }) {
    EXPECT_THROW(Reflect::setField(o, field, value), Error) << field;
  }
  // The refused writes threw before changing anything: the rate is still 4, not 0 or -2, and the
  // position did not take the single number.
  EXPECT_EQ(ch->danceEveryNumBeats, 4);
  EXPECT_EQ(ch->positionArray, (std::array<double, 2>{7, 8.5}));
}

// ---- the player character

TEST_F(CharacterTest, ThePlayersHoldTimerRunsThroughSingAndMissPosesOnly) {
  // No player argument is given: this class makes itself a player.
  auto bf = make<Boyfriend>(0, 0, "poser");
  EXPECT_TRUE(bf->isPlayer);
  EXPECT_FALSE(bf->startedDeath);
  bf->playAnim("singDOWN");
  bf->update(0.25);
  bf->update(0.25);
  EXPECT_EQ(bf->holdTimer, 0.5);
  EXPECT_EQ(playing(*bf), "singDOWN") << "the player does not return to its dance on its own";
  bf->playAnim("singLEFTmiss");
  // Shorter than one frame, so the miss pose is still running and does not yet return to the idle.
  bf->update(0.01);
  EXPECT_EQ(bf->holdTimer, 0.51) << "a miss pose keeps the timer running";
  bf->playAnim("hey");
  // "hey" is not a sing pose, so the timer drops to 0 at once and does not pause at 0.51.
  bf->update(0.01);
  EXPECT_EQ(bf->holdTimer, 0);

  // Exact, case-sensitive tests: "Sing..." is no sing pose, "missed..." no miss.
  bf->animation->addByPrefix("SingUp", "P up", 24, false);
  // Added straight to the animation controller, because the character file has no poses with these
  // names.
  bf->animation->addByPrefix("singUPmissed", "P up", 24, false);
  bf->playAnim("singLEFT");
  // Gives the timer a value above zero, so that the 0 read after "SingUp" proves a reset.
  bf->update(0.1);
  bf->playAnim("SingUp");
  bf->update(0.1);
  EXPECT_EQ(bf->holdTimer, 0);
  bf->playAnim("singUPmissed");
  finishAnimation(*bf);
  bf->update(0.01);
  EXPECT_EQ(playing(*bf), "singUPmissed") << "only a name ending in \"miss\" returns to the idle";

  bf->debugMode = true;
  bf->playAnim("singLEFT");
  // Set by hand to a value that neither counting on nor a reset would leave in place.
  bf->holdTimer = 3;
  bf->update(0.5);
  EXPECT_EQ(bf->holdTimer, 3) << "in the editor the timer keeps its value";

  auto none = make<Boyfriend>(0, 0, "poser");
  // Playing no name clears the current animation, which leaves update() nothing to judge the pose
  // by. The timer is then neither advanced nor reset.
  none->animation->play(std::nullopt);
  none->holdTimer = 2;
  none->update(0.5);
  EXPECT_EQ(none->holdTimer, 2) << "without a current animation nothing changes";
}

TEST_F(CharacterTest, AFinishedMissReturnsToTheIdleFromItsEleventhFrameOrFromItsStart) {
  auto bf = make<Boyfriend>(0, 0, "poser");  // an idle of 14 frames
  bf->playAnim("singLEFTmiss");
  bf->update(1.0 / 24 + 1e-6);
  EXPECT_EQ(playing(*bf), "singLEFTmiss") << "an unfinished miss plays on";
  finishAnimation(*bf);
  // Much shorter than a frame, so the idle is still on the frame where it was started when it is
  // checked below.
  bf->update(0.001);
  EXPECT_EQ(playing(*bf), "idle");
  // Frames count from zero, so the eleventh is 10. With 14 frames, 11 to 13 are still to come and
  // the animation is not finished.
  EXPECT_EQ(curFrame(*bf), 10);
  EXPECT_EQ(frameName(*bf), "P idle0010");
  EXPECT_FALSE(bf->animation->get_finished());

  // An idle of four frames has no eleventh: it starts over and plays whole
  // rather than jumping to its last frame as if it had already played.
  auto small = make<Boyfriend>(0, 0, "small");
  small->playAnim("singLEFTmiss");
  finishAnimation(*small);
  small->update(0.001);
  EXPECT_EQ(playing(*small), "idle");
  EXPECT_EQ(curFrame(*small), 0);
  EXPECT_FALSE(small->animation->get_finished());

  // A left/right dancer has no idle: it goes back to its dance.
  auto dancer = make<Boyfriend>(0, 0, "gf-poser");
  dancer->playAnim("singLEFTmiss");
  finishAnimation(*dancer);
  dancer->update(0.001);
  // Either side is accepted, since the side depends on the steps taken before and the rule tested
  // is just that it dances again.
  EXPECT_TRUE(playing(*dancer) == "danceLeft" || playing(*dancer) == "danceRight") << playing(*dancer);
}

TEST_F(CharacterTest, TheFirstDeathPoseHoldsUntilTheGameOverScreenStartsTheLoop) {
  auto bf = make<Boyfriend>(0, 0, "poser");
  bf->playAnim("firstDeath");
  finishAnimation(*bf);
  // Updated twice after the end, to show that the pose is held and does not slip to another
  // animation on a later frame.
  bf->update(0.1);
  bf->update(0.1);
  EXPECT_EQ(playing(*bf), "firstDeath") << "held on its last frame";
  EXPECT_EQ(frameName(*bf), "P die0001");
  // The flag is set from outside. The loop needs both conditions, the flag and a finished
  // firstDeath, and the second was already met above.
  bf->startedDeath = true;
  bf->update(0.001);
  EXPECT_EQ(playing(*bf), "deathLoop");
}

TEST_F(CharacterTest, APlayerCharacterWithoutAnIdIsTheDefaultCharacter) {
  // The missing id is replaced by the default one and kept as the character's own id. That differs
  // from an unknown id, which is kept as requested while the default character's data is used.
  auto bf = make<Boyfriend>(0, 0, std::nullopt);
  EXPECT_EQ(bf->curCharacter, "bf");
  EXPECT_EQ(bf->imageFile, "characters/default");
  EXPECT_TRUE(bf->isPlayer);
  // By name: the class and its one field.
  const Dynamic o(static_cast<Object*>(bf.get()));
  EXPECT_EQ(Reflect::field(o, "startedDeath").asBool(), false);
  // Writes through the script side and reads the C++ field back, so both refer to the same flag.
  Reflect::setField(o, "startedDeath", Dynamic(true));
  EXPECT_TRUE(bf->startedDeath);
}

}  // namespace
