/*
 * Drives a sprite's animation controller through its public calls and checks what the controller
 * reports, what the sprite shows and which callbacks come. The fixture supplies a sheet of named
 * one-pixel frames, so an expected list such as {3, 2, 0, 1} reads as positions in that sheet. The
 * tests start with building animations from indices, prefixes and names, then cover playing,
 * managing entries, swapping or destroying the frames, and baked rotations. Time moves on through
 * explicit update calls, mostly at 10 frames per second, where 0.11 s is just over one delay.
 * Several callbacks destroy the sprite or change the animation in the middle of an update, which
 * fixes what the controller may still touch afterwards.
 */
#include "engine/animation/FlxAnimationController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "AnimationTestEnv.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "runtime/Reflect.h"

namespace {

class FlxAnimationControllerTest : public AnimationTestEnv {
 protected:
  // Positions (in the sheet) of an animation's frames.
  static std::vector<int32_t> framesOf(const FlxAnimationController& c, const std::string& name) {
    // An unknown name and an animation whose list was dropped by destroying it both give an empty
    // vector. Tests that must tell the two apart use exists() or look at the frames pointer.
    Ref<FlxAnimation> a = c.getByName(name);
    return a && a->frames ? *a->frames : std::vector<int32_t>{};
  }
};

}  // namespace

// ---- building

TEST_F(FlxAnimationControllerTest, AddDropsIndicesPastTheFramesFromACopyAndKeepsTheCallersListOtherwise) {
  // With six frames the valid indices are 0 to 5, so 9 is dropped, while -1 stays because the
  // filter looks at the upper bound alone. A list that needs no filtering is held by pointer, so
  // later changes to it reach the animation too.
  auto s = spriteWith(sheet(6));
  auto mine = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 5, 2, 9, -1});
  s->animation->add("cut", mine);
  EXPECT_EQ(framesOf(*s->animation, "cut"), (std::vector<int32_t>{0, 5, 2, -1}));
  EXPECT_NE(s->animation->getByName("cut")->frames, mine);
  EXPECT_EQ(*mine, (std::vector<int32_t>{0, 5, 2, 9, -1}));  // the caller's list is untouched

  auto whole = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 5, 2});
  s->animation->add("whole", whole);
  EXPECT_EQ(s->animation->getByName("whole")->frames, whole);  // held, not copied

  // Both indices lie past the last frame, and a list that filters down to nothing registers no
  // animation.
  s->animation->add("none", std::vector<int32_t>{6, 7});
  EXPECT_FALSE(s->animation->exists("none"));
}

TEST_F(FlxAnimationControllerTest, AddByPrefixOrdersFramesByTheNumberInTheirNames) {
  struct Case {
    std::vector<std::string> names;
    std::string prefix;
    std::vector<int32_t> expected;
  };
  // The expected lists hold sheet positions in playing order. Sorting is by number, not by text:
  // idle10 at position 0 follows idle9 at position 1, although "idle10" comes before "idle9"
  // alphabetically.
  const Case cases[] = {
      {{"run3", "run10", "run1", "runx"}, "run", {3, 2, 0, 1}},  // runx (0), run1, run3, run10
      {{"walk0002.png", "walk0001.png"}, "walk", {1, 0}},        // .png is the postfix
      {{"idle10", "idle9", "idle1", "other2"}, "idle", {2, 1, 0}},
      {{"a", "idle0", "b", "idle2", "idle1"}, "idle", {1, 4, 3}},  // positions in the whole sheet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix + " over " + c.names.front());
    // A new sprite for each case keeps the "anim" of one case from standing in for a search that
    // failed in the next.
    auto s = spriteWith(sheet(c.names));
    s->animation->addByPrefix("anim", c.prefix);
    EXPECT_EQ(framesOf(*s->animation, "anim"), c.expected);
  }
}

