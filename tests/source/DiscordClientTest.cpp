// The rich-presence client against a small fake of the chat service's
// desktop program: a listener on "discord-ipc-0" in a temporary runtime
// folder that reads the client's frames and answers as the service does.
// Waits are on socket events with a generous bound, never on the clock.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Json.h"
#include "source/core/GameVersion.h"
#include "source/menus/MainMenuState.h"
#include "source/presence/DiscordClient.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

constexpr int kPeerWaitMs = 10000;

struct PeerFrame {
  uint32_t op = 0;
  std::string body;
  Dynamic json() const { return Json::parse(body); }
};

int64_t presenceTestNowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The desktop program's side of the socket.
class FakePresencePeer {
 public:
  explicit FakePresencePeer(const std::string& folder) {
    listen_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = folder + "/discord-ipc-0";
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    EXPECT_EQ(::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
    EXPECT_EQ(::listen(listen_, 4), 0);
  }
  ~FakePresencePeer() {
    if (conn_ >= 0) ::close(conn_);
    if (listen_ >= 0) ::close(listen_);
  }

  bool accept() {
    pollfd p{listen_, POLLIN, 0};
    if (::poll(&p, 1, kPeerWaitMs) <= 0) return false;
    conn_ = ::accept(listen_, nullptr, nullptr);
    return conn_ >= 0;
  }
  // The next whole frame, or nothing when the client closed or went quiet.
  std::optional<PeerFrame> read() {
    std::string header;
    if (!readExactly(8, header)) return std::nullopt;
    PeerFrame f;
    uint32_t len = 0;
    for (int i = 3; i >= 0; --i) {
      f.op = (f.op << 8) | uint8_t(header[size_t(i)]);
      len = (len << 8) | uint8_t(header[size_t(4 + i)]);
    }
    if (len > (1u << 20) || !readExactly(len, f.body)) return std::nullopt;
    return f;
  }
  // Whether the client closes its end: what it still sends is read past.
  bool closedByClient() {
    char buf[4096];
    for (;;) {
      pollfd p{conn_, POLLIN, 0};
      if (::poll(&p, 1, kPeerWaitMs) <= 0) return false;
      const ssize_t n = ::recv(conn_, buf, sizeof buf, 0);
      if (n == 0) return true;
      if (n < 0) return false;
    }
  }
  void send(uint32_t op, const std::string& body) { sendRaw(op, uint32_t(body.size()), body); }
  void sendRaw(uint32_t op, uint32_t len, const std::string& body) {
    std::string out(8, '\0');
    for (int i = 0; i < 4; ++i) {
      out[size_t(i)] = char((op >> (8 * i)) & 0xFF);
      out[size_t(4 + i)] = char((len >> (8 * i)) & 0xFF);
    }
    out += body;
    ASSERT_EQ(::send(conn_, out.data(), out.size(), MSG_NOSIGNAL), ssize_t(out.size()));
  }
  void sendReady() {
    send(1, R"({"cmd":"DISPATCH","data":{"v":1,"config":{},"user":{"id":"1","username":"player"}},"evt":"READY","nonce":null})");
  }
  // Takes the handshake and answers it; the client is then ready.
  void shakeHands() {
    ASSERT_TRUE(accept());
    const std::optional<PeerFrame> hello = read();
    ASSERT_TRUE(hello);
    ASSERT_EQ(hello->op, 0u);
    sendReady();
  }
  // The next activity the client sets.
  Dynamic nextActivity() {
    const std::optional<PeerFrame> f = read();
    EXPECT_TRUE(f);
    if (!f) return Dynamic();
    EXPECT_EQ(f->op, 1u);
    const Dynamic cmd = f->json();
    EXPECT_EQ(cmd.get("cmd").asString(), "SET_ACTIVITY");
    EXPECT_EQ(cmd.get("args").get("pid").asInt(), int32_t(::getpid()));
    EXPECT_TRUE(cmd.get("nonce").isString());
    return cmd.get("args").get("activity");
  }

 private:
  bool readExactly(size_t n, std::string& out) {
    out.clear();
    while (out.size() < n) {
      pollfd p{conn_, POLLIN, 0};
      if (::poll(&p, 1, kPeerWaitMs) <= 0) return false;
      char buf[4096];
      const ssize_t got = ::recv(conn_, buf, std::min(sizeof buf, n - out.size()), 0);
      if (got <= 0) return false;
      out.append(buf, size_t(got));
    }
    return true;
  }
  int listen_ = -1;
  int conn_ = -1;
};

class DiscordClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-presence-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    oldRuntime_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    DiscordClient::shutdownClass();
    if (oldRuntime_) ::setenv("XDG_RUNTIME_DIR", oldRuntime_->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // Starts the client against `peer` and returns once the client is ready:
  // an update sent after the handshake's answer arrives only then.
  static void connect(FakePresencePeer& peer) {
    DiscordClient::initialize();
    peer.shakeHands();
    DiscordClient::changePresence("Connected", std::nullopt);
    EXPECT_EQ(peer.nextActivity().get("details").asString(), "Connected");
  }
  std::string folder_;
  std::optional<std::string> oldRuntime_;
};

std::string presenceEngineText() { return "Engine Version: " + GameVersion::engineText; }

TEST_F(DiscordClientTest, HandshakeNamesTheApplicationThenEachUpdateIsOneActivityFrame) {
  FakePresencePeer peer(folder_);
  TraceCapture traces;
  DiscordClient::initialize();
  EXPECT_TRUE(DiscordClient::isInitialized);
  EXPECT_TRUE(traces.mentions("Discord Client initialized"));

  ASSERT_TRUE(peer.accept());
  const std::optional<PeerFrame> hello = peer.read();
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->op, 0u);
  const Dynamic hs = hello->json();
  EXPECT_EQ(hs.get("v").asInt(), 1);
  EXPECT_EQ(hs.get("client_id").asString(), DiscordClient::kApplicationId);

