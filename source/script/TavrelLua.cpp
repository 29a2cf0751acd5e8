// The script host: the sandboxed state, loading, calls into the script,
// globals and the instruction and memory bounds. Values cross in
// TavrelLuaValues.cpp; the callbacks live in TavrelLuaCallbacks.cpp and the
// family files.

#include "source/script/TavrelLua.h"

#include <lua.hpp>
#include <luajit.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/MemoryBudget.h"
#include "platform/Window.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/CoolUtil.h"
#include "source/core/DecodeTime.h"
#include "source/core/GameVersion.h"
#include "source/core/Paths.h"
#include "source/data/WeekData.h"
#include "source/script/TavrelLuaCallbacks.h"

namespace {

constexpr int64_t kDefaultInstructionBudget = 50'000'000;
// All of a script's calls in one frame together: twice one call's, so one
// heavy event still fits beside the frame's ordinary ones.
constexpr int64_t kDefaultFrameInstructionBudget = 100'000'000;
// Several times what the frame's instructions take on a slow machine, so
// that it stops only what the counts cannot see.
constexpr int64_t kDefaultFrameTimeLimit = 3'000'000;
constexpr size_t kDefaultMemoryLimit = size_t{256} << 20;
// Errors of event calls written per host; the rest are counted silently.
constexpr int32_t kMaxErrorReports = 20;

// Calls into scripts under way, all hosts together (a callback can raise an
// event on every host, which can call a callback ...).
int32_t gCallDepth = 0;
// Event passes under way (see callOnHosts).
int32_t gPassDepth = 0;

// A protected call by a C function of the sandbox into the script, counted
// with the calls into scripts: such calls nest on the C stack (a gsub whose
// replacement function calls gsub ...), so past kMaxCallDepth the call is a
// script error instead. Answers lua_pcall's status.
int nestedPcall(lua_State* L, int nargs, int nresults) {
  if (gCallDepth >= TavrelLua::kMaxCallDepth)
    return luaL_error(L, "calls between the game and the script nested deeper than %d", TavrelLua::kMaxCallDepth);
  ++gCallDepth;
  int status = lua_pcall(L, nargs, nresults, 0);
  --gCallDepth;
  return status;
}

// The hosts each pass walks, one list per nesting depth: kept between passes
// (emptied, their room kept), so a pass allocates nothing once they have
// grown. A deque: a nested pass adding a depth never moves an outer list.
std::deque<std::vector<Ref<TavrelLua>>>& passSnapshots() {
  static std::deque<std::vector<Ref<TavrelLua>>> snapshots;
  return snapshots;
}

// The text of an error value: strings and numbers as Lua shows them, any
// other value by its type (a script that errors with a table still fails).
std::string errorText(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER) {
    size_t len = 0;
    lua_pushvalue(L, index);
    const char* s = lua_tolstring(L, -1, &len);
    std::string text(s, len);
    lua_pop(L, 1);
    return text;
  }
  return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

// ---- the sandbox's replacements

// Reads a chunk that a script hands to `load`: a text, or a function
// returning pieces until it returns nil or the empty text. Leaves the text
// on the stack.
int gatherChunk(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING) {
    lua_pushvalue(L, 1);
    return 1;
  }
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_pushliteral(L, "");
  for (;;) {
    lua_pushvalue(L, 1);
    TavrelLua::callBack(L, 0, 1);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      break;
    }
    if (lua_type(L, -1) != LUA_TSTRING) return luaL_error(L, "reader function must return a string");
    if (lua_objlen(L, -1) == 0) {
      lua_pop(L, 1);
      break;
    }
    lua_concat(L, 2);
    // Past the bound the chunk is refused anyway: no more is read.
    if (lua_objlen(L, -1) > TavrelLua::kMaxChunkBytes) break;
  }
  return 1;
}

