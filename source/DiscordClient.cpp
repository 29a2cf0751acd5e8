/*
 * Records a presence update as one Dynamic record that replaces the previous one.
 */
#include "source/DiscordClient.h"

#include "runtime/Reflect.h"

Dynamic DiscordClient::lastPresence;

void DiscordClient::changePresence(const std::string& details, const std::optional<std::string>& state,
                                   const std::optional<std::string>& smallImageKey, bool hasStartTimestamp,
                                   std::optional<double> endTimestamp) {
  // Absent optionals are stored as null under their key, so all five keys exist in every record.
  lastPresence = Dynamic::record({{"details", Dynamic(details)},
                                  {"state", state ? Dynamic(*state) : Dynamic()},
                                  {"smallImageKey", smallImageKey ? Dynamic(*smallImageKey) : Dynamic()},
                                  {"hasStartTimestamp", Dynamic(hasStartTimestamp)},
                                  {"endTimestamp", endTimestamp ? Dynamic(*endTimestamp) : Dynamic()}});
}

BT_REFLECT(DiscordClient, "DiscordClient") {
  // These defaults repeat those of the C++ declaration for calls made through reflection; change
  // both together.
  c.staticMethod("changePresence", &DiscordClient::changePresence,
                 defaults(std::optional<std::string>(), false, std::optional<double>()));
}
