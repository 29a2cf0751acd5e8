#include "source/vlc/VlcBitmap.h"

#include <unistd.h>
#include <vlc/vlc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/FlxG.h"
#include "platform/BitmapData.h"
#include "platform/Event.h"
#include "platform/Lib.h"
#include "platform/MemoryBudget.h"
#include "platform/Stage.h"
#include "platform/audio/Mixer.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Trace.h"
#include "source/core/VideoContainers.h"

// The player record. libvlc's threads write only the flag words (0 none,
// 1 arrived; the main thread writes -1 once handled), the time and the
// pictures; everything else is the main thread's.
struct VlcBitmap::Player {
  std::atomic<int32_t> playing{0}, paused{0}, stopped{0}, endReached{0}, error{0}, seekableChanged{0}, opening{0},
      buffering{0};
  std::atomic<int64_t> timeMs{0};
  // The volume the player applies to the sound it hands to `dropSound`
  // (-1 before it has said).
  std::atomic<float> droppedSoundVolume{-1};
  VlcFrames frames;
  libvlc_media_t* media = nullptr;
  libvlc_media_player_t* player = nullptr;
  // The descriptor libvlc reads the media from; libvlc never closes it.
  int fd = -1;

  ~Player() { release(); }

  static void onEvent(const libvlc_event_t* event, void* data) noexcept {
    auto* record = static_cast<Player*>(data);
    switch (event->type) {
      case libvlc_MediaPlayerOpening: record->opening = 1; break;
      case libvlc_MediaPlayerBuffering: record->buffering = 1; break;
      case libvlc_MediaPlayerPlaying: record->playing = 1; break;
      case libvlc_MediaPlayerPaused: record->paused = 1; break;
      case libvlc_MediaPlayerStopped: record->stopped = 1; break;
      case libvlc_MediaPlayerEndReached: record->endReached = 1; break;
      case libvlc_MediaPlayerEncounteredError: record->error = 1; break;
      case libvlc_MediaPlayerTimeChanged: record->timeMs = event->u.media_player_time_changed.new_time; break;
      case libvlc_MediaPlayerSeekableChanged: record->seekableChanged = 1; break;
      default: return;
    }
    record->frames.notify();
  }

  static void onSoundVolume(void* data, float volume, bool mute) noexcept {
    auto* record = static_cast<Player*>(data);
    record->droppedSoundVolume = mute ? 0.f : volume;
    record->frames.notify();
  }

  // Stopping joins libvlc's threads, so nothing calls back afterwards, and
  // the decoder's buffers (and their share of the memory budget) go with it.
  // The instance is the program's and stays.
  void release() {
    if (player) {
      libvlc_media_player_stop(player);
      libvlc_media_player_release(player);
      player = nullptr;
    }
    if (media) {
      libvlc_media_release(media);
      media = nullptr;
    }
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
    frames.drop();
  }
};

