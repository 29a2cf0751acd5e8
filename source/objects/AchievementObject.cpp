/*
 * Lays out the toast from left to right, each part placed from the one before, and then runs it as
 * a chain of two alpha tweens. The constructor starts the fade in, whose completion calls
 * `fadeOut`, whose completion calls `finished`, which reports to the owner. `alphaTween` holds
 * whichever link is running, so `destroy` can break the chain at any point.
 */
#include "source/objects/AchievementObject.h"

#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/data/Achievements.h"

namespace {

// The side in pixels of one square cell in the icon sheet; the achievement's index is used as the
// cell number.
constexpr int32_t kToastCell = 150;

// The row's display name and description as texts; an id outside the table
// (or a row a script has cut short) names itself and describes nothing.
struct ToastTexts {
  std::string name;
  std::string description;
};

ToastTexts toastTextsOf(const std::string& id, int32_t index) {
  const Dynamic row = index >= 0 ? Achievements::achievementsStuff.at(index) : Dynamic();
  // A row needs both a name and a description. One with a single entry falls back to the id,
  // although the icon is still taken from the sheet because the index is valid.
  if (!row.isArray() || row.length() < 2) return {id, ""};
  return {row.at(0).toString(), row.at(1).toString()};
}

}  // namespace

AchievementObject::AchievementObject(const std::string& name, const Ref<FlxCamera>& camera) : FlxSpriteGroup(0, 0) {
  ClientPrefs::saveSettings();
  // Members take the group's scroll factor as they are added.
  scrollFactor->set(0, 0);

  const int32_t index = Achievements::getAchievementIndex(name);
  if (index < 0) BT_TRACE("AchievementObject: \"" + name + "\" is not an achievement; showing the locked picture");

  Ref<FlxSprite> background = make<FlxSprite>(60, 50);
  background->makeGraphic(420, 120, 0xFF000000u);

  Ref<FlxSprite> icon = make<FlxSprite>(background->get_x() + 10, background->get_y() + 10);
  if (index >= 0) {
    icon->loadGraphic(Paths::image("achievementgrid"), true, kToastCell, kToastCell);
    // A one-frame animation at rate 0 serves only to select the cell and hold it.
    icon->animation->add("icon", std::vector<int32_t>{index}, 0, false, false, false);
    icon->animation->play("icon");
  } else {
    icon->loadGraphic(Paths::image("lockedachievement"));
  }
  // Two thirds of a 150-pixel cell is 100. The hitbox refresh that follows is what makes
  // `get_width` return 100 for the text position below.
  icon->setGraphicSize(static_cast<int32_t>(std::floor(icon->get_width() * (2.0 / 3))));
  icon->updateHitbox();
  icon->set_antialiasing(ClientPrefs::globalAntialiasing);

  const ToastTexts texts = toastTextsOf(name, index);
  // With a sheet icon at x 70 the texts start at 70 + 100 + 20 = 190 and end at 470, ten pixels
  // inside the panel's right edge at 480. The name sits at y 76, the description at 108.
  Ref<FlxText> nameText =
      make<FlxText>(icon->get_x() + icon->get_width() + 20, icon->get_y() + 16, 280, texts.name, 16);
  Ref<FlxText> descText = make<FlxText>(nameText->get_x(), nameText->get_y() + 32, 280, texts.description, 16);
  for (FlxText* text : {nameText.get(), descText.get()})
    text->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFFu, std::string("left"));

  // Members are drawn in the order they are added, so the panel must go first or it would cover
  // the rest.
  add(background);
  add(nameText);
  add(descText);
  add(icon);

  if (camera) set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{camera}));

  set_alpha(0);
  // The tween holds the toast while it runs; the steps look the toast up
  // again, so a destroyed toast ends the chain.
  Weak<AchievementObject> self(this);
  alphaTween = FlxTween::tween(Dynamic(Ref<Object>(this)), Dynamic::record({{"alpha", Dynamic(1.0)}}), 0.5,
                               {.onComplete = [self](FlxTween*) {
                                  if (Ref<AchievementObject> toast = self.lock()) toast->fadeOut();
                                }});
}

AchievementObject::~AchievementObject() = default;

void AchievementObject::fadeOut() {
  // The group is gone once the toast is destroyed, and there is nothing left to fade.
  if (!group) return;
  Weak<AchievementObject> self(this);
  // The delay is the time the toast stays readable: it is fully shown at 0.5 s, starts to fade at
  // 3.0 s and is gone at 3.5 s.
  alphaTween = FlxTween::tween(Dynamic(Ref<Object>(this)), Dynamic::record({{"alpha", Dynamic(0.0)}}), 0.5,
                               {.onComplete =
                                    [self](FlxTween*) {
                                      if (Ref<AchievementObject> toast = self.lock()) toast->finished();
                                    },
                                .startDelay = 2.5});
}

void AchievementObject::finished() {
  if (!group) return;
  // Cleared before the callback, so an owner that looks at it there sees that no fade is running.
  alphaTween = nullptr;
  // Taken first: the owner usually removes and destroys the toast here.
  std::function<void()> done = onFinish;
  // `destroy` empties `onFinish`, so calling the member directly could destroy the function while
  // it is still running; the local copy keeps it alive.
  if (done) done();
}

// Cancels the tween before the base class tears the group down, so no later step writes to its
// alpha. Dropping `onFinish` also releases whatever the callback captured.
void AchievementObject::destroy() {
  if (alphaTween) alphaTween->cancel();
  alphaTween = nullptr;
  onFinish = nullptr;
  FlxSpriteGroup::destroy();
}

BT_REFLECT(AchievementObject, "AchievementObject") {
  c.scriptable();
  // The camera defaults to null, so a script can make a toast from the id alone and it keeps the
  // default cameras.
  c.ctor<std::string, Ref<FlxCamera>>(defaults(Ref<FlxCamera>()));
  c.field("onFinish", &AchievementObject::onFinish);
  c.field("alphaTween", &AchievementObject::alphaTween);
}
