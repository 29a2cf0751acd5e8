#pragma once
// The audio device and the main-thread pump of every playing channel.
//
// OpenAL mixes on its own thread; everything here runs on the main thread.
// `pump()` (called once per frame by the application loop, and by tests after
// rendering) refills streamed channels, notices finished ones and delivers
// the queued sound events ("soundComplete", "complete", "id3", "ioError"), so
// listeners always run on the main thread, between frames.
//
// Headless: `openLoopback` opens a device that mixes only when `render` asks,
// so tests hear exactly what was played, sample by sample.

#include <cstdint>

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
  // ALSOFT_DRIVERS selects one). False, with a diagnostic, when none opens;
  // sounds then play no channel. Opening again while open does nothing.
  static bool open();
  // Opens a device that renders interleaved stereo float frames on demand.
  static bool openLoopback(int rate = 44100);
  // Stops every channel and closes the device.
  static void close();
  static bool isOpen();
  static bool isLoopback();
  // Output rate of the open device (0 when closed).
  static int outputRate();
  // How often the device mixes, in milliseconds (0 when closed).
  static double updatePeriodMs();
  // Mixes `frames` stereo frames into `out` (2 floats per frame); loopback only.
  static bool render(float* out, int frames);

  // Main-thread work, once per frame.
  static void pump();
  // Number of channels playing now.
  static int activeChannels();

  // Queues an event for the target, delivered by the next `pump`.
  static void post(EventDispatcher* target, const char* type);

  // Used by channels.
  static bool ensureOpen();
  static void attach(SoundChannel* channel);
  static void detach(SoundChannel* channel);
  static bool directChannels();
};

}  // namespace platform::audio
