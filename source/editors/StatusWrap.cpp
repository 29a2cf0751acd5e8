#include "source/editors/StatusWrap.h"

#include <algorithm>
#include <vector>

#include "engine/text/FlxText.h"
#include "platform/TextField.h"

namespace editor_status {
namespace {

// Most of a message that is broken into rows: the rest could never be shown.
constexpr size_t kMaxMessageBytes = 8 * 1024;
// The text field keeps this much of its width free on each side.
constexpr double kSideGutter = 2;

size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

bool isSeparator(char c) {
  return c == '/' || c == '\\' || c == '-' || c == '_' || c == '.' || c == ',' || c == ':';
}

// Cuts `text` to whole characters of at most `bytes` bytes.
std::string cutAtCharacter(const std::string& text, size_t bytes) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t next = end + sequenceLength(static_cast<unsigned char>(text[end]));
    if (next > bytes) break;
    end = next;
  }
  return text.substr(0, end);
}

class Rows {
 public:
  Rows(const FlxText& like, size_t maxRows) : maxRows_(std::max<size_t>(maxRows, 1)) {
    measure_ = make<FlxText>(0, 0, 0, std::string(), like.get_size());
    measure_->set_font(like.get_font());
    width_ = like.get_fieldWidth() - 2 * kSideGutter;
  }

  // Breaks one paragraph into rows; false when the rows ran out before its
  // end.
  bool paragraph(const std::string& text) {
    std::string row;
    for (size_t at = 0; at < text.size() && !full();) {
      // The spaces before the word stay within a row and go at a break.
      const size_t begin = std::min(text.find_first_not_of(' ', at), text.size());
      const std::string gap = text.substr(at, begin - at);
      const size_t end = std::min(text.find(' ', begin), text.size());
      std::string word = text.substr(begin, end - begin);
      at = end;
      if (word.empty()) continue;
      const std::string joined = row.empty() ? word : row + gap + word;
      if (fits(joined)) {
        row = joined;
        continue;
      }
      if (!row.empty()) push(row);
      row.clear();
      // A word wider than a row breaks after its last separator that fits,
      // else after the last character that fits.
      while (!full() && !fits(word)) {
        size_t lastFit = 0, lastSeparator = 0;
        for (size_t i = 0; i < word.size();) {
          const size_t next = std::min(i + sequenceLength(static_cast<unsigned char>(word[i])), word.size());
          if (!fits(word.substr(0, next))) break;
          lastFit = next;
          if (isSeparator(word[i])) lastSeparator = next;
          i = next;
        }
        size_t cut = lastSeparator > 0 ? lastSeparator : lastFit;
        if (cut == 0) cut = std::min(sequenceLength(static_cast<unsigned char>(word[0])), word.size());
        push(word.substr(0, cut));
        word.erase(0, cut);
      }
      row = word;
    }
    if (full()) return false;
    push(row);
    return true;
  }

  std::string text() const {
    std::string out;
    for (size_t i = 0; i < rows_.size(); ++i) out += (i ? "\n" : "") + rows_[i];
    return out;
  }
  bool full() const { return rows_.size() >= maxRows_; }
  // Marks the last row as followed by rows left out.
  void markCut() {
    if (rows_.empty()) return;
    std::string& last = rows_.back();
    while (!last.empty() && !fits(last + "...")) last = cutAtCharacter(last, last.size() - 1);
    last += "...";
  }

 private:
  bool fits(const std::string& piece) {
    measure_->set_text(piece);
    return !(width_ > 0) || measure_->textField->textWidth() <= width_;
  }
  void push(const std::string& row) { rows_.push_back(row); }

  Ref<FlxText> measure_;
  double width_ = 0;
  size_t maxRows_;
  std::vector<std::string> rows_;
};

}  // namespace

std::string wrapAtWords(const std::string& text, const FlxText& like, size_t maxRows) {
  bool leftOut = text.size() > kMaxMessageBytes;
  const std::string message = leftOut ? cutAtCharacter(text, kMaxMessageBytes) : text;
  Rows rows(like, maxRows);
  for (size_t at = 0; at <= message.size();) {
    const size_t end = std::min(message.find('\n', at), message.size());
    if (rows.full() || !rows.paragraph(message.substr(at, end - at))) {
      leftOut = true;
      break;
    }
    at = end + 1;
  }
  if (leftOut) rows.markCut();
  return rows.text();
}

}  // namespace editor_status
