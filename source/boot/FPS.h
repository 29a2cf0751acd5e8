#pragma once
// The frame-rate counter: a text field of the display list, above the game
// and outside its cameras, showing the frames drawn in the last second and
// the process's resident memory. It is white, and red when the rate falls
// to half the `framerate` setting or the memory passes 3000 MB, on a
// half-transparent black backing over its lines of text, so that it reads over
// any screen. Its text is rebuilt when the rate it shows changes, and when
// the memory figure is read again, at most once a second; it is laid
// out, drawn and uploaded again only when what it shows differs, so a
// steady frame costs no heap allocation.

#include <array>
#include <cstdint>
#include <string>

#include "platform/BitmapData.h"
#include "platform/TextField.h"
#include "platform/geom/Rectangle.h"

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

  // The backing's colour (ARGB).
  static constexpr uint32_t kBacking = 0x99000000u;
  // How often the memory figure is read again while the rate stays.
  static constexpr double kMemoryEveryMs = 1000;

  void renderContent(platform::RenderSession& session, const platform::RenderState& state) override;

  // Where the backing lies, in the coordinates the counter is placed in:
  // from its position, as wide as its box and down to its last line of
  // text, with room for both of its lines even before it has shown them.
  platform::Rectangle backingArea();

 private:
  // Measures the backing again when the text has changed since.
  void measureBacking();
  void onEnterFrame(platform::Event& e);

  // The frame times of the last second, oldest first, in a ring. Frames
  // that take no time (a stalled or hand-stepped clock) would otherwise
  // pile up for ever: past the ring's size the oldest time is dropped.
  static constexpr int32_t kMaxTimes = 1024;
  std::array<double, kMaxTimes> times_{};
  int32_t timesHead_ = 0;
  int32_t timesCount_ = 0;

  int32_t currentFPS_ = 0;
  int32_t cacheCount_ = 0;
  int32_t shownFPS_ = -1;
  double memoryReadAt_ = 0;
  double megas_ = 0;  // the memory figure last read, in MB
  bool memoryRead_ = false;
  // One pixel of the backing's colour, drawn over the field's box down to
  // its last line of text, measured again when the text changes.
  Ref<platform::BitmapData> backing_;
  uint64_t backingVersion_ = ~uint64_t(0);
  double backingWidth_ = 0, backingHeight_ = 0;
  bool textStale_ = false;
  double currentTime_ = 0;
  // The text and colour last shown, and the buffer the next text is built in
  // (both keep their capacity).
  std::string shownText_;
  std::string nextText_;
  uint32_t shownColour_ = 0xFFFFFFFF;
  int32_t lastTimer_ = 0;
  bool started_ = false;
};
