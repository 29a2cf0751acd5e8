// The song screen's model: its class-level values, construction with the
// field defaults, the properties, the model's share of tear-down, the stage
// it plays on, and the table through which scripts read and write every
// field by name (the layers of the stage among them).
//
// Writes by name convert as the scripts expect: a fraction written to an
// integer field is cut toward zero, a number to a flag is true when its
// integer part is not 0, an object field takes null for a value that is not
// an instance of its class, a list field converts element by element (null
// elements become 0 or false) and takes any other value as empty, and a map
// field takes a map or a record, value by value. A value no rule converts (a
// record written to a number field) is refused with an error and the field
// keeps its value.

#include "source/play/PlayState.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/ui/FlxBar.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxTimer.h"
#include "platform/BitmapFilter.h"
#include "platform/BlurFilter.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/HudBase.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/NewTimer.h"
#include "source/hud/OldPlazmoHud.h"
#include "source/objects/AttachedSprite.h"
#include "source/objects/BGSprite.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/objects/DebugLuaText.h"
#include "source/objects/ShakySprite.h"
#include "source/play/LoadingScreen.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteSplash.h"
#include "source/play/notes/StrumNote.h"
#include "source/play/overlays/DialogueBox.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/play/stages/Stage.h"
#include "source/script/TavrelLua.h"
#include "source/shaders/ChromAbberationShader.h"

// ---- class-level values

int32_t PlayState::STRUM_X = 42;
// shutdownClass repeats the starting values written here, so a changed default has to be changed
// in both places; otherwise the class starts differently after a shutdown than on its first use.
int32_t PlayState::STRUM_X_MIDDLESCROLL = -278;
std::string PlayState::curStage;
std::string PlayState::songSkin;
// A weak reference, so registering a screen does not keep it alive. setCurrent writes it,
// tearDownModel and shutdownClass clear it, and readers go through current().
Weak<PlayState> PlayState::current_;

// Gives null in three cases: no screen is registered, the registered one has been freed, or it
// exists but is not running. Callers therefore test the result on each use and do not keep the raw
// pointer.
PlayState* PlayState::current() {
  PlayState* screen = current_.get();
  return screen && screen->isRunning() ? screen : nullptr;
}

// Replaces an earlier registration without ending that screen. When the earlier screen is torn
// down later, tearDownModel sees that the registration is no longer its own and leaves it.
void PlayState::setCurrent(PlayState* screen) { current_ = screen; }
int32_t PlayState::storyWeek = 0;
// A null value until initClass fills it, and null again after shutdownClass.
Dynamic PlayState::ratingStuff;
// Empty means that no credits are set; scripts then read null.
std::optional<SongCredits> PlayState::songCredits;
bool PlayState::isStoryMode = false;
double PlayState::startOnTime = 0;
bool PlayState::isPixelStage = false;
bool PlayState::chartingMode = false;
bool PlayState::seenCutscene = false;
int32_t PlayState::deathCounter = 0;
std::vector<std::string> PlayState::storyPlaylist;
// A counted reference in a static, as is `prevCamFollowPos`: the object outlives the screen that
// stored it until a new value, null or shutdownClass takes its place.
Ref<FlxBasePoint> PlayState::prevCamFollow;
int32_t PlayState::campaignScore = 0;
int32_t PlayState::campaignMisses = 0;
int32_t PlayState::storyDifficulty = 1;
Ref<FlxObject> PlayState::prevCamFollowPos;
bool PlayState::changedDifficulty = false;

// Builds a new table on each call, so a script that edits `ratingStuff` in place does not change
// the defaults. Each row is a name and a threshold. The thresholds never fall from one row to the
// next, and the last two rows both hold 1, so only their order tells "Sick!" from "Perfect!!".
Dynamic PlayState::defaultRatingStuff() {
  // Takes the threshold already wrapped, because the rows mix fractions with the whole number 1.
  auto row = [](const char* name, Dynamic threshold) { return Dynamic::array({Dynamic(name), threshold}); };
  return Dynamic::array({
      row("You Suck!", Dynamic(0.2)),
      row("Shit", Dynamic(0.4)),
      row("Bad", Dynamic(0.5)),
      row("Bruh", Dynamic(0.6)),
      row("Meh", Dynamic(0.69)),
      row("Nice", Dynamic(0.7)),
      row("Good", Dynamic(0.8)),
      row("Great", Dynamic(0.9)),
      row("Sick!", Dynamic(1)),
      row("Perfect!!", Dynamic(1)),
  });
}

// Has to run before the first read of `ratingStuff`. The statics defined above it need no such
// step, as their definitions give them their starting values.
void PlayState::initClass() { ratingStuff = defaultRatingStuff(); }

// Returns the class to its state before initClass and lets go of the objects that statics hold,
// which would otherwise be released only during static destruction. A new class-level value needs
// a line here too, or it carries over into the next start.
void PlayState::shutdownClass() {
  SONG.reset();
  STRUM_X = 42;
  STRUM_X_MIDDLESCROLL = -278;
  curStage.clear();
  songSkin.clear();
  // Only the registration goes. The screen's tweens, timers and sounds are ended by its own
  // tearDownModel, not from here.
  current_ = nullptr;
  storyWeek = 0;
  // Left null and not set to the default table, so initClass must run again before ratings are
  // read.
  ratingStuff = Dynamic();
  songCredits.reset();
  isStoryMode = false;
  daPixelZoom = 6;
  startOnTime = 0;
  isPixelStage = false;
  chartingMode = false;
  seenCutscene = false;
  deathCounter = 0;
  storyPlaylist.clear();
  prevCamFollow = nullptr;
  campaignScore = 0;
  campaignMisses = 0;
  storyDifficulty = 1;
  prevCamFollowPos = nullptr;
  changedDifficulty = false;
}

// Stops a volume fade that is still running on the music, for instance before something else sets
// the volume. Without a sound front end or without music it does nothing, so it can be called at
// any time, also by scripts through the static method of the same name.
void PlayState::cancelMusicFadeTween() {
  FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr;
  if (!music) return;
  if (music->fadeTween) music->fadeTween->cancel();
  // Cleared even when there was no tween, so later code that tests `fadeTween` finds no fade in
  // progress.
  music->fadeTween = nullptr;
}

// ---- construction and the model's tear-down

PlayState::PlayState() : MusicBeatState(), stage_(std::make_unique<Stage>(std::string())) {}

