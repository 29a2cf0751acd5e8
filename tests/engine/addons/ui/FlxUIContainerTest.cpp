// The root container's registries and lookups: widgets and groups by name
// through chains of parent containers (which cannot be made to loop),
// variables, definitions, showing, stacking, removing and replacing
// widgets, loading without a document, passing "post_load" down, the
// localisation provider handed down, clean-up of cached graphics, the safe
// input delay and destroy.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../GameOnStage.h"
#include "UITestEnv.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/interfaces/IFireTongue.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "tests/fixtures/TraceCapture.h"

using namespace uitest;

namespace {

// A widget that counts its updates.
class ContainerMember : public FlxUISprite {
 public:
  // The base constructor takes only a position, so the size is set afterwards. A test that
  // replaces one widget with another depends on these widths.
  explicit ContainerMember(double x = 0, double y = 0, double w = 0, double h = 0) : FlxUISprite(x, y) {
    set_width(w);
    set_height(h);
  }
  void update(double elapsed) override {
    ++updates;
    FlxUISprite::update(elapsed);
  }
  int updates = 0;
};

// Fixture in which a game is already running when each test body starts. GameOnStage supplies the
// game and frame helpers. The containers a test makes are local Refs, so they are released before
// TearDown takes the game away.
class FlxUIContainerTest : public ::testing::Test, public GameOnStage {
 protected:
  // The order matters: the engine objects come first, then the game, then its start. One frame is
  // run so that tests begin after the first step instead of during start-up.
  void SetUp() override {
    initEngineObjects();
    makeGame();
    start();
    frame(17);
  }
  // The reverse of SetUp: the game goes before the engine state behind it is shut down.
  void TearDown() override {
    dropGame();
    FlxG::shutdown();
  }
  // A loaded container (registries made) with an owner.
  Ref<FlxUI> loaded(FlxUI* parent = nullptr) {
    // The container reports to the fixture's shared owner. Loading an empty document is what
    // creates the registries, and it also sends one finish_load, so a test that counts owner
    // events must clear the log first.
    auto ui = make<FlxUI>(&owner, parent);
    ui->load(Xml());
    return ui;
  }
  static Ref<ContainerMember> widget(double x = 0, double w = 0) { return make<ContainerMember>(x, 0, w, 10); }
  static IFlxUIWidget* W(const Ref<ContainerMember>& c) { return c.get(); }
  // Gives the slot of a sprite in the group's member list, or a negative number when it is not
  // there, which is why callers compare with 0 and not with -1.
  static int32_t indexIn(FlxUIGroup& g, const FlxSprite* s) { return g.group->indexOf(s); }

  // One log serves every container made by loaded(). As a fixture member it outlives the
  // containers local to a test body, which point to it.
  EventLog owner{"owner"};
};

// Puts "t:" before each flag, so a text that came from the provider can be told from a flag handed
// back unchanged.
class ContainerTongue : public IFireTongue {
 public:
  std::string get(const std::string& flag, const std::string&, bool) override { return "t:" + flag; }
  std::string getFont(const std::string& name) override { return name; }
  int32_t getFontSize(const std::string&, int32_t size) override { return size; }
  std::string get_locale() const override { return "xx"; }
};

}  // namespace

TEST_F(FlxUIContainerTest, LoadingNoDocumentMakesEmptyRegistriesKeepsVariablesAndSendsOneFinishLoad) {
  // The variables are given to the constructor, before any registry exists. The later load must
  // keep this map and not start an empty one.
  const FlxUI::Variables vars{{"size", "big"}};
  auto ui = make<FlxUI>(&owner, nullptr, nullptr, &vars);
  EXPECT_FALSE(ui->_asset_index);
  EXPECT_FALSE(ui->hasAsset("x"));
  EXPECT_TRUE(owner.events.empty()) << "an unloaded container sends nothing";
  ui->load(Xml());
  // A vector of plain bools is enough here, since each registry is an optional or pointer that
  // converts to true once it has been made.
  for (bool made : {bool(ui->_group_index), bool(ui->_asset_index), bool(ui->_tag_index),
                    bool(ui->_definition_index), bool(ui->_mode_index)})
    EXPECT_TRUE(made);
  EXPECT_EQ(ui->getVariable("size"), std::optional<std::string>("big"));
  ASSERT_EQ(owner.events.size(), 1u);
  EXPECT_EQ(owner.events[0].name, "finish_load");
  EXPECT_EQ(owner.events[0].sender.object(), ui.get());
}

