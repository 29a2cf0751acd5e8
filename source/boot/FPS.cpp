#include "source/boot/FPS.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/math/FlxMath.h"
#include "platform/Event.h"
#include "platform/Lib.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/RenderSession.h"
#include "platform/TextFormat.h"
#include "runtime/Convert.h"
#include "source/core/ClientPrefs.h"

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
  backing_ = make<platform::BitmapData>(1, 1, true, kBacking);
  // Held weakly: the counter's own listener must not keep it alive.
  addEventListener(platform::Event::ENTER_FRAME, platform::Listener(this, &FPS::onEnterFrame), false, 0, true);
}

FPS::~FPS() = default;

namespace {
// /proc/self/statm, opened once and read again from its start on every query
// (a fresh open would allocate a stream each time the counter shows memory).
struct FpsStatmFile {
  int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  ~FpsStatmFile() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

double FPS::residentBytes() {
  if (memoryQuery) return memoryQuery();
  static const FpsStatmFile statm;
  if (statm.fd < 0) return 0;
  char buf[128];
  const ssize_t got = ::pread(statm.fd, buf, sizeof buf - 1, 0);
  if (got <= 0) return 0;
  buf[got] = '\0';
  long pages = 0, resident = 0;
  if (std::sscanf(buf, "%ld %ld", &pages, &resident) != 2) return 0;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

void FPS::onEnterFrame(platform::Event&) {
  const int32_t now = platform::Lib::getTimer();
  const int32_t delta = started_ ? platform::Lib::elapsed(lastTimer_, now) : 0;
  started_ = true;
  lastTimer_ = now;
  onFrame(delta);
}

void FPS::onFrame(int32_t deltaMs) {
  currentTime_ += deltaMs;
  if (timesCount_ == kMaxTimes) {
    timesHead_ = (timesHead_ + 1) % kMaxTimes;
    --timesCount_;
  }
  times_[(timesHead_ + timesCount_) % kMaxTimes] = currentTime_;
  ++timesCount_;
  while (times_[timesHead_] < currentTime_ - 1000) {
    timesHead_ = (timesHead_ + 1) % kMaxTimes;
    --timesCount_;
  }

  const int32_t currentCount = timesCount_;
  currentFPS_ = static_cast<int32_t>(std::floor((currentCount + cacheCount_) / 2.0 + 0.5));
  if (currentFPS_ > ClientPrefs::framerate) currentFPS_ = ClientPrefs::framerate;
  cacheCount_ = currentCount;

  // Hidden (the showFPS setting off), the counter reads no memory figure and
  // lays out no text; it catches up on the first frame it is shown again.
  if (!visible()) {
    textStale_ = true;
    return;
  }
  const bool memoryDue = !memoryRead_ || currentTime_ - memoryReadAt_ >= kMemoryEveryMs;
  if (!textStale_ && currentFPS_ == shownFPS_ && !memoryDue) return;
  textStale_ = false;
  shownFPS_ = currentFPS_;
  // A rate that changes on most frames shows the figure last read: the
  // memory is read again only once it is due.
  if (memoryDue) {
    memoryRead_ = true;
    memoryReadAt_ = currentTime_;
    megas_ = std::fabs(FlxMath::roundDecimal(residentBytes() / 1000000.0, 1));
  }
  const double megas = megas_;
  char head[24];
  std::snprintf(head, sizeof head, "FPS: %d\nMemory: ", currentFPS_);
  nextText_.assign(head);
  nextText_ += floatToText(megas);  // a handful of digits: held in place, not on the heap
  nextText_ += " MB\n";
  const uint32_t colour = megas > 3000 || ClientPrefs::framerate * 0.5 >= currentFPS_ ? 0xFF0000 : 0xFFFFFF;
  if (nextText_ != shownText_) {
    setText(nextText_);
    std::swap(shownText_, nextText_);
  }
  if (colour != shownColour_) {
    setTextColor(colour);
    shownColour_ = colour;
  }
}

void FPS::measureBacking() {
  // The backing covers the field's box down to its last line of text (the
  // text ends in a line break, and the empty line after it stays bare).
  if (backingVersion_ == contentVersion()) return;
  backingVersion_ = contentVersion();
  const platform::Rectangle box = contentBounds();
  double bottom = 0, top = 2;  // the field's gutter above its first line
  for (int i = 0; i < numLines(); ++i) {
    const platform::TextLineMetrics line = getLineMetrics(i);
    top += line.height;
    if (line.width > 0) bottom = top;
  }
  backingWidth_ = box.width;
  backingHeight_ = bottom > 0 ? std::min(box.height, bottom + 2) : 0;
}

platform::Rectangle FPS::backingArea() {
  measureBacking();
  // Before the first frame the field holds one line of the two it shows.
  const double lineHeight = numLines() > 0 ? getLineMetrics(0).height : 0;
  const double height = std::max(backingHeight_, 2 + 2 * lineHeight + 2);
  return platform::Rectangle(x(), y(), backingWidth_, height);
}

void FPS::renderContent(platform::RenderSession& session, const platform::RenderState& state) {
  measureBacking();
  if (backing_ && backingWidth_ > 0 && backingHeight_ > 0) {
    platform::RenderState under = state;
    under.matrix = platform::Matrix(backingWidth_, 0, 0, backingHeight_, 0, 0);
    under.matrix.concat(state.matrix);
    session.drawBitmap(*backing_, under, false);
  }
  platform::TextField::renderContent(session, state);
}
