// The song screen's set-up and countdown: `create` builds a running song
// from the song choice the menus leave in the class-level values (chart,
// story flags, difficulty) as a list of steps, each a function named for
// what it sets up (cameras, chart, stage, characters, scripts, HUD,
// receptor line and notes, then the countdown), in their order. Everything
// they make is a member of the screen or held in its fields, and `destroy`
// (PlayStateEnd.cpp) lets it go.
//
// Content is untrusted: every id that becomes a path (stage, characters,
// scripts) goes through `Paths::confine`, and an id it refuses falls back to
// the built-in default with a diagnostic naming it. A chart or stage file
// that cannot be read falls back the same way; set-up never stops the
// program.
//
// The few operations of the song screen's later half that set-up and the
// countdown call (receptor rows, camera aim, character placement and
// scripts, the countdown start) are here too, as their own functions.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxAxes.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxTimer.h"
#include "platform/Assets.h"
#include "platform/BlurFilter.h"
#include "platform/KeyboardEvent.h"
#include "platform/Lib.h"
#include "platform/ShaderFilter.h"
#include "platform/Sound.h"
#include "platform/Stage.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/StageData.h"
#include "source/data/WeekData.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/HudBase.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/NewTimer.h"
#include "source/hud/OldPlazmoHud.h"
#include "source/hud/OldPlazmoPlayerList.h"
#include "source/hud/PlazmoHealthBar.h"
#include "source/hud/PlazmoPlayerList.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/objects/DebugLuaText.h"
#include "source/play/LoadingScreen.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteSplash.h"
#include "source/play/notes/StrumNote.h"
#include "source/play/overlays/DialogueBox.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/play/overlays/GameOverSubstate.h"
#include "source/play/overlays/PauseSubState.h"
#include "source/play/stages/Stage.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/CustomFadeTransition.h"
#include "source/screens/MenuPreview.h"
#include "source/screens/CharacterEditorOpening.h"
#include "source/screens/ScreenDirectory.h"
#include "source/script/ScriptBudget.h"
#include "source/script/TavrelLua.h"
#include "source/shaders/CurveShader.h"

namespace {

// The chart set-up plays when no song was chosen.
constexpr const char* setUp_kDefaultSong = "first-light";
// The built-in stages' spectator versions: every built-in stage shows "gf".
constexpr const char* setUp_kDefaultSpectator = "gf";

std::string setUp_lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool setUp_startsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Whether a content id may name a file under `folder` (one path step, a
// safe name): refused ids are reported by `confine` itself.
bool setUp_safeId(std::string_view folder, const std::string& id, std::string_view extension) {
  if (id.empty() || id.find('/') != std::string::npos || id.find('\\') != std::string::npos) {
    if (!id.empty()) BT_TRACE("refused the content id \"" + id + "\" under " + std::string(folder));
    return false;
  }
  return Paths::confine("assets/" + std::string(folder) + "/" + id + std::string(extension)).has_value();
}

// An id from the chart for a file under `folder`, or `fallback` with a
// diagnostic when the chart's id is missing or may not become a path.
std::string setUp_idOrFallback(const std::optional<std::string>& id, std::string_view folder, const std::string& fallback,
                         std::string_view what) {
  if (id && !id->empty() && setUp_safeId(folder, *id, ".json")) return *id;
  if (id && !id->empty())
    BT_TRACE("the chart's " + std::string(what) + " \"" + *id + "\" cannot be used; \"" + fallback + "\" instead");
  return fallback;
}

FlxCameraListRef setUp_only(const Ref<FlxCamera>& camera) { return std::make_shared<FlxCameraList>(FlxCameraList{camera}); }

std::string setUp_fontPath(const std::string& file) {
  const std::string mod = Paths::modFolders("fonts/" + file);
  return Paths::existsOnDisk(mod) ? mod : "assets/fonts/" + file;
}

// Appends the song to the main save's recently played list.
void setUp_rememberRecentSong(const std::string& songName) {
  if (!FlxG::save) return;
  Dynamic stored = FlxG::save->data.isNull() ? Dynamic() : FlxG::save->data.get("recentSongs");
  // Replaying a song moves it to the end: every earlier entry of the same
  // name in any case goes, so the list never fills with case variants.
  const std::string key = setUp_lowerCase(songName);
  Dynamic kept = Dynamic::array();
  if (stored.isArray())
    for (int32_t i = 0; i < stored.length(); ++i) {
      const Dynamic entry = stored.at(i);
      if (entry.isString() && setUp_lowerCase(entry.asString()) == key) continue;
      if (entry.isString()) kept.push(entry);
    }
  kept.push(Dynamic(songName));
  if (FlxG::save->data.isNull()) FlxG::save->data = Dynamic::record();
  FlxG::save->data.set("recentSongs", kept);
  FlxG::save->flush();
}

void setUp_adoptPreviousCamera(PlayState& song) {
  // A story playlist hands the camera over from the song before, unless
  // that screen's objects were destroyed with it: a destroyed follow object
  // would leave the camera following nothing.
  if (PlayState::prevCamFollow) {
    song.camFollow = FlxPoint::get(PlayState::prevCamFollow->get_x(), PlayState::prevCamFollow->get_y());
    PlayState::prevCamFollow = nullptr;
  }
  if (Ref<FlxObject> previous = std::move(PlayState::prevCamFollowPos)) {
    PlayState::prevCamFollowPos = nullptr;
    if (previous->get_exists()) song.camFollowPos = previous;
    else song.camFollowPos->setPosition(previous->get_x(), previous->get_y());
  }
}

// Every ".lua" file of `folder` under each script root, a file name once
// (earlier roots win), appended to `scripts` in name order, as many as the
// song's budget starts (it says once when it starts no more).
void setUp_loadScriptFolders(PlayState& song, std::vector<Ref<TavrelLua>>& scripts, const std::string& folder) {
  std::vector<std::string> roots;
  if (!Paths::currentModDirectory.empty()) roots.push_back("mods/" + Paths::currentModDirectory + "/");
  roots.push_back("mods/");
  roots.push_back("assets/");
  std::set<std::string> loaded;
  for (const std::string& root : roots) {
    const std::string gameFolder = root + folder;
    const std::optional<std::string> disk = Paths::confine(gameFolder);
    std::error_code ec;
    if (!disk || !std::filesystem::is_directory(*disk, ec)) continue;
    // Listing order is the file system's; load order is the name order. Past
    // the first names no song could start all of, one more is kept, so that
    // the budget refuses it and says so, and a folder of any size holds
    // only that many names here.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(*disk, ec)) {
      std::string name = entry.path().filename().string();
      if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".lua") != 0) continue;
      names.insert(std::move(name));
      if (names.size() > static_cast<size_t>(ScriptBudget::kMaxScripts) + 1) names.erase(std::prev(names.end()));
    }
    for (const std::string& name : names) {
      if (!loaded.insert(name).second) continue;
      if (!Paths::confine(gameFolder + name)) continue;
      if (Ref<TavrelLua> script = TavrelLua::create(gameFolder + name, song.scriptOwner())) scripts.push_back(script);
    }
  }
}

