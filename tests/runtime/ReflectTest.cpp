/*
 * Checks the reflection layer: classes and enums register tables of members, and the tests read,
 * write, call, create and list those members by name through Reflect. Values travel as Dynamic and
 * are converted to the C++ type of the field or parameter; one that does not convert raises an
 * Error whose text the tests compare. The test classes record what reached them, with counters
 * such as setterRuns, killed and calls, so a refused write or call can be told from one that ran.
 * Static members keep their value between tests, so the tests that depend on count or origin set
 * it first.
 */
#include "runtime/Reflect.h"

#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <string>
#include <vector>

// A small class tree with the shapes the engine's tables use: plain fields,
// properties whose setter has side effects, methods, statics, an interface
// diamond and an enum.

enum class TestAlign { TOP, CENTER, BOTTOM };
BT_ENUM(TestAlign);
BT_REFLECT_ENUM(TestAlign, "engine.test.TestAlign") { e.values({"TOP", "CENTER", "BOTTOM"}); }

enum class TestMode { PLAIN, SIZED };
BT_ENUM(TestMode);
BT_REFLECT_ENUM(TestMode, "engine.test.TestMode") {
  e.value("PLAIN");
  // The 2 is the number of arguments a SIZED value carries: creating it with two succeeds and with
  // one is refused.
  e.value("SIZED", 2);
}

class ITestBasic {
  BT_INTERFACE(ITestBasic)
 public:
  virtual ~ITestBasic() = default;
};
class ITestSprite : public virtual ITestBasic {
  BT_INTERFACE(ITestSprite)
};
class ITestWidget : public virtual ITestSprite {
  BT_INTERFACE(ITestWidget)
};
// Stands apart from the ITestBasic chain and is a further polymorphic base of TestSprite, so
// getting an ITestClickable pointer from an object takes a proper conversion, not a reuse of the
// object's address.
class ITestClickable {
  BT_INTERFACE(ITestClickable)
 public:
  virtual ~ITestClickable() = default;
  virtual int32_t clicks() const = 0;
};

BT_REFLECT(ITestBasic, "engine.test.ITestBasic") {}
BT_REFLECT(ITestSprite, "engine.test.ITestSprite") { c.implements<ITestBasic>(); }
// The tables name just the direct parent interface. The test that a TestSprite is an ITestBasic
// therefore depends on the lookup following ITestWidget to ITestSprite to ITestBasic.
BT_REFLECT(ITestWidget, "engine.test.ITestWidget") { c.implements<ITestSprite>(); }
// Bound on the interface alone: TestSprite's own table does not repeat clicks, and calling it on a
// sprite by name still finds it here.
BT_REFLECT(ITestClickable, "engine.test.ITestClickable") { c.method("clicks", &ITestClickable::clicks); }

class TestPoint : public Object {
  BT_CLASS(TestPoint, Object)
 public:
  TestPoint(double x = 0, double y = 0) : x(x), y(y) {}
  double x, y;
};
BT_REFLECT(TestPoint, "engine.test.TestPoint") {
  // No defaults are listed, so an argument left out is converted from null: creating a point with
  // just 1 gives x 1 and y 0.
  c.ctor<double, double>();
  c.field("x", &TestPoint::x);
  c.field("y", &TestPoint::y);
}

class TestBasic : public Object {
  BT_CLASS(TestBasic, Object)
  // Private: only the table (bound from inside the class) reaches them.
  std::string _secret = "s";
  std::string _open = "o";

 public:
  int32_t ID = -1;
  bool visible = true;
  int32_t killed = 0;
  const std::string& secret() const { return _secret; }
  const std::string& open() const { return _open; }
  void kill() { ++killed; }
  static int32_t count;
};
int32_t TestBasic::count = 0;
BT_REFLECT(TestBasic, "engine.test.TestBasic") {
  c.ctor<>();
  c.field("ID", &TestBasic::ID);
  c.field("visible", &TestBasic::visible);
  // Names with a leading underscore are closed to script writes unless marked. _secret is the
  // closed case and _open, with scriptWritable(), the open one; _secret still takes writes made
  // with the default access.
  c.field("_secret", &TestBasic::_secret);
  c.field("_open", &TestBasic::_open).scriptWritable();
  c.method("kill", &TestBasic::kill);
  c.staticField("count", &TestBasic::count);
}

class TestSprite : public TestBasic, public ITestWidget, public ITestClickable {
  BT_CLASS(TestSprite, TestBasic)
 public:
  // scale is created by its member initializer before the body runs, and a TestPoint starts at 0,
  // 0, so the body raises it to 1, 1, which gives a width of 16. In the name initializer the inner
  // name is the parameter, not the member.
  TestSprite(double x = 0, double y = 0, std::string name = "") : name(std::move(name)) {
    scale->x = 1;
    scale->y = 1;
    this->x = x;
    this->y = y;
  }
  double x = 0, y = 0;
  double alpha = 1;
  int32_t setterRuns = 0;
  std::string name;
  Ref<TestPoint> scale = make<TestPoint>();
  Ref<TestSprite> next;
  TestAlign align = TestAlign::TOP;
  std::vector<int32_t> frames;
  // Clamps to the range 0 to 1 and counts its runs, which lets tests see whether a write went
  // through the setter: 2 stores 1, -1 stores 0, and both raise setterRuns by one.
  double set_alpha(double v) {
    ++setterRuns;
    alpha = v < 0 ? 0 : (v > 1 ? 1 : v);
    return alpha;
  }
  // Computed when read, so a change to scale shows at once: a scale x of 1 gives 16 and 2 gives
  // 32.
  double get_width() const { return 16 * scale->x; }
  int32_t add(int32_t a, int32_t b) const { return a + b; }
  int32_t clicks() const override { return 7; }
  static double lerp(double a, double b, double t) { return a + (b - a) * t; }
};
BT_REFLECT(TestSprite, "engine.test.TestSprite") {
  // argOr supplies the fallback when an argument is left out or null. The fallback name "unnamed"
  // differs from the constructor's empty one, so a test can tell that the factory ran with its own
  // values.
  c.factory([](Args a) { return make<TestSprite>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), argOr(a, 2, std::string("unnamed"))); });
  c.field("x", &TestSprite::x);
  c.field("y", &TestSprite::y);
  // Reads take the field directly, ordinary writes go through set_alpha, and a plain write stores
  // into the field without it.
  c.property("alpha", &TestSprite::alpha, &TestSprite::set_alpha);
  // With a getter and no setter the property is read-only, and writing it by name raises an Error.
  c.property("width", &TestSprite::get_width);
  c.field("name", &TestSprite::name);
  c.field("scale", &TestSprite::scale);
  c.field("next", &TestSprite::next);
  c.field("align", &TestSprite::align);
  c.field("frames", &TestSprite::frames);
  c.method("add", &TestSprite::add);
  // This form receives the raw arguments and converts them itself through argOr. An argument left
  // out counts as 0; with x at 3 and an argument of 1.5 the result is 4.5.
  c.method("sum", [](TestSprite& self, Args a) -> Dynamic { return self.x + argOr(a, 0, 0.0); });
  c.staticMethod("lerp", &TestSprite::lerp);
  c.implements<ITestWidget>();
  c.implements<ITestClickable>();
}

