// What a script may put into the object fields of what it reaches. Every
// field of the song screen's world that holds an object (its HUDs, stage
// sprites, dialogue boxes, notes, characters, and the chart editor's play
// test) is written by name, as `setProperty`, `setPropertyFromGroup` and
// `setPropertyFromClass` land their writes, with nil, with an object of a
// class no field is declared with, with a group of the wrong members and
// with a number.
// The fields are found in the reflection tables, not listed here. Frames run
// between the writes and the song (and the play test) runs on past its end:
// nothing crashes, and a field that refuses a value keeps what it held.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Sound.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/editors/ChartingState.h"
#include "source/editors/EditorPlayState.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/DialogueBox.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/script/TavrelLua.h"
#include "source/script/callbacks/TavrelLuaObjects.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/ScriptSongEnv.h"

namespace script_object_field_writes_test {

// An object of a class that no field of the game is declared with.
class Stray final : public Object {};

// One kind of value written into every object field: each is refused by
// every field, but for nil into a field marked optional.
struct Probe {
  const char* what;
  std::function<Dynamic()> make;
};

class ScriptObjectFieldWritesTest : public ScriptSongEnv {
 protected:
  void TearDown() override {
    ChartingState::curSection = 0;
    ChartingState::lastSong.clear();
    ScriptSongEnv::TearDown();
  }

  // Every scriptable object a script reaches from `root` by reading what
  // scripts may read, lists and group members included: at most two of
  // each class, the first ones met.
  static std::vector<Dynamic> reachable(const Dynamic& root) {
    std::vector<Dynamic> found;
    std::set<const Object*> seen;
    std::map<const Class*, int> ofClass;
    std::vector<Dynamic> queue{root};
    auto offer = [&](const Dynamic& v) {
      if (!v.isObject() || !TavrelLuaObjects::scriptable(v) || !seen.insert(v.object()).second) return;
      if (++ofClass[v.object()->getClass()] <= 2) queue.push_back(v);
    };
    seen.insert(root.object());
    for (size_t i = 0; i < queue.size(); ++i) {
      const Dynamic object = queue[i];
      found.push_back(object);
      const Class* c = object.object()->getClass();
      for (const std::string& name : c->memberNames()) {
        const Member* m = c->findMember(name);
        if (!m || !m->readableByScripts()) continue;
        const Dynamic value = TavrelLuaObjects::read(object, name);
        if (value.isArray()) {
          for (int32_t k = 0; k < value.length(); ++k) offer(value.at(k));
        } else {
          offer(value);
        }
      }
    }
    return found;
  }

  // The script's write; empty when taken, else the error it raised.
  static std::string scriptWrite(const Dynamic& target, const std::string& name, const Dynamic& value) {
    try {
      TavrelLuaObjects::write(target, name, value);
      return "";
    } catch (const Error& e) {
      return e.what();
    }
  }

  // Writes each probe into every object field scripts may write, of every
  // object reached from `root` and of every scriptable class, `run`ning
  // frames after each object's fields. The fields written are added to
  // `written` ("Class.field").
  void writeEverywhere(const Dynamic& root, const std::function<void()>& run, std::set<std::string>& written) {
    std::vector<Dynamic> targets;
    for (const std::string& name : Class::registeredNames())
      if (const Class* c = Class::byName(name); c && c->isScriptable()) targets.emplace_back(c);
    for (const Dynamic& object : reachable(root)) targets.push_back(object);
    for (const Dynamic& target : targets) {
      if (target.isObject() && target.object()->getClass() == nullptr) continue;
      const bool isClass = target.isClass();
      const Class* c = isClass ? target.classValue() : target.object()->getClass();
      std::vector<const Member*> members;
      if (isClass) {
        for (const Member& m : c->ownStatics()) members.push_back(&m);
      } else {
        for (const std::string& name : c->memberNames()) members.push_back(c->findMember(name));
      }
      bool wroteAny = false;
      for (const Member* m : members) {
        if (!m || !m->holdsObject() || !m->writableByScripts()) continue;
        const std::string field = std::string(c->shortName()) + "." + m->name;
        for (const Probe& probe : probes_) {
          SCOPED_TRACE(field + " = " + probe.what);
          const Dynamic before = TavrelLuaObjects::read(target, m->name);
          const std::string error = scriptWrite(target, m->name, probe.make());
          if (!(probe.make().isNull() && m->takesNil())) {
            EXPECT_NE(error, "") << "taken";
          }
          if (!error.empty()) {
            EXPECT_EQ(TavrelLuaObjects::read(target, m->name), before) << "a refused write changed the field";
          }
        }
        written.insert(field);
        wroteAny = true;
      }
      if (wroteAny) run();
    }
  }

  void accept() {
    push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN)});
    tick();
    push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN)});
    tick();
  }
  bool tickUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) tick();
    return done();
  }

  const std::vector<Probe> probes_ = {
      {"nil", [] { return Dynamic(); }},
      {"a stray object", [] { return Dynamic(make<Stray>()); }},
      // Also where a field is declared as any group: the members' class
      // counts.
      {"a group of plain objects", [] { return Dynamic(make<FlxTypedGroup<FlxBasic>>()); }},
      // Not an object at all: a setter that reads values of other kinds
      // itself must not turn it into a null either.
      {"a number", [] { return Dynamic(7); }},
  };
};

