#include "engine/util/FlxSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/util/FlxSharedObject.h"
#include "engine/util/SaveTextReader.h"
#include "engine/util/SaveTextWriter.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StorageFolder.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace fs = std::filesystem;
using platform::FileSystem;

namespace {

// Every test gets a fresh user data folder and an empty table of open saves.
class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = (fs::temp_directory_path() /
            ("bt-save-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
    fs::remove_all(root);
    fs::create_directories(root);
    platform::StorageFolder::setUserDataRootOverride(root);
    FlxSharedObject::setApplicationInfo("TavrelCo", "BrindlecastTavrel");
    FlxSharedObject::closeAll();
  }
  void TearDown() override {
    FlxSharedObject::closeAll();
    FlxSharedObject::useApplicationMeta();
    platform::StorageFolder::setUserDataRootOverride("");
    fs::remove_all(root);
  }
  std::string file(const std::string& rel) const { return root + "/" + rel; }
  std::string read(const std::string& rel) const { return FileSystem::readText(file(rel)).value_or("<none>"); }
  void put(const std::string& rel, const std::string& text) const {
    fs::create_directories(fs::path(file(rel)).parent_path());
    ASSERT_TRUE(FileSystem::writeText(file(rel), text));
  }
  // Forgets the open saves, as a restart of the program does.
  void restart() { FlxSharedObject::closeAll(); }

  std::string root;
};

TEST(FlxSaveValidate, ReplacesOnlyTheFirstRun) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a b c", "a-b c"}, {"a~ b", "a-b"},     {" x", "-x"},       {"", ""},
      {"plain", "plain"}, {"a\\;:\"b", "a-b"}, {"x?#y<z", "x-y<z"}, {"my save", "my-save"},
  };
  for (const Case& c : cases) EXPECT_EQ(FlxSave::validate(c.in), c.out) << c.in;
  EXPECT_EQ(FlxSave::validateAndWarn("a b", "name"), "a-b");
  EXPECT_TRUE(FlxSave::hasInvalidChars("a,b"));
  EXPECT_TRUE(FlxSave::hasInvalidChars("'"));
  EXPECT_FALSE(FlxSave::hasInvalidChars("a-b_c.d"));
}

TEST_F(SaveStoreTest, BindFlushAndReadBackAfterRestart) {
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("my save"));
  EXPECT_EQ(save->get_name(), "my-save");
  EXPECT_EQ(save->get_path(), std::nullopt);
  EXPECT_TRUE(save->isEmpty());
  save->data.set("volume", 0.5);
  save->data.set("fps", 60);
  EXPECT_TRUE(save->flush());
  // The default local path is the company, right below the user data folder.
  EXPECT_EQ(read("TavrelCo/my-save.sol"), "oy6:volumed0.5y3:fpsi60g");
  EXPECT_EQ(FileSystem::readDirectory(file("TavrelCo")), std::vector<std::string>{"my-save.sol"});

  restart();
  auto again = make<FlxSave>();
  ASSERT_TRUE(again->bind("my save"));
  EXPECT_EQ(again->data.get("volume").floatValue(), 0.5);
  EXPECT_TRUE(again->data.get("fps").isInt());
}

TEST_F(SaveStoreTest, BindRefusesBadNamesAndPaths) {
  auto save = make<FlxSave>();
  EXPECT_FALSE(save->bind(std::string("")));
  EXPECT_FALSE(save->bind(std::nullopt));
  EXPECT_EQ(save->status.kind, FlxSaveStatus::Kind::EMPTY);
  EXPECT_TRUE(save->data.isNull());
  for (const char* bad : {"../x", "a/../b", "a/..", ".."}) {
    EXPECT_FALSE(save->bind(std::string("n"), std::string(bad))) << bad;
    EXPECT_FALSE(save->get_isBound());
  }
  EXPECT_FALSE(save->bind(std::string("a/../../../etc")));
  for (const char* ok : {"a..b", "..x", "x.."}) EXPECT_TRUE(save->bind(std::string("n"), std::string(ok))) << ok;
  // Nothing escaped the user data folder.
  EXPECT_FALSE(fs::exists(fs::path(root).parent_path() / "x"));

  auto message = [](const std::optional<std::string>& name, const std::optional<std::string>& path) {
    try {
      FlxSharedObject::getLocal(name, path);
    } catch (const PlatformError& e) {
      return std::string(e.what());
    }
    return std::string("(no error)");
  };
  EXPECT_EQ(message(std::string(""), std::nullopt), "Error: Invalid name:\"\".");
  EXPECT_EQ(message(std::nullopt, std::nullopt), "Error: Invalid name:\"null\".");
  EXPECT_EQ(message(std::string("a"), std::string("../x")), "../ not allowed in localPath");
  EXPECT_EQ(message(std::string("a"), std::string("..\\x")), "../ not allowed in localPath");
}

