#pragma once
// The Lua script host: one per script file a song loads. It owns one Lua
// state, runs the file in it, publishes the song's globals, registers the
// scripting interface, calls the script's event functions and converts
// values between the game and Lua both ways.
//
// The host knows no screen. Whoever runs its scripts (the song screen) is
// its owner (ScriptOwner): the host asks it for the song's values among the
// globals and shows its diagnostic lines through it, and the callbacks that
// reach the song find the song as the host's owner. The owner is held
// weakly: once it is gone the host has none.
//
// Mod scripts are downloaded code, so a state is a sandbox from its first
// line (see `createState` in TavrelLua.cpp): only the safe standard
// libraries, text chunks only, every call and every frame bounded by an
// instruction count (work done in C for the script is charged by its size)
// and by time (the game's work in the callbacks it calls included), the
// nesting of calls between C and the script bounded, what a script writes
// bounded per line, and every state bounded in memory. All the scripts of
// one owner share one budget besides (ScriptBudget: how many run, the time
// they take of every frame together, what they write): the owner holds it,
// and every host, copy and top level of the owner's charges it.
// A script that errs, runs away or asks for too much gets a diagnostic line
// and, where it is the script's fault, is stopped; the game always goes on.
//
// Invariants:
// - A host without a state (load failed, or stopped) ignores every call:
//   `call` answers `Function_Continue`, `getBool` false.
// - `call` leaves the Lua stack as it found it, also when calls nest (a
//   callback raising an event on every host, this one included).
// - `stop` while a function of this host is running only marks the host:
//   the running function is unwound at its next instruction and the state is
//   closed when the outermost call returns.
//
// Everything here is main-thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"
#include "source/script/ScriptBudget.h"

struct lua_State;
struct lua_Debug;
class FlxText;
class TavrelLua;
class TavrelLuaCallbacks;

// The song's values a script sees among its globals when it loads; null
// where there is no chart or no running song.
struct SongGlobals {
  Dynamic bpm, scrollSpeed, songName;  // the chart's
  bool isStoryMode = false;
  int32_t difficulty = 1;
  int32_t week = 0;
  bool seenCutscene = false;
  Dynamic healthGainMult, healthLossMult, instakillOnMiss, botPlay, practice;
  Dynamic defaultBoyfriendX, defaultBoyfriendY, defaultOpponentX, defaultOpponentY, defaultGirlfriendX,
      defaultGirlfriendY;
  Dynamic boyfriendName, dadName, gfName;  // the chart's
};

// Who runs a host's scripts.
class ScriptOwner {
 public:
  virtual ~ScriptOwner() = default;
  // The object the owner is, which the host holds weakly.
  virtual Object& scriptOwnerObject() = 0;
  // The song's values among the globals of a script that has just loaded.
  virtual SongGlobals songGlobals() = 0;
  // Shows a script's diagnostic line on screen.
  virtual void showScriptLine(const std::string& line) = 0;
  // The object the scripts' paths start from when the owner is not the song
  // screen (the editors' chart play test); none by default.
  virtual Ref<Object> scriptRootObject() { return nullptr; }
  // The budget all the owner's scripts charge together, made on first use:
  // an owner that runs scripts holds it for as long as it lives (its hosts
  // hold it too, so it outlasts an owner torn down under them).
  const std::shared_ptr<ScriptBudget>& scriptBudget();

 private:
  std::shared_ptr<ScriptBudget> scriptBudget_;
};

class TavrelLua : public Object {
  BT_CLASS(TavrelLua, Object)

 public:
  // Answers of script events.
  static constexpr int32_t Function_Continue = 0;
  static constexpr int32_t Function_Stop = 1;

