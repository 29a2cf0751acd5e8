#pragma once
// The completion list's narrow scroll bar: a dark background with a darker
// handle whose height and place show which part of the items the rows show.
// The handle is one pixel high and stretched to its height.

#include <cstdint>

#include "platform/Sprite.h"

namespace platform {
class Bitmap;
}

class CompletionListScrollBar : public platform::Sprite {
 public:
  static constexpr uint32_t BG_COLOR = 0xFF444444;
  static constexpr uint32_t HANDLE_COLOR = 0xFF222222;

  // Built in two steps, since adding the bitmaps sends display events.
  static Ref<CompletionListScrollBar> create(int32_t x, int32_t y, int32_t width, int32_t height);
  CompletionListScrollBar();
  ~CompletionListScrollBar() override;

  Ref<platform::Bitmap> handle;

  // The handle for `visible` rows of `total` items from item `first`.
  void updateHandle(int32_t first, int32_t total, int32_t visible);

 private:
  Ref<platform::Bitmap> background_;
};
