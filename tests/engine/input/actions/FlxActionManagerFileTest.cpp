// The action-set file: the exact text the manager writes, reading it back,
// reading untrusted text (wrong types, missing members, duplicates, huge or
// deeply nested input) and writing and reading it on disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/input/actions/FlxActionManager.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"
#include "tests/engine/EngineObjectsEnv.h"
#include "tests/fixtures/TraceCapture.h"

using platform::FileOp;
using platform::FileSystem;

namespace {

class ActionSetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    dir = (std::filesystem::temp_directory_path() /
           ("bt-actionsets-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    FileSystem::setFaultHook(nullptr);
    std::filesystem::remove_all(dir);
    FlxG::shutdown();
  }
  std::string path(const std::string& name) const { return FileSystem::join(dir, name); }

  // The default set with the digital actions A and B, then a set "menu"
  // with the analog action "move" and the digital action "accept".
  static Ref<FlxActionManager> sample() {
    Ref<FlxActionManager> m = make<FlxActionManager>();
    m->addAction(make<FlxActionDigital>("A"));
    m->addAction(make<FlxActionDigital>("B"));
    Ref<FlxActionSet> menu = make<FlxActionSet>("menu");
    menu->add(make<FlxActionDigital>("accept"));
    menu->add(make<FlxActionAnalog>("move"));
    m->addSet(menu);
    return m;
  }
  static std::vector<std::string> setNames(const FlxActionManager& m) {
    std::vector<std::string> out;
    for (const auto& s : m.sets) out.push_back(s->name);
    return out;
  }

  std::string dir;
};

// Written by hand from the file's layout: tab indentation, one member or
// element per line, empty lists as "[]", no line break at the end.
const char* const kSampleText =
    "{\n"
    "\t\"actionSets\": [\n"
    "\t\t{\n"
    "\t\t\t\"name\": \"default\",\n"
    "\t\t\t\"analogActions\": [],\n"
    "\t\t\t\"digitalActions\": [\n"
    "\t\t\t\t\"A\",\n"
    "\t\t\t\t\"B\"\n"
    "\t\t\t]\n"
    "\t\t},\n"
    "\t\t{\n"
    "\t\t\t\"name\": \"menu\",\n"
    "\t\t\t\"analogActions\": [\n"
    "\t\t\t\t\"move\"\n"
    "\t\t\t],\n"
    "\t\t\t\"digitalActions\": [\n"
    "\t\t\t\t\"accept\"\n"
    "\t\t\t]\n"
    "\t\t}\n"
    "\t]\n"
    "}";

}  // namespace

TEST_F(ActionSetFileTest, ExportWritesTheFileLayoutExactly) {
  EXPECT_EQ(sample()->exportToJson(), kSampleText);
  EXPECT_EQ(make<FlxActionManager>()->exportToJson(), "{\n\t\"actionSets\": []\n}");

  Ref<FlxActionManager> m = make<FlxActionManager>();
  m->addSet(make<FlxActionSet>("say \"hi\"\n\t\\"));
  EXPECT_EQ(m->exportToJson(),
            "{\n\t\"actionSets\": [\n\t\t{\n\t\t\t\"name\": \"say \\\"hi\\\"\\n\\t\\\\\",\n"
            "\t\t\t\"analogActions\": [],\n\t\t\t\"digitalActions\": []\n\t\t}\n\t]\n}");
}

TEST_F(ActionSetFileTest, ReadingTheTextBackGivesInactiveSetsWithBareActions) {
  Ref<FlxActionManager> m = make<FlxActionManager>();
  EXPECT_EQ(m->initFromJson(Json::parse(kSampleText)), 2);
  EXPECT_EQ(setNames(*m), (std::vector<std::string>{"default", "menu"}));
  EXPECT_EQ(m->defaultSet, nullptr) << "a set read from a file is not the manager's own default set";
  for (const auto& s : m->sets) EXPECT_FALSE(s->active) << s->name << ": no device activated it";
  Ref<FlxActionSet> dflt = m->getSet(0);
  ASSERT_EQ(dflt->digitalActions.size(), 2u);
  EXPECT_EQ(dflt->digitalActions[1]->name, "B");
  EXPECT_TRUE(dflt->digitalActions[0]->inputs->empty());
  EXPECT_EQ(m->getSet(1)->analogActions.at(0)->name, "move");
  // Written again, the text is the same.
  EXPECT_EQ(m->exportToJson(), kSampleText);
  // The default reset policy removes only the manager's own default set.
  FlxG::signals->preStateSwitch->dispatch();
  EXPECT_EQ(m->get_numSets(), 2);
}

