#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>
#include <string>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/math/FlxRect.h"
#include "engine/text/FlxText.h"
#include "engine/graphics/FlxGraphic.h"
#include "source/core/Paths.h"
#include "source/hud/OldPlazmoHealthBar.h"
#include "source/hud/OldPlazmoPlayerList.h"
#include "source/hud/PlazmoHealthBar.h"
#include "source/hud/PlazmoPlayerList.h"
#include "tests/source/GameTestEnv.h"

namespace {

// The platform-look HUDs' parts that stand without a song: the two health
// bars and the modern player list, on small images of known sizes.
class PlazmoPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    folder.writePng("assets/shared/images/huds/modernplazmo/healthBarBG.png", 90, 20, 0xFF202020u);
    folder.writePng("assets/shared/images/huds/modernplazmo/healthBar.png", 90, 20, 0xFF30D050u);
    folder.writePng("assets/shared/images/huds/oldplazmo/hp_bg.png", 200, 24, 0xFF202020u);
    folder.writePng("assets/shared/images/huds/oldplazmo/hp_bar.png", 180, 16, 0xFF30D050u);
    folder.writePng("assets/shared/images/huds/oldplazmo/hp_text.png", 40, 12, 0xFFFFFFFFu);
    for (const char* badge : {"hammer", "premium", "friend"})
      folder.writePng(std::string("assets/images/huds/modernplazmo/") + badge + ".png", 20, 20, 0xFFFFFFFFu);
    folder.writePng("assets/shared/images/huds/oldplazmo/playerlist_middle.png", 180, 1, 0xFF404040u);
    folder.writePng("assets/shared/images/huds/oldplazmo/playerlist_top.png", 160, 8, 0xFF404040u);
    folder.writePng("assets/shared/images/huds/oldplazmo/playerlist_bottom.png", 160, 8, 0xFF404040u);
    folder.registerLibraries();
  }
  GameFolder folder;
};

