#include "runtime/Object.h"

Object::~Object() {
  if (weak_) {
    weak_->target = nullptr;
    if (weak_->weakRefs == 0) delete weak_;
  }
}

detail::WeakBlock* Object::weakBlock() const {
  if (!weak_) weak_ = new detail::WeakBlock{const_cast<Object*>(this), 0};
  return weak_;
}