  // Limits of one state. Instructions count per outermost call (the file's
  // top level, one event, one timer's completion) and per frame, all the
  // script's calls in the frame together; a script over either budget is
  // stopped. Without a running game every outermost call is a frame of its
  // own. Tests lower them; `initClass` puts them back.
  static int64_t instructionBudget;
  static int64_t frameInstructionBudget;
  // Beside the counts, the time all of a script's calls in one frame may
  // take together, in microseconds: a backstop for single instructions
  // whose cost grows with the size of what they touch (comparing or
  // joining texts of megabytes), which the counts see as one each; the hook
  // looks at it the more often the larger the state's blocks are (see
  // kHookWindowBytes).
  static int64_t frameTimeLimit;
  // The clock that time is read from, in microseconds (a test gives its
  // own). A script's time includes the game's work in the callbacks it
  // calls: that work is done because the script asked for it.
  static int64_t (*clock)();
  // A test's clock of work: when set, each count of instructions charged to
  // a script (by the count hook or for work in C) is handed to it before
  // the clock is read, so that its `clock` moves on by the work done and
  // which bound stops a script does not depend on the machine's speed.
  static void (*workDone)(int64_t instructions);
  // The time the scripts' bounds read: `clock` less the time message boxes
  // have held the game up (each such box's time is no script's).
  static int64_t scriptClock();
  // The game frame scripts run in: the running game's update step, -1
  // without one (a test gives its own).
  static int64_t (*gameFrame)();
  static size_t memoryLimit;
  // How deep calls into scripts may nest before a call is refused: a
  // callback raising an event that raises an event ..., and every C
  // function of the sandbox that calls back into the script (gsub's
  // replacement function, sort's comparator, a coroutine resumed from
  // another, a __tostring run by print or string.format, load's reader,
  // xpcall). Such calls nest on the C stack, where Lua's own limits do not
  // look, so they count here and past the depth are a script error.
  static constexpr int32_t kMaxCallDepth = 32;
  // Work done in C for a script is charged as one instruction per this many
  // bytes it copies or makes (about what one instruction costs).
  static constexpr int64_t kBytesPerInstruction = 2;
  // What scripts write (print, debugPrint, their warnings and errors): a
  // line longer than kMaxOutputLine bytes is cut, and past
  // kMaxOutputLinesPerFrame lines or kMaxOutputBytesPerFrame bytes in one
  // frame the rest of the frame's lines are dropped, with one line saying
  // so; past kMaxOutputBytesPerScript in all, every later line is. The
  // bounds past the first hold for all the scripts of a budget together: a
  // song's scripts and their copies share them.
  static constexpr size_t kMaxOutputLine = 4000;
  static constexpr int32_t kMaxOutputLinesPerFrame = 50;
  static constexpr size_t kMaxOutputBytesPerFrame = size_t{16} << 10;
  static constexpr size_t kMaxOutputBytesPerScript = size_t{8} << 20;
  // Conversion bounds: nesting depth of tables and lists, values per
  // conversion, and the bytes of the texts one conversion copies (a text
  // argument of a callback past it is a script error, refused before it is
  // copied).
  static constexpr int32_t kMaxConvertDepth = 64;
  static constexpr int32_t kMaxConvertValues = 1 << 20;
  static constexpr size_t kMaxConvertTextBytes = size_t{1} << 20;
  // The largest block a state may hold (one text, one table's part): what
  // one instruction can compare or copy in C.
  static constexpr size_t kMaxBlockBytes = size_t{32} << 20;
  // The count hook runs once per kHookInterval instructions, and more often
  // while the state holds large blocks: one instruction comparing or
  // joining texts works in C on up to a block's bytes, so between two runs
  // of the hook the instructions together touch at most about
  // kHookWindowBytes (see hookIntervalFor).
  static constexpr int kHookInterval = 1000;
  static constexpr size_t kHookWindowBytes = size_t{32} << 20;
  // The hook interval for a state whose largest block is below
  // `largestBlock` bytes.
  static int hookIntervalFor(size_t largestBlock);
  // A chunk given to load or loadstring is refused past kMaxChunkBytes, and
  // charged kParseInstructionsPerByte a byte before it is parsed (parsing
  // runs in C, unseen by the hook).
  static constexpr size_t kMaxChunkBytes = size_t{2} << 20;
  static constexpr int64_t kParseInstructionsPerByte = 8;

  // Loads and runs the script at `path` (a game path under mods/ or
  // assets/), publishes the globals, registers the callbacks and calls
  // "onCreate", for `owner` (none: a host of no song, with a budget of its
  // own). A script that does not load gives a host without a state; one the
  // owner's budget does not start (too many running, or stopped before in
  // this song) gives null, said once.
  static Ref<TavrelLua> create(const std::string& path, ScriptOwner* owner = nullptr);
  // A script of another kind than the song's: the same sandbox, bounds,
  // loading, calls and report of a file that does not load, with globals
  // and callbacks of its own instead of the song's (published and
  // registered at the same point, after the file has run).
  struct Interface {
    void (*publishGlobals)(TavrelLua& host) = nullptr;
    const TavrelLuaCallbacks* callbacks = nullptr;
  };
  static Ref<TavrelLua> create(const std::string& path, ScriptOwner* owner, const Interface& interface);
  ~TavrelLua() override;

