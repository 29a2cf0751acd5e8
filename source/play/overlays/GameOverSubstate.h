#pragma once
// The game-over screen, opened by the song screen's death check over the
// stopped song. Two looks, chosen by the running song's HUD:
//  - ordinary: the player character dies where it stood (death sound, the
//    "firstDeath" animation, the camera drifting onto it, then the loop
//    music); confirm retries (confirm animation, end jingle, fade to black,
//    the song restarts), back leaves for the first screen;
//  - platform look: a panel with a leave and a reconnect button fades in
//    over the blurred song on its top camera, with its own music; the
//    buttons answer the mouse, confirm and back.
//
// Everything that runs later (the loop-music timer, the retry timer and the
// camera fade it starts, the panel tweens) is held by the screen and
// cancelled by `destroy`, and each callback checks that the screen is still
// the open one, so nothing of a left game-over screen restarts or switches
// the game. `instance` is cleared when the screen it names is destroyed.

#include <cstdint>
#include <string>
#include <vector>

#include "source/screens/MusicBeatSubstate.h"

class Boyfriend;
class FlxObject;
class FlxPoint;
class FlxSprite;
class FlxTimer;
class FlxTween;

class GameOverSubstate : public MusicBeatSubstate {
  BT_CLASS(GameOverSubstate, MusicBeatSubstate)

 public:
  // The ordinary look's dying character, camera goal and follow object.
  Ref<Boyfriend> boyfriend;
  Ref<FlxPoint> camFollow;
  Ref<FlxObject> camFollowPos;
  bool updateCamera = false;
  // Reachable by scripts; without effect.
  std::string stageSuffix;
  // The platform look's fade-in tweens (cancelled by `fadeOut`).
  std::vector<Ref<FlxTween>> tweens;
  bool customGameOver = false;
  Ref<FlxSprite> leaveButton;
  Ref<FlxSprite> reconnectButton;
  Ref<FlxSprite> plazmBG;
  // The platform look's loop-music timer.
  Ref<FlxTimer> timer;
  bool isFollowingAlready = false;
  bool isEnding = false;

  static std::string characterName;
  static std::string deathSoundName;
  static std::string loopSoundName;
  static std::string endSoundName;
  // The open game-over screen; null once it is destroyed.
  static Ref<GameOverSubstate> instance;

  // The dying player at (x, y); the camera point (camX, camY) is not used.
  GameOverSubstate(double x = 0, double y = 0, double camX = 0, double camY = 0);
  ~GameOverSubstate() override;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;

  // Starts the loop music at `volume`.
  void coolStartDeath(double volume = 1);
  // Retry: confirm animation, end music, fade to black, then the song again.
  void endBullshit();
  // Leave for the first screen with the menu music.
  void exitBullshit();
  // Platform look: the panel and buttons fade out.
  void fadeOut();

  static void resetVariables();
  // Class-level state back to its start (the class list's pair).
  static void initClass();
  static void shutdownClass();

  // Image keys of the platform look's panel and buttons.
  static constexpr const char* kPanelImage = "huds/modernplazmo/gameover/bg";
  static constexpr const char* kLeaveImage = "huds/modernplazmo/gameover/leave button";
  static constexpr const char* kReconnectImage = "huds/modernplazmo/gameover/reconnect button";

 private:
  void buildOrdinary(double x, double y);
  void buildPlatformLook();
  // Whether this screen is still open (not destroyed, still `instance`).
  bool stillOpen() const;

  // The retry's wait before the fade.
  Ref<FlxTimer> retryTimer_;
  Ref<FlxTween> blurTween_;
  std::vector<Ref<FlxTween>> fadeOutTweens_;
  bool destroyed_ = false;
};
