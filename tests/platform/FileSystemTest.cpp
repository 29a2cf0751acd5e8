#include "platform/fs/FileSystem.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using platform::EntryKind;
using platform::FileOp;
using platform::FileProblem;
using platform::FileSystem;
using platform::ReadOptions;

namespace {

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() /
           ("fstest-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    FileSystem::setBeforeRenameHook(nullptr);
    FileSystem::setFaultHook(nullptr);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    std::filesystem::remove_all(dir);
  }
  std::string dir;
};

TEST_F(FileSystemTest, WriteReadAndReplace) {
  std::string path = FileSystem::join(dir, "save.sol");
  EXPECT_FALSE(FileSystem::exists(path));
  EXPECT_FALSE(FileSystem::readText(path).has_value());
  ASSERT_TRUE(FileSystem::writeText(path, "first"));
  EXPECT_TRUE(FileSystem::isFile(path));
  EXPECT_EQ(FileSystem::readText(path).value(), "first");
  ASSERT_TRUE(FileSystem::writeText(path, "second, longer"));
  EXPECT_EQ(FileSystem::readText(path).value(), "second, longer");
  ASSERT_TRUE(FileSystem::writeText(path, ""));
  EXPECT_EQ(FileSystem::readBytes(path).value().size(), 0u);
  // No temporary file stays behind.
  EXPECT_EQ(FileSystem::readDirectory(dir), std::vector<std::string>{"save.sol"});

  const std::vector<uint8_t> binary = {0, 1, 0xFF, '\r', '\n', 0};
  ASSERT_TRUE(FileSystem::writeBytes(path, binary));
  EXPECT_EQ(FileSystem::readBytes(path).value(), binary);
}

TEST_F(FileSystemTest, WriteFailsCleanlyWhenTheFolderIsMissing) {
  std::string path = FileSystem::join(dir, "no/such/folder/file.txt");
  EXPECT_FALSE(FileSystem::writeText(path, "x"));
  EXPECT_FALSE(FileSystem::exists(path));
  EXPECT_FALSE(FileSystem::writeText(dir + "/", "x"));  // no file name
}

// The temporary files of `path` now in its folder.
std::vector<std::string> tempsOf(const std::string& path) {
  std::vector<std::string> out;
  for (const std::string& n : FileSystem::readDirectory(FileSystem::directoryOf(path)))
    if (FileSystem::isTempNameFor(n, FileSystem::fileNameOf(path))) out.push_back(n);
  return out;
}

// Sets a file's (or link's) change time `seconds` into the past.
void age(const std::string& path, int seconds) {
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = time(nullptr) - seconds;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST_F(FileSystemTest, CrashBeforeRenameLeavesTheOldFileWhole) {
  std::string path = FileSystem::join(dir, "settings.sol");
  ASSERT_TRUE(FileSystem::writeText(path, "old contents"));

  // A child process writes and dies between the write and the rename.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileSystem::setBeforeRenameHook([](const std::string&) { _exit(3); });
    FileSystem::writeText(path, "new contents that never land");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 3);  // it did die inside the write

  EXPECT_EQ(FileSystem::readText(path).value(), "old contents");
  const std::vector<std::string> leftover = tempsOf(path);
  ASSERT_EQ(leftover.size(), 1u);  // the crash's leftover, next to the file

  // The next write is not confused by it; a fresh one may be another
  // program's write in progress and stays, an old one is removed.
  ASSERT_TRUE(FileSystem::writeText(path, "next"));
  EXPECT_EQ(FileSystem::readText(path).value(), "next");
  EXPECT_EQ(tempsOf(path), leftover);
  age(FileSystem::join(dir, leftover[0]), FileSystem::kStaleTempSeconds + 60);
  ASSERT_TRUE(FileSystem::writeText(path, "after"));
  EXPECT_TRUE(tempsOf(path).empty());
  EXPECT_EQ(FileSystem::readDirectory(dir), std::vector<std::string>{"settings.sol"});
}

