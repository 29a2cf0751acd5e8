/*
 * Turns one dynamic value into tagged text by a depth-first walk: `serialize` appends the value's
 * tag to `buf`, then calls itself for array items, field values, map entries and enumeration
 * arguments. Output is only ever appended, so a writer that gets several `serialize` calls holds
 * their texts back to back. Two tables last as long as the writer: `shash` numbers the strings,
 * and `cache` numbers containers and enumeration values when `useCache` is on. `path_` instead
 * follows the recursion and holds just the containers being written at the moment.
 */
#include "engine/util/SaveTextWriter.h"

#include <algorithm>
#include <cmath>

#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

bool SaveTextWriter::USE_CACHE = false;
bool SaveTextWriter::USE_ENUM_INDEX = false;

// The static defaults are copied once here, so changing them later affects new writers but not
// this one.
SaveTextWriter::SaveTextWriter() : useCache(USE_CACHE), useEnumIndex(USE_ENUM_INDEX) {}

std::string SaveTextWriter::run(const Dynamic& value, size_t maxLength) {
  SaveTextWriter w;
  w.maxLength = maxLength;
  w.serialize(value);
  // `serialize` tests the length only on entry, so whatever the last value appended is still
  // unmeasured at this point.
  if (w.buf.size() > maxLength) w.tooLong();
  return std::move(w.buf);
}

void SaveTextWriter::tooLong() const {
  throw Error("Cannot serialize: the text would be longer than " + std::to_string(maxLength) + " bytes");
}

namespace {
bool keptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' ||
         c == '\'' || c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_';
}

// The box a container value lives in, for identity tests.
const void* boxOf(const Dynamic& v) {
  // Addresses are compared, not contents: two equal but separate arrays count as different
  // containers.
  switch (v.kind()) {
    case DynKind::Array: return v.arrayBox();
    case DynKind::Record: return v.recordBox();
    case DynKind::StringMap: return v.stringMapBox();
    case DynKind::IntMap: return v.intMapBox();
    case DynKind::ObjectMap: return v.objectMapBox();
    case DynKind::Object: return v.object();
    default: return nullptr;
  }
}
// A map: its tag, each key (as `writeKey` writes it) and value, then "h".
template <class K, class F>
void writeMap(SaveTextWriter& w, char tag, const OrderedMap<K>& map, F writeKey) {
  w.buf.push_back(tag);
  const auto& entries = map.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    writeKey(entries[i].first);
    w.serialize(entries[i].second);
  }
  w.buf.push_back('h');
}
}  // namespace

