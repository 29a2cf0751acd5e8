#include "platform/audio/Mixer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/SoundChannel.h"
#include "runtime/Trace.h"

namespace platform::audio {

namespace {

struct Pending {
  Ref<EventDispatcher> target;
  const char* type;
};

struct State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  bool directChannels = false;
  bool failedOpen = false;  // the default device was tried and did not open
  int rate = 0;
  double periodMs = 0;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  std::vector<Ref<SoundChannel>> channels;
  std::vector<SoundChannel*> finished;
  std::vector<Pending> events;
  std::vector<Pending> delivering;
};

State& state() {
  static State s;
  return s;
}

bool makeContext(State& s, const ALCint* attrs) {
  s.context = alcCreateContext(s.device, attrs);
  if (!s.context || !alcMakeContextCurrent(s.context)) {
    BT_TRACE("Sound: cannot create an OpenAL context");
    if (s.context) alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    return false;
  }
  ALCint freq = 0;
  alcGetIntegerv(s.device, ALC_FREQUENCY, 1, &freq);
  s.rate = freq > 0 ? freq : 44100;
  ALCint refresh = 0;
  alcGetIntegerv(s.device, ALC_REFRESH, 1, &refresh);
  s.periodMs = 1000.0 / (refresh > 0 ? refresh : 50);
  s.directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
  s.channels.reserve(64);
  s.finished.reserve(64);
  s.events.reserve(64);
  s.delivering.reserve(64);
  return true;
}

}  // namespace

bool Mixer::open() {
  State& s = state();
  if (s.device) return true;
  s.device = alcOpenDevice(nullptr);
  if (!s.device) {
    BT_TRACE("Sound: no audio output device could be opened; sounds will not play");
    s.failedOpen = true;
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
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                          ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
  s.loopback = true;
  return makeContext(s, attrs);
}

void Mixer::close() {
  State& s = state();
  // Stop every channel while the context still exists.
  std::vector<Ref<SoundChannel>> channels;
  channels.swap(s.channels);
  for (auto& c : channels) c->stop();
  s.finished.clear();
  if (s.context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
  }
  if (s.device) alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
  s.loopback = false;
  s.failedOpen = false;
  s.rate = 0;
  s.periodMs = 0;
}

bool Mixer::isOpen() { return state().device != nullptr; }
bool Mixer::isLoopback() { return state().loopback; }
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
  if (!s.device || !s.loopback || frames < 0) return false;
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

int Mixer::activeChannels() { return int(state().channels.size()); }

void Mixer::post(EventDispatcher* target, const char* type) { state().events.push_back({Ref<EventDispatcher>(target), type}); }

void Mixer::pump() {
  State& s = state();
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