// The script `key` from the mods folders, else from assets/, when it exists
// and the song's budget starts it.
void setUp_loadScriptFile(PlayState& song, std::vector<Ref<TavrelLua>>& scripts, const std::string& key) {
  const std::string mod = Paths::modFolders(key);
  std::string path;
  if (Paths::confine(mod) && Paths::existsOnDisk(mod)) path = mod;
  else if (Paths::confine("assets/" + key) && Paths::existsOnDisk("assets/" + key)) path = "assets/" + key;
  if (path.empty()) return;
  if (Ref<TavrelLua> script = TavrelLua::create(path, song.scriptOwner())) scripts.push_back(script);
}

// A note stops copying its receptor's alpha and shows its own.
void setUp_settleNoteAlpha(Note* note, bool middle) {
  note->copyAlpha = false;
  note->set_alpha(note->multAlpha);
  if (middle && !note->mustPress) note->set_alpha(note->get_alpha() * 0.5);
}

}  // namespace

void PlayState::create() {
  Ref<PlayState> hold(this);
  beginSetUp();
  setUpKeysAndModifiers();
  setUpCameras();
  setUpChart();
  setUpPresenceTexts();
  const std::string songName = setUpSong();
  const std::string songId = Paths::formatToSongPath(songName);
  const StageLayout layout = setUpStage();
  setUpStageBehind();
  setUpScripts();
  const std::array<double, 2> cameraStart = setUpCharacters(layout);
  stage_->buildInFront(*this);
  setUpDialogue(songId);
  setUpReceptorsAndNoteGroups();
  setUpNotes(songName);
  setUpCamera(cameraStart);
  setUpHud();
  setUpOverlays();
  setUpHudCamera();
  startingSong = true;
  setUpSongScripts(songId);
  setUpCountdown();
  setUpPreloads();
  setUpPresence(songName);
  setUpKeyListeners();
  finishSetUp();
}

// ---- the steps of set-up, in the order `create` runs them (the numbers are
// the steps each takes)

// 1-2: the previous screen's caches go; this is the running song now.
void PlayState::beginSetUp() {
  Paths::clearStoredMemory();
  setCurrent(this);
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
}

// 3-7: keys, pause music, menu music, gameplay modifiers.
void PlayState::setUpKeysAndModifiers() {
  debugKeysChart = ClientPrefs::copyKey(ClientPrefs::keyBinds.get("debug_1"));
  debugKeysCharacter = ClientPrefs::copyKey(ClientPrefs::keyBinds.get("debug_2"));
  PauseSubState::songName.reset();
  keysArray.clear();
  for (const char* bind : {"note_left", "note_down", "note_up", "note_right"})
    keysArray.push_back(ClientPrefs::copyKey(ClientPrefs::keyBinds.get(bind)));
  keysPressed.assign(keysArray.size(), false);
  if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->stop();
  // A free-play preview's voice track never plays into a song, whichever
  // screen started it.
  MenuPreview::destroyFreeplayVocals();
  auto number = [](std::string_view name, double fallback) {
    const Dynamic v = ClientPrefs::getGameplaySetting(name, Dynamic(fallback));
    return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : fallback;
  };
  auto flag = [](std::string_view name) {
    const Dynamic v = ClientPrefs::getGameplaySetting(name, Dynamic(false));
    return v.isBool() && v.boolValue();
  };
  healthGain = number("healthgain", 1);
  healthLoss = number("healthloss", 1);
  instakillOnMiss = flag("instakill");
  practiceMode = flag("practice");
  // The modifier menus offer bot play beside practice: the song plays the
  // player's notes itself (and, as with practice, saves no score).
  cpuControlled = flag("botplay");
}

