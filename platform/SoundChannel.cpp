#include "platform/SoundChannel.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "platform/Lib.h"
#include "platform/Sound.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/Mixer.h"
#include "runtime/Trace.h"

namespace platform {

SoundChannel::SoundChannel() = default;

SoundChannel::~SoundChannel() { releaseSource(); }

Ref<SoundChannel> SoundChannel::start(Sound* sound, std::unique_ptr<audio::Decoder> decoder, double startMs,
                                      int loops, const SoundTransform* transform) {
  if (!decoder || !audio::Mixer::ensureOpen()) return nullptr;
  Ref<SoundChannel> c(new SoundChannel());
  c->sound_ = sound;
  c->rate_ = decoder->rate();
  c->channels_ = decoder->channels();
  if (!(startMs > 0)) startMs = 0;  // negative and NaN start at the beginning
  c->startFrame_ = std::min<int64_t>(int64_t(std::llround(startMs * c->rate_ / 1000.0)), decoder->frames());
  c->loopsLeft_ = std::max(loops, 0);
  c->decoder_ = std::move(decoder);
  if (transform) {
    c->volume_ = transform->volume;
    c->pan_ = transform->pan;
  }
  c->decoded_.reset(new int16_t[size_t(kBlockFrames) * 2]);
  c->mixed_.reset(new int16_t[size_t(kBlockFrames) * 2]);
  c->stoppedAt_ = c->startFrame_;
  if (!c->openSource(c->startFrame_)) return nullptr;
  audio::Mixer::attach(c.get());
  return c;
}

bool SoundChannel::openSource(int64_t fromFrame) {
  alGetError();
  alGenSources(1, &source_);
  if (alGetError() != AL_NO_ERROR) {
    source_ = 0;
    BT_TRACE("Sound: no free channel to play on");
    return false;
  }
  alGenBuffers(kBuffers, buffers_);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &source_);
    source_ = 0;
    for (unsigned& b : buffers_) b = 0;
    BT_TRACE("Sound: cannot allocate audio buffers");
    return false;
  }
  if (audio::Mixer::directChannels()) alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source_, AL_POSITION, 0, 0, 0);
  applyGain();
  decoder_->seek(fromFrame);
  lastEnd_ = fromFrame;
  head_ = 0;
  count_ = 0;
  drained_ = false;
  startedAt_ = Lib::getTimer();
  clock_.reset();
  for (int i = 0; i < kBuffers; ++i) {
    if (!fill(buffers_[i])) break;
    alSourceQueueBuffers(source_, 1, &buffers_[i]);
  }
  if (count_ > 0) alSourcePlay(source_);
  return true;
}

int64_t SoundChannel::leaveDevice() {
  if (!source_) return stoppedAt_;
  int64_t offset = 0;
  const Block* current = blockAt(offset);
  const int64_t at = current ? current->start + offset : lastEnd_;
  // A loop begun by a block queued ahead of the play position is played
  // again from `at`: it is counted back.
  if (current) {
    bool after = false;
    for (int i = 0; i < count_; ++i) {
      const Block& b = blocks_[(head_ + i) % kBuffers];
      if (after && b.start == startFrame_) ++loopsLeft_;
      if (&b == current) after = true;
    }
  }
  deleteSource();
  stoppedAt_ = at;
  return at;
}

bool SoundChannel::joinDevice(int64_t atFrame) {
  if (source_ || !decoder_) return source_ != 0;
  if (openSource(atFrame)) return true;
  decoder_.reset();
  return false;
}

