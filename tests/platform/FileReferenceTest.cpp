#include "platform/FileReference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/IOErrorEvent.h"
#include "platform/Lib.h"
#include "platform/fs/FileSystem.h"
#include "tests/fixtures/StandInPortal.h"

using platform::Event;
using platform::FileReference;
using platform::FileSystem;
using platform::IOErrorEvent;
using testing_portal::PrivateSessionBus;
using testing_portal::StandInPortal;

namespace {

// Every event one save dialog dispatched.
struct Outcomes {
  // Types are kept in order of arrival and never cleared, so the size also shows whether a dialog
  // reported more than once.
  std::vector<std::string> types;
  std::string reason;
  // Starts as a value that no test expects, so a check of the cause cannot pass without an error
  // event having set it.
  IOErrorEvent::Cause cause = IOErrorEvent::Cause::Other;

  // The listeners capture this object's address, so it must stay in place and outlive any event
  // the dialog may still send.
  void listen(FileReference& f) {
    for (const char* type : {Event::COMPLETE, FileReference::SELECT, FileReference::CANCEL, IOErrorEvent::IO_ERROR})
      f.addEventListener(type, platform::Listener::fromCallable(this, [this](Event& e) {
                           types.push_back(e.type());
                           // Only an error event updates reason and cause; after a later success
                           // or cancel they still hold the last error.
                           if (auto* io = dynamic_cast<IOErrorEvent*>(&e)) {
                             reason = io->text;
                             cause = io->cause;
                           }
                         }));
  }
};

// Returns a marker for a file that cannot be read, so a missing file is not mistaken for an empty
// one.
std::string readFile(const std::string& path) {
  return FileSystem::readText(path).value_or("<none>");
}

// The names in a folder (to see that no temporary file stays behind).
std::vector<std::string> namesIn(const std::string& dir) { return FileSystem::readDirectory(dir); }

// Shares one bus among all tests of the suite, because starting a daemon for each would be slow,
// and gives each test its own folder and a reset clock. A null bus_ means there is no usable bus,
// and the tests are then skipped.
class FileReferenceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!PrivateSessionBus::available()) return;
    bus_ = new PrivateSessionBus();
    // A daemon that will not start is treated like one that is not installed: bus_ goes back to
    // null and SetUp skips.
    if (!bus_->start()) {
      delete bus_;
      bus_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete bus_;
    bus_ = nullptr;
  }

  void SetUp() override {
    // Skipping here keeps the test body from running, but TearDown still runs, with dir_ empty.
    if (!bus_) GTEST_SKIP() << "dbus-daemon is not installed";
    platform::Lib::initialize();
    // With the manual clock a slow machine cannot run into a dialog's time limit by accident.
    platform::Lib::useManualClock(true);
    platform::Lib::setManualTime(1000);
    FileReference::setSessionBusAddress(bus_->address());
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char dirTemplate[] = "/tmp/bt-save-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
    // Set only after mkdtemp succeeded, so TearDown never removes a folder that was not created.
    dir_ = dirTemplate;
  }
  void TearDown() override {
    // The bus address and the clock are shared by the whole process, so they are put back for the
    // tests that follow.
    FileReference::setSessionBusAddress({});
    platform::Lib::useManualClock(false);
    if (!dir_.empty()) {
      std::error_code ec;
      // The error_code form does not throw, so a failed clean-up cannot hide the result of the
      // test.
      std::filesystem::remove_all(dir_, ec);
    }
  }

  // Steps the portal and the dialogs until `done` or a bounded number of
  // rounds (each waits a few milliseconds at most for the bus).
  template <class Done>
  static bool runUntil(StandInPortal* portal, Done done) {
    // The condition is looked at before each round, so no extra step is taken once it holds. The
    // limit of 1000 rounds turns a lost message into a failed assertion instead of a hang.
    for (int i = 0; i < 1000 && !done(); ++i) {
      // With no portal to wait on, the poll of no descriptors is a plain 2 ms sleep; without it
      // the rounds would be over before the bus could answer.
      if (portal) portal->step();
      else ::poll(nullptr, 0, 2);
      FileReference::pump();
    }
    // Asked again because the last round may have been the one that met the condition.
    return done();
  }
  // A few rounds for whatever is on its way over the bus to arrive (to see
  // that nothing more comes).
  static void settle(StandInPortal* portal) {
    // The number of rounds is fixed because the absence of an event gives nothing to wait for.
    for (int i = 0; i < 25; ++i) {
      if (portal) portal->step();
      FileReference::pump();
    }
  }

  // Nothing is escaped here, so this suits only paths of plain characters; tests with a space in
  // the name write %20 themselves.
  std::string uriOf(const std::string& path) const { return "file://" + path; }

  static PrivateSessionBus* bus_;
  std::string dir_;
};