// 8-9: the three cameras; objects that name none are drawn by the world's.
void PlayState::setUpCameras() {
  camGame = make<FlxCamera>();
  camHUD = make<FlxCamera>();
  camOther = make<FlxCamera>();
  camHUD->bgColor &= 0x00FFFFFFu;
  camOther->bgColor &= 0x00FFFFFFu;
  FlxG::cameras->reset(camGame);
  FlxG::cameras->add(camHUD);
  FlxG::cameras->add(camOther);
  grpNoteSplashes = make<FlxTypedGroup<NoteSplash>>();
  FlxG::cameras->setDefaultDrawTarget(camHUD, false);
  FlxG::cameras->setDefaultDrawTarget(camOther, false);
  CustomFadeTransition::nextCamera = camOther;
  persistentUpdate = true;
  persistentDraw = true;
}

// 10-12: the chart, its skin and tempo.
void PlayState::setUpChart() {
  if (!SONG) {
    Loaded<ChartData> chart = Song::loadFromJson(setUp_kDefaultSong, setUp_kDefaultSong);
    if (chart) {
      SONG = std::move(*chart);
    } else {
      // Not even the built-in chart: an empty song, so the screen still opens.
      BT_TRACE(std::string("the default song's chart could not be read; the song screen opens empty"));
      SONG = ChartData();
      SONG->song = setUp_kDefaultSong;
    }
  }
  // A song chosen without its credits gets those of its own credit file
  // (data/<song>/songcredits.json), not the chart read as credits.
  if (!songCredits && SONG->song) {
    const std::string folder = Paths::formatToSongPath(*SONG->song);
    Loaded<SongCredits> credits = Song::loadSongCreditJSON(Song::kCreditFile, folder);
    if (credits) songCredits = *credits;
  }
  songSkin = SONG->arrowSkin && !SONG->arrowSkin->empty() ? *SONG->arrowSkin : "NOTE_assets";
  Conductor::mapBPMChanges(SONG->bpm, SONG->sectionTempos());
  Conductor::changeBPM(SONG->bpm);
}

// 13-14: presence texts, the game-over screen's defaults.
void PlayState::setUpPresenceTexts() {
  storyDifficultyText = storyDifficulty >= 0 && storyDifficulty < static_cast<int32_t>(CoolUtil::difficulties.size())
                            ? CoolUtil::difficulties[static_cast<size_t>(storyDifficulty)]
                            : CoolUtil::defaultDifficulty;
  detailsText = "Freeplay";
  if (isStoryMode) {
    Ref<WeekData> week = WeekData::getCurrentWeek(storyWeek);
    detailsText = "Story Mode: " + (week && week->weekName ? *week->weekName : std::string());
  }
  detailsPausedText = "Paused - " + detailsText;
  GameOverSubstate::resetVariables();
}

// 15-16: the song's name, remembered among the recent songs.
std::string PlayState::setUpSong() {
  const std::string songName = SONG->song.value_or(setUp_kDefaultSong);
  curSong = songName;
  setUp_rememberRecentSong(songName);
  return songName;
}

// 17-18: the stage (its id, its class and its layout).
StageLayout PlayState::setUpStage() {
  {
    ChartData withoutStage;
    withoutStage.song = SONG->song;
    const std::string fromTable = StageData::stageOfChart(withoutStage);
    curStage = SONG->stage && !SONG->stage->empty() ? *SONG->stage : fromTable;
    if (!setUp_safeId("stages", curStage, ".json")) {
      BT_TRACE("the chart's stage \"" + curStage + "\" cannot be used; the stage \"stage\" instead");
      curStage = "stage";
    }
  }
  chooseStage();
  StageLayout layout = StageLayout::defaults();
  if (Loaded<StageLayout> file = StageData::getStageFile(curStage)) {
    layout = *file;
  } else {
    if (file.failure().fault == ContentFault::Missing)
      BT_TRACE("no stage file for the stage \"" + curStage + "\"; the default layout instead");
    // The built-in layout leaves the camera untweened, unlike the screen's own default.
    layout.isCamTweened = false;
  }
  defaultCamZoom = layout.defaultZoom;
  isPixelStage = layout.isPixelStage;
  BF_X = layout.boyfriend.x;
  BF_Y = layout.boyfriend.y;
  GF_X = layout.girlfriend.x;
  GF_Y = layout.girlfriend.y;
  DAD_X = layout.opponent.x;
  DAD_Y = layout.opponent.y;
  bfZoom = dadZoom = defaultCamZoom;
  isCamTweened = layout.isCamTweened;
  cameraSpeed = layout.camera_speed;
  camAmount = layout.camera_DirectionOffset;
  targetHUD = layout.targetHUD;
  isSquareAspect = layout.isSquareAspect;
  boyfriendCameraOffset = {layout.camera_boyfriend.x, layout.camera_boyfriend.y};
  opponentCameraOffset = {layout.camera_opponent.x, layout.camera_opponent.y};
  girlfriendCameraOffset = {layout.camera_girlfriend.x, layout.camera_girlfriend.y};
  return layout;
}

