#include "platform/audio/Mixer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/Lib.h"
#include "platform/SoundChannel.h"
#include "platform/audio/HandOverThread.h"
#include "runtime/Trace.h"

namespace platform::audio {

namespace {

struct Pending {
  Ref<EventDispatcher> target;
  const char* type;
};

// A try to take the output back, run on the hand-over thread: what it
// opened, once it is done. The pump takes the output from here; one not
// wanted any more (the mixer closed meanwhile) is closed by the thread.
struct OutputTry {
  std::mutex mutex;
  bool done = false;
  bool wanted = true;
  ALCdevice* device = nullptr;  // null: nothing opened
  ALCcontext* context = nullptr;
};

struct State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  bool directChannels = false;
  bool failedOpen = false;  // the default device was tried and did not open
  // The silent device stands in for an output that was lost or never
  // opened: the output is tried again `retryDelay` ms after `lastTry` (see
  // kRetryOutputMs and kLostRetryMs). `attempt`: the try under way.
  bool retryOutput = false;
  bool lost = false;  // an output was lost (not: none ever opened)
  int lastTry = 0;
  int retryDelay = 0;
  std::shared_ptr<OutputTry> attempt;
  // When a try took an output back after a loss by stalling (-1: none since
  // the output opened): one that stalls again soon after is waited for longer.
  int backAt = -1;
  bool backAfterStall = false;
  std::string outputName;  // the device `open` was asked for; empty: the default
  bool standIn = false;    // the output is `openStandInOutput`'s: a try makes another
  bool tellsDisconnect = false;  // the output device reports being unplugged
  // An output mixes on its own thread, and some never say when they stop
  // (a sound server that died under them): while sounds play, `pump` reads
  // the device's clock, and an output whose clock has not moved for
  // kStalledPeriods periods is taken as lost (see outputStalled).
  bool watched = false;
  LPALCGETINTEGER64VSOFT deviceClock = nullptr;
  int64_t mixedAt = 0;  // the device's clock at the last mix seen (ns)
  int lastMix = 0;      // Lib::getTimer() when that mix was seen
  bool watching = false;  // sounds were playing at the last pump
  // No output device: a loopback device that `pump` mixes on the platform
  // clock and throws away (see silentFramesDue).
  bool silent = false;
  int silentAt = 0;              // Lib::getTimer() of the last silent mix
  int silentMakeUpMs = 0;        // the most the next silent mix makes up
  int64_t silentMilliFrames = 0; // frames × 1000 owed to the next mix
  std::vector<float> scratch;
  int rate = 0;
  double periodMs = 0;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  std::vector<Ref<SoundChannel>> channels;
  std::vector<SoundChannel*> finished;
  std::vector<Pending> events;
  std::vector<Pending> delivering;
  Mixer::HandOverHooks hooks;
  // Last, so that it goes first: it is joined before the rest of the state goes.
  HandOverThread handOver;
};

State& state() {
  static State s;
  return s;
}

// True for a device that the hand-over thread closes: a watched output (a
// sound server may hold its close), the stand-in for one included (so that
// tests see the same hand-over). A loopback device that is mixed only when
// asked (the silent one too) closes at once.
bool closedByHandOver(const State& s) { return !s.loopback || s.watched; }

// Hands `device` (and the contexts on it, which its close releases) to the
// hand-over thread to be closed; nothing on it may be current.
void handOverClose(State& s, ALCdevice* device) {
  if (!device) return;
  s.handOver.post([device, beforeClose = s.hooks.beforeClose] {
    if (beforeClose) beforeClose();
    alcCloseDevice(device);
  });
}

// Lets go of the context and the device, leaving the channel list alone.
void dropDevice(State& s) {
  if (s.context) alcMakeContextCurrent(nullptr);
  if (s.device && closedByHandOver(s)) {
    handOverClose(s, s.device);
  } else if (s.device) {
    if (s.context) alcDestroyContext(s.context);
    alcCloseDevice(s.device);
  }
  s.context = nullptr;
  s.device = nullptr;
  s.loopback = false;
  s.silent = false;
  s.tellsDisconnect = false;
  s.watched = false;
  s.watching = false;
}

// Makes the context made on `s.device` current and reads what the mixer
// needs of the device; false (the device let go) when there is none.
bool useContext(State& s) {
  if (!s.context || !alcMakeContextCurrent(s.context)) {
    BT_TRACE("Sound: cannot create an OpenAL context");
    dropDevice(s);
    return false;
  }
  ALCint freq = 0;
  alcGetIntegerv(s.device, ALC_FREQUENCY, 1, &freq);
  s.rate = freq > 0 ? freq : 44100;
  ALCint refresh = 0;
  alcGetIntegerv(s.device, ALC_REFRESH, 1, &refresh);
  s.periodMs = 1000.0 / (refresh > 0 ? refresh : 50);
  s.directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
  s.tellsDisconnect = !s.loopback && alcIsExtensionPresent(s.device, "ALC_EXT_disconnect") == ALC_TRUE;
  s.watched = !s.loopback;
  s.deviceClock = alcIsExtensionPresent(s.device, "ALC_SOFT_device_clock") == ALC_TRUE
                      ? reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(s.device, "alcGetInteger64vSOFT"))
                      : nullptr;
  s.watching = false;
  s.channels.reserve(64);
  s.finished.reserve(64);
  s.events.reserve(64);
  s.delivering.reserve(64);
  return true;
}

