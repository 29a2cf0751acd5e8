#include "engine/addons/AddonClasses.h"

#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIStateHost.h"
#include "engine/addons/ui/U.h"
#include "platform/BitmapData.h"

namespace {

void shutdownU() { U::_matrix.reset(); }

void shutdownNineSlices() {
  FlxUI9SliceSprite::useSectionCache = true;
  FlxUI9SliceSprite::sectionCache.reset();
  FlxUI9SliceSprite::_staticRects.reset();
}

void shutdownUIStates() { FlxUIStateHost::static_tongue = nullptr; }

void shutdownTransitions() {
  FlxTransitionableState::defaultTransIn = nullptr;
  FlxTransitionableState::defaultTransOut = nullptr;
  FlxTransitionableState::skipNextTransIn = false;
  FlxTransitionableState::skipNextTransOut = false;
}

const ClassSetup kAddonClasses[] = {
    {"U", &U::initClass, &shutdownU},
    // The default skins join the default asset library (once per process).
    {"FlxUIAssets", &FlxUIAssets::registerEmbedded, nullptr},
    {"FlxUI9SliceSprite", nullptr, &shutdownNineSlices},
    {"FlxUIStateHost", nullptr, &shutdownUIStates},
    {"FlxTransitionableState", nullptr, &shutdownTransitions},
};

}  // namespace

std::span<const ClassSetup> addonClasses() { return kAddonClasses; }
