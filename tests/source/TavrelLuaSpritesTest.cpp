// Script sprites and script texts, made and changed by small scripts of our
// own in the real script host against a real song screen (a built-in song
// on a hidden window, the scripts and their images in a scratch mods
// folder): tags and their reuse, the place a sprite takes among the
// characters, images and atlases by key (confined to the content folders),
// rectangles of any size a script asks for, animations, cameras, blend
// modes, sizes, texts and their look; and a picture of a song screen with
// script sprites and texts on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/text/FlxText.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/DebugLuaText.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/GameOverSubstate.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongEventsEnv.h"

namespace luaSpritesTest {

// sprite and text return borrowed pointers that stay good only while the tag holds the object. A
// test that follows an object past its removal or replacement takes a Ref first.
class TavrelLuaSpritesTest : public SongEventsEnv {
 protected:
  // A host for `source` (mods/scripts/<name>.lua), in the song screen's list.
  Ref<TavrelLua> script(const std::string& source, const std::string& name = "sprites") {
    // The file has to exist before create loads it. The script's onCreate has run by the time this
    // returns, and several tests look up its sprites right afterwards.
    writeMod("scripts/" + name + ".lua", source);
    Ref<TavrelLua> host = TavrelLua::create("mods/scripts/" + name + ".lua", screen->scriptOwner());
    EXPECT_TRUE(host->hasState()) << name;
    screen->luaArray.push_back(host);
    return host;
  }
  // A `width` × `height` PNG of one colour under the scratch mods folder.
  void writePng(const std::string& relative, int width, int height, uint32_t argb) {
    const std::filesystem::path p = modsRoot / relative;
    // Creates the folders on the way, which keys with a folder of their own, such as
    // images/timeline, need.
    std::filesystem::create_directories(p.parent_path());
    Ref<platform::BitmapData> bitmap = platform::BitmapData::create(width, height, true, argb);
    ASSERT_TRUE(platform::PngCodec::encodeFile(*bitmap, p.string()));
  }
  // An atlas <base>.png with four 10 × 10 frames "idle0000" ... in a row,
  // described both as Sparrow XML and as packer text.
  void writeAtlas(const std::string& base) {
    // The picture is 40 pixels wide, so frame i starts at x = 10 * i and the fourth ends at the
    // right edge. Both descriptions below share this picture.
    writePng(base + ".png", 40, 10, 0xFF30A060);
    const std::string file = std::filesystem::path(base).filename().string();
    std::string xml = "<TextureAtlas imagePath=\"" + file + ".png\">";
    std::string packer;
    for (int i = 0; i < 4; ++i) {
      const std::string x = std::to_string(i * 10);
      xml += "<SubTexture name=\"idle000" + std::to_string(i) + "\" x=\"" + x +
             "\" y=\"0\" width=\"10\" height=\"10\"/>";
      // Frame 2 becomes the line "pk2 = 20 0 10 10": the name, then x, y, width and height.
      packer += "pk" + std::to_string(i) + " = " + x + " 0 10 10\n";
    }
    writeMod(base + ".xml", xml + "</TextureAtlas>");
    writeMod(base + ".txt", packer);
  }
  // Returns null for a tag that is not held and does not insert it, so the tests may compare the
  // map's size afterwards.
  ModchartSprite* sprite(const std::string& tag) {
    auto it = screen->modchartSprites.find(tag);
    return it != screen->modchartSprites.end() ? it->second.get() : nullptr;
  }
  ModchartText* text(const std::string& tag) {
    auto it = screen->modchartTexts.find(tag);
    return it != screen->modchartTexts.end() ? it->second.get() : nullptr;
  }
  // Gives -1 for an object that is not on the song screen, a value the tests rely on.
  int32_t at(const FlxBasic* object) { return screen->indexOf(object); }
  // How many slots of the song screen hold `object`.
  int32_t timesOnScreen(const FlxBasic* object) {
    int32_t n = 0;
    // Each comparison adds 0 or 1, so an object added twice counts as 2, which indexOf could not
    // show.
    for (int32_t i = 0; i < screen->slotCount(); ++i) n += screen->slot(i) == object;
    return n;
  }
  static std::vector<Dynamic> args(std::initializer_list<Dynamic> list) { return list; }

