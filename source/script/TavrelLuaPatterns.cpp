// string.find, string.match, string.gmatch and string.gsub for the
// sandbox. Lua's own pattern matcher runs in C, where the instruction-count
// hook never fires, and it backtracks: a pattern such as ".-.-.-.-x" on a
// long text takes longer than the age of the universe, and the game would
// freeze inside one call. These versions match the same patterns with the
// same results, and every step of the matcher is charged to the calling
// script's instruction budget, so such a call is stopped like any other
// script that runs too long.

#include <lua.hpp>

#include <cctype>
#include <cstring>
#include <string>

#include "source/script/TavrelLua.h"

namespace {

constexpr int kMaxCaptures = 32;
// Marks a capture whose '(' has been passed but not its ')'. Both markers are negative, so neither
// can be mistaken for a real length, which is zero or more.
constexpr int kCapUnfinished = -1;
constexpr int kCapPosition = -2;
constexpr char kEscape = '%';
// When a pattern holds none of these characters, findAux searches for it as plain text and skips
// the matcher. A lone ']' is absent because outside a set it matches itself.
constexpr const char* kSpecials = "^$*+?.([%-";
// Recursion of the matcher (each item of a pattern can recurse once).
constexpr int kMaxMatchDepth = 200;
// Matcher steps charged to the script at a time.
constexpr int64_t kChargeEvery = 1000;

// The state of one search, kept on the C stack and shared by all the matcher functions. The
// entries of capture below level are the ones in use; backtracking lowers level again, so entries
// above it are stale.
struct MatchState {
  const char* srcInit;
  const char* srcEnd;
  lua_State* L;
  int level;
  int depth;
  int64_t steps;
  struct {
    const char* init;
    ptrdiff_t len;
  } capture[kMaxCaptures];
};

// Counts one unit of matcher work. The count is reset before the charge because chargeInstructions
// may leave through a Lua error. Every loop that can run long must call this, or its work goes
// uncounted.
void step(MatchState* ms) {
  if (++ms->steps < kChargeEvery) return;
  ms->steps = 0;
  TavrelLua::chargeInstructions(ms->L, kChargeEvery);
}

// Turns the digit of a back reference into an index: '1' gives 0. '0' gives -1 and is refused, as
// is a capture not yet opened or still open, such as the "%1" in "(a%1)".
int checkCapture(MatchState* ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == kCapUnfinished)
    return luaL_error(ms->L, "invalid capture index");
  return l;
}

// Finds the capture that a ')' closes by searching from the newest back, so nested captures close
// inside out: in "((a)b)" the first ')' closes index 1 and the second index 0. Position captures
// are skipped, having no ')' left to close.
int captureToClose(MatchState* ms) {
  int level = ms->level;
  for (level--; level >= 0; level--)
    if (ms->capture[level].len == kCapUnfinished) return level;
  return luaL_error(ms->L, "invalid pattern capture");
}

// Returns the position just after one pattern item, where a '*', '+', '-' or '?' may follow. It
// relies on the zero byte that ends a Lua string to notice a pattern cut short.
const char* classEnd(MatchState* ms, const char* p) {
  switch (*p++) {
    case kEscape:
      if (*p == '\0') luaL_error(ms->L, "malformed pattern (ends with '%%')");
      return p + 1;
    case '[':
      if (*p == '^') p++;
      // The body runs before ']' is tested, so a ']' placed first belongs to the set: "[]]" is a
      // set holding just ']'.
      do {
        if (*p == '\0') luaL_error(ms->L, "malformed pattern (missing ']')");
        if (*(p++) == kEscape && *p != '\0') p++;
      } while (*p != ']');
      return p + 1;
    default:
      return p;
  }
}

// The lower-case letter chooses the test and an upper-case one inverts it: for 'D' the isdigit
// test runs and its answer is flipped. Anything else after '%' stands for itself, so "%." matches
// a dot. The character must come as an unsigned value, as the ctype functions require.
bool matchClass(int c, int cl) {
  bool res;
  switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    case 'z': res = (c == 0); break;
    default: return cl == c;
  }
  return std::islower(cl) ? res : !res;
}

