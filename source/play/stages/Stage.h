#pragma once
// The stage a song plays on, as the song screen asks it: the scenery it
// builds behind the characters, in front of them and beside the modern
// platform-look HUD, what it does on every frame and every beat, how it aims
// the camera, the scripted sequences it runs by name, and what it asks of
// the HUDs. The song screen holds one stage, chosen once at set-up from the
// stage id by `Stage::forId`: a built-in stage gets its own class (one per
// file in this folder), any other stage (a mod's, whose scenery comes from
// its script) gets this plain class, whose every answer is an ordinary
// song's.
//
// Layers by name: a stage keeps the sprites it makes in fields of its own,
// and each of them is also a field of the song screen by its old name
// (scripts read "blackScreen.alpha"): `slots` lists them. A name written on
// a stage that does not make that layer is kept by the stage under that
// name, so every layer name reads back what was written on every stage; the
// song screen's code reaches a layer the same way (`layer`), and an event
// whose layer the stage lacks finds none and does nothing.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/Object.h"
#include "source/hud/HudSong.h"

class BGSprite;
class FlxBackdrop;
class FlxSprite;
class PlayState;
class ShakySprite;
class Stage;

// Where a stage keeps one of its layers.
using StageSlot = std::variant<std::monostate, Ref<FlxSprite>*, Ref<BGSprite>*, Ref<FlxBackdrop>*,
                               Ref<ShakySprite>*, std::vector<Ref<FlxSprite>>*>;
struct NamedStageSlot {
  std::string_view name;
  StageSlot where;
};

// A scripted sequence of a stage, run by its name; `flag` is the one value
// two of them take (false when absent).
struct StageSequence {
  std::string_view name;
  void (*run)(Stage& stage, PlayState& song, bool flag);
};

class Stage {
 public:
  explicit Stage(std::string id);
  virtual ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // The stage of `id`: the built-in stage's own class, else a plain Stage.
  static std::unique_ptr<Stage> forId(const std::string& id);
  // The id of the built-in stage whose sequence `name` is; empty for none.
  static std::string_view sequenceOwner(std::string_view name);

  const std::string& id() const { return id_; }

  // ---- set-up (each pass runs once, in this order)
  // The layers behind the characters (before their groups are added); the
  // stage may set the song's camera and receptor settings and its filters.
  virtual void buildBehind(PlayState& song);
  // The layers in front of the characters (after the characters are made).
  virtual void buildInFront(PlayState& song);
  // With the modern platform-look HUD, once its cameras are set and before
  // it is added.
  virtual void dressModernHud(PlayState& song);
  // Where the camera looks from the start, when the stage fixes it.
  const std::optional<std::array<double, 2>>& cameraPoint() const { return cameraPoint_; }
  // The opponent is drawn in front of the player.
  virtual bool opponentInFront() const;
  // The stage has the alternative time bar.
  virtual bool hasTimeBar() const;
  // The stage's visible area is a column narrower than the screen, which
  // the old platform-look HUD keeps its edges in.
  virtual bool narrowsOldHud() const;
  virtual const HudStageLook& hudLook() const;
  // The folder of the rating pictures under "ratings/".
  virtual const char* ratingSkin() const;

  // ---- play
  // Each frame, after the scripts' "onUpdate": the stage's own animation of
  // its layers and of the warp shader. No allocation.
  virtual void update(PlayState& song, double elapsed);
  virtual void beatHit(PlayState& song);
  // Aims the camera at one side (the opponent's when `atOpponent`); false
  // leaves it to the song screen's ordinary rule.
  virtual bool aimCamera(PlayState& song, bool atOpponent);
  // How fast the zooms settle back after a bump, per second.
  virtual double zoomSettleRate() const;
  // Runs the sequence `name` when it is this stage's; false otherwise.
  bool runSequence(PlayState& song, std::string_view name, bool flag);

  // ---- layers by name
  // The stage's own layers.
  virtual std::span<const NamedStageSlot> slots() const;
  // The layer of `name`: this stage's own, or what was written under the
  // name on it; null when neither.
  template <class T>
  T* layer(std::string_view name) const {
    const StageSlot where = slotOf(name);
    if (Ref<T>* const* own = std::get_if<Ref<T>*>(&where)) return (*own)->get();
    if (!std::holds_alternative<std::monostate>(where)) return nullptr;
    return dynamic_cast<T*>(stray(name));
  }
  template <class T>
  void setLayer(std::string_view name, Ref<T> value) {
    const StageSlot where = slotOf(name);
    if (Ref<T>* const* own = std::get_if<Ref<T>*>(&where)) {
      **own = std::move(value);
    } else if (std::holds_alternative<std::monostate>(where)) {
      setStray(name, Ref<Object>(value.get()));
    }
  }
  // A list layer; null when the stage has none of that name.
  const std::vector<Ref<FlxSprite>>* layerList(std::string_view name) const;
  void setLayerList(std::string_view name, std::vector<Ref<FlxSprite>> value);

 protected:
  // The sequences the stage runs by name.
  virtual std::span<const StageSequence> sequences() const;

  std::optional<std::array<double, 2>> cameraPoint_;

 private:
  StageSlot slotOf(std::string_view name) const;
  Object* stray(std::string_view name) const;
  void setStray(std::string_view name, Ref<Object> value);

  std::string id_;
  std::map<std::string, Ref<Object>, std::less<>> strays_;
  std::map<std::string, std::vector<Ref<FlxSprite>>, std::less<>> strayLists_;
};

// A member function of a stage class as a sequence: it takes the song and,
// when it has that parameter, the flag.
template <class S, auto Method>
void stageSequence(Stage& stage, PlayState& song, bool flag) {
  S& self = static_cast<S&>(stage);
  if constexpr (requires { (self.*Method)(song, flag); })
    (self.*Method)(song, flag);
  else
    (self.*Method)(song);
}