bool makeContext(State& s, const ALCint* attrs) {
  s.context = alcCreateContext(s.device, attrs);
  return useContext(s);
}

// The attributes of a loopback device: stereo float at `rate`, as mixed.
struct LoopbackAttributes {
  explicit LoopbackAttributes(int rate)
      : list{ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, rate,
             ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0} {}
  ALCint list[11];
};

// The longest time one silent mix makes up: after a longer stall the sounds
// go on from where they were, as they do after a device's underrun.
constexpr int kMaxSilentMs = 250;
// What the first silent mix after a lost output makes up besides: the time
// the lost one stood still, up to this (the longest an output's stall is
// waited out, see outputStalled).
constexpr int kMaxLostMakeUpMs = 1000;
// A piece of a silent mix, well under a stream's queued audio, so streams
// refilled between pieces never run dry.
constexpr int kSilentPiece = 1024;

// With no device to hear them, sounds are still mixed as time passes, so
// they advance, end and report their end on time, and a game that follows
// its music's position goes on: the frames owed since the last mix.
int64_t silentFramesDue(State& s) {
  const int now = Lib::getTimer();
  const int ms = std::clamp(Lib::elapsed(s.silentAt, now), 0, s.silentMakeUpMs);
  s.silentAt = now;
  s.silentMakeUpMs = kMaxSilentMs;
  s.silentMilliFrames += int64_t(ms) * s.rate;
  const int64_t frames = s.silentMilliFrames / 1000;
  s.silentMilliFrames %= 1000;
  return frames;
}

// How long after finding no output at start it is tried again. Each try
// that fails doubles the wait, up to kMaxRetryOutputMs: a machine with no
// output at all is not asked every few seconds for the whole run (each try
// fills the log of the sound system).
constexpr int kRetryOutputMs = 3000;
constexpr int kMaxRetryOutputMs = 60000;
// An output that was there and is lost (its sound server died, a device was
// unplugged) is most often back within seconds (the server restarted, the
// device plugged in again): it is tried this often for as long as it is
// lost. A try is one open on the hand-over thread, never on the frame's; one
// that blocks holds back the next, so tries never pile up.
constexpr int kLostRetryMs = 2000;

// An output lost by stalling is most often a sound server that paused for
// a moment (a busy machine, a server restarted): it is tried again this
// soon after the loss, so that a short hiccup costs under a second of sound.
// A try that fails waits kLostRetryMs as above. An output that stalls again
// soon after it was taken back is not on a hiccup: the next loss waits
// kLostRetryMs, so that one that keeps stalling is not reopened every few
// tenths of a second for the whole run.
constexpr int kRetryStalledOutputMs = 300;
constexpr int kSteadyOutputMs = 10000;

// Tries again after `delay` ms from now.
void scheduleRetry(State& s, int delay) {
  s.retryOutput = true;
  s.lastTry = Lib::getTimer();
  s.retryDelay = delay;
}

// The wait after a try that failed.
int retryAfterFailure(const State& s) {
  return s.lost ? kLostRetryMs : std::min(kMaxRetryOutputMs, std::max(kRetryStalledOutputMs, s.retryDelay) * 2);
}

// Lets a try under way go: whatever it opens is closed on its thread.
void forgetTry(State& s) {
  if (!s.attempt) return;
  ALCdevice* opened = nullptr;
  {
    std::lock_guard<std::mutex> lock(s.attempt->mutex);
    s.attempt->wanted = false;
    if (s.attempt->done) opened = s.attempt->device;
  }
  s.attempt.reset();
  handOverClose(s, opened);
}

const char* outputName(const State& s) { return s.outputName.empty() ? nullptr : s.outputName.c_str(); }

