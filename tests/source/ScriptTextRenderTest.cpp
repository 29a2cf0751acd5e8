// What a script's text renders on the song screen: its picture is made when
// it is drawn or measured, outside any script call, and is content's all the
// same, so five hundred large texts cannot take the room the game's own
// pictures need (nor can a mod's pictures); a picture the budget refused is
// not tried again every frame; one the frame has no room to draw is not
// rendered; the letters a text lays out are content's as well; and a size
// written by name is checked before any arithmetic on it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/FrameFill.h"
#include "engine/graphics/FlxGraphic.h"
#include "platform/BitmapData.h"
#include "platform/MemoryBudget.h"
#include "platform/PngCodec.h"
#include "platform/TextField.h"
#include "source/core/Paths.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongEventsEnv.h"

namespace {

using platform::MemoryBudget;
using platform::MemoryUse;

constexpr size_t kMiB = size_t(1) << 20;

class ScriptTextRenderTest : public SongEventsEnv {
 protected:
  void TearDown() override {
    MemoryBudget::setLimit(0);
    SongEventsEnv::TearDown();
  }
  Ref<TavrelLua> script(const std::string& name) {
    for (const Ref<TavrelLua>& host : screen->luaArray)
      if (host->get_scriptName() == "mods/scripts/" + name + ".lua") return host;
    return nullptr;
  }
  ModchartText* text(const std::string& tag) {
    auto it = screen->modchartTexts.find(tag);
    return it != screen->modchartTexts.end() ? it->second.get() : nullptr;
  }
  TraceCapture traces;
};

// Texts of a few letters at size 300, shrunk on screen so that what they
// fill is nothing: each picture is some MiB, five hundred of them far more
// than the room above what the song holds.
const char* const kBigTexts = R"(
  function makeTexts(count)
    for i = 1, count do
      makeLuaText('t' .. i, 'WWWWWW', 0, 10, 10)
      setTextSize('t' .. i, 300)
      setProperty('t' .. i .. '.scale.x', 0.01)
      setProperty('t' .. i .. '.scale.y', 0.01)
      addLuaText('t' .. i)
    end
  end
)";

TEST_F(ScriptTextRenderTest, FiveHundredLargeTextsStayInContentsShareAndTheGamesNextPictureLoads) {
  writeMod("scripts/texts.lua", kBigTexts);
  open("first-light");
  frame();
  // Content may hold what the song holds and 64 MiB more; the game's own
  // pictures keep room beside that.
  MemoryBudget::setLimit(2 * (MemoryBudget::used() + 64 * kMiB));
  const Ref<TavrelLua> texts = script("texts");
  ASSERT_TRUE(texts);
  const std::vector<Dynamic> count{Dynamic(500)};
  texts->call("makeTexts", count);
  ASSERT_EQ(screen->modchartTexts.size(), 500u);
  // Content's renders of a frame are bounded together: the texts render
  // over some frames, until a frame renders none.
  int frames = 0;
  do frame();
  while (FlxText::renderedThisFrame() > 0 && ++frames < 100);
  EXPECT_LT(frames, 100) << "the texts were still rendering";

  EXPECT_LE(MemoryBudget::used(MemoryUse::ContentPixels), MemoryBudget::limit(MemoryUse::ContentPixels));
  EXPECT_GT(MemoryBudget::used(MemoryUse::ContentPixels), MemoryBudget::limit(MemoryUse::ContentPixels) / 2)
      << "the texts' pictures are content's, though made at draw time";
  ModchartText* first = text("t1");
  ASSERT_TRUE(first && first->get_graphic() && first->get_graphic()->get_bitmap());
  EXPECT_GT(first->frameHeight, 300);
  EXPECT_EQ(first->get_graphic()->get_bitmap()->memoryUse(), MemoryUse::ContentPixels);
  // The game's own next picture (16 MiB) still loads.
  EXPECT_TRUE(platform::BitmapData::create(2048, 2048));

  // A refused picture is not tried again while nothing about it changes:
  // no new refusals frame after frame.
  const int refusals = traces.count("refused");
  EXPECT_GT(refusals, 0);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(traces.count("refused"), refusals) << "a refused render is tried again every frame";

}