namespace {

// The instance's arguments. Only files are opened; the user's own player
// settings, Lua scripts and extensions, playlists, subtitles found beside
// the file and the network look-ups of titles stay out. No demuxer is chosen
// by libvlc itself ("none"): each media names the one for its container
// (see `containers`), so no playlist, script or other demuxer ever reads a
// file.
std::vector<const char*> instanceArguments() {
  std::vector<const char*> args{"--ignore-config",     "--no-lua",         "--no-sub-autodetect-file",
                                "--no-spu",            "--no-osd",         "--no-video-title-show",
                                "--no-stats",          "--no-snapshot-preview", "--no-metadata-network-access",
                                "--no-xlib",           "--quiet",          "--demux=none"};
  return args;
}

// The program's one libvlc instance, made when the first video plays and
// kept until the program ends (every media and player holds a reference of
// its own, so none outlives it). It is made once because its module bank
// and threads are the heaviest part of a player.
struct SharedInstance {
  libvlc_instance_t* instance = nullptr;
  uint32_t made = 0;
  ~SharedInstance() {
    if (instance) libvlc_release(instance);
  }
};

SharedInstance& shared() {
  static SharedInstance one;
  return one;
}

libvlc_instance_t* sharedInstance() {
  SharedInstance& one = shared();
  if (!one.instance) {
    const std::vector<const char*> args = instanceArguments();
    one.instance = libvlc_new(static_cast<int>(args.size()), args.data());
    if (one.instance) ++one.made;
  }
  return one.instance;
}

// No cut-scene is larger than this: a larger file is refused before any of
// it is read.
constexpr uint64_t kMaxFilmBytes = uint64_t(2) << 30;

// A film opened for playing: the file (a regular file, opened without
// waiting and checked on its descriptor) and the container its first bytes
// show; or, when it cannot play, why ("<path>: <what is wrong>").
struct OpenedFilm {
  platform::ReadableFile file;
  const VideoContainer* container = nullptr;
  std::string why;
};

OpenedFilm openFilm(const std::string& path) {
  OpenedFilm film;
  platform::ReadOptions options;
  options.maxSize = static_cast<size_t>(kMaxFilmBytes);
  platform::FileProblem problem;
  std::optional<platform::ReadableFile> file = platform::FileSystem::openForReading(path, options, &problem);
  if (!file) {
    film.why = path + ": " +
               (problem.code == EFBIG ? "it is larger than the " + std::to_string(kMaxFilmBytes >> 30) +
                                            " GiB a video may be"
                                      : problem.cause);
    return film;
  }
  if (file->size() == 0) {
    film.why = path + ": it is empty";
    return film;
  }
  uint8_t head[kVideoHeadBytes] = {};
  std::optional<size_t> size = file->readAt(0, head, sizeof head, &problem);
  if (!size) {
    film.why = path + ": " + problem.cause;
    return film;
  }
  film.container = videoContainerOf(head, *size);
  if (!film.container) {
    film.why = path + ": it is not a video in a container that plays here (" + videoContainerNames() + ")";
    return film;
  }
  film.file = std::move(*file);
  return film;
}

// Whether the game plays without a sound device of its own (its test and
// silent outputs, or a headless run): the video's sound is then taken and
// dropped (at the set volume), and the pictures keep their own clock.
bool withoutSoundDevice() {
  namespace audio = platform::audio;
  return !audio::Mixer::isOpen() || audio::Mixer::isLoopback() || audio::Mixer::isSilent() ||
         std::getenv("BT_HEADLESS") != nullptr;
}

void dropSound(void*, const void*, unsigned, int64_t) noexcept {}

// libvlc's callbacks: plain functions that never throw.
void* lockFrame(void* opaque, void** planes) noexcept {
  planes[0] = static_cast<VlcFrames*>(opaque)->lock();
  return nullptr;
}

void unlockFrame(void* opaque, void*, void* const*) noexcept { static_cast<VlcFrames*>(opaque)->unlock(); }

void displayFrame(void*, void*) noexcept {}

unsigned formatSetup(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                     unsigned* lines) noexcept {
  chroma[0] = 'R', chroma[1] = 'V', chroma[2] = '3', chroma[3] = '2';
  return static_cast<VlcFrames*>(*opaque)->setFormat(*width, *height, pitches[0], lines[0]);
}

void formatCleanup(void* opaque) noexcept { static_cast<VlcFrames*>(opaque)->clearFormat(); }

}  // namespace

VlcBitmap::VlcBitmap() : platform::Bitmap(nullptr, platform::PixelSnapping::AUTO, true) {
  addEventListener(platform::Event::ADDED_TO_STAGE, platform::Listener(this, &VlcBitmap::onAddedToStage));
  listeningAdded_ = true;
}

// While the bitmap listens to the stage the stage holds it, so a bitmap
// going away that still listens is being let go by its stage: the stage is
// left alone then.
VlcBitmap::~VlcBitmap() { libvlc_.reset(); }

const VlcFrames* VlcBitmap::frames() const { return libvlc_ ? &libvlc_->frames : nullptr; }

uint32_t VlcBitmap::instancesMade() { return shared().made; }

std::string VlcBitmap::containerNames() { return videoContainerNames(); }

std::string VlcBitmap::containerOfFile(const std::string& path) {
  const OpenedFilm film = openFilm(path);
  return film.container ? film.container->name : "";
}

void VlcBitmap::onAddedToStage(platform::Event&) {
  if (listeningAdded_) {
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::Listener(this, &VlcBitmap::onAddedToStage));
    listeningAdded_ = false;
  }
  if (libvlc_) return;
  libvlc_ = std::make_unique<Player>();
  if (!sharedInstance()) BT_TRACE("VLC ERROR - the video player could not start");
  if (platform::Stage* s = stage()) {
    s->addEventListener(platform::Event::RESIZE, platform::Listener(this, &VlcBitmap::onResize));
    s->addEventListener(platform::Event::ENTER_FRAME, platform::Listener(this, &VlcBitmap::vLoop));
    listeningResize_ = listeningFrames_ = true;
    listened_ = Weak<platform::Stage>(s);
  }
}