  // An update asked for before the service is ready waits for it.
  DiscordClient::changePresence("Options Menu", std::nullopt);
  peer.sendReady();
  Dynamic a = peer.nextActivity();
  EXPECT_EQ(a.get("details").asString(), "Options Menu");
  EXPECT_FALSE(a.has("state"));
  EXPECT_FALSE(a.has("timestamps"));
  EXPECT_EQ(a.get("assets").get("large_image").asString(), "icon");
  EXPECT_EQ(a.get("assets").get("large_text").asString(), presenceEngineText());
  EXPECT_FALSE(a.get("assets").has("small_image"));

  // The ready handler runs on the main thread's turn and shows the menus.
  DiscordClient::process();
  EXPECT_TRUE(traces.mentions("Discord Client starting..."));
  EXPECT_TRUE(traces.mentions("Discord Client started."));
  a = peer.nextActivity();
  EXPECT_EQ(a.get("details").asString(), "In the Menus");
  EXPECT_FALSE(a.has("state"));
  EXPECT_FALSE(a.has("timestamps"));
  EXPECT_EQ(a.get("assets").get("large_text").asString(), "Morva Engine");

  DiscordClient::changePresence("Story Mode", std::string("Ember Lane (Hard)"), std::string("dad"));
  a = peer.nextActivity();
  EXPECT_EQ(a.get("details").asString(), "Story Mode");
  EXPECT_EQ(a.get("state").asString(), "Ember Lane (Hard)");
  EXPECT_EQ(a.get("assets").get("small_image").asString(), "dad");

  EXPECT_EQ(DiscordClient::lastPresence.get("details").asString(), "Story Mode");
}

