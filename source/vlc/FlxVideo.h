#pragma once
// A full-screen cut-scene video over the running game, and the report of its
// end. The owner makes one with the video's file path and then sets
// `finishCallback`, which runs exactly once: when the video ends, when it is
// skipped, or when it cannot be played.
//
// Only files under the asset and mods folders are played: a name with a
// scheme or any ":" is refused with a diagnostic, and every other name goes
// through the asset paths' confinement before it becomes the file libvlc
// opens. One video plays at a time: a video made while another has not
// finished is refused with a diagnostic. A refused or missing file takes
// the path of a video that fails to load, on the next frame (after the
// owner has set the callback); the video already playing goes on. A video
// that fails says why in its error line (see `problem`).
//
// The picture is a VlcBitmap just below the mouse cursor, sized to the
// window's height at 16:9. Its sound follows the game's volume and mute
// every frame; the window's focus loss pauses it and focus gain resumes it.
// At its end or on an error the video is stopped, released and taken off
// the display list before the callback runs. The object keeps itself alive
// through its stage listeners until then.

#include <functional>
#include <string>
#include <string_view>

#include "engine/FlxBasic.h"

class VlcBitmap;

namespace platform {
class Event;
class Stage;
}  // namespace platform

class FlxVideo : public FlxBasic {
  BT_CLASS(FlxVideo, FlxBasic)

 public:
  explicit FlxVideo(const std::string& name);
  ~FlxVideo() override;

  std::function<void()> finishCallback;

  // The bitmap of the video playing now; null when none plays.
  static Ref<VlcBitmap> vlcBitmap;

  // The location of a video file under the asset or mods folders: its
  // absolute path, percent-encoded, after "file://"; empty (with the
  // diagnostic the constructor gives) for a name that is refused or names
  // no file. The video itself is opened by its confined file path, never
  // by a location.
  static std::string checkFile(const std::string& fileName);
  // Whether a video has started and not yet finished.
  static bool anyPlaying();
  // Why a video name is refused before it becomes a path (a scheme or a
  // ":"), or empty.
  static std::string refusal(std::string_view name);
  // The game's volume and mute, as the video's volume: 0.5 + half the game's
  // volume, silent when muted or at 0.01 or less.
  static double volumeFor(double gameVolume, bool muted);
  // The video's end and its load error; each finishes the video once.
  void onVLCComplete();
  void onVLCError();
  // Ends the video now, as its end would.
  void skip();
  // The window's focus, forwarded to the playing video.
  static void onFocus();
  static void onFocusLost();
  // The file the video plays from; empty when its path was refused or names no file.
  const std::string& file() const { return file_; }
  // Why the video could not play (the file and what is wrong with it, or
  // why its name was refused), once that is known; empty otherwise.
  const std::string& problem() const { return problem_; }
  // Ends every video still playing without calling its callback (start-up
  // and teardown of the program and its tests).
  static void reset();

 private:
  // The absolute file behind a video name, or empty with a diagnostic
  // (also left in `why`).
  static std::string resolve(const std::string& name, std::string& why);
  void fixVolume(platform::Event& event);
  void onActivate(platform::Event& event);
  void onDeactivate(platform::Event& event);
  void finish();
  void stopListening();
  std::string file_;
  std::string problem_;
  Ref<VlcBitmap> bitmap_;
  Weak<platform::Stage> stage_;  // the stage listened to (it may go first)
  bool listening_ = false;
  bool failPending_ = false;
  bool finished_ = false;
};