TEST_F(ActionSetFileTest, UntrustedContentIsReportedAndSkipped) {
  struct Case {
    const char* text;
    std::vector<std::string> sets;  // the sets added, in order
    const char* diagnostic;         // a text some diagnostic line holds, or null for none
  };
  const Case cases[] = {
      {"null", {}, nullptr},
      {"[{\"name\": \"x\"}]", {}, "top level is an Array"},
      {"\"actionSets\"", {}, "top level is a String"},
      {"{}", {}, "no \"actionSets\" list"},
      {R"({"actionSets": {"name": "x"}})", {}, "\"actionSets\" is a Record"},
      {R"({"actionSets": null})", {}, "\"actionSets\" is a Null"},
      {R"({"actionSets": [1, "x", null, [], {"name": "ok"}]})", {"ok"}, "not an object"},
      {R"({"actionSets": [{"digitalActions": ["A"]}, {"name": "b"}]})", {"b"}, "without \"name\""},
      {R"({"actionSets": [{"name": "p"}, {"name": "p", "digitalActions": ["X"]}, {"name": "q"}]})",
       {"p", "q"},
       "already held"},
      {R"({"actionSets": [{"name": "n", "digitalActions": [[[[["deep"]]]]], "analogActions": {"a": 1}}]})",
       {"n"},
       "not an action name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Ref<FlxActionManager> m = make<FlxActionManager>();
    TraceCapture traces;
    EXPECT_EQ(m->initFromJson(Json::parse(c.text)), static_cast<int32_t>(c.sets.size()));
    EXPECT_EQ(setNames(*m), c.sets);
    if (c.diagnostic) {
      EXPECT_TRUE(traces.mentions(c.diagnostic)) << (traces.empty() ? "(none)" : traces.lines()[0]);
    } else {
      EXPECT_TRUE(traces.empty());
    }
  }
  // The duplicate that was skipped is the later one: the first "p" has no actions.
  Ref<FlxActionManager> m = make<FlxActionManager>();
  TraceCapture traces;
  m->initFromJson(Json::parse(R"({"actionSets": [{"name": "p"}, {"name": "p", "digitalActions": ["X"]}]})"));
  EXPECT_TRUE(m->getSet(0)->digitalActions.empty());
  // A set of a name the manager holds already is skipped too.
  EXPECT_EQ(m->initFromJson(Json::parse(R"({"actionSets": [{"name": "p"}]})")), 0);
}

TEST_F(ActionSetFileTest, DiagnosticsQuoteNamesFromTheFile) {
  // A name with a line break cannot start a line of its own in the output,
  // and a huge name is shown cut.
  Ref<FlxActionManager> m = make<FlxActionManager>();
  const std::string huge(100000, 'n');
  Dynamic data = Json::parse(R"({"actionSets": [{"name": "a\nb: forged"}, {"name": "a\nb: forged"}]})");
  data.get("actionSets").push(Dynamic::record({{"name", huge}}));
  data.get("actionSets").push(Dynamic::record({{"name", huge}}));
  TraceCapture traces;
  EXPECT_EQ(m->initFromJson(data), 2);
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_TRUE(traces.mentions("\"a\\nb: forged\""));
  for (const std::string& line : traces.lines()) {
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_LT(line.size(), 200u);
  }
}

TEST_F(ActionSetFileTest, SaveWritesTheExportAndLoadReadsItBack) {
  const std::string file = path("actions.json");
  ASSERT_TRUE(sample()->saveFile(file));
  EXPECT_EQ(FileSystem::readText(file).value(), kSampleText);
  EXPECT_EQ(FileSystem::readDirectory(dir), std::vector<std::string>{"actions.json"}) << "no temporary file left";

  Ref<FlxActionManager> m = make<FlxActionManager>();
  EXPECT_EQ(m->loadFile(file), 2);
  EXPECT_EQ(setNames(*m), (std::vector<std::string>{"default", "menu"}));
}

TEST_F(ActionSetFileTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  const std::string file = path("actions.json");
  ASSERT_TRUE(FileSystem::writeText(file, "old"));
  Ref<FlxActionManager> m = sample();
  {
    TraceCapture traces;
    FileSystem::setFaultHook([](FileOp op, const std::string&) { return op == FileOp::Rename ? ENOSPC : 0; });
    EXPECT_FALSE(m->saveFile(file));
    FileSystem::setFaultHook(nullptr);
    EXPECT_TRUE(traces.mentions("Action-set file not written"));
  }
  EXPECT_EQ(FileSystem::readText(file).value(), "old");
  {
    TraceCapture traces;
    EXPECT_FALSE(m->saveFile(path("missing-folder/actions.json")));
    EXPECT_TRUE(traces.mentions("Action-set file not written"));
  }
  {
    // A destroyed manager holds nothing: writing would empty the file.
    TraceCapture traces;
    m->destroy();
    EXPECT_FALSE(m->saveFile(file));
    EXPECT_EQ(FileSystem::readText(file).value(), "old");
  }
}

TEST_F(ActionSetFileTest, BadFilesAddNothing) {
  std::string nested = "{\"actionSets\": ";
  for (int i = 0; i < 100000; ++i) nested += '[';
  const struct {
    const char* name;
    std::string content;
    const char* diagnostic;
  } cases[] = {
      {"malformed.json", "{\"actionSets\": [{\"name\": \"x\",]}", "line 1"},
      {"empty.json", "", "not read"},
      {"nested.json", nested, "nesting too deep"},
      {"huge.json", std::string(FlxActionManager::MAX_FILE_BYTES + 1, ' '), "not read"},
      {"binary.json", std::string("\0\xff\xfe{", 4), "not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(FileSystem::writeText(path(c.name), c.content));
    Ref<FlxActionManager> m = make<FlxActionManager>();
    TraceCapture traces;
    EXPECT_EQ(m->loadFile(path(c.name)), 0);
    EXPECT_EQ(m->get_numSets(), 0);
    EXPECT_TRUE(traces.mentions(c.diagnostic)) << (traces.empty() ? "(none)" : traces.lines()[0]);
  }
  Ref<FlxActionManager> m = make<FlxActionManager>();
  TraceCapture traces;
  EXPECT_EQ(m->loadFile(path("absent.json")), 0);
  EXPECT_EQ(m->loadFile(dir), 0) << "a folder";
  EXPECT_EQ(traces.count("Action-set file not read"), 2);
}