// A store opening a file clears the temporary files of writes that were
// killed, fresh as they are, and keeps those a running program may finish.
TEST_F(FileSystemTest, OpeningAFileRemovesTheTempsOfWritersThatAreGone) {
  const std::string path = FileSystem::join(dir, "game.sol");
  ASSERT_TRUE(FileSystem::writeText(path, "old contents"));
  // Writers killed before their rename, three times.
  for (int i = 0; i < 3; ++i) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FileSystem::setBeforeRenameHook([](const std::string&) { _exit(3); });
      FileSystem::writeText(path, "never lands");
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 3);
  }
  ASSERT_EQ(tempsOf(path).size(), 3u);
  const std::string victim = FileSystem::join(dir, "victim.txt");
  ASSERT_TRUE(FileSystem::writeText(victim, "keep me"));
  struct Kept {
    std::string name;
    bool kept;
  } planted[] = {
      {".game.sol." + std::to_string(getppid()) + "-1f.tmp", true},  // a running writer
      {".game.sol." + std::to_string(getpid()) + "-2e.tmp", true},   // this program's own
      {".game.sol.tmp", true},                                       // no writer named: age decides
      {".other.sol.99999999-3.tmp", true},                           // another file's
      {".game.sol.corrupt", true},                                   // not a temporary name
  };
  for (const Kept& k : planted) ASSERT_TRUE(FileSystem::writeText(FileSystem::join(dir, k.name), "x"));
  // A link at a dead writer's name goes, what it points to stays.
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string link = FileSystem::join(dir, ".game.sol." + std::to_string(gone) + "-4.tmp");
  std::filesystem::create_symlink(victim, link);

  FileSystem::removeAbandonedTemps(path);
  std::vector<std::string> left = tempsOf(path);
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {planted[0].name, planted[1].name, planted[2].name};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  for (const Kept& k : planted) EXPECT_EQ(FileSystem::exists(FileSystem::join(dir, k.name)), k.kept) << k.name;
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(FileSystem::readText(victim).value(), "keep me");
  EXPECT_EQ(FileSystem::readText(path).value(), "old contents");
}

TEST_F(FileSystemTest, LeftoverTemporaryLinkIsNotWrittenThrough) {
  std::string path = FileSystem::join(dir, "a.txt");
  std::string victim = FileSystem::join(dir, "victim.txt");
  ASSERT_TRUE(FileSystem::writeText(victim, "keep me"));
  // Links planted at the names temporary files have had.
  const std::string planted[] = {FileSystem::join(dir, ".a.txt.tmp"), FileSystem::join(dir, ".a.txt.1-2.tmp")};
  for (const std::string& link : planted) std::filesystem::create_symlink(victim, link);
  EXPECT_TRUE(FileSystem::writeText(path, "data"));
  EXPECT_EQ(FileSystem::readText(victim).value(), "keep me");
  EXPECT_EQ(FileSystem::readText(path).value(), "data");
  for (const std::string& link : planted) age(link, FileSystem::kStaleTempSeconds + 1);
  EXPECT_TRUE(FileSystem::writeText(path, "again"));
  EXPECT_TRUE(tempsOf(path).empty());
  EXPECT_EQ(FileSystem::readText(victim).value(), "keep me");
}

// Writer A's rename waits while writer B (another program, or another
// object of this one) writes the same file from start to end.
std::string g_otherWriterPath;
bool g_otherWriterResult = false;
TEST_F(FileSystemTest, TwoWritersOfOneFileBothSucceed) {
  const std::string path = FileSystem::join(dir, "shared.sol");
  g_otherWriterPath = path;
  FileSystem::setBeforeRenameHook([](const std::string&) {
    FileSystem::setBeforeRenameHook(nullptr);
    g_otherWriterResult = FileSystem::writeText(g_otherWriterPath, "from B");
  });
  EXPECT_TRUE(FileSystem::writeText(path, "from A"));
  EXPECT_TRUE(g_otherWriterResult);
  EXPECT_EQ(FileSystem::readText(path).value(), "from A");  // the last rename wins
  EXPECT_TRUE(tempsOf(path).empty());

  // Two processes writing the same file over and over: no write fails.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  const int rounds = 150;
  if (child == 0) {
    int failures = 0;
    for (int i = 0; i < rounds; ++i) failures += !FileSystem::writeText(path, "child");
    _exit(failures == 0 ? 0 : 1);
  }
  int failures = 0;
  for (int i = 0; i < rounds; ++i) failures += !FileSystem::writeText(path, "parent");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string last = FileSystem::readText(path).value();
  EXPECT_TRUE(last == "child" || last == "parent") << last;
  EXPECT_TRUE(tempsOf(path).empty());
}