TEST_F(SaveStoreTest, PathsAndNestedNames) {
  EXPECT_EQ(FlxSharedObject::getPath("x", "a/b"), file("x/#a/b.sol"));
  EXPECT_EQ(FlxSharedObject::getPath("x", "//a//b/"), file("x/#a/b.sol"));
  EXPECT_EQ(FlxSharedObject::getPath("", "n"), file("TavrelCo/n.sol"));
  EXPECT_EQ(FlxSharedObject::getPath("p/./q\\r", "a/b/c"), file("p/q/r/#a/#b/c.sol"));
  EXPECT_EQ(FlxSharedObject::getLegacyPath("x", "a/b"),
            FlxSharedObject::applicationStorageDirectory() + "/x/#a/b.sol");
  EXPECT_EQ(FlxSharedObject::cleanName("a/b/c"), "#a/#b/c");
  EXPECT_EQ(FlxSharedObject::normalizePath("/r/a/../../../b"), "/b");

  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind(std::string("a/b"), std::string("x")));
  save->data.set("k", 1);
  ASSERT_TRUE(save->flush());
  EXPECT_EQ(read("x/#a/b.sol"), "oy1:ki1g");
}

TEST_F(SaveStoreTest, SameNameSharesOneObject) {
  auto a = make<FlxSave>(), b = make<FlxSave>(), c = make<FlxSave>();
  ASSERT_TRUE(a->bind("slot"));
  ASSERT_TRUE(b->bind("slot"));
  EXPECT_EQ(a->_sharedObject, b->_sharedObject);
  a->data.set("x", 3);
  EXPECT_EQ(b->data.get("x").intValue(), 3);
  // Spelling out the default path opens a second object over the same file.
  ASSERT_TRUE(c->bind(std::string("slot"), std::string("TavrelCo")));
  EXPECT_FALSE(c->_sharedObject == a->_sharedObject);
  EXPECT_EQ(FlxSharedObject::getPath(c->_sharedObject->localPath(), "slot"),
            FlxSharedObject::getPath(a->_sharedObject->localPath(), "slot"));
}

TEST_F(SaveStoreTest, LegacyFileIsReadButNeverDeleted) {
  const std::string legacy = FlxSharedObject::getLegacyPath("old", "game");
  fs::create_directories(fs::path(legacy).parent_path());
  ASSERT_TRUE(FileSystem::writeText(legacy, "oy5:scorei42g"));
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind(std::string("game"), std::string("old")));
  EXPECT_EQ(save->data.get("score").intValue(), 42);
  ASSERT_TRUE(save->flush());
  EXPECT_EQ(read("old/game.sol"), "oy5:scorei42g");
  EXPECT_TRUE(save->erase());
  EXPECT_FALSE(fs::exists(file("old/game.sol")));
  EXPECT_TRUE(fs::exists(legacy));
  restart();
  ASSERT_TRUE(save->bind(std::string("game"), std::string("old")));
  EXPECT_EQ(save->data.get("score").intValue(), 42);
}

