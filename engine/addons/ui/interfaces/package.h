#pragma once
// The package engine.addons.ui.interfaces for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/addons/ui/interfaces/ICursorPointable.h"
#include "engine/addons/ui/interfaces/IEventGetter.h"
#include "engine/addons/ui/interfaces/IFireTongue.h"
#include "engine/addons/ui/interfaces/IFlxUIButton.h"
#include "engine/addons/ui/interfaces/IFlxUIClickable.h"
#include "engine/addons/ui/interfaces/IFlxUIState.h"
#include "engine/addons/ui/interfaces/IFlxUIWidget.h"
#include "engine/addons/ui/interfaces/IHasParams.h"
#include "engine/addons/ui/interfaces/ILabeled.h"
#include "engine/addons/ui/interfaces/IResizable.h"

// Returned by the classes above.
#include "engine/addons/ui/FlxUICursor.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/FlxUITooltipManager.h"
