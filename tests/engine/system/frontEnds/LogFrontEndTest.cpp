/*
 * Checks that trace output can be switched off and on through the log front end's redirectTraces,
 * that its logging methods print nothing, and that the console front end accepts registrations
 * without effect on its flags. The trace function is shared by the whole process, so both log
 * tests reset it before making their front end. Output is judged by capturing stdout around the
 * calls.
 */
#include "engine/system/frontEnds/LogFrontEnd.h"

#include <gtest/gtest.h>

#include "engine/system/frontEnds/ConsoleFrontEnd.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

// File and line are fixed, so "hello" comes back as "Game.cpp:12: hello" plus a newline under the
// standard trace, and as an empty string while traces are redirected.
std::string traced(const char* message) {
  testing::internal::CaptureStdout();
  trace(message, "Game.cpp", 12);
  return testing::internal::GetCapturedStdout();
}

TEST(LogFrontEnd, RedirectionByNameSilencesAndRestoresTraces) {
  setTraceFunction(nullptr);
  auto log = make<LogFrontEnd>();
  Dynamic self(log);
  EXPECT_EQ(traced("hello"), "Game.cpp:12: hello\n");
  Reflect::setField(self, "redirectTraces", true, Access::Script);
  EXPECT_TRUE(log->get_redirectTraces());
  EXPECT_EQ(traced("hidden"), "");
  // Setting the same value again changes nothing.
  Reflect::setField(self, "redirectTraces", true, Access::Script);
  EXPECT_EQ(traced("hidden"), "");
  Reflect::setField(self, "redirectTraces", false, Access::Script);
  EXPECT_FALSE(Reflect::field(self, "redirectTraces").boolValue());
  EXPECT_EQ(traced("back"), "Game.cpp:12: back\n");
  // Redirection is already off here, so a repeated false must leave the standard trace in place.
  log->set_redirectTraces(false);
  EXPECT_EQ(traced("again"), "Game.cpp:12: again\n");
}

TEST(LogFrontEnd, LoggingPrintsNothing) {
  setTraceFunction(nullptr);
  auto log = make<LogFrontEnd>();
  testing::internal::CaptureStdout();
  log->add(Dynamic());
  log->warn("w");
  log->error(3);
  log->notice(Dynamic::record({{"a", 1}}));
  log->advanced("x", Dynamic(), true);
  log->clear();
  Reflect::callMethod(Dynamic(log), "add", std::vector<Dynamic>{Dynamic("by name")});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(log->get_redirectTraces());
  // The null set at the start reads back as the standard trace, and no logging call has replaced
  // it.
  EXPECT_EQ(traceFunction(), &standardTrace);
}

TEST(ConsoleFrontEnd, FreshValuesAndNoOpRegistrations) {
  auto console = make<ConsoleFrontEnd>();
  Dynamic self(console);
  EXPECT_TRUE(Reflect::field(self, "autoPause").boolValue());
  EXPECT_TRUE(Reflect::field(self, "stepAfterCommand").boolValue());
  Reflect::setField(self, "autoPause", false);
  EXPECT_FALSE(console->autoPause);
  console->registerFunction("f", Dynamic());
  console->registerObject("o", self);
  EXPECT_TRUE(console->stepAfterCommand);
}

}  // namespace