TEST_F(FlxAnimationControllerTest, AddByIndicesAndStringIndicesMatchNumbersAndExactNames) {
  auto s = spriteWith(sheet({"sing0000", "sing0001", "sing0002", "sing2"}));
  FlxAnimationController& c = *s->animation;
  // Index 2 fits both sing0002 and sing2 when read as a number, and the earlier one in the sheet
  // wins. The string form below joins prefix, text and postfix, so "2" can match sing2 alone.
  c.addByIndices("num", "sing", {0, 2, 7}, "");
  EXPECT_EQ(framesOf(c, "num"), (std::vector<int32_t>{0, 2}));  // 7 skipped; sing0002 before sing2
  c.addByStringIndices("text", "sing", {"0000", "2"}, "");
  EXPECT_EQ(framesOf(c, "text"), (std::vector<int32_t>{0, 3}));  // exact names only
  // The result follows the order of the request, not of the sheet, and the unknown name leaves no
  // gap.
  c.addByNames("names", {"sing0001", "nope", "sing0000"});
  EXPECT_EQ(framesOf(c, "names"), (std::vector<int32_t>{1, 0}));
}

TEST_F(FlxAnimationControllerTest, AddByIndicesReadsTheNumberAsDecimalOrHexText) {
  auto s = spriteWith(sheet({"hit 3.png", "hit+4.png", "hit0x10.png", "hitx.png", "hit5b.png"}));
  FlxAnimationController& c = *s->animation;
  // The text between prefix and postfix is parsed leniently: a leading space or plus sign is
  // accepted, "0x10" gives 16, and "5b" gives 5 because reading stops at the letter. The request
  // for 0 finds nothing, so hitx is not treated as number 0 here, unlike runx when sorting by
  // prefix.
  c.addByIndices("a", "hit", {3, 4, 16, 5, 0}, ".png");
  EXPECT_EQ(framesOf(c, "a"), (std::vector<int32_t>{0, 1, 2, 4}));  // "x" holds no number
}

TEST_F(FlxAnimationControllerTest, OperationsThatFindNothingAddNothingAndLogNothing) {
  auto s = spriteWith(sheet({"idle0", "idle1"}));
  FlxAnimationController& c = *s->animation;
  // Each call searches for something the sheet lacks: another prefix, a number too high, a missing
  // suffix and a missing full name. An empty animation under any of these names would make
  // exists() true and could then be played.
  c.addByPrefix("p", "walk");
  c.addByIndices("i", "idle", {5}, "");
  c.addByStringIndices("s", "idle", {"9"}, "");
  c.addByNames("n", {"walk0"});
  for (const char* name : {"p", "i", "s", "n"}) EXPECT_FALSE(c.exists(name)) << name;

  // Without a collection there are no names to search and no frame count to check against, so even
  // index 0 is refused.
  auto bare = make<FlxSprite>();  // no frame collection at all
  bare->animation->addByPrefix("p", "idle");
  bare->animation->add("a", std::vector<int32_t>{0});
  EXPECT_TRUE(bare->animation->getNameList().empty());
}

TEST_F(FlxAnimationControllerTest, AppendGrowsTheSharedListAndIgnoresUnknownNames) {
  auto s = spriteWith(sheet({"a0", "a1", "b0", "b1", "b2"}));
  FlxAnimationController& c = *s->animation;
  c.add("x", std::vector<int32_t>{0});
  // The sheet has five frames, so 9 is dropped and -1 kept, as in add. The later calls put 2, 3, 4
  // (prefix b), 1 (a1), 0 (a0) and 4 (b2) at the end, and the repeated 4 is not merged.
  c.append("x", {4, 9, -1});
  c.appendByPrefix("x", "b");
  c.appendByIndices("x", "a", {1}, "");
  c.appendByNames("x", {"a0"});
  c.appendByStringIndices("x", "b", {"2"}, "");
  EXPECT_EQ(framesOf(c, "x"), (std::vector<int32_t>{0, 4, -1, 2, 3, 4, 1, 0, 4}));
  // Appending extends an existing entry and does not create one, so a mistyped name has no effect.
  c.append("missing", {0});
  c.appendByPrefix("missing", "a");
  EXPECT_FALSE(c.exists("missing"));
}

// ---- playing

