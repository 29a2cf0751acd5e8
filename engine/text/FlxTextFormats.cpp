// The format ranges of a text sprite: adding and removing them, producing
// them from markup, and pushing the default format and the ranges into the
// text field before a rendering pass.
//
// Ranges count characters (code points). The text field counts 16-bit
// units, so bounds are mapped to units where they reach it; for text
// within the 16-bit plane the two agree.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/FlxText.h"
#include "platform/TextField.h"
#include "runtime/Trace.h"
#include "runtime/Utf16.h"

namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Character positions of a text mapped to its 16-bit units.
class CharUnits {
 public:
  explicit CharUnits(const std::u16string& units) : units_(units) {
    for (size_t i = 0; i < units.size(); ++i)
      if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) ++pairs_;
  }
  int32_t length() const { return static_cast<int32_t>(units_.size()) - pairs_; }
  // The unit where character `index` begins (the unit length at the end);
  // negative indexes stay as they are, for the field to judge.
  int32_t unitOf(int32_t index) const {
    if (pairs_ == 0 || index <= 0) return index;
    int32_t unit = 0;
    const auto n = static_cast<int32_t>(units_.size());
    for (int32_t c = 0; c < index && unit < n; ++c) {
      const bool pair = isHighSurrogate(units_[unit]) && unit + 1 < n && isLowSurrogate(units_[unit + 1]);
      unit += pair ? 2 : 1;
    }
    return unit;
  }

 private:
  const std::u16string& units_;
  int32_t pairs_ = 0;
};

std::u32string toCodePoints(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out.push_back(utf16::decode(s, i));
  return out;
}

std::string fromCodePoints(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) utf16::appendCodePoint(out, c);
  return out;
}

void removeAll(std::u32string& s, const std::u32string& marker) {
  if (marker.empty()) return;
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, marker.size(), marker) == 0) {
      i += marker.size();
    } else {
      out.push_back(s[i++]);
    }
  }
  s = std::move(out);
}

}  // namespace

FlxText* FlxText::addFormat(const Ref<FlxTextFormat>& format, int32_t start, int32_t end) {
  _formatRanges.push_back(make<FlxTextFormatRange>(format, start, end));
  // Ranges of equal start keep the order in which they were added.
  std::stable_sort(_formatRanges.begin(), _formatRanges.end(),
                   [](const Ref<FlxTextFormatRange>& a, const Ref<FlxTextFormatRange>& b) {
                     return a->range->get_start() < b->range->get_start();
                   });
  _regen = true;
  return this;
}

FlxText* FlxText::removeFormat(const Ref<FlxTextFormat>& format, std::optional<int32_t> start,
                               std::optional<int32_t> end) {
  // Backward, re-reading the list at every step: a range split in two adds
  // its second part after the one being examined.
  for (size_t i = _formatRanges.size(); i-- > 0;) {
    if (i >= _formatRanges.size()) continue;
    Ref<FlxTextFormatRange> r = _formatRanges[i];
    if (r->format != format) continue;
    auto drop = [&] {
      auto it = std::find(_formatRanges.begin(), _formatRanges.end(), r);
      if (it != _formatRanges.end()) _formatRanges.erase(it);
    };
    if (!start || !end) {
      drop();
      continue;
    }
    const int32_t s = r->range->get_start(), e = r->range->get_end();
    if (*start >= e || *end <= s) continue;
    if (s < *start && *end < e) {
      // The span [start, end) goes; the part after it begins at end.
      addFormat(format, *end, e);
      r->range->set_end(*start);
    } else if (*start <= s && *end < e) {
      r->range->set_start(*end);
    } else if (s < *start && e <= *end) {
      r->range->set_end(*start);
    } else {
      drop();
    }
  }
  _regen = true;
  return this;
}

FlxText* FlxText::clearFormats() {
  _formatRanges.clear();
  if (textField && _defaultFormat) {
    textField->setDefaultTextFormat(*_defaultFormat);
    textField->setTextFormat(*_defaultFormat);
  }
  _regen = true;
  return this;
}