// Here p points at the '[' and ec at the closing ']', which is why callers pass the item's end
// less one. With a leading '^', sig turns false and the answers swap.
bool matchBracketClass(int c, const char* p, const char* ec) {
  bool sig = true;
  if (*(p + 1) == '^') {
    sig = false;
    p++;
  }
  while (++p < ec) {
    if (*p == kEscape) {
      p++;
      if (matchClass(c, static_cast<unsigned char>(*p))) return sig;
    } else if (*(p + 1) == '-' && p + 2 < ec) {
      // A '-' makes a range when another character stands between it and the ']'. In "[a-]" that
      // test fails at 'a', so 'a' and '-' are both taken as plain members.
      p += 2;
      if (static_cast<unsigned char>(*(p - 2)) <= c && c <= static_cast<unsigned char>(*p)) return sig;
    } else if (static_cast<unsigned char>(*p) == c) {
      return sig;
    }
  }
  return !sig;
}

bool singleMatch(int c, const char* p, const char* ep) {
  switch (*p) {
    case '.': return true;
    case kEscape: return matchClass(c, static_cast<unsigned char>(*(p + 1)));
    case '[': return matchBracketClass(c, p, ep - 1);
    default: return static_cast<unsigned char>(*p) == c;
  }
}

const char* doMatch(MatchState* ms, const char* s, const char* p);

// Matches "%bxy", with p at the x. It counts openings against closings: on "(a(b)c)" cont goes 1,
// 2, 1, 0 and the result is the place after the last ')'. The closing character is tested first,
// so a pair of equal characters ends at the second one.
const char* matchBalance(MatchState* ms, const char* s, const char* p) {
  if (*p == 0 || *(p + 1) == 0) luaL_error(ms->L, "unbalanced pattern");
  if (s >= ms->srcEnd || *s != *p) return nullptr;
  int b = *p, e = *(p + 1), cont = 1;
  while (++s < ms->srcEnd) {
    step(ms);
    if (*s == e) {
      if (--cont == 0) return s + 1;
    } else if (*s == b) {
      cont++;
    }
  }
  return nullptr;
}

// Takes as many characters as the item allows, then gives them back one by one until the rest of
// the pattern matches. For "a*ab" on "aab" it takes two, fails on the remaining "b", then with one
// taken matches "ab". Both loops count steps, since the second is where backtracking multiplies
// the work.
const char* maxExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  ptrdiff_t i = 0;
  while (s + i < ms->srcEnd && singleMatch(static_cast<unsigned char>(*(s + i)), p, ep)) {
    step(ms);
    i++;
  }
  while (i >= 0) {
    step(ms);
    const char* res = doMatch(ms, s + i, ep + 1);
    if (res) return res;
    i--;
  }
  return nullptr;
}

// The reverse of maxExpand: the rest of the pattern is tried first, and one more character is
// taken after each failure, so the shortest match wins.
const char* minExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    step(ms);
    const char* res = doMatch(ms, s, ep + 1);
    if (res) return res;
    if (s < ms->srcEnd && singleMatch(static_cast<unsigned char>(*s), p, ep)) s++;
    else return nullptr;
  }
}

const char* startCapture(MatchState* ms, const char* s, const char* p, int what) {
  if (ms->level >= kMaxCaptures) luaL_error(ms->L, "too many captures");
  ms->capture[ms->level].init = s;
  ms->capture[ms->level].len = what;
  ms->level++;
  const char* res = doMatch(ms, s, p);
  // The capture is withdrawn on failure, so an alternative tried by a caller starts with the
  // captures it had before.
  if (!res) ms->level--;
  return res;
}

const char* endCapture(MatchState* ms, const char* s, const char* p) {
  int l = captureToClose(ms);
  ms->capture[l].len = s - ms->capture[l].init;
  const char* res = doMatch(ms, s, p);
  // Reopens the capture on failure, so that another path through the pattern can close it at a
  // different place.
  if (!res) ms->capture[l].len = kCapUnfinished;
  return res;
}

