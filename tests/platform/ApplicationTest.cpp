/*
 * Drives an Application from inside the test: step() and runFrame() produce frames, handleEvent()
 * takes hand-built SDL events, and StartOptions takes argument lists. Listeners append what they
 * receive to a local log, which is then compared whole, so an extra or misplaced event fails a
 * test just as a missing one does. Time comes from a clock in Lib that is shared by the whole
 * process, so tests that count frames switch it to manual and advance it between steps. Drawing is
 * checked by reading pixels back, either from the app or from a saved PNG.
 */
#include "platform/Application.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "RenderHarness.h"
#include "platform/Lib.h"
#include "platform/MouseEvent.h"
#include "platform/Shape.h"
#include "platform/TouchEvent.h"
#include "runtime/TopLevel.h"
#include "tests/fixtures/TraceCapture.h"

using namespace platform;

namespace {
// Holds the shared clock in manual mode for one scope; the destructor gives the real clock back
// even when an ASSERT leaves the test early. Declare it before the app, so that the app is created
// on manual time and is destroyed before the clock switches back.
struct ManualClock {
  ManualClock() {
    Lib::useManualClock(true);
    Lib::setManualTime(1000);
  }
  ~ManualClock() { Lib::useManualClock(false); }
};

// Fields not set here stay zero, the window id among them. The two data values matter for a size
// change, where they are the new width and height.
SDL_Event windowEvent(Uint8 which, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}
}  // namespace

TEST(ApplicationTest, EnterFrameFollowsTheFrameRate) {
  ManualClock clock;
  auto app = bt_test::makeApp(32, 32);
  ASSERT_TRUE(app);
  // Only the address of id is used, to identify the listener; it is never given a value.
  int frames = 0, id;
  app->stage().addEventListener(Event::ENTER_FRAME, Listener::fromCallable(&id, [&](Event&) { ++frames; }));
  // Ten frames a second make one frame every 100 ms: the clock starts at 1000, so the step at 1050
  // is too early and the one at 1100 is due.
  app->stage().setFrameRate(10);
  app->step();  // the first frame is due at once
  EXPECT_EQ(frames, 1);
  Lib::advanceManualTime(50);
  app->step();
  EXPECT_EQ(frames, 1);
  Lib::advanceManualTime(50);
  app->step();
  EXPECT_EQ(frames, 2);
  // A long stall does not run catch-up frames.
  Lib::advanceManualTime(5000);
  // The stall spans fifty periods, yet two steps at the same time 6100 add a single frame, taking
  // the count from 2 to 3.
  app->step();
  app->step();
  EXPECT_EQ(frames, 3);
  // Display objects that listen get it too, after the stage.
  auto child = make<Shape>();
  app->root().addChild(child);
  std::vector<std::string> order;
  int a, b;
  app->stage().addEventListener(Event::ENTER_FRAME, Listener::fromCallable(&a, [&](Event&) { order.push_back("stage"); }));
  child->addEventListener(Event::ENTER_FRAME, Listener::fromCallable(&b, [&](Event&) { order.push_back("child"); }));
  // The clock has not moved since the last frame, so step() would have nothing due; runFrame()
  // runs a frame regardless.
  app->runFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"stage", "child"}));
}

TEST(ApplicationTest, WindowEventsBecomeStageEvents) {
  auto app = bt_test::makeApp(32, 32);
  ASSERT_TRUE(app);
  std::vector<std::string> log;
  int ids[4];
  for (const char* t : {Event::ACTIVATE, Event::DEACTIVATE, Event::RESIZE, Event::MOUSE_LEAVE}) {
    // The type is captured by value because the loop variable moves on to the next name before any
    // event arrives.
    app->stage().addEventListener(t, Listener::fromCallable(&ids[log.size() % 4], [&log, t](Event&) { log.push_back(t); }));
  }
  app->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  app->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  app->handleEvent(windowEvent(SDL_WINDOWEVENT_LEAVE));
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "mouseLeave"}));
  log.clear();
  // The window is resized first and the event handed over afterwards, as no event loop runs here
  // to deliver it. Exactly one resize is expected from the pair.
  app->window().resize(48, 40);
  app->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 48, 40));
  EXPECT_EQ(log, (std::vector<std::string>{"resize"}));
  EXPECT_EQ(app->stage().stageWidth(), 48);
  EXPECT_EQ(app->stage().stageHeight(), 40);
  SDL_Event q{};
  q.type = SDL_QUIT;
  // A quit request only marks the app as quitting; handleEvent() returns as usual.
  app->handleEvent(q);
  EXPECT_TRUE(app->quitting());
}

