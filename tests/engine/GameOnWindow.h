#pragma once
// A game on a hidden window's stage, driven by the application's own event
// pump: tests push real SDL events into SDL's queue and let the platform
// read them, then step frames on the game's hand-stepped clock.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "engine/FlxGame.h"
#include "engine/FlxObject.h"
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/Stage.h"
#include "tests/fixtures/SdlEvents.h"

struct GameOnWindow {
  Ref<platform::Application> app;
  Ref<FlxGame> game;
  int32_t clock = 1000;

  // A window of `width` × `height` with a game of that size (no splash) on
  // its stage, started by one frame; false when no window can be made. A
  // game of another size is drawn scaled to fit the window, as the program
  // draws its game area into any window.
  bool openWindow(int width, int height, int gameWidth = 0, int gameHeight = 0) {
    platform::WindowAttributes attrs;
    attrs.width = width;
    attrs.height = height;
    attrs.hidden = true;
    attrs.resizable = false;
    app = platform::Application::create(attrs);
    if (!app) return false;
    game = make<FlxGame>(gameWidth > 0 ? gameWidth : width, gameHeight > 0 ? gameHeight : height, nullptr, 60, 60,
                         true);
    game->getTimer = [this] { return clock; };
    app->root().addChild(game);
    frame();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return true;
  }
  // Takes the game off the stage; the window goes with `app`.
  void dropGame() {
    if (game && game->parent()) game->parent()->removeChild(game.get());
    game = nullptr;
  }
  // Pushes the events into SDL's queue and lets the platform pump them.
  void push(std::initializer_list<SDL_Event> events) {
    for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1);
    app->pumpEvents();
  }
  // One frame, `ms` after the last (one update step at the default 17).
  void frame(int32_t ms = 17) {
    clock += ms;
    app->stage().broadcastEnterFrame();
  }
  // A key pressed and let go, a frame each, with `mod` held.
  void pressKey(SDL_Scancode key, Uint16 mod = KMOD_NUM) {
    push({bt_test::keyEvent(SDL_KEYDOWN, key, mod)});
    frame();
    push({bt_test::keyEvent(SDL_KEYUP, key, mod)});
    frame();
  }
  // A left click at a window position: the pointer moves there, then the
  // button goes down and up, a frame each.
  void click(double x, double y) {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    push({bt_test::mouseMotionEvent(ix, iy)});
    frame();
    push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, ix, iy)});
    frame();
    push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONUP, ix, iy)});
    frame();
  }
  // A click in the middle of an object on a camera that neither scrolls nor
  // zooms (the window shows the game 1:1).
  void clickOn(const FlxObject& object) {
    click(object.get_x() + object.get_width() / 2, object.get_y() + object.get_height() / 2);
  }
  // One frame, drawn on the window and read back (null without GL).
  Ref<platform::BitmapData> picture() {
    frame();
    app->drawFrame();
    return app->captureFrame();
  }
};
