/*
 * Lists the songs of the weeks that are open and lets the player preview one, reset its score or
 * play it. create reads the week files into songs, and layOut builds a row and an icon for each;
 * update then eases the displayed score and runs handleInput until a choice leaves the menu. A
 * move goes through changeSelection, which rebuilds the difficulty list for the song's week, and
 * changeDiff after it settles the difficulty, score and labels. The selected row and difficulty
 * name are static, so they survive reopening the menu. Paths::currentModDirectory is shared with
 * the rest of the game and has to match the song whose files are wanted.
 */
#include "source/menus/FreeplayState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxSubState.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/ColorTween.h"
#include "platform/Sound.h"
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
#include "source/menus/MenuSelection.h"
#include "source/menus/ResetScoreSubState.h"
#include "source/menus/StoryMenuState.h"
#include "source/objects/AlphaCharacter.h"
#include "source/objects/Alphabet.h"
#include "source/objects/HealthIcon.h"
#include "source/play/LoadingState.h"
#include "source/play/PlayState.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/MenuPreview.h"
#include "source/screens/ScreenDirectory.h"

int32_t FreeplayState::curSelected = 0;
std::string FreeplayState::lastDifficultyName;

namespace {

constexpr uint32_t kFreeplayDefaultColor = 0xFF9271FD;
// In pixels; a wider title is squeezed sideways to fit.
constexpr double kFreeplayMaxRowWidth = 980;
constexpr double kFreeplayScrollVolume = 0.4;
constexpr double kFreeplayPreviewVolume = 0.7;
constexpr double kFreeplayMusicTop = 0.7;
// Music starting from silence reaches the top volume of 0.7 after 1.4 seconds.
constexpr double kFreeplayMusicRisePerSecond = 0.5;
// Held up or down repeats once every tenth of a second after half a second.
constexpr double kFreeplayHoldDelay = 0.5;
constexpr double kFreeplayHoldRate = 10;
constexpr double kFreeplayHoldSlack = 1e-9;
// Rows further than this from the selected one stand off the screen (rows
// are 156 pixels apart): they are neither moved nor drawn until the
// selection comes near. Crossing back into the band, a row glides on from
// where it stopped, at the band's edge.
constexpr int32_t kFreeplayRowsAround = 8;
constexpr const char* kFreeplayHint =
    "Press SPACE to listen to the Song / Press CTRL to open the Gameplay Changers Menu / Press RESET to Reset your "
    "Score and Accuracy.";

// Packs the color as alpha, red, green, blue with full alpha: 146, 113, 253 becomes 0xFF9271FD.
// Clamping keeps a value outside 0 to 255 from spilling into the neighbouring channels.
uint32_t freeplay_colorOf(const WeekSong& song) {
  auto channel = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return 0xFF000000u | channel(song.color[0]) << 16 | channel(song.color[1]) << 8 | channel(song.color[2]);
}

void freeplay_playSound(const char* key, double volume) {
  if (FlxG::sound) FlxG::sound->play(FlxSoundAsset(Paths::sound(key)), volume);
}

bool freeplay_keyJustPressed(int32_t key) {
  return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED);
}
bool freeplay_keyHeld(int32_t key) { return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::PRESSED); }

// Null while there is no sound system or no music, so callers test the result before using it.
FlxSound* freeplay_music() { return FlxG::sound ? FlxG::sound->music.get() : nullptr; }

}  // namespace

// The folder is taken from the mod directory current at this moment, so that directory must be set
// before the song is added, as readSongs does.
SongMetadata::SongMetadata(std::string song, int32_t weekNum, std::string character, uint32_t tint)
    : songName(std::move(song)),
      week(weekNum),
      songCharacter(std::move(character)),
      color(tint),
      folder(Paths::currentModDirectory) {}

FreeplayState::FreeplayState() = default;
FreeplayState::~FreeplayState() = default;

void FreeplayState::initClass() {
  ScreenDirectory::set(ScreenId::Freeplay, [] { return Ref<FlxState>(make<FreeplayState>()); });
  curSelected = 0;
  lastDifficultyName.clear();
}

