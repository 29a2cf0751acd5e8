#include "engine/FlxSubState.h"

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/system/FlxBGSprite.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

FlxSubState::FlxSubState(uint32_t bgColor) {
  if (FlxG::renderTile) _bgSprite = make<FlxBGSprite>();
  set_bgColor(bgColor);
}

FlxSubState::~FlxSubState() = default;

uint32_t FlxSubState::set_bgColor(uint32_t color) {
  if (FlxG::renderTile && _bgSprite) {
    if (Ref<platform::BitmapData> pixels = _bgSprite->get_pixels()) pixels->setPixel32(0, 0, color);
  }
  return _bgColor = color;
}

void FlxSubState::draw() {
  // The background covers the whole view of the cameras this sub-state
  // draws to: the tile path stretches the background sprite's pixel, the
  // other path fills the cameras.
  if (FlxG::renderTile) {
    if (_bgSprite) _bgSprite->draw();
  } else if (FlxCameraListRef cams = get_cameras()) {
    for (const Ref<FlxCamera>& c : *cams)
      if (c && c->get_visible() && c->get_exists()) c->fill(_bgColor);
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
  // The background sprite holds a use of its own unique graphic; destroying
  // it gives that graphic back to the cache instead of keeping it forever.
  _bgSprite = FlxDestroyUtil::destroy(_bgSprite);
  _parentState = nullptr;
}

BT_REFLECT(FlxSubState, "engine.FlxSubState") {
  c.scriptable();
  c.ctor<int32_t>();
  c.field("_bgSprite", &FlxSubState::_bgSprite);
  c.field("_bgColor", &FlxSubState::_bgColor);
  c.field("_created", &FlxSubState::_created);
  c.method("close", &FlxSubState::close);
}
