// The transition sub-state: which effect it builds, the effect fixed to the
// screen and updated once per frame, the finish callback forwarded, and
// nothing heard from an effect whose sub-state was destroyed.

#include "engine/addons/transition/Transition.h"

#include <gtest/gtest.h>

#include <string>

#include "TransitionTestEnv.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionFade.h"
#include "engine/addons/transition/TransitionTiles.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"

using namespace transitiontest;

namespace {
class TransitionSubStateTest : public TransitionTestEnv {
 protected:
  void SetUp() override {
    TransitionTestEnv::SetUp();
    startGame();
  }
};
}  // namespace

TEST_F(TransitionSubStateTest, BuildsTheEffectOfTheRecordsType) {
  auto fade = make<Transition>(make<TransitionData>(std::string("fade")));
  EXPECT_TRUE(dynamic_cast<TransitionFade*>(fade->_effect.get()));
  EXPECT_EQ(fade->get_bgColor(), 0u);
  auto tiles = make<Transition>(make<TransitionData>(std::string("tiles")));
  auto* effect = dynamic_cast<TransitionTiles*>(tiles->_effect.get());
  ASSERT_TRUE(effect);
  // Fixed to the screen, down to every tile.
  EXPECT_EQ(effect->scrollFactor->get_x(), 0);
  EXPECT_EQ(effect->_grpSprites->member(0)->scrollFactor->get_x(), 0);
  EXPECT_EQ(effect->_grpSprites->member(0)->scrollFactor->get_y(), 0);

  // No effect for any other type: commands and callbacks go nowhere.
  auto none = make<Transition>(make<TransitionData>(std::string("none")));
  EXPECT_FALSE(none->_effect);
  none->setStatus(TransitionStatus::FULL);
  none->start(TransitionStatus::OUT);
  EXPECT_FALSE(none->set_finishCallback([] {}));
  EXPECT_FALSE(none->get_finishCallback());
  none->update(0.1);
  none->destroy();
}

TEST_F(TransitionSubStateTest, EachFrameUpdatesTheEffectOnce) {
  auto data = make<TransitionData>(std::string("tiles"), 0xFFFFFFFFu, 100.0, make<FlxPoint>(1, 0), nullptr,
                                   make<FlxRect>(0, 0, 64, 32));
  auto trans = make<Transition>(data);
  auto* effect = static_cast<TransitionTiles*>(trans->_effect.get());
  trans->setStatus(TransitionStatus::EMPTY);
  trans->start(TransitionStatus::IN);
  FlxTransitionSprite* late = effect->_grpSprites->member(1);
  ASSERT_GT(late->_delay, 1);  // waits: its count shows every update
  trans->update(0.1);
  EXPECT_DOUBLE_EQ(late->_count, 0.1);
  trans->update(0.05);
  EXPECT_DOUBLE_EQ(late->_count, 0.15);
}

TEST_F(TransitionSubStateTest, FinishCallbackLivesInTheEffect) {
  auto trans = make<Transition>(make<TransitionData>(std::string("fade"), 0xFFFFFFFFu, 0.1));
  int reports = 0;
  trans->set_finishCallback([&] { ++reports; });
  ASSERT_TRUE(trans->_effect->finishCallback);
  trans->setStatus(TransitionStatus::EMPTY);
  trans->start(TransitionStatus::IN);
  frames(10);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(trans->_effect->finished);

  // Destroyed while its effect runs: nothing is heard afterwards, and the
  // second destroy of the effect does no harm.
  auto gone = make<Transition>(make<TransitionData>(std::string("fade"), 0xFFFFFFFFu, 0.1));
  gone->set_finishCallback([&] { ++reports; });
  Ref<TransitionEffect> effect = gone->_effect;
  gone->start(TransitionStatus::IN);
  frames(2);
  gone->destroy();
  EXPECT_FALSE(gone->_effect);
  EXPECT_FALSE(effect->finishCallback);
  frames(20);
  EXPECT_EQ(reports, 1);
}