void FreeplayState::shutdownClass() {
  // initClass registers the screen again, so the entry is cleared after it.
  initClass();
  ScreenDirectory::set(ScreenId::Freeplay, nullptr);
}

void FreeplayState::addSong(const std::string& songName, int32_t weekNum, const std::string& songCharacter,
                            uint32_t color) {
  songs.push_back(make<SongMetadata>(songName, weekNum, songCharacter, color));
}

// A week is locked when it does not start unlocked, names a week before it, and that week is not
// recorded as completed. A name with no loaded week counts as open here; readSongs filters those
// out itself.
bool FreeplayState::weekIsLocked(const std::string& name) {
  auto found = WeekData::weeksLoaded.find(name);
  if (found == WeekData::weeksLoaded.end() || !found->second) return false;
  const WeekData& week = *found->second;
  if (week.startUnlocked || !week.weekBefore || week.weekBefore->empty()) return false;
  auto done = WeekData::weekCompleted.find(*week.weekBefore);
  return done == WeekData::weekCompleted.end() || !done->second;
}

// Takes the rating as a fraction and gives a percentage with at least two decimals: 0.875 becomes
// 87.5 and then "87.50", and 0.5 becomes "50.00".
std::string FreeplayState::ratingText(double rating) {
  const double percent = Highscore::floorDecimal(rating * 100, 2);
  char buffer[64];
  // Fifteen significant digits hide the binary rounding noise of a double, and %g drops trailing
  // zeros, which is why the fraction is padded afterwards.
  std::snprintf(buffer, sizeof buffer, "%.15g", percent);
  std::string text = buffer;
  const size_t dot = text.find('.');
  std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  while (fraction.size() < 2) fraction += '0';
  return whole + "." + fraction;
}

void FreeplayState::readSongs() {
  for (size_t i = 0; i < WeekData::weeksList.size(); ++i) {
    const std::string& name = WeekData::weeksList[i];
    if (weekIsLocked(name)) continue;
    auto found = WeekData::weeksLoaded.find(name);
    if (found == WeekData::weeksLoaded.end() || !found->second) continue;
    const WeekData& week = *found->second;
    // Comes before the songs are added, because each SongMetadata copies the current mod
    // directory.
    WeekData::setDirectoryFromWeek(&week);
    if (!week.songs) continue;
    for (const WeekSong& song : *week.songs) {
      if (songs.size() >= FreeplayState::kMaxSongs) {
        BT_TRACE("Freeplay: the weeks list more than " + std::to_string(FreeplayState::kMaxSongs) +
                 " songs; the songs after that are not listed");
        // The loop has been changing the shared mod directory, so this early exit restores it just
        // as the normal end does.
        WeekData::loadTheFirstEnabledMod();
        return;
      }
      // The week number is the index in weeksList, not a count of the weeks shown, so it stays
      // valid when locked weeks are skipped. It later becomes PlayState::storyWeek.
      addSong(song.name, static_cast<int32_t>(i), song.character, freeplay_colorOf(song));
    }
  }
  WeekData::loadTheFirstEnabledMod();
}

void FreeplayState::create() {
  // Keeps the screen alive to the end of this method even if a call in it drops the last outside
  // reference.
  Ref<FreeplayState> hold(this);
  Paths::clearStoredMemory();
  Paths::clearUnusedMemory();
  persistentUpdate = true;
  PlayState::isStoryMode = false;
  // The week files must be loaded before readSongs walks them, and the songs must be known before
  // layOut makes their rows.
  WeekData::reloadWeekFiles(false);
  DiscordClient::changePresence("In the Menus", std::nullopt);
  readSongs();
  layOut();
  MusicBeatState::create();
}