TEST(ApplicationTest, MouseEventsReachTheObjectUnderThePointerAndBubble) {
  auto app = bt_test::makeApp(64, 64);
  ASSERT_TRUE(app);
  auto box = make<Shape>();
  box->graphics().beginFill(0xFFFFFF);
  box->graphics().drawRect(0, 0, 20, 20);
  // Moved to 10,10, the 20 by 20 box covers stage positions from 10 up to 30 both ways. A press at
  // 15,12 therefore hits it at local 5,2.
  box->setX(10);
  box->setY(10);
  app->root().addChild(box);
  std::vector<std::string> log;
  int id1, id2, id3;
  // The listener sits on the stage, so a press whose target is the box can reach it only by
  // bubbling up.
  app->stage().addEventListener(MouseEvent::MOUSE_DOWN, Listener::fromCallable(&id1, [&](Event& e) {
    auto& m = static_cast<MouseEvent&>(e);
    log.push_back("stage down on " + std::string(e.target() == box.get() ? "box" : "other") + " at " +
                  std::to_string(int(m.localX)) + "," + std::to_string(int(m.localY)));
  }));
  app->stage().addEventListener(MouseEvent::MOUSE_WHEEL, Listener::fromCallable(&id2, [&](Event& e) {
    log.push_back("wheel " + std::to_string(static_cast<MouseEvent&>(e).delta));
  }));
  app->stage().addEventListener(MouseEvent::RIGHT_MOUSE_UP, Listener::fromCallable(&id3, [&](Event&) {
    log.push_back("right up");
  }));
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 15;
  e.button.y = 12;
  app->handleEvent(e);
  // Only x changes and y stays 12. Position 50 is right of the box, so the target is another
  // object, whose local position equals the stage position.
  e.button.x = 50;
  app->handleEvent(e);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  // The sign of the wheel step is passed on unchanged, so -2 arrives as a delta of -2.
  w.wheel.y = -2;
  app->handleEvent(w);
  SDL_Event r{};
  r.type = SDL_MOUSEBUTTONUP;
  r.button.button = SDL_BUTTON_RIGHT;
  // No press of the right button came before; its release is reported all the same.
  app->handleEvent(r);
  EXPECT_EQ(log, (std::vector<std::string>{"stage down on box at 5,2", "stage down on other at 50,12", "wheel -2",
                                           "right up"}));
}

TEST(ApplicationTest, TouchEventsCarryIdPositionAndPressure) {
  auto app = bt_test::makeApp(100, 50);
  ASSERT_TRUE(app);
  std::vector<std::string> log;
  int id;
  for (const char* t : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END})
    app->stage().addEventListener(t, Listener::fromCallable(&id, [&log](Event& e) {
      auto& te = static_cast<TouchEvent&>(e);
      log.push_back(e.type() + " " + std::to_string(te.touchPointID) + " " + std::to_string(int(te.stageX)) + "," +
                    std::to_string(int(te.stageY)) + " " + std::to_string(int(te.pressure * 10)));
    }));
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  // The SDL finger id does not reach the listeners: 77 becomes touch point 0, and the release of
  // the same finger carries that 0 again.
  f.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window, so 0.5 and 0.5 in a 100 by 50 window
  // become stage position 50,25. The log prints pressure times ten, hence 5.
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.5f;
  f.tfinger.pressure = 0.5f;
  app->handleEvent(f);
  f.type = SDL_FINGERUP;
  app->handleEvent(f);
  EXPECT_EQ(log, (std::vector<std::string>{"touchBegin 0 50,25 5", "touchEnd 0 50,25 5"}));
}

