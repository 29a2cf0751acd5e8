/*
 * Keeps the on-screen pieces and the points notices in step with the song callbacks. A hit adds to
 * accuScore and restarts one gather timer, whose end turns the sum into a notice at the front of
 * objects, with its tween at the front of tweens. The tweens move a notice's box along x while
 * update eases its y by its index, so the two motions do not fight over a coordinate. A notice
 * leaves through dropNotice, which may park its parts in spareNotices_ for noticeParts to hand out
 * again.
 */
#include "source/hud/OldPlazmoHud.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/hud/OldPlazmoHealthBar.h"
#include "source/hud/OldPlazmoPlayerList.h"
#include "source/objects/AttachedSprite.h"
#include "source/objects/TrackerFlxText.h"

namespace {

// The notices: a dark box with two lines and the points icon.
constexpr int32_t kNoticeWidth = 300;
// Wanted size of a box; placement reads the size back from the sprite instead.
constexpr int32_t kNoticeHeight = 75;
// An undisturbed notice lasts 0.5 s sliding in, 2.5 s at rest and 0.5 s sliding out, 3.5 s in all;
// one pushed over the limit leaves in 0.3 s.
constexpr double kGatherSeconds = 2;
constexpr double kSlideSeconds = 0.5;
constexpr double kRestSeconds = 2.5;
constexpr double kSendAwaySeconds = 0.3;

// A key with no graphic still gives a sprite, so callers can place and add the result without a
// null check.
Ref<FlxSprite> oldHudImage(const std::string& key) {
  auto sprite = make<FlxSprite>(0, 0);
  if (Ref<FlxGraphic> image = Paths::returnGraphic(key, std::string("shared"))) sprite->loadGraphic(image);
  return sprite;
}

}  // namespace

// Members are added back to front, so the vignette lies beneath the rest and the chat prompt over
// its dark box. Without a song the stage id is empty, and the player table falls back to the
// default stage.
OldPlazmoHud::OldPlazmoHud(bool aspectChanged, HudSong* song) : HudBase(song) {
  const std::string stage = song ? song->stageName() : std::string();
  stagePlayers = {
      {"computer", {{kLeadName, 0}, {kSecondName, 1}}},
      {kNarrowStage, {{kLeadName, 0}}},
      {"tower", {{kTowerDisplayName, 0}, {kLeadName, 2}}},
      {"defaultStage", {{kLeadName, 0}}},
  };
  isAspectChanged = aspectChanged;
  const double w = FlxG::width;
  const double h = FlxG::height;
  // The width of the visible column, for example 960 or 921.6 on a screen 1280 wide.
  barWidth = w * (ClientPrefs::filtersEnabled ? 0.75 : 0.72);

  dmgVignette = oldHudImage("huds/modernplazmo/vignette");
  // Practically invisible until noteMiss hands the sprite to flashVignette.
  dmgVignette->set_alpha(0.000001);
  // Spans exactly the visible column; the hitbox stays unscaled, so the
  // centring below uses the image's own size.
  if (isAspectChanged && dmgVignette->frameWidth > 0) dmgVignette->scale->set(barWidth / dmgVignette->frameWidth, 1);
  dmgVignette->setPosition((w - dmgVignette->get_width()) / 2, (h - dmgVignette->get_height()) / 2);
  dmgVignette->scrollFactor->set(0, 0);
  add(dmgVignette);

  // Picks the rows whose stage id matches, else those of "defaultStage", and copies them into a
  // fresh map. "tower", for example, gives kTowerDisplayName slot 0 and kLeadName slot 2, so the
  // panel is titled with the former.
  Dynamic table = Dynamic::stringMap();
  const std::vector<std::pair<std::string, int32_t>>* rows = nullptr;
  for (const auto& [name, entries] : stagePlayers)
    if (name == stage) rows = &entries;
  if (!rows)
    for (const auto& [name, entries] : stagePlayers)
      if (name == "defaultStage") rows = &entries;
  if (rows)
    for (const auto& [name, slot] : *rows) table.set(name, Dynamic(slot));
  playerList = make<OldPlazmoPlayerList>(true, table, song);
  // The panel's own default is true, so the flag has to be written in both cases. Setting it after
  // construction is enough, because the panel reads it at each update.
  playerList->isAspectChanged = isAspectChanged;
  add(playerList);

  playerHealth = make<OldPlazmoHealthBar>();
  playerHealth->setPosition((w - playerHealth->getWidth()) / 2, ClientPrefs::downScroll ? 0.1 * h : 0.89 * h);
  add(playerHealth);

  inventory = oldHudImage("huds/oldplazmo/" + (song ? song->stageLook().inventory : HudStageLook().inventory));
  inventory->set_x((w - inventory->get_width()) / 2);
  {
    Ref<FlxPoint> at = playerHealth->getPosition();
    // With downscroll the strip starts 25 pixels under the bar's top; otherwise its bottom edge
    // touches the bar's top. Either way the bar must have been placed first.
    inventory->set_y(ClientPrefs::downScroll ? at->get_y() + 25 : at->get_y() - inventory->get_height());
    // Hands the pooled point back, so it must not be read after this.
    at->put();
  }
  add(inventory);

  textBox = make<FlxSprite>(0, 0);
  textBox->makeGraphic(static_cast<int32_t>(w), 30, 0xFF000000u);
  textBox->set_alpha(0.5);
  textBox->setPosition((w - textBox->get_width()) / 2, h - textBox->get_height());
  add(textBox);

  textChat = make<FlxText>(5, 0, 0, std::string("To chat click here or press \"/\" key"), 12);
  textChat->setFormat(Paths::font("Arimo-Regular.ttf"), 12, 0xFFFFFFFFu, std::string("left"));
  textChat->set_y(textBox->get_y() + 2);
  // On a screen 1280 wide the column is 920, leaving 180 on each side, so the prompt starts at 185
  // instead of 5.
  if (isAspectChanged) textChat->set_x(5 + (w - w * 0.71875) / 2);
  add(textChat);

  chatIcon = oldHudImage("huds/oldplazmo/chatIcon");
  chatIcon->scrollFactor->set(0, 0);
  chatIcon->setPosition(isAspectChanged ? (w - barWidth) / 2 + 25 : 10, 0.2 * h);
  add(chatIcon);

  menuIcon = oldHudImage("huds/oldplazmo/menuIcon");
  menuIcon->scrollFactor->set(0, 0);
  // Takes its x from the prompt, so it has to follow the shift above; its bottom edge ends 10
  // pixels over the chat box.
  menuIcon->setPosition(textChat->get_x(), textBox->get_y() - (menuIcon->get_height() + 10));
  add(menuIcon);
}

