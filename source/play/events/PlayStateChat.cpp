// Chat bubbles over the characters and the TV stage's choice pictures; the
// chart event that posts a message is a free function the event table
// (PlayStateEvents.cpp) names.
//
// A character keeps at most two bubbles, listed in `messageSprites` under
// who + "chatMessage" (the newest) and who + "prevChatMessage". Every bubble
// leaves the screen with its slot and is destroyed when its last fade ends
// or a third message pushes it out, so the screen's member list stays as
// long as it was however many messages a song posts. The fades live under
// the tags who + "chatMSGAlphaTween" + i and who + "prevChatMSGAlphaTween" + i
// (i = 0 for the box, 1 for the text), shared with the scripts' tweens.

#include <array>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "source/objects/AttachedSprite.h"
#include "source/objects/BGSprite.h"
#include "source/objects/Character.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/PlayState.h"
#include "source/play/events/EventValues.h"
#include "source/play/stages/Stage.h"

namespace {

constexpr double kChatHidden = 0.000001;

Dynamic chatAlpha(double alpha) { return Dynamic::record({{"alpha", Dynamic(alpha)}}); }

}  // namespace

void PlayState::chatSprite(const std::string& message, Character* character, const std::string& who) {
  if (!character) return;
  const std::string shownTag = who + "chatMSGAlphaTween";
  const std::string leavingTag = who + "prevChatMSGAlphaTween";
  std::vector<Ref<FlxSprite>>& current = messageSprites[who + "chatMessage"];
  std::vector<Ref<FlxSprite>>& previous = messageSprites[who + "prevChatMessage"];

  for (const Ref<FlxSprite>& sprite : previous) {
    if (!sprite || !sprite->get_alive()) continue;
    sprite->kill();
    remove(sprite.get(), true);
    sprite->destroy();
  }

  for (size_t i = 0; i < current.size(); ++i) {
    const Ref<FlxSprite>& sprite = current[i];
    // A bubble whose fade has already ended is gone; only a shown one moves up.
    if (!sprite || !sprite->get_alive()) continue;
    if (auto* text = dynamic_cast<TrackerFlxText*>(sprite.get())) text->offset_y -= text->get_height() + 5;
    const std::string index = std::to_string(i);
    if (auto it = modchartTweens.find(shownTag + index); it != modchartTweens.end() && it->second)
      it->second->cancel();
    setModchartTween(leavingTag + index,
                     FlxTween::tween(toDynamic(sprite), chatAlpha(kChatHidden), 0.75,
                                     {.onComplete = chatMessageGone(sprite, leavingTag + index), .startDelay = 1.0}));
  }
  if (!current.empty()) previous = std::move(current);

  auto text = make<TrackerFlxText>(message, 0, 0, 14, 0, "center", "SourceSansPro-Light.ttf", 0xFF000000u);
  text->sprTracker = Ref<FlxSprite>(character);
  text->centerX = true;
  text->isOffsetsCenter = true;
  text->offset_y = -(text->get_height() + 10);

  auto box = make<AttachedSprite>(std::string("chatBox"), std::nullopt, std::string("shared"));
  box->updateHitbox();
  box->centerX = true;
  box->centerY = true;
  box->sprTracker = text;
  // A missing picture has no frame to scale; the box then stays empty.
  if (box->frameWidth > 0 && box->frameHeight > 0)
    box->scale->set(text->get_width() / box->frameWidth, text->get_height() / box->frameHeight);

  box->set_alpha(kChatHidden);
  text->set_alpha(kChatHidden);
  add(box);
  add(text);
  current = {box, text};

  for (size_t i = 0; i < current.size(); ++i) {
    const std::string tag = shownTag + std::to_string(i);
    setModchartTween(tag, FlxTween::tween(toDynamic(current[i]), chatAlpha(1), 0.1,
                                          {.onComplete = chatMessageShown(current[i], tag)}));
  }
}

void PlayState::rpsEvent(bool hide, bool evil) {
  FlxSprite* left = stage_->layer<FlxSprite>("leftChoice");
  FlxSprite* right = stage_->layer<FlxSprite>("rightChoice");
  FlxSprite* screen = stage_->layer<BGSprite>("screenBG");
  if (!left || !right || !screen) return;

  const double leftOutside = screen->get_x() - (left->get_width() + 30);
  const double leftInside = screen->get_x() + (screen->get_width() - left->get_width()) / 2 - 75;
  const double rightOutside = screen->get_x() + screen->get_width() + 30;
  const double rightInside = screen->get_x() + (screen->get_width() - right->get_width()) / 2 + 75;
  left->set_y(screen->get_y() + (screen->get_height() - left->get_height()) / 2 + 100);
  right->set_y(screen->get_y() + (screen->get_height() - right->get_height()) / 2 + 100);

  if (!hide) {
    static const std::array<std::string, 3> kPicks{"rock", "paper", "scissors"};
    const std::string suffix = evil ? "-evil" : "";
    for (FlxSprite* choice : {left, right}) {
      const int32_t pick = FlxG::random->int_(0, 2);
      if (choice->animation) choice->animation->play(kPicks[static_cast<size_t>(pick)] + suffix);
    }
  }

  for (const char* tag : {"leftChoiceTween", "rightChoiceTween"})
    if (auto it = modchartTweens.find(tag); it != modchartTweens.end() && it->second) it->second->cancel();

  left->set_x(hide ? leftInside : leftOutside);
  right->set_x(hide ? rightInside : rightOutside);
  const double duration = hide ? 0.35 : 0.75;
  const EaseFunction ease = hide ? &FlxEase::quintOut : &FlxEase::expoOut;
  auto slide = [&](FlxSprite* choice, double to, const std::string& tag) {
    setModchartTween(tag, FlxTween::tween(toDynamic(Ref<FlxSprite>(choice)), Dynamic::record({{"x", Dynamic(to)}}),
                                          duration, {.onComplete = tweenTagRemover(tag), .ease = ease}));
  };
  slide(left, hide ? leftOutside : leftInside, "leftChoiceTween");
  slide(right, hide ? rightOutside : rightInside, "rightChoiceTween");
}

namespace ChatEvents {

void chatCharacterMessage(PlayState& song, const std::string& value1, const std::string& value2) {
  const EventRole role = EventValue::roleOrPlayer(value1);
  Character* character = EventValue::character(song, role);
  if (!character) return;
  song.chatSprite(value2, character, role == EventRole::spectator ? "gf" : role == EventRole::opponent ? "dad" : "bf");
}

}  // namespace ChatEvents
