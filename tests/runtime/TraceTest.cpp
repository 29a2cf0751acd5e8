#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// The standard routine's bounds, heard on a file of the test's own with a
// clock the test moves by hand.
namespace {

int64_t g_nowMs = 0;
int64_t handClock() { return g_nowMs; }

class TraceBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-trace-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    path_ = pattern;
    file_ = ::fdopen(fd, "w");
    ASSERT_NE(file_, nullptr);
    // A buffer larger than anything a test writes: only a flush puts bytes
    // in the file.
    std::setvbuf(file_, nullptr, _IOFBF, size_t{1} << 20);
    previous_ = traceFunction();
    setTraceFunction(nullptr);
    g_nowMs = 0;
    setTraceClock(&handClock);
    setTraceOutput(file_);
  }
  void TearDown() override {
    setTraceOutput(nullptr);
    setTraceClock(nullptr);
    setTraceFunction(previous_);
    if (file_) std::fclose(file_);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  // What is in the file now (flushed), line by line.
  std::vector<std::string> onDisk() const {
    std::ifstream in(path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Everything written once every pending count is out.
  std::vector<std::string> finished() {
    finishTraces();
    return onDisk();
  }
  static bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  TraceFunction previous_ = nullptr;
};

}  // namespace

TEST_F(TraceBoundsTest, RepeatedLinesAreWrittenOnceWithTheirCount) {
  struct Case {
    const char* name;
    std::vector<std::string> traced;
    std::vector<std::string> expected;
  };
  std::vector<std::string> alternating;
  for (int i = 0; i < 500; ++i) {
    alternating.push_back("refused a");
    alternating.push_back("refused b");
  }
  const std::vector<Case> cases = {
      {"one line 1000 times", std::vector<std::string>(1000, "no sound nope"),
       {"?? no sound nope", "?? no sound nope (repeated 999 more times)"}},
      {"two lines in turn", alternating,
       {"?? refused a", "?? refused b", "?? refused a (repeated 499 more times)",
        "?? refused b (repeated 499 more times)"}},
      {"once only: no count", {"alone"}, {"?? alone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setTraceOutput(file_);  // finishes the previous case
    std::filesystem::resize_file(path_, 0);
    std::rewind(file_);
    for (const std::string& line : c.traced) trace(line);
    EXPECT_EQ(finished(), c.expected);
  }
}

TEST_F(TraceBoundsTest, ALineRepeatedOnAndOnSaysItsCountOnceASecond) {
  TracePos pos{"Sprites.cpp", 97};
  for (int second = 0; second < 3; ++second) {
    for (int i = 0; i < 100; ++i) {
      trace("no image", &pos);
      g_nowMs += 10;  // 100 a second
    }
  }
  const std::vector<std::string> lines = finished();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Sprites.cpp:97: no image");
  EXPECT_EQ(lines[1], "Sprites.cpp:97: no image (repeated 99 more times)");
  EXPECT_EQ(lines[2], "Sprites.cpp:97: no image (repeated 100 more times)");
  EXPECT_EQ(lines[3], "Sprites.cpp:97: no image (repeated 100 more times)");
}

TEST_F(TraceBoundsTest, ALineForgottenAmongOthersIsWrittenAgainAfterItsCount) {
  trace("first");
  trace("first");
  for (int i = 0; i < kTraceRecentLines; ++i) trace("other " + std::to_string(i));
  trace("first");
  const std::vector<std::string> lines = finished();
  ASSERT_EQ(lines.size(), static_cast<size_t>(kTraceRecentLines) + 3);
  EXPECT_EQ(lines[0], "?? first");
  // Pushed out by the last other line: its count goes first.
  EXPECT_EQ(lines[kTraceRecentLines], "?? first (repeated 1 more times)");
  EXPECT_EQ(lines[kTraceRecentLines + 1], "?? other " + std::to_string(kTraceRecentLines - 1));
  EXPECT_EQ(lines.back(), "?? first");
}

TEST_F(TraceBoundsTest, PastTheRateTheRestOfTheSecondIsCountedNotWritten) {
  struct Case {
    const char* name;
    size_t letters;  // of each message
    size_t written;  // lines written in the first second
  };
  const Case cases[] = {
      {"short lines: the line bound", 10, static_cast<size_t>(kTraceLinesPerSecond)},
      {"long lines: the byte bound", 1000, kTraceBytesPerSecond / 1004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setTraceOutput(file_);
    std::filesystem::resize_file(path_, 0);
    std::rewind(file_);
    g_nowMs = 0;
    const int total = 2000;
    for (int i = 0; i < total; ++i) {
      std::string n = std::to_string(i);
      trace(n + std::string(c.letters - n.size(), 'x'));
    }
    EXPECT_LE(onDisk().size(), c.written);
    g_nowMs = 1000;  // the next second: the count comes, and room again
    trace("after");
    const std::vector<std::string> lines = finished();
    ASSERT_EQ(lines.size(), c.written + 2);
    EXPECT_EQ(lines[c.written].rfind("?? " + std::to_string(total - c.written) + " lines not written", 0), 0u)
        << lines[c.written];
    EXPECT_EQ(lines.back(), "?? after");
  }
}

TEST_F(TraceBoundsTest, ALongLineIsCutAtACharacterBoundary) {
  std::string message;
  while (message.size() < 3 * kTraceLineBytes) message += "\xC3\xA9";  // é
  trace(message);
  const std::vector<std::string> lines = finished();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LE(lines[0].size(), kTraceLineBytes);
  EXPECT_GE(lines[0].size(), kTraceLineBytes - 4);
  EXPECT_TRUE(endsWith(lines[0], "\xC3\xA9..."));
}

TEST_F(TraceBoundsTest, ABusySecondIsFlushedNowAndThenNotEveryLine) {
  // Few lines: each is in the file at once.
  trace("calm 0");
  EXPECT_EQ(onDisk().size(), 1u);
  for (int i = 1; i < 100; ++i) trace("busy " + std::to_string(i));
  const size_t seen = onDisk().size();
  EXPECT_GE(seen, static_cast<size_t>(kTraceCalmLines));
  EXPECT_LT(seen, 100u);
  // A frame's flush, or a line after the flush interval, puts the rest out.
  flushTraces();
  EXPECT_EQ(onDisk().size(), 100u);
  for (int i = 0; i < 10; ++i) trace("more " + std::to_string(i));
  EXPECT_EQ(onDisk().size(), 100u);
  g_nowMs += kTraceFlushMs;
  trace("late");
  EXPECT_EQ(onDisk().size(), 111u);
}

TEST_F(TraceBoundsTest, ASecondThatEndedReportsItsCountsAtTheFrameFlush) {
  for (int i = 0; i < 50; ++i) trace("again");
  g_nowMs = 1500;
  flushTraces();  // nothing traced since, yet the count is out
  EXPECT_EQ(onDisk(), (std::vector<std::string>{"?? again", "?? again (repeated 49 more times)"}));
}

TEST_F(TraceBoundsTest, PastTheRunsBoundOnlyACountIsWrittenOnceAMinute) {
  // Ten minutes of lines as long and as many as each second lets through:
  // the per-second bound alone would write all of them, some 38 MB.
  constexpr int kSeconds = 600;
  constexpr int kPerSecond = 16;
  const std::string filler(4000, 'x');
  int traced = 0;
  for (int second = 0; second < kSeconds; ++second) {
    for (int i = 0; i < kPerSecond; ++i) trace(std::to_string(traced++) + filler);
    g_nowMs += 1000;
    flushTraces();
  }
  const std::vector<std::string> lines = finished();
  size_t bytes = 0, written = 0;
  std::vector<int64_t> counts;
  int64_t inAll = -1;
  for (const std::string& line : lines) {
    bytes += line.size() + 1;
    if (line.size() > filler.size()) ++written;
    const size_t more = line.find(" more lines not written (");
    if (line.rfind("?? ", 0) == 0 && more != std::string::npos) {
      counts.push_back(std::stoll(line.substr(3, more - 3)));
      inAll = std::stoll(line.substr(more + 25));
    }
  }
  // The bound, the line that crosses it, the notice and the counts.
  EXPECT_LE(bytes, kTraceBytesInAll + filler.size() + 100 + counts.size() * 200);
  EXPECT_GE(bytes, kTraceBytesInAll);
  // One count a minute after the bound was reached (past 128 s), the last at exit.
  const size_t quietMinutes = (kSeconds - (kTraceBytesInAll / kTraceBytesPerSecond)) / 60;
  EXPECT_GE(counts.size(), quietMinutes);
  EXPECT_LE(counts.size(), quietMinutes + 2);
  // Every line is either written or counted, and the last count says the whole.
  int64_t sum = 0;
  for (int64_t n : counts) sum += n;
  EXPECT_EQ(sum, inAll);
  EXPECT_EQ(int64_t(written) + inAll, traced);
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("the log has reached") != std::string::npos &&
                                                           l.find("once a minute") != std::string::npos; }),
            lines.end());
}
