#pragma once
// What a song's scripts may take together: one budget held by the song (its
// ScriptOwner) and charged by every host the song runs, every copy of a
// script and every top level alike. A bound per script alone is no bound:
// twenty scripts each within it, or two hundred copies of one, are twenty or
// two hundred times it.
//
// - Count: at most kMaxScripts hosts run at once; past that a script is not
//   started, with one line for the song (a script asking again every frame
//   writes nothing more). In all, a song starts at most kMaxNames scripts
//   (names, below), and none that it has not started yet once its scripts
//   have taken kMaxHeld past kFrameTime, all frames together: a new name is
//   given the bounds afresh, so a mod starting one heavy file after another,
//   each stopped in turn, would hold the song up for as long as it has
//   files. Each of these refusals is one line for the song.
// - Time: the song's scripts may take kFrameTime of every frame together
//   (the game's work in the callbacks a script calls is that script's time;
//   a call into another script is the other script's). What they take past
//   it adds up from frame to frame (one frame adds at most kMaxFrameCharge,
//   so that one slow frame alone, scripts loading what they need, stops
//   nothing afterwards), and a frame under it pays some back; once they are
//   more than the grace past it, the scripts that took most since
//   they last fit are stopped, as many as it takes for the rest to fit, each
//   named on the song screen, and the song goes on. The grace is kGrace at
//   first and halves with every round of stops, down to kMinGrace: a mod
//   that starts one heavy script after another, each new, does not get a
//   second of slow frames for each of them. A frame in which the
//   scripts have run more than kGrace past kFrameTime stops every script
//   that is still running code in it.
// - Bursts: a script that holds frames up again and again, more than
//   kSlowFrameTime of its own in kSlowFrames frames within kSlowFrameWindow
//   frames, is stopped whatever its mean: a burst of most of a second now
//   and then is paid back by the light frames between, but the player sees
//   the song stop every time. The game's decoding of the pictures and
//   sounds a script asks for (DecodeTime) is not counted here, only in the
//   time above: a slide show of big pictures decodes each in the frame it
//   is shown, and the memory budget and the picture and sound bounds bound
//   that work already, while a mod decoding a new one every frame is still
//   stopped for its time together.
// - Names: a script is a name (its file, whatever spelling, symbolic or
//   hard link leads to it: the file's device and inode); its copies are
//   that name too. A name stopped for a bound, by this budget or by its own
//   instruction and time bounds, or that did not load, is not started again
//   in the song. Of the scripts that do not load, the
//   first shows its error in a box, the rest on the song screen.
// - Output: what the song's scripts write (print, debugPrint, warnings,
//   errors) is bounded per frame and in all, for all of them together
//   (TavrelLua's kMaxOutput* bounds).
//
// Time is the scripts' clock (TavrelLua::scriptClock), which stands still
// while a message box holds the game up: that is no script's time. It is
// judged only in frames of the running game; without one, each call from
// outside the scripts is a frame of its own for the output bounds.
// Accounts are kept per name in a window of frames that begins when the
// scripts last fitted: a name's time in the window's finished frames, and in
// the frame under way. A stopped name's time is forgiven once its frame has
// ended; the frame under way keeps all the time spent in it.
//
// Main-thread only. The per-frame paths allocate nothing once the song's
// scripts have started.

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/Object.h"

class ScriptOwner;
class TavrelLua;

class ScriptBudget {
 public:
  // How many scripts a song runs at once: global and song-folder scripts,
  // the stage's, characters', note types' and events', and every script and
  // copy added by a script.
  static constexpr int32_t kMaxScripts = 100;
  // How many scripts (names) a song starts in all (room for a song that
  // swaps all it runs for others once over).
  static constexpr int32_t kMaxNames = 2 * kMaxScripts;
  // The time all of a song's scripts may take in one frame together, in
  // microseconds, and how far past it they may go in all before the ones
  // taking most are stopped.
  static constexpr int64_t kFrameTime = 20'000;
  static constexpr int64_t kGrace = 1'000'000;
  static constexpr int64_t kMaxFrameCharge = kGrace / 2;
  static constexpr int64_t kMinGrace = 100'000;
  // How long the scripts may hold the song up past kFrameTime in all, its
  // frames together, before it starts no new script.
  static constexpr int64_t kMaxHeld = 5'000'000;
  // A frame a script holds up (its own time in the frame, microseconds),
  // and how many of them within how many frames stop it.
  static constexpr int64_t kSlowFrameTime = 100'000;
  static constexpr int32_t kSlowFrames = 3;
  static constexpr int64_t kSlowFrameWindow = 600;
  static constexpr int64_t kNoFrame = INT64_MIN / 2;

  // The budget of `owner`'s scripts, whose lines it shows on screen (held
  // weakly: a budget can outlive its owner); null: of one script alone,
  // which has the bounds to itself.
  explicit ScriptBudget(ScriptOwner* owner);
  ScriptBudget(const ScriptBudget&) = delete;
  ScriptBudget& operator=(const ScriptBudget&) = delete;

