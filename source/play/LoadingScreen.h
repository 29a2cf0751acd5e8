#pragma once
// The title card that covers the song screen while a song gets ready: the
// song's menu icon over the whole screen, darkened, a half-transparent box
// in the middle with a small copy of the icon over its top edge, the song's
// name on the box and its composer below. `outroAnimation` slides the box
// out to the right and the picture out to the left, then calls
// `finishCallback`; its tweens and timer are kept in the song screen's tag
// tables ("loadingTween1", "loadingTween2", "loadingTimer"), so the song
// screen's pause holds them and its tear-down cancels them.

#include <functional>

#include "engine/FlxSprite.h"
#include "engine/group/FlxTypedGroup.h"

class TrackerFlxText;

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
  std::function<void()> finishCallback;
  bool isGoingOut = false;
  // Whether the card could be made: the song has an icon picture.
  bool isLoaded = false;

  void update(double elapsed) override;
  void outroAnimation();
};
