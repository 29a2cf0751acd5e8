/*
 * Maps stage ids to classes and sequence names to the ids that own them, and gives the default
 * answers that built-in stages override. Sequences run through the virtual table of the stage at
 * hand. A layer name is first resolved against the stage's own slots; names without a slot fall
 * back to two maps, one for single objects and one for sprite lists, so reads and writes follow
 * the same path.
 */
#include "source/play/stages/Stage.h"

#include <utility>

#include "source/play/PlayState.h"
#include "source/play/stages/CloudsStage.h"
#include "source/play/stages/ComputerStage.h"
#include "source/play/stages/KillerStage.h"
#include "source/play/stages/ObbyStage.h"
#include "source/play/stages/PlainStage.h"
#include "source/play/stages/PlazmoStage.h"
#include "source/play/stages/StageParts.h"
#include "source/play/stages/TowerStage.h"
#include "source/play/stages/TvStage.h"
#include "source/play/stages/VoidStage.h"
#include "source/shaders/ChromAbberationShader.h"

namespace {

// The built-in stages: the one place that knows which class an id gets.
struct BuiltInStage {
  std::string_view id;
  // Plain function pointers let the table be walked for sequence names without constructing a
  // stage.
  std::unique_ptr<Stage> (*make)();
  std::span<const StageSequence> (*sequences)();
};

// Gives each class a function of one common type; the result is owned through Stage, whose virtual
// destructor makes that deletion valid.
template <class S>
std::unique_ptr<Stage> stageMaker() {
  return std::make_unique<S>();
}
std::span<const StageSequence> stageWithoutSequences() { return {}; }

const BuiltInStage kBuiltInStages[] = {
    {PlainStage::kId, stageMaker<PlainStage>, stageWithoutSequences},
    {CloudsStage::kId, stageMaker<CloudsStage>, stageWithoutSequences},
    {ComputerStage::kId, stageMaker<ComputerStage>, ComputerStage::sequenceTable},
    {KillerStage::kId, stageMaker<KillerStage>, KillerStage::sequenceTable},
    {ObbyStage::kId, stageMaker<ObbyStage>, ObbyStage::sequenceTable},
    {PlazmoStage::kId, stageMaker<PlazmoStage>, PlazmoStage::sequenceTable},
    {TowerStage::kId, stageMaker<TowerStage>, TowerStage::sequenceTable},
    {TvStage::kId, stageMaker<TvStage>, TvStage::sequenceTable},
    {VoidStage::kId, stageMaker<VoidStage>, VoidStage::sequenceTable},
};

}  // namespace

Stage::Stage(std::string id) : id_(std::move(id)) {}
Stage::~Stage() = default;

std::unique_ptr<Stage> Stage::forId(const std::string& id) {
  for (const BuiltInStage& stage : kBuiltInStages)
    if (stage.id == id) return stage.make();
  // An unknown id is kept rather than rejected: the plain stage reports it from id() like a
  // built-in one would.
  return std::make_unique<Stage>(id);
}

// Searches all built-in stages, not just the current one. If two tables held the same name, the
// earlier entry of kBuiltInStages would win.
std::string_view Stage::sequenceOwner(std::string_view name) {
  for (const BuiltInStage& stage : kBuiltInStages)
    for (const StageSequence& sequence : stage.sequences())
      if (sequence.name == name) return stage.id;
  return {};
}

// ---- the plain stage's answers

void Stage::buildBehind(PlayState&) {}
void Stage::buildInFront(PlayState&) {}
void Stage::dressModernHud(PlayState&) {}
bool Stage::opponentInFront() const { return false; }
bool Stage::hasTimeBar() const { return false; }
bool Stage::narrowsOldHud() const { return false; }

const HudStageLook& Stage::hudLook() const {
  static const HudStageLook plain;
  return plain;
}

const char* Stage::ratingSkin() const { return "default"; }

// The warp shader, when a script or the stage made one, shows the song's
// curve and colour split as they stand.
void Stage::update(PlayState& song, double) {
  // Null for a stage that asked for no warp, and also when addWarpFilter was skipped because
  // filters are off.
  ChromAbberationShader* shader = song.invCurveShader.get();
  if (!shader) return;
  StageParts::setUniform(shader, "scary", song.get_curveAmt());
  StageParts::setUniform(shader, "chromAmount", song.get_chromAmt());
}

void Stage::beatHit(PlayState&) {}
bool Stage::aimCamera(PlayState&, bool) { return false; }
double Stage::zoomSettleRate() const { return 3.125; }

// Looks in this object's own table alone, which keeps the downcast in stageSequence valid: a
// table's functions must belong to the class that returns it. True means the name was found, not
// that the sequence changed anything.
bool Stage::runSequence(PlayState& song, std::string_view name, bool flag) {
  for (const StageSequence& sequence : sequences()) {
    if (sequence.name != name) continue;
    sequence.run(*this, song, flag);
    return true;
  }
  return false;
}

std::span<const StageSequence> Stage::sequences() const { return {}; }

// ---- layers by name

std::span<const NamedStageSlot> Stage::slots() const { return {}; }

// The slot points at a field inside the stage, so it must not outlive the stage. The empty
// alternative means the name is free for the stray maps.
StageSlot Stage::slotOf(std::string_view name) const {
  for (const NamedStageSlot& slot : slots())
    if (slot.name == name) return slot.where;
  return {};
}

Object* Stage::stray(std::string_view name) const {
  // The maps compare with std::less<>, so a string_view is looked up without building a string.
  auto it = strays_.find(name);
  return it == strays_.end() ? nullptr : it->second.get();
}

void Stage::setStray(std::string_view name, Ref<Object> value) {
  auto it = strays_.find(name);
  if (it != strays_.end()) {
    // Writing null to a known name keeps the entry with a null value, while null for a new name
    // adds nothing; stray() gives null either way.
    it->second = std::move(value);
  } else if (value) {
    strays_.emplace(std::string(name), std::move(value));
  }
}

const std::vector<Ref<FlxSprite>>* Stage::layerList(std::string_view name) const {
  const StageSlot where = slotOf(name);
  // The variant is a local copy, but what it holds is the address of the stage's field, so the
  // returned pointer stays good after this call.
  if (auto* const* own = std::get_if<std::vector<Ref<FlxSprite>>*>(&where)) return *own;
  // A name that belongs to a layer of another type gives null without a look at the stray lists,
  // matching setLayerList, which drops such a write.
  if (!std::holds_alternative<std::monostate>(where)) return nullptr;
  auto it = strayLists_.find(name);
  return it == strayLists_.end() ? nullptr : &it->second;
}

void Stage::setLayerList(std::string_view name, std::vector<Ref<FlxSprite>> value) {
  const StageSlot where = slotOf(name);
  if (auto* const* own = std::get_if<std::vector<Ref<FlxSprite>>*>(&where)) {
    **own = std::move(value);
    return;
  }
  if (!std::holds_alternative<std::monostate>(where)) return;
  auto it = strayLists_.find(name);
  // Unlike a null stray, an empty list is stored too, so layerList then returns an empty list and
  // not null.
  if (it != strayLists_.end()) it->second = std::move(value);
  else strayLists_.emplace(std::string(name), std::move(value));
}