bool SoundChannel::catchUp(double behindMs) {
  if (!source_ || !decoder_ || rate_ <= 0) return true;
  const int64_t at = positionFrames();
  const double raw = double(at) * 1000.0 / rate_;
  // Not for time before the channel began on this device.
  const double behind = std::min(behindMs, double(std::max(0, Lib::elapsed(startedAt_, Lib::getTimer()))));
  double target = raw + behind * pitch_;
  if (!audio::Mixer::isLoopback()) {
    // An output that mixes by itself is seen mixing a pump late or early:
    // the position the clock's line showed through the stall (never before
    // what was reported), within a couple of periods of that.
    const double now = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double period = audio::Mixer::updatePeriodMs() * pitch_;
    target = std::max(target, std::min(clock_.lineAt(now, target), target + 2 * period));
  }
  const int64_t frames = std::min<int64_t>(std::llround(target * rate_ / 1000.0), decoder_->frames());
  if (frames <= at) return true;
  // The clock's line goes on from where it stood: the new source's offset
  // starts on it, and its first mixes come as late after the start as the
  // output's queue is long, as they did before.
  const audio::PositionClock line = clock_;
  leaveDevice();
  if (!openSource(frames)) {
    decoder_.reset();
    return false;
  }
  clock_ = line;
  return true;
}

bool SoundChannel::fill(unsigned buffer) {
  if (drained_ || count_ >= kBuffers) return false;
  int n = decoder_->read(decoded_.get(), kBlockFrames);
  if (n <= 0 && loopsLeft_ > 0) {
    // A block never spans the loop point, so each block is one run of frames.
    --loopsLeft_;
    decoder_->seek(startFrame_);
    lastEnd_ = startFrame_;
    n = decoder_->read(decoded_.get(), kBlockFrames);
  }
  if (n <= 0) {
    drained_ = true;
    return false;
  }
  // Stereo out; the pan lowers the opposite side.
  float lg = pan_ > 0 ? float(1 - std::min(pan_, 1.0)) : 1.0f;
  float rg = pan_ < 0 ? float(1 + std::max(pan_, -1.0)) : 1.0f;
  Block& b = blocks_[(head_ + count_) % kBuffers];
  b.buffer = buffer;
  b.start = lastEnd_;
  b.frames = n;
  const int16_t* in = decoded_.get();
  int16_t* out = mixed_.get();
  for (int p = 0; p < kPeaks; ++p) {
    b.peakL[p] = 0;
    b.peakR[p] = 0;
  }
  for (int i = 0; i < n; ++i) {
    int l = in[i * channels_];
    int r = channels_ > 1 ? in[i * channels_ + 1] : l;
    if (lg != 1.0f) l = int(std::lround(l * lg));
    if (rg != 1.0f) r = int(std::lround(r * rg));
    out[2 * i] = int16_t(l);
    out[2 * i + 1] = int16_t(r);
    float& pl = b.peakL[i / kPeakStep];
    float& pr = b.peakR[i / kPeakStep];
    pl = std::max(pl, std::abs(l) / 32768.0f);
    pr = std::max(pr, std::abs(r) / 32768.0f);
  }
  alBufferData(buffer, AL_FORMAT_STEREO16, out, n * 4, rate_);
  ++count_;
  lastEnd_ += n;
  return true;
}

bool SoundChannel::update() {
  if (!source_) return false;
  // The state is read first: a source seen stopped has processed every block,
  // so after the unqueue below the queue holds only fresh blocks and a
  // restart cannot replay old audio.
  ALint st = 0, processed = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &st);
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0 && count_ > 0) {
    ALuint buf = 0;
    alSourceUnqueueBuffers(source_, 1, &buf);
    head_ = (head_ + 1) % kBuffers;
    --count_;
    if (fill(buf)) alSourceQueueBuffers(source_, 1, &buf);
  }
  if (count_ == 0) return true;  // everything played
  if (st == AL_STOPPED || st == AL_INITIAL) alSourcePlay(source_);  // ran dry between pumps: go on
  return false;
}

const SoundChannel::Block* SoundChannel::blockAt(int64_t& offset) const {
  if (!source_ || count_ == 0) return nullptr;
  ALint off = 0, st = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &st);
  alGetSourcei(source_, AL_SAMPLE_OFFSET, &off);
  if (st == AL_STOPPED) {
    // Every queued block has been played; the position is the end of the last.
    const Block& last = blocks_[(head_ + count_ - 1) % kBuffers];
    offset = last.frames;
    return &last;
  }
  offset = off;
  for (int i = 0; i < count_; ++i) {
    const Block& b = blocks_[(head_ + i) % kBuffers];
    if (offset < b.frames || i == count_ - 1) {
      offset = std::min<int64_t>(offset, b.frames);
      return &b;
    }
    offset -= b.frames;
  }
  return nullptr;
}

