/*
 * Shows the game's status in the Discord desktop program over a local socket. The main thread
 * turns a presence into a JSON command and leaves it with a worker thread, which connects, shakes
 * hands, sends and reads replies. What the worker learns comes back as queued events, and process
 * runs their handlers on the main thread before a frame's update. Commands wait until the peer has
 * said READY, and a newer one replaces one still waiting. shutdown joins the worker before the
 * link is destroyed.
 */
#include "source/presence/DiscordClient.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/FlxG.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/GameVersion.h"

// Tells whether initialize has run; the functions here decide whether the client is active by
// presenceLink instead.
bool DiscordClient::isInitialized = false;
Dynamic DiscordClient::lastPresence;

namespace {

// The engine line's version, shown as the presence's large-image text.

// Frame kinds of the IPC protocol.
enum : uint32_t {
  kPresenceOpHandshake = 0,
  kPresenceOpFrame = 1,
  kPresenceOpClose = 2,
  kPresenceOpPing = 3,
  kPresenceOpPong = 4,
};

// Events kept for `process` at most; older ones give way (a game that never
// runs a frame must not grow the queue without bound).
constexpr size_t kPresenceMaxEvents = 32;
// Waits between connection attempts while no peer listens, in milliseconds.
constexpr int kPresenceFirstRetryMs = 500;
// Doubling from the first wait gives 500, 1000, 2000 and so on up to 32000, then 60000, as 64000
// is over the limit.
constexpr int kPresenceMaxRetryMs = 60000;
// How long a write may wait for a peer that does not read.
constexpr int kPresenceWriteWaitMs = 2000;

// An 8-byte header, kind then body length, goes before the body. Both are written lowest byte
// first whatever the machine's own order: kind 1 with 300 bytes gives 01 00 00 00 2C 01 00 00.
std::string presenceFrame(uint32_t op, std::string_view body) {
  std::string out(8, '\0');
  const uint32_t len = static_cast<uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) {
    out[size_t(i)] = char((op >> (8 * i)) & 0xFF);
    out[size_t(4 + i)] = char((len >> (8 * i)) & 0xFF);
  }
  out.append(body);
  return out;
}

uint32_t presenceReadU32(const char* p) {
  uint32_t v = 0;
  // Starts at the highest byte, so 2C 01 00 00 yields 300. The cast keeps bytes from 0x80 up from
  // being sign-extended into the upper bits.
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(p[i]);
  return v;
}

