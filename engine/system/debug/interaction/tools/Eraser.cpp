/*
 * Kills the selected objects and, on request, strips them out of the state's group tree. The
 * Delete key and activation both lead to doDeletion, which passes the selection to findAndDelete
 * and empties it afterwards. Two recursive walks do the tree work: one empties slots, the other
 * checks that no reference is left before an object is destroyed.
 */
#include "engine/system/debug/interaction/tools/Eraser.h"

#include "engine/FlxBasic.h"
#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/system/debug/interaction/Interaction.h"

namespace {
// Goes on after a match, so an object held by two groups leaves both. A nested group is walked
// into, not compared with the item. The starting group has depth 0; a group at depth 64 is still
// walked, one at 65 is not.
bool removeBelow(FlxBasic* item, FlxTypedGroupBase* group, int depth) {
  if (!group || depth > Interaction::GROUP_DEPTH_LIMIT) return false;
  bool found = false;
  for (int32_t i = 0; i < group->slotCount(); ++i) {
    // The strong reference keeps the member alive once its slot is emptied.
    Ref<FlxBasic> member = group->held(i);
    if (!member) continue;
    if (auto* inner = dynamic_cast<FlxTypedGroupBase*>(member.get()))
      found |= removeBelow(item, inner, depth + 1);
    else if (member.get() == item) {
      group->removeBasic(item);
      found = true;
    }
  }
  return found;
}

// Whether any group below `group`, sprite groups' own included, still holds
// the item.
bool heldBelow(const FlxBasic* item, FlxTypedGroupBase* group, int depth) {
  if (!group || depth > Interaction::GROUP_DEPTH_LIMIT) return false;
  for (int32_t i = 0; i < group->slotCount(); ++i) {
    FlxBasic* member = group->slot(i);
    if (!member) continue;
    if (member == item) return true;
    if (heldBelow(item, FlxTypedGroupBase::resolveGroup(member), depth + 1)) return true;
  }
  return false;
}
}  // namespace

Eraser::Eraser() = default;
Eraser::~Eraser() = default;

Tool* Eraser::init(Interaction* brain) {
  Tool::init(brain);
  _name = "Eraser";
  return this;
}

void Eraser::update() {
  Interaction* b = brain();
  if (b && b->keyJustPressed(Interaction::KEY_DELETE)) doDeletion(b->keyPressed(Interaction::KEY_SHIFT));
}

void Eraser::activate() {
  Ref<Interaction> b = _brain.lock();
  if (!b) return;
  doDeletion(b->keyPressed(Interaction::KEY_SHIFT));
  b->setActiveTool(nullptr);
}

void Eraser::doDeletion(bool remove) {
  Interaction* b = brain();
  if (!b || !b->selectedItems) return;
  // Held strongly for the whole pass, because killing or destroying an object can run overridden
  // code while the group is being walked.
  Ref<FlxTypedGroupBase> items = b->selectedItems;
  findAndDelete(*items, remove);
  items->clear();
}

void Eraser::findAndDelete(FlxTypedGroupBase& items, bool removeFromMemory) {
  for (int32_t i = 0; i < items.slotCount(); ++i) {
    Ref<FlxBasic> member = items.held(i);
    if (!member || dynamic_cast<FlxTypedGroupBase*>(member.get())) continue;
    member->kill();
    if (!removeFromMemory) continue;
    FlxState* state = FlxG::get_state();
    // Taken out of the state's groups, the object would otherwise keep its
    // graphics for good: the state's own destruction no longer reaches it.
    if (this->removeFromMemory(member.get(), state) && !heldBelow(member.get(), state, 0)) member->destroy();
  }
}

bool Eraser::removeFromMemory(FlxBasic* item, FlxTypedGroupBase* parentGroup) {
  return removeBelow(item, parentGroup, 0);
}
