/*
 * Builds the pause menu over the running song, moves the selection and carries out the chosen row.
 * The constructor works out which rows apply, starts quiet menu music, lays out the texts and
 * calls `regenMenu` to make the rows. Each frame `update` handles movement and the skip-time
 * value, and on accept passes the row to `applyDifficulty` or `confirm`. Rows are recognised by
 * their text, so a label must read the same where it is inserted and where it is compared. The
 * song is reached through `PlayState`'s static state, and `destroyed_` stops work on a menu that
 * has been torn down.
 */
#include "source/play/overlays/PauseSubState.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxStringUtil.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/data/Song.h"
#include "source/hud/BaseGameHud.h"
#include "source/input/Controls.h"
#include "source/objects/Alphabet.h"
#include "source/play/PlayState.h"
#include "source/screens/MusicBeatState.h"
#include "source/screens/ScreenDirectory.h"

// A value set here takes the place of the player's pause music preference; with nullopt the
// preference decides.
std::optional<std::string> PauseSubState::songName = std::string();

namespace {

constexpr double kScrollVolume = 0.4;
constexpr double kMusicTopVolume = 0.5;
// From silence the music needs 50 seconds to reach its top volume of 0.5.
constexpr double kMusicRisePerSecond = 0.01;
// Skip-time control: a press moves a second, a hold longer than half a
// second runs 45 s of song per second.
constexpr double kSkipStepMs = 1000;
constexpr double kSkipHoldAfter = 0.5;
// At 60 frames a second this moves the target by 750 ms per frame.
constexpr double kSkipRunMsPerSecond = 45000;

// Null when there is no sound front end or no music, so callers check before use.
FlxSound* pause_instrumental() { return FlxG::sound ? FlxG::sound->music.get() : nullptr; }

std::string pause_songTitle() {
  return PlayState::SONG && PlayState::SONG->song ? *PlayState::SONG->song : std::string();
}

// A position past the end appends instead, so the fixed positions used by the constructor stay
// valid when the list is shorter.
void pause_insertAt(std::vector<std::string>& list, size_t at, const char* item) {
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(at, list.size())), item);
}

// Whether the song being played has a chart for difficulty `index` of the
// list on offer: in a mod, the global mod or the base tree. The list is
// the last menu's, which another song may have set.
bool pause_chartThere(const std::string& song, int32_t index) {
  // `applyDifficulty` forms its chart name with the same `formatSong` call, so a difficulty
  // offered here is looked up there under the same name.
  const std::string key = Paths::formatToSongPath(song) + "/" + Highscore::formatSong(song, index);
  return Paths::fileExists("data/" + key + ".json");
}

// Rows stay this far inside the window's right edge.
constexpr double kRowMargin = 20;

}  // namespace

// Starts the track looped and silent at a random point in its first half: a track of 120000 ms
// begins somewhere from 0 to 60000. Without music the caller still gets a sound object, with
// volume 0. The clamp keeps the length within what a 32-bit integer holds. `update` raises the
// volume, and the sound must be ended with `stopPauseMusic`.
Ref<FlxSound> PauseSubState::startPauseMusic(const Ref<platform::Sound>& music) {
  Ref<FlxSound> sound = make<FlxSound>();
  if (music) sound->loadEmbedded(FlxSoundAsset(music), true, true);
  sound->set_volume(0);
  const auto half = static_cast<int32_t>(std::clamp(std::floor(sound->get_length() / 2), 0.0, 2147483647.0));
  sound->play(false, FlxG::random ? FlxG::random->int_(0, half) : 0);
  if (FlxG::sound && FlxG::sound->list) FlxG::sound->list->add(sound);
  return sound;
}

// The sound leaves the front end's list before it is destroyed, so the list does not keep a dead
// entry. The caller's reference is cleared too, which makes a second call harmless.
void PauseSubState::stopPauseMusic(Ref<FlxSound>& music) {
  if (!music) return;
  if (FlxG::sound && FlxG::sound->list) FlxG::sound->list->remove(music.get(), true);
  music->destroy();
  music = nullptr;
}