int64_t SoundChannel::positionFrames() const {
  if (!source_) return stoppedAt_;
  int64_t offset = 0;
  const Block* b = blockAt(offset);
  return b ? b->start + offset : lastEnd_;
}

double SoundChannel::position() const {
  if (rate_ <= 0) return 0;
  const double raw = double(positionFrames()) * 1000.0 / rate_;
  if (!source_) return raw;
  // While the output does not mix, the position runs on the clock from
  // where the last mix left it, up to the end of the sound (what is queued
  // is not played, so it is not refilled either).
  const int unmixed = audio::Mixer::unmixedMs(startedAt_);
  const double soundEnd = double(decoder_ ? decoder_->frames() : lastEnd_) * 1000.0 / rate_;
  // A loopback device mixes only when asked, so its offset is exact.
  if (audio::Mixer::isLoopback()) return unmixed > 0 ? std::max(raw, std::min(raw + unmixed * pitch_, soundEnd)) : raw;
  ALint st = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &st);
  if (st != AL_PLAYING) {
    clock_.reset();
    return raw;
  }
  const double now = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  double est = clock_.estimate(raw, now, pitch_, audio::Mixer::updatePeriodMs(), unmixed);
  // Not past the end of what is queued (the end of the sound), nor, while
  // nothing mixes, past the end of the sound.
  const double queuedEnd = double(lastEnd_) * 1000.0 / rate_;
  const double end = unmixed > 0 ? std::max(queuedEnd, soundEnd) : queuedEnd;
  if (end >= raw) est = std::min(est, end);
  return est;
}

double SoundChannel::leftPeak() const {
  int64_t offset = 0;
  const Block* b = blockAt(offset);
  if (!b) return 0;
  return b->peakL[std::min<int64_t>(offset / kPeakStep, kPeaks - 1)] * std::max(volume_, 0.0);
}

double SoundChannel::rightPeak() const {
  int64_t offset = 0;
  const Block* b = blockAt(offset);
  if (!b) return 0;
  return b->peakR[std::min<int64_t>(offset / kPeakStep, kPeaks - 1)] * std::max(volume_, 0.0);
}

void SoundChannel::stop() {
  if (!source_) return;
  stoppedAt_ = positionFrames();
  Ref<SoundChannel> keep(this);
  releaseSource();
  audio::Mixer::detach(this);
}

void SoundChannel::deleteSource() {
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteSources(1, &source_);
  alDeleteBuffers(kBuffers, buffers_);
  source_ = 0;
  for (unsigned& b : buffers_) b = 0;
  count_ = 0;
}

void SoundChannel::releaseSource() {
  if (!source_) return;
  deleteSource();
  decoder_.reset();
}

Ref<SoundTransform> SoundChannel::soundTransform() const { return make<SoundTransform>(volume_, pan_); }

void SoundChannel::setSoundTransform(const Ref<SoundTransform>& transform) {
  if (!transform) return;
  volume_ = transform->volume;
  pan_ = transform->pan;  // reaches the blocks queued from now on
  applyGain();
}

void SoundChannel::setPitch(double pitch) {
  if (!(pitch > 0)) return;  // OpenAL takes only positive rates
  pitch_ = pitch;
  applyGain();
}

void SoundChannel::applyGain() {
  if (!source_) return;
  // Volumes above 1 amplify (OpenAL caps a source at its maximum gain, 1
  // unless raised), up to a bound; NaN is silence.
  constexpr double kMaxGain = 16;
  const double v = volume_ == volume_ ? std::min(std::max(volume_, 0.0), kMaxGain) : 0.0;
  alSourcef(source_, AL_MAX_GAIN, float(std::max(v, 1.0)));
  alSourcef(source_, AL_GAIN, float(v));
  alSourcef(source_, AL_PITCH, float(pitch_));
}

}  // namespace platform
