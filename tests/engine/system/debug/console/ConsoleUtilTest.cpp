// The console's utilities: commands parsed without their final ';' and run
// on the shared interpreter, the names registered for them, the field names
// offered for completion, and how the interpreter reads and writes engine
// objects' properties (through their getters and setters).

#include "engine/system/debug/console/ConsoleUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../EngineObjectsEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/debug/log/LogStyle.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

// A class whose members the completion folds: a field with its accessors,
// and a property that only has accessors.
class CompletionSubject : public Object {
  BT_CLASS(CompletionSubject, Object)
 public:
  int32_t x = 0;
  int32_t get_x() const { return x; }
  int32_t set_x(int32_t v) { return x = v; }
  int32_t get_y() const { return y_; }
  int32_t set_y(int32_t v) { return y_ = v; }
  int32_t _hidden = 0;

 private:
  int32_t y_ = 0;
};

// A property whose reads and writes are counted.
class CountedProperty : public Object {
  BT_CLASS(CountedProperty, Object)
 public:
  int reads = 0, writes = 0;
  int32_t get_level() {
    ++reads;
    return level_;
  }
  int32_t set_level(int32_t v) {
    ++writes;
    return level_ = v * 10;
  }

 private:
  int32_t level_ = 0;
};

}  // namespace

BT_REFLECT(CompletionSubject, "test.console.CompletionSubject") {
  c.ctor<>();
  c.field("x", &CompletionSubject::x);
  c.method("get_x", &CompletionSubject::get_x);
  c.method("set_x", &CompletionSubject::set_x);
  c.method("get_y", &CompletionSubject::get_y);
  c.method("set_y", &CompletionSubject::set_y);
  c.field("_hidden", &CompletionSubject::_hidden);
  c.staticMethod("get_total", +[]() { return 0; });
  c.staticMethod("make", +[]() { return 1; });
}

BT_REFLECT(CountedProperty, "test.console.CountedProperty") {
  c.ctor<>();
  c.property("level", &CountedProperty::get_level, &CountedProperty::set_level, &CountedProperty::level_);
}

namespace {

class ConsoleUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    ConsoleUtil::init();
  }
  static Dynamic run(const std::string& command) { return ConsoleUtil::runCommand(command); }
  static std::vector<std::string> variableNames() {
    std::vector<std::string> names;
    for (const auto& [name, value] : ConsoleUtil::interp->variables.entries()) names.push_back(name);
    return names;
  }
};

}  // namespace

TEST_F(ConsoleUtilTest, BeforeInitThereIsNothingToRunCommandsWith) {
  ConsoleUtil::shutdownClass();
  EXPECT_FALSE(ConsoleUtil::parser);
  EXPECT_FALSE(ConsoleUtil::interp);
  EXPECT_THROW(ConsoleUtil::runCommand("1"), Error);
  EXPECT_THROW(ConsoleUtil::registerObject("a", Dynamic::record()), Error);
}

TEST_F(ConsoleUtilTest, InitMakesANewParserAndInterpreter) {
  Ref<ScriptParser> parser = ConsoleUtil::parser;
  Ref<Interp> interp = ConsoleUtil::interp;
  EXPECT_TRUE(parser->allowJSON);
  EXPECT_TRUE(parser->allowTypes);
  ConsoleUtil::init();
  EXPECT_NE(ConsoleUtil::parser, parser);
  EXPECT_NE(ConsoleUtil::interp, interp);
}

TEST_F(ConsoleUtilTest, OneFinalSemicolonIsDropped) {
  EXPECT_EQ(ConsoleUtil::parseCommand("x;")->kind, ScriptExpr::Kind::Ident);
  // Of two only the last goes; what is left is still a command.
  EXPECT_EQ(ConsoleUtil::parseCommand("x;;")->kind, ScriptExpr::Kind::Ident);
  Ref<ScriptExpr> empty = ConsoleUtil::parseCommand(";");
  EXPECT_EQ(empty->kind, ScriptExpr::Kind::Block);
  EXPECT_TRUE(empty->args.empty());
  EXPECT_TRUE(ConsoleUtil::runExpr(*empty).isNull());
  EXPECT_EQ(run("var a = 2; a * 21;").asInt(), 42);
}

TEST_F(ConsoleUtilTest, LocalNamesComeBeforeGlobalNames) {
  ConsoleUtil::registerObject("game", Dynamic::record());
  ConsoleUtil::registerFunction("reset", Dynamic::function([](Args) { return Dynamic(); }));
  run("var speed = 3");
  run("score = 10");
  EXPECT_EQ(ConsoleUtil::interp->getGlobals(), (std::vector<std::string>{"speed", "game", "reset", "score"}));
  EXPECT_EQ(run("speed + score").asInt(), 13);
}