TEST(ApplicationTest, StartOptionsRefuseEachMissingOrInvalidValueWithOneComplaint) {
  // The table pins how mistakes interact. A switch that follows --screenshot is not taken as its
  // file name, and the refused --screenshot does not also make --frames complain that it stands
  // alone. The file ending is matched without regard to case, so shot.PNG passes, while a bare
  // "png" has no ending and is refused.
  struct Case {
    std::vector<const char*> args;
    const char* error;  // part of the one error expected; null: none
  } cases[] = {
      {{"--screenshot"}, "--screenshot needs"},
      {{"--screenshot", "--frames", "2"}, "--screenshot needs"},
      {{"--screenshot", ""}, "--screenshot needs"},
      {{"--screenshot", "shot.jpg"}, "only PNG files"},
      {{"--screenshot", "shot.jpg", "--frames", "2"}, "only PNG files"},
      {{"--frames"}, "--frames needs"},
      {{"--frames", "0"}, "--frames 0"},
      {{"--screenshot", "png"}, "only PNG files"},
      {{"--screenshot", "shot.PNG", "--frames", "2"}, nullptr},
      {{"--frames", "2"}, "give --screenshot too"},
      {{"--screenshot", "a.png", "--frames"}, "--frames needs"},
      {{"--screenshot", "a.png", "--frames", "0"}, "--frames 0"},
      {{"--screenshot", "a.png", "--frames", "3x"}, "--frames 3x"},
      {{"--screenshot", "a.png", "--frames", "-4"}, "--frames -4"},
      {{"--window-width"}, "--window-width needs"},
      {{"--window-width", "wide"}, "--window-width wide"},
      {{"--window-vsync", "maybe"}, "--window-vsync maybe"},
      {{"--window-colour", "red"}, "--window-colour red"},
      {{"--screenshot", "a.png", "--frames", "7", "--window-fps", "30"}, nullptr},
  };
  for (const Case& c : cases) {
    // The first argument is the program name, which the parser must not report as left over.
    std::vector<const char*> argv = {"game"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    StartOptions o = StartOptions::parse(int(argv.size()), argv.data());
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    // Every argument here is a platform switch or its value, refused or not.
    EXPECT_TRUE(o.rest.empty()) << line << "-> \"" << (o.rest.empty() ? "" : o.rest[0]) << "\" left over";
    if (!c.error) {
      EXPECT_TRUE(o.errors.empty()) << line;
      continue;
    }
    // Fatal, because errors[0] is read next and must exist.
    ASSERT_FALSE(o.errors.empty()) << line;
    EXPECT_NE(o.errors[0].find(c.error), std::string::npos) << line << "-> " << o.errors[0];
    // A switch that was refused says so once; it is never taken for another mistake too.
    EXPECT_EQ(o.errors.size(), 1u) << line << "-> " << o.errors.back();
  }
}

// A hidden window of a size that saves its `frames`-th frame to `path`.
Ref<Application> screenshotApp(int width, int height, const std::string& path, int frames) {
  WindowAttributes attrs;
  attrs.width = width;
  attrs.height = height;
  // Hidden, so that the run puts no window on the screen.
  attrs.hidden = true;
  StartOptions opts;
  opts.screenshotPath = path;
  opts.screenshotFrames = frames;
  return Application::create(attrs, opts);
}

TEST(ApplicationTest, AScreenshotThatCannotBeSavedEndsTheRunWithAFailure) {
  ManualClock clock;
  TraceCapture traces;
  // A folder that is a file: not writable, whoever runs the test.
  auto app = screenshotApp(8, 8, std::string(BT_BINARY_DIR) + "/CMakeCache.txt/shot.png", 1);
  ASSERT_TRUE(app);
  // The bound of five steps keeps an app that never quits from hanging the test.
  for (int i = 0; i < 5 && !app->quitting(); ++i) {
    app->step();
    Lib::advanceManualTime(20);
  }
  // The app is expected to be quitting by now, so exec() has only to hand back the exit code of
  // the failed save.
  EXPECT_NE(app->exec(), 0);
  EXPECT_TRUE(traces.mentions("CMakeCache.txt/shot.png"));
}

TEST(ApplicationTest, StartOptionsAndScreenshot) {
  const char* argv[] = {"game", "--screenshot", "shot.png", "--frames", "3", "--window-width", "40", "--other"};
  StartOptions o = StartOptions::parse(8, argv);
  EXPECT_EQ(o.screenshotPath, "shot.png");
  EXPECT_EQ(o.screenshotFrames, 3);
  // A switch the platform does not know is no error: it is left in rest for the program itself.
  EXPECT_EQ(o.rest, (std::vector<std::string>{"--other"}));
  WindowAttributes a;
  // Parsing does not touch window attributes; the width of 40 reaches them only through applyTo().
  o.applyTo(a);
  EXPECT_EQ(a.width, 40);

  std::string path = std::string(BT_BINARY_DIR) + "/application_test_shot.png";
  // A picture left by an earlier run would let the checks below pass without anything being saved.
  std::remove(path.c_str());
  ManualClock clock;
  auto app = screenshotApp(32, 24, path, 2);
  ASSERT_TRUE(app);
  auto s = make<Shape>();
  s->graphics().beginFill(0x00FF00);
  s->graphics().drawRect(0, 0, 16, 24);
  app->root().addChild(s);
  // A value the run does not end with, so that a 0 afterwards proves the listener was called.
  int exitSeen = -5;
  app->addExitListener([&](int code) { exitSeen = code; });
  for (int i = 0; i < 10 && !app->quitting(); ++i) {
    app->step();
    Lib::advanceManualTime(20);
  }
  // Ten steps were allowed, but the run stops itself at the second frame, the one asked for.
  EXPECT_EQ(app->framesRendered(), 2);
  EXPECT_EQ(app->exec(), 0);
  EXPECT_EQ(exitSeen, 0);
  auto png = BitmapData::fromFile(path);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width(), 32);
  EXPECT_TRUE(bt_test::near(png->getPixel32(4, 4), 0xFF00FF00, 0));
  // The green rectangle ends at x 16, so x 28 shows the background, which is saved as opaque
  // black.
  EXPECT_TRUE(bt_test::near(png->getPixel32(28, 4), 0xFF000000, 0));
  std::remove(path.c_str());
}

