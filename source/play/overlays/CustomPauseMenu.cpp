/*
 * Builds one of two looks of the pause panel, then runs its selection until an item is confirmed
 * or the menu is backed out of. The constructor sets the anchor points, item names and look before
 * it calls the builder, which reads them, and highlights the first choice once the buttons exist.
 * A button's `ID` is its index in `menuItems`, and that link carries the selection from
 * `itemChange` to the action in `update`. `selectedSome` ends input for good, and `destroyed_`
 * tells `update` that an action has already torn the menu down.
 */
#include "source/play/overlays/CustomPauseMenu.h"

#include <algorithm>
#include <memory>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/Song.h"
#include "source/input/Controls.h"
#include "source/objects/AttachedSprite.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/PauseSubState.h"

namespace {

const std::string kPanelLibrary = "shared";
constexpr double kPanelScrollVolume = 0.4;
constexpr double kPanelMusicTopVolume = 0.7;
// At this rate a climb from silence to the top volume takes about 23 seconds.
constexpr double kPanelMusicRisePerSecond = 0.03;
constexpr uint32_t kDimmed = 0xFF979797u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Modern look: the three buttons 181 px apart from 13 px in, 450 px down;
// the song's icon 218 px high, 190 px down.
constexpr const char* kModernButtons[] = {"leaveButton", "resetButton", "resumeButton"};
constexpr double kModernButtonStep = 181;
constexpr double kIconHeight = 218;
constexpr double kIconY = 190;

// A scroll factor of 0 keeps the backdrop fixed to the screen. It is centred by the size it has
// after loading, so the image must come first.
Ref<FlxSprite> custom_backdrop(const char* key) {
  auto bg = make<FlxSprite>();
  if (Ref<FlxGraphic> image = Paths::image(key, kPanelLibrary)) bg->loadGraphic(image);
  bg->scrollFactor->set(0, 0);
  bg->set_x((FlxG::width - bg->get_width()) / 2);
  bg->set_y((FlxG::height - bg->get_height()) / 2);
  return bg;
}

}  // namespace

CustomPauseMenu::CustomPauseMenu(bool old) {
  // Both points come from the shared pool and are handed back in `destroy`.
  lastPoint = FlxPoint::get(463, 510);
  startPoint = FlxPoint::get(463, 206);
  menuItems = {"Resume Game", "Reset Character", "Leave Game"};
  isOld = old;

  pauseMusic = PauseSubState::startPauseMusic(Paths::music(isOld ? "oldPlazmo" : "modernPlazmo", kPanelLibrary));
  if (isOld)
    buildOld();
  else
    buildModern();
  // A change of 0 keeps the selection and only paints the highlight, though it also plays the
  // scroll sound as the menu opens.
  itemChange(0);

  // The last camera in the list draws over the others, so the menu appears on top of the game and
  // its HUD.
  if (FlxG::cameras && FlxG::cameras->list && !FlxG::cameras->list->empty())
    set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{FlxG::cameras->list->back()}));
}

CustomPauseMenu::~CustomPauseMenu() = default;

void CustomPauseMenu::buildOld() {
  Ref<FlxSprite> bg = custom_backdrop(kOldBackdrop);
  add(bg);
  songInfoSetup(bg);
  itemGroup = make<FlxTypedGroup<FlxSprite>>();
  // The group joins the menu before the labels do, so the labels are drawn over their buttons even
  // though both are made in the same loop.
  add(itemGroup);
  for (size_t i = 0; i < menuItems.size(); ++i) {
    auto button = make<FlxSprite>();
    if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas(kOldButton, kPanelLibrary)) button->set_frames(frames);
    // Both animations run once at one frame per second and serve as the two states of the button
    // that `itemChange` switches between.
    button->animation->addByPrefix("normal", "button idle", 1, false);
    button->animation->addByPrefix("select", "button select", 1, false);
    button->animation->play("normal");
    button->ID = static_cast<int32_t>(i);
    button->updateHitbox();

    auto label = make<TrackerFlxText>(menuItems[i], 0, 0, 24, 0, "center", "arial.ttf", kWhite);
    label->sprTracker = button;
    label->centerX = true;
    label->centerY = true;
    placeOldLook(*button);
    itemGroup->add(button);
    add(label);
  }
}

