#pragma once
// The time the game spends decoding pictures and sounds from their files
// (the caches of PathsCache.cpp), all decodes together. That work is bounded
// already, by the memory budget and the picture and sound bounds, not by
// whoever asked for the file; the scripts' budget reads this count so that a
// script showing a big picture for the first time is not taken for one
// holding the song up with work of its own.
//
// Main-thread only.

#include <cstdint>

class DecodeTime {
 public:
  // Microseconds of `clock` spent in decodes so far.
  static int64_t spent() { return spent_; }
  // The clock decodes are timed by, in microseconds: a steady clock, which
  // the script layer replaces by the scripts' own when it is set up.
  static int64_t (*clock)();
  // A test's stand-in for a decode's own time: run inside every timed
  // decode (null in the game).
  static void (*work)();

  // Times the decode made in its lifetime.
  class Scope {
   public:
    Scope() : start_(clock()) {
      if (work) work();
    }
    ~Scope() { spent_ += clock() - start_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    int64_t start_;
  };

 private:
  static inline int64_t spent_ = 0;
};
