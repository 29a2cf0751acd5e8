#pragma once
// Lays out a text field's text: shapes it run by run (through the faces'
// token caches), breaks it into lines at paragraph breaks and, with word
// wrap, at spaces (a word longer than the line breaks between characters),
// and places every code unit and glyph in field coordinates, gutter
// included. Buffers are kept between layouts, so laying out again after a
// change reuses them: a text laid out again at the same or a smaller size
// allocates nothing once its new words have had room made for them.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/TextFormat.h"
#include "platform/text/FontFace.h"

namespace platform::text {

// Pixels between the field's edge and its text on every side.
constexpr double kGutter = 2.0;

// A run of code units [begin, end) in one format; `props` has every
// property set.
struct FormatRun {
  int begin = 0;
  int end = 0;
  TextFormatProps props;
};

struct LayoutLine {
  int begin = 0;    // first code unit
  int end = 0;      // one past the last, line break characters included
  int textEnd = 0;  // one past the last unit before any line break
  double x = 0;     // left edge of the first unit, field coordinates
  double y = 0;     // top of the line, field coordinates
  double width = 0;  // natural width (trailing spaces of a wrapped line excluded)
  double ascent = 0;
  double descent = 0;
  double leading = 0;
  double indentLeft = 0;  // margins and indents before the text
  double height() const { return ascent + descent; }
};

struct LayoutGlyph {
  FontFace* face = nullptr;
  uint32_t glyph = 0;
  int unit = 0;     // code unit the glyph belongs to
  float dx = 0;     // offset from that unit's x
  float dy = 0;     // offset up from the baseline
  float size = 0;
  uint32_t color = 0;
  bool embolden = false;
  bool slant = false;
  bool underline = false;
};

class TextLayout {
 public:
  // Lays `text` (what is shown: already masked for passwords) out in
  // `runs`, which cover it in order (with no text, the first run gives the
  // metrics of the empty line). With `autoWidth` the field takes the width
  // of its widest line plus the gutters; otherwise `fieldWidth` is kept.
  void layout(std::u16string_view text, const std::vector<FormatRun>& runs, double fieldWidth,
              bool wordWrap, bool autoWidth);

  const std::vector<LayoutLine>& lines() const { return lines_; }
  const std::vector<LayoutGlyph>& glyphs() const { return glyphs_; }
  // Per code unit: left edge (field coordinates) and advance.
  double unitX(int i) const { return unitX_[i]; }
  double unitAdvance(int i) const { return unitAdv_[i]; }
  int unitLine(int i) const { return unitLine_[i]; }
  int unitCount() const { return static_cast<int>(unitX_.size()); }
  // Baseline of a line, field coordinates.
  double baseline(int line) const { return lines_[line].y + lines_[line].ascent; }

  double textWidth() const { return textWidth_; }
  double textHeight() const { return textHeight_; }
  double fieldWidth() const { return fieldWidth_; }
  // Width of the widest line with its margins and indents, plus the gutters.
  double contentWidth() const { return contentWidth_; }

  // The line that holds code unit `i` (the last line for i = count).
  int lineOfUnit(int i) const;

 private:
  struct RunStyle {
    int begin = 0, end = 0;
    FontFace* face = nullptr;
    float size = 0;
    uint32_t color = 0;
    bool kerning = true;
    bool embolden = false;
    bool slant = false;
    bool underline = false;
    float letterSpacing = 0;
  };

  void resolveRuns(const std::vector<FormatRun>& runs);
  void shapeRange(std::u16string_view text, int begin, int end);
  const RunStyle& styleAt(int unit) const;
  double tabAdvance(int unit, double x) const;
  void place(const std::vector<FormatRun>& runs);

  std::u16string_view text_;
  std::vector<RunStyle> styles_;
  std::vector<LayoutLine> lines_;
  std::vector<LayoutGlyph> glyphs_;
  std::vector<float> unitX_, unitAdv_;
  std::vector<int> unitLine_;
  std::vector<uint8_t> unitStart_;     // whether a unit starts a cluster
  std::vector<int> lineParagraphRun_;  // index of the run that formats each line's paragraph
  std::vector<uint8_t> lineFirst_;     // whether a line starts its paragraph
  std::vector<uint8_t> lineWrapped_;   // whether a line ended by wrapping
  // Where words the faces' caches do not hold are shaped once the text is
  // laid out again (FontFace::shape), kept with their buffers.
  static constexpr size_t kMaxSpareTokens = 256;
  std::vector<ShapedToken> spares_;
  size_t sparesUsed_ = 0;
  size_t tokens_ = 0;
  bool laidOut_ = false;
  bool autoWidthRequested_ = false;
  double requestedWidth_ = 0;
  double textWidth_ = 0, textHeight_ = 0, fieldWidth_ = 0, contentWidth_ = 0;
};

}  // namespace platform::text
