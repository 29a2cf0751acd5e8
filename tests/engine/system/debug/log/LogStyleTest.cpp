// The log's styles: the five shared ones the class set-up makes, new ones
// made in C++ and by name, what logging does with them (nothing), and the
// tear-down that drops the shared ones.

#include "engine/system/debug/log/LogStyle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../../EngineObjectsEnv.h"
#include "engine/FlxG.h"
#include "engine/system/frontEnds/LogFrontEnd.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

// The name is that of the static field, used to look the style up by reflection. A sound of
// nullopt means the style has none, which is not the same as an empty text.
struct StyleRow {
  const char* name;
  std::string prefix, color;
  std::optional<std::string> sound;
  bool openConsole;
};

// The shared styles as the log presents them: only the warning and the
// error beep and open the console.
const StyleRow kShared[] = {
    {"NORMAL", "", "FFFFFF", std::nullopt, false},
    {"WARNING", "[WARNING] ", "D9F85C", "engine/sounds/beep", true},
    {"ERROR", "[ERROR] ", "FF8888", "engine/sounds/beep", true},
    {"NOTICE", "[NOTICE] ", "5CF878", std::nullopt, false},
    {"CONSOLE", "> ", "5A96FA", std::nullopt, false},
};

// The properties that the shared styles and a newly made one have in common. The fields in which
// the shared styles differ are left to the caller.
void expectPlain(const LogStyle& s) {
  EXPECT_EQ(s.size, 12);
  EXPECT_FALSE(s.bold);
  EXPECT_FALSE(s.italic);
  EXPECT_FALSE(s.underlined);
  EXPECT_FALSE(s.callbackFunction);
}

class LogStyleTest : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  // Resolves the class by name, so the tests also depend on the class being registered under
  // exactly this path.
  static Dynamic styleClass() { return Dynamic(Reflect::resolveClass("engine.system.debug.log.LogStyle")); }
};

}  // namespace

TEST_F(LogStyleTest, TheFiveSharedStyles) {
  ASSERT_TRUE(styleClass().isClass());
  for (const StyleRow& row : kShared) {
    SCOPED_TRACE(row.name);
    // Read through the class field by name and not through the C++ static, which also proves that
    // the field is exposed. The cast gives null for anything that is not a style, so it is checked
    // before use.
    auto* s = Reflect::field(styleClass(), row.name).objectAs<LogStyle>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->prefix, row.prefix);
    EXPECT_EQ(s->color, row.color);
    EXPECT_EQ(s->errorSound, row.sound);
    EXPECT_EQ(s->openConsole, row.openConsole);
    expectPlain(*s);
  }
}

TEST_F(LogStyleTest, ANewStyleIsPlainWhiteAndItsOwnObject) {
  auto plain = make<LogStyle>();
  // Equal values but a different object, so changing a new style leaves the shared one alone.
  EXPECT_NE(plain.get(), LogStyle::NORMAL.get());
  EXPECT_EQ(plain->prefix, LogStyle::NORMAL->prefix);
  EXPECT_EQ(plain->color, LogStyle::NORMAL->color);
  EXPECT_EQ(plain->errorSound, LogStyle::NORMAL->errorSound);
  EXPECT_EQ(plain->openConsole, LogStyle::NORMAL->openConsole);
  expectPlain(*plain);

  auto prefixed = make<LogStyle>("[TRACE] ");
  EXPECT_EQ(prefixed->prefix, "[TRACE] ");
  EXPECT_EQ(prefixed->color, "FFFFFF");
  EXPECT_FALSE(prefixed->errorSound);
  EXPECT_FALSE(prefixed->openConsole);
  expectPlain(*prefixed);
}

TEST_F(LogStyleTest, ByNameNullTextsTakeTheDefaults) {
  bool called = false;
  Dynamic callback = Dynamic::function([&](Args) {
    called = true;
    return Dynamic();
  });
  // The order is prefix, colour, size, bold, italic, underlined, sound, console, callback. Null
  // for the two texts gives an empty prefix and white, and null for italic gives false.
  const std::vector<Dynamic> args{Dynamic(),      Dynamic(),  Dynamic(20),      Dynamic(true), Dynamic(),
                                  Dynamic(true), Dynamic("x"), Dynamic(true), callback};
  Dynamic made(Reflect::createInstance("engine.system.debug.log.LogStyle", args));
  auto* s = made.objectAs<LogStyle>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->prefix, "");
  EXPECT_EQ(s->color, "FFFFFF");
  EXPECT_EQ(s->size, 20);
  EXPECT_TRUE(s->bold);
  EXPECT_FALSE(s->italic);
  EXPECT_TRUE(s->underlined);
  EXPECT_EQ(s->errorSound, std::optional<std::string>("x"));
  EXPECT_TRUE(s->openConsole);
  ASSERT_TRUE(s->callbackFunction);
  // The script function arrives wrapped as a C++ callable without arguments. Calling it proves
  // that the wrapper reaches the original function.
  s->callbackFunction();
  EXPECT_TRUE(called);
}

TEST_F(LogStyleTest, SharedStylesAreReplacedByName) {
  Dynamic mine(Reflect::createInstance("engine.system.debug.log.LogStyle", std::vector<Dynamic>{Dynamic("! ")}));
  Reflect::setField(styleClass(), "NOTICE", mine);
  EXPECT_EQ(LogStyle::NOTICE.get(), mine.object());
  // A value of the wrong type is refused with an error, and the field keeps the style set just
  // before.
  EXPECT_THROW(Reflect::setField(styleClass(), "NOTICE", Dynamic("not a style")), Error);
  EXPECT_EQ(LogStyle::NOTICE.get(), mine.object());
}

TEST_F(LogStyleTest, LoggingTouchesNoStyleAndShowsNothing) {
  bool called = false;
  // Gives the error style a callback, so that a log call which used the style would be noticed.
  LogStyle::ERROR->callbackFunction = [&] { called = true; };
  // Must exist before the log calls, or their output would not be captured.
  TraceCapture traces;
  FlxG::log->warn(Dynamic("careful"));
  FlxG::log->error(Dynamic("broken"));
  FlxG::log->notice(Dynamic("note"));
  FlxG::log->advanced(Dynamic("styled"), Dynamic(LogStyle::ERROR), true);
  EXPECT_TRUE(traces.empty());
  EXPECT_FALSE(called);
  EXPECT_EQ(LogStyle::WARNING->prefix, "[WARNING] ");
  EXPECT_EQ(LogStyle::ERROR->color, "FF8888");
  EXPECT_TRUE(LogStyle::ERROR->openConsole);
}

TEST_F(LogStyleTest, TheTearDownDropsTheSharedStylesAndTheSetUpMakesThemAnew) {
  // Holding this reference keeps the old style alive. Its address therefore cannot be reused for
  // the new one, which makes the comparison of pointers at the end meaningful.
  Ref<LogStyle> before = LogStyle::WARNING;
  // A replaced style must not outlive the tear-down either: after the new set-up the prefix is the
  // standard one again.
  LogStyle::WARNING = make<LogStyle>("[W] ");
  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
  // The class itself can still be found by name after the tear-down; only its style fields are
  // null.
  for (const StyleRow& row : kShared) EXPECT_TRUE(Reflect::field(styleClass(), row.name).isNull()) << row.name;
  initEngineObjects();
  ASSERT_TRUE(LogStyle::WARNING);
  EXPECT_NE(LogStyle::WARNING.get(), before.get());
  EXPECT_EQ(LogStyle::WARNING->prefix, "[WARNING] ");
}
