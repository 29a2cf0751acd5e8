#include "engine/FlxCamera.h"

FlxCameraListRef FlxCamera::_defaultCameras;

FlxCamera::FlxCamera(double width, double height)
    : viewWidth(width), viewHeight(height), viewOffsetWidth(width), viewOffsetHeight(height) {}
