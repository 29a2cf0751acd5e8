// The song's budget for its scripts together: admission, the accounts of
// time per script name and frame, the judgement of who stops, and the
// output bounds. See ScriptBudget.h for the rules.

#include "source/script/ScriptBudget.h"

#include <algorithm>
#include <utility>

#include "runtime/Trace.h"
#include "source/core/DecodeTime.h"
#include "source/script/TavrelLua.h"

ScriptBudget::ScriptBudget(ScriptOwner* owner) {
  if (!owner) return;
  ownerObject_ = Weak<Object>(&owner->scriptOwnerObject());
  owner_ = owner;
  song_ = true;
  // Room for every call that can be under way at once (calls nest at most
  // kMaxCallDepth deep, a loading script's top level inside its loading),
  // so that calls never allocate.
  calls_.reserve(2 * (TavrelLua::kMaxCallDepth + 1));
}

void ScriptBudget::say(const std::string& line) {
  if (owner_ && ownerObject_.get()) owner_->showScriptLine(line);
  BT_TRACE(line);
}

// ---- starting and leaving

bool ScriptBudget::admit(const std::string& key, const std::string& name) {
  auto it = accounts_.find(key);
  if (it != accounts_.end() && it->second.barred) {
    if (!it->second.refusalSaid) {
      it->second.refusalSaid = true;
      say(name + (it->second.failed ? ": not started again: it did not load earlier in this song"
                                    : ": not started again: it was stopped earlier in this song"));
    }
    return false;
  }
  if (!names_.count(key) && !admitNewName(name)) return false;
  if (members_ >= kMaxScripts) {
    if (!countRefusalSaid_) {
      countRefusalSaid_ = true;
      say(name + ": not started: the song runs " + std::to_string(kMaxScripts) +
          " scripts, the most it may; no more are started");
    }
    return false;
  }
  return true;
}

bool ScriptBudget::admitNewName(const std::string& name) {
  std::string why;
  if (names_.size() >= static_cast<size_t>(kMaxNames))
    why = "the song has started " + std::to_string(kMaxNames) + " scripts, the most it may";
  else if (held_ + std::max<int64_t>(0, frameTime_ - kFrameTime) > kMaxHeld)
    why = "the song's scripts have taken " + std::to_string(kMaxHeld / 1'000'000) +
          " s more than their time of its frames";
  else
    return true;
  if (!namesRefusalSaid_) {
    namesRefusalSaid_ = true;
    say(name + ": not started: " + why + "; no new ones are started");
  }
  return false;
}

void ScriptBudget::join(TavrelLua& host, const std::string& key, const std::string& name) {
  Account& account = accounts_[key];
  if (account.name.empty()) account.name = name;
  if (song_) names_.insert(key);
  account.copies.push_back(&host);
  host.budgetAccount_ = &account;
  ++members_;
}

void ScriptBudget::leave(TavrelLua& host) {
  Account* account = host.budgetAccount_;
  if (!account) return;
  host.budgetAccount_ = nullptr;
  auto it = std::find(account->copies.begin(), account->copies.end(), &host);
  if (it != account->copies.end()) account->copies.erase(it);
  --members_;
}

void ScriptBudget::barred(const TavrelLua& host) {
  if (Account* account = host.budgetAccount_) account->barred = true;
}

bool ScriptBudget::failedToLoad(const TavrelLua& host, const std::string& error) {
  if (Account* account = host.budgetAccount_) {
    account->barred = true;
    account->failed = true;
  }
  if (!song_ || !boxShown_) {
    boxShown_ = true;
    return true;
  }
  if (owner_ && ownerObject_.get()) owner_->showScriptLine(error);
  return false;
}

// ---- time

void ScriptBudget::begin(TavrelLua& host, int64_t now, int64_t frame) {
  if (calls_.empty()) follow(frame);
  calls_.push_back(Call{host.budgetAccount_, now, 0, DecodeTime::spent(), 0});
}

