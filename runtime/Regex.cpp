/*
 * Wraps PCRE2 as a regular expression object that compiles once and then searches, replaces or
 * splits UTF-8 text; positions and lengths are counted in bytes. Single searches go through `run`,
 * which keeps a copy of the text and the group offsets for the `matched` accessors to read
 * afterwards. `replace` and `split` walk the text with `eachMatch` instead and leave that saved
 * result alone. Both routes end in `matchOnce` and write to the same match block, so even the
 * const methods must not run concurrently on one object.
 */
#include "runtime/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "runtime/Error.h"
#include "runtime/Trace.h"

struct Regex::Impl {
  pcre2_code* code = nullptr;
  pcre2_match_data* data = nullptr;
  pcre2_match_context* context = nullptr;
  // The null checks matter when the constructor throws on a bad pattern: `code`, `data` and
  // `context` are all still null then.
  ~Impl() {
    if (data) pcre2_match_data_free(data);
    if (context) pcre2_match_context_free(context);
    if (code) pcre2_code_free(code);
  }
};

namespace {
std::string pcreMessage(int code) {
  PCRE2_UCHAR buf[256];
  int n = pcre2_get_error_message(code, buf, sizeof buf);
  return n < 0 ? "unknown error " + std::to_string(code) : std::string(reinterpret_cast<char*>(buf), n);
}

// Length in bytes of the UTF-8 sequence that starts with `c` (1 for stray bytes).
size_t utf8Step(unsigned char c) {
  // 0xE2 gives 3. Continuation bytes (0x80 to 0xBF) and 0xF8 upwards give 1, so a walk over
  // malformed text still advances.
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}
}  // namespace

Regex::Regex(std::string_view pattern, std::string_view options) : impl_(std::make_unique<Impl>()), pattern_(pattern) {
  // With the invalid-UTF flag, malformed bytes in the searched text simply fail to match instead
  // of making the whole call return an error.
  uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  for (char o : options) {
    switch (o) {
      case 'i': flags |= PCRE2_CASELESS; break;
      case 'g': global_ = true; break;
      case 'm': flags |= PCRE2_MULTILINE; break;
      case 's': flags |= PCRE2_DOTALL; break;
      case 'u': break;  // text is always UTF-8
      default: throw Error("Invalid regular expression option '" + std::string(1, o) + "'");
    }
  }
  int err = 0;
  PCRE2_SIZE errOffset = 0;
  impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &err, &errOffset,
                              nullptr);
  if (!impl_->code) {
    throw Error("Invalid regular expression \"" + pattern_ + "\" at " + std::to_string(errOffset) + ": " +
                pcreMessage(err));
  }
  pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter when unavailable
  impl_->data = pcre2_match_data_create_from_pattern(impl_->code, nullptr);
  impl_->context = pcre2_match_context_create(nullptr);
  // These limits bound one attempt. Exceeding them yields a negative code, which `matchOnce`
  // traces and turns into "no match".
  pcre2_set_match_limit(impl_->context, kMatchLimit);
  pcre2_set_depth_limit(impl_->context, kDepthLimit);
}

// Defaulted here rather than inline because destroying `impl_` needs the complete `Impl`. A
// moved-from object holds no `Impl`, so it may only be destroyed or assigned to.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

int Regex::groupCount() const {
  uint32_t n = 0;
  pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &n);
  return static_cast<int>(n);
}

namespace {
// One bounded match attempt. Returns the number of pairs set (> 0), 0 for no
// match; limit overruns are reported and count as no match.
int matchOnce(pcre2_code* code, pcre2_match_data* data, pcre2_match_context* ctx, std::string_view text, size_t end,
              size_t start, uint32_t opts, const std::string& pattern) {
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), end, start, opts, data, ctx);
  if (rc >= 0) return rc == 0 ? 1 : rc;
  if (rc == PCRE2_ERROR_NOMATCH || rc == PCRE2_ERROR_PARTIAL) return 0;
  BT_TRACE("Regular expression \"" + pattern + "\" gave up: " + pcreMessage(rc));
  return 0;
}
}  // namespace

bool Regex::run(std::string_view text, size_t start, size_t end) {
  // Cleared before anything can fail, so after an unsuccessful search the accessors throw instead
  // of returning the previous match.
  matchedOk_ = false;
  // The caller's view may not outlive this call, while the accessors cut their results out of the
  // text later.
  subject_.assign(text.data(), text.size());
  if (start > end || end > text.size()) return false;
  // `start` is passed as an offset, not by trimming the text, so lookbehind sees what precedes it
  // and offsets count from the beginning of `subject_`. `end` acts as the end of the text for the
  // pattern.
  int rc = matchOnce(impl_->code, impl_->data, impl_->context, subject_, end, start, 0, pattern_);
  if (rc <= 0) return false;
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(impl_->data);
  int pairs = groupCount() + 1;
  // -1 marks a group that took no part. PCRE2 counts only up to the last group set: `(a)|(b)` on
  // "a" gives `rc` 2, so the pair for group 2 keeps its -1. On "b" `rc` is 3 and group 1 is
  // skipped as unset.
  groups_.assign(static_cast<size_t>(pairs) * 2, -1);
  for (int i = 0; i < pairs && i < rc; ++i) {
    if (ov[2 * i] == PCRE2_UNSET) continue;
    groups_[2 * i] = static_cast<ptrdiff_t>(ov[2 * i]);
    groups_[2 * i + 1] = static_cast<ptrdiff_t>(ov[2 * i + 1]);
  }
  pos_ = static_cast<size_t>(groups_[0]);
  len_ = static_cast<size_t>(groups_[1] - groups_[0]);
  matchedOk_ = true;
  return true;
}

