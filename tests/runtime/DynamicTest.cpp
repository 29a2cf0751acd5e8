/*
 * Pins down the behaviour of the Dynamic value type: which kind a C++ value becomes, how it reads
 * as number, truth and text, and how its containers and functions behave. Scalars are held by
 * value, while lists, records, maps and functions live in reference-counted boxes, so copies of a
 * Dynamic see each other's changes and compare equal by identity. A box that ends up holding
 * itself keeps its own count above zero, so the tests that build such cycles take them apart
 * before they end. The last test covers fromDynamic and toDynamic, which carry values between
 * Dynamic and typed C++ variables and report a refusal by returning false.
 */
#include "runtime/Dynamic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Error.h"

TEST(Dynamic, KindsStayDistinct) {
  EXPECT_EQ(Dynamic().kind(), DynKind::Null);
  EXPECT_EQ(Dynamic(true).kind(), DynKind::Bool);
  EXPECT_EQ(Dynamic(3).kind(), DynKind::Int);
  EXPECT_EQ(Dynamic(3.0).kind(), DynKind::Float);
  // A string literal converts to bool by a built-in conversion that is preferred over one to
  // std::string, so this fails if the const char* constructor is lost.
  EXPECT_EQ(Dynamic("x").kind(), DynKind::String);
  EXPECT_EQ(Dynamic(int64_t(5)).kind(), DynKind::Int);
  // A 64-bit or unsigned value stays Int only if it fits in int32: 5 does, while 2^40 and
  // 4000000000 exceed 2147483647 and become Float.
  EXPECT_EQ(Dynamic(int64_t(1) << 40).kind(), DynKind::Float);
  EXPECT_EQ(Dynamic(uint32_t(4000000000u)).kind(), DynKind::Float);
  EXPECT_EQ(Dynamic(2.5f).kind(), DynKind::Float);
  EXPECT_EQ(sizeof(Dynamic), 16u);
  // Int and float compare by value but keep their kinds.
  EXPECT_TRUE(Dynamic(1) == Dynamic(1.0));
  // same() also compares the kind, so it tells apart two values that == treats as equal.
  EXPECT_FALSE(Dynamic(1).same(Dynamic(1.0)));
}

TEST(Dynamic, NumbersTruthAndObjectValues) {
  EXPECT_EQ(Dynamic().asNumber(), 0.0);
  EXPECT_EQ(Dynamic(true).asNumber(), 1.0);
  // A string counts as 0 even when it holds digits; asNumber does not parse text.
  EXPECT_EQ(Dynamic("5").asNumber(), 0.0);
  EXPECT_EQ(Dynamic(-2.9).asInt(), -2);
  EXPECT_EQ(Dynamic(std::nan("")).asInt(), INT32_MIN);
  // asBool: integer part not 0.
  EXPECT_FALSE(Dynamic(0.5).asBool());
  EXPECT_TRUE(Dynamic(-1.5).asBool());
  // asInt gives INT32_MIN for NaN, which is not 0, so asBool cannot simply test the result of
  // asInt.
  EXPECT_FALSE(Dynamic(std::nan("")).asBool());
  // truthy: any non-zero number, non-empty string, any box.
  EXPECT_TRUE(Dynamic(0.5).truthy());
  EXPECT_FALSE(Dynamic("").truthy());
  EXPECT_FALSE(Dynamic().truthy());
  EXPECT_TRUE(Dynamic::array().truthy());
  // "object value": instance, record, string, list, class: yes.
  EXPECT_TRUE(Dynamic("s").isObjectValue());
  EXPECT_TRUE(Dynamic::record().isObjectValue());
  EXPECT_TRUE(Dynamic::array().isObjectValue());
  EXPECT_FALSE(Dynamic(1).isObjectValue());
  EXPECT_FALSE(Dynamic().isObjectValue());
  // A function is not an object value, although it is held by reference like a list or a record.
  EXPECT_FALSE(Dynamic::function([](Args) { return Dynamic(); }).isObjectValue());
}