void PauseSubState::leaveSong() {
  PlayState::deathCounter = 0;
  PlayState::seenCutscene = false;
  // A chart test is left for the chart editor, with the chart as it was played.
  if (PlayState* song = PlayState::current(); song && PlayState::chartingMode) {
    song->openChartEditor();
    // Returning here keeps `chartingMode` and `changedDifficulty` as they are for the editor; only
    // the way to the menu clears them.
    return;
  }
  ScreenDirectory::switchTo(ScreenId::MainMenu);
  if (Ref<platform::Sound> menu = Paths::music("ombrivo"); menu && FlxG::sound) FlxG::sound->playMusic(menu);
  PlayState::changedDifficulty = false;
  PlayState::chartingMode = false;
}

PauseSubState::PauseSubState(double /*x*/, double /*y*/) {
  // A position below zero, as before the song begins, counts as its start.
  curTime = std::max(0.0, Conductor::songPosition);
  menuItemsOG = {"Resume", "Restart Song", "Change Difficulty", "Exit to menu"};
  // The difficulties offered are those the song being played has a chart for.
  const std::string title = pause_songTitle();
  // The positions of the charts found are kept, not just their names, because gaps are possible.
  // With charts for 0 and 2 only, the list is {0, 2}, and the second row of the submenu stands for
  // difficulty 2.
  for (int32_t i = 0; i < static_cast<int32_t>(CoolUtil::difficulties.size()); ++i)
    if (pause_chartThere(title, i)) difficultyIndexes_.push_back(i);
  // With fewer than two charts there is nothing to change to.
  if (difficultyIndexes_.size() < 2) std::erase(menuItemsOG, std::string("Change Difficulty"));

  PlayState* song = PlayState::current();
  if (PlayState::chartingMode) {
    // The order of these inserts matters, since each position counts on the ones before. In a
    // started song the full list becomes Resume, Restart Song, Leave Charting Mode, Skip Time, End
    // Song, Toggle Practice Mode, Toggle Botplay, Change Difficulty, Exit to menu. Before the
    // start Skip Time is left out, and an offset of 0 closes the gap.
    pause_insertAt(menuItemsOG, 2, "Leave Charting Mode");
    size_t offset = 0;
    if (song && !song->startingSong) {
      pause_insertAt(menuItemsOG, 3, "Skip Time");
      offset = 1;
    }
    pause_insertAt(menuItemsOG, 3 + offset, "End Song");
    pause_insertAt(menuItemsOG, 4 + offset, "Toggle Practice Mode");
    pause_insertAt(menuItemsOG, 5 + offset, "Toggle Botplay");
  }
  for (int32_t index : difficultyIndexes_) difficultyChoices.push_back(CoolUtil::difficulties[static_cast<size_t>(index)]);
  // "BACK" has to stay last: `update` takes the last row of the submenu as the way back and not as
  // a difficulty.
  difficultyChoices.push_back("BACK");

  const std::string musicKey = songName ? *songName : Paths::formatToSongPath(ClientPrefs::pauseMusic);
  // An empty key skips the lookup and leaves the menu silent.
  pauseMusic = startPauseMusic(musicKey.empty() ? nullptr : Paths::music(musicKey));

  auto bg = make<FlxSprite>();
  bg->makeGraphic(FlxG::width, FlxG::height, 0xFF000000u);
  bg->set_alpha(0);
  bg->scrollFactor->set(0, 0);
  add(bg);

  Ref<FlxText> levelInfo = addRightAligned(15, pause_songTitle());
  Ref<FlxText> levelDifficulty = addRightAligned(15 + 32, CoolUtil::difficultyString());
  Ref<FlxText> blueballedTxt = addRightAligned(15 + 64, "Blueballed: " + std::to_string(PlayState::deathCounter));

  practiceText = addRightAligned(116, "PRACTICE MODE");
  practiceText->set_visible(song && song->practiceMode);

  Ref<FlxText> chartingText = addRightAligned(116, "CHARTING MODE");
  // The text is created at a passing height and moved here once its own height is known, ending 20
  // pixels above the window's lower edge.
  chartingText->set_y(FlxG::height - (chartingText->get_height() + 20));
  chartingText->set_visible(PlayState::chartingMode);

  for (const Ref<FlxText>& t : {levelInfo, levelDifficulty, blueballedTxt}) t->set_alpha(0);

  // The tweens are kept so that `destroy` can cancel them before their targets go.
  auto fade = [this](const Ref<FlxBasic>& target, Dynamic values, std::optional<double> delay) {
    tweens_.push_back(FlxTween::tween(Dynamic(target), values, 0.4, {.ease = &FlxEase::quartInOut, .startDelay = delay}));
  };
  fade(bg, Dynamic::record({{"alpha", 0.6}}), std::nullopt);
  // The three texts appear one after the other, 0.2 seconds apart, while sliding down 5 pixels;
  // the first goes from 15 to 20.
  fade(levelInfo, Dynamic::record({{"alpha", 1}, {"y", 20}}), 0.3);
  fade(levelDifficulty, Dynamic::record({{"alpha", 1}, {"y", levelDifficulty->get_y() + 5}}), 0.5);
  fade(blueballedTxt, Dynamic::record({{"alpha", 1}, {"y", blueballedTxt->get_y() + 5}}), 0.7);

  grpMenuShit = make<FlxTypedGroup<Alphabet>>();
  add(grpMenuShit);

  auto hint = make<FlxText>(5, FlxG::height, 0, "use keyboard for the buttons on the left there :D", 16);
  hint->setFormat(Paths::font("pixel.otf"), 16, 0xFFFFFFFFu, std::string("center"), FlxTextBorderStyle::OUTLINE,
                  0xFF000000u);
  hint->set_x((FlxG::width - hint->get_width()) / 2);
  // The hint starts just below the window and rises by its own height, so it comes to rest on the
  // lower edge.
  tweens_.push_back(FlxTween::tween(Dynamic(hint), Dynamic::record({{"y", FlxG::height - hint->get_height()}}), 1.0,
                                    {.ease = &FlxEase::quadOut}));
  if (PlayState::chartingMode) add(hint);

  // The row group must exist by now, because `regenMenu` uses it without a check.
  regenMenu();

  // The last camera in the list is drawn on top, so the menu covers the song and its HUD.
  if (FlxG::cameras && FlxG::cameras->list && !FlxG::cameras->list->empty())
    set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{FlxG::cameras->list->back()}));
}

