/*
 * Builds and runs the main menu: a fixed top bar of entries, scrolling rows of song icons, and two
 * adverts picked at random. Creation loads the save and settings first, because the row of recent
 * songs is read from that save and put in front of the built-in rows before they are laid out.
 * Each frame eases the scroll, then offers the pointer to entries, icons and adverts in that
 * order; the first one hit takes the hover and may be chosen. Icons and adverts start a song
 * through loadSong, entries open another screen, and selectedSomethin stops further choices once
 * one has succeeded.
 */
#include "source/menus/MainMenuState.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "platform/Sound.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/CoolUtil.h"
#include "source/core/GameVersion.h"
#include "source/core/Paths.h"
#include "source/data/Achievements.h"
#include "source/data/Highscore.h"
#include "source/data/Song.h"
#include "source/data/WeekData.h"
#include "source/input/Controls.h"
#include "source/input/PlayerSettings.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/MenuCategory.h"
#include "source/menus/PlazmoCreditsMenu.h"
#include "source/menus/StoryMenuState.h"
#include "source/play/LoadingState.h"
#include "source/play/PlayState.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/MenuPreview.h"
#include "source/screens/ScreenDirectory.h"

// Set by create and cleared by destroy or the destructor, but only while it still points to the
// menu being torn down, so an old menu cannot clear the pointer of a newer one.
MainMenuState* MainMenuState::instance = nullptr;
// The ID of the sprite hovered in the current frame, or -1 when the pointer is on none of them.
int32_t MainMenuState::curSelected = -1;
// These starting values are repeated in initClass, which restores them; a change to one place
// needs the same change in the other.
double MainMenuState::leftBorder = 244;
double MainMenuState::textYOffset = 31;
std::vector<int32_t> MainMenuState::muteKeys{48};              // ZERO
std::vector<int32_t> MainMenuState::volumeDownKeys{109, 189};  // NUMPADMINUS, MINUS
std::vector<int32_t> MainMenuState::volumeUpKeys{107, 187};    // NUMPADPLUS, PLUS
namespace {
}  // namespace


namespace {

// The main save's slot name.
constexpr const char* kMainMenuSaveName = "tavrel";
// Serves both as the row's title and as the mark by which buildContinueRow recognises the row
// before writing it back to the save.
constexpr const char* kMainMenuContinue = "Continue";
// The "Continue" row holds at most this many songs, taken from at most the
// newest kMainMenuRecentLooked entries of the save's list.
constexpr size_t kMainMenuRecentLimit = 6;
constexpr int32_t kMainMenuRecentLooked = 100;
// The longest song id a recent song may be (a song's folder name).
constexpr size_t kMainMenuMaxSongIdBytes = 100;
// Hover and scroll easing rates (per second) and the scroll step (pixels).
constexpr double kMainMenuHoverRate = 7;
// Multiplied by the frame time to give the share of the remaining distance covered in that frame:
// at 60 frames a second the scroll covers 6/60, a tenth of what is left.
constexpr double kMainMenuScrollRate = 6;
constexpr double kMainMenuScrollStep = 35;
constexpr double kMainMenuHoverGrowth = 1.05;
// A song that cannot be played says why at the foot of the screen this long.
constexpr double kNoticeSeconds = 8;
constexpr double kNoticeMargin = 12;
// The music is faded in on the first start and raised towards this volume.
constexpr double kMainMenuMusicVolume = 0.8;
constexpr int32_t kMainMenuTabKey = 9;
// The least space between two entries of the top bar.
constexpr double kMainMenuEntryGap = 10;
// Applied once per program run: the later menus leave the player's own
// choice of the session alone.
bool mainMenuFullscreenApplied = false;

// Works byte by byte. The parameter is an unsigned char because tolower is undefined for negative
// values, which a plain char can hold for bytes above 0x7F.
std::string mainMenuLowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Keeps an easing share at or below 1, so a long frame lands on the target instead of passing it:
// at rate 7 a frame of 0.2 s would otherwise give 1.4.
double mainMenuClamp01(double t) { return std::clamp(t, 0.0, 1.0); }

// Whether a recent song from the save names a song the menu can play: a
// song id (one path element of bounded length, no control characters)
// whose default chart is in the game's content or a mod.
bool mainMenuPlayableSongId(const std::string& id) {
  // The length is counted in bytes, before any path is built. The two dot names are refused
  // because they would name a directory rather than a song.
  if (id.empty() || id.size() > kMainMenuMaxSongIdBytes || id == "." || id == "..") return false;
  for (const char c : id)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  const std::string folder = Paths::formatToSongPath(id);
  // The folder name is used twice: a folder "last-call" gives "data/last-call/last-call.json".
  const std::string chart = "data/" + folder + "/" + folder + ".json";
  // The path must pass confine before the mods and the game's own content are searched; finding
  // the chart in either is enough.
  if (!Paths::confine("assets/" + chart)) return false;
  return WeekData::modFolderHolding(chart).has_value() || Paths::fileExists(chart, "TEXT");
}

// Gives a null value when there is no save, so callers test the result with isRecord or isArray
// before they read from it.
Dynamic mainMenuSaveData() {
  if (!FlxG::save) return Dynamic();
  return FlxG::save->data;
}

}  // namespace

