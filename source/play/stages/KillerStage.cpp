/*
 * Builds an alley with the strangler, a faint small victim and five hidden pieces, then plays the
 * scene through named sequences and a per-frame update. The first sequence fades, grows and moves
 * the victim in; the second stops her and starts the strangling, during which update places her by
 * the strangler's animation frame. The third returns the strangler to idle, which ends that
 * following, and throws the pieces. The last brings up the cover and the end screen.
 */
#include "source/play/stages/KillerStage.h"

#include <string>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "source/core/ClientPrefs.h"
#include "source/objects/BGSprite.h"
#include "source/play/PlayState.h"
#include "source/play/stages/StageParts.h"

namespace {

constexpr const char* kKillerFolder = "stages/killer/";

}  // namespace

std::span<const StageSequence> KillerStage::sequenceTable() {
  static const StageSequence table[] = {
      {"killerGFEvent1", stageSequence<KillerStage, &KillerStage::killerGFEvent1>},
      {"killerGFEvent2", stageSequence<KillerStage, &KillerStage::killerGFEvent2>},
      {"killerGFEvent3", stageSequence<KillerStage, &KillerStage::killerGFEvent3>},
      {"killerEndEvent1", stageSequence<KillerStage, &KillerStage::killerEndEvent1>},
  };
  return table;
}

KillerStage::KillerStage() : Stage(kId) {}
KillerStage::~KillerStage() = default;

void KillerStage::buildBehind(PlayState& song) {
  using namespace StageParts;
  song.forcedMiddle = true;
  song.add(make<BGSprite>(at(kKillerFolder, "alley"), 0, 0, 1, 1));

  gfkiller = atlas(at(kKillerFolder, "girlkilled"), 660, 310);
  gfkiller->set_antialiasing(ClientPrefs::globalAntialiasing);
  gfkiller->animation->addByPrefix("idle", "girlkilled walkin", 12);
  gfkiller->animation->play("idle");
  gfkiller->set_alpha(kHiddenFaint);
  gfkiller->scale->set(0.3, 0.3);
  song.add(gfkiller);

  // Added after the victim, so the strangler is drawn over her.
  strangler = atlas(at(kKillerFolder, "strangler"), 460, 210);
  strangler->set_antialiasing(ClientPrefs::globalAntialiasing);
  strangler->animation->addByPrefix("idle", "strangler idle", 12);
  strangler->animation->addByPrefix("strangle", "strangler strangle", 38);
  strangler->animation->play("idle");
  song.add(strangler);

  gfkilledObjects.clear();
  for (const char* name : {"girltorso", "girllimb", "girllimb", "girllimb", "girllimb"}) {
    // Two separate statements fix the order of the draws, which C++ leaves open for function
    // arguments. The victim stands at 660, 310 here, so a piece lands between 760 and 960 across
    // and 210 and 410 down, and waits there unseen until killerGFEvent3.
    const double dx = FlxG::random->float_(-100, 100);
    const double dy = FlxG::random->float_(-100, 100);
    auto piece = picture(at(kKillerFolder, name), gfkiller->get_x() + 200 + dx, gfkiller->get_y() + dy);
    piece->set_antialiasing(ClientPrefs::globalAntialiasing);
    piece->set_alpha(kHidden);
    song.add(piece);
    gfkilledObjects.push_back(piece);
  }
  blackScreen = blackCover(song.camOther);
  song.add(blackScreen);
  addVideoSignalFilter(song);
}

void KillerStage::buildInFront(PlayState& song) {
  using namespace StageParts;
  endScreen = picture(at(kKillerFolder, "endScreen"));
  endScreen->set_cameras(only(song.camOther));
  screenFixed(*endScreen);
  scaleAndFit(*endScreen, 0.5625);
  endScreen->screenCenter();
  endScreen->set_alpha(kHidden);
  song.add(endScreen);
  song.add(make<BGSprite>(at(kKillerFolder, "evilshadows"), -100, -110, 1, 1));
}

bool KillerStage::opponentInFront() const { return true; }
bool KillerStage::narrowsOldHud() const { return true; }

