#include "engine/EngineClasses.h"

#include "engine/FlxBasic.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FrameFill.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/effects/FlxFlicker.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/atlas/FlxAtlas.h"
#include "engine/graphics/tile/FlxDrawBaseItem.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/mouse/FlxMouseEvent.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/input/mouse/FlxMouseEventManager.h"
#include "engine/input/touch/FlxTouchManager.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxQuadTree.h"
#include "engine/math/FlxRandom.h"
#include "engine/math/FlxRect.h"
#include "engine/path/FlxPath.h"
#include "engine/system/FlxAssets.h"
#include "engine/tile/FlxBaseTilemap.h"
#include "engine/system/FlxSplash.h"
#include "engine/system/FlxVersion.h"
#include "engine/system/GraphicLogo.h"
#include "engine/system/GraphicVirtualInput.h"
#include "engine/system/VirtualInputData.h"
#include "engine/system/debug/DebugGraphics.h"
#include "engine/system/debug/DebuggerClasses.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/util/FlxBitmapDataPool.h"
#include "engine/util/FlxPool.h"
#include "engine/util/FlxSharedObject.h"
#include "engine/util/FlxSpriteUtil.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/FlxTimer.h"
#include "engine/util/LabelValuePair.h"
#include "engine/util/SaveTextWriter.h"
#include "platform/GameInput.h"
#include "platform/Graphics.h"
#include "platform/Sprite.h"