void ScriptBudget::end(TavrelLua& /*host*/, int64_t now) {
  if (calls_.empty()) return;
  const Call call = calls_.back();
  calls_.pop_back();
  const int64_t elapsed = std::max<int64_t>(0, now - call.start);
  const int64_t decoded = std::max<int64_t>(0, DecodeTime::spent() - call.decodeStart);
  if (call.account && !call.account->stopped) {
    call.account->frame += std::max<int64_t>(0, elapsed - call.nested);
    call.account->decoded += std::max<int64_t>(0, decoded - call.nestedDecoded);
    noteSlowFrame(*call.account);
  }
  if (calls_.empty()) {
    frameTime_ += elapsed;
  } else {
    calls_.back().nested += elapsed;
    calls_.back().nestedDecoded += decoded;
  }
}

void ScriptBudget::noteSlowFrame(Account& account) {
  // The game's decoding of files is bounded by the memory budget and the
  // picture and sound bounds; it counts in the time together only.
  if (frame_ < 0 || account.frame - account.decoded <= kSlowFrameTime || account.slowFrames[0] == frame_) return;
  std::copy_backward(account.slowFrames.begin(), account.slowFrames.end() - 1, account.slowFrames.end());
  account.slowFrames[0] = frame_;
  if (frame_ - account.slowFrames.back() < kSlowFrameWindow && !slow_) slow_ = &account;
}

bool ScriptBudget::slowLately(const Account& account) const {
  return frame_ - account.slowFrames[0] < kSlowFrameWindow;
}

void ScriptBudget::stopSlow() {
  Account* account = std::exchange(slow_, nullptr);
  if (!account || account->stopped) return;
  stopAccount(*account, account->name + ": stopped: it held the song up for more than " +
                            std::to_string(kSlowFrameTime / 1000) + " ms in " + std::to_string(kSlowFrames) +
                            " frames within " + std::to_string(kSlowFrameWindow) +
                            "; the song goes on without it");
}

void ScriptBudget::follow(int64_t frame) {
  if (frame >= 0 && frame == frame_) return;
  if (frame_ >= 0 && frame >= 0) {
    held_ += std::max<int64_t>(0, frameTime_ - kFrameTime);
    // The frame under way is over: its time joins the window, and the
    // frames since (those no script ran in too) each allow kFrameTime.
    int64_t spent = 0;
    for (auto& [key, account] : accounts_) {
      if (account.stopped) continue;
      account.window += account.frame;
      spent += account.frame;
    }
    windowTime_ += std::min(spent, kFrameTime + kMaxFrameCharge);
    windowFrames_ += frame > frame_ ? frame - frame_ : 1;
    if (windowTime_ <= windowFrames_ * kFrameTime) {
      // The scripts fit again: a new window begins.
      windowFrames_ = 0;
      windowTime_ = 0;
      for (auto it = accounts_.begin(); it != accounts_.end();) {
        it->second.window = 0;
        if (it->second.copies.empty() && !it->second.barred && !slowLately(it->second)) it = accounts_.erase(it);
        else ++it;
      }
    }
  }
  for (auto& [key, account] : accounts_) {
    account.frame = 0;
    account.decoded = 0;
  }
  frame_ = frame;
  frameTime_ = 0;
  frameLines_ = 0;
  frameBytes_ = 0;
  frameCut_ = false;
}

int64_t ScriptBudget::overBy(int64_t now) const {
  if (frame_ < 0) return 0;
  const int64_t carried = std::max<int64_t>(0, windowTime_ - windowFrames_ * kFrameTime);
  const int64_t inFrame = frameTime_ + (calls_.empty() ? 0 : std::max<int64_t>(0, now - calls_.front().start));
  return carried + std::max<int64_t>(0, inFrame - kFrameTime);
}

int64_t ScriptBudget::frameTimeOf(const Account& account, int64_t now) const {
  int64_t time = account.frame;
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].account != &account) continue;
    const int64_t until = i + 1 < calls_.size() ? calls_[i + 1].start : now;
    time += std::max<int64_t>(0, until - calls_[i].start - calls_[i].nested);
  }
  return time;
}

int64_t ScriptBudget::grace() const {
  return std::max(kMinGrace, kGrace >> std::min<int32_t>(stopRounds_, 20));
}

