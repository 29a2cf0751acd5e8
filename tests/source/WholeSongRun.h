#pragma once
// A whole song as a player plays it: the real program's start-up ("--song ID
// --step-clock": the song screen first, every frame one update step of the
// game's clock) on the build's content, headless, with its sound on an
// OpenAL loopback device that mixes exactly the frame's length of audio per
// frame, so the instrumental keeps pace with the frames and its real
// position is known to the sample. A player drives it: each key press is
// made the moment the instrumental reaches its note, each release at the
// end of its hold or tap; the events wait in SDL's event queue and reach the
// game through the platform's event pump at the start of the next frame, as
// a real key does.
//
// A run may be played in stretches (`play` carries on where the last one
// stopped), with other keys sent between them (`pressKey`, `frames`): the
// pause menu, for one. While the instrumental is paused the run's own idea of
// where it is stands still, and when the song screen is replaced by a new one
// (a restart) the player starts the chart again from its first note.
//
// Instead of the stepped clock a run may have frames of uneven length (a
// clock of its own standing in for the machine's), to see how the song
// clock and the judging hold up against the audio when frames come late.
//
// The player's part is read from the chart file by the chart's own rules
// (which side a lane value belongs to, how long a hold's trail runs), not by
// the game's note-making code.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/Application.h"
#include "platform/Lib.h"
#include "platform/audio/Mixer.h"
#include "runtime/Json.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/Main.h"
#include "source/core/Conductor.h"
#include "source/hud/HudBase.h"
#include "source/play/PlayState.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/ContentPictures.h"
#include "tests/source/GameTestEnv.h"