void VlcBitmap::stopListening() {
  platform::Stage* s = listened_.get();
  if (listeningAdded_) {
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::Listener(this, &VlcBitmap::onAddedToStage));
    listeningAdded_ = false;
  }
  if (!s) return;
  if (listeningFrames_) s->removeEventListener(platform::Event::ENTER_FRAME, platform::Listener(this, &VlcBitmap::vLoop));
  if (listeningResize_) s->removeEventListener(platform::Event::RESIZE, platform::Listener(this, &VlcBitmap::onResize));
  listeningFrames_ = listeningResize_ = false;
}

void VlcBitmap::play(const std::optional<std::string>& path) {
  if (!libvlc_ || isDisposed_) return;
  Player& r = *libvlc_;
  if (path) {
    libvlc_instance_t* instance = sharedInstance();
    if (!instance) {
      r.error = 1;
      return;
    }
    // A new file replaces the old player, media and file whole.
    r.release();
    r.playing = r.paused = r.stopped = r.endReached = r.error = r.seekableChanged = 0;
    errorWhy_.clear();
    BT_TRACE("settin' path: " + *path);
    OpenedFilm film = openFilm(*path);
    if (!film.container) {
      errorWhy_ = film.why;
      r.error = 1;
      return;
    }
    // libvlc reads the file through a descriptor of the one opened and
    // checked here, never by its name: what it plays is what was checked,
    // whatever is put at the path afterwards.
    r.fd = film.file.duplicateDescriptor();
    r.media = r.fd >= 0 ? libvlc_media_new_fd(instance, r.fd) : nullptr;
    if (!r.media) {
      errorWhy_ = *path + ": the video player could not take the file";
      r.error = 1;
      return;
    }
    // Options go on the media before the player is made from it.
    const std::string repeatOption = ":input-repeat=" + std::to_string(repeat);
    libvlc_media_add_option(r.media, repeatOption.c_str());
    const std::string demuxOption = std::string(":demux=") + film.container->demuxer;
    libvlc_media_add_option(r.media, demuxOption.c_str());
    // From here on the file is in a container that plays: an error the
    // decoder reports means the film inside it is not one it reads.
    errorWhy_ = *path + ": the video player could not read it as " + film.container->name +
                " (it is damaged, or its pictures or sound are in a form this build does not decode)";
    r.player = libvlc_media_player_new_from_media(r.media);
    if (!r.player) {
      errorWhy_ = *path + ": the video player could not be made for it";
      r.error = 1;
      return;
    }
    if (withoutSoundDevice()) {
      libvlc_audio_set_callbacks(r.player, dropSound, nullptr, nullptr, nullptr, nullptr, &r);
      libvlc_audio_set_volume_callback(r.player, &Player::onSoundVolume);
      libvlc_audio_set_format(r.player, "S16N", 44100, 2);
    }
    if (!inWindow) {
      libvlc_video_set_format_callbacks(r.player, formatSetup, formatCleanup);
      libvlc_video_set_callbacks(r.player, lockFrame, unlockFrame, displayFrame, &r.frames);
    }
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(r.player);
    for (libvlc_event_type_t type :
         {libvlc_MediaPlayerPlaying, libvlc_MediaPlayerTimeChanged, libvlc_MediaPlayerPaused,
          libvlc_MediaPlayerStopped, libvlc_MediaPlayerEndReached, libvlc_MediaPlayerEncounteredError,
          libvlc_MediaPlayerSeekableChanged})
      libvlc_event_attach(events, type, &Player::onEvent, &r);
    sentPercent_ = -1;
    // Silent until the video is initialised and its volume applied.
    if (libvlc_media_player_play(r.player) != 0) r.error = 1;
    // The player may make its sound output only when the sound starts: a
    // volume it could not take is sent again on the next frame.
    sentPercent_ = libvlc_audio_set_volume(r.player, 0) == 0 ? 0 : -1;
    if (inWindow) libvlc_set_fullscreen(r.player, fullscreen);
  } else if (r.player) {
    // The file is read again from its start (libvlc's reading position is
    // the descriptor's own).
    if (r.fd >= 0) ::lseek(r.fd, 0, SEEK_SET);
    libvlc_media_player_play(r.player);
  }
  if (onPlay) onPlay();
}

bool VlcBitmap::ready() const { return libvlc_ && libvlc_->player && !isDisposed_; }

