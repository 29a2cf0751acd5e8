/*
 * Converts the preference to and from its reflected enumeration value, where only GamepadID
 * carries an argument, the slot.
 */
#include "engine/addons/ui/GamepadAutoConnectPreference.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(GamepadAutoConnectPreference::Kind, "engine.addons.ui.GamepadAutoConnectPreference") {
  e.value("Never").value("FirstActive").value("LastActive").value("GamepadID", 1);
}

namespace {
const Enum& kinds() { return btEnumOf(static_cast<GamepadAutoConnectPreference::Kind*>(nullptr)); }
}  // namespace

Dynamic GamepadAutoConnectPreference::toDynamic() const {
  if (kind != Kind::GamepadID) return kinds().value(static_cast<int32_t>(kind));
  Dynamic args[] = {Dynamic(id)};
  // The index 3 has to stay equal to Kind::GamepadID and to its place in the registration.
  return kinds().createByIndex(3, Args(args, 1));
}

bool GamepadAutoConnectPreference::fromDynamic(const Dynamic& d, GamepadAutoConnectPreference& out) {
  const EnumValue* v = d.enumValue();
  if (!v || &v->type() != &kinds()) return false;
  // Written before the argument is checked, so a false result can leave out changed.
  out.kind = static_cast<Kind>(v->index());
  out.id = 0;
  if (out.kind == Kind::GamepadID) {
    const auto& a = v->args();
    if (a.empty() || !a[0].isInt()) return false;
    out.id = a[0].asInt();
  }
  return true;
}