PrivateSessionBus* FileReferenceTest::bus_ = nullptr;

// Needs no bus, so it stands outside the fixture and runs even where the dialog tests are skipped.
TEST(FileReferenceUriTest, OnlyLocalFileUrisNameAFile) {
  struct Case {
    const char* uri;
    std::optional<std::string> path;
  };
  // An empty host and localhost both mean this machine, and the scheme may be in capitals. Escapes
  // decode to raw bytes, so %C3%A9 gives the two UTF-8 bytes. Refused are a cut or invalid escape,
  // an encoded NUL, a query and a path ending in a slash, which names no file.
  const Case cases[] = {
      {"file:///home/me/chart.json", "/home/me/chart.json"},
      {"file://localhost/home/me/chart.json", "/home/me/chart.json"},
      {"FILE:///A.json", "/A.json"},
      {"file:///tmp/my%20song%C3%A9.json", "/tmp/my song\xC3\xA9.json"},
      {"http://example.com/chart.json", std::nullopt},
      {"https:///tmp/chart.json", std::nullopt},
      {"file://otherhost/tmp/chart.json", std::nullopt},
      {"file:relative.json", std::nullopt},
      {"file://", std::nullopt},
      {"file:///tmp/", std::nullopt},
      {"file:///tmp/a%2", std::nullopt},
      {"file:///tmp/a%zzb", std::nullopt},
      {"file:///tmp/a%00b", std::nullopt},
      {"file:///tmp/a.json?x=1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FileReference::localPathOfUri(c.uri), c.path) << c.uri;
}

TEST_F(FileReferenceTest, AChosenFileGetsTheDataWholeAndCompleteComesOnce) {
  StandInPortal portal(bus_->address());
  ASSERT_TRUE(portal.ready());
  const std::string target = FileSystem::join(dir_, "first light.json");
  // The target already exists, so the test covers replacing a file; the chosen name also differs
  // from the proposed one, first-light.json.
  ASSERT_TRUE(FileSystem::writeText(target, "old chart"));
  portal.answer(StandInPortal::Mode::Choose, "file://" + dir_ + "/first%20light.json");

  auto file = make<FileReference>();
  Outcomes out;
  out.listen(*file);
  // The length is given because the data contains a NUL: 12 characters of JSON, a newline, the NUL
  // and "tail" make 18. Without it the string would end after the newline.
  const std::string data("{\"song\":\"x\"}\n\0tail", 18);
  ASSERT_TRUE(file->save(data, "first-light.json"));
  EXPECT_TRUE(out.types.empty()) << "nothing is dispatched from inside save";
  // The refused call must not disturb the running save; the checks below still find the first name
  // and the first data.
  EXPECT_FALSE(file->save("other", "other.json")) << "one save at a time";

  ASSERT_TRUE(runUntil(&portal, [&] { return !out.types.empty(); }));
  EXPECT_EQ(out.types, std::vector<std::string>{Event::COMPLETE});
  EXPECT_EQ(portal.lastCurrentName(), "first-light.json");
  EXPECT_EQ(file->path(), target);
  EXPECT_EQ(readFile(target), data);
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"first light.json"}) << "no temporary file stays";
  EXPECT_FALSE(file->busy());

  // Nothing more arrives later, and the next save starts a new dialog.
  settle(&portal);
  EXPECT_EQ(out.types.size(), 1u);
  portal.answer(StandInPortal::Mode::Choose, uriOf(FileSystem::join(dir_, "second.json")));
  ASSERT_TRUE(file->save("second", "second.json"));
  ASSERT_TRUE(runUntil(&portal, [&] { return out.types.size() == 2; }));
  EXPECT_EQ(out.types.back(), Event::COMPLETE);
  EXPECT_EQ(readFile(FileSystem::join(dir_, "second.json")), "second");
  // Two calls, not three: the save refused while the first was open never reached the portal.
  EXPECT_EQ(portal.calls(), 2);
}

