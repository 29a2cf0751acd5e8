#pragma once
// A tracker window, in its minimal form: a watch window under a class of
// its own, made with the window's arguments and adding nothing.

#include "engine/system/debug/watch/Watch.h"

class Tracker : public Watch {
 public:
  static Ref<Tracker> create(const std::string& title, const Ref<platform::BitmapData>& icon = nullptr,
                             double width = 0, double height = 0, bool resizable = true,
                             std::optional<platform::Rectangle> bounds = std::nullopt, bool closable = false,
                             bool alwaysOnTop = true);
  Tracker();
  ~Tracker() override;
};