MainMenuState::MainMenuState(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)), categories(builtInCategories()) {}

MainMenuState::~MainMenuState() {
  if (instance == this) instance = nullptr;
}

// Returns a fresh list for each menu, since buildContinueRow inserts into the menu's own copy and
// must not alter the built-in rows.
std::vector<MainMenuState::Category> MainMenuState::builtInCategories() {
  return {
      {"Featured", {"first-light", "brass-lantern", "tallow-run", "cloudline", "bitrate", "plazmo-party"}},
      {"New", {"tower-climb", "static-signal", "last-call", "obby-dash", "hollow-strings"}},
  };
}

// Runs on each creation of the menu, not just the first. The save has to be bound before the
// preferences, scores, achievements and completed weeks are loaded, and the data is fetched only
// after that.
void MainMenuState::loadSettings() {
  if (FlxG::game) FlxG::game->focusLostFramerate = 60;
  if (FlxG::sound) {
    FlxG::sound->muteKeys = muteKeys;
    FlxG::sound->volumeDownKeys = volumeDownKeys;
    FlxG::sound->volumeUpKeys = volumeUpKeys;
  }
  if (FlxG::keys) FlxG::keys->preventDefaultKeys = {kMainMenuTabKey};
  if (!FlxG::save) FlxG::save = make<FlxSave>();
  FlxG::save->bind(std::string(kMainMenuSaveName));
  // The players exist before the settings apply the key bindings to them.
  PlayerSettings::init();
  ClientPrefs::loadPrefs();
  Highscore::load();
  Achievements::loadAchievements();
  const Dynamic data = mainMenuSaveData();
  WeekData::loadWeekCompleted(data);
  if (!mainMenuFullscreenApplied) {
    // The flag is set before the value is looked at, so a save without the setting also counts as
    // handled. Only a stored true has an effect; false or another type leaves the window as it is.
    mainMenuFullscreenApplied = true;
    const Dynamic fullscreen = data.isRecord() ? data.get("fullscreen") : Dynamic();
    if (fullscreen.isBool() && fullscreen.boolValue()) FlxG::set_fullscreen(true);
  }
}

