/*
 * Counts frames in a sliding one-second window and shows the rate and memory use. Each ENTER_FRAME
 * event is turned into a time step by onEnterFrame and passed to onFrame, which keeps the window
 * and rewrites the text when needed.
 */
#include "source/FPS.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "engine/math/FlxMath.h"
#include "platform/Event.h"
#include "platform/Lib.h"
#include "platform/TextFormat.h"
#include "runtime/Convert.h"
#include "source/ClientPrefs.h"

double (*FPS::memoryQuery)() = nullptr;

FPS::FPS(double x, double y, uint32_t color) {
  setX(x);
  setY(y);
  setSelectable(false);
  setMouseEnabled(false);
  setDefaultTextFormat(platform::TextFormat("_sans", 14, color));
  setAutoSize(platform::TextFieldAutoSize::LEFT);
  setMultiline(true);
  setText("FPS: ");
  // Held weakly: the counter's own listener must not keep it alive.
  addEventListener(platform::Event::ENTER_FRAME, platform::Listener(this, &FPS::onEnterFrame), false, 0, true);
}

FPS::~FPS() = default;

double FPS::residentBytes() {
  if (memoryQuery) return memoryQuery();
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  if (read != 2) return 0;
  // statm counts in pages, with the resident figure second, hence the page size factor.
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

void FPS::onEnterFrame(platform::Event&) {
  const int32_t now = platform::Lib::getTimer();
  // The first frame has no predecessor, so its step is 0.
  const int32_t delta = started_ ? platform::Lib::elapsed(lastTimer_, now) : 0;
  started_ = true;
  lastTimer_ = now;
  onFrame(delta);
}

void FPS::onFrame(int32_t deltaMs) {
  currentTime_ += deltaMs;
  // The new entry is never older than the limit, so the trimming loop cannot empty the queue. A
  // frame exactly 1000 ms old still counts.
  times_.push_back(currentTime_);
  while (times_.front() < currentTime_ - 1000) times_.pop_front();

  const auto currentCount = static_cast<int32_t>(times_.size());
  // Averages this count with the previous frame's and rounds halves up: 60 and 59 give 60.
  currentFPS_ = static_cast<int32_t>(std::floor((currentCount + cacheCount_) / 2.0 + 0.5));
  if (currentFPS_ > ClientPrefs::framerate) currentFPS_ = ClientPrefs::framerate;

  // Hidden (the showFPS setting off), the counter reads no memory figure and
  // lays out no text; it catches up on the first frame it is shown again.
  if (!visible()) {
    textStale_ = true;
  } else if (currentCount != cacheCount_ || textStale_) {
    textStale_ = false;
    const double megas = std::fabs(FlxMath::roundDecimal(residentBytes() / 1000000.0, 1));
    std::string text = "FPS: " + std::to_string(currentFPS_);
    text += "\nMemory: " + floatToText(megas) + " MB";
    uint32_t colour = 0xFFFFFF;
    // At a framerate setting of 60, a rate of 30 already turns the text red.
    if (megas > 3000 || ClientPrefs::framerate * 0.5 >= currentFPS_) colour = 0xFF0000;
    text += "\n";
    setText(text);
    setTextColor(colour);
  }
  cacheCount_ = currentCount;
}