// Methods, functions and a constructor whose last parameters have defaults,
// bound in one line each with the defaults listed.
class TestMixer : public Object {
  BT_CLASS(TestMixer, Object)
 public:
  explicit TestMixer(double gain = 0, std::string label = "mixer") : gain(gain), label(std::move(label)) {}
  double gain;
  std::string label;
  int32_t calls = 0;
  std::string lastTag;
  // The defaults of the C++ signature are the ones the table repeats.
  double mix(double a, double b = 2.0, const std::string& tag = "dry") {
    // calls and lastTag record that the method ran and with which tag, so a test can check that a
    // refused call did not get here and which default was filled in.
    ++calls;
    lastTag = tag;
    return a * gain + b;
  }
  void retag(const std::string& tag = "reset") { label = tag; }
  static int32_t clampTo(int32_t v, int32_t lo = 0, int32_t hi = 100) { return v < lo ? lo : (v > hi ? hi : v); }
  // A text view and an object by reference (one is required).
  static std::string describe(const TestMixer& m, std::string_view prefix = "gain ") {
    // The gain is cut to a whole number before printing, so 10.0 gives "gain 10" and not a run of
    // decimals.
    return std::string(prefix) + std::to_string(static_cast<int32_t>(m.gain));
  }
  // Parameters a by-name value is held for: an optional text or list by
  // pointer, a span, an interface pointer.
  static std::string tagOf(const std::string* tag) { return tag ? "<" + *tag + ">" : "none"; }
  static int32_t sumOf(const std::vector<int32_t>* values) {
    int32_t sum = 0;
    // A null pointer gives -1 so that no list can be told from an empty one, whose sum is 0.
    if (!values) return -1;
    for (int32_t v : *values) sum += v;
    return sum;
  }
  static int32_t countOf(std::span<const double> values) { return static_cast<int32_t>(values.size()); }
  // A sprite answers 7, a result that needs the object pointer converted to its ITestClickable
  // base; null gives -1.
  static int32_t clicksOf(ITestClickable* c) { return c ? c->clicks() : -1; }
};
BT_REFLECT(TestMixer, "engine.test.TestMixer") {
  // Defaults fill the parameters from the right, so the one value given here belongs to label.
  // gain has none and is converted from null to 0 when left out.
  c.ctor<double, std::string>(defaults("mixer"));
  c.field("gain", &TestMixer::gain);
  c.field("label", &TestMixer::label);
  // A pointer to a member function does not carry the default arguments of its declaration, so
  // they are given again here, and a change to them has to be made in both places.
  c.method("mix", &TestMixer::mix, defaults(2.0, "dry"));
  c.method("retag", &TestMixer::retag, defaults("reset"));
  c.staticMethod("clampTo", &TestMixer::clampTo, defaults(0, 100));
  c.staticMethod("describe", &TestMixer::describe, defaults("gain "));
  // No default is listed for this pointer parameter: a null argument, or none at all, arrives as a
  // null pointer, and tagOf answers "none".
  c.staticMethod("tagOf", &TestMixer::tagOf);
  c.staticMethod("sumOf", &TestMixer::sumOf);
  c.staticMethod("countOf", &TestMixer::countOf);
  c.staticMethod("clicksOf", &TestMixer::clicksOf);
  // A method written beside the table, the object first.
  c.method("scaled", +[](TestMixer& m, double k) { return m.gain * k; }, defaults(2.0));
}

// A small value class that stands for an Int code; its members are bound at
// class level with the value first.
class TestTint {
  BT_INTERFACE(TestTint)
 public:
  using IntCode = int32_t;
  // Not explicit, so together with the conversion operator below it lets the value pass as its Int
  // code in both directions, which is the form the tests hand in and read back.
  constexpr TestTint(int32_t code = 0) noexcept : code(code) {}
  constexpr operator int32_t() const noexcept { return code; }
  TestTint darker(int32_t by = 16) const { return TestTint(code - by); }
  // Changes the value itself and returns a reference to it, so a bound call has to turn the result
  // into an Int while that value still exists: 1 shifted by the default 8 gives 256.
  TestTint& shift(int32_t bits = 8) {
    code <<= bits;
    return *this;
  }
  static TestTint mixOf(TestTint a, TestTint b = TestTint(1)) { return TestTint(a.code + b.code); }
  int32_t code;
};
BT_REFLECT(TestTint, "engine.test.TestTint") {
  // darker and shift are ordinary members bound at class level: the value they work on becomes
  // argument 0, and the listed default goes to the parameter after it. darker with 100 alone gives
  // 100 - 16 = 84.
  c.staticMethod("darker", &TestTint::darker, defaults(16));
  c.staticMethod("shift", &TestTint::shift, defaults(8));
  c.staticMethod("mixOf", &TestTint::mixOf, defaults(TestTint(1)));
}

// Made by a class-level `create` (two-phase construction).
class TestMade : public Object {
  BT_CLASS(TestMade, Object)
 public:
  // Fills the fields first and sets ready last. A bare make leaves ready false, so a test that
  // finds it true knows that creation by name came through this function.
  static Ref<TestMade> create(std::string name, int32_t size = 3, TestTint tint = TestTint(7)) {
    auto m = make<TestMade>();
    m->name = std::move(name);
    m->size = size;
    m->tint = tint;
    m->ready = true;
    return m;
  }
  std::string name;
  int32_t size = 0;
  TestTint tint;
  bool ready = false;
};
// The table takes over create's own parameter list. The two defaults line up with the last
// parameters, size and tint, which leaves name without one.
BT_REFLECT(TestMade, "engine.test.TestMade") { c.factory(&TestMade::create, defaults(3, TestTint(7))); }

// Whether `fn` binds with the given defaults (the table would not compile).
template <class F, class... D>
concept BindsWithDefaults = requires(ClassBuilder<TestMixer>& c, F fn, Defaults<D...> d) { c.method("m", fn, d); };
using MixFn = decltype(&TestMixer::mix);
// Checked at compile time: mix takes a double, a double and a text, and defaults line up from the
// right, so double and const char* match b and tag.
static_assert(BindsWithDefaults<MixFn, double, const char*>);
static_assert(BindsWithDefaults<MixFn, std::string>);  // only the last parameter defaulted
static_assert(BindsWithDefaults<MixFn, double, double, std::string>);  // every parameter defaulted
static_assert(!BindsWithDefaults<MixFn, double, double, double, std::string>);  // more defaults than parameters
static_assert(!BindsWithDefaults<MixFn, int, const char*>);  // an int literal narrows into a double parameter
static_assert(!BindsWithDefaults<MixFn, double, double>);    // a number is no default for a text parameter
static_assert(!BindsWithDefaults<MixFn, const char*, double>);  // defaults in the wrong order


namespace {
// Catches an Error and returns its text ("" when nothing was raised).
template <class F>
std::string errorText(F&& f) {
  // Catches Error alone; another exception type would leave the function and fail the test.
  // Comparing the result with an empty string therefore asks whether the action was refused,
  // whatever the wording.
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}
}  // namespace

TEST(Reflect, WritesByNameRunSettersAndConvert) {
  auto s = make<TestSprite>();
  Dynamic d(s);
  // 2.0 lies above the range that set_alpha allows, so a stored 1.0 together with one setter run
  // shows that the write went through the setter.
  Reflect::setField(d, "alpha", 2.0);
  EXPECT_EQ(s->alpha, 1.0);  // set_alpha clamped
  EXPECT_EQ(s->setterRuns, 1);
  Reflect::setField(d, "alpha", 0.25, Access::Code, Write::Plain);  // plain store skips the setter
  EXPECT_EQ(s->alpha, 0.25);
  EXPECT_EQ(s->setterRuns, 1);
  EXPECT_EQ(Reflect::field(d, "alpha").floatValue(), 0.25);

  Reflect::setField(d, "ID", 7.9);  // float to int truncates
  EXPECT_EQ(s->ID, 7);
  Reflect::setField(d, "ID", -7.9);
  EXPECT_EQ(s->ID, -7);
  // 3000000000 - 4294967296 = -1294967296, the value left when just the low 32 bits are kept.
  Reflect::setField(d, "ID", 3e9);  // beyond 32 bits: low bits
  EXPECT_EQ(s->ID, -1294967296);
  Reflect::setField(d, "ID", true);
  EXPECT_EQ(s->ID, 1);
  // A Bool takes a number by its integer part: 0.5 becomes 0 and so false, while -2 is not 0 and
  // so true.
  Reflect::setField(d, "visible", 0.5);  // integer part 0
  EXPECT_FALSE(s->visible);
  Reflect::setField(d, "visible", -2);
  EXPECT_TRUE(s->visible);
  Reflect::setField(d, "name", 2.5);
  EXPECT_EQ(s->name, "2.5");
  Reflect::setField(d, "x", 4);  // int to float field
  EXPECT_EQ(s->x, 4.0);
  EXPECT_TRUE(Reflect::field(d, "x").isFloat());
  EXPECT_TRUE(Reflect::field(d, "ID").isInt());
  // Lists convert element by element with the same rules as a single value, so 2.7 becomes 2.
  Reflect::setField(d, "frames", Dynamic::array({1, 2.7}));
  EXPECT_EQ(s->frames, (std::vector<int32_t>{1, 2}));
}