void KillerStage::update(PlayState&, double) {
  if (!strangler || !gfkiller || !strangler->animation) return;
  FlxAnimation* anim = strangler->animation->get_curAnim();
  // While the strangler idles, this returns early and leaves the victim to the tweens of
  // killerGFEvent1.
  if (!anim || !anim->name || *anim->name != "strangle") return;
  const int32_t frame = anim->get_curFrame();
  // The two frames swing her between two poses: with the strangler at x 460 she is at 760, tilted
  // by 3 degrees, then at 710, tilted by -3.
  if (frame == 0) {
    gfkiller->setPosition(strangler->get_x() + 300, strangler->get_y());
    gfkiller->set_angle(3);
  } else if (frame == 1) {
    gfkiller->setPosition(strangler->get_x() + 250, strangler->get_y());
    gfkiller->set_angle(-3);
  }
}

// ---- the sequences

void KillerStage::killerGFEvent1(PlayState& song) {
  if (!gfkiller) return;
  song.tweenScale("girlKilledScale", gfkiller.get(), 1, 1, 16, "linear");
  // The target is counted from where she stands now: from 660, 310 she walks to 760, 435. That x
  // is also the one of her first strangling pose.
  song.tweenPosition("girlKilledPos", gfkiller.get(), gfkiller->get_x() + 100, gfkiller->get_y() + 125, 16, "linear");
  song.tweenAlpha("girlKilledAlpha", gfkiller.get(), 1, 16, "");
}

void KillerStage::killerGFEvent2(PlayState& song) {
  if (gfkiller) {
    // Both stop a running tween and settle the victim where it is.
    song.tweenScale("girlKilledScale", gfkiller.get(), 1, 1, 0, "linear");
    song.tweenPosition("girlKilledPos", gfkiller.get(), gfkiller->get_x(), gfkiller->get_y(), 0, "linear");
  }
  // Starts once the position tween is stopped, since a running one would pull against the
  // positions that update sets.
  StageParts::play(strangler.get(), "strangle");
  if (gfkiller) {
    StageParts::play(gfkiller.get(), "idle");
    // A rate of 0 holds the animation on its first frame.
    if (FlxAnimation* anim = gfkiller->animation->get_curAnim()) anim->set_frameRate(0);
  }
}

void KillerStage::killerGFEvent3(PlayState& song) {
  StageParts::play(strangler.get(), "idle");
  // Uses the tag of the fade-in from killerGFEvent1, and the duration of 0 hides her at once.
  song.tweenAlpha("girlKilledAlpha", gfkiller.get(), StageParts::kHidden, 0, "");
  FlxRandom& random = *FlxG::random;
  for (size_t i = 0; i < gfkilledObjects.size(); ++i) {
    FlxSprite* piece = gfkilledObjects[i].get();
    // An empty entry is skipped before any draw, so it uses up no random numbers.
    if (!piece) continue;
    // Drawn in this order whatever the sprite, so a seeded run repeats.
    const double sideRoll = random.float_(0, 100);
    const double spinRoll = random.float_(0, 100);
    const int32_t speed = random.int_(80, 140);
    const int32_t lift = random.int_(90, 280);
    const int32_t fall = random.int_(600, 800);
    const int32_t spin = random.int_(80, 270);
    piece->velocity->set_x(sideRoll < 50 ? speed : -speed);
    // The y axis points down, so a negative velocity throws the piece up and the acceleration
    // pulls it back. A lift of 200 with a fall of 700 peaks after about 0.29 seconds, some 29
    // pixels higher.
    piece->velocity->set_y(-lift);
    piece->acceleration->set_y(fall);
    piece->angularAcceleration = spinRoll < 50 ? spin : -spin;
    piece->set_alpha(1);
    // The index gives each piece its own tag, girlObjAlpha0 to girlObjAlpha4; under one shared tag
    // each fade would take the place of the one before.
    song.tweenAlpha("girlObjAlpha" + std::to_string(i), piece, StageParts::kHidden, 16, "");
  }
}

void KillerStage::killerEndEvent1(PlayState& song) {
  // The cover is at full strength at once, while the end screen fades in over the whole tween.
  StageParts::setAlpha(blackScreen.get(), 1);
  song.tweenAlpha("killerEndScreenAlpha", endScreen.get(), 1, 48, "");
}
