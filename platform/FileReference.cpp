#include "platform/FileReference.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Lib.h"
#include "platform/fs/FileSystem.h"

namespace platform {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
// Bus messages handled per save in one pump, so a flooding bus cannot hold
// the frame.
constexpr int kMessagesPerPump = 64;

std::string& busAddress() {
  static std::string address;
  return address;
}

// The saves in progress, in the order they started. Main thread only.
std::vector<FileReference*>& active() {
  static std::vector<FileReference*> list;
  return list;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

struct FileReference::Pending {
  enum class Stage { WaitingReply, WaitingChoice, Ended };

  std::string data;
  bool open = false;  // an open dialog: its choice is told, nothing written
  std::vector<FileFilter> filters;
  std::string token;
  sd_bus* bus = nullptr;
  sd_bus_slot* callSlot = nullptr;
  sd_bus_slot* matchSlot = nullptr;
  Stage stage = Stage::WaitingReply;
  int startedAt = 0;
  int choiceSince = 0;
  std::string handle;  // the Request's object path, once the chooser answered
  std::string portal;  // the chooser's unique bus name, from its answer
  // A response that came before the answer to the call, kept until the
  // answer says who may send it.
  sd_bus_message* early = nullptr;

  // The outcome, set once.
  std::string eventType;
  std::string reason;
  IOErrorEvent::Cause cause = IOErrorEvent::Cause::Other;
  std::string chosenUri;
  bool chosen = false;

  ~Pending() {
    sd_bus_message_unref(early);
    sd_bus_slot_unref(callSlot);
    sd_bus_slot_unref(matchSlot);
    if (!bus) return;
    // A dialog still open for a save that is given up is closed. (The bus
    // is running once the chooser answered; a bus that never got that far
    // is closed without waiting on it.)
    if (!handle.empty() && !chosen &&
        sd_bus_call_method_async(bus, nullptr, portal.c_str(), handle.c_str(), kRequestInterface, "Close", nullptr,
                                 nullptr, "") >= 0)
      sd_bus_flush_close_unref(bus);
    else
      sd_bus_close_unref(bus);
  }

  void end(const char* type, std::string why = {}, IOErrorEvent::Cause c = IOErrorEvent::Cause::Other) {
    if (stage == Stage::Ended) return;
    stage = Stage::Ended;
    eventType = type;
    reason = std::move(why);
    cause = c;
  }

  // Where the portal puts the Request of this call: the caller's unique
  // name without its ':' and with '_' for '.', then the handle token.
  std::string predictedHandle() const {
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus, &unique) < 0 || !unique) return {};
    std::string sender(unique[0] == ':' ? unique + 1 : unique);
    std::replace(sender.begin(), sender.end(), '.', '_');
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
  }