TEST_F(ScriptObjectFieldWritesTest, NilAndWrongClassWritesIntoEveryObjectFieldLeaveTheSongAndThePlayTestRunning) {
  const Ref<platform::Sound> inst = Paths::inst("first-light");
  ASSERT_TRUE(inst);
  const double length = inst->lengthExact();
  ASSERT_GT(length, 8000);
  std::set<std::string> written;

  // The song screen: while a dialogue box shows (the talk a song's script
  // opens, or the pixel weeks' box), then with its notes on their way, then
  // through the song's end. Each HUD comes with the stage that asks for it.
  struct Run {
    const char* song;
    const char* opening;  // what the script does in place of the first count-in
    bool pixelBox;
  };
  const Run runs[] = {
      {"first-light", "startDialogue('dialogue')", false},
      {"first-light", "", true},
      {"plazmo-party", "", false},
      {"tower-climb", "", false},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(std::string(run.song) + (run.pixelBox ? " with the pixel box" : ""));
    script("opening", *run.opening ? std::string("function onStartCountdown()\n  if not stopped then stopped = true ") +
                                         run.opening + " return Function_Stop end\n  return Function_Continue\nend\n"
                                   : std::string("-- nothing before the count-in\n"));
    screen = open(chart(run.song));
    ASSERT_TRUE(screen);
    screen->cpuControlled = true;
    const Dynamic root(screen);
    if (run.pixelBox) {
      screen->schoolIntro(make<DialogueBox>(false, std::vector<std::string>{":dad:hello", ":bf:hi"}));
      tick(7 * 18 + 4);
    }
    if (*run.opening || run.pixelBox) {
      writeEverywhere(root, [this] { tick(); }, written);
      // The box closes as a player closes it.
      for (int i = 0; i < 20 && !screen->startedCountdown; ++i) accept();
      EXPECT_TRUE(tickUntil([&] { return screen->startedCountdown; }, 600)) << "the count-in starts";
    }
    EXPECT_TRUE(tickUntil([&] { return screen->notes && screen->notes->length > 0; }, 1200)) << "notes come";
    writeEverywhere(root, [this] { tick(); }, written);
    // On to the last seconds, and past the song's end.
    const double songLength = FlxG::sound && FlxG::sound->music ? FlxG::sound->music->get_length() : length;
    screen->clearNotesBefore(songLength - 3000);
    screen->setSongTime(songLength - 3000);
    EXPECT_TRUE(tickUntil([&] { return FlxG::get_state() != screen.get(); }, 2000)) << "the song ends";
    screen = nullptr;
  }
  EXPECT_TRUE(written.count("DialogueBoxMorva.bgFade"));
  EXPECT_TRUE(written.count("DialogueBox.box"));

  // The chart editor's play test of the last section, through the
  // instrumental's end back into the editor.
  PlayState::SONG = chart("first-light");
  const int32_t last = static_cast<int32_t>(std::floor((length - 1) / (60000.0 / PlayState::SONG->bpm * 4)));
  ChartingState::lastSong = "first-light";
  ChartingState::curSection = std::min<int32_t>(last, static_cast<int32_t>(PlayState::SONG->notes.size()) - 1);
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<ChartingState>());
  tick(2);
  ASSERT_TRUE(dynamic_cast<ChartingState*>(FlxG::get_state()));
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)});
  tick();
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE)});
  ASSERT_TRUE(tickUntil([] { return dynamic_cast<EditorPlayState*>(FlxG::get_state()) != nullptr; }, 120));
  const Dynamic test(FlxG::get_state());
  tick(2);
  writeEverywhere(test, [this] { tick(); }, written);
  EXPECT_TRUE(written.count("EditorPlayState.notes"));
  EXPECT_TRUE(tickUntil([] { return dynamic_cast<ChartingState*>(FlxG::get_state()) != nullptr; },
                        static_cast<int>(length / kStepMs) + 600))
      << "the instrumental's end returns to the editor";
}

// The two writes of the review, as scripts make them: refused with one line
// naming the field, and the screen goes on.
TEST_F(ScriptObjectFieldWritesTest, AScriptsNilIntoAFieldTheCodeNeedsIsRefusedWithOneLine) {
  script("talk", "function onStartCountdown()\n  if not talked then talked = true startDialogue('dialogue') "
                 "return Function_Stop end\n  return Function_Continue\nend\n"
                 "function clear(path) setProperty(path, nil) end\n");
  openSong();
  ASSERT_TRUE(screen->morvaDialogue);
  TraceCapture traces;
  host("talk").call("clear", std::vector<Dynamic>{Dynamic("morvaDialogue.bgFade")});
  EXPECT_TRUE(screen->morvaDialogue->bgFade);
  EXPECT_EQ(traces.count("Invalid value for DialogueBoxMorva.bgFade: expected FlxSprite, got Null"), 1)
      << ::testing::PrintToString(traces.lines());
  tick(10);
  EXPECT_TRUE(screen->morvaDialogue);
}

}  // namespace script_object_field_writes_test
