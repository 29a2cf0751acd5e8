/*
 * Combines a kind's own checks of its main input with the combination and forbidden lists, and
 * decides whether two bindings are the same. The queries ask the virtual check first and consult
 * the lists only when it holds. The reflection block at the end offers the same members to scripts
 * by name.
 */
#include "engine/addons/ui/FlxBaseMultiInput.h"

#include <algorithm>
#include <typeinfo>

#include "runtime/Reflect.h"

FlxBaseMultiInput::FlxBaseMultiInput(int32_t input_, Codes combos_, Codes forbiddens_)
    : input(input_), combos(std::move(combos_)), forbiddens(std::move(forbiddens_)) {}

void FlxBaseMultiInput::destroy() {
  // With both lists absent afterwards, a query that still comes in is answered by the main input
  // alone.
  combos.reset();
  forbiddens.reset();
}

bool FlxBaseMultiInput::passCombosAndForbiddens(bool combosExpected, bool forbiddensExpected) const {
  // The presence tests come first, so an absent list passes whatever is expected of it. With
  // combinations given and no forbidden list, the result is `checkCombos(combosExpected)` alone.
  return (!combos || checkCombos(combosExpected)) && (!forbiddens || checkForbiddens(forbiddensExpected));
}

bool FlxBaseMultiInput::pressed() const { return checkPressed() && passCombosAndForbiddens(); }

bool FlxBaseMultiInput::justPressed() const { return checkJustPressed() && passCombosAndForbiddens(); }

bool FlxBaseMultiInput::justReleased() const {
  return checkJustReleased() && (!forbiddens || checkForbiddens(false));
}

namespace {
// True for an empty `mine`, so one direction is not enough: {1} lies in {1, 2} but not the
// reverse, while {1, 1, 2} and {2, 1} lie in each other.
bool allIn(const std::vector<int32_t>& mine, const std::vector<int32_t>& theirs) {
  return std::all_of(mine.begin(), mine.end(),
                     [&](int32_t c) { return std::find(theirs.begin(), theirs.end(), c) != theirs.end(); });
}
// The same codes, whatever their order or repeats.
bool sameCodes(const std::vector<int32_t>& a, const std::vector<int32_t>& b) { return allIn(a, b) && allIn(b, a); }
}  // namespace

bool FlxBaseMultiInput::equals(const FlxBaseMultiInput* other) const {
  if (!other || typeid(*other) != typeid(*this) || other->input != input) return false;
  // Presence is compared before the contents are read: an absent list differs from an empty one,
  // and the dereferences below need both sides to hold a value.
  if (combos.has_value() != other->combos.has_value()) return false;
  if (forbiddens.has_value() != other->forbiddens.has_value()) return false;
  if (combos && !sameCodes(*combos, *other->combos)) return false;
  if (forbiddens && !sameCodes(*forbiddens, *other->forbiddens)) return false;
  return sameSource(*other);
}

BT_REFLECT(FlxBaseMultiInput, "engine.addons.ui.FlxBaseMultiInput") {
  c.scriptable();
  c.field("input", &FlxBaseMultiInput::input);
  c.field("combos", &FlxBaseMultiInput::combos);
  c.field("forbiddens", &FlxBaseMultiInput::forbiddens);
  c.method("destroy", &FlxBaseMultiInput::destroy);
  c.method("checkJustPressed", &FlxBaseMultiInput::checkJustPressed);
  c.method("checkJustReleased", &FlxBaseMultiInput::checkJustReleased);
  c.method("checkPressed", &FlxBaseMultiInput::checkPressed);
  c.method("checkCombos", &FlxBaseMultiInput::checkCombos);
  c.method("checkForbiddens", &FlxBaseMultiInput::checkForbiddens);
  c.method("justPressed", &FlxBaseMultiInput::justPressed);
  c.method("justReleased", &FlxBaseMultiInput::justReleased);
  c.method("pressed", &FlxBaseMultiInput::pressed);
  c.method("equals", [](FlxBaseMultiInput& self, Args a) -> Dynamic {
    // A missing argument, or an object that is no binding, becomes null, which `equals` answers
    // with false.
    return Dynamic(self.equals(a.empty() ? nullptr : dynamic_cast<FlxBaseMultiInput*>(a[0].object())));
  });
  // A member pointer carries no default arguments, so the header's are repeated here.
  c.method("passCombosAndForbiddens", &FlxBaseMultiInput::passCombosAndForbiddens, defaults(true, false));
  c.implements<IFlxDestroyable>();
}