  static int onReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* p = static_cast<Pending*>(userdata);
    p->callSlot = sd_bus_slot_unref(p->callSlot);
    if (p->stage != Stage::WaitingReply) return 0;
    if (sd_bus_message_is_method_error(m, nullptr)) {
      const sd_bus_error* e = sd_bus_message_get_error(m);
      std::string why = "no file chooser answered";
      if (e && e->message) why += std::string(": ") + e->message;
      else if (e && e->name) why += std::string(": ") + e->name;
      p->end(IOErrorEvent::IO_ERROR, why, IOErrorEvent::Cause::NoFileChooser);
      return 0;
    }
    const char* path = nullptr;
    if (sd_bus_message_read(m, "o", &path) < 0 || !path) {
      p->end(IOErrorEvent::IO_ERROR, "the file chooser gave a malformed answer", IOErrorEvent::Cause::NoFileChooser);
      return 0;
    }
    p->handle = path;
    const char* sender = sd_bus_message_get_sender(m);
    p->portal = sender ? sender : kPortalName;
    p->stage = Stage::WaitingChoice;
    p->choiceSince = Lib::getTimer();
    if (sd_bus_message* early = p->early) {
      p->early = nullptr;
      p->consider(early);
      sd_bus_message_unref(early);
    }
    return 0;
  }

  static int onResponse(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* p = static_cast<Pending*>(userdata);
    if (p->stage == Stage::Ended || p->chosen) return 0;
    if (p->handle.empty()) {
      // Before the answer: only a response at the path the request will
      // have is kept, and it is looked at once the answer names the sender.
      const char* path = sd_bus_message_get_path(m);
      if (!p->early && path && p->predictedHandle() == path) p->early = sd_bus_message_ref(m);
      return 0;
    }
    p->consider(m);
    return 0;
  }

  // A Response signal: taken when it comes from the chooser that answered,
  // for this request.
  void consider(sd_bus_message* m) {
    const char* path = sd_bus_message_get_path(m);
    const char* sender = sd_bus_message_get_sender(m);
    if (!path || handle != path || !sender || portal != sender) return;
    takeResponse(m);
  }

  void takeResponse(sd_bus_message* m) {
    chosen = true;
    uint32_t code = 2;
    if (sd_bus_message_read(m, "u", &code) < 0) {
      end(IOErrorEvent::IO_ERROR, "the file chooser gave a malformed answer", IOErrorEvent::Cause::BadChoice);
      return;
    }
    if (code == 1) {
      end(CANCEL);
      return;
    }
    if (code != 0) {
      end(IOErrorEvent::IO_ERROR, "the file chooser closed without a choice", IOErrorEvent::Cause::BadChoice);
      return;
    }
    std::vector<std::string> uris;
    if (sd_bus_message_enter_container(m, 'a', "{sv}") > 0) {
      while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(m, "s", &key) < 0) break;
        if (key && std::strcmp(key, "uris") == 0 && sd_bus_message_enter_container(m, 'v', "as") > 0) {
          char** list = nullptr;
          if (sd_bus_message_read_strv(m, &list) >= 0 && list) {
            for (char** s = list; *s; ++s) {
              uris.emplace_back(*s);
              free(*s);
            }
            free(list);
          }
          sd_bus_message_exit_container(m);
        } else if (sd_bus_message_skip(m, "v") < 0) {
          break;
        }
        sd_bus_message_exit_container(m);
      }
    }
    if (uris.empty()) {
      end(IOErrorEvent::IO_ERROR, "the file chooser named no file", IOErrorEvent::Cause::BadChoice);
      return;
    }
    chosenUri = uris.front();
    end(Event::COMPLETE);
  }

  // The call's options: its token, the proposed name of a save, and the
  // type list as the portal takes it (a name and "*.ext" patterns each).
  int appendOptions(sd_bus_message* call, const std::string& defaultFileName) {
    int r = sd_bus_message_open_container(call, 'a', "{sv}");
    if (r >= 0) r = sd_bus_message_append(call, "{sv}", "handle_token", "s", token.c_str());
    if (r >= 0 && !open) r = sd_bus_message_append(call, "{sv}", "current_name", "s", defaultFileName.c_str());
    if (r >= 0 && !filters.empty()) {
      r = sd_bus_message_open_container(call, 'e', "sv");
      if (r >= 0) r = sd_bus_message_append(call, "s", "filters");
      if (r >= 0) r = sd_bus_message_open_container(call, 'v', "a(sa(us))");
      if (r >= 0) r = sd_bus_message_open_container(call, 'a', "(sa(us))");
      for (const FileFilter& f : filters) {
        const std::string pattern = "*." + f.extension;
        if (r >= 0) r = sd_bus_message_append(call, "(sa(us))", f.description.c_str(), 1, 0u, pattern.c_str());
      }
      if (r >= 0) r = sd_bus_message_close_container(call);
      if (r >= 0) r = sd_bus_message_close_container(call);
      if (r >= 0) r = sd_bus_message_close_container(call);
    }
    if (r >= 0) r = sd_bus_message_close_container(call);
    return r;
  }

  // Connects and sends the request; false (with the outcome set) when there
  // is no bus to ask.
  bool start(const std::string& defaultFileName) {
    int r = 0;
    const std::string& address = busAddress();
    if (address.empty()) {
      r = sd_bus_open_user(&bus);
    } else {
      r = sd_bus_new(&bus);
      if (r >= 0) r = sd_bus_set_address(bus, address.c_str());
      if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
      if (r >= 0) r = sd_bus_start(bus);
    }
    if (r < 0) {
      end(IOErrorEvent::IO_ERROR, "there is no session bus to ask for a file chooser (" + FileProblem::describe(-r) + ")",
          IOErrorEvent::Cause::NoFileChooser);
      return false;
    }
    // The match goes first, so the answer cannot arrive before it is heard.
    const std::string rule = std::string("type='signal',sender='") + kPortalName + "',interface='" +
                             kRequestInterface + "',member='Response'";
    r = sd_bus_add_match_async(bus, &matchSlot, rule.c_str(), &Pending::onResponse, nullptr, this);
    sd_bus_message* call = nullptr;
    if (r >= 0)
      r = sd_bus_message_new_method_call(bus, &call, kPortalName, kPortalPath, kChooserInterface,
                                         open ? "OpenFile" : "SaveFile");
    if (r >= 0) r = sd_bus_message_append(call, "ss", "", open ? "Open File" : "Save File");
    if (r >= 0) r = appendOptions(call, defaultFileName);
    if (r >= 0)
      r = sd_bus_call_async(bus, &callSlot, call, &Pending::onReply, this,
                            static_cast<uint64_t>(kReplyTimeoutMs) * 1000);
    sd_bus_message_unref(call);
    if (r < 0) {
      end(IOErrorEvent::IO_ERROR, "the file chooser could not be asked (" + FileProblem::describe(-r) + ")",
          IOErrorEvent::Cause::NoFileChooser);
      return false;
    }
    return true;
  }

  // Reads the bus and checks the time limits.
  void poll() {
    if (stage == Stage::Ended || !bus) return;
    for (int i = 0; i < kMessagesPerPump && stage != Stage::Ended; ++i) {
      const int r = sd_bus_process(bus, nullptr);
      if (r < 0) {
        end(IOErrorEvent::IO_ERROR, "the session bus went away (" + FileProblem::describe(-r) + ")",
            chosen ? IOErrorEvent::Cause::Other : IOErrorEvent::Cause::NoFileChooser);
        return;
      }
      if (r == 0) break;
    }
    if (stage == Stage::Ended) return;
    const int now = Lib::getTimer();
    if (stage == Stage::WaitingReply && Lib::elapsed(startedAt, now) > kReplyTimeoutMs)
      end(IOErrorEvent::IO_ERROR, "no file chooser answered", IOErrorEvent::Cause::NoFileChooser);
    else if (stage == Stage::WaitingChoice && Lib::elapsed(choiceSince, now) > kChoiceTimeoutMs)
      end(IOErrorEvent::IO_ERROR, "the file chooser gave no answer", IOErrorEvent::Cause::BadChoice);
  }
};

