#include "engine/util/FlxSave.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/util/FlxSharedObject.h"
#include "engine/util/SaveTextReader.h"
#include "engine/util/SaveTextWriter.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StorageFolder.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

namespace fs = std::filesystem;
using platform::FileSystem;

namespace {

// Every test gets a fresh user data folder and an empty table of open saves.
class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user data folder sits inside a folder of the test's own, so that
    // a path escaping it lands where the test can look.
    base = (fs::temp_directory_path() /
            ("bt-save-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
    root = base + "/data";
    fs::remove_all(base);
    fs::create_directories(root);
    platform::StorageFolder::setUserDataRootOverride(root);
    FlxSharedObject::setApplicationInfo("TavrelCo", "BrindlecastTavrel");
    FlxSharedObject::closeAll();
  }
  void TearDown() override {
    FileSystem::setFaultHook(nullptr);
    FileSystem::setBeforeRenameHook(nullptr);
    FlxSharedObject::closeAll();
    FlxSharedObject::useApplicationMeta();
    platform::StorageFolder::setUserDataRootOverride("");
    fs::remove_all(base);
  }
  std::string file(const std::string& rel) const { return root + "/" + rel; }
  std::string read(const std::string& rel) const { return FileSystem::readText(file(rel)).value_or("<none>"); }
  void put(const std::string& rel, const std::string& text) const {
    fs::create_directories(fs::path(file(rel)).parent_path());
    ASSERT_TRUE(FileSystem::writeText(file(rel), text));
  }
  // Forgets the open saves, as a restart of the program does.
  void restart() { FlxSharedObject::closeAll(); }

  std::string base;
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

TEST_F(SaveStoreTest, FlushFailuresBecomeTheErrorStatusAndTheSlotTriesAgain) {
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
  EXPECT_EQ(save->status.message,
            "Cannot save \"s\": a part of the path is not a folder: " + file("blocked"));
  EXPECT_EQ(save->data.get("v").intValue(), 1);
  EXPECT_EQ(save->get_name(), std::nullopt);
  EXPECT_FALSE(save->flush());  // still in the way
  // Once the cause is gone the next flush writes, and the slot is bound again.
  fs::remove(file("blocked"));
  EXPECT_TRUE(save->flush());
  EXPECT_EQ(read("blocked/s.sol"), "oy1:vi1g");
  EXPECT_EQ(save->status.kind, FlxSaveStatus::Kind::BOUND);
  EXPECT_EQ(save->get_name(), "s");
  EXPECT_EQ(save->get_path(), "blocked");
  save->data.set("v", 2);
  EXPECT_TRUE(save->close());
  EXPECT_EQ(save->status.kind, FlxSaveStatus::Kind::EMPTY);
  EXPECT_TRUE(save->data.isNull());
  EXPECT_FALSE(save->flush());  // closed: nothing to retry
  // The store object is still open and writes at exit.
  Ref<FlxSharedObject> so = FlxSharedObject::getLocal(std::string("s"), std::string("blocked"));
  so->data.set("v", 3);
  FlxSharedObject::onExit(0);
  EXPECT_EQ(read("blocked/s.sol"), "oy1:vi3g");
}

TEST_F(SaveStoreTest, DataTheFormatCannotHoldFailsTheFlushWithoutThrowing) {
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("fn"));
  save->data.set("a", 1);
  ASSERT_TRUE(save->flush());
  save->data.set("cb", Dynamic::function([](Args) { return Dynamic(); }));
  EXPECT_FALSE(save->flush());
  EXPECT_EQ(save->status.message, "Cannot save \"fn\": Cannot serialize function");
  save->data.remove("cb");
  Dynamic self = Dynamic::array();
  self.push(self);
  save->data.set("self", self);
  EXPECT_FALSE(save->flush());
  EXPECT_EQ(save->status.message, "Cannot save \"fn\": Cannot serialize a value that contains itself");
  self.arrayBox()->items.clear();
  save->data.remove("self");
  // Data far larger than a save file may be is refused before anything is written.
  Dynamic shared = Dynamic::array({1});
  for (int i = 0; i < 40; ++i) shared = Dynamic::array({shared, shared});
  save->data.set("big", shared);
  EXPECT_FALSE(save->flush());
  EXPECT_NE(save->status.message.find("longer than"), std::string::npos) << save->status.message;
  EXPECT_EQ(read("TavrelCo/fn.sol"), "oy1:ai1g");  // the last good save stays
  save->data.remove("big");
  EXPECT_TRUE(save->flush());
  EXPECT_TRUE(save->get_isBound());
}

// Faults injected into the file layer: `g_fault` for every step of kind
// `g_faultOp` on a path containing `g_faultPath`.
int g_fault = 0;
platform::FileOp g_faultOp = platform::FileOp::Read;
std::string g_faultPath;
int injectFault(platform::FileOp op, const std::string& path) {
  return op == g_faultOp && path.find(g_faultPath) != std::string::npos ? g_fault : 0;
}
void setFault(platform::FileOp op, int code, const std::string& pathPart) {
  g_faultOp = op;
  g_fault = code;
  g_faultPath = pathPart;
  FileSystem::setFaultHook(code ? &injectFault : nullptr);
}

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

TEST_F(SaveStoreTest, ASaveThatCannotBeReadIsKeptNotReplaced) {
  struct Case {
    const char* label;
    std::function<void(const std::string&)> damage;  // given the save's path
    const char* cause;
  } cases[] = {
      {"out of memory while reading", [](const std::string&) { setFault(platform::FileOp::Read, ENOMEM, ".sol"); },
       "out of memory"},
      {"permission denied", [](const std::string&) { setFault(platform::FileOp::Read, EACCES, ".sol"); },
       "permission denied"},
      {"a folder in its place",
       [](const std::string& path) {
         fs::remove(path);
         fs::create_directories(fs::path(path) / "inside");
       },
       "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    fs::remove_all(file("TavrelCo"));
    put("TavrelCo/game.sol", "oy5:scorei42g");
    put("BrindlecastTavrel/BrindlecastTavrel//game.sol", "oy6:legacyi1g");  // never a stand-in for it
    c.damage(file("TavrelCo/game.sol"));
    auto save = make<FlxSave>();
    {
      TraceCapture traces;
      ASSERT_TRUE(save->bind("game"));
      // Said when the slot is bound, not first at the next save.
      EXPECT_TRUE(contains(save->get_bindWarning(), c.cause)) << save->get_bindWarning();
      EXPECT_TRUE(contains(save->get_bindWarning(), file("TavrelCo/game.sol"))) << save->get_bindWarning();
      EXPECT_TRUE(traces.mentions(c.cause));
    }
    EXPECT_TRUE(save->isEmpty());
    setFault(platform::FileOp::Read, 0, "");
    // New progress is not written over the file that could not be read.
    save->data.set("score", 1);
    EXPECT_FALSE(save->flush());
    EXPECT_EQ(save->status.kind, FlxSaveStatus::Kind::ERROR);
    EXPECT_TRUE(contains(save->status.message, c.cause)) << save->status.message;
    EXPECT_TRUE(contains(save->status.message, file("TavrelCo/game.sol"))) << save->status.message;
    EXPECT_FALSE(save->erase());
    EXPECT_TRUE(fs::exists(file("TavrelCo/game.sol")));
    if (fs::is_regular_file(file("TavrelCo/game.sol"))) {
      EXPECT_EQ(read("TavrelCo/game.sol"), "oy5:scorei42g");
    }
    EXPECT_FALSE(fs::exists(file("TavrelCo/game.sol.corrupt")));
    // Once the user moves it away, saving goes on.
    fs::remove_all(file("TavrelCo/game.sol"));
    save->data.set("score", 2);
    EXPECT_TRUE(save->flush());
    EXPECT_EQ(read("TavrelCo/game.sol"), "oy5:scorei2g");
  }
}

TEST_F(SaveStoreTest, ASaveWithoutReadPermissionIsKept) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root (the same path is covered by injected faults)";
  put("TavrelCo/locked.sol", "oy1:ai1g");
  ASSERT_EQ(chmod(file("TavrelCo/locked.sol").c_str(), 0), 0);
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("locked"));
  save->data.set("a", 2);
  EXPECT_FALSE(save->flush());
  EXPECT_TRUE(contains(save->status.message, "permission denied")) << save->status.message;
  ASSERT_EQ(chmod(file("TavrelCo/locked.sol").c_str(), 0644), 0);
  EXPECT_EQ(read("TavrelCo/locked.sol"), "oy1:ai1g");
}