TEST_F(SaveStoreTest, CorruptFileIsKeptAsideAndOpensEmpty) {
  put("TavrelCo/prefs.sol", "oy5:scorei42");  // truncated
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("prefs"));
  EXPECT_TRUE(save->isEmpty());
  EXPECT_EQ(read("TavrelCo/prefs.sol.corrupt"), "oy5:scorei42");
  EXPECT_EQ(read("TavrelCo/prefs.sol"), "oy5:scorei42");  // untouched until the next flush
  save->data.set("a", true);
  ASSERT_TRUE(save->flush());
  EXPECT_EQ(read("TavrelCo/prefs.sol"), "oy1:atg");
  // A second bad file does not overwrite the first copy.
  put("TavrelCo/prefs.sol", "garbage");
  restart();
  ASSERT_TRUE(save->bind("prefs"));
  EXPECT_EQ(read("TavrelCo/prefs.sol.corrupt"), "oy5:scorei42");
  EXPECT_EQ(read("TavrelCo/prefs.sol.corrupt-2"), "garbage");
}

TEST_F(SaveStoreTest, FlushFailuresBecomeTheErrorStatus) {
  auto fresh = make<FlxSave>();
  EXPECT_FALSE(fresh->flush());  // unbound: nothing written
  EXPECT_FALSE(fresh->erase());
  EXPECT_FALSE(fresh->mergeDataFrom("x"));

  // The slot's folder cannot be made: a file stands where it would be.
  put("blocked", "not a folder");
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind(std::string("s"), std::string("blocked")));
  save->data.set("v", 1);
  EXPECT_FALSE(save->flush());
  EXPECT_FALSE(save->get_isBound());
  EXPECT_EQ(save->status.kind, FlxSaveStatus::Kind::ERROR);
  EXPECT_EQ(save->status.message, "FlxSave is requesting extra storage space.");
  EXPECT_EQ(save->data.get("v").intValue(), 1);
  EXPECT_EQ(save->get_name(), std::nullopt);
  // Refused from now on, without trying to write.
  fs::remove(file("blocked"));
  EXPECT_FALSE(save->flush());
  EXPECT_FALSE(fs::exists(file("blocked/s.sol")));
  EXPECT_FALSE(save->close());
  EXPECT_EQ(save->status.kind, FlxSaveStatus::Kind::EMPTY);
  EXPECT_TRUE(save->data.isNull());
  // The store object is still open and writes at exit.
  FlxSharedObject::onExit(0);
  EXPECT_EQ(read("blocked/s.sol"), "oy1:vi1g");
}

TEST_F(SaveStoreTest, EncodingErrorsReachTheCaller) {
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("fn"));
  save->data.set("cb", Dynamic::function([](Args) { return Dynamic(); }));
  EXPECT_THROW(save->flush(), Error);
  EXPECT_TRUE(save->get_isBound());
}

TEST_F(SaveStoreTest, EmptyDataWritesNothing) {
  put("TavrelCo/keep.sol", "oy1:ai1g");
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("keep"));
  save->data.remove("a");
  EXPECT_TRUE(save->flush());
  EXPECT_EQ(read("TavrelCo/keep.sol"), "oy1:ai1g");
}

TEST_F(SaveStoreTest, EraseEmptiesAndLaterFlushesStillWrite) {
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("e"));
  save->data.set("a", 1);
  ASSERT_TRUE(save->flush());
  ASSERT_TRUE(save->erase());
  EXPECT_FALSE(fs::exists(file("TavrelCo/e.sol")));
  EXPECT_TRUE(save->isEmpty());
  EXPECT_TRUE(save->get_isBound());
  save->data.set("b", 2);
  ASSERT_TRUE(save->flush());
  EXPECT_EQ(read("TavrelCo/e.sol"), "oy1:bi2g");
}

