/*
 * Checks that Ref frees an object when its last strong handle goes and that Weak reads null
 * afterwards. The test objects share a live count by pointer: the constructor raises it and the
 * destructor lowers it, so a count of zero shows the object was destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Object.h"

namespace {
struct Counted : Object {
  explicit Counted(int* alive) : alive(alive) { ++*alive; }
  ~Counted() override { --*alive; }
  int* alive;
};
struct Derived : Counted {
  using Counted::Counted;
};
// A class with members named like the count's own (a key's press and release).
struct Key : Counted {
  using Counted::Counted;
  void retain() { ++retained; }
  void release() { ++released; }
  int retained = 0, released = 0;
};
}  // namespace

TEST(Ref, LastStrongHandleFreesTheObject) {
  int alive = 0;
  {
    Ref<Counted> a = make<Counted>(&alive);
    Ref<Counted> b = a;
    EXPECT_EQ(a->refCount(), 2);
    a.reset();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(b->refCount(), 1);
  }
  EXPECT_EQ(alive, 0);
}

TEST(Ref, MoveAndUpcastKeepOneCount) {
  int alive = 0;
  Ref<Derived> d = make<Derived>(&alive);
  Ref<Counted> c = std::move(d);
  EXPECT_FALSE(d);
  // Moving hands over the reference instead of adding one, so the count stays 1 and the source is
  // left empty.
  EXPECT_EQ(c->refCount(), 1);
  EXPECT_TRUE(refCast<Derived>(c));
  c = nullptr;
  EXPECT_EQ(alive, 0);
}

TEST(Ref, CountsThroughTheObjectNotThroughMembersOfTheSameName) {
  int alive = 0;
  Ref<Key> a = make<Key>(&alive);
  {
    Ref<Key> b = a;
    std::vector<Ref<Key>> copies(3, a);
    // a, b and the three copies make five handles; leaving the block drops four of them.
    EXPECT_EQ(a->refCount(), 5);
  }
  EXPECT_EQ(a->refCount(), 1);
  EXPECT_EQ(a->retained, 0);
  EXPECT_EQ(a->released, 0);
  a.reset();
  EXPECT_EQ(alive, 0);
}

TEST(Weak, ReadsNullOnceTheObjectIsGoneAndOutlivesIt) {
  int alive = 0;
  Weak<Counted> w;
  Weak<Counted> w2;
  {
    Ref<Counted> a = make<Counted>(&alive);
    w = a;
    w2 = w;
    EXPECT_EQ(w.get(), a.get());
    // lock() returns a temporary strong handle, which counts next to a: hence 2.
    EXPECT_EQ(w.lock()->refCount(), 2);
  }
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(w.get(), nullptr);
  EXPECT_TRUE(w2.expired());
  EXPECT_FALSE(w.lock());
}

TEST(Weak, SelfAssignmentAndReassignmentAreSafe) {
  int alive = 0;
  Ref<Counted> a = make<Counted>(&alive);
  Ref<Counted> b = make<Counted>(&alive);
  Weak<Counted> w = a;
  w = w;
  EXPECT_EQ(w.get(), a.get());
  w = b;
  a.reset();
  EXPECT_EQ(w.get(), b.get());
}