namespace {

void shutdownPoints() {
  FlxBasePoint::pool = nullptr;
  FlxPoint::_point1 = nullptr;
  FlxPoint::_point2 = nullptr;
  FlxPoint::_point3 = nullptr;
}

void shutdownRects() { FlxRect::_pool = nullptr; }

void shutdownObjects() {
  FlxObject::_firstSeparateFlxRect = nullptr;
  FlxObject::_secondSeparateFlxRect = nullptr;
  FlxObject::defaultPixelPerfectPosition = false;
  FlxObject::SEPARATE_BIAS = 4.0;
  FlxBasic::idEnumerator = 0;
}

// The managers the plug-in list makes: released with the makers, so a plug-in
// list made after this makes none until the classes are set up again. The
// tweens still running end first, as on a screen switch: a running tween
// holds its target, and a target that keeps its own tween would otherwise
// hold it back in a cycle that outlives the manager.
void shutdownTweens() {
  if (FlxTween::globalManager) {
    FlxTween::globalManager->clear();
    FlxTween::globalManager->destroy();
  }
  FlxTween::globalManager = nullptr;
  PluginFrontEnd::makeTweenManager = nullptr;
  FlxEase::restoreConstants();
}

void shutdownMouseEvents() {
  if (FlxMouseEvent::globalManager) FlxMouseEvent::globalManager->destroy();
  FlxMouseEvent::globalManager = nullptr;
  PluginFrontEnd::makeMouseEventManager = nullptr;
}

void shutdownTimers() {
  if (FlxTimer::globalManager) FlxTimer::globalManager->destroy();
  FlxTimer::globalManager = nullptr;
}

// `FlxG::shutdown` drops the game, its front ends and the default cameras;
// the settings go back to the values the class starts with.
void shutdownG() {
  FlxG::shutdown();
  FlxG::autoPause = true;
  FlxG::fixedTimestep = true;
  FlxG::timeScale = 1.0;
  FlxG::worldDivisions = 6;
  FlxG::elapsed = 0;
  FlxG::maxElapsed = 0.1;
  FlxG::resetFramerates();
  FlxG::VERSION = FlxVersion(5, 1, 0);
  FlxG::renderMethod = FlxRenderMethod::DRAW_TILES;
  FlxG::renderBlit = false;
  FlxG::renderTile = false;
  FlxG::width = 0;
  FlxG::height = 0;
  FlxG::initialWidth = 0;
  FlxG::initialHeight = 0;
  FlxDrawBaseItem::drawCalls = 0;
  FlxStringUtil::debugPrecision = 3;
  FlxTouchManager::maxTouchPoints = 0;
  // The gamepad managers made after this listen to a device list of their own.
  FlxGamepadManager::_gameInput = nullptr;
  FlxSplash::nextState = nullptr;
  FlxSplash::muted = false;
}

// The saves opened in a session are closed (not written): the next one
// reads them from their files again.
void shutdownSaves() {
  FlxSharedObject::closeAll();
  FlxSharedObject::useApplicationMeta();
}

void shutdownQuadTrees() { FlxQuadTree::shutdownClass(); }

// What a session may have pointed at other assets, and the scratch that
// holds the last bitmaps drawn.
void shutdownAssets() {
  FlxAssets::defaultSoundExtension = "ogg";
  FlxAssets::FONT_DEFAULT = "Nokia Cellphone FC Small";
  FlxAssets::FONT_DEBUGGER = "Monsterrat";
  FlxGraphic::assetLoader = nullptr;
  FlxVersion::sha.clear();
  GraphicCursor::resourceName = GraphicCursor::defaultResourceName;
  GraphicLogo::resourceName = GraphicLogo::defaultResourceName;
  GraphicVirtualInput::resourceName() = GraphicVirtualInput::defaultResourceName;
  VirtualInputData::resourceName() = VirtualInputData::defaultResourceName;
  restoreDebugImageNames();
  FlxBitmapDataPool::clear();
  FlxBitmapDataPool::set_maxLength(8);
  FlxCamera::trianglesSprite().graphics().clear();
  FlxCamera::drawVertices().clear();
  FlxRandom::_arrayFloatHelper.clear();
}

void shutdownAtlas() {
  FlxAtlas::defaultMinSize = nullptr;
  FlxAtlas::defaultMaxSize = nullptr;
}

void shutdownSpriteUtil() {
  FlxSpriteUtil::flashGfx = nullptr;
  FlxSpriteUtil::flashGfxSprite = nullptr;
}

// Class-wide defaults a game or a test may change.
void shutdownDefaults() {
  FlxCamera::defaultZoom = 1;
  FlxSprite::defaultAntialiasing = false;
  FlxSprite::placeholderReported = false;
  FlxGraphic::defaultPersist = false;
  SaveTextWriter::USE_CACHE = false;
  SaveTextWriter::USE_ENUM_INDEX = false;
  // Flickers still running let go of their objects: their timers end with
  // the timer manager.
  FlxFlicker::Registry running;
  running.swap(FlxFlicker::_boundObjects());
  for (auto& [object, flicker] : running) flicker->destroy();
  FlxFlicker::_pool = nullptr;
  LabelValuePair::_pool = nullptr;
}

// In the order the classes need each other: pools before the objects that
// take from them, the tween and mouse-event makers before `FlxG` makes the
// plug-in list.
const ClassSetup kEngineClasses[] = {
    {"FlxBasePoint", &FlxBasePoint::initClass, &shutdownPoints},
    {"FlxRect", &FlxRect::initClass, &shutdownRects},
    {"FlxObject", &FlxObject::initClass, &shutdownObjects},
    {"FlxPath", &FlxPath::initClass, &FlxPath::shutdownClass},
    {"FlxTween", &FlxTween::initClass, &shutdownTweens},
    {"FlxMouseEvent", &FlxMouseEvent::initClass, &shutdownMouseEvents},
    {"FlxTimer", nullptr, &shutdownTimers},
    {"FlxSharedObject", nullptr, &shutdownSaves},
    {"FlxG", &FlxG::initClass, &shutdownG},
    {"FlxQuadTree", nullptr, &shutdownQuadTrees},
    {"FlxBaseTilemap", &FlxBaseTilemap::initClass, &FlxBaseTilemap::shutdownClass},
    {"FlxAssets", nullptr, &shutdownAssets},
    {"FlxAtlas", &FlxAtlas::initClass, &shutdownAtlas},
    {"FlxSpriteUtil", &FlxSpriteUtil::initClass, &shutdownSpriteUtil},
    {"FrameFill", nullptr, &FrameFill::shutdownClass},
    {"debugger", &initDebuggerClasses, &shutdownDebuggerClasses},
    {"defaults", nullptr, &shutdownDefaults},
};

}  // namespace

std::span<const ClassSetup> engineClasses() { return kEngineClasses; }