// `load` and `loadstring` of text chunks only: a chunk of bytecode (it
// begins with the escape byte) is refused as Lua's own mode "t" refuses it.
// Parsing is one call into C whose time grows with the chunk: a chunk past
// kMaxChunkBytes is refused as one that does not compile is, and the rest
// are charged by their size before they are parsed.
int loadTextChunk(lua_State* L, const char* defaultName) {
  gatherChunk(L);
  size_t len = 0;
  const char* text = lua_tolstring(L, -1, &len);
  const char* name = luaL_optstring(L, 2, defaultName);
  if (len > TavrelLua::kMaxChunkBytes) {
    lua_pushnil(L);
    lua_pushfstring(L, "chunk of %d bytes not loaded: a chunk may have %d at most", static_cast<int>(len),
                    static_cast<int>(TavrelLua::kMaxChunkBytes));
    return 2;
  }
  TavrelLua::chargeInstructions(L, static_cast<int64_t>(len) * TavrelLua::kParseInstructionsPerByte);
  if (luaL_loadbufferx(L, text, len, name, "t") != 0) {
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  return 1;
}
int safeLoad(lua_State* L) { return loadTextChunk(L, "=(load)"); }
int safeLoadstring(lua_State* L) {
  luaL_checktype(L, 1, LUA_TSTRING);
  lua_pushvalue(L, 1);
  lua_replace(L, 1);
  return loadTextChunk(L, lua_tostring(L, 1));
}

// `print` writes a diagnostic line instead of raw standard output, within
// the bounds of what a script writes (see printLine): the line is built
// only as far as it will be written.
int safePrint(lua_State* L) {
  int n = lua_gettop(L);
  std::string line;
  lua_getglobal(L, "tostring");
  for (int i = 1; i <= n; ++i) {
    lua_pushvalue(L, -1);
    lua_pushvalue(L, i);
    TavrelLua::callBack(L, 1, 1);
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    if (i > 1 && line.size() <= TavrelLua::kMaxOutputLine) line += '\t';
    if (s && line.size() <= TavrelLua::kMaxOutputLine)
      line.append(s, std::min(len, TavrelLua::kMaxOutputLine + 1 - line.size()));
    lua_pop(L, 1);
  }
  if (TavrelLua* host = TavrelLua::hostOf(L)) host->printLine(line);
  return 0;
}

// A host's protected call: the function to run and what it runs on.
struct ProtectedCall {
  void (*invoke)(const void* fn, lua_State* L);
  const void* fn;
};

int runProtected(lua_State* L) {
  const auto* call = static_cast<const ProtectedCall*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  call->invoke(call->fn, L);
  return 0;
}

// `xpcall` whose message handler runs after the failed call has unwound.
// Lua runs a handler at the point of the error, which for an error raised
// by the count hook is still inside the hook, where hooks are off: a
// handler that loops would never be stopped. Without the debug library a
// handler cannot look at the failed call's stack anyway, so running it
// afterwards gives it the same error value and the same answer.
int safeXpcall(lua_State* L) {
  luaL_checkany(L, 2);
  int n = lua_gettop(L);
  lua_pushvalue(L, 1);
  for (int i = 3; i <= n; ++i) lua_pushvalue(L, i);
  if (nestedPcall(L, n - 2, LUA_MULTRET) == 0) {
    lua_pushboolean(L, 1);
    lua_insert(L, n + 1);
    return lua_gettop(L) - n;
  }
  lua_pushvalue(L, 2);
  lua_insert(L, -2);
  if (nestedPcall(L, 1, 1) != 0) {
    lua_pop(L, 1);
    lua_pushliteral(L, "error in error handling");
  }
  lua_pushboolean(L, 0);
  lua_insert(L, -2);
  return 2;
}

void openLibrary(lua_State* L, lua_CFunction open, const char* name) {
  lua_pushcfunction(L, open);
  lua_pushstring(L, name);
  lua_call(L, 1, 0);
}

}  // namespace

int64_t TavrelLua::instructionBudget = kDefaultInstructionBudget;
int64_t TavrelLua::frameInstructionBudget = kDefaultFrameInstructionBudget;
int64_t TavrelLua::frameTimeLimit = kDefaultFrameTimeLimit;
size_t TavrelLua::memoryLimit = kDefaultMemoryLimit;

