#pragma once
// Pooled singly linked list of objects: one cell per object, chained from a
// head to a tail. An empty list is one cell without an object. Cells come
// from a class-wide pool (`recycle`) and go back to it on `destroy`, which
// returns the whole chain behind the cell too.

#include <cstdint>

#include "engine/FlxObject.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxLinkedList : public Object, public IFlxDestroyable {
  BT_CLASS(FlxLinkedList, Object)

 public:
  Ref<FlxObject> object;
  // The following cell; also the pool link while the cell is pooled.
  Ref<FlxLinkedList> next;
  bool exists = true;

  static Ref<FlxLinkedList> _cachedListsHead;
  static int32_t _NUM_CACHED_FLX_LIST;

  FlxLinkedList() = default;
  ~FlxLinkedList() override;

  // A cell with no object and no next: the top of the pool, or a new one.
  static Ref<FlxLinkedList> recycle();
  // Unlinks every pooled cell.
  static void clearCache();

  // Returns this cell and every cell behind it to the pool, this one last
  // (so it ends on top). Does nothing for a pooled cell.
  void destroy() override;
};
