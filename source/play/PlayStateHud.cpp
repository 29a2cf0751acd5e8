// What the song screen's HUDs show of it: the song screen answers its HUDs
// through this adapter, which it owns and hands to each HUD it makes; the
// HUDs know nothing of the screen itself. Tear-down lets every HUD go
// before anything of the screen goes (`detachHuds`).

#include <memory>

#include "source/hud/BaseGameHud.h"
#include "source/hud/HudBase.h"
#include "source/hud/HudSong.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/OldPlazmoHud.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "source/play/stages/Stage.h"

namespace {

// Answers a HUD's questions by reading the running song's own fields at each call, so the values
// are current and no copy is kept here. Writing goes through in two places: the update-time flag
// and the table of tagged tweens. `hudSong` makes the adapter on demand, and `detachHuds` tells
// the HUDs to let go of it.
class SongForHuds final : public HudSong {
 public:
  explicit SongForHuds(PlayState& song) : song_(song) {}

  double health() const override { return song_.health; }
  int32_t score() const override { return song_.runScore.songScore; }
  int32_t misses() const override { return song_.runScore.songMisses; }
  int32_t opponentScore() const override { return song_.opponentScore; }
  int32_t spectatorScore() const override { return song_.gfScore; }
  const std::string& ratingName() const override { return song_.runScore.ratingName; }
  double ratingPercent() const override { return song_.runScore.ratingPercent; }
  const std::optional<std::string>& ratingFC() const override { return song_.runScore.ratingFC; }
  double songLength() const override { return song_.songLength; }
  bool botPlay() const override { return song_.cpuControlled; }
  bool updateTime() const override { return song_.updateTime; }
  void setUpdateTime(bool on) override { song_.updateTime = on; }

  // Borrowed pointer, null while the song has no such character; the same holds for `opponent`.
  Character* player() const override { return song_.boyfriend.get(); }
  Character* opponent() const override { return song_.dad.get(); }
  // Returned by value because the fallback, an empty string when no song is loaded or it has no
  // name, is a temporary.
  std::string songName() const override {
    return PlayState::SONG && PlayState::SONG->song ? *PlayState::SONG->song : std::string();
  }
  const std::string& stageName() const override { return song_.stage().id(); }
  const HudStageLook& stageLook() const override { return song_.stage().hudLook(); }
  double strumX() const override { return PlayState::STRUM_X; }
  Object* progressSource() override { return &song_; }

  void tagTween(const std::string& tag, const Ref<FlxTween>& tween) override { song_.setModchartTween(tag, tween); }
  std::function<void(FlxTween*)> untagWhenDone(const std::string& tag) override {
    return song_.tweenTagRemover(tag);
  }
  // Erases the tag only while it still names this very tween: if "fade" has since been given to a
  // second tween, untagging the first leaves the second in place.
  void untag(const std::string& tag, const FlxTween* tween) override {
    auto tagged = song_.modchartTweens.find(tag);
    if (tagged != song_.modchartTweens.end() && tagged->second.get() == tween) song_.modchartTweens.erase(tagged);
  }

 private:
  // A plain reference, so the adapter must not outlive the screen.
  PlayState& song_;
};

}  // namespace

// Later calls return the same pointer, which `hudSong_` keeps owning.
HudSong* PlayState::hudSong() {
  if (!hudSong_) hudSong_ = std::make_unique<SongForHuds>(*this);
  return hudSong_.get();
}

void PlayState::detachHuds() {
  for (HudBase* hud : {static_cast<HudBase*>(normalHud.get()), static_cast<HudBase*>(plazmoHud.get()),
                       static_cast<HudBase*>(oldHud.get())})
    if (hud) hud->detachSong();
  // A HUD that is also one of the three above is detached twice, so `detachSong` has to bear
  // repeating.
  for (const Ref<HudBase>& hud : cur_huds)
    if (hud) hud->detachSong();
}
