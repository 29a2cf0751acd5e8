#pragma once
// The interaction window on the debugger over a running game, shown, and
// driven as a debugger drives it: its update step runs after every engine
// update step, its drawing after every draw (the engine's post-draw
// signal), and the pointer and keys reach it as real SDL events through the
// application's pump. Sprites are put into the game's current state.

#include <gtest/gtest.h>

#include <cstdint>

#include "../DebuggerOnWindow.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/debug/interaction/Interaction.h"
#include "engine/system/debug/interaction/tools/Tool.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/DebuggerFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/system/ui/FlxSystemButton.h"

class InteractionOnWindow : public DebuggerOnWindow {
 protected:
  void SetUp() override {
    DebuggerOnWindow::SetUp();
    if (!app) return;
    interaction = Interaction::create(debugger.get());
    debugger->addChild(interaction);
    stepper = FlxSignalListener<>([this] {
      if (interaction) interaction->update();
    });
    FlxG::signals->postUpdate->add(stepper);
    showDebugger(true);
    frame();  // the window has a stage from now on
  }
  void TearDown() override {
    if (interaction) interaction->destroy();
    interaction = nullptr;
    DebuggerOnWindow::TearDown();
  }

  // The debugger as its owner shows and hides it.
  static void showDebugger(bool shown) {
    FlxG::debugger->set_visible(shown);
    FlxG::debugger->visibilityChanged->dispatch();
  }
  // Blit rendering from now on, with a default camera that has a buffer.
  static void useBlitRendering() {
    FlxG::renderTile = false;
    FlxG::renderBlit = true;
    FlxG::cameras->reset();
  }
  // A sprite of a solid colour at (x, y) in `group` (the current state).
  static Ref<FlxSprite> sprite(double x, double y, int w, int h, uint32_t color = 0xFF3060C0,
                               FlxTypedGroupBase* group = nullptr) {
    auto s = make<FlxSprite>(x, y);
    s->makeGraphic(w, h, color);
    (group ? group : FlxG::get_state())->addBasic(s);
    return s;
  }
  // Clicks a tool's button where the window shows it.
  void clickButton(const Tool& tool) {
    const int x = int(interaction->x() + tool.button->x()) + 5, y = int(interaction->y() + tool.button->y()) + 5;
    moveTo(x, y);
    click(x, y);
  }
  // Where the pointer must go for the window's pointer to be at a world
  // position while a tool with an 11 x 11 cursor is active (the window's
  // pointer lies half the cursor further on): exact for positions ending in
  // .5, half a pixel short of whole ones.
  static int shifted(double world) { return int(world - 5.5); }

  Ref<Interaction> interaction;
  FlxSignalListener<> stepper;
};