void CustomPauseMenu::buildModern() {
  startPoint->set(13, 450);
  Ref<FlxSprite> bg = custom_backdrop(kModernBackdrop);
  add(bg);
  songInfoSetup(bg);

  if (PlayState::SONG) {
    const std::string song = PlayState::SONG->song.value_or("");
    std::string lower = song;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto icon = make<AttachedSprite>("menus/main/icons/" + lower, std::nullopt, kPanelLibrary);
    // The guard avoids a division by zero. A frame 436 high gets the scale 218 / 436 = 0.5.
    if (icon->frameHeight > 0) {
      const double scale = kIconHeight / icon->frameHeight;
      icon->scale->set(scale, scale);
    }
    // The hit box must be renewed before the centring below, which needs the scaled width: a 560
    // wide panel and a 218 wide icon give an `xAdd` of 171.
    icon->updateHitbox();
    icon->sprTracker = bg;
    icon->xAdd = (bg->get_width() - icon->get_width()) / 2;
    icon->yAdd = kIconY;
    add(icon);
  }

  itemGroup = make<FlxTypedGroup<FlxSprite>>();
  add(itemGroup);
  // Left to right this look runs the other way round from the old one. The order must match
  // `kModernButtons`, since a button's picture comes from that table and its action from this
  // list.
  menuItems = {"Leave Game", "Reset Character", "Resume Game"};
  for (int32_t i = 0; i < 3; ++i) {
    auto button = make<AttachedSprite>(std::string("pauseMenu/modern/") + kModernButtons[i], std::nullopt, kPanelLibrary);
    button->ID = i;
    button->updateHitbox();
    button->sprTracker = bg;
    // The offsets from the panel's left edge come to 13, 194 and 375.
    button->xAdd = 13 + kModernButtonStep * i;
    button->yAdd = 450;
    itemGroup->add(button);
  }
  // Starts on "Resume Game", index 2, the rightmost button.
  curSelected = static_cast<int32_t>(menuItems.size()) - 1;

  // The panel starts just above the screen and drops to its centred place: 600 high on a 720 high
  // screen, it goes from -600 to 60. Input is already read while it moves.
  bg->set_y(-bg->get_height());
  dropIn_ = FlxTween::tween(Dynamic(bg), Dynamic::record({{"y", (FlxG::height - bg->get_height()) / 2}}), 0.75,
                            {.ease = &FlxEase::expoOut});
}

// Stacks four centred lines on the backdrop, the song's name first, larger and bold. Known credits
// replace all four lines, including the name taken from the song. A null backdrop adds nothing.
void CustomPauseMenu::songInfoSetup(const Ref<FlxSprite>& backdrop) {
  if (!backdrop) return;
  std::vector<std::pair<std::string, int32_t>> lines = {
      {PlayState::SONG ? PlayState::SONG->song.value_or("") : std::string(), 24},
      {"COMPOSERS: ???", 14},
      {"ARTISTS: ???", 14},
      {"CHARTERS: ???", 14}};
  if (const std::optional<SongCredits>& credits = PlayState::songCredits) {
    lines = {{credits->songName, 24},
             {"COMPOSERS: " + credits->composer, 14},
             {"ARTISTS: " + credits->artist, 14},
             {"CHARTERS: " + credits->charter, 14}};
  }
  // Sum of the heights so far plus 5 per line. With a title 28 high the second line sits at 33 +
  // 50 = 83 in the modern look and at 33 + 140 = 173 in the old one, where the title itself is
  // raised to -30.
  double stacked = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    auto text = make<TrackerFlxText>(lines[i].first, 0, 0, lines[i].second, 0, "center",
                                     isOld ? "arial.ttf" : "gotham.ttf", kWhite);
    text->centerX = true;
    text->set_bold(i == 0);
    if (isOld)
      text->offset_y = i == 0 ? -30 : stacked + 140;
    else
      text->offset_y = stacked + 50;
    text->sprTracker = backdrop;
    add(text);
    stacked += text->get_height() + 5;
  }
}

// Moves the selection, plays one of three scroll sounds at random and repaints the buttons. The
// sum is made in 64 bits so that a large `change` from a script cannot overflow before it is
// wrapped.
void CustomPauseMenu::itemChange(int32_t change) {
  const int64_t next = int64_t(curSelected) + change;
  const int32_t pick = FlxG::random ? FlxG::random->int_(1, 3) : 1;
  if (FlxG::sound)
    FlxG::sound->play(FlxSoundAsset(Paths::sound(kScrollSound + std::to_string(pick))), kPanelScrollVolume);
  const int32_t count = itemGroup ? itemGroup->length : 0;
  curSelected = CoolUtil::wrapSelection(next, count);

  for (int32_t i = 0; i < count; ++i) {
    FlxSprite* button = itemGroup->member(i);
    if (!button) continue;
    // Compared by `ID` and not by slot, so an empty slot or a reordered group still lights the
    // right button.
    const bool chosen = button->ID == curSelected;
    if (isOld)
      button->animation->play(chosen ? "select" : "normal");
    else
      button->set_color(chosen ? kWhite : kDimmed);
  }
}

