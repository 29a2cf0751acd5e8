/*
 * Checks the game's general helpers: difficulty names and chart suffixes, text lists, numeric
 * ranges, list selection, a sprite's dominant colour and the opening of web addresses. Each test
 * starts with the game classes set up and a game folder for its files. Addresses go to a
 * replaceable opener, which is cleared after each test, and diagnostics are caught with a
 * TraceCapture made before the call that writes them.
 */
#include "source/core/CoolUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "platform/BitmapData.h"
#include "platform/Lib.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

class CoolUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { initGameClasses(); }
  // The opener set by a test captures that test's locals by reference, so it must not stay
  // installed after the test ends.
  void TearDown() override { platform::Lib::setUrlOpener(nullptr); }
  GameFolder folder;
};

TEST_F(CoolUtilTest, DifficultiesNameTheirChartFiles) {
  // The default is matched as written: "Normal" gets no suffix, but "normal" gets "-normal". Other
  // names are lower-cased, with spaces turned into dashes.
  CoolUtil::difficulties = {"Easy", "Normal", "Hard", "Very Hard", "normal"};
  const std::pair<int32_t, const char*> cases[] = {{0, "-easy"}, {1, ""}, {2, "-hard"}, {3, "-very-hard"}, {4, "-normal"}};
  for (const auto& [index, suffix] : cases) EXPECT_EQ(CoolUtil::getDifficultyFilePath(index), suffix) << index;
  EXPECT_EQ(CoolUtil::difficultyString(), "NORMAL") << "the song screen's chosen difficulty starts at 1";
  TraceCapture traces;
  EXPECT_EQ(CoolUtil::getDifficultyFilePath(9), "");
  EXPECT_TRUE(traces.mentions("index 9"));
  CoolUtil::difficulties.clear();
  EXPECT_EQ(CoolUtil::difficultyString(), "");
  EXPECT_EQ(CoolUtil::defaultDifficulties, std::vector<std::string>{"Normal"});
}

TEST_F(CoolUtilTest, TextFilesAreReadAsTrimmedLines) {
  // The blank lines at the end give no entries, and each remaining line loses its outer spaces and
  // carriage return.
  folder.write("assets/data/list.txt", "  first song \r\n second\r\n\r\n");
  EXPECT_EQ(CoolUtil::coolTextFile("assets/data/list.txt"), (std::vector<std::string>{"first song", "second"}));
  // An empty file gives one empty line, whereas a missing one gives no lines.
  folder.write("mods/data/empty.txt", "");
  EXPECT_EQ(CoolUtil::coolTextFile("mods/data/empty.txt"), std::vector<std::string>{""});
  EXPECT_TRUE(CoolUtil::coolTextFile("assets/data/none.txt").empty());
  EXPECT_TRUE(CoolUtil::coolTextFile("assets/../outside.txt").empty());
  EXPECT_EQ(CoolUtil::listFromString("a\nb \n c"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CoolUtilTest, RangesAndBounds) {
  EXPECT_EQ(CoolUtil::numberArray(3), (std::vector<int32_t>{0, 1, 2}));
  // The second argument is the start, so a start beyond the end gives an empty list.
  EXPECT_TRUE(CoolUtil::numberArray(3, 5).empty());
  EXPECT_EQ(CoolUtil::boundTo(5, 0, 1), 1);
  EXPECT_EQ(CoolUtil::boundTo(-2, 0, 1), 0);
  // With crossed limits the lower one wins.
  EXPECT_EQ(CoolUtil::boundTo(0.5, 2, 1), 2);
  EXPECT_TRUE(std::isnan(CoolUtil::boundTo(std::nan(""), 0, 1)));
}

TEST_F(CoolUtilTest, PositionsInAListAndSelectionsThatWrapAround) {
  const std::vector<std::string> names = {"Easy", "Normal", "Hard", "Normal"};
  EXPECT_EQ(CoolUtil::indexOf(names, "Easy"), 0);
  EXPECT_EQ(CoolUtil::indexOf(names, "Normal"), 1) << "the first of two";
  EXPECT_EQ(CoolUtil::indexOf(names, "normal"), -1) << "names match as written";
  EXPECT_EQ(CoolUtil::indexOf({}, "Easy"), -1);
  // Three rows: up from the first is the last, down from the last the first.
  // A selection stepped by a script's huge step lands on an end, never past it.
  struct Case {
    // 64 bits wide, so that a sum past the int32_t range arrives without overflowing.
    int64_t index;
    int32_t count, selected;
  } cases[] = {{-1, 3, 2}, {3, 3, 0}, {1, 3, 1}, {0, 3, 0}, {2, 3, 2}, {-1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {-1, 0, 0},
               {int64_t(INT32_MAX) + 2, 3, 0}, {int64_t(INT32_MIN) - 1, 3, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(CoolUtil::wrapSelection(c.index, c.count), c.selected) << c.index << " of " << c.count;
}

TEST_F(CoolUtilTest, DominantColourIgnoresClearPixelsAndBlack) {
  Ref<FlxSprite> sprite = make<FlxSprite>();
  sprite->makeGraphic(4, 4, 0xFF000000, true);
  Ref<platform::BitmapData> pixels = sprite->get_pixels();
  EXPECT_EQ(CoolUtil::dominantColor(*sprite), 0xFF000000u) << "only black";
  // Black still covers 12 of the 16 pixels after these four writes, yet green wins with two
  // against one red; the clear pixel is not counted.
  pixels->setPixel32(0, 0, 0xFFFF0000);
  pixels->setPixel32(1, 0, 0xFF00FF00);
  pixels->setPixel32(2, 0, 0xFF00FF00);
  pixels->setPixel32(3, 0, 0);
  EXPECT_EQ(CoolUtil::dominantColor(*sprite), 0xFF00FF00u);
  pixels->fillRect(pixels->rect(), 0);
  EXPECT_EQ(CoolUtil::dominantColor(*sprite), 0xFF000000u) << "nothing counted";
}

TEST_F(CoolUtilTest, OnlyWebAddressesAreOpened) {
  std::vector<std::string> opened;
  // Records the address and reports success, so no browser is started.
  platform::Lib::setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    const char* site;
    const char* opens;  // null: refused
  };
  const Case cases[] = {
      {"example.com/page", "http://example.com/page"},
      {"https://example.com", "https://example.com"},
      {"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},  // no second prefix
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"example.com; rm -rf ~", nullptr},
  };
  for (const Case& c : cases) {
    opened.clear();
    // A new capture for each case, so an earlier refusal's message cannot satisfy a later check.
    TraceCapture traces;
    CoolUtil::browserLoad(c.site);
    if (c.opens) {
      EXPECT_EQ(opened, std::vector<std::string>{c.opens}) << c.site;
    } else {
      EXPECT_TRUE(opened.empty()) << c.site;
      EXPECT_FALSE(traces.empty()) << c.site;
    }
  }
  opened.clear();
  CoolUtil::browserLoad("");
  EXPECT_TRUE(opened.empty());
}

}  // namespace