// Detaches the HUDs while the screen's members still exist. Tweens, timers and sounds are not
// cancelled here; that is the work of tearDownModel, which this destructor does not call.
PlayState::~PlayState() {
  detachHuds();
}

// Ends what could still call back into the screen: script tweens, timers and sounds, the speed and
// camera tweens, and the start and finish timers. The registration is checked on each call, the
// rest runs once under `tornDown_`.
void PlayState::tearDownModel() {
  // Compared first because a following screen may already be registered: if B has called
  // setCurrent by the time A is torn down, A must not clear B's entry.
  if (current_.get() == this) current_ = nullptr;
  if (tornDown_) return;
  // Set before the first cancel, so that a callback which leads back here returns at once and does
  // not start a second pass.
  tornDown_ = true;
  // Taken out of the maps first: a cancel may run code that reads them.
  std::map<std::string, Ref<FlxTween>> tweens;
  std::map<std::string, Ref<FlxTimer>> timers;
  std::map<std::string, Ref<FlxSound>> sounds;
  // After the swaps the members are empty and the loops walk local maps. A callback that adds or
  // erases a tag changes only the member map and cannot invalidate the iterator in use here.
  tweens.swap(modchartTweens);
  timers.swap(modchartTimers);
  sounds.swap(modchartSounds);
  for (auto& [tag, tween] : tweens)
    if (tween) tween->cancel();
  for (auto& [tag, timer] : timers)
    if (timer) timer->cancel();
  for (auto& [tag, sound] : sounds)
    if (sound) {
      // The handler goes before the stop, so no completion code can run for a screen that is being
      // taken down.
      sound->onComplete = nullptr;
      sound->stop();
    }
  // std::exchange empties the member before the cancel, so code run by the cancel already sees
  // null and cannot cancel the same tween again. `cameraTwn` below is treated alike.
  if (Ref<FlxTween> tween = std::exchange(songSpeedTween, nullptr)) tween->cancel();
  if (Ref<FlxTween> tween = std::exchange(cameraTwn, nullptr)) tween->cancel();
  // The two timers are cancelled but their references stay, so a later read still finds the timer
  // object.
  if (startTimer) startTimer->cancel();
  if (finishTimer) finishTimer->cancel();
  closeLuas.clear();
}

// ---- the stage

void PlayState::chooseStage() { stage_ = Stage::forId(curStage); }

// Offers the sequence to the stage in play, which answers whether it ran it. If it did not, the
// call has no effect beyond a trace line that names the sequence, the stage it belongs to and the
// current one. Script calls such as `monoPunchEvent` all come through here.
void PlayState::runStageSequence(std::string_view name, bool flag) {
  // A sequence may run code that drops the last other reference to this screen. The local
  // reference keeps the screen, and with it `stage_`, alive until the trace below has been
  // written.
  Ref<PlayState> hold(this);
  if (stage_->runSequence(*this, name, flag)) return;
  // A chart placing a sequence on the wrong stage shows.
  const std::string_view owner = Stage::sequenceOwner(name);
  // The two views are copied into strings because std::string has no `+` for a string_view in the
  // standards in common use.
  BT_TRACE(std::string(name) + " belongs to the stage \"" + std::string(owner) + "\"; on \"" + stage_->id() +
           "\" it does nothing");
}

// ---- properties

double PlayState::set_songSpeed(double value) {
  // Below this a note would need minutes to cross the screen and the kill
  // offset would grow past any song; charts are refused below it too.
  constexpr double kMinSpeed = 0.005;
  // NaN compares false with everything, so `value < kMinSpeed` alone would let it through;
  // isfinite catches it along with the infinities. A refusal returns the speed still in force, so
  // the caller can tell from the result that nothing changed.
  if (!std::isfinite(value) || value < kMinSpeed) {
    BT_TRACE("Scroll speed " + Dynamic(value).toString() + " refused: it must be a finite number of at least 0.005");
    return songSpeed_;
  }
  // Before the notes are generated there is nothing to stretch, and only the stored speed and the
  // kill offset change.
  if (generatedMusic) {
    // Has to be taken while `songSpeed_` still holds the old speed. Going from 2 to 3 gives 1.5,
    // so a hold piece with a vertical scale of 4 gets 6 and the pieces of a hold go on meeting
    // each other.
    const double ratio = value / songSpeed_;
    // Stretches one hold piece in place. Empty slots and ordinary notes are passed over, since
    // only the length of a hold depends on the speed.
    auto rescale = [ratio](Note* note) {
      if (!note || !note->isSustainNote) return;
      const std::optional<std::string> anim = note->animation ? note->animation->get_name() : std::nullopt;
      // The closing piece of a hold is known by an animation name that ends in "end" and keeps its
      // shape. A piece without an animation or without a name counts as a middle piece and is
      // stretched.
      if (anim && anim->ends_with("end")) return;
      note->scale->set_y(note->scale->get_y() * ratio);
      // The hitbox does not follow the scale by itself; without this call it would keep the old
      // height.
      note->updateHitbox();
    };
    // Notes already in play come first, then the waiting ones below. A note must be in one of the
    // two lists only: in both, it would be stretched twice, by 2.25 instead of 1.5 in the example
    // above.
    if (notes)
      for (int32_t i = 0; i < notes->slotCount(); ++i) rescale(notes->member(i));
    for (const Ref<Note>& note : unspawnNotes) rescale(note.get());
  }
  // Stored after the notes are done, because the ratio needed the old value.
  songSpeed_ = value;
  // The offset shrinks as the speed grows: 350 / 2 is 175, 350 / 0.005 is 70000. This line also
  // replaces a value that a script has written to `noteKillOffset`.
  noteKillOffset = 350 / value;
  return value;
}

// This setter and the two below store the value without a check and return it, so an assignment
// through them has the stored value as its result.
double PlayState::set_blurAmt(double value) { return blurAmt_ = value; }
double PlayState::set_curveAmt(double value) { return curveAmt_ = value; }
double PlayState::set_chromAmt(double value) { return chromAmt_ = value; }

// ---- access by name