namespace {
int64_t steadyMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

int64_t (*TavrelLua::clock)() = &steadyMicroseconds;
void (*TavrelLua::workDone)(int64_t instructions) = nullptr;
int64_t TavrelLua::heldByBoxes_ = 0;

int64_t TavrelLua::scriptClock() { return clock() - heldByBoxes_; }

void TavrelLua::showErrorBox(const std::string& error) {
  // The box holds the game up for as long as it is open, which is nobody's
  // time: the scripts' clock leaves it out (the calls under way, this one's
  // loading among them, are charged as if it had not been up).
  const int64_t before = clock();
  platform::Window::alert(error, "Error on .LUA script!");
  heldByBoxes_ += std::max<int64_t>(0, clock() - before);
}

namespace {
// The game's update steps are its frames (a counter scripts cannot write).
int64_t runningGameFrame() { return FlxG::game ? static_cast<int64_t>(FlxG::game->updateSteps) : -1; }
}  // namespace

int64_t (*TavrelLua::gameFrame)() = &runningGameFrame;

namespace {
// A script is its file: two spellings of one path, or a link to the file
// (symbolic or hard: the file's device and inode), are one script.
std::string scriptKey(const std::string& path) {
  if (const std::optional<std::string> disk = Paths::confine(path)) {
    if (const std::optional<std::string> file = platform::FileSystem::identity(*disk)) return "file " + *file;
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::weakly_canonical(*disk, ec);
    if (!ec) return file.string();
  }
  return platform::ContentPath::normalize(path, true).value_or(path);
}
}  // namespace

void TavrelLua::initClass() {
  instructionBudget = kDefaultInstructionBudget;
  frameInstructionBudget = kDefaultFrameInstructionBudget;
  frameTimeLimit = kDefaultFrameTimeLimit;
  clock = &steadyMicroseconds;
  workDone = nullptr;
  heldByBoxes_ = 0;
  gameFrame = &runningGameFrame;
  memoryLimit = kDefaultMemoryLimit;
  // Decodes are timed on the scripts' clock, which their budget reads.
  DecodeTime::clock = &TavrelLua::scriptClock;
}

const std::shared_ptr<ScriptBudget>& ScriptOwner::scriptBudget() {
  if (!scriptBudget_) scriptBudget_ = std::make_shared<ScriptBudget>(this);
  return scriptBudget_;
}

void TavrelLua::shutdownClass() {
  initClass();
  passSnapshots().clear();
}

// ---- the state

// Runs `fn` on `L` in protected mode, so that a Lua error raised by the
// host's own use of the state (out of memory near the state's limit) comes
// back as false instead of ending the program. The trampoline is made once
// per state and kept in its registry: a call allocates nothing. The stack
// is left as found.
template <class F>
bool TavrelLua::protect(lua_State* L, const F& fn) {
  ProtectedCall call{[](const void* f, lua_State* S) { (*static_cast<const F*>(f))(S); }, &fn};
  int top = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, protectRef_);
  lua_pushlightuserdata(L, &call);
  int status = lua_pcall(L, 1, 0, 0);
  lua_settop(L, top);
  return status == 0;
}

const std::string& TavrelLua::eventName(lua_State* L, std::string_view name) {
  for (const std::string& known : eventNames_)
    if (known == name) return known;
  const std::string& added = eventNames_.emplace_back(name);
  // A registry reference keeps the interned string alive.
  protect(L, [&](lua_State* S) {
    lua_pushlstring(S, added.data(), added.size());
    luaL_ref(S, LUA_REGISTRYINDEX);
  });
  return added;
}

void* TavrelLua::allocate(void* ud, void* ptr, size_t oldSize, size_t newSize) {
  using platform::MemoryBudget;
  using platform::MemoryUse;
  auto* host = static_cast<TavrelLua*>(ud);
  size_t held = ptr ? oldSize : 0;
  if (newSize == 0) {
    std::free(ptr);
    host->countBlock(held, -1);
    host->memory_ -= held;
    MemoryBudget::give(MemoryUse::Scripts, held);
    return nullptr;
  }
  if (newSize > held && (host->memory_ - held + newSize > memoryLimit || newSize > kMaxBlockBytes)) return nullptr;
  // What a running script makes is work done for it: a string.rep, upper or
  // concat of megabytes is one call, but its bytes are charged. The
  // allocation that goes over the budget is refused (Lua raises its memory
  // error) and the script is stopped; no Lua is run from here.
  if (newSize > held && host->depth_ > 0 && !host->aborting_) {
    host->instructions_ += static_cast<int64_t>((newSize - held) / kBytesPerInstruction);
    if (host->instructions_ > host->instructionLimit_) {
      host->traceOverBudget();
      host->abortRunning();
      return nullptr;
    }
  }
  // Each state has its own bound, and all of them together take from the
  // budget they share with the graphics: many scripts cannot add up to more
  // than one program can hold.
  if (newSize > held && !MemoryBudget::take(MemoryUse::Scripts, newSize - held)) {
    if (!host->budgetRefused_)
      BT_TRACE((host->scriptName_.empty() ? std::string("a script") : host->scriptName_) + ": " +
               MemoryBudget::refusal(MemoryUse::Scripts, newSize - held, "the script's memory"));
    host->budgetRefused_ = true;
    return nullptr;
  }
  void* p = std::realloc(ptr, newSize);
  if (!p) {
    if (newSize > held) MemoryBudget::give(MemoryUse::Scripts, newSize - held);
    return nullptr;
  }
  if (newSize < held) MemoryBudget::give(MemoryUse::Scripts, held - newSize);
  host->memory_ = host->memory_ - held + newSize;
  host->countBlock(held, -1);
  host->countBlock(newSize, 1);
  return p;
}

int TavrelLua::hookIntervalFor(size_t largestBlock) {
  if (largestBlock <= kHookWindowBytes / kHookInterval) return kHookInterval;
  return static_cast<int>(std::max<size_t>(1, kHookWindowBytes / largestBlock));
}