TEST_F(ConsoleUtilTest, OnlyObjectsAndFunctionsAreRegistered) {
  Dynamic first = Dynamic::record(), second = Dynamic::array();
  ConsoleUtil::registerObject("thing", first);
  ConsoleUtil::registerObject("thing", second);
  EXPECT_TRUE(ConsoleUtil::interp->variables.get("thing").same(second)) << "a new value replaces the old";
  ConsoleUtil::registerObject("nothing", Dynamic());
  ASSERT_TRUE(ConsoleUtil::interp->variables.has("nothing"));
  EXPECT_TRUE(ConsoleUtil::interp->variables.get("nothing").isNull());
  ConsoleUtil::registerObject("text", Dynamic("a text"));
  ConsoleUtil::registerObject("point", Dynamic(FlxPoint::get(1, 2)));
  ConsoleUtil::registerObject("class", Dynamic(&FlxPoint::staticClass()));
  const std::vector<std::string> before = variableNames();
  ConsoleUtil::registerObject("number", Dynamic(3));
  ConsoleUtil::registerObject("flag", Dynamic(true));
  ConsoleUtil::registerObject("function", Dynamic::function([](Args) { return Dynamic(); }));
  ConsoleUtil::registerFunction("notAFunction", Dynamic::record());
  ConsoleUtil::registerFunction("number", Dynamic(3));
  EXPECT_EQ(variableNames(), before);
  EXPECT_EQ(before, (std::vector<std::string>{"thing", "nothing", "text", "point", "class"}));
}

TEST_F(ConsoleUtilTest, RegisteredFunctionsAndObjectsAreUsedByName) {
  std::vector<int32_t> seen;
  ConsoleUtil::registerFunction("note", Dynamic::function([&](Args a) {
    for (const Dynamic& d : a) seen.push_back(d.asInt());
    return Dynamic(int32_t(seen.size()));
  }));
  EXPECT_EQ(run("note(1, 2 + 3)").asInt(), 2);
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 5}));
  Ref<FlxPoint> p = FlxPoint::get();
  ConsoleUtil::registerObject("p", Dynamic(p));
  EXPECT_DOUBLE_EQ(run("p.set(3, 4); p.x + p.y").asNumber(), 7);
  EXPECT_DOUBLE_EQ(p->get_x(), 3);
  run("p.x = p.x * 2");
  EXPECT_DOUBLE_EQ(p->get_x(), 6);
  ConsoleUtil::registerObject("points", Dynamic(&FlxPoint::staticClass()));
  EXPECT_TRUE(run("points.get(1, 1)").objectAs<FlxPoint>());
}

TEST_F(ConsoleUtilTest, PropertiesAreReadAndWrittenThroughTheirAccessors) {
  auto counted = make<CountedProperty>();
  ConsoleUtil::registerObject("c", Dynamic(counted));
  run("c.level = 4");
  EXPECT_EQ(counted->writes, 1);
  EXPECT_EQ(run("c.level").asInt(), 40);
  EXPECT_EQ(counted->reads, 1);
  run("c.level += 1");
  EXPECT_EQ(counted->writes, 2);
  EXPECT_EQ(run("c.level").asInt(), 410);

  // An engine setter: a sprite's alpha is kept within 0..1.
  auto sprite = make<FlxSprite>();
  ConsoleUtil::registerObject("s", Dynamic(sprite));
  run("s.alpha = 3");
  EXPECT_DOUBLE_EQ(sprite->get_alpha(), 1);
  // The kit's own interpreter stores past the setter.
  ScriptInterp plain;
  plain.variables.set("s", Dynamic(sprite));
  plain.expr(*ConsoleUtil::parser->parseString("s.alpha = 3"));
  EXPECT_DOUBLE_EQ(sprite->get_alpha(), 3);
}

TEST_F(ConsoleUtilTest, AFieldOfNullIsAnInvalidAccess) {
  ConsoleUtil::registerObject("none", Dynamic());
  for (const char* command : {"none.x", "none.x = 1", "none.f()"}) {
    SCOPED_TRACE(command);
    try {
      run(command);
      FAIL() << "ran";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.kind, ScriptError::Kind::InvalidAccess);
      EXPECT_EQ(e.detail, command[5] == 'f' ? "f" : "x");
    }
  }
  EXPECT_THROW(ConsoleUtil::interp->get(Dynamic(), "x"), ScriptError);
  EXPECT_THROW(ConsoleUtil::interp->set(Dynamic(), "x", Dynamic(1)), ScriptError);
}