namespace bt_test {

// One press of the player: the lane, the chart time it aims at, how many
// notes it takes (a stack of notes less than 1 ms apart goes with one
// press), and when the key comes up again (at the end of a hold's trail, or
// a short tap).
struct PlannedPress {
  double time = 0;
  int lane = 0;
  int notes = 1;
  bool hold = false;
  double releaseAt = 0;
};

struct PlayerPart {
  std::string songName;  // the chart's "song"
  double bpm = 0;
  double speed = 0;
  int headNotes = 0;   // player notes that are not hold pieces
  int holdPieces = 0;  // pieces of the player's holds
  std::vector<PlannedPress> presses;  // in time order
};

inline Dynamic readJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// The player's part of the built-in chart data/<id>/<id>.json. A tap is
// held for `tapMs` (less when the lane's next press comes sooner).
inline PlayerPart readPlayerPart(const std::string& id, double tapMs = 60) {
  const Dynamic file = readJsonFile(std::filesystem::path(BT_CONTENT_DIR) / "assets" / "data" / id / (id + ".json"));
  const Dynamic song = file.get("song");
  PlayerPart part;
  part.songName = song.get("song").asString();
  part.bpm = song.get("bpm").asNumber();
  // The scroll speed the hold trails are laid out with: the chart's, at the
  // default scroll-speed setting of 1, to two decimals.
  part.speed = std::round(song.get("speed").asNumber() * 100) / 100;
  // Hold trails are laid out at the chart's starting tempo, as the song
  // screen lays them out, whatever tempo the sections change to.
  const double step = 60000 / part.bpm / 4;
  std::vector<PlannedPress> notes;
  const Dynamic sections = song.get("notes");
  for (int32_t s = 0; s < sections.length(); ++s) {
    const Dynamic section = sections.at(s);
    const bool mustHit = section.get("mustHitSection").truthy();
    const Dynamic entries = section.get("sectionNotes");
    for (int32_t n = 0; n < entries.length(); ++n) {
      const Dynamic entry = entries.at(n);
      const double value = entry.at(1).asNumber();
      if (value < 0) continue;
      const bool player = value > 3 ? !mustHit : mustHit;
      if (!player) continue;
      // Plain notes only: a typed note would change what a hit scores.
      const Dynamic type = entry.at(3);
      EXPECT_TRUE(type.isNull() || (type.isString() && type.asString().empty()) ||
                  (type.isNumber() && type.asNumber() == 0))
          << "section " << s << " note " << n;
      PlannedPress press;
      press.time = entry.at(0).asNumber();
      press.lane = static_cast<int>(std::fmod(value, 4));
      const double length = entry.at(2).asNumber();
      const int pieces = static_cast<int>(std::floor(length / step));
      if (pieces > 0) {
        // The hold's trail: pieces + 1 pieces, the first one step / speed
        // after the note, each one step after the last. The player lets go
        // at the hold's charted end, before its last piece is drawn at the
        // receptor.
        press.hold = true;
        press.releaseAt = press.time + length;
        part.holdPieces += pieces + 1;
      }
      ++part.headNotes;
      notes.push_back(press);
    }
  }
  std::stable_sort(notes.begin(), notes.end(), [](const PlannedPress& a, const PlannedPress& b) {
    return a.lane != b.lane ? a.lane < b.lane : a.time < b.time;
  });
  // Stacks: one press takes the notes of a lane less than 1 ms apart.
  std::vector<PlannedPress> presses;
  for (const PlannedPress& note : notes) {
    if (!presses.empty() && presses.back().lane == note.lane && note.time - presses.back().time < 1) {
      PlannedPress& stack = presses.back();
      ++stack.notes;
      stack.hold = stack.hold || note.hold;
      stack.releaseAt = std::max(stack.releaseAt, note.releaseAt);
      continue;
    }
    presses.push_back(note);
  }
  // Releases: a hold at the end of its trail, a tap after `tapMs`; each at
  // least two frames before the lane's next press.
  for (size_t i = 0; i < presses.size(); ++i) {
    PlannedPress& p = presses[i];
    const bool nextInLane = i + 1 < presses.size() && presses[i + 1].lane == p.lane;
    const double next = nextInLane ? presses[i + 1].time : std::numeric_limits<double>::infinity();
    if (!p.hold) p.releaseAt = std::min(p.time + tapMs, p.time + (next - p.time) / 2);
    EXPECT_LT(p.releaseAt, next - 34) << "lane " << p.lane << " at " << p.time;
  }
  std::stable_sort(presses.begin(), presses.end(),
                   [](const PlannedPress& a, const PlannedPress& b) { return a.time < b.time; });
  part.presses = std::move(presses);
  return part;
}

// A HUD that takes part in the song like the others and records what the
// song screen tells the HUDs: the clock at each hit (inside the press, where
// the song clock stands at the judged time), its rating and points, and the
// misses.
class RecordingHud : public HudBase {
 public:
  struct Hit {
    double judgedAt;
    std::string rating;
    int32_t points;
  };
  std::vector<Hit> hits;
  int misses = 0;
  void noteHitRating(const std::string& rating, int32_t points) override {
    hits.push_back({Conductor::songPosition, rating, points});
  }
  void noteMiss(std::optional<int32_t>) override { ++misses; }
};

// One key event the player made.
struct KeyMade {
  bool down;
  int lane;
  double madeAt;       // the instrumental's position (ms) when it was made: the chart time it aims at
  double deliveredAt;  // the instrumental's position when the platform pumped it to the game
  // Real milliseconds from its stamp to the end of the pump that delivered
  // it: the system's clock runs on while the game handles the keys ahead of
  // it (or the machine runs something else), the mixed instrumental does not.
  double pumpMs = 0;
};

// Figures of a run's timing.
struct Spread {
  int count = 0;
  double sum = 0;
  double worst = 0;
  void add(double v) {
    ++count;
    sum += std::fabs(v);
    worst = std::max(worst, std::fabs(v));
  }
  double mean() const { return count ? sum / count : 0; }
};

class WholeSongRun {
 public:
  static constexpr int kRate = 44100;
  // Arrow keys, lane order (the second binding of each note control).
  static constexpr SDL_Scancode kLaneKeys[4] = {SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP,
                                                SDL_SCANCODE_RIGHT};

  // Frame lengths (ms) of a run with uneven frames, by frame number.
  using FrameLengths = std::function<double(int64_t frame)>;

