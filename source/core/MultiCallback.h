#pragma once
// Joins several completions into one: each pending job gets a completion
// function from `add`, and `callback` runs when the last registered one has
// fired. A completion fires once; a second call only writes a line (with a
// log prefix) and never brings the count below zero. Registrations may go
// on after some have fired; each return of the count to zero runs
// `callback` again, `add` never does.
//
// Every completion function holds the object, so it lives while any of them
// does; the object keeps no function of its own (only the identifiers),
// so nothing holds it in a cycle. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"

class MultiCallback : public Object {
 public:
  explicit MultiCallback(std::function<void()> callback, std::optional<std::string> logId = std::nullopt);

  std::function<void()> callback;
  std::optional<std::string> logId;
  int32_t length = 0;        // registrations so far; never decreases
  int32_t numRemaining = 0;  // registrations not fired yet

  // A completion for one pending job, known as "<length>:<id>".
  std::function<void()> add(const std::string& id = "untitled");
  // With a log prefix, the diagnostic line "<logId>: <msg>".
  void log(const std::string& msg) const;
  std::vector<std::string> getFired() const { return fired_; }
  std::vector<std::string> getUnfired() const;

 private:
  void fire(const std::string& id);
  std::map<std::string, bool> unfired_;  // numbered identifier of each pending completion
  std::vector<std::string> fired_;       // in firing order
};