TEST_F(FlxUIContainerTest, LookupsWalkUpTheParentChainOnlyWhenAskedAndNeverDown) {
  auto root = loaded();
  // The only link is nested to root. Root does not know nested, so a search that starts at root
  // can never reach "inner".
  auto nested = loaded(root.get());
  auto rootWidget = widget();
  auto nestedWidget = widget();
  ASSERT_TRUE(root->addAsset(W(rootWidget), "back"));
  ASSERT_TRUE(nested->addAsset(W(nestedWidget), "inner"));
  root->setVariable("v", "root");
  (*root->_definition_index)["frame"] = Xml::parse("<definition name='frame'/>").firstElement();
  (*root->_definition_index)["include:skin"] = Xml::parse("<definition name='skin'/>").firstElement();
  auto group = make<FlxUIGroup>();
  (*root->_group_index)["g"] = group;

  // One expectation covers all six lookups, because widgets, groups, variables and definitions
  // have to follow the same rule for climbing to the parent.
  struct Case {
    const char* what;
    bool fromNested, recursive, found;
  };
  const Case cases[] = {
      {"a parent's entry from the nested container", true, true, true},
      {"a parent's entry, not recursive", true, false, false},
      {"the root's own entry", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlxUI& from = c.fromNested ? *nested : *root;
    // The comparison with the widget gives a bool, which is then compared with found. A null
    // answer therefore counts as not found, and so would some other widget.
    EXPECT_EQ(from.getAsset("back", c.recursive) == W(rootWidget), c.found);
    EXPECT_EQ(from.hasAsset("back", c.recursive), c.found);
    EXPECT_EQ(from.getGroup("g", c.recursive) == group.get(), c.found);
    EXPECT_EQ(from.getVariable("v", c.recursive).has_value(), c.found);
    EXPECT_EQ(bool(from.getDefinition("frame", c.recursive)), c.found);
    // A plain name also finds the definition of an included document.
    EXPECT_EQ(bool(from.getDefinition("skin", c.recursive)), c.found);
  }
  EXPECT_EQ(root->getAsset("inner"), nullptr) << "lookups never walk down";
  EXPECT_FALSE(root->getDefinition("missing"));
  EXPECT_FALSE(root->getVariable("missing"));
}

TEST_F(FlxUIContainerTest, AParentChainThatWouldLoopIsRefusedSoLookupsEnd) {
  TraceCapture traces;
  auto a = loaded();
  auto b = loaded(a.get());
  auto c = loaded(b.get());
  c->setVariable("only", "c");
  // The parents already run c → b → a, so giving a the parent c would close the ring. The call
  // must leave a's parent as it was, which is null.
  a->setSuperIndex(c.get());  // a → c → b → a
  a->setSuperIndex(a.get());
  EXPECT_EQ(a->get_superIndexUI(), nullptr);
  EXPECT_EQ(b->get_superIndexUI(), a.get());
  // One trace for each refused call: the ring through c and the container set as its own parent.
  EXPECT_EQ(traces.lines().size(), 2u);
  // A key that exists nowhere makes the search walk the whole chain, so with a ring in place this
  // call would not return.
  EXPECT_FALSE(a->getAsset("nothing"));
  // The variable is set on c, below a. It would be visible from a only if the refused link had
  // been made.
  EXPECT_FALSE(a->getVariable("only"));
  EXPECT_EQ(c->getVariable("only"), std::optional<std::string>("c"));
  EXPECT_FALSE(a->getDefinition("nothing"));
}

TEST_F(FlxUIContainerTest, AddingRegistersOnceIntoTheNamedGroupOrTheContainer) {
  auto ui = loaded();
  auto group = make<FlxUIGroup>();
  ui->add(group);
  (*ui->_group_index)["g"] = group;
  // first and second compete for one key, while grouped goes into the named group instead of the
  // container's own list.
  auto first = widget(), second = widget(), grouped = widget();
  EXPECT_TRUE(ui->addAsset(W(first), "w"));
  EXPECT_FALSE(ui->addAsset(W(second), "w"));
  EXPECT_EQ(ui->getAsset("w"), W(first));
  EXPECT_LT(indexIn(*ui, second.get()), 0) << "a refused widget is added nowhere";
  EXPECT_TRUE(ui->addAsset(W(grouped), "in_g", "g"));
  EXPECT_GE(indexIn(*group, grouped.get()), 0);
  EXPECT_LT(indexIn(*ui, grouped.get()), 0);
  EXPECT_EQ(ui->getAssetGroup("in_g"), group.get());
  // A widget held directly by the container has no group, so the answer is null although the key
  // is registered.
  EXPECT_EQ(ui->getAssetGroup("w"), nullptr);

  // "w" gets the tag "red" twice and must still be listed once. "gone" is tagged without ever
  // being registered, so it must not put a null into the result.
  ui->_addTags({"red", "big"}, "w");
  ui->_addTags({"red"}, "w");
  ui->_addTags({"red"}, "gone");
  auto red = ui->getAssetsWithTag("red");
  ASSERT_TRUE(red);
  EXPECT_EQ(*red, std::vector<IFlxUIWidget*>{W(first)}) << "keys without a widget are left out";
  EXPECT_FALSE(ui->getAssetsWithTag("blue"));
  // The keys come back in alphabetical order, not in the order of adding: "w" was registered
  // before "in_g".
  EXPECT_EQ(ui->getAssetKeys(), (std::vector<std::string>{"in_g", "w"}));
}

TEST_F(FlxUIContainerTest, RemovingAndReplacingTakeTheWidgetsOwnSlot) {
  auto ui = loaded();
  // The old widget starts at x 10 and is 100 wide, so its centre is at x 60. The replacement below
  // is centred on that point.
  auto before = widget(), old = widget(10, 100), after = widget();
  ui->add(before);
  ui->addAsset(W(old), "old");
  ui->add(after);
  before->destroy();
  // Removing without a cut leaves a null in slot 0, so the old widget sits in slot 1. Code that
  // counted only live members would arrive at slot 0 and replace the wrong entry.
  ui->remove(before.get());  // an empty slot in front of the widget
  const int32_t slot = indexIn(*ui, old.get());

  auto replacement = widget(0, 60);
  // Null is the normal answer here, because the old widget is destroyed and there is nothing to
  // hand back.
  EXPECT_EQ(ui->replaceAsset("old", W(replacement)), nullptr);
  // The centring gives 10 + (100 - 60) / 2 = 30, whatever x the replacement had before.
  EXPECT_DOUBLE_EQ(replacement->get_x(), 30);
  EXPECT_EQ(indexIn(*ui, replacement.get()), slot);
  EXPECT_FALSE(old->get_exists()) << "the old widget is destroyed";
  EXPECT_EQ(ui->getAsset("old"), W(replacement));
  EXPECT_EQ(ui->replaceAsset("missing", W(widget())), nullptr);

  const int32_t slots = ui->group->slotCount();
  // With false the widget is taken out alive and handed back to the caller.
  Ref<FlxSprite> kept = ui->removeAsset("old", false);
  EXPECT_EQ(kept.get(), replacement.get());
  EXPECT_EQ(ui->group->slotCount(), slots - 1) << "the slot is cut out";
  EXPECT_FALSE(ui->hasAsset("old"));
  EXPECT_TRUE(replacement->get_exists());
  ui->addAsset(W(replacement), "again");
  // By default the widget is destroyed and the answer is null. An unknown key, as in the second
  // call below, also answers null, so the result does not tell the two cases apart.
  EXPECT_EQ(ui->removeAsset("again"), nullptr);
  EXPECT_FALSE(replacement->get_exists());
  EXPECT_EQ(ui->removeAsset("again"), nullptr);
}

TEST_F(FlxUIContainerTest, ShowingByNameCommaListAndStarTouchesActivityOnlyAsAsked) {
  auto parent = loaded();
  auto ui = loaded(parent.get());
  auto a = widget(), b = widget(), theirs = widget();
  ui->addAsset(W(a), "a");
  ui->addAsset(W(b), "b");
  parent->addAsset(W(theirs), "theirs");

  ui->showAsset("a", false);
  EXPECT_FALSE(a->get_visible());
  EXPECT_FALSE(a->get_active()) << "showAsset without an activity sets it to the visibility";
  ui->showAsset("a", true);
  ui->showThing("a", false);
  EXPECT_FALSE(a->get_visible());
  EXPECT_TRUE(a->get_active()) << "showThing leaves the activity alone";
  // The third argument sets the activity apart from the visibility, so both widgets end up shown
  // but inactive.
  ui->showThing("a,b", true, false);
  EXPECT_TRUE(a->get_visible() && b->get_visible());
  EXPECT_FALSE(a->get_active() || b->get_active());
  ui->showThing("*", false);
  EXPECT_FALSE(a->get_visible() || b->get_visible());
  EXPECT_TRUE(theirs->get_visible()) << "\"*\" is this container's widgets only";
  ui->showThing("theirs", false);
  EXPECT_FALSE(theirs->get_visible()) << "one name is looked up through the parents";

  // toggleShow answers the new visibility. The star call above hid a, so the first toggle gives
  // true and the second false. An unknown name gives false as well.
  EXPECT_TRUE(ui->toggleShow("a"));
  EXPECT_FALSE(ui->toggleShow("a"));
  EXPECT_FALSE(ui->toggleShow("nothing"));
}

TEST_F(FlxUIContainerTest, SendingToTheBackOrFrontMovesTheWidgetToTheEndsOfItsList) {
  auto ui = loaded();
  auto a = widget(), b = widget(), c = widget();
  for (auto* w : {&a, &b, &c}) ui->add(*w);
  // b is already in the list, so registering it must not give it a second slot. The count of 3 at
  // the end depends on this.
  ui->addAsset(W(b), "b");
  ui->sendToBack("b");
  EXPECT_EQ(indexIn(*ui, b.get()), 0);
  ui->sendToFront("b");
  EXPECT_EQ(indexIn(*ui, b.get()), ui->group->slotCount() - 1);
  // After the two moves the order is a, c, b. Had 2 been taken as a move to the front, a would now
  // be in slot 2.
  ui->_sendTo(W(a), 2);
  EXPECT_EQ(indexIn(*ui, a.get()), 0) << "only -1 and +1 move";
  ui->_sendTo(W(widget()), 1);  // a widget of no list here
  EXPECT_EQ(ui->group->slotCount(), 3);
}

TEST_F(FlxUIContainerTest, RoundingAndCaseCodes) {
  struct Round {
    double value;
    Rounding how;
    double want;
  };
  // Halves round upwards and not away from zero: 2.5 gives 3, but -2.5 gives -2. Rounding::None
  // returns the value untouched.
  for (const Round& r : {Round{2.5, Rounding::Round, 3}, Round{-2.5, Rounding::Round, -2},
                         Round{2.5, Rounding::Floor, 2}, Round{2.1, Rounding::Ceil, 3},
                         Round{2.5, Rounding::None, 2.5}})
    EXPECT_DOUBLE_EQ(FlxUI::doRound(r.value, r.how), r.want);

  auto ui = loaded();
  EXPECT_EQ(ui->getText("hello there", "ui", true, "u"), "hello there") << "no provider: no case code";
  // The fallback hands the flag back as the text. Having a source of text is what switches the
  // case codes on.
  ui->getTextFallback = [](const std::string& f, const std::string&, bool) { return f; };
  struct Code {
    const char* code;
    const char* want;
  };
  // "fu" raises only the first letter of the whole text, not of every word. An empty or unknown
  // code changes nothing.
  for (const Code& c : {Code{"u", "HELLO THERE"}, Code{"l", "hello there"}, Code{"fu", "Hello there"},
                        Code{"", "hello there"}, Code{"x", "hello there"}})
    EXPECT_EQ(ui->getText("hello there", "ui", true, c.code), c.want) << c.code;
}

TEST_F(FlxUIContainerTest, PostLoadPassesDownToRegisteredContainersOnceAndTheProviderReachesNestedOnes) {
  auto root = loaded();
  // A separate log for the nested container shows which of the two containers sent an event.
  EventLog innerOwner("inner");
  auto inner = make<FlxUI>(&innerOwner, root.get());
  inner->load(Xml());
  // A registered widget that is not a container must be passed over when the event goes down.
  root->addAsset(W(make<ContainerMember>()), "plain");
  root->addAsset(inner.get(), "inner");
  {
    TraceCapture traces;
    EXPECT_FALSE(inner->addAsset(root.get(), "root")) << "a container that holds this one would make a loop";
    EXPECT_FALSE(root->addAsset(root.get(), "self"));
    EXPECT_EQ(traces.lines().size(), 2u);
  }
  (*inner->_asset_index)["back_to_root"] = root;  // a registry entry that leads back
  owner.events.clear();
  innerOwner.events.clear();
  // The registries now form a ring, root to inner and back. Each container must still send one
  // event, and the 3 must arrive with the inner one.
  root->getEvent("post_load", Dynamic(), Dynamic(3), nullptr);
  ASSERT_EQ(owner.events.size(), 1u);
  ASSERT_EQ(innerOwner.events.size(), 1u);
  EXPECT_EQ(innerOwner.events[0].data.asInt(), 3);
  inner->_asset_index->erase("back_to_root");  // the loop was only made by hand for this check

  ContainerTongue tongue;
  auto group = make<FlxUIGroup>();
  // This container is never registered under a name, nor loaded. It can get the provider only by a
  // walk through the members of the group.
  auto deep = make<FlxUI>();
  group->add(deep);
  root->add(group);
  root->set_tongue(&tongue);
  EXPECT_EQ(inner->get_tongue(), &tongue);
  EXPECT_EQ(deep->get_tongue(), &tongue) << "through a plain group too";
  EXPECT_EQ(deep->getText("x"), "t:x");
}

TEST_F(FlxUIContainerTest, CleanupDropsTheRegisteredGraphicsFromTheCacheOnce) {
  auto ui = loaded();
  const std::string key = "container-test-scaled";
  FlxG::bitmap->add(FlxGraphic::fromRectangle(4, 4, 0xFFFF0000u, false, &key));
  ASSERT_TRUE(FlxG::bitmap->checkCache(key));
  // The same key goes twice into one list and once into the other, so the clean-up meets it again
  // after its graphic has left the cache.
  ui->addToCleanup(key);
  ui->addToCleanup(key);
  ui->addToScaledAssets(key);
  ui->cleanup();
  EXPECT_FALSE(FlxG::bitmap->checkCache(key));
  EXPECT_FALSE(ui->_assetsToCleanUp);
  EXPECT_FALSE(ui->_scaledAssets);
  ui->addToCleanup(key);  // lists gone: nothing is kept, nothing breaks
  ui->cleanup();
}

TEST_F(FlxUIContainerTest, MembersWaitForTheSafeInputDelayOnlyWhileStepsAreShort) {
  struct Case {
    double step;
    int updatesAfterThree;
  };
  // At 1/60 s every one of the three steps reaches the member. At 0.005 s the three steps add up
  // to 0.015 s and only one of them does.
  for (const Case& c : {Case{1.0 / 60, 3}, Case{0.005, 1}}) {
    SCOPED_TRACE(c.step);
    // A new container for each case, so that time waited in one case does not count in the next.
    auto ui = make<FlxUI>();
    auto member = make<ContainerMember>();
    ui->add(member);
    // The global step is set to the same value as the argument, so the result does not depend on
    // which of them the container reads.
    FlxG::elapsed = c.step;
    for (int i = 0; i < 3; ++i) ui->update(c.step);
    EXPECT_EQ(member->updates, c.updatesAfterThree);
  }
}

TEST_F(FlxUIContainerTest, DestroyDropsRegistriesAndLinksAndDestroysTheMembers) {
  auto parent = loaded();
  auto ui = loaded(parent.get());
  auto w = widget();
  ui->addAsset(W(w), "w");
  ui->_addTags({"t"}, "w");
  // Builds one cursor list that holds the widget, so destroy has a filled list to drop and not
  // just an empty optional.
  ui->cursorLists.emplace(1, std::vector<Ref<FlxSprite>>{w});
  ui->destroy();
  EXPECT_FALSE(ui->_asset_index || ui->_tag_index || ui->_variable_index || ui->cursorLists);
  EXPECT_EQ(ui->_ptr, nullptr);
  EXPECT_EQ(ui->get_superIndexUI(), nullptr);
  // The test's own Ref keeps the object alive after destroy, so its flag can still be read.
  EXPECT_FALSE(w->get_exists());
  // The registry is null by now, and a lookup must answer null for that instead of reading it.
  EXPECT_FALSE(ui->getAsset("w"));
}

TEST_F(FlxUIContainerTest, TypedLookupsAnswerAHandleOfTheClassOrNullWithOneTrace) {
  auto root = loaded();
  auto nested = loaded(root.get());
  auto sprite = widget();
  auto text = make<FlxUIText>(0, 0, 0, std::string("hello"));
  ASSERT_TRUE(root->addAsset(W(sprite), "sprite"));
  ASSERT_TRUE(root->addAsset(text.get(), "label"));
  TraceCapture traces;
  // The class asked for or one of its bases, here or up the parent chain.
  Ref<FlxUIText> label = root->get<FlxUIText>("label");
  // Stops the test on failure, because the next line reads through the handle.
  ASSERT_EQ(label.get(), text.get());
  EXPECT_EQ(label->get_text(), "hello");
  EXPECT_EQ(nested->get<FlxUIText>("label").get(), text.get());
  EXPECT_EQ(root->get<FlxText>("label").get(), text.get());
  EXPECT_EQ(root->get<FlxUISprite>("sprite").get(), sprite.get());
  EXPECT_EQ(root->get<FlxSprite>("sprite").get(), sprite.get());
  EXPECT_TRUE(traces.empty());

  struct Case {
    const char* what;
    // The lookup is stored and not run while the table is built, so its trace falls after the
    // clear in the loop and is counted for its own case.
    std::function<bool()> lookup;  // true when it answered null
    const char* trace;
  };
  // The first trace calls the ContainerMember a FlxUISprite, because the test class gives no class
  // name of its own. A key found only in the parent is reported like a missing one when the lookup
  // is not recursive.
  const Case cases[] = {
      {"another class", [&] { return !root->get<FlxUIText>("sprite"); },
       "FlxUI.get: the widget named \"sprite\" is a FlxUISprite, not a FlxUIText"},
      {"a base asked as a subclass", [&] { return !root->get<FlxUISprite>("label"); },
       "FlxUI.get: the widget named \"label\" is a FlxUIText, not a FlxUISprite"},
      {"a missing key", [&] { return !root->get<FlxUIText>("nothing"); }, "FlxUI.get: no widget named \"nothing\""},
      {"a parent's key, not recursive", [&] { return !nested->get<FlxUIText>("label", false); },
       "FlxUI.get: no widget named \"label\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    traces.clear();
    EXPECT_TRUE(c.lookup());
    // Has to stop on failure, since the next line reads the first trace for its message.
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_TRUE(traces.mentions(c.trace)) << traces.lines()[0];
  }
}
