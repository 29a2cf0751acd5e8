#include "runtime/Reflect.h"

#include <gtest/gtest.h>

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
class ITestClickable {
  BT_INTERFACE(ITestClickable)
 public:
  virtual ~ITestClickable() = default;
  virtual int32_t clicks() const = 0;
};

BT_REFLECT(ITestBasic, "engine.test.ITestBasic") {}
BT_REFLECT(ITestSprite, "engine.test.ITestSprite") { c.implements<ITestBasic>(); }
BT_REFLECT(ITestWidget, "engine.test.ITestWidget") { c.implements<ITestSprite>(); }
BT_REFLECT(ITestClickable, "engine.test.ITestClickable") { c.method("clicks", &ITestClickable::clicks); }

class TestPoint : public Object {
  BT_CLASS(TestPoint, Object)
 public:
  TestPoint(double x = 0, double y = 0) : x(x), y(y) {}
  double x, y;
};
BT_REFLECT(TestPoint, "engine.test.TestPoint") {
  c.ctor<double, double>();
  c.field("x", &TestPoint::x);
  c.field("y", &TestPoint::y);
}

class TestBasic : public Object {
  BT_CLASS(TestBasic, Object)
 public:
  int32_t ID = -1;
  bool visible = true;
  int32_t killed = 0;
  std::string _secret = "s";
  std::string _open = "o";
  void kill() { ++killed; }
  static int32_t count;
};
int32_t TestBasic::count = 0;
BT_REFLECT(TestBasic, "engine.test.TestBasic") {
  c.ctor<>();
  c.field("ID", &TestBasic::ID);
  c.field("visible", &TestBasic::visible);
  c.field("_secret", &TestBasic::_secret);
  c.field("_open", &TestBasic::_open).scriptWritable();
  c.method("kill", &TestBasic::kill);
  c.staticField("count", &TestBasic::count);
}

class TestSprite : public TestBasic, public ITestWidget, public ITestClickable {
  BT_CLASS(TestSprite, TestBasic)
 public:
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
  double set_alpha(double v) {
    ++setterRuns;
    alpha = v < 0 ? 0 : (v > 1 ? 1 : v);
    return alpha;
  }
  double get_width() const { return 16 * scale->x; }
  int32_t add(int32_t a, int32_t b) const { return a + b; }
  int32_t clicks() const override { return 7; }
  static double lerp(double a, double b, double t) { return a + (b - a) * t; }
};
BT_REFLECT(TestSprite, "engine.test.TestSprite") {
  c.factory([](Args a) { return make<TestSprite>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), argOr(a, 2, std::string("unnamed"))); });
  c.field("x", &TestSprite::x);
  c.field("y", &TestSprite::y);
  c.property("alpha", &TestSprite::alpha, &TestSprite::set_alpha);
  c.property("width", &TestSprite::get_width);
  c.field("name", &TestSprite::name);
  c.field("scale", &TestSprite::scale);
  c.field("next", &TestSprite::next);
  c.field("align", &TestSprite::align);
  c.field("frames", &TestSprite::frames);
  c.method("add", &TestSprite::add);
  c.method("sum", [](TestSprite& self, Args a) -> Dynamic { return self.x + argOr(a, 0, 0.0); });
  c.staticMethod("lerp", &TestSprite::lerp);
  c.implements<ITestWidget>();
  c.implements<ITestClickable>();
}

TEST(Reflect, Smoke) {
  auto s = make<TestSprite>();
  Dynamic d(s);
  Reflect::setField(d, "alpha", 2.0);
  EXPECT_EQ(s->alpha, 1.0);
  EXPECT_EQ(s->setterRuns, 1);
}
