/*
 * Checks that runTopLevel returns the body's exit code, or turns an escaping exception into -1 and
 * one error box. The fixture swaps the box for a recorder that fills g_shown, which the tests then
 * read; the last test captures standard error instead.
 */
#include "runtime/TopLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Error.h"

namespace {
std::vector<std::pair<std::string, std::string>> g_shown;
// Builds strings from the views, so the record doesn't depend on the caller's buffers after the
// call.
void recordBox(std::string_view title, std::string_view message) { g_shown.emplace_back(title, message); }

struct BoxFixture : ::testing::Test {
  void SetUp() override {
    g_shown.clear();
    setErrorBoxFunction(&recordBox);
  }
  void TearDown() override { setErrorBoxFunction(nullptr); }
};
}  // namespace

TEST_F(BoxFixture, NormalExitPassesTheCodeThrough) {
  EXPECT_EQ(runTopLevel([] { return 3; }), 3);
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(BoxFixture, EscapingExceptionsShowTheErrorBoxAndGiveMinusOne) {
  // The lambdas spell out int because a body that only throws would deduce void, which
  // std::function<int()> rejects.
  struct Case {
    std::function<int()> body;
    const char* text;
  } cases[] = {
      {[]() -> int { throw Error("render broke xd"); }, "render broke xd"},
      {[]() -> int { throw ArgumentError("Symbol not found: x"); }, "Symbol not found: x"},
      {[]() -> int { throw std::runtime_error("plain"); }, "plain"},
      {[]() -> int { throw std::string("thrown text"); }, "thrown text"},
      {[]() -> int { throw 42; }, "Unknown error"},
  };
  for (const Case& c : cases) {
    // SetUp runs once per test, not per case, so the loop must clear the record for the size check
    // of 1 to hold.
    g_shown.clear();
    EXPECT_EQ(runTopLevel(c.body), -1);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].first, "Error");
    EXPECT_EQ(g_shown[0].second, c.text);
  }
}

TEST(TopLevel, DefaultBoxWritesToStandardError) {
  setErrorBoxFunction(nullptr);
  ::testing::internal::CaptureStderr();
  int code = runTopLevel([]() -> int { throw Error("boom"); });
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, -1);
  EXPECT_EQ(err, "Error: boom\n");
}