OldPlazmoHud::~OldPlazmoHud() = default;

// Hits of 350 and 200 points 1.5 s apart give one notice of 550, two seconds after the second hit.
// Points taken off by noteMiss in between lower that sum.
void OldPlazmoHud::noteHitRating(const std::string& rating, int32_t points) {
  accuScore += points;
  lastRating_ = rating;
  // A run of hits gathers under one timer: while it runs, each hit starts it
  // over in place; one that ended, or that a script cancelled or cleared, is
  // made anew.
  const Ref<FlxTimerManager>& manager = FlxTimer::globalManager;
  const bool running =
      timer && manager && timer->manager.get() == manager.get() && !timer->finished &&
      std::any_of(manager->_timers.begin(), manager->_timers.end(), [&](const Ref<FlxTimer>& t) { return t == timer; });
  if (running) {
    // The restart keeps the callback given to start, so only the delay is passed.
    timer->reset(kGatherSeconds);
    return;
  }
  if (timer) timer->cancel();
  // The timer manager may hold the callback longer than the HUD lives, so the callback keeps a
  // weak reference and checks it when it fires.
  Weak<OldPlazmoHud> self(this);
  timer = make<FlxTimer>();
  timer->start(kGatherSeconds, [self](FlxTimer*) {
    OldPlazmoHud* hud = self.get();
    if (!hud || hud->membersDestroyed) return;
    hud->addPlayerPoints(hud->lastRating_, hud->accuScore);
    // Cleared after the notice has taken the sum, so the next run counts from zero.
    hud->accuScore = 0;
  });
}

// A miss without an amount costs no points but flashes all the same. It starts no timer: a loss
// after a notice waits for the next hit's notice.
void OldPlazmoHud::noteMiss(std::optional<int32_t> amount) {
  accuScore -= amount.value_or(0);
  flashVignette(dmgVignette.get());
}

