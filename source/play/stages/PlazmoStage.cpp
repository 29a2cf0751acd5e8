/*
 * Draws a paper backdrop with hand-lettered labels, rearranges the modern HUD's score line and
 * makes one card and name plate per listed player. The cards are made hidden in dressModernHud and
 * kept in sketchPicks; sketchEvent later walks that list, so it does nothing until the HUD has
 * been dressed. The song holds the tweens and timers of the reveal under names built from the
 * card's index, which is how a repeated vote finds the earlier ones. Dressing the HUD also sets
 * the song's camLocked, which aimCamera reads to hold the view on the player's offsets.
 */
#include "source/play/stages/PlazmoStage.h"

#include <cmath>
#include <string>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxTimer.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/PlazmoPlayerList.h"
#include "source/objects/BGSprite.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/PlayState.h"
#include "source/play/stages/StageParts.h"

namespace {

// A missing, NaN or infinite entry counts as 0, so a short or broken offset list cannot index out
// of range or send the camera to a non-finite position.
double plazmoOffset(const std::vector<double>& pair, size_t i) {
  return i < pair.size() && std::isfinite(pair[i]) ? pair[i] : 0.0;
}

}  // namespace

std::span<const StageSequence> PlazmoStage::sequenceTable() {
  // Static because the returned span merely points at the table and must stay valid after the
  // call.
  static const StageSequence table[] = {
      {"sketchEvent", stageSequence<PlazmoStage, &PlazmoStage::sketchEvent>},
  };
  return table;
}

PlazmoStage::PlazmoStage() : Stage(kId) {}
PlazmoStage::~PlazmoStage() = default;

void PlazmoStage::buildBehind(PlayState& song) {
  using namespace StageParts;
  auto paper = make<FlxSprite>();
  // Twice the screen on both axes, fixed against scrolling and centred, so the paper still fills
  // the view when the camera moves or zooms out to about half.
  paper->makeGraphic(FlxG::width * 2, FlxG::height * 2, 0xFFDFDFDFu);
  screenFixed(*paper);
  paper->screenCenter();
  song.add(paper);
  song.add(make<BGSprite>("stages/gameplay/bg", 0, 0, 1, 1));

  auto sketchText = [](double x, double y, const std::string& text, int32_t size) {
    auto t = make<FlxText>(x, y, 0, text, size);
    t->setFormat(Paths::font("FingerPaint-Regular.ttf"), size, 0xFF212121u, std::string("center"));
    // The hit box is refreshed after the format, since the new font changes the text's size and
    // the placing below relies on it.
    t->updateHitbox();
    return t;
  };
  auto title = sketchText(0, 12, "boyfriend", 48);
  title->screenCenter(FlxAxes::X);
  song.add(title);
  for (double x : {350.0, 814.0}) {
    auto label = sketchText(x, 93, "block drawing", 16);
    // Lifts the label by its own height, so 93 is where its bottom edge lies: a label 20 high
    // starts at y 73.
    label->set_y(label->get_y() - label->frameHeight);
    song.add(label);
  }
  addBlurFilter(song);
}

void PlazmoStage::dressModernHud(PlayState& song) {
  using namespace StageParts;
  ModernPlazmoHud* hud = song.plazmoHud.get();
  // Without the modern HUD neither the camera lock nor the cards come about, and sketchPicks stays
  // empty.
  if (!hud) return;
  song.camLocked = true;
  // The follow point and the eased position are set together, so the camera starts on the player
  // instead of gliding there from elsewhere.
  if (song.camFollow && song.boyfriendCameraOffset.size() >= 2) {
    song.camFollow->setBoth(song.boyfriendCameraOffset[0], song.boyfriendCameraOffset[1]);
    if (song.camFollowPos) song.camFollowPos->setPosition(song.camFollow->get_x(), song.camFollow->get_y());
  }
  if (Ref<FlxText> score = hud->scoreTxt) {
    score->scale->set(1, 1);
    score->set_x(704);
    score->set_y(612);
    // The field width is set before the height is read below, because wrapping can change the
    // height.
    score->set_fieldWidth(336);
    if (song.camGame) score->set_cameras(only(song.camGame));
    if (ClientPrefs::downScroll) score->set_y(score->get_y() - (score->get_height() + 504 - 5));
  }
  if (!hud->playerList) return;
  const std::vector<std::string> names = hud->playerList->names_cur;
  for (size_t i = 0; i < names.size(); ++i) {
    auto pick = picture("stages/gameplay/playerPick");
    pick->set_visible(false);
    pick->set_antialiasing(false);
    auto plate = make<TrackerFlxText>(names[i], 0, pick->get_height() / 2, 11, pick->get_width(), "center");
    plate->sprTracker = pick;
    // Half the picture's height, less half of the text's own, centres the name vertically; the
    // text must exist before its height is known.
    plate->offset_y -= plate->get_height() / 2;
    // Three plates a row: the row is (i - 1) / 3 rounded half up.
    const int32_t index = static_cast<int32_t>(i);
    const int32_t row = static_cast<int32_t>(std::floor((index - 1) / 3.0 + 0.5));
    // Gives 0 to 2 within a row. Player index 4 has row 1 and column 1, so its card lands one card
    // width plus 18 right of 720 and one card height plus 10 below 118.
    const int32_t column = index - 3 * row;
    pick->set_x((pick->get_width() + 18) * column + 720);
    pick->set_y((pick->get_height() + 10) * row + 118);
    // Right after the player, the plate's picture before its name.
    const int32_t after = song.boyfriendGroup ? song.indexOf(song.boyfriendGroup.get()) : -1;
    if (after < 0) {
      song.add(pick);
      song.add(plate);
    } else {
      // Both go in at the same index, so the picture inserted second pushes the name behind itself
      // in the list and the name is drawn on top. Later players' pairs likewise land before
      // earlier ones.
      song.insert(after + 1, plate);
      song.insert(after + 1, pick);
    }
    sketchPicks.push_back(pick);
  }
}

