#pragma once
// The package engine.input.gamepad.id for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/input/gamepad/id/LogitechID.h"
#include "engine/input/gamepad/id/MFiID.h"
#include "engine/input/gamepad/id/MayflashWiiRemoteID.h"
#include "engine/input/gamepad/id/OUYAID.h"
#include "engine/input/gamepad/id/PS4ID.h"
#include "engine/input/gamepad/id/PSVitaID.h"
#include "engine/input/gamepad/id/SwitchJoyconLeftID.h"
#include "engine/input/gamepad/id/SwitchJoyconRightID.h"
#include "engine/input/gamepad/id/SwitchProID.h"
#include "engine/input/gamepad/id/WiiRemoteID.h"
#include "engine/input/gamepad/id/XInputID.h"