TEST(Reflect, WrongTypesAreRefusedWithoutChange) {
  auto s = make<TestSprite>();
  Dynamic d(s);
  s->ID = 5;
  // Text is not parsed into a number, even when it holds nothing but digits.
  EXPECT_NE(errorText([&] { Reflect::setField(d, "ID", "12"); }), "");
  EXPECT_EQ(s->ID, 5);
  EXPECT_NE(errorText([&] { Reflect::setField(d, "alpha", Dynamic::record()); }), "");
  // The value is refused before the setter is called, so the count is still 0.
  EXPECT_EQ(s->setterRuns, 0);
  EXPECT_NE(errorText([&] { Reflect::setField(d, "visible", "true"); }), "");
  // One element that does not convert refuses the list as a whole.
  EXPECT_NE(errorText([&] { Reflect::setField(d, "frames", Dynamic::array({"x"})); }), "");
  EXPECT_NE(errorText([&] { Reflect::setField(d, "scale", 3); }), "");
  // Read-only property and methods cannot be written.
  EXPECT_NE(errorText([&] { Reflect::setField(d, "width", 3); }), "");
  // A method is no field, so the write gets the same message as an unknown name.
  EXPECT_EQ(errorText([&] { Reflect::setField(d, "kill", 3); }), "Invalid field:kill");
  // An object of another class is refused; the field keeps its object.
  auto first = make<TestSprite>();
  Reflect::setField(d, "next", first);
  EXPECT_EQ(errorText([&] { Reflect::setField(d, "next", make<TestPoint>()); }),
            "Invalid value for TestSprite.next: expected TestSprite, got TestPoint");
  EXPECT_EQ(s->next, first);
  Reflect::setField(d, "next", Dynamic());  // null stays a valid object value
  EXPECT_FALSE(s->next);
  // Enum fields take values of their own enum only.
  Reflect::setField(d, "align", btEnumOf(static_cast<TestAlign*>(nullptr)).create("BOTTOM"));
  EXPECT_EQ(s->align, TestAlign::BOTTOM);
  // The null pointer is there for its type, which selects the enum. TestMode's value at index 0
  // and the bare number 1 are both refused: neither stands in for a TestAlign value.
  EXPECT_NE(errorText([&] { Reflect::setField(d, "align", btEnumOf(static_cast<TestMode*>(nullptr)).value(0)); }), "");
  EXPECT_NE(errorText([&] { Reflect::setField(d, "align", 1); }), "");
  EXPECT_EQ(s->align, TestAlign::BOTTOM);
}

TEST(Reflect, UnknownNamesAndScriptRules) {
  auto s = make<TestSprite>();
  Dynamic d(s);
  EXPECT_TRUE(Reflect::field(d, "nope").isNull());
  // Reading an unknown name gives null while writing it raises an Error, so a misspelt name in a
  // write to an object does not pass unnoticed.
  EXPECT_EQ(errorText([&] { Reflect::setField(d, "nope", 1); }), "Invalid field:nope");
  // "_" names: engine code may write, scripts only when marked.
  EXPECT_EQ(errorText([&] { Reflect::setField(d, "_secret", "x", Access::Script); }), "Invalid field:_secret");
  EXPECT_EQ(s->secret(), "s");
  // The same write without Access::Script succeeds, so the default access is that of engine code.
  Reflect::setField(d, "_secret", "x");
  EXPECT_EQ(s->secret(), "x");
  Reflect::setField(d, "_open", "y", Access::Script);
  EXPECT_EQ(s->open(), "y");
  EXPECT_EQ(Reflect::field(d, "_secret").asString(), "x");  // reads stay open
  // Statics: unknown reads null, unknown writes are ignored.
  Dynamic cls(&TestBasic::staticClass());
  TestBasic::count = 0;
  // Given a class value, setField works on the static members, with the same conversion: 4.5 is
  // stored as 4.
  Reflect::setField(cls, "count", 4.5);
  EXPECT_EQ(TestBasic::count, 4);
  EXPECT_EQ(Reflect::field(cls, "count").intValue(), 4);
  EXPECT_TRUE(Reflect::field(cls, "missing").isNull());
  EXPECT_NO_THROW(Reflect::setField(cls, "missing", 1));
  EXPECT_TRUE(Reflect::hasField(d, "alpha"));
  EXPECT_TRUE(Reflect::hasField(d, "ID"));  // inherited
  EXPECT_FALSE(Reflect::hasField(d, "count"));  // statics are not instance fields
}

TEST(Reflect, DottedPaths) {
  auto s = make<TestSprite>();
  s->next = make<TestSprite>(5, 6);
  Dynamic d(s);
  EXPECT_EQ(Reflect::getPath(d, "scale.x").asNumber(), 1.0);
  // The path reads scale and writes x on the point it finds, so the sprite's own point changes and
  // not a copy of it.
  Reflect::setPath(d, "scale.x", 2);
  EXPECT_EQ(s->scale->x, 2.0);
  EXPECT_EQ(Reflect::getPath(d, "width").asNumber(), 32.0);  // getter sees the new scale
  // The last step is an ordinary write by name, so the setter of the inner sprite runs and clamps
  // -1 to 0.
  Reflect::setPath(d, "next.alpha", -1.0);
  EXPECT_EQ(s->next->alpha, 0.0);
  EXPECT_EQ(s->next->setterRuns, 1);
  // next.next is null, so there is no object to take x from. A read gives null, while the write
  // below raises an Error naming next, the step that had no object.
  EXPECT_EQ(Reflect::getPath(d, "next.next.x").kind(), DynKind::Null);
  EXPECT_EQ(errorText([&] { Reflect::setPath(d, "next.next.x", 1); }), "Invalid field:next");
  EXPECT_EQ(errorText([&] { Reflect::setPath(d, "scale.z", 1); }), "Invalid field:z");
  // Lists and records along the way.
  s->frames = {4, 5, 6};
  // For a list, length and a decimal index work as path steps; an index past the end reads as
  // null.
  EXPECT_EQ(Reflect::getPath(d, "frames.length").intValue(), 3);
  EXPECT_EQ(Reflect::getPath(d, "frames.1").intValue(), 5);
  EXPECT_TRUE(Reflect::getPath(d, "frames.9").isNull());
  // Both entries refer to the sprite itself, so the write through sprite.y below shows up in s.
  Dynamic rec = Dynamic::record({{"sprite", d}, {"list", Dynamic::array({d})}});
  EXPECT_EQ(Reflect::getPath(rec, "list.0.scale.x").asNumber(), 2.0);
  Reflect::setPath(rec, "sprite.y", 9);
  EXPECT_EQ(s->y, 9.0);
  // A record accepts a name it does not have yet and puts it last, where an object would refuse
  // it.
  Reflect::setPath(rec, "extra", "new");
  EXPECT_EQ(rec.keys().back(), "extra");
}