TEST_F(SaveStoreTest, MergingFieldsAndSlots) {
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("main"));
  save->data.set("a", 1);
  Dynamic src = Dynamic::record({{"a", 9}, {"b", 2}});
  ASSERT_TRUE(save->mergeData(src));
  EXPECT_EQ(save->data.get("a").intValue(), 1);
  EXPECT_EQ(save->data.get("b").intValue(), 2);
  ASSERT_TRUE(save->mergeData(src, true));
  EXPECT_EQ(save->data.get("a").intValue(), 9);

  // No file for the other slot: this slot is just flushed.
  EXPECT_TRUE(save->mergeDataFrom("nothing"));
  EXPECT_EQ(save->data.keys().size(), 2u);

  put("TavrelCo/engine.sol", "oy1:ci3g");
  EXPECT_TRUE(save->mergeDataFrom("engine", std::nullopt, false, false));
  EXPECT_EQ(save->data.get("c").intValue(), 3);
  EXPECT_TRUE(fs::exists(file("TavrelCo/engine.sol")));
  put("TavrelCo/other.sol", "oy1:di4g");
  EXPECT_TRUE(save->mergeDataFrom("other"));
  EXPECT_EQ(save->data.get("d").intValue(), 4);
  EXPECT_FALSE(fs::exists(file("TavrelCo/other.sol")));
  EXPECT_EQ(read("TavrelCo/main.sol"), "oy1:ai9y1:bi2y1:ci3y1:di4g");
}

TEST_F(SaveStoreTest, ReflectedStatusAndReadOnlyNames) {
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind(std::string("r"), std::string("p")));
  Dynamic self(save);
  EXPECT_EQ(Reflect::field(self, "name").asString(), "r");
  EXPECT_EQ(Reflect::field(self, "path").asString(), "p");
  EXPECT_TRUE(Reflect::field(self, "isBound").boolValue());
  Dynamic status = Reflect::field(self, "status");
  ASSERT_TRUE(status.isEnum());
  EXPECT_EQ(status.toString(), "FlxSaveStatus.BOUND(r,p)");
  EXPECT_THROW(Reflect::setField(self, "isBound", false), Error);
  EXPECT_THROW(Reflect::setField(self, "status", 3), Error);
  Reflect::setField(self, "status", Reflect::resolveEnum("engine.util.FlxSaveStatus")->value(0));
  EXPECT_FALSE(save->get_isBound());
  EXPECT_TRUE(Reflect::field(self, "name").isNull());
}

TEST_F(SaveStoreTest, EnumsInSaveDataAreReadAsValuesAndInstancesAsFields) {
  Dynamic status = FlxSaveStatus::error("disk full").toDynamic();
  const std::string text = SaveTextWriter::run(Dynamic::record({{"s", status}}));
  EXPECT_EQ(text, "oy1:swy25:engine.util.FlxSaveStatusy5:ERROR:1y11:disk%20fullg");
  put("TavrelCo/enum.sol", text);
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("enum"));
  EXPECT_EQ(save->data.get("s").toString(), "FlxSaveStatus.ERROR(disk full)");
  // An instance of a registered class comes back as a record of its fields.
  Dynamic rec = SaveTextReader::run("cy19:engine.util.FlxSavey4:datai1g");
  EXPECT_TRUE(rec.isRecord());
  EXPECT_EQ(rec.get("data").intValue(), 1);
}

}  // namespace

#include "platform/Application.h"

namespace {

TEST_F(SaveStoreTest, ApplicationExitFlushesOpenSavesAndItsMetaNamesTheFolder) {
  platform::WindowAttributes attrs;
  attrs.width = 32;
  attrs.height = 32;
  attrs.hidden = true;
  Ref<platform::Application> app = platform::Application::create(attrs);
  if (!app) GTEST_SKIP() << "no window available";
  app->meta = {{"company", "Meta Co"}, {"file", "Tavrel"}};
  FlxSharedObject::useApplicationMeta();
  EXPECT_EQ(FlxSharedObject::getDefaultLocalPath(), "Meta-Co");
  EXPECT_EQ(FlxSharedObject::file(), "Tavrel");
  Ref<FlxSharedObject> so = FlxSharedObject::getLocal(std::string("exit"));
  so->data.set("bye", true);
  EXPECT_FALSE(fs::exists(file("Meta-Co/exit.sol")));
  app->quit(0);
  app->exec();
  EXPECT_EQ(read("Meta-Co/exit.sol"), "oy3:byetg");
}

}  // namespace