// "Leave Game" is recognised by its text, so renaming that item moves its button into the column.
// With a height of 80 and an offset of 5, button 1 stands at y 206 + 85 = 291.
void CustomPauseMenu::placeOldLook(FlxSprite& button) {
  const bool leave = button.ID >= 0 && button.ID < static_cast<int32_t>(menuItems.size()) &&
                     menuItems[static_cast<size_t>(button.ID)] == "Leave Game";
  if (leave)
    button.setPosition(lastPoint->get_x(), lastPoint->get_y());
  else
    button.setPosition(startPoint->get_x(), startPoint->get_y() + (button.get_height() + buttonOffset) * button.ID);
}

void CustomPauseMenu::update(double elapsed) {
  // Closing, restarting or leaving may release the last outside reference to the menu, and this
  // one keeps it alive until the method returns.
  Ref<CustomPauseMenu> hold(this);
  if (!selectedSome) {
    if (pauseMusic && pauseMusic->get_volume() < kPanelMusicTopVolume)
      pauseMusic->set_volume(pauseMusic->get_volume() + kPanelMusicRisePerSecond * elapsed);

    Controls& controls = get_controls();
    if (isOld) {
      if (controls.get_UI_UP_P()) itemChange(-1);
      if (controls.get_UI_DOWN_P()) itemChange(1);
    } else {
      if (controls.get_UI_LEFT_P()) itemChange(-1);
      if (controls.get_UI_RIGHT_P()) itemChange(1);
    }
    if (controls.get_ACCEPT()) {
      // Set before the action runs, so that nothing the action triggers can confirm a second time.
      selectedSome = true;
      // Scripts can write both the list and the index, hence the range check. The actions are
      // chosen by the item's text, which must stay the same here and in the builders.
      const std::string item =
          curSelected >= 0 && curSelected < static_cast<int32_t>(menuItems.size()) ? menuItems[curSelected] : "";
      if (item == "Leave Game")
        PauseSubState::leaveSong();
      else if (item == "Reset Character")
        restartSong(false);
      else if (item == "Resume Game")
        close();
    }
    // Back in the frame of a confirmation would close the menu over the
    // restart or the leaving it asked for, and resume the song under it.
    if (!selectedSome && controls.get_BACK()) {
      selectedSome = true;
      close();
    }
  }
  // An action above may have destroyed the menu at once, and then neither the buttons nor the base
  // class may be updated.
  if (destroyed_) return;
  // Placed anew every frame, so in the old look a script's change to `startPoint`, `lastPoint` or
  // `buttonOffset` shows without another call.
  for (int32_t i = 0; itemGroup && i < itemGroup->length; ++i)
    if (FlxSprite* button = itemGroup->member(i)) placeOldLook(*button);
  MusicBeatSubstate::update(elapsed);
}

void CustomPauseMenu::restartSong(bool noTrans) { PauseSubState::restartSong(noTrans); }

// The tween is cancelled first because it holds the panel and would go on moving it. The points
// are returned to the pool and then cleared, so a second call cannot return them twice.
void CustomPauseMenu::destroy() {
  destroyed_ = true;
  if (dropIn_) dropIn_->cancel();
  dropIn_ = nullptr;
  PauseSubState::stopPauseMusic(pauseMusic);
  MusicBeatSubstate::destroy();
  itemGroup = nullptr;
  if (startPoint) startPoint->put();
  if (lastPoint) lastPoint->put();
  startPoint = lastPoint = nullptr;
}

// `dropIn_` and `destroyed_` are not exposed to scripts. The defaults given here repeat those of
// the header and have to change together with them.
BT_REFLECT(CustomPauseMenu, "CustomPauseMenu") {
  c.scriptable();
  c.ctor<bool>(defaults(false));
  c.field("menuItems", &CustomPauseMenu::menuItems);
  c.field("curSelected", &CustomPauseMenu::curSelected);
  c.field("itemGroup", &CustomPauseMenu::itemGroup);
  c.field("selectedSome", &CustomPauseMenu::selectedSome);
  c.field("startPoint", &CustomPauseMenu::startPoint);
  c.field("lastPoint", &CustomPauseMenu::lastPoint);
  c.field("buttonOffset", &CustomPauseMenu::buttonOffset);
  c.field("pauseMusic", &CustomPauseMenu::pauseMusic);
  c.field("isOld", &CustomPauseMenu::isOld);
  c.method("itemChange", &CustomPauseMenu::itemChange, defaults(0));
  c.method("songInfoSetup", &CustomPauseMenu::songInfoSetup);
  c.staticMethod("restartSong", &CustomPauseMenu::restartSong, defaults(false));
}