void FreeplayState::layOut() {
  // Sprites are drawn in the order they are added, so the backdrop goes in first and the score
  // text goes in after its dark bar.
  bg = make<FlxSprite>();
  if (Ref<FlxGraphic> picture = Paths::image("menuDesat")) bg->loadGraphic(picture);
  bg->set_antialiasing(ClientPrefs::globalAntialiasing);
  bg->screenCenter();
  add(bg);

  grpSongs = make<FlxTypedGroup<Alphabet>>();
  add(grpSongs);
  for (size_t i = 0; i < songs.size(); ++i) {
    const SongMetadata& song = *songs[i];
    auto row = make<Alphabet>(0, 70.0 * static_cast<double>(i) + 30, song.songName, true, false);
    row->isMenuItem = true;
    // The distance in rows from the selected one; this is a starting value that changeSelection
    // replaces below.
    row->targetY = static_cast<double>(i);
    grpSongs->add(row);
    if (row->get_width() > kFreeplayMaxRowWidth) {
      // Scaling the row alone would leave the letters at their old spacing, so their positions and
      // offsets shrink by the same factor. A 1400 pixel title gives 0.7, and a letter at 500 moves
      // to 350.
      const double s = kFreeplayMaxRowWidth / row->get_width();
      row->scale->set_x(s);
      for (const Ref<AlphaCharacter>& letter : row->lettersArray) {
        if (!letter) continue;
        letter->set_x(letter->get_x() * s);
        letter->offset->set_x(letter->offset->get_x() * s);
      }
    }
    // Switched before the icon is made, so that its picture is looked up in the song's own mod
    // folder.
    Paths::currentModDirectory = song.folder;
    auto icon = make<HealthIcon>(song.songCharacter);
    icon->sprTracker = row;
    // Icons, rows and songs share one index, and changeSelection relies on that.
    iconArray.push_back(icon);
    add(icon);
  }
  WeekData::setDirectoryFromWeek();

  scoreText = make<FlxText>(FlxG::width * 0.7, 5, 0, std::string(), 32);
  scoreText->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFFu, std::string("right"));
  scoreBG = make<FlxSprite>(scoreText->get_x() - 6, 0);
  scoreBG->makeGraphic(1, 66, 0xFF000000u);
  scoreBG->set_alpha(0.6);
  add(scoreBG);
  diffText = make<FlxText>(scoreText->get_x(), scoreText->get_y() + 36, 0, std::string(), 24);
  diffText->set_font(scoreText->get_font());
  add(diffText);
  add(scoreText);

  // The remembered row may lie past the end if the list has become shorter since the last visit.
  if (curSelected >= static_cast<int32_t>(songs.size()) || curSelected < 0) curSelected = 0;
  // The tint is set directly, so changeSelection finds intendedColor already equal and starts no
  // tween when the menu opens.
  if (!songs.empty()) bg->set_color(songs[static_cast<size_t>(curSelected)]->color);
  intendedColor = bg->get_color();

  if (lastDifficultyName.empty()) lastDifficultyName = CoolUtil::defaultDifficulty;
  // With no songs, changeSelection returns before it builds a difficulty list; this first list is
  // what changeDiff works on in that case.
  curDifficulty = menu_selection::offerWeekDifficulties(nullptr, lastDifficultyName);

  changeSelection();
  changeDiff();

  auto hintBar = make<FlxSprite>(0, FlxG::height - 26.0);
  hintBar->makeGraphic(FlxG::width, 26, 0xFF000000u);
  hintBar->set_alpha(0.6);
  add(hintBar);
  auto hint = make<FlxText>(hintBar->get_x(), hintBar->get_y() + 4, FlxG::width, std::string(kFreeplayHint), 16);
  hint->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFFu, std::string("right"));
  hint->scrollFactor->set(0, 0);
  add(hint);
}