  // The window is 320 x 180 unless a size is given (a picture of the run
  // wants the game's own 1280 x 720).
  explicit WholeSongRun(const std::string& song, FrameLengths uneven = nullptr, int windowWidth = 320,
                        int windowHeight = 180)
      : WholeSongRun([song] { return ApplicationMain::songScreen(song); }, {}, std::move(uneven), windowWidth,
                     windowHeight) {}
  // A run that starts at the screen `first` makes. Its saves go to
  // `folder`/save: a folder given is kept after the run, so a second run on
  // it is the program started again on the same saves; with none, a new
  // temporary folder is made and removed afterwards.
  using FirstScreen = std::function<Ref<FlxState>()>;
  WholeSongRun(FirstScreen first, std::filesystem::path folder, FrameLengths uneven = nullptr,
               int windowWidth = 320, int windowHeight = 180)
      : uneven_(std::move(uneven)), keepFolder_(!folder.empty()), windowWidth_(windowWidth),
        windowHeight_(windowHeight) {
    if (folder.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "bt-whole-song-XXXXXX").string();
      folder = ::mkdtemp(pattern.data());
    }
    folder_ = std::move(folder);
    std::filesystem::create_directories(folder_ / "save");
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old) oldDataHome_ = old;
    ::setenv("XDG_DATA_HOME", (folder_ / "save").c_str(), 1);
    FlxSharedObject::closeAll();

    initGameClasses();
    bt_test::shareContentPictures();
    // Sound mixes only when the run asks, one frame's worth per frame.
    loopback_ = platform::audio::Mixer::openLoopback(kRate);
    Main::defaultInitialState = std::move(first);
    // The stepped clock counts the frames run (as the program's counts the
    // frames drawn: the same while every frame is drawn).
    if (uneven_) Main::defaultGameTimer = [this] { return static_cast<int32_t>(now_); };
    else Main::defaultGameTimer = [this] { return static_cast<int32_t>(framesDone_ * 1000 / 60); };
    Dynamic config = Dynamic::record();
    config.set("rootPath", Dynamic(std::string(BT_BINARY_DIR) + "/"));
    config.set("contentRoot", Dynamic(std::string(BT_CONTENT_DIR)));
    // A small window: the game's 1280 x 720 area drawn at a quarter of its
    // size, as the program draws it into any window, so that the software
    // GL driver gets through two minutes of frames quickly.
    const std::string width = std::to_string(windowWidth), height = std::to_string(windowHeight);
    const char* const argv[] = {"BrindlecastTavrel", "--window-width", width.c_str(), "--window-height",
                                height.c_str()};
    app = ApplicationMain::create(config, platform::StartOptions::parse(5, argv));
    if (app) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  ~WholeSongRun() {
    hud = nullptr;
    lastSong_ = nullptr;
    // The engine lets go of its graphics while the window's context exists.
    FlxG::shutdown();
    app = nullptr;
    Main::defaultInitialState = nullptr;
    Main::defaultGameTimer = nullptr;
    Main::fpsVar = nullptr;
    PlayState::SONG.reset();
    platform::audio::Mixer::close();
    if (standIn_) platform::Lib::useManualClock(false);
    FlxSharedObject::closeAll();
    platform::Assets::reset();
    platform::ContentPath::setGameFolder("assets", "");
    if (oldDataHome_.empty()) ::unsetenv("XDG_DATA_HOME");
    else ::setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
    std::error_code ec;
    if (!keepFolder_) std::filesystem::remove_all(folder_, ec);
  }

  bool ready() const { return app && loopback_; }

  // The run's sound goes to a stand-in output (see
  // Mixer::openStandInOutput), watched on the frames' clock (the platform's
  // clock is stepped with them): while `outputStalled` is set it mixes
  // nothing, as an output whose sound server stalled, and the player goes
  // on pressing where the song stands on the clock. Called before the song
  // starts.
  bool useStandInOutput() {
    platform::Lib::useManualClock(true);
    platform::Lib::setManualTime(static_cast<int>(std::llround(now_)));
    standIn_ = true;
    loopback_ = platform::audio::Mixer::openStandInOutput(kRate);
    return loopback_;
  }
  bool outputStalled = false;
  const std::filesystem::path& folder() const { return folder_; }

  // The song screen while it is the running screen.
  static PlayState* song() {
    PlayState* s = PlayState::current();
    return s && FlxG::get_state() == s && s->isRunning() ? s : nullptr;
  }