TEST(ApplicationTest, SavedFrameHoldsTheDrawnPixels) {
  auto app = bt_test::makeApp(48, 32);
  ASSERT_TRUE(app);
  // Three bars, and a half-transparent white square across two of them.
  const uint32_t bars[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  // Bar i starts at i * 16, giving red from 0, green from 16 and blue from 32.
  for (int i = 0; i < 3; ++i) {
    auto bar = make<Shape>();
    bar->graphics().beginFill(bars[i]);
    bar->graphics().drawRect(i * 16, 0, 16, 32);
    app->root().addChild(bar);
  }
  auto veil = make<Shape>();
  veil->graphics().beginFill(0xFFFFFF, 0.5);
  // The veil spans 8 to 24 both ways, so it lies over the right half of the red bar and the left
  // half of the green one.
  veil->graphics().drawRect(8, 8, 16, 16);
  app->root().addChild(veil);
  // Taken before saving, as the reference the file is compared with pixel by pixel.
  auto shown = bt_test::frame(*app);
  ASSERT_TRUE(shown);
  std::string path = std::string(BT_BINARY_DIR) + "/application_test_saved_frame.png";
  ASSERT_TRUE(app->saveFrame(path));
  auto saved = BitmapData::fromFile(path);
  std::remove(path.c_str());
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->width(), 48);
  ASSERT_EQ(saved->height(), 32);
  EXPECT_EQ(saved->getPixel32(40, 2), 0xFF0000FFu);
  EXPECT_TRUE(bt_test::near(saved->getPixel32(10, 10), 0xFFFF8080));  // white over red, half and half
  // Differing pixels are counted, so a bad picture gives one failure instead of up to 1536.
  int wrong = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) wrong += saved->getPixel32(x, y) != shown->getPixel32(x, y);
  EXPECT_EQ(wrong, 0);

  TraceCapture traces;
  EXPECT_FALSE(app->saveFrame(std::string(BT_BINARY_DIR) + "/no-such-folder/shot.png"));
  EXPECT_TRUE(traces.mentions("could not save the frame"));
}

TEST(ApplicationTest, UrlOpenerAcceptsOnlyHttpAndHttps) {
  EXPECT_TRUE(Lib::urlAllowed("https://example.org/x?y=1"));
  EXPECT_TRUE(Lib::urlAllowed("HTTP://example.org"));
  // Refused are other schemes, an address without a host, spaces and line breaks inside it, and
  // text that a command could read as an option or a program path.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "http://", "ftp://host",
                          "https://a b", "https://a\nb", "-http://x", "/usr/bin/xterm"}) {
    EXPECT_FALSE(Lib::urlAllowed(bad)) << bad;
    // getURL() has to apply the same rule itself. The accepted addresses above go only to
    // urlAllowed(), so that the test opens nothing.
    EXPECT_FALSE(Lib::getURL(bad)) << bad;
  }
}

TEST(ApplicationTest, ClockIsMonotonicAndManualWhenAsked) {
  Lib::initialize();
  int a = Lib::getTimer();
  int b = Lib::getTimer();
  // Two readings may fall in the same millisecond, so equal values are allowed.
  EXPECT_LE(a, b);
  {
    ManualClock clock;
    EXPECT_EQ(Lib::getTimer(), 1000);
    Lib::advanceManualTime(16);
    EXPECT_EQ(Lib::getTimer(), 1016);
  }
  // Back on the real clock, which must not have fallen behind its earlier reading.
  EXPECT_GE(Lib::getTimer(), b);
}