void FlxText::applyFormats(platform::TextFormat& formatAdjusted, bool useBorderColor) {
  if (!textField || !_defaultFormat) return;
  copyTextFormat(*_defaultFormat, formatAdjusted, false);
  formatAdjusted.color = useBorderColor ? std::optional<uint32_t>(borderColor_ & 0xFFFFFFu) : _defaultFormat->color;
  textField->setTextFormat(formatAdjusted);

  const CharUnits chars(textField->text16());
  const int32_t length = chars.length();
  for (const Ref<FlxTextFormatRange>& r : _formatRanges) {
    const int32_t start = r->range->get_start();
    if (start > length - 1) break;
    const Ref<FlxTextFormat>& f = r->format;
    if (!f || !f->format) continue;
    copyTextFormat(*f->format, formatAdjusted, false);
    formatAdjusted.color =
        useBorderColor ? std::optional<uint32_t>(f->borderColor & 0xFFFFFFu) : f->format->color;
    const int32_t end = std::min(r->range->get_end(), length);
    // End −1 formats one character: one unit, or a surrogate pair.
    const int32_t beginUnit = chars.unitOf(start);
    const int32_t endUnit = end == -1 ? (start >= 0 ? chars.unitOf(start + 1) : -1) : chars.unitOf(end);
    try {
      textField->setTextFormat(formatAdjusted, beginUnit, endUnit);
    } catch (const platform::RangeError& error) {
      // Bounds the field refuses (unbalanced markup, a range given backward):
      // the range is left out and the rest of the text is drawn. Told once
      // per rebuild, which only a change brings.
      BT_TRACE(std::string("FlxText: a format range outside the text is skipped: ") + error.what());
    }
  }
}

FlxText* FlxText::applyMarkup(const std::string& input, const std::vector<Ref<FlxTextFormatMarkerPair>>& rules) {
  if (rules.empty()) return this;
  clearFormats();

  std::u32string chars = toCodePoints(input);
  std::vector<int32_t> starts, ends;
  std::vector<const FlxTextFormatMarkerPair*> applied;  // the rule of each start
  std::vector<int32_t> markerLengths;                    // its marker's length
  std::vector<std::u32string> markers(rules.size());
  for (size_t k = 0; k < rules.size(); ++k) {
    const FlxTextFormatMarkerPair* rule = rules[k].get();
    if (!rule || !rule->marker) continue;
    markers[k] = toCodePoints(*rule->marker);
    // An empty marker would match between every two characters: it marks
    // nothing.
    const std::u32string& marker = markers[k];
    // A rule without a format marks nothing, but its markers are found like
    // the others so that the positions follow their removal.
    if (marker.empty() || chars.find(marker) == std::u32string::npos) continue;
    bool inside = false;
    for (size_t i = 0; i + marker.size() <= chars.size(); ++i) {
      if (chars.compare(i, marker.size(), marker) != 0) continue;
      if (inside) {
        ends.push_back(static_cast<int32_t>(i));
      } else {
        starts.push_back(static_cast<int32_t>(i));
        applied.push_back(rule);
        markerLengths.push_back(static_cast<int32_t>(marker.size()));
      }
      inside = !inside;
    }
    if (inside) ends.push_back(-1);
  }

  // Every rule's markers go, also those of rules without a format.
  for (const std::u32string& marker : markers) removeAll(chars, marker);

  // Positions found before any marker went, mapped into the stripped text.
  auto shiftAfter = [&](int32_t d, int32_t m) {
    for (int32_t& p : starts)
      if (p > d) p -= m;
    for (int32_t& p : ends)
      if (p > d) p -= m;
  };
  for (size_t i = 0; i < starts.size(); ++i) {
    shiftAfter(starts[i], markerLengths[i]);
    shiftAfter(ends[i], markerLengths[i]);
  }

  set_text(fromCodePoints(chars));
  for (size_t i = 0; i < starts.size(); ++i)
    if (applied[i]->format) addFormat(applied[i]->format, starts[i], ends[i]);
  return this;
}