TEST_F(PlazmoPartsTest, ModernHealthBarShowsTheLeftShareOfItsImage) {
  auto bar = make<PlazmoHealthBar>(1180, 10);
  EXPECT_DOUBLE_EQ(bar->bg->get_x(), 1180);
  EXPECT_DOUBLE_EQ(bar->bar->get_y(), 10);
  struct Case {
    double percent, width;
  } cases[] = {{1, 90}, {0.5, 45}, {1.3, 90}, {-0.2, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    bar->percent = c.percent;
    bar->update(0.016);
    ASSERT_TRUE(bar->bar->get_clipRect());
    EXPECT_DOUBLE_EQ(bar->bar->get_clipRect()->x, 0);
    EXPECT_DOUBLE_EQ(bar->bar->get_clipRect()->width, c.width);
    EXPECT_DOUBLE_EQ(bar->bar->get_clipRect()->height, 20);
  }
  EXPECT_DOUBLE_EQ(bar->percent, 0);  // written values are kept; only the reading clamps
}

TEST_F(PlazmoPartsTest, OldHealthBarEmptiesFromTheLeftAndKeepsItsParts) {
  auto bar = make<OldPlazmoHealthBar>();
  EXPECT_DOUBLE_EQ(bar->bg->get_x(), 0);
  EXPECT_DOUBLE_EQ(bar->bar->get_x(), 3);
  EXPECT_DOUBLE_EQ(bar->bar->get_y(), 2);
  EXPECT_DOUBLE_EQ(bar->healthText->get_x(), 116);
  EXPECT_DOUBLE_EQ(bar->healthText->get_y(), 5);
  EXPECT_EQ(bar->getWidth(), 200);
  bar->bg->scale->set(2, 2);
  EXPECT_EQ(bar->getWidth(), 200);  // the image's own width, whatever its scale

  bar->setPosition(100, 640);
  Ref<FlxPoint> at = bar->getPosition();
  EXPECT_DOUBLE_EQ(at->get_x(), 100);
  EXPECT_DOUBLE_EQ(at->get_y(), 640);
  at->put();

  struct Case {
    double percent, clipX;
  } cases[] = {{1, 0}, {0.5, 90}, {0, 180}, {2, 0}, {-1, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    bar->percent = c.percent;
    bar->update(0.016);
    ASSERT_TRUE(bar->bar->get_clipRect());
    EXPECT_DOUBLE_EQ(bar->bar->get_clipRect()->x, c.clipX);
    EXPECT_DOUBLE_EQ(bar->bar->get_clipRect()->width, 180);
  }
  EXPECT_DOUBLE_EQ(bar->percent, -1);
}

// A script that gives a bar's fill another picture (of another size) gets
// the clip of the new picture at the same share; a clip a script swapped
// in is replaced by the bar's own on its next update.
TEST_F(PlazmoPartsTest, TheHealthClipFollowsAFillPictureOfAnotherSize) {
  folder.writePng("assets/shared/images/wide-bar.png", 300, 30, 0xFF30D050u);
  folder.registerLibraries();
  auto modern = make<PlazmoHealthBar>(0, 0);
  auto old = make<OldPlazmoHealthBar>();
  modern->percent = old->percent = 0.5;
  modern->update(0.016);
  old->update(0.016);
  Ref<FlxGraphic> wide = Paths::image("wide-bar", std::string("shared"));
  ASSERT_TRUE(wide);
  for (FlxSprite* fill : {modern->bar.get(), old->bar.get()}) fill->loadGraphic(wide);
  modern->update(0.016);
  old->update(0.016);
  ASSERT_TRUE(modern->bar->get_clipRect());
  EXPECT_DOUBLE_EQ(modern->bar->get_clipRect()->width, 150);
  EXPECT_DOUBLE_EQ(modern->bar->get_clipRect()->height, 30);
  ASSERT_TRUE(old->bar->get_clipRect());
  EXPECT_DOUBLE_EQ(old->bar->get_clipRect()->x, 150);
  EXPECT_DOUBLE_EQ(old->bar->get_clipRect()->width, 300);

  modern->bar->set_clipRect(make<FlxRect>(0, 0, 5, 5));
  modern->update(0.016);
  EXPECT_DOUBLE_EQ(modern->bar->get_clipRect()->width, 150);
}

// The old panel on a 180-pixel body image: rows sorted by slot under a
// header of 75 pixels (35 without scores), the body stretched to hold them,
// the right edge 15 pixels in from the screen's (or from the narrowed
// column's: 1280 - 180 - 15 = 1085).
TEST_F(PlazmoPartsTest, OldPanelSortsItsRowsBySlotUnderItsHeader) {
  const int32_t oldWidth = FlxG::width;
  FlxG::width = 1280;
  struct Case {
    bool hasScore, aspect;
    std::vector<std::pair<const char*, int32_t>> players;
    std::vector<const char*> rows;
    const char* title;
    double header, rightEdge;
  } cases[] = {
      {true, false, {{"cask", 2}, {"arden", 0}, {"bram", 1}}, {"arden", "bram", "cask"}, "arden", 75, 1265},
      {false, true, {{"xeno", 4}, {"yew", 1}}, {"yew", "xeno"}, "", 35, 1085},
      {true, false, {{"late", 4}, {"guest", -5}, {"host", 0}}, {"guest", "host", "late"}, "host", 75, 1265},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.front());
    Dynamic table = Dynamic::stringMap();
    for (const auto& [name, slot] : c.players) table.set(name, Dynamic(slot));
    auto list = make<OldPlazmoPlayerList>(c.hasScore, table);
    list->isAspectChanged = c.aspect;
    list->update(1.0 / 60);
    EXPECT_EQ(list->titleText->get_text(), c.title);
    const FlxSprite& body = *list->middleSection;
    EXPECT_DOUBLE_EQ(body.scale->get_y(), 20.0 * static_cast<double>(c.rows.size()) + c.header);
    EXPECT_DOUBLE_EQ(body.get_x() + body.get_width(), c.rightEdge);
    EXPECT_DOUBLE_EQ(body.get_y(), 30);
    EXPECT_DOUBLE_EQ(list->titleText->get_x() + list->titleText->get_width(), c.rightEdge - 5);
    ASSERT_EQ(list->playerItems.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& [name, row] = list->playerItems[i];
      EXPECT_EQ(name, c.rows[i]);
      ASSERT_EQ(row.size(), c.hasScore ? 3u : 2u);
      EXPECT_EQ(dynamic_cast<FlxText&>(*row[1]).get_text(), c.rows[i]);
      // Rows start five pixels above the header's end, one every 20 pixels,
      // every other one lightly shaded.
      EXPECT_DOUBLE_EQ(row[0]->get_y(), 30 + c.header - 5 + 20.0 * static_cast<double>(i));
      EXPECT_DOUBLE_EQ(row[0]->get_alpha(), i % 2 == 0 ? 0.1 : 0);
      EXPECT_DOUBLE_EQ(row[0]->get_width(), 180);
    }
  }
  FlxG::width = oldWidth;
}

TEST_F(PlazmoPartsTest, OldPanelJoinsAndLeavesChangeTheCallersTableAndRebuildOnlyWhenTheyChangeIt) {
  Dynamic table = Dynamic::stringMap();
  table.set("arden", Dynamic(0));
  table.set("bram", Dynamic(1));
  auto list = make<OldPlazmoPlayerList>(true, table);
  EXPECT_EQ(list->sortByInt("arden", "bram"), -1);
  EXPECT_EQ(list->sortByInt("bram", "arden"), 1);
  EXPECT_EQ(list->sortByInt("arden", "arden"), 0);

  FlxBasic* firstRow = list->playerItems[0].second[0].get();
  list->AddPlayer("bram", -5);  // listed already: its slot stays
  list->LeavePlayer("nobody");
  EXPECT_EQ(list->playerItems[0].second[0].get(), firstRow);
  EXPECT_EQ(table.get("bram").asInt(), 1);

  list->AddPlayer("cask");  // no slot given: 4, after the others
  EXPECT_TRUE(table.has("cask"));
  EXPECT_EQ(table.get("cask").asInt(), 4);
  ASSERT_EQ(list->getPlayerListCount(), 3);
  EXPECT_EQ(list->playerItems[2].first, "cask");
  list->LeavePlayer("arden");
  EXPECT_FALSE(table.has("arden"));
  ASSERT_EQ(list->getPlayerListCount(), 2);
  EXPECT_EQ(list->playerItems[0].first, "bram");
  // The title is the one of construction.
  EXPECT_EQ(list->titleText->get_text(), "arden");
  // Panel, header and two rows of three: rebuilt rows replaced the old ones.
  EXPECT_EQ(list->length, 6 + 2 * 3);
}

TEST_F(PlazmoPartsTest, AStageWithoutAPoolListsOnlyTheLocalPlayer) {
  auto list = make<PlazmoPlayerList>("someStage");
  EXPECT_EQ(list->curStage, "defaultStage");
  EXPECT_EQ(list->getCount(), 1);
  ASSERT_EQ(list->playerList.size(), 1u);
  EXPECT_EQ(list->playerList[0], PlazmoPlayerList::kLocalPlayer);
  EXPECT_EQ(list->mainPlayer, PlazmoPlayerList::kLocalPlayer);
  EXPECT_EQ(list->getName(list->getCount()), "null");
  // Background and name; the local player is in no pool, so no badge.
  EXPECT_EQ(list->length, 2);
}

TEST_F(PlazmoPartsTest, ThePlazmoStageDrawsThreeToEightDistinctPlayersFromItsPool) {
  std::set<size_t> counts;
  FlxG::random->set_initialSeed(20261218);
  for (int round = 0; round < 40; ++round) {
    auto list = make<PlazmoPlayerList>("plazmo");
    EXPECT_EQ(list->getCount(), 26);
    ASSERT_GE(list->names_cur.size(), 3u);
    ASSERT_LE(list->names_cur.size(), 8u);
    counts.insert(list->names_cur.size());
    std::set<std::string> distinct(list->names_cur.begin(), list->names_cur.end());
    EXPECT_EQ(distinct.size(), list->names_cur.size());
    EXPECT_EQ(list->playerList.size(), list->names_cur.size() + 2);
    EXPECT_EQ(list->playerList[0], PlazmoPlayerList::kHostPlayer);
    EXPECT_EQ(list->playerList[1], PlazmoPlayerList::kLocalPlayer);
  }
  EXPECT_GT(counts.size(), 1u);  // the count itself is drawn
}

TEST_F(PlazmoPartsTest, TheVoidListsItsBadgedPlayersFirstAndTheFirstIsLocal) {
  auto list = make<PlazmoPlayerList>("void");
  ASSERT_EQ(list->playerList.size(), 4u);
  EXPECT_EQ(list->mainPlayer, list->playerList[0]);
  // Three premium players with a badge row each, then the one without.
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(list->playerItems[i].second[2]) << i;
  EXPECT_FALSE(list->playerItems[3].second[2]);
}

TEST_F(PlazmoPartsTest, JoinsLeavesAndLocalChangesRebuildOnlyWhenTheyChangeSomething) {
  auto list = make<PlazmoPlayerList>("defaultStage");
  FlxBasic* firstRow = list->slot(0);
  list->AddPlayer(PlazmoPlayerList::kLocalPlayer);
  list->LeavePlayer("nobody");
  list->SetMainPlayer("nobody");
  EXPECT_EQ(list->slot(0), firstRow);  // not rebuilt

  list->AddPlayer("sundial_kit");  // pooled here with the friend badge
  ASSERT_EQ(list->playerItems.size(), 2u);
  EXPECT_TRUE(list->playerItems[1].second[2]);
  list->AddPlayer("newcomer");  // in no pool: no badge
  EXPECT_FALSE(list->playerItems[2].second[2]);

  list->SetMainPlayer("newcomer");
  EXPECT_EQ(list->mainPlayer, "newcomer");
  auto* name = dynamic_cast<FlxText*>(list->playerItems[2].second[1].get());
  ASSERT_NE(name, nullptr);
  EXPECT_NE(name->get_font().find("Bold"), std::string::npos);
}

TEST_F(PlazmoPartsTest, RowsComingAndGoingAllSongKeepTheListAtTheRowsShown) {
  auto list = make<PlazmoPlayerList>("defaultStage");
  for (int i = 0; i < 200; ++i) {
    list->AddPlayer("guest");
    list->LeavePlayer("guest");
  }
  EXPECT_EQ(list->length, 2);
  EXPECT_EQ(list->objectXOffsets.size(), 2u);
}

TEST_F(PlazmoPartsTest, HiddenRowsGlideOneHundredFiftyPixelsRight) {
  auto list = make<PlazmoPlayerList>("defaultStage");
  FlxSprite* row = list->playerItems[0].second[0].get();
  list->isShowing = false;
  list->update(0.1);  // half way: 5 per second
  EXPECT_DOUBLE_EQ(row->offset->get_x(), -75);
  list->update(0.2);  // a long frame lands on the target at once
  EXPECT_DOUBLE_EQ(row->offset->get_x(), -150);
  list->isShowing = true;
  list->update(0.5);
  EXPECT_DOUBLE_EQ(row->offset->get_x(), 0);
}

}  // namespace