  // The instrumental's real position (ms): the audio mixed while it played.
  // NaN until it has started.
  double heard() const {
    if (!instStarted_) return std::numeric_limits<double>::quiet_NaN();
    return double(playedSamples_) * 1000.0 / kRate;
  }
  // Whether the player holds a lane key down.
  bool holding() const { return !held_.empty(); }

  // A lane key that went down (or up) `lateMs` before the frame that
  // pumps it: the event carries the system's stamp of that moment, as the
  // system stamps a key when it takes it.
  void key(bool down, int lane, double lateMs = 0) { sendKey(down, kLaneKeys[lane], lateMs); }
  void sendKey(bool down, SDL_Scancode code, double lateMs = 0) {
    SDL_Event e = keyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, code);
    e.key.timestamp = SDL_GetTicks() - static_cast<Uint32>(std::lround(std::max(0.0, lateMs)));
    ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
  }
  // The pointer moved to (x, y) of the game's 1280 x 720 area, given in the
  // window's own pixels.
  void pointAt(double x, double y) {
    SDL_Event e = mouseMotionEvent(static_cast<int>(std::lround(x * windowWidth_ / 1280)),
                                   static_cast<int>(std::lround(y * windowHeight_ / 720)));
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // A key pressed for one frame and let go in the next.
  void pressKey(SDL_Scancode code) {
    sendKey(true, code);
    frames(1);
    sendKey(false, code);
    frames(1);
  }
  // `n` frames with nothing of the chart pressed.
  void frames(int n) {
    play(nullptr, [] { return false; }, n);
  }

  // Plays the player's part (null: nothing pressed) until `done` says so or
  // `maxFrames` have run. Each frame: the key events the player made since
  // the last frame are in SDL's queue and the platform pumps them (a press
  // is judged against the instrumental as it stands then), the frame's
  // length of audio is mixed and the frame runs.
  void play(const PlayerPart* part, const std::function<bool()>& done, int maxFrames) {
    std::vector<float> out;
    size_t& nextPress = nextPress_;
    std::vector<const PlannedPress*>& held = held_;
    for (int n = 0; n < maxFrames && !done(); ++n) {
      const int64_t frame = frame_++;
      const double at = heard();
      // The system's clock from the first key stamped here to the end of
      // the pump: the time the game may see pass that the mixed audio does
      // not.
      const size_t madeBefore = made.size();
      const Uint32 stampedAt = SDL_GetTicks();
      if (part && !std::isnan(at)) {
        // What the player did while the instrumental played up to here: a
        // press as it reached each note, a release at the end of each hold
        // or tap, in the order they were made.
        for (;;) {
          const PlannedPress* up = nullptr;
          for (const PlannedPress* h : held)
            if (h->releaseAt <= at && (!up || h->releaseAt < up->releaseAt)) up = h;
          const PlannedPress* down =
              nextPress < part->presses.size() && part->presses[nextPress].time <= at ? &part->presses[nextPress] : nullptr;
          if (up && (!down || up->releaseAt <= down->time)) {
            key(false, up->lane, at - up->releaseAt);
            made.push_back({false, up->lane, up->releaseAt, at});
            held.erase(std::find(held.begin(), held.end(), up));
          } else if (down) {
            key(true, down->lane, at - down->time);
            made.push_back({true, down->lane, down->time, at});
            held.push_back(down);
            ++nextPress;
          } else {
            break;
          }
        }
      }
      app->pumpEvents();
      const double pumpMs = SDL_GetTicks() - stampedAt;
      for (size_t k = madeBefore; k < made.size(); ++k) made[k].pumpMs = pumpMs;
      // The frame's length of sound: the audio mixed keeps pace with the
      // game's clock, to the sample.
      now_ = uneven_ ? now_ + uneven_(frame) : double(frame + 1) * 1000 / 60;
      if (standIn_) platform::Lib::setManualTime(static_cast<int>(std::llround(now_)));
      const int64_t samples = std::llround(now_ * (1 + audioSkew) * kRate / 1000) - mixed_;
      if (samples > 0) {
        out.resize(static_cast<size_t>(samples) * 2);
        if (!outputStalled) platform::audio::Mixer::render(out.data(), static_cast<int>(samples));
        mixed_ += samples;
        // The instrumental plays this audio when it was playing as the last
        // frame ended (a pause or a start takes effect within a frame).
        if (instPlaying_) playedSamples_ += samples;
      }
      if (drawFrames && framesDone_ % drawEvery == 0) {
        app->runFrame();
      } else {
        // The frame as the program runs it, less the drawing.
        platform::audio::Mixer::pump();
        app->stage().broadcastEnterFrame();
      }
      // What the output's hand-over thread does (a stalled output closed, a
      // new one opened) is taken by the next frame, on the stepped clock.
      if (standIn_) platform::audio::Mixer::awaitHandOver();
      ++framesDone_;
      observe();
    }
  }

  // Frames run so far.
  int64_t framesRun() const { return frame_; }

  Ref<platform::Application> app;
  Ref<RecordingHud> hud;
  // Off, frames are run without being drawn (the game's logic is the same):
  // a run in a large window draws only the frames it looks at.
  bool drawFrames = true;
  // While drawing is on, one frame in this many is drawn: the draw path runs
  // all song long (every object drawn four times a second) at a fifteenth of
  // the cost. A run that takes a picture draws every frame before it (1).
  int drawEvery = 15;
  std::vector<KeyMade> made;
  // How much faster the sound device's clock runs than the frames' clock
  // (0.005: it plays 1.005 s of audio in a second of frames), as two
  // crystals do.
  double audioSkew = 0;
  // The song clock against the instrumental's real position, each frame
  // the instrumental plays.
  Spread clockDrift;
  double meanSignedDrift() const { return driftFrames_ ? driftSum_ / driftFrames_ : 0; }
  // The largest step back of the song clock from one frame to the next
  // while the instrumental plays (0: it never went back).
  double worstStepBack = 0;

 private:
  void observe() {
    PlayState* s = song();
    if (!s) return;
    if (s != lastSong_.get()) {
      // A new song screen (the first, or a restart): its instrumental starts
      // from the top and the player plays the chart again.
      if (lastSong_) {
        hud = nullptr;
        instStarted_ = false;
        instPlaying_ = false;
        playedSamples_ = 0;
        havePosition_ = false;
        nextPress_ = 0;
        held_.clear();
      }
      lastSong_ = Ref<PlayState>(s);
    }
    if (!hud) {
      hud = make<RecordingHud>();
      s->cur_huds.push_back(hud);
    }
    FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr;
    const bool instPlaying = !s->startingSong && !s->endingSong && music && music->get_playing();
    const bool wasPlaying = instPlaying_;
    instPlaying_ = instPlaying;
    if (!instStarted_ && instPlaying) {
      // Started during this frame: its first sample is the next one mixed.
      instStarted_ = true;
      return;
    }
    if (instPlaying && wasPlaying) {
      if (havePosition_) worstStepBack = std::max(worstStepBack, lastPosition_ - Conductor::songPosition);
      lastPosition_ = Conductor::songPosition;
      havePosition_ = true;
      const double drift = Conductor::songPosition - heard();
      clockDrift.add(drift);
      driftSum_ += drift;
      ++driftFrames_;
    }
  }

  FrameLengths uneven_;
  bool keepFolder_ = false;
  int windowWidth_ = 320;
  int windowHeight_ = 180;
  double now_ = 0;  // the game's clock (ms)
  std::filesystem::path folder_;
  std::string oldDataHome_;
  bool loopback_ = false;
  bool standIn_ = false;
  int64_t frame_ = 0;
  int64_t framesDone_ = 0;
  int64_t mixed_ = 0;
  // The instrumental: whether it has started and was playing as the last
  // frame ended, and the samples mixed while it played.
  bool instStarted_ = false;
  bool instPlaying_ = false;
  int64_t playedSamples_ = 0;
  double lastPosition_ = 0;  // the song clock at the last frame it was read
  bool havePosition_ = false;
  // Where the player is in the chart, and the lanes held down.
  size_t nextPress_ = 0;
  std::vector<const PlannedPress*> held_;
  // Held, so that a new song screen can never take the old one's address.
  Ref<PlayState> lastSong_;
  double driftSum_ = 0;
  int driftFrames_ = 0;
};

}  // namespace bt_test
