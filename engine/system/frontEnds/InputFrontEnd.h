#pragma once
// `FlxG.inputs`: the ordered list of input managers. The game object updates
// them in list order once per update step, passes focus changes on to them
// and resets them at state switches (when `resetOnStateSwitch` is set) and
// game resets. At most one manager of each class is listed; nothing takes
// a manager off the list.

#include <string>
#include <vector>

#include "engine/input/IFlxInputManager.h"
#include "runtime/ReflectDecl.h"

class InputFrontEnd : public Object {
  BT_CLASS(InputFrontEnd, Object)
 public:
  std::vector<Ref<IFlxInputManager>> list;
  bool resetOnStateSwitch = true;

  // Appends the manager unless one with the same short class name is
  // listed; returns the argument either way (null is not listed).
  template <class T>
  Ref<T> add(const Ref<T>& input) {
    addManager(input);
    return input;
  }
  void addManager(const Ref<IFlxInputManager>& input);
  // Puts `newInput` in the place of `oldInput` and returns it; null (and no
  // change) when `oldInput` is not listed or `newInput` is null.
  Ref<IFlxInputManager> replace(IFlxInputManager* oldInput, const Ref<IFlxInputManager>& newInput);

  void reset();
  void onStateSwitch();
  void update();
  void onFocus();
  void onFocusLost();
  // Destroys every manager; the destroyed managers stay listed.
  void destroy();

  // The class name the duplicate rule compares: the manager's own class
  // without its namespaces.
  static std::string shortClassName(const IFlxInputManager& input);

 private:
  // Each pass walks a copy of the list, so a manager that adds, replaces or
  // removes managers from its hook neither invalidates the walk nor is
  // freed while it runs.
  template <class F>
  void forEachManager(F&& f);
};
