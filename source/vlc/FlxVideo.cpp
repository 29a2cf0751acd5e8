#include "source/vlc/FlxVideo.h"

#include <filesystem>
#include <utility>

#include "engine/FlxG.h"
#include "platform/Event.h"
#include "platform/Stage.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/Paths.h"

FlxVideo::FlxVideo(const std::string& name) {
  if (std::optional<std::string> resolved = Paths::confine(name); resolved && Paths::existsOnDisk(name))
    file_ = *resolved;
  if (!file_.empty()) BT_TRACE("no video decoder in this build: " + name + " cannot be played");
  // The error reaches the owner on the next frame, once it has set the callback.
  if (platform::Stage* stage = FlxG::get_stage()) {
    stage->addEventListener(platform::Event::ENTER_FRAME, platform::Listener(this, &FlxVideo::onEnterFrame));
    listening_ = true;
  }
}

FlxVideo::~FlxVideo() = default;

std::string FlxVideo::checkFile(const std::string& fileName) {
  std::string folder = std::filesystem::current_path().string();
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += "/";
  const std::string appFolder = "file:///" + folder + "/";
  if (fileName.find(':') == std::string::npos) return appFolder + fileName;
  if (fileName.find("file://") != std::string::npos || fileName.find("http") != std::string::npos) return fileName;
  return "file:///" + fileName;
}

void FlxVideo::onEnterFrame(platform::Event&) {
  Ref<FlxVideo> hold(this);
  stopListening();
  onVLCError();
}

void FlxVideo::stopListening() {
  if (!listening_) return;
  listening_ = false;
  if (platform::Stage* stage = FlxG::get_stage())
    stage->removeEventListener(platform::Event::ENTER_FRAME, platform::Listener(this, &FlxVideo::onEnterFrame));
}

void FlxVideo::onVLCComplete() { finish(); }

void FlxVideo::onVLCError() {
  if (finished_) return;
  BT_TRACE("An error has occured while trying to load the video.\nPlease, check if the file you're loading exists.");
  finish();
}

void FlxVideo::skip() { finish(); }

void FlxVideo::finish() {
  if (finished_) return;
  finished_ = true;
  Ref<FlxVideo> hold(this);
  stopListening();
  std::function<void()> done = std::exchange(finishCallback, nullptr);
  if (done) done();
}

BT_REFLECT(FlxVideo, "FlxVideo") {
  c.ctor<std::string>();
  c.field("finishCallback", &FlxVideo::finishCallback);
  c.staticMethod("checkFile", &FlxVideo::checkFile);
  c.method("onVLCComplete", &FlxVideo::onVLCComplete);
  c.method("onVLCError", &FlxVideo::onVLCError);
  c.method("skip", &FlxVideo::skip);
}
