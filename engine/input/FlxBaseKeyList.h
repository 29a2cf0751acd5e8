#pragma once
// A read-only view of a key manager for one input state: `ANY` and `NONE`
// over all its keys and `check` of one key code. Nothing is stored per key;
// every answer is read from the manager's inputs. A list whose manager is
// gone answers as if the manager had no keys.

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxKeyManager;

class FlxBaseKeyList : public Object {
  BT_CLASS(FlxBaseKeyList, Object)

 public:
  FlxBaseKeyList(int32_t status, FlxKeyManager* keyManager);
  ~FlxBaseKeyList() override;

  // The state this list tests (an FlxInputState value).
  int32_t status;
  Weak<FlxKeyManager> keyManager;

  // Whether the key of this code is in `status` (false for a code without
  // an input).
  bool check(int32_t keyCode) const;
  // At least one key is in `status`.
  bool get_ANY() const;
  // No key is in `status`.
  bool get_NONE() const;
};
