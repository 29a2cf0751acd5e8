/*
 * Rebuilds a tree of dynamic values from a tagged text, in one pass from left to right.
 * `unserialize` guards the nesting depth and hands over to `readValue`, which takes one tag
 * character and reads what follows, calling `unserialize` again for nested values. All readers
 * share the cursor `pos`, and each leaves it just behind what it consumed. Two tables, `scache`
 * for texts and `cache` for other values, serve later references by number, so the order of
 * entries is part of the format. Everything built is charged against a budget derived from the
 * text's length, and malformed input ends in a thrown error.
 */
#include "engine/util/SaveTextReader.h"

#include <cmath>
#include <ctime>

#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

const Class* SaveTextResolver::resolveClass(std::string_view name) const {
  return Reflect::resolveClass(name);
}
const Enum* SaveTextResolver::resolveEnum(std::string_view name) const {
  return Reflect::resolveEnum(name);
}

namespace {
// The static lives until the program ends, so readers can keep a plain pointer to it.
const SaveTextResolver& defaultResolver() {
  static const SaveTextResolver r;
  return r;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '%') return 62;
  if (c == ':') return 63;
  // A character outside the alphabet counts as zero bits and raises no error.
  return 0;
}

// What the build budget charges: a value slot, and the box of a string or
// container on top of it.
constexpr size_t kValueCost = sizeof(Dynamic);
constexpr size_t kBoxCost = 48;
}  // namespace

SaveTextReader::SaveTextReader(std::string text)
    : buf(std::move(text)), length(buf.size()), resolver_(&defaultResolver()), budget_(buildBudgetFor(length)) {}

// The budget grows with the text from a floor up to a cap. Comparing by division first keeps the
// multiplication below from overflowing for a huge length.
size_t SaveTextReader::buildBudgetFor(size_t textLength) {
  if (textLength >= (kBuildCap - kBuildFloor) / kBuildPerByte) return kBuildCap;
  return kBuildFloor + textLength * kBuildPerByte;
}

void SaveTextReader::spend(size_t bytes) {
  // `spent_` never exceeds `budget_`, so this subtraction cannot wrap, whereas `spent_ + bytes`
  // could. Callers charge before they allocate in bulk.
  if (bytes > budget_ - spent_)
    throw Error("Invalid data: it would build more than " + std::to_string(budget_ >> 20) + " MiB");
  spent_ += bytes;
}

// Appends to both tables together, so that one index serves both. An open entry has no cost yet;
// `finishCached` fills it in once the children are read.
void SaveTextReader::cacheValue(const Dynamic& v, bool open, size_t spentBefore) {
  cache.push_back(v);
  cacheInfo_.push_back({spentBefore, open ? 0 : spent_ - spentBefore, open});
}

void SaveTextReader::finishCached(size_t index) {
  CacheInfo& info = cacheInfo_[index];
  info.open = false;
  // The difference covers the container and all that was read inside it, which is what a later
  // reference to it will pay.
  info.cost = spent_ - info.start;
}

Dynamic SaveTextReader::run(std::string text) {
  // Reads one value with the default resolver; text behind that value is left unread.
  SaveTextReader r(std::move(text));
  return r.unserialize();
}

void SaveTextReader::setResolver(const SaveTextResolver* resolver) {
  // The pointer is kept, not the object: a resolver passed in must outlive its use here. Null
  // brings back the default.
  resolver_ = resolver ? resolver : &defaultResolver();
}

void SaveTextReader::invalidChar(size_t at) const {
  std::string msg = "Invalid char ";
  // At the end of the text there is no character to show, and the message gives the position
  // alone.
  if (at < length) msg.push_back(buf[at]);
  msg += " at position ";
  msg += std::to_string(at);
  throw Error(msg);
}

// Reads an optional leading minus and digits, and stops at the first other character. With no
// digits the result is 0 and no error, so callers check the range or the next character
// themselves.
int32_t SaveTextReader::readDigits() {
  uint32_t k = 0;  // wraps like a 32-bit integer
  bool neg = false;
  const size_t start = pos;
  while (pos < length) {
    const char c = buf[pos];
    if (c == '-' && pos == start) {
      neg = true;
    } else if (c >= '0' && c <= '9') {
      k = k * 10u + static_cast<uint32_t>(c - '0');
    } else {
      break;
    }
    ++pos;
  }
  // Negated while unsigned, where wrapping is defined: for "-12", 0 - 12 wraps and the cast gives
  // -12.
  if (neg) k = 0u - k;
  return static_cast<int32_t>(k);
}

