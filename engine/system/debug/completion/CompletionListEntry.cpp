/*
 * Builds a row from a shared background bitmap with a label drawn over it, and marks selection by
 * swapping the background's bitmap.
 */
#include "engine/system/debug/completion/CompletionListEntry.h"

#include "engine/system/debug/DebuggerUtil.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/TextField.h"
#include "platform/TextFieldAutoSize.h"

Ref<platform::BitmapData> CompletionListEntry::normalBitmapData;
Ref<platform::BitmapData> CompletionListEntry::highlightBitmapData;

CompletionListEntry::CompletionListEntry() = default;
CompletionListEntry::~CompletionListEntry() = default;

void CompletionListEntry::initBitmapDatas() {
  if (!normalBitmapData) normalBitmapData = platform::BitmapData::create(WIDTH, HEIGHT, true, COLOR_NORMAL);
  if (!highlightBitmapData) highlightBitmapData = platform::BitmapData::create(WIDTH, HEIGHT, true, COLOR_HIGHLIGHT);
}

Ref<CompletionListEntry> CompletionListEntry::create() {
  Ref<CompletionListEntry> row = make<CompletionListEntry>();
  // The shared bitmaps must exist before the background takes one below.
  initBitmapDatas();
  row->background = make<platform::Bitmap>();
  row->addChild(row->background);
  row->background->setBitmapData(normalBitmapData);
  row->label = DebuggerUtil::createTextField();
  row->label->setX(GUTTER);
  row->addChild(row->label);
  return row;
}

bool CompletionListEntry::set_selected(bool value) {
  // selected_ starts false to match the normal bitmap that create sets. The swap is skipped when
  // nothing changes, as the list clears every row before it marks one.
  if (value != selected_) {
    background->setBitmapData(value ? highlightBitmapData : normalBitmapData);
    selected_ = value;
  }
  return value;
}

void CompletionListEntry::setItem(const std::string& text) {
  label->setText(text);
  // Auto sizing goes off after a text that is too wide, or the label could grow again; setItem
  // does not turn it back on for later, shorter texts.
  if (label->width() > WIDTH) {
    label->setWidth(WIDTH);
    label->setAutoSize(platform::TextFieldAutoSize::NONE);
  }
}