// The time left is counted from now, so an end is always a present-day
// moment: never a date of 1970 (a duration read as a date) or before it.
TEST_F(DiscordClientTest, TimestampsAreMomentsOfTodayOrAbsent) {
  FakePresencePeer peer(folder_);
  connect(peer);

  struct Case {
    const char* name;
    bool start;
    std::optional<double> endMs;
    bool hasStart;
    std::optional<int64_t> endAfterNow;  // seconds after now, or no end
  };
  const Case cases[] = {
      {"start and 90 s left", true, 90000.0, true, 90},
      {"90 s left without a start", false, 90000.0, false, 90},
      {"start only", true, std::nullopt, true, std::nullopt},
      {"a negative time left", false, -5000.0, false, std::nullopt},
      {"no time left", true, 0.0, true, std::nullopt},
      {"not a number", false, std::nan(""), false, std::nullopt},
      {"an endless time", false, HUGE_VAL, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t before = presenceTestNowSeconds();
    DiscordClient::changePresence("Song", std::nullopt, std::nullopt, c.start, c.endMs);
    const int64_t after = presenceTestNowSeconds();
    const Dynamic a = peer.nextActivity();
    const Dynamic t = a.get("timestamps");
    EXPECT_EQ(t.has("start"), c.hasStart);
    if (c.hasStart) {
      EXPECT_GE(t.get("start").asNumber(), double(before));
      EXPECT_LE(t.get("start").asNumber(), double(after));
    }
    EXPECT_EQ(t.has("end"), c.endAfterNow.has_value());
    if (c.endAfterNow) {
      EXPECT_GE(t.get("end").asNumber(), double(before + *c.endAfterNow));
      EXPECT_LE(t.get("end").asNumber(), double(after + *c.endAfterNow));
      if (c.hasStart) {
        EXPECT_EQ(t.get("end").asNumber() - t.get("start").asNumber(), double(*c.endAfterNow));
      }
    }
    EXPECT_FALSE(!c.hasStart && !c.endAfterNow && a.has("timestamps")) << "an empty timestamps block";
  }
}

TEST_F(DiscordClientTest, LongTextsAreCutAtACharacterBoundary) {
  FakePresencePeer peer(folder_);
  connect(peer);

  // 127 letters and a two-byte letter: the limit of 128 bytes falls inside it.
  const std::string details = std::string(127, 'a') + "\xC3\xA9";
  const std::string state = std::string(300, 'b');
  DiscordClient::changePresence(details, state);
  const Dynamic a = peer.nextActivity();
  EXPECT_EQ(a.get("details").asString(), std::string(127, 'a'));
  EXPECT_EQ(a.get("state").asString(), std::string(128, 'b'));
}

TEST_F(DiscordClientTest, PingIsAnsweredWithItsOwnBody) {
  FakePresencePeer peer(folder_);
  DiscordClient::initialize();
  peer.shakeHands();
  peer.send(3, R"({"n":42})");
  const std::optional<PeerFrame> pong = peer.read();
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->op, 4u);
  EXPECT_EQ(pong->body, R"({"n":42})");
}

// What the service says about the connection reaches the handlers on the
// main thread, as diagnostic lines.
TEST_F(DiscordClientTest, ErrorsAndClosesReachTheHandlers) {
  FakePresencePeer peer(folder_);
  TraceCapture traces;
  DiscordClient::initialize();
  peer.shakeHands();
  peer.send(1, R"({"cmd":"DISPATCH","evt":"ERROR","data":{"code":4000,"message":"bad activity"}})");
  // The update is sent after the error was read: its arrival orders the two.
  DiscordClient::changePresence("After the error", std::nullopt);
  Dynamic a;
  do a = peer.nextActivity();
  while (a.isRecord() && a.get("details").asString() != "After the error");
  DiscordClient::process();
  EXPECT_TRUE(traces.mentions("Error! 4000 : bad activity"));

  peer.send(2, R"({"code":4000,"message":"Invalid Client ID"})");
  EXPECT_TRUE(peer.closedByClient());
  DiscordClient::process();
  EXPECT_TRUE(traces.mentions("Disconnected! 4000 : Invalid Client ID"));
}

// A length the client cannot hold ends the connection instead of a read
// that waits for, or allocates, four gigabytes.
TEST_F(DiscordClientTest, AFrameLongerThanTheBoundEndsTheConnection) {
  FakePresencePeer peer(folder_);
  TraceCapture traces;
  DiscordClient::initialize();
  peer.shakeHands();
  peer.sendRaw(1, 0xFFFFFFF0u, "{");
  EXPECT_TRUE(peer.closedByClient());
  DiscordClient::process();
  EXPECT_EQ(traces.count("Disconnected! "), 1);
}

