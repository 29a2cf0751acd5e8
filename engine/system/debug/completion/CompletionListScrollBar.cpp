/*
 * Draws a bar as two bitmaps and, on each updateHandle, scales and places the handle in proportion
 * to the part of the items in view.
 */
#include "engine/system/debug/completion/CompletionListScrollBar.h"

#include <algorithm>
#include <cmath>

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"

CompletionListScrollBar::CompletionListScrollBar() = default;
CompletionListScrollBar::~CompletionListScrollBar() = default;

Ref<CompletionListScrollBar> CompletionListScrollBar::create(int32_t x, int32_t y, int32_t width, int32_t height) {
  Ref<CompletionListScrollBar> bar = make<CompletionListScrollBar>();
  bar->setX(x);
  bar->setY(y);
  bar->background_ = make<platform::Bitmap>(platform::BitmapData::create(width, height, true, BG_COLOR));
  bar->addChild(bar->background_);
  bar->handle = make<platform::Bitmap>(platform::BitmapData::create(width, 1, true, HANDLE_COLOR));
  bar->addChild(bar->handle);
  return bar;
}

// With height 80, 10 items, 4 rows and first 3, the handle is 32 high at y 24. No items divide by
// zero: the size becomes infinite and is cut to 80, while y, with first 0, is infinity times 0,
// which is not a number, and becomes 0.
void CompletionListScrollBar::updateHandle(int32_t first, int32_t total, int32_t visible) {
  const double h = background_->height();
  // No items give no number; the display list is never handed one that is
  // not a number.
  double size = std::min(h, h / total * visible);
  if (std::isnan(size)) size = 0;
  double y = h / total * first;
  if (std::isnan(y)) y = 0;
  handle->setScaleY(size);
  handle->setY(std::min(std::max(y, 0.0), h - size));
}