TEST_F(FileReferenceTest, AnOpenDialogTellsTheChosenFileAndTouchesNothing) {
  StandInPortal portal(bus_->address());
  ASSERT_TRUE(portal.ready());
  const std::string target = FileSystem::join(dir_, "my week.json");
  // The file has known content, so the test can show that choosing it neither empties nor rewrites
  // it.
  ASSERT_TRUE(FileSystem::writeText(target, "as it was"));
  portal.answer(StandInPortal::Mode::Choose, "file://" + dir_ + "/my%20week.json");
  auto file = make<FileReference>();
  Outcomes out;
  out.listen(*file);
  // A type entry is a label and a bare extension; the portal receives the extension as the pattern
  // *.json.
  ASSERT_TRUE(file->browse({{"JSON", "json"}}));
  EXPECT_FALSE(file->browse({})) << "one dialog at a time";
  // browse and save share one busy state, so an open dialog blocks a save as well.
  EXPECT_FALSE(file->save("data", "x.json")) << "one dialog at a time";
  EXPECT_TRUE(out.types.empty()) << "nothing is told from inside browse";

  ASSERT_TRUE(runUntil(&portal, [&] { return !out.types.empty(); }));
  EXPECT_EQ(out.types, std::vector<std::string>{FileReference::SELECT});
  EXPECT_EQ(portal.lastMethod(), "OpenFile");
  EXPECT_EQ(portal.lastFilters(), std::vector<std::string>{"JSON 0:*.json"});
  EXPECT_TRUE(portal.lastCurrentName().empty()) << "an open dialog proposes no name";
  EXPECT_EQ(file->path(), target);
  EXPECT_EQ(file->name(), "my week.json");
  EXPECT_EQ(readFile(target), "as it was");
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"my week.json"});

  // A choice that is not a local file, and a cancel, end the same way as
  // for a save, and leave the last chosen path as it was.
  portal.answer(StandInPortal::Mode::Choose, "http://example.com/week.json");
  // An empty type list sends no filters at all, as the check after this dialog confirms.
  ASSERT_TRUE(file->browse({}));
  ASSERT_TRUE(runUntil(&portal, [&] { return out.types.size() == 2; }));
  EXPECT_EQ(out.types.back(), IOErrorEvent::IO_ERROR);
  EXPECT_EQ(out.cause, IOErrorEvent::Cause::BadChoice);
  EXPECT_TRUE(portal.lastFilters().empty());
  portal.answer(StandInPortal::Mode::Cancel);
  ASSERT_TRUE(file->browse({}));
  ASSERT_TRUE(runUntil(&portal, [&] { return out.types.size() == 3; }));
  EXPECT_EQ(out.types.back(), FileReference::CANCEL);
  // Neither the failed choice nor the cancel replaced the path from the first dialog.
  EXPECT_EQ(file->path(), target);
  settle(&portal);
  EXPECT_EQ(out.types.size(), 3u);
}

