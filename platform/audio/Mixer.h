#pragma once
// The audio device and the main-thread pump of every playing channel.
//
// OpenAL mixes on its own thread; everything here runs on the main thread.
// `pump()` (called once per frame by the application loop, and by tests after
// rendering) refills streamed channels, notices finished ones and delivers
// the queued sound events ("soundComplete", "complete", "id3", "ioError"), so
// listeners always run on the main thread, between frames.
//
// An output device is closed, and a new one opened, on the hand-over thread
// (see HandOverThread): a sound server that stands still can hold either
// for as long as it does, and the frame loop goes on meanwhile.
//
// Headless: `openLoopback` opens a device that mixes only when `render` asks,
// so tests hear exactly what was played, sample by sample. With no output
// device at all, `open` falls back to such a device that `pump` mixes as the
// platform clock moves and nobody hears: sounds keep their time.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Event.h"
#include "platform/EventDispatcher.h"
#include "runtime/Object.h"

namespace platform {
class SoundChannel;
}

namespace platform::audio {

class Mixer {
 public:
  // Opens the default output device (OpenAL's null or wave-file output when
  // ALSOFT_DRIVERS selects one), or the one named. When none opens: a
  // diagnostic and the silent device above; false only when that cannot open
  // either (sounds then play no channel). Opening again while open does
  // nothing.
  static bool open(const std::string& deviceName = {});
  // Opens a device that renders interleaved stereo float frames on demand.
  static bool openLoopback(int rate = 44100);
  // Opens the silent device that `open` falls back to.
  static bool openSilent(int rate = 44100);
  // Opens a loopback device that `pump` watches as it watches an output
  // device: the caller mixes it with `render` as an output's own thread
  // would, and a caller that stops is an output that stopped mixing without
  // a word (as one whose sound server died does). Once it is lost, a try to
  // take the output back opens another stand-in (an output that is back).
  static bool openStandInOutput(int rate = 44100);
  // Stops every channel and closes the device.
  static void close();
  static bool isOpen();
  // True for a device that mixes only when asked: `openLoopback`'s and the
  // silent one (positions are then exact).
  static bool isLoopback();
  // True for the silent device that stands in for a missing output.
  static bool isSilent();
  // Output rate of the open device (0 when closed).
  static int outputRate();
  // How often the device mixes, in milliseconds (0 when closed).
  static double updatePeriodMs();
  // Mixes `frames` stereo frames into `out` (2 floats per frame); an
  // `openLoopback` device only (the silent one is mixed by `pump`).
  static bool render(float* out, int frames);

  // Main-thread work, once per frame. It notices an output device that has
  // gone: one that says so (unplugged), and one that has not mixed for a few
  // of its periods while sounds play, whatever it says (its sound server
  // stopped); the sounds then go on on the silent device (see `deviceLost`)
  // from where that output would have brought them. An output that stood
  // still for a moment and mixes again (too short a stall to be a loss) has
  // every playing channel moved to where the clock has brought it, so the
  // sounds stay on the clock (see SoundChannel::position).
  static void pump();
  // Moves every playing channel onto the silent device, each at the position
  // it had reached, so that sounds keep their time and end on time; the lost
  // device is closed on the hand-over thread. From then on `pump` tries the
  // output again now and then (as it does after `open` found none; see
  // `nextOutputTry`) and, once one opens, moves the channels onto it.
  static void deviceLost();
  // Starts a try of the output on the hand-over thread, while the silent
  // device stands in for a lost or missing one and no try is under way. A
  // later `pump` takes the output it opened; nothing changes when none opens.
  static void retryOutput();
  // When (`Lib::getTimer`) `pump` tries the output next: a few tenths of a
  // second after it stopped mixing without a word (a sound server's hiccup),
  // 2 s after it was lost otherwise (or stalled again only seconds after it
  // was taken back from a stall), and every 2 s after each try that fails,
  // for as long as it is lost; 3 s after `open` found none, then twice as
  // long after each try that fails, up to a minute. While a try is under
  // way: the time it began. -1 while nothing is to be tried.
  static int nextOutputTry();
  // How long (ms, `Lib::getTimer`) the watched output has gone without
  // mixing while sounds play, counted from `since` when that is later (a
  // channel started then); 0 for an output that is not watched (a loopback
  // or the silent device: they mix when asked). The song's position runs on
  // the clock through that time (see SoundChannel::position), so a game
  // that follows it keeps its time while the output is silent.
  static int unmixedMs(int since);
  // Number of channels playing now.
  static int activeChannels();

  // Test seam: `beforeClose` runs on the hand-over thread just before it
  // closes an output device (it may block, as a stalled sound server's close
  // does); `beforeOpen` runs there before a try opens one (false: the try
  // fails, as when no output is to be had). Empty members do nothing.
  struct HandOverHooks {
    std::function<void()> beforeClose;
    std::function<bool()> beforeOpen;
  };
  static void setHandOverHooks(HandOverHooks hooks);
  // Waits until the hand-over thread has done all it was given (tests on a
  // stepped clock, so that what it does is taken by the next `pump`).
  static void awaitHandOver();
  // True while the hand-over thread has work queued or under way.
  static bool handOverBusy();

  // Queues an event for the target, delivered by the next `pump`.
  static void post(EventDispatcher* target, const char* type);

  // Used by channels.
  static bool ensureOpen();
  static void attach(SoundChannel* channel);
  static void detach(SoundChannel* channel);
  static bool directChannels();

 private:
  static bool moveChannels(const std::function<bool()>& reopen);
  // Moves every playing channel on by `behindMs` of the clock: the output
  // mixes again after standing still that much longer than it mixed.
  static void catchUp(double behindMs);
  // Takes the output a finished try opened, or schedules the next try.
  static void takeTriedOutput();
  // `deviceLost` for an output last heard mixing at `lastHeard`
  // (`Lib::getTimer`): the silent device makes up the time since. `stalled`:
  // it stopped mixing without a word, and is tried again soon.
  static void lose(int lastHeard, bool stalled);
  // The silent device, owing the sounds the time since `from`.
  static bool openSilentFrom(int rate, int from);
};

}  // namespace platform::audio