bool PlazmoStage::hasTimeBar() const { return true; }

const HudStageLook& PlazmoStage::hudLook() const {
  // Static because the look is returned by reference.
  static const HudStageLook look{.scoreLineOnly = true};
  return look;
}

const char* PlazmoStage::ratingSkin() const { return "plazmo"; }

// The camera keeps the player's height; locked, it stays on the player.
bool PlazmoStage::aimCamera(PlayState& song, bool atOpponent) {
  FlxBasePoint* follow = song.camFollow.get();
  // Still answers true without a follow point, so the song screen's ordinary rule does not take
  // over.
  if (!follow) return true;
  const std::vector<double>& player = song.boyfriendCameraOffset;
  // The lock is tested first and therefore wins over the side asked for.
  if (song.camLocked) {
    follow->set_x(plazmoOffset(player, 0));
  } else if (atOpponent) {
    // With no opponent the x stays where it was, while the height below is set all the same.
    if (Character* dad = song.dad.get())
      follow->set_x(dad->get_x() + dad->get_width() * 0.5 + 150 + dad->cameraPosition[0] +
                    plazmoOffset(song.opponentCameraOffset, 0));
  } else if (Character* bf = song.boyfriend.get()) {
    follow->set_x(bf->get_x() + bf->get_width() * 0.5 - bf->cameraPosition[0]);
  }
  follow->set_y(plazmoOffset(player, 1));
  return true;
}

// ---- the vote

void PlazmoStage::sketchEvent(PlayState& song) {
  // A second vote while the first is still revealing starts over.
  for (size_t i = 0; i < sketchPicks.size(); ++i) {
    const std::string n = std::to_string(i);
    if (auto it = song.modchartTweens.find("sketchTween" + n); it != song.modchartTweens.end()) {
      // The local reference keeps the tween alive once its map entry is erased, so it can still be
      // cancelled.
      Ref<FlxTween> old = it->second;
      song.modchartTweens.erase(it);
      if (old) old->cancel();
    }
    if (auto it = song.modchartTimers.find("sketchDelay" + n); it != song.modchartTimers.end()) {
      Ref<FlxTimer> old = it->second;
      song.modchartTimers.erase(it);
      if (old) old->cancel();
    }
    if (FlxSprite* card = sketchPicks[i].get()) {
      // Back to the start of the movement, since an interrupted tween may have left the offset
      // anywhere between.
      card->offset->set_y(-10);
      card->set_visible(false);
    }
  }
  for (size_t i = 0; i < sketchPicks.size(); ++i) {
    const Ref<FlxSprite>& card = sketchPicks[i];
    if (!card) continue;
    const int32_t index = static_cast<int32_t>(i);
    const std::string n = std::to_string(i);
    // Timer and tween share this delay, so each card's callback and movement start together. Card
    // 3 waits 0.75 seconds and settles at 1.25.
    const double delay = index * 0.25;
    Ref<FlxTimer> reveal = make<FlxTimer>();
    // Nothing in this method shows the card again; its index and reference go to the song's
    // callback, which runs when the delay ends.
    reveal->start(delay, song.sketchDelayDone(index, card));
    song.setModchartTimer("sketchDelay" + n, reveal);
    Ref<VarTween> drop =
        FlxTween::tween(toDynamic(card), Dynamic::record({{"offset.y", Dynamic(0.0)}}), 0.5,
                        {.onComplete = song.tweenTagRemover("sketchTween" + n), .ease = FlxEase::elasticOut,
                         .startDelay = delay});
    song.setModchartTween("sketchTween" + n, drop);
  }
}