// 19-24: character groups, stage layers behind them, the square layout,
// camera filters, the groups added in the stage's order.
void PlayState::setUpStageBehind() {
  boyfriendGroup = make<FlxSpriteGroup>(BF_X, BF_Y);
  dadGroup = make<FlxSpriteGroup>(DAD_X, DAD_Y);
  gfGroup = make<FlxSpriteGroup>(GF_X, GF_Y);
  stage_->buildBehind(*this);
  if (isSquareAspect) {
    if (ClientPrefs::filtersEnabled) {
      targetFilters.insert(targetFilters.begin(), make<platform::ShaderFilter>(make<CurveShader>(true)));
    } else {
      const int32_t width = toInt32(FlxG::width - FlxG::width * 0.71875);
      for (Ref<FlxSprite>* bar : {&leftBar, &rightBar}) {
        *bar = make<FlxSprite>();
        (*bar)->makeGraphic(width, FlxG::height * 2, 0xFF000000);
        (*bar)->scrollFactor->set(0, 0);
        (*bar)->set_cameras(setUp_only(camOther));
        (*bar)->screenCenter(FlxAxes::Y);
      }
      leftBar->set_x(-width / 2.0);
      rightBar->set_x(FlxG::width - width / 2.0);
      add(leftBar);
      add(rightBar);
    }
  }
  if (!targetFilters.empty()) {
    camGame->setFilters(targetFilters);
    camHUD->setFilters(targetFilters);
    std::vector<Ref<platform::BitmapFilter>> withoutBlur;
    for (const Ref<platform::BitmapFilter>& filter : targetFilters)
      if (filter.get() != static_cast<platform::BitmapFilter*>(blurFilter.get())) withoutBlur.push_back(filter);
    camOther->setFilters(withoutBlur);
  }
  if (isPixelStage) introSoundsSuffix = "-pixel";
  add(gfGroup);
  if (stage_->opponentInFront()) {
    add(boyfriendGroup);
    add(dadGroup);
  } else {
    add(dadGroup);
    add(boyfriendGroup);
  }
}

// 25-27: script messages, global and stage scripts.
void PlayState::setUpScripts() {
  luaDebugGroup = make<FlxTypedGroup<DebugLuaText>>();
  luaDebugGroup->set_cameras(setUp_only(camOther));
  add(luaDebugGroup);
  setUp_loadScriptFolders(*this, luaArray, "scripts/");
  setUp_loadScriptFile(*this, luaArray, "stages/" + curStage + ".lua");
}

// 28-31: the characters; the camera's start point.
std::array<double, 2> PlayState::setUpCharacters(const StageLayout& layout) {
  std::string spectator = SONG->gfVersion && !SONG->gfVersion->empty() ? *SONG->gfVersion : setUp_kDefaultSpectator;
  spectator = setUp_idOrFallback(spectator, "characters", setUp_kDefaultSpectator, "spectator");
  SONG->gfVersion = spectator;
  const std::string opponent = setUp_idOrFallback(SONG->player2, "characters", "dad", "opponent");
  const std::string player = setUp_idOrFallback(SONG->player1, "characters", "bf", "player");
  if (!layout.hide_girlfriend) {
    gf = make<Character>(0, 0, spectator);
    startCharacterPos(gf.get());
    gf->scrollFactor->set(0.95, 0.95);
    gfGroup->add(gf);
    startCharacterLua(gf->curCharacter);
  }
  dad = make<Character>(0, 0, opponent);
  startCharacterPos(dad.get(), true);
  dadGroup->add(dad);
  startCharacterLua(dad->curCharacter);
  boyfriend = make<Boyfriend>(0, 0, player);
  startCharacterPos(boyfriend.get());
  boyfriendGroup->add(boyfriend);
  startCharacterLua(boyfriend->curCharacter);

  double camX = girlfriendCameraOffset[0], camY = girlfriendCameraOffset[1];
  if (gf) {
    Ref<FlxPoint> middle = gf->getGraphicMidpoint();
    camX += middle->get_x() + gf->cameraPosition[0];
    camY += middle->get_y() + gf->cameraPosition[1];
    middle->put();
  }
  if (setUp_startsWith(dad->curCharacter, "gf")) {
    dad->setPosition(GF_X, GF_Y);
    if (gf) gf->set_visible(false);
  }
  return {camX, camY};
}

// 33-34: dialogue files (asset libraries only) and the classic box.
void PlayState::setUpDialogue(const std::string& songId) {
  const std::string dialogueJsonPath = Paths::getPath("data/" + songId + "/dialogue.json", "TEXT");
  if (platform::Assets::exists(dialogueJsonPath)) dialogueJson = DialogueBoxMorva::parseDialogue(dialogueJsonPath);
  const std::string dialogueTextPath = Paths::getPath("data/" + songId + "/" + songId + "Dialogue.txt", "TEXT");
  std::optional<std::vector<std::string>> lines;
  if (platform::Assets::exists(dialogueTextPath)) lines = CoolUtil::coolTextFile(dialogueTextPath);
  if (lines) dialogue = *lines;
  Ref<DialogueBox> dialogueBox = make<DialogueBox>(false, lines.value_or(std::vector<std::string>{}));
  dialogueBox_ = dialogueBox;
  dialogueBox->scrollFactor->set(0, 0);
  {
    Weak<PlayState> self(this);
    auto relay = [self](void (PlayState::*step)()) {
      return [self, step] {
        Ref<PlayState> screen = self.lock();
        if (screen && screen->isRunning()) (screen.get()->*step)();
      };
    };
    dialogueBox->finishThing = relay(&PlayState::startCountdown);
    dialogueBox->nextDialogueThing = relay(&PlayState::startNextDialogue);
    dialogueBox->skipDialogueThing = relay(&PlayState::skipDialogue);
  }
}

