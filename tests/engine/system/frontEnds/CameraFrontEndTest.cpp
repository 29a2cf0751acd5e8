/*
 * Drives the engine's camera list directly and checks which cameras are listed, which are default
 * draw targets and which one is the main camera. Listeners set up by the fixture write each
 * addition and removal into a log, so tests can also check the order of events and the state a
 * camera is in when it is announced. The list, the defaults, FlxG::camera, the render flags and
 * the sprite hooks are shared state, so tests clear or reset them before relying on numbers.
 * Further tests run the drawing and update passes, the effects with their callbacks, and the same
 * calls made by name.
 */
#include "engine/system/frontEnds/CameraFrontEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../camera/CameraTestEnv.h"
#include "platform/Sprite.h"
#include "runtime/Reflect.h"

namespace {

// Holds the log of announcements and a borrowed pointer to the front end, which FlxG owns.
class CameraFrontEndTest : public CameraTestEnv {
 protected:
  void SetUp() override {
    CameraTestEnv::SetUp();
    // reset() gives a camera it makes itself this size, so it must be set before a test calls it.
    FlxG::width = 320;
    FlxG::height = 200;
    cams = FlxG::cameras.get();
    // Records the ID as it stands during the signal. An entry such as "added 1" therefore proves
    // that the number was given before listeners heard of the camera.
    cams->cameraAdded->add([this](FlxCamera* c) { log.push_back("added " + std::to_string(c->ID)); });
    cams->cameraRemoved->add([this](FlxCamera* c) {
      // The suffix shows that the camera no longer existed when the signal came, so destruction
      // precedes the announcement.
      log.push_back(std::string("removed") + (c->get_exists() ? "" : " destroyed"));
    });
  }
  void TearDown() override {
    // The hooks are static and a test's lambdas refer to its local container, which is gone by
    // now. They are dropped before the base tear-down can reach any camera.
    CameraFrontEnd::attachCameraSprite = nullptr;
    CameraFrontEnd::detachCameraSprite = nullptr;
    FlxG::width = FlxG::height = 0;
    CameraTestEnv::TearDown();
  }
  // Makes a camera without listing it; a test has to pass it to add().
  Ref<FlxCamera> cam(int w = 10, int h = 10) { return make<FlxCamera>(0, 0, w, h); }
  CameraFrontEnd* cams = nullptr;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(CameraFrontEndTest, ResetLeavesOneMainCameraOfTheGameSize) {
  auto a = cams->add(cam());
  auto b = cams->add(cam(), false);
  log.clear();
  cams->reset();
  // Both old cameras go before the new one arrives, whether or not they were default targets, and
  // the new one starts again at 0.
  EXPECT_EQ(log, (std::vector<std::string>{"removed destroyed", "removed destroyed", "added 0"}));
  ASSERT_EQ(cams->list->size(), 1u);
  ASSERT_EQ(cams->defaults->size(), 1u);
  Ref<FlxCamera> main = cams->list->front();
  EXPECT_EQ(cams->defaults->front(), main);
  EXPECT_EQ(FlxG::camera, main);
  EXPECT_EQ(main->ID, 0);
  EXPECT_EQ(main->get_width(), 320);
  EXPECT_EQ(main->get_height(), 200);
  // The camera class and the front end point to one and the same list, so a change to the defaults
  // needs no copying.
  EXPECT_EQ(FlxCamera::_defaultCameras, cams->defaults);
  EXPECT_EQ(a->flashSprite, nullptr);  // destroyed on the way

  // With a camera of the state's own.
  auto own = cam(50, 40);
  cams->reset(own);
  EXPECT_EQ(FlxG::camera, own);
  EXPECT_EQ(own->ID, 0);
  EXPECT_EQ(*cams->defaults, FlxCameraList{own});
  EXPECT_FALSE(main->get_exists());

  // Given a camera that is already listed, it survives the clearing.
  auto extra = cams->add(cam());
  // The camera passed in is in the list that reset() empties. It must be spared there, or the new
  // main camera would already be destroyed and have no canvas.
  cams->reset(extra);
  EXPECT_TRUE(extra->get_exists());
  EXPECT_NE(extra->canvas, nullptr);
  EXPECT_EQ(*cams->list, FlxCameraList{extra});
  EXPECT_EQ(extra->ID, 0);
  EXPECT_FALSE(own->get_exists());
}

TEST_F(CameraFrontEndTest, RemovingRenumbersOnTheTilePathOnly) {
  for (bool tile : {true, false}) {
    SCOPED_TRACE(tile ? "tile" : "blit");
    FlxG::renderTile = tile;
    // The two flags are kept opposite, as exactly one way of rendering is in use.
    FlxG::renderBlit = !tile;
    // Emptied by hand so that each round numbers its cameras from 0.
    cams->list->clear();
    cams->defaults->clear();
    auto a = cams->add(cam()), b = cams->add(cam()), c = cams->add(cam());
    EXPECT_EQ(a->ID, 0);
    EXPECT_EQ(b->ID, 1);
    EXPECT_EQ(c->ID, 2);
    cams->remove(b);
    // After b is removed, c sits at index 1. Tile rendering renumbers it to match; blit rendering
    // leaves it at 2, so there an ID need not equal the index.
    EXPECT_EQ(c->ID, tile ? 1 : 2);
    EXPECT_EQ(*cams->list, (FlxCameraList{a, c}));
    EXPECT_EQ(*cams->defaults, (FlxCameraList{a, c}));
    EXPECT_FALSE(b->get_exists());
  }
}

TEST_F(CameraFrontEndTest, RemovingTheMainCameraMakesTheFirstRemainingDefaultMain) {
  // Lists as (camera, default draw target); the main camera is removed.
  struct Case {
    const char* name;
    std::vector<bool> defaults;  // one per camera, the first is main
    int expectedMain;            // index of the new main camera; -1: unchanged
  };
  const Case cases[] = {
      {"next default", {true, true, true}, 1},
      {"a non-default is skipped", {true, false, true}, 2},
      {"no default left: the first camera", {true, false, false}, 1},
      {"alone: stays", {true}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cams->list->clear();
    cams->defaults->clear();
    std::vector<Ref<FlxCamera>> made;
    for (bool asDefault : c.defaults) made.push_back(cams->add(cam(), asDefault));
    // The lists were filled by hand without reset(), so the main camera has to be set by hand too.
    FlxG::camera = made[0];
    Ref<FlxCamera> mainSeenByListener;
    // Kept in a variable because the same listener object is needed to take it off again. It notes
    // the main camera at the moment of the signal.
    CameraFrontEnd::CameraSignal::Listener seen([&](FlxCamera*) { mainSeenByListener = FlxG::camera; });
    cams->cameraRemoved->add(seen);
    cams->remove(made[0]);
    cams->cameraRemoved->remove(seen);
    // The negative index is handled before the cast, which would otherwise turn -1 into a huge
    // number. For the defaults true, false, true, removing camera 0 passes over 1 and picks 2.
    const Ref<FlxCamera> expected = c.expectedMain < 0 ? made[0] : made[static_cast<size_t>(c.expectedMain)];
    EXPECT_EQ(FlxG::camera, expected);
    EXPECT_EQ(mainSeenByListener, expected);  // already moved when listeners hear of it
  }
  // Removing another camera leaves the main one where it is.
  cams->list->clear();
  cams->defaults->clear();
  auto a = cams->add(cam()), b = cams->add(cam());
  FlxG::camera = a;
  cams->remove(b);
  EXPECT_EQ(FlxG::camera, a);
}

TEST_F(CameraFrontEndTest, RemoveOfAStrangerDoesNothing) {
  auto a = cams->add(cam());
  auto stranger = cam();
  log.clear();
  // Neither an unlisted camera nor null causes a signal, and the unlisted camera is not destroyed.
  cams->remove(stranger);
  cams->remove(nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(stranger->get_exists());
  cams->remove(a, false);  // kept alive when asked
  EXPECT_EQ(log, std::vector<std::string>{"removed"});
  EXPECT_TRUE(a->get_exists());
  EXPECT_NE(a->flashSprite, nullptr);
}

TEST_F(CameraFrontEndTest, ListsReadByName) {
  auto a = cams->add(cam());
  auto b = cams->add(cam(), false);
  Dynamic self(static_cast<Object*>(cams));
  // A path steps through fields and list positions alike: "list.1" is the second camera and
  // "list.length" the count.
  EXPECT_EQ(Reflect::getPath(self, "list.length").asInt(), 2);
  EXPECT_EQ(Reflect::getPath(self, "list.1").object(), b.get());
  EXPECT_EQ(Reflect::getPath(self, "defaults.length").asInt(), 1);
  EXPECT_EQ(Reflect::getPath(self, "defaults.0").object(), a.get());
}

TEST_F(CameraFrontEndTest, DefaultDrawTargets) {
  auto a = cams->add(cam());
  auto b = cams->add(cam(), false);
  EXPECT_EQ(*cams->defaults, FlxCameraList{a});
  EXPECT_EQ(*FlxCamera::_defaultCameras, FlxCameraList{a});  // the same list
  cams->setDefaultDrawTarget(b, false);  // not a default: nothing changes
  EXPECT_EQ(*cams->defaults, FlxCameraList{a});
  cams->setDefaultDrawTarget(b, true);
  // Repeated on purpose: a camera that is already a default must not be entered twice, or it would
  // be drawn to twice.
  cams->setDefaultDrawTarget(b, true);
  EXPECT_EQ(*cams->defaults, (FlxCameraList{a, b}));
  cams->setDefaultDrawTarget(a, false);
  EXPECT_EQ(*cams->defaults, FlxCameraList{b});
  auto stranger = cam();
  // A camera that is not in the list cannot become a default target.
  cams->setDefaultDrawTarget(stranger, true);
  EXPECT_EQ(*cams->defaults, FlxCameraList{b});
}

TEST_F(CameraFrontEndTest, BackgroundColour) {
  EXPECT_EQ(cams->get_bgColor(), 0xFF000000u);  // no main camera
  // The setter returns the value given even when there is no camera to take it.
  EXPECT_EQ(cams->set_bgColor(0xFF123456u), 0xFF123456u);  // nothing to colour
  cams->reset();
  auto extra = cams->add(cam(), false);
  cams->set_bgColor(0xFF102030u);
  EXPECT_EQ(FlxG::camera->bgColor, 0xFF102030u);
  // The extra camera is not a default target, yet it is coloured too: the setter goes through the
  // whole list.
  EXPECT_EQ(extra->bgColor, 0xFF102030u);
  EXPECT_EQ(cams->get_bgColor(), 0xFF102030u);
  // New cameras take the main camera's colour.
  EXPECT_EQ(cam()->bgColor, 0xFF102030u);
}

TEST_F(CameraFrontEndTest, PassesSkipHiddenAndGoneCamerasAndUpdateSkipsInactiveOnes) {
  cams->reset();
  auto hidden = cams->add(cam());
  auto gone = cams->add(cam());
  auto idle = cams->add(cam());
  hidden->set_visible(false);
  gone->set_exists(false);
  idle->set_active(false);
  // Each camera gets a flash, so one that is drawn shows two fills and one that is skipped shows
  // none.
  for (auto& c : *cams->list) c->flash(0xFFFFFFFFu, 1);
  cams->lock();
  cams->render();
  cams->unlock();
  // Background and flash on the usable ones (the main camera and `idle`).
  EXPECT_EQ(bt_test::canvasFills(*FlxG::camera).size(), 2u);
  EXPECT_EQ(bt_test::canvasFills(*idle).size(), 2u);
  EXPECT_TRUE(bt_test::canvasFills(*hidden).empty());
  EXPECT_TRUE(bt_test::canvasFills(*gone).empty());

  // Half of a one second flash leaves an alpha of 1 - 0.5 = 0.5. The cameras that are skipped stay
  // at 1.
  cams->update(0.5);
  EXPECT_DOUBLE_EQ(FlxG::camera->_fxFlashAlpha, 0.5);
  EXPECT_DOUBLE_EQ(hidden->_fxFlashAlpha, 0.5);  // hidden but active: updated
  EXPECT_DOUBLE_EQ(gone->_fxFlashAlpha, 1);
  EXPECT_DOUBLE_EQ(idle->_fxFlashAlpha, 1);
}

TEST_F(CameraFrontEndTest, EffectsReachEveryCameraAndCompletionRunsPerCamera) {
  cams->reset();
  cams->add(cam());
  int done = 0;
  cams->flash(0xFFFFFFFFu, 0.1, [&] { ++done; });
  // The step of 0.2 runs past the end of the 0.1 second flash. The callback runs once for each of
  // the two cameras.
  cams->update(0.2);
  EXPECT_EQ(done, 2);
  cams->shake(0.1, 1);
  for (auto& c : *cams->list) EXPECT_DOUBLE_EQ(c->_fxShakeDuration, 1);
  cams->fade(0xFF000000u, 1);
  for (auto& c : *cams->list) EXPECT_DOUBLE_EQ(c->_fxFadeDuration, 1);
}

TEST_F(CameraFrontEndTest, ResizeSignalsComeFromTheCamerasSizeChanges) {
  int resized = 0;
  cams->cameraResized->add([&](FlxCamera*) { ++resized; });
  auto c = cam(100, 50);
  // Making the camera may already have sent the signal, so the count starts here.
  resized = 0;
  for (int w : {0, -5, 100}) c->set_width(w);  // not positive, or unchanged
  EXPECT_EQ(resized, 0);
  // This camera was never added to the list, yet its change of size is announced through the front
  // end.
  c->set_width(120);
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(c->get_width(), 120);
  EXPECT_DOUBLE_EQ(c->viewWidth, 120);
}

TEST_F(CameraFrontEndTest, CameraSpritesGoIntoTheGamesDisplayAndOut) {
  auto container = make<platform::Sprite>();
  // The hooks stand in for the game's display: adding a camera puts its sprite into the container,
  // and removing the camera takes it out.
  CameraFrontEnd::attachCameraSprite = [&](const Ref<platform::Sprite>& s) { container->addChild(s); };
  CameraFrontEnd::detachCameraSprite = [&](platform::Sprite* s) { container->removeChild(s); };
  auto a = cams->add(cam());
  auto b = cams->add(cam());
  EXPECT_EQ(container->numChildren(), 2);
  EXPECT_EQ(container->getChildAt(1), b->flashSprite.get());  // later cameras above
  cams->remove(a);
  EXPECT_EQ(container->numChildren(), 1);
}

TEST_F(CameraFrontEndTest, CallbacksMayRemoveCamerasDuringTheUpdatePass) {
  cams->reset();
  // This reference keeps the object alive after its removal, so its fields can still be read
  // below.
  Ref<FlxCamera> first = FlxG::camera;
  auto second = cams->add(cam());
  auto third = cams->add(cam());
  // The first camera's fade ends in this step and removes (and destroys) the
  // camera itself; the second still gets its step; the third is removed by
  // the second's callback before its turn and gets none.
  first->fade(0xFF000000u, 0.1, false, [&] { cams->remove(first); });
  second->flash(0xFFFFFFFFu, 0.1, [&] { cams->remove(third); });
  third->flash(0xFFFFFFFFu, 1);
  // The step equals the length of the fade and of the second flash, so both callbacks run within
  // this one pass and shorten the list while it is being walked.
  cams->update(0.1);
  EXPECT_FALSE(first->get_exists());
  EXPECT_EQ(first->flashSprite, nullptr);
  EXPECT_LE(second->_fxFlashAlpha, 0);
  EXPECT_EQ(third->_fxFlashAlpha, 1);
  ASSERT_EQ(cams->list->size(), 1u);
  EXPECT_EQ((*cams->list)[0], second);
  // It was number 1; with the first camera gone it moves up to 0.
  EXPECT_EQ(second->ID, 0);
  // Another pass over the shortened list must run without touching the removed cameras.
  cams->update(0.1);
}

TEST_F(CameraFrontEndTest, CameraAddedTwiceIsListedOnce) {
  cams->reset();
  auto other = cam();
  cams->add(other);
  cams->add(other);
  // Adding the main camera again as a non-default has no effect. It is not listed twice and keeps
  // its place among the defaults, which therefore still number two.
  cams->add(FlxG::camera, false);
  EXPECT_EQ(log, (std::vector<std::string>{"added 0", "added 1"}));
  ASSERT_EQ(cams->list->size(), 2u);
  EXPECT_EQ(cams->defaults->size(), 2u);
  EXPECT_EQ(other->ID, 1);
  other->flash(0xFFFFFFFFu, 1);
  // One step takes 0.25 off the flash and leaves 0.75. A camera listed twice would be stepped
  // twice and end at 0.5.
  cams->update(0.25);
  EXPECT_DOUBLE_EQ(other->_fxFlashAlpha, 0.75);  // one step, not two
}

TEST_F(CameraFrontEndTest, EffectCallbacksGivenByNameAreCalledPerCamera) {
  cams->reset();
  cams->add(cam());
  int calls = 0;
  Dynamic done = Dynamic::function([&](Args) -> Dynamic {
    ++calls;
    return Dynamic();
  });
  Dynamic self(static_cast<Object*>(cams));
  // The colour does not fit a signed 32 bit number, so the cast keeps its bits and the value
  // becomes negative. The duration, the flag and the callback follow in the order fade() takes
  // them.
  Dynamic args[] = {Dynamic(static_cast<int32_t>(0xFF000000u)), Dynamic(0.1), Dynamic(true), done};
  Reflect::callMethod(self, "fade", Args(args, 4));
  cams->update(0.2);
  // The function given by name behaves like a C++ callback: one call for each of the two cameras
  // once the 0.1 second fade has ended.
  EXPECT_EQ(calls, 2);
}