TEST_F(SaveStoreTest, ACorruptSaveThatCannotBeCopiedAsideIsNeverRemoved) {
  put("TavrelCo/prefs.sol", "oy5:scorei42");  // truncated
  setFault(platform::FileOp::Write, ENOSPC, ".corrupt");  // the disk is nearly full
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("prefs"));
  EXPECT_TRUE(save->isEmpty());
  EXPECT_FALSE(fs::exists(file("TavrelCo/prefs.sol.corrupt")));
  save->data.set("a", true);
  EXPECT_FALSE(save->flush());
  EXPECT_TRUE(contains(save->status.message, "nor copied aside: the disk is full")) << save->status.message;
  EXPECT_FALSE(save->erase());
  EXPECT_EQ(read("TavrelCo/prefs.sol"), "oy5:scorei42");
  FlxSharedObject::onExit(0);
  EXPECT_EQ(read("TavrelCo/prefs.sol"), "oy5:scorei42");

  // With room again, the next start keeps the copy and saving goes on.
  setFault(platform::FileOp::Write, 0, "");
  restart();
  ASSERT_TRUE(save->bind("prefs"));
  EXPECT_EQ(read("TavrelCo/prefs.sol.corrupt"), "oy5:scorei42");
  save->data.set("a", true);
  EXPECT_TRUE(save->flush());
  EXPECT_EQ(read("TavrelCo/prefs.sol"), "oy1:atg");
}

