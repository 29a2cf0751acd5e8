/*
 * Runs the story mode's week list, from browsing to starting a run. create fills loadedWeeks with
 * the weeks that may be shown and grpWeekText with one title for each in the same order, so
 * curWeek indexes both. update passes key presses to changeWeek and changeDifficulty, which
 * refresh the pictures, texts and target score; changeWeek has to run first because it renews the
 * difficulty choice. selectWeek fills PlayState and starts a timer that switches to the song.
 * curWeek and lastDifficultyName are static, so a later visit opens on the last choice.
 */
#include "source/menus/StoryMenuState.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxSubState.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxAxes.h"
#include "engine/util/FlxTimer.h"
#include "platform/Sound.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/data/Song.h"
#include "source/data/WeekData.h"
#include "source/input/Controls.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/MenuItem.h"
#include "source/menus/MenuSelection.h"
#include "source/menus/ResetScoreSubState.h"
#include "source/objects/MenuCharacter.h"
#include "source/play/LoadingState.h"
#include "source/play/PlayState.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/CounterArea.h"
#include "source/screens/ScreenDirectory.h"

// A position in loadedWeeks, not in WeekData::weeksList; selectedWeekIndex converts it.
int32_t StoryMenuState::curWeek = 0;
std::string StoryMenuState::lastDifficultyName;

