#pragma once
// The engine as sprite benchmarks need it: class initialisation, the tile
// render path and one 1280 x 720 camera that is also the default camera
// list; all given back when the benchmark ends.

#include <memory>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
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