bool VlcBitmap::playerPaused() const {
  return ready() && libvlc_media_player_get_state(libvlc_->player) == libvlc_Paused;
}

void VlcBitmap::pause() {
  if (!ready()) return;
  isPlaying_ = false;
  libvlc_media_player_set_pause(libvlc_->player, 1);
  if (onPause) onPause();
}

void VlcBitmap::resume() {
  if (!ready()) return;
  isPlaying_ = true;
  libvlc_media_player_set_pause(libvlc_->player, 0);
  if (onResume) onResume();
}

void VlcBitmap::stop() {
  if (!ready()) return;
  isPlaying_ = false;
  libvlc_media_player_stop(libvlc_->player);
  if (onStop) onStop();
}

void VlcBitmap::seek(double position) {
  if (!ready()) return;
  libvlc_media_player_set_position(libvlc_->player, static_cast<float>(position));
  if (onSeek) onSeek();
}

void VlcBitmap::dispose() {
  if (isDisposed_) return;
  isPlaying_ = false;
  // Every stage listener goes too: the stage would otherwise keep the
  // disposed bitmap and its picture alive for as long as it runs.
  stopListening();
  onVideoReady = onComplete = onPause = onPlay = onResume = onSeek = onStop = onBuffer = onProgress = onError = nullptr;
  isDisposed_ = true;
  // The record's flags stay readable; the player, media and instance go.
  if (libvlc_) libvlc_->release();
}

// The frame rate of the media's first video track.
double VlcBitmap::getFPS() const {
  if (!ready() || !initComplete_ || !libvlc_->media) return 0;
  libvlc_media_track_t** tracks = nullptr;
  const unsigned count = libvlc_media_tracks_get(libvlc_->media, &tracks);
  double fps = 0;
  for (unsigned i = 0; i < count && fps == 0; ++i) {
    const libvlc_media_track_t* t = tracks[i];
    if (t->i_type == libvlc_track_video && t->video && t->video->i_frame_rate_den != 0)
      fps = double(t->video->i_frame_rate_num) / t->video->i_frame_rate_den;
  }
  if (tracks) libvlc_media_tracks_release(tracks, count);
  return fps;
}

int32_t VlcBitmap::getTime() const {
  if (!ready() || !initComplete_) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(libvlc_media_player_get_time(libvlc_->player)));
}

double VlcBitmap::getVolume() const {
  return ready() && initComplete_ ? static_cast<double>(libvlc_audio_get_volume(libvlc_->player)) : 0;
}

void VlcBitmap::sendVolume(double fraction) {
  if (!ready() || !initComplete_) return;
  const double percent = std::min(fraction * 100, 100.0);
  const int32_t whole = std::isfinite(percent) && percent > 0 ? static_cast<int32_t>(percent) : 0;
  if (whole == sentPercent_) return;
  if (libvlc_audio_set_volume(libvlc_->player, whole) == 0) sentPercent_ = whole;
}

void VlcBitmap::setVolume(double value) { sendVolume(value); }

double VlcBitmap::droppedSoundVolume() const { return libvlc_ ? libvlc_->droppedSoundVolume.load() : -1; }

double VlcBitmap::set_volume(double value) {
  sendVolume(value);
  volume_ = value;
  return value;
}

void VlcBitmap::set_width(double w) {
  width_ = w;
  setWidth(w);
}

void VlcBitmap::set_height(double h) {
  height_ = h;
  setHeight(h);
}

void VlcBitmap::onResize(platform::Event&) {
  platform::Stage* s = stage();
  if (!s) s = FlxG::get_stage();
  if (!s) return;
  set_height(s->stageHeight());
  set_width(s->stageHeight() * 1.7777777777777777);
}

void VlcBitmap::vLoop(platform::Event&) {
  Ref<VlcBitmap> hold(this);
  checkFlags();
  render();
}

namespace {
// True once for a flag that libvlc's thread raised; marks it handled.
bool take(std::atomic<int32_t>& flag) {
  int32_t raised = 1;
  return flag.compare_exchange_strong(raised, -1);
}
}  // namespace

