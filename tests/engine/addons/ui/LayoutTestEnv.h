#pragma once
// A running 640 × 360 game with a root widget container whose owner records
// the container's own events, and helpers that load a layout document
// written in the test.

#include <gtest/gtest.h>

#include <string>

#include "ButtonTestEnv.h"
#include "UITestEnv.h"
#include "engine/addons/ui/FlxUI.h"
#include "runtime/Xml.h"

class LayoutTestEnv : public ButtonTestEnv {
 protected:
  void SetUp() override {
    startGame(640, 360, 640, 360);
    step();
    FlxUI9SliceSprite::resetCaches();
    owner = std::make_unique<uitest::EventLog>("owner");
    ui = owner->ui;
  }
  void TearDown() override {
    if (ui) ui->destroy();
    ui = nullptr;
    owner = nullptr;
    ButtonTestEnv::TearDown();
  }

  // Loads the document into the container; the document is kept alive by
  // the container (`_data`).
  void load(const std::string& text) { ui->load(Xml::parse(text).firstElement()); }

  IFlxUIWidget* widget(const std::string& name) { return ui->getAsset(name); }
  int finishLoads() const {
    int n = 0;
    for (const auto& e : owner->events) n += e.name == "finish_load";
    return n;
  }

  std::unique_ptr<uitest::EventLog> owner;
  Ref<FlxUI> ui;
};