// Only collects the run of characters that may belong to a number; `parseFloat` decides what the
// run means.
double SaveTextReader::readFloat() {
  const size_t start = pos;
  while (pos < length) {
    const char c = buf[pos];
    if ((c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.' || c == '/' ||
        c == 'E' || c == 'e') {
      ++pos;
    } else {
      break;
    }
  }
  return parseFloat(std::string_view(buf).substr(start, pos - start));
}

// Reads "length:text". The length counts the encoded bytes, not the decoded ones: "5:a%20b" gives
// the three characters "a b".
std::string SaveTextReader::readString() {
  const int32_t len = readDigits();
  // The test of `pos` must come first, since `length - pos - 1` would wrap at the end of the text.
  if (pos >= length || buf[pos] != ':' || len < 0 || length - pos - 1 < static_cast<size_t>(len))
    throw Error("Invalid string length");
  ++pos;
  const size_t end = pos + static_cast<size_t>(len);
  std::string out;
  out.reserve(static_cast<size_t>(len));
  for (size_t i = pos; i < end; ++i) {
    const char c = buf[i];
    if (c == '+') {
      // An escape needs both its digits inside the declared length. One that is cut short or has a
      // wrong digit stays as written.
      out.push_back(' ');
    } else if (c == '%' && i + 2 < end) {
      const int hi = hexValue(buf[i + 1]), lo = hexValue(buf[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
      } else {
        out.push_back(c);
      }
    } else {
      out.push_back(c);
    }
  }
  pos = end;
  return out;
}

Dynamic SaveTextReader::readDate() {
  // The older layout "YYYY-MM-DD hh:mm:ss" in local time, else milliseconds.
  auto digit = [&](size_t i) { return i < length && buf[i] >= '0' && buf[i] <= '9'; };
  // Four digits followed by a minus mark the older layout; a plain number of milliseconds has no
  // minus in that place.
  if (digit(pos) && digit(pos + 1) && digit(pos + 2) && digit(pos + 3) && pos + 4 < length &&
      buf[pos + 4] == '-') {
    if (length - pos < 19) throw Error("Invalid date");
    const std::string s = buf.substr(pos, 19);
    pos += 19;
    std::tm tm{};
    auto num = [&](size_t at, size_t n) { return parseInt(std::string_view(s).substr(at, n)).value_or(0); };
    // `std::tm` counts years from 1900 and months from 0, so "2024-03" becomes 124 and 2.
    tm.tm_year = num(0, 4) - 1900;
    tm.tm_mon = num(5, 2) - 1;
    tm.tm_mday = num(8, 2);
    tm.tm_hour = num(11, 2);
    tm.tm_min = num(14, 2);
    tm.tm_sec = num(17, 2);
    // Negative lets `mktime` work out whether daylight saving time applied on that date.
    tm.tm_isdst = -1;
    return Dynamic(static_cast<double>(std::mktime(&tm)) * 1000.0);
  }
  return Dynamic(readFloat());
}

// Consumes the closing character if it is next. The end of the text throws, so after a false
// result the caller may read `buf[pos]` without a check of its own.
bool SaveTextReader::closes(char close) {
  if (pos >= length) invalidChar(pos);
  if (buf[pos] != close) return false;
  ++pos;
  return true;
}

Dynamic SaveTextReader::unserialize() {
  // Nested values recurse on the call stack, so the depth is bounded. `Leave` lowers the count on
  // a throw as well.
  if (depth_ >= kMaxDepth) throw Error("Invalid nesting depth");
  ++depth_;
  struct Leave {
    int& d;
    ~Leave() { --d; }
  } leave{depth_};
  return readValue();
}

void SaveTextReader::unserializeObject(Dynamic& record) {
  while (true) {
    if (pos >= length) throw Error("Invalid object");
    // The end mark counts only where a key would start; a "g" inside a key or value has already
    // been consumed by its own reader.
    if (buf[pos] == 'g') break;
    Dynamic k = unserialize();
    if (!k.isString()) throw Error("Invalid object key");
    Dynamic v = unserialize();
    record.set(k.asString(), v);
  }
  ++pos;
}

Dynamic SaveTextReader::unserializeEnum(const Enum& e, const std::string& constructor) {
  if (pos >= length || buf[pos++] != ':') throw Error("Invalid enum format");
  const int32_t nargs = readDigits();
  if (nargs < 0) throw Error("Invalid enum format");
  std::vector<Dynamic> args;
  // The list grows as arguments are really read, with nothing reserved for `nargs`: a large count
  // with little text behind it fails at the end of the text.
  for (int32_t i = 0; i < nargs; ++i) args.push_back(unserialize());
  return e.create(constructor, Args(args.data(), args.size()));
}

Dynamic SaveTextReader::readValue() {
  const size_t at = pos;
  if (pos >= length) invalidChar(at);
  const char tag = buf[pos++];
  const size_t spentBefore = spent_;
  // Every value pays for its slot, even null, which limits long runs of one-character tags.
  spend(kValueCost);
  // A container joins the reference table open, and is finished on return.
  struct Open {
    SaveTextReader& r;
    size_t from;
    size_t index = SIZE_MAX;
    // Must run before the children are read. The container then takes a lower number than the
    // values inside it, and a child that refers to it finds it marked open.
    void start(const Dynamic& v) {
      r.spend(kBoxCost);
      index = r.cache.size();
      r.cacheValue(v, true, from);
    }
    ~Open() {
      // Without a `start` the index stays at `SIZE_MAX` and nothing is finished, as for plain
      // values.
      if (index != SIZE_MAX && index < r.cacheInfo_.size()) r.finishCached(index);
    }
  } open{*this, spentBefore};
  switch (tag) {
    case 'n': return Dynamic();
    case 't': return Dynamic(true);
    case 'f': return Dynamic(false);
    case 'z': return Dynamic(0);
    case 'i': return Dynamic(readDigits());
    case 'd': return Dynamic(readFloat());
    case 'k': return Dynamic(std::nan(""));
    case 'p': return Dynamic(HUGE_VAL);
    case 'm': return Dynamic(-HUGE_VAL);
    case 'y': {
      std::string s = readString();
      spend(s.size() + kBoxCost);
      // Texts are numbered in their own table, so they do not shift the numbers of other values.
      scache.push_back(s);
      return Dynamic(std::move(s));
    }
    case 'R': {
      const int32_t n = readDigits();
      if (n < 0 || static_cast<size_t>(n) >= scache.size()) throw Error("Invalid string reference");
      // A repeat is charged like the first text; otherwise many short references to one long text
      // would get past the budget.
      spend(scache[static_cast<size_t>(n)].size() + kBoxCost);
      return Dynamic(scache[static_cast<size_t>(n)]);
    }
    case 'a':
    case 'l': {
      // Lists are read as arrays.
      Dynamic a = Dynamic::array();
      open.start(a);
      auto& items = a.arrayBox()->items;
      while (!closes('h')) {
        // "u5" stands for five nulls in a row, in arrays only. The sum is taken in 64 bits so that
        // it cannot overflow, and it limits the array's length after the run.
        if (buf[pos] == 'u' && tag == 'a') {
          ++pos;
          const int32_t n = readDigits();
          if (n < 0 || static_cast<int64_t>(items.size()) + n > kMaxNullRun)
            throw Error("Invalid array length");
          spend(static_cast<size_t>(n) * kValueCost);
          items.resize(items.size() + static_cast<size_t>(n));
        } else {
          items.push_back(unserialize());
        }
      }
      return a;
    }
    case 'o': {
      Dynamic o = Dynamic::record();
      open.start(o);
      unserializeObject(o);
      return o;
    }
    case 'b': {
      Dynamic m = Dynamic::stringMap();
      open.start(m);
      auto& entries = m.stringMapBox()->entries;
      while (!closes('h')) {
        Dynamic k = unserialize();
        Dynamic v = unserialize();
        if (k.isString()) {
          entries.set(k.asString(), v);
        } else {
          // Keys of this map are texts, so another kind of key is stored under its text form,
          // which is charged too.
          std::string key = k.toString();
          spend(key.size());
          entries.set(std::move(key), v);
        }
      }
      return m;
    }
    case 'q': {
      Dynamic m = Dynamic::intMap();
      open.start(m);
      auto& entries = m.intMapBox()->entries;
      while (true) {
        // At the end of the text the zero character stands in and leads to the format error below.
        // ":5i7h" maps 5 to 7 and closes the map.
        const char c = pos < length ? buf[pos++] : '\0';
        if (c == 'h') break;
        if (c != ':') throw Error("Invalid IntMap format");
        const int32_t k = readDigits();
        entries.set(k, unserialize());
      }
      return m;
    }
    case 'M': {
      Dynamic m = Dynamic::objectMap();
      open.start(m);
      auto& entries = m.objectMapBox()->entries;
      while (!closes('h')) {
        // The key is read in its own statement because C++ does not fix the order in which two
        // arguments are evaluated.
        Dynamic k = unserialize();
        entries.set(k, unserialize());
      }
      return m;
    }
    case 'v': {
      Dynamic d = readDate();
      cacheValue(d, false, spentBefore);
      return d;
    }
    case 's': {
      const int32_t len = readDigits();
      if (pos >= length || buf[pos] != ':' || len < 0 || length - pos - 1 < static_cast<size_t>(len))
        throw Error("Invalid bytes length");
      ++pos;
      const size_t n = static_cast<size_t>(len);
      // Four characters give three bytes, and a remainder at most two more: for 10 characters 8
      // slots are charged and 7 filled. Each byte takes a whole value slot, hence the factor.
      spend((n / 4 * 3 + 2) * kValueCost);
      std::vector<Dynamic> bytes;
      bytes.reserve(n / 4 * 3 + 2);
      size_t i = pos;
      const size_t whole = pos + n / 4 * 4;
      for (; i < whole; i += 4) {
        const int c1 = base64Value(buf[i]), c2 = base64Value(buf[i + 1]), c3 = base64Value(buf[i + 2]),
                  c4 = base64Value(buf[i + 3]);
        bytes.emplace_back(((c1 << 2) | (c2 >> 4)) & 0xFF);
        bytes.emplace_back(((c2 << 4) | (c3 >> 2)) & 0xFF);
        bytes.emplace_back(((c3 << 6) | c4) & 0xFF);
      }
      const size_t rest = n % 4;
      // Two characters left over hold one byte and three hold two. A single one holds less than a
      // byte and adds nothing.
      if (rest >= 2) {
        const int c1 = base64Value(buf[i]), c2 = base64Value(buf[i + 1]);
        bytes.emplace_back(((c1 << 2) | (c2 >> 4)) & 0xFF);
        if (rest == 3) {
          const int c3 = base64Value(buf[i + 2]);
          bytes.emplace_back(((c2 << 4) | (c3 >> 2)) & 0xFF);
        }
      }
      pos += n;
      Dynamic block = Dynamic::array(std::move(bytes));
      cacheValue(block, false, spentBefore);
      return block;
    }
    case 'c':
    case 'C': {
      // The name is a value itself, so it may be a reference to an earlier text, and a new one
      // joins the text table.
      Dynamic name = unserialize();
      const std::string n = name.toString();
      const Class* cls = resolver_->resolveClass(n);
      // The class must be known even though only its fields are read.
      if (!cls) throw Error("Class not found " + n);
      // No instance is built from a file: custom encodings cannot be read,
      // plain ones come back as a record of their fields.
      if (tag == 'C') throw Error("Invalid custom data");
      BT_TRACE("save data: instance of " + n + " read as plain fields");
      Dynamic o = Dynamic::record();
      open.start(o);
      unserializeObject(o);
      return o;
    }
    case 'w': {
      Dynamic name = unserialize();
      const std::string n = name.toString();
      const Enum* e = resolver_->resolveEnum(n);
      if (!e) throw Error("Enum not found " + n);
      Dynamic constructor = unserialize();
      Dynamic v = unserializeEnum(*e, constructor.toString());
      // Entered after its arguments, unlike a container, so values inside the arguments take the
      // lower numbers.
      cacheValue(v, false, spentBefore);
      return v;
    }
    case 'j': {
      Dynamic name = unserialize();
      const std::string n = name.toString();
      const Enum* e = resolver_->resolveEnum(n);
      if (!e) throw Error("Enum not found " + n);
      // One character is skipped here; the second colon is checked in `unserializeEnum`. In
      // "jy3:Foo:1:0" the index is 1 and the argument count 0.
      if (pos < length) ++pos;  // the ":"
      const int32_t index = readDigits();
      // Checked before `valueName` is asked for the name at that index.
      if (index < 0 || index >= e->size())
        throw Error("Unknown enum index " + n + "@" + std::to_string(index));
      Dynamic v = unserializeEnum(*e, e->valueName(index));
      cacheValue(v, false, spentBefore);
      return v;
    }
    case 'A': {
      Dynamic name = unserialize();
      const std::string n = name.toString();
      const Class* cls = resolver_->resolveClass(n);
      if (!cls) throw Error("Class not found " + n);
      return Dynamic(cls);
    }
    case 'B': {
      Dynamic name = unserialize();
      const std::string n = name.toString();
      if (!resolver_->resolveEnum(n)) throw Error("Enum not found " + n);
      // An enumeration has no value of its own here: its name stands for it.
      return Dynamic(n);
    }
    case 'r': {
      const int32_t n = readDigits();
      if (n < 0 || static_cast<size_t>(n) >= cache.size()) throw Error("Invalid reference");
      // Only to a finished value: a reference into a container still being
      // read would make it contain itself. It costs what it names.
      const size_t i = static_cast<size_t>(n);
      if (i < cacheInfo_.size()) {
        if (cacheInfo_[i].open) throw Error("Invalid reference: a value cannot contain itself");
        // Costs add up through nesting: a list with two references to a value of cost 100 costs
        // over 200, and two references to that list over 400. A short text of doubling references
        // thus reaches the budget.
        spend(cacheInfo_[i].cost);
      }
      return cache[i];
    }
    case 'x': {
      Dynamic e = unserialize();
      // The text holds a stored error: its value is read and then thrown to the caller instead of
      // returned.
      throw TextError(e.toString());
    }
    // Reports the place of the unknown tag, since `pos` has already moved past it.
    default: invalidChar(at);
  }
}