void MainMenuState::create() {
  instance = this;
  Paths::clearStoredMemory();
  Paths::clearUnusedMemory();
  loadSettings();
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(true);
  DiscordClient::changePresence("In the Menus", std::nullopt);
  // The bindings are a string map (a record in older saves): either form
  // answers `get` by name.
  const Dynamic& binds = ClientPrefs::keyBinds;
  // A missing or unexpected bindings value is passed on as null instead of being asked for a name.
  debugKeys = ClientPrefs::copyKey(binds.isRecord() || binds.stringMapBox() ? binds.get("debug_1") : Dynamic());

  transIn = FlxTransitionableState::defaultTransIn;
  transOut = FlxTransitionableState::defaultTransOut;
  persistentUpdate = true;
  persistentDraw = true;

  Ref<FlxSprite> background = make<FlxSprite>();
  // A quarter-size picture scaled by 8 covers twice the screen in each direction (0.25 × 8 = 2),
  // so a small bitmap is enough. updateHitbox must come before the centring, which reads the
  // scaled width and height.
  background->makeGraphic(static_cast<int32_t>(FlxG::width * 0.25), static_cast<int32_t>(FlxG::height * 0.25),
                          0xFF232527);
  background->scrollFactor->set(0, 0);
  background->scale->set(8, 8);
  background->updateHitbox();
  background->set_x((FlxG::width - background->get_width()) / 2);
  background->set_y((FlxG::height - background->get_height()) / 2);
  add(background);

  friends = make<FlxSprite>(234, 86);
  if (Ref<FlxGraphic> banner = Paths::image("menus/main/friends", std::string("preload"))) friends->loadGraphic(banner);
  friends->scrollFactor->set(0, 0);
  add(friends);

  const std::string adsFolder = "assets/images/menus/main/ads";
  BT_TRACE(adsFolder);
  std::vector<std::string> ads;
  // A folder that is refused, missing or empty leaves the list empty, and the menu then simply has
  // no adverts.
  if (std::optional<std::string> folder = Paths::confine(adsFolder); folder && platform::FileSystem::isDirectory(*folder))
    ads = platform::FileSystem::readDirectory(*folder);
  if (!ads.empty()) {
    const int32_t last = static_cast<int32_t>(ads.size()) - 1;
    const double advertX[2] = {49, 1066};
    for (double x : advertX) {
      // The two sides are drawn independently, so both may show the same advert. The file name
      // without ".png" is both the image's key and the song ID that a click loads: "cloudline.png"
      // would start "cloudline".
      std::string pick = ads[static_cast<size_t>(FlxG::random->int_(0, last))];
      for (size_t at; (at = pick.find(".png")) != std::string::npos;) pick.erase(at, 4);
      Ref<FlxSprite> advert = make<FlxSprite>(x, 133);
      if (Ref<FlxGraphic> image = Paths::image("menus/main/ads/" + pick)) advert->loadGraphic(image);
      advert->scrollFactor->set(0, 0);
      add(advert);
      adverts_.push_back(Advert{advert, pick});
    }
  }

  // The groups are made before any row is built and even if there are no rows, because update and
  // dropSong use them without testing for null.
  menuItems = make<FlxTypedGroup<FlxText>>();
  songItems = make<FlxTypedGroup<IconHolder>>();
  categoryTexts = make<FlxTypedGroup<FlxText>>();
  trackerTexts = make<FlxTypedGroup<TrackerFlxText>>();

  double entryEnd = 0;
  for (size_t i = 0; i < optionShit.size(); ++i) {
    // Entries start 100 pixels apart and move right only when the one before is too long. If the
    // first ends at 310, the second moves from 300 to 320; if it ends at 280, the second stays at
    // 300.
    Ref<FlxText> entry = make<FlxText>(200 + 100.0 * static_cast<double>(i), 5, 0, optionShit[i], 24);
    entry->scrollFactor->set(0, 0);
    entry->setFormat(Paths::font("SourceSansPro-Bold.ttf"), 24, 0xFFFFFFFF, std::string("left"));
    entry->updateHitbox();
    // An entry never stands over a long one before it (the pointer would
    // choose both).
    if (entry->get_x() < entryEnd + kMainMenuEntryGap) entry->set_x(entryEnd + kMainMenuEntryGap);
    entryEnd = entry->get_x() + entry->get_width();
    // entryStep turns this ID back into an index into optionShit, so it must match the entry's
    // place in that list.
    entry->ID = static_cast<int32_t>(i);
    menuItems->add(entry);
  }

  // Has to run before the rows are made, since it may put a row at the front of categories and so
  // push the others down by one place.
  buildContinueRow();

  double excess = 0;
  for (size_t i = 0; i < categories.size(); ++i) {
    // Rows are 225 pixels apart, plus the extra height of all the rows above. If the first row
    // reports an excess of 100, the second starts at startY + 325 and the third at startY + 550 or
    // lower, given no negative excess.
    Ref<MenuCategory> row =
        make<MenuCategory>(static_cast<double>(i) * 225 + startY + excess, categories[i].title, categories[i].songs);
    add(row);
    excess += row->excessHeight;
  }

  // Added after the rows and before the entries, so that scrolled icons pass beneath the bar while
  // the entries stay visible on it.
  Ref<FlxSprite> topLayer = make<FlxSprite>();
  if (Ref<FlxGraphic> bar = Paths::image("menus/main/toplayer", std::string("preload"))) topLayer->loadGraphic(bar);
  topLayer->scrollFactor->set(0, 0);
  topLayer->updateHitbox();
  topLayer->set_x((FlxG::width - topLayer->get_width()) / 2);
  topLayer->set_y(0);
  add(topLayer);

  add(menuItems);

  // A song previewed in free play plays on only until this menu opens: the
  // menu's own music takes its place.
  const bool previewed = static_cast<bool>(MenuPreview::vocals);
  MenuPreview::destroyFreeplayVocals();
  // Music that is already playing without a preview is left running, so coming back from another
  // screen does not restart it.
  if (FlxG::sound && (!FlxG::sound->music || previewed)) {
    if (Ref<platform::Sound> music = Paths::music("ombrivo")) {
      FlxG::sound->playMusic(music, 0);
      if (FlxG::sound->music) FlxG::sound->music->fadeIn(4, 0, 0.7);
    }
  }

  MusicBeatState::create();
}

