// The front ends that stand for the debugger and the pause switch: settings
// kept, window operations accepted without effect, the cursor shown and
// hidden only on real pause transitions.

#include <gtest/gtest.h>

#include "../../EngineObjectsEnv.h"
#include "engine/system/frontEnds/BitmapLogFrontEnd.h"
#include "engine/system/frontEnds/DebuggerFrontEnd.h"
#include "engine/system/frontEnds/VCRFrontEnd.h"
#include "engine/system/frontEnds/WatchFrontEnd.h"
#include "engine/system/replay/CodeValuePair.h"
#include "engine/system/replay/MouseRecord.h"
#include "engine/util/FlxStringUtil.h"
#include "platform/Lib.h"
#include "runtime/Reflect.h"

namespace {

// Each test gets its own engine objects from SetUp, so a test may change the settings of FlxG's
// front ends without affecting the next one. State held in statics needs the extra resets in
// TearDown.
class FrontEndsTest : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  // The cursor callback and the debug precision are statics that a test can leave changed. They
  // are put back by hand, or a later test would start with precision 1 instead of 3, or with a
  // callback that stops pause from showing the cursor.
  void TearDown() override {
    VCRFrontEnd::useSystemCursor = nullptr;
    FlxStringUtil::debugPrecision = 3;
    FlxG::shutdown();
  }
};

}  // namespace

TEST_F(FrontEndsTest, DebuggerKeepsItsSettingsAndSignalsNothing) {
  ASSERT_NE(FlxG::debugger, nullptr);
  ASSERT_NE(FlxG::watch, nullptr);
  ASSERT_NE(FlxG::bitmapLog, nullptr);
  DebuggerFrontEnd& d = *FlxG::debugger;
  EXPECT_EQ(d.get_precision(), 3);
  EXPECT_EQ(d.toggleKeys, (std::vector<int32_t>{113, 192, 220}));
  // One counter serves both signals, so the single check for 0 below covers both. The setters do
  // change their flags; only the dispatch is absent.
  int calls = 0;
  d.visibilityChanged->add([&] { ++calls; });
  d.drawDebugChanged->add([&] { ++calls; });
  EXPECT_TRUE(d.set_visible(true));
  EXPECT_TRUE(d.set_drawDebug(true));
  EXPECT_TRUE(d.get_visible());
  EXPECT_TRUE(d.get_drawDebug());
  EXPECT_EQ(calls, 0);
  // The precision is the one the debug texts use.
  Dynamic self(static_cast<Object*>(&d));
  // The write goes in by field name and is read back from the static, which shows that the
  // property forwards to FlxStringUtil instead of keeping its own number.
  Reflect::setField(self, "precision", Dynamic(int32_t(1)));
  EXPECT_EQ(FlxStringUtil::debugPrecision, 1);
}

TEST_F(FrontEndsTest, DebuggerWindowOperationsAreAcceptedByName) {
  Dynamic debugger(static_cast<Object*>(FlxG::debugger.get()));
  Dynamic watch(static_cast<Object*>(FlxG::watch.get()));
  Dynamic log(static_cast<Object*>(FlxG::bitmapLog.get()));
  const std::vector<Dynamic> button{Dynamic(int32_t(0)), Dynamic(), Dynamic()};
  EXPECT_TRUE(Reflect::callMethod(debugger, "addButton", button).isNull());
  const std::vector<Dynamic> tracked{debugger};
  EXPECT_NO_THROW(Reflect::callMethod(debugger, "track", tracked));
  const std::vector<Dynamic> watched{debugger, Dynamic(std::string("visible"))};
  EXPECT_NO_THROW(Reflect::callMethod(watch, "add", watched));
  EXPECT_NO_THROW(Reflect::callMethod(watch, "addMouse"));
  const std::vector<Dynamic> logged{Dynamic(), Dynamic(std::string("x"))};
  EXPECT_NO_THROW(Reflect::callMethod(log, "add", logged));
  EXPECT_NO_THROW(Reflect::callMethod(log, "clear"));
  EXPECT_FALSE(FlxG::debugger->get_visible());  // nothing opened a window
}

TEST_F(FrontEndsTest, PauseShowsTheCursorOnlyOnRealTransitions) {
  // The paused flag belongs to this local object, but the cursor is shared by the whole process.
  // The test therefore sets the cursor to the opposite of the expected result before a step that
  // should change it.
  VCRFrontEnd vcr;
  platform::Mouse::hide();
  vcr.pause();
  EXPECT_TRUE(vcr.paused);
  EXPECT_TRUE(platform::Mouse::visible());
  platform::Mouse::hide();
  vcr.pause();  // already paused: the cursor is left alone
  EXPECT_FALSE(platform::Mouse::visible());
  platform::Mouse::show();
  vcr.resume();
  EXPECT_FALSE(vcr.paused);
  EXPECT_FALSE(platform::Mouse::visible());
  vcr.resume();
  EXPECT_FALSE(platform::Mouse::visible());
  // With the system cursor in use the cursor is never touched.
  VCRFrontEnd::useSystemCursor = [] { return true; };
  // This is a real transition, since resume has cleared the flag. The flag goes up as usual, but
  // the cursor stays hidden because the callback returns true.
  vcr.pause();
  EXPECT_TRUE(vcr.paused);
  EXPECT_FALSE(platform::Mouse::visible());
}

TEST_F(FrontEndsTest, InputRecordsKeepTheirValues) {
  auto pair = make<CodeValuePair>(65, 2);
  EXPECT_EQ(pair->code, 65);
  EXPECT_EQ(pair->value, 2);
  auto mouse = make<MouseRecord>(10, 20, 1, -3);
  EXPECT_EQ(mouse->x, 10);
  EXPECT_EQ(mouse->y, 20);
  EXPECT_EQ(mouse->button, 1);
  EXPECT_EQ(mouse->wheel, -3);
  // Only the first two constructor arguments are given by name, so 4 becomes x, 5 becomes y, and
  // the button and wheel are left out.
  Ref<Object> byName = Reflect::createInstance("engine.system.replay.MouseRecord",
                                               std::vector<Dynamic>{Dynamic(int32_t(4)), Dynamic(int32_t(5))});
  ASSERT_NE(dynamic_cast<MouseRecord*>(byName.get()), nullptr);
  EXPECT_EQ(dynamic_cast<MouseRecord*>(byName.get())->y, 5);
}