// 35-38: the clock before the countdown, the receptor line, note groups.
void PlayState::setUpReceptorsAndNoteGroups() {
  Conductor::songPosition = -5000;
  const bool middle = ClientPrefs::middleScroll || forcedMiddle;
  strumLine = make<FlxSprite>(middle ? STRUM_X_MIDDLESCROLL : STRUM_X, 50);
  strumLine->makeGraphic(FlxG::width, 10);
  if (ClientPrefs::downScroll) strumLine->set_y(FlxG::height - 150.0);
  strumLine->scrollFactor->set(0, 0);
  if (stage_->hasTimeBar()) {
    newTimer = make<NewTimer>();
    add(newTimer);
  }
  strumLineNotes = make<FlxTypedGroup<StrumNote>>();
  add(strumLineNotes);
  add(grpNoteSplashes);
  {
    Ref<NoteSplash> primer = make<NoteSplash>(100, 100, 0);
    primer->set_alpha(0);
    grpNoteSplashes->add(primer);
  }
  opponentStrums = make<FlxTypedGroup<StrumNote>>();
  playerStrums = make<FlxTypedGroup<StrumNote>>();
}

// 39-40: the notes, then the scripts of their types and events.
void PlayState::setUpNotes(const std::string& songName) {
  generateSong(songName);
  for (const auto& [type, present] : noteTypeMap) setUp_loadScriptFile(*this, luaArray, "custom_notetypes/" + type + ".lua");
  for (const auto& [event, present] : eventPushedMap) setUp_loadScriptFile(*this, luaArray, "custom_events/" + event + ".lua");
  noteTypeMap.clear();
  eventPushedMap.clear();
}

// 41-43: the camera, from its start point (or the one a story song handed
// over, or the one the stage fixes).
void PlayState::setUpCamera(const std::array<double, 2>& start) {
  camFollow = FlxPoint::get(0, 0);
  camFollowPos = make<FlxObject>(0, 0, 1, 1);
  snapCamFollowToPos(start[0], start[1]);
  setUp_adoptPreviousCamera(*this);
  add(camFollowPos);
  camGame->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);
  camGame->set_zoom(defaultCamZoom);
  camGame->scroll->set(camFollow->get_x() - camGame->get_width() / 2.0, camFollow->get_y() - camGame->get_height() / 2.0);
  FlxG::worldBounds->set(0, 0, FlxG::width, FlxG::height);
  FlxG::fixedTimestep = false;
  moveCameraSection(0);
  if (const std::optional<std::array<double, 2>>& point = stage_->cameraPoint()) {
    camFollow->setBoth((*point)[0], (*point)[1]);
    camFollowPos->setPosition(camFollow->get_x(), camFollow->get_y());
  }
}

// 44: the HUDs; the stage dresses the modern platform-look one.
void PlayState::setUpHud() {
  normalHud = make<BaseGameHud>(hudSong());
  normalHud->set_cameras(setUp_only(camHUD));
  normalHud->set_visible(false);
  add(normalHud);
  Ref<HudBase> chosen;
  if (targetHUD == "modernPlazmo") {
    isPlazmoHUD = true;
    plazmoHud = make<ModernPlazmoHud>(hudSong());
    plazmoHud->set_cameras(setUp_only(camHUD));
    for (FlxBasic* part : {static_cast<FlxBasic*>(plazmoHud->newHPBar.get()),
                           static_cast<FlxBasic*>(plazmoHud->playerList.get()),
                           static_cast<FlxBasic*>(plazmoHud->dmgVignette.get())})
      if (part) part->set_cameras(setUp_only(camOther));
    stage_->dressModernHud(*this);
    add(plazmoHud);
    chosen = plazmoHud;
  } else if (targetHUD == "oldPlazmo") {
    isPlazmoHUD = true;
    showRating = showComboNumbers = showCombo = false;
    oldHud = make<OldPlazmoHud>(stage_->narrowsOldHud(), hudSong());
    oldHud->set_cameras(setUp_only(camHUD));
    for (FlxBasic* part : {static_cast<FlxBasic*>(oldHud->playerList.get()),
                           static_cast<FlxBasic*>(oldHud->dmgVignette.get())})
      if (part) part->set_cameras(setUp_only(camOther));
    add(oldHud);
    chosen = oldHud;
  } else {
    normalHud->set_visible(true);
    chosen = normalHud;
  }
  cur_huds.push_back(chosen);
  for (const Ref<HudBase>& hud : cur_huds) hud->reloadHealthBarColors();
}

