// The built-in stages' scenery: for `curStage`, the layers behind the
// characters, the layers in front of them, and the plazmo stage's player
// name plates. Each layer that events and scripts reach later is kept in
// the song screen field of its name; most start hidden (alpha 0.000001 keeps
// them in the draw list, so they can be faded in).
//
// Nothing here checks for missing pictures: a missing image or atlas gives
// the asset layer's diagnostic and an empty sprite, and the song plays on.
// Camera filters are made only while the filter setting is on.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/text/FlxText.h"
#include "platform/BlurFilter.h"
#include "platform/ShaderFilter.h"
#include "platform/geom/BlendMode.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/PlazmoPlayerList.h"
#include "source/objects/BGSprite.h"
#include "source/objects/ShakySprite.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/PlayState.h"
#include "source/shaders/ChromAbberationShader.h"
#include "source/shaders/VCRShader.h"

namespace {

constexpr double kHidden = 0.000001;
constexpr const char* kShared = "shared";

// The three stages whose ids the builder chooses, and their folders.
constexpr const char* kKiller = "stages/killer/";
constexpr const char* kObby = "stages/obby/";
constexpr const char* kTv = "stages/tv/";

// Plain concatenation with no separator added, so the folder constants must keep their trailing
// slash: at(kTv, "sun") gives "stages/tv/sun".
std::string at(const char* folder, const char* name) { return std::string(folder) + name; }

// Makes a new one-entry list per call, so changing one sprite's list later does not touch
// another's.
FlxCameraListRef only(const Ref<FlxCamera>& camera) { return std::make_shared<FlxCameraList>(FlxCameraList{camera}); }

// Returns a sprite even when the image is not found, so callers can position and add the result
// without a null check. Passing std::nullopt as the library overrides the shared default.
Ref<FlxSprite> picture(const std::string& key, double x = 0, double y = 0,
                       const std::optional<std::string>& library = std::string(kShared)) {
  auto s = make<FlxSprite>(x, y);
  if (Ref<FlxGraphic> g = Paths::image(key, library)) s->loadGraphic(g);
  return s;
}

// The frames are set before the sprite is returned because addByPrefix looks its prefix up among
// the frames already loaded.
Ref<FlxSprite> atlas(const std::string& key, double x = 0, double y = 0,
                     const std::optional<std::string>& library = std::string(kShared)) {
  auto s = make<FlxSprite>(x, y);
  if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas(key, library)) s->set_frames(frames);
  return s;
}

// A scroll factor of 0 keeps the sprite still on screen while the camera moves, which is what
// makes a later screenCenter hold.
void screenFixed(FlxSprite& s) { s.scrollFactor->set(0, 0); }

// updateHitbox makes get_width and get_height report the scaled size: a 300 pixel wide picture at
// factor 2 then measures 600. Code that centres or places by width relies on this having run
// first.
void scaleAndFit(FlxSprite& s, double factor) {
  s.scale->set(factor, factor);
  s.updateHitbox();
}

// Works from hitbox sizes, so both sprites must have been fitted beforehand. With `on` at x 0 and
// 1000 wide, a sprite 600 wide lands at x 200.
void centreOn(FlxSprite& s, const FlxSprite& on) {
  s.set_x(on.get_x() + (on.get_width() - s.get_width()) / 2);
  s.set_y(on.get_y() + (on.get_height() - s.get_height()) / 2);
}

// Scales relative to the current width and truncates to whole pixels: 333 by 1.1 is 366.3, so the
// sprite becomes 366 wide. Only the width is passed, and the height follows in proportion. Calling
// it twice compounds the factor.
void resizeBy(FlxSprite& s, double factor) {
  s.setGraphicSize(static_cast<int32_t>(s.get_width() * factor));
  s.updateHitbox();
}

Ref<platform::BitmapFilter> shaderFilter(Ref<platform::Shader> shader) {
  return make<platform::ShaderFilter>(std::move(shader));
}

