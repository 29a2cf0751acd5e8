#pragma once
// `FlxG.inputs`: the ordered list of input managers. The game object updates
// them in list order once per update step, passes focus changes on to them,
// tells them of state switches (when `resetOnStateSwitch` is set: each lets
// go of what it holds, the keyboard keeping the presses no step has seen)
// and resets them at game resets. At most one manager of each class is
// listed; nothing takes a manager off the list.
//
// Passes walk the list by index and re-read its length before every slot,
// holding the manager they call: a manager's hook may add, replace or drop
// managers without invalidating the walk, and the per-step update allocates
// nothing.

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
  // listed, and returns the manager that is listed for that name: the
  // argument when it was added (or was already listed), else the one listed
  // before it, so a caller never keeps a manager that is not updated. Null
  // for a null argument, or when the listed one is not a T.
  template <class T>
  Ref<T> add(const Ref<T>& input) {
    Ref<IFlxInputManager> listed = addManager(input);
    if (listed.get() == static_cast<IFlxInputManager*>(input.get())) return input;
    return Ref<T>(dynamic_cast<T*>(listed.get()));
  }
  // The listed manager of the argument's short class name (the argument
  // itself when it is appended); null for null.
  Ref<IFlxInputManager> addManager(const Ref<IFlxInputManager>& input);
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
  template <class F>
  void forEachManager(F&& f);
};