// An output that has not mixed for this many of its periods while sounds
// play is lost, whatever it reports; never sooner than kMinStallMs: a sound
// server on a busy machine skips a few periods now and then (gaps of over
// 100 ms were seen on a live one), and that is not a lost output.
constexpr int kStalledPeriods = 8;
constexpr int kMinStallMs = 500;

// An output that mixes again after standing still has mixed that much less
// than the time that passed: the sounds are behind the clock by the
// difference. Past this many periods (the most a mixing thread's own
// lateness and the pump's view of it account for) they are moved to where
// the clock has brought them.
constexpr double kCatchUpPeriods = 2.5;

// True when the watched output has stopped mixing under playing sounds.
// `behindMs`: set to how far the sounds are behind the clock when the output
// has just mixed again after standing still long enough to be caught up
// with (0 otherwise).
bool outputStalled(State& s, double& behindMs) {
  behindMs = 0;
  if (!s.watched || !s.deviceClock || !s.device) return false;
  const int now = Lib::getTimer();
  if (s.channels.empty()) {
    s.watching = false;
    return false;
  }
  ALCint64SOFT clock = 0;
  s.deviceClock(s.device, ALC_DEVICE_CLOCK_SOFT, 1, &clock);
  if (!s.watching || clock != s.mixedAt) {
    // Sounds have just started, or the device mixed since the last look.
    if (s.watching) {
      const double unmixed = Lib::elapsed(s.lastMix, now) - double(clock - s.mixedAt) / 1e6;
      if (unmixed > kCatchUpPeriods * s.periodMs) behindMs = unmixed;
    }
    if (behindMs > 0) return false;  // the pump catches up, then sees this mix
    s.watching = true;
    s.mixedAt = clock;
    s.lastMix = now;
    return false;
  }
  // Within what the silent output makes up after the loss.
  const double stallMs = std::clamp(kStalledPeriods * s.periodMs, double(kMinStallMs), double(kMaxLostMakeUpMs));
  return Lib::elapsed(s.lastMix, now) > stallMs;
}

}  // namespace

bool Mixer::open(const std::string& deviceName) {
  State& s = state();
  if (s.device) return true;
  s.outputName = deviceName;
  s.standIn = false;
  s.device = alcOpenDevice(outputName(s));
  if (!s.device) {
    s.failedOpen = true;
    if (openSilent()) {
      BT_TRACE("Sound: no audio output device could be opened; sounds play on time, unheard");
      scheduleRetry(s, kRetryOutputMs);
      return true;
    }
    BT_TRACE("Sound: no audio output device could be opened; sounds will not play");
    return false;
  }
  s.loopback = false;
  return makeContext(s, nullptr);
}

bool Mixer::openLoopback(int rate) {
  State& s = state();
  if (s.device) close();
  auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoop || !supported || !s.renderSamples) {
    BT_TRACE("Sound: OpenAL has no loopback device");
    return false;
  }
  s.device = openLoop(nullptr);
  if (!s.device) {
    BT_TRACE("Sound: cannot open an OpenAL loopback device");
    return false;
  }
  if (!supported(s.device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    BT_TRACE("Sound: the loopback device cannot render stereo float at " + std::to_string(rate) + " Hz");
    alcCloseDevice(s.device);
    s.device = nullptr;
    return false;
  }
  s.loopback = true;
  return makeContext(s, LoopbackAttributes(rate).list);
}

bool Mixer::openStandInOutput(int rate) {
  if (!openLoopback(rate)) return false;
  state().watched = true;
  state().standIn = true;
  return true;
}

bool Mixer::openSilent(int rate) { return openSilentFrom(rate, Lib::getTimer()); }

bool Mixer::openSilentFrom(int rate, int from) {
  State& s = state();
  const bool failedOpen = s.failedOpen;
  if (!openLoopback(rate)) return false;
  s.failedOpen = failedOpen;
  s.retryOutput = false;
  s.silent = true;
  s.silentAt = from;
  // Not more than a stalled output is waited for: after a longer stall of
  // the game itself a live output would have run dry too.
  s.silentMakeUpMs = kMaxSilentMs + std::clamp(Lib::elapsed(from, Lib::getTimer()), 0, kMaxLostMakeUpMs);
  s.silentMilliFrames = 0;
  s.scratch.assign(size_t(kSilentPiece) * 2, 0.0f);
  return true;
}

void Mixer::close() {
  State& s = state();
  // Stop every channel while the context still exists.
  std::vector<Ref<SoundChannel>> channels;
  channels.swap(s.channels);
  for (auto& c : channels) c->stop();
  s.finished.clear();
  dropDevice(s);
  forgetTry(s);
  s.failedOpen = false;
  s.retryOutput = false;
  s.lost = false;
  s.backAt = -1;
  s.backAfterStall = false;
  s.standIn = false;
  s.rate = 0;
  s.periodMs = 0;
}