TEST_F(SaveStoreTest, EachDamagedFileIsCopiedAsideOnce) {
  put("TavrelCo/prefs.sol", "garbage");
  for (int start = 0; start < 3; ++start) {  // starts that never save
    restart();
    auto save = make<FlxSave>();
    ASSERT_TRUE(save->bind("prefs"));
  }
  auto copies = [&] {
    std::vector<std::string> out;
    for (const std::string& n : FileSystem::readDirectory(file("TavrelCo")))
      if (contains(n, ".corrupt")) out.push_back(n);
    return out;
  };
  EXPECT_EQ(copies(), std::vector<std::string>{"prefs.sol.corrupt"});
  put("TavrelCo/prefs.sol", "other garbage");
  for (int start = 0; start < 2; ++start) {
    restart();
    auto save = make<FlxSave>();
    ASSERT_TRUE(save->bind("prefs"));
  }
  EXPECT_EQ(copies(), (std::vector<std::string>{"prefs.sol.corrupt", "prefs.sol.corrupt-2"}));
  EXPECT_EQ(read("TavrelCo/prefs.sol.corrupt-2"), "other garbage");
}

TEST_F(SaveStoreTest, HostileSaveFilesOpenEmptyAndLaterSavesSucceed) {
  // Each is kept aside; none hangs, none builds gigabytes, and the next
  // flush writes (a value that contains itself once made every flush fail).
  // The last ones are well formed but not a record of fields: the game's
  // data could never be stored in them.
  for (const char* name : {"self-record.sol", "self-array.sol", "self-keyed-map.sol", "null-runs-402.sol",
                           "null-runs-1002.sol", "doubling-refs.sol", "=i5", "=ai1h", "=n"}) {
    SCOPED_TRACE(name);
    restart();
    const std::string text = name[0] == '='
                                 ? std::string(name + 1)
                                 : FileSystem::readText(std::string(BT_FIXTURES_DIR) + "/saves/" + name).value();
    put("TavrelCo/hostile.sol", text);
    auto save = make<FlxSave>();
    ASSERT_TRUE(save->bind("hostile"));
    EXPECT_EQ(save->get_bindWarning(), "");  // copied aside: nothing is kept in the save's place
    EXPECT_TRUE(save->isEmpty());
    EXPECT_EQ(read("TavrelCo/hostile.sol.corrupt"), text);
    save->data.set("ok", true);
    EXPECT_TRUE(save->flush());
    EXPECT_EQ(read("TavrelCo/hostile.sol"), "oy2:oktg");
    fs::remove(file("TavrelCo/hostile.sol.corrupt"));
  }
}