TEST_F(FlxAnimationControllerTest, PlayingUnknownNamesOrTheSameNameLeavesTheCurrentOnePlaying) {
  auto s = spriteWith(sheet(4));
  FlxAnimationController& c = *s->animation;
  c.add("a", std::vector<int32_t>{0, 1, 2, 3}, 10);
  c.play("a");
  // 0.15 s at a delay of 0.1 s makes one step. Position 1 is then the mark that shows whether a
  // later play call restarted the animation.
  c.update(0.15);
  c.play("no such animation");
  EXPECT_EQ(c.get_name(), "a");
  c.play("a");  // still playing: continues
  EXPECT_EQ(c.get_curAnim()->get_curFrame(), 1);
  EXPECT_FALSE(c.get_finished());
  // Playing no name is the way to clear the current animation. With none current the controller
  // reports finished but not paused, so code waiting for the end does not hang.
  c.play(std::nullopt);
  EXPECT_EQ(c.get_curAnim(), nullptr);
  EXPECT_TRUE(c.get_finished());
  EXPECT_FALSE(c.get_paused());
}

TEST_F(FlxAnimationControllerTest, TheSpriteShowsTheFrameOfThePlayingAnimationAsItUpdates) {
  auto s = spriteWith(sheet(6));
  // The indices run backwards through the sheet, so showing the position (0, 1, 2) instead of the
  // index stored there (5, 3, 1) would fail at once.
  s->animation->add("a", std::vector<int32_t>{5, 3, 1}, 10);
  s->animation->play("a");
  EXPECT_EQ(shownIndex(*s), 5);
  s->update(0.11);
  EXPECT_EQ(shownIndex(*s), 3);
  EXPECT_EQ(s->animation->get_frameName(), "f3");
  s->update(0.11);
  EXPECT_EQ(shownIndex(*s), 1);
}

TEST_F(FlxAnimationControllerTest, FlipChangesMarkTheSpriteDirtyAndJoinItsOwnFlips) {
  auto s = spriteWith(sheet(2));
  FlxAnimationController& c = *s->animation;
  c.add("plain", std::vector<int32_t>{0});
  c.add("mirrored", std::vector<int32_t>{1}, 30, true, true);
  c.play("plain");
  // The flag is cleared by hand before each play call, so a true value afterwards can come from
  // that call alone.
  s->dirty = false;
  c.play("mirrored");
  EXPECT_TRUE(s->dirty);
  EXPECT_TRUE(s->checkFlipX());
  s->set_flipX(true);
  EXPECT_FALSE(s->checkFlipX());  // the sprite's flip and the animation's cancel out
  s->dirty = false;
  c.play("mirrored", true);  // replaying a flipped animation marks it as well
  EXPECT_TRUE(s->dirty);
}

TEST_F(FlxAnimationControllerTest, FrameIndexWrapsIntoTheFramesAndNegativeShowsTheFirst) {
  auto s = spriteWith(sheet(6));
  FlxAnimationController& c = *s->animation;
  listen(c);
  // 7 mod 6 is 1. For -7 the remainder keeps its sign and gives -1, which stays readable as the
  // index while the sprite falls back to its first frame. With no animation playing, the callback
  // gets no name, logged as "-", and the index in place of the position.
  c.set_frameIndex(7);
  EXPECT_EQ(c.get_frameIndex(), 1);
  EXPECT_EQ(shownIndex(*s), 1);
  c.set_frameIndex(-7);
  EXPECT_EQ(c.get_frameIndex(), -1);
  EXPECT_EQ(shownIndex(*s), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"frame - 1 1", "frame - -1 -1"}));
}

TEST_F(FlxAnimationControllerTest, FrameNameShowsAKnownFrameAndIgnoresUnknownOnes) {
  auto s = spriteWith(sheet({"a", "b", "c"}));
  FlxAnimationController& c = *s->animation;
  c.add("x", std::vector<int32_t>{0, 1}, 10);
  c.play("x");
  // An unknown name must leave the animation running. A known one drops it, as otherwise the next
  // update could replace the chosen frame.
  c.set_frameName("zzz");
  EXPECT_NE(c.get_curAnim(), nullptr);
  c.set_frameName("c");
  EXPECT_EQ(c.get_curAnim(), nullptr);
  EXPECT_EQ(c.get_frameIndex(), 2);
  EXPECT_EQ(c.get_frameName(), "c");
}

TEST_F(FlxAnimationControllerTest, RandomFrameDropsTheCurrentAnimation) {
  auto s = spriteWith(sheet(5));
  FlxAnimationController& c = *s->animation;
  c.add("x", std::vector<int32_t>{0, 1}, 10);
  c.play("x");
  c.randomFrame();
  EXPECT_EQ(c.get_curAnim(), nullptr);
  // The pick is random, so just its range can be checked: one of the five sheet positions.
  EXPECT_GE(c.get_frameIndex(), 0);
  EXPECT_LT(c.get_frameIndex(), 5);
}

