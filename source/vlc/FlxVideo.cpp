#include "source/vlc/FlxVideo.h"

#include <cctype>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/FlxG.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Event.h"
#include "platform/Stage.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/Paths.h"
#include "source/vlc/VlcBitmap.h"

Ref<VlcBitmap> FlxVideo::vlcBitmap;

namespace {
// Every video that has not finished, so that `reset` can end them.
std::vector<FlxVideo*>& running() {
  static std::vector<FlxVideo*> list;
  return list;
}
}  // namespace

std::string FlxVideo::refusal(std::string_view name) {
  if (name.find("://") != std::string_view::npos) return "it names a location, not a file";
  if (name.find(':') != std::string_view::npos) return "it holds a \":\" (a scheme or a drive)";
  return {};
}

std::string FlxVideo::resolve(const std::string& name, std::string& why) {
  if (std::string refused = refusal(name); !refused.empty()) {
    why = "refused the video \"" + name + "\": " + refused + "; only files under assets/ and mods/ play";
  } else if (std::optional<std::string> resolved = Paths::confine(name)) {
    if (Paths::existsOnDisk(name)) return std::filesystem::absolute(*resolved).lexically_normal().string();
    why = "no video file at \"" + name + "\"";
  } else {
    why = "refused the video \"" + name + "\": the name may not become a path";
  }
  BT_TRACE("FlxVideo: " + why);
  return {};
}

bool FlxVideo::anyPlaying() { return !running().empty(); }

FlxVideo::FlxVideo(const std::string& name) {
  // One video at a time: its decoder is what a video costs, and a second
  // one over the first would only hide it. A later one fails as a file that
  // cannot play does, and the one playing goes on.
  if (anyPlaying()) {
    problem_ = "refused the video \"" + name + "\": a video is playing already; one plays at a time";
    BT_TRACE("FlxVideo: " + problem_);
  } else {
    file_ = resolve(name, problem_);
  }
  running().push_back(this);
  platform::Stage* stage = FlxG::get_stage();
  if (stage) {
    stage->addEventListener(platform::Event::ENTER_FRAME, platform::Listener(this, &FlxVideo::fixVolume));
    stage->addEventListener(platform::Event::ACTIVATE, platform::Listener(this, &FlxVideo::onActivate));
    stage->addEventListener(platform::Event::DEACTIVATE, platform::Listener(this, &FlxVideo::onDeactivate));
    listening_ = true;
    stage_ = Weak<platform::Stage>(stage);
  }
  if (file_.empty() || !stage) {
    if (problem_.empty()) problem_ = "there is no stage to show the video \"" + name + "\" on";
    // The error reaches the owner on the next frame, once it has set the callback.
    failPending_ = true;
    return;
  }
  bitmap_ = make<VlcBitmap>();
  vlcBitmap = bitmap_;
  bitmap_->set_height(stage->stageHeight());
  bitmap_->set_width(stage->stageHeight() * 1.7777777777777777);
  const Weak<FlxVideo> weak(this);
  bitmap_->onComplete = [weak] {
    if (Ref<FlxVideo> video = weak.lock()) video->onVLCComplete();
  };
  bitmap_->onError = [weak] {
    if (Ref<FlxVideo> video = weak.lock()) video->onVLCError();
  };
  bitmap_->repeat = 0;
  bitmap_->inWindow = false;
  bitmap_->fullscreen = false;
  bitmap_->set_volume(volumeFor(FlxG::sound ? FlxG::sound->get_volume() : 1, FlxG::sound && FlxG::sound->muted));
  FlxG::addChildBelowMouse(bitmap_);
  bitmap_->play(file_);
}

// While the video listens to the stage the stage holds it: one that goes
// away still listening is being let go by its stage, which is left alone.
FlxVideo::~FlxVideo() { std::erase(running(), this); }

std::string FlxVideo::checkFile(const std::string& fileName) {
  std::string why;
  const std::string file = resolve(fileName, why);
  if (file.empty()) return {};
  // RFC 3986: the path's unreserved characters and its "/" as they are,
  // every other byte (UTF-8 included) as %XX.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string location = "file://";
  for (unsigned char c : file) {
    if (std::isalnum(c) && c < 0x80) location += char(c);
    else if (c == '/' || c == '-' || c == '.' || c == '_' || c == '~') location += char(c);
    else location += {'%', kHex[c >> 4], kHex[c & 0xF]};
  }
  return location;
}

double FlxVideo::volumeFor(double gameVolume, bool muted) {
  return !muted && gameVolume > 0.01 ? gameVolume * 0.5 + 0.5 : 0;
}

void FlxVideo::fixVolume(platform::Event&) {
  Ref<FlxVideo> hold(this);
  if (failPending_) {
    failPending_ = false;
    onVLCError();
    return;
  }
  // One value a frame, which reaches the player only when it changes.
  if (vlcBitmap && FlxG::sound) vlcBitmap->set_volume(volumeFor(FlxG::sound->get_volume(), FlxG::sound->muted));
}

void FlxVideo::onActivate(platform::Event&) { onFocus(); }
void FlxVideo::onDeactivate(platform::Event&) { onFocusLost(); }

void FlxVideo::onFocus() {
  if (vlcBitmap) vlcBitmap->resume();
}

void FlxVideo::onFocusLost() {
  if (vlcBitmap) vlcBitmap->pause();
}

void FlxVideo::stopListening() {
  if (!listening_) return;
  listening_ = false;
  if (platform::Stage* stage = stage_.get()) {
    stage->removeEventListener(platform::Event::ENTER_FRAME, platform::Listener(this, &FlxVideo::fixVolume));
    stage->removeEventListener(platform::Event::ACTIVATE, platform::Listener(this, &FlxVideo::onActivate));
    stage->removeEventListener(platform::Event::DEACTIVATE, platform::Listener(this, &FlxVideo::onDeactivate));
  }
}

void FlxVideo::onVLCComplete() { finish(); }

void FlxVideo::onVLCError() {
  if (finished_) return;
  if (problem_.empty() && bitmap_) problem_ = bitmap_->lastError();
  if (problem_.empty()) problem_ = "the video player gave no reason";
  BT_TRACE("An error has occured while trying to load the video.\n" + problem_);
  finish();
}

void FlxVideo::skip() { finish(); }

void FlxVideo::finish() {
  if (finished_) return;
  finished_ = true;
  Ref<FlxVideo> hold(this);
  std::erase(running(), this);
  stopListening();
  if (Ref<VlcBitmap> bitmap = std::exchange(bitmap_, nullptr)) {
    bitmap->stop();
    bitmap->dispose();
    FlxG::removeChild(bitmap.get());
    if (vlcBitmap == bitmap) vlcBitmap = nullptr;
  }
  std::function<void()> done = std::exchange(finishCallback, nullptr);
  if (done) done();
}

void FlxVideo::reset() {
  std::vector<FlxVideo*> videos = running();
  for (FlxVideo* video : videos) {
    Ref<FlxVideo> hold(video);
    video->finishCallback = nullptr;
    video->finish();
  }
  vlcBitmap = nullptr;
}

BT_REFLECT(FlxVideo, "FlxVideo") {
  c.ctor<std::string>();
  c.field("finishCallback", &FlxVideo::finishCallback);
  c.staticMethod("checkFile", &FlxVideo::checkFile);
  c.method("onVLCComplete", &FlxVideo::onVLCComplete);
  c.method("onVLCError", &FlxVideo::onVLCError);
  c.method("skip", &FlxVideo::skip);
  c.staticMethod("onFocus", &FlxVideo::onFocus);
  c.staticMethod("onFocusLost", &FlxVideo::onFocusLost);
}
