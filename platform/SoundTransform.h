#pragma once
// Volume and stereo pan handed to a sound channel. A channel copies the
// values when the transform is set, so later changes reach it only when the
// transform is set again.

#include "runtime/Object.h"

namespace platform {

class SoundTransform : public Object {
 public:
  explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}
  // 0 silent … 1 full (values above 1 amplify).
  double volume;
  // −1 left only … 0 centre … 1 right only.
  double pan;
};

}  // namespace platform