// A black plain graphic over the whole screen, hidden until an event shows it.
Ref<FlxSprite> makeBlackCover(const Ref<FlxCamera>& camera) {
  // The graphic is an eighth of the screen each way and is drawn 16 times larger, so it covers
  // twice the screen: at 1280x720 it is 160x90 drawn as 2560x1440. That leaves a margin when the
  // camera zooms out or shakes.
  auto cover = make<FlxSprite>();
  cover->makeGraphic(static_cast<int32_t>(FlxG::width * 0.125), static_cast<int32_t>(FlxG::height * 0.125),
                     0xFFFFFFFFu);
  // The pixels are white and the tint makes them black, so the cover can take another colour later
  // through set_color alone; black pixels would stay black under any tint.
  cover->set_color(0xFF000000u);
  screenFixed(*cover);
  cover->screenCenter();
  // Scaling after screenCenter without updating the hitbox keeps the cover centred, because a
  // sprite scales around its middle.
  cover->scale->set(16, 16);
  cover->set_alpha(kHidden);
  // With a null camera the cover stays on the default cameras.
  if (camera) cover->set_cameras(only(camera));
  return cover;
}

}  // namespace

// Picks one branch by curStage and adds from back to front, since later members are drawn over
// earlier ones. An id that matches no branch adds nothing. Sprites that events use are stored in
// fields here, and the event methods skip those left null.
void PlayState::addStageLayersBehind() {
  const bool filters = ClientPrefs::filtersEnabled;
  auto vcr = [&] {
    // Each call makes its own shader and appends it, so a stage that calls this last has it behind
    // its other filters in the list.
    if (filters) targetFilters.push_back(shaderFilter(make<VCRShader>()));
  };
  // A panel backing on the HUD camera and the story panels 1..count over it.
  auto panelSet = [&](const std::string& prefix, int count, bool backingHidden) {
    // The backing is a sixteenth of the screen drawn at 32 times, so again twice the screen size.
    // It is added before the panels and therefore lies under them.
    panelBG = make<FlxSprite>();
    panelBG->makeGraphic(static_cast<int32_t>(FlxG::width * 0.0625), static_cast<int32_t>(FlxG::height * 0.0625),
                         0xFF000000u);
    panelBG->set_cameras(only(camHUD));
    panelBG->scale->set(32, 32);
    screenFixed(*panelBG);
    panelBG->screenCenter();
    if (backingHidden) panelBG->set_alpha(kHidden);
    add(panelBG);
    // Replaces whatever the list held. Slots count from 0 while the picture names count from 1, so
    // panels[0] holds the picture ending in "1".
    panels.assign(static_cast<size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) {
      auto panel = picture(prefix + std::to_string(i + 1));
      panel->set_alpha(kHidden);
      screenFixed(*panel);
      panel->screenCenter();
      panel->set_cameras(only(camHUD));
      panels[static_cast<size_t>(i)] = panel;
      add(panel);
    }
  };

  if (curStage == "killer") {
    forcedMiddle = true;
    add(make<BGSprite>(at(kKiller, "alley"), 0, 0, 1, 1));

    // Starts small and nearly invisible; killerGFEvent1 grows it to full scale while moving it by
    // 100 and 125, from (660, 310) to (760, 435). The pieces below read this position, so the
    // sprite has to be made before them.
    gfkiller = atlas(at(kKiller, "girlkilled"), 660, 310);
    gfkiller->set_antialiasing(ClientPrefs::globalAntialiasing);
    gfkiller->animation->addByPrefix("idle", "girlkilled walkin", 12);
    gfkiller->animation->play("idle");
    gfkiller->set_alpha(0.00001);
    gfkiller->scale->set(0.3, 0.3);
    add(gfkiller);

    strangler = atlas(at(kKiller, "strangler"), 460, 210);
    strangler->set_antialiasing(ClientPrefs::globalAntialiasing);
    strangler->animation->addByPrefix("idle", "strangler idle", 12);
    strangler->animation->addByPrefix("strangle", "strangler strangle", 38);
    strangler->animation->play("idle");
    add(strangler);

    // Emptied first so that building again does not keep earlier pieces. killerGFEvent3 walks this
    // list by index and names each piece's tween after it.
    gfkilledObjects.clear();
    for (const char* name : {"girltorso", "girllimb", "girllimb", "girllimb", "girllimb"}) {
      // Drawn into named variables so that x always takes the first number and y the second;
      // inside one argument list C++ leaves that order open, and a seeded run could differ.
      const double dx = FlxG::random->float_(-100, 100);
      const double dy = FlxG::random->float_(-100, 100);
      // Scatters around the starting position: x falls between 760 and 960, y between 210 and 410.
      auto piece = picture(at(kKiller, name), gfkiller->get_x() + 200 + dx, gfkiller->get_y() + dy);
      piece->set_antialiasing(ClientPrefs::globalAntialiasing);
      piece->set_alpha(kHidden);
      add(piece);
      gfkilledObjects.push_back(piece);
    }
    // Shares camOther with the end screen, which addStageLayersInFront adds later, so
    // killerEndEvent1 can show the cover and fade the end screen in above it.
    blackScreen = makeBlackCover(camOther);
    add(blackScreen);
    vcr();
  } else if (curStage == "clouds") {
    add(make<BGSprite>("stages/clouds/air", 0, 0, 0, 0));
    add(make<BGSprite>("stages/clouds/clouds", 0, 0, 0.05, 0.05));
    add(make<BGSprite>("stages/clouds/placeholder", 0, 0, 1, 1));
  } else if (curStage == "computer") {
    forcedMiddle = true;
    // Both rooms are built up front, the second hidden over the first. monoSecondPhase only swaps
    // their alphas, so no picture has to load in the middle of the song.
    monoBG = make<BGSprite>("stages/computer/bg", 0, 0, 1, 1);
    add(monoBG);
    monoBG2 = make<BGSprite>("stages/computer/phase2/bfroom", 140, -300, 0.7, 0.7);
    monoBG2->scale->set(1.2, 1.2);
    monoBG2->set_alpha(kHidden);
    add(monoBG2);
    // No camera is given here; monoSecondPhase moves this cover to the HUD camera when the second
    // phase starts.
    blackScreen = makeBlackCover(nullptr);
    add(blackScreen);

    // The animation is only registered here. monoPunchEvent shows the sprite and starts it.
    monoPunch = atlas("stages/computer/mono-punch");
    monoPunch->animation->addByPrefix("idle", "mono-punch idle", 24);
    screenFixed(*monoPunch);
    monoPunch->screenCenter();
    // The shift must follow screenCenter, which would otherwise overwrite it.
    monoPunch->set_x(monoPunch->get_x() - 40);
    monoPunch->set_y(monoPunch->get_y() + 100);
    monoPunch->set_alpha(kHidden);
    add(monoPunch);

    monoGlass = picture("stages/computer/glass-crack");
    screenFixed(*monoGlass);
    monoGlass->scale->set(1.5, 1.5);
    monoGlass->screenCenter();
    monoGlass->set_alpha(kHidden);
    add(monoGlass);
    vcr();
  } else if (curStage == "tv") {
    camZooming = true;
    forcedMiddle = true;
    camLocked = true;
    // Hidden by alpha, not removed: addStageLayersInFront still needs the group's place in the
    // draw list to insert the television layers after it.
    if (boyfriendGroup) boyfriendGroup->set_alpha(kHidden);

    // The reference for the whole stage: the endings, the camera point and the front layers are
    // all measured from its position and doubled size, so it must be fitted before any of them is
    // placed.
    screenBG = make<BGSprite>(at(kTv, "bg1"), 0, 0, 1, 1);
    screenBG->set_color(0xFFFFFFFFu);
    scaleAndFit(*screenBG, 2);
    screenBG->set_antialiasing(false);
    add(screenBG);

    sun = make<BGSprite>(at(kTv, "sun"), 650, 95);
    scaleAndFit(*sun, 2);
    sun->set_antialiasing(false);
    add(sun);
    // Sits at the same coordinates as the sun and over it, so switching between them needs only
    // their alphas.
    moon = make<BGSprite>(at(kTv, "moon"), 650, 95);
    scaleAndFit(*moon, 2);
    moon->set_antialiasing(false);
    moon->set_alpha(kHidden);
    add(moon);

    // Repeats in both directions, so the drift set below never runs out of picture.
    scrollText = FlxBackdrop::create(Paths::image(at(kTv, "bgText"), std::string(kShared)), FlxAxes::XY, 10, 0);
    scrollText->set_color(0xFF505050u);
    scrollText->set_alpha(0.4);
    scrollText->scale->set(1.5, 1.5);
    scrollText->velocity->set(25, 20);
    scrollText->set_antialiasing(false);
    add(scrollText);

    auto eye = [&](const char* name, double x, double y) {
      auto e = make<ShakySprite>(x, y);
      if (Ref<FlxGraphic> g = Paths::image(at(kTv, name))) e->loadGraphic(g);
      e->set_antialiasing(false);
      // The hitbox is not updated here, so the coordinates belong to the unscaled picture and the
      // doubled one reaches beyond them on every side. Adding a fit would shift both eyes.
      e->scale->set(2, 2);
      e->setShake(5, 5);
      e->set_alpha(kHidden);
      return e;
    };
    rightEye = eye("righteye", 640, 182);
    leftEye = eye("lefteye", 134, 288);
    add(rightEye);
    add(leftEye);

    // Fits before centring, since centreOn needs the doubled size.
    auto ending = [&](const char* name) {
      auto s = make<BGSprite>(at(kTv, name), 0, 0);
      s->set_alpha(kHidden);
      scaleAndFit(*s, 2);
      centreOn(*s, *screenBG);
      return s;
    };
    thanksforplaying = ending("thanksforplaying");
    memeSprite = ending("rerun");
    // Added in the reverse of the order they were made, so thanksforplaying is drawn over
    // memeSprite when moonlightEndEvent2 fades both in.
    add(memeSprite);
    add(thanksforplaying);

    stageCameraPoint = std::array<double, 2>{screenBG->get_x() + screenBG->get_width() / 2,
                                             screenBG->get_y() + screenBG->get_height() / 2};
    if (filters) {
      invCurveShader = make<ChromAbberationShader>();
      // The lookup can give null when the shader has no such parameter; the filter is then still
      // used with its default curve.
      if (platform::ShaderParameter* inverted = invCurveShader->parameter("isInvertedCurve")) inverted->setBool(true);
      targetFilters.push_back(shaderFilter(invCurveShader));
    }
    vcr();
  } else if (curStage == "plazmo") {
    auto paper = make<FlxSprite>();
    // Twice the screen each way, so it still fills the view when the camera zooms out to half
    // size.
    paper->makeGraphic(FlxG::width * 2, FlxG::height * 2, 0xFFDFDFDFu);
    screenFixed(*paper);
    paper->screenCenter();
    add(paper);
    add(make<BGSprite>("stages/gameplay/bg", 0, 0, 1, 1));

    // A field width of 0 lets the text size itself. The hitbox is updated after the font is set,
    // so the centring and height reads below use the final measurements.
    auto sketchText = [&](double x, double y, const std::string& text, int32_t size) {
      auto t = make<FlxText>(x, y, 0, text, size);
      t->setFormat(Paths::font("FingerPaint-Regular.ttf"), size, 0xFF212121u, std::string("center"));
      t->updateHitbox();
      return t;
    };
    auto title = sketchText(0, 12, "boyfriend", 48);
    title->screenCenter(FlxAxes::X);
    add(title);
    for (double x : {350.0, 814.0}) {
      auto label = sketchText(x, 93, "block drawing", 16);
      // Treats 93 as the bottom edge: a label 24 pixels high moves up to y 69.
      label->set_y(label->get_y() - label->frameHeight);
      add(label);
    }
    if (filters) {
      blurFilter = make<platform::BlurFilter>(4, 4, 1);
      targetFilters.push_back(blurFilter);
    }
  } else if (curStage == "stage") {
    // The same pictures, positions and factors as PlainStage::buildBehind; a change to the look of
    // this stage has to be made in both places to keep them alike.
    add(make<BGSprite>("stageback", -600, -200, 0.9, 0.9));
    auto front = make<BGSprite>("stagefront", -650, 600, 0.9, 0.9);
    resizeBy(*front, 1.1);
    add(front);
    if (!ClientPrefs::lowQuality) {
      auto left = make<BGSprite>("stage_light", -125, -100, 0.9, 0.9);
      resizeBy(*left, 1.1);
      add(left);
      auto right = make<BGSprite>("stage_light", 1225, -100, 0.9, 0.9);
      resizeBy(*right, 1.1);
      // One light picture serves both sides, mirrored here for the right.
      right->set_flipX(true);
      add(right);
      auto curtains = make<BGSprite>("stagecurtains", -500, -300, 1.3, 1.3);
      resizeBy(*curtains, 0.9);
      add(curtains);
    }
  } else if (curStage == "obby") {
    add(make<BGSprite>(at(kObby, "freakyBG"), -320, -200, 0.15, 0.22));
    auto bg2 = make<BGSprite>(at(kObby, "bg2"), -164, 160, 0.6, 0.8);
    bg2->set_antialiasing(false);
    add(bg2);

    // Added between bg2 and the foreground, so the runner passes behind the foreground. The loop
    // started here runs unseen until tuskelRunningEvent turns looping off and restarts it.
    tuskelRunning = atlas(at(kObby, "tuskel"), -277, 10);
    tuskelRunning->scrollFactor->set(0.6, 0.8);
    tuskelRunning->set_antialiasing(false);
    tuskelRunning->set_alpha(kHidden);
    tuskelRunning->animation->addByPrefix("idle", "run", 24);
    tuskelRunning->animation->play("idle");
    add(tuskelRunning);

    add(make<BGSprite>(at(kObby, "foreground"), -320, 440, 1, 1));
    if (filters) {
      blurFilter = make<platform::BlurFilter>(4, 4, 1);
      targetFilters.push_back(blurFilter);
    }
    blackScreen = makeBlackCover(camOther);
    add(blackScreen);

    // Loaded from the library's root, not from the stage folder. It is added after the black cover
    // on the same camera, so modFreakEvent can show both at once with this on top.
    modFreak = picture("modFreak");
    modFreak->set_cameras(only(camOther));
    screenFixed(*modFreak);
    modFreak->scale->set(0.5, 0.5);
    modFreak->screenCenter();
    modFreak->set_alpha(kHidden);
    add(modFreak);

    angryTuskel = picture(at(kObby, "angryTuskel"));
    angryTuskel->set_cameras(only(camOther));
    screenFixed(*angryTuskel);
    angryTuskel->screenCenter();
    angryTuskel->set_alpha(kHidden);
    add(angryTuskel);

    // Here the backing shows from the start: the HUD layer sits on black.
    panelSet(at(kObby, "panels/panel"), 9, false);
  } else if (curStage == "tower") {
    forcedMiddle = true;
    camZooming = true;
    // Repeats sideways only and moves left at 100 pixels a second. It is the visible backdrop at
    // first; wrEvent1 hides it and reveals the sky and background added over it.
    towerScroll = make<FlxBackdrop>(FlxAxes::X, -4, 0);
    if (Ref<FlxAtlasFrames> fire = Paths::getSparrowAtlas("stages/tower/wr-fire", std::string(kShared)))
      towerScroll->set_frames(fire);
    towerScroll->animation->addByPrefix("idle", "wr-fire idle", 8);
    towerScroll->animation->play("idle");
    towerScroll->velocity->set(-100, 0);
    add(towerScroll);

    towerSky = make<BGSprite>("stages/tower/WR-sky", -50, -200, 0.6, 0.6);
    towerSky->set_alpha(kHidden);
    add(towerSky);
    towerBG = make<BGSprite>("stages/tower/WR-bg", 0, 0, 0.8, 0.8);
    towerBG->set_alpha(kHidden);
    add(towerBG);

    // Letterbox bars: half of each shows at the top and the bottom.
    for (bool top : {true, false}) {
      auto bar = make<FlxSprite>();
      bar->makeGraphic(1, 200, 0xFF000000u);
      bar->set_cameras(only(camHUD));
      screenFixed(*bar);
      // The bar is one pixel wide and stretched without updating the hitbox. At a width of 1280 it
      // is placed at x 639.5 and grows around its middle to reach from 0 to 1280.
      bar->scale->set(FlxG::width, 1);
      bar->screenCenter(FlxAxes::X);
      // The height is 200, so at a screen height of 720 the bars sit at y -100 and 620, each
      // showing 100 pixels.
      bar->set_y(top ? -bar->get_height() / 2 : FlxG::height - bar->get_height() / 2);
      add(bar);
    }
    panelSet("stages/tower/panels/panel", 5, true);
    // Added after the bars and panels on the same camera, so once shown it hides them too.
    blackScreen = makeBlackCover(camHUD);
    add(blackScreen);
    vcr();
  } else if (curStage == "void") {
    // The y of 250 is the resting place: puppetsIntro jumps the sprite up to 150 and slides it
    // back down over 32 steps. The animation waits for puppetsDance.
    puppets = atlas("stages/void/puppets", 600, 250, std::nullopt);
    puppets->scrollFactor->set(0.8, 0.8);
    puppets->animation->addByPrefix("dance", "puppets idle", 24);
    puppets->set_alpha(kHidden);
    add(puppets);
    blackScreen = makeBlackCover(camHUD);
    add(blackScreen);

    const char* const overlays[] = {"strings", "eyes", "hands", "frame", "flicker"};
    // The index of "flicker", the one overlay loaded as an atlas. Reordering the names means
    // changing this too, and adding one means raising both 5s below.
    constexpr size_t kAnimated = 4;
    panels.assign(5, nullptr);
    for (size_t i = 0; i < 5; ++i) {
      const std::string key = std::string("stages/void/") + overlays[i];
      Ref<FlxSprite> overlay;
      if (i == kAnimated) {
        overlay = atlas(key);
        overlay->animation->addByPrefix("idle", std::string(overlays[i]) + " idle", 24);
        overlay->animation->play("idle");
      } else {
        overlay = picture(key);
      }
      overlay->set_alpha(kHidden);
      screenFixed(*overlay);
      overlay->screenCenter();
      // IDs count from 1 while the slots count from 0: "strings" is panels[0] with ID 1, "flicker"
      // is panels[4] with ID 5.
      overlay->ID = static_cast<int32_t>(i) + 1;
      overlay->set_cameras(only(camHUD));
      panels[i] = overlay;
      add(overlay);
    }
    if (filters) {
      invCurveShader = make<ChromAbberationShader>();
      targetFilters.push_back(shaderFilter(invCurveShader));
    }
  }
}