void SaveTextWriter::encodeString(std::string& out, const std::string& s) {
  static const char hex[] = "0123456789ABCDEF";
  // The unsigned type matters: a negative `char` would shift to a negative index into `hex`. Byte
  // 0xE9 gives "%E9".
  for (unsigned char c : s) {
    if (keptAsIs(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
}

void SaveTextWriter::serializeString(const std::string& s) {
  // Field names, string map keys, class names and string values share this one numbering, in order
  // of first use. Writing "x" twice gives "y1:x" and then "R0".
  auto it = shash.find(s);
  if (it != shash.end()) {
    buf.push_back('R');
    appendInt(buf, it->second);
    return;
  }
  shash.emplace(s, scount++);
  std::string encoded;
  encodeString(encoded, s);
  buf.push_back('y');
  // The length counts encoded bytes, not the original ones: "a b" becomes "y5:a%20b".
  appendInt(buf, static_cast<int32_t>(encoded.size()));
  buf.push_back(':');
  buf += encoded;
}

bool SaveTextWriter::serializeRef(const Dynamic& v) {
  const void* box = boxOf(v);
  for (size_t i = 0; i < cache.size(); ++i) {
    if (boxOf(cache[i]) == box) {
      buf.push_back('r');
      appendInt(buf, static_cast<int32_t>(i));
      return true;
    }
  }
  // The container takes its index before its contents are written, so an outer array gets 0 and
  // the first array inside it 1.
  cache.push_back(v);
  return false;
}

void SaveTextWriter::serializeFields(const Dynamic& record) {
  const DynRecord* r = record.recordBox();
  if (r) {
    // Walk by index: the record may not change while it is written, but a
    // value's text form could run code that does.
    const auto& entries = r->fields.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
      serializeString(entries[i].first);
      serialize(entries[i].second);
    }
  }
  buf.push_back('g');
}

void SaveTextWriter::serializeObjectFields(Object* o, const Class& cls) {
  // Plain instance fields, the class's own first, then its bases'.
  for (const Class* c = &cls; c; c = c->parent()) {
    for (const Member& m : c->ownMembers()) {
      // Static members, members that are not fields and fields without a getter leave no trace in
      // the text.
      if (m.kind != MemberKind::Field || m.isStatic || !m.get) continue;
      serializeString(m.name);
      serialize(m.get(m, o));
    }
  }
  buf.push_back('g');
}

void SaveTextWriter::serialize(const Dynamic& v) {
  if (buf.size() > maxLength) tooLong();
  switch (v.kind()) {
    case DynKind::Null: buf.push_back('n'); return;
    case DynKind::Bool: buf.push_back(v.boolValue() ? 't' : 'f'); return;
    case DynKind::Int:
      if (v.intValue() == 0) {
        buf.push_back('z');
      } else {
        buf.push_back('i');
        appendInt(buf, v.intValue());
      }
      return;
    case DynKind::Float: {
      const double f = v.floatValue();
      if (std::isnan(f)) {
        buf.push_back('k');
      } else if (std::isinf(f)) {
        // The range test also keeps the cast to `int32_t` within bounds. 3.0 gives "i3", -0.0
        // gives "z", while 256.0 and 0.5 take the "d" form.
        buf.push_back(f > 0 ? 'p' : 'm');
      } else if (f == std::floor(f) && f >= -1 && f <= 255) {
        // Small whole numbers are written as integers.
        const int32_t i = static_cast<int32_t>(f);
        if (i == 0) {
          buf.push_back('z');
        } else {
          buf.push_back('i');
          appendInt(buf, i);
        }
      } else {
        buf.push_back('d');
        appendFloat(buf, f);
      }
      return;
    }
    case DynKind::String: serializeString(v.asString()); return;
    case DynKind::Function: throw Error("Cannot serialize function");
    case DynKind::Class:
      // A class value whose name is also registered as an enumeration gets "B".
      buf.push_back(Enum::byName(v.classValue()->name()) ? 'B' : 'A');
      serializeString(v.classValue()->name());
      return;
    case DynKind::Enum: {
      const EnumValue* e = v.enumValue();
      buf.push_back(useEnumIndex ? 'j' : 'w');
      serializeString(e->type().name());
      if (useEnumIndex) {
        buf.push_back(':');
        appendInt(buf, e->index());
      } else {
        serializeString(e->name());
      }
      buf.push_back(':');
      // The argument count stands in for a closing tag. A constructor Red of Color without
      // arguments gives "wy5:Colory3:Red:0", or "jy5:Color:2:0" by index if its index is 2.
      appendInt(buf, static_cast<int32_t>(e->args().size()));
      for (const Dynamic& a : e->args()) serialize(a);
      // This entry is never matched by a later value's lookup, but it takes up an index and so
      // shifts those of later containers. It is added after the arguments, so containers first met
      // among them get lower indexes.
      if (useCache) cache.push_back(v);
      return;
    }
    default: break;
  }

  // Containers.
  const void* box = boxOf(v);
  if (useCache && serializeRef(v)) return;
  // Only ancestors are searched, so an array holding the same record twice is accepted; without
  // `useCache` the record is written out in full both times.
  if (std::find(path_.begin(), path_.end(), box) != path_.end())
    throw Error("Cannot serialize a value that contains itself");
  path_.push_back(box);
  // The destructor removes the entry on every return below and also when a nested call throws, so
  // `path_` stays in step with the recursion.
  struct Pop {
    std::vector<const void*>& p;
    ~Pop() { p.pop_back(); }
  } pop{path_};

  switch (v.kind()) {
    case DynKind::Array: {
      buf.push_back('a');
      const auto& items = v.arrayBox()->items;
      // Nulls are counted and written late, so a run shrinks to one tag: three nulls and a 1 give
      // "au3i1h", a single null gives "anh". The count must be flushed before each other item and
      // before the closing "h", or nulls would move or be lost.
      int32_t nulls = 0;
      auto flushNulls = [&] {
        if (nulls == 1) {
          buf.push_back('n');
        } else if (nulls > 1) {
          buf.push_back('u');
          appendInt(buf, nulls);
        }
        nulls = 0;
      };
      for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].isNull()) {
          ++nulls;
          continue;
        }
        flushNulls();
        serialize(items[i]);
      }
      flushNulls();
      buf.push_back('h');
      return;
    }
    case DynKind::Record:
      buf.push_back('o');
      serializeFields(v);
      return;
    case DynKind::StringMap:
      writeMap(*this, 'b', v.stringMapBox()->entries, [this](const std::string& k) { serializeString(k); });
      return;
    case DynKind::IntMap:
      writeMap(*this, 'q', v.intMapBox()->entries, [this](int32_t k) {
        // The colon keeps a key apart from the digits of the value before it: {1: 2, 3: 4} gives
        // "q:1i2:3i4h".
        buf.push_back(':');
        appendInt(buf, k);
      });
      return;
    case DynKind::ObjectMap:
      // Keys here are full values, so a container used as a key goes through the same reference
      // and self-containment checks as any other.
      writeMap(*this, 'M', v.objectMapBox()->entries, [this](const Dynamic& k) { serialize(k); });
      return;
    case DynKind::Object: {
      Object* o = v.object();
      const Class* cls = o ? o->getClass() : nullptr;
      if (!cls) throw Error("Cannot serialize " + v.toString());
      buf.push_back('c');
      serializeString(cls->name());
      serializeObjectFields(o, *cls);
      return;
    }
    default: throw Error("Cannot serialize " + v.toString());
  }
}