bool Mixer::isOpen() { return state().device != nullptr; }
bool Mixer::isLoopback() { return state().loopback; }
bool Mixer::isSilent() { return state().silent; }
int Mixer::outputRate() { return state().rate; }
double Mixer::updatePeriodMs() { return state().periodMs; }
bool Mixer::directChannels() { return state().directChannels; }

bool Mixer::ensureOpen() {
  State& s = state();
  if (s.device) return true;
  if (s.failedOpen) return false;  // tried once already; do not retry every play
  return open();
}

bool Mixer::render(float* out, int frames) {
  State& s = state();
  if (!s.device || !s.loopback || s.silent || frames < 0) return false;
  s.renderSamples(s.device, out, frames);
  return true;
}

void Mixer::attach(SoundChannel* channel) { state().channels.emplace_back(channel); }

void Mixer::detach(SoundChannel* channel) {
  auto& list = state().channels;
  auto it = std::find(list.begin(), list.end(), channel);
  if (it != list.end()) {
    Ref<SoundChannel> keep = *it;  // the channel may be held only by this list
    list.erase(it);
  }
}

void Mixer::setHandOverHooks(HandOverHooks hooks) { state().hooks = std::move(hooks); }

void Mixer::awaitHandOver() { state().handOver.await(); }

bool Mixer::handOverBusy() { return state().handOver.busy(); }

int Mixer::unmixedMs(int since) {
  const State& s = state();
  if (!s.device || !s.watched || !s.watching || s.silent) return 0;
  const int now = Lib::getTimer();
  const int from = Lib::elapsed(s.lastMix, since) > 0 ? since : s.lastMix;
  return std::max(0, Lib::elapsed(from, now));
}

int Mixer::activeChannels() { return int(state().channels.size()); }

void Mixer::post(EventDispatcher* target, const char* type) { state().events.push_back({Ref<EventDispatcher>(target), type}); }

// Moves every playing channel from the device now open onto the one `reopen`
// opens, each at the frame it had reached. A channel that finds no source
// there is stopped.
bool Mixer::moveChannels(const std::function<bool()>& reopen) {
  State& s = state();
  std::vector<std::pair<Ref<SoundChannel>, int64_t>> moving;
  moving.reserve(s.channels.size());
  for (auto& c : s.channels) moving.emplace_back(c, c->leaveDevice());
  dropDevice(s);
  const bool opened = reopen();
  for (auto& [channel, at] : moving) {
    if (opened && channel->joinDevice(at)) continue;
    channel->stop();
    detach(channel.get());
  }
  return opened;
}

void Mixer::catchUp(double behindMs) {
  State& s = state();
  std::vector<Ref<SoundChannel>> lost;
  for (auto& c : s.channels)
    if (!c->catchUp(behindMs)) lost.push_back(c);
  for (auto& c : lost) {
    c->stop();
    detach(c.get());
  }
}

void Mixer::deviceLost() { lose(Lib::getTimer(), false); }

void Mixer::lose(int lastHeard, bool stalled) {
  State& s = state();
  if (!s.device || !s.watched) return;
  const int rate = s.rate > 0 ? s.rate : 44100;
  // The silent output owes the sounds the time since the output last mixed,
  // so that they go on where they would be had it kept mixing. The lost
  // output is closed on the hand-over thread: its close may wait on a sound
  // server that stands still.
  if (moveChannels([rate, lastHeard] { return openSilentFrom(rate, lastHeard); })) {
    BT_TRACE("Sound: the audio output device was lost; sounds play on time, unheard, until one is back");
  } else {
    BT_TRACE("Sound: the audio output device was lost; sounds stop");
  }
  const bool hiccup =
      stalled && !(s.backAfterStall && s.backAt >= 0 && Lib::elapsed(s.backAt, Lib::getTimer()) < kSteadyOutputMs);
  s.backAfterStall = stalled;
  s.lost = true;
  scheduleRetry(s, hiccup ? kRetryStalledOutputMs : kLostRetryMs);
}

