// The tile transition: the grid and its stagger, the tile graphic and
// animations, each tile's status machine, when the effect reports its end,
// and the picture of a covering run.

#include "engine/addons/transition/TransitionTiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TransitionTestEnv.h"
#include "engine/addons/transition/Transition.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "tests/fixtures/TraceCapture.h"

using namespace transitiontest;

namespace {

class TransitionTilesTest : public TransitionTestEnv {
 protected:
  void SetUp() override {
    TransitionTestEnv::SetUp();
    startGame();
  }
  static Ref<TransitionData> tiles(double dx, double dy, Ref<FlxRect> region = nullptr, double duration = 1) {
    return make<TransitionData>(std::string("tiles"), 0xFF00FF00u, duration, make<FlxPoint>(dx, dy), nullptr,
                                std::move(region));
  }
  static std::vector<FlxTransitionSprite*> tilesOf(TransitionTiles& e) {
    std::vector<FlxTransitionSprite*> out;
    for (int32_t i = 0; i < e._grpSprites->get_length(); ++i) out.push_back(e._grpSprites->member(i));
    return out;
  }
};

}  // namespace

TEST_F(TransitionTilesTest, GridCoversTheRegionWithTheDiamondByDefault) {
  auto data = tiles(0, 0);
  auto effect = make<TransitionTiles>(data);
  // The shared record receives the default tile data.
  ASSERT_TRUE(data->tileData);
  EXPECT_TRUE(data->tileData->asset.isNull());
  EXPECT_EQ(data->tileData->width, 32);
  EXPECT_EQ(data->tileData->height, 32);
  EXPECT_FALSE(data->tileData->frameRate);
  std::vector<FlxTransitionSprite*> all = tilesOf(*effect);
  ASSERT_EQ(all.size(), 40u * 23u);  // 1280 / 32 across, ceil(720 / 32) down
  EXPECT_TRUE(effect->_isCenter);
  Ref<FlxGraphic> diamond = FlxGraphic::fromClass(&GraphicTransTileDiamond::staticClass());
  for (FlxTransitionSprite* t : all) {
    EXPECT_EQ(t->_delay, 0);
    EXPECT_EQ(t->get_graphic(), diamond);
    EXPECT_EQ(t->get_color() & 0xFFFFFFu, 0x00FF00u);
  }
  // The last row overhangs the region.
  EXPECT_EQ(all.back()->get_x(), 39 * 32);
  EXPECT_EQ(all.back()->get_y(), 22 * 32);
  // The strip stays cached across state switches.
  EXPECT_TRUE(diamond->persist);
  EXPECT_FALSE(diamond->get_destroyOnNoUse());
  // Animations cut from 17 frames at 40 per second.
  FlxAnimationController& anims = *all[0]->animation;
  EXPECT_EQ(*anims.getByName("in")->frames, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(*anims.getByName("out")->frames, (std::vector<int32_t>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(*anims.getByName("empty")->frames, (std::vector<int32_t>{0}));
  EXPECT_EQ(*anims.getByName("full")->frames, (std::vector<int32_t>{16}));
  EXPECT_EQ(anims.getByName("in")->get_frameRate(), 40);
  EXPECT_EQ(all[0]->status, TransitionStatus::FULL);
}

TEST_F(TransitionTilesTest, DelaysAndCornersFollowTheDirection) {
  struct Case {
    double dx, dy;
    double firstX, firstY;   // the first tile (row 0, column 0)
    double secondX;          // the next tile along the row
    double lastRowDelay;     // the first tile of the last row
    double lastColumnDelay;  // the last tile of the first row
  };
  // 1280 × 720 in 32-pixel tiles: 40 columns, 23 rows, step D / 40.
  const Case cases[] = {
      {1, 0, 0, 0, 32, 0, 39.0 / 40},
      {-1, 0, 1248, 0, 1216, 0, 39.0 / 40},
      {0, 1, 0, 0, 32, 22.0 / 40, 0},
      {0, -1, 0, 688, 32, 22.0 / 40, 0},
      {1, 1, 0, 0, 32, 22.0 / 40, 39.0 / 40},
      {2, 0, 0, 0, 32, 0, 78.0 / 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "direction " << c.dx << "," << c.dy);
    auto effect = make<TransitionTiles>(tiles(c.dx, c.dy));
    std::vector<FlxTransitionSprite*> all = tilesOf(*effect);
    ASSERT_EQ(all.size(), 920u);
    EXPECT_FALSE(effect->_isCenter);
    EXPECT_EQ(all[0]->get_x(), c.firstX);
    EXPECT_EQ(all[0]->get_y(), c.firstY);
    EXPECT_EQ(all[1]->get_x(), c.secondX);
    EXPECT_EQ(all[0]->_delay, 0);
    EXPECT_NEAR(all[22 * 40]->_delay, c.lastRowDelay, 1e-9);
    EXPECT_NEAR(all[39]->_delay, c.lastColumnDelay, 1e-9);
  }
  // A region off the origin: its corner, rounded towards zero.
  auto shifted = make<TransitionTiles>(tiles(-1, 0, make<FlxRect>(10.7, 5.2, 100, 40)));
  std::vector<FlxTransitionSprite*> all = tilesOf(*shifted);
  ASSERT_EQ(all.size(), 4u * 2u);
  EXPECT_EQ(all[0]->get_x(), 10 + 68);  // int(region.x) + int(W − 32)
  EXPECT_EQ(all[1]->get_x(), 10 + 68 - 32);
  EXPECT_EQ(all[4]->get_y(), 5 + 32);
}

TEST_F(TransitionTilesTest, TileDataChoosesSizeAndSpeed) {
  // No asset: the diamond in 32 × 32 frames, however large the cells.
  auto big = tiles(0, 0, make<FlxRect>(0, 0, 128, 64));
  big->tileData = make<TransitionTileData>(Dynamic(), 64, 64);
  auto effect = make<TransitionTiles>(big);
  std::vector<FlxTransitionSprite*> all = tilesOf(*effect);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->get_x(), 64);
  EXPECT_EQ(all[0]->frameWidth, 32);
  EXPECT_EQ(all[0]->frameHeight, 32);

  // Another strip by class, at 20 frames per second.
  auto square = tiles(0, 0, make<FlxRect>(0, 0, 32, 32));
  square->tileData =
      make<TransitionTileData>(Dynamic(&GraphicTransTileSquare::staticClass()), 32, 32, std::optional<int32_t>(20));
  auto slow = make<TransitionTiles>(square);
  FlxTransitionSprite* t = tilesOf(*slow).at(0);
  EXPECT_EQ(t->get_graphic(), FlxGraphic::fromClass(&GraphicTransTileSquare::staticClass()));
  EXPECT_EQ(t->animation->getByName("in")->get_frameRate(), 20);
  EXPECT_EQ(t->animation->getByName("out")->get_frameRate(), 20);

  // A graphic that cannot be had, or from which no tile of the size cuts,
  // gives the diamond rather than the placeholder picture.
  TraceCapture traces;
  for (const Dynamic& asset : {Dynamic("no/such/strip.png"), Dynamic(&GraphicTransTileSquare::staticClass())}) {
    auto tile = make<FlxTransitionSprite>(0, 0, 0, asset, 64, 64);
    EXPECT_EQ(tile->get_graphic(), FlxGraphic::fromClass(&GraphicTransTileDiamond::staticClass()));
    EXPECT_EQ(tile->frameWidth, 32);
    EXPECT_EQ(tile->numFrames, 17);
  }
  EXPECT_TRUE(traces.mentions("diamond strip is used"));

  // Sizes and rates that could never finish or would never end the grid
  // fall back to the defaults.
  auto odd = tiles(0, 0, make<FlxRect>(0, 0, 64, 32));
  odd->tileData = make<TransitionTileData>(Dynamic(), 0, -5, std::optional<int32_t>(0));
  auto fallback = make<TransitionTiles>(odd);
  ASSERT_EQ(tilesOf(*fallback).size(), 2u);
  EXPECT_EQ(tilesOf(*fallback)[0]->animation->getByName("in")->get_frameRate(), 40);
}

TEST_F(TransitionTilesTest, TileStatusMachine) {
  auto tile = make<FlxTransitionSprite>(0, 0, 0.1);
  EXPECT_EQ(tile->status, TransitionStatus::FULL);
  EXPECT_EQ(tile->_newStatus, TransitionStatus::UNSET);
  tile->setStatus(TransitionStatus::EMPTY);
  EXPECT_EQ(tile->animation->get_curAnim()->name, std::optional<std::string>("empty"));
  tile->start(TransitionStatus::IN);
  tile->update(0.05);
  EXPECT_EQ(tile->status, TransitionStatus::EMPTY);  // the delay has not run out
  tile->update(0.05);
  EXPECT_EQ(tile->status, TransitionStatus::IN);
  EXPECT_EQ(tile->animation->get_curAnim()->name, std::optional<std::string>("in"));
  EXPECT_EQ(tile->_newStatus, TransitionStatus::UNSET);
  EXPECT_FALSE(tile->_starting);
  // 15 frames at 40 per second: not over after 0.35 s, over by 0.4 s.
  for (int i = 0; i < 7; ++i) tile->update(0.05);
  EXPECT_EQ(tile->status, TransitionStatus::IN);
  tile->update(0.05);
  EXPECT_EQ(tile->status, TransitionStatus::FULL);
  EXPECT_EQ(tile->animation->get_curAnim()->name, std::optional<std::string>("full"));

  // Only the first animation end after a start counts.
  tile->start(TransitionStatus::OUT);
  tile->update(0.1);
  EXPECT_EQ(tile->status, TransitionStatus::OUT);
  tile->onFinishAnim(std::string("out"));
  EXPECT_EQ(tile->status, TransitionStatus::EMPTY);
  tile->setStatus(TransitionStatus::OUT);
  tile->onFinishAnim(std::string("out"));
  EXPECT_EQ(tile->status, TransitionStatus::OUT);

  // A tile never started applies its pending UNSET and shows "empty".
  auto idle = make<FlxTransitionSprite>(0, 0, 0);
  idle->update(0.01);
  EXPECT_EQ(idle->status, TransitionStatus::UNSET);
  EXPECT_EQ(idle->animation->get_curAnim()->name, std::optional<std::string>("empty"));
}

TEST_F(TransitionTilesTest, AStripWithoutInFramesStillEnds) {
  // Two frames of 32 × 32: nothing to play between empty and full.
  auto strip = platform::BitmapData::create(64, 32, true, 0xFFFFFFFF);
  auto tile = make<FlxTransitionSprite>(0, 0, 0, Dynamic(Ref<Object>(strip)));
  EXPECT_FALSE(tile->animation->exists("in"));
  tile->setStatus(TransitionStatus::EMPTY);
  tile->start(TransitionStatus::IN);
  tile->update(0.01);
  EXPECT_EQ(tile->status, TransitionStatus::FULL);
  tile->start(TransitionStatus::OUT);
  tile->update(0.01);
  EXPECT_EQ(tile->status, TransitionStatus::EMPTY);
}

TEST_F(TransitionTilesTest, EndIsReportedOnceEveryTileReachedIt) {
  auto effect = make<TransitionTiles>(tiles(1, 0, make<FlxRect>(0, 0, 64, 32), 0.2));
  int reports = 0;
  effect->finishCallback = [&] { ++reports; };
  effect->setStatus(TransitionStatus::EMPTY);
  effect->start(TransitionStatus::IN);
  std::vector<FlxTransitionSprite*> two = tilesOf(*effect);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(two[1]->_delay, 0.1, 1e-12);
  // Each tile switches after its delay and ends its "in" 0.375 s later.
  effect->update(0.01);
  EXPECT_EQ(two[0]->status, TransitionStatus::IN);
  EXPECT_EQ(two[1]->status, TransitionStatus::EMPTY);
  double t = 0.01;
  while (two[0]->status != TransitionStatus::FULL && t < 2) {
    effect->update(0.025);
    t += 0.025;
  }
  EXPECT_NEAR(t, 0.01 + 0.375, 0.05);
  EXPECT_EQ(two[1]->status, TransitionStatus::IN);
  EXPECT_TRUE(effect->_started);
  while (two[1]->status != TransitionStatus::FULL && t < 2) {
    effect->update(0.025);
    t += 0.025;
  }
  EXPECT_NEAR(t, 0.1 + 0.375, 0.05);  // within two steps of 0.025 s
  EXPECT_FALSE(effect->_started);
  EXPECT_EQ(reports, 0);  // reported at the timer manager's next update
  frames(1);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(effect->finished);
  frames(2);
  EXPECT_EQ(reports, 1);

  // A region of no width has no tiles and ends at its first update.
  auto empty = make<TransitionTiles>(tiles(0, 0, make<FlxRect>(0, 0, 0, 720)));
  EXPECT_TRUE(tilesOf(*empty).empty());
  empty->finishCallback = [&] { ++reports; };
  empty->start(TransitionStatus::OUT);
  empty->update(0.01);
  frames(1);
  EXPECT_EQ(reports, 2);
}

TEST_F(TransitionTilesTest, AGridTooLargeIsRefused) {
  TraceCapture traces;
  auto huge = make<TransitionTiles>(tiles(0, 0, make<FlxRect>(0, 0, 1e9, 1e9)));
  EXPECT_TRUE(tilesOf(*huge).empty());
  EXPECT_TRUE(traces.mentions("too large"));
  auto nan = make<TransitionTiles>(tiles(0, 0, make<FlxRect>(0, 0, std::nan(""), 100)));
  EXPECT_TRUE(tilesOf(*nan).empty());
}

TEST_F(TransitionTilesTest, CoveringSweepsAcrossThePicture) {
  // A covering wave from the left in the sub-state, as a state leaving runs it.
  auto state = make<FlxState>();
  auto trans = make<Transition>(tiles(1, 0, nullptr, 1));
  trans->setStatus(TransitionStatus::EMPTY);
  state->openSubState(trans);
  int reports = 0;
  trans->set_finishCallback([&] { ++reports; });
  trans->start(TransitionStatus::IN);
  auto look = [&] {
    bt_test::beginCameraFrame(*FlxG::camera);
    state->draw();
    return bt_test::captureCamera(*FlxG::camera);
  };
  state->tryUpdate(0);  // opens the sub-state
  // A tile's corner is covered only in its last frames.
  Ref<platform::BitmapData> before = look();
  EXPECT_NE(before->getPixel32(2, 2), 0xFF00FF00u);
  // 0.4 s of frames: the first column's animation (15 frames at 40 a
  // second) has run, the last columns have not started.
  for (int i = 0; i < 24; ++i) state->tryUpdate(1.0 / 60);
  Ref<platform::BitmapData> mid = look();
  EXPECT_EQ(mid->getPixel32(2, 2), 0xFF00FF00u);
  EXPECT_EQ(mid->getPixel32(2, 706), 0xFF00FF00u);
  EXPECT_NE(mid->getPixel32(1264, 16), 0xFF00FF00u);
  for (int i = 0; i < 120 && !reports; ++i) {
    state->tryUpdate(1.0 / 60);
    frames(1);
  }
  EXPECT_EQ(reports, 1);
  Ref<platform::BitmapData> after = look();
  for (int y = 0; y < 720; y += 37)
    for (int x = 0; x < 1280; x += 41) ASSERT_EQ(after->getPixel32(x, y), 0xFF00FF00u) << x << "," << y;
}

// Cells of any size are covered whole: a strip cut to another size (the
// default diamonds are 32 pixels) is drawn at the cell's size.
TEST_F(TransitionTilesTest, CellsOfAnySizeCoverThePictureWithoutGaps) {
  for (int32_t cell : {64, 48, 20}) {
    SCOPED_TRACE(cell);
    auto state = make<FlxState>();
    auto data = tiles(0, 0, nullptr, 0.1);
    data->tileData = make<TransitionTileData>(Dynamic(), cell, cell);
    auto trans = make<Transition>(data);
    trans->setStatus(TransitionStatus::EMPTY);
    state->openSubState(trans);
    int reports = 0;
    trans->set_finishCallback([&] { ++reports; });
    trans->start(TransitionStatus::IN);
    state->tryUpdate(0);
    for (int i = 0; i < 120 && !reports; ++i) {
      state->tryUpdate(1.0 / 60);
      frames(1);
    }
    EXPECT_EQ(reports, 1);
    bt_test::beginCameraFrame(*FlxG::camera);
    state->draw();
    Ref<platform::BitmapData> after = bt_test::captureCamera(*FlxG::camera);
    int uncovered = 0;
    for (int y = 0; y < 720; y += 7)
      for (int x = 0; x < 1280; x += 7) uncovered += after->getPixel32(x, y) != 0xFF00FF00u;
    EXPECT_EQ(uncovered, 0);
  }
}