// A script's text rebuilt outside any script call, by whatever asks for its
// picture, makes it from content's share.
TEST_F(ScriptTextRenderTest, WhateverAsksForAScriptTextsPictureItIsContents) {
  writeMod("scripts/one.lua", R"(
    function onCreatePost() makeLuaText('m', 'a', 0, 10, 10) end
  )");
  open("first-light");
  ModchartText* made = text("m");
  ASSERT_TRUE(made);
  struct Case {
    const char* name;
    void (*ask)(ModchartText&);
  };
  const Case cases[] = {
      {"measure", [](ModchartText& t) { t.get_width(); }},
      {"widthChange", [](ModchartText& t) {
         t.set_fieldWidth(t.get_fieldWidth() + 50);
         t.get_height();
       }},
      {"hitbox", [](ModchartText& t) { t.updateHitbox(); }},
      {"draw", [](ModchartText& t) { t.draw(); }},
  };
  std::string words = "a";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A longer text: a picture of a new size.
    words += " longer";
    made->set_text(words);
    c.ask(*made);
    ASSERT_TRUE(made->get_graphic() && made->get_graphic()->get_bitmap());
    EXPECT_EQ(made->get_graphic()->get_bitmap()->memoryUse(), MemoryUse::ContentPixels);
  }
}

// Content's share of the frame is taken by screen-sized script sprites drawn
// first: a large text after them is not rendered at all (its picture stays
// as it was made, one line of the default size), not rendered and then cut.
TEST_F(ScriptTextRenderTest, ATextTheFrameHasNoRoomForIsNotRendered) {
  // More screen-sized walls than content's share holds.
  const int walls = static_cast<int>(FrameFill::contentScreens()) + 4;
  writeMod("scripts/full.lua", "local walls = " + std::to_string(walls) + R"(
    function onCreatePost()
      for i = 1, walls do
        makeLuaSprite('wall' .. i, nil, 0, 0)
        makeGraphic('wall' .. i, screenWidth, screenHeight, '000000')
        setProperty('wall' .. i .. '.alpha', 0.05)
        setObjectCamera('wall' .. i, 'hud')
        addLuaSprite('wall' .. i, true)
      end
      makeLuaText('late', 'WWWW', 0, 10, 10)
      setTextSize('late', 300)
      addLuaText('late')
    end
  )");
  open("first-light");
  for (int i = 0; i < 3; ++i) frame();
  ModchartText* late = text("late");
  ASSERT_TRUE(late);
  EXPECT_LT(late->frameHeight, 100) << "its picture was rendered though the frame had no room to draw it";
  EXPECT_EQ(traces.count("What content made"), 1);
  // With the sprites gone it has room, and is rendered and drawn.
  for (int i = 1; i <= walls; ++i) screen->modchartSprites["wall" + std::to_string(i)]->set_visible(false);
  frame();
  EXPECT_GT(late->frameHeight, 300);
}

// A mod's picture is content's as well, whoever loads it; the game's own
// pictures stay in the game's room.
TEST_F(ScriptTextRenderTest, AModsPictureIsContentsAndTheGamesOwnIsNot) {
  open("first-light");
  const std::filesystem::path png = modsRoot / "images/modwall.png";
  std::filesystem::create_directories(png.parent_path());
  ASSERT_TRUE(platform::PngCodec::encodeFile(*platform::BitmapData::create(64, 32, true, 0xFF00FF00u), png.string()));
  struct Case {
    const char* key;
    MemoryUse use;
  };
  const Case cases[] = {{"modwall", MemoryUse::ContentPixels}, {"logoBumpin", MemoryUse::Pixels}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Ref<FlxGraphic> graphic = Paths::image(c.key);
    ASSERT_TRUE(graphic && graphic->get_bitmap());
    ASSERT_TRUE(graphic->get_bitmap()->hasPixels());
    EXPECT_EQ(graphic->get_bitmap()->memoryUse(), c.use);
  }
}

