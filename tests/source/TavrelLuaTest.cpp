// The script host with small scripts of our own: loading and its failures,
// calls and their answers, globals, values crossing both ways, events on
// several hosts with combined answers, the bounds on work done in C and on
// what a script prints, and script files that are not loaded (outside the
// content folders, or bytecode). Hostile scripts on a running
// song screen are in TavrelLuaHostileTest.cpp.

#include "source/script/TavrelLua.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "runtime/Dynamic.h"
#include "source/script/TavrelLuaCallbacks.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

class TavrelLuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    // Small bounds keep the runaway cases fast; what they test is that the
    // bound holds, not its size.
    TavrelLua::instructionBudget = 2'000'000;
    TavrelLua::memoryLimit = size_t{32} << 20;
  }
  void TearDown() override { TavrelLua::initClass(); }

  // A host for a script written to mods/scripts/<name>.lua.
  Ref<TavrelLua> script(const std::string& name, const std::string& source) {
    folder.write("mods/scripts/" + name + ".lua", source);
    return TavrelLua::create("mods/scripts/" + name + ".lua");
  }
  static int stackDepth(TavrelLua& host) { return lua_gettop(host.get_lua()); }

  GameFolder folder;
  TraceCapture traces;
};

// ---- loading

TEST_F(TavrelLuaTest, ALoadedScriptKeepsItsPathAndGetsOnCreateWithTheGlobalsSet) {
  auto host = script("ok", R"(
    atTop = type(debugPrint)
    function onCreate() seen = {stop = Function_Stop, cont = Function_Continue, debug = luaDebugMode,
                                os = os, req = require, build = buildTarget} end
  )");
  ASSERT_TRUE(host->hasState());
  EXPECT_EQ(host->get_scriptName(), "mods/scripts/ok.lua");
  EXPECT_TRUE(traces.mentions("Lua file loaded succesfully:mods/scripts/ok.lua"));
  auto seen = host->call("getSeen");
  EXPECT_EQ(seen, Dynamic(TavrelLua::Function_Continue)) << "no such function";
  lua_State* L = host->get_lua();
  lua_getglobal(L, "seen");
  Dynamic s = TavrelLua::fromLua(L, -1);
  lua_pop(L, 1);
  EXPECT_EQ(s.get("stop"), Dynamic(1.0));
  EXPECT_EQ(s.get("cont"), Dynamic(0.0));
  EXPECT_EQ(s.get("debug"), Dynamic(false));
  EXPECT_EQ(s.get("os"), Dynamic(false)) << "event functions see no os";
  EXPECT_EQ(s.get("req"), Dynamic(false));
  EXPECT_EQ(s.get("build"), Dynamic("windows"));
  lua_getglobal(L, "atTop");
  EXPECT_STREQ(lua_tostring(L, -1), "nil") << "the callbacks are registered after the top level ran";
  lua_pop(L, 1);
}

TEST_F(TavrelLuaTest, AScriptThatFailsToLoadIsReportedAndIgnoresEveryCall) {
  struct Case {
    const char* name;
    std::string source;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"syntax", "function onCreate( end", "mods/scripts/syntax.lua:1:"},
      {"raises", "error('broken on purpose')", "broken on purpose"},
      {"nilCallback", "debugPrint('too early')", "attempt to call global 'debugPrint'"},
      // An error whose value is not text still fails the load.
      {"tableError", "error({code = 3})", "(error object is a table value)"},
  };
  for (const Case& c : cases) {
    traces.clear();
    auto host = script(c.name, c.source + "\nfunction onUpdate() return 5 end");
    EXPECT_FALSE(host->hasState()) << c.name;
    EXPECT_EQ(host->get_scriptName(), "") << c.name;
    EXPECT_TRUE(traces.mentions("Error on .LUA script! ")) << c.name;
    EXPECT_TRUE(traces.mentions(c.message)) << c.name;
    EXPECT_EQ(host->call("onUpdate"), Dynamic(TavrelLua::Function_Continue)) << c.name;
    EXPECT_FALSE(host->getBool("luaDebugMode")) << c.name;
    host->set("x", 1);
    host->stop();
  }
  auto missing = TavrelLua::create("mods/scripts/nowhere.lua");
  EXPECT_FALSE(missing->hasState());
  EXPECT_TRUE(traces.mentions("cannot open mods/scripts/nowhere.lua"));
}

TEST_F(TavrelLuaTest, TopLevelCodeHasAClockButNoOtherOperatingSystemCalls) {
  auto host = script("clock", R"(
    local t = os.time()
    stamp = type(t) .. type(os.clock()) .. type(os.date('%Y'))
    rest = tostring(os.execute) .. tostring(os.remove) .. tostring(os.getenv) .. tostring(os.exit)
  )");
  ASSERT_TRUE(host->hasState());
  lua_State* L = host->get_lua();
  lua_getglobal(L, "stamp");
  lua_getglobal(L, "rest");
  EXPECT_STREQ(lua_tostring(L, -2), "numbernumberstring");
  EXPECT_STREQ(lua_tostring(L, -1), "nilnilnilnil");
  lua_pop(L, 2);
}

// ---- calls

TEST_F(TavrelLuaTest, CallAnswersByWhatTheFunctionReturnsAndLeavesTheStackAsFound) {
  auto host = script("answers", R"(
    function stop() return Function_Stop end
    function withArgs(i, lane, kind, sus) if kind == 'Hurt' and sus then return Function_Stop end return i + lane end
    function nothing() local x = 1 end
    function fails() error('no') end
    function gives(kind) if kind == 'f' then return print elseif kind == 'co' then return coroutine.create(print) end end
    function text() return 'hello' end
  )");
  ASSERT_TRUE(host->hasState());
  EXPECT_EQ(host->call("stop"), Dynamic(1.0));
  EXPECT_TRUE(host->call("stop").isFloat()) << "numbers come back as floats";
  EXPECT_EQ(host->call("withArgs", std::vector<Dynamic>{3, 2, "Hurt", true}), Dynamic(1.0));
  EXPECT_EQ(host->call("withArgs", std::vector<Dynamic>{3, 2, "", false}), Dynamic(5.0));
  EXPECT_TRUE(host->call("nothing").isNull());
  EXPECT_TRUE(host->call("fails").isNull());
  EXPECT_EQ(host->call("gives", std::vector<Dynamic>{"f"}), Dynamic(TavrelLua::Function_Continue));
  EXPECT_EQ(host->call("gives", std::vector<Dynamic>{"co"}), Dynamic(TavrelLua::Function_Continue));
  EXPECT_EQ(host->call("text"), Dynamic("hello"));
  EXPECT_EQ(host->call("onUpdate"), Dynamic(TavrelLua::Function_Continue));
  for (int frame = 0; frame < 5000; ++frame) {
    host->call("onUpdate", std::vector<Dynamic>{1.0 / 60});
    host->call("fails");
  }
  EXPECT_EQ(stackDepth(*host), 0);
  // Errors are diagnostic lines, a bounded number of them.
  EXPECT_TRUE(traces.mentions("mods/scripts/answers.lua: error in fails:"));
  EXPECT_LE(traces.count("error in fails"), 21);
}

