/*
 * Sets up a tile object as an immovable body that does not move itself, cuts its links on destroy,
 * and exposes it to reflection.
 */
#include "engine/tile/FlxMapTile.h"

#include "engine/tile/FlxBaseTilemap.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

FlxMapTile::FlxMapTile(FlxBaseTilemap* map, int32_t tileIndex, double width, double height, bool visible,
                       int32_t collisions)
    : FlxObject(0, 0, width, height), index(tileIndex), tilemap(map) {
  set_immovable(true);
  set_moves(false);
  set_visible(visible);
  set_allowCollisions(collisions);
}

FlxMapTile::~FlxMapTile() = default;

void FlxMapTile::destroy() {
  // Clearing the callback also releases whatever it captured.
  callbackFunction = nullptr;
  filter_ = nullptr;
  tilemap = nullptr;
  FlxObject::destroy();
}

BT_REFLECT(FlxMapTile, "engine.tile.FlxMapTile") {
  c.field("callbackFunction", &FlxMapTile::callbackFunction);
  // A class value, or null for every object.
  c.property(
      "filter", [](FlxMapTile& t) { return t.get_filter() ? Dynamic(t.get_filter()) : Dynamic(); },
      [](FlxMapTile& t, const Dynamic& v) {
        // Checked before the setter runs, so a wrong value throws and leaves the previous filter
        // in place.
        if (!v.isNull() && !v.isClass())
          throw Error("Invalid value for FlxMapTile.filter: expected a class, got " + Reflect::valueTypeName(v));
        t.set_filter(v.isNull() ? nullptr : v.classValue());
      });
  c.field("index", &FlxMapTile::index);
  c.field("mapIndex", &FlxMapTile::mapIndex);
  // Read-only: the weak link is handed out as a Ref, which is null once destroy has run.
  c.property("tilemap", [](FlxMapTile& t) { return Ref<FlxBaseTilemap>(t.tilemap.get()); });
}
