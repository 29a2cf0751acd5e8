#pragma once
// One playing instance of a sound. The channel feeds an OpenAL source from
// its own decoder cursor in blocks (queued buffers refilled by the mixer's
// main-thread pump), so short sounds and streamed music play the same way.
//
// `position` is the play position in milliseconds of the sound, read from the
// source's sample offset within the queued blocks, so it follows what was
// actually mixed; on a device that mixes by itself it is carried on between
// mixes by the steady clock (see audio::PositionClock), so it moves smoothly
// instead of in steps of a mixing period. "soundComplete" is dispatched once, on the main thread,
// when the last loop has been played; `stop` ends the channel without it.

#include <cstdint>
#include <memory>

#include "platform/EventDispatcher.h"
#include "platform/SoundTransform.h"
#include "platform/audio/PositionClock.h"

namespace platform {

class Sound;

namespace audio {
class Decoder;
class Mixer;
}

class SoundChannel : public EventDispatcher {
 public:
  ~SoundChannel() override;

  // Play position in milliseconds (kept after the channel stops).
  double position() const;
  // Stops playback; no "soundComplete" follows. Safe to call twice.
  void stop();
  bool playing() const { return source_ != 0; }

  // Volume and pan, copied from the transform.
  Ref<SoundTransform> soundTransform() const;
  void setSoundTransform(const Ref<SoundTransform>& transform);

  // Playback rate factor (1 = normal); the position advances with it.
  double pitch() const { return pitch_; }
  void setPitch(double pitch);

  // Peak levels (0 … 1, volume and pan applied) of the audio at the play position.
  double leftPeak() const;
  double rightPeak() const;

  // The sound this channel plays.
  Sound* sound() const { return sound_.get(); }

  // Starts a channel (used by `Sound::play`); null when no source opens.
  static Ref<SoundChannel> start(Sound* sound, std::unique_ptr<audio::Decoder> decoder, double startMs,
                                 int loops, const SoundTransform* transform);

 private:
  friend class audio::Mixer;
  SoundChannel();

  static constexpr int kBuffers = 4;
  static constexpr int kBlockFrames = 4096;
  static constexpr int kPeakStep = 256;
  static constexpr int kPeaks = kBlockFrames / kPeakStep;

  struct Block {
    unsigned buffer = 0;
    int64_t start = 0;
    int frames = 0;
    float peakL[kPeaks] = {};
    float peakR[kPeaks] = {};
  };

  // Fills one buffer from the decoder; false when nothing is left to play.
  bool fill(unsigned buffer);
  // Pump step: refill processed buffers, restart after an underrun. Returns
  // true when the channel has played everything.
  bool update();
  // Finds the queued block and frame offset at the play position.
  const Block* blockAt(int64_t& offsetInBlock) const;
  int64_t positionFrames() const;
  void applyGain();
  void releaseSource();
  // Stops the source and deletes it with its buffers (the decoder is kept).
  void deleteSource();
  // Makes the source and buffers on the current device and plays from
  // `fromFrame`; false (with a diagnostic) when the device has none to give.
  bool openSource(int64_t fromFrame);
  // Before the device closes under a playing channel: lets go of its source
  // and buffers, keeps its decoder, and answers the frame it had reached.
  int64_t leaveDevice();
  // On the device that took the old one's place: plays on from `atFrame`.
  // False when no source opens there (the channel is then stopped).
  bool joinDevice(int64_t atFrame);
  // The output mixes again after standing still `behindMs` longer than it
  // mixed: plays on from where the clock has brought the sound (what the
  // position showed through the stall), not from where the output stopped.
  // False when no source opens again (the channel is then to be stopped).
  bool catchUp(double behindMs);

  Ref<Sound> sound_;
  std::unique_ptr<audio::Decoder> decoder_;
  unsigned source_ = 0;
  unsigned buffers_[kBuffers] = {};
  Block blocks_[kBuffers];  // queued blocks, oldest first, ring of `count_`
  int head_ = 0;
  int count_ = 0;
  int64_t startFrame_ = 0;
  int loopsLeft_ = 0;
  bool drained_ = false;
  int64_t lastEnd_ = 0;     // frame after the last block queued
  int64_t stoppedAt_ = 0;   // position once stopped
  int startedAt_ = 0;       // Lib::getTimer() when it began on this device
  int rate_ = 44100;
  int channels_ = 2;
  double volume_ = 1;
  double pan_ = 0;
  double pitch_ = 1;
  mutable audio::PositionClock clock_;
  std::unique_ptr<int16_t[]> decoded_;
  std::unique_ptr<int16_t[]> mixed_;
};

}  // namespace platform