// The clock counts milliseconds in 32 bits: 2^31 - 1 of them are 24.9 days,
// after which it wraps round. Time between two readings stays right across
// the wrap, and never overflows.
TEST(ApplicationTest, TimeBetweenClockReadingsStaysRightAcrossTheWrap) {
  // Negative readings are ordinary values here. From INT_MAX - 5 it takes 5 ms to reach INT_MAX, 1
  // more to land on INT_MIN and 10 more to INT_MIN + 10: 16 in all.
  struct Case {
    int from, to, ms;
  } cases[] = {
      {0, 1000, 1000},
      {-100, 100, 200},
      {INT_MAX - 5, INT_MIN + 10, 16},
      {INT_MAX, INT_MIN, 1},
      {1000000000, 2000000000, 1000000000},
      {2000000000, -2094967296, 200000000},  // 2 200 000 000 ms, wrapped by 2^32
      {5, 5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Lib::elapsed(c.from, c.to), c.ms) << c.from << " -> " << c.to;

  ManualClock clock;
  Lib::setManualTime(INT_MAX - 5);
  const int before = Lib::getTimer();
  Lib::advanceManualTime(16);
  EXPECT_EQ(Lib::getTimer(), INT_MIN + 10);  // wrapped round, as the real clock does
  EXPECT_EQ(Lib::elapsed(before, Lib::getTimer()), 16);
}

TEST(ApplicationTest, FramesKeepComingWhenTheClockWrapsRound) {
  ManualClock clock;
  // Set before the app exists, so that it starts near the wrap. The third step falls on INT_MAX
  // and the fourth on INT_MIN + 19; comparing raw readings to find the next due frame would stop
  // the frames there.
  Lib::setManualTime(INT_MAX - 40);
  auto app = bt_test::makeApp(8, 8);
  ASSERT_TRUE(app);
  app->stage().setFrameRate(50);  // one frame every 20 ms
  for (int i = 0; i < 10; ++i) {
    app->step();
    Lib::advanceManualTime(20);
  }
  EXPECT_EQ(app->framesRendered(), 10);
}

TEST(ApplicationTest, OverOutAndClickFollowThePointer) {
  auto app = bt_test::makeApp(64, 64);
  ASSERT_TRUE(app);
  auto box = make<Shape>();
  box->graphics().beginFill(0xFFFFFF);
  box->graphics().drawRect(0, 0, 20, 20);
  app->root().addChild(box);
  std::vector<std::string> log;
  int ids[3];
  const char* types[] = {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::CLICK};
  for (int i = 0; i < 3; ++i) {
    const char* t = types[i];
    box->addEventListener(t, Listener::fromCallable(&ids[i], [&log, t](Event&) { log.push_back(t); }));
  }
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 5;
  m.motion.y = 5;
  app->handleEvent(m);
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_LEFT;
  b.button.x = 5;
  b.button.y = 5;
  app->handleEvent(b);
  b.type = SDL_MOUSEBUTTONUP;
  app->handleEvent(b);
  m.motion.x = 40;
  app->handleEvent(m);
  // Pressed on the box, released elsewhere: no click.
  b.type = SDL_MOUSEBUTTONDOWN;
  // Button events alone raise no over or out: this press is back on the box without a motion
  // event, and the log gains nothing.
  b.button.x = 5;
  app->handleEvent(b);
  b.type = SDL_MOUSEBUTTONUP;
  b.button.x = 40;
  app->handleEvent(b);
  EXPECT_EQ(log, (std::vector<std::string>{"mouseOver", "click", "mouseOut"}));
  EXPECT_DOUBLE_EQ(box->mouseX(), 40);
}

TEST(ApplicationTest, ErrorBoxGoesThroughTheWindowLayer) {
  TraceCapture traces;
  {
    auto app = bt_test::makeApp(16, 16);
    ASSERT_TRUE(app);
    // The box is shown while the app lives, but the traces are read after it is gone, so the
    // single expected line also covers its shutdown.
    errorBoxFunction()("Error", "something broke");
  }
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces.lines()[0], "Error: something broke");  // no display: the box becomes a trace line
}

TEST(ApplicationTest, DisplayStateReachesTheWindow) {
  auto app = bt_test::makeApp(32, 32);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->stage().displayState(), StageDisplayState::NORMAL);
  app->stage().setDisplayState(StageDisplayState::FULL_SCREEN);
  EXPECT_EQ(app->stage().displayState(), StageDisplayState::FULL_SCREEN);
  // Both sides are checked, as the stage could remember the state without the window following it.
  EXPECT_TRUE(app->window().fullscreen());
  app->stage().setDisplayState(StageDisplayState::NORMAL);
  EXPECT_FALSE(app->window().fullscreen());
}
