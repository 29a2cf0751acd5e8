/*
 * Turns elapsed milliseconds into whole frame steps of one root symbol. The clip holds only the
 * leftover time and an optional rate of its own; the playhead, labels and loop rules live in the
 * symbol, which recomposes itself when stepped.
 */
#include "source/animateatlas/displayobject/SpriteMovieClip.h"

#include <cmath>

#include "runtime/Trace.h"
#include "source/animateatlas/displayobject/SpriteAnimationLibrary.h"

SpriteMovieClip::SpriteMovieClip(const Ref<SpriteSymbol>& root, const Ref<SpriteAnimationLibrary>& library)
    : symbol(root), library_(library) {}

Ref<SpriteMovieClip> SpriteMovieClip::create(const Ref<SpriteSymbol>& root, const Ref<SpriteAnimationLibrary>& library) {
  Ref<SpriteMovieClip> clip(new SpriteMovieClip(root, library));
  clip->addChild(root);
  return clip;
}

SpriteMovieClip::~SpriteMovieClip() = default;

double SpriteMovieClip::get_framerate() const {
  if (_framerate) return *_framerate;
  return library_ ? library_->frameRate : 24;
}

void SpriteMovieClip::update(double elapsedMs) {
  const double rate = get_framerate();
  // Written as !(rate > 0) so that NaN is refused too. Returning before the addition keeps a
  // non-finite time out of frameElapsed, where it would stay.
  if (!(rate > 0) || !std::isfinite(rate) || !std::isfinite(elapsedMs)) return;
  const double dur = 1000 / rate;
  frameElapsed += elapsedMs;
  int32_t steps = 0;
  // At rate 25 a frame lasts 40 ms: 100 ms steps twice and leaves 20, while exactly 40 waits for
  // the next call.
  while (frameElapsed > dur) {
    if (++steps > kMaxStepsPerUpdate) {
      BT_TRACE("An animation-atlas clip was asked to step more than " + std::to_string(kMaxStepsPerUpdate) +
               " frames at once; the rest of the time is dropped");
      frameElapsed = std::fmod(frameElapsed, dur);
      break;
    }
    frameElapsed -= dur;
    symbol->nextFrame();
  }
  while (frameElapsed < -dur) {
    if (++steps > kMaxStepsPerUpdate) {
      BT_TRACE("An animation-atlas clip was asked to step more than " + std::to_string(kMaxStepsPerUpdate) +
               " frames at once; the rest of the time is dropped");
      frameElapsed = std::fmod(frameElapsed, dur);
      break;
    }
    frameElapsed += dur;
    symbol->prevFrame();
  }
}

// With 12 frames and labels at 0 and 5, the lengths are 5 and 7.
int32_t SpriteMovieClip::labelLength(const std::string& label) const {
  const int32_t start = symbol->getFrame(label);
  if (start < 0) return 0;
  int32_t i = start;
  while (i < symbol->get_numFrames() && symbol->labelAt(i) == label) ++i;
  return i - start;
}