// Reads the save's list from its end, where the newest songs are, and writes the cleaned list back
// oldest first. With playable songs, ["a", "b", "A"] is read as "a", "b", "a"; the repeat is
// dropped, the row shows a, b, and the save becomes ["b", "a"].
void MainMenuState::buildContinueRow() {
  const Dynamic data = mainMenuSaveData();
  Dynamic stored = data.isRecord() ? data.get("recentSongs") : Dynamic();
  // An absent list is normal and passes silently; only a value of the wrong type is traced. Both
  // end without a Continue row.
  if (!stored.isNull() && !stored.isArray()) {
    BT_TRACE("the save's recentSongs is not a list of song names; no Continue row");
    stored = Dynamic();
  }
  if (stored.isArray() && stored.length() > 0) {
    std::vector<std::string> recent;
    size_t noSong = 0;
    const int32_t oldest = std::max(0, stored.length() - kMainMenuRecentLooked);
    for (int32_t i = stored.length() - 1; i >= oldest && recent.size() < kMainMenuRecentLimit; --i) {
      const Dynamic entry = stored.at(i);
      if (entry.isNull()) continue;
      if (!entry.isString()) {
        BT_TRACE("a recent song in the save is not a name; skipped");
        continue;
      }
      std::string name = mainMenuLowerCase(entry.asString());
      // Compared after lower-casing, so names that differ only in case count as one, and the
      // newest keeps its place. Testing this first also spares a second file lookup for a repeated
      // playable song.
      if (std::find(recent.begin(), recent.end(), name) != recent.end()) continue;
      if (!mainMenuPlayableSongId(name)) {
        ++noSong;
        continue;
      }
      recent.push_back(std::move(name));
    }
    if (noSong > 0)
      BT_TRACE(std::to_string(noSong) + " recent song(s) in the save name no song that can be played; left out");
    // Inserted even when no entry passed the checks: the row then has no songs, and an empty list
    // is written back below.
    categories.insert(categories.begin(), Category{kMainMenuContinue, std::move(recent)});
  }
  if (!categories.empty() && categories.front().title == kMainMenuContinue && FlxG::save) {
    Dynamic list = Dynamic::array();
    // The row holds the newest first and the save the newest last, so the list is walked
    // backwards. Without this the order would flip on each visit to the menu.
    for (auto it = categories.front().songs.rbegin(); it != categories.front().songs.rend(); ++it)
      list.push(Dynamic(*it));
    if (FlxG::save->data.isNull()) FlxG::save->data = Dynamic::record();
    FlxG::save->data.set("recentSongs", list);
    FlxG::save->flush();
  }
}

