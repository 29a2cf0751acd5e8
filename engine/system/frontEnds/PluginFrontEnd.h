#pragma once
// `FlxG.plugins`: engine objects the game object updates and draws every
// frame outside the current state, so they survive state switches. At
// start-up: the timer manager, the tween manager and the mouse-event
// manager, in that order. One plug-in per short class name.

#include <string>
#include <vector>

#include "engine/FlxBasic.h"
#include "runtime/ReflectDecl.h"

class PluginFrontEnd : public Object {
  BT_CLASS(PluginFrontEnd, Object)
 public:
  // Makers of the default plug-ins that live in later parts of the engine
  // (set by their explicit initialisation; null: not available). Each one
  // also stores its manager as its class's `globalManager`.
  using PluginMaker = Ref<FlxBasic> (*)();
  static PluginMaker makeTweenManager;
  static PluginMaker makeMouseEventManager;

  // Makes the default plug-ins (see above) and adds them in order.
  PluginFrontEnd();

  std::vector<Ref<FlxBasic>> list;

  // Appends the plug-in unless one with the same short class name is listed;
  // returns it either way.
  FlxBasic* add(FlxBasic* plugin);
  template <class T>
  T* add(const Ref<T>& plugin) {
    add(static_cast<FlxBasic*>(plugin.get()));
    return plugin.get();
  }
  // The first plug-in that is an instance of the class (or a subclass).
  FlxBasic* get(const Class& cls) const;
  template <class T>
  T* get() const {
    for (const auto& p : list)
      if (auto* t = dynamic_cast<T*>(p.get())) return t;
    return nullptr;
  }
  // Removes the last entry that is this very plug-in; returns it.
  FlxBasic* remove(FlxBasic* plugin);
  // Removes every instance of the class, from the end; true when any was.
  bool removeType(const Class& cls);
  void update(double elapsed = 0);
  void draw();

  // The short class name the duplicate rule compares.
  static std::string shortClassName(const FlxBasic& plugin);
};