TEST(Dynamic, TextForms) {
  struct Case {
    Dynamic v;
    const char* text;
  } cases[] = {
      {Dynamic(), "null"},
      {Dynamic(true), "true"},
      {Dynamic(false), "false"},
      {Dynamic(-12), "-12"},
      {Dynamic(3.0), "3"},
      {Dynamic(0.1), "0.1"},
      {Dynamic(1e21), "1e+21"},
      {Dynamic("a b"), "a b"},
      {Dynamic::array({1, 2.5, "x", Dynamic(), Dynamic::array({0, 0})}), "[1,2.5,x,null,[0,0]]"},
      {Dynamic::array({-10, 5}), "[-10,5]"},
      {Dynamic::record({{"a", 1}, {"b", "x"}}), "{a: 1, b: x}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.toString(), c.text);
}

TEST(Dynamic, SelfContainingValuesPrintWithoutEndlessRecursion) {
  Dynamic list = Dynamic::array({1});
  // The list now holds a reference to its own box, so writing its text would descend without end
  // if nothing limited the depth.
  list.push(list);
  Dynamic rec = Dynamic::record({{"self", Dynamic()}});
  rec.set("self", rec);
  std::string text = list.toString();
  EXPECT_EQ(text.substr(0, 6), "[1,[1,");
  EXPECT_NE(text.find("..."), std::string::npos);
  EXPECT_NE(rec.toString().find("..."), std::string::npos);
  EXPECT_EQ(Dynamic::array({Dynamic::array({2})}).toString(), "[[2]]");  // the depth is given back
  // Break the cycles so the boxes are freed.
  list.arrayBox()->items.clear();
  rec.remove("self");
}

TEST(Dynamic, TextFormIsBoundedInTotalLengthNotOnlyDepth) {
  // A map that holds itself under three keys: bounded by depth alone its text
  // would have 3^64 parts.
  Dynamic map = Dynamic::stringMap();
  for (const char* k : {"a", "b", "c"}) map.stringMapBox()->entries.set(k, map);
  const std::string text = map.toString();
  EXPECT_EQ(text.substr(0, 13), "{a => {a => {");
  // The limit checked here is 2 x 2^20 = 2097152 bytes, far above what any short text needs but
  // far below the unbounded expansion.
  EXPECT_LT(text.size(), size_t(2) << 20);
  EXPECT_NE(text.find("..."), std::string::npos);
  // Called on the box itself, the same bound holds.
  EXPECT_LT(map.stringMapBox()->toString().size(), size_t(2) << 20);

  // One long text shared by a thousand items is not written a thousand times.
  Dynamic big(std::string(100000, 'x'));
  Dynamic list = Dynamic::array();
  // The record takes the list while it is still empty; since both share one box, the items pushed
  // below show up in the record's text too.
  Dynamic nested = Dynamic::record({{"list", list}});
  for (int i = 0; i < 1000; ++i) list.push(big);
  // Written out in full, the thousand items would take 1000 x 100000 = 100 million bytes.
  EXPECT_LT(list.toString().size(), size_t(2) << 20);
  EXPECT_LT(nested.toString().size(), size_t(2) << 20);
  EXPECT_EQ(list.toString().substr(0, 4), "[xxx");
  // A text cut short ends on a whole character.
  Dynamic wide = Dynamic::array();
  // Each item ends in a two-byte UTF-8 character. The full text would be 20 x 100002 bytes plus 19
  // commas and 2 brackets, 2000061 in total, and it is already expected to be cut.
  for (int i = 0; i < 20; ++i) wide.push(std::string(100000, 'x') + "\xC3\xA9");
  const std::string cut = wide.toString();
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  // A cut between the two bytes would leave the lead byte followed by the first dot, so the last
  // lead byte found must still have its second byte.
  const size_t lead = cut.find_last_of('\xC3');
  ASSERT_NE(lead, std::string::npos);
  EXPECT_EQ(static_cast<unsigned char>(cut[lead + 1]), 0xA9);

  // A long string on its own is not nested in anything: its text is itself.
  const std::string longText(3 << 20, 'y');
  // At 3 x 2^20 bytes this string is longer than the limit on nested text, and still has to come
  // out complete.
  EXPECT_EQ(Dynamic(longText).toString(), longText);
  std::string appended = "<";
  Dynamic(longText).appendTo(appended);
  EXPECT_EQ(appended.size(), longText.size() + 1);

  // The next text form starts with a whole budget again.
  EXPECT_EQ(Dynamic::array({1, "two"}).toString(), "[1,two]");
  EXPECT_EQ(Dynamic::record({{"a", 1}}).toString(), "{a: 1}");
  // Emptying the map drops the three references it holds to itself, so its box can be freed when
  // the variable goes.
  map.stringMapBox()->entries = {};
}

TEST(Dynamic, ListsAreSharedByReference) {
  Dynamic a = Dynamic::array({1, 2});
  Dynamic b = a;
  b.push(3);
  b.setAt(0, "first");
  EXPECT_EQ(a.length(), 3);
  EXPECT_EQ(a.at(0).asString(), "first");
  EXPECT_TRUE(a.at(3).isNull());
  EXPECT_TRUE(a.at(-1).isNull());
  // Index 5 on a list of 3 makes the length 6: slots 3 and 4 are filled with null and slot 5 takes
  // the 9.
  a.setAt(5, 9);  // grows with nulls
  EXPECT_EQ(b.length(), 6);
  EXPECT_TRUE(b.at(4).isNull());
  // The two holders are a and b; asking for the raw box adds no reference.
  EXPECT_EQ(a.arrayBox()->refCount(), 2);
  // Different lists with the same content are different values.
  EXPECT_FALSE(Dynamic::array({1}) == Dynamic::array({1}));
  EXPECT_TRUE(a == b);
}

TEST(Dynamic, RecordsKeepOrderAndTellAbsentFromNull) {
  Dynamic r = Dynamic::record();
  r.set("zeta", 1);
  r.set("alpha", Dynamic());
  r.set("mid", 3);
  EXPECT_TRUE(r.has("alpha"));
  EXPECT_TRUE(r.get("alpha").isNull());
  EXPECT_FALSE(r.has("missing"));
  // get answers null for a missing key as well as for a stored null, so has is what separates the
  // two.
  EXPECT_TRUE(r.get("missing").isNull());
  EXPECT_EQ(r.keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
  r.set("zeta", 10);  // replacing keeps the position
  EXPECT_EQ(r.keys().front(), "zeta");
  EXPECT_EQ(r.get("zeta").intValue(), 10);
  EXPECT_TRUE(r.remove("alpha"));
  EXPECT_FALSE(r.remove("alpha"));
  EXPECT_EQ(r.keys(), (std::vector<std::string>{"zeta", "mid"}));
  EXPECT_EQ(r.get("mid").intValue(), 3);  // index rebuilt after the removal
  r.set("alpha", 4);
  // A key that was removed and set again counts as new and goes to the end, unlike a replaced one.
  EXPECT_EQ(r.keys(), (std::vector<std::string>{"zeta", "mid", "alpha"}));
  Dynamic alias = r;
  alias.set("shared", true);
  EXPECT_TRUE(r.has("shared"));
}

TEST(Dynamic, MapsByStringIntAndObject) {
  Dynamic s = Dynamic::stringMap();
  s.set("b", 1);
  s.set("a", 2);
  EXPECT_EQ(s.kind(), DynKind::StringMap);
  // Keys come back in the order they were inserted, not sorted.
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"b", "a"}));

  Dynamic im = Dynamic::intMap();
  im.intMapBox()->entries.set(7, "seven");
  im.intMapBox()->entries.set(-1, "minus");
  EXPECT_EQ(im.intMapBox()->entries.get(7).asString(), "seven");
  EXPECT_EQ(im.toString(), "{7 => seven, -1 => minus}");

  Dynamic om = Dynamic::objectMap();
  // Both keys are empty records, so a map that compared contents would merge them into one entry.
  Dynamic k1 = Dynamic::record(), k2 = Dynamic::record();
  om.objectMapBox()->entries.set(k1, 1);
  om.objectMapBox()->entries.set(k2, 2);
  EXPECT_EQ(om.objectMapBox()->entries.get(k1).intValue(), 1);
  EXPECT_EQ(om.objectMapBox()->entries.get(k2).intValue(), 2);
  EXPECT_EQ(om.objectMapBox()->entries.size(), 2u);  // keys by identity, not content
}