// Eases the sprite's scale and reports whether it holds the hover. The first overlapping sprite of
// a frame sets overlapped, which denies the hover to those checked later, so the order of calls in
// update decides who wins. A sprite without the hover eases back to baseScale, which is why this
// must be called each frame and not only under the pointer.
bool MainMenuState::checkHover(FlxSprite* sprite, double baseScale, double elapsed) {
  double target = baseScale;
  bool hovered = false;
  if (!overlapped && FlxG::get_mouse() && FlxG::get_mouse()->overlaps(sprite)) {
    overlapped = true;
    target *= kMainMenuHoverGrowth;
    curSelected = sprite->ID;
    hovered = true;
  }
  // With 0.1 s elapsed the share is 0.7, so a hovered sprite of scale 1 goes to 1 + 0.05 × 0.7 =
  // 1.035.
  const double t = mainMenuClamp01(kMainMenuHoverRate * elapsed);
  sprite->scale->set(sprite->scale->get_x() + (target - sprite->scale->get_x()) * t,
                     sprite->scale->get_y() + (target - sprite->scale->get_y()) * t);
  return hovered;
}

// Tells only that a choice was made in this frame, not of what; callers pair it with checkHover,
// so the accept key also acts on whatever is under the pointer.
bool MainMenuState::chosenNow() {
  return (FlxG::get_mouse() && FlxG::get_mouse()->get_justPressed()) || get_controls().get_ACCEPT();
}

void MainMenuState::entryStep(FlxText* entry, double elapsed) {
  // checkHover stands first because the later tests may be skipped, and the easing must run
  // whether or not anything is chosen.
  if (!checkHover(entry, 1, elapsed) || !chosenNow() || selectedSomethin) return;
  if (Ref<platform::Sound> confirm = Paths::sound("confirmMenu")) FlxG::sound->play(confirm);
  // An ID outside the list yields an empty choice, which matches no branch below.
  const size_t index = entry->ID >= 0 ? static_cast<size_t>(entry->ID) : optionShit.size();
  const std::string choice = index < optionShit.size() ? mainMenuLowerCase(optionShit[index]) : std::string();
  if (choice == "credits") {
    selectedSomethin = true;
    MusicBeatState::switchState(make<PlazmoCreditsMenu>());
  } else if (choice == "story") {
    selectedSomethin = true;
    MusicBeatState::switchState(make<StoryMenuState>());
  } else if (choice == "free play") {
    selectedSomethin = true;
    MusicBeatState::switchState(make<FreeplayState>());
  } else if (choice == "options") {
    // The menu is locked only once a screen has been made; with none, selectedSomethin stays false
    // and the player can choose again.
    if (Ref<FlxState> options = ScreenDirectory::make(ScreenId::Options)) {
      selectedSomethin = true;
      MusicBeatState::switchState(LoadingState::getNextState(options, false));
    }
  }
  // An entry that a script added and that names no screen sounds, and the
  // menu stays usable.
}

