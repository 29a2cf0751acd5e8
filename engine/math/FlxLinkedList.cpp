#include "engine/math/FlxLinkedList.h"

#include <utility>

#include "runtime/Reflect.h"

Ref<FlxLinkedList> FlxLinkedList::_cachedListsHead;
int32_t FlxLinkedList::_NUM_CACHED_FLX_LIST = 0;

FlxLinkedList::~FlxLinkedList() {
  // Let go of a long chain one cell at a time instead of through nested
  // destructors.
  Ref<FlxLinkedList> rest = std::move(next);
  while (rest && rest->refCount() == 1) {
    Ref<FlxLinkedList> after = std::move(rest->next);
    rest = std::move(after);
  }
}

Ref<FlxLinkedList> FlxLinkedList::recycle() {
  if (!_cachedListsHead) return make<FlxLinkedList>();
  Ref<FlxLinkedList> cell = _cachedListsHead;
  _cachedListsHead = std::move(cell->next);
  cell->next = nullptr;
  cell->object = nullptr;
  cell->exists = true;
  --_NUM_CACHED_FLX_LIST;
  return cell;
}

void FlxLinkedList::clearCache() {
  Ref<FlxLinkedList> cell = std::move(_cachedListsHead);
  while (cell) {
    cell->object = nullptr;
    Ref<FlxLinkedList> after = std::move(cell->next);
    cell = std::move(after);
  }
  _NUM_CACHED_FLX_LIST = 0;
}

void FlxLinkedList::destroy() {
  if (!exists) return;
  // Returning each cell behind this one before this one leaves the chain,
  // in its own order, on top of the pool: the chain itself becomes the top
  // of the pool with its last live cell linked to the old pool head. Done in
  // one walk so a long list needs no deep call stack.
  Ref<FlxLinkedList> self(this);
  FlxLinkedList* last = this;
  int32_t count = 1;
  object = nullptr;
  exists = false;
  while (last->next && last->next->exists) {
    last = last->next.get();
    last->object = nullptr;
    last->exists = false;
    ++count;
  }
  last->next = _cachedListsHead;
  _cachedListsHead = self;
  _NUM_CACHED_FLX_LIST += count;
}

BT_REFLECT(FlxLinkedList, "engine.math.FlxLinkedList") {
  // Not for scripts: the pooled nodes of the overlap pass, whose links a
  // script could turn into a cycle; scripts test overlaps through FlxG.
  c.ctor<>();
  c.implements<IFlxDestroyable>();
  c.field("object", &FlxLinkedList::object);
  c.field("next", &FlxLinkedList::next);
  c.field("exists", &FlxLinkedList::exists);
  c.staticField("_cachedListsHead", &FlxLinkedList::_cachedListsHead).scriptWritable();
  c.staticField("_NUM_CACHED_FLX_LIST", &FlxLinkedList::_NUM_CACHED_FLX_LIST).scriptWritable();
  c.staticMethod("recycle", &FlxLinkedList::recycle);
  c.staticMethod("clearCache", &FlxLinkedList::clearCache);
  c.method("destroy", &FlxLinkedList::destroy);
}
