#include "engine/FlxSubState.h"

#include "engine/FlxCamera.h"

FlxSubState::FlxSubState(uint32_t bgColor) {
  set_bgColor(bgColor);
}

FlxSubState::~FlxSubState() = default;

uint32_t FlxSubState::set_bgColor(uint32_t color) { return _bgColor = color; }

void FlxSubState::draw() {
  // The background covers every visible camera this sub-state draws to.
  if (FlxCameraListRef cams = get_cameras()) {
    for (const Ref<FlxCamera>& c : *cams)
      if (c && c->visible && c->exists) c->fill(_bgColor);
  }
  FlxState::draw();
}

void FlxSubState::close() {
  Ref<FlxState> parent = _parentState.lock();
  if (parent && parent->subState.get() == this) parent->closeSubState();
}

void FlxSubState::destroy() {
  FlxState::destroy();
  openCallback = nullptr;
  closeCallback = nullptr;
  _parentState = nullptr;
}

BT_REFLECT(FlxSubState, "engine.FlxSubState") {
  c.ctor<int32_t>();
  c.field("_bgColor", &FlxSubState::_bgColor);
  c.field("_created", &FlxSubState::_created);
  c.method("close", &FlxSubState::close);
}