namespace {

using PlayStateBuilder = ClassBuilder<PlayState>;

// Tells at compile time whether a type is a `Ref`. The general case is false and the
// specialisation below matches a `Ref` of any class; playStateConvert picks its branch by it.
template <class V>
struct PlayStateIsRef : std::false_type {};
template <class T>
struct PlayStateIsRef<Ref<T>> : std::true_type {};
// The same test for std::vector. It lets the conversions go into lists of lists, one level for
// each call.
template <class V>
struct PlayStateIsList : std::false_type {};
template <class T>
struct PlayStateIsList<std::vector<T>> : std::true_type {};

// One element or value of a list or map field, converted as a write by
// name converts a field of that type; false when no rule applies.
template <class V>
bool playStateConvert(const Dynamic& v, V& out);

// Converts a whole list or nothing: elements are collected in a local list, and `out` is replaced
// only after the last one has converted. The caller must have checked that `v` is an array.
template <class V>
bool playStateConvertList(const Dynamic& v, std::vector<V>& out) {
  std::vector<V> list;
  const int32_t n = v.length();
  // A negative length turned into size_t would ask for an enormous block, so it is raised to 0
  // first.
  list.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int32_t i = 0; i < n; ++i) {
    // Value-initialised, so numbers and flags begin at 0 or false and references at null.
    V element{};
    // The first element without a rule ends the conversion, and the elements already converted are
    // dropped with the local list.
    if (!playStateConvert(v.at(i), element)) return false;
    list.push_back(std::move(element));
  }
  out = std::move(list);
  return true;
}

// Chooses the rule by the type of the target, at compile time: object reference, chart event,
// list, or single value. Only the single value and the event can fail by themselves; a list fails
// when one of its elements does.
template <class V>
bool playStateConvert(const Dynamic& v, V& out) {
  if constexpr (PlayStateIsRef<V>::value) {
    // An object of another class (or no object) leaves null.
    if (!DynTraits<V>::from(v, out)) out = nullptr;
    // Success even when the object did not fit, so one wrong element does not refuse the list: a
    // note followed by the number 5, written to a list of notes, becomes that note followed by
    // null. Code that walks such a list has to test each element.
    return true;
  } else if constexpr (std::is_same_v<V, EventNote>) {
    if (!v.isRecord()) return false;
    // Filled apart from `out`, so an event whose third field fails does not leave the first two
    // behind in the target.
    EventNote e;
    // All four fields must convert. The first that does not refuses the event and, through
    // playStateConvertList, the whole list it stands in.
    if (!DynTraits<double>::from(v.get("strumTime"), e.strumTime) ||
        !DynTraits<std::string>::from(v.get("event"), e.event) ||
        !DynTraits<std::string>::from(v.get("value1"), e.value1) ||
        !DynTraits<std::string>::from(v.get("value2"), e.value2))
      return false;
    out = std::move(e);
    return true;
  } else if constexpr (PlayStateIsList<V>::value) {
    // A list inside a list follows the rule for list fields: any value that is not an array makes
    // it empty and is not an error.
    if (!v.isArray()) {
      out.clear();
      return true;
    }
    return playStateConvertList(v, out);
  } else {
    // Numbers, flags and text take the general conversion. Its false result is what the callers
    // turn into an error.
    return DynTraits<V>::from(v, out);
  }
}

// The way back from a field to a script value. Lists and events are copied, so a script that
// changes what it has read must write the whole value back; objects inside them are the same
// objects, not copies.
template <class V>
Dynamic playStateValue(const V& v) {
  // The four keys must stay the same as those read in playStateConvert, or a list of events that a
  // script reads and writes back would no longer convert.
  if constexpr (std::is_same_v<V, EventNote>) {
    Dynamic record = Dynamic::record();
    record.set("strumTime", Dynamic(v.strumTime));
    record.set("event", Dynamic(v.event));
    record.set("value1", Dynamic(v.value1));
    record.set("value2", Dynamic(v.value2));
    return record;
  } else if constexpr (PlayStateIsList<V>::value) {
    std::vector<Dynamic> items;
    items.reserve(v.size());
    // The element type is named outright, so each element selects its own branch, or the
    // specialisation for bool below.
    for (const auto& e : v) items.push_back(playStateValue<std::decay_t<decltype(e)>>(e));
    return Dynamic::array(std::move(items));
  } else {
    return toDynamic(v);
  }
}
// Flags go straight to the constructor of Dynamic. The specialisation must stand before the first
// use that would instantiate the general template for bool, so the bindings have to come after it.
template <>
Dynamic playStateValue<bool>(const bool& v) {
  return Dynamic(v);
}

// Does not return, so the bindings call it before they assign and the field keeps its value. A
// failed map write reads "Invalid value for PlayState.map: expected a map of its value type, got"
// and then the name of the type given.
[[noreturn]] void playStateRefuse(std::string_view name, const Dynamic& v, std::string_view expected) {
  throw Error("Invalid value for PlayState." + std::string(name) + ": expected " + std::string(expected) + ", got " +
              Reflect::valueTypeName(v));
}

// An object field: a value that is not an instance of the field's class
// is refused and the field keeps its object (the screen's code relies on
// what it holds); null only where the line says `optional()`.
template <class V>
MemberOptions bindObject(PlayStateBuilder& c, std::string_view name, Ref<V> PlayState::*field) {
  // The setter takes a typed reference, so the class check is over before it runs. The options are
  // returned so that a line of the table can add `optional()` or a limit on access.
  return c.property(
      name, [field](PlayState& s) { return s.*field; }, [field](PlayState& s, Ref<V> v) { s.*field = std::move(v); });
}

// Lists whose default is null read as null while they are empty.
constexpr bool kNullWhenEmpty = true;

// Reads give a copy of the list, and writes replace the list as a whole. `nullWhenEmpty` affects
// reading only.
template <class V>
MemberOptions bindArray(PlayStateBuilder& c, std::string_view name, std::vector<V> PlayState::*field,
                        bool nullWhenEmpty = false) {
  // Decided once, when the table is built, and not again on each read.
  if (nullWhenEmpty) {
    return c.property(
        name,
        [field](PlayState& s) { return (s.*field).empty() ? Dynamic() : playStateValue(s.*field); },
        [field](PlayState& s, const Dynamic& v) {
          // Stays empty when the value is not an array, so writing null or a number clears the
          // field. An array that fails to convert throws before the assignment.
          std::vector<V> list;
          if (v.isArray() && !playStateConvertList(v, list)) playStateRefuse("list", v, "a list of its element type");
          s.*field = std::move(list);
        });
  } else {
    // Differs from the branch above in reading only: an empty list is read as an empty list and
    // not as null.
    return c.property(
        name, [field](PlayState& s) { return playStateValue(s.*field); },
        [field](PlayState& s, const Dynamic& v) {
          std::vector<V> list;
          if (v.isArray() && !playStateConvertList(v, list)) playStateRefuse("list", v, "a list of its element type");
          s.*field = std::move(list);
        });
  }
}

