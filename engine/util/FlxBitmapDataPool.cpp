/*
 * Keeps returned bitmaps in a doubly linked list shared by the whole process. `put` adds at the
 * head and evicts from the tail to make room; `get` walks from the head, takes the first fit out
 * of the list and creates a bitmap when none fits. A bitmap is therefore either pooled or handed
 * out, and each removal goes through `unlink`, which keeps the ends and the count right.
 */
#include "engine/util/FlxBitmapDataPool.h"

#include "runtime/Reflect.h"

using platform::BitmapData;

int32_t FlxBitmapDataPool::maxLength_ = 8;
int32_t FlxBitmapDataPool::length_ = 0;
Ref<FlxBitmapDataPoolNode> FlxBitmapDataPool::head_;
FlxBitmapDataPoolNode* FlxBitmapDataPool::tail_ = nullptr;
platform::Rectangle FlxBitmapDataPool::rect_;

// Joins the node's neighbours, moving `head_` or `tail_` when the node was at that end. The node
// must be in the list, because `length_` drops unconditionally.
void FlxBitmapDataPool::unlink(FlxBitmapDataPoolNode* node) {
  Ref<FlxBitmapDataPoolNode> keep(node);  // the link that owns it goes below
  FlxBitmapDataPoolNode* prev = node->prev;
  Ref<FlxBitmapDataPoolNode> next = node->next;
  if (next) next->prev = prev;
  if (prev) {
    prev->next = next;
  } else {
    head_ = next;
  }
  if (tail_ == node) tail_ = prev;
  node->prev = nullptr;
  // Cleared last, so that a detached node still held elsewhere does not keep the rest of the list
  // alive.
  node->next = nullptr;
  --length_;
}

// Needs a non-empty list; the callers test `tail_` first.
void FlxBitmapDataPool::evictTail() {
  Ref<FlxBitmapDataPoolNode> tail(tail_);
  if (tail->bmd) tail->bmd->dispose();
  unlink(tail.get());
}

Ref<BitmapData> FlxBitmapDataPool::get(int32_t width, int32_t height, bool transparent,
                                       std::optional<uint32_t> fillColor, bool exactSize) {
  if (!BitmapData::sizeAllowed(width, height)) return nullptr;
  for (Ref<FlxBitmapDataPoolNode> node = head_; node;) {
    // Fetched before any `unlink`, which clears `node->next` and would end the walk early.
    Ref<FlxBitmapDataPoolNode> next = node->next;
    BitmapData* bmd = node->bmd.get();
    if (!bmd || bmd->disposed()) {  // disposed by someone else while pooled: not reusable
      unlink(node.get());
    } else if (bmd->transparent() == transparent && bmd->width() >= width && bmd->height() >= height &&
               (!exactSize || (bmd->width() == width && bmd->height() == height))) {
      Ref<BitmapData> found = node->bmd;
      unlink(node.get());
      if (fillColor) {
        // A pooled 64 × 64 bitmap taken for a 40 × 30 request has just that corner filled; the
        // remaining pixels keep their old content.
        rect_.setTo(0, 0, width, height);
        found->fillRect(rect_, *fillColor);
      }
      return found;
    }
    node = next;
  }
  return BitmapData::create(width, height, transparent, fillColor.value_or(0xFFFFFFFFu));
}

void FlxBitmapDataPool::put(const Ref<BitmapData>& bitmap) {
  if (!bitmap || bitmap->disposed()) return;
  for (FlxBitmapDataPoolNode* node = head_.get(); node; node = node->next.get()) {
    // This test precedes eviction, so putting a pooled bitmap again neither disposes anything nor
    // moves it to the head.
    if (node->bmd == bitmap) return;  // already pooled: a second node would hand it out twice
  }
  if (maxLength_ <= 0) {  // the pool keeps nothing, but it was given ownership
    bitmap->dispose();
    return;
  }
  while (length_ >= maxLength_ && tail_) evictTail();
  Ref<FlxBitmapDataPoolNode> node = make<FlxBitmapDataPoolNode>(bitmap, nullptr, head_);
  // Tested after eviction, which may have emptied the list: with a maximum of 1, the second `put`
  // evicts the first node and the new one becomes both head and tail.
  if (head_) {
    head_->prev = node.get();
  } else {
    tail_ = node.get();
  }
  head_ = node;
  ++length_;
}

void FlxBitmapDataPool::clear() {
  while (tail_) evictTail();
  length_ = 0;
}

// Lowering the maximum from 8 to 3 with 5 pooled disposes the 2 oldest returns. For a negative
// value the length never gets down to it, so the `tail_` test is what ends the loop.
int32_t FlxBitmapDataPool::set_maxLength(int32_t value) {
  if (value != maxLength_) {
    while (length_ > value && tail_) evictTail();
  }
  maxLength_ = value;
  return value;
}

BT_REFLECT(FlxBitmapDataPoolNode, "engine.util.FlxBitmapDataPoolNode") {
  c.scriptable();
  c.property("bmd", &FlxBitmapDataPoolNode::bmd);
  c.property("prev", [](FlxBitmapDataPoolNode& n) { return Ref<FlxBitmapDataPoolNode>(n.prev); });
  c.property("next", &FlxBitmapDataPoolNode::next);
}

// `maxLength` is written through its setter; the list itself is read only by
// name, since a write of `length`, `_head` or `_tail` would break the list.
BT_REFLECT(FlxBitmapDataPool, "engine.util.FlxBitmapDataPool") {
  c.scriptable();
  c.staticProperty("maxLength", &FlxBitmapDataPool::get_maxLength, &FlxBitmapDataPool::set_maxLength);
  c.staticProperty("length", &FlxBitmapDataPool::get_length);
  c.staticProperty("_head", +[]() { return FlxBitmapDataPool::head_; });
  c.staticProperty("_tail", +[]() { return Ref<FlxBitmapDataPoolNode>(FlxBitmapDataPool::tail_); });
  c.staticMethod("get", &FlxBitmapDataPool::get, defaults(true, std::nullopt, false));
  c.staticMethod("put", &FlxBitmapDataPool::put);
  c.staticMethod("clear", &FlxBitmapDataPool::clear);
  c.staticMethod("set_maxLength", &FlxBitmapDataPool::set_maxLength);
}
