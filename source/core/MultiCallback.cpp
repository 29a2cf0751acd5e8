/*
 * Counts pending jobs down and runs `callback` when none is left. `add` records a numbered
 * identifier and returns a closure; calling that closure goes through `fire`, which moves the
 * identifier from unfired_ to fired_.
 */
#include "source/core/MultiCallback.h"

#include <utility>

#include "runtime/Trace.h"

MultiCallback::MultiCallback(std::function<void()> cb, std::optional<std::string> id)
    : callback(std::move(cb)), logId(std::move(id)) {}

std::function<void()> MultiCallback::add(const std::string& id) {
  // The running number keeps equal names apart: adding "song" twice gives "0:song" and "1:song".
  const std::string numbered = std::to_string(length) + ":" + id;
  ++length;
  ++numRemaining;
  unfired_[numbered] = true;
  Ref<MultiCallback> self(this);
  return [self, numbered] { self->fire(numbered); };
}

void MultiCallback::fire(const std::string& id) {
  auto it = unfired_.find(id);
  if (it == unfired_.end()) {
    log("already fired " + id);
    return;
  }
  // All bookkeeping is finished before the callback runs, so the callback may register new jobs on
  // this object.
  unfired_.erase(it);
  fired_.push_back(id);
  --numRemaining;
  log("fired " + id + ", " + std::to_string(numRemaining) + " remaining");
  if (numRemaining == 0) {
    log("all callbacks fired");
    // The callback may drop the owner's last handle on this object.
    Ref<MultiCallback> keep(this);
    if (callback) callback();
  }
}

void MultiCallback::log(const std::string& msg) const {
  if (logId) BT_TRACE(*logId + ": " + msg);
}

std::vector<std::string> MultiCallback::getUnfired() const {
  std::vector<std::string> keys;
  keys.reserve(unfired_.size());
  // Keys come in text order, not in order of registration: "10:x" comes before "2:x".
  for (const auto& [key, pending] : unfired_) keys.push_back(key);
  return keys;
}
