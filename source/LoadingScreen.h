#pragma once
// The title card that covers the song screen while a song gets ready. So far
// only its shape: the card builds no picture yet, so `isLoaded` stays false
// and the song screen's set-up drops it, and `outroAnimation` ends at once.

#include <functional>

#include "engine/FlxSprite.h"
#include "engine/group/FlxTypedGroup.h"
#include "source/TrackerFlxText.h"

class LoadingScreen : public FlxTypedGroup<FlxBasic> {
  BT_CLASS(LoadingScreen, FlxTypedGroupBase)

 public:
  LoadingScreen();
  ~LoadingScreen() override;

  Ref<FlxSprite> thumbnail;
  Ref<FlxSprite> box;
  Ref<FlxSprite> box2;
  Ref<FlxSprite> thumbnailBlack;
  Ref<TrackerFlxText> songNameText;
  Ref<TrackerFlxText> artistNameText;
  // Called once when the outro ends; set by the owner.
  std::function<void()> finishCallback;
  bool isGoingOut = false;
  bool isLoaded = false;

  // Starts the exit once; with nothing shown it ends at once.
  void outroAnimation();
};