namespace {

// The band the backdrop and the characters stand in, under the black bar.
constexpr double kBandTop = 56;
// The band ends at 56 + 386 = 442, ten pixels above the first week title, which is placed at 56 +
// 396 = 452.
constexpr int32_t kBandHeight = 386;
constexpr uint32_t kBandColor = 0xFFF9CF51;
constexpr uint32_t kTrackColor = 0xFFE55777;
// The difficulty picture is centred in this slot between the arrows.
constexpr double kDifficultySlot = 308;
// Measured from the left edge of the left arrow to the left edge of the right one.
constexpr double kRightArrowDistance = 376;
constexpr double kDifficultyFadeSeconds = 0.07;
constexpr double kStartDelaySeconds = 1;
constexpr double kLockedAlpha = 0.6;

void story_play(const char* key) {
  if (FlxG::sound) FlxG::sound->play(Paths::sound(key));
}

std::string story_upper(std::string text) {
  // std::toupper is undefined for negative values other than EOF, which bytes above 127 would give
  // where char is signed; hence the cast.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

StoryMenuState::StoryMenuState(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {}

StoryMenuState::~StoryMenuState() = default;

void StoryMenuState::initClass() {
  ScreenDirectory::set(ScreenId::StoryMenu, [] { return Ref<FlxState>(make<StoryMenuState>()); });
  curWeek = 0;
  lastDifficultyName.clear();
}

void StoryMenuState::shutdownClass() {
  // initClass resets the statics but also registers the screen again, so the registration has to
  // be removed after it, not before.
  initClass();
  ScreenDirectory::set(ScreenId::StoryMenu, nullptr);
}

// A week is locked only while the week named in weekBefore is not completed; no entry in
// weekCompleted counts as not completed. An unknown week, one marked startUnlocked and one with no
// weekBefore are all open.
bool StoryMenuState::weekIsLocked(const std::string& name) {
  auto found = WeekData::weeksLoaded.find(name);
  if (found == WeekData::weeksLoaded.end() || !found->second) return false;
  const WeekData& week = *found->second;
  const std::string before = week.weekBefore.value_or("");
  if (week.startUnlocked || before.empty()) return false;
  auto done = WeekData::weekCompleted.find(before);
  return done == WeekData::weekCompleted.end() || !done->second;
}

// The pointer is borrowed from loadedWeeks and is null when no week can be shown, so callers have
// to test it.
WeekData* StoryMenuState::selectedWeekData() const {
  if (curWeek < 0 || static_cast<size_t>(curWeek) >= loadedWeeks.size()) return nullptr;
  return loadedWeeks[static_cast<size_t>(curWeek)].get();
}

// Hidden weeks make the two lists differ. With A, B and C in weeksList and B hidden, loadedWeeks
// holds A and C; curWeek 1 is C, and the result is 2. It is -1 when no week is selected.
int32_t StoryMenuState::selectedWeekIndex() const {
  const WeekData* week = selectedWeekData();
  return week ? CoolUtil::indexOf(WeekData::weeksList, week->fileName) : -1;
}

void StoryMenuState::create() {
  Paths::clearStoredMemory();
  Paths::clearUnusedMemory();

  PlayState::isStoryMode = true;
  WeekData::reloadWeekFiles(true);
  // A first bound against the full list, which may be longer than the list on show; changeWeek(0)
  // at the end wraps curWeek to the weeks really shown.
  if (curWeek < 0 || static_cast<size_t>(curWeek) >= WeekData::weeksList.size()) curWeek = 0;
  persistentUpdate = persistentDraw = true;

  scoreText = make<FlxText>(10, 10, 0, std::string("SCORE: 49324858"), 36);
  scoreText->setFormat(std::string("VCR OSD Mono"), 32);
  // Right of the frame-rate counter while it is shown (below it would be on
  // the week's band).
  scoreText->set_x(counter_area::clearX(scoreText->get_y(), scoreText->get_y() + scoreText->get_height(), 10));

  txtWeekTitle = make<FlxText>(FlxG::width * 0.7, 10, 0, std::string(), 32);
  txtWeekTitle->setFormat(std::string("VCR OSD Mono"), 32, 0xFFFFFFFF, std::string("right"));
  txtWeekTitle->set_alpha(0.7);

  // May be null, so each use below is guarded: locks and arrows are still created without the
  // atlas, and later code can rely on the arrows being there.
  Ref<FlxAtlasFrames> ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");

  // Built here because the titles take their height from bgSprite, but added to the screen much
  // later to get the drawing order right.
  Ref<FlxSprite> band = make<FlxSprite>(0, kBandTop);
  band->makeGraphic(FlxG::width, kBandHeight, kBandColor);
  bgSprite = make<FlxSprite>(0, kBandTop);
  bgSprite->set_antialiasing(ClientPrefs::globalAntialiasing);

  grpWeekText = make<FlxTypedGroup<MenuItem>>();
  add(grpWeekText);

  Ref<FlxSprite> blackBar = make<FlxSprite>(0, 0);
  blackBar->makeGraphic(FlxG::width, static_cast<int32_t>(kBandTop), 0xFF000000);
  add(blackBar);

  grpWeekCharacters = make<FlxTypedGroup<MenuCharacter>>();
  grpLocks = make<FlxTypedGroup<FlxSprite>>();
  add(grpLocks);

  DiscordClient::changePresence("In the Menus", std::nullopt);

  int32_t shown = 0;
  for (const std::string& name : WeekData::weeksList) {
    auto found = WeekData::weeksLoaded.find(name);
    if (found == WeekData::weeksLoaded.end() || !found->second) continue;
    Ref<WeekData> week = found->second;
    const bool locked = weekIsLocked(name);
    // Skipped before anything is stored, so loadedWeeks, the titles and the counter stay in step.
    if (locked && week->hiddenUntilUnlocked) continue;
    loadedWeeks.push_back(week);
    WeekData::setDirectoryFromWeek(week.get());

    Ref<MenuItem> title = make<MenuItem>(0, bgSprite->get_y() + 396, name);
    // Titles are spaced by their own height plus 20: at a height of 100 the offsets are 0, 120 and
    // 240.
    title->set_y(title->get_y() + (title->get_height() + 20) * shown);
    title->targetY = shown;
    grpWeekText->add(title);
    title->set_x((FlxG::width - title->get_width()) * 0.5);
    title->set_antialiasing(ClientPrefs::globalAntialiasing);

    if (locked) {
      Ref<FlxSprite> lock = make<FlxSprite>(title->get_width() + 10 + title->get_x(), 0);
      if (ui) {
        lock->set_frames(ui);
        lock->animation->addByPrefix("lock", "lock");
        lock->animation->play(std::string("lock"));
      }
      // Only locked weeks get a lock, so a lock's place in its group says nothing about its week.
      // The ID keeps the title's index, by which update finds the title to follow.
      lock->ID = shown;
      lock->set_antialiasing(ClientPrefs::globalAntialiasing);
      grpLocks->add(lock);
    }
    ++shown;
  }

  // The characters start out as those of the first week shown, whichever week is selected;
  // changeWeek(0) below puts the right ones in.
  const WeekData* first = loadedWeeks.empty() ? nullptr : loadedWeeks.front().get();
  WeekData::setDirectoryFromWeek(first);
  // On a screen 1280 wide the three slots are at x 170, 490 and 810. A slot the week lists no
  // character for gets an empty optional.
  for (int k = 0; k < 3; ++k) {
    std::optional<std::string> name;
    if (first && first->weekCharacters && static_cast<size_t>(k) < first->weekCharacters->size())
      name = (*first->weekCharacters)[static_cast<size_t>(k)];
    Ref<MenuCharacter> character = make<MenuCharacter>(FlxG::width * 0.25 * (1 + k) - 150, name);
    character->set_y(character->get_y() + 70);
    grpWeekCharacters->add(character);
  }

  difficultySelectors = make<FlxGroup>();
  add(difficultySelectors);

  // With no title the arrows stand where the first title would.
  double arrowX = FlxG::width * 0.5 + 10, arrowY = bgSprite->get_y() + 396 + 10;
  if (MenuItem* t = grpWeekText->member(0)) {
    arrowX = t->get_x() + t->get_width() + 10;
    arrowY = t->get_y() + 10;
  }
  leftArrow = make<FlxSprite>(arrowX, arrowY);
  if (ui) {
    leftArrow->set_frames(ui);
    leftArrow->animation->addByPrefix("idle", "arrow left");
    leftArrow->animation->addByPrefix("press", "arrow push left");
    leftArrow->animation->play(std::string("idle"));
  }
  leftArrow->set_antialiasing(ClientPrefs::globalAntialiasing);
  difficultySelectors->add(leftArrow);

  if (lastDifficultyName.empty()) lastDifficultyName = CoolUtil::defaultDifficulty;
  // A starting value without a week; changeWeek(0) below asks again with the selected one.
  curDifficulty = menu_selection::offerWeekDifficulties(nullptr, lastDifficultyName);

  sprDifficulty = make<FlxSprite>(0, leftArrow->get_y());
  sprDifficulty->set_antialiasing(ClientPrefs::globalAntialiasing);
  difficultySelectors->add(sprDifficulty);

  rightArrow = make<FlxSprite>(leftArrow->get_x() + kRightArrowDistance, leftArrow->get_y());
  if (ui) {
    rightArrow->set_frames(ui);
    rightArrow->animation->addByPrefix("idle", "arrow right");
    rightArrow->animation->addByPrefix("press", "arrow push right", 24, false);
    rightArrow->animation->play(std::string("idle"));
  }
  rightArrow->set_antialiasing(ClientPrefs::globalAntialiasing);
  difficultySelectors->add(rightArrow);

  // Later members draw on top, so the band, the backdrop and the characters cover the titles and
  // locks that scroll up behind them. Adding them earlier would let the titles run across the
  // picture.
  add(band);
  add(bgSprite);
  add(grpWeekCharacters);

  Ref<FlxSprite> tracksLabel = make<FlxSprite>(FlxG::width * 0.07, bgSprite->get_y() + 425);
  if (Ref<FlxGraphic> label = Paths::image("Menu_Tracks")) tracksLabel->loadGraphic(label);
  tracksLabel->set_antialiasing(ClientPrefs::globalAntialiasing);
  add(tracksLabel);

  txtTracklist = make<FlxText>(FlxG::width * 0.05, tracksLabel->get_y() + 60, 0, std::string(), 32);
  txtTracklist->set_alignment(std::string("center"));
  txtTracklist->set_font(Paths::font("vcr.ttf"));
  txtTracklist->set_color(kTrackColor);
  add(txtTracklist);

  add(scoreText);
  add(txtWeekTitle);

  // The order matters: changeWeek settles the week's difficulties and curDifficulty, and
  // changeDifficulty then loads the picture and score for that choice.
  changeWeek(0);
  changeDifficulty(0);
  MusicBeatState::create();
}

// Moves the selection and refreshes all that depends on the week; a change of 0 only refreshes.
// The sum is made in 64 bits, so a large change from a script cannot overflow before it is
// wrapped.
void StoryMenuState::changeWeek(int32_t change) {
  const auto visible = static_cast<int32_t>(loadedWeeks.size());
  curWeek = CoolUtil::wrapSelection(int64_t(curWeek) + change, visible);

  WeekData* week = selectedWeekData();
  // Comes before the picture lookup below, so that it is made with this week's directory set.
  WeekData::setDirectoryFromWeek(week);
  txtWeekTitle->set_text(week ? story_upper(week->storyName.value_or("")) : std::string());
  // Placed after the text is set, since the width it is aligned by depends on the text.
  txtWeekTitle->set_x(FlxG::width - (txtWeekTitle->get_width() + 10));

  const bool unlocked = week && !weekIsLocked(week->fileName);
  for (int32_t k = 0; k < grpWeekText->length; ++k) {
    MenuItem* title = grpWeekText->member(k);
    if (!title) continue;
    // Distance from the selected week: with curWeek 2 the titles get -2, -1, 0, 1 and so on. Only
    // the title at 0 is fully opaque, and only if its week is unlocked.
    title->targetY = k - curWeek;
    title->set_alpha(title->targetY == 0 && unlocked ? 1 : kLockedAlpha);
  }

  bgSprite->set_visible(true);
  const std::string background = week ? week->weekBackground.value_or("") : std::string();
  if (background.empty()) {
    bgSprite->set_visible(false);
  } else if (Ref<FlxGraphic> picture = Paths::image("menubackgrounds/menu_" + background)) {
    bgSprite->loadGraphic(picture);
  } else {
    // The backdrop of another week must not stay up under this one's name.
    bgSprite->set_visible(false);
  }

  // PlayState gets the position in the full week list, which can be larger than curWeek when weeks
  // are hidden.
  PlayState::storyWeek = selectedWeekIndex();
  difficultySelectors->set_visible(unlocked);
  curDifficulty = menu_selection::offerWeekDifficulties(week, lastDifficultyName);
  updateText();
}

void StoryMenuState::changeDifficulty(int32_t change) {
  const auto count = static_cast<int32_t>(CoolUtil::difficulties.size());
  curDifficulty = CoolUtil::wrapSelection(int64_t(curDifficulty) + change, count);

  WeekData* week = selectedWeekData();
  WeekData::setDirectoryFromWeek(week);
  // Leaves before the list is indexed; the remembered name and the score stay as they were.
  if (count == 0) return;
  const std::string name = CoolUtil::difficulties[static_cast<size_t>(curDifficulty)];
  Ref<FlxGraphic> picture = Paths::image("menudifficulties/" + Paths::formatToSongPath(name));
  if (!picture) {
    // A difficulty without its picture shows none rather than another's.
    if (tweenDifficulty) tweenDifficulty->cancel();
    tweenDifficulty = nullptr;
    sprDifficulty->set_visible(false);
  } else if (picture != sprDifficulty->get_graphic() || !sprDifficulty->get_visible()) {
    // Reached only for a new picture or one that was hidden, so a refresh with the same difficulty
    // does not restart the fade.
    sprDifficulty->set_visible(true);
    sprDifficulty->loadGraphic(picture);
    sprDifficulty->set_x(leftArrow->get_x() + 60);
    sprDifficulty->set_x(sprDifficulty->get_x() + (kDifficultySlot - sprDifficulty->get_width()) / 3);
    sprDifficulty->set_alpha(0);
    // The picture drops 30 pixels while it fades in: with the arrow at y 462 it goes from 447 to
    // 477 in 0.07 seconds.
    sprDifficulty->set_y(leftArrow->get_y() - 15);
    // Two tweens running at once would both write y and alpha, so the old one has to end first.
    if (tweenDifficulty) tweenDifficulty->cancel();
    // The callback holds the menu weakly and does not keep it alive. It clears the field only if
    // it still holds the finished tween, so a newer one is not lost.
    Weak<StoryMenuState> self(this);
    tweenDifficulty = FlxTween::tween(Dynamic(sprDifficulty),
                                      Dynamic::record({{"y", leftArrow->get_y() + 15}, {"alpha", 1}}),
                                      kDifficultyFadeSeconds, {.onComplete = [self](FlxTween* done) {
                                        Ref<StoryMenuState> menu = self.lock();
                                        if (menu && menu->tweenDifficulty.get() == done) menu->tweenDifficulty = nullptr;
                                      }});
  }
  // Kept by name, because the same difficulty can stand at another position in another week's
  // list.
  lastDifficultyName = name;
  if (week) intendedScore = Highscore::getWeekScore(week->fileName, curDifficulty);
}

void StoryMenuState::updateText() {
  WeekData* week = selectedWeekData();
  for (int32_t k = 0; k < grpWeekCharacters->length; ++k) {
    MenuCharacter* character = grpWeekCharacters->member(k);
    if (!character) continue;
    std::optional<std::string> name;
    // The size is checked because a week may name fewer characters than there are slots; the slots
    // left over pass an empty optional.
    if (week && week->weekCharacters && static_cast<size_t>(k) < week->weekCharacters->size())
      name = (*week->weekCharacters)[static_cast<size_t>(k)];
    // With no week to show, no one stands over the list.
    character->changeCharacter(week ? name : std::optional<std::string>(std::string()));
  }

  std::string tracks;
  if (week && week->songs)
    for (const WeekSong& song : *week->songs) tracks += song.name + "\n";
  txtTracklist->set_text(story_upper(std::move(tracks)));
  txtTracklist->screenCenter(FlxAxes::X);
  // Centred first and then moved left by 0.35 of the width, so the middle of the list lies at 0.15
  // of the screen: 192 on a width of 1280. The text has to be set before, as centring uses its
  // width.
  txtTracklist->set_x(txtTracklist->get_x() - FlxG::width * 0.35);

  intendedScore = week ? Highscore::getWeekScore(week->fileName, curDifficulty) : 0;
}

void StoryMenuState::showScore() {
  // The flag makes the first call write the text even if the score happens to equal the initial
  // shownScore_.
  if (scoreShown_ && shownScore_ == lerpScore) return;
  // Written only when the number changes: the frame path makes no text.
  scoreText->set_text("WEEK SCORE:" + std::to_string(lerpScore));
  shownScore_ = lerpScore;
  scoreShown_ = true;
}

void StoryMenuState::update(double elapsed) {
  // The share of the gap closed in this frame: half of it at 60 frames a second, all of it once a
  // frame takes 1/30 second or longer.
  const double f = std::clamp(elapsed * 30, 0.0, 1.0);
  // From 0 towards 1000 at 60 frames a second this gives 500, 750, 875, 937, 968, 984 and 992, and
  // the next line then sets 1000. Without that step a rising score would stick: from 999, half the
  // gap rounds down to 999 again.
  lerpScore = static_cast<int32_t>(std::floor(lerpScore + (double(intendedScore) - lerpScore) * f));
  if (std::abs(double(intendedScore) - lerpScore) < 10) lerpScore = intendedScore;
  showScore();

  Controls& controls = get_controls();
  // Both flags are set once the menu is leaving, and from then on the selection stays as it is.
  if (!movedBack && !selectedWeek) {
    const bool up = controls.get_UI_UP_P();
    const bool down = controls.get_UI_DOWN_P();
    if (up) {
      changeWeek(-1);
      story_play("scrollMenu");
    }
    if (down) {
      changeWeek(1);
      story_play("scrollMenu");
    }
    // The arrows look pressed for as long as the key is held, while the difficulty below moves
    // once for each press.
    const char* right = controls.get_UI_RIGHT() ? "press" : "idle";
    const char* left = controls.get_UI_LEFT() ? "press" : "idle";
    if (rightArrow->animation) rightArrow->animation->play(std::string(right));
    if (leftArrow->animation) leftArrow->animation->play(std::string(left));

    // A new week needs its difficulty picture and score even when neither side key is pressed,
    // hence the call with 0 after up or down.
    if (controls.get_UI_RIGHT_P()) changeDifficulty(1);
    else if (controls.get_UI_LEFT_P()) changeDifficulty(-1);
    else if (up || down) changeDifficulty(0);

    if (FlxG::keys && FlxG::keys->checkStatus(FlxKey::CONTROL, FlxInputState::JUST_PRESSED)) {
      if (Ref<FlxSubState> changers = ScreenDirectory::makeOverlay(OverlayId::GameplayChangers)) {
        // Stops this menu's updates while the overlay is open, so the same keys do not move the
        // list beneath it; closeSubState turns them on again.
        persistentUpdate = false;
        openSubState(changers);
      }
    } else if (controls.get_RESET()) {
      // The overlay expects a position in weeksList, not curWeek. For a week it uses neither the
      // song nor the character, so both are passed empty.
      if (const int32_t week = selectedWeekIndex(); week >= 0) {
        persistentUpdate = false;
        openSubState(make<ResetScoreSubState>(std::string(), curDifficulty, std::string(), week));
      }
    } else if (controls.get_ACCEPT()) {
      selectWeek();
    }
  }

  // The flags are tested again because selectWeek may have run just above: if accept and back come
  // in one frame, a week that started wins.
  if (controls.get_BACK() && !movedBack && !selectedWeek) {
    story_play("cancelMenu");
    movedBack = true;
    // The first screen until the main menu takes its place.
    MusicBeatState::switchState(make<MainMenuState>());
  }

  // Runs before the locks are placed, so they take the position the titles have reached in this
  // frame and do not trail behind.
  MusicBeatState::update(elapsed);

  for (int32_t i = 0; i < grpLocks->length; ++i) {
    FlxSprite* lock = grpLocks->member(i);
    if (!lock) continue;
    if (MenuItem* title = grpWeekText->member(lock->ID)) {
      lock->set_y(title->get_y());
      // A lock shows only while its title is in the lower half of the screen, below y 360 on a
      // height of 720.
      lock->set_visible(title->get_y() > FlxG::height / 2.0);
    }
  }
}

void StoryMenuState::closeSubState() {
  persistentUpdate = true;
  // Reads the week's score again, so one cleared in the reset overlay runs down to its new value
  // on the menu.
  changeWeek(0);
  MusicBeatState::closeSubState();
}

// Starts the selected week. Each check that can refuse it comes before PlayState is written, so a
// refusal leaves the menu usable and no half-prepared run behind.
void StoryMenuState::selectWeek() {
  WeekData* week = selectedWeekData();
  if (!week) return;
  if (weekIsLocked(week->fileName)) {
    story_play("cancelMenu");
    return;
  }
  std::vector<std::string> playlist;
  if (week->songs)
    for (const WeekSong& song : *week->songs) playlist.push_back(song.name);
  // The first song is taken from the front of the list below, which requires at least one entry.
  if (playlist.empty()) {
    BT_TRACE("Story menu: the week \"" + week->fileName + "\" has no songs to play");
    story_play("cancelMenu");
    return;
  }
  // The first chart is read before anything starts, so a week whose chart
  // is missing at this difficulty leaves the menu as it was.
  const std::string suffix = CoolUtil::getDifficultyFilePath(curDifficulty);
  const std::string first = Paths::formatToSongPath(playlist.front());
  // The difficulty suffix goes on the chart's name only; the second argument stays the plain song
  // path.
  Loaded<ChartData> chart = Song::loadFromJson(first + suffix, first);
  if (!chart) {
    BT_TRACE("Story menu: the week \"" + week->fileName + "\" cannot start: " + chart.failure().message);
    story_play("cancelMenu");
    return;
  }

  // Sound, flashing and the confirm pose happen once, even if selectWeek is called again by a
  // script during the delay.
  if (!stopspamming) {
    story_play("confirmMenu");
    if (MenuItem* title = grpWeekText->member(curWeek)) title->startFlashing();
    MenuCharacter* middle = grpWeekCharacters->member(1);
    if (middle && middle->character.value_or("") != "" && middle->hasConfirmAnimation)
      middle->animation->play(std::string("confirm"));
    stopspamming = true;
  }

  PlayState::storyPlaylist = std::move(playlist);
  PlayState::isStoryMode = true;
  // A week from this menu is a real run, whatever the chart editor left set.
  PlayState::chartingMode = false;
  // Blocks browsing and back in update for the second before the switch.
  selectedWeek = true;
  PlayState::storyDifficulty = curDifficulty;
  PlayState::SONG = std::move(*chart);
  // The loading card shows the credits of the song it opens, never those
  // of a song played before.
  PlayState::songCredits.reset();
  if (Loaded<SongCredits> credits = Song::loadSongCreditJSON(Song::kCreditFile, first))
    PlayState::songCredits = *credits;
  PlayState::campaignScore = 0;
  PlayState::campaignMisses = 0;

  // A second call restarts the wait instead of leaving two timers that would each switch the
  // screen.
  if (startTimer_) startTimer_->cancel();
  startTimer_ = make<FlxTimer>();
  Weak<StoryMenuState> self(this);
  startTimer_->start(kStartDelaySeconds, [self](FlxTimer*) {
    Ref<StoryMenuState> menu = self.lock();
    // Only the menu on show leaves for the song.
    if (!menu || FlxG::get_state() != menu.get()) return;
    MusicBeatState::switchState(LoadingState::getNextState(make<PlayState>(), true));
  });
}

void StoryMenuState::destroy() {
  // Timer and tween are cancelled before the base class tears down, so neither goes on working on
  // a menu that is being destroyed.
  if (startTimer_) startTimer_->cancel();
  startTimer_ = nullptr;
  if (tweenDifficulty) tweenDifficulty->cancel();
  tweenDifficulty = nullptr;
  loadedWeeks.clear();
  MusicBeatState::destroy();
}

namespace {

// By name the map reads and writes as a record from week file name to flag.
Dynamic story_weeksAsRecord() {
  // Each read builds a new record, so changing the result does not change weekCompleted; a script
  // has to assign the record back.
  Dynamic record = Dynamic::record();
  for (const auto& [week, done] : WeekData::weekCompleted) record.set(week, Dynamic(done));
  return record;
}

Dynamic story_weeksFromRecord(const Dynamic& record) {
  if (!record.isRecord()) throw Error("StoryMenuState.weekCompleted: expected a record of week names to flags");
  // Collected in a local map first: a flag of the wrong type throws before weekCompleted is
  // touched. The assignment replaces the whole map, so weeks absent from the record lose their
  // flag.
  std::map<std::string, bool> weeks;
  for (const std::string& key : record.keys()) {
    const Dynamic flag = record.get(key);
    if (!flag.isBool()) throw Error("StoryMenuState.weekCompleted." + key + ": expected Bool");
    weeks[key] = flag.boolValue();
  }
  WeekData::weekCompleted = std::move(weeks);
  return record;
}

}  // namespace

BT_REFLECT(StoryMenuState, "StoryMenuState") {
  c.scriptable();
  c.ctor<Ref<TransitionData>, Ref<TransitionData>>(defaults(Ref<TransitionData>(), Ref<TransitionData>()));
  c.field("scoreText", &StoryMenuState::scoreText);
  c.field("curDifficulty", &StoryMenuState::curDifficulty);
  c.field("txtWeekTitle", &StoryMenuState::txtWeekTitle);
  c.field("bgSprite", &StoryMenuState::bgSprite);
  c.field("txtTracklist", &StoryMenuState::txtTracklist);
  c.field("grpWeekText", &StoryMenuState::grpWeekText);
  c.field("grpWeekCharacters", &StoryMenuState::grpWeekCharacters);
  c.field("grpLocks", &StoryMenuState::grpLocks);
  c.field("difficultySelectors", &StoryMenuState::difficultySelectors);
  c.field("sprDifficulty", &StoryMenuState::sprDifficulty);
  c.field("leftArrow", &StoryMenuState::leftArrow);
  c.field("rightArrow", &StoryMenuState::rightArrow);
  c.field("loadedWeeks", &StoryMenuState::loadedWeeks);
  c.field("movedBack", &StoryMenuState::movedBack);
  c.field("selectedWeek", &StoryMenuState::selectedWeek);
  c.field("stopspamming", &StoryMenuState::stopspamming);
  c.field("tweenDifficulty", &StoryMenuState::tweenDifficulty);
  c.field("lerpScore", &StoryMenuState::lerpScore);
  c.field("intendedScore", &StoryMenuState::intendedScore);
  c.staticField("curWeek", &StoryMenuState::curWeek);
  c.staticField("lastDifficultyName", &StoryMenuState::lastDifficultyName);
  c.staticProperty("weekCompleted", &story_weeksAsRecord, &story_weeksFromRecord);
  // Called without an argument, both change methods refresh the current choice without moving it.
  c.method("changeWeek", &StoryMenuState::changeWeek, defaults(int32_t(0)));
  c.method("changeDifficulty", &StoryMenuState::changeDifficulty, defaults(int32_t(0)));
  c.method("selectWeek", &StoryMenuState::selectWeek);
  c.method("updateText", &StoryMenuState::updateText);
  c.staticMethod("weekIsLocked", &StoryMenuState::weekIsLocked);
}