// At most the service's field length, cut before a character's first byte.
std::string_view presenceCut(std::string_view text) {
  if (text.size() <= DiscordClient::kMaxFieldBytes) return text;
  // text[n] is the first byte to be dropped and exists because the text is longer than n. While it
  // is a UTF-8 continuation byte the cut moves back, so a three-byte character begun at n - 2 is
  // left out whole.
  size_t n = DiscordClient::kMaxFieldBytes;
  while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

// The flag belongs to one JSON object, which is why the nested objects below bring their own;
// sharing it would put a comma before their first member.
void presenceMember(std::string& out, bool& first, std::string_view key) {
  if (!first) out.push_back(',');
  first = false;
  Json::quote(out, key);
  out.push_back(':');
}

void presenceText(std::string& out, bool& first, std::string_view key, std::string_view value) {
  // An empty value leaves out the key as well. The cut is made before quoting, so added escape
  // characters don't count towards the limit and can't be split.
  if (value.empty()) return;
  presenceMember(out, first, key);
  Json::quote(out, presenceCut(value));
}

struct PresenceRecord {
  std::string details;
  std::string state;
  std::string smallImageKey;
  std::string largeImageText;
  int64_t start = 0;  // seconds since the epoch, 0 for none
  int64_t end = 0;
};

// Wall-clock time, because the timestamps sent are counted from the epoch.
int64_t presenceNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string presenceCommand(const PresenceRecord& r) {
  static uint64_t nonce = 0;  // main thread only
  std::string out = "{\"cmd\":\"SET_ACTIVITY\",\"args\":{\"pid\":";
  out += std::to_string(::getpid());
  out += ",\"activity\":{";
  bool first = true;
  presenceText(out, first, "state", r.state);
  presenceText(out, first, "details", r.details);
  // The object is written only when it will have a member. Assets need no such test, since the
  // large image is set in every command.
  if (r.start > 0 || r.end > 0) {
    presenceMember(out, first, "timestamps");
    out.push_back('{');
    bool inner = true;
    if (r.start > 0) {
      presenceMember(out, inner, "start");
      out += std::to_string(r.start);
    }
    if (r.end > 0) {
      presenceMember(out, inner, "end");
      out += std::to_string(r.end);
    }
    out.push_back('}');
  }
  presenceMember(out, first, "assets");
  out.push_back('{');
  bool assets = true;
  presenceText(out, assets, "large_image", "icon");
  presenceText(out, assets, "large_text", r.largeImageText);
  presenceText(out, assets, "small_image", r.smallImageKey);
  out.push_back('}');
  presenceMember(out, first, "instance");
  out += "false";
  out += "}},\"nonce\":\"";
  out += std::to_string(++nonce);
  out += "\"}";
  return out;
}

// One message from the worker to the main thread. A Line is text for the trace; the other kinds
// each lead to a handler in process.
struct PresenceEvent {
  enum Kind { Ready, Error, Disconnected, Line } kind;
  int32_t code = 0;
  std::string message;
};

// The worker and what it shares with the main thread.
class PresenceLink {
 public:
  PresenceLink(std::vector<std::string> socketPaths, std::string handshake)
      : paths_(std::move(socketPaths)), handshake_(std::move(handshake)) {
    // The wake-up descriptor must exist before the thread starts, because the worker polls it as
    // soon as it has to wait.
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    worker_ = std::thread([this] { run(); });
  }
  ~PresenceLink() {
    // The worker has to be joined before the descriptor is closed, or it could poll a number that
    // has been closed or given to another file.
    stop();
    if (wake_ >= 0) ::close(wake_);
  }
  // Raises the stop flag, wakes the worker and waits for it to end.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set before the wake-up, so a worker roused by it finds the flag on its next check. The
      // joinable test lets shutdown call stop and the destructor call it again.
      stop_ = true;
    }
    wake();
    if (worker_.joinable()) worker_.join();
  }
  PresenceLink(const PresenceLink&) = delete;
  PresenceLink& operator=(const PresenceLink&) = delete;

  // Only the latest presence is worth sending.
  void offer(std::string command) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_ = std::move(command);
    }
    wake();
  }
  std::deque<PresenceEvent> takeEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Empties the queue in one step and lets go of the mutex before any handler runs. A handler
    // may offer a new presence, which takes the same mutex and would deadlock if it were still
    // held.
    return std::exchange(events_, {});
  }

 private:
  void wake() {
    if (wake_ < 0) return;
    const uint64_t one = 1;
    // Adds to a counter, so several wake-ups before the worker looks are cleared by one read. The
    // result isn't needed: a full counter already means a wake-up is waiting.
    [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
  }
  void post(PresenceEvent e) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (events_.size() >= kPresenceMaxEvents) events_.pop_front();
    events_.push_back(std::move(e));
  }
  bool stopping() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stop_;
  }

  // Waits for a wake-up or `ms` milliseconds (-1: until woken).
  void waitForWake(int ms) {
    pollfd p{wake_, POLLIN, 0};
    if (::poll(&p, 1, ms) > 0) drainWake();
  }
  void drainWake() {
    // Reading sets the counter back to zero; otherwise the next poll would return at once. The
    // descriptor is non-blocking, so an empty counter does not hold the worker.
    uint64_t n = 0;
    [[maybe_unused]] ssize_t r = ::read(wake_, &n, sizeof n);
  }

  int connectPeer() {
    for (const std::string& path : paths_) {
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      // The path must fit with its closing zero byte, which the copy below includes; a longer one
      // is passed over and the next is tried.
      if (path.size() >= sizeof addr.sun_path) continue;
      std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      // Failing to create a socket has nothing to do with the path, so the search ends here and
      // run tries again after its wait.
      if (fd < 0) return -1;
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
      ::close(fd);
    }
    return -1;
  }

  bool sendAll(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      // May take only part of the bytes, hence the running count. MSG_NOSIGNAL turns a closed peer
      // into an error result instead of a SIGPIPE that would end the game.
      const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n > 0) {
        done += size_t(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // A full socket buffer is waited on for up to two seconds per stall, so a stop may take
        // that long to be noticed here.
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, kPresenceWriteWaitMs) > 0 && !stopping()) continue;
      }
      // Part of a frame may already be out, so the stream can't be used again; the callers close
      // the connection after a false.
      return false;
    }
    return true;
  }

  // Ends the connection; the event is posted first, so a peer that sees the
  // socket close knows the handler's turn has come.
  void drop(int32_t code, std::string message) {
    post({PresenceEvent::Disconnected, code, std::move(message)});
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // The next connection needs its own READY before commands go out, and a half-read frame must
    // not be put in front of its first bytes.
    ready_ = false;
    buffer_.clear();
  }

  // Reads what the peer sent; false once the connection is gone.
  bool readFrames() {
    char chunk[4096];
    for (;;) {
      // Repeats until the socket has no more to give. A result of 0 means the peer closed its end
      // and falls through to the drop below.
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n > 0) {
        buffer_.append(chunk, size_t(n));
        if (!takeFrames()) return false;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      drop(1, "Pipe closed");
      return false;
    }
  }

  // Handles every whole frame in the buffer; the buffer never holds more
  // than one frame's header and bounded body.
  bool takeFrames() {
    size_t at = 0;
    while (buffer_.size() - at >= 8) {
      const uint32_t op = presenceReadU32(buffer_.data() + at);
      const uint32_t len = presenceReadU32(buffer_.data() + at + 4);
      // Checked before waiting for the body; otherwise a huge length would let the buffer grow
      // while the rest is awaited.
      if (len > DiscordClient::kMaxFrameBytes) {
        drop(2, "Frame of " + std::to_string(len) + " bytes refused");
        return false;
      }
      // The body is still incomplete and stays for the next read: with 20 bytes held and a length
      // of 16, only 12 of the body are there. Subtracting on the left avoids adding an untrusted
      // length to the offset.
      if (buffer_.size() - at - 8 < len) break;
      const std::string body = buffer_.substr(at + 8, len);
      at += 8 + size_t(len);
      // A false comes after drop has cleared the buffer, so the offset no longer means anything
      // and the erase is skipped.
      if (!handle(op, body)) return false;
    }
    buffer_.erase(0, at);
    return true;
  }

  static Dynamic parseBody(const std::string& body) {
    // A malformed body becomes an empty value that the callers treat as no message. Left uncaught,
    // the error would escape the thread and end the process.
    try {
      Json::ReadOptions options;
      options.maxDepth = 32;
      options.maxBytes = DiscordClient::kMaxFrameBytes;
      return Json::parse(body, options);
    } catch (const Error&) {
      return Dynamic();
    }
  }
  static int32_t codeOf(const Dynamic& v) {
    const Dynamic c = v.get("code");
    // The bound keeps the conversion within 32 bits: 4000 stays 4000, while 3e9, a fraction's NaN
    // or a missing code gives 0.
    return c.isNumber() && std::isfinite(c.asNumber()) && std::fabs(c.asNumber()) < 2e9 ? int32_t(c.asNumber()) : 0;
  }
  static std::string messageOf(const Dynamic& v) {
    const Dynamic m = v.get("message");
    return m.isString() ? std::string(presenceCut(m.asString())) : std::string();
  }

  // Acts on one frame and returns false only after drop, so true means the connection is still
  // open. Frames that aren't JSON objects, and events other than READY and ERROR, are passed over.
  bool handle(uint32_t op, const std::string& body) {
    switch (op) {
      case kPresenceOpFrame: {
        const Dynamic msg = parseBody(body);
        if (!msg.isRecord()) return true;
        const Dynamic evt = msg.get("evt");
        const std::string name = evt.isString() ? evt.asString() : std::string();
        if (name == "READY" && !ready_) {
          ready_ = true;
          post({PresenceEvent::Ready, 0, {}});
        } else if (name == "ERROR") {
          const Dynamic data = msg.get("data");
          post({PresenceEvent::Error, codeOf(data), messageOf(data)});
        }
        return true;
      }
      case kPresenceOpClose: {
        // Here code and message lie at the top of the body, whereas an ERROR event carries them
        // under "data".
        const Dynamic msg = parseBody(body);
        drop(codeOf(msg), messageOf(msg));
        return false;
      }
      case kPresenceOpPing:
        // The answer repeats the ping's body unchanged.
        if (!sendAll(presenceFrame(kPresenceOpPong, body))) {
          drop(1, "Pipe closed");
          return false;
        }
        return true;
      case kPresenceOpPong:
        return true;
      default:
        drop(2, "Unexpected frame kind " + std::to_string(op));
        return false;
    }
  }

  void run() {
    post({PresenceEvent::Line, 0, "Discord Client starting..."});
    post({PresenceEvent::Line, 0, "Discord Client started."});
    int retryMs = kPresenceFirstRetryMs;
    while (!stopping()) {
      if (fd_ < 0) {
        fd_ = connectPeer();
        // A failed handshake is closed directly instead of through drop, so no disconnect is
        // reported and the retry wait applies as if nobody had listened.
        if (fd_ >= 0 && !sendAll(presenceFrame(kPresenceOpHandshake, handshake_))) {
          ::close(fd_);
          fd_ = -1;
        }
        if (fd_ < 0) {
          // A new presence or a stop ends the wait early; the next wait is doubled all the same.
          waitForWake(retryMs);
          retryMs = std::min(retryMs * 2, kPresenceMaxRetryMs);
          continue;
        }
        retryMs = kPresenceFirstRetryMs;
      }
      if (ready_) {
        std::optional<std::string> command;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          // Taken under the lock but sent outside it, so a slow peer can't hold up the main
          // thread's next offer.
          command.swap(pending_);
        }
        if (command && !sendAll(presenceFrame(kPresenceOpFrame, *command))) {
          drop(1, "Pipe closed");
          continue;
        }
      }
      pollfd p[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
      // Sleeps without a time limit, since a reply, a new command or a stop each makes one of the
      // two descriptors readable.
      if (::poll(p, 2, -1) < 0 && errno != EINTR) break;
      if (p[1].revents & POLLIN) drainWake();
      // The result can be ignored: a lost connection leaves fd_ at -1, and the next pass connects
      // again.
      if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) readFrames();
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // Never changed after construction, so the worker reads this and the handshake without the
  // mutex.
  const std::vector<std::string> paths_;
  const std::string handshake_;
  int wake_ = -1;

  // Shared with the main thread, under `mutex_`.
  std::mutex mutex_;
  bool stop_ = false;
  std::optional<std::string> pending_;
  std::deque<PresenceEvent> events_;

  // The worker's own.
  int fd_ = -1;
  bool ready_ = false;
  std::string buffer_;

  std::thread worker_;
};