// With nobody listening the calls return at once, no handler runs and the
// worker ends when asked.
TEST_F(DiscordClientTest, AMissingPeerCostsNothing) {
  TraceCapture traces;
  DiscordClient::changePresence("Before the start", std::nullopt);
  EXPECT_EQ(DiscordClient::lastPresence.get("details").asString(), "Before the start");

  DiscordClient::initialize();
  for (int i = 0; i < 100; ++i) DiscordClient::changePresence("In the Menus", std::nullopt, std::nullopt, true, 1000.0);
  DiscordClient::process();
  DiscordClient::shutdown();
  EXPECT_TRUE(traces.mentions("Discord Client initialized"));
  EXPECT_TRUE(traces.mentions("Discord Client started."));
  EXPECT_FALSE(traces.mentions("Disconnected!"));
  EXPECT_FALSE(traces.mentions("Error!"));
  // After the shutdown the calls still do nothing harmful.
  DiscordClient::changePresence("After", std::nullopt);
  DiscordClient::process();
}

// A peer that neither reads nor answers does not hold the game's exit.
TEST_F(DiscordClientTest, ShutdownEndsTheWorkerWhileAPeerIsSilent) {
  FakePresencePeer peer(folder_);
  DiscordClient::initialize();
  ASSERT_TRUE(peer.accept());
  DiscordClient::changePresence("Waiting", std::nullopt);
  DiscordClient::shutdown();
  EXPECT_TRUE(peer.read().has_value()) << "the handshake was sent";
  EXPECT_TRUE(peer.closedByClient());
}

// Scripts reach the presence through the scripting interface's callback,
// which takes its arguments as every callback does: by position, texts from
// strings, numbers and booleans, nil absent, and anything else refused as a
// script error that changes nothing.
TEST_F(DiscordClientTest, ScriptsChangeThePresenceThroughTheirCallback) {
  GameFolder game;
  game.write("mods/scripts/presence.lua", R"(
    function say(a, b, c, d, e)
      local ok, message = pcall(changePresence, a, b, c, d, e)
      return {ok, message}
    end
  )");
  Ref<TavrelLua> host = TavrelLua::create("mods/scripts/presence.lua");
  ASSERT_TRUE(host->hasState());
  struct Case {
    std::vector<Dynamic> args;
    const char* details;
    std::optional<std::string> state;
    bool start;
    std::optional<double> end;
  };
  const std::vector<Case> cases = {
      {{Dynamic("Only details")}, "Only details", std::nullopt, false, std::nullopt},
      {{Dynamic("Song"), Dynamic("Hard"), Dynamic(), Dynamic(true), Dynamic(90000)}, "Song", "Hard", true, 90000.0},
      {{Dynamic(12), Dynamic(3.5)}, "12", "3.5", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.details);
    const Dynamic r = host->call("say", c.args);
    EXPECT_EQ(r.at(0), Dynamic(true)) << r.at(1).toString();
    const Dynamic p = DiscordClient::lastPresence;
    EXPECT_EQ(p.get("details").asString(), c.details);
    EXPECT_EQ(p.get("state").isNull(), !c.state);
    if (c.state) {
      EXPECT_EQ(p.get("state").asString(), *c.state);
    }
    EXPECT_TRUE(p.get("smallImageKey").isNull());
    EXPECT_EQ(p.get("hasStartTimestamp").asBool(), c.start);
    EXPECT_EQ(p.get("endTimestamp").isNull(), !c.end);
    if (c.end) {
      EXPECT_EQ(p.get("endTimestamp").asNumber(), *c.end);
    }
  }
  // A table where a text belongs is no absent text: the call is refused.
  const Dynamic r = host->call("say", std::vector<Dynamic>{Dynamic("Menus"), Dynamic::record({{"x", Dynamic(1)}})});
  EXPECT_EQ(r.at(0), Dynamic(false));
  EXPECT_NE(r.at(1).toString().find("bad argument #2 to 'changePresence'"), std::string::npos) << r.at(1).toString();
  EXPECT_EQ(DiscordClient::lastPresence.get("details").asString(), "12") << "the presence stays";
  host->stop();
}

}  // namespace