// ---- management

TEST_F(FlxAnimationControllerTest, RemoveDestroysOnlyItsAnimationAndForgetsItWhenCurrent) {
  auto s = spriteWith(sheet(3));
  FlxAnimationController& c = *s->animation;
  c.add("a", std::vector<int32_t>{0, 1}, 10);
  c.add("b", std::vector<int32_t>{2}, 10);
  // These references keep both objects alive after removal, which lets the test see that remove()
  // destroyed b instead of merely forgetting it.
  Ref<FlxAnimation> a = c.getByName("a"), b = c.getByName("b");
  c.play("a");
  c.remove("b");
  EXPECT_EQ(b->frames, nullptr);  // destroyed
  EXPECT_EQ(c.get_name(), "a");
  c.remove("a");
  EXPECT_EQ(c.get_curAnim(), nullptr);
  c.update(1);  // nothing left to advance
  EXPECT_EQ(c.getNameList(), std::vector<std::string>{});
  c.remove("never there");
}

TEST_F(FlxAnimationControllerTest, RenameMovesTheEntryAndToItsOwnNameKeepsIt) {
  auto s = spriteWith(sheet(3));
  FlxAnimationController& c = *s->animation;
  c.add("a", std::vector<int32_t>{0});
  c.add("b", std::vector<int32_t>{1});
  // Held so that the replaced animation can still be examined: its list must survive, because
  // other code may hold it as well.
  Ref<FlxAnimation> b = c.getByName("b");
  c.rename("a", "b");  // replaces b's entry without destroying it
  EXPECT_EQ(c.getNameList(), std::vector<std::string>{"b"});
  EXPECT_EQ(framesOf(c, "b"), std::vector<int32_t>{0});
  EXPECT_NE(b->frames, nullptr);
  // A rename that stores the entry and then erases the old key would lose it when both names are
  // equal.
  c.rename("b", "b");
  EXPECT_TRUE(c.exists("b"));
}

TEST_F(FlxAnimationControllerTest, CopyFromTakesTheAnimationsPlaysTheCurrentOneAndTheShownFrame) {
  auto sheet6 = sheet(6);
  auto from = spriteWith(sheet6);
  from->animation->add("walk", std::vector<int32_t>{1, 2, 3}, 12, false, true);
  from->animation->add("idle", std::vector<int32_t>{0});
  from->animation->play("walk");
  // The source is put in a state whose parts differ: 0.1 s at 12 frames per second moves walk to
  // position 1, and the shown frame is then set to 4. After the copy walk starts over at position
  // 0, yet the index is still 4, so the shown frame has to be carried over after the playing.
  from->update(0.1);
  from->animation->set_frameIndex(4);
  auto to = spriteWith(sheet6);
  to->animation->add("gone", std::vector<int32_t>{0});
  to->animation->copyFrom(&*from->animation);
  FlxAnimationController& c = *to->animation;
  EXPECT_FALSE(c.exists("gone"));
  ASSERT_TRUE(c.exists("walk"));
  EXPECT_EQ(c.getByName("walk")->frames, from->animation->getByName("walk")->frames);  // shared
  EXPECT_EQ(c.get_name(), "walk");
  EXPECT_EQ(c.get_curAnim()->get_curFrame(), 0);
  EXPECT_FALSE(c.get_curAnim()->looped);
  EXPECT_TRUE(c.get_curAnim()->flipX);
  EXPECT_EQ(c.get_frameIndex(), 4);
  // Copying first clears the target's own entries, as "gone" shows, so copying from itself without
  // a check would erase the source before reading it.
  EXPECT_EQ(c.copyFrom(&c), &c);  // from itself: nothing lost
  EXPECT_TRUE(c.exists("walk"));
}