// The one link, used from the main thread; null means the client is not running.
std::unique_ptr<PresenceLink>& presenceLink() {
  static std::unique_ptr<PresenceLink> link;
  return link;
}

// The sockets the desktop program may listen on, in the order it takes them.
std::vector<std::string> presenceSocketPaths() {
  const char* folder = nullptr;
  // The first variable that is set and not empty wins. A folder of /run/user/1000 gives
  // /run/user/1000/discord-ipc-0 to discord-ipc-9, tried in that order.
  for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"})
    if (const char* v = std::getenv(name); v && *v) {
      folder = v;
      break;
    }
  std::string base = folder ? folder : "/tmp";
  if (!base.empty() && base.back() != '/') base.push_back('/');
  std::vector<std::string> paths;
  for (int i = 0; i < 10; ++i) paths.push_back(base + "discord-ipc-" + std::to_string(i));
  return paths;
}

void presenceOffer(const PresenceRecord& record) {
  if (presenceLink()) presenceLink()->offer(presenceCommand(record));
}

}  // namespace

void DiscordClient::initialize() {
  // A second call does nothing, which also keeps process from being added to the signal twice.
  if (presenceLink()) return;
  std::string handshake = "{\"v\":1,\"client_id\":";
  Json::quote(handshake, kApplicationId);
  handshake.push_back('}');
  presenceLink() = std::make_unique<PresenceLink>(presenceSocketPaths(), std::move(handshake));
  if (FlxG::signals && FlxG::signals->preUpdate) FlxG::signals->preUpdate->add(&DiscordClient::process);
  BT_TRACE("Discord Client initialized");
  isInitialized = true;
}