TEST(Reflect, MethodsAreBoundValuesWithIdentity) {
  auto s = make<TestSprite>(3, 0);
  Dynamic d(s);
  Dynamic kill1 = Reflect::field(d, "kill");
  Dynamic kill2 = Reflect::field(d, "kill");
  ASSERT_TRUE(kill1.isFunction());
  EXPECT_TRUE(kill1 == kill2);  // same function on the same object: one listener
  // The same method on another object, or another method on the same object, gives a different
  // value; both parts take part in the comparison.
  EXPECT_FALSE(kill1 == Reflect::field(Dynamic(make<TestSprite>()), "kill"));
  EXPECT_FALSE(kill1 == Reflect::field(d, "add"));
  // Equal values must share a hash, or a container keyed on Dynamic could hold the same bound
  // method twice.
  EXPECT_EQ(std::hash<Dynamic>()(kill1), std::hash<Dynamic>()(kill2));
  kill1({});
  kill2({});
  EXPECT_EQ(s->killed, 2);
  // 3.9 is cut to 3 for the Int parameter, so the sum is 5.
  EXPECT_EQ(Reflect::callMethod(d, "add", {{Dynamic(2), Dynamic(3.9)}}).intValue(), 5);
  Dynamic args[] = {Dynamic(1.5)};
  EXPECT_EQ(Reflect::callMethod(d, "sum", args).asNumber(), 4.5);
  EXPECT_NE(errorText([&] { Reflect::callMethod(d, "add", {{Dynamic("a")}}); }), "");
  EXPECT_NE(errorText([&] { Reflect::callMethod(d, "nothing"); }), "");
  // The bound value holds its object weakly: once the object is gone, a
  // call is refused with an error instead of reaching freed memory.
  Dynamic bound;
  // Expires together with temp, which shows that the bound value did not keep the sprite alive.
  Weak<TestSprite> watch;
  {
    auto temp = make<TestSprite>();
    watch = temp;
    bound = Reflect::field(Dynamic(temp), "kill");
    bound({});
    EXPECT_EQ(temp->killed, 1);
  }
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(errorText([&] { bound({}); }), "Cannot call kill: its object no longer exists");
  // A second call gets the same refusal, so the first one left the bound value as it was.
  EXPECT_EQ(errorText([&] { bound({}); }), "Cannot call kill: its object no longer exists");
  // Class-level functions and interface methods.
  Dynamic cls(&TestSprite::staticClass());
  EXPECT_EQ(Reflect::callMethod(cls, "lerp", {{Dynamic(0), Dynamic(10), Dynamic(0.25)}}).asNumber(), 2.5);
  EXPECT_EQ(Reflect::callMethod(d, "clicks").intValue(), 7);
}

TEST(Reflect, RefusalsNameTheExpectedAndTheGivenType) {
  auto s = make<TestSprite>();
  Dynamic d(s);
  struct Case {
    const char* field;
    Dynamic value;
    const char* message;
  };
  // The message names the class that declares the member, so ID and visible say TestBasic although
  // the object is a TestSprite. A list with a wrong element is reported as a plain Array, without
  // saying which element did not convert.
  const Case cases[] = {
      {"alpha", Dynamic::record(), "Invalid value for TestSprite.alpha: expected Float, got Record"},
      {"ID", "12", "Invalid value for TestBasic.ID: expected Int, got String"},
      {"visible", Dynamic::array(), "Invalid value for TestBasic.visible: expected Bool, got Array"},
      {"name", Dynamic(make<TestPoint>()), "Invalid value for TestSprite.name: expected String, got TestPoint"},
      {"scale", 3, "Invalid value for TestSprite.scale: expected TestPoint, got Int"},
      {"frames", Dynamic::array({"x"}), "Invalid value for TestSprite.frames: expected Array<Int>, got Array"},
      {"align", btEnumOf(static_cast<TestMode*>(nullptr)).value(0),
       "Invalid value for TestSprite.align: expected TestAlign, got TestMode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(errorText([&] { Reflect::setField(d, c.field, c.value); }), c.message);
  }
  // Arguments are numbered from 0, so the second one is argument 1.
  EXPECT_EQ(errorText([&] { Reflect::callMethod(d, "add", {{Dynamic(1), Dynamic("two")}}); }),
            "Invalid argument 1 of add: expected Int, got String");
}

TEST(Reflect, MembersAreListedWithTheirTypes) {
  // What a debugger shows: each member, its type, whether it can be written.
  std::vector<std::string> rows;
  for (const MemberInfo& m : Reflect::describeMembers(Dynamic(make<TestSprite>())))
    rows.push_back(m.name + ": " + m.type + (m.writable ? "" : " (read only)"));
  // Rows come in table order, the sprite's own members before those of TestBasic. Functions and
  // the getter-only width count as read only.
  const std::vector<std::string> expected = {
      "x: Float",     "y: Float",           "alpha: Float",       "width: Float (read only)",
      "name: String", "scale: TestPoint",   "next: TestSprite",   "align: TestAlign",
      "frames: Array<Int>", "add: Function (read only)", "sum: Function (read only)", "ID: Int",
      "visible: Bool", "_secret: String",   "_open: String",      "kill: Function (read only)"};
  EXPECT_EQ(rows, expected);

  std::vector<MemberInfo> statics = Reflect::describeMembers(Dynamic(&TestSprite::staticClass()));
  // The static count of TestBasic is not listed for its subclass, which leaves lerp. The size is
  // asserted because the lines below index the list.
  ASSERT_EQ(statics.size(), 1u);
  EXPECT_EQ(statics[0].name, "lerp");
  EXPECT_EQ(statics[0].kind, MemberKind::Method);
  EXPECT_TRUE(statics[0].isStatic);

  // A record has no table of declared types, so the type shown is that of the value now stored; an
  // entry holding null is listed as Null.
  std::vector<MemberInfo> fields = Reflect::describeMembers(Dynamic::record({{"a", 1}, {"b", "t"}, {"c", Dynamic()}}));
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].type, "Int");
  EXPECT_EQ(fields[1].type, "String");
  EXPECT_EQ(fields[2].type, "Null");
}

TEST(Reflect, ClassesNamesAndKinds) {
  const Class* sprite = Reflect::resolveClass("engine.test.TestSprite");
  // Compares addresses: looking the class up by name returns the same Class object that
  // staticClass() gives.
  ASSERT_EQ(sprite, &TestSprite::staticClass());
  EXPECT_EQ(sprite->name(), "engine.test.TestSprite");
  EXPECT_EQ(sprite->shortName(), "TestSprite");
  EXPECT_EQ(sprite->parent(), &TestBasic::staticClass());
  // Classes are found by their full name; the short name alone gives a null pointer.
  EXPECT_EQ(Reflect::resolveClass("TestSprite"), nullptr);
  EXPECT_FALSE(sprite->isInterface());
  EXPECT_TRUE(ITestWidget::staticClass().isInterface());

  Dynamic s(make<TestSprite>());
  Dynamic b(make<TestBasic>());
  // Subclasses and interfaces, through the diamond.
  EXPECT_TRUE(TestBasic::staticClass().isInstance(s));
  EXPECT_TRUE(ITestBasic::staticClass().isInstance(s));
  EXPECT_TRUE(ITestSprite::staticClass().isInstance(s));
  EXPECT_TRUE(ITestClickable::staticClass().isInstance(s));
  EXPECT_FALSE(TestSprite::staticClass().isInstance(b));
  EXPECT_FALSE(ITestBasic::staticClass().isInstance(b));
  EXPECT_FALSE(TestPoint::staticClass().isInstance(s));
  // Null belongs to no class, so an isInstance check also rules out null.
  EXPECT_FALSE(TestBasic::staticClass().isInstance(Dynamic()));
  // Exact class.
  EXPECT_TRUE(Reflect::sameClass(s, Dynamic(make<TestSprite>())));
  // s is an instance of b's class by inheritance, yet sameClass compares the exact class and says
  // no.
  EXPECT_FALSE(Reflect::sameClass(s, b));
  EXPECT_EQ(s.toString(), "engine.test.TestSprite");
  EXPECT_EQ(Dynamic(sprite).toString(), "engine.test.TestSprite");
}

