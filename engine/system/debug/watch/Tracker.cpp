/*
 * Makes tracker windows in two steps: a bare object first, then the inherited build with the
 * caller's arguments.
 */
#include "engine/system/debug/watch/Tracker.h"

Tracker::Tracker() = default;
Tracker::~Tracker() = default;

Ref<Tracker> Tracker::create(const std::string& title, const Ref<platform::BitmapData>& icon, double width,
                             double height, bool resizable, std::optional<platform::Rectangle> bounds, bool closable,
                             bool alwaysOnTop) {
  // Calling make alone would leave out the build step.
  Ref<Tracker> window = make<Tracker>();
  window->build(title, icon, width, height, resizable, bounds, closable, alwaysOnTop);
  return window;
}
