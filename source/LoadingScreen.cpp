/*
 * Runs the card's exit: outroAnimation sets a flag, then hands control to the owner's callback.
 * The rest exposes the card's fields by name.
 */
#include "source/LoadingScreen.h"

#include <utility>

#include "runtime/Reflect.h"

LoadingScreen::LoadingScreen() : FlxTypedGroup<FlxBasic>(0) {}

LoadingScreen::~LoadingScreen() = default;

void LoadingScreen::outroAnimation() {
  if (isGoingOut) return;
  // Set before the callback runs, so a nested call to outroAnimation returns at once. After the
  // callback no member may be touched.
  isGoingOut = true;
  // Taken first: the callback usually destroys this card.
  if (std::function<void()> done = std::move(finishCallback)) done();
}

BT_REFLECT(LoadingScreen, "LoadingScreen") {
  c.ctor<>();
  c.field("thumbnail", &LoadingScreen::thumbnail);
  c.field("box", &LoadingScreen::box);
  c.field("box2", &LoadingScreen::box2);
  c.field("thumbnailBlack", &LoadingScreen::thumbnailBlack);
  c.field("songNameText", &LoadingScreen::songNameText);
  c.field("artistNameText", &LoadingScreen::artistNameText);
  c.field("finishCallback", &LoadingScreen::finishCallback);
  c.field("isGoingOut", &LoadingScreen::isGoingOut);
  c.field("isLoaded", &LoadingScreen::isLoaded);
  c.method("outroAnimation", &LoadingScreen::outroAnimation);
}