// Moves the selection by change rows and brings everything that depends on it up to date. A change
// of 0 refreshes the current row, which layOut and closeSubState use. An empty list still gets the
// sound but nothing else.
void FreeplayState::changeSelection(int32_t change, bool playSound) {
  if (playSound) freeplay_playSound("scrollMenu", kFreeplayScrollVolume);
  if (songs.empty()) return;
  const auto count = static_cast<int32_t>(songs.size());
  // Widened: a long held step may add many rows at once.
  curSelected = CoolUtil::wrapSelection(int64_t(curSelected) + change, count);
  const SongMetadata& song = *songs[static_cast<size_t>(curSelected)];

  // Compared with the color the tint is heading for, not the one on screen, so moving between
  // songs of one color leaves a running tween alone.
  if (song.color != intendedColor) {
    // Two tweens would both write the backdrop's color, so the old one ends first. The new one
    // starts from the color now shown and therefore does not jump.
    if (colorTween) colorTween->cancel();
    intendedColor = song.color;
    colorTween = FlxTween::color(bg.get(), 1, bg->get_color(), intendedColor,
                                 {.onComplete = [this](FlxTween*) { colorTween = nullptr; }});
  }

  // Uses the difficulty still in force. rebuildDifficulties below may change it, and changeDiff
  // then looks the score up again.
  lookUpScore();

  for (const Ref<HealthIcon>& icon : iconArray) icon->set_alpha(0.6);
  if (static_cast<size_t>(curSelected) < iconArray.size()) iconArray[static_cast<size_t>(curSelected)]->set_alpha(1);
  for (int32_t k = 0; grpSongs && k < grpSongs->length; ++k) {
    Alphabet* row = grpSongs->member(k);
    if (!row) continue;
    // With row 5 selected, row 3 gets -2 and stays active, while row 14 gets 9, which is beyond
    // the band of 8, and is switched off together with its icon.
    row->targetY = k - curSelected;
    row->set_alpha(row->targetY == 0 ? 1 : 0.6);
    const bool near = std::abs(k - curSelected) <= kFreeplayRowsAround;
    row->set_active(near);
    row->set_visible(near);
    if (static_cast<size_t>(k) < iconArray.size()) {
      iconArray[static_cast<size_t>(k)]->set_active(near);
      iconArray[static_cast<size_t>(k)]->set_visible(near);
    }
  }

  Paths::currentModDirectory = song.folder;
  // Has to be set before the rebuild, which finds the week through it.
  PlayState::storyWeek = song.week;
  rebuildDifficulties();
}

void FreeplayState::rebuildDifficulties() {
  // The last choice is passed by name because an index can mean a different difficulty in another
  // week's list.
  curDifficulty =
      menu_selection::offerWeekDifficulties(WeekData::getCurrentWeek(PlayState::storyWeek).get(), lastDifficultyName);
}

void FreeplayState::lookUpScore() {
  // Before the first difficulty list is made there is no name to look the
  // score up under; the list's own look-up follows at once.
  if (songs.empty() || curDifficulty < 0 || curDifficulty >= static_cast<int32_t>(CoolUtil::difficulties.size()))
    return;
  const std::string& name = songs[static_cast<size_t>(curSelected)]->songName;
  // These are just the targets; update moves the displayed values towards them.
  intendedScore = Highscore::getScore(name, curDifficulty);
  intendedRating = Highscore::getRating(name, curDifficulty);
}

// Steps through the current difficulty list and publishes the result to PlayState. A change of 0
// is the follow-up to changeSelection: it takes over the difficulty the new list settled on.
void FreeplayState::changeDiff(int32_t change) {
  const auto count = static_cast<int32_t>(CoolUtil::difficulties.size());
  if (count == 0) return;
  curDifficulty = CoolUtil::wrapSelection(int64_t(curDifficulty) + change, count);
  lastDifficultyName = CoolUtil::difficulties[static_cast<size_t>(curDifficulty)];
  lookUpScore();
  PlayState::storyDifficulty = curDifficulty;
  if (diffText) diffText->set_text("< " + CoolUtil::difficultyString() + " >");
  // The label's width may have changed with its text, so the block is laid out again.
  positionHighscore();
}

// Fits the score block against the right edge, each step using the one before. On a 1280 pixel
// screen a 400 pixel text goes to x 874 and the bar gets a scale of 412.
void FreeplayState::positionHighscore() {
  if (!scoreText || !scoreBG || !diffText) return;
  scoreText->set_x(FlxG::width - scoreText->get_width() - 6);
  scoreBG->scale->set_x(FlxG::width - scoreText->get_x() + 6);
  // The bar's graphic is one pixel wide and scales about its centre, so its x is the middle of the
  // visible bar: 1280 - 206 = 1074, covering about 868 to 1280.
  scoreBG->set_x(FlxG::width - scoreBG->scale->get_x() / 2);
  diffText->set_x(std::trunc(scoreBG->get_x() + scoreBG->get_width() / 2));
  // The label was first put at the bar's middle; moving it left by half its own width centres it
  // there.
  diffText->set_x(diffText->get_x() - diffText->get_width() / 2);
}

