#include "source/play/overlays/DialogueBox.h"

#include <algorithm>

#include "engine/FlxG.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

DialogueBox::DialogueBox(bool /*talkingRight*/, const std::vector<std::string>& lines) : FlxSpriteGroup(0, 0) {
  bgFade = make<FlxSprite>(-200, -200);
  bgFade->makeGraphic(toInt32(FlxG::width * 1.3), toInt32(FlxG::height * 1.3), 0xFFB3DFD8);
  bgFade->scrollFactor->set(0, 0);
  bgFade->set_alpha(0);
  add(bgFade);

  Weak<DialogueBox> self(this);
  fadeInTimer_ = make<FlxTimer>();
  fadeInTimer_->start(0.83, [self](FlxTimer*) {
    Ref<DialogueBox> box = self.lock();
    if (!box || !box->bgFade) return;
    box->bgFade->set_alpha(std::min(box->bgFade->get_alpha() + 1.0 / 5 * 0.7, 0.7));
  }, 5);

  box = make<FlxSprite>(-20, 45);
  dialogueList = lines;
}

DialogueBox::~DialogueBox() = default;

void DialogueBox::destroy() {
  if (fadeInTimer_) fadeInTimer_->cancel();
  fadeInTimer_ = nullptr;
  finishThing = nullptr;
  nextDialogueThing = nullptr;
  skipDialogueThing = nullptr;
  FlxSpriteGroup::destroy();
  box = nullptr;
  bgFade = nullptr;
}

BT_REFLECT(DialogueBox, "DialogueBox") {
  c.scriptable();
  c.ctor<bool, std::vector<std::string>>();
  c.field("box", &DialogueBox::box);
  c.field("curCharacter", &DialogueBox::curCharacter);
  c.field("dialogueList", &DialogueBox::dialogueList);
  c.field("finishThing", &DialogueBox::finishThing);
  c.field("nextDialogueThing", &DialogueBox::nextDialogueThing);
  c.field("skipDialogueThing", &DialogueBox::skipDialogueThing);
  c.field("bgFade", &DialogueBox::bgFade);
  c.field("dialogueOpened", &DialogueBox::dialogueOpened);
  c.field("dialogueStarted", &DialogueBox::dialogueStarted);
  c.field("dialogueEnded", &DialogueBox::dialogueEnded);
  c.field("isEnding", &DialogueBox::isEnding);
}
