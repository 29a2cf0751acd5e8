#pragma once
// SIGTERM and SIGINT end the program, whatever its main thread is doing.
//
// The first signal asks the application loop to stop: the loop sees it
// between frames and ends as closing the window does, so the orderly exit
// (the exit listeners, the shutdown of every layer) runs when the main
// thread is free. A main thread held in one long call (a script's long run
// of calls into the game) would never see it: a watchdog thread then ends
// the process with `_exit` once the grace time has passed since the signal,
// and a second signal ends it at once. Saves are written to a temporary file
// and renamed, so a process ended this way leaves every save whole. A message
// box up at the signal is closed at once (its call returns and the loop sees
// the stop), and none opens afterwards.

namespace platform {

class StopSignals {
 public:
  // Installs the handlers and starts the watchdog (once; later calls only
  // change the grace time).
  static void install(int graceMs = kGraceMs);
  // The signal that asked the program to stop; 0 while none has.
  static int requested();

  // Time given to the orderly exit: within it a free loop stops, saves and
  // shuts down; a held one is ended when it runs out.
  static constexpr int kGraceMs = 1500;
};

}  // namespace platform
