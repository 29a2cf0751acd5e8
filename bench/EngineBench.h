#pragma once
// The engine as sprite benchmarks need it: class initialisation, the tile
// render path and one 1280 x 720 camera that is also the default camera
// list; all given back when the benchmark ends.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/graphics/tile/FlxDrawQuadsItem.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxRect.h"

struct EngineBench {
  Ref<FlxCamera> camera;

  EngineBench() {
    FlxBasePoint::initClass();
    FlxRect::initClass();
    FlxObject::initClass();
    FlxG::initClass();
    FlxG::renderTile = true;
    FlxG::renderBlit = false;
    camera = make<FlxCamera>(0, 0, 1280, 720);
    FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{camera});
    FlxG::camera = camera;
  }
  ~EngineBench() {
    FlxCamera::_defaultCameras = nullptr;
    FlxG::shutdown();
  }
};

// Reports what the camera's draw stack holds after the last frame: its quads
// and draw items (each item is one draw call on the GPU path).
inline void reportDrawStack(benchmark::State& state, const FlxCamera& camera) {
  int quads = 0, items = 0;
  for (const FlxDrawBaseItem* it = camera._headOfDrawStack; it; it = it->next, ++items)
    if (auto* q = dynamic_cast<const FlxDrawQuadsItem*>(it)) quads += q->quadCount();
  state.counters["quads_per_frame"] = quads;
  state.counters["draw_items_per_frame"] = items;
}
