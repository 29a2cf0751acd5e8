#pragma once
// The frame-rate counter: a text field of the display list, above the game
// and outside its cameras, showing the frames drawn in the last second and
// the process's resident memory. It is white, and red when the rate falls
// to half the `framerate` setting or the memory passes 3000 MB. Its text is
// rewritten only on frames where the count of frame times changed.

#include <cstdint>
#include <deque>

#include "platform/TextField.h"

class FPS : public platform::TextField {
 public:
  FPS(double x = 10, double y = 10, uint32_t color = 0x000000);
  ~FPS() override;

  int32_t currentFPS() const { return currentFPS_; }
  // One drawn frame, `deltaMs` after the previous one.
  void onFrame(int32_t deltaMs);

  // The memory the counter shows: the process's resident set in bytes (0
  // when the system does not say).
  static double residentBytes();
  // A hook for tests: what the memory query answers (null: the process's own).
  static double (*memoryQuery)();

 private:
  void onEnterFrame(platform::Event& e);

  int32_t currentFPS_ = 0;
  int32_t cacheCount_ = 0;
  bool textStale_ = false;
  double currentTime_ = 0;
  std::deque<double> times_;
  int32_t lastTimer_ = 0;
  bool started_ = false;
};
