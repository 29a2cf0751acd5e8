/*
 * Each query reads the manager's inputs at the moment of the call, through a weak reference, so a
 * list does not keep its manager alive.
 */
#include "engine/input/FlxBaseKeyList.h"

#include "engine/input/FlxKeyManager.h"
#include "runtime/Reflect.h"

BT_REFLECT(FlxBaseKeyList, "engine.input.FlxBaseKeyList") {
  c.scriptable();
  c.ctor<int32_t, FlxKeyManager*>();
  c.field("status", &FlxBaseKeyList::status);
  c.property("keyManager", [](FlxBaseKeyList& self) { return self.keyManager.lock(); });
  c.property("ANY", &FlxBaseKeyList::get_ANY);
  c.property("NONE", &FlxBaseKeyList::get_NONE);
  c.method("get_ANY", &FlxBaseKeyList::get_ANY);
  c.method("get_NONE", &FlxBaseKeyList::get_NONE);
  c.method("check", &FlxBaseKeyList::check);
}

FlxBaseKeyList::FlxBaseKeyList(int32_t status, FlxKeyManager* keyManager) : status(status), keyManager(keyManager) {}

FlxBaseKeyList::~FlxBaseKeyList() = default;

bool FlxBaseKeyList::check(int32_t keyCode) const {
  const FlxKeyManager* m = keyManager.get();
  // Looks the code up as it is: unlike `checkStatus`, this does not widen the ANY and NONE codes
  // to all keys.
  return m && m->checkStatusUnsafe(keyCode, status);
}

bool FlxBaseKeyList::get_ANY() const {
  const FlxKeyManager* m = keyManager.get();
  if (!m) return false;
  for (const Ref<FlxInput>& key : m->_keyListArray)
    if (key && key->hasState(status)) return true;
  return false;
}

bool FlxBaseKeyList::get_NONE() const {
  const FlxKeyManager* m = keyManager.get();
  if (!m) return true;
  // A `status` outside the four states matches no key, so this answers true and `get_ANY` false.
  for (const Ref<FlxInput>& key : m->_keyListArray)
    if (key && key->hasState(status)) return false;
  return true;
}
