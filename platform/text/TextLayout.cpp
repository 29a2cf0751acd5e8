/*
 * Lays text out in a fixed order: format runs become styles, shaping fills per-unit advances and
 * glyphs for the whole text, line breaking walks those advances paragraph by paragraph, and
 * placement turns line-relative positions into field coordinates. The steps share arrays indexed
 * by code unit, and each step reads what the one before it left there. Glyphs store only a unit
 * and an offset from it, so breaking and aligning lines move units and leave the glyph list alone.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/text/FaceLibrary.h"

namespace platform::text {

namespace {

constexpr double kFit = 1e-6;  // tolerance when a word just fits

bool isSpace(char16_t c) { return c == u' ' || c == u'\t'; }
bool isBreak(char16_t c) { return c == u'\n' || c == u'\r'; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

float sanitizeSize(const std::optional<double>& size) {
  const double s = size.value_or(12);
  if (!(s > 0)) return 0;  // NaN, 0 and negative sizes draw nothing
  return static_cast<float>(std::min(s, 2048.0));
}

// An infinite or NaN margin, indent or spacing counts as the fallback, since one such value would
// spread through x into the positions after it.
double finiteOr(const std::optional<double>& v, double fallback = 0) {
  const double d = v.value_or(fallback);
  return std::isfinite(d) ? d : fallback;
}

}  // namespace

void TextLayout::resolveRuns(const std::vector<FormatRun>& runs) {
  styles_.clear();
  for (const FormatRun& r : runs) {
    RunStyle s;
    s.begin = r.begin;
    s.end = r.end;
    const std::string_view font = r.props.font ? std::string_view(*r.props.font) : std::string_view("_sans");
    const ResolvedFace face = resolveFace(font, r.props.bold.value_or(false), r.props.italic.value_or(false));
    s.face = face.face;
    s.embolden = face.emboldenFlag;
    s.slant = face.slant;
    s.size = sanitizeSize(r.props.size);
    s.color = r.props.color.value_or(0) & 0xFFFFFF;
    s.kerning = r.props.kerning.value_or(true);
    s.underline = r.props.underline.value_or(false);
    s.letterSpacing = static_cast<float>(finiteOr(r.props.letterSpacing));
    styles_.push_back(s);
  }
}

// Finds the last style that begins at or before the unit: with begins 0, 5 and 9, unit 7 stops the
// search at 9 and yields the style at 5. Styles must be in ascending order and not empty; layout()
// ensures the latter with a default run.
const TextLayout::RunStyle& TextLayout::styleAt(int unit) const {
  auto it = std::upper_bound(styles_.begin(), styles_.end(), unit,
                             [](int u, const RunStyle& s) { return u < s.begin; });
  if (it == styles_.begin()) return styles_.front();
  return *(it - 1);
}

void TextLayout::shapeRange(std::u16string_view text, int begin, int end) {
  int k = begin;
  while (k < end) {
    const RunStyle& st = styleAt(k);
    // k + 1 keeps the loop moving when the style found ends at or before k, as in a gap between
    // runs.
    const int segEnd = std::min(end, std::max(st.end, k + 1));
    while (k < segEnd) {
      const char16_t c = text[k];
      // A tab's width depends on where its line puts it, so it stays 0 here and is set during line
      // breaking.
      if (isBreak(c) || c == u'\t') {
        unitAdv_[k] = 0;
        ++k;
        continue;
      }
      int j = k + 1;
      if (c != u' ')
        while (j < segEnd && !isSpace(text[j]) && !isBreak(text[j])) ++j;
      if (!st.face) {
        for (int u = k; u < j; ++u) unitAdv_[u] = 0;
        k = j;
        continue;
      }
      ++tokens_;
      // shape() may answer with a token other than the spare. A spare counts as used only when the
      // result is that very object, so an unused one is offered again to the next word.
      ShapedToken* spare = sparesUsed_ < spares_.size() ? &spares_[sparesUsed_] : nullptr;
      const ShapedToken& tok = st.face->shape(text.substr(k, j - k), st.size, st.kerning, spare);
      if (&tok == spare) ++sparesUsed_;
      const float bold = st.embolden ? static_cast<float>(FontFace::emboldenAdvance(st.size)) : 0.0f;
      // Start flags are cleared for the token and set again only where a glyph's cluster begins.
      // In a ligature over two units the second stays 0, which later forbids a line break inside
      // it.
      for (int u = k; u < j; ++u) {
        unitAdv_[u] = tok.unitAdvance[u - k];
        unitStart_[u] = 0;
      }
      uint32_t prevCluster = UINT32_MAX;
      float acc = 0;
      for (const ShapedGlyph& g : tok.glyphs) {
        const int unit = k + static_cast<int>(g.cluster);
        // Glyphs of one cluster hang on the same unit, with acc as the pen inside it: for advances
        // 6 and 2 and a bold widening of 1, the second glyph gets dx 7 before its own offset.
        if (g.cluster != prevCluster) {
          acc = 0;
          prevCluster = g.cluster;
          if (!unitStart_[unit]) {
            unitStart_[unit] = 1;
            unitAdv_[unit] += st.letterSpacing;
          }
        }
        unitAdv_[unit] += bold;
        if (c != u' ') {
          LayoutGlyph lg;
          lg.face = st.face;
          lg.glyph = g.glyph;
          lg.unit = unit;
          lg.dx = acc + g.xOffset;
          lg.dy = g.yOffset;
          lg.size = st.size;
          lg.color = st.color;
          lg.embolden = st.embolden;
          lg.slant = st.slant;
          lg.underline = st.underline;
          glyphs_.push_back(lg);
        }
        acc += g.advance + bold;
      }
      k = j;
    }
  }
}

// Stops lie every four space widths from the line's start. With spaces 3 wide, x = 14 goes to 24
// and returns 10; x = 12 is already on a stop and also goes to 24. kFit lets an x a hair short of
// a stop count as on it, which avoids a tab of almost no width.
double TextLayout::tabAdvance(int unit, double x) const {
  const RunStyle& st = styleAt(unit);
  if (!st.face || st.size <= 0) return 0;
  const double interval = 4.0 * st.face->shape(u" ", st.size, st.kerning).width;
  if (!(interval > 0)) return 0;
  const double next = (std::floor(x / interval + kFit) + 1) * interval;
  return next - x;
}

int TextLayout::lineOfUnit(int i) const {
  if (lines_.empty()) return 0;
  if (i >= 0 && i < static_cast<int>(unitLine_.size())) return unitLine_[i];
  return static_cast<int>(lines_.size()) - 1;
}

void TextLayout::layout(std::u16string_view text, const std::vector<FormatRun>& runs, double fieldWidth,
                        bool wordWrap, bool autoWidth) {
  text_ = text;
  autoWidthRequested_ = autoWidth;
  requestedWidth_ = fieldWidth;
  lines_.clear();
  glyphs_.clear();
  lineParagraphRun_.clear();
  lineFirst_.clear();
  lineWrapped_.clear();
  const int n = static_cast<int>(text.size());
  unitX_.assign(n, 0.0f);
  unitAdv_.assign(n, 0.0f);
  unitLine_.assign(n, 0);
  unitStart_.assign(n, 1);
  resolveRuns(runs);
  if (styles_.empty()) {
    FormatRun d;
    d.end = n;
    d.props = TextFormatProps::platformDefault();
    resolveRuns({d});
  }
  tokens_ = 0;
  sparesUsed_ = 0;
  shapeRange(text, 0, n);
  // A text laid out again is one that changes: it gets room to shape its new
  // words in, up to one per word it has (and a bound), for the next time.
  if (laidOut_ && spares_.size() < std::min(tokens_, kMaxSpareTokens))
    spares_.resize(std::min(tokens_, kMaxSpareTokens));
  laidOut_ = true;

  // Which of `runs` formats the paragraph that starts at `unit`.
  auto paragraphRun = [&](int unit) -> int {
    if (runs.empty()) return -1;
    // The last run also takes units at or past its end, such as the empty paragraph after a final
    // line break.
    for (int r = 0; r < static_cast<int>(runs.size()); ++r)
      if (unit < runs[r].end || r + 1 == static_cast<int>(runs.size())) return r;
    return static_cast<int>(runs.size()) - 1;
  };
  const TextFormatProps fallbackProps = TextFormatProps::platformDefault();

  const double inner = fieldWidth - 2 * kGutter;
  int p = 0;
  bool more = true;
  // Runs at least once, so empty text still gives one line, and a break at the end of the text
  // gives an empty line after it: one letter and a newline make [0, 2) and [2, 2).
  while (more) {
    int pe = p;
    while (pe < n && !isBreak(text[pe])) ++pe;
    int brk = pe;
    if (pe < n) brk = (text[pe] == u'\r' && pe + 1 < n && text[pe + 1] == u'\n') ? pe + 2 : pe + 1;
    const int pr = paragraphRun(p);
    const TextFormatProps& para = pr >= 0 ? runs[pr].props : fallbackProps;
    const double marginsRest = finiteOr(para.leftMargin) + finiteOr(para.rightMargin) + finiteOr(para.blockIndent);
    const double availRest = inner - marginsRest;
    double avail = availRest - finiteOr(para.indent);
    bool first = true;

    auto endLine = [&](int begin, int textEnd, int end, double width, bool wrapped) {
      LayoutLine L;
      L.begin = begin;
      L.textEnd = textEnd;
      L.end = end;
      L.width = width;
      L.indentLeft = finiteOr(para.leftMargin) + finiteOr(para.blockIndent) + (first ? finiteOr(para.indent) : 0);
      L.leading = finiteOr(para.leading);
      bool any = false;
      for (const RunStyle& s : styles_) {
        if (s.begin >= textEnd || s.end <= begin || !s.face) continue;
        L.ascent = std::max(L.ascent, s.face->ascent(s.size));
        L.descent = std::max(L.descent, s.face->descent(s.size));
        any = true;
      }
      if (!any) {
        // An empty last line begins at n, where there is no unit, so it borrows the metrics of the
        // unit before it.
        const RunStyle& s = styleAt(std::min(begin, std::max(0, n - 1)));
        if (s.face) {
          L.ascent = s.face->ascent(s.size);
          L.descent = s.face->descent(s.size);
        }
      }
      const int index = static_cast<int>(lines_.size());
      for (int u = begin; u < end; ++u) unitLine_[u] = index;
      lines_.push_back(L);
      lineParagraphRun_.push_back(pr);
      lineFirst_.push_back(first ? 1 : 0);
      lineWrapped_.push_back(wrapped ? 1 : 0);
      first = false;
      avail = availRest;
    };

    int lineStart = p;
    double x = 0, trailing = 0;
    bool hasContent = false;
    int i = p;
    while (i < pe) {
      const char16_t c = text[i];
      if (isSpace(c)) {
        const double adv = c == u'\t' ? tabAdvance(i, x) : unitAdv_[i];
        unitAdv_[i] = static_cast<float>(adv);
        unitX_[i] = static_cast<float>(x);
        x += adv;
        trailing += adv;
        hasContent = true;
        ++i;
        continue;
      }
      int j = i;
      double w = 0;
      while (j < pe && !isSpace(text[j])) w += unitAdv_[j++];
      // With avail 100, x 70 (5 of it trailing space) and a word of 40, the line closes at width
      // 65 and the word starts the next one at 0. The spaces stay in the closed line's unit range.
      if (wordWrap && hasContent && x + w > avail + kFit) {
        endLine(lineStart, i, i, x - trailing, true);
        lineStart = i;
        x = 0;
      }
      // Measured anew, as a wrap has just reset x and may have changed avail by dropping the
      // first-line indent.
      const bool splitWord = wordWrap && x + w > avail + kFit;
      for (int k = i; k < j; ++k) {
        const double adv = unitAdv_[k];
        // k > lineStart leaves at least one unit on a line, so a field narrower than a character
        // still advances. With units 10 wide and avail 25, a word of six gives three lines of two.
        if (splitWord && k > lineStart && x + adv > avail + kFit && unitStart_[k] && !isLowSurrogate(text[k])) {
          endLine(lineStart, k, k, x, true);
          lineStart = k;
          x = 0;
        }
        unitX_[k] = static_cast<float>(x);
        x += adv;
      }
      trailing = 0;
      hasContent = true;
      i = j;
    }
    for (int k = pe; k < brk; ++k) unitX_[k] = static_cast<float>(x);
    endLine(lineStart, pe, brk, x, false);
    more = pe < n;
    p = brk;
  }
  place(runs);
}

// Measures all lines before placing any, since an automatic field width comes from the widest one
// and alignment needs it. It adds offsets to unitX_ in place, so it must run once per line
// breaking; a second run would shift the units twice.
void TextLayout::place(const std::vector<FormatRun>& runs) {
  const TextFormatProps fallbackProps = TextFormatProps::platformDefault();
  auto paraOf = [&](size_t line) -> const TextFormatProps& {
    const int r = lineParagraphRun_[line];
    return r >= 0 ? runs[r].props : fallbackProps;
  };
  textWidth_ = 0;
  contentWidth_ = 0;
  for (size_t l = 0; l < lines_.size(); ++l) {
    const LayoutLine& L = lines_[l];
    textWidth_ = std::max(textWidth_, L.width);
    contentWidth_ = std::max(contentWidth_, L.indentLeft + L.width + finiteOr(paraOf(l).rightMargin));
  }
  contentWidth_ += 2 * kGutter;
  fieldWidth_ = autoWidthRequested_ ? contentWidth_ : requestedWidth_;

  double y = kGutter;
  textHeight_ = 0;
  for (size_t l = 0; l < lines_.size(); ++l) {
    LayoutLine& L = lines_[l];
    const TextFormatProps& para = paraOf(l);
    L.y = y;
    y += L.height() + L.leading;
    textHeight_ += L.height() + (l + 1 < lines_.size() ? L.leading : 0);

    const double avail = fieldWidth_ - 2 * kGutter - L.indentLeft - finiteOr(para.rightMargin);
    const double extra = avail - L.width;
    double offset = 0;
    double perSpace = 0;
    switch (para.align.value_or(TextFormatAlign::LEFT)) {
      case TextFormatAlign::CENTER: offset = std::max(0.0, extra / 2); break;
      case TextFormatAlign::RIGHT:
      case TextFormatAlign::END: offset = std::max(0.0, extra); break;
      case TextFormatAlign::JUSTIFY:
        if (lineWrapped_[l] && extra > 0) {
          // Trailing spaces are not counted: 12 pixels left over with three inner spaces gives 4
          // each, and the unit after the second space moves by 8.
          int spaces = 0, lastText = L.textEnd;
          while (lastText > L.begin && isSpace(text_[lastText - 1])) --lastText;
          for (int u = L.begin; u < lastText; ++u) spaces += text_[u] == u' ';
          if (spaces > 0) perSpace = extra / spaces;
        }
        break;
      default: break;
    }
    L.x = kGutter + L.indentLeft + offset;
    double shift = 0;
    for (int u = L.begin; u < L.end; ++u) {
      unitX_[u] = static_cast<float>(unitX_[u] + L.x + shift);
      if (perSpace > 0 && text_[u] == u' ' && u < L.textEnd) {
        shift += perSpace;
        unitAdv_[u] = static_cast<float>(unitAdv_[u] + perSpace);
      }
    }
    if (perSpace > 0) L.width = std::max(L.width, avail);
  }
  if (text_.empty()) textHeight_ = 0;
}

}  // namespace platform::text