TEST(Reflect, CreationByName) {
  Dynamic args[] = {Dynamic(10), Dynamic(20.5)};
  Ref<Object> o = Reflect::createInstance("engine.test.TestSprite", args);
  auto* s = dynamic_cast<TestSprite*>(o.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->x, 10.0);
  EXPECT_EQ(s->y, 20.5);
  EXPECT_EQ(s->name, "unnamed");  // missing argument takes the default
  // A null argument acts like one left out: x takes 0 and the name becomes "unnamed", while the
  // argument between them keeps its place in the list.
  Dynamic withNull[] = {Dynamic(), Dynamic(1), Dynamic()};
  o = Reflect::createInstance("engine.test.TestSprite", withNull);
  s = dynamic_cast<TestSprite*>(o.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->x, 0.0);
  EXPECT_EQ(s->name, "unnamed");
  EXPECT_TRUE(TestBasic::staticClass().create()->getClass() == &TestBasic::staticClass());
  Dynamic pointArgs[] = {Dynamic(1)};
  auto p = refCast<TestPoint>(TestPoint::staticClass().create(pointArgs));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->x, 1.0);
  EXPECT_EQ(p->y, 0.0);  // null -> 0
  // An unknown name and an interface, which has nothing to construct, both raise an Error instead
  // of returning null.
  EXPECT_NE(errorText([] { Reflect::createInstance("engine.test.Nothing"); }), "");
  EXPECT_NE(errorText([] { ITestBasic::staticClass().create(); }), "");
  Dynamic badArgs[] = {Dynamic("x")};
  // argOr refuses text where its fallback is a number, and that Error comes out of createInstance.
  EXPECT_NE(errorText([&] { Reflect::createInstance("engine.test.TestSprite", badArgs); }), "");
}

TEST(Reflect, PathsFromAClassName) {
  TestBasic::count = 3;
  EXPECT_EQ(Reflect::resolvePath("engine.test.TestBasic.count").intValue(), 3);
  EXPECT_EQ(Reflect::resolvePath("engine.test.TestBasic").classValue(), &TestBasic::staticClass());
  EXPECT_TRUE(Reflect::resolvePath("engine.test.TestBasic.nothing").isNull());
  // A path that leads to no class gives null, and so do the empty path and a lone dot: resolvePath
  // raises no Error for them.
  EXPECT_TRUE(Reflect::resolvePath("engine.test").isNull());
  EXPECT_TRUE(Reflect::resolvePath("").isNull());
  EXPECT_TRUE(Reflect::resolvePath("nothing.at.all").isNull());
  EXPECT_TRUE(Reflect::resolvePath(".").isNull());
}

TEST(Reflect, MemberListingOwnFirstThenBases) {
  std::vector<std::string> names = TestSprite::staticClass().memberNames();
  std::vector<std::string> expected = {"x",  "y",       "alpha",   "width", "name",  "scale",  "next",
                                       "align", "frames", "add", "sum",   "ID",    "visible", "_secret",
                                       "_open", "kill"};
  // clicks can be called on a sprite but is not in this list: members found through an interface's
  // table are left out.
  EXPECT_EQ(names, expected);
  EXPECT_EQ(TestSprite::staticClass().staticNames(), std::vector<std::string>{"lerp"});
  EXPECT_EQ(Reflect::fieldNames(Dynamic(&TestBasic::staticClass())), std::vector<std::string>{"count"});
}

TEST(Reflect, Enums) {
  const Enum* align = Reflect::resolveEnum("engine.test.TestAlign");
  ASSERT_NE(align, nullptr);
  EXPECT_EQ(align->shortName(), "TestAlign");
  Dynamic top = align->create("TOP");
  EXPECT_EQ(top.toString(), "TestAlign.TOP");
  EXPECT_EQ(top.enumValue()->index(), 0);
  EXPECT_EQ(align->value(2).toString(), "TestAlign.BOTTOM");
  // Values without arguments are shared, so creating TOP by name and fetching index 0 give the
  // same pointer.
  EXPECT_EQ(top.enumValue(), align->value(0).enumValue());  // shared singleton
  EXPECT_EQ(toDynamic(TestAlign::CENTER).toString(), "TestAlign.CENTER");
  EXPECT_EQ(align->indexOf("CENTER"), 1);
  // indexOf answers -1 for a name it does not know, where create raises an Error.
  EXPECT_EQ(align->indexOf("center"), -1);  // exact case
  EXPECT_NE(errorText([&] { align->create("center"); }), "");
  EXPECT_NE(errorText([&] { align->value(3); }), "");
  EXPECT_NE(errorText([&] { align->create("TOP", {{Dynamic(1)}}); }), "");  // plain value with an argument

  const Enum* mode = Reflect::resolveEnum("engine.test.TestMode");
  ASSERT_NE(mode, nullptr);
  Dynamic a = mode->create("SIZED", {{Dynamic(1), Dynamic(2)}});
  Dynamic b = mode->createByIndex(1, {{Dynamic(1.0), Dynamic(2)}});
  EXPECT_EQ(a.toString(), "TestMode.SIZED(1,2)");
  // Equality looks at the arguments and not at identity: a and b are made separately, one by name
  // and one by index, and the Int 1 equals the Float 1.0.
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == mode->create("SIZED", {{Dynamic(1), Dynamic(3)}}));
  EXPECT_NE(errorText([&] { mode->create("SIZED", {{Dynamic(1)}}); }), "");
  EXPECT_FALSE(top == mode->value(0));  // same index, other enum
}

TEST(Reflect, TrailingDefaultsFillWhatACallLeavesOut) {
  auto m = make<TestMixer>(10.0);
  Dynamic d(m);
  struct Case {
    const char* what;
    std::vector<Dynamic> args;
    double result;
    const char* tag;
  };
  // mix computes a * 10 + b here. With 1.5 alone that is 15 + 2 = 17, and a null b in the fourth
  // row gives 10 + 2 = 12. Leaving out a as well makes it 0 * 10 + 2 = 2, since a has no default
  // and null converts to 0.
  const Case cases[] = {
      {"both defaults", {Dynamic(1.5)}, 17.0, "dry"},
      {"second given", {Dynamic(1.5), Dynamic(0.25)}, 15.25, "dry"},
      {"all given", {Dynamic(1), Dynamic(-1), Dynamic("wet")}, 9.0, "wet"},
      {"null takes the default", {Dynamic(1), Dynamic(), Dynamic("wet")}, 12.0, "wet"},
      {"null at the end", {Dynamic(1), Dynamic(3), Dynamic()}, 13.0, "dry"},
      {"extra arguments are ignored", {Dynamic(1), Dynamic(3), Dynamic("wet"), Dynamic("more")}, 13.0, "wet"},
      // A required argument left out converts from null, as in every bound call.
      {"required left out", {}, 2.0, "dry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared so that a tag left by the row before cannot pass for one set by this call.
    m->lastTag.clear();
    EXPECT_EQ(Reflect::callMethod(d, "mix", Args(c.args.data(), c.args.size())).asNumber(), c.result);
    EXPECT_EQ(m->lastTag, c.tag);
  }
  // A bound value takes the same defaults.
  Dynamic mix = Reflect::field(d, "mix");
  Dynamic one[] = {Dynamic(2)};
  EXPECT_EQ(mix.call(Args(one, 1)).asNumber(), 22.0);
  // A method whose only parameter is defaulted; a class-level function.
  Reflect::callMethod(d, "retag");
  EXPECT_EQ(m->label, "reset");
  Dynamic cls(&TestMixer::staticClass());
  Dynamic below[] = {Dynamic(-5)};
  // The upper limit is given as 50, so 500 comes back as 50 and not as the default 100.
  Dynamic above[] = {Dynamic(500), Dynamic(0), Dynamic(50)};
  // A null in the middle takes its default while the argument after it is kept: -5 is raised to
  // the default lower limit 0.
  Dynamic nullLow[] = {Dynamic(-5), Dynamic(), Dynamic(50)};
  EXPECT_EQ(Reflect::callMethod(cls, "clampTo", below).intValue(), 0);
  EXPECT_EQ(Reflect::callMethod(cls, "clampTo", above).intValue(), 50);
  EXPECT_EQ(Reflect::callMethod(cls, "clampTo", nullLow).intValue(), 0);
  // Creation by name: the label defaults, the gain converts from null.
  Ref<Object> made = Reflect::createInstance("engine.test.TestMixer", {{Dynamic(4.0)}});
  auto* mixer = dynamic_cast<TestMixer*>(made.get());
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->gain, 4.0);
  EXPECT_EQ(mixer->label, "mixer");
  // gain has no default in the table, so null converts to 0, while label takes the value given.
  Ref<Object> named = Reflect::createInstance("engine.test.TestMixer", {{Dynamic(), Dynamic("bus")}});
  EXPECT_EQ(dynamic_cast<TestMixer&>(*named).gain, 0.0);
  EXPECT_EQ(dynamic_cast<TestMixer&>(*named).label, "bus");
}

