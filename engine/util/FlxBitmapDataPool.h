#pragma once
// A bounded, process-wide store of scratch bitmaps for reuse. A list, most
// recently returned first; when it is full, returning one more disposes the
// least recently returned (the tail). `maxLength` bounds it (8 at start).
//
// Invariant: the nodes from `_head` along `next` reach `_tail`, `length`
// counts them, and every pooled bitmap is undisposed and unique in the list.
// `put` refuses (and leaves alone) an absent bitmap, one already pooled and
// one already disposed; `get` drops a pooled bitmap that someone disposed
// while it lay in the pool. With a maximum of 0 or less the pool keeps
// nothing: `put` disposes the bitmap it is given.

#include <cstdint>
#include <optional>

#include "platform/BitmapData.h"
#include "runtime/ReflectDecl.h"

// One link of the pool's list (the pool's own; scripts may read it).
class FlxBitmapDataPoolNode : public Object {
  BT_CLASS(FlxBitmapDataPoolNode, Object)

 public:
  explicit FlxBitmapDataPoolNode(Ref<platform::BitmapData> bmd, FlxBitmapDataPoolNode* prev = nullptr,
                                 Ref<FlxBitmapDataPoolNode> next = nullptr)
      : bmd(std::move(bmd)), prev(prev), next(std::move(next)) {}

  Ref<platform::BitmapData> bmd;
  FlxBitmapDataPoolNode* prev = nullptr;  // nearer the head; the list owns nodes through `next`
  Ref<FlxBitmapDataPoolNode> next;        // nearer the tail
};

class FlxBitmapDataPool {
  BT_INTERFACE(FlxBitmapDataPool)

 public:
  FlxBitmapDataPool() = delete;

  static int32_t get_maxLength() { return maxLength_; }
  static int32_t get_length() { return length_; }
  static const Ref<FlxBitmapDataPoolNode>& get__head() { return head_; }
  static FlxBitmapDataPoolNode* get__tail() { return tail_; }

  // A bitmap of at least width × height with that transparency (exactly that
  // size with `exactSize`), from the pool (the most recently returned that
  // fits; only its width × height corner filled, and only when a colour is
  // given) or new (filled with the colour, else opaque white). The caller
  // owns it. Null when the size is negative or beyond the bitmap limits.
  static Ref<platform::BitmapData> get(int32_t width, int32_t height, bool transparent = true,
                                       std::optional<uint32_t> fillColor = std::nullopt, bool exactSize = false);
  // Takes ownership of the bitmap for reuse (see the refusals above).
  static void put(const Ref<platform::BitmapData>& bitmap);
  // Disposes every pooled bitmap.
  static void clear();
  // Evicts from the tail down to the new maximum; returns it.
  static int32_t set_maxLength(int32_t value);

 private:
  static void unlink(FlxBitmapDataPoolNode* node);
  static void evictTail();

  static int32_t maxLength_;
  static int32_t length_;
  static Ref<FlxBitmapDataPoolNode> head_;
  static FlxBitmapDataPoolNode* tail_;
  static platform::Rectangle rect_;
};