void MainMenuState::iconStep(IconHolder* icon, double elapsed) {
  const bool chosen = checkHover(icon, MenuCategory::kIconScale, elapsed) && chosenNow() && !selectedSomethin;
  // Done before the early return, so that icons which are not chosen follow the scroll too. An
  // icon with startY 400 stands at 365 once the page has scrolled by 35.
  icon->set_y(icon->startY - lerpedY);
  if (!chosen) return;
  if (!loadSong(icon->songID)) {
    if (Ref<platform::Sound> cancel = Paths::sound("cancelMenu")) FlxG::sound->play(cancel);
    // A song that failed to load is taken off the menu, so the same failure is not offered again,
    // while the notice from loadSong explains why.
    dropSong(icon);
    return;
  }
  selectedSomethin = true;
  if (Ref<platform::Sound> confirm = Paths::sound("confirmMenu")) FlxG::sound->play(confirm);
}

void MainMenuState::showNotice(const std::string& text) {
  // Made at the first notice and reused afterwards. Being added this late puts it on top of what
  // create added.
  if (!notice_) {
    notice_ = make<FlxText>(kNoticeMargin, FlxG::height - kNoticeMargin, FlxG::width - 2 * kNoticeMargin, "", 16);
    notice_->setFormat(Paths::font("SourceSansPro-Bold.ttf"), 16, 0xFFFFFFFF, std::string("center"));
    notice_->set_borderStyle(FlxTextBorderStyle::OUTLINE);
    notice_->set_borderColor(0xFF000000);
    notice_->scrollFactor->set(0, 0);
    add(notice_);
  }
  notice_->set_text(text);
  // The height is read after the new text is set, because a long message wraps onto more lines and
  // the block has to grow upwards from the bottom margin.
  notice_->set_y(FlxG::height - kNoticeMargin - notice_->get_height());
  notice_->set_visible(true);
  noticeLeft_ = kNoticeSeconds;
}

void MainMenuState::advertStep(size_t index, double elapsed) {
  Advert& advert = adverts_[index];
  // After the icons in the hover order: an advert is hovered only when no
  // entry or icon is.
  advert.sprite->ID = songItems->slotCount() + static_cast<int32_t>(index);
  // Unlike an icon, an advert whose song fails stays on the screen; the player hears the cancel
  // sound and sees the notice.
  if (!checkHover(advert.sprite.get(), 1, elapsed) || !chosenNow() || selectedSomethin) return;
  if (!loadSong(advert.songID)) {
    if (Ref<platform::Sound> cancel = Paths::sound("cancelMenu")) FlxG::sound->play(cancel);
    return;
  }
  selectedSomethin = true;
  if (Ref<platform::Sound> confirm = Paths::sound("confirmMenu")) FlxG::sound->play(confirm);
}

// Removes a song from the page and from the save's recent songs. The same song can stand in
// several rows, for example in Continue and Featured, so each icon with its ID is killed, along
// with the name text that tracks it.
void MainMenuState::dropSong(IconHolder* chosen) {
  const std::string id = chosen->songID;
  for (int32_t i = 0; i < songItems->slotCount(); ++i) {
    IconHolder* icon = songItems->member(i);
    if (!icon || icon->songID != id) continue;
    icon->kill();
    for (int32_t j = 0; j < trackerTexts->slotCount(); ++j)
      if (TrackerFlxText* name = trackerTexts->member(j); name && name->sprTracker.get() == icon) name->kill();
  }
  const Dynamic data = mainMenuSaveData();
  const Dynamic stored = data.isRecord() ? data.get("recentSongs") : Dynamic();
  if (!stored.isArray() || !FlxG::save) return;
  const std::string gone = mainMenuLowerCase(id);
  Dynamic kept = Dynamic::array();
  for (int32_t i = 0; i < stored.length(); ++i) {
    const Dynamic entry = stored.at(i);
    // The save may hold the name in another case, so both sides are lower-cased. Other entries
    // keep their order, including those that are not strings.
    if (entry.isString() && mainMenuLowerCase(entry.asString()) == gone) continue;
    kept.push(entry);
  }
  FlxG::save->data.set("recentSongs", kept);
  FlxG::save->flush();
}

