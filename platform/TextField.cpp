/*
 * Keeps a string as UTF-16 units with format runs over it, lays it out on demand and draws it
 * through a cached bitmap. Edits only mark the layout stale; getters, hit tests and drawing bring
 * it up to date through ensureLayout, which may also resize and move an auto-sized field. The runs
 * stay in text order, and edits end in coalesceRuns and clampSelection where lengths can change.
 * version_ rises with changes to the picture, and renderContent repaints when its bitmap holds
 * another version. The scratch members are shared working storage, overwritten by the next user.
 */
#include "platform/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderSession.h"
#include "platform/text/TextRaster.h"
#include "runtime/Utf16.h"
#include "runtime/Trace.h"

namespace platform {

using text::FormatRun;
using text::kGutter;

namespace {

std::string rangeMessage(int begin, int end, int length) {
  return "Text range " + std::to_string(begin) + ".." + std::to_string(end) + " is outside the text (length " +
         std::to_string(length) + ")";
}

// NaN, infinite and negative sizes become 0, so layout and bitmap sizes are computed from finite
// numbers.
double sanitizeLength(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

}  // namespace

TextField::TextField() : defaultProps_(TextFormatProps::platformDefault()) {}

TextField::~TextField() = default;

// Two marks for two consumers: dirty_ makes ensureLayout run again, version_ makes renderContent
// repaint its bitmap. A change of looks alone raises just version_.
void TextField::changed() {
  dirty_ = true;
  ++version_;
}

// ---------------------------------------------------------------- text

std::string TextField::text() const { return utf16::fromUtf16(text_); }

namespace {

// Cuts `text` to at most `room` units (never inside a surrogate pair), with
// a diagnostic when it had more.
void cutToRoom(std::u16string& text, size_t room) {
  if (text.size() <= room) return;
  BT_TRACE("TextField: a text of " + std::to_string(text.size()) + " units is cut to the " +
           std::to_string(TextField::kMaxLength) + " a field holds");
  // If the last unit kept is the first half of a surrogate pair, its second half falls beyond the
  // cut, so both go: with room 5 and such a unit at index 4, 4 units remain.
  if (room > 0 && text[room - 1] >= 0xD800 && text[room - 1] < 0xDC00) --room;
  text.resize(room);
}

}  // namespace

void TextField::setText(std::string_view utf8) {
  utf16::assignUtf16(text_, utf8);
  cutToRoom(text_, kMaxLength);
  if (text_.empty()) {
    runs_.clear();
  } else {
    // One run in the default format, written over the first run there was
    // (its texts keep their capacity).
    runs_.resize(1);
    runs_[0].begin = 0;
    runs_[0].end = length();
    runs_[0].props = defaultProps_;
  }
  // Runs after text_ has its new length: a selection of 5..9 over a new text of 6 units becomes
  // 5..6.
  clampSelection();
  changed();
}

void TextField::appendText(std::string_view utf8) { replaceText(length(), length(), utf8); }

void TextField::replaceText(int beginIndex, int endIndex, std::string_view utf8) {
  const int len = length();
  const int b = std::clamp(beginIndex, 0, len);
  const int e = std::clamp(endIndex, b, len);
  std::u16string& add = scratchText_;
  utf16::assignUtf16(add, utf8);
  // The room is what the units staying outside b..e leave of kMaxLength. The inner min keeps the
  // difference from going below 0 before it turns into a size_t.
  cutToRoom(add, size_t(kMaxLength - std::min(kMaxLength, len - (e - b))));
  const int m = static_cast<int>(add.size());
  text_.replace(b, e - b, add);

  std::vector<FormatRun>& out = scratchRuns_;
  out.clear();
  bool inserted = false;
  // Adds the run of the new text once, in the default format. It is called before the first tail,
  // which keeps the runs in order, and again after the loop for an insertion at the very end.
  auto insertNew = [&] {
    if (!inserted && m > 0) out.push_back(FormatRun{b, b + m, defaultProps_});
    inserted = true;
  };
  // Each old run can leave a head before b and a tail after e; one lying wholly inside the range
  // leaves nothing. Replacing 3..5 by 4 units in a single run 0..10 gives head 0..3, new text 3..7
  // and tail 7..12.
  for (const FormatRun& r : runs_) {
    if (r.begin < b) {
      FormatRun head = r;
      head.end = std::min(r.end, b);
      out.push_back(head);
    }
    if (r.end > e) {
      insertNew();
      FormatRun tail = r;
      tail.begin = std::max(r.begin, e) - (e - b) + m;
      tail.end = r.end - (e - b) + m;
      out.push_back(tail);
    }
  }
  insertNew();
  runs_.swap(out);
  coalesceRuns();
  clampSelection();
  changed();
}

void TextField::coalesceRuns() {
  // In place: the runs kept move down over the ones merged or dropped.
  size_t kept = 0;
  for (size_t i = 0; i < runs_.size(); ++i) {
    FormatRun& r = runs_[i];
    // Runs emptied by an edit are dropped here. Those that touch and have equal properties merge:
    // 0..3 A, 3..7 B, 7..12 B becomes 0..3 A, 3..12 B.
    if (r.end <= r.begin) continue;
    if (kept > 0 && runs_[kept - 1].end == r.begin && runs_[kept - 1].props == r.props) {
      runs_[kept - 1].end = r.end;
    } else {
      // A run already in its place is left alone, since moving it onto itself could lose its
      // strings.
      if (kept != i) runs_[kept] = std::move(r);
      ++kept;
    }
  }
  runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(kept), runs_.end());
}

void TextField::clampSelection() {
  const int len = length();
  // The start is clamped first because it is the lower limit for the end; a selection of 6..9 in a
  // text of 4 units ends as 4..4.
  selBegin_ = std::clamp(selBegin_, 0, len);
  selEnd_ = std::clamp(selEnd_, selBegin_, len);
  caret_ = std::clamp(caret_, 0, len);
}

// ---------------------------------------------------------------- formats

Ref<TextFormat> TextField::defaultTextFormat() const { return make<TextFormat>(defaultProps_); }

// Existing runs keep their look; the new default reaches text set or inserted later. The layout is
// still marked stale because an empty field is laid out in the default format.
void TextField::setDefaultTextFormat(const TextFormat& format) {
  defaultProps_.merge(format.props());
  changed();
}

void TextField::setTextFormat(const TextFormat& format, int beginIndex, int endIndex) {
  const int len = length();
  int b = beginIndex, e = endIndex;
  if (beginIndex == -1) {
    b = 0;
    e = endIndex == -1 ? len : endIndex;
  } else if (endIndex == -1) {
    // A start without an end means one unit: (3, -1) formats 3..4. In getTextFormat the same
    // arguments read from 3 to the end of the text.
    e = beginIndex + 1;
  }
  // An empty range returns before the range check, so formatting the whole of an empty text does
  // nothing and throws nothing.
  if (b == e) return;
  // Checked before the first run is moved out, so a throw leaves the field as it was.
  if (b < 0 || e < 1 || e < b || b >= len || e > len) throw RangeError(rangeMessage(beginIndex, endIndex, len));

  // The runs move into the working list (only a run cut in two or three is
  // copied), which then becomes the field's.
  std::vector<FormatRun>& out = scratchRuns_;
  out.clear();
  for (FormatRun& r : runs_) {
    if (r.end <= b || r.begin >= e) {
      out.push_back(std::move(r));
      continue;
    }
    if (r.begin < b) out.push_back(FormatRun{r.begin, b, r.props});
    const bool tail = r.end > e;
    // This reference is valid only until the list grows again, so the tail is appended after the
    // last use of it. The tail also takes the run's properties last, which is why the middle part
    // copies them when there is a tail.
    FormatRun& mid = out.emplace_back();
    mid.begin = std::max(r.begin, b);
    mid.end = std::min(r.end, e);
    if (tail)
      mid.props = r.props;
    else
      mid.props = std::move(r.props);
    mid.props.merge(format.props());
    if (tail) out.push_back(FormatRun{e, r.end, std::move(r.props)});
  }
  runs_.swap(out);
  coalesceRuns();
  changed();
}

Ref<TextFormat> TextField::getTextFormat(int beginIndex, int endIndex) const {
  const int len = length();
  const int b = beginIndex == -1 ? 0 : beginIndex;
  const int e = endIndex == -1 ? len : endIndex;
  if (b < 0 || e < b || e > len || (b > 0 && b >= len && len > 0 && b != e))
    throw RangeError(rangeMessage(beginIndex, endIndex, len));
  if (runs_.empty()) return defaultTextFormat();
  if (b == e) {
    // An empty range asks for the format at one position. The end of the text has no unit of its
    // own, so it answers for the last one: index 6 of 6 reads unit 5.
    const int at = std::min(b, len - 1);
    for (const FormatRun& r : runs_)
      if (at >= r.begin && at < r.end) return make<TextFormat>(r.props);
    return defaultTextFormat();
  }
  // Starts as the properties of the first run touching the range and is intersected with those of
  // each further one.
  std::optional<TextFormatProps> common;
  for (const FormatRun& r : runs_) {
    if (r.end <= b || r.begin >= e) continue;
    if (!common)
      common = r.props;
    else
      common->intersect(r.props);
  }
  return make<TextFormat>(common ? *common : defaultProps_);
}

uint32_t TextField::textColor() const { return defaultProps_.color.value_or(0); }

void TextField::setTextColor(uint32_t rgb) {
  rgb &= 0xFFFFFF;
  defaultProps_.color = rgb;
  // The colour goes over every run, including ranges coloured by setTextFormat, so runs that
  // differed only in colour become equal and can merge.
  for (FormatRun& r : runs_) r.props.color = rgb;
  coalesceRuns();
  changed();
}

// ---------------------------------------------------------------- flags

// Stores a property and, when it changed, marks what depends on it: the
// layout (and the drawing) or only the drawing.
template <class T>
void TextField::update(T& field, T value, bool relayout) {
  // Setting the value already held changes no version, so the cached bitmap stays in use.
  if (field == value) return;
  field = value;
  if (relayout)
    changed();
  else
    ++version_;
}

void TextField::setWordWrap(bool v) { update(wordWrap_, v, true); }
void TextField::setAutoSize(TextFieldAutoSize v) { update(autoSize_, v, true); }
void TextField::setDisplayAsPassword(bool v) { update(password_, v, true); }
void TextField::setEmbedFonts(bool v) { update(embedFonts_, v, true); }
void TextField::setBackground(bool v) { update(background_, v, false); }
// The top byte is masked off before the comparison, so 0xFF112233 equals a stored 0x112233 and
// causes no repaint.
void TextField::setBackgroundColor(uint32_t rgb) { update(backgroundColor_, rgb & 0xFFFFFF, false); }
void TextField::setBorder(bool v) { update(border_, v, false); }
void TextField::setBorderColor(uint32_t rgb) { update(borderColor_, rgb & 0xFFFFFF, false); }

// ---------------------------------------------------------------- layout

void TextField::ensureLayout() const {
  if (!dirty_) return;
  // Cleared before the work, so a call that comes back here from the steps below returns at once
  // instead of laying out again.
  dirty_ = false;
  if (password_) {
    // One star for each UTF-16 unit, not for each visible character, keeps layout indexes equal to
    // indexes in text_.
    shown_.assign(text_.size(), u'*');
  } else {
    shown_ = text_;
  }
  const bool autoWidth = autoSize_ != TextFieldAutoSize::NONE && !wordWrap_;
  if (runs_.empty()) {
    // An empty text has no runs, so the layout gets one empty run carrying the default format.
    scratchRuns_.resize(1);
    scratchRuns_[0].begin = scratchRuns_[0].end = 0;
    scratchRuns_[0].props = defaultProps_;
    layout_.layout(shown_, scratchRuns_, fieldWidth_, wordWrap_, autoWidth);
  } else {
    layout_.layout(shown_, runs_, fieldWidth_, wordWrap_, autoWidth);
  }
  if (autoSize_ != TextFieldAutoSize::NONE) {
    const double oldWidth = fieldWidth_;
    if (autoWidth) {
      fieldWidth_ = layout_.fieldWidth();
      const double grow = fieldWidth_ - oldWidth;
      // Layout happens lazily inside const getters, yet a field that grows may have to move. From
      // width 100 to 140 at scale 1, RIGHT moves x by -40 and keeps the right edge, CENTER moves
      // it by -20 and keeps the middle.
      auto* self = const_cast<TextField*>(this);
      if (autoSize_ == TextFieldAutoSize::RIGHT)
        self->setX(x() - grow * scaleX());
      else if (autoSize_ == TextFieldAutoSize::CENTER)
        self->setX(x() - grow * scaleX() / 2);
    }
    fieldHeight_ = layout_.textHeight() + 2 * kGutter;
  }
  // The new layout may have fewer or narrower lines, so old scroll values are pulled back into
  // range. scrollV_ counts lines from 1, scrollH_ counts from 0.
  scrollV_ = std::clamp(scrollV_, 1, std::max(1, maxScrollV()));
  scrollH_ = std::clamp(scrollH_, 0, maxScrollH());
}

double TextField::width() const {
  ensureLayout();
  return fieldWidth_ * std::abs(scaleX());
}

double TextField::height() const {
  ensureLayout();
  return fieldHeight_ * std::abs(scaleY());
}

void TextField::setWidth(double w) {
  const double s = std::abs(scaleX());
  // The scale is divided out because width() multiplies by it: 200 at scale 2 is stored as 100. At
  // scale 0 the value is stored undivided. An automatic width replaces it at the next layout.
  fieldWidth_ = sanitizeLength(s > 0 ? w / s : w);
  changed();
}

void TextField::setHeight(double h) {
  const double s = std::abs(scaleY());
  fieldHeight_ = sanitizeLength(s > 0 ? h / s : h);
  changed();
}

double TextField::textWidth() const { return laidOut().textWidth(); }
double TextField::textHeight() const { return laidOut().textHeight(); }
int TextField::numLines() const { return static_cast<int>(laidOut().lines().size()); }

const text::LayoutLine& TextField::lineAt(int lineIndex) const {
  const auto& lines = laidOut().lines();
  if (lineIndex < 0 || lineIndex >= static_cast<int>(lines.size()))
    throw RangeError("Line index " + std::to_string(lineIndex) + " is outside the text");
  return lines[lineIndex];
}

TextLineMetrics TextField::getLineMetrics(int lineIndex) const {
  const text::LayoutLine& L = lineAt(lineIndex);
  TextLineMetrics m;
  m.x = L.x;
  m.width = L.width;
  m.ascent = L.ascent;
  m.descent = L.descent;
  m.leading = L.leading;
  m.height = L.ascent + L.descent + L.leading;
  return m;
}

int TextField::getLineIndexOfChar(int charIndex) const {
  if (charIndex < 0 || charIndex >= length()) return -1;
  return laidOut().unitLine(charIndex);
}

int TextField::getLineOffset(int lineIndex) const { return lineAt(lineIndex).begin; }

int TextField::getLineLength(int lineIndex) const {
  const text::LayoutLine& L = lineAt(lineIndex);
  return L.end - L.begin;
}

std::string TextField::getLineText(int lineIndex) const {
  const int offset = getLineOffset(lineIndex);
  // Reads text_ rather than shown_, so a password field answers with its real text, not the stars.
  return utf16::fromUtf16(std::u16string_view(text_).substr(offset, getLineLength(lineIndex)));
}

std::optional<Rectangle> TextField::getCharBoundaries(int charIndex) const {
  const text::TextLayout& lay = laidOut();
  if (charIndex < 0 || charIndex >= lay.unitCount()) return std::nullopt;
  const char16_t c = text_[charIndex];
  // Line breaks are units of the text but have no box.
  if (c == u'\n' || c == u'\r') return std::nullopt;
  const text::LayoutLine& L = lay.lines()[lay.unitLine(charIndex)];
  return Rectangle(lay.unitX(charIndex), L.y, lay.unitAdvance(charIndex), L.ascent + L.descent);
}

std::optional<Rectangle> TextField::getCaretBoundaries(int index) const {
  const text::TextLayout& lay = laidOut();
  const int count = lay.unitCount();
  if (index < 0 || index > count || lay.lines().empty()) return std::nullopt;
  const text::LayoutLine& L = lay.lines()[lay.lineOfUnit(index)];
  double x = L.x;
  if (index < count) {
    x = lay.unitX(index);
  } else if (count > 0 && text_[count - 1] != u'\n' && text_[count - 1] != u'\r') {
    // At the end of the text the caret stands behind the last unit. After a final line break, or
    // in an empty text, it keeps the line's own start.
    x = lay.unitX(count - 1) + lay.unitAdvance(count - 1);
  }
  return Rectangle(x, L.y, 0, L.ascent + L.descent);
}

double TextField::visibleTop() const {
  const auto& lines = laidOut().lines();
  const int first = std::clamp(scrollV_ - 1, 0, static_cast<int>(lines.size()) - 1);
  return lines.empty() ? kGutter : lines[first].y;
}

int TextField::getLineIndexAtPoint(double px, double py) const {
  const auto& lines = laidOut().lines();
  if (px < 0 || py < 0 || px > fieldWidth_ || py > fieldHeight_) return -1;
  // Turns the point into layout coordinates: py equal to kGutter meets the top of the first
  // visible line. A point in the gutter above it matches no line.
  const double y = py + visibleTop() - kGutter;
  for (int l = std::max(0, scrollV_ - 1); l < static_cast<int>(lines.size()); ++l) {
    const text::LayoutLine& L = lines[l];
    // The leading below a line counts as part of that line, so there is no gap between neighbours.
    if (y >= L.y && y < L.y + L.height() + L.leading) return l;
  }
  return -1;
}

int TextField::getCharIndexAtPoint(double px, double py) const {
  const int line = getLineIndexAtPoint(px, py);
  if (line < 0) return -1;
  // Read directly, since getLineIndexAtPoint has just brought the layout up to date.
  const text::TextLayout& lay = layout_;
  const text::LayoutLine& L = lay.lines()[line];
  const double x = px + scrollH_;
  for (int u = L.begin; u < L.textEnd; ++u)
    if (x >= lay.unitX(u) && x < lay.unitX(u) + lay.unitAdvance(u)) return u;
  return -1;
}

// ---------------------------------------------------------------- scrolling

int TextField::maxScrollH() const {
  const text::TextLayout& lay = laidOut();
  // Rounded up so the last fraction can be scrolled into view: content 250.3 wide in a field of
  // 200 gives 51.
  return std::max(0, static_cast<int>(std::ceil(lay.contentWidth() - fieldWidth_)));
}

int TextField::scrollH() const {
  ensureLayout();
  return scrollH_;
}

void TextField::setScrollH(int v) {
  ensureLayout();
  update(scrollH_, std::clamp(v, 0, maxScrollH()), false);
}

int TextField::maxScrollV() const {
  const auto& lines = laidOut().lines();
  const double room = fieldHeight_ - 2 * kGutter;
  const int count = static_cast<int>(lines.size());
  if (count == 0) return 1;
  // The first line from which every remaining line fits.
  const double bottom = lines.back().y + lines.back().height();
  int first = count - 1;
  while (first > 0 && bottom - lines[first - 1].y <= room + 1e-9) --first;
  return first + 1;
}

int TextField::scrollV() const {
  ensureLayout();
  return scrollV_;
}

void TextField::setScrollV(int v) {
  ensureLayout();
  update(scrollV_, std::clamp(v, 1, maxScrollV()), false);
}

int TextField::bottomScrollV() const {
  const auto& lines = laidOut().lines();
  const double limit = visibleTop() + fieldHeight_ - 2 * kGutter;
  // The first visible line counts even if it does not fit whole. The 1e-9 below lets a line that
  // ends exactly on the limit pass despite rounding.
  int last = std::max(0, scrollV_ - 1);
  while (last + 1 < static_cast<int>(lines.size()) &&
         lines[last + 1].y + lines[last + 1].height() <= limit + 1e-9)
    ++last;
  return last + 1;
}

// ---------------------------------------------------------------- selection

void TextField::setSelection(int beginIndex, int endIndex) {
  const int len = length();
  selBegin_ = std::clamp(std::min(beginIndex, endIndex), 0, len);
  selEnd_ = std::clamp(std::max(beginIndex, endIndex), 0, len);
  // The caret goes to endIndex as given, not to the larger index: (8, 3) selects 3..8 with the
  // caret at 3.
  caret_ = std::clamp(endIndex, 0, len);
}

// ---------------------------------------------------------------- drawing

Rectangle TextField::contentBounds() const {
  ensureLayout();
  return Rectangle(0, 0, fieldWidth_, fieldHeight_);
}

void TextField::renderTo(BitmapData& target, const Matrix& matrix, const Rectangle* clip) const {
  ensureLayout();
  if (matrix.a != 1 || matrix.b != 0 || matrix.c != 0 || matrix.d != 1) {
    // Static, so the notice appears once in the whole program, not once for each field or frame.
    static bool reported = false;
    if (!reported) BT_TRACE("TextField: only translation is applied when drawing into a bitmap");
    reported = true;
  }
  text::TextRaster raster(target, matrix.tx, matrix.ty, fieldWidth_, fieldHeight_, clip);
  // Painting order matters: the text goes over the background, and the border over both.
  if (background_) raster.fill(backgroundColor_);
  const text::TextLayout& lay = layout_;
  const double top = visibleTop() - kGutter;
  raster.drawText(lay, scrollH_, top, std::max(0, scrollV_ - 1));
  if (border_) raster.frame(borderColor_);
  raster.finish();
}

void TextField::renderContent(RenderSession& session, const RenderState& state) {
  ensureLayout();
  // Measured after ensureLayout, which may have changed the size of an auto-sized field.
  const int w = static_cast<int>(std::ceil(fieldWidth_));
  const int h = static_cast<int>(std::ceil(fieldHeight_));
  if (w <= 0 || h <= 0 || !BitmapData::sizeAllowed(w, h)) return;
  // The picture is kept in a bitmap at least the field's size: a text that
  // changes to one of the same or a smaller box is drawn again into the same
  // pixels (and the same texture), and only its own box of them is shown.
  // One far smaller than the bitmap (under a quarter of its area) gets one
  // of its own size, so a field that shrank keeps no big bitmap.
  const bool fits = cache_ && !cache_->disposed() && cache_->width() >= w && cache_->height() >= h &&
                    double(w) * h * 4 >= double(cache_->width()) * cache_->height();
  // With a cache of 200 by 100, a field of 100 by 50 is exactly a quarter and reuses it; one of 90
  // by 50 gets a new bitmap.
  if (!fits) {
    cache_ = make<BitmapData>(w, h, true, 0);
    // It changes with the text: its pixels stay in main memory beside the
    // texture, so a change never reads them back.
    cache_->setKeepsPixels(true);
    cacheVersion_ = 0;
  }
  if (cacheVersion_ != version_) {
    // Cleared to transparent first, because renderTo fills no background when the field has none
    // and the old letters would show through the new.
    cache_->fillRect(cache_->rect(), 0);
    renderTo(*cache_);
    cacheVersion_ = version_;
  }
  if (cache_->width() == w && cache_->height() == h)
    session.drawBitmap(*cache_, state, true);
  else
    session.drawBitmapRect(*cache_, Rectangle(0, 0, w, h), state, true);
}

}  // namespace platform
