/*
 * Settles who frees a weak block: the object's destructor if no weak handles remain, otherwise the
 * last handle dropped after it.
 */
#include "runtime/Object.h"

#include "runtime/Reflect.h"

Object::~Object() {
  if (weak_) {
    weak_->target = nullptr;
    if (weak_->weakRefs == 0) delete weak_;
  }
}

void detail::releaseWeak(WeakBlock* block) noexcept {
  if (--block->weakRefs == 0 && block->target == nullptr) delete block;
}

detail::WeakBlock* Object::weakBlock() const {
  // Starts at 0; `Weak::assign` adds its own count.
  if (!weak_) weak_ = new detail::WeakBlock{const_cast<Object*>(this), 0};
  return weak_;
}

std::string Object::toString() const {
  const Class* c = getClass();
  return c ? c->name() : std::string("Object");
}