TEST(Reflect, ValueClassMembersTakeTheValueFirstAndReadAsItsCode) {
  Dynamic cls(&TestTint::staticClass());
  struct Case {
    const char* what;
    const char* fn;
    std::vector<Dynamic> args;
    int32_t result;
  };
  // Argument 0 is the value itself and converts like an Int, so 100.9 is read as 100. In the last
  // row it is left out and reads as 0, and the default of 1 is added to it.
  const Case cases[] = {
      {"default step", "darker", {Dynamic(100)}, 84},
      {"given step", "darker", {Dynamic(100), Dynamic(1)}, 99},
      {"null step takes the default", "darker", {Dynamic(100), Dynamic()}, 84},
      {"a float code truncates as an Int would", "darker", {Dynamic(100.9), Dynamic(0)}, 100},
      {"a member returning a reference", "shift", {Dynamic(1)}, 256},
      {"a value default", "mixOf", {Dynamic(41)}, 42},
      {"the value left out reads as 0", "mixOf", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dynamic r = Reflect::callMethod(cls, c.fn, Args(c.args.data(), c.args.size()));
    ASSERT_TRUE(r.isInt());
    EXPECT_EQ(r.intValue(), c.result);
  }
  // The value's own place is checked like an Int parameter, and the message says Int rather than
  // TestTint.
  Dynamic text[] = {Dynamic("red")};
  EXPECT_EQ(errorText([&] { Reflect::callMethod(cls, "darker", text); }),
            "Invalid argument 0 of darker: expected Int, got String");
}

TEST(Reflect, TextViewsAreHeldAndObjectsByReferenceAreRequired) {
  Dynamic cls(&TestMixer::staticClass());
  Dynamic mixer(make<TestMixer>(10.0));
  Dynamic plain[] = {mixer};
  Dynamic prefixed[] = {mixer, Dynamic("g=")};
  // The number becomes the text "7", which has to stay in memory during the call because a
  // string_view refers to it without owning it. Followed by the gain of 10 it reads "710".
  Dynamic number[] = {mixer, Dynamic(7)};
  EXPECT_EQ(Reflect::callMethod(cls, "describe", plain).asString(), "gain 10");
  EXPECT_EQ(Reflect::callMethod(cls, "describe", prefixed).asString(), "g=10");
  EXPECT_EQ(Reflect::callMethod(cls, "describe", number).asString(), "710");
  // A reference cannot be null, so a null argument and no argument at all are refused with the
  // same message.
  Dynamic none[] = {Dynamic()};
  Dynamic other[] = {Dynamic(make<TestPoint>())};
  EXPECT_EQ(errorText([&] { Reflect::callMethod(cls, "describe", none); }),
            "Invalid argument 0 of describe: expected TestMixer, got Null");
  EXPECT_EQ(errorText([&] { Reflect::callMethod(cls, "describe", other); }),
            "Invalid argument 0 of describe: expected TestMixer, got TestPoint");
  EXPECT_EQ(errorText([&] { Reflect::callMethod(cls, "describe", {}); }),
            "Invalid argument 0 of describe: expected TestMixer, got Null");
}

TEST(Reflect, HeldParametersConvertAndRefuseLikeTheirValues) {
  Dynamic cls(&TestMixer::staticClass());
  // Takes the list by value, so its storage lives until the call returns; Args is built from a
  // pointer and a size.
  auto call = [&](const char* fn, std::vector<Dynamic> args) {
    return Reflect::callMethod(cls, fn, Args(args.data(), args.size()));
  };
  EXPECT_EQ(call("tagOf", {Dynamic("hi")}).asString(), "<hi>");
  EXPECT_EQ(call("tagOf", {Dynamic()}).asString(), "none");
  EXPECT_EQ(call("tagOf", {}).asString(), "none");
  EXPECT_EQ(call("sumOf", {Dynamic::array({Dynamic(2), Dynamic(3)})}).intValue(), 5);
  EXPECT_EQ(call("sumOf", {Dynamic()}).intValue(), -1);
  EXPECT_EQ(errorText([&] { call("sumOf", {Dynamic("x")}); }),
            "Invalid argument 0 of sumOf: expected Array<Int>, got String");
  // The Int elements convert to double, and the span needs storage for the converted list that
  // lasts through the call.
  EXPECT_EQ(call("countOf", {Dynamic::array({Dynamic(1.5), Dynamic(2), Dynamic(3)})}).intValue(), 3);
  // A span has no null form, so an argument left out arrives as an empty one.
  EXPECT_EQ(call("countOf", {}).intValue(), 0);
  EXPECT_EQ(call("clicksOf", {Dynamic(make<TestSprite>())}).intValue(), 7);
  EXPECT_EQ(call("clicksOf", {Dynamic()}).intValue(), -1);
  EXPECT_EQ(errorText([&] { call("clicksOf", {Dynamic(make<TestPoint>())}); }),
            "Invalid argument 0 of clicksOf: expected ITestClickable, got TestPoint");
  Dynamic mixer(make<TestMixer>(3.0));
  Dynamic four[] = {Dynamic(4)};
  // The gain is 3, so 4 gives 12 and the default 2 gives 6. The object is not counted among the
  // arguments, which makes k argument 0 in the message below.
  EXPECT_EQ(Reflect::callMethod(mixer, "scaled", four).asNumber(), 12.0);
  EXPECT_EQ(Reflect::callMethod(mixer, "scaled").asNumber(), 6.0);
  Dynamic text[] = {Dynamic("x")};
  EXPECT_EQ(errorText([&] { Reflect::callMethod(mixer, "scaled", text); }),
            "Invalid argument 0 of scaled: expected Float, got String");
}

TEST(Reflect, AFactoryFunctionConvertsItsArgumentsAndFillsDefaults) {
  Ref<Object> plain = Reflect::createInstance("engine.test.TestMade", {{Dynamic("box")}});
  auto* m = dynamic_cast<TestMade*>(plain.get());
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->ready);
  EXPECT_EQ(m->name, "box");
  EXPECT_EQ(m->size, 3);
  EXPECT_EQ(m->tint.code, 7);
  // The null in the middle takes the default 3, and 9 converts to a TestTint through its Int code.
  Ref<Object> given = Reflect::createInstance("engine.test.TestMade", {{Dynamic("crate"), Dynamic(), Dynamic(9)}});
  EXPECT_EQ(dynamic_cast<TestMade&>(*given).size, 3);
  EXPECT_EQ(dynamic_cast<TestMade&>(*given).tint.code, 9);
  // The message says "constructor" although the table makes the object through create.
  EXPECT_EQ(errorText([&] { Reflect::createInstance("engine.test.TestMade", {{Dynamic("x"), Dynamic::array()}}); }),
            "Invalid argument 1 of constructor: expected Int, got Array");
}

