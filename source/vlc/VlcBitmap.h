#pragma once
// A display bitmap whose pixels come from a video that libvlc decodes.
//
// It owns one media and one media player (the player record, made when the
// bitmap joins the stage) and the decoded pictures (VlcFrames); the libvlc
// instance they come from is the program's one, made when the first video
// plays and kept. libvlc's threads only write the record's event flags and the
// pictures; the main thread reads the flags once per enter-frame event,
// calls the handlers, and copies the latest complete picture into the
// bitmap data, at most once every 8.3 ms of the platform timer.
//
// Only a file path is played (never a location text), and the instance is
// made with fixed arguments: the user's own player settings are not read
// and no Lua scripts, extensions, playlists or subtitles files are loaded.
// The bitmap opens the file itself, through the file layer's one open
// (never waiting, regular files of at most 2 GiB only, told on the opened
// descriptor), and hands libvlc a descriptor of that open file, never the
// name: nothing put at the path afterwards is read, and libvlc's own opening
// of a name never runs. The file plays with the demuxer of the container
// its first bytes show (source/core/VideoContainers.h); a file that cannot
// be opened, is empty or is in no container there is reported as an error,
// saying which, without reaching libvlc.
// `dispose` stops the player, releases the player and media, frees the
// decoder's buffers and leaves the stage's events; the last picture stays in the bitmap data. Handlers may dispose or drop
// the bitmap: the polling stops there.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Bitmap.h"
#include "source/vlc/VlcFrames.h"

namespace platform {
class Event;
class Stage;
}  // namespace platform

class VlcBitmap : public platform::Bitmap {
 public:
  VlcBitmap();
  ~VlcBitmap() override;

  // Frames go into this bitmap (false) or into libvlc's own window (true).
  bool inWindow = false;
  bool fullscreen = false;
  // Repeat count handed to libvlc with the media.
  int32_t repeat = 0;

  std::function<void()> onVideoReady, onPlay, onStop, onPause, onResume, onSeek, onBuffer, onProgress, onOpening,
      onComplete, onError;

  // Starts the file at `path` (a resolved file path; absent plays the
  // existing player again). Needs the bitmap on the stage.
  void play(const std::optional<std::string>& path = std::nullopt);
  // Both set the pause state itself, not a toggle.
  void pause();
  void resume();
  void stop();
  // `position` 0 to 1.
  void seek(double position);
  void dispose();

  // 0 before the video is initialised.
  double getFPS() const;
  int32_t getTime() const;
  // libvlc's own percentage (0 to 100).
  double getVolume() const;
  // `value` a fraction; reaches libvlc (as a percentage, at most 100) once
  // the video is initialised, and only when it changes what libvlc has.
  void setVolume(double value);
  double set_volume(double value);
  // Without a sound device of the game's own (tests, headless runs) the
  // player's sound is handed over and dropped: the volume the player applies
  // to it, 0 to 1 (-1 before it has said, or with a sound device).
  double droppedSoundVolume() const;
  double get_volume() const { return volume_; }

  // The display size last asked for (0 when never set), not the drawn size.
  double get_width() const { return width_.value_or(0); }
  double get_height() const { return height_.value_or(0); }
  void set_width(double w);
  void set_height(double h);

  int32_t get_videoWidth() const { return videoWidth_; }
  int32_t get_videoHeight() const { return videoHeight_; }
  double get_duration() const { return duration_; }
  double get_length() const { return length_; }
  int32_t get_time() const { return time_; }
  bool get_isPlaying() const { return isPlaying_; }
  bool get_initComplete() const { return initComplete_; }
  bool get_isDisposed() const { return isDisposed_; }
  // What the last error reported said (which file, and what is wrong with
  // it); empty before any.
  const std::string& lastError() const { return lastError_; }
  // Pictures copied into the bitmap data so far.
  uint64_t get_framesShown() const { return shown_; }
  // Whether libvlc's player stands paused.
  bool playerPaused() const;
  // The decoded pictures (for callers that wait on them: tests, benchmarks).
  const VlcFrames* frames() const;
  // How many libvlc instances the program has made (1 once a video has
  // played, unless libvlc failed to start).
  static uint32_t instancesMade();
  // The containers that play, for diagnostics ("MP4, Ogg, ..."), and the
  // one the file at `path` is in (empty: none of them, or a file that
  // cannot play at all).
  static std::string containerNames();
  static std::string containerOfFile(const std::string& path);

  // The enter-frame work: the flags, then the picture.
  void checkFlags();
  void render();

 private:
  struct Player;

  void onAddedToStage(platform::Event& event);
  void onResize(platform::Event& event);
  void vLoop(platform::Event& event);
  void statusOnPlaying();
  void statusOnPaused();
  void statusOnStopped();
  void statusOnEndReached();
  void statusOnError(const std::string& why);
  void videoInitComplete();
  void makePicture(const VlcFrames::Format& format);
  void sendVolume(double fraction);
  void releasePlayer();
  void stopListening();
  bool ready() const;

  std::unique_ptr<Player> libvlc_;
  // The stage whose events the bitmap listens to (it may go first).
  Weak<platform::Stage> listened_;
  std::optional<double> width_, height_;
  double volume_ = 1;
  int32_t sentPercent_ = -1;
  int32_t videoWidth_ = 0, videoHeight_ = 0;
  double duration_ = 0, length_ = 0;
  int32_t time_ = 0;
  bool isPlaying_ = false, initComplete_ = false, isDisposed_ = false;
  bool listeningFrames_ = false, listeningResize_ = false, listeningAdded_ = false;
  bool refusalReported_ = false;
  std::string errorWhy_;  // what the next error report says, when not libvlc's own
  std::string lastError_;
  int32_t oldTime_ = 0;
  uint32_t pictureGeneration_ = 0;
  uint64_t seen_ = 0, shown_ = 0;
};