// Blocks below kSmallestLargeBlockBit's power are not counted: the hook's
// interval is kHookInterval whatever their number.
void TavrelLua::countBlock(size_t bytes, int change) {
  if (bytes >> kSmallestLargeBlockBit == 0) return;
  int bit = kSmallestLargeBlockBit;
  while (bit + 1 < kLargeBlockBits && bytes >> (bit + 1) != 0) ++bit;
  largeBlocks_[bit] += change;
  if (change > 0 && bit > largestBlockBit_) largestBlockBit_ = bit;
  while (largestBlockBit_ >= 0 && largeBlocks_[largestBlockBit_] == 0)
    largestBlockBit_ = largestBlockBit_ > kSmallestLargeBlockBit ? largestBlockBit_ - 1 : -1;
  const int interval = hookIntervalFor(largestBlockBit_ < 0 ? 0 : size_t{2} << largestBlockBit_);
  if (interval == hookInterval_) return;
  hookInterval_ = interval;
  // At once, not at the hook's next run: a script that has just made a long
  // text may be comparing it already. (A state being made or closed has no
  // hook yet, or no more; one being stopped runs it at every instruction.)
  if (lua_ && !aborting_) lua_sethook(lua_, &TavrelLua::countHook, LUA_MASKCOUNT, interval);
}

TavrelLua* TavrelLua::hostOf(lua_State* L) {
  void* ud = nullptr;
  lua_Alloc alloc = lua_getallocf(L, &ud);
  return alloc == &TavrelLua::allocate ? static_cast<TavrelLua*>(ud) : nullptr;
}

