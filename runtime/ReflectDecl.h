#pragma once
// The declarations a class header needs to be reachable by name: the class,
// interface and enum macros and forward declarations of the descriptors.
// Kept apart from runtime/Reflect.h so headers stay light; the .cpp that
// defines the table (`BT_REFLECT`) includes runtime/Reflect.h.
//
//   class FlxSprite : public FlxObject {
//     BT_CLASS(FlxSprite, FlxObject)   // first in the body; what follows is private
//     double _facingScale = 1.0;       // private: only the table below reaches it
//    public:
//     ...
//   };
//
// `BT_CLASS` declares the private static `btBindMembers`, which
// `BT_REFLECT(Type, "full.Name") { ... }` defines: the table is built from
// inside the class, so members only scripts need can stay private.

#include "runtime/Object.h"

class Class;
class Enum;
template <class T>
class ClassBuilder;

// In the class body, first: the reflected base, the descriptor accessors and
// the binder. What follows the macro is private.
#define BT_CLASS(Type, Base)                                                 \
 public:                                                                     \
  using ReflectBase = Base;                                                  \
  static const ::Class& staticClass();                                       \
  const ::Class* getClass() const override { return &Type::staticClass(); } \
                                                                             \
 private:                                                                    \
  static void btBindMembers(::ClassBuilder<Type>& c);

// In an interface's body (what follows is private).
#define BT_INTERFACE(Type)             \
 public:                               \
  static const ::Class& staticClass(); \
                                       \
 private:                              \
  static void btBindMembers(::ClassBuilder<Type>& c);

// After an enum's declaration, in its namespace.
#define BT_ENUM(E) const ::Enum& btEnumOf(E*)
