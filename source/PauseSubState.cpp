/*
 * Defines the static song name and exposes it to reflection.
 */
#include "source/PauseSubState.h"

#include "runtime/Reflect.h"

std::optional<std::string> PauseSubState::songName;

BT_REFLECT(PauseSubState, "PauseSubState") { c.staticField("songName", &PauseSubState::songName); }
