#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Trace.h"

namespace {
std::vector<std::string> g_lines;
void capture(std::string_view m, const TracePos* p) { g_lines.push_back(formatTrace(m, p)); }
}  // namespace

TEST(Trace, FormatsWithAndWithoutPosition) {
  TracePos pos{"FlxG.cpp", 42};
  EXPECT_EQ(formatTrace("hello", &pos), "FlxG.cpp:42: hello");
  EXPECT_EQ(formatTrace("hello", nullptr), "?? hello");
  EXPECT_STREQ(traceFileName("a/b\\c/Main.cpp"), "Main.cpp");
}

TEST(Trace, RoutineIsReplaceableAndRestorable) {
  g_lines.clear();
  setTraceFunction(&capture);
  BT_TRACE("one");
  trace("two");
  setTraceFunction(nullptr);
  EXPECT_EQ(traceFunction(), &standardTrace);
  ASSERT_EQ(g_lines.size(), 2u);
  EXPECT_EQ(g_lines[0].rfind("TraceTest.cpp:", 0), 0u);
  EXPECT_NE(g_lines[0].find(": one"), std::string::npos);
  EXPECT_EQ(g_lines[1], "?? two");
}