// Reads the chart and starts the switch to play, returning false with a notice if the chart cannot
// be read. It does not set selectedSomethin; the menu's own callers do that on success.
bool MainMenuState::loadSong(const std::string& songID) {
  // Must come before formatSong, whose second argument is a difficulty index: the list may still
  // be the one left by another week.
  CoolUtil::difficulties = CoolUtil::defaultDifficulties;
  const std::string folder = Paths::formatToSongPath(songID);
  const std::string chart = Highscore::formatSong(folder, 0);
  BT_TRACE(chart);
  BT_TRACE(folder);
  // The song plays with the mod that holds its chart, else with the first
  // mod the mods list turns on, as free play's songs play with their week's.
  if (std::optional<std::string> mod = WeekData::modFolderHolding("data/" + folder + "/" + chart + ".json"))
    Paths::currentModDirectory = *mod;
  else
    WeekData::loadTheFirstEnabledMod();
  Loaded<ChartData> song = Song::loadFromJson(chart, folder);
  // Returning here leaves the PlayState fields, the preview and the current screen untouched.
  if (!song) {
    const std::string problem = "\"" + songID + "\" cannot be played: " + song.failure().message;
    BT_TRACE("the song " + problem);
    showNotice(problem);
    return false;
  }
  PlayState::SONG = std::move(*song);
  // Cleared first because the credits file is optional; otherwise a song without one would show
  // the credits of the song before it.
  PlayState::songCredits.reset();
  if (Loaded<SongCredits> credits = Song::loadSongCreditJSON(Song::kCreditFile, folder)) PlayState::songCredits = *credits;
  PlayState::isStoryMode = false;
  // A song from a menu is a real run, whatever the chart editor left set.
  PlayState::chartingMode = false;
  PlayState::storyDifficulty = 0;
  MenuPreview::destroyFreeplayVocals();
  MusicBeatState::switchState(LoadingState::getNextState(make<PlayState>(), false));
  return true;
}

void MainMenuState::update(double elapsed) {
  // The time left runs down only while the notice is visible, and a new notice sets it back to the
  // full duration.
  if (notice_ && notice_->get_visible() && (noticeLeft_ -= elapsed) <= 0) notice_->set_visible(false);
  if (FlxG::sound && FlxG::sound->music && FlxG::sound->music->get_volume() < kMainMenuMusicVolume)
    FlxG::sound->music->set_volume(FlxG::sound->music->get_volume() + 0.5 * FlxG::elapsed);

  // From 0 towards an offset of 35 at 60 frames a second, the first step is 3.5 pixels and the
  // next 3.15, so the page slows as it arrives.
  const double shownY = lerpedY + (scrollYOffset - lerpedY) * mainMenuClamp01(kMainMenuScrollRate * elapsed);
  lerpedY = shownY;

  if (!selectedSomethin) {
    // Cleared once a frame before the hover checks; left set, it would keep any sprite from being
    // hovered again.
    overlapped = false;
    // The wheel value is subtracted, so a positive turn moves the page towards its top: +1 at
    // offset 20 gives -15, which the limit below brings to 0.
    if (FlxG::get_mouse()) scrollYOffset -= kMainMenuScrollStep * FlxG::get_mouse()->wheel;
    Controls& controls = get_controls();
    if (controls.get_UI_DOWN_P()) scrollYOffset += kMainMenuScrollStep;
    if (controls.get_UI_UP_P()) scrollYOffset -= kMainMenuScrollStep;
    if (scrollYOffset < 0) scrollYOffset = 0;
    if (scrollYOffset > lowestY) scrollYOffset = lowestY;

    // The banner and the row titles scroll through their draw offset and keep their own y, whereas
    // icons are given a new y in iconStep.
    if (friends) friends->offset->set_y(lerpedY);
    for (int32_t i = 0; i < menuItems->slotCount(); ++i)
      if (FlxText* entry = menuItems->member(i)) entryStep(entry, elapsed);
    for (int32_t i = 0; i < categoryTexts->slotCount(); ++i)
      if (FlxText* title = categoryTexts->member(i)) title->offset->set_y(lerpedY);
    // Killed icons keep their slot in the group, so they are skipped here; otherwise a dropped
    // song could still be hovered and chosen.
    for (int32_t i = 0; i < songItems->slotCount(); ++i)
      if (IconHolder* icon = songItems->member(i); icon && icon->get_exists()) iconStep(icon, elapsed);
    for (size_t i = 0; i < adverts_.size(); ++i) advertStep(i, elapsed);
    // Only after all the sprites have been checked is it certain that nothing is hovered.
    if (!overlapped) curSelected = -1;
    // The editor key opens the editors' hub (a room above this one).
    if (FlxG::keys && FlxG::keys->anyJustPressed(debugKeys)) {
      selectedSomethin = true;
      ScreenDirectory::switchTo(ScreenId::EditorMenu);
    }
  }

  MusicBeatState::update(elapsed);
}

