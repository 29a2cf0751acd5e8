// Sprites colliding with a sheet tile map in a running game: the screen's
// update moves them (gravity, velocity) and then calls the engine's
// collision test, which runs through the quad tree and the object
// separation into the map's per-tile test.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "../GameOnStage.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/tile/FlxMapTile.h"
#include "engine/tile/FlxSheetTilemap.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

namespace {

class CollideScreen : public FlxState {
 public:
  std::function<void()> afterUpdate;
  void update(double elapsed) override {
    FlxState::update(elapsed);
    if (afterUpdate) afterUpdate();
  }
};

// 20 x 12 tiles of 16 px: a floor on row 10 with a gap at columns 8 and 9,
// and a wall in column 15 from row 0 to row 9.
std::string levelText() {
  std::string text;
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 20; ++c) {
      const bool floor = r == 10 && c != 8 && c != 9;
      const bool wall = c == 15 && r < 10;
      text += (c ? "," : "") + std::string(floor || wall ? "1" : "0");
    }
    text += "\n";
  }
  return text;
}

class TilemapCollisionTest : public ::testing::Test, public GameOnStage {
 protected:
  void SetUp() override {
    initEngineObjects();
    makeGame([] { return Ref<FlxState>(make<CollideScreen>()); }, 50, 50);
    start();
    frame(20);
    screen = dynamic_cast<CollideScreen*>(FlxG::get_state());
    ASSERT_TRUE(screen);
    map = make<FlxSheetTilemap>();
    // Two 16 x 16 tiles: empty and solid.
    auto sheet = platform::BitmapData::create(32, 16, true, 0xFF404040u);
    map->loadMapFromCSV(levelText(), FlxGraphicSource(sheet));
    screen->add(map);
    sprites = make<FlxGroup>();
    screen->add(sprites);
  }
  void TearDown() override {
    screen = nullptr;
    map = nullptr;
    sprites = nullptr;
    dropGame();
    FlxG::shutdown();
  }
  Ref<FlxSprite> sprite(double x, double y) {
    auto s = make<FlxSprite>(x, y);
    s->makeGraphic(10, 10, 0xFFFF0000u);
    sprites->add(s);
    return s;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) frame(20);
  }

  CollideScreen* screen = nullptr;
  Ref<FlxSheetTilemap> map;
  Ref<FlxGroup> sprites;
};

}  // namespace

TEST_F(TilemapCollisionTest, FallingSpritesLandOnTheFloorAndFallThroughTheGap) {
  ASSERT_EQ(map->get_width(), 320);
  ASSERT_EQ(map->get_height(), 192);
  for (bool mapFirst : {false, true}) {
    SCOPED_TRACE(mapFirst ? "map first" : "sprites first");
    sprites->clear();
    // Columns 0, 2, 4, 6 and 11 stand over the floor, column 8 over the gap.
    std::vector<Ref<FlxSprite>> onFloor;
    for (int c : {0, 2, 4, 6, 11}) onFloor.push_back(sprite(16 * c + 3, 20 + c));
    auto overGap = sprite(16 * 8 + 3, 20);
    for (auto& s : onFloor) s->acceleration->set_y(400);
    overGap->acceleration->set_y(400);
    int pairs = 0;
    screen->afterUpdate = [&] {
      if (mapFirst)
        FlxG::collide(map.get(), sprites.get(), [&](FlxBasic*, FlxBasic*) { ++pairs; });
      else
        FlxG::collide(sprites.get(), map.get(), [&](FlxBasic*, FlxBasic*) { ++pairs; });
    };
    steps(100);  // two seconds
    // The floor's top is at y 160: each sprite rests with its bottom on it.
    for (auto& s : onFloor) {
      EXPECT_EQ(s->get_y() + s->get_height(), 160) << s->get_x();
      EXPECT_EQ(s->velocity->get_y(), 0) << s->get_x();
      EXPECT_TRUE(s->isTouching(FlxObject::FLOOR)) << s->get_x();
      EXPECT_EQ(s->get_x(), s->last->get_x());  // nothing pushed it sideways
    }
    EXPECT_GT(overGap->get_y(), 192);  // below the map
    EXPECT_FALSE(overGap->isTouching(FlxObject::FLOOR));
    EXPECT_GT(pairs, 0);
    screen->afterUpdate = nullptr;
    // A resting sprite only touches the floor; a pixel lower it overlaps a
    // floor tile. The fallen one overlaps no tile.
    EXPECT_FALSE(map->overlaps(onFloor[0].get()));
    onFloor[0]->set_y(onFloor[0]->get_y() + 1);
    EXPECT_TRUE(map->overlaps(onFloor[0].get()));
    EXPECT_TRUE(onFloor[0]->overlaps(map.get()));
    EXPECT_FALSE(map->overlaps(overGap.get()));
    // The same box a pixel lower over the gap overlaps nothing either.
    onFloor[0]->set_x(16 * 8 + 3);
    EXPECT_FALSE(map->overlaps(onFloor[0].get()));
  }
}