void OldPlazmoHud::addPlayerPoints(const std::string&, int32_t points) {
  const double w = FlxG::width;
  const double h = FlxG::height;
  // The x where a box starts and where it leaves to. With a width of 1280 it is 1280, so the box
  // rests at 980; with the changed aspect it is 1152 and the rest is 852.
  const double edge = isAspectChanged ? 0.9 * w : w;

  std::vector<Ref<FlxSprite>> parts = noticeParts(points, edge, 0.7 * h);
  Ref<FlxSprite> box = parts[0];
  // The box comes first in parts, so the texts and the icon are drawn over it.
  for (const Ref<FlxSprite>& part : parts) add(part);
  // Index 0 is the newest notice and has the lowest place; the insertion moves older ones up a
  // step in update. The list is moved from here, which is why box was kept apart.
  objects.insert(objects.begin(), std::move(parts));

  Weak<OldPlazmoHud> self(this);
  // The end of a notice's way out: its parts go.
  auto goneOf = [self](FlxSprite* leaving) {
    Weak<FlxSprite> boxRef(leaving);
    return [self, boxRef](FlxTween*) {
      if (OldPlazmoHud* hud = self.get()) hud->dropNotice(boxRef.get());
    };
  };
  auto gone = goneOf(box.get());
  Dynamic boxValue(static_cast<Object*>(box.get()));
  Ref<FlxTween> slideIn = FlxTween::tween(
      boxValue, Dynamic::record({{"x", edge - box->get_width()}}), kSlideSeconds,
      {.onComplete = [self, boxValue, edge, gone](FlxTween* done) {
         OldPlazmoHud* hud = self.get();
         if (!hud || hud->membersDestroyed) return;
         // A notice already sent away and gone has nothing left to slide.
         FlxSprite* sliding = static_cast<FlxSprite*>(boxValue.object());
         if (std::none_of(hud->objects.begin(), hud->objects.end(),
                          [&](const auto& parts) { return !parts.empty() && parts[0].get() == sliding; }))
           return;
         // Created when the slide in ends, with the rest as its start delay.
         Ref<FlxTween> slideOut =
             FlxTween::tween(boxValue, Dynamic::record({{"x", edge}}), kSlideSeconds,
                             {.onComplete = gone, .ease = &FlxEase::expoIn, .startDelay = kRestSeconds});
         // Puts the slide out in the place of the finished tween, so that pausing, the limit and
         // destroy reach the motion now under way.
         for (Ref<FlxTween>& entry : hud->tweens)
           if (entry.get() == done) entry = slideOut;
       },
       .ease = &FlxEase::expoOut});
  tweens.insert(tweens.begin(), slideIn);

  // The count is taken before the loop because entries are erased inside it. With a limit of 3, a
  // fourth notice makes n 4: indices 0 to 2 are passed over, and index 3, the oldest, is sent
  // away.
  const size_t n = tweens.size();
  for (size_t i = 0; i < n; ++i) {
    if (static_cast<int32_t>(i) < limit) continue;
    if (i < tweens.size()) {
      // Stops the notice's own slide so it does not pull against the quick one below. A cancelled
      // tween does not run its onComplete, so the quick one carries the call to dropNotice.
      tweens[i]->cancel();
      tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // tweens keeps entries of notices that have already gone, so it can be longer than objects.
    if (i < objects.size() && !objects[i].empty() && objects[i][0]) {
      FlxSprite* leaving = objects[i][0].get();
      FlxTween::tween(Dynamic(static_cast<Object*>(leaving)), Dynamic::record({{"x", edge}}), kSendAwaySeconds,
                      {.onComplete = goneOf(leaving), .ease = &FlxEase::expoIn});
    }
  }
}

// The order box, points line, title line, icon is relied on by the reuse path, update and
// dropNotice. The first line alone changes between showings, so a reused notice measures and
// centres just that line again.
std::vector<Ref<FlxSprite>> OldPlazmoHud::noticeParts(int32_t points, double x, double y) {
  const std::string line = "You received " + std::to_string(points) + " points!";
  if (!spareNotices_.empty()) {
    std::vector<Ref<FlxSprite>> parts = std::move(spareNotices_.back());
    spareNotices_.pop_back();
    FlxSprite& box = *parts[0];
    box.setPosition(x, y);
    auto* line1 = static_cast<TrackerFlxText*>(parts[1].get());
    line1->set_text(line);
    line1->offset_y = (box.get_height() - line1->get_height()) / 2 + 12;
    // Undoes the kill from dropNotice; the caller adds the parts to the group again.
    for (const Ref<FlxSprite>& part : parts) part->revive();
    return parts;
  }

  auto box = make<FlxSprite>(x, y);
  box->makeGraphic(kNoticeWidth, kNoticeHeight, 0xFF000000u);
  box->set_alpha(0.45);
  box->scrollFactor->set(0, 0);

  auto line1 = make<TrackerFlxText>(line, 0, 0, 12, 0, "center", "Arimo-Regular.ttf", 0xFFFFFFFFu);
  line1->scrollFactor->set(0, 0);
  auto line2 = make<TrackerFlxText>("Points Awarded", 0, 0, 16, 0, "center", "Arimo-Bold.ttf", 0xFFFFFFFFu);
  line2->scrollFactor->set(0, 0);
  auto icon = make<AttachedSprite>(std::string("huds/oldplazmo/points"));
  icon->scrollFactor->set(0, 0);
  // Scales the icon to two thirds of the box height: one 100 high in a box of 75 gets scale 0.5
  // and becomes 50 high. An icon without height would divide by zero. The hitbox update makes the
  // width read below the scaled one.
  if (icon->get_height() > 0) {
    double s = box->get_height() / (icon->get_height() * 1.5);
    icon->scale->set(s, s);
    icon->updateHitbox();
  }

  const double boxHeight = box->get_height();
  // Both texts start one and a half icon widths in, which clears the icon at a quarter width. The
  // lines sit 12 pixels below and above the middle.
  line1->offset_x = line2->offset_x = 1.5 * icon->get_width();
  line1->offset_y = (boxHeight - line1->get_height()) / 2 + 12;
  line2->offset_y = (boxHeight - line2->get_height()) / 2 - 12;
  icon->xAdd = 0.25 * icon->get_width();
  icon->yAdd = (boxHeight - icon->get_height()) / 2;
  // The three parts follow the box, so tweens and update need to move only the box.
  line1->sprTracker = box;
  line2->sprTracker = box;
  icon->sprTracker = box;
  return {box, line1, line2, icon};
}

void OldPlazmoHud::dropNotice(FlxSprite* box) {
  auto notice = std::find_if(objects.begin(), objects.end(),
                             [&](const auto& parts) { return !parts.empty() && parts[0].get() == box; });
  // A notice sent away early may end twice (its own slide-out and the early
  // one); the first end takes it.
  if (notice == objects.end()) return;
  // Holds the references from here on, so box stays valid after it leaves the group.
  std::vector<Ref<FlxSprite>> parts = std::move(*notice);
  objects.erase(notice);
  // Only a notice this HUD made whole is kept (a script may have changed
  // the list's entries).
  const bool keep = !membersDestroyed && spareNotices_.size() < kSpareNotices && parts.size() == 4 &&
                    std::all_of(parts.begin(), parts.end(), [](const Ref<FlxSprite>& p) { return p && p->get_exists(); }) &&
                    dynamic_cast<TrackerFlxText*>(parts[1].get());
  for (Ref<FlxSprite>& part : parts) {
    if (!part) continue;
    // Killing clears the exists flag, so the test for keeping has to come before this loop.
    part->kill();
    remove(part.get(), true);
    if (!keep) part->destroy();
  }
  if (!keep) return;
  // A kept box must hear nothing more of its last showing: a notice sent
  // away early still has its own slide-out under way, whose end would drop
  // the box's next notice.
  if (FlxTween::globalManager) FlxTween::cancelTweensOf(Dynamic(static_cast<Object*>(box)));
  spareNotices_.push_back(std::move(parts));
}

// Switches the motions off without cancelling them, so slides, rests and the gathering delay go on
// from where they stood in onUnPause.
void OldPlazmoHud::onPause() {
  for (Ref<FlxTween>& tween : tweens)
    if (tween) tween->set_active(false);
  if (timer) timer->active = false;
}

void OldPlazmoHud::onUnPause() {
  for (Ref<FlxTween>& tween : tweens)
    if (tween) tween->set_active(true);
  if (timer) timer->active = true;
}

void OldPlazmoHud::update(double elapsed) {
  HudSong* song = this->song();
  // Halves the song's health: a value of 1 gives a share of 0.5 and 2 a full bar.
  if (playerHealth && song) playerHealth->percent = song->health() * 0.5;
  // At 60 frames a second a box covers about a twelfth of the remaining way per frame. The clamp
  // makes a frame of 0.2 s or longer land on the target instead of passing it.
  const double k = std::clamp(5 * elapsed, 0.0, 1.0);
  const double h = FlxG::height;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].empty() || !objects[i][0]) continue;
    FlxSprite& box = *objects[i][0];
    // On a screen 720 high with boxes of 75, the targets are 504, 419 and 334. A new notice is
    // made at the first of these, so it only slides sideways.
    double target = 0.7 * h - (box.get_height() + 10) * static_cast<double>(i);
    box.set_y(box.get_y() + (target - box.get_y()) * k);
  }
  HudBase::update(elapsed);
}

