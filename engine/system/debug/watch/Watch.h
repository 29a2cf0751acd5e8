#pragma once
// The debugger's watch window, in its minimal form: a debugger window under
// a class of its own, made with the window's arguments and adding nothing.

#include "engine/system/debug/Window.h"

class Watch : public Window {
 public:
  static Ref<Watch> create(const std::string& title, const Ref<platform::BitmapData>& icon = nullptr,
                           double width = 0, double height = 0, bool resizable = true,
                           std::optional<platform::Rectangle> bounds = std::nullopt, bool closable = false,
                           bool alwaysOnTop = true);
  Watch();
  ~Watch() override;
};
