#pragma once
// A display object that lays out and draws text.
//
// Text is indexed in UTF-16 code units. Each run of text has its own
// format; text assigned later takes the default format. Layout happens
// lazily, once after any number of changes, when something is measured or
// drawn. Text is drawn 2 pixels in from every edge of the field (the
// gutter); with automatic sizing the field takes the size of its text plus
// the gutters, keeping its left edge, centre or right edge in place (`x`
// follows when the field is next measured or drawn).
//
// Line breaks ("\n", "\r", "\r\n") always start a new line; `multiline`
// only tells editors whether Enter may insert one. Fonts resolve the same
// way with or without `embedFonts`: a registered font, a font of the font
// table, a device font ("_sans", "_serif", "_typewriter"), else "_sans".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"
#include "platform/TextFieldAutoSize.h"
#include "platform/TextFieldType.h"
#include "platform/TextFormat.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextLayout.h"
#include "runtime/Error.h"

namespace platform {

// An index or range outside the text.
class RangeError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

struct TextLineMetrics {
  double x = 0;  // left edge of the line's text in the field
  double width = 0;
  double height = 0;  // ascent + descent + leading
  double ascent = 0;
  double descent = 0;
  double leading = 0;
};

class TextField : public DisplayObject {
 public:
  TextField();
  ~TextField() override;

  // ---- text
  // A field holds at most this many code units; text past it is cut, with
  // a diagnostic. It is hundreds of screens of text, and each unit costs its
  // layout about a hundred bytes.
  static constexpr int kMaxLength = 1 << 16;

  std::string text() const;
  void setText(std::string_view utf8);
  // The text as UTF-16 code units.
  const std::u16string& text16() const { return text_; }
  int length() const { return static_cast<int>(text_.size()); }
  void appendText(std::string_view utf8);
  // Replaces the units [begin, end) (clamped to the text) with new text in
  // the default format.
  void replaceText(int beginIndex, int endIndex, std::string_view utf8);

  // ---- formats
  // A copy of the format new text takes; every property is set.
  Ref<TextFormat> defaultTextFormat() const;
  // Copies the properties set in `format` into the default format.
  void setDefaultTextFormat(const TextFormat& format);
  void setDefaultTextFormat(const Ref<TextFormat>& format) {
    if (format) setDefaultTextFormat(*format);
  }
  // Applies the properties set in `format` to the units [begin, end):
  // begin −1 means from 0 to end (or to the length when end is −1 too);
  // otherwise end −1 means begin + 1; begin = end does nothing; anything
  // else outside the text raises RangeError.
  void setTextFormat(const TextFormat& format, int beginIndex = -1, int endIndex = -1);
  // The properties common to every unit of [begin, end) (−1: 0 / length).
  Ref<TextFormat> getTextFormat(int beginIndex = -1, int endIndex = -1) const;
  // The default format's colour; setting it recolours all the text too.
  uint32_t textColor() const;
  void setTextColor(uint32_t rgb);

  // ---- behaviour
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool v);
  bool multiline() const { return multiline_; }
  void setMultiline(bool v) { multiline_ = v; }
  TextFieldAutoSize autoSize() const { return autoSize_; }
  void setAutoSize(TextFieldAutoSize v);
  bool displayAsPassword() const { return password_; }
  void setDisplayAsPassword(bool v);
  bool embedFonts() const { return embedFonts_; }
  void setEmbedFonts(bool v);
  bool selectable() const { return selectable_; }
  void setSelectable(bool v) { selectable_ = v; }
  TextFieldType type() const { return type_; }
  void setType(TextFieldType v) { type_ = v; }
  int maxChars() const { return maxChars_; }
  void setMaxChars(int v) { maxChars_ = v < 0 ? 0 : v; }
  // Kept for callers; the rasteriser's anti-aliasing does not depend on it.
  double sharpness() const { return sharpness_; }
  void setSharpness(double v) { sharpness_ = v; }
  const std::string& antiAliasType() const { return antiAliasType_; }
  void setAntiAliasType(std::string v) { antiAliasType_ = std::move(v); }

  bool background() const { return background_; }
  void setBackground(bool v);
  uint32_t backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(uint32_t rgb);
  bool border() const { return border_; }
  void setBorder(bool v);
  uint32_t borderColor() const { return borderColor_; }
  void setBorderColor(uint32_t rgb);