TEST_F(FlxAnimationControllerTest, ScriptsReachTheControllerAndItsAnimationByName) {
  auto s = spriteWith(sheet(4));
  // From here on the test goes by field and method names, as a script does, so renaming an exposed
  // member breaks it even if the C++ calls still compile.
  Dynamic anim = Reflect::field(Dynamic(Ref<Object>(s)), "animation");
  const Dynamic addArgs[] = {Dynamic("x"), Dynamic::array({Dynamic(0), Dynamic(3)}), Dynamic(10)};
  Reflect::callMethod(anim, "add", addArgs);
  const Dynamic playArgs[] = {Dynamic("x")};
  Reflect::callMethod(anim, "play", playArgs);
  EXPECT_EQ(Reflect::field(anim, "name").asString(), "x");
  Dynamic cur = Reflect::field(anim, "curAnim");
  // Writing the position must go through the setter: position 1 holds index 3, and the sprite has
  // to show it at once. In the same way a frame rate of 20 must recompute the delay as 1 / 20 =
  // 0.05.
  Reflect::setField(cur, "curFrame", Dynamic(1), Access::Script);
  EXPECT_EQ(shownIndex(*s), 3);
  Reflect::setField(cur, "frameRate", Dynamic(20), Access::Script);
  EXPECT_DOUBLE_EQ(s->animation->get_curAnim()->delay, 0.05);
  EXPECT_EQ(Reflect::field(cur, "numFrames").asInt(), 2);
  // A value of the wrong type raises an error instead of leaving the animation without a usable
  // list.
  EXPECT_THROW(Reflect::setField(cur, "frames", Dynamic("not a list"), Access::Script), Error);
}

// ---- the sprite's frames and life

TEST_F(FlxAnimationControllerTest, ReplacingTheSpritesFramesDropsTheAnimations) {
  auto s = spriteWith(sheet(4));
  s->animation->add("a", std::vector<int32_t>{3, 2}, 10);
  s->animation->play("a");
  // Keeps the animation alive past the swap, as game code might. Its indices 3 and 2 do not exist
  // in the new two-frame sheet, which is why the old animations cannot stay.
  Ref<FlxAnimation> old = s->animation->getByName("a");
  s->set_frames(sheet(2));
  EXPECT_FALSE(s->animation->exists("a"));
  EXPECT_EQ(s->animation->get_curAnim(), nullptr);
  EXPECT_EQ(old->frames, nullptr);
  EXPECT_EQ(s->animation->get_frameIndex(), 0);
  old->play(true);  // held by game code: plays without touching the sprite
  old->update(1);
  EXPECT_EQ(shownIndex(*s), 0);
}

TEST_F(FlxAnimationControllerTest, AnimationsOnAnEmptiedOrDestroyedCollectionShowNothingPastIt) {
  auto frames = sheet(4);
  auto s = spriteWith(frames);
  s->animation->add("a", std::vector<int32_t>{0, 3}, 10);
  s->animation->play("a");
  frames->destroy();  // the sprite still counts 4 frames
  // The step to position 1 still happens and the controller records index 3, but the list holds no
  // such frame any more, so the sprite ends up with none.
  s->update(0.15);
  EXPECT_EQ(s->animation->get_frameIndex(), 3);
  EXPECT_EQ(s->get_frame(), nullptr);
  s->animation->set_frameName("f1");
  s->animation->addByPrefix("b", "f");
  EXPECT_FALSE(s->animation->exists("b"));
}

TEST_F(FlxAnimationControllerTest, ACallbackThatDestroysTheSpriteEndsTheUpdate) {
  auto s = spriteWith(sheet(4));
  s->animation->add("a", std::vector<int32_t>{0, 1, 2, 3}, 10);
  s->animation->play("a");
  int calls = 0;
  // Set after play(), whose own start frame would otherwise call it first. The update must stop at
  // the first step, since destroying the sprite also drops its controller.
  s->animation->callback = [&](const std::optional<std::string>&, int32_t, int32_t) {
    ++calls;
    s->destroy();
  };
  s->update(1);  // would step 9 times
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s->animation, nullptr);
  // Updating a sprite that has no controller left must do nothing.
  s->update(1);
}

TEST_F(FlxAnimationControllerTest, AFinishCallbackThatDestroysTheSpriteIsSafe) {
  auto s = spriteWith(sheet(2));
  s->animation->add("a", std::vector<int32_t>{0, 1}, 10, false);
  // Here the sprite goes away at the very end of the walk, after the last frame was reported, so
  // nothing may use the controller once this callback returns.
  s->animation->finishCallback = [&](const std::optional<std::string>&) { s->destroy(); };
  s->animation->play("a");
  s->update(1);
  EXPECT_EQ(s->animation, nullptr);
}