  // ---- starting and leaving
  // Whether the script of `key` (its file on disk, so that two spellings of
  // one file are one script) may start, `name` being the path it is asked
  // for by. Refused, it writes why the first time for the count and the
  // first time for each stopped script; later refusals are silent.
  bool admit(const std::string& key, const std::string& name);
  // A host starts charging the budget as a copy of `key`, and stops (when
  // its state closes).
  void join(TavrelLua& host, const std::string& key, const std::string& name);
  void leave(TavrelLua& host);
  // `host`'s script was stopped for one of its own bounds: its name is not
  // started again (its other copies run on).
  void barred(const TavrelLua& host);
  // `host`'s script did not load (`error` says why): its name is not started
  // again. Whether the error may be shown in a box: the first time in a song
  // only (each box holds the song up); later ones are lines on its screen.
  bool failedToLoad(const TavrelLua& host, const std::string& error);

  // ---- time (microseconds of the host's clock)
  // An outermost call of `host` begins at `now` in game frame `frame` (-1:
  // no running game), and ends.
  void begin(TavrelLua& host, int64_t now, int64_t frame);
  void end(TavrelLua& host, int64_t now);
  // Stops what the rules above say must stop, at `now`. `running` is the
  // host whose code is running (the count hook's), or null between calls.
  void judge(int64_t now, TavrelLua* running);

  // ---- output
  // Whether `host` may write a line of `bytes` bytes in game frame `frame`;
  // the first refused line of a frame, and of the song, writes why.
  bool mayWrite(TavrelLua& host, size_t bytes, int64_t frame);

  // How many hosts charge it.
  int32_t members() const { return members_; }

  // One script name's account (its hosts hold theirs).
  struct Account {
    std::string name;  // as its first copy was asked for
    std::vector<TavrelLua*> copies;
    int64_t window = 0;   // time in the window's finished frames
    int64_t frame = 0;    // time in the frame under way, of ended calls
    int64_t decoded = 0;  // of which the game spent decoding files
    bool barred = false;   // not started again
    bool failed = false;   // barred for not loading
    bool stopped = false;  // every copy stopped by this budget, its time forgiven
    bool refusalSaid = false;
    // The frames it last held up, latest first (kNoFrame: none).
    std::array<int64_t, kSlowFrames> slowFrames;
    Account() { slowFrames.fill(kNoFrame); }
  };

 private:
  struct Call {
    Account* account;
    int64_t start;
    int64_t nested;  // time of calls into other hosts made inside it
    int64_t decodeStart;    // DecodeTime::spent() when it began
    int64_t nestedDecoded;  // decoding in the calls into other hosts
  };

  // Notes the frame under way as held up by `account` when it is; the
  // account is stopped by the next judgement once it has held up too many.
  void noteSlowFrame(Account& account);
  // Whether `account` held a frame up within the window of slow frames.
  bool slowLately(const Account& account) const;
  // Stops the account noted by noteSlowFrame, if any.
  void stopSlow();
  // Whether a name not started yet in the song may be, and says why not.
  bool admitNewName(const std::string& name);
  // Moves the accounts on to `frame` (a new game frame, or none).
  void follow(int64_t frame);
  // How far past the budget the scripts are at `now` (0 when within it).
  int64_t overBy(int64_t now) const;
  // The account's time in the frame under way at `now`, its running calls
  // included.
  int64_t frameTimeOf(const Account& account, int64_t now) const;
  // Stops every copy of `account`'s script, bars its name and forgives its
  // time, with `line` for the song.
  void stopAccount(Account& account, const std::string& line);
  // Shows a line on the owner's screen and writes it.
  void say(const std::string& line);
  // How far past the budget the scripts may go before the heaviest stop.
  int64_t grace() const;

  Weak<Object> ownerObject_;
  ScriptOwner* owner_ = nullptr;
  bool song_ = false;
  // Keyed by the script's name; an account lives while a copy runs, while
  // its time is in the window, or for good once stopped.
  std::unordered_map<std::string, Account> accounts_;
  int32_t members_ = 0;
  bool countRefusalSaid_ = false;
  // The names started in the song, and the time its scripts took past
  // kFrameTime in its finished frames.
  std::unordered_set<std::string> names_;
  int64_t held_ = 0;
  bool namesRefusalSaid_ = false;
  // An account that has held up too many frames, to be stopped.
  Account* slow_ = nullptr;
  // Rounds of stops for the scripts' time together, in the song.
  int32_t stopRounds_ = 0;
  bool boxShown_ = false;
  // The calls under way, outermost first.
  std::vector<Call> calls_;
  // The frame under way (-1: none), the window's finished frames and the
  // accounts' time in them, and all the time spent in the frame under way
  // by calls that have ended (those of stopped scripts too).
  int64_t frame_ = -1;
  int64_t windowFrames_ = 0;
  int64_t windowTime_ = 0;
  int64_t frameTime_ = 0;
  // Lines and bytes written in the frame under way, and in all.
  int32_t frameLines_ = 0;
  size_t frameBytes_ = 0;
  bool frameCut_ = false;
  size_t bytes_ = 0;
  bool allCut_ = false;
};