TEST_F(FileSystemTest, ReadsSayWhyTheyFailed) {
  const std::string file = FileSystem::join(dir, "f.sol");
  const std::string link = FileSystem::join(dir, "link.sol");
  const std::string fifo = FileSystem::join(dir, "pipe.sol");
  ASSERT_TRUE(FileSystem::writeText(file, "0123456789"));
  std::filesystem::create_symlink(file, link);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);  // opening it for reading would wait for a writer
  ReadOptions limited;
  limited.maxSize = 9;
  ReadOptions noLinks;
  noLinks.followLinks = false;
  struct Case {
    std::string path;
    ReadOptions options;
    int code;
    const char* cause;
  } cases[] = {
      {FileSystem::join(dir, "absent"), {}, ENOENT, "it does not exist"},
      {dir, {}, EISDIR, "it is a folder"},
      {link, noLinks, ELOOP, "it is a link, which is not followed"},
      {file, limited, EFBIG, "it is larger than 9 bytes"},
      {fifo, {}, EINVAL, "it is not a regular file"},
      {FileSystem::join(file, "x"), {}, ENOTDIR, "a part of the path is not a folder"},
  };
  for (const Case& c : cases) {
    FileProblem problem;
    EXPECT_FALSE(FileSystem::readText(c.path, c.options, &problem).has_value()) << c.path;
    EXPECT_EQ(problem.code, c.code) << c.path;
    EXPECT_EQ(problem.cause, c.cause) << c.path;
    EXPECT_EQ(problem.path, c.path);
  }
  FileProblem problem;
  limited.maxSize = 10;
  EXPECT_EQ(FileSystem::readText(file, limited, &problem).value(), "0123456789");
  EXPECT_FALSE(problem);
  EXPECT_EQ(FileSystem::readText(link, {}, &problem).value(), "0123456789");
  EXPECT_EQ(FileSystem::entryKind(link), EntryKind::Link);
  EXPECT_EQ(FileSystem::entryKind(file), EntryKind::File);
  EXPECT_EQ(FileSystem::entryKind(dir), EntryKind::Directory);
  EXPECT_EQ(FileSystem::entryKind(fifo), EntryKind::Other);
  EXPECT_EQ(FileSystem::entryKind(FileSystem::join(dir, "absent")), EntryKind::None);
}

TEST_F(FileSystemTest, ReadWithoutPermissionSaysSo) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const std::string file = FileSystem::join(dir, "locked.sol");
  ASSERT_TRUE(FileSystem::writeText(file, "x"));
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  FileProblem problem;
  EXPECT_FALSE(FileSystem::readText(file, {}, &problem).has_value());
  EXPECT_EQ(problem.code, EACCES);
  EXPECT_EQ(problem.cause, "permission denied");
}

// Faults the system gives on full, read-only or busy disks, injected.
int g_fault = 0;
FileOp g_faultOp = FileOp::Read;
TEST_F(FileSystemTest, InjectedFaultsAreReportedByTheirCause) {
  const std::string path = FileSystem::join(dir, "keep.sol");
  ASSERT_TRUE(FileSystem::writeText(path, "old"));
  FileSystem::setFaultHook([](FileOp op, const std::string&) { return op == g_faultOp ? g_fault : 0; });
  struct Case {
    FileOp op;
    int code;
    const char* cause;
  } cases[] = {
      {FileOp::Write, ENOSPC, "the disk is full"},      {FileOp::Write, EDQUOT, "the disk is full"},
      {FileOp::Write, EROFS, "the disk is read-only"},  {FileOp::Rename, EBUSY, "the file is in use"},
      {FileOp::Write, EACCES, "permission denied"},     {FileOp::Write, EFBIG, "the file is larger than allowed"},
      {FileOp::Read, ENOMEM, "out of memory"},          {FileOp::Read, EACCES, "permission denied"},
      {FileOp::Read, EIO, "the disk could not be read or written"},
  };
  for (const Case& c : cases) {
    g_faultOp = c.op;
    g_fault = c.code;
    FileProblem problem;
    if (c.op == FileOp::Read) {
      EXPECT_FALSE(FileSystem::readText(path, {}, &problem).has_value());
    } else {
      EXPECT_FALSE(FileSystem::writeText(path, "new", &problem));
    }
    EXPECT_EQ(problem.code, c.code);
    EXPECT_EQ(problem.cause, c.cause);
    EXPECT_EQ(problem.message(), std::string(c.cause) + ": " + path);
    g_fault = 0;
    EXPECT_EQ(FileSystem::readText(path).value(), "old");
    EXPECT_EQ(FileSystem::readDirectory(dir), std::vector<std::string>{"keep.sol"});
  }
  FileSystem::setFaultHook(nullptr);
}