  // Who runs this script, or null (none was given, or it is gone).
  ScriptOwner* owner() const { return ownerObject_.get() ? owner_ : nullptr; }

  // ---- by name
  // The script path as given, once it loaded; empty when loading failed.
  const std::string& get_scriptName() const { return scriptName_; }
  // Set once by the script's `close`; never cleared.
  bool get_gonnaClose() const { return gonnaClose_; }
  void set_gonnaClose(bool v) { gonnaClose_ = gonnaClose_ || v; }
  // Whether the host still has its Lua state.
  bool hasState() const { return lua_ != nullptr && !stopRequested_; }
  // The raw state (callback families push and read values through it).
  lua_State* get_lua() const { return lua_; }

  // ---- operations
  // Calls the global function `name` with `args`; its one result converted
  // (null when it returns nothing or fails), `Function_Continue` when it is
  // not defined or the host has no state. A failure is written and shown on
  // the song screen, so a modder sees which script broke and where.
  Dynamic call(std::string_view name, Args args = {});
  // Sets a global (null removes it).
  void set(std::string_view name, const Dynamic& value);
  // Whether the global's text form is exactly "true".
  bool getBool(std::string_view name);
  // Closes the state (deferred while a function of this host runs).
  void stop();
  // A script diagnostic: shown on screen and traced, when the script's
  // debug mode (and, for deprecations, its deprecation warnings) is on, or
  // always with `alwaysShow`; within the output bounds above.
  void luaTrace(const std::string& text, bool alwaysShow = false, bool deprecationWarning = false);
  // A line the script prints: traced (not shown), within the output bounds.
  void printLine(std::string_view text);

  // ---- delivering an event to every host (the song screen's callOnLuas)
  // Calls `event` on each host that stood in `hosts` when the pass started,
  // in that order, and is still there when its turn comes: a host added
  // during the pass hears the next event, one taken out hears no more of
  // this one, and taking one out never makes another miss it. The pass
  // allocates nothing once its lists have grown. The combined answer starts as
  // `Function_Continue`; an answer other than that replaces it, except that
  // an answer of null (a function that returned nothing) never replaces an
  // earlier answer. When the outermost pass ends, the hosts on `closing` are
  // taken out of `hosts` and stopped, and `closing` is emptied; a nested pass
  // (an event raised from inside an event) leaves them for the outermost one.
  static Dynamic callOnHosts(std::vector<Ref<TavrelLua>>& hosts, std::vector<Ref<TavrelLua>>& closing,
                             std::string_view event, Args args = {});

  // ---- value conversion (the Lua side is the top of `L`'s stack)
  // Pushes one value; kinds that cannot cross push nil with a diagnostic.
  static void toLua(lua_State* L, const Dynamic& value);
  // The value at stack index `index`; kinds that cannot cross give null with
  // a diagnostic. The stack is left as it was.
  static Dynamic fromLua(lua_State* L, int index);
  // The same, adding the work of the conversion in instructions (table
  // values walked, text bytes copied) to `work`.
  static Dynamic fromLua(lua_State* L, int index, int64_t& work);

  // Charges `count` instructions of work done for the running script (C
  // code it called that the count hook cannot see); over the budget the
  // script is stopped as by the hook.
  static void chargeInstructions(lua_State* L, int64_t count);
  // The same for `bytes` bytes copied or made (see kBytesPerInstruction).
  static void chargeBytes(lua_State* L, size_t bytes);
  // lua_call for a C function of the sandbox calling back into the script:
  // the call counts against kMaxCallDepth (a script error past it), and an
  // error of the called function passes on unchanged.
  static void callBack(lua_State* L, int nargs, int nresults);

  // The host a state belongs to (callbacks find theirs this way).
  static TavrelLua* hostOf(lua_State* L);

  // Class set-up (limits back to their defaults).
  static void initClass();
  static void shutdownClass();

