// Note splashes from the build's splash atlas (noteSplashes and its hurt
// version) on a running game: where a set-up puts a splash and what it
// plays, that both variants and every frame rate from 22 to 26 turn up, that
// the atlas is loaded again only for another texture, and that a finished
// splash goes back to its pool, also when its texture could not be found.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameScreenEnv.h"
#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "source/play/PlayState.h"
#include "source/play/notes/NoteSplash.h"
#include "source/shaders/ColorSwap.h"

namespace splashtest {

std::string playing(const NoteSplash& s) {
  const FlxAnimation* cur = s.animation->get_curAnim();
  return cur && cur->name ? *cur->name : std::string();
}

class NoteSplashTest : public GameOnPlainScreen {
 protected:
  // The pool of the song screen, with the splash its set-up adds.
  Ref<FlxTypedGroup<NoteSplash>> pool() {
    auto group = shown(make<FlxTypedGroup<NoteSplash>>());
    auto first = make<NoteSplash>(100, 100, 0);
    first->set_alpha(0);
    group->add(first);
    // Its lane-0 burst plays out before the first hit.
    for (int i = 0; i < 30 && first->get_alive(); ++i) step();
    EXPECT_FALSE(first->get_alive());
    return group;
  }
  // A splash from the pool, as the song screen spawns one.
  Ref<NoteSplash> spawn(FlxTypedGroup<NoteSplash>& group, double x, double y, int32_t lane,
                        const std::optional<std::string>& texture = std::string("noteSplashes")) {
    Ref<NoteSplash> s = group.recycle(&NoteSplash::staticClass(), [] { return make<NoteSplash>(); });
    s->setupNoteSplash(x, y, lane, texture, 0.1, 0.2, 0.3);
    group.add(s);
    return s;
  }
};

TEST_F(NoteSplashTest, SetUpPlacesTheSplashAboveAndLeftOfThePoint) {
  Ref<NoteSplash> s = make<NoteSplash>();
  EXPECT_NEAR(s->get_x(), -106.4, 1e-9);
  EXPECT_DOUBLE_EQ(s->get_y(), -112);
  EXPECT_EQ(s->textureLoaded, std::optional<std::string>("noteSplashes"));
  s->set_alpha(0);
  s->setupNoteSplash(500, 300, 2, std::nullopt, 0.5, -0.25, 0.125);
  EXPECT_NEAR(s->get_x(), 393.6, 1e-9);
  EXPECT_DOUBLE_EQ(s->get_y(), 188);
  EXPECT_DOUBLE_EQ(s->get_alpha(), 0.6);
  EXPECT_DOUBLE_EQ(s->offset->get_x(), 10);
  EXPECT_DOUBLE_EQ(s->offset->get_y(), 10);
  const std::string anim = playing(*s);
  EXPECT_TRUE(anim == "note2-1" || anim == "note2-2") << anim;
  EXPECT_EQ(s->animation->get_curAnim()->get_curFrame(), 0);
  EXPECT_FALSE(s->animation->get_curAnim()->looped);
  EXPECT_DOUBLE_EQ(s->colorSwap->get_hue(), 0.5);
  EXPECT_DOUBLE_EQ(s->colorSwap->get_saturation(), -0.25);
  EXPECT_DOUBLE_EQ(s->colorSwap->get_brightness(), 0.125);
  EXPECT_EQ(s->shader.get(), s->colorSwap->shader.get());
}

TEST_F(NoteSplashTest, BothVariantsAndEveryRateFrom22To26Occur) {
  Ref<NoteSplash> s = make<NoteSplash>();
  std::set<std::string> variants;
  std::set<double> rates;
  for (int i = 0; i < 400; ++i) {
    s->setupNoteSplash(0, 0, 1);
    variants.insert(playing(*s));
    rates.insert(s->animation->get_curAnim()->get_frameRate());
  }
  EXPECT_EQ(variants, (std::set<std::string>{"note1-1", "note1-2"}));
  EXPECT_EQ(rates, (std::set<double>{22, 23, 24, 25, 26}));
}

TEST_F(NoteSplashTest, AtlasReloadsOnlyForAnotherTexture) {
  Ref<NoteSplash> s = make<NoteSplash>();
  Ref<FlxAnimation> first = s->animation->getByName("note3-1");
  ASSERT_TRUE(first);
  s->setupNoteSplash(0, 0, 3, std::string("noteSplashes"));
  s->setupNoteSplash(0, 0, 3, std::string("noteSplashes"));
  EXPECT_EQ(s->animation->getByName("note3-1"), first);
  s->setupNoteSplash(0, 0, 3, std::string("HURTnoteSplashes"));
  EXPECT_EQ(s->textureLoaded, std::optional<std::string>("HURTnoteSplashes"));
  EXPECT_NE(s->animation->getByName("note3-1"), first);
  EXPECT_NE(s->get_graphic()->key.find("HURTnoteSplashes"), std::string::npos);
}

TEST_F(NoteSplashTest, FinishedSplashDiesOneUpdateLaterAndIsRecycled) {
  auto group = pool();
  Ref<NoteSplash> s = spawn(*group, 400, 400, 0);
  EXPECT_EQ(group->length, 1) << "the set-up splash is reused";
  FlxAnimation* anim = s->animation->get_curAnim();
  int updates = 0;
  while (!anim->finished && updates < 100) {
    s->update(1.0 / 60);
    ++updates;
  }
  ASSERT_TRUE(anim->finished);
  EXPECT_TRUE(s->get_alive()) << "it finished during this update";
  s->update(1.0 / 60);
  EXPECT_FALSE(s->get_alive());
  EXPECT_FALSE(s->get_exists());
  EXPECT_EQ(spawn(*group, 0, 0, 1), s);
  EXPECT_EQ(group->length, 1);
}

TEST_F(NoteSplashTest, SplashWithAMissingTextureStillGoesBackToThePool) {
  auto group = pool();
  for (int hit = 0; hit < 50; ++hit) {
    Ref<NoteSplash> s = spawn(*group, 0, 0, hit % 4, std::string("no-such-splashes"));
    EXPECT_EQ(playing(*s), "");
    step();
    step();
  }
  EXPECT_EQ(group->length, 1) << "one splash serves every hit";
  // A lane the atlas has no frames for does the same.
  Ref<NoteSplash> s = spawn(*group, 0, 0, 7);
  step();
  step();
  EXPECT_FALSE(s->get_alive());
}

TEST_F(NoteSplashTest, ChartSplashSkinChoosesTheTexture) {
  struct Case {
    std::optional<std::string> skin;
    const char* texture;
  };
  for (const Case& c : {Case{std::nullopt, "noteSplashes"}, Case{std::string(""), "noteSplashes"},
                        Case{std::string("HURTnoteSplashes"), "HURTnoteSplashes"}}) {
    PlayState::SONG = ChartData();
    PlayState::SONG->splashSkin = c.skin;
    Ref<NoteSplash> s = make<NoteSplash>();
    EXPECT_EQ(s->textureLoaded, std::optional<std::string>(c.texture));
    s->setupNoteSplash(0, 0, 1);
    EXPECT_EQ(s->textureLoaded, std::optional<std::string>(c.texture));
    // A texture given to the set-up wins over the chart's.
    s->setupNoteSplash(0, 0, 1, std::string("noteSplashes"));
    EXPECT_EQ(s->textureLoaded, std::optional<std::string>("noteSplashes"));
  }
  PlayState::SONG.reset();
}

TEST_F(NoteSplashTest, FieldsReachableByName) {
  Ref<Object> made = Reflect::createInstance("NoteSplash");
  ASSERT_TRUE(dynamic_cast<NoteSplash*>(made.get()));
  EXPECT_EQ(Reflect::field(Dynamic(made), "textureLoaded").asString(), "noteSplashes");
  Reflect::setField(Dynamic(made), "idleAnim", Dynamic("idle"));
  EXPECT_EQ(static_cast<NoteSplash*>(made.get())->idleAnim, std::optional<std::string>("idle"));
  const std::vector<Dynamic> args{Dynamic(200.0), Dynamic(100.0), Dynamic(1)};
  Reflect::callMethod(Dynamic(made), "setupNoteSplash", args);
  EXPECT_NEAR(static_cast<NoteSplash*>(made.get())->get_x(), 93.6, 1e-9);
}

}  // namespace splashtest