PauseSubState::~PauseSubState() = default;

Ref<FlxText> PauseSubState::addRightAligned(double y, const std::string& text) {
  auto t = make<FlxText>(20, y, 0, text, 32);
  t->scrollFactor->set(0, 0);
  t->setFormat(Paths::font("vcr.ttf"), 32);
  t->updateHitbox();
  add(t);
  // The width is known only after the text and font are set, so x comes last. A text 300 wide in a
  // window of 1280 goes to 960 and ends 20 pixels from the right edge.
  t->set_x(FlxG::width - (t->get_width() + 20));
  return t;
}

// Throws away the present rows and builds those of the list now showing, with the first one
// selected. Scripts can call it at any moment, hence the test for a destroyed menu, whose group is
// null.
void PauseSubState::regenMenu() {
  if (destroyed_) return;
  // The first slot is taken until none is left; removing with splice moves the others down. An
  // empty slot has no object to pass to `remove`, so it is erased by hand and the length is set to
  // match, or the loop would not end.
  while (grpMenuShit->length > 0) {
    Ref<Alphabet> row(grpMenuShit->member(0));
    if (row) {
      row->kill();
      grpMenuShit->remove(row.get(), true);
      row->destroy();
    } else {
      grpMenuShit->members.erase(grpMenuShit->members.begin());
      grpMenuShit->length = static_cast<int32_t>(grpMenuShit->members.size());
    }
  }
  // This text was added to the menu and not to the row group, so the loop above does not reach it.
  // The tracker is cleared because its row has just been destroyed.
  if (skipTimeText) {
    remove(skipTimeText.get());
    skipTimeText->destroy();
  }
  skipTimeText = nullptr;
  skipTimeTracker = nullptr;

  const std::vector<std::string>& items = menuItems();
  for (size_t i = 0; i < items.size(); ++i) {
    const double y = 70.0 * static_cast<double>(i) + 30;
    auto row = make<Alphabet>(0, y, items[i], true, false);
    // Row i rests furthest right while the first row is selected; a row too
    // wide for the room left there is drawn smaller.
    const double room = FlxG::width - Alphabet::menuItemX(static_cast<double>(i)) - kRowMargin;
    // The width can be measured only on a finished row, so one that is too wide is made again at a
    // smaller scale: with room for 500 and a width of 625 the factor is 0.8. The test for positive
    // room rules out a zero or negative scale.
    if (const double width = row->get_width(); width > room && room > 0) {
      row->destroy();
      row = make<Alphabet>(0, y, items[i], true, false, 0.05, room / width);
    }
    row->isMenuItem = true;
    row->targetY = static_cast<double>(i);
    grpMenuShit->add(row);
    if (items[i] == "Skip Time") {
      skipTimeText = make<FlxText>(0, 0, 0, "", 64);
      skipTimeText->setFormat(Paths::font("vcr.ttf"), 64, 0xFFFFFFFFu, std::string("center"),
                              FlxTextBorderStyle::OUTLINE, 0xFF000000u);
      skipTimeText->scrollFactor->set(0, 0);
      skipTimeText->set_borderSize(2);
      skipTimeTracker = row;
      add(skipTimeText);
      updateSkipTextStuff();
      updateSkipTimeText();
    }
  }
  curSelected = 0;
  // A change of 0 leaves the selection alone but sets the new rows' targets and alphas, which they
  // do not have yet.
  changeSelection(0);
}