// Matches the text of an earlier capture again, as "(%a)%1" does on "aa". A position capture has a
// negative length, which becomes huge as a size_t, so the length test fails and the reference does
// not match.
const char* matchCapture(MatchState* ms, const char* s, int l) {
  l = checkCapture(ms, l);
  size_t len = static_cast<size_t>(ms->capture[l].len);
  if (static_cast<size_t>(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0) return s + len;
  return nullptr;
}

// Matches the pattern from p against the text from s and returns the end of the match, or null.
// Single characters, balances, frontiers and back references advance in the loop; captures and
// repetitions recurse, because they must be able to undo their choice when the rest fails. Every
// exit but an error goes through done, which keeps depth equal to the number of live calls.
const char* doMatch(MatchState* ms, const char* s, const char* p) {
  if (++ms->depth > kMaxMatchDepth) luaL_error(ms->L, "pattern too complex");
  const char* result = nullptr;
  for (;;) {
    step(ms);
    switch (*p) {
      case '(':
        result = *(p + 1) == ')' ? startCapture(ms, s, p + 2, kCapPosition) : startCapture(ms, s, p + 1, kCapUnfinished);
        goto done;
      case ')':
        result = endCapture(ms, s, p + 1);
        goto done;
      case kEscape:
        switch (*(p + 1)) {
          case 'b':
            s = matchBalance(ms, s, p + 2);
            if (!s) goto done;
            p += 4;
            continue;
          case 'f': {
            p += 2;
            if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
            const char* ep = classEnd(ms, p);
            // Text before the start and after the end counts as a zero byte, so a frontier can
            // match at either edge: "%f[%a]" matches at the start of "cat" because zero is not a
            // letter and 'c' is.
            int previous = (s == ms->srcInit) ? '\0' : static_cast<unsigned char>(*(s - 1));
            int current = (s < ms->srcEnd) ? static_cast<unsigned char>(*s) : '\0';
            if (matchBracketClass(previous, p, ep - 1) || !matchBracketClass(current, p, ep - 1)) goto done;
            p = ep;
            continue;
          }
          default:
            if (std::isdigit(static_cast<unsigned char>(*(p + 1)))) {
              s = matchCapture(ms, s, static_cast<unsigned char>(*(p + 1)));
              if (!s) goto done;
              p += 2;
              continue;
            }
            goto dflt;
        }
      case '\0':
        result = s;
        goto done;
      case '$':
        // A '$' is an anchor when it is the pattern's last character; anywhere else it is matched
        // as an ordinary character.
        if (*(p + 1) == '\0') {
          result = (s == ms->srcEnd) ? s : nullptr;
          goto done;
        }
        goto dflt;
      default:
      dflt: {
        const char* ep = classEnd(ms, p);
        bool m = s < ms->srcEnd && singleMatch(static_cast<unsigned char>(*s), p, ep);
        switch (*ep) {
          case '?':
            if (m) {
              // The item is tried as present first. If the rest then fails, the loop goes on from
              // the same s as though the item were absent.
              const char* res = doMatch(ms, s + 1, ep + 1);
              if (res) {
                result = res;
                goto done;
              }
            }
            p = ep + 1;
            continue;
          case '*':
            result = maxExpand(ms, s, p, ep);
            goto done;
          case '+':
            // The one required character is already matched by m, so maxExpand starts after it and
            // may take none.
            result = m ? maxExpand(ms, s + 1, p, ep) : nullptr;
            goto done;
          case '-':
            result = minExpand(ms, s, p, ep);
            goto done;
          default:
            if (!m) goto done;
            s++;
            p = ep;
            continue;
        }
      }
    }
  }
done:
  ms->depth--;
  return result;
}

// Pushes one capture as a Lua value. With no captures at all, index 0 stands for the whole match
// from s to e. A position capture gives a number counted from 1.
void pushOneCapture(MatchState* ms, int i, const char* s, const char* e) {
  if (i >= ms->level) {
    if (i == 0) lua_pushlstring(ms->L, s, static_cast<size_t>(e - s));
    else luaL_error(ms->L, "invalid capture index");
    return;
  }
  ptrdiff_t l = ms->capture[i].len;
  if (l == kCapUnfinished) luaL_error(ms->L, "unfinished capture");
  if (l == kCapPosition) lua_pushinteger(ms->L, ms->capture[i].init - ms->srcInit + 1);
  else lua_pushlstring(ms->L, ms->capture[i].init, static_cast<size_t>(l));
}

int pushCaptures(MatchState* ms, const char* s, const char* e) {
  // string.find passes a null s because it has already pushed the match's bounds: without captures
  // nothing is added, where the other callers get the whole match.
  int n = (ms->level == 0 && s) ? 1 : ms->level;
  luaL_checkstack(ms->L, n, "too many captures");
  for (int i = 0; i < n; i++) pushOneCapture(ms, i, s, e);
  return n;
}

// Negative positions count from the end: with a length of 5, -1 gives 5, and -10 gives -4, which
// is raised to 0.
ptrdiff_t startIndex(ptrdiff_t pos, size_t len) {
  if (pos < 0) pos += static_cast<ptrdiff_t>(len) + 1;
  return pos >= 0 ? pos : 0;
}

// Leaves level unset; callers set it to 0 before each attempt. The step count carries on between
// the attempts of one search, so many short failures add up to a charge.
void prepare(MatchState* ms, lua_State* L, const char* s, size_t ls) {
  ms->L = L;
  ms->srcInit = s;
  ms->srcEnd = s + ls;
  ms->depth = 0;
  ms->steps = 0;
}

int findAux(lua_State* L, bool find) {
  size_t ls = 0, lp = 0;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  ptrdiff_t init = startIndex(luaL_optinteger(L, 3, 1), ls) - 1;
  // A start of 0 or before the text becomes the beginning, and one past the end becomes the end.
  // An empty pattern can still match there: finding "" in "abc" from 10 gives 4 and 3.
  if (init < 0) init = 0;
  else if (static_cast<size_t>(init) > ls) init = static_cast<ptrdiff_t>(ls);
  if (find && (lua_toboolean(L, 4) || std::strpbrk(p, kSpecials) == nullptr)) {
    // A plain search: no pattern items, so no backtracking to bound.
    const char* found = nullptr;
    if (lp == 0) {
      found = s + init;
    } else if (lp <= ls - static_cast<size_t>(init)) {
      const char* s1 = s + init;
      // Counts the places where a match can begin, not the bytes left: a text of 10 and a pattern
      // of 3 leave 8. This also keeps the memcmp below within the text.
      size_t l1 = ls - static_cast<size_t>(init) - (lp - 1);
      // The scan and every candidate's comparison are charged.
      while (l1 > 0) {
        const char* hit = static_cast<const char*>(std::memchr(s1, *p, l1));
        TavrelLua::chargeBytes(L, static_cast<size_t>((hit ? hit : s1 + l1) - s1) + lp);
        if (!hit) break;
        if (std::memcmp(hit + 1, p + 1, lp - 1) == 0) {
          found = hit;
          break;
        }
        l1 -= static_cast<size_t>(hit + 1 - s1);
        s1 = hit + 1;
      }
    }
    if (found) {
      lua_pushinteger(L, found - s + 1);
      lua_pushinteger(L, found - s + static_cast<ptrdiff_t>(lp));
      return 2;
    }
  } else {
    MatchState ms;
    bool anchor = (*p == '^');
    if (anchor) p++;
    const char* s1 = s + init;
    prepare(&ms, L, s, ls);
    // The attempt at the very end of the text is made too, so a pattern that can match nothing
    // succeeds on an empty text. An anchored pattern gets a single attempt.
    do {
      ms.level = 0;
      ms.depth = 0;
      const char* e = doMatch(&ms, s1, p);
      if (e) {
        if (find) {
          lua_pushinteger(L, s1 - s + 1);
          // e points past the match, which equals the last matched position counted from 1: "bc"
          // in "abc" gives 2 and 3.
          lua_pushinteger(L, e - s);
          return pushCaptures(&ms, nullptr, nullptr) + 2;
        }
        return pushCaptures(&ms, s1, e);
      }
    } while (s1++ < ms.srcEnd && !anchor);
  }
  lua_pushnil(L);
  return 1;
}

int strFind(lua_State* L) { return findAux(L, true); }
int strMatch(lua_State* L) { return findAux(L, false); }

// Each call of the iterator resumes from the offset in upvalue 3 and stores the next one there. A
// leading '^' gets no special treatment here and is matched as a character.
int gmatchStep(lua_State* L) {
  size_t ls = 0;
  const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
  const char* p = lua_tostring(L, lua_upvalueindex(2));
  MatchState ms;
  prepare(&ms, L, s, ls);
  for (const char* src = s + static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(3))); src <= ms.srcEnd; src++) {
    ms.level = 0;
    ms.depth = 0;
    const char* e = doMatch(&ms, src, p);
    if (e) {
      lua_Integer newStart = e - s;
      // Without this the next call would find the same empty match again and the script's loop
      // would not end.
      if (e == src) newStart++;  // an empty match moves on by one
      lua_pushinteger(L, newStart);
      lua_replace(L, lua_upvalueindex(3));
      return pushCaptures(&ms, src, e);
    }
  }
  return 0;
}

