#pragma once
// A full-screen cut-scene video over the running game, and the report of its
// end. The owner makes one with the video's file path and then sets
// `finishCallback`, which runs exactly once: when the video ends, when it is
// skipped, or when it cannot be played.
//
// Only files under the asset and mods folders are opened (the path goes
// through the asset paths' confinement). This build carries no video
// decoder, so every video takes the path of a video that fails to load: the
// load error is reported and the callback runs on the next frame, after the
// owner has set it, as a decoder's error would arrive. The object keeps
// itself alive on the stage until then.

#include <functional>
#include <string>

#include "engine/FlxBasic.h"

namespace platform {
class Event;
}  // namespace platform

class FlxVideo : public FlxBasic {
  BT_CLASS(FlxVideo, FlxBasic)

 public:
  explicit FlxVideo(const std::string& name);
  ~FlxVideo() override;

  std::function<void()> finishCallback;

  // The location handed to a player: a relative path becomes a file location
  // under the working folder, a drive path gets "file:///" in front, and a
  // location ("file://", "http") is kept.
  static std::string checkFile(const std::string& fileName);
  // The video's end and its load error; each runs the callback once at most.
  void onVLCComplete();
  void onVLCError();
  // Ends the video now, as its end would.
  void skip();
  // The file the video plays from; empty when its path was refused or names no file.
  const std::string& file() const { return file_; }

 private:
  void onEnterFrame(platform::Event& event);
  void finish();
  void stopListening();
  std::string file_;
  bool listening_ = false;
  bool finished_ = false;
};