void VlcBitmap::checkFlags() {
  if (isDisposed_ || !libvlc_) return;
  Ref<VlcBitmap> hold(this);
  Player& r = *libvlc_;
  // Each handler may dispose the bitmap; nothing after that reads the player.
  if (take(r.playing)) statusOnPlaying();
  if (isDisposed_) return;
  if (take(r.paused)) statusOnPaused();
  if (isDisposed_) return;
  if (take(r.stopped)) statusOnStopped();
  if (isDisposed_) return;
  if (r.frames.formatRefused() && !refusalReported_) {
    refusalReported_ = true;
    const size_t over = r.frames.budgetRefused();
    statusOnError(over ? platform::MemoryBudget::refusal(over, "a cut-scene's pictures")
                       : "the video's pictures are larger than " + std::to_string(VlcFrames::MAX_SIDE) +
                             " pixels a side or cannot be held");
    return;
  }
  if (take(r.endReached)) statusOnEndReached();
  if (isDisposed_) return;
  if (r.timeMs != -1) {
    time_ = static_cast<int32_t>(static_cast<uint32_t>(r.timeMs.load()));
    if (onProgress) onProgress();
    if (isDisposed_) return;
  }
  if (take(r.error)) statusOnError(errorWhy_.empty() ? "the video player could not play the file" : errorWhy_);
  if (isDisposed_) return;
  if (take(r.seekableChanged) && onSeek) onSeek();
  if (isDisposed_) return;
  if (take(r.opening) && onOpening) onOpening();
  if (isDisposed_) return;
  if (take(r.buffering)) {
    BT_TRACE("buffering");
    if (onBuffer) onBuffer();
  }
}

void VlcBitmap::statusOnPlaying() {
  if (initComplete_) return;
  isPlaying_ = true;
  videoInitComplete();
}

void VlcBitmap::statusOnPaused() {
  if (!isPlaying_) return;
  isPlaying_ = false;
  if (onPause) onPause();
}

void VlcBitmap::statusOnStopped() {
  if (!isPlaying_) return;
  isPlaying_ = false;
  if (onStop) onStop();
}

void VlcBitmap::statusOnEndReached() {
  isPlaying_ = false;
  // A file that ends without a single picture decoded is not a video that
  // played: it is reported as the error it is.
  if (!inWindow && libvlc_ && libvlc_->frames.pictures() == 0) {
    statusOnError(errorWhy_.empty() ? "the file ended before any picture could be decoded" : errorWhy_);
    return;
  }
  // The film's last picture is the one that stays.
  if (libvlc_) {
    const VlcFrames::Format format = libvlc_->frames.format();
    if (format.generation != 0 && format.generation != pictureGeneration_) makePicture(format);
    if (platform::BitmapData* picture = bitmapData(); picture && libvlc_->frames.copyLatest(*picture, seen_)) ++shown_;
  }
  if (onComplete) onComplete();
}

void VlcBitmap::statusOnError(const std::string& why) {
  lastError_ = why;
  BT_TRACE("VLC ERROR - " + why);
  if (onError) onError();
}

void VlcBitmap::videoInitComplete() {
  Player& r = *libvlc_;
  duration_ = r.media ? static_cast<double>(libvlc_media_get_duration(r.media)) : 0;
  length_ = r.player ? static_cast<double>(libvlc_media_player_get_length(r.player)) : 0;
  initComplete_ = true;
  sendVolume(volume_);
  if (onVideoReady) onVideoReady();
}

// The bitmap data follows the format the decoder's buffers were made with.
// (libvlc scales the video's picture to fill them: an H.264 decoder's
// pictures are a few rows taller than the video, and the picture is drawn at
// the window's 16:9 size either way.)
void VlcBitmap::makePicture(const VlcFrames::Format& format) {
  pictureGeneration_ = format.generation;
  videoWidth_ = format.width;
  videoHeight_ = format.height;
  if (platform::BitmapData* old = bitmapData()) old->dispose();
  setBitmapData(platform::BitmapData::create(videoWidth_, videoHeight_, true, 0));
  setSmoothing(true);
  set_width(width_.value_or(videoWidth_));
  set_height(height_.value_or(videoHeight_));
}

void VlcBitmap::render() {
  if (isDisposed_ || !libvlc_ || !isPlaying_) return;
  const int32_t now = platform::Lib::getTimer();
  if (!(static_cast<double>(platform::Lib::elapsed(oldTime_, now)) > 8.3)) return;
  oldTime_ = now;
  VlcFrames& frames = libvlc_->frames;
  const VlcFrames::Format format = frames.format();
  if (format.generation == 0) return;
  if (format.generation != pictureGeneration_) makePicture(format);
  platform::BitmapData* picture = bitmapData();
  if (picture && frames.copyLatest(*picture, seen_)) ++shown_;
}