int strGmatch(lua_State* L) {
  // These checks also turn a number into its text in place, so the closure holds real strings and
  // the pointers gmatchStep takes stay valid while it runs.
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  lua_settop(L, 2);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, &gmatchStep, 3);
  return 1;
}

// Expands a replacement text: "%0" is the whole match, "%1" to "%9" are captures, and '%' before
// another character gives that character. Without captures "%1" is the whole match too, so "<%1>"
// for a match "ab" gives "<ab>".
void addText(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
  size_t l = 0;
  const char* news = lua_tolstring(ms->L, 3, &l);
  for (size_t i = 0; i < l; i++) {
    if (news[i] != kEscape) {
      luaL_addchar(b, news[i]);
    } else {
      i++;
      if (!std::isdigit(static_cast<unsigned char>(news[i]))) {
        luaL_addchar(b, news[i]);
      } else if (news[i] == '0') {
        luaL_addlstring(b, s, static_cast<size_t>(e - s));
      } else {
        pushOneCapture(ms, news[i] - '1', s, e);
        luaL_addvalue(b);
      }
    }
  }
}

// t[k] of the two arguments, metamethods and all.
int lookUp(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

// The buffer may keep pieces on the Lua stack, so the replacement is read by its fixed index 3,
// and each result must be on top when it is added.
void addValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
  lua_State* L = ms->L;
  switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
      addText(ms, b, s, e);
      return;
    case LUA_TFUNCTION: {
      lua_pushvalue(L, 3);
      int n = pushCaptures(ms, s, e);
      TavrelLua::callBack(L, n, 1);
      break;
    }
    case LUA_TTABLE:
      // The lookup may run the table's __index, which nests as a call does.
      lua_pushcfunction(L, &lookUp);
      lua_pushvalue(L, 3);
      pushOneCapture(ms, 0, s, e);
      TavrelLua::callBack(L, 2, 1);
      break;
  }
  // A nil or false result keeps the matched text unchanged; the match still counts in gsub's
  // total.
  if (!lua_toboolean(L, -1)) {
    lua_pop(L, 1);
    lua_pushlstring(L, s, static_cast<size_t>(e - s));
  } else if (!lua_isstring(L, -1)) {
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  }
  luaL_addvalue(b);
}

