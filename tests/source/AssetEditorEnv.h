#pragma once
// What the asset editors' tests share, over a fixture with a game on a
// window (`Base`): an editor screen opened without the fades, real clicks,
// key presses and typing through SDL's queue, and the stand-in portal on a
// private session bus that the editors' file dialogs then ask (with no bus
// at all until a test starts it).

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "platform/FileReference.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/menus/MainMenuState.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/StandInPortal.h"

template <class Base>
class AssetEditorEnv : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (this->IsSkipped()) return;
    platform::FileReference::setSessionBusAddress(testing_portal::PortalSession::kNoBus);
  }
  void TearDown() override {
    portal_ = nullptr;
    portals_.reset();
    platform::FileReference::setSessionBusAddress({});
    Base::TearDown();
  }

  // A new editor of class `T`, set up and shown.
  template <class T>
  T* openEditor() {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(make<T>());
    this->frames(2);
    auto* editor = dynamic_cast<T*>(FlxG::get_state());
    EXPECT_TRUE(editor);
    return editor;
  }

  // The editor of the editor menu's entry `entry`, reached as a player
  // reaches it: the main menu, its editor key "7", the entry chosen with
  // the arrow keys and Enter; returned once its fade-in has ended.
  template <class T>
  T* openFromEditorMenu(const std::string& entry) {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(make<MainMenuState>());
    this->frames(3);
    this->pressKey(SDL_SCANCODE_7);
    MasterEditorMenu* hub = this->template runUntil<MasterEditorMenu>(200);
    EXPECT_TRUE(hub) << "the editor key opens the editor menu";
    if (!hub) return nullptr;
    settle();
    for (size_t i = 0; i < hub->options.size() && hub->options[static_cast<size_t>(hub->curSelected)] != entry; ++i)
      this->pressKey(SDL_SCANCODE_DOWN);
    EXPECT_EQ(hub->options[static_cast<size_t>(hub->curSelected)], entry);
    this->pressKey(SDL_SCANCODE_RETURN);
    T* editor = this->template runUntil<T>(400);
    EXPECT_TRUE(editor) << entry;
    if (editor) settle();
    return editor;
  }
  // Frames until the screen's fade-in has uncovered it.
  void settle() {
    for (int i = 0; i < 200 && FlxG::get_state() && FlxG::get_state()->subState; ++i) this->frame();
    ASSERT_FALSE(FlxG::get_state()->subState) << "the fade-in ends";
  }

  bool startPortal() {
    portals_ = std::make_unique<testing_portal::PortalSession>();
    portal_ = portals_->start();
    return portal_ != nullptr;
  }
  // Frames (the portal stepped before each) until the editor's dialog ended.
  template <class T>
  bool finishDialog(T* editor) {
    for (int i = 0; i < 600 && editor->_file; ++i) {
      if (portal_) portal_->step();
      platform::FileReference::pump();
      this->frame();
    }
    return !editor->_file;
  }

  void clickOn(FlxSprite& widget) { this->click(widget.get_x() + 4, widget.get_y() + 4); }
  // A click into the field, its text cleared, then `text` typed.
  void typeInto(FlxUIInputText& field, const std::string& text) {
    clickOn(field);
    ASSERT_TRUE(field.get_hasFocus());
    field.set_text("");
    field.set_caretIndex(0);
    this->push({bt_test::textEvent(text.c_str())});
    this->frame();
  }

  std::unique_ptr<testing_portal::PortalSession> portals_;
  testing_portal::StandInPortal* portal_ = nullptr;
};