void Mixer::retryOutput() {
  State& s = state();
  if (!s.silent || !s.retryOutput || s.attempt) return;
  s.lastTry = Lib::getTimer();
  auto attempt = std::make_shared<OutputTry>();
  s.attempt = attempt;
  const int rate = s.rate > 0 ? s.rate : 44100;
  // On the hand-over thread: an output that opens gets its context there
  // too (starting it may wait on its sound server); the pump makes it
  // current. A stand-in output comes back as another one, mixed by its caller.
  s.handOver.post([attempt, rate, standIn = s.standIn, name = s.outputName, hooks = s.hooks] {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    if (!hooks.beforeOpen || hooks.beforeOpen()) {
      if (standIn) {
        auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        device = openLoop ? openLoop(nullptr) : nullptr;
        if (device) context = alcCreateContext(device, LoopbackAttributes(rate).list);
      } else {
        device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
        if (device) context = alcCreateContext(device, nullptr);
      }
      if (device && !context) {
        alcCloseDevice(device);
        device = nullptr;
      }
    }
    std::unique_lock<std::mutex> lock(attempt->mutex);
    if (!attempt->wanted) {
      lock.unlock();
      if (!device) return;
      if (hooks.beforeClose) hooks.beforeClose();
      alcCloseDevice(device);
      return;
    }
    attempt->device = device;
    attempt->context = context;
    attempt->done = true;
  });
}

void Mixer::takeTriedOutput() {
  State& s = state();
  if (!s.attempt) return;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  {
    std::lock_guard<std::mutex> lock(s.attempt->mutex);
    if (!s.attempt->done) return;
    device = s.attempt->device;
    context = s.attempt->context;
  }
  s.attempt.reset();
  if (!device) {
    s.retryDelay = retryAfterFailure(s);
    return;
  }
  const int rate = s.rate > 0 ? s.rate : 44100;
  const bool standIn = s.standIn;
  moveChannels([&s, device, context, rate, standIn] {
    s.device = device;
    s.context = context;
    s.loopback = standIn;
    if (useContext(s)) {
      if (standIn) {
        s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        s.watched = true;
      }
      return true;
    }
    // A context that cannot be current: back on the silent output.
    return openSilent(rate);
  });
  if (s.device && !s.silent) {
    s.failedOpen = false;
    s.retryOutput = false;
    s.lost = false;
    s.backAt = s.lastTry;
    BT_TRACE("Sound: an audio output device is back; sounds play on it");
  } else {
    s.retryOutput = true;
    s.retryDelay = retryAfterFailure(s);
  }
}

int Mixer::nextOutputTry() {
  const State& s = state();
  if (!s.silent || !s.retryOutput) return -1;
  return s.attempt ? s.lastTry : s.lastTry + s.retryDelay;
}

void Mixer::pump() {
  State& s = state();
  if (s.tellsDisconnect && s.device) {
    ALCint connected = 1;
    alcGetIntegerv(s.device, ALC_CONNECTED, 1, &connected);
    if (!connected) deviceLost();
  }
  double behindMs = 0;
  if (outputStalled(s, behindMs)) {
    BT_TRACE("Sound: the audio output device stopped mixing (nothing mixed for " +
             std::to_string(Lib::elapsed(s.lastMix, Lib::getTimer())) + " ms)");
    lose(s.lastMix, true);
  }
  if (behindMs > 0) {
    catchUp(behindMs);
    // The mix that ended the stall is now the last one seen.
    s.deviceClock(s.device, ALC_DEVICE_CLOCK_SOFT, 1, &s.mixedAt);
    s.lastMix = Lib::getTimer();
  }
  if (s.silent) {
    // Streams are refilled between pieces, as the device's thread would find them.
    for (int64_t frames = silentFramesDue(s); frames > 0; frames -= kSilentPiece) {
      s.renderSamples(s.device, s.scratch.data(), int(std::min<int64_t>(frames, kSilentPiece)));
      for (auto& c : s.channels) c->update();
    }
  }
  // Taken once the time owed is mixed, so that the sounds move at the
  // positions they have reached by now. A try runs on the hand-over thread;
  // the output it opens is taken at a pump after it is done.
  if (s.silent && s.retryOutput) {
    if (s.attempt) takeTriedOutput();
    else if (Lib::elapsed(s.lastTry, Lib::getTimer()) >= s.retryDelay) retryOutput();
  }
  // Refill streams; collect channels that have played everything.
  s.finished.clear();
  for (auto& c : s.channels)
    if (c->update()) s.finished.push_back(c.get());
  for (SoundChannel* c : s.finished) {
    Ref<SoundChannel> keep(c);
    c->stop();
    post(c, Event::SOUND_COMPLETE);
  }
  // Deliver what was queued before this point; events queued by listeners
  // wait for the next pump.
  s.delivering.swap(s.events);
  for (auto& p : s.delivering) {
    Ref<Event> e = make<Event>(p.type);
    p.target->dispatchEvent(*e);
  }
  s.delivering.clear();
}

}  // namespace platform::audio