TEST_F(FileReferenceTest, ASaveOffersItsTypeListWithTheProposedName) {
  StandInPortal portal(bus_->address());
  ASSERT_TRUE(portal.ready());
  portal.answer(StandInPortal::Mode::Choose, uriOf(FileSystem::join(dir_, "a.json")));
  auto file = make<FileReference>();
  Outcomes out;
  out.listen(*file);
  ASSERT_TRUE(file->save("{}", "a.json", {{"JSON", "json"}, {"Text", "txt"}}));
  ASSERT_TRUE(runUntil(&portal, [&] { return !out.types.empty(); }));
  EXPECT_EQ(out.types, std::vector<std::string>{Event::COMPLETE});
  EXPECT_EQ(portal.lastMethod(), "SaveFile");
  EXPECT_EQ(portal.lastCurrentName(), "a.json");
  // The filters arrive in the order given to save.
  EXPECT_EQ(portal.lastFilters(), (std::vector<std::string>{"JSON 0:*.json", "Text 0:*.txt"}));
  EXPECT_EQ(readFile(FileSystem::join(dir_, "a.json")), "{}");
}

TEST_F(FileReferenceTest, ACancelledDialogSaysCancelAndWritesNothing) {
  StandInPortal portal(bus_->address());
  ASSERT_TRUE(portal.ready());
  portal.answer(StandInPortal::Mode::Cancel);
  auto file = make<FileReference>();
  Outcomes out;
  out.listen(*file);
  ASSERT_TRUE(file->save("data", "chart.json"));
  ASSERT_TRUE(runUntil(&portal, [&] { return !out.types.empty(); }));
  EXPECT_EQ(out.types, std::vector<std::string>{FileReference::CANCEL});
  EXPECT_TRUE(namesIn(dir_).empty());
  // The path is filled only by a choice, so after a cancel on a new object it is still empty.
  EXPECT_TRUE(file->path().empty());
}

TEST_F(FileReferenceTest, AChoiceThatCannotBeWrittenIsAnIoErrorWithTheReasonAndTheOldFileStays) {
  // A regular file used as if it were a folder makes the write fail at the system level, even for
  // a user with full rights, where a permission bit would not.
  const std::string blocker = FileSystem::join(dir_, "notafolder");
  ASSERT_TRUE(FileSystem::writeText(blocker, "keep me"));
  struct Case {
    std::string uri;
    IOErrorEvent::Cause cause;
    const char* reasonHas;
  };
  // The first two choices fail as URIs, before any write; the last two are valid local paths whose
  // write fails. A missing parent folder counts as an error and is not created.
  const Case cases[] = {
      {"http://example.com/chart.json", IOErrorEvent::Cause::BadChoice, "not a local file"},
      {"file://elsewhere/tmp/chart.json", IOErrorEvent::Cause::BadChoice, "not a local file"},
      {uriOf(blocker + "/chart.json"), IOErrorEvent::Cause::WriteFailed, "notafolder"},
      {uriOf(dir_ + "/missing/chart.json"), IOErrorEvent::Cause::WriteFailed, "missing"},
  };
  StandInPortal portal(bus_->address());
  ASSERT_TRUE(portal.ready());
  for (const Case& c : cases) {
    portal.answer(StandInPortal::Mode::Choose, c.uri);
    // A new dialog and a new record for each case, so no cause or reason can carry over from the
    // one before.
    auto file = make<FileReference>();
    Outcomes out;
    out.listen(*file);
    ASSERT_TRUE(file->save("new data", "chart.json"));
    ASSERT_TRUE(runUntil(&portal, [&] { return !out.types.empty(); })) << c.uri;
    EXPECT_EQ(out.types, std::vector<std::string>{IOErrorEvent::IO_ERROR}) << c.uri;
    EXPECT_EQ(out.cause, c.cause) << c.uri;
    // The reason must name the part of the path at fault or say what was wrong with the choice,
    // since it is what a user could be shown.
    EXPECT_NE(out.reason.find(c.reasonHas), std::string::npos) << c.uri << ": " << out.reason;
  }
  EXPECT_EQ(readFile(blocker), "keep me");
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"notafolder"}) << "nothing half-written";
}