FileReference::FileReference() = default;

FileReference::~FileReference() {
  auto& list = active();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool FileReference::save(std::string data, const std::string& defaultFileName, std::vector<FileFilter> filters) {
  return ask(std::move(data), defaultFileName, std::move(filters), false);
}

bool FileReference::browse(std::vector<FileFilter> filters) { return ask({}, {}, std::move(filters), true); }

std::string FileReference::name() const {
  const size_t slash = path_.find_last_of('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

bool FileReference::ask(std::string data, const std::string& defaultFileName, std::vector<FileFilter> filters,
                        bool open) {
  if (pending_) return false;
  static unsigned counter = 0;
  pending_ = std::make_unique<Pending>();
  pending_->data = std::move(data);
  pending_->open = open;
  pending_->filters = std::move(filters);
  pending_->token = std::string(open ? "bt_open_" : "bt_save_") + std::to_string(static_cast<unsigned long>(getpid())) +
                    "_" + std::to_string(++counter);
  pending_->startedAt = Lib::getTimer();
  pending_->start(defaultFileName);
  active().push_back(this);
  return true;
}

void FileReference::finish() {
  std::unique_ptr<Pending> p = std::move(pending_);
  auto& list = active();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (p->eventType == Event::COMPLETE) {
    const std::optional<std::string> file = localPathOfUri(p->chosenUri);
    FileProblem problem;
    if (!file) {
      p->eventType = IOErrorEvent::IO_ERROR;
      p->reason = "the file chooser named a place that is not a local file: " + p->chosenUri.substr(0, 200);
      p->cause = IOErrorEvent::Cause::BadChoice;
    } else if (p->open) {
      path_ = *file;
      p->eventType = SELECT;
    } else if (!FileSystem::writeBytes(*file, p->data.data(), p->data.size(), &problem)) {
      p->eventType = IOErrorEvent::IO_ERROR;
      p->reason = problem ? problem.message() : "the file could not be written: " + *file;
      p->cause = IOErrorEvent::Cause::WriteFailed;
    } else {
      path_ = *file;
    }
  }
  const std::string type = p->eventType;
  const std::string reason = p->reason;
  const IOErrorEvent::Cause cause = p->cause;
  p.reset();  // the bus is closed before any listener runs (one may start the next save)
  if (type == IOErrorEvent::IO_ERROR) {
    IOErrorEvent e(type, false, false, reason, cause);
    dispatchEvent(e);
  } else {
    Event e(type);
    dispatchEvent(e);
  }
}

void FileReference::pump() {
  if (active().empty()) return;
  // A listener may start or drop saves: walk a held copy, skipping any that
  // left the list meanwhile. The copy's room is kept from frame to frame, so
  // a dialog left open allocates nothing per frame.
  static std::vector<Ref<FileReference>> kept;
  std::vector<Ref<FileReference>> saves;
  saves.swap(kept);
  for (FileReference* f : active()) saves.emplace_back(f);
  for (const Ref<FileReference>& f : saves) {
    auto& list = active();
    if (std::find(list.begin(), list.end(), f.get()) == list.end() || !f->pending_) continue;
    f->pending_->poll();
    if (f->pending_->stage == Pending::Stage::Ended) f->finish();
  }
  saves.clear();
  if (saves.capacity() > kept.capacity()) saves.swap(kept);
}

void FileReference::setSessionBusAddress(std::string address) { busAddress() = std::move(address); }
const std::string& FileReference::sessionBusAddress() { return busAddress(); }

std::optional<std::string> FileReference::localPathOfUri(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.size() < scheme.size()) return std::nullopt;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(uri[i])) != scheme[i]) return std::nullopt;
  std::string_view rest = uri.substr(scheme.size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  const std::string_view encoded = rest.substr(slash);
  std::string path;
  path.reserve(encoded.size());
  for (size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    if (c == '?' || c == '#') return std::nullopt;
    if (c != '%') {
      path.push_back(c);
      continue;
    }
    if (i + 2 >= encoded.size()) return std::nullopt;
    const int hi = hexDigit(encoded[i + 1]), lo = hexDigit(encoded[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    const char decoded = static_cast<char>(hi * 16 + lo);
    if (decoded == '\0') return std::nullopt;
    path.push_back(decoded);
    i += 2;
  }
  if (path.empty() || path.back() == '/') return std::nullopt;
  return path;
}

}  // namespace platform