// Scripts come from mods, which are downloaded code. The state is made a
// sandbox before the script's first line runs:
// - only the base library (without dofile, loadfile and newproxy, with load
//   and loadstring taking text chunks only and an xpcall whose handler runs
//   under the count hook), string (without dump, and with pattern
//   matching whose steps count as instructions), table,
//   math, bit and coroutine are opened, plus an `os` holding only clock,
//   time and date; no io, package or require, debug, ffi or jit;
// - the JIT compiler is off, so the count hook sees every instruction and a
//   script that never returns is stopped (see countHook);
// - the state's allocator refuses to hold more than `memoryLimit` bytes.
// Scripts are read as text through `Paths`, so they come from assets/ or
// mods/ only.
void TavrelLua::createState() {
  lua_State* L = lua_newstate(&TavrelLua::allocate, this);
  if (!L) return;
  luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
  openLibrary(L, luaopen_base, "");
  openLibrary(L, luaopen_table, LUA_TABLIBNAME);
  openLibrary(L, luaopen_string, LUA_STRLIBNAME);
  openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
  openLibrary(L, luaopen_bit, LUA_BITLIBNAME);

  lua_pushcfunction(L, luaopen_os);
  lua_pushstring(L, LUA_OSLIBNAME);
  lua_call(L, 1, 1);
  lua_createtable(L, 0, 3);
  for (const char* name : {"clock", "time", "date"}) {
    lua_getfield(L, -2, name);
    lua_setfield(L, -2, name);
  }
  lua_setglobal(L, LUA_OSLIBNAME);
  lua_pop(L, 1);

  // newproxy makes userdata whose __gc runs Lua code with hooks off.
  for (const char* name :
       {"dofile", "loadfile", "newproxy", "module", "require", "package", "io", "debug", "jit", "ffi"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  lua_register(L, "load", &safeLoad);
  lua_register(L, "loadstring", &safeLoadstring);
  lua_register(L, "print", &safePrint);
  lua_register(L, "xpcall", &safeXpcall);
  lua_getglobal(L, LUA_STRLIBNAME);
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  lua_pop(L, 1);
  openBoundedPatterns(L);
  openChargedLibrary(L);

  lua_pushcfunction(L, &runProtected);
  protectRef_ = luaL_ref(L, LUA_REGISTRYINDEX);

  lua_sethook(L, &TavrelLua::countHook, LUA_MASKCOUNT, hookInterval_);
  lua_settop(L, 0);
  lua_ = L;
}

void TavrelLua::countHook(lua_State* L, lua_Debug*) {
  const TavrelLua* host = hostOf(L);
  chargeInstructions(L, host ? host->hookInterval_ : kHookInterval);
}

void TavrelLua::chargeInstructions(lua_State* L, int64_t count) {
  TavrelLua* host = hostOf(L);
  if (!host || host->depth_ == 0) return;
  if (host->aborting_) {
    luaL_error(L, "script stopped");
    return;
  }
  host->instructions_ += count;
  if (workDone) workDone(count);
  const int64_t now = scriptClock();
  if (host->instructions_ <= host->instructionLimit_ && now - host->callStart_ < host->timeAllowed_) {
    // The song's scripts together: this one may be among those to stop.
    host->budget_->judge(now, host);
    if (!host->aborting_) return;
    luaL_error(L, "script stopped: the song's scripts ran too long");
    return;
  }
  host->traceOverBudget();
  host->abortRunning();
  luaL_error(L, "script stopped: ran too long");
}

void TavrelLua::chargeBytes(lua_State* L, size_t bytes) {
  chargeInstructions(L, static_cast<int64_t>(bytes / kBytesPerInstruction));
}

void TavrelLua::callBack(lua_State* L, int nargs, int nresults) {
  if (nestedPcall(L, nargs, nresults) != 0) lua_error(L);
}

void TavrelLua::traceOverBudget() {
  std::string line;
  if (instructions_ <= instructionLimit_) {
    line = scriptName_ + ": stopped: " + currentEvent_ + " ran longer than the " +
           std::to_string(frameTimeLimit / 1000) + " ms all of its calls may take in one frame";
  } else if (instructionLimit_ < instructionBudget) {
    line = scriptName_ + ": stopped: " + currentEvent_ + " went over the " + std::to_string(frameInstructionBudget) +
           " instructions all of its calls may take in one frame";
  } else {
    line = scriptName_ + ": stopped: " + currentEvent_ + " ran over " + std::to_string(instructionBudget) +
           " instructions without returning";
  }
  traceStop(line);
}

void TavrelLua::traceStop(const std::string& line) {
  // A stopped script is the mod's fault, and its author sees it on the song
  // screen whatever the debug mode (the script is not asked: it is stopping).
  if (ScriptOwner* shownBy = owner()) shownBy->showScriptLine(line);
  BT_TRACE(line);
  budget_->barred(*this);
}

void TavrelLua::abortRunning() {
  stopRequested_ = true;
  if (aborting_ || !lua_) return;
  aborting_ = true;
  // From now on every instruction raises the error, so a script that catches
  // it with pcall cannot keep running: the next instruction after the pcall
  // raises it again, up to the host's own call.
  lua_sethook(lua_, &TavrelLua::countHook, LUA_MASKCOUNT, 1);
}

void TavrelLua::closeState() {
  leaveBudget();
  if (!lua_) return;
  lua_State* L = lua_;
  lua_ = nullptr;
  running_ = nullptr;
  lua_close(L);
  stopRequested_ = false;
  aborting_ = false;
}

void TavrelLua::leaveBudget() {
  if (budget_) budget_->leave(*this);
}

TavrelLua::~TavrelLua() { closeState(); }

// ---- construction

Ref<TavrelLua> TavrelLua::create(const std::string& path, ScriptOwner* owner) { return create(path, owner, {}); }

Ref<TavrelLua> TavrelLua::create(const std::string& path, ScriptOwner* owner, const Interface& interface) {
  std::shared_ptr<ScriptBudget> budget = owner ? owner->scriptBudget() : std::make_shared<ScriptBudget>(nullptr);
  const std::string key = scriptKey(path);
  if (!budget->admit(key, path)) return nullptr;
  Ref<TavrelLua> host(new TavrelLua());
  host->interface_ = interface;
  if (owner) {
    host->ownerObject_ = Weak<Object>(&owner->scriptOwnerObject());
    host->owner_ = owner;
  }
  host->budget_ = std::move(budget);
  host->budget_->join(*host, key, path);
  host->load(path);
  return host;
}

void TavrelLua::load(const std::string& path) {
  // The whole loading is the script's time: reading, its state, its top
  // level, its globals, its interface and its onCreate.
  budget_->begin(*this, scriptClock(), gameFrame());
  loadInBudget(path);
  const int64_t now = scriptClock();
  budget_->end(*this, now);
  budget_->judge(now, nullptr);
}

void TavrelLua::loadInBudget(const std::string& path) {
  std::string error;
  std::optional<std::string> text = Paths::readDiskText(path);
  if (!text) {
    error = "cannot open " + path;
  } else if (!text->empty() && (*text)[0] == '\x1b') {
    error = path + ": binary chunks are not loaded";
  } else {
    createState();
    if (!lua_) {
      error = "cannot create a Lua state for " + path;
    } else {
      // Named while its top level runs, for the diagnostics of a stop.
      scriptName_ = path;
      beginOutermost("its top level");
      ++depth_;
      ++gCallDepth;
      platform::MemoryBudget::scriptEnters();
      std::string chunkName = "@" + path;
      int status = luaL_loadbufferx(lua_, text->data(), text->size(), chunkName.c_str(), "t");
      if (status == 0) status = lua_pcall(lua_, 0, LUA_MULTRET, 0);
      if (status != 0) error = errorText(lua_, -1);
      lua_settop(lua_, 0);
      --depth_;
      --gCallDepth;
      platform::MemoryBudget::scriptLeaves();
      endOutermost();
    }
  }
  // A script stopped at its top level has been named on screen already; a
  // box for each of many would hold the song up. One that did not load is
  // not tried again in the song.
  const bool stopped = !hasState() && (stopRequested_ || error.empty());
  if (!error.empty() || stopped) {
    if (!stopped && budget_->failedToLoad(*this, error)) showErrorBox(error);
    if (!error.empty()) BT_TRACE("Error on .LUA script! " + error);
    scriptName_.clear();
    closeState();
    return;
  }
  scriptName_ = path;
  BT_TRACE("Lua file loaded succesfully:" + path);
  if (interface_.publishGlobals) interface_.publishGlobals(*this);
  else publishGlobals();
  // Publishing runs the script's own code when it hung some on its globals.
  if (!hasState()) return;
  const TavrelLuaCallbacks& callbacks = interface_.callbacks ? *interface_.callbacks : TavrelLuaCallbacks::all();
  auto registerAll = [&callbacks](lua_State* S) { callbacks.registerIn(S); };
  if (!protect(lua_, registerAll))
    BT_TRACE(scriptName_ + ": the scripting interface was not registered: out of memory");
  call("onCreate");
}

// ---- globals

void TavrelLua::publishGlobals() {
  set("Function_Stop", Function_Stop);
  set("Function_Continue", Function_Continue);
  set("luaDebugMode", false);
  set("luaDeprecatedWarnings", true);
  set("inChartEditor", false);
  set("curBpm", Conductor::bpm);
  ScriptOwner* songOwner = owner();
  const SongGlobals song = songOwner ? songOwner->songGlobals() : SongGlobals();
  set("bpm", song.bpm);
  set("scrollSpeed", song.scrollSpeed);
  set("crochet", Conductor::crochet);
  set("stepCrochet", Conductor::stepCrochet);
  FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr;
  set("songLength", music ? music->get_length() : 0.0);
  set("songName", song.songName);
  set("startedCountdown", false);
  set("isStoryMode", song.isStoryMode);
  const int32_t difficulty = song.difficulty;
  set("difficulty", difficulty);
  set("difficultyName", difficulty >= 0 && static_cast<size_t>(difficulty) < CoolUtil::difficulties.size()
                            ? Dynamic(CoolUtil::difficulties[static_cast<size_t>(difficulty)])
                            : Dynamic());
  const int32_t week = song.week;
  set("weekRaw", week);
  set("week", week >= 0 && static_cast<size_t>(week) < WeekData::weeksList.size()
                  ? Dynamic(WeekData::weeksList[static_cast<size_t>(week)])
                  : Dynamic());
  set("seenCutscene", song.seenCutscene);
  // Event functions see no module loader and no operating-system library.
  set("require", false);
  set("os", false);
  set("cameraX", 0);
  set("cameraY", 0);
  set("screenWidth", FlxG::width);
  set("screenHeight", FlxG::height);
  set("curBeat", 0);
  set("curStep", 0);
  set("score", 0);
  set("misses", 0);
  set("hits", 0);
  set("rating", 0);
  set("ratingName", "");
  set("ratingFC", "");
  set("version", std::string(CoolUtil::trim(GameVersion::engineText)));
  set("inGameOver", false);
  set("mustHitSection", false);
  set("altAnim", false);
  set("gfSection", false);
  set("healthGainMult", song.healthGainMult);
  set("healthLossMult", song.healthLossMult);
  set("instakillOnMiss", song.instakillOnMiss);
  set("botPlay", song.botPlay);
  set("practice", song.practice);
  for (int lane = 0; lane < 4; ++lane) {
    for (const char* name : {"defaultPlayerStrumX", "defaultPlayerStrumY", "defaultOpponentStrumX",
                             "defaultOpponentStrumY"})
      set(name + std::to_string(lane), 0);
  }
  set("defaultBoyfriendX", song.defaultBoyfriendX);
  set("defaultBoyfriendY", song.defaultBoyfriendY);
  set("defaultOpponentX", song.defaultOpponentX);
  set("defaultOpponentY", song.defaultOpponentY);
  set("defaultGirlfriendX", song.defaultGirlfriendX);
  set("defaultGirlfriendY", song.defaultGirlfriendY);
  set("boyfriendName", song.boyfriendName);
  set("dadName", song.dadName);
  set("gfName", song.gfName);
  set("downscroll", ClientPrefs::downScroll);
  set("middlescroll", ClientPrefs::middleScroll);
  set("framerate", ClientPrefs::framerate);
  set("ghostTapping", ClientPrefs::ghostTapping);
  set("hideHud", ClientPrefs::hideHud);
  set("timeBarType", ClientPrefs::timeBarType);
  set("scoreZoom", ClientPrefs::scoreZoom);
  set("cameraZoomOnBeat", ClientPrefs::camZooms);
  set("flashingLights", ClientPrefs::flashing);
  set("noteOffset", ClientPrefs::noteOffset);
  set("healthBarAlpha", ClientPrefs::healthBarAlpha);
  set("noResetButton", ClientPrefs::noReset);
  set("lowQuality", ClientPrefs::lowQuality);
  set("buildTarget", "windows");
}

namespace {

// `text` cut to kMaxOutputLine bytes at a character boundary, with "..."
// where it was cut: a script printing a huge value would otherwise write
// megabytes, or lay them out on screen.
std::string cutLine(std::string_view text) {
  if (text.size() <= TavrelLua::kMaxOutputLine) return std::string(text);
  size_t end = TavrelLua::kMaxOutputLine;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "...";
}

}  // namespace

void TavrelLua::luaTrace(const std::string& text, bool alwaysShow, bool deprecationWarning) {
  if (!alwaysShow && !getBool("luaDebugMode")) return;
  if (deprecationWarning && !getBool("luaDeprecatedWarnings")) return;
  const std::string line = cutLine(text);
  if (!mayWrite(line.size())) return;
  if (ScriptOwner* shownBy = owner()) shownBy->showScriptLine(line);
  BT_TRACE(line);
}

void TavrelLua::printLine(std::string_view text) {
  const std::string line = scriptName_ + ": " + cutLine(text);
  if (mayWrite(line.size())) BT_TRACE(line);
}

bool TavrelLua::mayWrite(size_t bytes) { return budget_->mayWrite(*this, bytes, gameFrame()); }

// ---- frames

// A frame is one update step of the running game (its counter is the
// game's own, which scripts cannot write). Without a game every outermost
// call is a frame of its own (see endOutermost).
void TavrelLua::followFrame() {
  const int64_t frame = gameFrame();
  if (frame >= 0 && frame == frame_) return;
  frame_ = frame;
  frameInstructions_ = 0;
  frameTime_ = 0;
}

void TavrelLua::beginOutermost(std::string_view what) {
  followFrame();
  instructions_ = 0;
  instructionLimit_ = std::min(instructionBudget, frameInstructionBudget - frameInstructions_);
  callStart_ = scriptClock();
  timeAllowed_ = frameTimeLimit - frameTime_;
  currentEvent_.assign(what);
  budget_->begin(*this, callStart_, frame_);
}

void TavrelLua::endOutermost() {
  const int64_t now = scriptClock();
  frameInstructions_ += instructions_;
  frameTime_ += now - callStart_;
  budget_->end(*this, now);
  if (frame_ < 0) followFrame();
  // Last: the budget may stop this script, closing its state.
  if (!stopRequested_) budget_->judge(now, nullptr);
}

// ---- calls

bool TavrelLua::enter(std::string_view what) {
  if (gCallDepth >= kMaxCallDepth) {
    BT_TRACE(scriptName_ + ": " + std::string(what) + " not run: calls into scripts nested deeper than " +
             std::to_string(kMaxCallDepth));
    return false;
  }
  if (depth_ == 0) beginOutermost(what);
  ++depth_;
  ++gCallDepth;
  platform::MemoryBudget::scriptEnters();
  return true;
}

void TavrelLua::leave() {
  --depth_;
  --gCallDepth;
  platform::MemoryBudget::scriptLeaves();
  if (depth_ > 0) return;
  endOutermost();
  if (stopRequested_) closeState();
}

Dynamic TavrelLua::call(std::string_view name, Args args) {
  if (!hasState()) return Function_Continue;
  Ref<TavrelLua> keep(this);
  lua_State* L = running_ ? running_ : lua_;
  const std::string& fn = eventName(L, name);
  if (!enter(fn)) return Function_Continue;
  Dynamic result = Function_Continue;
  auto invoke = [&](lua_State* S) {
    lua_getglobal(S, fn.c_str());
    if (lua_isnil(S, -1)) return;
    for (const Dynamic& a : args) toLua(S, a);
    if (lua_pcall(S, static_cast<int>(args.size()), 1, 0) != 0) {
      result = Dynamic();
      if (!stopRequested_) reportError(fn, errorText(S, -1));
      return;
    }
    switch (lua_type(S, -1)) {
      case LUA_TFUNCTION:
      case LUA_TUSERDATA:
      case LUA_TLIGHTUSERDATA:
      case LUA_TTHREAD:
        result = Function_Continue;
        break;
      case LUA_TNIL:
        result = Dynamic();
        break;
      default:
        result = fromLua(S, -1);
    }
  };
  if (!protect(L, invoke)) {
    result = Dynamic();
    if (!stopRequested_) reportError(fn, "out of memory");
  }
  leave();
  return result;
}

void TavrelLua::reportError(std::string_view event, const std::string& message) {
  if (errorsReported_ > kMaxErrorReports) return;
  ++errorsReported_;
  if (errorsReported_ > kMaxErrorReports) {
    const std::string line = scriptName_ + ": more errors; the rest are not reported";
    if (ScriptOwner* shownBy = owner()) shownBy->showScriptLine(line);
    BT_TRACE(line);
    return;
  }
  // Shown on the song screen whatever the script's debug mode: a script
  // that breaks while it runs is as much the modder's concern as one that
  // does not load. Cut as a printed line is (the message is the script's
  // own), and within the bounds of what a script writes per frame; the
  // same error again is written but not shown again.
  const std::string line = cutLine(scriptName_ + ": error in " + std::string(event) + ": " + message);
  if (!mayWrite(line.size())) return;
  ScriptOwner* shownBy = owner();
  if (shownBy && line != lastErrorShown_) {
    shownBy->showScriptLine(line);
    lastErrorShown_ = line;
  }
  BT_TRACE(line);
}

// Globals are read and written with the same bounds as calls: a script can
// hang Lua code on its global table (a metatable of _G).
void TavrelLua::set(std::string_view name, const Dynamic& value) {
  if (!hasState()) return;
  Ref<TavrelLua> keep(this);
  std::string global(name);
  if (!enter(global)) return;
  auto assign = [&](lua_State* S) {
    toLua(S, value);
    lua_setglobal(S, global.c_str());
  };
  if (!protect(running_ ? running_ : lua_, assign))
    BT_TRACE(scriptName_ + ": global " + global + " not set: out of memory or a failing metamethod");
  leave();
}

bool TavrelLua::getBool(std::string_view name) {
  if (!hasState()) return false;
  Ref<TavrelLua> keep(this);
  std::string global(name);
  if (!enter(global)) return false;
  bool answer = false;
  auto read = [&](lua_State* S) {
    lua_getglobal(S, global.c_str());
    answer = fromLua(S, -1).toString() == "true";
  };
  protect(running_ ? running_ : lua_, read);
  leave();
  return answer;
}

void TavrelLua::stop() {
  if (!lua_) return;
  if (depth_ > 0) {
    abortRunning();
    return;
  }
  closeState();
}

// ---- event passes

// The pass walks the hosts as they stood when it started, so taking one
// out (or adding one) during the pass never makes a later host miss it.
Dynamic TavrelLua::callOnHosts(std::vector<Ref<TavrelLua>>& hosts, std::vector<Ref<TavrelLua>>& closing,
                               std::string_view event, Args args) {
  Dynamic result = Function_Continue;
  std::deque<std::vector<Ref<TavrelLua>>>& snapshots = passSnapshots();
  if (snapshots.size() <= static_cast<size_t>(gPassDepth)) snapshots.resize(static_cast<size_t>(gPassDepth) + 1);
  std::vector<Ref<TavrelLua>>& walk = snapshots[static_cast<size_t>(gPassDepth)];
  walk.assign(hosts.begin(), hosts.end());
  ++gPassDepth;
  for (const Ref<TavrelLua>& host : walk) {
    // One taken out during the pass hears no more of it.
    if (!host || std::find(hosts.begin(), hosts.end(), host) == hosts.end()) continue;
    Dynamic answer = host->call(event, args);
    if (!answer.isNull() && !(answer == Dynamic(Function_Continue))) result = answer;
  }
  --gPassDepth;
  walk.clear();
  if (gPassDepth > 0) return result;
  std::vector<Ref<TavrelLua>> stopping;
  stopping.swap(closing);
  for (const Ref<TavrelLua>& host : stopping) {
    for (auto it = hosts.begin(); it != hosts.end(); ++it) {
      if (*it == host) {
        hosts.erase(it);
        break;
      }
    }
    if (host) host->stop();
  }
  return result;
}

BT_REFLECT(TavrelLua, "TavrelLua") {
  c.factory(+[](const std::string& path) { return TavrelLua::create(path); });  // a host of no song
  c.property("scriptName", &TavrelLua::get_scriptName);
  c.property("gonnaClose", &TavrelLua::get_gonnaClose, &TavrelLua::set_gonnaClose);
  c.staticProperty("Function_Continue", +[] { return TavrelLua::Function_Continue; });
  c.staticProperty("Function_Stop", +[] { return TavrelLua::Function_Stop; });
  c.method("call", +[](TavrelLua& self, const std::string& name, const Dynamic& args) {
    std::vector<Dynamic> list;
    for (int32_t i = 0; i < args.length(); ++i) list.push_back(args.at(i));
    return self.call(name, list);
  });
  c.method("set", +[](TavrelLua& self, const std::string& name, const Dynamic& v) { self.set(name, v); });
  c.method("getBool", +[](TavrelLua& self, const std::string& name) { return self.getBool(name); });
  c.method("stop", &TavrelLua::stop);
}