void PauseSubState::changeSelection(int32_t change) {
  if (FlxG::sound) FlxG::sound->play(FlxSoundAsset(Paths::sound(kScrollSound)), kScrollVolume);
  // The sum is made in 64 bits, so a huge change passed by a script cannot overflow before it is
  // wrapped.
  curSelected = CoolUtil::wrapSelection(int64_t(curSelected) + change, static_cast<int32_t>(menuItems().size()));

  for (int32_t i = 0; grpMenuShit && i < grpMenuShit->length; ++i) {
    Alphabet* row = grpMenuShit->member(i);
    if (!row) continue;
    // Rows are placed relative to the selection: with row 2 of four selected the targets are -2,
    // -1, 0 and 1, and the row at 0 is the bright one.
    row->targetY = i - curSelected;
    row->set_alpha(0.6);
    if (row->targetY == 0) {
      row->set_alpha(1);
      if (row == skipTimeTracker.get()) {
        // Coming back to Skip Time starts again from the song's present position, so an earlier
        // adjustment is dropped.
        curTime = std::max(0.0, Conductor::songPosition);
        updateSkipTimeText();
      }
    }
  }
}

// Runs every frame because the row it follows moves. Visibility is read from the row's alpha,
// which `changeSelection` sets to 1 for the selected row alone.
void PauseSubState::updateSkipTextStuff() {
  if (!skipTimeText || !skipTimeTracker) return;
  skipTimeText->set_x(skipTimeTracker->get_x() + skipTimeTracker->get_width() + 60);
  skipTimeText->set_y(skipTimeTracker->get_y());
  skipTimeText->set_visible(skipTimeTracker->get_alpha() >= 1);
}

void PauseSubState::updateSkipTimeText() {
  if (!skipTimeText) return;
  FlxSound* music = pause_instrumental();
  const double length = music ? music->get_length() : 0;
  // Times are kept in milliseconds and shown in whole seconds: 83500 becomes 83 and reads 1:23.
  skipTimeText->set_text(FlxStringUtil::formatTime(std::max(0.0, std::floor(curTime / 1000))) + " / " +
                         FlxStringUtil::formatTime(std::max(0.0, std::floor(length / 1000))));
}