TEST(Reflect, DefaultedArgumentsOfAWrongTypeAreRefused) {
  auto m = make<TestMixer>(1.0);
  Dynamic d(m);
  struct Case {
    std::vector<Dynamic> args;
    const char* message;
  };
  // A default covers an argument that is left out or null, not one of the wrong type: the first
  // two rows put such a value at a defaulted parameter, the third at the required one.
  const Case cases[] = {
      {{Dynamic(1), Dynamic("two")}, "Invalid argument 1 of mix: expected Float, got String"},
      {{Dynamic(1), Dynamic(2), Dynamic::array()}, "Invalid argument 2 of mix: expected String, got Array"},
      {{Dynamic::record()}, "Invalid argument 0 of mix: expected Float, got Record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(errorText([&] { Reflect::callMethod(d, "mix", Args(c.args.data(), c.args.size())); }), c.message);
  }
  EXPECT_EQ(m->calls, 0);  // a refused call does not reach the method
  Dynamic cls(&TestMixer::staticClass());
  Dynamic badHi[] = {Dynamic(1), Dynamic(0), Dynamic(make<TestPoint>())};
  EXPECT_EQ(errorText([&] { Reflect::callMethod(cls, "clampTo", badHi); }),
            "Invalid argument 2 of clampTo: expected Int, got TestPoint");
  EXPECT_EQ(errorText([&] { Reflect::createInstance("engine.test.TestMixer", {{Dynamic(1), Dynamic::record()}}); }),
            "Invalid argument 1 of constructor: expected String, got Record");
}

// ---- what scripts may reach, and numbers kept to their range

class TestGated : public Object {
  BT_CLASS(TestGated, Object)
 public:
  double speed = 1;      // 0.5 to 4, refused outside
  double volume = 1;     // 0 to 1, clamped
  int32_t rate = 60;     // 30 to 240, refused outside (checked before it becomes an Int)
  double free = 0;       // any finite number
  std::string tag = "t";
  Dynamic hidden;        // scripts never see it
  Dynamic shown;         // scripts read it only
  static double level;   // any finite number (from the class-wide mark)
  // zoom is bound through its accessors and has no limits of its own, so it shows that the
  // class-wide finite check covers properties as well as fields.
  double get_zoom() const { return zoom_; }
  void set_zoom(double v) { zoom_ = v; }

 private:
  double zoom_ = 1;      // any finite number (from the class-wide mark)
};
double TestGated::level = 0;
BT_REFLECT(TestGated, "engine.test.TestGated") {
  // Two marks for the table as a whole: scriptable() opens this class to scripts, and
  // finiteNumbers() makes its number members refuse NaN and infinity even without a range of their
  // own.
  c.scriptable();
  c.finiteNumbers();
  c.ctor<>();
  // range() refuses a number outside its limits and leaves the field alone; clamped() on the next
  // line moves it to the nearer limit, so 3 becomes 1. NaN has no nearer limit and is refused by
  // both.
  c.field("speed", &TestGated::speed).range(0.5, 4);
  c.field("volume", &TestGated::volume).clamped(0, 1);
  c.field("rate", &TestGated::rate).range(30, 240);
  c.field("free", &TestGated::free);
  c.field("tag", &TestGated::tag);
  // Hiding closes both reading and writing to scripts, while scriptReadOnly() on the next line
  // closes just writing. A write with the default access still reaches shown.
  c.field("hidden", &TestGated::hidden).hiddenFromScripts();
  c.field("shown", &TestGated::shown).scriptReadOnly();
  c.property("zoom", &TestGated::get_zoom, &TestGated::set_zoom);
  c.staticField("level", &TestGated::level);
}

// A subclass that its table does not mark: scripts do not reach it,
// whatever its base allows.
class TestGatedChild : public TestGated {
  BT_CLASS(TestGatedChild, TestGated)
};
BT_REFLECT(TestGatedChild, "engine.test.TestGatedChild") { c.ctor<>(); }

TEST(Reflect, OnlyAClassesOwnTableMarksItForScripts) {
  EXPECT_TRUE(TestGated::staticClass().isScriptable());
  EXPECT_FALSE(TestGatedChild::staticClass().isScriptable()) << "the mark is not inherited";
  EXPECT_FALSE(TestSprite::staticClass().isScriptable()) << "a table without the mark";
  EXPECT_FALSE(ITestBasic::staticClass().isScriptable());
  // The child still has its base's members for the engine's own code.
  auto child = make<TestGatedChild>();
  // speed is declared in the base's table, so the lookup goes up to the parent class; 2 lies
  // inside its range of 0.5 to 4.
  Reflect::setField(Dynamic(child), "speed", 2.0);
  EXPECT_EQ(child->speed, 2.0);
}

TEST(Reflect, MembersSayWhatScriptsMayDoWithThem) {
  const Class& c = TestGated::staticClass();
  struct Case {
    const char* name;
    bool readable, writable;
  };
  const Case cases[] = {
      {"speed", true, true}, {"hidden", false, false}, {"shown", true, false}, {"zoom", true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Member* m = c.findMember(k.name);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->readableByScripts(), k.readable);
    EXPECT_EQ(m->writableByScripts(), k.writable);
  }
  // The base class's rules stay: "_" names only when marked, read-only
  // members never, methods are no fields.
  const Class& basic = TestBasic::staticClass();
  EXPECT_FALSE(basic.findMember("_secret")->writableByScripts());
  EXPECT_TRUE(basic.findMember("_open")->writableByScripts());
  EXPECT_FALSE(basic.findMember("kill")->readableByScripts());
  EXPECT_FALSE(basic.findMember("kill")->writableByScripts());

  // Script writes by name keep to the marks; the game's code is not bound by them.
  auto g = make<TestGated>();
  Dynamic d(g);
  // The refusal uses the same words as for an unknown name, whether the field is hidden or
  // read-only.
  EXPECT_EQ(errorText([&] { Reflect::setField(d, "hidden", 1, Access::Script); }), "Invalid field:hidden");
  EXPECT_EQ(errorText([&] { Reflect::setField(d, "shown", 1, Access::Script); }), "Invalid field:shown");
  EXPECT_TRUE(g->hidden.isNull() && g->shown.isNull());
  Reflect::setField(d, "shown", 2);
  EXPECT_EQ(g->shown, Dynamic(2));
}

TEST(Reflect, NumbersWrittenByNameKeepToTheirRange) {
  auto g = make<TestGated>();
  Dynamic d(g);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* field;
    Dynamic value;
    const char* error;  // empty: taken
    double stored;      // what the field holds afterwards
  };
  // The rows run in order on one object, so the value stored after a refusal is what an earlier
  // row or the initializer left: speed stays 4 when 4.5 is refused, and volume keeps 0.25 when NaN
  // is.
  const Case cases[] = {
      {"speed", Dynamic(0.5), "", 0.5},
      {"speed", Dynamic(4.0), "", 4},
      {"speed", Dynamic(4.5), "Invalid value for TestGated.speed: 4.5 is not a number from 0.5 to 4", 4},
      {"speed", Dynamic(nan), "Invalid value for TestGated.speed: nan is not a number from 0.5 to 4", 4},
      {"speed", Dynamic(-inf), "Invalid value for TestGated.speed: -inf is not a number from 0.5 to 4", 4},
      {"volume", Dynamic(3.0), "", 1},
      {"volume", Dynamic(-2.0), "", 0},
      {"volume", Dynamic(0.25), "", 0.25},
      {"volume", Dynamic(nan), "Invalid value for TestGated.volume: nan is not a number from 0 to 1", 0.25},
      // An Int is checked before it is cut to 32 bits: 2^32 + 60 would wrap to 60.
      {"rate", Dynamic(4294967356.0), "Invalid value for TestGated.rate: 4294967356 is not a number from 30 to 240", 60},
      {"rate", Dynamic(1000000000), "Invalid value for TestGated.rate: 1000000000 is not a number from 30 to 240", 60},
      {"rate", Dynamic(120), "", 120},
      {"free", Dynamic(-1e300), "", -1e300},
      {"free", Dynamic(inf), "Invalid value for TestGated.free: inf is not a finite number", -1e300},
      {"zoom", Dynamic(nan), "Invalid value for TestGated.zoom: nan is not a finite number", 1},
      {"zoom", Dynamic(2.5), "", 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.toString());
    EXPECT_EQ(errorText([&] { Reflect::setField(d, c.field, c.value); }), c.error);
    EXPECT_EQ(Reflect::field(d, c.field).asNumber(), c.stored);
  }
  // Plain writes and scripts alike; a value of another kind is still the
  // member's own refusal.
  EXPECT_NE(errorText([&] { Reflect::setField(d, "speed", 9.0, Access::Script, Write::Plain); }), "");
  EXPECT_EQ(g->speed, 4);
  EXPECT_EQ(errorText([&] { Reflect::setField(d, "speed", "fast"); }),
            "Invalid value for TestGated.speed: expected Float, got String");
  // The class-wide mark covers class-level numbers too, and not texts.
  Dynamic cls(&TestGated::staticClass());
  EXPECT_NE(errorText([&] { Reflect::setField(cls, "level", nan); }), "");
  EXPECT_EQ(TestGated::level, 0);
  Reflect::setField(d, "tag", "x");
  EXPECT_EQ(g->tag, "x");
  // Code that writes C++ fields is trusted: only writes by name are checked.
  g->speed = 100;
  // Reads are not checked against the range, so 100 comes back as it is.
  EXPECT_EQ(Reflect::field(d, "speed").asNumber(), 100);
}

