#pragma once
// What a HUD shows of its song. The song screen hands one to each HUD it
// makes and answers it while it runs; a HUD reaches the song only through
// this, never the song screen itself, and reads nothing (null: no song) once
// the song screen has let it go (`HudBase::detachSong`). A HUD made by name
// has no song: it shows what it shows before a song starts.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/Object.h"

class Character;
class FlxTween;

// What the running stage asks of the HUDs; a stage that asks nothing leaves
// these defaults.
struct HudStageLook {
  // The modern platform-look HUD shows only a score line (which the stage
  // then moves into its world) and a bot-play notice, no score box.
  bool scoreLineOnly = false;
  // The old platform-look HUD's inventory strip: "huds/oldplazmo/" + this.
  std::string inventory = "inventory_mono";
};

class HudSong {
 public:
  virtual ~HudSong() = default;

  // The song's numbers as the song screen holds them at this moment.
  virtual double health() const = 0;  // 0 to 2
  virtual int32_t score() const = 0;
  virtual int32_t misses() const = 0;
  virtual int32_t opponentScore() const = 0;
  virtual int32_t spectatorScore() const = 0;
  virtual const std::string& ratingName() const = 0;
  virtual double ratingPercent() const = 0;  // 0 to 1
  virtual const std::optional<std::string>& ratingFC() const = 0;
  virtual double songLength() const = 0;  // ms
  virtual bool botPlay() const = 0;
  // Whether the time display keeps updating; the ordinary HUD sets it once.
  virtual bool updateTime() const = 0;
  virtual void setUpdateTime(bool on) = 0;

  virtual Character* player() const = 0;
  virtual Character* opponent() const = 0;
  // The chart's song name ("" without one), the running stage's id and what
  // that stage asks of the HUDs.
  virtual std::string songName() const = 0;
  virtual const std::string& stageName() const = 0;
  virtual const HudStageLook& stageLook() const = 0;
  // The x of the receptor rows.
  virtual double strumX() const = 0;
  // The object whose "songPercent" field the time bars follow by name.
  virtual Object* progressSource() = 0;

  // The song's tagged tweens: a HUD's flash is kept under a tag, so the
  // song's pause holds it and a new flash under the tag replaces it.
  virtual void tagTween(const std::string& tag, const Ref<FlxTween>& tween) = 0;
  // A completion that takes `tag` out of the song's tags when it names the
  // tween that completes.
  virtual std::function<void(FlxTween*)> untagWhenDone(const std::string& tag) = 0;
  // Takes `tag` out when it still names `tween`.
  virtual void untag(const std::string& tag, const FlxTween* tween) = 0;
};