void FreeplayState::refreshScoreLine() {
  // Most useful once the numbers have settled: the text is not rebuilt and the block not laid out
  // while both values are unchanged.
  if (!scoreText || (lerpScore == shownScore_ && lerpRating == shownRating_)) return;
  shownScore_ = lerpScore;
  shownRating_ = lerpRating;
  scoreText->set_text("PERSONAL BEST: " + std::to_string(lerpScore) + " (" + ratingText(lerpRating) + "%)");
  positionHighscore();
}

void FreeplayState::update(double elapsed) {
  // Input handled below can switch screens, so the menu holds on to itself until this step is
  // over.
  Ref<FreeplayState> hold(this);
  if (FlxSound* music = freeplay_music(); music && music->get_volume() < kFreeplayMusicTop)
    music->set_volume(music->get_volume() + kFreeplayMusicRisePerSecond * FlxG::elapsed);

  // The share of the remaining gap closed in this step: 0.4 at 60 frames per second, so a gap of
  // 1000 shrinks by 400 first. The upper limit of 1 keeps a long frame from overshooting.
  const double scoreStep = std::clamp(elapsed * 24, 0.0, 1.0);
  lerpScore = static_cast<int32_t>(std::floor(lerpScore + scoreStep * (double(intendedScore) - lerpScore)));
  lerpRating += std::clamp(elapsed * 12, 0.0, 1.0) * (intendedRating - lerpRating);
  // Rounding down can stall a rising score just short of its target, so the last 10 points are
  // jumped.
  if (std::abs(double(lerpScore) - intendedScore) <= 10) lerpScore = intendedScore;
  // The rating is a fraction, so this closes the last percentage point.
  if (std::abs(lerpRating - intendedRating) <= 0.01) lerpRating = intendedRating;
  refreshScoreLine();

  if (!selectedSomethin) handleInput(elapsed);
  // handleInput may have led to this screen's destruction, after which the base update must not
  // run.
  if (destroyed) return;
  MusicBeatState::update(elapsed);
}

void FreeplayState::handleInput(double elapsed) {
  Controls& controls = get_controls();
  const bool up = controls.get_UI_UP_P();
  const bool down = controls.get_UI_DOWN_P();
  const bool accept = controls.get_ACCEPT();
  // These keys are read directly rather than through the player's bindings.
  const bool space = freeplay_keyJustPressed(FlxKey::SPACE);
  const bool ctrl = freeplay_keyJustPressed(FlxKey::CONTROL);
  const int32_t step = freeplay_keyHeld(FlxKey::SHIFT) ? 3 : 1;

  // With fewer than two songs there is no other row to move to.
  if (songs.size() >= 2) {
    if (up) {
      changeSelection(-step);
      // A fresh press restarts the half second delay before repeating.
      holdTime = 0;
    }
    if (down) {
      changeSelection(step);
      holdTime = 0;
    }
    const bool heldUp = controls.get_UI_UP();
    if (controls.get_UI_DOWN() || heldUp) {
      // Summed step lengths fall a hair short of whole tenths (30 steps of
      // 1/60 s add up to just under 0.5 s); the slack keeps that from
      // counting as a tenth of its own.
      const double before = std::floor((holdTime - kFreeplayHoldDelay) * kFreeplayHoldRate + kFreeplayHoldSlack);
      // Rows are counted as tenths of a second crossed by this step. Going from 0.55 to 0.85
      // seconds, the floor rises from 0 to 3, so the selection moves 3 rows, or 9 with SHIFT held.
      holdTime += elapsed;
      const double after = std::floor((holdTime - kFreeplayHoldDelay) * kFreeplayHoldRate + kFreeplayHoldSlack);
      // Tenths are crossed during the initial delay too; the first test keeps those from moving
      // the selection.
      if (holdTime > kFreeplayHoldDelay && after - before > 0) {
        // Capped while still a double, so that a very long step fits the integer even after being
        // multiplied by 3.
        const auto rows = static_cast<int32_t>(std::min(after - before, 1e6));
        // When both directions are held, up wins.
        changeSelection(rows * (heldUp ? -step : step));
        changeDiff();
      }
    }
  }

  // Left wins over right. A plain move up or down still needs changeDiff, because changeSelection
  // has rebuilt the difficulty list.
  if (controls.get_UI_LEFT_P())
    changeDiff(-1);
  else if (controls.get_UI_RIGHT_P())
    changeDiff(1);
  else if (up || down)
    changeDiff();

  // Back leaves at once; whatever else this step asked for is not done.
  if (controls.get_BACK()) {
    leave();
    return;
  }

  // One action per step, in this order of precedence. SPACE is tested before confirm, so if it is
  // also bound to confirm it previews the song instead of starting it.
  if (ctrl) {
    if (Ref<FlxSubState> changers = ScreenDirectory::makeOverlay(OverlayId::GameplayChangers)) {
      // The menu stops updating beneath the overlay until closeSubState turns this back on.
      persistentUpdate = false;
      openSubState(changers);
    }
  } else if (space) {
    startPreview();
  } else if (accept) {
    startSong();
  } else if (controls.get_RESET() && !songs.empty()) {
    persistentUpdate = false;
    const SongMetadata& song = *songs[static_cast<size_t>(curSelected)];
    openSubState(make<ResetScoreSubState>(song.songName, curDifficulty, song.songCharacter));
    freeplay_playSound("scrollMenu", 1);
  }
}