TEST_F(SaveStoreTest, LinksAreNeitherReadThroughNorReplaced) {
  // Files outside the save folder that a link at the save's name points to.
  const std::string outside = (fs::path(root) / "elsewhere").string();
  fs::create_directories(outside);
  struct Case {
    const char* target;
    const char* text;
  } cases[] = {{"valid.sol", "oy6:secreti7g"}, {"private.txt", "not a save: private text"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    restart();
    const std::string target = outside + "/" + c.target;
    ASSERT_TRUE(FileSystem::writeText(target, c.text));
    fs::create_directories(file("TavrelCo"));
    fs::remove(file("TavrelCo/linked.sol"));
    fs::create_symlink(target, file("TavrelCo/linked.sol"));
    auto save = make<FlxSave>();
    ASSERT_TRUE(save->bind("linked"));
    EXPECT_TRUE(contains(save->get_bindWarning(), "it is a link")) << save->get_bindWarning();
    EXPECT_TRUE(save->isEmpty());  // not read through
    EXPECT_FALSE(fs::exists(file("TavrelCo/linked.sol.corrupt")));  // nor copied in
    save->data.set("x", 1);
    EXPECT_FALSE(save->flush());
    EXPECT_TRUE(contains(save->status.message, "it is a link")) << save->status.message;
    EXPECT_FALSE(save->erase());
    EXPECT_TRUE(fs::is_symlink(file("TavrelCo/linked.sol")));
    EXPECT_EQ(FileSystem::readText(target).value(), c.text);
  }
  // Nor one put at the name after the save was opened.
  restart();
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("later"));
  const std::string target = outside + "/later.txt";
  ASSERT_TRUE(FileSystem::writeText(target, "keep me"));
  fs::create_directories(file("TavrelCo"));
  fs::create_symlink(target, file("TavrelCo/later.sol"));
  save->data.set("x", 1);
  EXPECT_FALSE(save->flush());
  EXPECT_TRUE(contains(save->status.message, "a link stands at")) << save->status.message;
  EXPECT_TRUE(fs::is_symlink(file("TavrelCo/later.sol")));
  EXPECT_EQ(FileSystem::readText(target).value(), "keep me");
}

// A link put at the save's name while the save is being written (after
// every check of the name the save made) is not written through either.
std::string gLinkTarget, gLinkAt;
TEST_F(SaveStoreTest, ALinkPutAtTheNameWhileTheSaveIsWrittenIsNotWrittenThrough) {
  gLinkTarget = (fs::path(root) / "elsewhere.txt").string();
  gLinkAt = file("TavrelCo/racing.sol");
  ASSERT_TRUE(FileSystem::writeText(gLinkTarget, "keep me"));
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("racing"));
  save->data.set("x", 1);
  ASSERT_TRUE(save->flush());
  save->data.set("x", 2);
  FileSystem::setFaultHook([](platform::FileOp op, const std::string& path) {
    if (op == platform::FileOp::Write && fs::path(path).filename() == "racing.sol" && !fs::is_symlink(gLinkAt)) {
      fs::remove(gLinkAt);
      fs::create_symlink(gLinkTarget, gLinkAt);
    }
    return 0;
  });
  EXPECT_FALSE(save->flush());
  FileSystem::setFaultHook(nullptr);
  EXPECT_TRUE(contains(save->status.message, "a link stands at")) << save->status.message;
  EXPECT_TRUE(fs::is_symlink(gLinkAt));
  EXPECT_EQ(FileSystem::readText(gLinkTarget).value(), "keep me");
}

TEST_F(SaveStoreTest, ASaveFolderThatIsALinkMustLeadInsideTheUserDataFolder) {
  // The save folder, or a folder above it, replaced by a link.
  const std::string outside = root + "-outside";
  fs::remove_all(outside);
  fs::create_directories(outside + "/sub");
  fs::create_directories(file("inner/sub"));
  struct Case {
    const char* link;    // under the user data folder
    std::string target;  // where it points
    const char* local;   // the save's local path
    bool saves;
  } cases[] = {
      {"TavrelCo", outside, "", false},
      {"up", outside, "up/sub", false},
      {"TavrelCo", root + "/inner", "", true},
      {"up", root + "/inner", "up/sub", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.link) + " -> " + c.target);
    restart();
    fs::remove_all(file("TavrelCo"));
    fs::remove(file("up"));
    fs::create_symlink(c.target, file(c.link));
    auto save = make<FlxSave>();
    ASSERT_TRUE(save->bind("folder", std::string(c.local)));
    save->data.set("x", 1);
    EXPECT_EQ(save->flush(), c.saves) << save->status.message;
    EXPECT_FALSE(fs::exists(outside + "/folder.sol"));
    EXPECT_FALSE(fs::exists(outside + "/sub/folder.sol"));
  }
  EXPECT_TRUE(fs::exists(file("inner/folder.sol")));
  EXPECT_TRUE(fs::exists(file("inner/sub/folder.sol")));
  fs::remove_all(outside);
}

