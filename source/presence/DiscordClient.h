#pragma once
// The rich-presence client: tells the chat service's desktop program what
// the player is doing, over that program's local IPC socket
// ("discord-ipc-0" .. "discord-ipc-9" in the user's runtime folder).
//
// Every screen and script calls `changePresence` whether or not the client
// runs (scripts through the scripting interface's callback of that name,
// whose arguments convert as every callback's do); only `initialize` (the title screen, once per process) starts the
// worker thread that connects, shakes hands and sends the latest presence.
// Without a listening peer nothing blocks and nothing is written: the worker
// retries now and then, and the game runs the same.
//
// Threads: the main thread builds each presence as finished JSON text and
// leaves it in one slot (only the latest counts); the worker owns the
// socket. The slot, the stop flag and the queue of connection events share
// one lock. The worker never calls game code: the connection events
// (ready, error, disconnected) wait in a short queue until `process` runs
// their handlers on the main thread (each frame while the client runs), so
// handlers and their diagnostic lines never race the game. `shutdown` sets
// the stop flag, wakes the worker and joins it, so no thread outlives the
// game's exit.
//
// Frames from the peer are bounded: a header naming more than
// `kMaxFrameBytes` ends the connection; texts sent are cut to the service's
// 128-byte limit at a character boundary.

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class DiscordClient : public Object {
  BT_CLASS(DiscordClient, Object)

 public:
  // The chat service's identifier of the game's application (a build setting).
  static constexpr const char* kApplicationId = "1315583090374811659";
  // The largest frame the client reads or writes (header excluded).
  static constexpr uint32_t kMaxFrameBytes = 64 * 1024;
  // Longest text the service shows in one presence field.
  static constexpr size_t kMaxFieldBytes = 128;

  // Set by `initialize`; the title screen starts the client only while false.
  static bool isInitialized;

  // The last update a screen or script asked for: a record of "details",
  // "state", "smallImageKey" (null when none), "hasStartTimestamp" and
  // "endTimestamp" (the remaining milliseconds given, null when none).
  static Dynamic lastPresence;

  // Starts the worker (once running, a second call does nothing) and has
  // `process` run at every frame's start.
  static void initialize();
  // Stops the worker and waits for it; closes the connection.
  static void shutdown();

  // Builds and queues one presence. `endTimestamp` is the time left in
  // milliseconds: a positive value is sent as that long from now, anything
  // else sends no end time (never a date of 1970 or before).
  static void changePresence(const std::string& details, const std::optional<std::string>& state,
                             const std::optional<std::string>& smallImageKey = std::nullopt,
                             bool hasStartTimestamp = false, std::optional<double> endTimestamp = std::nullopt);

  // Runs, on the calling (main) thread, the handlers of the connection
  // events the worker has seen since the last call.
  static void process();

  // The connection's handlers.
  static void onReady();
  static void onError(int32_t code, const std::string& message);
  static void onDisconnected(int32_t code, const std::string& message);

  static void shutdownClass();
};