bool Regex::match(std::string_view text) { return run(text, 0, text.size()); }

bool Regex::matchSub(std::string_view text, size_t pos, ptrdiff_t len) {
  // A negative `len` means up to the end of the text, and a longer one is clipped: `pos` 2 with
  // `len` 10 on 5 bytes gives `end` 5. A `pos` past the end is rejected by `run`.
  size_t end = len < 0 ? text.size() : std::min(text.size(), pos + static_cast<size_t>(len));
  return run(text, pos, end);
}

bool Regex::groupMatched(int n) const {
  if (!matchedOk_ || n < 0 || static_cast<size_t>(n) * 2 >= groups_.size()) return false;
  return groups_[2 * n] >= 0;
}

std::string Regex::matched(int n) const {
  if (!matchedOk_) throw Error("No string matched");
  if (n < 0 || static_cast<size_t>(n) * 2 >= groups_.size()) throw Error("Invalid group " + std::to_string(n));
  // A group that exists but took no part gives an empty string; `groupMatched` tells that apart
  // from a group that matched nothing.
  if (groups_[2 * n] < 0) return {};
  return subject_.substr(groups_[2 * n], groups_[2 * n + 1] - groups_[2 * n]);
}

std::string Regex::matchedLeft() const {
  if (!matchedOk_) throw Error("No string matched");
  return subject_.substr(0, pos_);
}

std::string Regex::matchedRight() const {
  if (!matchedOk_) throw Error("No string matched");
  return subject_.substr(pos_ + len_);
}

bool Regex::matchesWhole(std::string_view text) { return match(text) && pos_ == 0 && len_ == text.size(); }

namespace {
// Walks the matches of `code` over `text`: the first one, or every one when
// `global`. Empty matches are stepped over the way Perl does: after an empty
// match the next attempt must be non-empty at the same place, and failing
// that the search moves on by one character. `onMatch(start, end, ovector)`
// sees each match in order.
template <class F>
void eachMatch(pcre2_code* code, pcre2_match_data* data, pcre2_match_context* ctx, std::string_view text, bool global,
               const std::string& pattern, F&& onMatch) {
  size_t start = 0;
  uint32_t opts = 0;
  while (start <= text.size()) {
    int rc = matchOnce(code, data, ctx, text, text.size(), start, opts, pattern);
    if (rc <= 0) {
      // Zero `opts` means this was an ordinary search of the rest, so nothing is left to find.
      if (opts == 0) return;
      // No non-empty match here: step one character and search normally.
      opts = 0;
      if (start >= text.size()) return;
      // May overshoot when the last character is cut short; the loop condition then ends the walk.
      start += utf8Step(static_cast<unsigned char>(text[start]));
      continue;
    }
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    size_t s = ov[0], e = ov[1];
    // `ov` points into the shared match block, so the callback must use it before the next attempt
    // overwrites it.
    onMatch(s, e, ov, rc);
    if (!global) return;
    start = e;
    opts = (s == e) ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
  }
}
}  // namespace

std::string Regex::replace(std::string_view text, std::string_view by) const {
  std::string out;
  size_t copied = 0;
  eachMatch(impl_->code, impl_->data, impl_->context, text, global_, pattern_,
            [&](size_t s, size_t e, PCRE2_SIZE* ov, int rc) {
              // `copied` is the end of the previous match, so this adds the untouched text between
              // the two.
              out.append(text.substr(copied, s - copied));
              for (size_t i = 0; i < by.size(); ++i) {
                char c = by[i];
                if (c != '$' || i + 1 >= by.size()) {
                  out.push_back(c);
                  continue;
                }
                char n = by[i + 1];
                if (n == '$') {
                  out.push_back('$');
                  ++i;
                  continue;
                }
                size_t j = i + 1;
                bool braced = n == '{';
                if (braced) ++j;
                size_t digits = j;
                int g = 0;
                while (j < by.size() && by[j] >= '0' && by[j] <= '9' && j - digits < 3) g = g * 10 + (by[j++] - '0');
                if (j == digits || (braced && (j >= by.size() || by[j] != '}'))) {
                  out.push_back('$');  // not a group reference: kept as written
                  continue;
                }
                if (braced) ++j;
                // A group that is unset or does not exist inserts nothing.
                if (g < rc && ov[2 * g] != PCRE2_UNSET) out.append(text.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g]));
                // The loop's own increment then lands on the first character after the reference.
                i = j - 1;
              }
              copied = e;
            });
  out.append(text.substr(copied));
  return out;
}

std::vector<std::string> Regex::split(std::string_view text) const {
  std::vector<std::string> parts;
  size_t from = 0;
  eachMatch(impl_->code, impl_->data, impl_->context, text, global_, pattern_,
            [&](size_t s, size_t e, PCRE2_SIZE*, int) {
              // Returning before `from` moves keeps the text for the next piece: `x*` with option
              // `g` on "abc" matches empty at 0, 1, 2 and 3, and gives "a", "b", "c".
              if (s == e && (s == 0 || s == text.size())) return;  // no empty piece at either end
              parts.emplace_back(text.substr(from, s - from));
              from = e;
            });
  // The remainder is added even when empty, so the result has at least one piece. Without `g`,
  // splitting "a,b,c" at "," gives "a" and "b,c".
  parts.emplace_back(text.substr(from));
  return parts;
}