TEST_F(SaveStoreTest, AnOversizedSaveIsRefusedQuicklyAndKept) {
  // A sparse file one byte over the limit: nothing of it is read.
  put("TavrelCo/huge.sol", "");
  fs::resize_file(file("TavrelCo/huge.sol"), FlxSharedObject::kMaxFileSize + 1);
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("huge"));
  EXPECT_TRUE(save->isEmpty());
  save->data.set("x", 1);
  EXPECT_FALSE(save->flush());
  EXPECT_TRUE(contains(save->status.message, "it is larger than " + std::to_string(FlxSharedObject::kMaxFileSize) +
                                                 " bytes"))
      << save->status.message;
  EXPECT_EQ(fs::file_size(file("TavrelCo/huge.sol")), FlxSharedObject::kMaxFileSize + 1);
  EXPECT_FALSE(fs::exists(file("TavrelCo/huge.sol.corrupt")));
}

TEST_F(SaveStoreTest, EveryLocationStaysInsideTheUserDataFolder) {
  for (const char* company : {"../../outside", "..", "a/../../b", "/etc"}) {
    SCOPED_TRACE(company);
    restart();
    FlxSharedObject::setApplicationInfo(company, "BrindlecastTavrel");
    auto save = make<FlxSave>();
    ASSERT_TRUE(save->bind("escape"));
    save->data.set("x", 1);
    EXPECT_TRUE(save->flush());
    const std::string path = FlxSharedObject::getPath("", "escape");
    EXPECT_EQ(path.compare(0, root.size() + 1, root + "/"), 0) << path;
    EXPECT_EQ(read(path.substr(root.size() + 1)), "oy1:xi1g");
  }
  // Nothing was written next to the user data folder or above it.
  for (const fs::path& p : {fs::path(root).parent_path() / "outside", fs::path(root).parent_path() / "escape.sol",
                            fs::path(root).parent_path().parent_path() / "outside"})
    EXPECT_FALSE(fs::exists(p)) << p;
  // The store's own path functions refuse a local path that climbs out.
  EXPECT_EQ(FlxSharedObject::getPath("../../x", "n"), "");
  EXPECT_EQ(FlxSharedObject::getLegacyPath("../../../../x", "n"), "");
  EXPECT_FALSE(FlxSharedObject::exists("../../x", "n"));
}

TEST_F(SaveStoreTest, FlushFailuresNameTheirCause) {
  struct Case {
    platform::FileOp op;
    int code;
    const char* cause;
  } cases[] = {
      {platform::FileOp::Write, ENOSPC, "the disk is full"},
      {platform::FileOp::Write, EROFS, "the disk is read-only"},
      {platform::FileOp::Rename, EBUSY, "the file is in use"},
      {platform::FileOp::Write, EACCES, "permission denied"},
  };
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("causes"));
  save->data.set("a", 1);
  ASSERT_TRUE(save->flush());
  for (const Case& c : cases) {
    setFault(c.op, c.code, "causes.sol");
    save->data.set("a", 2);
    EXPECT_FALSE(save->flush());
    EXPECT_EQ(save->status.message,
              "Cannot save \"causes\": " + std::string(c.cause) + ": " + file("TavrelCo/causes.sol"));
    EXPECT_EQ(read("TavrelCo/causes.sol"), "oy1:ai1g");
  }
  setFault(platform::FileOp::Write, 0, "");
  EXPECT_TRUE(save->flush());
  // A name longer than the system allows, for real.
  auto longName = make<FlxSave>();
  ASSERT_TRUE(longName->bind(std::string(300, 'n')));
  longName->data.set("a", 1);
  EXPECT_FALSE(longName->flush());
  EXPECT_TRUE(contains(longName->status.message, "the name is too long")) << longName->status.message;
}