void DiscordClient::shutdown() {
  if (FlxG::signals && FlxG::signals->preUpdate) FlxG::signals->preUpdate->remove(&DiscordClient::process);
  if (!presenceLink()) return;
  // Taken out of the shared slot first, so the client already counts as off while the worker is
  // being joined; the link itself is destroyed on return.
  std::unique_ptr<PresenceLink> link = std::move(presenceLink());
  link->stop();  // joins the worker
  // Its last lines are still written; its handlers no longer run.
  for (const PresenceEvent& e : link->takeEvents())
    if (e.kind == PresenceEvent::Line) BT_TRACE(e.message);
}

void DiscordClient::process() {
  if (!presenceLink()) return;
  // The events were moved into a temporary that lives as long as the loop, so they outlast the
  // link if a handler destroys it.
  for (PresenceEvent& e : presenceLink()->takeEvents()) {
    switch (e.kind) {
      case PresenceEvent::Line:
        BT_TRACE(e.message);
        break;
      case PresenceEvent::Ready:
        onReady();
        break;
      case PresenceEvent::Error:
        onError(e.code, e.message);
        break;
      case PresenceEvent::Disconnected:
        onDisconnected(e.code, e.message);
        break;
    }
    if (!presenceLink()) return;  // a handler shut the client down
  }
}

