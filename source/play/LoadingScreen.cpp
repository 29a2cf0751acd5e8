/*
 * Builds the song's title card in the constructor and takes it apart in `outroAnimation`. If the
 * song has no usable icon the constructor returns early: the sprites stay null, `isLoaded` stays
 * false and the outro returns at once without calling `finishCallback`. Only the box and the large
 * picture are tweened. `update` places the small icon from the box and the dark layer from the
 * picture, and both texts have the box as their tracker.
 */
#include "source/play/LoadingScreen.h"

#include <algorithm>

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"
#include "source/data/Song.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/PlayState.h"

namespace {

std::string card_lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

LoadingScreen::LoadingScreen() {
  const std::string song = PlayState::SONG && PlayState::SONG->song ? *PlayState::SONG->song : std::string();
  std::string shownName = song;
  std::string composer = "NONE";
  // Credits replace only the shown name and the composer; the icon is still looked up by the
  // song's own name.
  if (PlayState::songCredits) {
    shownName = PlayState::songCredits->songName;
    composer = PlayState::songCredits->composer;
  }

  Ref<FlxGraphic> boxImage = Paths::returnGraphic("gameLoading/box", std::string("shared"));
  // A song called "My-Song" looks for "menus/main/icons/my-song".
  Ref<FlxGraphic> icon = Paths::returnGraphic("menus/main/icons/" + card_lowerCase(song), std::string("preload"));
  // Without the song's picture there is no card: its sizes come from it.
  if (!icon || icon->width <= 0 || icon->height <= 0) return;

  thumbnail = make<FlxSprite>(0, 0);
  thumbnail->loadGraphic(icon);
  // Fits the picture to the screen's width: a 320 wide icon on a 1280 wide screen gets 4. The
  // height takes the same factor, so the picture keeps its proportions.
  const double s = static_cast<double>(FlxG::width) / icon->width;
  thumbnail->scale->set(s, s);
  // Brings the width and height up to the scaled size, which the centring and the dark layer's
  // size below depend on.
  thumbnail->updateHitbox();
  thumbnail->scrollFactor->set(0, 0);
  thumbnail->screenCenter();
  add(thumbnail);

  thumbnailBlack = make<FlxSprite>();
  // The dark layer is a quarter of the picture each way and is drawn four times larger, so a 1280
  // wide picture needs only a 320 wide bitmap. The minimum of 1 keeps a tiny picture from asking
  // for an empty one.
  thumbnailBlack->makeGraphic(std::max(1, toInt32(0.25 * thumbnail->get_width())),
                              std::max(1, toInt32(0.25 * thumbnail->get_height())), 0xFF000000);
  thumbnailBlack->scale->set(4, 4);
  thumbnailBlack->updateHitbox();
  thumbnailBlack->scrollFactor->set(0, 0);
  thumbnailBlack->set_alpha(0.5);
  add(thumbnailBlack);

  box = make<FlxSprite>();
  // Without its image the box is still added, because the small icon and both texts take their
  // place from it.
  if (boxImage) box->loadGraphic(boxImage);
  box->set_alpha(0.5);
  box->scrollFactor->set(0, 0);
  box->set_x(0.5 * (FlxG::width - box->get_width()));
  box->set_y(0.5 * (FlxG::height - box->get_height()));
  add(box);

  box2 = make<FlxSprite>();
  box2->loadGraphic(icon);
  // Makes the small icon as tall as the box: a box 200 high and an icon 100 high give 2. The hit
  // box is not updated, so `update` works with the icon's unscaled size.
  const double boxScale = box->get_height() / icon->height;
  box2->scale->set(boxScale, boxScale);
  box2->scrollFactor->set(0, 0);
  add(box2);

  std::string title = shownName;
  // Only the shown title changes: "my-song" reads "my song".
  std::replace(title.begin(), title.end(), '-', ' ');
  songNameText = make<TrackerFlxText>(title, 0, 0, 24, 0, "center", "SourceSansPro-Bold.ttf", 0xFFFFFFFF);
  songNameText->scrollFactor->set(0, 0);
  songNameText->sprTracker = box;
  songNameText->updateHitbox();
  songNameText->centerX = true;
  songNameText->centerY = true;
  add(songNameText);

  // The offset puts the composer below the box: for a box 200 high it is 0.5 * 200 + 40 = 140.
  // Only `centerX` is set, unlike for the title.
  artistNameText = make<TrackerFlxText>(composer, 0, 0.5 * box->get_height() + 40, 14, 0, "center",
                                        "SourceSansPro-Bold.ttf", 0xFFFFFFFF);
  artistNameText->scrollFactor->set(0, 0);
  artistNameText->sprTracker = box;
  artistNameText->updateHitbox();
  artistNameText->centerX = true;
  add(artistNameText);

  isLoaded = box2 != nullptr;
  // The card's first frame already shows everything in place.
  update(0);
}

LoadingScreen::~LoadingScreen() = default;

void LoadingScreen::update(double elapsed) {
  // These are null on a card that could not be built, and `update` may still run for it.
  if (box2 && box) {
    box2->set_x(box->get_x() + 0.5 * (box->get_width() - box2->get_width()));
    // Half the icon's unscaled height cancels out, which leaves its centre a quarter of the box's
    // height above the top edge. For a box at y 260 and 200 high the centre is at 210.
    box2->set_y(box->get_y() - 0.5 * box2->get_height() - 0.25 * box->get_height());
  }
  // Re-placed every frame, so the dark layer leaves together with the picture during the outro.
  if (thumbnail && thumbnailBlack) {
    thumbnailBlack->set_x(thumbnail->get_x() + 0.5 * (thumbnailBlack->get_width() - thumbnail->get_width()));
    thumbnailBlack->set_y(thumbnail->get_y() + 0.5 * (thumbnailBlack->get_height() - thumbnail->get_height()));
  }
  FlxTypedGroup<FlxBasic>::update(elapsed);
}

void LoadingScreen::outroAnimation() {
  // Runs once per card; a second call would start rival tweens on the same sprites.
  if (isGoingOut || !isLoaded) return;
  isGoingOut = true;
  PlayState* song = PlayState::current();
  // The tweens and the timer can outlast the card, so their callbacks hold it weakly and do
  // nothing once it is gone.
  Weak<LoadingScreen> self(this);

  Ref<FlxTween> boxOut = FlxTween::tween(
      Dynamic(box), Dynamic::record({{"x", box->get_x() + (FlxG::width + 25)}}), 1.3,
      {.onComplete =
           [self](FlxTween*) {
             Ref<LoadingScreen> card = self.lock();
             if (!card) return;
             for (Ref<TrackerFlxText>* text : {&card->songNameText, &card->artistNameText})
               if (*text) {
                 // Taken out of the group before being destroyed, so the group does not go on
                 // updating or drawing a dead member.
                 card->remove(text->get());
                 (*text)->destroy();
               }
             if (card->box) {
               card->remove(card->box.get());
               card->box->destroy();
             }
           },
       .ease = &FlxEase::quadInOut});
  if (song) song->setModchartTween("loadingTween1", boxOut);

  // Stays null without a picture; `drop` then gets a null pointer and erases nothing.
  Ref<FlxTween> pictureOut;
  if (thumbnail) {
    // On a 1280 wide screen the picture starts at x 0 and ends at -1305, its right edge 25 past
    // the screen's left side.
    pictureOut = FlxTween::tween(
        Dynamic(thumbnail), Dynamic::record({{"x", thumbnail->get_x() - (FlxG::width + 25)}}), 1.5,
        {.onComplete =
             [self](FlxTween*) {
               Ref<LoadingScreen> card = self.lock();
               if (!card || !card->thumbnail) return;
               card->remove(card->thumbnail.get());
               card->thumbnail->destroy();
             },
         .ease = &FlxEase::quadInOut});
    if (song) song->setModchartTween("loadingTween2", pictureOut);
  }

  // The tags are dropped only while they still name this card's own tweens
  // and timer (a script may have put others under them since).
  Ref<FlxTimer> done = make<FlxTimer>();
  // Weak, because the tweens are needed only to compare identities and should not be kept alive
  // for that.
  Weak<FlxTween> boxTween(boxOut), pictureTween(pictureOut);
  // 1.6 seconds is longer than both tweens (1.3 and 1.5), so the card has left the screen before
  // `finishCallback` runs. Shortening it or lengthening a tween must keep that order.
  done->start(1.6, [self, boxTween, pictureTween](FlxTimer* timer) {
    Ref<LoadingScreen> card = self.lock();
    if (!card) return;
    // Looked up again when the timer fires, since the song screen present at the start may be gone
    // by then.
    PlayState* owner = PlayState::current();
    auto drop = [](auto& table, const std::string& tag, const void* own) {
      if (auto it = table.find(tag); it != table.end() && own && it->second.get() == own) table.erase(it);
    };
    if (owner) {
      drop(owner->modchartTweens, "loadingTween1", boxTween.get());
      drop(owner->modchartTweens, "loadingTween2", pictureTween.get());
    }
    if (card->finishCallback) {
      // Called through a copy, so the callback may replace or clear `finishCallback` while it is
      // running.
      std::function<void()> callback = card->finishCallback;
      callback();
    }
    // The timer keeps its tag until the callback has returned.
    if (owner) drop(owner->modchartTimers, "loadingTimer", timer);
  });
  if (song) song->setModchartTimer("loadingTimer", done);
}

BT_REFLECT(LoadingScreen, "LoadingScreen") {
  c.scriptable();
  c.ctor<>();
  c.field("thumbnail", &LoadingScreen::thumbnail);
  c.field("box", &LoadingScreen::box);
  c.field("box2", &LoadingScreen::box2);
  c.field("thumbnailBlack", &LoadingScreen::thumbnailBlack);
  c.field("songNameText", &LoadingScreen::songNameText);
  c.field("artistNameText", &LoadingScreen::artistNameText);
  c.field("finishCallback", &LoadingScreen::finishCallback);
  c.field("isGoingOut", &LoadingScreen::isGoingOut);
  c.field("isLoaded", &LoadingScreen::isLoaded);
  c.method("outroAnimation", &LoadingScreen::outroAnimation);
}