// Runs after addStageLayersBehind, because the tv branch measures from screenBG and is skipped
// when that is null. The character groups should already be in the draw list, or the layers tied
// to them go to the end.
void PlayState::addStageLayersInFront() {
  // Puts `layer` into the draw list right after `after` (at the end when
  // `after` is not a member).
  auto insertAfter = [this](const Ref<FlxBasic>& layer, const FlxBasic* after) {
    const int32_t index = after ? indexOf(after) : -1;
    if (index < 0) {
      add(layer);
    } else {
      insert(index + 1, layer);
    }
  };

  if (curStage == "killer") {
    endScreen = picture(at(kKiller, "endScreen"));
    endScreen->set_cameras(only(camOther));
    screenFixed(*endScreen);
    // Fitted before screenCenter so that the reduced size is what gets centred.
    scaleAndFit(*endScreen, 0.5625);
    endScreen->screenCenter();
    endScreen->set_alpha(kHidden);
    add(endScreen);
    add(make<BGSprite>(at(kKiller, "evilshadows"), -100, -110, 1, 1));
  } else if (curStage == "computer") {
    monoFG = make<BGSprite>("stages/computer/phase2/monitor", 140, -555, 1.5, 1.25);
    monoFG->set_alpha(kHidden);
    add(monoFG);
  } else if (curStage == "tv" && screenBG) {
    auto choice = [&] {
      auto c = atlas(at(kTv, "rps"));
      c->set_antialiasing(false);
      // The trailing "0" keeps the plain picks apart from the evil ones: the prefix "rps rock"
      // would also match frames that begin with "rps rock-evil". A frame rate of 0 makes each pick
      // a still picture.
      for (const char* pick : {"rock", "paper", "scissors"})
        c->animation->addByPrefix(pick, std::string("rps ") + pick + "0", 0);
      for (const char* pick : {"rock-evil", "paper-evil", "scissors-evil"})
        c->animation->addByPrefix(pick, std::string("rps ") + pick, 0);
      c->animation->play("rock");
      scaleAndFit(*c, 2);
      // Vertically centred on the screen picture, then lowered by 100.
      c->set_y(screenBG->get_y() + (screenBG->get_height() - c->get_height()) / 2 + 100);
      return c;
    };
    leftChoice = choice();
    // Subtracts the choice's own doubled width so that 30 pixels stay free on the left, matching
    // the gap on the right.
    leftChoice->set_x(screenBG->get_x() - leftChoice->get_width() - 30);
    rightChoice = choice();
    rightChoice->set_x(screenBG->get_x() + screenBG->get_width() + 30);
    // The left choice goes directly after the opponent and the right one directly after the left,
    // so the second call depends on the first.
    insertAfter(leftChoice, dadGroup.get());
    insertAfter(rightChoice, leftChoice.get());

    screenStatic = atlas(at(kTv, "noiseStatic"), 0, 0, std::nullopt);
    screenStatic->animation->addByPrefix("idle", "noiseStatic idle", 24);
    screenStatic->animation->play("idle");
    scaleAndFit(*screenStatic, 2);
    screenStatic->set_antialiasing(true);
    // Screen blending only lightens, so black parts of the noise leave the picture unchanged; the
    // multiply blend of the scan lines only darkens, and white there has no effect.
    screenStatic->set_blend(platform::BlendMode::SCREEN);
    centreOn(*screenStatic, *screenBG);

    auto bars = make<BGSprite>(at(kTv, "bars"));
    scaleAndFit(*bars, 2);
    centreOn(*bars, *screenBG);

    auto scanLines = picture(at(kTv, "scanlines"));
    scaleAndFit(*scanLines, 2);
    scanLines->set_blend(platform::BlendMode::MULTIPLY);
    scanLines->set_alpha(0.3);
    scanLines->set_antialiasing(false);
    centreOn(*scanLines, *screenBG);

    screenGloss = make<BGSprite>(at(kTv, "glossyScreen"));
    scaleAndFit(*screenGloss, 2);
    screenGloss->set_alpha(kHidden);

    auto tvLayer = [&](const char* name) {
      auto s = make<BGSprite>(at(kTv, name));
      s->set_alpha(kHidden);
      return s;
    };
    tvBG = tvLayer("tvLayer1");
    tvBG->set_color(0xFF5F5F5Fu);
    centreOn(*tvBG, *screenBG);
    tvBG2 = tvLayer("tvLayer2");
    // Hidden twice, by visibility and by alpha, so raising the alpha alone does not show this
    // layer.
    tvBG2->set_visible(false);
    tvBG2->set_color(0xFF5F5F5Fu);
    tvGlow = tvLayer("tvLayer_Glow");
    tvGlow->set_blend(platform::BlendMode::SCREEN);
    tvGlow2 = tvLayer("tvLayer_Glow_2");
    tvGlow2->set_blend(platform::BlendMode::SCREEN);
    // Copies the position of tvBG, so tvBG must be centred before this loop.
    for (const Ref<BGSprite>& s : {tvBG2, tvGlow, tvGlow2}) s->setPosition(tvBG->get_x(), tvBG->get_y());

    // Each layer is inserted after the one before it, so the list below reads from back to front.
    // Inserting them all after the player would reverse it. Without a player group the first goes
    // to the end and the rest follow it.
    const FlxBasic* last = boyfriendGroup.get();
    for (const Ref<FlxBasic>& layer : std::vector<Ref<FlxBasic>>{
             bars, screenStatic, scanLines, screenGloss, tvBG, tvBG2, tvGlow, tvGlow2}) {
      insertAfter(layer, last);
      last = layer.get();
    }
  } else if (curStage == "obby") {
    // tuskelIntroEvent hides the opponent and plays this in its place; tuskelIntroFinishEvent
    // swaps them back.
    tuskelIntro = atlas(at(kObby, "tuskelIntro"), 150, 68);
    tuskelIntro->animation->addByPrefix("intro", "tuskelIntro idle", 24);
    tuskelIntro->set_antialiasing(false);
    tuskelIntro->set_alpha(kHidden);
    add(tuskelIntro);
    deadCharacter = make<BGSprite>(at(kObby, "fallenPlayer"), 520, 460);
    deadCharacter->set_antialiasing(false);
    deadCharacter->set_alpha(kHidden);
    add(deadCharacter);
  }
}

