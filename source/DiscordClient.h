#pragma once
// The rich-presence client. So far only the presence updates the screens
// send: nothing starts the client yet, so an update reaches no chat service;
// the last one is kept (`lastPresence`) so a screen's report can be checked.

#include <optional>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class DiscordClient : public Object {
  BT_CLASS(DiscordClient, Object)

 public:
  // The last update: a record of "details", "state", "smallImageKey"
  // (null when none), "hasStartTimestamp" and "endTimestamp" (null when none).
  static Dynamic lastPresence;

  static void changePresence(const std::string& details, const std::optional<std::string>& state,
                             const std::optional<std::string>& smallImageKey = std::nullopt,
                             bool hasStartTimestamp = false, std::optional<double> endTimestamp = std::nullopt);

  static void shutdownClass() { lastPresence = Dynamic(); }
};