void ScriptBudget::judge(int64_t now, TavrelLua* running) {
  if (slow_) stopSlow();
  const int64_t grace = this->grace();
  if (overBy(now) <= grace) return;
  // What each script takes a frame: the more of its mean over the window's
  // finished frames and its time in the frame under way, so that a script
  // heavy from this frame on is not taken for a light one.
  struct Candidate {
    Account* account;
    int64_t perFrame;
    int64_t taken;
  };
  std::vector<Candidate> candidates;
  int64_t perFrame = 0;
  for (auto& [key, account] : accounts_) {
    if (account.stopped) continue;
    const int64_t inFrame = frameTimeOf(account, now);
    const int64_t taken = account.window + inFrame;
    if (taken <= 0) continue;
    const int64_t mean = windowFrames_ > 0 ? account.window / windowFrames_ : 0;
    candidates.push_back(Candidate{&account, std::max(mean, inFrame), taken});
    perFrame += candidates.back().perFrame;
  }
  // Those that took most go first, until the rest fit.
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.taken > b.taken; });
  const std::string subject = song_ ? "the song's scripts" : "its calls";
  bool stopped = false;
  for (const Candidate& c : candidates) {
    if (perFrame <= kFrameTime) break;
    perFrame -= c.perFrame;
    stopped = true;
    stopAccount(*c.account, c.account->name + ": stopped: " + subject + " took more than " +
                                std::to_string(kFrameTime / 1000) + " ms of frame after frame, " +
                                std::to_string(grace / 1000) + " ms past that in all, and this script the most (" +
                                std::to_string(c.perFrame / 1000) + " ms a frame); the song goes on without it");
  }
  if (stopped) ++stopRounds_;
  // What is left fits, but this frame has run a second past what a frame
  // may take already: nothing more runs in it.
  if (running && overBy(now) > kGrace) {
    Account* account = running->budgetAccount_;
    if (account && !account->stopped) {
      const int64_t inFrame = frameTime_ + (calls_.empty() ? 0 : now - calls_.front().start);
      stopAccount(*account, account->name + ": stopped: " + subject + " have taken " +
                                std::to_string(inFrame / 1000) + " ms of this frame, more than " +
                                std::to_string((kFrameTime + kGrace) / 1000) +
                                " ms, and it was still running; the song goes on without it");
    }
  }
}

void ScriptBudget::stopAccount(Account& account, const std::string& line) {
  account.stopped = true;
  account.barred = true;
  account.refusalSaid = false;
  windowTime_ = std::max<int64_t>(0, windowTime_ - account.window);
  account.window = 0;
  account.frame = 0;
  account.decoded = 0;
  say(line);
  // Stopping a copy that is not running closes it, which takes it out of
  // the list.
  const std::vector<TavrelLua*> copies = account.copies;
  for (TavrelLua* copy : copies) copy->stop();
}

// ---- output

bool ScriptBudget::mayWrite(TavrelLua& host, size_t bytes, int64_t frame) {
  if (calls_.empty()) follow(frame);
  if (allCut_) return false;
  const std::string& name = host.get_scriptName();
  if (bytes_ + bytes > TavrelLua::kMaxOutputBytesPerScript) {
    allCut_ = true;
    const std::string limit = std::to_string(TavrelLua::kMaxOutputBytesPerScript >> 20);
    BT_TRACE(song_ ? name + ": the song's scripts wrote more than " + limit + " MB; the rest of their lines are dropped"
                   : name + ": wrote more than " + limit + " MB; the rest of its lines are dropped");
    return false;
  }
  if (frameCut_) return false;
  if (frameLines_ < TavrelLua::kMaxOutputLinesPerFrame && frameBytes_ + bytes <= TavrelLua::kMaxOutputBytesPerFrame) {
    ++frameLines_;
    frameBytes_ += bytes;
    bytes_ += bytes;
    return true;
  }
  frameCut_ = true;
  const std::string limits = std::to_string(TavrelLua::kMaxOutputLinesPerFrame) + " lines or " +
                             std::to_string(TavrelLua::kMaxOutputBytesPerFrame) + " bytes in one frame";
  BT_TRACE(song_ ? name + ": the song's scripts wrote more than " + limits + "; the rest of the frame's are dropped"
                 : name + ": wrote more than " + limits + "; the rest of the frame's are dropped");
  return false;
}
