/*
 * Runs an event's callback and then its sound, and exposes both to reflection.
 */
#include "engine/ui/FlxButtonEvent.h"

#include "engine/system/FlxSound.h"
#include "runtime/Reflect.h"

BT_REFLECT(FlxButtonEvent, "engine.ui.FlxButtonEvent") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    auto event = make<FlxButtonEvent>();
    if (a.size() > 0) fromDynamic(a[0], event->callback);
    if (a.size() > 1) fromDynamic(a[1], event->sound);
    return event;
  });
  c.field("callback", &FlxButtonEvent::callback);
  c.field("sound", &FlxButtonEvent::sound);
  c.method("fire", &FlxButtonEvent::fire);
  c.method("destroy", &FlxButtonEvent::destroy);
  c.implements<IFlxDestroyable>();
}

FlxButtonEvent::FlxButtonEvent(Callback callback, Ref<FlxSound> sound)
    : callback(std::move(callback)), sound(std::move(sound)) {}

FlxButtonEvent::~FlxButtonEvent() = default;

void FlxButtonEvent::fire() {
  // Held only if something already owns the event; otherwise this temporary reference would be the
  // sole one, and releasing it would end the object.
  Ref<FlxButtonEvent> keepAlive(refCount() > 0 ? this : nullptr);
  if (callback) {
    // A copy: the callback may clear or replace `callback` while it runs.
    Callback call = callback;
    call();
  }
  // Read after the callback, so a sound the callback set is played and one it cleared is not.
  if (Ref<FlxSound> s = sound) s->play(true);
}

void FlxButtonEvent::destroy() {
  callback = nullptr;
  sound = FlxDestroyUtil::destroy(sound);
}
