/*
 * Exercises the plug-in list: which plug-ins it accepts, how update and draw walk it, and how
 * entries are found and removed, both directly and by name. The test plug-ins append to one shared
 * log string, so the order of calls can be compared as text. The fixture swaps in its own signals
 * and timer manager and restores the old ones afterwards. Expected list sizes include the timer
 * manager, which holds the first slot from the start.
 */
#include "engine/system/frontEnds/PluginFrontEnd.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/FlxG.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Reflect.h"

namespace {

std::string gLog;

// Plug-ins that note their update and draw calls.
class PluginA : public FlxBasic {
  BT_CLASS(PluginA, FlxBasic)
 public:
  explicit PluginA(std::string tag = "A") : tag(std::move(tag)) {}
  void update(double) override { gLog += "u" + tag; }
  void draw() override { gLog += "d" + tag; }
  std::string tag;
};
// The update and draw overrides are inherited, and only the tag differs. As a subclass it also
// matches lookups and removals for PluginA.
class PluginB : public PluginA {
  BT_CLASS(PluginB, PluginA)
 public:
  PluginB() : PluginA("B") {}
};
// Same short name as PluginA, other package.
class OtherPluginA : public FlxBasic {
  BT_CLASS(OtherPluginA, FlxBasic)
};

}  // namespace

BT_REFLECT(PluginA, "test.plugins.PluginA") {}
BT_REFLECT(PluginB, "test.plugins.PluginB") {}
// The registered name ends in PluginA as well, which gives two unrelated classes the same short
// name for the duplicate test.
BT_REFLECT(OtherPluginA, "test.other.PluginA") {}

namespace {

class PluginFrontEndTest : public ::testing::Test {
 protected:
  // The old manager must be saved before the front end is made, because afterwards the global
  // manager is the one in the new front end's list.
  void SetUp() override {
    savedSignals = FlxG::signals;
    savedManager = FlxTimer::globalManager;
    FlxG::signals = make<SignalFrontEnd>();
    plugins = make<PluginFrontEnd>();
    gLog.clear();
  }
  void TearDown() override {
    // Destroying comes before restoring; the other way round, the saved manager would be destroyed
    // and the test's own left alone.
    FlxTimer::globalManager->destroy();
    FlxTimer::globalManager = savedManager;
    FlxG::signals = savedSignals;
  }
  Ref<SignalFrontEnd> savedSignals;
  Ref<FlxTimerManager> savedManager;
  Ref<PluginFrontEnd> plugins;
};

TEST_F(PluginFrontEndTest, StartsWithTheTimerManagerAsGlobalManager) {
  ASSERT_GE(plugins->list.size(), 1u);
  EXPECT_EQ(plugins->list[0].get(), FlxTimer::globalManager.get());
  EXPECT_FALSE(plugins->list[0]->get_visible());
  // Any plug-in matches FlxBasic, so the lookup gives the first entry in the list.
  EXPECT_EQ(plugins->get(FlxBasic::staticClass()), plugins->list[0].get());
  // Timers made without a manager run through the plug-in walk.
  int calls = 0;
  make<FlxTimer>()->start(0.5, [&](FlxTimer*) { ++calls; });
  plugins->update(0.5);
  EXPECT_EQ(calls, 1);
  // A second timer manager is refused but handed back.
  auto second = make<FlxTimerManager>();
  EXPECT_EQ(plugins->add(second), second.get());
  EXPECT_EQ(plugins->list.size(), 1u);
  second->destroy();
}

TEST_F(PluginFrontEndTest, DuplicateRuleUsesTheShortClassName) {
  auto a = make<PluginA>(), a2 = make<PluginA>();
  auto other = make<OtherPluginA>();
  auto b = make<PluginB>();
  plugins->add(a);
  plugins->add(a2);
  plugins->add(other);
  plugins->add(b);
  // Four adds leave three entries: the manager, a and b. Both a2 and other share a's short name
  // and are refused, while b is accepted although it derives from PluginA.
  ASSERT_EQ(plugins->list.size(), 3u);
  EXPECT_EQ(plugins->list[1].get(), a.get());
  EXPECT_EQ(plugins->list[2].get(), b.get());
  EXPECT_EQ(PluginFrontEnd::shortClassName(*other), "PluginA");
}

TEST_F(PluginFrontEndTest, UpdateAndDrawFollowTheFlags) {
  auto a = make<PluginA>();
  auto b = make<PluginB>();
  plugins->add(a);
  plugins->add(b);
  plugins->update(0.1);
  plugins->draw();
  EXPECT_EQ(gLog, "uAuBdAdB");
  gLog.clear();
  a->set_active(false);  // drawn, not updated
  b->set_visible(false);  // updated, not drawn
  plugins->update(0.1);
  plugins->draw();
  EXPECT_EQ(gLog, "uBdA");
  gLog.clear();
  a->set_active(true);
  a->set_exists(false);  // neither
  plugins->update(0.1);
  plugins->draw();
  EXPECT_EQ(gLog, "uB");
}

TEST_F(PluginFrontEndTest, GetRemoveAndRemoveType) {
  auto a = make<PluginA>();
  auto b = make<PluginB>();
  plugins->add(a);
  plugins->add(b);
  // Both a and b are instances of PluginA; the earlier entry wins.
  EXPECT_EQ(plugins->get(PluginA::staticClass()), a.get());
  EXPECT_EQ(plugins->get(PluginB::staticClass()), b.get());
  EXPECT_EQ(plugins->get<PluginB>(), b.get());
  // The list written directly holds `a` twice: only the later entry goes.
  plugins->list.push_back(a);
  // The list goes from manager, a, b, a to manager, a, b, so the search takes the last match and
  // removes one entry per call.
  EXPECT_EQ(plugins->remove(a.get()), a.get());
  ASSERT_EQ(plugins->list.size(), 3u);
  EXPECT_EQ(plugins->list[1].get(), a.get());
  EXPECT_EQ(plugins->list[2].get(), b.get());
  auto stranger = make<PluginB>();
  // Removing a plug-in that is not listed still returns the argument, so the result does not tell
  // whether anything was removed.
  EXPECT_EQ(plugins->remove(stranger.get()), stranger.get());
  EXPECT_EQ(plugins->list.size(), 3u);
  // Subclasses count as instances.
  EXPECT_TRUE(plugins->removeType(PluginA::staticClass()));
  ASSERT_EQ(plugins->list.size(), 1u);
  EXPECT_FALSE(plugins->removeType(PluginA::staticClass()));
  EXPECT_EQ(a->get_exists(), true);  // removed, not destroyed
}

TEST_F(PluginFrontEndTest, ReachableByName) {
  auto a = make<PluginA>();
  Dynamic self(plugins);
  Reflect::callMethod(self, "add", std::vector<Dynamic>{Dynamic(a)});
  EXPECT_EQ(plugins->list.size(), 2u);
  Dynamic found = Reflect::callMethod(self, "get", std::vector<Dynamic>{Dynamic(&PluginA::staticClass())});
  EXPECT_EQ(found.object(), a.get());
  EXPECT_TRUE(Reflect::callMethod(self, "removeType", std::vector<Dynamic>{Dynamic(&PluginA::staticClass())}).boolValue());
  EXPECT_EQ(Reflect::field(self, "list").length(), 1);
  Reflect::callMethod(self, "update", std::vector<Dynamic>{});  // no elapsed time: 0
}

}  // namespace