TEST_F(ConsoleUtilTest, ErrorsReachTheCallerUnchanged) {
  struct Bad {
    const char* command;
    ScriptError::Kind kind;
  };
  for (const Bad& b : {Bad{"1 +", ScriptError::Kind::UnexpectedToken}, Bad{"undefinedName", ScriptError::Kind::UnknownVariable},
                       Bad{"'open", ScriptError::Kind::UnterminatedText}, Bad{"3()", ScriptError::Kind::NotCallable},
                       Bad{"{} * 2", ScriptError::Kind::InvalidOp}}) {
    SCOPED_TRACE(b.command);
    try {
      run(b.command);
      FAIL() << "ran";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.kind, b.kind) << e.what();
    }
  }
  // An error of what a command calls is the callee's own.
  ConsoleUtil::registerFunction("broken", Dynamic::function([](Args) -> Dynamic { throw ArgumentError("no"); }));
  EXPECT_THROW(run("broken()"), ArgumentError);
}

TEST_F(ConsoleUtilTest, FieldsOfferedForCompletion) {
  auto subject = make<CompletionSubject>();
  // x has a field of its own: its accessors add nothing; y has only them.
  EXPECT_EQ(ConsoleUtil::getFields(Dynamic(subject)), (std::vector<std::string>{"x", "y", "_hidden"}));
  EXPECT_EQ(ConsoleUtil::getFields(Dynamic(&CompletionSubject::staticClass())),
            (std::vector<std::string>{"make", "total"}));
  EXPECT_EQ(ConsoleUtil::getFields(Dynamic("text")), std::vector<std::string>{"length"});
  EXPECT_EQ(ConsoleUtil::getFields(Dynamic::array()), std::vector<std::string>{"length"});
  for (const Dynamic& nothing : {Dynamic(), Dynamic(3), Dynamic(2.5), Dynamic(true), Dynamic::record({{"a", 1}}),
                                 Dynamic::function([](Args) { return Dynamic(); })})
    EXPECT_TRUE(ConsoleUtil::getFields(nothing).empty()) << nothing.toString();
  // An engine class: its own members and its bases'.
  const std::vector<std::string> point = ConsoleUtil::getFields(Dynamic(FlxPoint::get()));
  EXPECT_NE(std::find(point.begin(), point.end(), "x"), point.end());
  EXPECT_NE(std::find(point.begin(), point.end(), "distanceTo"), point.end());
}

TEST_F(ConsoleUtilTest, FieldsSortWithUnderscoredNamesLast) {
  const std::vector<std::string> given{"b", "_a", "C", "__c", "a"};
  EXPECT_EQ(ConsoleUtil::sortFields(given), (std::vector<std::string>{"a", "b", "C", "__c", "_a"}));
  EXPECT_EQ(given, (std::vector<std::string>{"b", "_a", "C", "__c", "a"})) << "the given list is left as it is";
  // Names that differ only in case keep their order.
  EXPECT_EQ(ConsoleUtil::sortFields({"Beta", "alpha", "beta"}), (std::vector<std::string>{"alpha", "Beta", "beta"}));
}

TEST_F(ConsoleUtilTest, TheLogLineGoesNowhereAndChangesNoStyle) {
  TraceCapture traces;
  ConsoleUtil::log(Dynamic("hello"));
  EXPECT_TRUE(traces.empty());
  EXPECT_EQ(LogStyle::CONSOLE->prefix, "> ");
}

TEST_F(ConsoleUtilTest, AnIteratorsValuesUntilItEnds) {
  auto counter = [](int32_t n, Dynamic end) {
    auto left = std::make_shared<int32_t>(n);
    return Dynamic::record({{"hasNext", Dynamic::function([left, end](Args) { return *left > 0 ? Dynamic(true) : end; })},
                            {"next", Dynamic::function([left](Args) { return Dynamic((*left)--); })}});
  };
  std::vector<Dynamic> values = ConsoleUtil::interp->toArray(counter(3, Dynamic(false)));
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].asInt(), 3);
  EXPECT_EQ(values[2].asInt(), 1);
  EXPECT_EQ(ConsoleUtil::interp->toArray(counter(2, Dynamic())).size(), 2u) << "null ends it too";
  EXPECT_TRUE(ConsoleUtil::interp->toArray(counter(0, Dynamic(false))).empty());
  // One that never ends is cut off.
  EXPECT_THROW(ConsoleUtil::interp->toArray(counter(Interp::MAX_ITERATION + 5, Dynamic(false))), ScriptError);
  EXPECT_THROW(ConsoleUtil::interp->toArray(Dynamic::record()), ScriptError);
}

TEST_F(ConsoleUtilTest, NoScriptCanReachTheConsoleByName) {
  for (const std::string& name : Class::registeredNames()) {
    EXPECT_EQ(name.find("ConsoleUtil"), std::string::npos) << name;
    EXPECT_EQ(name.find("Interp"), std::string::npos) << name;
    EXPECT_EQ(name.find("ScriptParser"), std::string::npos) << name;
  }
}

TEST_F(ConsoleUtilTest, TheTearDownDropsTheParserAndTheInterpreter) {
  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
  EXPECT_FALSE(ConsoleUtil::parser);
  EXPECT_FALSE(ConsoleUtil::interp);
}