 private:
  explicit TavrelLua() = default;
  // Loads the file as `create` says, charging all of it to the budget.
  void load(const std::string& path);
  void loadInBudget(const std::string& path);
  // The box of a script that did not load, its time left out of the
  // scripts' clock.
  static void showErrorBox(const std::string& error);
  static int64_t heldByBoxes_;
  void createState();
  void publishGlobals();
  void closeState();
  // Entering and leaving the state from the game (calls, globals): counts
  // the nesting and the instructions of the outermost entry, and closes a
  // stopped state when that ends. `enter` refuses past kMaxCallDepth.
  bool enter(std::string_view what);
  void leave();
  // The outermost entry's start and end: a new frame's counts start afresh,
  // the call's instructions add to its frame's, and its time is charged to
  // the budget, which is judged.
  void beginOutermost(std::string_view what);
  void endOutermost();
  // Starts the counts of a new frame when the game has moved on to one.
  void followFrame();
  // Whether a line of `bytes` bytes may still be written (the budget's
  // output bounds).
  bool mayWrite(size_t bytes);
  // Writes why the running script is stopped for going over its budget.
  void traceOverBudget();
  // Writes and shows a line naming the script, which is not started again
  // in the song.
  void traceStop(const std::string& line);
  // Takes the host out of its budget (once).
  void leaveBudget();
  // Runs `fn(L)` in protected mode (see TavrelLua.cpp).
  template <class F>
  bool protect(lua_State* L, const F& fn);
  // The anchored copy of an event name (see `eventNames_`).
  const std::string& eventName(lua_State* L, std::string_view name);
  // Marks the running script as stopped: its current call unwinds.
  void abortRunning();
  static void countHook(lua_State* L, lua_Debug* ar);
  // Replaces the string library's pattern functions (TavrelLuaPatterns.cpp).
  static void openBoundedPatterns(lua_State* L);
  // Replaces the library functions that do work in C by the size of what
  // they are given, and those that call back into the script, with versions
  // that charge the work and count the nesting (TavrelLuaLibrary.cpp).
  static void openChargedLibrary(lua_State* L);
  static void* allocate(void* ud, void* ptr, size_t oldSize, size_t newSize);
  // Writes the error of a failed event call and shows it on the song
  // screen (a bounded number per host, cut as printed lines are; the same
  // line as the last shown is written only).
  void reportError(std::string_view event, const std::string& message);
  friend class TavrelLuaCallbacks;
  friend class ScriptBudget;

  lua_State* lua_ = nullptr;
  Interface interface_;
  std::string scriptName_;
  Weak<Object> ownerObject_;
  ScriptOwner* owner_ = nullptr;
  bool gonnaClose_ = false;
  // Nesting of calls into this state, the thread a callback of it runs in
  // (a coroutine's when called from one), the instructions counted in the
  // outermost call and how many it may reach (the call's budget, or what is
  // left of the frame's when that is less).
  int32_t depth_ = 0;
  lua_State* running_ = nullptr;
  int64_t instructions_ = 0;
  int64_t instructionLimit_ = 0;
  // When the outermost call began (steady clock, microseconds), and how long
  // it may run (what is left of the frame's time).
  int64_t callStart_ = 0;
  int64_t timeAllowed_ = 0;
  // The frame the counts below belong to (the game's frame when it began;
  // none without a game), and the instructions and microseconds of the
  // frame's earlier outermost calls.
  int64_t frame_ = -1;
  int64_t frameInstructions_ = 0;
  int64_t frameTime_ = 0;
  // The budget the host charges (its owner's, or one of its own) and its
  // account there while it is in it.
  std::shared_ptr<ScriptBudget> budget_;
  ScriptBudget::Account* budgetAccount_ = nullptr;
  // Set by `stop` during a call and by a runaway call: calls unwind and the
  // state closes when the outermost call returns.
  bool stopRequested_ = false;
  bool aborting_ = false;
  // Bytes the state holds (its allocator keeps this, and takes them from
  // the content memory budget, which all scripts share with the graphics),
  // and whether the budget has refused the state a block yet (said once).
  size_t memory_ = 0;
  bool budgetRefused_ = false;
  // The state's blocks of kSmallestLargeBlock bytes and more, counted by the
  // power of two below their size, the highest such power held, and the
  // hook interval that follows from it (the one in force).
  static constexpr int kSmallestLargeBlockBit = 14;
  static constexpr int kLargeBlockBits = 48;
  int32_t largeBlocks_[kLargeBlockBits] = {};
  int largestBlockBit_ = -1;
  int hookInterval_ = kHookInterval;
  void countBlock(size_t bytes, int change);
  std::string currentEvent_;
  int32_t errorsReported_ = 0;
  // The error line shown last, so that one failing the same way every frame
  // shows once instead of filling the screen with copies.
  std::string lastErrorShown_;
  // The registry slot of the protected-call trampoline, and the names of
  // events called so far, kept alive in the state so that calling one again
  // finds its interned string instead of making it anew.
  int protectRef_ = -2;
  std::deque<std::string> eventNames_;  // a deque: names stay put while calls nest
};