void FreeplayState::leave() {
  persistentUpdate = false;
  // Ends input handling for good: update checks this flag, and nothing here clears it again.
  selectedSomethin = true;
  if (colorTween) colorTween->cancel();
  colorTween = nullptr;
  freeplay_playSound("cancelMenu", 1);
  MusicBeatState::switchState(make<MainMenuState>());
}

void FreeplayState::startPreview() {
  // The comparison is by row alone, so choosing another difficulty does not restart the preview of
  // the same song.
  if (songs.empty() || instPlaying == curSelected) return;
  const SongMetadata& song = *songs[static_cast<size_t>(curSelected)];
  Paths::currentModDirectory = song.folder;
  const std::string folder = Paths::formatToSongPath(song.songName);
  const std::string chartName = Highscore::formatSong(folder, curDifficulty);
  Loaded<ChartData> chart = Song::loadFromJson(chartName, folder);
  // The audio is looked up under the name inside the chart, which may differ from the listed one.
  // It is copied here because the chart is moved away below while the name is still needed.
  const std::string audio = chart && chart->song ? *chart->song : std::string();
  Ref<platform::Sound> inst = chart ? Paths::inst(audio) : nullptr;
  if (!chart || !inst) {
    // What plays now keeps playing; the player may choose again.
    BT_TRACE("FreeplayState: cannot preview \"" + song.songName + "\": " +
             (chart ? "its instrumental is missing" : chart.failure().message));
    freeplay_playSound("cancelMenu", 1);
    return;
  }
  // Reached only with both the chart and the instrumental in hand, so what was playing is not
  // stopped for a preview that cannot start.
  MenuPreview::destroyFreeplayVocals();
  if (FlxSound* music = freeplay_music()) music->set_volume(0);
  PlayState::SONG = std::move(*chart);

  // Held by MenuPreview rather than by this screen. A song without voices gets an empty sound, so
  // the calls below need no special case.
  MenuPreview::vocals = make<FlxSound>();
  if (PlayState::SONG->needsVoices) MenuPreview::vocals->loadEmbedded(FlxSoundAsset(Paths::voices(audio)), true);
  if (FlxG::sound && FlxG::sound->list) FlxG::sound->list->add(MenuPreview::vocals);
  if (FlxG::sound) FlxG::sound->playMusic(FlxSoundAsset(inst), kFreeplayPreviewVolume, true);
  MenuPreview::vocals->play();
  // A persistent sound is not destroyed by a screen switch; destroyFreeplayVocals is what ends it.
  MenuPreview::vocals->persist = true;
  MenuPreview::vocals->looped = true;
  MenuPreview::vocals->set_volume(kFreeplayPreviewVolume);
  instPlaying = curSelected;
}