// ---- object fields: what a write by name may put there

// Each kind of object field the tables bind: a strong handle, a weak one, a
// raw pointer, an interface pointer, one behind a setter that reads the
// value itself, one the code checks for null (optional), and a
// class-level one.
class TestHolder : public Object {
  BT_CLASS(TestHolder, Object)
 public:
  Ref<TestSprite> strong = make<TestSprite>();
  Weak<TestSprite> weak;
  // Neither raw nor clickable owns its object, so the test has to keep a Ref alive while they
  // point at it.
  TestSprite* raw = nullptr;
  ITestClickable* clickable = nullptr;
  Ref<TestSprite> checked;  // may be null
  Ref<TestSprite> byHand = make<TestSprite>();
  static Ref<TestPoint> origin;
};
Ref<TestPoint> TestHolder::origin;
BT_REFLECT(TestHolder, "engine.test.TestHolder") {
  c.scriptable();
  c.field("strong", &TestHolder::strong);
  c.field("weak", &TestHolder::weak);
  c.field("raw", &TestHolder::raw);
  c.field("clickable", &TestHolder::clickable);
  // optional() is what lets a script store null here; the object fields without the mark refuse
  // null from scripts.
  c.field("checked", &TestHolder::checked).optional();
  c.property("byHand", &TestHolder::byHand, [](TestHolder& h, const Dynamic& v) {
    // static_cast checks nothing at run time, so an object of another class must be turned away
    // before this setter is reached.
    h.byHand = Ref<TestSprite>(static_cast<TestSprite*>(v.object()));  // trusts the mechanism's check
  });
  c.staticField("origin", &TestHolder::origin);
}

TEST(Reflect, ObjectFieldsKeepTheirClassAndScriptsClearOnlyOptionalOnes) {
  auto h = make<TestHolder>();
  const Dynamic d(h);
  auto sprite = make<TestSprite>();
  // Fills the fields that start out empty, because the loop below asserts that a field holds an
  // object before the refused write. sprite stays in scope to the end and keeps the weak, raw and
  // interface pointers valid.
  h->weak = sprite;
  h->raw = sprite.get();
  h->clickable = sprite.get();
  h->checked = sprite;
  TestHolder::origin = make<TestPoint>();
  // A second handle to the point, used to show that the refused writes left the same object in
  // place.
  const Ref<TestPoint> origin = TestHolder::origin;
  const Dynamic cls(&TestHolder::staticClass());
  const Dynamic stranger(make<TestPoint>());
  struct Case {
    const char* field;
    Dynamic value;
    Access access;
    const char* error;  // empty: taken
  };
  // Null is refused here under script access, a TestPoint under both kinds of access. checked
  // appears just with a TestPoint, because null is a valid value for it.
  const Case cases[] = {
      {"strong", Dynamic(), Access::Script, "Invalid value for TestHolder.strong: expected TestSprite, got Null"},
      {"weak", Dynamic(), Access::Script, "Invalid value for TestHolder.weak: expected TestSprite, got Null"},
      {"raw", Dynamic(), Access::Script, "Invalid value for TestHolder.raw: expected TestSprite, got Null"},
      {"clickable", Dynamic(), Access::Script, "Invalid value for TestHolder.clickable: expected ITestClickable, got Null"},
      {"byHand", Dynamic(), Access::Script, "Invalid value for TestHolder.byHand: expected TestSprite, got Null"},
      {"strong", stranger, Access::Script, "Invalid value for TestHolder.strong: expected TestSprite, got TestPoint"},
      {"weak", stranger, Access::Code, "Invalid value for TestHolder.weak: expected TestSprite, got TestPoint"},
      {"raw", stranger, Access::Script, "Invalid value for TestHolder.raw: expected TestSprite, got TestPoint"},
      {"clickable", stranger, Access::Script, "Invalid value for TestHolder.clickable: expected ITestClickable, got TestPoint"},
      // A setter that reads the value itself is guarded all the same.
      {"byHand", stranger, Access::Code, "Invalid value for TestHolder.byHand: expected TestSprite, got TestPoint"},
      {"checked", stranger, Access::Script, "Invalid value for TestHolder.checked: expected TestSprite, got TestPoint"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.toString());
    const Dynamic before = Reflect::field(d, c.field);
    ASSERT_TRUE(before.isObject());
    EXPECT_EQ(errorText([&] { Reflect::setField(d, c.field, c.value, c.access); }), c.error);
    EXPECT_EQ(Reflect::field(d, c.field), before) << "the field keeps its object";
  }
  // The class-level field the same; the error reaches scripts as theirs.
  EXPECT_EQ(errorText([&] { Reflect::setField(cls, "origin", Dynamic(), Access::Script); }),
            "Invalid value for TestHolder.origin: expected TestPoint, got Null");
  EXPECT_EQ(errorText([&] { Reflect::setField(cls, "origin", Dynamic(sprite), Access::Script); }),
            "Invalid value for TestHolder.origin: expected TestPoint, got TestSprite");
  EXPECT_EQ(TestHolder::origin, origin);

  // An object of the field's class (or one implementing its interface) is
  // taken; a script clears an optional field; the game's own code may clear
  // any field.
  auto other = make<TestSprite>();
  // The one sprite suits all six fields, clickable included, because TestSprite implements
  // ITestClickable. Reading that field back gives a value equal to the whole object, although the
  // field stores an interface pointer.
  for (const char* field : {"strong", "weak", "raw", "clickable", "byHand", "checked"}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(errorText([&] { Reflect::setField(d, field, Dynamic(other), Access::Script); }), "");
    EXPECT_EQ(Reflect::field(d, field), Dynamic(other));
  }
  EXPECT_EQ(errorText([&] { Reflect::setField(d, "checked", Dynamic(), Access::Script); }), "");
  EXPECT_FALSE(h->checked);
  // The default access is that of the engine's own code, which may clear strong although it is not
  // optional.
  EXPECT_EQ(errorText([&] { Reflect::setField(d, "strong", Dynamic()); }), "");
  EXPECT_FALSE(h->strong);
  // A static handle outlives the test, so it is emptied here to let the point go.
  TestHolder::origin = nullptr;

  // The tables tell which members hold objects and which of those take nil.
  const Class& c = TestHolder::staticClass();
  // takesNil() follows the optional() mark, while holdsObject() follows the type of the member: a
  // list of numbers or a text holds no object.
  EXPECT_TRUE(c.findMember("strong")->holdsObject());
  EXPECT_FALSE(c.findMember("strong")->takesNil());
  EXPECT_TRUE(c.findMember("checked")->takesNil());
  EXPECT_FALSE(TestSprite::staticClass().findMember("frames")->holdsObject()) << "a list of numbers";
  EXPECT_FALSE(TestSprite::staticClass().findMember("name")->holdsObject());
}