// The panel holds its own pointer to the song, so it must be let go there too.
void OldPlazmoHud::detachSong() {
  HudBase::detachSong();
  if (playerList) playerList->detachSong();
}

// Stops the timer and the tweens before the sprites go, so no callback meets a half-destroyed HUD.
void OldPlazmoHud::destroy() {
  if (timer) timer->cancel();
  timer = nullptr;
  for (Ref<FlxTween>& tween : tweens)
    if (tween) tween->cancel();
  tweens.clear();
  // The quick send-away tweens are not stored in tweens, so they are found through their targets.
  for (auto& notice : objects)
    for (Ref<FlxSprite>& part : notice)
      if (part) FlxTween::cancelTweensOf(Dynamic(static_cast<Object*>(part.get())));
  objects.clear();
  // Spare parts were taken out of the group, so the base destroy does not reach them and they are
  // destroyed here.
  for (auto& notice : spareNotices_)
    for (Ref<FlxSprite>& part : notice) part->destroy();
  spareNotices_.clear();
  playerList = nullptr;
  playerHealth = nullptr;
  dmgVignette = nullptr;
  textBox = nullptr;
  textChat = nullptr;
  inventory = nullptr;
  chatIcon = nullptr;
  menuIcon = nullptr;
  HudBase::destroy();
}