// A map by text: read as a text-keyed map of the current entries; written
// from such a map or a record, value by value (anything else empties it).
template <class V>
MemberOptions bindMap(PlayStateBuilder& c, std::string_view name, std::map<std::string, V> PlayState::*field) {
  // An object of the wrong class does not refuse the map but stays as null under its key, so code
  // that walks these maps has to test the values.
  return c.property(
      name,
      [field](PlayState& s) {
        // A new map for each read: adding a key to it does not add an entry to the field.
        Dynamic map = Dynamic::stringMap();
        for (const auto& [key, value] : s.*field) map.set(key, playStateValue(value));
        return map;
      },
      [field](PlayState& s, const Dynamic& v) {
        // Filled completely before it replaces the field, so an entry that is refused halfway
        // leaves the old map whole.
        std::map<std::string, V> map;
        if (v.isRecord() || v.kind() == DynKind::StringMap) {
          for (const std::string& key : v.keys()) {
            V value{};
            if (!playStateConvert(v.get(key), value)) playStateRefuse("map", v, "a map of its value type");
            map.emplace(key, std::move(value));
          }
        }
        s.*field = std::move(map);
      });
}

// A count or result of the run's score, kept in `runScore` and reached by
// the screen's name for it: reads and writes convert as a field of its type.
template <class V>
void bindRunScore(PlayStateBuilder& c, std::string_view name, V RunScore::*field) {
  // The getter names its return type because a lambda would otherwise deduce a plain value and
  // copy it on each read, which matters for the text fields.
  c.property(
      name, [field](PlayState& s) -> const V& { return s.runScore.*field; },
      [field](PlayState& s, V v) { s.runScore.*field = std::move(v); });
}

// A layer of the stage, forwarded to the stage by its name: the stage's own
// layer of that name, or what was written under it on a stage without one.
// A value that is not an instance of the layer's class is refused.
template <class V>
void forwardLayer(PlayStateBuilder& c, std::string_view name) {
  // The lambdas keep the name as a string_view, so it must live as long as the table; the string
  // literals used below do. The stage is asked on each access, so a binding made once follows the
  // stage that chooseStage puts in place later.
  c.property(
      name, [name](PlayState& s) { return Ref<V>(s.stage().layer<V>(name)); },
      [name](PlayState& s, Ref<V> value) { s.stage().setLayer<V>(name, std::move(value)); });
}

// A list layer of the stage, read and written as a list field is.
template <bool NullWhenEmpty = false>
void forwardLayerList(PlayStateBuilder& c, std::string_view name) {
  // Keeps its name as a view, under the same condition as forwardLayer.
  c.property(
      name,
      [name](PlayState& s) {
        // The pointer is null when the stage has no list of that name. That reads the same as an
        // empty list, so a script cannot tell the two apart.
        const std::vector<Ref<FlxSprite>>* list = s.stage().layerList(name);
        if (!list || list->empty()) return NullWhenEmpty ? Dynamic() : Dynamic::array();
        return playStateValue(*list);
      },
      [name](PlayState& s, const Dynamic& v) {
        // A value that is not an array leaves this empty and so clears the stage's list; an array
        // that does not convert throws before the stage is touched.
        std::vector<Ref<FlxSprite>> list;
        if (v.isArray() && !playStateConvertList(v, list)) playStateRefuse("list", v, "a list of its element type");
        s.stage().setLayerList(name, std::move(list));
      });
}

}  // namespace