// A script text's letters are content's too: laid out, they hold far more
// than their picture. Past content's share a long text is not laid out,
// with one line however often it is set again, while the game's own text of
// the same letters is; with room again it is laid out.
TEST_F(ScriptTextRenderTest, AScriptTextsLettersAreHeldInContentsShare) {
  writeMod("scripts/long.lua", R"(
    words = string.rep('W', 65536)
    function make(tag) makeLuaText(tag, words, 0, 0, 0) addLuaText(tag) end
    function again(tag) setTextString(tag, words) end
  )");
  open("first-light");
  frame();
  const Ref<TavrelLua> host = script("long");
  ASSERT_TRUE(host);
  auto call = [&](const char* function, const char* tag) {
    const std::vector<Dynamic> args{Dynamic(tag)};
    host->call(function, args);
  };
  const size_t letters = 65536;
  const size_t before = MemoryBudget::used(MemoryUse::ContentPixels);
  call("make", "fits");
  ModchartText* fits = text("fits");
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->textField->text16().size(), letters);
  EXPECT_GE(MemoryBudget::used(MemoryUse::ContentPixels) - before, letters * FlxText::kLaidOutUnitBytes);

  // Content's share all but full.
  const size_t filler = MemoryBudget::limit(MemoryUse::ContentPixels) -
                        MemoryBudget::used(MemoryUse::ContentPixels) - kMiB;
  ASSERT_TRUE(MemoryBudget::take(MemoryUse::ContentPixels, filler));
  call("make", "long");
  ModchartText* refused = text("long");
  ASSERT_TRUE(refused);
  EXPECT_LE(refused->textField->text16().size(), 1u) << "laid out past content's share";
  for (int i = 0; i < 3; ++i) call("again", "long");
  EXPECT_EQ(traces.count("the layout of a text of 65536 letters"), 1);
  EXPECT_LE(MemoryBudget::used(MemoryUse::ContentPixels), MemoryBudget::limit(MemoryUse::ContentPixels));
  Ref<FlxText> own = make<FlxText>(0, 0, 0, std::string(letters, 'W'));
  EXPECT_EQ(own->textField->text16().size(), letters) << "the game's own text is not content's";

  MemoryBudget::give(MemoryUse::ContentPixels, filler);
  call("again", "long");
  EXPECT_EQ(refused->textField->text16().size(), letters);

  // A text destroyed gives its letters back.
  const size_t held = MemoryBudget::used(MemoryUse::ContentPixels);
  fits->destroy();
  EXPECT_LE(MemoryBudget::used(MemoryUse::ContentPixels) + letters * FlxText::kLaidOutUnitBytes, held);
}

// A size written by name is any integer; the smallest has no magnitude of
// its own type. It is refused like any size past the bound, with its line.
TEST_F(ScriptTextRenderTest, ASizeOfTheSmallestIntegerWrittenByNameIsRefused) {
  writeMod("scripts/small.lua", R"(
    function onCreatePost()
      makeLuaText('t', 'hello', 0, 10, 10)
      addLuaText('t')
      setProperty('t.size', -2147483648)
      size = getProperty('t.size')
    end
    function get(name) return _G[name] end
  )");
  open("first-light");
  for (int i = 0; i < 3; ++i) frame();
  const Ref<TavrelLua> small = script("small");
  ASSERT_TRUE(small);
  const std::vector<Dynamic> name{Dynamic("size")};
  EXPECT_EQ(small->call("get", name).asNumber(), -2147483648.0);
  EXPECT_EQ(traces.count("A script text of size -2147483648"), 1);
}

}  // namespace