TEST_F(TavrelLuaTest, GetBoolAnswersForTheTextTrueOnly) {
  auto host = script("flags", "a = true b = 'true' c = 1 d = 'TRUE'");
  EXPECT_TRUE(host->getBool("a"));
  EXPECT_TRUE(host->getBool("b"));
  EXPECT_FALSE(host->getBool("c"));
  EXPECT_FALSE(host->getBool("d"));
  EXPECT_FALSE(host->getBool("undefined"));
  host->set("a", Dynamic());
  EXPECT_FALSE(host->getBool("a")) << "setting null removes the global";
  EXPECT_EQ(stackDepth(*host), 0);
}

TEST_F(TavrelLuaTest, LuaTraceShowsByTheScriptsDebugFlags) {
  auto host = script("trace", "function debugOn(on, dep) luaDebugMode = on luaDeprecatedWarnings = dep end");
  struct Case {
    bool debug, deprecations, always, deprecated, shown;
  };
  const Case cases[] = {
      {false, true, false, false, false}, {true, true, false, false, true},  {false, true, true, false, true},
      {true, true, false, true, true},    {true, false, false, true, false}, {false, true, false, true, false},
  };
  int i = 0;
  for (const Case& c : cases) {
    host->call("debugOn", std::vector<Dynamic>{c.debug, c.deprecations});
    traces.clear();
    host->luaTrace("line " + std::to_string(i), c.always, c.deprecated);
    EXPECT_EQ(traces.mentions("line " + std::to_string(i)), c.shown) << "case " << i;
    ++i;
  }
  traces.clear();
  host->call("debugOn", std::vector<Dynamic>{false, true});
  auto printer = script("printer", "function onBeatHit() debugPrint('a', 1, true) debugPrint() end");
  printer->call("onBeatHit");
  EXPECT_EQ(traces.count("a1true"), 1) << "debugPrint shows without debug mode";
}

// ---- the sandbox's own pattern matching

TEST_F(TavrelLuaTest, PatternFunctionsAnswerAsLuasOwn) {
  // Every case's answers joined into one text, computed by the sandbox and
  // by a plain Lua state with the standard library.
  const std::string probe = R"(
    local out = {}
    local function put(...) local n = select('#', ...) local t = {} for i = 1, n do t[i] = tostring((select(i, ...))) end
      out[#out + 1] = table.concat(t, ',') end
    local s = 'hello world from Lua, 2024-07-15 (nested (parens)) key=value; k2 = v2'
    put(s:find('o'))  put(s:find('o', 6))  put(s:find('o', -5))  put(s:find('l+'))  put(s:find('(%d+)-(%d+)'))
    put(s:find('.', 1, true))  put(s:find('%s'))  put(s:find('^hello'))  put(s:find('^world'))  put(s:find(''))
    put(s:find('', 100))  put(s:find('x*$'))  put(s:match('(%a+)=(%a+)'))  put(s:match('%b()'))
    put(s:match('%f[%a]%a+', 7))  put(s:match('()ll()'))  put(s:match('(h)(e)(l)(l)(o)'))  put(s:match('[%w_]+'))
    put(s:match('[^%s]+$'))  put(s:match('(%d%d%d%d)%-(%d%d)'))  put(s:match('(a*(.)%w(%s*))'))
    put(s:match('^(.-)%s*$'))  put(s:match('k2%s*=%s*(%w+)'))  put(s:match('[a-f]+'))  put(s:match('%u%l*'))
    put(s:match('(l)%1'))  put(s:match('[%]]'))  put(s:match('.-(%d+)'))  put(s:match('%x+', 40))
    for k, v in s:gmatch('(%w+)%s*=%s*(%w+)') do put(k, v) end
    for w in s:gmatch('%a+') do put(w) end
    for p in s:gmatch('()') do if p > 70 then put(p) end end
    put(s:gsub('o', '0'))  put(s:gsub('(%w+)', '<%1>', 3))  put(s:gsub('%s+', ' '))  put(s:gsub('^%s*', ''))
    put(s:gsub('(%w+)=(%w+)', '%2=%1'))  put(s:gsub('%w+', {hello = 'HI', world = false}))
    put(s:gsub('%d+', function(d) return tonumber(d) + 1 end))  put(s:gsub('', '-', 5))  put(('abc'):gsub('%w', '%0%0'))
    put(pcall(string.find, s, '(%w+'))  put(pcall(string.find, s, '%'))  put(pcall(string.gsub, s, '(', 'x'))
    put(pcall(string.rep))  put(pcall(string.match, s, '[a'))  put(pcall(string.gsub, s, 'o', '%2'))
    return table.concat(out, '|')
  )";
  auto host = script("patterns", "function probe() " + probe + " end");
  Dynamic sandboxed = host->call("probe");
  ASSERT_TRUE(sandboxed.isString());

  lua_State* plain = luaL_newstate();
  luaL_openlibs(plain);
  ASSERT_EQ(luaL_dostring(plain, probe.c_str()), 0) << lua_tostring(plain, -1);
  const std::string reference = lua_tostring(plain, -1);
  lua_close(plain);
  EXPECT_EQ(sandboxed.asString(), reference);
}

// ---- callbacks