TEST_F(SaveStoreTest, AFileSizeLimitFailsTheFlushInsteadOfStoppingTheGame) {
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("limited"));
  save->data.set("a", 1);
  ASSERT_TRUE(save->flush());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);
    struct rlimit limit = {1024, 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    save->data.set("a", std::string(5000, 'x'));
    if (save->flush()) _exit(11);
    _exit(contains(save->status.message, "the file is larger than allowed") ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "stopped by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read("TavrelCo/limited.sol"), "oy1:ai1g");
}

// A second running copy of the game writes the same save while this one is
// between writing and renaming.
Ref<FlxSharedObject> g_otherCopy;
bool g_otherCopyFlushed = false;
TEST_F(SaveStoreTest, TwoRunningCopiesSaveTheSameSlotWithoutFailing) {
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("shared"));
  g_otherCopy = make<FlxSharedObject>(save->_sharedObject->localPath(), "shared");
  g_otherCopy->data.set("by", "other");
  FileSystem::setBeforeRenameHook([](const std::string&) {
    FileSystem::setBeforeRenameHook(nullptr);
    g_otherCopyFlushed = g_otherCopy->flush() == SharedObjectFlushStatus::FLUSHED;
  });
  save->data.set("by", "this");
  EXPECT_TRUE(save->flush());
  EXPECT_TRUE(g_otherCopyFlushed);
  EXPECT_EQ(read("TavrelCo/shared.sol"), "oy2:byy4:thisg");
  g_otherCopy = nullptr;

  // And a second process saving over and over while this one does.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  const int rounds = 100;
  if (child == 0) {
    restart();
    auto other = make<FlxSave>();
    if (!other->bind("shared")) _exit(20);
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
      other->data.set("n", i);
      failures += !other->flush();
    }
    _exit(failures == 0 ? 0 : 1);
  }
  int failures = 0;
  for (int i = 0; i < rounds; ++i) {
    save->data.set("n", i);
    failures += !save->flush();
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  restart();
  auto after = make<FlxSave>();
  ASSERT_TRUE(after->bind("shared"));
  EXPECT_EQ(after->data.get("n").intValue(), rounds - 1);
  for (const std::string& n : FileSystem::readDirectory(file("TavrelCo"))) EXPECT_EQ(n, "shared.sol");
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

#include "../EngineObjectsEnv.h"

// The engine's default slot is named after the program; an empty one takes
// in what an older save named "engine" held, and that save stays on disk.
TEST_F(SaveStoreTest, EngineDefaultSlotMergesTheOlderEngineSaveWhenEmpty) {
  struct Case {
    const char* existing;  // the program's slot on disk, or null
    bool bindElsewhereFirst;
    const char* expectKeys;
  } cases[] = {{nullptr, false, "c"}, {"oy1:ai1g", false, "a"}, {nullptr, true, "z"}};
  for (const Case& c : cases) {
    restart();
    fs::remove_all(root);
    put("TavrelCo/engine.sol", "oy1:ci3g");
    if (c.existing) put("TavrelCo/BrindlecastTavrel.sol", c.existing);
    initEngineObjects();
    if (c.bindElsewhereFirst) {
      ASSERT_TRUE(FlxG::save->bind("elsewhere"));
      FlxG::save->data.set("z", 1);
    }
    FlxG::initSave();
    ASSERT_TRUE(FlxG::save->get_isBound());
    std::string keys;
    for (const std::string& k : FlxG::save->data.keys()) keys += k;
    EXPECT_EQ(keys, c.expectKeys) << (c.existing ? c.existing : "no slot yet");
    EXPECT_EQ(*FlxG::save->get_name(), c.bindElsewhereFirst ? "elsewhere" : "BrindlecastTavrel");
    EXPECT_TRUE(fs::exists(file("TavrelCo/engine.sol")));
    FlxG::shutdown();
  }
}

// A damaged save's name bytes reach the diagnostics through the reader's
// message: control bytes are written as escapes, never sent to a terminal,
// while the copy kept aside holds the file as it was.
TEST_F(SaveStoreTest, ControlBytesFromASaveAreEscapedInItsDiagnostics) {
  struct Case {
    const char* label;
    std::string text;
    const char* shown;
  } cases[] = {
      {"a screen-clearing escape", "cy4:\x1b[2Jg", "\\x1B[2J"},
      {"a bell and a carriage return", "cy3:\a\rXg", "\\x07\\x0DX"},
      {"a delete byte", "cy2:\x7fZg", "\\x7FZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    put("TavrelCo/escape.sol", c.text);
    TraceCapture traces;
    auto save = make<FlxSave>();
    ASSERT_TRUE(save->bind("escape"));
    ASSERT_TRUE(traces.mentions(c.shown)) << (traces.empty() ? "" : traces.lines().back());
    for (const std::string& line : traces.lines())
      for (const char ch : line) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << line;
    EXPECT_EQ(read("TavrelCo/escape.sol.corrupt"), c.text);
    fs::remove(file("TavrelCo/escape.sol.corrupt"));
  }
}

// Binding a slot clears what killed writes of its file left in its folder.
TEST_F(SaveStoreTest, BindingRemovesTheTempsOfKilledWrites) {
  put("TavrelCo/game.sol", "oy5:scorei42g");
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string dead = "TavrelCo/.game.sol." + std::to_string(gone) + "-7.tmp";
  const std::string running = "TavrelCo/.game.sol." + std::to_string(getppid()) + "-8.tmp";
  put(dead, "half");
  put(running, "half");
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("game"));
  EXPECT_EQ(save->data.get("score").intValue(), 42);
  EXPECT_FALSE(fs::exists(file(dead)));
  EXPECT_TRUE(fs::exists(file(running)));
}

TEST_F(SaveStoreTest, ASaveFolderSwappedForALinkWhileSavesRunNeverLeadsAWriteOutside) {
  // Another program that may write the user's folders swaps the save folder
  // with a link to a folder outside, back and forth as fast as it can,
  // while the game saves the same slot again and again.
  const std::string outside = base + "/outside";
  fs::create_directories(outside);
  // A file of that name there, which neither a save nor an erase may touch.
  ASSERT_TRUE(FileSystem::writeText(outside + "/race.sol", "keep me"));
  fs::create_directories(file("TavrelCo"));
  fs::create_symlink(outside, file("swap"));
  Ref<FlxSharedObject> save = FlxSharedObject::getLocal(std::string("race"));
  ASSERT_TRUE(save);
  std::atomic<bool> saving{true};
  int swaps = 0;
  std::thread swapper([&] {
    constexpr int kMaxSwaps = 2'000'000;
    const std::string a = file("TavrelCo"), b = file("swap");
    while (saving.load() && swaps < kMaxSwaps)
      if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
    // The folder back in its place.
    if (swaps % 2) ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
  });
  {
    TraceCapture quiet;  // the refused saves say why, each time
    for (int i = 0; i < 300; ++i) {
      save->data.set("n", i);
      // Refused now and then (the folder is a link at that moment): fine.
      save->flush();
      if (i % 50 == 0) save->clear();
    }
  }
  saving = false;
  swapper.join();
  EXPECT_GT(swaps, 0);
  // Nothing was ever written (nor a temporary file made) outside, nor deleted.
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(outside)) found.push_back(entry.path().filename().string());
  EXPECT_EQ(found, std::vector<std::string>{"race.sol"});
  EXPECT_EQ(FileSystem::readText(outside + "/race.sol").value_or("<none>"), "keep me");
  ASSERT_TRUE(fs::is_directory(fs::symlink_status(file("TavrelCo"))));
  // An ordinary save still lands and is read back after a restart.
  save->data.set("n", 1234);
  ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED) << save->lastError();
  restart();
  EXPECT_EQ(FlxSharedObject::getLocal(std::string("race"))->data.get("n").intValue(), 1234);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file("TavrelCo/race.sol"))));
}

TEST_F(SaveStoreTest, TheFirstSaveMakesTheUserDataFolderAndTheFoldersBelowIt) {
  fs::remove_all(root);
  auto save = make<FlxSave>();
  ASSERT_TRUE(save->bind("first", std::string("deep/er")));
  EXPECT_TRUE(save->erase()) << "nothing to delete yet";
  save->data.set("x", 7);
  ASSERT_TRUE(save->flush()) << save->status.message;
  EXPECT_TRUE(fs::is_regular_file(file("deep/er/first.sol")));
  restart();
  auto again = make<FlxSave>();
  ASSERT_TRUE(again->bind("first", std::string("deep/er")));
  EXPECT_EQ(again->data.get("x").intValue(), 7);
}