TEST_F(FileSystemTest, LongNamesKeepTheirTemporaryFileWithinTheNameLimit) {
  // 250 bytes is a valid name; its temporary file must be one as well.
  const std::string longName = FileSystem::join(dir, std::string(246, 'n') + ".sol");
  ASSERT_TRUE(FileSystem::writeText(longName, "fits"));
  EXPECT_EQ(FileSystem::readText(longName).value(), "fits");
  // 300 bytes is not: the real cause is given.
  FileProblem problem;
  EXPECT_FALSE(FileSystem::writeText(FileSystem::join(dir, std::string(300, 'n')), "x", &problem));
  EXPECT_EQ(problem.cause, "the name is too long");
}

TEST_F(FileSystemTest, FileSizeLimitFailsTheWriteInsteadOfStoppingTheProgram) {
  const std::string path = FileSystem::join(dir, "big.sol");
  ASSERT_TRUE(FileSystem::writeText(path, "old"));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);  // as a freshly started program has it
    struct rlimit limit = {4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    FileProblem problem;
    const bool written = FileSystem::writeText(path, std::string(100000, 'x'), &problem);
    _exit(written ? 11 : problem.code == EFBIG && problem.cause == "the file is larger than allowed" ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "stopped by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FileSystem::readText(path).value(), "old");
  EXPECT_EQ(FileSystem::readDirectory(dir), std::vector<std::string>{"big.sol"});
}

TEST_F(FileSystemTest, ListingIsSortedAndSkipsDots) {
  for (const char* n : {"b.txt", "A.txt", "a.txt", "10", "2", "_x"})
    ASSERT_TRUE(FileSystem::writeText(FileSystem::join(dir, n), n));
  ASSERT_TRUE(FileSystem::createDirectory(FileSystem::join(dir, "mods")));
  EXPECT_EQ(FileSystem::readDirectory(dir),
            (std::vector<std::string>{"10", "2", "A.txt", "_x", "a.txt", "b.txt", "mods"}));
  EXPECT_TRUE(FileSystem::readDirectory(FileSystem::join(dir, "missing")).empty());
  EXPECT_TRUE(FileSystem::readDirectory(FileSystem::join(dir, "b.txt")).empty());
}

TEST_F(FileSystemTest, FoldersAndDeletion) {
  std::string deep = FileSystem::join(dir, "x/y/z");
  ASSERT_TRUE(FileSystem::createDirectory(deep));
  EXPECT_TRUE(FileSystem::isDirectory(deep));
  EXPECT_TRUE(FileSystem::createDirectory(deep));  // already there
  EXPECT_FALSE(FileSystem::isFile(deep));
  EXPECT_FALSE(FileSystem::readBytes(deep).has_value());

  std::string file = FileSystem::join(deep, "f");
  ASSERT_TRUE(FileSystem::writeText(file, "1"));
  EXPECT_FALSE(FileSystem::createDirectory(file));  // a file is in the way
  EXPECT_TRUE(FileSystem::deleteFile(file));
  EXPECT_FALSE(FileSystem::exists(file));
  EXPECT_TRUE(FileSystem::deleteFile(file));  // already gone
  EXPECT_FALSE(FileSystem::deleteFile(deep));  // folders are not deleted
  EXPECT_TRUE(FileSystem::isDirectory(deep));
}

TEST(FileSystemPathTest, JoinAndSplit) {
  struct Case {
    const char *a, *b, *joined;
  } cases[] = {
      {"assets", "images/x.png", "assets/images/x.png"},
      {"assets/", "/images", "assets/images"},
      {"mods//", "//a", "mods/a"},
      {"", "a", "a"},
      {"a", "", "a"},
      {"/", "etc", "/etc"},
      {"./", "mods", "./mods"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileSystem::join(c.a, c.b), c.joined) << c.a << " + " << c.b;
  EXPECT_EQ(FileSystem::directoryOf("a/b/c.txt"), "a/b");
  EXPECT_EQ(FileSystem::directoryOf("c.txt"), "");
  EXPECT_EQ(FileSystem::directoryOf("/c.txt"), "/");
  EXPECT_EQ(FileSystem::fileNameOf("a/b/c.txt"), "c.txt");
  EXPECT_EQ(FileSystem::fileNameOf("a\\b.txt"), "b.txt");
  EXPECT_TRUE(FileSystem::isTempNameFor(".b.sol.123-9af0.tmp", "b.sol"));
  EXPECT_TRUE(FileSystem::isTempNameFor(".b.sol.tmp", "b.sol"));
  EXPECT_FALSE(FileSystem::isTempNameFor(".b.sol.corrupt.tmp", "b.sol"));
  EXPECT_FALSE(FileSystem::isTempNameFor(".b.sol.1.tmp", "a.sol"));
  EXPECT_FALSE(FileSystem::isTempNameFor("b.sol", "b.sol"));
}

}  // namespace