TEST_F(FlxAnimationControllerTest, ACallbackThatPlaysAnotherAnimationMidUpdateHandsOverCleanly) {
  auto s = spriteWith(sheet(6));
  FlxAnimationController& c = *s->animation;
  c.add("idle", std::vector<int32_t>{0, 1, 2}, 10);
  c.add("sing", std::vector<int32_t>{4, 5}, 10);
  listen(c);
  // A copy is needed because the next statement replaces c.callback, and the new one calls the
  // logging one from inside.
  FlxAnimationFrameCallback logFrames = c.callback;
  c.callback = [&](const std::optional<std::string>& name, int32_t number, int32_t index) {
    logFrames(name, number, index);
    if (name == "idle" && number == 1) c.play("sing");
  };
  c.play("idle");
  // Idle steps after 0.1 s and the callback switches to sing. The 0.45 s left over are not given
  // to sing, which stays at position 0 until the next update.
  s->update(0.55);  // idle steps once, then sing takes over within the same update
  EXPECT_EQ(log, (std::vector<std::string>{"frame idle 0 0", "frame idle 1 1", "frame sing 0 4"}));
  EXPECT_EQ(c.get_name(), "sing");
  // The replaced animation is marked finished, which also keeps its interrupted walk from stepping
  // on.
  EXPECT_TRUE(c.getByName("idle")->finished);
  s->update(0.11);
  EXPECT_EQ(shownIndex(*s), 5);
}

TEST_F(FlxAnimationControllerTest, ACallbackThatRemovesThePlayingAnimationEndsItsWalk) {
  auto s = spriteWith(sheet(3));
  FlxAnimationController& c = *s->animation;
  c.add("a", std::vector<int32_t>{0, 1, 2}, 10);
  int calls = 0;
  c.callback = [&](const std::optional<std::string>&, int32_t, int32_t) {
    // The first call comes from play() and the second from the first step, so the removal happens
    // inside the update. 1 s would allow more steps, but none may follow.
    if (++calls == 2) c.remove("a");
  };
  c.play("a");
  s->update(1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(c.get_curAnim(), nullptr);
}

// ---- prerotated

TEST_F(FlxAnimationControllerTest, ACallbackThatDestroysATurningSpriteEndsItsMotion) {
  auto s = spriteWith(sheet(36));
  s->bakedRotationAngle = 10;
  s->animation->createPrerotated();
  int calls = 0;
  // Installed after createPrerotated(), so the count starts with the turn. 100 degrees per second
  // for 0.1 s gives 10 degrees, one baked picture further.
  s->animation->callback = [&](const std::optional<std::string>&, int32_t, int32_t) {
    ++calls;
    s->destroy();
  };
  s->angularVelocity = 100;
  s->velocity->set(50, 50);
  s->update(0.1);  // turns to 10 degrees: the next baked picture, whose callback destroys the sprite
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s->animation, nullptr);
  EXPECT_EQ(s->get_angle(), 10);
  // The velocity would have moved the sprite by 5 pixels on each axis. Staying at 0 shows that the
  // rest of the motion is skipped once the sprite is destroyed, while the angle already stored
  // remains.
  EXPECT_EQ(s->get_x(), 0);
  EXPECT_EQ(s->get_y(), 0);
  s->update(0.1);
}

TEST_F(FlxAnimationControllerTest, PrerotatedFollowsTheSpritesAngle) {
  auto s = spriteWith(sheet(36));
  s->bakedRotationAngle = 10;
  s->set_angle(95);
  s->animation->createPrerotated();
  EXPECT_EQ(s->animation->get_frameIndex(), 10);  // 95 / 10 rounds to 10
  // -20 degrees is the same as 340, and 340 / 10 picks picture 34.
  s->set_angle(-20);
  EXPECT_EQ(s->animation->get_frameIndex(), 34);
  EXPECT_EQ(shownIndex(*s), 34);
  s->set_angle(std::nan(""));  // no picture for NaN: keeps the one shown, raises nothing
  s->update(0.1);
  EXPECT_EQ(shownIndex(*s), 34);
}