void PlayState::addPlazmoNamePlates() {
  if (curStage != "plazmo" || !plazmoHud) return;
  camLocked = true;
  // Needs both coordinates. The target and the current follow position are set to the same point,
  // so no distance is left between them.
  if (camFollow && boyfriendCameraOffset.size() >= 2) {
    camFollow->setBoth(boyfriendCameraOffset[0], boyfriendCameraOffset[1]);
    if (camFollowPos) camFollowPos->setPosition(camFollow->get_x(), camFollow->get_y());
  }
  if (Ref<FlxText> score = plazmoHud->scoreTxt) {
    score->scale->set(1, 1);
    score->set_x(704);
    score->set_y(612);
    score->set_fieldWidth(336);
    // On the game camera the score moves and zooms with the scenery instead of staying fixed with
    // the HUD.
    if (camGame) score->set_cameras(only(camGame));
    // Moves the score up by its own height plus 499: at a height of 40, y goes from 612 to 73.
    if (ClientPrefs::downScroll) score->set_y(score->get_y() - (score->get_height() + 504 - 5));
  }
  if (!plazmoHud->playerList) return;
  const std::vector<std::string> names = plazmoHud->playerList->names_cur;
  for (size_t i = 0; i < names.size(); ++i) {
    auto pick = picture("stages/gameplay/playerPick");
    // Stays invisible until sketchEvent reveals the pictures one after another.
    pick->set_visible(false);
    pick->set_antialiasing(false);
    auto plate = make<TrackerFlxText>(names[i], 0, pick->get_height() / 2, 11, pick->get_width(), "center");
    plate->sprTracker = pick;
    // The offset starts at half the picture's height; taking off half the text's height centres
    // the name. For a picture 80 high and text 20 high it is 40 - 10 = 30.
    plate->offset_y -= plate->get_height() / 2;
    // Three plates a row: the row is (i - 1) / 3 rounded half up.
    const int32_t index = static_cast<int32_t>(i);
    const int32_t row = static_cast<int32_t>(std::floor((index - 1) / 3.0 + 0.5));
    // The column stays within 0 to 2: index 2 gives floor(0.83) = 0 and column 2, index 3 gives
    // floor(1.17) = 1 and column 0.
    const int32_t column = index - 3 * row;
    // For a picture 100 wide and 50 high, index 4 is row 1, column 1, which gives x 118 + 720 =
    // 838 and y 60 + 118 = 178.
    pick->set_x((pick->get_width() + 18) * column + 720);
    pick->set_y((pick->get_height() + 10) * row + 118);
    // Right after the player, the plate's picture before its name.
    const int32_t after = boyfriendGroup ? indexOf(boyfriendGroup.get()) : -1;
    if (after < 0) {
      add(pick);
      add(plate);
    } else {
      // Both use the same index, so the picture inserted second pushes the name one place back and
      // ends up beneath it. Each later pair likewise lands in front of the earlier pairs in the
      // list.
      insert(after + 1, plate);
      insert(after + 1, pick);
    }
    // Kept in name order whatever the draw order, because sketchEvent delays each reveal by a
    // quarter second per index: the third picture appears after 0.5 seconds.
    sketchPicks.push_back(pick);
  }
}