TEST(Dynamic, FunctionsCallAndCompareByIdentity) {
  int calls = 0;
  Dynamic f = Dynamic::function([&](Args a) {
    ++calls;
    return Dynamic(a.size() > 1 ? a[0].asNumber() + a[1].asNumber() : -1.0);
  });
  EXPECT_EQ(f({1, 2.5}).asNumber(), 3.5);
  EXPECT_EQ(calls, 1);
  Dynamic same = f;
  Dynamic other = Dynamic::function([&](Args) { return Dynamic(); });
  EXPECT_TRUE(f == same);
  EXPECT_FALSE(f == other);
  // Calling a value that is no function raises an Error instead of quietly giving null.
  EXPECT_THROW(Dynamic(3).call({}), Error);
}

TEST(Dynamic, CopiesCountReferences) {
  Ref<DynRecord> rec = make<DynRecord>();
  {
    Dynamic a(rec);
    Dynamic b = a;
    Dynamic c = std::move(b);
    EXPECT_TRUE(b.isNull());
    // The move hands b's reference to c and leaves b null, so the holders are rec, a and c.
    // Assigning 5 to a then releases one, and the end of the block releases c's.
    EXPECT_EQ(rec->refCount(), 3);
    a = Dynamic(5);
    EXPECT_EQ(rec->refCount(), 2);
  }
  EXPECT_EQ(rec->refCount(), 1);
}