  TraceCapture traces;
};

// ---- tags

TEST_F(TavrelLuaSpritesTest, AScriptSpriteIsOnScreenOnlyBetweenItsAddAndItsRemoval) {
  open("first-light");
  writePng("images/plate.png", 30, 20, 0xFF2050C0);
  // make uses the tag with its dot and remove the one without. Called with no argument, remove
  // passes nil, which leaves the choice to destroy at its default.
  auto host = script(R"(
    function make() makeLuaSprite('my.plate', 'plate', 15, 25) end
    function add(tag) addLuaSprite(tag) end
    function remove(destroy) removeLuaSprite('myplate', destroy) end
  )");
  // The song screen has members of its own, so the checks compare with this count and not with
  // fixed numbers.
  const int32_t slots = screen->slotCount();
  host->call("make");
  ModchartSprite* plate = sprite("myplate");
  ASSERT_NE(plate, nullptr) << "stored under the tag without its dots";
  EXPECT_EQ(sprite("my.plate"), nullptr);
  EXPECT_EQ(plate->get_x(), 15);
  EXPECT_EQ(plate->get_y(), 25);
  EXPECT_EQ(plate->frameWidth, 30);
  EXPECT_EQ(plate->frameHeight, 20);
  EXPECT_EQ(at(plate), -1) << "made, not shown";
  EXPECT_FALSE(plate->wasAdded);

  host->call("add", args({"my.plate"}));
  // Only the call that makes the sprite strips the dot, so adding 'my.plate' finds nothing.
  EXPECT_EQ(at(plate), -1) << "later look-ups take the tag without dots";
  host->call("add", args({"myplate"}));
  host->call("add", args({"myplate"}));
  // The second add must do nothing: a sprite listed twice would be updated and drawn twice in a
  // frame.
  EXPECT_EQ(timesOnScreen(plate), 1);
  EXPECT_TRUE(plate->wasAdded);
  EXPECT_EQ(screen->slotCount(), slots + 1);

  // With false the sprite leaves the screen but stays under its tag with its graphic, ready to be
  // added again.
  host->call("remove", args({false}));
  EXPECT_EQ(at(plate), -1);
  EXPECT_EQ(screen->slotCount(), slots) << "its slot closes behind it";
  EXPECT_EQ(sprite("myplate"), plate) << "kept under its tag";
  EXPECT_TRUE(plate->get_exists());
  host->call("add", args({"myplate"}));
  EXPECT_EQ(timesOnScreen(plate), 1) << "the same sprite shows again";

  // The removal below drops the map's entry, and plate could then point to freed memory. The Ref
  // keeps the object alive, so the checks after it go through held.
  Ref<ModchartSprite> held(plate);
  host->call("remove");  // destroying, by default
  EXPECT_EQ(sprite("myplate"), nullptr);
  EXPECT_EQ(at(held.get()), -1);
  EXPECT_FALSE(held->get_exists());
  EXPECT_EQ(held->get_frames(), nullptr) << "destroyed";
  EXPECT_EQ(screen->slotCount(), slots);
}

TEST_F(TavrelLuaSpritesTest, ATagMadeAgainTakesItsOldSpriteOffTheScreenAndDestroysIt) {
  open("first-light");
  auto host = script(R"(
    function make() makeLuaSprite('glow', '', 0, 0) makeGraphic('glow', 8, 8, 'ffffff') end
    function show() addLuaSprite('glow', true) end
    function hide() setProperty('glow.wasAdded', false) end
    function drop() removeLuaSprite('glow') end
  )");
  const int32_t slots = screen->slotCount();
  host->call("make");
  host->call("show");
  // Besides allowing later checks, the Ref keeps the first sprite's memory in use, so the second
  // cannot get the same address and the comparison of the two pointers means something.
  Ref<ModchartSprite> first(sprite("glow"));
  ASSERT_TRUE(first);
  ASSERT_EQ(timesOnScreen(first.get()), 1);
  host->call("make");
  Ref<ModchartSprite> second(sprite("glow"));
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(at(first.get()), -1);
  EXPECT_FALSE(first->get_exists());
  EXPECT_EQ(first->get_frames(), nullptr) << "destroyed, its graphic let go";
  EXPECT_EQ(at(second.get()), -1) << "the new one is not on screen yet";
  EXPECT_EQ(screen->slotCount(), slots);
  // Made and shown over and over, the screen holds one sprite of the tag.
  for (int i = 0; i < 20; ++i) {
    // From the second round on, make finds the sprite of the round before on screen. If it were
    // not taken off, the screen would gain 20 slots instead of one.
    host->call("make");
    host->call("show");
  }
  EXPECT_EQ(screen->slotCount(), slots + 1);
  EXPECT_EQ(screen->modchartSprites.size(), 1u);
  // A script that clears the flag by name still cannot leave a destroyed
  // sprite in the member list.
  Ref<ModchartSprite> shown(sprite("glow"));
  // Clearing wasAdded makes the flag say the sprite is not shown while it still stands in the
  // member list. Making the tag again must go by the list, or a destroyed sprite would stay in it.
  host->call("hide");
  host->call("make");
  EXPECT_EQ(at(shown.get()), -1);
  EXPECT_EQ(screen->slotCount(), slots);
  host->call("show");
  // The same false flag, this time met by removeLuaSprite.
  host->call("hide");
  host->call("drop");
  EXPECT_EQ(screen->slotCount(), slots);
}

TEST_F(TavrelLuaSpritesTest, TheScriptsHoldABoundedNumberOfSpritesAndAreToldWhenOneIsRefused) {
  open("first-light");
  const int32_t slots = screen->slotCount();
  // Ten thousand sprites, as a stage script might ask: each one would be
  // updated and drawn every frame.
  auto host = script(R"(
    function flood()
      for i = 1, 10000 do makeLuaSprite('s' .. i, '', i % 1280, 0) addLuaSprite('s' .. i, true) end
    end
    function again() makeLuaSprite('s1', '', 0, 0) addLuaSprite('s1', true) end
    function drop() removeLuaSprite('s2') end
    function fresh() makeLuaSprite('fresh', '', 0, 0) addLuaSprite('fresh', true) end
  )");
  host->call("flood");
  // The loop asks for 10000 tags, of which s1 to s1000 get a place.
  EXPECT_EQ(screen->modchartSprites.size(), 1000u);
  // After a refusal, the addLuaSprite that follows finds no sprite under its tag, so the screen
  // grows by exactly the 1000 that are held.
  EXPECT_EQ(screen->slotCount(), slots + 1000);
  EXPECT_TRUE(traces.mentions("makeLuaSprite: s1001: refused; the scripts hold 1000 sprites already"));
  // Said at the first refusal and every thousandth: 9000 refusals, 9 lines.
  EXPECT_EQ(traces.count("sprites already, the most a song may have"), 9);
  // The lines come at refusals 1, 1001, 2001 and so on up to 8001. Refusal 8001 is s9001, the
  // ninth and last line.
  EXPECT_TRUE(traces.mentions("makeLuaSprite: s9001: refused"));
  EXPECT_EQ(sprite("s10000"), nullptr);
  // At the bound, a held tag is still made again, and a freed place taken.
  host->call("again");
  // Replacing s1 leaves the number of sprites unchanged, so the bound does not stand in its way.
  EXPECT_NE(sprite("s1"), nullptr);
  // The same call is made before and after a sprite is dropped; it fails here and succeeds below,
  // so the freed place alone makes the difference.
  host->call("fresh");
  EXPECT_EQ(sprite("fresh"), nullptr);
  host->call("drop");
  host->call("fresh");
  EXPECT_NE(sprite("fresh"), nullptr);
  // Dropping s2 leaves 999, and fresh makes it 1000 again.
  EXPECT_EQ(screen->modchartSprites.size(), 1000u);
  frame();  // the song plays on
  EXPECT_EQ(FlxG::get_state(), screen.get());
}

// Texts are drawn sprites too: a script making a new tag every frame does
// not pile them up without end.
TEST_F(TavrelLuaSpritesTest, TheScriptsHoldABoundedNumberOfTexts) {
  open("first-light");
  auto host = script(R"(
    function flood() for i = 1, 1200 do makeLuaText('t' .. i, 'x', 0, 0, 0) end end
    function again() makeLuaText('t1', 'again', 0, 0, 0) end
    function fresh() makeLuaText('fresh', 'x', 0, 0, 0) end
    function drop() removeLuaText('t2') end
  )");
  host->call("flood");
  // Of the 1200 tags asked for, t1001 to t1200 are refused.
  EXPECT_EQ(screen->modchartTexts.size(), 1000u);
  EXPECT_TRUE(traces.mentions("makeLuaText: t1001: refused; the scripts hold 1000 texts already"));
  EXPECT_EQ(screen->modchartTexts.count("t1200"), 0u);
  // A held tag is made again; a new one waits for a freed place.
  host->call("again");
  // Asserted before the next line, because operator[] on a missing tag would insert a null entry
  // and the call on it would crash.
  ASSERT_EQ(screen->modchartTexts.count("t1"), 1u);
  EXPECT_EQ(screen->modchartTexts["t1"]->get_text(), "again");
  host->call("fresh");
  EXPECT_EQ(screen->modchartTexts.count("fresh"), 0u);
  host->call("drop");
  host->call("fresh");
  EXPECT_EQ(screen->modchartTexts.count("fresh"), 1u);
}

TEST_F(TavrelLuaSpritesTest, ScriptSpritesAndTextsLetGoOfTheirGraphicsWhenTheSongScreenCloses) {
  open("first-light");
  writePng("images/plate.png", 30, 20, 0xFF2050C0);
  // The three sprites cover the states a script can leave behind: never shown, on screen, and
  // taken off but still kept under its tag. Each of them must let go of the image when the song
  // closes.
  script(R"(
    function onCreate()
      makeLuaSprite('kept', 'plate', 0, 0)
      makeLuaSprite('shown', 'plate', 0, 0) addLuaSprite('shown')
      makeLuaSprite('put away', 'plate', 0, 0) addLuaSprite('put away') removeLuaSprite('put away', false)
      makeLuaText('note', 'never shown', 0, 0, 0)
    end
  )");
  Ref<FlxGraphic> plate = sprite("kept")->get_graphic();
  ASSERT_TRUE(plate);
  // One use for each of the three sprites. The Ref held by the test does not count as a use, so
  // the number can fall to 0 while plate is still valid.
  EXPECT_EQ(plate->get_useCount(), 3);
  // Held so that the text can still be asked for its graphic after the song screen has let go of
  // it.
  Ref<ModchartText> note(text("note"));
  FlxG::switchState(make<FlxState>());
  // The frame lets the requested switch take place before the counts are read.
  frame();
  EXPECT_EQ(plate->get_useCount(), 0) << "no sprite of the closed song holds the image";
  EXPECT_EQ(note->get_graphic(), nullptr);
}

// ---- in front of or behind the characters

TEST_F(TavrelLuaSpritesTest, ASpriteAddedBehindGoesBeforeTheCharactersAndInFrontOnTop) {
  open("first-light");
  auto host = script(R"(
    function put(tag, front) makeLuaSprite(tag, '', 0, 0) addLuaSprite(tag, front) end
  )");
  // The Refs keep the groups alive while arrange has them off the screen; a group left out of a
  // case is held by nothing else in this test.
  Ref<FlxSpriteGroup> gf = screen->gfGroup, dad = screen->dadGroup, bf = screen->boyfriendGroup;
  ASSERT_TRUE(gf && dad && bf);
  // Moves the groups to stand in this order, first drawn first (absent
  // ones are taken out).
  auto arrange = [&](std::vector<FlxSpriteGroup*> order) {
    // All three groups are taken out before any is put back, so none is listed twice, and they end
    // up behind the other members in exactly the given order.
    for (FlxSpriteGroup* g : {gf.get(), dad.get(), bf.get()}) screen->removeBasic(g, true);
    for (FlxSpriteGroup* g : order) screen->addBasic(Ref<FlxBasic>(g));
  };
  struct Case {
    const char* name;
    std::vector<FlxSpriteGroup*> order;
    FlxSpriteGroup* justBehind;  // null: on top
  };
  // The sprite goes just before whichever group stands first, so in each case that has groups
  // justBehind is the first entry of its order.
  const Case cases[] = {
      {"spectator first", {gf.get(), dad.get(), bf.get()}, gf.get()},
      {"opponent, then player, then spectator", {dad.get(), bf.get(), gf.get()}, dad.get()},
      {"player before spectator", {bf.get(), gf.get(), dad.get()}, bf.get()},
      {"player, then opponent, then spectator", {bf.get(), dad.get(), gf.get()}, bf.get()},
      {"opponent before spectator", {dad.get(), gf.get(), bf.get()}, dad.get()},
      {"no spectator", {bf.get(), dad.get()}, bf.get()},
      {"no spectator, opponent first", {dad.get(), bf.get()}, dad.get()},
      {"only the opponent", {dad.get()}, dad.get()},
      {"no characters at all", {}, nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrange(c.order);
    // Each case makes a tag of its own, and the sprites of earlier cases stay on screen. That is
    // why the place is checked against the group and not against a fixed index.
    const std::string tag = "back" + std::to_string(n++);
    host->call("put", args({tag, false}));
    ModchartSprite* back = sprite(tag);
    ASSERT_NE(back, nullptr);
    if (c.justBehind) {
      // Exactly one slot before the group: further back would also be behind the characters, but
      // possibly behind parts of the stage too.
      EXPECT_EQ(at(back) + 1, at(c.justBehind));
    } else {
      // With no group to stand behind, the sprite takes the last slot and is drawn on top.
      EXPECT_EQ(at(back), screen->slotCount() - 1);
    }
    // A sprite that is not on screen gives -1, and -1 + 1 would match a group standing at index 0.
    // This check rules that out.
    EXPECT_GE(at(back), 0) << "never a negative place";
  }
  arrange({gf.get(), dad.get(), bf.get()});
  host->call("put", args({"front", true}));
  EXPECT_EQ(at(sprite("front")), screen->slotCount() - 1);
  EXPECT_GT(at(sprite("front")), at(bf.get()));
}

TEST_F(TavrelLuaSpritesTest, WhileThePlayerIsDeadASpriteGoesBehindTheDyingCharacterAndLeavesWithItsTag) {
  open("first-light");
  auto host = script(R"(
    function put(tag) makeLuaSprite(tag, '', 0, 0) addLuaSprite(tag) end
    function drop(tag) removeLuaSprite(tag) end
  )");
  // Added while the player lives, so this sprite belongs to the song screen for the whole test,
  // unlike the one made after the death.
  host->call("put", args({"alive"}));
  screen->health = 0;
  ASSERT_TRUE(screen->doDeathCheck());
  frame();
  // The cast gives null when the open substate is of another type, so it also checks that the
  // game-over screen really came up.
  auto* over = dynamic_cast<GameOverSubstate*>(screen->subState.get());
  ASSERT_NE(over, nullptr);
  ASSERT_TRUE(over->boyfriend);
  host->call("put", args({"dead"}));
  // The second put destroys this sprite and drops it from its tag, yet it is still looked for
  // afterwards.
  Ref<ModchartSprite> dead(sprite("dead"));
  ASSERT_TRUE(dead);
  // Directly before the dying character in the game-over screen's own list, so it is drawn behind
  // him.
  EXPECT_EQ(over->indexOf(dead.get()) + 1, over->indexOf(over->boyfriend.get()));
  EXPECT_EQ(at(dead.get()), -1);
  // Made again under its tag, the old one leaves the game-over screen too.
  host->call("put", args({"dead"}));
  // The removal has to search the screen the sprite was added to; a search of the song screen
  // alone would leave a destroyed sprite here.
  EXPECT_EQ(over->indexOf(dead.get()), -1);
  EXPECT_FALSE(dead->get_exists());
  // A sprite added to the song screen before the death leaves it when
  // removed while the game-over screen is open.
  Ref<ModchartSprite> alive(sprite("alive"));
  ASSERT_GE(at(alive.get()), 0);
  // The opposite case: the game-over screen is open, but the sprite stands on the song screen and
  // has to be taken off there.
  host->call("drop", args({"alive"}));
  EXPECT_EQ(at(alive.get()), -1);
}

// ---- images, atlases and rectangles

TEST_F(TavrelLuaSpritesTest, ImageAndAtlasKeysOutsideTheContentFoldersAreRefused) {
  open("first-light");
  writeAtlas("secret");  // mods/secret.*, outside the images folder
  writePng("images/ok.png", 6, 4, 0xFF000000);
  auto host = script(R"(
    function make(tag, image) makeLuaSprite(tag, image, 0, 0) end
    function animated(tag, image, kind) makeAnimatedLuaSprite(tag, image, 0, 0, kind) end
    function load(tag, image) loadGraphic(tag, image) end
  )");
  // The atlas written above lies one folder above images, so the first key points at files that do
  // exist. A null result therefore means the key was refused, not that nothing was found. The
  // others try an absolute path, a climb after a harmless folder name, a drive prefix and
  // backslashes.
  const char* keys[] = {"../secret", "/etc/passwd", "images/../../secret", "C:/secret", "ok\\..\\..\\secret"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    // Emptied for each key, so the refusal found below cannot be left over from the key before.
    traces.clear();
    host->call("make", args({"s", key}));
    // The sprite is still made and keeps its tag; it merely has no graphic.
    ASSERT_NE(sprite("s"), nullptr);
    EXPECT_EQ(sprite("s")->get_graphic(), nullptr);
    EXPECT_TRUE(traces.mentions("refused")) << "a diagnostic names the refusal";
    // Both kinds are tried because each has a description file beside the picture, the XML for
    // sparrow and the text for packer.
    host->call("animated", args({"a", key, "sparrow"}));
    EXPECT_EQ(sprite("a")->get_frames(), nullptr);
    host->call("animated", args({"p", key, "packer"}));
    EXPECT_EQ(sprite("p")->get_frames(), nullptr);
    // A refused key leaves a sprite's graphic as it was.
    host->call("make", args({"kept", "ok"}));
    host->call("load", args({"kept", key}));
    // ok.png is 6 pixels wide, so a width of 6 shows that the refused load left the earlier
    // graphic in place.
    EXPECT_EQ(sprite("kept")->frameWidth, 6);
  }
}

// An animation-atlas folder (images/<key>/Animation.json, spritemap.json,
// spritemap.png) loads as the frames of its labels for the texture types,
// in any case; a refused one says so on the song's debug list.
TEST_F(TavrelLuaSpritesTest, TextureTypesLoadAnimationAtlasFoldersAndARefusalIsShownOnTheSong) {
  open("first-light");
  const std::string piece = R"({"ATLAS_SPRITE_instance":{"name":"a","Position":{"x":2,"y":1}}})";
  // Label idle starts at index 0 and lasts two frames, label hey starts at index 2 and lasts one.
  // That makes three frames, and each label numbers its own from 0: idle0, idle1 and hey0.
  const std::string animation = R"({"ANIMATION":{"SYMBOL_name":"main","TIMELINE":{"LAYERS":[{"Layer_name":"l","Frames":[)"
                                R"({"index":0,"duration":2,"name":"idle","elements":[)" + piece + R"(]},)"
                                R"({"index":2,"duration":1,"name":"hey","elements":[)" + piece + R"(]}]}]}},)"
                                R"("SYMBOL_DICTIONARY":{"Symbols":[]}})";
  const std::string spriteMap = R"({"ATLAS":{"SPRITES":[{"SPRITE":{"name":"a","x":0,"y":0,"w":6,"h":4,"rotated":false}}]}})";
  for (const char* key : {"timeline", "twomaps"}) {
    writeMod(std::string("images/") + key + "/Animation.json", animation);
    writeMod(std::string("images/") + key + "/spritemap.json", spriteMap);
    writePng(std::string("images/") + key + "/spritemap.png", 6, 4, 0xFF30A060);
  }
  // The second sprite map is the only difference between the two folders, so the refusal of
  // twomaps must come from it.
  writeMod("images/twomaps/spritemap1.json", spriteMap);
  auto host = script(R"(
    function animated(tag, image, kind) makeAnimatedLuaSprite(tag, image, 0, 0, kind) end
  )");
  for (const char* kind : {"texture", "TEX", "textureatlas", "tex_noaa", "Texture_NoAA", "textureatlas_noaa"}) {
    SCOPED_TRACE(kind);
    host->call("animated", args({"t", "timeline", kind}));
    ModchartSprite* t = sprite("t");
    ASSERT_TRUE(t && t->get_frames());
    ASSERT_EQ(t->get_frames()->get_numFrames(), 3);
    EXPECT_TRUE(t->get_frames()->getByName("idle1"));
    EXPECT_TRUE(t->get_frames()->getByName("hey0"));
    // Each frame runs from the symbol's origin to the piece's far corner.
    EXPECT_EQ(t->get_frames()->getByName("idle0")->get_frame()->width, 8);
    // The piece is 6 × 4 and sits at (2, 1), so the frame measures 2 + 6 = 8 by 1 + 4 = 5.
    EXPECT_EQ(t->get_frames()->getByName("idle0")->get_frame()->height, 5);
  }
  traces.clear();
  host->call("animated", args({"r", "twomaps", "tex"}));
  EXPECT_EQ(sprite("r")->get_frames(), nullptr);
  EXPECT_TRUE(traces.mentions("Only Spritemaps made with Adobe Animate 2018 are supported"));
  bool shown = false;
  // The list is searched in full, since other lines may stand before this one, and empty slots are
  // skipped.
  for (int32_t i = 0; i < screen->luaDebugGroup->slotCount(); ++i)
    if (DebugLuaText* line = screen->luaDebugGroup->member(i))
      shown = shown || line->get_text().find("Only Spritemaps") != std::string::npos;
  EXPECT_TRUE(shown) << "the refusal is on the song's debug list";
}

TEST_F(TavrelLuaSpritesTest, MakeGraphicFillsWithTheColourTextAndKeepsSizesWithinTheTextureLimit) {
  open("first-light");
  // The limit is asked from the engine, so the cases below follow it if it changes.
  const int32_t limit = FlxAtlasFrames::maxFrameSide();
  auto host = script(R"(
    function onCreate() makeLuaSprite('box', '', 0, 0) end
    function fill(w, h, colour) makeGraphic('box', w, h, colour) end
  )");
  struct Case {
    int32_t width, height;
    const char* colour;
    int32_t expectWidth, expectHeight;
    uint32_t expectPixel;
  };
  // A "0x" in front decides how alpha is read: without it the colour is made opaque, with it the
  // digits count as written. So "FF0000" gives 0xFFFF0000 while "0x00FF00" gives 0x0000FF00, a
  // green that cannot be seen. A side that is too long is cut to the limit and the other side is
  // kept.
  const Case cases[] = {
      {100, 50, "FF0000", 100, 50, 0xFFFF0000},          // six digits: opaque
      {3, 3, "0x8000FF00", 3, 3, 0x8000FF00},            // "0x": alpha as written
      {3, 3, "0x00FF00", 3, 3, 0x0000FF00},              // "0x" and six digits: transparent
      {3, 3, "00ff00zz", 3, 3, 0xFF00FF00},              // digits up to the first other character
      {3, 3, "0x", 3, 3, 0x00000000},                    // no digit: transparent black
      {limit + 500, 2, "ffffff", limit, 2, 0xFFFFFFFF},  // past the limit: cut to it
      {2, 2147483647, "ffffff", 2, limit, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " " + c.colour);
    host->call("fill", args({c.width, c.height, c.colour}));
    ModchartSprite* box = sprite("box");
    ASSERT_TRUE(box && box->get_graphic() && box->get_graphic()->get_bitmap());
    EXPECT_EQ(box->frameWidth, c.expectWidth);
    EXPECT_EQ(box->frameHeight, c.expectHeight);
    // The smallest side in the table is 2, so the pixel at (1, 1) exists in each case.
    EXPECT_EQ(box->get_graphic()->get_bitmap()->getPixel32(1, 1), c.expectPixel);
  }
  // What cannot be made at all leaves the last rectangle as it was.
  host->call("fill", args({12, 7, "0000ff"}));
  // The sides are doubles because a script can pass numbers beyond 32 bits, such as 1e12. Limit by
  // limit is refused although each side alone is allowed, so the area is bounded as well as the
  // sides.
  for (auto [w, h] : {std::pair<double, double>{-5, 10}, {10, -1}, {static_cast<double>(limit), static_cast<double>(limit)}, {1e12, 1e12}}) {
    SCOPED_TRACE(Dynamic(w).toString() + " x " + Dynamic(h).toString());
    traces.clear();
    host->call("fill", args({w, h, "ff0000"}));
    // 12 × 7 was set just before the loop, so reading it back shows that the refused call changed
    // nothing.
    EXPECT_EQ(sprite("box")->frameWidth, 12);
    EXPECT_EQ(sprite("box")->frameHeight, 7);
    EXPECT_TRUE(traces.mentions("makeGraphic: box: refused the"));
  }
}

// ---- animations

TEST_F(TavrelLuaSpritesTest, AnimationsByPrefixAndIndicesStartWithTheFirstAndPlayFromTheirStartFrame) {
  open("first-light");
  writeAtlas("images/dancer");
  // The first sprite names no kind and is read from the Sparrow XML by default. The second gives
  // the packer kind with spaces around it and in capitals.
  auto host = script(R"(
    function onCreate()
      makeAnimatedLuaSprite('d', 'dancer', 0, 0)
      makeAnimatedLuaSprite('p', 'dancer', 0, 0, ' PACKER ')
      makeLuaSprite('plain', '', 0, 0)
    end
    function byPrefix() addAnimationByPrefix('d', 'idle', 'idle', 12, false) end
    function byIndices(name, list) addAnimationByIndices('d', name, 'idle', list) end
    function play(name, forced, start) objectPlayAnimation('d', name, forced, start) end
    function playOn(name, anim, start) objectPlayAnimation(name, anim, true, start) end
  )");
  ModchartSprite* d = sprite("d");
  ASSERT_TRUE(d && d->get_frames());
  EXPECT_EQ(d->numFrames, 4);
  ASSERT_TRUE(sprite("p") && sprite("p")->get_frames());
  EXPECT_EQ(sprite("p")->numFrames, 4) << "packer text, type trimmed and in any case";

  host->call("byPrefix");
  ASSERT_NE(d->animation->get_curAnim(), nullptr) << "the first animation added plays at once";
  EXPECT_EQ(d->animation->get_curAnim()->name, std::optional<std::string>("idle"));
  EXPECT_EQ(d->animation->get_curAnim()->get_frameRate(), 12);
  EXPECT_FALSE(d->animation->get_curAnim()->looped);

  struct Case {
    const char* list;
    std::vector<int32_t> frames;
  };
  // Numbers are read leniently: "2abc" stops at the first character that is no digit, "0x1" is
  // hexadecimal, and a sign is accepted. An empty part has to keep its place as frame 0, or the
  // frames after it would move up by one.
  const Case cases[] = {
      {"3,1,2", {3, 1, 2}},
      {" 2, ,0x1 ", {2, 0, 1}},  // trimmed; an empty part reads as frame 0
      {"1,,3", {1, 0, 3}},
      {"2abc,+1,-0", {2, 1, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // A new name for each case, so no list overwrites an earlier one; pick0, the frames 3, 1 and
    // 2, is played further down.
    const std::string name = "pick" + std::to_string(n++);
    host->call("byIndices", args({name, c.list}));
    Ref<FlxAnimation> pick = d->animation->getByName(name);
    ASSERT_TRUE(pick);
    ASSERT_TRUE(pick->frames);
    EXPECT_EQ(*pick->frames, c.frames);
    EXPECT_FALSE(pick->looped);
  }
  EXPECT_EQ(d->animation->get_curAnim()->name, std::optional<std::string>("idle")) << "later animations wait to be played";

  // The start counts positions within the animation, not frames of the atlas: pick0 has three
  // positions, and 2 is the last.
  host->call("play", args({"pick0", true, 2}));
  EXPECT_EQ(d->animation->get_curAnim()->name, std::optional<std::string>("pick0"));
  EXPECT_EQ(d->animation->get_curAnim()->get_curFrame(), 2) << "a script sprite starts at the given frame";
  // An unknown name must leave the current animation alone instead of clearing it.
  host->call("play", args({"nothing", true, 0}));
  EXPECT_EQ(d->animation->get_curAnim()->name, std::optional<std::string>("pick0"));

  // The song screen's own sprites start at their first frame.
  Boyfriend* bf = screen->boyfriend.get();
  ASSERT_NE(bf, nullptr);
  // A start of 3 is passed, yet 0 is expected below: the start frame is honoured for script
  // sprites and ignored for the song screen's own.
  host->call("playOn", args({"boyfriend", "singLEFT", 3}));
  ASSERT_NE(bf->animation->get_curAnim(), nullptr);
  EXPECT_EQ(bf->animation->get_curAnim()->name, std::optional<std::string>("singLEFT"));
  EXPECT_EQ(bf->animation->get_curAnim()->get_curFrame(), 0);
}

// ---- how a sprite is shown

TEST_F(TavrelLuaSpritesTest, CamerasBlendModesSizesAndCentringByName) {
  open("first-light");
  auto host = script(R"(
    function onCreate() makeLuaSprite('s', '', 0, 0) makeGraphic('s', 200, 100, 'ffffff') end
    function camera(name, cam) return setObjectCamera(name, cam) end
    function blend(name, mode) return setBlendMode(name, mode) end
    function centre(axes) screenCenter('s', axes) end
    function scale(x, y) scaleObject('s', x, y) end
    function size(w, h) setGraphicSize('s', w, h) end
    function scroll(name, x, y) setScrollFactor(name, x, y) end
  )");
  ModchartSprite* s = sprite("s");
  ASSERT_NE(s, nullptr);
  struct CameraCase {
    const char* text;
    FlxCamera* camera;
  };
  // Names match in any case and with or without "cam" in front, but they are not trimmed: " hud"
  // with its space matches no camera and falls back to camGame, as the empty name does.
  const CameraCase cameras[] = {{"HUD", screen->camHUD.get()},     {"camHud", screen->camHUD.get()},
                                {" hud", screen->camGame.get()},   {"other", screen->camOther.get()},
                                {"CAMOTHER", screen->camOther.get()}, {"", screen->camGame.get()}};
  for (const CameraCase& c : cameras) {
    SCOPED_TRACE(c.text);
    // True means that the object was found. It is also returned for a camera name that falls back
    // to camGame.
    EXPECT_EQ(host->call("camera", args({"s", c.text})), Dynamic(true));
    ASSERT_TRUE(s->get_cameras());
    ASSERT_EQ(s->get_cameras()->size(), 1u);
    EXPECT_EQ((*s->get_cameras())[0].get(), c.camera);
  }
  // Only a missing object gives false.
  EXPECT_EQ(host->call("camera", args({"nobody", "hud"})), Dynamic(false));

  struct BlendCase {
    const char* text;
    platform::BlendMode mode;
  };
  // Blend names are trimmed, unlike camera names, and an unknown or empty one gives NORMAL. That
  // case still returns true, as the sprite itself exists.
  const BlendCase blends[] = {{" ADD ", platform::BlendMode::ADD},
                              {"Multiply", platform::BlendMode::MULTIPLY},
                              {"screen", platform::BlendMode::SCREEN},
                              {"", platform::BlendMode::NORMAL},
                              {"sparkle", platform::BlendMode::NORMAL}};
  for (const BlendCase& c : blends) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(host->call("blend", args({"s", c.text})), Dynamic(true));
    EXPECT_EQ(s->get_blend(), std::optional(c.mode));
  }
  EXPECT_EQ(host->call("blend", args({"nobody", "add"})), Dynamic(false));

  // The game area is 1280 × 720: a 200 × 100 sprite centres at (540, 310).
  s->set_x(7);
  s->set_y(9);
  // Centring gives (1280 - 200) / 2 = 540 and (720 - 100) / 2 = 310. The sprite starts at 7 and 9,
  // so an axis that was not asked for can be seen to stay where it was.
  host->call("centre", args({"X"}));
  EXPECT_EQ(s->get_x(), 540);
  EXPECT_EQ(s->get_y(), 9);
  s->set_x(7);
  s->set_y(9);
  // The axis is trimmed and taken in either case.
  host->call("centre", args({" y"}));
  EXPECT_EQ(s->get_x(), 7);
  EXPECT_EQ(s->get_y(), 310);
  s->set_x(7);
  s->set_y(9);
  // Without an axis both are centred.
  host->call("centre", args({}));
  EXPECT_EQ(s->get_x(), 540);
  EXPECT_EQ(s->get_y(), 310);

  // 200 * 2 = 400 wide and 100 * 0.5 = 50 high.
  host->call("scale", args({2, 0.5}));
  EXPECT_EQ(s->get_width(), 400) << "the hitbox follows the scale";
  EXPECT_EQ(s->get_height(), 50);
  // The size is worked out from the 200 × 100 graphic and not from the scaled 400 × 50: a width of
  // 100 is a scale of 0.5, which gives a height of 50. Starting from the scaled size, the height
  // would be 12.5.
  host->call("size", args({100, 0}));
  EXPECT_EQ(s->get_width(), 100);
  EXPECT_EQ(s->get_height(), 50) << "a side of 0 keeps the aspect ratio";

  host->call("scroll", args({"s", 0.25, 0.5}));
  EXPECT_EQ(s->scrollFactor->get_x(), 0.25);
  EXPECT_EQ(s->scrollFactor->get_y(), 0.5);
  host->call("scroll", args({"dadGroup", 0.75, 0.75}));
  EXPECT_EQ(screen->dadGroup->scrollFactor->get_x(), 0.75) << "any object of the song screen by name";
}

TEST_F(TavrelLuaSpritesTest, MissingObjectsAndOlderNamesWarnOnlyInTheScriptsDebugMode) {
  open("first-light");
  // Removes lines that opening the song may have put there, so the count starts from nothing.
  screen->luaDebugGroup->clear();
  auto host = script(R"(
    function onCreate() makeLuaSprite('s', '', 0, 0) end
    function calls()
      scaleObject('ghost', 2, 2) updateHitbox('ghost') setGraphicSize('ghost', 3)
      screenCenter('ghost')
      luaSpriteMakeGraphic('s', 4, 6, '00ff00')
      scaleLuaSprite('s', 2, 3)
      setPropertyLuaSprite('s', 'alpha', 0.5)
      return getPropertyLuaSprite('s', 'alpha'), getPropertyLuaSprite('ghost', 'alpha'),
             setLuaSpriteCamera('ghost', 'hud')
    end
    function debug(on, deprecations) luaDebugMode = on luaDeprecatedWarnings = deprecations end
  )");
  auto shown = [&] {
    int32_t n = 0;
    // Slots are counted only when filled, since a cleared list may keep empty ones.
    for (int32_t i = 0; i < screen->luaDebugGroup->slotCount(); ++i) n += screen->luaDebugGroup->slot(i) != nullptr;
    return n;
  };
  host->call("calls");
  EXPECT_EQ(shown(), 0) << "silent without debug mode";
  ModchartSprite* s = sprite("s");
  EXPECT_EQ(s->frameWidth, 4) << "the older names still act";
  // The graphic is 4 wide and scaled by 2, so the hitbox is 8 wide while frameWidth stays 4.
  EXPECT_EQ(s->get_width(), 8);
  EXPECT_EQ(s->get_alpha(), 0.5);

  host->call("debug", args({true, false}));
  // Emptied before each run of calls, so the counts belong to one run under one setting of the
  // flags.
  traces.clear();
  host->call("calls");
  // The script names ghost in six calls, and this check and the next two account for five messages
  // in three wordings.
  EXPECT_EQ(traces.count("Couldnt find object: ghost"), 3);
  EXPECT_EQ(traces.count("Object ghost doesn't exist!"), 1);
  EXPECT_EQ(traces.count("Lua sprite with tag: ghost doesn't exist!"), 1);
  EXPECT_EQ(traces.count("is deprecated!"), 0) << "deprecations need their own flag too";

  // The same calls again with both flags on; the deprecations now appear as well.
  host->call("debug", args({true, true}));
  traces.clear();
  host->call("calls");
  EXPECT_EQ(traces.count("luaSpriteMakeGraphic is deprecated! Use makeGraphic instead"), 1);
  EXPECT_EQ(traces.count("getPropertyLuaSprite is deprecated! Use getProperty instead"), 2) << "also for a tag not held";
  EXPECT_EQ(traces.count("setLuaSpriteCamera is deprecated! Use setObjectCamera instead"), 1);
}

// ---- texts

TEST_F(TavrelLuaSpritesTest, AScriptTextIsMadeWithItsLookAndShownOnceOnTop) {
  open("first-light");
  auto host = script(R"(
    function make(tag, words) makeLuaText(tag, words, 300, 40, 60) end
    function add(tag) addLuaText(tag) end
    function remove(tag, destroy) removeLuaText(tag, destroy) end
  )");
  const int32_t slots = screen->slotCount();
  // The dot is stripped from a text's tag just as it is from a sprite's.
  host->call("make", args({"score.line", "Hello"}));
  ModchartText* line = text("scoreline");
  ASSERT_NE(line, nullptr) << "stored without the dots of its tag";
  EXPECT_EQ(line->get_text(), "Hello");
  EXPECT_EQ(line->get_x(), 40);
  EXPECT_EQ(line->get_y(), 60);
  EXPECT_EQ(line->get_fieldWidth(), 300);
  // The script passed only the words, the width and the place. The values from here down to the
  // camera are the look a new script text gets by default.
  EXPECT_EQ(line->get_size(), 16);
  // The mask drops the alpha byte, so only red, green and blue are compared.
  EXPECT_EQ(line->get_color() & 0xFFFFFFu, 0xFFFFFFu) << "white";
  EXPECT_EQ(line->get_alignment(), "center");
  EXPECT_EQ(line->get_borderStyle(), FlxTextBorderStyle::OUTLINE);
  EXPECT_EQ(line->get_borderSize(), 2);
  EXPECT_EQ(line->get_borderColor(), 0xFF000000u);
  EXPECT_EQ(line->scrollFactor->get_x(), 0);
  EXPECT_EQ(line->scrollFactor->get_y(), 0);
  ASSERT_TRUE(line->get_cameras());
  ASSERT_EQ(line->get_cameras()->size(), 1u);
  EXPECT_EQ((*line->get_cameras())[0], screen->camHUD);
  EXPECT_EQ(at(line), -1);

  host->call("add", args({"scoreline"}));
  host->call("add", args({"scoreline"}));
  EXPECT_EQ(timesOnScreen(line), 1);
  // A text takes the last slot, while a sprite added without its front argument goes behind the
  // characters.
  EXPECT_EQ(at(line), screen->slotCount() - 1) << "on top";
  // Kept under its tag, so the same object can be added again below without losing its settings.
  host->call("remove", args({"scoreline", false}));
  EXPECT_EQ(at(line), -1);
  EXPECT_EQ(screen->slotCount(), slots);
  EXPECT_EQ(text("scoreline"), line);
  host->call("add", args({"scoreline"}));
  EXPECT_EQ(timesOnScreen(line), 1);

  // Making the tag again destroys this text and drops it from the map, so a Ref is needed to check
  // what became of it.
  Ref<ModchartText> old(line);
  host->call("make", args({"scoreline", "Again"}));
  EXPECT_EQ(at(old.get()), -1) << "the old text leaves the screen";
  EXPECT_FALSE(old->get_exists());
  ASSERT_NE(text("scoreline"), nullptr);
  EXPECT_EQ(text("scoreline")->get_text(), "Again");
  // The new text does not inherit the place of the old one; it shows only after its own
  // addLuaText.
  EXPECT_EQ(at(text("scoreline")), -1);
  EXPECT_EQ(screen->slotCount(), slots);
  host->call("remove", args({"scoreline", true}));
  EXPECT_EQ(text("scoreline"), nullptr);
}

TEST_F(TavrelLuaSpritesTest, TextCallbacksChangeAndReadScriptTextsAndTheSongScreensTexts) {
  open("first-light");
  ASSERT_TRUE(screen->hintText);
  // A text and a sprite share the tag label, so the text callbacks have to find the text and leave
  // the sprite alone. change sets a width of 0 after the size, which makes the field fit its
  // words.
  auto host = script(R"(
    function onCreate()
      makeLuaText('label', 'one', 200, 0, 0)
      makeLuaSprite('label', '', 0, 0)
    end
    function change(name)
      setTextString(name, 'two') setTextSize(name, 30) setTextWidth(name, 0)
      setTextBorder(name, 3, '00ff00') setTextColor(name, '0x80ff0000') setTextItalic(name, true)
      setTextFont(name, 'pixel.otf')
    end
    function align(name, a) setTextAlignment(name, a) end
    function read(name) return getTextString(name), getTextSize(name), getTextFont(name), getTextWidth(name) end
    function readString(name) return getTextString(name) end
    function readSize(name) return getTextSize(name) end
    function readFont(name) return getTextFont(name) end
    function readWidth(name) return getTextWidth(name) end
    function border(name, colour) setTextBorder(name, 1, colour) end
  )");
  // The same checks run on a script text, found by its tag, and on a text of the song screen,
  // found by its field name. The cast gives both list entries one type, which the braced list
  // needs.
  for (FlxText* t : {static_cast<FlxText*>(text("label")), screen->hintText.get()}) {
    const std::string name = t == screen->hintText.get() ? "hintText" : "label";
    SCOPED_TRACE(name);
    host->call("change", args({name}));
    EXPECT_EQ(t->get_text(), "two");
    EXPECT_EQ(t->get_size(), 30);
    EXPECT_TRUE(t->get_autoSize()) << "a width of 0 fits the field to the text";
    EXPECT_EQ(t->get_borderSize(), 3);
    EXPECT_EQ(t->get_borderColor(), 0xFF00FF00u);
    // Only the colour part of "0x80ff0000" is compared; the mask leaves its alpha out.
    EXPECT_EQ(t->get_color() & 0xFFFFFFu, 0xFF0000u);
    EXPECT_TRUE(t->get_italic());
    EXPECT_EQ(host->call("readString", args({name})), Dynamic("two"));
    EXPECT_EQ(host->call("readSize", args({name})), Dynamic(30.0));
    EXPECT_EQ(host->call("readFont", args({name})), Dynamic(t->get_font()));
    EXPECT_EQ(host->call("readWidth", args({name})), Dynamic(t->get_fieldWidth()));

    struct AlignCase {
      const char* text;
      const char* alignment;
    };
    // Alignments are trimmed and taken in any case, and unknown or empty ones mean left. "center"
    // comes just before "justify", so the change to left can be seen.
    for (const AlignCase& c : {AlignCase{"RIGHT ", "right"}, AlignCase{" Center", "center"},
                               AlignCase{"justify", "left"}, AlignCase{"", "left"}}) {
      host->call("align", args({name, c.text}));
      EXPECT_EQ(t->get_alignment(), c.alignment) << c.text;
    }
    // Set to right first, so that the left found below must come from the call without an
    // alignment.
    host->call("align", args({name, "right"}));
    host->call("align", args({name}));
    EXPECT_EQ(t->get_alignment(), "left") << "no alignment text counts as left";

    // The same reading of colours as in makeGraphic: after "0x" nothing is added, and the missing
    // alpha digits count as 0.
    host->call("border", args({name, "0x00ff00"}));
    EXPECT_EQ(t->get_borderColor(), 0x0000FF00u) << "\"0x\" and six digits: alpha 0";
  }
  EXPECT_EQ(sprite("label")->get_graphic(), nullptr) << "the sprite of the same tag is left alone";

  // A name that finds no text: nothing changes, and the getters say so.
  host->call("change", args({"camHUD"}));
  // Each getter has its own answer for a name that finds no text: null for the string and the
  // font, -1 for the size and 0 for the width.
  EXPECT_TRUE(host->call("readString", args({"nothing"})).isNull());
  EXPECT_EQ(host->call("readSize", args({"nothing"})), Dynamic(-1.0));
  // camHUD does exist on the song screen but is no text, so the lookup has to check the type of
  // what it finds as well as the name.
  EXPECT_TRUE(host->call("readFont", args({"camHUD"})).isNull());
  EXPECT_EQ(host->call("readWidth", args({"nothing"})), Dynamic(0.0));
}

TEST_F(TavrelLuaSpritesTest, WhileThePlayerIsDeadTextsAreStillFoundOnTheSongScreen) {
  open("first-light");
  ASSERT_TRUE(screen->hintText);
  auto host = script(R"(
    function onCreate() makeLuaText('t', 'x', 0, 0, 0) end
    function change() setTextString('hintText', 'after') setTextString('t', 'dead') end
  )");
  screen->health = 0;
  ASSERT_TRUE(screen->doDeathCheck());
  frame();
  // Sprites added from this point go to the game-over screen, but names of texts must still lead
  // to the song screen.
  ASSERT_TRUE(screen->isDead);
  host->call("change");
  EXPECT_EQ(screen->hintText->get_text(), "after");
  EXPECT_EQ(text("t")->get_text(), "dead");
}

// ---- as the player sees it

TEST_F(TavrelLuaSpritesTest, ASongScreenWithScriptSpritesAndTextsAsThePlayerSeesIt) {
  writePng("images/panel.png", 160, 90, 0xFF3070D0);
  open("first-light");
  // The wash has a scroll factor of 0 and reaches from (-600, -300) to (2400, 1300), so it fills
  // the view wherever the camera stands. It is added with front false to lie behind the
  // characters, while the panel and the bar are drawn on the HUD camera.
  script(R"(
    function onCreate()
      makeLuaSprite('wash', '', -600, -300)
      makeGraphic('wash', 3000, 1600, '402060')
      setScrollFactor('wash', 0, 0)
      addLuaSprite('wash', false)
      makeLuaSprite('panel', 'panel', 40, 40)
      setObjectCamera('panel', 'hud')
      addLuaSprite('panel', true)
      makeLuaSprite('bar', '', 0, 600)
      makeGraphic('bar', 400, 24, 'ffcc00')
      setObjectCamera('bar', 'hud')
      screenCenter('bar', 'x')
      setBlendMode('bar', 'add')
      addLuaSprite('bar', true)
      makeLuaText('title', 'Made by a script', 500, 0, 200)
      setTextSize('title', 40)
      setTextColor('title', '66ffcc')
      setTextBorder('title', 3, '202020')
      screenCenter('title', 'x')
      addLuaText('title')
      makeLuaText('corner', 'left', 300, 40, 140)
      setTextAlignment('corner', 'left')
      addLuaText('corner')
    end
  )");
  run(6);  // the song's title card has slid away
  // The frame has to be drawn before the capture, which reads the finished picture.
  app->drawFrame();
  Ref<platform::BitmapData> shot = app->captureFrame();
  ASSERT_TRUE(shot);
  // The HUD panel of the mods folder's image at (40, 40), over the stage;
  // the wash covers the stage but not the player, who stands in front of it.
  EXPECT_EQ(shot->getPixel32(120, 85), 0xFF3070D0u);
  EXPECT_EQ(shot->getPixel32(250, 400), 0xFF402060u);
  // This point lies on the player, whose own colours are not fixed here, so the check asks only
  // that the wash does not cover him.
  EXPECT_NE(shot->getPixel32(1075, 480), 0xFF402060u);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "lua_script_sprites", 8, 400));
}

}  // namespace luaSpritesTest