void FreeplayState::startSong() {
  if (songs.empty()) return;
  if (freeplay_keyHeld(FlxKey::SHIFT)) {
    // The chart editor is not part of the game yet: the menu stays.
    BT_TRACE("FreeplayState: the chart editor is not available");
    return;
  }
  const SongMetadata& song = *songs[static_cast<size_t>(curSelected)];
  const std::string folder = Paths::formatToSongPath(song.songName);
  const std::string chartName = Highscore::formatSong(folder, curDifficulty);
  BT_TRACE(chartName);
  // Loaded before any state changes, so after a failure the menu is still fully usable.
  Loaded<ChartData> chart = Song::loadFromJson(chartName, folder);
  if (!chart) {
    BT_TRACE("FreeplayState: cannot start \"" + song.songName + "\": " + chart.failure().message);
    freeplay_playSound("cancelMenu", 1);
    return;
  }
  persistentUpdate = false;
  selectedSomethin = true;
  // The chart and the play settings are in place before the play screen is made.
  PlayState::SONG = std::move(*chart);
  PlayState::isStoryMode = false;
  // A song from a menu is a real run, whatever the chart editor left set.
  PlayState::chartingMode = false;
  PlayState::storyDifficulty = curDifficulty;
  BT_TRACE("CURRENT WEEK: " + WeekData::getWeekFileName(PlayState::storyWeek).value_or(""));
  if (colorTween) colorTween->cancel();
  colorTween = nullptr;
  MusicBeatState::switchState(LoadingState::getNextState(make<PlayState>(), false));
  if (FlxSound* music = freeplay_music()) music->set_volume(0);
  MenuPreview::destroyFreeplayVocals();
}

void FreeplayState::closeSubState() {
  // The overlay may have reset the score, so the current row is refreshed, without the scroll
  // sound.
  changeSelection(0, false);
  persistentUpdate = true;
  MusicBeatState::closeSubState();
}

void FreeplayState::destroy() {
  // The tint tween writes into the backdrop: it ends with the menu.
  if (colorTween) colorTween->cancel();
  colorTween = nullptr;
  // Runs after the cancel because the tween still refers to the backdrop and its callback to this
  // screen.
  MusicBeatState::destroy();
}

BT_REFLECT(SongMetadata, "SongMetadata") {
  c.ctor<std::string, int32_t, std::string, uint32_t>();
  c.field("songName", &SongMetadata::songName);
  c.field("week", &SongMetadata::week);
  c.field("songCharacter", &SongMetadata::songCharacter);
  c.field("color", &SongMetadata::color);
  c.field("folder", &SongMetadata::folder);
}

BT_REFLECT(FreeplayState, "FreeplayState") {
  c.ctor<>();
  c.staticField("curSelected", &FreeplayState::curSelected);
  c.staticField("lastDifficultyName", &FreeplayState::lastDifficultyName);
  // The preview vocals live in MenuPreview but are also reachable under this class's name.
  c.staticField("vocals", &MenuPreview::vocals);
  c.staticMethod("destroyFreeplayVocals", &MenuPreview::destroyFreeplayVocals);
  c.staticMethod("weekIsLocked", &FreeplayState::weekIsLocked);
  c.field("grpSongs", &FreeplayState::grpSongs);
  c.field("bg", &FreeplayState::bg);
  c.field("scoreText", &FreeplayState::scoreText);
  c.field("scoreBG", &FreeplayState::scoreBG);
  c.field("diffText", &FreeplayState::diffText);
  c.field("curDifficulty", &FreeplayState::curDifficulty);
  c.field("intendedScore", &FreeplayState::intendedScore);
  c.field("intendedRating", &FreeplayState::intendedRating);
  c.field("lerpScore", &FreeplayState::lerpScore);
  c.field("lerpRating", &FreeplayState::lerpRating);
  c.field("instPlaying", &FreeplayState::instPlaying);
  c.field("holdTime", &FreeplayState::holdTime);
  c.field("selectedSomethin", &FreeplayState::selectedSomethin);
  c.method("addSong", &FreeplayState::addSong);
  // Called without arguments, this refreshes the current row and plays the scroll sound.
  c.method("changeSelection", &FreeplayState::changeSelection, defaults(0, true));
  c.method("changeDiff", &FreeplayState::changeDiff, defaults(0));
  c.method("positionHighscore", &FreeplayState::positionHighscore);
}