// 45-46: the flash overlay and the hint box, hidden until events show them.
void PlayState::setUpOverlays() {
  const std::string arial = setUp_fontPath("arial.ttf");
  whiteScreen = make<FlxSprite>();
  whiteScreen->makeGraphic(toInt32(FlxG::width * 0.0625), toInt32(FlxG::height * 0.0625), 0xFFFFFFFF);
  whiteScreen->set_cameras(setUp_only(camHUD));
  whiteScreen->set_alpha(0.000001);
  whiteScreen->scale->set(17, 17);
  whiteScreen->scrollFactor->set(0, 0);
  whiteScreen->screenCenter();
  whiteScreenText = make<FlxText>(0, 0, 0, std::string(), 24);
  whiteScreenText->setFormat(arial, 24, 0xFFFFFFFF, std::string("center"), FlxTextBorderStyle::OUTLINE, 0xFF000000);
  whiteScreenText->scrollFactor->set(0, 0);
  whiteScreenText->set_cameras(setUp_only(camHUD));
  whiteScreenText->screenCenter(FlxAxes::X);
  whiteScreenText->set_alpha(0.000001);
  add(whiteScreen);
  add(whiteScreenText);
  hintBG = make<FlxSprite>();
  hintBG->makeGraphic(1, 20, 0xFF000000);
  hintBG->set_cameras(setUp_only(camHUD));
  hintBG->scrollFactor->set(0, 0);
  hintBG->scale->set(static_cast<double>(FlxG::width) / hintBG->frameWidth, 1);
  hintBG->updateHitbox();
  hintBG->screenCenter(FlxAxes::X);
  hintBG->set_alpha(0.000001);
  hintText = make<FlxText>(0, 0, 0, std::string(), 16);
  hintText->setFormat(arial, 16, 0xFFFFFFFF);
  hintText->set_cameras(setUp_only(camHUD));
  hintText->scrollFactor->set(0, 0);
  hintText->screenCenter(FlxAxes::X);
  hintText->set_alpha(0.000001);
  add(hintBG);
  add(hintText);
}

// 47: receptors, notes, splashes and the dialogue box on the HUD camera.
void PlayState::setUpHudCamera() {
  for (FlxBasic* group : {static_cast<FlxBasic*>(strumLineNotes.get()), static_cast<FlxBasic*>(playerStrums.get()),
                          static_cast<FlxBasic*>(opponentStrums.get()), static_cast<FlxBasic*>(grpNoteSplashes.get()),
                          static_cast<FlxBasic*>(notes.get()), static_cast<FlxBasic*>(dialogueBox_.get())})
    if (group) group->set_cameras(setUp_only(camHUD));
}

// 49: the song's own scripts.
void PlayState::setUpSongScripts(const std::string& songId) {
  setUp_loadScriptFolders(*this, luaArray, "data/" + songId + "/");
}

// 50-52: the loading card, the start, the first rating.
void PlayState::setUpCountdown() {
  if (!skipCountdown && !(startOnTime > 0)) {
    loadingScreen = make<LoadingScreen>();
    if (loadingScreen->isLoaded) {
      loadingScreen->set_cameras(setUp_only(camHUD));
      add(loadingScreen);
    } else {
      loadingScreen->destroy();
      loadingScreen = nullptr;
    }
  }
  const bool cutsceneBefore = seenCutscene;
  startCountdown();
  if (isStoryMode && !cutsceneBefore) seenCutscene = true;
  RecalculateRating();
}

// 53: what play needs at once.
void PlayState::setUpPreloads() {
  if (ClientPrefs::hitsoundVolume > 0) CoolUtil::precacheSound("hitsound");
  for (const char* miss : {"missnote1", "missnote2", "missnote3"}) CoolUtil::precacheSound(miss);
  if (PauseSubState::songName)
    CoolUtil::precacheMusic(*PauseSubState::songName);
  else if (ClientPrefs::pauseMusic != "None")
    CoolUtil::precacheMusic(Paths::formatToSongPath(ClientPrefs::pauseMusic));
  makeRoomForHitsShown();
}

// 54: the rich presence.
void PlayState::setUpPresence(const std::string& songName) {
  DiscordClient::changePresence(detailsText, songName + " (" + storyDifficultyText + ")", getIconP2Character());
}

// 55-56: the key listeners and the late window.
void PlayState::setUpKeyListeners() {
  if (!ClientPrefs::controllerMode) {
    if (platform::Stage* stage = FlxG::get_stage()) {
      // Held weakly: the stage never keeps a left song screen alive.
      stage->addEventListener("keyDown", platform::Listener(this, &PlayState::keyDownListener), false, 0, true);
      stage->addEventListener("keyUp", platform::Listener(this, &PlayState::keyUpListener), false, 0, true);
      keyListenersOn_ = stage;
    }
  }
  Conductor::safeZoneOffset = ClientPrefs::safeFrames / 60.0 * 1000;
}

// 57-59: the scripts' "onCreatePost", the base screen's fade-in, the memory
// the set-up left unused.
void PlayState::finishSetUp() {
  callOnLuas("onCreatePost");
  MusicBeatState::create();
  Paths::clearUnusedMemory();
  CustomFadeTransition::nextCamera = camOther;
}

void PlayState::keyDownListener(platform::KeyboardEvent& event) {
  if (isRunning()) onKeyPress(&event);
}

void PlayState::keyUpListener(platform::KeyboardEvent& event) {
  if (isRunning()) onKeyRelease(&event);
}

// ---- the later half's operations that set-up calls

