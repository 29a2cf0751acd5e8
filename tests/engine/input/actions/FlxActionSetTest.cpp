// Action sets: the two lists and who owns what in them, the update walk, the
// JSON text a set writes, the set record the action-set file holds, and the
// controller-service inputs a set attaches.

#include "engine/input/actions/FlxActionSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/FlxInputState.h"
#include "engine/input/actions/FlxActionInputDigitalSteam.h"
#include "runtime/Json.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

// Records the order in which actions are updated.
std::vector<std::string> g_updated;

// Logs its name, runs an optional hook and only then the base update. The name is logged first, so
// an action whose hook destroys the set still shows up in the record.
class LoggedDigital : public FlxActionDigital {
 public:
  using FlxActionDigital::FlxActionDigital;
  std::function<void()> onUpdate;
  void update() override {
    g_updated.push_back(name);
    // The hook may destroy this very action through its set. The object has to stay allocated all
    // the same, because the base update still runs on it afterwards; the test that destroys the
    // set keeps a reference of its own.
    if (onUpdate) onUpdate();
    FlxActionDigital::update();
  }
};

class LoggedAnalog : public FlxActionAnalog {
 public:
  using FlxActionAnalog::FlxActionAnalog;
  void update() override {
    g_updated.push_back(name);
    FlxActionAnalog::update();
  }
};

// Binds the action to the A key (an input of the plain digital kind).
void bindKey(FlxAction& action) {
  action.addGenericInput(make<FlxActionInput>(FlxInputType::DIGITAL, FlxInputDevice::KEYBOARD, 65,
                                              FlxInputState::PRESSED));
}

std::vector<std::string> namesOf(const auto& actions) {
  std::vector<std::string> out;
  for (const auto& a : actions) out.push_back(a->name);
  return out;
}

}  // namespace

TEST(FlxActionSet, AddAndRemoveChooseTheListByTypeAndOwnTheAction) {
  Ref<FlxActionSet> set = make<FlxActionSet>("menu");
  EXPECT_TRUE(set->active);
  Ref<FlxActionDigital> accept = make<FlxActionDigital>("accept");
  bindKey(*accept);
  Ref<FlxActionAnalog> move = make<FlxActionAnalog>("move");
  Ref<FlxActionDigital> back = make<FlxActionDigital>("back");
  Ref<FlxActionDigital> twin = make<FlxActionDigital>("accept");  // same name, another action

  EXPECT_TRUE(set->add(accept));
  EXPECT_FALSE(set->add(accept)) << "the same action twice";
  EXPECT_TRUE(set->add(move));
  EXPECT_TRUE(set->add(twin)) << "actions are compared as objects, not by name";
  EXPECT_FALSE(set->add(nullptr));
  // Three of the five calls succeeded. accept and twin share a name but are two objects, so both
  // are listed, in the order they were added, while move went to the other list by its type.
  EXPECT_EQ(namesOf(set->digitalActions), (std::vector<std::string>{"accept", "accept"}));
  EXPECT_EQ(namesOf(set->analogActions), (std::vector<std::string>{"move"}));

  // Absent: false, and the action is not destroyed.
  EXPECT_FALSE(set->remove(back));
  // inputs is an optional that holds a list from construction, even an empty one as here, and
  // destroy resets it. has_value() therefore tells in this test whether an action was destroyed.
  EXPECT_TRUE(back->inputs.has_value());
  // Kept alive when asked.
  EXPECT_TRUE(set->remove(twin, false));
  EXPECT_TRUE(twin->inputs.has_value());
  // Destroyed by default: its inputs are gone.
  EXPECT_TRUE(set->remove(accept));
  EXPECT_FALSE(accept->inputs.has_value());
  EXPECT_TRUE(set->digitalActions.empty());

  set->destroy();
  EXPECT_FALSE(move->inputs.has_value()) << "destroy destroys the remaining actions";
  EXPECT_TRUE(set->analogActions.empty());
  EXPECT_FALSE(set->add(back)) << "a destroyed set takes no actions";
}

TEST(FlxActionSet, ConstructorListsDropNullEntries) {
  Ref<FlxActionSet> set =
      make<FlxActionSet>("p1", std::vector<Ref<FlxActionDigital>>{nullptr, make<FlxActionDigital>("a"), nullptr});
  EXPECT_EQ(namesOf(set->digitalActions), std::vector<std::string>{"a"});
}

