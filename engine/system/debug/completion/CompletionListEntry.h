#pragma once
// One row of the completion list: a 150 x 20 background and a label 4
// pixels in. The backgrounds of all rows show one of two bitmaps shared by
// every row (made by the first row, dropped by the class tear-down), so
// selecting a row only switches which one its background shows.

#include <cstdint>
#include <string>

#include "platform/Sprite.h"

namespace platform {
class Bitmap;
class BitmapData;
class TextField;
}  // namespace platform

class CompletionListEntry : public platform::Sprite {
 public:
  static constexpr int32_t WIDTH = 150;
  static constexpr int32_t HEIGHT = 20;
  static constexpr uint32_t COLOR_NORMAL = 0xFF5F5F5F;
  static constexpr uint32_t COLOR_HIGHLIGHT = 0xFF6D6D6D;
  static constexpr int32_t GUTTER = 4;

  static Ref<platform::BitmapData> normalBitmapData;
  static Ref<platform::BitmapData> highlightBitmapData;

  // A row, not selected; built in two steps, since adding the background
  // and the label sends display events through it.
  static Ref<CompletionListEntry> create();
  CompletionListEntry();
  ~CompletionListEntry() override;

  Ref<platform::Bitmap> background;
  Ref<platform::TextField> label;

  bool get_selected() const { return selected_; }
  bool set_selected(bool value);
  // Shows the text, cut off at the row's width.
  void setItem(const std::string& text);
  // Makes whichever shared background is missing.
  static void initBitmapDatas();

 private:
  bool selected_ = false;
};