TEST_F(TilemapCollisionTest, ASpriteRunningIntoTheWallStopsAtIt) {
  // Pushing on: touching is set by each separation, and a runner that
  // stands still does not separate.
  auto runner = sprite(200, 100);
  runner->velocity->set_x(300);
  runner->acceleration->set_x(1000);
  screen->afterUpdate = [&] { FlxG::collide(runner.get(), map.get()); };
  steps(30);
  // The wall's left side is at x 240.
  EXPECT_EQ(runner->get_x() + runner->get_width(), 240);
  EXPECT_EQ(runner->velocity->get_x(), 0);
  EXPECT_TRUE(runner->isTouching(FlxObject::WALL));
  EXPECT_EQ(runner->get_y(), 100);
  // Made passable, the wall lets it through.
  map->setTileProperties(1, FlxObject::NONE);
  steps(10);
  EXPECT_GT(runner->get_x(), 240);  // inside the wall column now
}

TEST_F(TilemapCollisionTest, TileCallbacksRunForTheObjectsTheirFilterLets) {
  // The solid tiles tell which objects touch them: every object, then
  // sprites only.
  std::vector<std::string> seen;
  auto note = Dynamic::function([&](Args a) -> Dynamic {
    Ref<FlxMapTile> tile;
    Ref<FlxObject> object;
    fromDynamic(a[0], tile);
    fromDynamic(a[1], object);
    seen.push_back(std::to_string(tile->mapIndex) + (dynamic_cast<FlxSprite*>(object.get()) ? " sprite" : " object"));
    return Dynamic();
  });
  map->setTileProperties(1, FlxObject::ANY, note);
  auto box = make<FlxObject>(16 * 3 + 2, 16 * 10 - 5, 10, 10);  // over tile (3, 10)
  auto s = sprite(16 * 5 + 2, 16 * 10 - 5);                      // over tile (5, 10)
  EXPECT_TRUE(map->overlaps(box.get()));
  EXPECT_TRUE(s->overlaps(map.get()));
  EXPECT_EQ(seen, (std::vector<std::string>{"203 object", "205 sprite"}));
  seen.clear();
  map->setTileProperties(1, FlxObject::ANY, note, Dynamic(Reflect::resolveClass("engine.FlxSprite")));
  EXPECT_TRUE(map->overlaps(box.get()));  // still overlaps, no callback
  EXPECT_TRUE(map->overlaps(s.get()));
  EXPECT_EQ(seen, (std::vector<std::string>{"205 sprite"}));

  // The engine's collision test reaches them through the separation: a
  // sprite landing on tile (7, 10).
  seen.clear();
  auto lander = sprite(16 * 7 + 2, 148);
  lander->velocity->set_y(200);
  screen->afterUpdate = [&] { FlxG::collide(lander.get(), map.get()); };
  steps(1);
  screen->afterUpdate = nullptr;
  EXPECT_EQ(lander->get_y(), 150);
  // The vertical step found the tile; the horizontal one, with no motion
  // across, did not.
  EXPECT_EQ(seen, (std::vector<std::string>{"207 sprite"}));
  // The filter is a class or nothing.
  EXPECT_THROW(map->setTileProperties(1, FlxObject::ANY, note, Dynamic("engine.FlxSprite")), Error);
}
