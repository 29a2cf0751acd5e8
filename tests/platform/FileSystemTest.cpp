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
#include <optional>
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

  // The next write is not confused by it and removes nothing; the store's
  // sweep of its own file takes it.
  ASSERT_TRUE(FileSystem::writeText(path, "next"));
  EXPECT_EQ(FileSystem::readText(path).value(), "next");
  EXPECT_EQ(tempsOf(path), leftover);
  FileSystem::removeAbandonedTemps(path);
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
      {".game.sol.tmp", true},                                       // no writer named: never removed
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
  const std::string planted[] = {FileSystem::join(dir, ".a.txt.tmp"), FileSystem::join(dir, ".a.txt.99999999-2.tmp")};
  for (const std::string& link : planted) std::filesystem::create_symlink(victim, link);
  EXPECT_TRUE(FileSystem::writeText(path, "data"));
  EXPECT_EQ(FileSystem::readText(victim).value(), "keep me");
  EXPECT_EQ(FileSystem::readText(path).value(), "data");
  for (const std::string& link : planted) age(link, FileSystem::kStaleTempSeconds + 1);
  EXPECT_TRUE(FileSystem::writeText(path, "again"));
  EXPECT_EQ(tempsOf(path).size(), 2u);
  // The sweep takes the link with a writer's name and leaves its target.
  FileSystem::removeAbandonedTemps(path);
  EXPECT_EQ(tempsOf(path), std::vector<std::string>{".a.txt.tmp"});
  EXPECT_EQ(FileSystem::readText(victim).value(), "keep me");
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// A save over a file keeps who may read it; a new file gets the usual mode.
TEST_F(FileSystemTest, ReplacingAFileKeepsItsMode) {
  const mode_t modes[] = {0600, 0640, 0400, 0755};
  for (const mode_t mode : modes) {
    SCOPED_TRACE(mode);
    const std::string path = FileSystem::join(dir, "private-" + std::to_string(mode) + ".json");
    ASSERT_TRUE(FileSystem::writeText(path, "old"));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(FileSystem::writeText(path, "new"));
    EXPECT_EQ(FileSystem::readText(path).value(), "new");
    EXPECT_EQ(modeOf(path), mode);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const std::string fresh = FileSystem::join(dir, "fresh.json");
  ASSERT_TRUE(FileSystem::writeText(fresh, "x"));
  EXPECT_EQ(modeOf(fresh), mode_t(0644) & ~mask);
}

// A save through a link writes the file the link names and leaves the link.
TEST_F(FileSystemTest, WritingALinkWritesTheFileItNames) {
  std::filesystem::create_directories(dir + "/real");
  struct Case {
    const char* what;
    std::string link;
    std::string target;                 // the file that must hold the text
    std::vector<std::string> chain;     // link -> next, in order; the last names the target
  };
  const Case cases[] = {
      {"relative", dir + "/rel.json", dir + "/real/rel.json", {"real/rel.json"}},
      {"absolute", dir + "/abs.json", dir + "/real/abs.json", {dir + "/real/abs.json"}},
      {"a link to a link", dir + "/two.json", dir + "/real/two.json", {"hop.json", "real/two.json"}},
      {"to no file yet", dir + "/dangling.json", dir + "/real/new.json", {"real/new.json"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) != "to no file yet") {
      ASSERT_TRUE(FileSystem::writeText(c.target, "old"));
      ASSERT_EQ(::chmod(c.target.c_str(), 0600), 0);
    }
    std::string at = c.link;
    for (const std::string& next : c.chain) {
      std::filesystem::create_symlink(next, at);
      at = next[0] == '/' ? next : dir + "/" + next;
    }
    FileProblem problem;
    ASSERT_TRUE(FileSystem::writeText(c.link, "through the link", &problem)) << problem.message();
    EXPECT_TRUE(std::filesystem::is_symlink(c.link));
    EXPECT_EQ(FileSystem::readText(c.target).value(), "through the link");
    if (std::string(c.what) != "to no file yet") {
      EXPECT_EQ(modeOf(c.target), mode_t(0600));
    }
    EXPECT_TRUE(tempsOf(c.link).empty());
    EXPECT_TRUE(tempsOf(c.target).empty());
  }
  // A loop of links is refused and nothing is written.
  std::filesystem::create_symlink("loop-b", dir + "/loop-a");
  std::filesystem::create_symlink("loop-a", dir + "/loop-b");
  FileProblem problem;
  EXPECT_FALSE(FileSystem::writeText(dir + "/loop-a", "x", &problem));
  EXPECT_EQ(problem.code, ELOOP);
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/loop-a"));
}

// The writes that follow no link refuse one wherever it stands at the
// file's name: there before the write, put there as the write begins (after
// any check a caller made), or put there just before the new file lands. The
// file a link names keeps its text, and the link stays.
const char* gPlantedTarget = nullptr;
const char* gPlantedAt = nullptr;
void plantLink() {
  if (gPlantedAt) {
    std::filesystem::remove(gPlantedAt);
    std::filesystem::create_symlink(gPlantedTarget, gPlantedAt);
    gPlantedAt = nullptr;
  }
}

TEST_F(FileSystemTest, AWriteThatFollowsNoLinkRefusesOnePutThereAtAnyMoment) {
  const std::string target = FileSystem::join(dir, "victim.txt");
  const std::string path = FileSystem::join(dir, "save.sol");
  const std::string folder = FileSystem::join(dir, "folder.sol");
  const std::string fifo = FileSystem::join(dir, "pipe.sol");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  gPlantedTarget = target.c_str();
  enum class When { Before, AsTheWriteBegins, BeforeItLands };
  const When moments[] = {When::Before, When::AsTheWriteBegins, When::BeforeItLands};
  const platform::WriteOptions noLinks{.followLinks = false};
  for (const bool fileThereFirst : {false, true}) {
    for (const When when : moments) {
      SCOPED_TRACE(std::to_string(int(when)) + (fileThereFirst ? " over a file" : " over nothing"));
      ASSERT_TRUE(FileSystem::writeText(target, "keep me"));
      std::filesystem::remove(path);
      if (fileThereFirst) {
        ASSERT_TRUE(FileSystem::writeText(path, "old save"));
      }
      if (when == When::Before) {
        std::filesystem::remove(path);
        std::filesystem::create_symlink(target, path);
      } else {
        gPlantedAt = path.c_str();
      }
      if (when == When::AsTheWriteBegins)
        FileSystem::setFaultHook([](FileOp op, const std::string&) {
          if (op == FileOp::Write) plantLink();
          return 0;
        });
      if (when == When::BeforeItLands) FileSystem::setBeforeRenameHook([](const std::string&) { plantLink(); });
      FileProblem problem;
      EXPECT_FALSE(FileSystem::writeText(path, "new save", noLinks, &problem));
      FileSystem::setFaultHook(nullptr);
      FileSystem::setBeforeRenameHook(nullptr);
      EXPECT_EQ(problem.code, ELOOP) << problem.message();
      EXPECT_TRUE(std::filesystem::is_symlink(path));
      EXPECT_EQ(FileSystem::readText(target).value(), "keep me");
      EXPECT_TRUE(tempsOf(path).empty());
      gPlantedAt = nullptr;
    }
  }
  // A folder or a pipe at the name is refused as well, and left as it was.
  for (const std::string& other : {folder, fifo}) {
    FileProblem problem;
    EXPECT_FALSE(FileSystem::writeText(other, "x", noLinks, &problem)) << other;
    EXPECT_NE(problem.code, 0) << other;
    EXPECT_EQ(FileSystem::entryKind(other), other == folder ? EntryKind::Directory : EntryKind::Other);
  }
  // Without a link, the write lands as any other, over a file or nothing,
  // keeping the mode of the file it replaces.
  std::filesystem::remove(path);
  ASSERT_TRUE(FileSystem::writeText(path, "first", noLinks, nullptr));
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(FileSystem::writeText(path, "second", noLinks, nullptr));
  EXPECT_EQ(FileSystem::readText(path).value(), "second");
  EXPECT_EQ(modeOf(path), mode_t(0600));
  EXPECT_TRUE(tempsOf(path).empty());
}

// Content is opened only when it is a regular file, and the open never
// waits: a pipe nothing writes or a device at the path is refused at once,
// saying what it is. What was opened is read through its own descriptor.
TEST_F(FileSystemTest, OpeningForReadingTakesOnlyRegularFilesAndNeverWaits) {
  const std::string fifo = FileSystem::join(dir, "film.ogv");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    std::string path;
    int code;
    const char* cause;
  } cases[] = {
      {fifo, EINVAL, "it is a pipe, not a regular file"},
      {"/dev/zero", EINVAL, "it is a device, not a regular file"},
      {dir, EISDIR, "it is a folder"},
      {FileSystem::join(dir, "absent.ogv"), ENOENT, "it does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FileProblem problem;
    EXPECT_FALSE(FileSystem::openForReading(c.path, {}, &problem).has_value());
    EXPECT_EQ(problem.code, c.code);
    EXPECT_EQ(problem.cause, c.cause);
    FileProblem whole;
    EXPECT_FALSE(FileSystem::readBytes(c.path, {}, &whole).has_value());
    EXPECT_EQ(whole.cause, c.cause) << "the whole-file read opens the same way";
  }

  const std::string path = FileSystem::join(dir, "film.mkv");
  ASSERT_TRUE(FileSystem::writeText(path, "0123456789"));
  ReadOptions limited;
  limited.maxSize = 9;
  FileProblem problem;
  EXPECT_FALSE(FileSystem::openForReading(path, limited, &problem).has_value());
  EXPECT_EQ(problem.code, EFBIG);
  limited.maxSize = 10;
  std::optional<platform::ReadableFile> file = FileSystem::openForReading(path, limited, &problem);
  ASSERT_TRUE(file.has_value()) << problem.message();
  EXPECT_EQ(file->size(), 10u);
  // Whatever is put at the path afterwards, the opened file is what is read.
  std::filesystem::remove(path);
  ASSERT_TRUE(FileSystem::writeText(path, "something else entirely"));
  char part[4] = {};
  EXPECT_EQ(file->readAt(3, part, sizeof part, &problem), std::optional<size_t>(4));
  EXPECT_EQ(std::string(part, 4), "3456");
  EXPECT_EQ(file->readAt(8, part, sizeof part, &problem), std::optional<size_t>(2)) << "short at the end";
  const std::optional<std::vector<uint8_t>> all = file->readAll(&problem);
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(std::string(all->begin(), all->end()), "0123456789");
  // A second descriptor for a library reads the same file from its start.
  const int fd = file->duplicateDescriptor();
  ASSERT_GE(fd, 0);
  char head[10] = {};
  EXPECT_EQ(::read(fd, head, sizeof head), 10);
  EXPECT_EQ(std::string(head, 10), "0123456789");
  ::close(fd);
  // Moving it hands the descriptor over.
  platform::ReadableFile moved = std::move(*file);
  EXPECT_TRUE(moved.isOpen());
  EXPECT_FALSE(file->isOpen());
  EXPECT_EQ(moved.readAt(0, part, 1, &problem), std::optional<size_t>(1));
  EXPECT_EQ(part[0], '0');
}

// In a folder the player chose, files that only look like temporaries stay,
// whatever their age; the sweep of a store's own file takes only the names
// this program gives its temporaries.
TEST_F(FileSystemTest, WritesRemoveNoFileThatOnlyLooksLikeATemporary) {
  const std::string path = FileSystem::join(dir, "notes.json");
  struct Planted {
    std::string name;
    bool sweptAway;  // by removeAbandonedTemps
  } planted[] = {
      {".notes.json.tmp", false},
      {".notes.json.1.tmp", false},
      {".notes.json.abc.tmp", false},
      {".notes.json.12-.tmp", false},
      {".notes.json.99999999-1f.tmp", true},
  };
  for (const Planted& p : planted) {
    const std::string at = FileSystem::join(dir, p.name);
    ASSERT_TRUE(FileSystem::writeText(at, "someone's file"));
    age(at, 2 * 3600);
  }
  ASSERT_TRUE(FileSystem::writeText(path, "saved"));
  for (const Planted& p : planted)
    EXPECT_EQ(FileSystem::readText(FileSystem::join(dir, p.name)).value_or(""), "someone's file") << p.name;
  FileSystem::removeAbandonedTemps(path);
  for (const Planted& p : planted) EXPECT_EQ(FileSystem::exists(FileSystem::join(dir, p.name)), !p.sweptAway) << p.name;
  EXPECT_EQ(FileSystem::readText(path).value(), "saved");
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
      {fifo, {}, EINVAL, "it is a pipe, not a regular file"},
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

TEST_F(FileSystemTest, AFolderOpenedWithinABaseRefusesALinkOnEveryStepAndKeepsItsPlace) {
  namespace fs = std::filesystem;
  const std::string base = dir + "/base", outside = dir + "/outside";
  fs::create_directories(base + "/a/b");
  fs::create_directories(outside + "/b");
  struct Case {
    const char* name;
    const char* link;      // made under the base, pointing outside (none: "")
    const char* relative;  // the folder opened
    int code;              // 0: opened
  };
  const Case cases[] = {
      {"plain folders", "", "a/b", 0},
      {"the base itself", "", "", 0},
      {"a link as the first step", "l1", "l1/b", ELOOP},
      {"a link as the last step", "a/l2", "a/l2", ELOOP},
      {"a file on the way", "", "a/file/b", ENOTDIR},
      {"a missing step", "", "a/none", ENOENT},
      {"a climbing step", "", "a/../..", EINVAL},
  };
  ASSERT_TRUE(FileSystem::writeText(base + "/a/file", "x"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.link) fs::create_symlink(outside, base + "/" + c.link);
    FileProblem problem;
    std::optional<platform::OpenFolder> folder = FileSystem::openFolderWithin(base, c.relative, false, &problem);
    EXPECT_EQ(problem.code, c.code) << problem.message();
    EXPECT_EQ(folder.has_value(), c.code == 0);
    if (folder) {
      EXPECT_TRUE(FileSystem::writeBytesIn(*folder, "w.sol", "w", 1, nullptr));
    }
  }
  EXPECT_TRUE(fs::exists(base + "/a/b/w.sol"));
  EXPECT_TRUE(fs::exists(base + "/w.sol"));
  EXPECT_EQ(FileSystem::readDirectory(outside), std::vector<std::string>{"b"});

  // Missing steps are made; the open folder stays the one opened when its
  // name (or a folder above it) is swapped for a link afterwards.
  FileProblem problem;
  std::optional<platform::OpenFolder> made = FileSystem::openFolderWithin(base, "c/d", true, &problem);
  ASSERT_TRUE(made) << problem.message();
  fs::rename(base + "/c", base + "/c-moved");
  fs::create_symlink(outside, base + "/c");
  ASSERT_TRUE(FileSystem::writeBytesIn(*made, "late.sol", "late", 4, &problem)) << problem.message();
  EXPECT_EQ(FileSystem::entryKindIn(*made, "late.sol"), EntryKind::File);
  EXPECT_EQ(FileSystem::readText(base + "/c-moved/d/late.sol").value_or(""), "late");
  EXPECT_TRUE(FileSystem::deleteFileIn(*made, "late.sol"));
  EXPECT_FALSE(fs::exists(base + "/c-moved/d/late.sol"));
  EXPECT_EQ(FileSystem::readDirectory(outside), std::vector<std::string>{"b"});
  // A link at the file's own name is refused and left; a folder is not deleted.
  fs::create_symlink(outside + "/b", base + "/c-moved/d/linked.sol");
  EXPECT_FALSE(FileSystem::writeBytesIn(*made, "linked.sol", "x", 1, &problem));
  EXPECT_EQ(problem.code, ELOOP);
  EXPECT_TRUE(fs::is_symlink(base + "/c-moved/d/linked.sol"));
  fs::create_directories(base + "/c-moved/d/sub");
  EXPECT_FALSE(FileSystem::deleteFileIn(*made, "sub"));
  EXPECT_FALSE(FileSystem::writeBytesIn(*made, "../up.sol", "x", 1, &problem));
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