void PlayState::generateStaticArrows(int32_t player) {
  const bool middle = ClientPrefs::middleScroll || forcedMiddle;
  for (int32_t i = 0; i < 4; ++i) {
    double targetAlpha = 1, shift = 0;
    if (player < 1) {
      targetAlpha = middle ? 0.35 : 1;
      if (isPlazmoHUD || (setUp_lowerCase(curSong) == "moonlight" && forcedMiddle)) {
        targetAlpha = 0;
        shift = 10000;
      }
    }
    Ref<StrumNote> arrow =
        make<StrumNote>(middle ? STRUM_X_MIDDLESCROLL : STRUM_X, strumLine ? strumLine->get_y() : 50, i, player);
    arrow->set_x(arrow->get_x() + shift);
    arrow->downScroll = ClientPrefs::downScroll;
    if (!isStoryMode && !skipArrowStartTween) {
      arrow->set_alpha(0);
      FlxTween::tween(Dynamic(arrow), Dynamic::record({{"alpha", targetAlpha}}), 1,
                      {.ease = &FlxEase::circOut, .startDelay = 0.5 + 0.2 * i});
    } else {
      arrow->set_alpha(targetAlpha);
    }
    if (player == 1) {
      playerStrums->add(arrow);
    } else {
      if (middle) {
        arrow->set_x(arrow->get_x() + 310);
        if (i > 1) arrow->set_x(arrow->get_x() + FlxG::width / 2.0 + 25);
      }
      opponentStrums->add(arrow);
    }
    strumLineNotes->add(arrow);
    arrow->postAddedToGroup();
  }
}

void PlayState::startCountdown() {
  Ref<PlayState> hold(this);
  if (startedCountdown) {
    callOnLuas("onStartCountdown");
    return;
  }
  inCutscene = false;
  if (callOnLuas("onStartCountdown") == Dynamic(TavrelLua::Function_Stop)) return;
  if (skipCountdown || startOnTime > 0) skipArrowStartTween = true;
  generateStaticArrows(0);
  generateStaticArrows(1);
  for (int32_t i = 0; i < 4; ++i) {
    if (StrumNote* s = playerStrums->member(i)) {
      setOnLuas("defaultPlayerStrumX" + std::to_string(i), Dynamic(s->get_x()));
      setOnLuas("defaultPlayerStrumY" + std::to_string(i), Dynamic(s->get_y()));
    }
    if (StrumNote* s = opponentStrums->member(i)) {
      setOnLuas("defaultOpponentStrumX" + std::to_string(i), Dynamic(s->get_x()));
      setOnLuas("defaultOpponentStrumY" + std::to_string(i), Dynamic(s->get_y()));
    }
  }
  startedCountdown = true;
  Conductor::songPosition = loadingScreen ? -5000 : -Conductor::crochet * 5;
  setOnLuas("startedCountdown", Dynamic(true));
  callOnLuas("onCountdownStarted");

  if (skipCountdown || startOnTime > 0) {
    clearNotesBefore(startOnTime);
    setSongTime(startOnTime - 500);
    return;
  }
  Weak<PlayState> self(this);
  if (!loadingScreen) {
    auto counter = std::make_shared<int32_t>(0);
    startTimer = make<FlxTimer>();
    startTimer->start(Conductor::crochet / 1000, [self, counter](FlxTimer* timer) {
      Ref<PlayState> screen = self.lock();
      if (screen && screen->isRunning()) screen->countdownTick(*timer, *counter);
    }, 5);
    return;
  }
  if (Ref<platform::Sound> intro = Paths::sound("brindlecast_intro", std::string("shared"))) FlxG::sound->play(intro);
  startTimer = make<FlxTimer>();
  startTimer->start(4, [self](FlxTimer*) {
    Ref<PlayState> screen = self.lock();
    if (!screen || !screen->isRunning() || !screen->loadingScreen) return;
    screen->loadingScreen->finishCallback = [self] {
      Ref<PlayState> owner = self.lock();
      if (!owner || !owner->loadingScreen) return;
      Ref<LoadingScreen> card = owner->loadingScreen;
      owner->remove(card.get());
      card->destroy();
      owner->loadingScreen = nullptr;
    };
    screen->loadingScreen->outroAnimation();
  });
  if (notes) notes->forEachAlive([this](Note* note) { setUp_settleNoteAlpha(note, ClientPrefs::middleScroll || forcedMiddle); });
}

// ---- the countdown

void PlayState::countdownTick(FlxTimer& timer, int32_t& counter) {
  Ref<PlayState> hold(this);
  const int32_t left = timer.get_loopsLeft();
  // A divisor a script set to 0 (or below) makes the character dance on
  // every tick rather than dividing by zero. The spectator's divisor is a
  // product of two values scripts write, so it is taken in 64 bits.
  auto onBeat = [left](int64_t divisor) { return divisor <= 0 || left % divisor == 0; };
  auto mayDance = [](Character* who) {
    if (!who || who->stunned || !who->animation || !who->animation->get_curAnim()) return false;
    return !setUp_startsWith(who->currentAnimName(), "sing");
  };
  if (gf && onBeat(int64_t(gfSpeed) * gf->danceEveryNumBeats) && mayDance(gf.get())) gf->dance();
  if (boyfriend && onBeat(boyfriend->danceEveryNumBeats) && mayDance(boyfriend.get())) boyfriend->dance();
  if (dad && onBeat(dad->danceEveryNumBeats) && mayDance(dad.get())) dad->dance();

  static const char* const kDefaultSet[] = {"ready", "set", "go"};
  static const char* const kPixelSet[] = {"pixelUI/ready-pixel", "pixelUI/set-pixel", "pixelUI/date-pixel"};
  const char* const* images = isPixelStage ? kPixelSet : kDefaultSet;
  const bool smooth = isPixelStage ? false : ClientPrefs::globalAntialiasing;
  static const char* const kSounds[] = {"intro3", "intro2", "intro1", "introGo"};

  if (counter >= 1 && counter <= 3) {
    Ref<FlxSprite>& slot = counter == 1 ? countdownReady : counter == 2 ? countdownSet : countdownGo;
    slot = countdownSprite(images[counter - 1], smooth);
  }
  if (counter >= 0 && counter <= 3) {
    if (Ref<platform::Sound> sound = Paths::sound(std::string(kSounds[counter]) + introSoundsSuffix))
      FlxG::sound->play(sound, 0.6);
  }
  if (notes) notes->forEachAlive([this](Note* note) { setUp_settleNoteAlpha(note, ClientPrefs::middleScroll || forcedMiddle); });
  callOnLuas("onCountdownTick", std::vector<Dynamic>{Dynamic(counter)});
  ++counter;
}

