// Joining several completions into one callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "source/core/MultiCallback.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using Names = std::vector<std::string>;

// Takes completions from MultiCallback's add(), fires them by hand and checks when the joined
// callback runs. The callback is due when a completion brings numRemaining down to zero, and the
// names and traced lines show how far the count has got. Each name carries its registration number
// in front, which keeps two equal names apart. The list is taken by value and sorted as a copy, so
// the pending names can be compared without relying on their order.
Names sorted(Names v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(MultiCallback, RegistrationsAreNumberedInOrderAndSameNamesStayApart) {
  int calls = 0;
  Ref<MultiCallback> mc = make<MultiCallback>([&] { ++calls; });
  auto a = mc->add();
  auto b = mc->add("song:tune");
  auto c = mc->add("song:tune");
  EXPECT_EQ(sorted(mc->getUnfired()), (Names{"0:untitled", "1:song:tune", "2:song:tune"}));
  EXPECT_EQ(mc->length, 3);
  EXPECT_EQ(mc->numRemaining, 3);

  // Fired out of order: the record keeps the firing order, the callback
  // waits for the last.
  b();
  a();
  EXPECT_EQ(calls, 0);
  c();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(mc->getFired(), (Names{"1:song:tune", "0:untitled", "2:song:tune"}));
  EXPECT_TRUE(mc->getUnfired().empty());
  EXPECT_EQ(mc->numRemaining, 0);
  // length counts registrations and does not fall as they fire; numRemaining is the one that runs
  // down.
  EXPECT_EQ(mc->length, 3);
}

TEST(MultiCallback, LinesWithAPrefixShowWhatIsStillPending) {
  TraceCapture traces;
  int calls = 0;
  Ref<MultiCallback> mc = make<MultiCallback>([&] { ++calls; }, std::string("loads"));
  auto intro = mc->add("introComplete");
  auto lib = mc->add("library:shared");
  intro();
  lib();
  // The repeat is traced but not counted: numRemaining stays at 0 and does not go to -1.
  lib();
  EXPECT_EQ(traces.lines(), (Names{"loads: fired 0:introComplete, 1 remaining",
                                   "loads: fired 1:library:shared, 0 remaining", "loads: all callbacks fired",
                                   "loads: already fired 1:library:shared"}));
  EXPECT_EQ(calls, 1) << "a second call of one completion calls nothing";
  EXPECT_EQ(mc->numRemaining, 0);
}

TEST(MultiCallback, WithoutAPrefixNothingIsWritten) {
  TraceCapture traces;
  Ref<MultiCallback> mc = make<MultiCallback>(nullptr);
  auto a = mc->add("x");
  a();  // a null callback is skipped
  a();
  EXPECT_TRUE(traces.empty());
}

TEST(MultiCallback, EachReturnToZeroCallsAgainAndAddNeverDoes) {
  int calls = 0;
  Ref<MultiCallback> mc = make<MultiCallback>([&] { ++calls; });
  EXPECT_EQ(calls, 0) << "no registrations, no call";
  auto first = mc->add("first");
  EXPECT_EQ(calls, 0);
  first();
  EXPECT_EQ(calls, 1);
  // Adding after the callback has run lifts numRemaining from 0 to 1, so firing this one reaches
  // zero again and calls a second time. The numbering carries on at 1.
  auto second = mc->add("second");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sorted(mc->getUnfired()), (Names{"1:second"}));
  second();
  EXPECT_EQ(calls, 2);
}

// The completions keep the object alive after its owner let it go, and the
// object keeps none of them: it goes with the last one.
TEST(MultiCallback, CompletionsOwnTheObjectAndNothingOwnsThem) {
  int calls = 0;
  Weak<MultiCallback> watch;
  std::function<void()> done;
  {
    Ref<MultiCallback> mc = make<MultiCallback>([&] { ++calls; });
    // The weak reference watches without owning; once the block ends, done is what keeps the
    // object alive.
    watch = mc;
    done = mc->add("job");
  }
  ASSERT_TRUE(watch.get());
  done();
  EXPECT_EQ(calls, 1);
  // Emptying the function destroys the reference it captured. If the object held its completions
  // in turn, the two would keep each other alive.
  done = nullptr;
  EXPECT_FALSE(watch.get()) << "the object went with its last completion";
}

}  // namespace