void DiscordClient::changePresence(const std::string& details, const std::optional<std::string>& state,
                                   const std::optional<std::string>& smallImageKey, bool hasStartTimestamp,
                                   std::optional<double> endTimestamp) {
  // Recorded even when no client runs, with absent values kept as null rather than as empty text.
  lastPresence = Dynamic::record({{"details", Dynamic(details)},
                                  {"state", state ? Dynamic(*state) : Dynamic()},
                                  {"smallImageKey", smallImageKey ? Dynamic(*smallImageKey) : Dynamic()},
                                  {"hasStartTimestamp", Dynamic(hasStartTimestamp)},
                                  {"endTimestamp", endTimestamp ? Dynamic(*endTimestamp) : Dynamic()}});
  if (!presenceLink()) return;
  const int64_t now = presenceNowMs();
  PresenceRecord r;
  r.details = details;
  r.state = state.value_or("");
  r.smallImageKey = smallImageKey.value_or("");
  r.largeImageText = "Engine Version: " + GameVersion::engineText;
  if (hasStartTimestamp) r.start = now / 1000;
  // The caller gives the time left; an end is a moment after now or none.
  // Ten years bound a value that would overflow the conversion.
  constexpr double kLongest = 10.0 * 365 * 24 * 3600 * 1000;
  // The time left is in milliseconds and is added before dividing, so partial seconds count: now
  // at 1000600 plus 500 gives 1001. Zero, negative and non-finite values leave the end out.
  if (endTimestamp && std::isfinite(*endTimestamp) && *endTimestamp > 0)
    r.end = (now + int64_t(std::min(*endTimestamp, kLongest))) / 1000;
  presenceOffer(r);
}

void DiscordClient::onReady() {
  PresenceRecord r;
  r.details = "In the Menus";
  r.largeImageText = "Morva Engine";
  presenceOffer(r);
}

void DiscordClient::onError(int32_t code, const std::string& message) {
  BT_TRACE("Error! " + std::to_string(code) + " : " + message);
}

void DiscordClient::onDisconnected(int32_t code, const std::string& message) {
  BT_TRACE("Disconnected! " + std::to_string(code) + " : " + message);
}

// Goes further than shutdown: it also clears the flag and the remembered presence, as before the
// first use.
void DiscordClient::shutdownClass() {
  shutdown();
  isInitialized = false;
  lastPresence = Dynamic();
}

BT_REFLECT(DiscordClient, "DiscordClient") {
  // The defaults cover the last three parameters, so a script must pass the details and the state
  // itself.
  c.staticMethod("changePresence", &DiscordClient::changePresence,
                 defaults(std::optional<std::string>(), false, std::optional<double>()));
}
