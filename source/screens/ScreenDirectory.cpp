/*
 * Keeps one function pointer per screen and per overlay, indexed by the enum's value, and calls it
 * whenever a new instance is wanted. The tables are static and start out null, so an entry works
 * only after its maker has been set.
 */
#include "source/screens/ScreenDirectory.h"

#include "engine/FlxState.h"
#include "engine/FlxSubState.h"
#include "runtime/Trace.h"
#include "source/screens/MusicBeatState.h"

std::array<ScreenDirectory::Maker, 4> ScreenDirectory::makers_{};
std::array<ScreenDirectory::OverlayMaker, 1> ScreenDirectory::overlayMakers_{};

// A later maker replaces the earlier one, and null empties the entry again.
void ScreenDirectory::set(ScreenId id, Maker maker) { makers_[static_cast<size_t>(id)] = maker; }

Ref<FlxState> ScreenDirectory::make(ScreenId id) {
  if (Maker maker = makers_[static_cast<size_t>(id)]) return maker();
  BT_TRACE("ScreenDirectory: screen " + std::to_string(static_cast<int>(id)) + " is not set up");
  return nullptr;
}

void ScreenDirectory::switchTo(ScreenId id) {
  if (Ref<FlxState> next = make(id)) MusicBeatState::switchState(std::move(next));
}

void ScreenDirectory::setOverlay(OverlayId id, OverlayMaker maker) { overlayMakers_[static_cast<size_t>(id)] = maker; }

Ref<FlxSubState> ScreenDirectory::makeOverlay(OverlayId id) {
  if (OverlayMaker maker = overlayMakers_[static_cast<size_t>(id)]) return maker();
  BT_TRACE("ScreenDirectory: overlay " + std::to_string(static_cast<int>(id)) + " is not set up");
  return nullptr;
}
