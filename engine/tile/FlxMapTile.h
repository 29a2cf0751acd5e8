#pragma once
// One tile value's object in a sheet tile map: its collision sides, and the
// callback (with an optional class filter) that runs when an object
// overlaps a tile of that value. The map moves it onto each tile it tests,
// so during a test it stands where that tile is.

#include <cstdint>
#include <functional>

#include "engine/FlxObject.h"
#include "runtime/ReflectDecl.h"

class Class;
class FlxBaseTilemap;

class FlxMapTile : public FlxObject {
  BT_CLASS(FlxMapTile, FlxObject)

 public:
  using Callback = std::function<void(FlxObject* tile, FlxObject* object)>;

  FlxMapTile(FlxBaseTilemap* tilemap, int32_t index, double width, double height, bool visible,
             int32_t allowCollisions);
  ~FlxMapTile() override;

  // Called with (this tile, the object) when an object overlaps a tile of
  // this value; when `filter` is set, only for instances of that class.
  Callback callbackFunction;
  const Class* get_filter() const { return filter_; }
  void set_filter(const Class* filter) { filter_ = filter; }
  // The tile value this object stands for, and the position of the tile it
  // was last moved onto (-1 before any test).
  int32_t index = 0;
  int32_t mapIndex = -1;
  // The map the tile belongs to (held weakly: the map holds its tiles).
  Weak<FlxBaseTilemap> tilemap;

  void destroy() override;

 private:
  const Class* filter_ = nullptr;
};
