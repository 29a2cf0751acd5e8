#pragma once
// The interface every song-screen HUD answers: a group of everything the HUD
// shows (so the group's update, draw and destroy reach all of it) plus the
// hooks through which the song screen tells it what happened. The base
// answers every hook with nothing; each HUD overrides the ones it reacts to.
// The song screen calls the hooks on every HUD of its `cur_huds`, in order,
// and hands each HUD what it shows of the song (HudSong) as it makes it.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/group/FlxTypedGroup.h"
#include "source/hud/HudSong.h"

class FlxSprite;
class FlxTween;

class HudBase : public FlxTypedGroup<FlxBasic> {
  BT_CLASS(HudBase, FlxTypedGroupBase)

 public:
  // `song`: what the HUD shows of its song; null for a HUD with no song (one
  // made by name).
  explicit HudBase(HudSong* song = nullptr);
  ~HudBase() override;

  // The song screen lets the HUD go: from now on the HUD reads no song.
  virtual void detachSong() { song_ = nullptr; }

  // Hooks, in slot order.
  virtual void beatHit();
  virtual void reloadHealthBarColors();
  virtual void scoreTween();
  virtual void toggleBotplay();
  // The song screen passes no amount; each HUD applies its own default to
  // an absent one (10 here), whichever class the caller holds it by.
  virtual void noteMiss(std::optional<int32_t> amount = std::nullopt);
  virtual void noteHitRating(const std::string& rating, int32_t points);
  virtual void onPause();
  virtual void onUnPause();

  void destroy() override;

 protected:
  // A miss's damage flash: the vignette at alpha 0.8 fading to nearly 0 over
  // two steps of the song, kept in the song's tagged tweens under
  // "vigTween", so a miss during a flash restarts it and the song pauses it.
  void flashVignette(FlxSprite* vignette);
  // The song, or null.
  HudSong* song() const { return song_; }

 private:
  HudSong* song_;
  // The flash this HUD started last: it writes into the HUD's vignette, so
  // it ends with the HUD (and leaves the song's tag while the tag names it).
  Ref<FlxTween> flash_;
};
