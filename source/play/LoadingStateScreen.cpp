// The loading-state screen: LoadingState as a screen of its own (the gate's
// static operation is in LoadingState.cpp). The platform's asset loads
// finish when they are asked for, so each registered completion fires at
// once; only the intro wait keeps the count above zero, and the screen
// leaves when its timer fires. A load that fails is reported and fired all
// the same: a broken library never keeps the screen up for good.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxMath.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxAxes.h"
#include "engine/util/FlxTimer.h"
#include "platform/AssetLibrary.h"
#include "platform/Assets.h"
#include "platform/Sound.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/MultiCallback.h"
#include "source/core/Paths.h"
#include "source/input/Controls.h"
#include "source/play/LoadingState.h"
#include "source/play/PlayState.h"

namespace {

// The asset id of one of the chart's tracks in the `songs` library.
std::string loadingTrackId(const char* track) {
  const std::string song = PlayState::SONG && PlayState::SONG->song ? *PlayState::SONG->song : std::string();
  return Paths::getLibraryPath(Paths::formatToSongPath(song) + "/" + track + "." + Paths::SOUND_EXT, "songs");
}

bool loadingHasManifestPath(const std::string& name) {
  for (const auto& [library, path] : platform::Assets::libraryPaths())
    if (library == name) return true;
  return false;
}

}  // namespace

LoadingState::LoadingState(Ref<FlxState> target, bool stopMusic, std::optional<std::string> directory)
    : MusicBeatState(), target(std::move(target)), stopMusic(stopMusic), directory(std::move(directory)) {}

LoadingState::~LoadingState() = default;

void LoadingState::create() {
  // No fade-in of the base screen: the camera fades in once the songs
  // library is there.
  Ref<FlxSprite> bg = make<FlxSprite>();
  bg->makeGraphic(FlxG::width, FlxG::height, 0xFFCAFF4D);
  add(bg);

  brossel = make<FlxSprite>();
  if (Ref<FlxGraphic> picture = Paths::image("brossel")) brossel->loadGraphic(picture);
  brossel->setGraphicSize(0, FlxG::height);
  brossel->updateHitbox();
  brossel->set_antialiasing(ClientPrefs::globalAntialiasing);
  add(brossel);
  brossel->scrollFactor->set(0, 0);
  brossel->screenCenter();

  loadBar = make<FlxSprite>(0, FlxG::height - 20.0);
  loadBar->makeGraphic(FlxG::width, 10, 0xFFFF16D2);
  loadBar->screenCenter(FlxAxes::X);
  loadBar->set_antialiasing(ClientPrefs::globalAntialiasing);
  add(loadBar);

  // Without the songs library the tracks cannot be made sure of; the
  // screen still waits its time and goes on.
  initSongsManifest();
  onSongsLibrary();
}

Ref<platform::AssetLibrary> LoadingState::initSongsManifest() {
  if (Ref<platform::AssetLibrary> library = platform::Assets::getLibrary("songs")) return library;
  try {
    if (loadingHasManifestPath("songs")) return platform::Assets::loadLibrary("songs");
    BT_TRACE("There is no asset library with an ID of \"songs\"");
  } catch (const Error& e) {
    BT_TRACE(std::string("Cannot open library \"songs\": ") + e.what());
  }
  return nullptr;
}

void LoadingState::onSongsLibrary() {
  Weak<LoadingState> self(this);
  callbacks = make<MultiCallback>([self] {
    if (LoadingState* screen = self.get()) screen->onLoad();
  });
  std::function<void()> introComplete = callbacks->add("introComplete");
  if (PlayState::SONG) {
    checkLoadSong(loadingTrackId("Inst"));
    if (PlayState::SONG->needsVoices) checkLoadSong(loadingTrackId("Voices"));
  }
  checkLibrary("shared");
  if (directory && !directory->empty() && *directory != "shared") checkLibrary(*directory);
  if (FlxG::camera) FlxG::camera->fade(FlxG::camera->bgColor, 0.5, true);
  introTimer_ = make<FlxTimer>();
  introTimer_->start(0.5 + MIN_TIME, [introComplete](FlxTimer*) { introComplete(); });
}

void LoadingState::checkLibrary(const std::string& name) {
  BT_TRACE("library " + name + " known: " + (platform::Assets::hasLibrary(name) ? "true" : "false"));
  if (platform::Assets::getLibrary(name)) return;
  if (!loadingHasManifestPath(name)) {
    BT_TRACE("Missing library: " + name);
    return;
  }
  std::function<void()> done = callbacks->add("library:" + name);
  try {
    platform::Assets::loadLibrary(name);
  } catch (const Error& e) {
    BT_TRACE(std::string("could not load library ") + name + ": " + e.what());
  }
  done();
}

void LoadingState::checkLoadSong(const std::string& id) {
  if (platform::Assets::cache().hasSound(id)) return;
  std::function<void()> done = callbacks->add("song:" + id);
  // A missing track writes its own diagnostic and counts as done.
  platform::Assets::getSound(id, true);
  done();
}

void LoadingState::onLoad() {
  if (left_) return;
  left_ = true;
  if (stopMusic && FlxG::sound && FlxG::sound->music) FlxG::sound->music->stop();
  if (target) MusicBeatState::switchState(target);
  else BT_TRACE("the loading screen has no screen to go on to");
}

void LoadingState::update(double elapsed) {
  MusicBeatState::update(elapsed);
  if (destroyed) return;
  if (brossel) {
    // Each frame the picture closes a tenth of the gap to 88 % of the width;
    // the accept key makes it jump 60 pixels wider first.
    const double t = 0.88 * FlxG::width;
    brossel->setGraphicSize(int32_t(t + 0.9 * (brossel->get_width() - t)));
    brossel->updateHitbox();
    if (get_controls().get_ACCEPT()) {
      brossel->setGraphicSize(int32_t(brossel->get_width() + 60));
      brossel->updateHitbox();
    }
  }
  if (callbacks && callbacks->length > 0 && loadBar) {
    targetShit = FlxMath::remapToRange(double(callbacks->numRemaining) / callbacks->length, 1, 0, 0, 1);
    loadBar->scale->set_x(loadBar->scale->get_x() + 0.5 * (targetShit - loadBar->scale->get_x()));
  }
}

Ref<platform::Sound> LoadingState::getSongPath() {
  return PlayState::SONG && PlayState::SONG->song ? Paths::inst(*PlayState::SONG->song) : nullptr;
}

Ref<platform::Sound> LoadingState::getVocalPath() {
  return PlayState::SONG && PlayState::SONG->song ? Paths::voices(*PlayState::SONG->song) : nullptr;
}

void LoadingState::destroy() {
  if (introTimer_) introTimer_->cancel();
  introTimer_ = nullptr;
  MusicBeatState::destroy();
  callbacks = nullptr;
  target = nullptr;
  brossel = loadBar = nullptr;
}