TEST(FlxActionSet, UpdateVisitsDigitalThenAnalogOnlyWhileActive) {
  Ref<FlxActionSet> set = make<FlxActionSet>("s");
  // Added first yet expected last: the walk goes by kind, digital before analog, and follows the
  // order of adding only within a kind.
  set->add(make<LoggedAnalog>("C"));
  set->add(make<LoggedDigital>("A"));
  set->add(make<LoggedDigital>("B"));
  g_updated.clear();
  set->update();
  EXPECT_EQ(g_updated, (std::vector<std::string>{"A", "B", "C"}));

  set->active = false;
  // The record is a global, so without this clear the names from the first walk would still be in
  // it and the check below would fail.
  g_updated.clear();
  set->update();
  EXPECT_TRUE(g_updated.empty());
}

TEST(FlxActionSet, AnActionMayDestroyItsSetDuringTheUpdate) {
  Ref<FlxActionSet> set = make<FlxActionSet>("s");
  Ref<LoggedDigital> first = make<LoggedDigital>("first");
  FlxActionSet* raw = set.get();
  // A raw pointer is captured because a Ref would close a cycle: the set holds the action, the
  // action holds the hook, the hook holds the set. It stays valid because the local set reference
  // outlives the update.
  first->onUpdate = [raw] { raw->destroy(); };
  set->add(first);
  set->add(make<LoggedDigital>("second"));
  set->add(make<LoggedAnalog>("third"));
  g_updated.clear();
  set->update();
  // The walk re-reads the emptied lists and stops; nothing freed is touched.
  EXPECT_EQ(g_updated, std::vector<std::string>{"first"});
}

TEST(FlxActionSet, ToJsonWritesActionRecordsAndEndsWithActive) {
  Ref<FlxActionSet> set = make<FlxActionSet>("menu");
  set->add(make<FlxActionDigital>("accept"));
  set->add(make<FlxActionAnalog>("move"));
  set->active = false;
  const std::string expected =
      "{\n"
      "\t\"name\": \"menu\",\n"
      "\t\"digitalActions\": [\n"
      "\t\t{\n"
      "\t\t\t\"steamHandle\": -1,\n"
      "\t\t\t\"name\": \"accept\",\n"
      "\t\t\t\"type\": 0\n"
      "\t\t}\n"
      "\t],\n"
      "\t\"analogActions\": [\n"
      "\t\t{\n"
      "\t\t\t\"steamHandle\": -1,\n"
      "\t\t\t\"name\": \"move\",\n"
      "\t\t\t\"type\": 1\n"
      "\t\t}\n"
      "\t],\n"
      "\t\"active\": false}";
  // The whole text is compared, so key order, tabs and the closing brace that follows the last
  // value without a line break are all fixed by this check. Both kinds of action record have the
  // same shape and differ in type: 0 for digital, 1 for analog.
  EXPECT_EQ(set->toJson(), expected);

  // Empty lists are written as [] on one line, and the quote and the line break in the name come
  // out escaped.
  EXPECT_EQ(make<FlxActionSet>("e\"1\n")->toJson(),
            "{\n\t\"name\": \"e\\\"1\\n\",\n\t\"digitalActions\": [],\n\t\"analogActions\": [],\n\t\"active\": true}");
}