TEST_F(TavrelLuaTest, CallbacksTakeArgumentsByTheirParametersKinds) {
  TavrelLuaCallbacks cb;  // outlives the host below, which points at its entries
  cb.add("kinds", [](TavrelLua&, double n, int32_t i, bool b, std::optional<std::string> t, Dynamic d) {
    return Dynamic::array({n, i, b, t ? Dynamic(*t) : Dynamic("absent"), d});
  });
  cb.add("withDefaults", [](TavrelLua&, std::string name, int32_t rate, bool loop) {
    return name + ":" + std::to_string(rate) + ":" + (loop ? "loop" : "once");
  }, defaults(24, true));
  cb.add("fails", [](TavrelLua&) -> Dynamic { throw Error("boom"); });
  auto host = script("kinds", R"(
    function plain() return kinds() end
    function given() return kinds(2.9, -2.9, true, 12, {1}) end
    function texts() return kinds('3', ' 4.5 ', false, true) end
    function defaulted() return withDefaults('idle') .. ' ' .. withDefaults('idle', 12, false) end
    function wrong(...) local ok, e = pcall(kinds, ...) return tostring(ok) .. ' ' .. tostring(e) end
    function caught() local ok, e = pcall(fails) return e end
    function uncaught() fails() return 'not reached' end
  )");
  cb.registerIn(host->get_lua());
  // A null last element comes back as a hole at the end of the table.
  EXPECT_EQ(host->call("plain").toString(), "[0,0,false,absent]");
  EXPECT_EQ(host->call("given").toString(), "[2.9,-2,true,12,[1]]");
  EXPECT_EQ(host->call("texts").toString(), "[3,4,false,true]");
  EXPECT_EQ(host->call("defaulted"), Dynamic("idle:24:loop idle:12:once"));
  EXPECT_EQ(host->call("wrong", std::vector<Dynamic>{Dynamic::record()}),
            Dynamic("false bad argument #1 to 'kinds' (number expected, got table)"));
  EXPECT_EQ(host->call("wrong", std::vector<Dynamic>{1, 2, "yes"}),
            Dynamic("false bad argument #3 to 'kinds' (boolean expected, got string)"));
  EXPECT_EQ(host->call("wrong", std::vector<Dynamic>{1, 2, true, "x", 5, 6}),
            Dynamic("false > 5 arguments is not supported"));
  EXPECT_EQ(host->call("caught"), Dynamic("boom"));
  EXPECT_TRUE(host->call("uncaught").isNull());
  EXPECT_TRUE(host->hasState());
  EXPECT_EQ(stackDepth(*host), 0);
  host->stop();
}

// ---- values

TEST_F(TavrelLuaTest, TablesArriveAsListsOrStructures) {
  auto host = script("values", R"(
    function list() return {10, 20, 30} end
    function holes() return {[1] = 'a', [3] = 'c'} end
    function struct() return {x = 1} end
    function empty() return {} end
    function mixed() return {1, 2, name = 'n', [2.5] = 'half'} end
    function zero() return {[0] = 'z', [1] = 'o'} end
    function sparse() return {[1000000000] = 1} end
    function nested() return {pos = {x = 1, y = 2}, list = {{1}, {2}}} end
    function check(t) return #t == 2 and t[1] == 1 and t[2] == 2 and t.x == nil end
    function isNil(v) return v == nil end
    function checkRecord(r) return r.name == 'dad' and r.hp == 2 and r.list[2] == 'b' end
  )");
  EXPECT_EQ(host->call("list").toString(), "[10,20,30]");
  Dynamic holes = host->call("holes");
  ASSERT_TRUE(holes.isArray());
  EXPECT_EQ(holes.length(), 3);
  EXPECT_TRUE(holes.at(1).isNull());
  EXPECT_EQ(holes.at(2), Dynamic("c"));
  Dynamic s = host->call("struct");
  ASSERT_TRUE(s.isRecord());
  EXPECT_EQ(s.get("x"), Dynamic(1.0));
  Dynamic e = host->call("empty");
  EXPECT_TRUE(e.isRecord());
  EXPECT_TRUE(e.keys().empty());
  Dynamic m = host->call("mixed");
  ASSERT_TRUE(m.isRecord());
  EXPECT_EQ(m.get("1"), Dynamic(1.0));
  EXPECT_EQ(m.get("name"), Dynamic("n"));
  EXPECT_EQ(m.get("2.5"), Dynamic("half"));
  Dynamic z = host->call("zero");
  ASSERT_TRUE(z.isRecord()) << "key 0 has no list position";
  EXPECT_EQ(z.get("0"), Dynamic("z"));
  Dynamic sp = host->call("sparse");
  ASSERT_TRUE(sp.isRecord()) << "one key of a billion is not a list of a billion";
  EXPECT_EQ(sp.get("1000000000"), Dynamic(1.0));
  Dynamic n = host->call("nested");
  EXPECT_EQ(n.get("pos").get("y"), Dynamic(2.0));
  EXPECT_EQ(n.get("list").at(1).at(0), Dynamic(2.0));

  EXPECT_EQ(host->call("check", std::vector<Dynamic>{Dynamic::array({1, 2})}), Dynamic(true));
  Dynamic rec = Dynamic::record({{"name", "dad"}, {"hp", 2}, {"list", Dynamic::array({"a", "b"})}});
  EXPECT_EQ(host->call("checkRecord", std::vector<Dynamic>{rec}), Dynamic(true));
  // An object of a game class does not cross: nil, with a diagnostic.
  traces.clear();
  EXPECT_EQ(host->call("isNil", std::vector<Dynamic>{Dynamic(static_cast<Object*>(host.get()))}), Dynamic(true));
  EXPECT_TRUE(traces.mentions("to Lua: it crosses as nil"));
  EXPECT_EQ(stackDepth(*host), 0);
}