void PauseSubState::update(double elapsed) {
  // Closing or restarting from below may drop the last outside reference, so the menu holds itself
  // until the method returns.
  Ref<PauseSubState> hold(this);
  if (pauseMusic && pauseMusic->get_volume() < kMusicTopVolume)
    pauseMusic->set_volume(pauseMusic->get_volume() + kMusicRisePerSecond * elapsed);

  MusicBeatSubstate::update(elapsed);
  if (destroyed_) return;
  updateSkipTextStuff();

  Controls& controls = get_controls();
  if (controls.get_UI_UP_P()) changeSelection(-1);
  if (controls.get_UI_DOWN_P()) changeSelection(1);

  const std::vector<std::string>& items = menuItems();
  // Scripts can write `curSelected` and the lists, so the index is checked before it is used.
  if (curSelected < 0 || curSelected >= static_cast<int32_t>(items.size())) return;
  const std::string selected = items[static_cast<size_t>(curSelected)];

  if (selected == "Skip Time") {
    if (controls.get_UI_LEFT_P()) {
      if (FlxG::sound) FlxG::sound->play(FlxSoundAsset(Paths::sound(kScrollSound)), kScrollVolume);
      curTime -= kSkipStepMs;
      // A fresh press restarts the hold, so single taps move exactly one second each and do not
      // add up to a fast run.
      holdTime = 0;
    }
    if (controls.get_UI_RIGHT_P()) {
      if (FlxG::sound) FlxG::sound->play(FlxSoundAsset(Paths::sound(kScrollSound)), kScrollVolume);
      curTime += kSkipStepMs;
      holdTime = 0;
    }
    const bool left = controls.get_UI_LEFT();
    if (left || controls.get_UI_RIGHT()) {
      holdTime += elapsed;
      // Left wins when both directions are held.
      if (holdTime > kSkipHoldAfter) curTime += kSkipRunMsPerSecond * elapsed * (left ? -1 : 1);
      FlxSound* music = pause_instrumental();
      const double length = music ? music->get_length() : 0;
      if (length > 0) {
        // The target wraps round the song's ends: with a length of 180000, 180400 becomes 400 and
        // -300 becomes 179700. Without a known length it is not wrapped.
        if (curTime >= length) curTime -= length;
        else if (curTime < 0) curTime += length;
      }
      updateSkipTimeText();
    }
  }

  if (!controls.get_ACCEPT()) return;
  if (showingDifficulties_) {
    const auto last = static_cast<int32_t>(difficultyChoices.size()) - 1;
    if (curSelected != last && curSelected < static_cast<int32_t>(difficultyIndexes_.size()) &&
        std::find(difficultyChoices.begin(), difficultyChoices.end(), selected) != difficultyChoices.end()) {
      // A failed load also returns from here, so the submenu stays open for another choice.
      applyDifficulty(difficultyIndexes_[static_cast<size_t>(curSelected)]);
      return;
    }
    // Choosing "BACK" restores the main list and then runs on into `confirm`, where that text
    // matches no item and nothing more happens.
    showingDifficulties_ = false;
    regenMenu();
  }
  confirm(selected);
}

bool PauseSubState::applyDifficulty(int32_t index) {
  const std::string name = pause_songTitle();
  // The chart is loaded before any state is touched, so a failure leaves the song as it was. The
  // new chart and difficulty are then in place before the state is reset, which is when they are
  // needed.
  Loaded<ChartData> chart = Song::loadFromJson(Highscore::formatSong(name, index), name);
  if (!chart) {
    // The song keeps the chart it plays; the player may choose again.
    // A script may have changed the list since the menu opened.
    const bool listed = index >= 0 && static_cast<size_t>(index) < CoolUtil::difficulties.size();
    BT_TRACE("PauseSubState: no chart for difficulty \"" +
             (listed ? CoolUtil::difficulties[static_cast<size_t>(index)] : std::to_string(index)) + "\" of \"" + name +
             "\"; the song keeps its difficulty");
    return false;
  }
  PlayState::SONG = std::move(*chart);
  PlayState::storyDifficulty = index;
  MusicBeatState::resetState();
  if (FlxSound* music = pause_instrumental()) music->set_volume(0);
  PlayState::changedDifficulty = true;
  PlayState::chartingMode = false;
  return true;
}