TEST(FlxActionSet, FromJsonReadsOneSetRecord) {
  struct Case {
    const char* record;
    bool makesSet;
    const char* name;
    std::vector<std::string> digital;
    std::vector<std::string> analog;
    const char* diagnostic;  // a text some diagnostic line holds, or null for none
  };
  // A null entry passes silently as an empty name, while 7 becomes "7" with a diagnostic, and
  // objects or arrays are skipped with one. A repeated name is dropped within one list only: A, B,
  // A gives A, B, yet the A in the analog list stays. That is stricter than add, which takes two
  // actions of one name. A null record gives no set and no message; an array gives no set and a
  // message.
  const Case cases[] = {
      {R"({"name": "N", "digitalActions": ["A", "B"]})", true, "N", {"A", "B"}, {}, nullptr},
      {R"({"analogActions": ["x"], "extra": 1, "name": "N"})", true, "N", {}, {"x"}, nullptr},
      {R"({"name": "N", "digitalActions": [null, "B"], "analogActions": null})", true, "N", {"", "B"}, {}, nullptr},
      {R"({"digitalActions": ["A"]})", false, "", {}, {}, "without \"name\""},
      {R"({"name": null})", false, "", {}, {}, "without \"name\""},
      {R"({"name": ["x"]})", false, "", {}, {}, "\"name\" is an Array"},
      {R"({"name": 5, "digitalActions": [7, true]})", true, "5", {"7", "true"}, {}, "read as the name \"7\""},
      {R"({"name": "N", "digitalActions": "A"})", true, "N", {}, {}, "not a list; read as empty"},
      {R"({"name": "N", "digitalActions": [{"a": 1}, [[["deep"]]], "ok"]})", true, "N", {"ok"}, {}, "not an action name"},
      {R"({"name": "N", "digitalActions": ["A", "B", "A"], "analogActions": ["A"]})", true, "N", {"A", "B"}, {"A"},
       "a second time"},
      {R"(["N"])", false, "", {}, {}, "not an object"},
      {"null", false, "", {}, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    TraceCapture traces;
    Ref<FlxActionSet> set = FlxActionSet::fromJson(Json::parse(c.record));
    ASSERT_EQ(bool(set), c.makesSet);
    if (c.diagnostic) {
      // A failure here may mean that nothing was traced, so the message guards the index. The
      // other branch needs no guard: its message is built only on failure, when at least one line
      // exists.
      EXPECT_TRUE(traces.mentions(c.diagnostic)) << (traces.empty() ? "" : traces.lines()[0]);
    } else {
      EXPECT_TRUE(traces.empty()) << traces.lines()[0];
    }
    if (!set) continue;
    EXPECT_EQ(set->name, c.name);
    EXPECT_EQ(namesOf(set->digitalActions), c.digital);
    EXPECT_EQ(namesOf(set->analogActions), c.analog);
    EXPECT_TRUE(set->active);
    for (const auto& a : set->digitalActions) {
      EXPECT_EQ(a->steamHandle, -1);
      EXPECT_TRUE(a->inputs && a->inputs->empty());
    }
  }
}

TEST(FlxActionSet, FromJsonGivesEveryActionOfAKindTheSameCallback) {
  int digitalCalls = 0;
  int analogCalls = 0;
  Ref<FlxActionSet> set = FlxActionSet::fromJson(
      Json::parse(R"({"name": "p", "digitalActions": ["a", "b"], "analogActions": ["m"]})"),
      [&](FlxActionDigital*) { ++digitalCalls; }, [&](FlxActionAnalog*) { ++analogCalls; });
  ASSERT_TRUE(set);
  // The callbacks are called directly, since actions made from names alone have no inputs that
  // could fire them.
  for (const auto& a : set->digitalActions) a->callback(a.get());
  for (const auto& a : set->analogActions) a->callback(a.get());
  EXPECT_EQ(digitalCalls, 2);
  EXPECT_EQ(analogCalls, 1);
}

TEST(FlxActionSet, ControllerInputsAttachOnlyToActionsWithAServiceHandle) {
  Ref<FlxActionSet> set = make<FlxActionSet>("pad");
  Ref<FlxActionDigital> plain = make<FlxActionDigital>("plain");
  bindKey(*plain);
  Ref<FlxActionDigital> handled = make<FlxActionDigital>("handled");
  // The default of -1 means no handle, so setting one is what makes an action eligible. This 3
  // comes back below as the inputID of the attached input.
  handled->steamHandle = 3;
  Ref<FlxActionAnalog> stick = make<FlxActionAnalog>("stick");
  stick->steamHandle = 4;
  set->add(plain);
  set->add(handled);
  set->add(stick);

  set->attachSteamController(5);
  set->attachSteamController(5);  // a second attach finds the first input
  EXPECT_EQ(plain->inputs->size(), 1u) << "an action without a handle is left alone";
  ASSERT_EQ(handled->inputs->size(), 1u);
  ASSERT_EQ(stick->inputs->size(), 1u);
  // Held past the detach below, so that its destroyed flag can still be read once the list has
  // dropped it.
  Ref<FlxActionInput> digitalInput = handled->inputs->at(0);
  EXPECT_EQ(digitalInput->device, FlxInputDevice::STEAM_CONTROLLER);
  EXPECT_EQ(digitalInput->deviceID, 5);
  EXPECT_EQ(digitalInput->inputID, 3);
  EXPECT_EQ(digitalInput->trigger, FlxInputState::JUST_PRESSED);
  EXPECT_EQ(stick->inputs->at(0)->trigger, FlxInputState::PRESSED);
  EXPECT_EQ(stick->inputs->at(0)->deviceID, 5);

  set->attachSteamController(6);  // another controller: an input of its own
  EXPECT_EQ(handled->inputs->size(), 2u);
  // Detaching matches by controller: of the inputs for 5 and 6 only the one for 5 leaves, and the
  // one for 6 moves to index 0.
  set->attachSteamController(5, false);
  ASSERT_EQ(handled->inputs->size(), 1u);
  EXPECT_EQ(handled->inputs->at(0)->deviceID, 6);
  EXPECT_FALSE(digitalInput->destroyed) << "detaching unlists the input without destroying it";
  EXPECT_TRUE(stick->inputs->size() == 1u && stick->inputs->at(0)->deviceID == 6);
}