// The names given as text are what scripts use. Renaming a C++ member is free as long as its text
// stays, while changing the text breaks scripts that use it. A new field needs its own line here
// to be reachable by name.
BT_REFLECT(PlayState, "PlayState") {
  c.scriptable();
  c.finiteNumbers();
  c.ctor<>();

  // ---- instance fields, in declaration order
  // The tag maps are read by scripts; only the callbacks put entries in
  // and take them out. The script saves are the save callbacks' alone.
  bindMap(c, "modchartTweens", &PlayState::modchartTweens).scriptReadOnly();
  bindMap(c, "modchartSprites", &PlayState::modchartSprites).scriptReadOnly();
  bindMap(c, "modchartTimers", &PlayState::modchartTimers).scriptReadOnly();
  bindMap(c, "modchartSounds", &PlayState::modchartSounds).scriptReadOnly();
  bindMap(c, "modchartTexts", &PlayState::modchartTexts).scriptReadOnly();
  bindMap(c, "modchartSaves", &PlayState::modchartSaves).hiddenFromScripts();
  c.field("isCameraOnForcedPos", &PlayState::isCameraOnForcedPos);
  bindMap(c, "boyfriendMap", &PlayState::boyfriendMap);
  bindMap(c, "dadMap", &PlayState::dadMap);
  bindMap(c, "gfMap", &PlayState::gfMap);
  c.field("BF_X", &PlayState::BF_X);
  c.field("BF_Y", &PlayState::BF_Y);
  c.field("DAD_X", &PlayState::DAD_X);
  c.field("DAD_Y", &PlayState::DAD_Y);
  c.field("GF_X", &PlayState::GF_X);
  c.field("GF_Y", &PlayState::GF_Y);
  // Null is a normal state of this field, the one tearDownModel leaves after cancelling the tween,
  // so a script may write it too.
  bindObject(c, "songSpeedTween", &PlayState::songSpeedTween).optional();
  // A script's assignment runs set_songSpeed: holds are stretched and the kill offset follows. A
  // speed below 0.005 is traced and ignored, so the script sees no error and reads back the old
  // speed.
  c.property("songSpeed", &PlayState::get_songSpeed, &PlayState::set_songSpeed, &PlayState::songSpeed_);
  c.field("songSpeedType", &PlayState::songSpeedType);
  // A value written here lasts until the next accepted change of `songSpeed`, which computes it
  // anew.
  c.field("noteKillOffset", &PlayState::noteKillOffset);
  bindObject(c, "boyfriendGroup", &PlayState::boyfriendGroup);
  bindObject(c, "dadGroup", &PlayState::dadGroup);
  bindObject(c, "gfGroup", &PlayState::gfGroup);
  bindObject(c, "vocals", &PlayState::vocals);
  bindObject(c, "dad", &PlayState::dad);
  bindObject(c, "gf", &PlayState::gf);
  bindObject(c, "boyfriend", &PlayState::boyfriend);
  bindObject(c, "notes", &PlayState::notes);
  // Each read copies the list of all waiting notes, so a script loop should read it once and keep
  // the result. Removing a note from that copy has no effect until the copy is written back.
  bindArray(c, "unspawnNotes", &PlayState::unspawnNotes);
  // Read as records with `strumTime`, `event`, `value1` and `value2`. In a written list each
  // element must be such a record; a single number among them refuses the write.
  bindArray(c, "eventNotes", &PlayState::eventNotes);
  bindObject(c, "strumLine", &PlayState::strumLine);
  bindObject(c, "camFollow", &PlayState::camFollow);
  bindObject(c, "camFollowPos", &PlayState::camFollowPos);
  bindObject(c, "strumLineNotes", &PlayState::strumLineNotes);
  bindObject(c, "opponentStrums", &PlayState::opponentStrums);
  bindObject(c, "playerStrums", &PlayState::playerStrums);
  bindObject(c, "grpNoteSplashes", &PlayState::grpNoteSplashes);
  c.field("camZooming", &PlayState::camZooming);
  c.field("isCamZoom", &PlayState::isCamZoom);
  c.field("curSong", &PlayState::curSong);
  c.field("gfSpeed", &PlayState::gfSpeed);
  c.field("health", &PlayState::health);
  c.field("combo", &PlayState::combo);
  bindObject(c, "healthBarBG", &PlayState::healthBarBG);
  bindObject(c, "healthBar", &PlayState::healthBar);
  c.field("songPercent", &PlayState::songPercent);
  bindObject(c, "timeBarBG", &PlayState::timeBarBG);
  bindObject(c, "timeBar", &PlayState::timeBar);
  bindRunScore(c, "sicks", &RunScore::sicks);
  bindRunScore(c, "goods", &RunScore::goods);
  bindRunScore(c, "bads", &RunScore::bads);
  bindRunScore(c, "shits", &RunScore::shits);
  bindMap(c, "messageSprites", &PlayState::messageSprites);
  c.field("generatedMusic", &PlayState::generatedMusic);
  c.field("endingSong", &PlayState::endingSong);
  c.field("startingSong", &PlayState::startingSong);
  c.field("updateTime", &PlayState::updateTime);
  c.field("healthGain", &PlayState::healthGain);
  c.field("healthLoss", &PlayState::healthLoss);
  c.field("instakillOnMiss", &PlayState::instakillOnMiss);
  c.field("cpuControlled", &PlayState::cpuControlled);
  c.field("practiceMode", &PlayState::practiceMode);
  bindObject(c, "camHUD", &PlayState::camHUD);
  bindObject(c, "camGame", &PlayState::camGame);
  bindObject(c, "camOther", &PlayState::camOther);
  c.field("cameraSpeed", &PlayState::cameraSpeed);
  bindArray(c, "dialogue", &PlayState::dialogue);
  c.field("dialogueJson", &PlayState::dialogueJson);
  bindRunScore(c, "songScore", &RunScore::songScore);
  c.field("opponentScore", &PlayState::opponentScore);
  c.field("gfScore", &PlayState::gfScore);
  bindRunScore(c, "songHits", &RunScore::songHits);
  bindRunScore(c, "songMisses", &RunScore::songMisses);
  c.field("defaultCamZoom", &PlayState::defaultCamZoom);
  c.field("sectionCamZoom", &PlayState::sectionCamZoom);
  c.field("defaultHudZoom", &PlayState::defaultHudZoom);
  c.field("isSquareAspect", &PlayState::isSquareAspect);
  bindArray(c, "cur_huds", &PlayState::cur_huds);
  bindObject(c, "plazmoHud", &PlayState::plazmoHud);
  bindObject(c, "oldHud", &PlayState::oldHud);
  bindObject(c, "normalHud", &PlayState::normalHud);
  bindArray(c, "singAnimations", &PlayState::singAnimations);
  c.field("inCutscene", &PlayState::inCutscene);
  c.field("skipCountdown", &PlayState::skipCountdown);
  c.field("songLength", &PlayState::songLength);
  // While no offset is set this reads as null, and writing null empties the list, so a script can
  // save the value and restore it without a special case.
  bindArray(c, "boyfriendCameraOffset", &PlayState::boyfriendCameraOffset, kNullWhenEmpty);
  bindArray(c, "opponentCameraOffset", &PlayState::opponentCameraOffset, kNullWhenEmpty);
  bindArray(c, "girlfriendCameraOffset", &PlayState::girlfriendCameraOffset, kNullWhenEmpty);
  c.field("storyDifficultyText", &PlayState::storyDifficultyText);
  c.field("detailsText", &PlayState::detailsText);
  c.field("detailsPausedText", &PlayState::detailsPausedText);
  bindArray(c, "keysPressed", &PlayState::keysPressed);
  c.field("boyfriendIdleTime", &PlayState::boyfriendIdleTime);
  c.field("boyfriendIdled", &PlayState::boyfriendIdled);
  bindArray(c, "luaArray", &PlayState::luaArray).hiddenFromScripts();
  bindObject(c, "luaDebugGroup", &PlayState::luaDebugGroup);
  c.field("introSoundsSuffix", &PlayState::introSoundsSuffix);
  bindArray(c, "debugKeysChart", &PlayState::debugKeysChart, kNullWhenEmpty);
  bindArray(c, "debugKeysCharacter", &PlayState::debugKeysCharacter, kNullWhenEmpty);
  bindArray(c, "keysArray", &PlayState::keysArray, kNullWhenEmpty);
  c.field("isPlazmoHUD", &PlayState::isPlazmoHUD);
  bindObject(c, "newTimer", &PlayState::newTimer);
  c.field("camLocked", &PlayState::camLocked);
  // Reads as an empty list on a stage without it, so a script can take its length without a test
  // for null.
  forwardLayerList(c, "sketchPicks");
  c.property("blurAmt", &PlayState::get_blurAmt, &PlayState::set_blurAmt, &PlayState::blurAmt_);
  bindObject(c, "blurFilter", &PlayState::blurFilter);
  c.property("curveAmt", &PlayState::get_curveAmt, &PlayState::set_curveAmt, &PlayState::curveAmt_);
  c.property("chromAmt", &PlayState::get_chromAmt, &PlayState::set_chromAmt, &PlayState::chromAmt_);
  c.field("targetCurve", &PlayState::targetCurve);
  bindObject(c, "invCurveShader", &PlayState::invCurveShader);
  // The class in the brackets limits what scripts may store: a plain FlxSprite is refused for
  // `sun` but accepted for `screenStatic`. It is also the class the stage is asked for.
  forwardLayer<BGSprite>(c, "sun");
  forwardLayer<BGSprite>(c, "moon");
  forwardLayer<BGSprite>(c, "screenBG");
  forwardLayer<FlxBackdrop>(c, "scrollText");
  forwardLayer<FlxSprite>(c, "screenStatic");
  forwardLayer<BGSprite>(c, "tvBG");
  forwardLayer<BGSprite>(c, "tvBG2");
  forwardLayer<BGSprite>(c, "tvGlow");
  forwardLayer<BGSprite>(c, "tvGlow2");
  forwardLayer<BGSprite>(c, "screenGloss");
  forwardLayer<FlxSprite>(c, "leftChoice");
  forwardLayer<FlxSprite>(c, "rightChoice");
  forwardLayer<BGSprite>(c, "thanksforplaying");
  forwardLayer<BGSprite>(c, "memeSprite");
  forwardLayer<ShakySprite>(c, "rightEye");
  forwardLayer<ShakySprite>(c, "leftEye");
  bindObject(c, "whiteScreen", &PlayState::whiteScreen);
  bindObject(c, "whiteScreenText", &PlayState::whiteScreenText);
  forwardLayer<BGSprite>(c, "deadCharacter");
  forwardLayer<FlxSprite>(c, "tuskelRunning");
  forwardLayer<FlxSprite>(c, "blackScreen");
  forwardLayer<FlxSprite>(c, "modFreak");
  forwardLayer<FlxSprite>(c, "angryTuskel");
  c.field("forcedMiddle", &PlayState::forcedMiddle);
  c.field("showNormalRatings", &PlayState::showNormalRatings);
  bindObject(c, "hintBG", &PlayState::hintBG);
  bindObject(c, "hintText", &PlayState::hintText);
  forwardLayerList(c, "panels");
  forwardLayer<FlxSprite>(c, "panelBG");
  forwardLayer<FlxSprite>(c, "tuskelIntro");
  bindObject(c, "loadingScreen", &PlayState::loadingScreen).optional();
  c.field("targetHUD", &PlayState::targetHUD);
  forwardLayer<FlxSprite>(c, "strangler");
  forwardLayer<FlxSprite>(c, "gfkiller");
  forwardLayer<FlxSprite>(c, "endScreen");
  // The one stage list that reads as null while it is empty; `sketchPicks` and `panels` read as
  // empty lists.
  forwardLayerList<kNullWhenEmpty>(c, "gfkilledObjects");
  forwardLayer<FlxSprite>(c, "puppets");
  forwardLayer<BGSprite>(c, "towerSky");
  forwardLayer<BGSprite>(c, "towerBG");
  forwardLayer<FlxBackdrop>(c, "towerScroll");
  bindObject(c, "leftBar", &PlayState::leftBar);
  bindObject(c, "rightBar", &PlayState::rightBar);
  bindArray(c, "targetFilters", &PlayState::targetFilters);
  forwardLayer<BGSprite>(c, "monoBG");
  forwardLayer<BGSprite>(c, "monoBG2");
  forwardLayer<BGSprite>(c, "monoFG");
  forwardLayer<FlxSprite>(c, "monoPunch");
  forwardLayer<FlxSprite>(c, "monoGlass");
  c.field("dialogueCount", &PlayState::dialogueCount);
  bindObject(c, "morvaDialogue", &PlayState::morvaDialogue).optional();
  bindObject(c, "startTimer", &PlayState::startTimer);
  bindObject(c, "finishTimer", &PlayState::finishTimer);
  bindObject(c, "countdownReady", &PlayState::countdownReady);
  bindObject(c, "countdownSet", &PlayState::countdownSet);
  bindObject(c, "countdownGo", &PlayState::countdownGo);
  c.field("previousFrameTime", &PlayState::previousFrameTime);
  c.field("lastReportedPlayheadPosition", &PlayState::lastReportedPlayheadPosition);
  c.field("songTime", &PlayState::songTime);
  c.field("debugNum", &PlayState::debugNum);
  bindMap(c, "noteTypeMap", &PlayState::noteTypeMap);
  bindMap(c, "eventPushedMap", &PlayState::eventPushedMap);
  c.field("skipArrowStartTween", &PlayState::skipArrowStartTween);
  c.field("paused", &PlayState::paused);
  c.field("startedCountdown", &PlayState::startedCountdown);
  c.field("canPause", &PlayState::canPause);
  c.field("camLerpX", &PlayState::camLerpX);
  c.field("camLerpY", &PlayState::camLerpY);
  c.field("isCamTweened", &PlayState::isCamTweened);
  c.field("customSectionZoom", &PlayState::customSectionZoom);
  c.field("bfZoom", &PlayState::bfZoom);
  c.field("dadZoom", &PlayState::dadZoom);
  c.field("dadYOffset", &PlayState::dadYOffset);
  c.field("bfYOffset", &PlayState::bfYOffset);
  c.field("isDead", &PlayState::isDead);
  c.field("camAmount", &PlayState::camAmount);
  c.field("dadCamX", &PlayState::dadCamX);
  c.field("dadCamY", &PlayState::dadCamY);
  c.field("bfCamX", &PlayState::bfCamX);
  c.field("bfCamY", &PlayState::bfCamY);
  bindObject(c, "cameraTwn", &PlayState::cameraTwn);
  c.field("transitioning", &PlayState::transitioning);
  bindRunScore(c, "totalPlayed", &RunScore::totalPlayed);
  bindRunScore(c, "totalNotesHit", &RunScore::totalNotesHit);
  c.field("showCombo", &PlayState::showCombo);
  c.field("showRating", &PlayState::showRating);
  c.field("showComboNumbers", &PlayState::showComboNumbers);
  c.field("preventLuaRemove", &PlayState::preventLuaRemove);
  c.field("lastStepHit", &PlayState::lastStepHit);
  c.field("lightningStrikeBeat", &PlayState::lightningStrikeBeat);
  c.field("lightningOffset", &PlayState::lightningOffset);
  c.field("lastBeatHit", &PlayState::lastBeatHit);
  bindArray(c, "closeLuas", &PlayState::closeLuas).hiddenFromScripts();
  bindRunScore(c, "ratingName", &RunScore::ratingName);
  bindRunScore(c, "ratingPercent", &RunScore::ratingPercent);
  bindRunScore(c, "ratingFC", &RunScore::ratingFC);

  // ---- methods
  c.method("addTextToDebug", &PlayState::addTextToDebug);
  c.method("beatHit", &PlayState::beatHit);
  // Takes the raw arguments, since the second one is a list of any length and content. The event
  // name is turned into text, and a call without one passes empty text.
  c.method("callOnLuas", [](PlayState& s, Args a) -> Dynamic {
    const std::string event = a.size() > 0 ? a[0].toString() : std::string();
    std::vector<Dynamic> args;
    // Anything but an array counts as no arguments: a second argument of [1, 2] passes two values
    // on, a second argument of 5 passes none.
    if (a.size() > 1 && a[1].isArray())
      for (int32_t i = 0; i < a[1].length(); ++i) args.push_back(a[1].at(i));
    return s.callOnLuas(event, args);
  });
  // `defaults` supplies the trailing argument when a script leaves it out, here with empty text.
  c.method("chatSprite", &PlayState::chatSprite, defaults(std::string()));
  c.method("closeSubState", &PlayState::closeSubState);
  c.method("RecalculateRating", &PlayState::RecalculateRating);
  c.method("removeLua", &PlayState::removeLua);
  c.method("rpsEvent", &PlayState::rpsEvent, defaults(false, false));
  c.method("set_blurAmt", &PlayState::set_blurAmt);
  c.method("set_chromAmt", &PlayState::set_chromAmt);
  c.method("set_curveAmt", &PlayState::set_curveAmt);
  // Calling the setter by name also gives its result: the new speed, or the old one when the value
  // was refused.
  c.method("set_songSpeed", &PlayState::set_songSpeed);
  // A call with only a name sets that name to null in the scripts.
  c.method("setOnLuas", [](PlayState& s, Args a) -> Dynamic {
    s.setOnLuas(a.size() > 0 ? a[0].toString() : std::string(), a.size() > 1 ? a[1] : Dynamic());
    return Dynamic();
  });
  c.method("StrumPlayAnim", &PlayState::StrumPlayAnim);
  c.method("triggerEventNote", &PlayState::triggerEventNote);
  c.method("checkEventNote", &PlayState::checkEventNote);
  c.method("addCharacterToList", &PlayState::addCharacterToList);
  c.method("tweenAlpha", &PlayState::tweenAlpha, defaults(std::string()));
  c.method("tweenColour", &PlayState::tweenColour, defaults(std::string()));
  c.method("tweenPosition", &PlayState::tweenPosition, defaults(std::string()));
  c.method("tweenScale", &PlayState::tweenScale, defaults(std::string()));
  // From here to `curve_shaderTween` the last argument, when left out, is "linear"; for the tweens
  // above it is empty text.
  c.method("tween_camerazoom", &PlayState::tween_camerazoom, defaults(std::string("linear")));
  c.method("blur_shaderTween", &PlayState::blur_shaderTween, defaults(std::string("linear")));
  c.method("chrom_shaderTween", &PlayState::chrom_shaderTween, defaults(std::string("linear")));
  c.method("curve_shaderTween", &PlayState::curve_shaderTween, defaults(std::string("linear")));
  c.method("eyeShakeTween", &PlayState::eyeShakeTween);
  c.method("reApplyFilters", &PlayState::reApplyFilters);
  c.method("resetFilters", &PlayState::resetFilters);
  c.method("startAndEnd", &PlayState::startAndEnd);
  c.method("onSongComplete", &PlayState::onSongComplete);
  // Stage event sequences (stages/): each runs on its own stage only; a
  // missing flag counts as false.
  c.method("tuskelIntroEvent", +[](PlayState& s) { s.runStageSequence("tuskelIntroEvent"); });
  // The `+` turns the lambda into a plain function pointer, whose type spells out the parameters.
  // The methods that take `Args` go without it and sort out their arguments themselves.
  c.method("tuskelIntroFinishEvent", +[](PlayState& s) { s.runStageSequence("tuskelIntroFinishEvent"); });
  c.method("tuskelRunningEvent", +[](PlayState& s) { s.runStageSequence("tuskelRunningEvent"); });
  c.method(
      "freakyEvent", +[](PlayState& s, bool show) { s.runStageSequence("freakyEvent", show); }, defaults(false));
  c.method(
      "modFreakEvent", +[](PlayState& s, bool show) { s.runStageSequence("modFreakEvent", show); }, defaults(false));
  // The name stands twice in each of these lines: the first is what scripts call, the second is
  // what the stage looks up. If the second differs from the stage's own name, the call ends in the
  // trace of runStageSequence.
  c.method("killerGFEvent1", +[](PlayState& s) { s.runStageSequence("killerGFEvent1"); });
  c.method("killerGFEvent2", +[](PlayState& s) { s.runStageSequence("killerGFEvent2"); });
  c.method("killerGFEvent3", +[](PlayState& s) { s.runStageSequence("killerGFEvent3"); });
  c.method("killerEndEvent1", +[](PlayState& s) { s.runStageSequence("killerEndEvent1"); });
  c.method("monoPunchEvent", +[](PlayState& s) { s.runStageSequence("monoPunchEvent"); });
  c.method("monoPunchEvent2", +[](PlayState& s) { s.runStageSequence("monoPunchEvent2"); });
  c.method("monoSecondPhase", +[](PlayState& s) { s.runStageSequence("monoSecondPhase"); });
  c.method("moonlightEndEvent1", +[](PlayState& s) { s.runStageSequence("moonlightEndEvent1"); });
  c.method("moonlightEndEvent2", +[](PlayState& s) { s.runStageSequence("moonlightEndEvent2"); });
  c.method("moonlightEndEvent3", +[](PlayState& s) { s.runStageSequence("moonlightEndEvent3"); });
  c.method("wrEvent1", +[](PlayState& s) { s.runStageSequence("wrEvent1"); });
  c.method("puppetsIntro", +[](PlayState& s) { s.runStageSequence("puppetsIntro"); });
  c.method("puppetsDance", +[](PlayState& s) { s.runStageSequence("puppetsDance"); });
  c.method("sketchEvent", +[](PlayState& s) { s.runStageSequence("sketchEvent"); });
  // Intro and outro (PlayStateIntro.cpp); the dialogue's music may be absent.
  c.method("startDialogue", [](PlayState& s, Args a) -> Dynamic {
    const Dynamic music = a.size() > 1 ? a[1] : Dynamic();
    // Only real text is used as the music. Null or a value of another kind becomes empty text and
    // is not converted to a word that would then be taken for a track name.
    s.startDialogue(a.size() > 0 ? a[0] : Dynamic(), music.isString() ? music.asString() : std::string());
    return Dynamic();
  });
  c.method("startVideo", &PlayState::startVideo);
  c.method("startNextDialogue", &PlayState::startNextDialogue);
  c.method("skipDialogue", &PlayState::skipDialogue);
  c.method("schoolIntro", [](PlayState& s, Args a) -> Dynamic {
    Ref<DialogueBox> box;
    // An object that is not a DialogueBox is treated like a missing one: schoolIntro gets null and
    // no error is raised.
    if (a.size() > 0 && !DynTraits<Ref<DialogueBox>>::from(a[0], box)) box = nullptr;
    s.schoolIntro(box);
    return Dynamic();
  });

  // ---- class-level values
  c.staticProperty(
      "SONG", [] { return PlayState::SONG ? Song::toValue(*PlayState::SONG) : Dynamic(); },
      [](const Dynamic& v) {
        // Null unloads the chart, so code that reads `SONG` has to test it first.
        if (v.isNull()) {
          PlayState::SONG.reset();
          return;
        }
        Loaded<ChartData> chart = Song::fromValue(v, "PlayState.SONG");
        // Thrown before `SONG` is touched, so a chart that cannot be read leaves the previous one
        // loaded.
        if (!chart) throw Error("Invalid value for PlayState.SONG: " + chart.failure().message);
        // The reader marks every chart it reads as scoring; a script's chart
        // keeps its own mark.
        const Dynamic song = v.get("song").isRecord() ? v.get("song") : v;
        // `song` is the inner record if the chart is wrapped under a "song" key, else the value
        // itself, so {song: {validScore: false}} and {validScore: false} both give false. In a
        // bare chart "song" may be the title, which is text and no record. A mark that is absent
        // or not a flag leaves the one the reader set.
        if (song.get("validScore").isBool()) chart->validScore = song.get("validScore").asBool();
        PlayState::SONG = std::move(*chart);
      });
  // Class-level values outlast the screen: what a script writes here still holds in the next song,
  // until it is written again or shutdownClass resets it.
  c.staticField("STRUM_X", &PlayState::STRUM_X);
  c.staticField("STRUM_X_MIDDLESCROLL", &PlayState::STRUM_X_MIDDLESCROLL);
  // Writing the name does not change the stage by itself; the stage object is replaced only when
  // chooseStage runs.
  c.staticField("curStage", &PlayState::curStage);
  c.staticField("songSkin", &PlayState::songSkin);
  // A screen that has been torn down is no longer the song screen. Read
  // only: which screen runs the song is the screen's own business.
  c.staticProperty("instance", [] {
    // Asked anew on each read, so it turns null as soon as the screen stops running, even if the
    // object still exists.
    return PlayState::current() ? Dynamic(PlayState::current()) : Dynamic();
  });
  c.staticField("storyWeek", &PlayState::storyWeek);
  c.staticField("ratingStuff", &PlayState::ratingStuff);
  c.staticProperty(
      "songCredits",
      [] {
        // The record is built for each read. Changing one of its fields does not change the
        // credits; the record has to be written back.
        if (!PlayState::songCredits) return Dynamic();
        Dynamic record = Dynamic::record();
        record.set("songName", Dynamic(PlayState::songCredits->songName));
        record.set("composer", Dynamic(PlayState::songCredits->composer));
        record.set("artist", Dynamic(PlayState::songCredits->artist));
        record.set("charter", Dynamic(PlayState::songCredits->charter));
        return record;
      },
      [](const Dynamic& v) {
        // Null, or any other value that is not a record, clears the credits without an error.
        if (!v.isRecord()) {
          PlayState::songCredits.reset();
          return;
        }
        // Starts from fresh credits, so a record replaces all four texts: one with only `songName`
        // does not keep the composer set before.
        SongCredits credits;
        // A null value leaves the field at its default, and a value of another kind is stored as
        // its text, so nothing in the record can refuse the write.
        auto text = [&v](const char* key, std::string& out) {
          const Dynamic value = v.get(key);
          if (!value.isNull()) out = value.toString();
        };
        text("songName", credits.songName);
        text("composer", credits.composer);
        text("artist", credits.artist);
        text("charter", credits.charter);
        PlayState::songCredits = std::move(credits);
      });
  c.staticField("isStoryMode", &PlayState::isStoryMode);
  c.staticField("daPixelZoom", &PlayState::daPixelZoom);
  c.staticField("startOnTime", &PlayState::startOnTime);
  c.staticField("isPixelStage", &PlayState::isPixelStage);
  c.staticField("chartingMode", &PlayState::chartingMode);
  c.staticField("seenCutscene", &PlayState::seenCutscene);
  c.staticField("deathCounter", &PlayState::deathCounter);
  c.staticField("storyPlaylist", &PlayState::storyPlaylist);
  // Scripts may write null to let go of the point, which this static would otherwise keep alive
  // after its screen is gone.
  c.staticProperty(
      "prevCamFollow", [] { return PlayState::prevCamFollow; },
      [](Ref<FlxBasePoint> v) { PlayState::prevCamFollow = std::move(v); })
      .optional();  // kept only between the songs of a story run
  c.staticField("campaignScore", &PlayState::campaignScore);
  c.staticField("campaignMisses", &PlayState::campaignMisses);
  c.staticField("storyDifficulty", &PlayState::storyDifficulty);
  // Follows the same rule as `prevCamFollow`. The two are separate references, so clearing one
  // leaves the other in place.
  c.staticProperty(
      "prevCamFollowPos", [] { return PlayState::prevCamFollowPos; },
      [](Ref<FlxObject> v) { PlayState::prevCamFollowPos = std::move(v); })
      .optional();
  c.staticField("changedDifficulty", &PlayState::changedDifficulty);
  // Needs no running song screen, as it works only on the music in FlxG.
  c.staticMethod("cancelMusicFadeTween", &PlayState::cancelMusicFadeTween);
}
