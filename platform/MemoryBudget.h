#pragma once
// One bound on the memory content can make the program hold: the pixels of
// bitmaps (images, rectangles, text rasters), the textures the renderer keeps
// for them, and the heaps of the script states, counted together. Content is
// untrusted: a mod's script may ask for any number of rectangles, texts or
// scripts, a mod's PNG may declare any size. Each of those allocations is
// taken from this budget before it is made; past the limit it is refused,
// the caller traces a diagnostic and carries on without it (a 0 × 0 bitmap,
// a texture that is not drawn, an out-of-memory error in the script), and
// the program never runs out of memory because of it.
//
// The game's own content is counted too and always fits: the default limit
// is several times what the heaviest built-in song holds at its peak (see
// `kDefaultLimit`). What is counted is what the owners hold: a bitmap counts
// its pixels while it has them, a texture counts while the renderer keeps
// it, a script state counts the blocks its allocator has handed out.
//
// What untrusted content makes has shares of its own, so that it can never
// leave the game's own pictures without room: the script states' heaps, and
// the pixels content makes (`ContentPixels`): bitmaps made while a script
// runs, those an object content made makes for itself whoever asks (a
// script's text rebuilt at draw time, an editor's label of a file's value),
// images decoded from a mod's files, and the textures of all of them. Which
// share a bitmap's pixels are taken from is decided in one place,
// `charged`, from the scopes open as they are made (`ContentMakes`); its
// texture follows the bitmap (`textureUse`).
//
// Sounds are counted as well: what a sound keeps to decode as it plays (the
// encoded bytes, or its file kept open), its channels' decoders and the
// samples it holds decoded, taken before the file is read or the samples
// decoded. A mod's sounds (`ContentSounds`) share content's half
// with the pixels content makes; the game's own (`Sounds`) are the game's.
//
// The counters are atomic, so a decoder on another thread may take from the
// budget; everything else about bitmaps stays on the main thread.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class MemoryUse {
  Pixels,        // bitmaps' pixels in main memory
  Textures,      // the renderer's copies of them
  Scripts,        // the script states' heaps
  ContentPixels,  // pixels (and their textures) untrusted content makes
  Sounds,         // the game's own sounds: encoded bytes or files kept, decoders, samples decoded
  ContentSounds,  // the same for sounds read from a mod's files, in content's share
};

class MemoryBudget {
 public:
  // What the built-in songs hold at their peak is about 150 MB of bitmaps
  // and textures and a few MB of script heaps (the heaviest stage with its
  // characters, HUD and texts); the limit gives mods seven times that: a
  // whole set of replacement characters and stages at full size, or sixteen
  // 4096² rectangles. The scripts together may hold a quarter of it (one
  // script at its own 256 MB cap) in their heaps, and what content makes
  // half of it (scripts' sprites, rectangles and texts, mods' images, labels
  // of files' values), so that the game's own pictures always have the last
  // quarter, well over what they hold at their peak.
  static constexpr size_t kDefaultLimit = size_t(1) << 30;
  // The scripts together hold at most this share of the limit, so that what
  // they keep can never leave the game's own images without room.
  static constexpr size_t kScriptsShareDivisor = 4;

  // Takes `bytes` for `use` when the total stays within the limit: true, and
  // the bytes are counted until `give` returns them; false, and nothing is
  // counted, when they do not fit.
  static bool take(MemoryUse use, size_t bytes);
  // The same, with a diagnostic naming `what` on a refusal.
  static bool takeOrRefuse(MemoryUse use, size_t bytes, std::string_view what);
  // Returns bytes taken earlier.
  static void give(MemoryUse use, size_t bytes);

  static size_t used();
  static size_t used(MemoryUse use);
  // The most `used()` has been since start-up or the last `resetPeak`.
  static size_t peak();
  static void resetPeak();
  static size_t limit();
  // The most `use` may hold: the limit, or the scripts' share of it.
  static size_t limit(MemoryUse use);

  // A script is running from now until the matching `scriptLeaves` (calls
  // nest): pixels taken meanwhile are content's (`ContentPixels`).
  static void scriptEnters();
  static void scriptLeaves();
  // `use` as charged now: Pixels become ContentPixels while a script runs
  // or a `ContentMakes` scope is open.
  static MemoryUse charged(MemoryUse use);
  // Whether a script runs or a `ContentMakes` scope is open.
  static bool contentMaking();
  // What the share `use` is taken from holds: content's pixels and sounds
  // together for either of them, else `used(use)`.
  static size_t usedShare(MemoryUse use);
  // The share the texture of a bitmap whose pixels are `pixelsUse`'s is
  // taken from: content's for content's pixels, the textures' otherwise.
  static MemoryUse textureUse(MemoryUse pixelsUse);

  // Pixels taken while it is open are content's when `content` is true
  // (scopes nest with each other and with script calls).
  class ContentMakes {
   public:
    explicit ContentMakes(bool content = true) : content_(content) {
      if (content_) scriptEnters();
    }
    ~ContentMakes() {
      if (content_) scriptLeaves();
    }
    ContentMakes(const ContentMakes&) = delete;
    ContentMakes& operator=(const ContentMakes&) = delete;

   private:
    bool content_;
  };
  // Called when a request for pixels or textures does not fit, on the
  // thread that set it (the main thread; a request from any other thread,
  // or from a script's heap, is refused as it is): it may give back what
  // nothing holds any more (pictures no sprite shows) to make room for
  // `bytes` of `use`, and the request is tried once more. Null sets none.
  static void setReclaim(std::function<void(MemoryUse use, size_t bytes)> reclaim);

  // Sets the limit (0 restores the default). Bytes already taken stay taken
  // even when they pass a lower limit; only new requests are refused.
  static void setLimit(size_t bytes);

  // "refused <size> for <what>: content may hold <limit>, of which <used> is
  // in use" (sizes in MiB), the diagnostic of a refusal.
  static std::string refusal(size_t bytes, std::string_view what);
  // The same for `use` (the scripts' and content's diagnostics name their
  // share).
  static std::string refusal(MemoryUse use, size_t bytes, std::string_view what);
};

// A share of the budget held by one owner and returned when it goes (or is
// moved out); empty when nothing was taken.
class MemoryCharge {
 public:
  MemoryCharge() = default;
  MemoryCharge(const MemoryCharge&) = delete;
  MemoryCharge& operator=(const MemoryCharge&) = delete;
  MemoryCharge(MemoryCharge&& o) noexcept : use_(o.use_), bytes_(o.bytes_) { o.bytes_ = 0; }
  MemoryCharge& operator=(MemoryCharge&& o) noexcept {
    if (this != &o) {
      release();
      use_ = o.use_;
      bytes_ = o.bytes_;
      o.bytes_ = 0;
    }
    return *this;
  }
  ~MemoryCharge() { release(); }

  // Replaces what is held by `bytes` of `use` (the old share is returned
  // first); false, holding nothing, with a diagnostic naming `what` when the
  // new share does not fit (none when `what` is empty).
  bool take(MemoryUse use, size_t bytes, std::string_view what);
  void release() {
    if (bytes_) MemoryBudget::give(use_, bytes_);
    bytes_ = 0;
  }
  size_t bytes() const { return bytes_; }
  MemoryUse use() const { return use_; }

 private:
  MemoryUse use_ = MemoryUse::Pixels;
  size_t bytes_ = 0;
};

}  // namespace platform