TEST_F(FileReferenceTest, AChooserThatNeverAnswersEndsInAnIoErrorAtTheTimeLimit) {
  struct Case {
    StandInPortal::Mode mode;
    int limitMs;
    IOErrorEvent::Cause cause;
  };
  // Two waits follow each other. Silent never answers the call itself, so the reply limit ends it
  // and no chooser is assumed. RequestOnly answers the call but never sends a choice, so the
  // longer part of the wait ends at the choice limit with a different cause.
  const Case cases[] = {
      {StandInPortal::Mode::Silent, FileReference::kReplyTimeoutMs, IOErrorEvent::Cause::NoFileChooser},
      {StandInPortal::Mode::RequestOnly, FileReference::kChoiceTimeoutMs, IOErrorEvent::Cause::BadChoice},
  };
  for (const Case& c : cases) {
    // Created anew in each round, so calls() and closes() start from zero.
    StandInPortal portal(bus_->address());
    ASSERT_TRUE(portal.ready());
    portal.answer(c.mode);
    auto file = make<FileReference>();
    Outcomes out;
    out.listen(*file);
    ASSERT_TRUE(file->save("data", "chart.json"));
    // The request has to be at the portal before the clock moves, or the test would be timing the
    // connection instead.
    ASSERT_TRUE(runUntil(&portal, [&] { return portal.calls() == 1; }));
    settle(&portal);  // whatever answer there is has arrived
    // Ten milliseconds short of the limit, then twenty more: the two checks lie 10 ms to either
    // side of it.
    platform::Lib::advanceManualTime(c.limitMs - 10);
    settle(&portal);
    EXPECT_TRUE(out.types.empty()) << "still waiting just before the limit";
    platform::Lib::advanceManualTime(20);
    ASSERT_TRUE(runUntil(&portal, [&] { return !out.types.empty(); }));
    EXPECT_EQ(out.types, std::vector<std::string>{IOErrorEvent::IO_ERROR});
    EXPECT_EQ(out.cause, c.cause);
    if (c.mode == StandInPortal::Mode::RequestOnly) {
      // The abandoned dialog is closed, and its late answer changes nothing.
      ASSERT_TRUE(runUntil(&portal, [&] { return portal.closes() == 1; }));
      // Answers the abandoned request with a valid choice, which would write late.json if the
      // dialog were still listening.
      portal.respondNow(0, uriOf(FileSystem::join(dir_, "late.json")));
      settle(&portal);
      EXPECT_EQ(out.types.size(), 1u);
      EXPECT_TRUE(namesIn(dir_).empty());
    }
  }
}

TEST_F(FileReferenceTest, WithNoPortalOrNoBusTheCallerIsToldNoFileChooserAnswered) {
  // The first round has a running bus with no portal on it; the second has no bus at all, because
  // the address names a socket that does not exist.
  for (bool busThere : {true, false}) {
    if (!busThere) FileReference::setSessionBusAddress("unix:path=" + dir_ + "/no-bus-here");
    auto file = make<FileReference>();
    Outcomes out;
    out.listen(*file);
    // save still returns true here: the failure is found later and is reported as an event, so
    // callers need to handle only one path.
    ASSERT_TRUE(file->save("data", "chart.json"));
    EXPECT_TRUE(out.types.empty());
    ASSERT_TRUE(runUntil(nullptr, [&] { return !out.types.empty(); }));
    EXPECT_EQ(out.types, std::vector<std::string>{IOErrorEvent::IO_ERROR}) << busThere;
    EXPECT_EQ(out.cause, IOErrorEvent::Cause::NoFileChooser) << out.reason;
    EXPECT_FALSE(out.reason.empty());
  }
  EXPECT_TRUE(namesIn(dir_).empty());
}