TEST(DynTraits, ConversionsFollowTheFieldRules) {
  int32_t i = 0;
  EXPECT_TRUE(fromDynamic(Dynamic(-3.9), i));
  EXPECT_EQ(i, -3);
  EXPECT_TRUE(fromDynamic(Dynamic(true), i));
  EXPECT_EQ(i, 1);
  // Text is not parsed into a number: the conversion is refused, where asNumber would have given
  // 0.
  EXPECT_FALSE(fromDynamic(Dynamic("12"), i));
  bool b = false;
  EXPECT_TRUE(fromDynamic(Dynamic(0.7), b));
  // The bool rule is that of asBool, not of truthy: 0.7 has the integer part 0 and so becomes
  // false.
  EXPECT_FALSE(b);
  EXPECT_TRUE(fromDynamic(Dynamic(2), b));
  EXPECT_TRUE(b);
  EXPECT_FALSE(fromDynamic(Dynamic("true"), b));
  std::string s;
  EXPECT_TRUE(fromDynamic(Dynamic(2.5), s));
  EXPECT_EQ(s, "2.5");
  EXPECT_TRUE(fromDynamic(Dynamic(false), s));
  EXPECT_EQ(s, "false");
  EXPECT_FALSE(fromDynamic(Dynamic::array(), s));
  std::vector<int32_t> v;
  EXPECT_TRUE(fromDynamic(Dynamic::array({1, 2.9, true}), v));
  EXPECT_EQ(v, (std::vector<int32_t>{1, 2, 1}));
  EXPECT_FALSE(fromDynamic(Dynamic::array({1, "x"}), v));
  EXPECT_EQ(v, (std::vector<int32_t>{1, 2, 1}));  // untouched when refused
  // Starts out holding a value, so that the check below shows null clearing it.
  std::optional<double> o = 1.0;
  EXPECT_TRUE(fromDynamic(Dynamic(), o));
  EXPECT_FALSE(o.has_value());

  // Shared boxes keep their identity; the other box kind is refused.
  Dynamic list = Dynamic::array({1});
  Ref<DynArray> arr;
  EXPECT_TRUE(fromDynamic(list, arr));
  // The typed reference must point at the very same box, so changes made through it reach the
  // Dynamic.
  EXPECT_EQ(arr.get(), list.arrayBox());
  Ref<DynRecord> rec;
  EXPECT_FALSE(fromDynamic(list, rec));
  EXPECT_TRUE(fromDynamic(Dynamic::record(), rec));
  EXPECT_TRUE(toDynamic(rec).isRecord());

  // Callbacks round-trip through function values.
  std::function<int32_t(int32_t, double)> cb = [](int32_t a, double b) { return a * 10 + static_cast<int32_t>(b); };
  Dynamic fv = toDynamic(cb);
  // The arguments are converted to the callback's parameter types, giving 3 x 10 + 4 = 34, and the
  // result comes back as an Int.
  EXPECT_EQ(fv({3, 4.5}).intValue(), 34);
  std::function<double(double)> back;
  EXPECT_TRUE(fromDynamic(Dynamic::function([](Args a) { return Dynamic(a[0].asNumber() * 2); }), back));
  EXPECT_EQ(back(1.25), 2.5);
}
