/*
 * Keeps one total and one counter per use, and lets a request through when it fits both the use's
 * share and the overall limit. A request first reserves in its use's counter, then in the total;
 * if it fails on the main path, a registered callback may free something and the request is tried
 * a second time. MemoryCharge sits on top and remembers what to hand back.
 */
#include "platform/MemoryBudget.h"

#include <atomic>
#include <cstdio>
#include <thread>

#include "runtime/Trace.h"

namespace platform {

namespace {

// Must match the number of MemoryUse enumerators, since their values index gByUse directly.
constexpr int kUses = 6;

// Script calls and other scopes of content's making under way (main thread
// only).
int gContentDepth = 0;

std::atomic<size_t> gUsed{0};
std::atomic<size_t> gPeak{0};
std::atomic<size_t> gLimit{MemoryBudget::kDefaultLimit};
std::atomic<size_t> gByUse[kUses];

std::atomic<size_t>& byUse(MemoryUse use) { return gByUse[static_cast<int>(use)]; }

// What may make room for a refused request, and the thread it runs on.
std::function<void(MemoryUse, size_t)> gReclaim;
std::atomic<std::thread::id> gReclaimThread;
bool gReclaiming = false;

// What the other use of content's share holds (0 for uses with a share of
// their own).
size_t sharing(MemoryUse use) {
  if (use == MemoryUse::ContentPixels) return byUse(MemoryUse::ContentSounds).load(std::memory_order_relaxed);
  if (use == MemoryUse::ContentSounds) return byUse(MemoryUse::ContentPixels).load(std::memory_order_relaxed);
  return 0;
}

void notePeak(size_t now) {
  // A failed exchange reloads `seen`, so the loop ends as soon as another thread has recorded a
  // peak at least as high.
  size_t seen = gPeak.load(std::memory_order_relaxed);
  while (now > seen && !gPeak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
}

std::string mib(size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", double(bytes) / double(1 << 20));
  return text;
}

bool takeOnce(MemoryUse use, size_t bytes) {
  const size_t limit = gLimit.load(std::memory_order_relaxed);
  const size_t share = MemoryBudget::limit(use);
  size_t mine = byUse(use).load(std::memory_order_relaxed);
  const size_t others = sharing(use);
  do {
    // Written as subtractions, in this order, so that no sum can overflow and no difference can
    // drop below zero. With a share of 512 MiB, 300 held by the other use and 100 requested,
    // `mine` may be at most 112.
    if (bytes > share || others > share - bytes || mine > share - bytes - others) return false;
  } while (!byUse(use).compare_exchange_weak(mine, mine + bytes, std::memory_order_relaxed));
  size_t now = gUsed.load(std::memory_order_relaxed);
  do {
    if (bytes > limit || now > limit - bytes) {
      // The use's counter was already raised above, so it is put back before refusing; otherwise
      // bytes nobody holds would stay counted.
      byUse(use).fetch_sub(bytes, std::memory_order_relaxed);
      return false;
    }
  } while (!gUsed.compare_exchange_weak(now, now + bytes, std::memory_order_relaxed));
  notePeak(now + bytes);
  return true;
}

}  // namespace

bool MemoryBudget::take(MemoryUse use, size_t bytes) {
  if (bytes == 0 || takeOnce(use, bytes)) return true;
  // A script's heap grows inside the interpreter, where nothing may be
  // released; and what is released belongs to the main thread.
  if (use == MemoryUse::Scripts || std::this_thread::get_id() != gReclaimThread.load() || !gReclaim ||
      gReclaiming)
    return false;
  gReclaiming = true;
  gReclaim(use, bytes);
  gReclaiming = false;
  return takeOnce(use, bytes);
}

void MemoryBudget::setReclaim(std::function<void(MemoryUse use, size_t bytes)> reclaim) {
  gReclaim = std::move(reclaim);
  // With no callback the stored id is the default one, which matches no running thread.
  gReclaimThread.store(gReclaim ? std::this_thread::get_id() : std::thread::id());
}

bool MemoryBudget::takeOrRefuse(MemoryUse use, size_t bytes, std::string_view what) {
  if (take(use, bytes)) return true;
  BT_TRACE(refusal(use, bytes, what));
  return false;
}

// Callers must pass the use and size that were taken: the counters are unsigned and would wrap
// round if more were returned than is held.
void MemoryBudget::give(MemoryUse use, size_t bytes) {
  if (bytes == 0) return;
  byUse(use).fetch_sub(bytes, std::memory_order_relaxed);
  gUsed.fetch_sub(bytes, std::memory_order_relaxed);
}

size_t MemoryBudget::used() { return gUsed.load(std::memory_order_relaxed); }
size_t MemoryBudget::used(MemoryUse use) { return byUse(use).load(std::memory_order_relaxed); }
size_t MemoryBudget::peak() { return gPeak.load(std::memory_order_relaxed); }
void MemoryBudget::resetPeak() { gPeak.store(used(), std::memory_order_relaxed); }
size_t MemoryBudget::limit() { return gLimit.load(std::memory_order_relaxed); }

size_t MemoryBudget::limit(MemoryUse use) {
  switch (use) {
    case MemoryUse::Scripts:
      return limit() / kScriptsShareDivisor;
    case MemoryUse::ContentPixels:
    case MemoryUse::ContentSounds:
      // One half for both uses together, as sharing() adds the other's bytes. At the default 1 GiB
      // that is 512 MiB, beside 256 MiB for scripts.
      return limit() / 2;
    default:
      return limit();
  }
}

void MemoryBudget::scriptEnters() { ++gContentDepth; }
void MemoryBudget::scriptLeaves() { gContentDepth = gContentDepth > 0 ? gContentDepth - 1 : 0; }

MemoryUse MemoryBudget::charged(MemoryUse use) {
  // Pixels is the one use redirected; sounds made by content have to be passed as ContentSounds by
  // the caller.
  return use == MemoryUse::Pixels && gContentDepth > 0 ? MemoryUse::ContentPixels : use;
}

bool MemoryBudget::contentMaking() { return gContentDepth > 0; }

size_t MemoryBudget::usedShare(MemoryUse use) { return used(use) + sharing(use); }

MemoryUse MemoryBudget::textureUse(MemoryUse pixelsUse) {
  return pixelsUse == MemoryUse::ContentPixels ? MemoryUse::ContentPixels : MemoryUse::Textures;
}

void MemoryBudget::setLimit(size_t bytes) {
  gLimit.store(bytes ? bytes : kDefaultLimit, std::memory_order_relaxed);
}

std::string MemoryBudget::refusal(size_t bytes, std::string_view what) {
  return "refused " + mib(bytes) + " for " + std::string(what) + ": content may hold " + mib(limit()) +
         ", of which " + mib(used()) + " is in use";
}

std::string MemoryBudget::refusal(MemoryUse use, size_t bytes, std::string_view what) {
  if (use != MemoryUse::Scripts && use != MemoryUse::ContentPixels && use != MemoryUse::ContentSounds)
    return refusal(bytes, what);
  const char* whose = use == MemoryUse::Scripts ? ": scripts together may hold "
                                                : ": what scripts, mods and files' values make may hold ";
  // Both the share and the total are printed, since either of them may have caused the refusal.
  return "refused " + mib(bytes) + " for " + std::string(what) + whose +
         mib(limit(use)) + ", of which " + mib(usedShare(use)) + " is in use (" + mib(used()) + " of " + mib(limit()) +
         " for all content)";
}

bool MemoryCharge::take(MemoryUse use, size_t bytes, std::string_view what) {
  // Released first, so the old bytes count as room for the new ones; a refusal therefore leaves
  // the charge empty.
  release();
  use = MemoryBudget::charged(use);
  if (!(what.empty() ? MemoryBudget::take(use, bytes) : MemoryBudget::takeOrRefuse(use, bytes, what))) return false;
  // The use actually charged is kept, so that release() credits the right counter even after the
  // script scope has closed.
  use_ = use;
  bytes_ = bytes;
  return true;
}

}  // namespace platform