void PauseSubState::confirm(const std::string& item) {
  PlayState* song = PlayState::current();
  if (item == "Resume") {
    close();
  } else if (item == "Restart Song") {
    restartSong(false);
  } else if (item == "Change Difficulty") {
    showingDifficulties_ = true;
    regenMenu();
  } else if (item == "Exit to menu") {
    leaveSong();
  } else if (item == "Leave Charting Mode") {
    restartSong(false);
    PlayState::chartingMode = false;
  } else if (item == "Skip Time") {
    // Going back needs a restart, going forward does not. In a song at 60000 ms, a target of 45000
    // restarts it with that start time, while 75000 first clears the notes in between and then
    // moves the song, so the skipped notes are gone when the time jumps. An equal time just closes
    // the menu.
    if (curTime < Conductor::songPosition) {
      PlayState::startOnTime = curTime;
      restartSong(true);
    } else {
      if (curTime != Conductor::songPosition && song) {
        song->clearNotesBefore(curTime);
        song->setSongTime(curTime);
      }
      close();
    }
  } else if (item == "End Song") {
    close();
    if (song) song->finishSong(true);
  } else if (item == "Toggle Practice Mode") {
    if (!song) return;
    song->practiceMode = !song->practiceMode;
    PlayState::changedDifficulty = true;
    if (practiceText) practiceText->set_visible(song->practiceMode);
  } else if (item == "Toggle Botplay") {
    if (!song) return;
    song->cpuControlled = !song->cpuControlled;
    PlayState::changedDifficulty = true;
    // The ordinary HUD's notice shows the new state (its own hook).
    if (song->normalHud) song->normalHud->toggleBotplay();
  }
}

// Static, so it also works without an open menu. Vocals and instrumental are muted first, so
// neither is heard while the state changes; `noTrans` also skips the outgoing transition.
void PauseSubState::restartSong(bool noTrans) {
  if (PlayState* song = PlayState::current()) {
    song->paused = true;
    if (song->vocals) song->vocals->set_volume(0);
  }
  if (FlxSound* music = pause_instrumental()) music->set_volume(0);
  if (noTrans) {
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::resetState();
  } else {
    MusicBeatState::resetState();
  }
}

void PauseSubState::destroy() {
  // Nothing the menu started may outlive it: its tweens write into its
  // texts, and its music would play on over the song.
  destroyed_ = true;
  for (const Ref<FlxTween>& tween : tweens_)
    if (tween) tween->cancel();
  tweens_.clear();
  stopPauseMusic(pauseMusic);
  MusicBeatSubstate::destroy();
  // The references go after the base class has destroyed the objects. Later calls to the selection
  // and skip-text methods then find null and leave the rows and texts alone.
  grpMenuShit = nullptr;
  practiceText = skipTimeText = nullptr;
  skipTimeTracker = nullptr;
}

// `menuItems` has only a getter here, so scripts change the rows through the two lists and then
// call `regenMenu`.
BT_REFLECT(PauseSubState, "PauseSubState") {
  c.scriptable();
  c.ctor<double, double>(defaults(0.0, 0.0));
  c.field("grpMenuShit", &PauseSubState::grpMenuShit);
  c.property("menuItems", [](PauseSubState& self) { return toDynamic(self.menuItems()); });
  c.field("menuItemsOG", &PauseSubState::menuItemsOG);
  c.field("difficultyChoices", &PauseSubState::difficultyChoices);
  c.field("curSelected", &PauseSubState::curSelected);
  c.field("pauseMusic", &PauseSubState::pauseMusic);
  c.field("practiceText", &PauseSubState::practiceText);
  c.field("skipTimeText", &PauseSubState::skipTimeText);
  c.field("skipTimeTracker", &PauseSubState::skipTimeTracker);
  c.field("curTime", &PauseSubState::curTime);
  c.field("holdTime", &PauseSubState::holdTime);
  c.staticField("songName", &PauseSubState::songName);
  c.method("regenMenu", &PauseSubState::regenMenu);
  c.method("changeSelection", &PauseSubState::changeSelection, defaults(0));
  c.method("updateSkipTextStuff", &PauseSubState::updateSkipTextStuff);
  c.method("updateSkipTimeText", &PauseSubState::updateSkipTimeText);
  c.staticMethod("restartSong", &PauseSubState::restartSong, defaults(false));
}