Ref<FlxSprite> PlayState::countdownSprite(const std::string& image, bool smooth) {
  Ref<FlxSprite> sprite = make<FlxSprite>();
  if (Ref<FlxGraphic> graphic = Paths::returnGraphic(image)) sprite->loadGraphic(graphic);
  sprite->scrollFactor->set(0, 0);
  if (isPixelStage) {
    sprite->setGraphicSize(static_cast<int32_t>(sprite->get_width() * daPixelZoom), 0);
    sprite->updateHitbox();
  }
  sprite->set_x((FlxG::width - sprite->get_width()) / 2);
  sprite->set_y((FlxG::height - sprite->get_height()) / 2);
  sprite->set_antialiasing(smooth);
  add(sprite);
  Weak<PlayState> self(this);
  Weak<FlxSprite> shown(sprite);
  countdownTweens_.push_back(FlxTween::tween(
      Dynamic(sprite), Dynamic::record({{"alpha", 0}}), Conductor::crochet / 1000,
      {.onComplete =
           [self, shown](FlxTween*) {
             Ref<PlayState> screen = self.lock();
             Ref<FlxSprite> done = shown.lock();
             if (!done) return;
             if (screen && screen->isRunning()) screen->remove(done.get());
             done->destroy();
           },
       .ease = &FlxEase::cubeInOut}));
  return sprite;
}

// ---- what the key listeners, the dialogue box and the song end call of the
// later half. The judging of a press (hits, ghost misses) is not built yet:
// a press finds its lane, marks it held and shows the receptor's press.

void PlayState::startNextDialogue() {
  ++dialogueCount;
  callOnLuas("onNextDialogue", std::vector<Dynamic>{Dynamic(dialogueCount)});
}

void PlayState::skipDialogue() { callOnLuas("onSkipDialogue", std::vector<Dynamic>{Dynamic(dialogueCount)}); }

void PlayState::openChartEditor() {
  persistentUpdate = false;
  paused = true;
  cancelMusicFadeTween();
  ScreenDirectory::switchTo(ScreenId::ChartEditor);
  chartingMode = true;
  DiscordClient::changePresence("Chart Editor", std::nullopt, std::nullopt, true);
}

void PlayState::openCharacterEditor() {
  persistentUpdate = false;
  paused = true;
  cancelMusicFadeTween();
  CharacterEditorOpening::set(SONG && SONG->player2 ? *SONG->player2 : std::string("dad"), true);
  ScreenDirectory::switchTo(ScreenId::CharacterEditor);
}

void PlayState::startSong() {
  startingSong = false;
  previousFrameTime = FlxG::game ? FlxG::game->getTicks() : 0;
  lastReportedPlayheadPosition = 0;

  if (FlxG::sound) {
    FlxG::sound->playMusic(FlxSoundAsset(Paths::inst(curSong)), 1, false);
    if (FlxSound* music = FlxG::sound->music.get()) {
      // The instrumental can outlive the screen (a switch keeps the music):
      // its end reaches this screen only while it runs.
      Weak<PlayState> self(this);
      music->onComplete = [self] {
        Ref<PlayState> screen = self.lock();
        if (screen && screen->isRunning()) screen->onSongComplete();
      };
    }
  }
  if (vocals) vocals->play();
  // The clock crossed 0 somewhere within the frame that got here; the
  // instrumental starts from 0 now, and the clock starts where it stands.
  if (FlxSound* inst = FlxG::sound ? FlxG::sound->music.get() : nullptr) Conductor::songPosition = inst->get_time();

  if (startOnTime > 0) setSongTime(startOnTime - 500);
  startOnTime = 0;

  FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr;
  if (paused) {
    if (music) music->pause();
    if (vocals) vocals->pause();
  }
  songLength = music ? music->get_length() : 0;

  // HUDs that show a time bar bring it in as the song starts.
  for (const Ref<HudBase>& hud : cur_huds) {
    if (!hud) continue;
    const Dynamic target(hud);
    if (!Reflect::hasField(target, "timeBar") || !Reflect::hasField(target, "timeTxt")) continue;
    TweenOptions options;
    options.ease = &FlxEase::circOut;
    for (const char* name : {"timeBar", "timeTxt"}) {
      const Dynamic part = Reflect::field(target, name);
      if (!part.isNull()) FlxTween::tween(part, Dynamic::record({{"alpha", Dynamic(1.0)}}), 0.5, options);
    }
  }

  const std::string songName = SONG ? SONG->song.value_or(std::string()) : curSong;
  DiscordClient::changePresence(detailsText, songName + " (" + storyDifficultyText + ")", getIconP2Character(), true,
                                songLength);
  setOnLuas("songLength", Dynamic(songLength));
  callOnLuas("onSongStart", {});
}