int strGsub(lua_State* L) {
  size_t srcl = 0;
  const char* src = luaL_checklstring(L, 1, &srcl);
  const char* p = luaL_checkstring(L, 2);
  int tr = lua_type(L, 3);
  // The default limit allows an empty match before every character and one at the end: "abc" with
  // an empty pattern gives 4 replacements.
  lua_Integer maxS = luaL_optinteger(L, 4, static_cast<lua_Integer>(srcl) + 1);
  bool anchor = (*p == '^');
  if (anchor) p++;
  luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                "string/function/table expected");
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  MatchState ms;
  prepare(&ms, L, src, srcl);
  lua_Integer n = 0;
  while (n < maxS) {
    ms.level = 0;
    ms.depth = 0;
    const char* e = doMatch(&ms, src, p);
    if (e) {
      n++;
      addValue(&ms, &b, src, e);
    }
    // A match that took text moves past it. An empty or failed one copies a single character and
    // moves on, which guarantees progress; at the end of the text the loop stops.
    if (e && e > src) src = e;
    else if (src < ms.srcEnd) luaL_addchar(&b, *src++);
    else break;
    if (anchor) break;
  }
  // Copies what was not visited, when the limit or an anchor ended the loop early: replacing "a"
  // by "b" twice in "aaa" gives "bb" and then this "a".
  luaL_addlstring(&b, src, static_cast<size_t>(ms.srcEnd - src));
  luaL_pushresult(&b);
  TavrelLua::chargeBytes(L, lua_objlen(L, -1));
  lua_pushinteger(L, n);
  return 2;
}

}  // namespace

// The string library must be open already, as its table is changed in place. Method calls such as
// s:find look in the same table and so get these functions too.
void TavrelLua::openBoundedPatterns(lua_State* L) {
  lua_getglobal(L, LUA_STRLIBNAME);
  lua_pushcfunction(L, &strFind);
  lua_setfield(L, -2, "find");
  lua_pushcfunction(L, &strMatch);
  lua_setfield(L, -2, "match");
  lua_pushcfunction(L, &strGmatch);
  lua_setfield(L, -2, "gmatch");
  lua_pushcfunction(L, &strGsub);
  lua_setfield(L, -2, "gsub");
  lua_pop(L, 1);
}