// Drops this menu's extra references to the adverts and the notice before the base class tears the
// screen down.
void MainMenuState::destroy() {
  if (instance == this) instance = nullptr;
  adverts_.clear();
  notice_ = nullptr;
  MusicBeatState::destroy();
}

// Registers how a main menu is made, so other screens can open it by its ID, and puts the static
// values back to their starting state. Clearing the fullscreen flag lets the saved setting be
// applied once more.
void MainMenuState::initClass() {
  ScreenDirectory::set(ScreenId::MainMenu, [] { return Ref<FlxState>(make<MainMenuState>()); });
  instance = nullptr;
  curSelected = -1;
  leftBorder = 244;
  textYOffset = 31;
  muteKeys = {48};
  volumeDownKeys = {109, 189};
  volumeUpKeys = {107, 187};
  mainMenuFullscreenApplied = false;
}

void MainMenuState::shutdownClass() {
  // Used here for its resets. It also registers the factory again, so the factory has to be
  // removed after this call and not before.
  initClass();
  ScreenDirectory::set(ScreenId::MainMenu, nullptr);
}

// Publishes the menu to scripts under these names. The strings are what scripts look up, so a C++
// member can be renamed freely as long as its string stays the same.
BT_REFLECT(MainMenuState, "MainMenuState") {
  c.scriptable();
  c.field("optionShit", &MainMenuState::optionShit);
  c.field("songItems", &MainMenuState::songItems);
  c.field("menuItems", &MainMenuState::menuItems);
  c.field("categoryTexts", &MainMenuState::categoryTexts);
  c.field("trackerTexts", &MainMenuState::trackerTexts);
  c.field("debugKeys", &MainMenuState::debugKeys);
  c.field("startY", &MainMenuState::startY);
  c.field("scrollYOffset", &MainMenuState::scrollYOffset);
  c.field("lowestY", &MainMenuState::lowestY);
  c.field("friends", &MainMenuState::friends);
  c.field("overlapped", &MainMenuState::overlapped);
  c.field("lerpedY", &MainMenuState::lerpedY);
  c.field("selectedSomethin", &MainMenuState::selectedSomethin);
  c.staticField("curSelected", &MainMenuState::curSelected);
  c.staticField("leftBorder", &MainMenuState::leftBorder);
  c.staticField("textYOffset", &MainMenuState::textYOffset);
  c.staticField("muteKeys", &MainMenuState::muteKeys);
  c.staticField("volumeDownKeys", &MainMenuState::volumeDownKeys);
  c.staticField("volumeUpKeys", &MainMenuState::volumeUpKeys);
  c.staticField("morvaEngineVersion", &GameVersion::engineText);
  c.method("loadSong", &MainMenuState::loadSong);
}
