/*
 * Lists the add-on classes that have static state, pairing each name with a setup and a shutdown
 * function. The shutdown functions put the statics back to their starting values, so that what one
 * session changed does not carry over into the next. Callers get the table through addonClasses.
 */
#include "engine/addons/AddonClasses.h"

#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionFade.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIStateHost.h"
#include "engine/addons/ui/FontDef.h"
#include "engine/addons/ui/FontFixer.h"
#include "engine/addons/ui/U.h"
#include "platform/BitmapData.h"

namespace {

void shutdownU() { U::_matrix.reset(); }

void shutdownNineSlices() {
  FlxUI9SliceSprite::useSectionCache = true;
  FlxUI9SliceSprite::resetCaches();
  FlxUI9SliceSprite::_staticRects.reset();
  FlxUI9SliceSprite::bitmapsCreated = 0;
}

void shutdownUIStates() { FlxUIStateHost::static_tongue = nullptr; }

// The fonts a session registered, and the settings its documents may change.
void shutdownUI() {
  FlxUI::pixelBudget = FlxUI::defaultPixelBudget;
  FontFixer::reset();
  // Assigned whole, so extensions added or removed during a session are both undone.
  FontDef::EXTENSIONS = {".ttf", ".otf"};
  FlxUIAssets::index_size = Dynamic();
}

void shutdownTransitions() {
  FlxTransitionableState::defaultTransIn = nullptr;
  FlxTransitionableState::defaultTransOut = nullptr;
  FlxTransitionableState::skipNextTransIn = false;
  FlxTransitionableState::skipNextTransOut = false;
  // Tile graphics return to their default names rather than to empty ones, so they can be used
  // again without a setup step.
  GraphicTransTileSquare::resourceName = GraphicTransTileSquare::defaultResourceName;
  GraphicTransTileCircle::resourceName = GraphicTransTileCircle::defaultResourceName;
  GraphicTransTileDiamond::resourceName = GraphicTransTileDiamond::defaultResourceName;
  GraphicDiagonalGradient::resourceName = GraphicDiagonalGradient::defaultResourceName;
}

// A null entry means the class has nothing to do at that end. FlxUIAssets has no shutdown of its
// own because shutdownUI resets its index_size.
const ClassSetup kAddonClasses[] = {
    {"U", &U::initClass, &shutdownU},
    // The default skins join the default asset library (once per process).
    {"FlxUIAssets", &FlxUIAssets::registerEmbedded, nullptr},
    {"FlxUI", nullptr, &shutdownUI},
    {"FlxUI9SliceSprite", nullptr, &shutdownNineSlices},
    {"FlxUIStateHost", nullptr, &shutdownUIStates},
    {"FlxTransitionableState", nullptr, &shutdownTransitions},
};

}  // namespace

// The span refers to a static array, so it stays valid while the program runs.
std::span<const ClassSetup> addonClasses() { return kAddonClasses; }