// The script constructor takes no song, so a HUD made that way shows the default stage's table.
BT_REFLECT(OldPlazmoHud, "huds.OldPlazmoHud") {
  c.scriptable();
  c.ctor<bool>(defaults(false));
  c.field("playerList", &OldPlazmoHud::playerList);
  c.field("playerHealth", &OldPlazmoHud::playerHealth);
  c.field("dmgVignette", &OldPlazmoHud::dmgVignette);
  c.field("textBox", &OldPlazmoHud::textBox);
  c.field("textChat", &OldPlazmoHud::textChat);
  c.field("inventory", &OldPlazmoHud::inventory);
  c.field("chatIcon", &OldPlazmoHud::chatIcon);
  c.field("menuIcon", &OldPlazmoHud::menuIcon);
  c.field("isAspectChanged", &OldPlazmoHud::isAspectChanged);
  c.field("barWidth", &OldPlazmoHud::barWidth);
  c.field("tweens", &OldPlazmoHud::tweens);
  // The outer array is built at each read: adding or removing notices in it leaves the HUD's own
  // list as it was.
  c.property("objects", [](OldPlazmoHud& hud) {
    Dynamic list = Dynamic::array();
    for (const auto& notice : hud.objects) list.push(toDynamic(notice));
    return list;
  });
  c.field("timer", &OldPlazmoHud::timer);
  c.field("accuScore", &OldPlazmoHud::accuScore);
  // Also a copy, and the HUD reads the real table only while it is constructed.
  c.property("stagePlayers", [](OldPlazmoHud& hud) {
    Dynamic all = Dynamic::stringMap();
    for (const auto& [stage, rows] : hud.stagePlayers) {
      Dynamic table = Dynamic::stringMap();
      for (const auto& [name, slot] : rows) table.set(name, Dynamic(slot));
      all.set(stage, table);
    }
    return all;
  });
  c.field("limit", &OldPlazmoHud::limit);
  c.method("addPlayerPoints", &OldPlazmoHud::addPlayerPoints);
}