TEST_F(TavrelLuaTest, CyclicSharedAndDeepValuesConvertWithoutEnd) {
  auto host = script("cycles", R"(
    function cyclic() local t = {name = 't'} t.self = t t.list = {t, 2} return t end
    function shared() local a = {v = 1} return {first = a, second = a} end
    function deep() local t = {} local top = t for i = 1, 500 do t.next = {} t = t.next end return top end
    function back(t) return t[1] == nil and t[2] == 5 and type(t) == 'table' end
    function same(r) return r.a == r.b end
  )");
  Dynamic c = host->call("cyclic");
  ASSERT_TRUE(c.isRecord());
  EXPECT_EQ(c.get("name"), Dynamic("t"));
  EXPECT_TRUE(c.get("self").isNull());
  EXPECT_TRUE(c.get("list").at(0).isNull());
  EXPECT_TRUE(traces.mentions("Lua table holds itself"));
  Dynamic s = host->call("shared");
  EXPECT_TRUE(s.get("first").same(s.get("second"))) << "a table met twice is converted once";
  Dynamic d = host->call("deep");
  int depth = 0;
  for (Dynamic t = d; t.isRecord(); t = t.get("next")) ++depth;
  EXPECT_EQ(depth, TavrelLua::kMaxConvertDepth);

  // Game to Lua: a list holding itself, and a record shared twice.
  Dynamic loop = Dynamic::array({Dynamic(), 5});
  loop.setAt(0, loop);
  EXPECT_EQ(host->call("back", std::vector<Dynamic>{loop}), Dynamic(true));
  loop.setAt(0, Dynamic());  // break the cycle so the list can be freed
  Dynamic part = Dynamic::record({{"v", 1}});
  EXPECT_EQ(host->call("same", std::vector<Dynamic>{Dynamic::record({{"a", part}, {"b", part}})}), Dynamic(true));
  EXPECT_EQ(stackDepth(*host), 0);
}

TEST_F(TavrelLuaTest, TextFilesAreReadFromTheModsThenTheAssetsAndNeverFromElsewhere) {
  folder.write("mods/data/words.txt", "from the mod");
  folder.write("assets/data/words.txt", "from the game");
  folder.write("assets/data/only.txt", "only in the game");
  folder.write("secret.txt", "the secret");
  auto host = script("reader", R"(
    function read(path, ignoreMods) return getTextFromFile(path, ignoreMods) end
  )");
  auto read = [&](const std::string& path, bool ignoreMods = false) {
    return host->call("read", std::vector<Dynamic>{path, ignoreMods});
  };
  EXPECT_EQ(read("data/words.txt"), Dynamic("from the mod"));
  EXPECT_EQ(read("data/words.txt", true), Dynamic("from the game"));
  EXPECT_EQ(read("data/only.txt"), Dynamic("only in the game"));
  for (const std::string& path : {std::string("../secret.txt"), std::string("data/../../secret.txt"),
                                  folder.path("secret.txt").string()}) {
    traces.clear();
    EXPECT_TRUE(read(path).isNull()) << path;
    EXPECT_TRUE(read(path, true).isNull()) << path;
  }
}

// ---- work the instruction count cannot see: calls from the sandbox's C
// functions back into the script nest only so deep, work done in C is
// charged by its size, costly single instructions are bounded by time, and
// what a script prints is cut and bounded. (No running game here: every
// outermost call is a frame of its own; the bound across a frame's calls is
// tested on a song screen in TavrelLuaHostileTest.cpp.)

