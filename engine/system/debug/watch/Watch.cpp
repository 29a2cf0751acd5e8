/*
 * Makes watch windows in two steps, an empty object and then the inherited build, which receives
 * every argument unchanged.
 */
#include "engine/system/debug/watch/Watch.h"

Watch::Watch() = default;
Watch::~Watch() = default;

Ref<Watch> Watch::create(const std::string& title, const Ref<platform::BitmapData>& icon, double width, double height,
                         bool resizable, std::optional<platform::Rectangle> bounds, bool closable, bool alwaysOnTop) {
  // Constructing the object takes no window arguments; build does.
  Ref<Watch> window = make<Watch>();
  window->build(title, icon, width, height, resizable, bounds, closable, alwaysOnTop);
  return window;
}