  // ---- size (the field's own box; scale multiplies it)
  double width() const override;
  double height() const override;
  void setWidth(double w) override;
  void setHeight(double h) override;

  // ---- measurement
  // Whether the text is to be laid out again before it is next measured or
  // drawn (every measure below lays it out first).
  bool layoutPending() const { return dirty_; }
  double textWidth() const;
  double textHeight() const;
  int numLines() const;
  TextLineMetrics getLineMetrics(int lineIndex) const;
  int getLineIndexOfChar(int charIndex) const;
  int getLineOffset(int lineIndex) const;
  int getLineLength(int lineIndex) const;
  std::string getLineText(int lineIndex) const;
  // The box of one unit in field coordinates (before scrolling); nothing for
  // an index outside the text or a unit that is a line break.
  std::optional<Rectangle> getCharBoundaries(int charIndex) const;
  // Where a caret standing before unit `index` is drawn (`index` = length:
  // after the last unit), in field coordinates before scrolling: x, the top
  // and the height of its line, width 0. Line breaks, the end of the text
  // and an empty text have places too; nothing for an index outside
  // 0..length.
  std::optional<Rectangle> getCaretBoundaries(int index) const;
  // The unit under a point in field coordinates (scrolling applied), −1 when
  // the point is on no character.
  int getCharIndexAtPoint(double x, double y) const;
  // The line under a point, −1 when none.
  int getLineIndexAtPoint(double x, double y) const;

  // ---- scrolling
  int scrollH() const;
  void setScrollH(int v);
  int maxScrollH() const;
  int scrollV() const;
  void setScrollV(int v);
  int maxScrollV() const;
  int bottomScrollV() const;

  // ---- selection
  int selectionBeginIndex() const { return selBegin_; }
  int selectionEndIndex() const { return selEnd_; }
  int caretIndex() const { return caret_; }
  void setSelection(int beginIndex, int endIndex);

  // ---- drawing
  // Draws the field (background, border, visible text) into `target`
  // through `matrix` (translation only; other parts are ignored with a
  // diagnostic), alpha-blended, clipped to the field's box, to the target
  // and to `clip` when given.
  void renderTo(BitmapData& target, const Matrix& matrix = Matrix(), const Rectangle* clip = nullptr) const;
  // Changes whenever what the field draws changes.
  uint64_t contentVersion() const { return version_; }

  void renderContent(RenderSession& session, const RenderState& state) override;
  Rectangle contentBounds() const override;

 private:
  void changed();  // layout and drawing out of date
  template <class T>
  void update(T& field, T value, bool relayout);
  // The line, or RangeError.
  const text::LayoutLine& lineAt(int lineIndex) const;
  void ensureLayout() const;
  void coalesceRuns();
  void clampSelection();
  const text::TextLayout& laidOut() const {
    ensureLayout();
    return layout_;
  }
  double visibleTop() const;  // y of the first visible line

  std::u16string text_;
  std::vector<text::FormatRun> runs_;
  TextFormatProps defaultProps_;
  bool wordWrap_ = false;
  bool multiline_ = false;
  TextFieldAutoSize autoSize_ = TextFieldAutoSize::NONE;
  bool password_ = false;
  bool embedFonts_ = false;
  bool selectable_ = true;
  TextFieldType type_ = TextFieldType::DYNAMIC;
  int maxChars_ = 0;
  double sharpness_ = 0;
  std::string antiAliasType_ = "normal";
  bool background_ = false;
  uint32_t backgroundColor_ = 0xFFFFFF;
  bool border_ = false;
  uint32_t borderColor_ = 0x000000;
  int selBegin_ = 0, selEnd_ = 0, caret_ = 0;

  mutable double fieldWidth_ = 100;
  mutable double fieldHeight_ = 100;
  mutable int scrollH_ = 0;
  mutable int scrollV_ = 1;
  mutable bool dirty_ = true;
  mutable std::u16string shown_;
  // Working buffers of the edits and the layout, kept with their capacity so
  // that a field changed again to a text of the same or a smaller size
  // allocates nothing.
  std::u16string scratchText_;
  mutable std::vector<text::FormatRun> scratchRuns_;
  mutable text::TextLayout layout_;
  uint64_t version_ = 1;
  mutable Ref<BitmapData> cache_;
  mutable uint64_t cacheVersion_ = 0;
};

}  // namespace platform