// Each case recurses through one C function of the sandbox that calls back
// into the script. Unbounded, each nests on the C stack until the program
// dies; bounded, the script gets an error it can catch and goes on.
TEST_F(TavrelLuaTest, CallsBackIntoTheScriptFromCNestOnlySoDeep) {
  struct Case {
    const char* name;
    const char* recursion;  // a function `f` that recurses through C
  };
  const std::vector<Case> cases = {
      {"gsub", "function f(s) return (s:gsub('.', f)) end"},
      {"gsubTable", "local t = setmetatable({}, {__index = function(_, k) return f(k) end}) "
                    "function f(s) return (s:gsub('.', t)) end"},
      {"sort", "function f() local t = {3, 1, 2} table.sort(t, function(a, b) f() return a < b end) end"},
      {"tostring", "local m = {} m.__tostring = function(v) return tostring(v) end "
                   "function f() return tostring(setmetatable({}, m)) end"},
      {"print", "local m = {} m.__tostring = function(v) print(v) return 'x' end "
                "function f() print(setmetatable({}, m)) end"},
      {"format", "local m = {} m.__tostring = function(v) return string.format('%s', v) end "
                 "function f() return string.format('%s', setmetatable({}, m)) end"},
      {"loadReader", "function f() return load(function() f() end) end"},
      {"xpcall", "function f() local ok, e = xpcall(f, function(m) return m end) if not ok then error(e, 0) end end"},
      {"coroutineWrap", "function f() return coroutine.wrap(f)() end"},
      {"coroutineResume",
       "function f() local ok, e = coroutine.resume(coroutine.create(f)) if not ok then error(e, 0) end end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto host = script(c.name, std::string(c.recursion) + R"(
      function run()
        local ok, e = pcall(f, 'ab')
        return {ok = ok, message = tostring(e), after = ('abc'):gsub('b', function(b) return b:upper() end)}
      end)");
    ASSERT_TRUE(host->hasState());
    const Dynamic answer = host->call("run");
    EXPECT_EQ(answer.get("ok"), Dynamic(false));
    EXPECT_NE(answer.get("message").toString().find("nested deeper than 32"), std::string::npos)
        << answer.get("message").toString();
    EXPECT_EQ(answer.get("after"), Dynamic("aBc")) << "the script goes on";
    EXPECT_TRUE(host->hasState());
  }
  // Nesting that is not runaway still works.
  auto host = script("nested", R"(
    function run()
      return ('ab'):gsub('.', function(a) return (a:gsub('.', function(b)
        return (b:gsub('.', function(c) return c .. c end)) end)) end)
    end)");
  EXPECT_EQ(host->call("run"), Dynamic("aabb"));
}

// A script doing big work in single C calls: each loop would run for
// minutes if only the instructions counted; charged by size, the script is
// stopped within a few dozen rounds.
TEST_F(TavrelLuaTest, WorkDoneInCIsChargedByItsSize) {
  // The clock stands still: the work counted stops each loop, however fast
  // the machine.
  TavrelLua::clock = [] { return int64_t{0}; };
  struct Case {
    const char* name;
    const char* setup;
    const char* round;
    int maxRounds;
  };
  const std::vector<Case> cases = {
      {"rep", "", "local r = string.rep('x', 1e5)", 100},
      {"upper", "local s = string.rep('x', 1e5)", "local r = s:upper()", 100},
      {"lower", "local s = string.rep('X', 1e5)", "local r = s:lower()", 100},
      {"reverse", "local s = string.rep('xy', 5e4)", "local r = s:reverse()", 100},
      {"concat", "local t = {} for i = 1, 100 do t[i] = string.rep('x', 1000) end", "local r = table.concat(t)",
       100},
      {"gsub", "local s = string.rep('x', 1e5)", "local r = s:gsub('y', 'z')", 100},
      {"plainFind", "local s = string.rep('a', 1e5)", "local r = s:find('ab', 1, true)", 100},
      {"tonumber", "local s = string.rep('1', 1e5)", "local r = tonumber(s)", 100},
      {"insertFront", "local t = {} for i = 1, 1e5 do t[i] = i end", "table.insert(t, 1, 0)", 100},
      {"maxn", "local t = {} for i = 1, 1e5 do t[i] = i end", "local r = table.maxn(t)", 100},
      {"removeFront", "local t = {} for i = 1, 1e5 do t[i] = i end", "table.remove(t, 1)", 100},
      // Parsing is charged by the chunk's bytes before it begins.
      {"loadstring", "local s = string.rep('x=1 ', 2^16)", "local f = loadstring(s)", 0},
      {"collect", "keep = {} for i = 1, 2e4 do keep[i] = {i} end", "collectgarbage()", 20},
      // A sort of this size is refused at once (about 3.5 million compares).
      {"sort", "local t = {} for i = 1, 2e5 do t[i] = -i end", "table.sort(t)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto host = script(c.name, std::string("function run()\n") + c.setup + "\nwhile true do " + c.round +
                                   " round() end\nend");
    ASSERT_TRUE(host->hasState());
    int rounds = 0;
    TavrelLuaCallbacks::addTo(host->get_lua(), "round", [&rounds](TavrelLua&, Args) {
      ++rounds;
      return Dynamic();
    });
    traces.clear();
    host->call("run");
    EXPECT_FALSE(host->hasState()) << "stopped";
    EXPECT_TRUE(traces.mentions(std::string("mods/scripts/") + c.name + ".lua: stopped: run ran over 2000000"));
    EXPECT_LE(rounds, c.maxRounds);
  }
  // Ordinary amounts of the same work are no trouble.
  auto host = script("ordinary", R"(
    function run()
      local t = {} for i = 1, 1000 do t[i] = -i end table.sort(t)
      local s = string.rep('ab', 1000):upper():reverse()
      return t[1] .. ':' .. #table.concat(t, ',') .. ':' .. s:sub(1, 2) .. ':' .. tonumber('42')
    end)");
  EXPECT_EQ(host->call("run"), Dynamic("-1000:4892:BA:42"));
}

// Joining or comparing texts of megabytes is one instruction each for the
// count; past the frame's time the script is stopped all the same. A limit
// of nothing stops it at its first check.
TEST_F(TavrelLuaTest, InstructionsCostlyBySizeAreBoundedByTime) {
  auto host = script("joiner", R"(
    function run() local s = string.rep('x', 1e5) .. 'y' while true do local r = s .. 'z' end end
    function quick() return 1 + 1 end
  )");
  EXPECT_EQ(host->call("quick"), Dynamic(2.0)) << "a call that never reaches a check is not stopped";
  TavrelLua::frameTimeLimit = 0;
  EXPECT_EQ(host->call("quick"), Dynamic(2.0));
  host->call("run");
  EXPECT_FALSE(host->hasState());
  EXPECT_TRUE(traces.mentions("mods/scripts/joiner.lua: stopped: run ran longer than the 0 ms"));
}

// The time bound counts the game's work in the callbacks a script calls:
// a script that asks for seconds of loading in a loop is stopped at the
// callback that takes it past the frame's time, however few instructions it
// runs, and a short run of the same loading is no trouble.
int64_t fakeMicroseconds = 0;
TEST_F(TavrelLuaTest, TheGamesWorkInCallbacksIsTheScriptsTime) {
  struct Case {
    const char* name;
    int loads;           // loads the script asks for
    int64_t loadMicros;  // what each takes the game
    bool stopped;
    int maxDone;  // loads the game does at most
  };
  const std::vector<Case> cases = {
      {"loadsForSeconds", 1000, 1'000'000, true, 3},
      {"manyQuickLoads", 100'000, 100, true, 30'001},
      {"aFewLoads", 2, 1'000'000, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakeMicroseconds = 0;
    TavrelLua::clock = [] { return fakeMicroseconds; };
    auto host = script(c.name, "function run(n) for i = 1, n do loadMuch() end return n end");
    int done = 0;
    const int64_t each = c.loadMicros;
    TavrelLuaCallbacks::addTo(host->get_lua(), "loadMuch", [&done, each](TavrelLua&, Args) {
      ++done;
      fakeMicroseconds += each;
      return Dynamic();
    });
    traces.clear();
    const Dynamic answer = host->call("run", std::vector<Dynamic>{Dynamic(c.loads)});
    EXPECT_EQ(host->hasState(), !c.stopped);
    EXPECT_LE(done, c.maxDone);
    if (c.stopped) {
      EXPECT_TRUE(traces.mentions(std::string("mods/scripts/") + c.name + ".lua: stopped: run ran longer than"));
    } else {
      EXPECT_EQ(answer, Dynamic(static_cast<double>(c.loads)));
      EXPECT_FALSE(traces.mentions("stopped"));
    }
  }
}

// A call back into the script made by a callback runs on the script's clock:
// a script cannot have its costly work forgiven by doing it in events it
// raises itself, each just under the bound.
TEST_F(TavrelLuaTest, CallsBackIntoTheScriptFromACallbackAreTheScriptsTime) {
  // Every reading of the clock (one per count hook tick) is a millisecond
  // later; the frame may take 100 ms.
  fakeMicroseconds = 0;
  TavrelLua::clock = [] { return fakeMicroseconds += 1000; };
  TavrelLua::frameTimeLimit = 100'000;
  auto host = script("reenter", R"(
    function spin() local x = 0 for i = 1, 1e4 do x = x + 1 end end
    function run() for i = 1, 20 do reenter() end return 1 end)");
  TavrelLuaCallbacks::addTo(host->get_lua(), "reenter", [](TavrelLua& h, Args) {
    h.call("spin");
    return Dynamic();
  });
  host->call("run");
  EXPECT_FALSE(host->hasState());
  EXPECT_TRUE(traces.mentions("mods/scripts/reenter.lua: stopped"));
}

// table.sort is the sandbox's own: every table ends in the order the
// library's sort gives it, ties, order functions that call for random
// answers and errors included. The same program runs in a plain state with
// the library's sort and in a script; an order function that draws random
// numbers makes the two agree only when they compare the same pairs in the
// same order.
TEST_F(TavrelLuaTest, TableSortOrdersAsTheLibrarysSort) {
  const std::string program = R"(
    local out = {}
    local seed = 12345
    local function rnd(n) seed = (seed * 1103515245 + 12345) % 2147483648 return seed % n end
    local function show(v) if type(v) == 'table' then return v.k .. '/' .. v.id end return tostring(v) end
    local function run(name, t, f)
      local ok, err = pcall(table.sort, t, f)
      local parts = {}
      if type(t) == 'table' then for i = 1, #t do parts[i] = show(t[i]) end end
      local why = ok and '' or (':' .. (tostring(err):gsub('^.-:%d+: ', '')))
      out[#out + 1] = name .. why .. '=' .. table.concat(parts, ',')
    end
    for _, n in ipairs({0, 1, 2, 3, 4, 5, 7, 10, 50, 200, 2000}) do
      local nums, names, recs, dup = {}, {}, {}, {}
      for i = 1, n do
        nums[i] = rnd(1000) - 500 + rnd(100) / 100
        names[i] = string.char(97 + rnd(26), 97 + rnd(26)) .. string.rep('x', rnd(3))
        recs[i] = {k = rnd(5), id = i}
        dup[i] = rnd(3)
      end
      run('nums' .. n, nums)
      run('desc' .. n, {unpack(nums)}, function(a, b) return a > b end)
      run('names' .. n, names)
      run('ties' .. n, recs, function(a, b) return a.k < b.k end)
      run('dup' .. n, dup)
      run('always' .. n, {unpack(dup)}, function() return true end)
      run('never' .. n, {unpack(dup)}, function() return false end)
      run('coin' .. n, {unpack(nums)}, function() return rnd(2) == 0 end)
    end
    run('mixed', {1, 'a', 2})
    run('badOrder', {3, 1, 2}, 5)
    run('notTable', nil)
    return table.concat(out, '\n')
  )";
  lua_State* plain = luaL_newstate();
  ASSERT_TRUE(plain);
  luaL_openlibs(plain);
  ASSERT_EQ(luaL_dostring(plain, program.c_str()), 0) << lua_tostring(plain, -1);
  const std::string expected = lua_tostring(plain, -1);
  lua_close(plain);
  ASSERT_NE(expected.find("\ncoin2000"), std::string::npos);

  TavrelLua::instructionBudget = 50'000'000;
  auto host = script("sorts", "function run()\n" + program + "\nend");
  const Dynamic sorted = host->call("run");
  ASSERT_TRUE(sorted.isString()) << sorted.toString();
  // Line by line, so that a difference names its case.
  std::istringstream want(expected), got(sorted.asString());
  std::string wanted, gotten;
  while (std::getline(want, wanted)) {
    ASSERT_TRUE(std::getline(got, gotten)) << "missing: " << wanted.substr(0, 80);
    ASSERT_EQ(gotten, wanted);
  }
  EXPECT_FALSE(std::getline(got, gotten)) << "more: " << gotten.substr(0, 80);
}

// A sort of 1500 references to one long text compares the text with itself
// some fifteen thousand times. Charged by the bytes it compares, it is
// stopped by its instructions a few comparisons in; the clock stands still,
// so the time bound cannot be what stops it.
TEST_F(TavrelLuaTest, ASortOfLongTextsIsStoppedByTheBytesItCompares) {
  auto host = script("sorter", R"(
    function run()
      local text = string.rep('x', 2^18)
      local t = {} for i = 1, 1500 do t[i] = text end
      table.sort(t)
      return 'sorted'
    end)");
  TavrelLua::clock = [] { return int64_t{0}; };
  EXPECT_TRUE(host->call("run").isNull());
  EXPECT_FALSE(host->hasState());
  EXPECT_TRUE(traces.mentions("mods/scripts/sorter.lua: stopped: run ran over 2000000 instructions without returning"));
}

// Comparing or joining long texts is one instruction for the count, done by
// the VM in C. A state holding long texts has its bounds looked at more
// often (every 32 instructions while its largest block is under a
// megabyte), so such instructions in a loop, or in a sort's order function,
// are stopped within the frame's time instead of a thousand instructions
// later. Each reading of the clock is a millisecond: the readings, not the
// machine, decide. Short texts run the same loops to their end.
TEST_F(TavrelLuaTest, InstructionsOnLongTextsAreStoppedWithinTheFramesTime) {
  struct Case {
    const char* name;
    const char* text;  // the texts compared or joined
    bool stopped;
  };
  const std::vector<Case> cases = {
      {"compareLoop", "string.rep('x', 2^19)", true},
      {"shortCompareLoop", "'xy'", false},
  };
  struct Loop {
    const char* name;
    const char* body;  // with `a`, the text
  };
  const std::vector<Loop> loops = {
      {"compare", "for i = 1, 2000 do if a < a then end end"},
      {"join", "local b for i = 1, 2000 do b = a .. '' end"},
      {"orderFunction",
       "local t = {} for i = 1, 200 do t[i] = a end table.sort(t, function(x, y) return x < y end)"},
  };
  TavrelLua::frameTimeLimit = 20'000;
  int64_t (*const realClock)() = TavrelLua::clock;
  for (const Case& c : cases) {
    for (const Loop& loop : loops) {
      const std::string name = std::string(c.name) + "_" + loop.name;
      SCOPED_TRACE(name);
      auto host = script(name, std::string("function run() local a = ") + c.text + " " + loop.body +
                                   " return 'done' end");
      fakeMicroseconds = 0;
      TavrelLua::clock = [] { return fakeMicroseconds += 1000; };
      traces.clear();
      const Dynamic answer = host->call("run");
      TavrelLua::clock = realClock;
      EXPECT_EQ(host->hasState(), !c.stopped);
      if (c.stopped) {
        EXPECT_TRUE(traces.mentions("mods/scripts/" + name + ".lua: stopped: run ran longer than the 20 ms"));
      } else {
        EXPECT_EQ(answer, Dynamic("done"));
      }
    }
  }
}

// A text a callback takes is bounded before it is copied into the game: a
// path argument past the bound of paths, any other text past what a
// conversion copies. None of them makes a copy the memory budget would not see. Texts inside a
// table a callback is given count together: one long text many times over
// crosses once.
TEST_F(TavrelLuaTest, LongTextsGivenToCallbacksAreRefusedBeforeTheyAreCopied) {
#ifndef BT_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "the sanitizers keep their own operator new: nothing counts allocations";
#endif
  // Making the texts is work of its own.
  TavrelLua::instructionBudget = 50'000'000;
  struct Case {
    const char* name;
    const char* call;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"longName", "getProperty(string.rep('a', 2^21))",
       "bad argument #1 to 'getProperty' (a path of 2097152 bytes; it takes 4096 at most)"},
      {"dotsToRead", "getProperty(string.rep('.', 2^19))", "bad argument #1 to 'getProperty' (a path of 524288 bytes"},
      {"dotsToWrite", "setProperty(string.rep('.', 2^19), 1)", "bad argument #1 to 'setProperty' (a path of 524288"},
      {"longValue", "setProperty('health', string.rep('a', 2^20 + 1))",
       "bad argument #2 to 'setProperty' (a text of 1048577 bytes; it takes 1048576 at most)"},
      {"dotsInAGroup", "setPropertyFromGroup('members', 0, string.rep('.', 2^19), 1)",
       "bad argument #3 to 'setPropertyFromGroup' (a path of"},
      {"dotsOfAClass", "getPropertyFromClass('PlayState', string.rep('.', 2^19))",
       "bad argument #2 to 'getPropertyFromClass' (a path of"},
      {"dotsToTween", "doTweenX('t', string.rep('.', 2^19), 1, 1, 'linear')", "bad argument #2 to 'doTweenX' (a path of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto host = script(c.name, std::string("function run() local ok, e = pcall(function() ") + c.call +
                                   " end) return tostring(e) end");
    resetLargestAllocation();
    const std::string error = host->call("run").toString();
    EXPECT_LT(largestAllocation(), 64u << 10);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(host->hasState());
  }
  auto host = script("shared", R"(
    function run() local a = string.rep('y', 2^18) return count({a, a, a, a, a, a, a, a}) end)");
  TavrelLuaCallbacks::addTo(host->get_lua(), "count", [](TavrelLua&, Args args) {
    int32_t texts = 0;
    for (int32_t i = 0; i < args[0].length(); ++i) texts += args[0].at(i).isString() ? 1 : 0;
    return Dynamic(texts);
  });
  EXPECT_EQ(host->call("run"), Dynamic(4)) << "a megabyte of the text crosses, the rest as null";
  EXPECT_TRUE(traces.mentions("Lua texts too long: past 1048576 bytes in one value they cross as null"));
}

// What one instruction or one call may work on is bounded by size: a text
// or a table's part past kMaxBlockBytes is not made (the script gets Lua's
// memory error), a chunk past kMaxChunkBytes is not parsed (load answers
// nil and why), and a date format of a megabyte is not formatted.
TEST_F(TavrelLuaTest, BlocksChunksAndDateFormatsPastTheirBoundsAreRefused) {
  TavrelLua::instructionBudget = 200'000'000;
  TavrelLua::memoryLimit = size_t{256} << 20;
  auto host = script("big", R"(
    function grow() s = s or string.rep('x', 2^20) s = s .. s return #s end
    function size() return #s end
    function chunk() local f, e = loadstring(string.rep('x=1 ', 2^20)) return tostring(f) .. ': ' .. e end
  )");
  // A text of 32 MB is a block a little larger.
  for (int mib = 2; mib <= 16; mib *= 2) EXPECT_EQ(host->call("grow"), Dynamic(double(mib << 20)));
  EXPECT_TRUE(host->call("grow").isNull());
  EXPECT_TRUE(traces.mentions("mods/scripts/big.lua: error in grow: not enough memory"));
  EXPECT_EQ(host->call("size"), Dynamic(double(16 << 20)));
  EXPECT_EQ(host->call("chunk"), Dynamic("nil: chunk of 4194304 bytes not loaded: a chunk may have 2097152 at most"));
  // The top level's os.date formats a date, not megabytes of format.
  auto dates = script("dates", R"(
    local ok, e = pcall(os.date, string.rep('%c', 2^19))
    refused = tostring(e)
    year = os.date('%Y')
    function answer() return refused .. ' / ' .. #year end)");
  EXPECT_EQ(dates->call("answer"), Dynamic("bad argument #1 to '?' (a format of 1048576 bytes; at most 1024) / 4"));
}

// print is cut per line as debugPrint is, and a frame's lines are bounded.
TEST_F(TavrelLuaTest, WhatAScriptPrintsIsCutAndBounded) {
  auto host = script("printer", R"(
    function huge() local s = string.rep('p', 1e6) print(s, s) end
    function many() for i = 1, 10000 do print('line ' .. i) end end
    function few() print('one', 2, true, nil) end
    local line = string.rep('w', 3900)
    function wide() for i = 1, 4 do print(line) end end
  )");
  host->call("huge");
  ASSERT_EQ(traces.count("mods/scripts/printer.lua: ppp"), 1);
  for (const std::string& line : traces.lines()) EXPECT_LE(line.size(), 4100u);
  traces.clear();
  host->call("many");
  EXPECT_EQ(traces.count("mods/scripts/printer.lua: line "), TavrelLua::kMaxOutputLinesPerFrame);
  EXPECT_EQ(traces.count("lines or"), 1) << "one line says why the rest are dropped";
  EXPECT_TRUE(host->hasState()) << "printing much is no fault";
  traces.clear();
  host->call("few");
  EXPECT_TRUE(traces.mentions("mods/scripts/printer.lua: one\t2\ttrue\tnil")) << "the next call writes again";
  // Frame after frame, a script writes a few megabytes in all, then nothing.
  traces.clear();
  for (int i = 0; i < 2500; ++i) host->call("wide");
  size_t written = 0;
  for (const std::string& line : traces.lines()) written += line.size();
  EXPECT_GT(written, size_t{7} << 20);
  EXPECT_LT(written, size_t{9} << 20);
  EXPECT_EQ(traces.count("MB; the rest of its lines are dropped"), 1);
}

// An error's message is the script's own text: it is cut as a printed line.
TEST_F(TavrelLuaTest, AnErrorsMessageIsCutAsAPrintedLine) {
  auto host = script("shouter", "function fail() error(string.rep('e', 1e5)) end");
  host->call("fail");
  ASSERT_TRUE(traces.mentions("mods/scripts/shouter.lua: error in fail: mods/scripts/shouter.lua:1: eee"));
  for (const std::string& line : traces.lines()) EXPECT_LE(line.size(), 4100u);
}

// ---- several hosts

class TavrelLuaHostsTest : public TavrelLuaTest {
 protected:
  // Gives a host the test's own callbacks: "raise" delivers an event to
  // every host of `hosts`, "closeMe" puts the calling host on `closing`,
  // "stopMe" stops it at once.
  void wire(const Ref<TavrelLua>& host) {
    TavrelLuaCallbacks::addTo(host->get_lua(), "raise", [this](TavrelLua&, Args a) {
      std::vector<Dynamic> rest(a.begin() + (a.empty() ? 0 : 1), a.end());
      return TavrelLua::callOnHosts(hosts, closing, a.empty() ? "" : a[0].toString(), rest);
    });
    TavrelLuaCallbacks::addTo(host->get_lua(), "closeMe", [this](TavrelLua& self, Args) {
      closing.push_back(Ref<TavrelLua>(&self));
      return Dynamic();
    });
    TavrelLuaCallbacks::addTo(host->get_lua(), "log", [this](TavrelLua&, Args a) {
      log.push_back(a.empty() ? "" : a[0].toString());
      return Dynamic();
    });
    TavrelLuaCallbacks::addTo(host->get_lua(), "stopMe", [](TavrelLua& self, Args) {
      self.stop();
      return Dynamic();
    });
  }
  Ref<TavrelLua> add(const std::string& name, const std::string& source) {
    auto host = script(name, source);
    wire(host);
    hosts.push_back(host);
    return host;
  }
  std::vector<Ref<TavrelLua>> hosts;
  std::vector<Ref<TavrelLua>> closing;
  std::vector<std::string> log;
};

TEST_F(TavrelLuaHostsTest, AnswersCombineToTheLastOneThatIsNotContinue) {
  struct Case {
    std::vector<std::string> answers;
    Dynamic combined;
  };
  const std::vector<Case> cases = {
      {{"Function_Stop", "nil"}, Dynamic(1.0)},  // returning nothing does not undo a stop
      {{"nil", "Function_Stop"}, Dynamic(1.0)},
      {{"1", "0", "'text'"}, Dynamic("text")},
      {{"1", "0", "0"}, Dynamic(1.0)},
      {{"0", "0"}, Dynamic(TavrelLua::Function_Continue)},
      {{"nil", "nil"}, Dynamic(TavrelLua::Function_Continue)},
  };
  for (const Case& c : cases) {
    hosts.clear();
    int i = 0;
    for (const std::string& answer : c.answers)
      add("answer" + std::to_string(i++), "function onPause() return " + answer + " end");
    EXPECT_EQ(TavrelLua::callOnHosts(hosts, closing, "onPause"), c.combined) << testing::PrintToString(c.answers);
  }
  hosts.clear();
  EXPECT_EQ(TavrelLua::callOnHosts(hosts, closing, "onPause"), Dynamic(TavrelLua::Function_Continue));
}

TEST_F(TavrelLuaHostsTest, AHostAskingToCloseStopsWhenTheOutermostPassEnds) {
  auto first = add("first", R"(
    beats = 0
    function onBeatHit() beats = beats + 1 if beats == 1 then raise('onStepHit') end end
    function count() return beats end
  )");
  auto second = add("second", R"(
    function onStepHit() log('second step') closeMe() end
    function onBeatHit() log('second beat') end
  )");
  TavrelLua::callOnHosts(hosts, closing, "onBeatHit");
  // The inner pass (onStepHit) ended first, but the second host kept its
  // state until the outer pass had delivered onBeatHit to it too.
  EXPECT_EQ(log, (std::vector<std::string>{"second step", "second beat"}));
  EXPECT_FALSE(second->hasState());
  EXPECT_EQ(hosts.size(), 1u);
  EXPECT_TRUE(closing.empty()) << "the list of closing hosts is emptied";
  EXPECT_EQ(first->call("count"), Dynamic(1.0));
  EXPECT_EQ(stackDepth(*first), 0);
}

TEST_F(TavrelLuaHostsTest, AHostStoppedInsideItsOwnFunctionClosesWhenTheCallReturns) {
  auto host = add("self", R"(
    after = 'not reached'
    function onEvent() stopMe() after = 'ran on' end
  )");
  auto other = add("other", "function onEvent() return 'fine' end");
  EXPECT_EQ(TavrelLua::callOnHosts(hosts, closing, "onEvent"), Dynamic("fine"));
  EXPECT_FALSE(host->hasState());
  EXPECT_EQ(host->get_lua(), nullptr);
  EXPECT_EQ(host->call("onEvent"), Dynamic(TavrelLua::Function_Continue));
  host->stop();  // stopping again does nothing
  EXPECT_TRUE(other->hasState());
}

TEST_F(TavrelLuaHostsTest, EventsRaisedFromEventsStopNestingAtABound) {
  auto host = add("echo", "depth = 0 function onEvent() depth = depth + 1 raise('onEvent') end");
  TavrelLua::callOnHosts(hosts, closing, "onEvent");
  EXPECT_TRUE(traces.mentions("calls into scripts nested deeper than"));
  EXPECT_TRUE(host->hasState());
  lua_getglobal(host->get_lua(), "depth");
  EXPECT_EQ(lua_tonumber(host->get_lua(), -1), TavrelLua::kMaxCallDepth);
  lua_pop(host->get_lua(), 1);
}

// ---- hostile scripts

TEST_F(TavrelLuaTest, ScriptFilesOutsideTheContentFoldersOrInBytecodeAreNotLoaded) {
  folder.write("outside.lua", "function onCreate() end");
  folder.write("mods/scripts/binary.lua", std::string("\x1bLJ\x02\x00\x00", 6));
  const std::vector<std::string> paths = {
      "mods/../outside.lua",  "mods/scripts/../../outside.lua", folder.path("outside.lua").string(),
      "/etc/passwd",          "mods/scripts/binary.lua",        std::string("mods/scripts/x.lua\0.png", 23),
  };
  for (const std::string& path : paths) {
    traces.clear();
    auto host = TavrelLua::create(path);
    EXPECT_FALSE(host->hasState()) << path;
    EXPECT_TRUE(traces.mentions("Error on .LUA script!")) << path;
  }
}

}  // namespace
