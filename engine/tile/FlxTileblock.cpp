#include "engine/tile/FlxTileblock.h"

#include <algorithm>

#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Reflect.h"

FlxTileblock::FlxTileblock(int32_t x_, int32_t y_, int32_t width_, int32_t height_) : FlxSprite(x_, y_) {
  makeGraphic(std::max(width_, 0), std::max(height_, 0), 0, true);
  set_active(false);
  set_immovable(true);
  set_moves(false);
}

FlxTileblock::~FlxTileblock() = default;

void FlxTileblock::destroy() {
  tileSprite = FlxDestroyUtil::destroy(tileSprite);
  FlxSprite::destroy();
}

BT_REFLECT(FlxTileblock, "engine.tile.FlxTileblock") {
  c.ctor<int32_t, int32_t, int32_t, int32_t>();
  c.field("tileSprite", &FlxTileblock::tileSprite);
}