TEST_F(FileReferenceTest, ADialogDroppedBeforeItsAnswerDispatchesNothingAndIsClosed) {
  StandInPortal portal(bus_->address());
  ASSERT_TRUE(portal.ready());
  portal.answer(StandInPortal::Mode::RequestOnly);
  // Declared outside the block because the listeners point to it, and it has to be there after the
  // dialog is gone.
  Outcomes out;
  {
    // The only holder of the dialog; leaving the block destroys it while the request is still
    // open.
    auto file = make<FileReference>();
    out.listen(*file);
    ASSERT_TRUE(file->save("data", "chart.json"));
    ASSERT_TRUE(runUntil(&portal, [&] { return portal.calls() == 1; }));
    settle(&portal);
  }
  // FileReference::pump carries on with the closing although no FileReference object is left.
  ASSERT_TRUE(runUntil(&portal, [&] { return portal.closes() == 1; }));
  portal.respondNow(0, uriOf(FileSystem::join(dir_, "late.json")));
  settle(&portal);
  EXPECT_TRUE(out.types.empty());
  EXPECT_TRUE(namesIn(dir_).empty());
}

TEST_F(FileReferenceTest, AResponseFromAnotherProgramOnTheBusIsIgnored) {
  StandInPortal portal(bus_->address());
  ASSERT_TRUE(portal.ready());
  // It uses the portal's correct request path below, so the sender is the only thing that sets its
  // response apart.
  StandInPortal impostor(bus_->address());  // connected, but the portal's name is taken
  portal.answer(StandInPortal::Mode::RequestOnly);
  auto file = make<FileReference>();
  Outcomes out;
  out.listen(*file);
  ASSERT_TRUE(file->save("data", "chart.json"));
  ASSERT_TRUE(runUntil(&portal, [&] { return portal.calls() == 1; }));
  settle(&portal);
  // To everyone, and straight to the dialog's connection (past the bus's
  // own filter).
  impostor.respondAt(portal.lastRequestPath(), 0, uriOf(FileSystem::join(dir_, "elsewhere.json")));
  impostor.respondAt(portal.lastRequestPath(), 0, uriOf(FileSystem::join(dir_, "elsewhere.json")),
                     portal.lastCaller());
  // The impostor needs its own step, since runUntil and settle drive only the portal they are
  // given.
  impostor.step();
  settle(&portal);
  EXPECT_TRUE(out.types.empty());
  // The dialog is still waiting and takes the real answer, so the foreign responses were ignored
  // and did not end it.
  portal.respondNow(0, uriOf(FileSystem::join(dir_, "chosen.json")));
  ASSERT_TRUE(runUntil(&portal, [&] { return !out.types.empty(); }));
  EXPECT_EQ(out.types, std::vector<std::string>{Event::COMPLETE});
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"chosen.json"});
}

TEST_F(FileReferenceTest, AListenerMayStartTheNextSaveAndDropTheDialog) {
  StandInPortal portal(bus_->address());
  ASSERT_TRUE(portal.ready());
  portal.answer(StandInPortal::Mode::Choose, uriOf(FileSystem::join(dir_, "a.json")));
  // Captured by reference in the listener below, so the listener can let go of the object that is
  // calling it.
  Ref<FileReference> file = make<FileReference>();
  int completes = 0;
  bool restarted = false;
  file->addEventListener(Event::COMPLETE, platform::Listener::fromCallable(&completes, [&](Event&) {
                           ++completes;
                           if (completes == 1) {
                             portal.answer(StandInPortal::Mode::Choose, uriOf(FileSystem::join(dir_, "b.json")));
                             // Works only if the finished save is no longer busy by the time
                             // COMPLETE is dispatched.
                             restarted = file->save("b", "b.json");
                           } else {
                             // The dispatch in progress must keep the object alive until it
                             // returns, as nothing else holds it now.
                             file = nullptr;  // the last holder lets go inside its own event
                           }
                         }));
  ASSERT_TRUE(file->save("a", "a.json"));
  ASSERT_TRUE(runUntil(&portal, [&] { return completes == 2; }));
  EXPECT_TRUE(restarted);
  // Both files must hold their own data: the save started inside the event must not change what
  // the first one wrote.
  EXPECT_EQ(readFile(FileSystem::join(dir_, "a.json")), "a");
  EXPECT_EQ(readFile(FileSystem::join(dir_, "b.json")), "b");
  EXPECT_EQ(file, nullptr);
}

}  // namespace
