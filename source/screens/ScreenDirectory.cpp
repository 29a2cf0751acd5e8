#include "source/screens/ScreenDirectory.h"

#include "engine/FlxState.h"
#include "runtime/Trace.h"
#include "source/screens/MusicBeatState.h"

std::array<ScreenDirectory::Maker, 4> ScreenDirectory::makers_{};

void ScreenDirectory::set(ScreenId id, Maker maker) { makers_[static_cast<size_t>(id)] = maker; }

Ref<FlxState> ScreenDirectory::make(ScreenId id) {
  if (Maker maker = makers_[static_cast<size_t>(id)]) return maker();
  BT_TRACE("ScreenDirectory: screen " + std::to_string(static_cast<int>(id)) + " is not set up");
  return nullptr;
}

void ScreenDirectory::switchTo(ScreenId id) {
  if (Ref<FlxState> next = make(id)) MusicBeatState::switchState(std::move(next));
}
