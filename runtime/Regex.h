#pragma once
// Perl-compatible regular expressions over UTF-8 text.
//
//   Regex r("^(0x|#)(([A-F0-9]{2}){3,4})$", "i");
//   if (r.match(text)) hex = r.matched(2);
//   Regex("[^a-z0-9]+", "g").replace(text, "_");
//
// Options: "i" case-insensitive, "g" global (replace and split act on every
// match, otherwise on the first), "m" multi-line anchors, "s" dot matches new
// lines. `\w`, `\d` and `\s` are ASCII-only. Positions are byte offsets into
// the UTF-8 text.
//
// Patterns may come from scripts and mods, so matching is bounded: a match
// that exceeds the step or depth limit counts as no match and is reported
// with a diagnostic instead of hanging the game. An invalid pattern raises an
// `Error` naming the pattern and the position of the fault.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Regex {
 public:
  Regex(std::string_view pattern, std::string_view options = "");
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // Finds the first match in `text`; the last match is kept for `matched`.
  bool match(std::string_view text);
  // Finds the first match at or after byte `pos`; with `len` >= 0 only the
  // bytes [pos, pos + len) are searched.
  bool matchSub(std::string_view text, size_t pos, ptrdiff_t len = -1);

  // Group `n` of the last match (0 is the whole match); empty when the group
  // did not take part. Raises `Error` for a group number that does not exist.
  std::string matched(int n) const;
  bool groupMatched(int n) const;
  // The text before and after the last match.
  std::string matchedLeft() const;
  std::string matchedRight() const;
  // Byte offset and length of the last whole match.
  size_t matchedPos() const { return pos_; }
  size_t matchedLen() const { return len_; }
  // Number of capture groups in the pattern (without group 0).
  int groupCount() const;

  // Replaces the first match, or every match with "g", by `by`, in which
  // "$n" and "${n}" stand for group n and "$$" for a dollar sign. Empty
  // matches are stepped over, so a global replace always ends.
  std::string replace(std::string_view text, std::string_view by) const;
  // Splits at the first match, or every match with "g".
  std::vector<std::string> split(std::string_view text) const;
  // True when the first match starts at 0 and spans the whole text.
  bool matchesWhole(std::string_view text);

  bool global() const { return global_; }
  const std::string& pattern() const { return pattern_; }

  // Limits applied to every match (steps of the matcher, backtracking depth).
  static constexpr unsigned kMatchLimit = 10'000'000;
  static constexpr unsigned kDepthLimit = 100'000;

 private:
  struct Impl;
  bool run(std::string_view text, size_t start, size_t end);

  std::unique_ptr<Impl> impl_;
  std::string pattern_;
  bool global_ = false;
  std::string subject_;  // text of the last match
  std::vector<ptrdiff_t> groups_;  // start,end pairs of the last match; -1 when unset
  size_t pos_ = 0, len_ = 0;
  bool matchedOk_ = false;
};
