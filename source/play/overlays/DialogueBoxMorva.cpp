/*
 * Plays a scripted conversation in a speech bubble: a JSON record gives the lines, and each line
 * picks a speaker's portrait, a bubble style and a typing speed. The constructor builds the
 * backdrop, one portrait per speaker and the bubble in drawing order, then starts the first line;
 * after that the per-frame update drives everything from the accept key. Portraits load their own
 * JSON record and translate an expression into a talking or an idle animation. The index of the
 * next line and the index of the last speaker are the state that ties starting a line to animating
 * it. After the last line the update switches to a closing phase that removes the bubble and the
 * backdrop, and only when both are gone calls the owner back.
 */
#include "source/play/overlays/DialogueBoxMorva.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <map>
#include <set>
#include <string>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Assets.h"
#include "platform/Sound.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/ContentLoad.h"
#include "source/core/Paths.h"
#include "source/input/Controls.h"
#include "source/input/PlayerSettings.h"
#include "source/objects/Alphabet.h"

namespace {

// A number of a record, or `fallback` when it is not a finite number.
double dialogueNumber(const Dynamic& v, double fallback) {
  return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : fallback;
}

// A value of another type reads like an absent one, so callers need no type check of their own
// before asking for a text.
std::string dialogueText(const Dynamic& v, const std::string& fallback = "") {
  return v.isString() ? v.asString() : fallback;
}

// Element `i` of a list of numbers; 0 when missing or not a number.
double dialogueListNumber(const Dynamic& list, int32_t i) {
  return list.isArray() ? dialogueNumber(list.at(i), 0) : 0;
}

// Gives null both for an unreadable and for an unparsable file, after reporting which it was.
// Callers can therefore stay silent on null and report only a value of the wrong shape.
Dynamic dialogueReadJson(const std::string& path) {
  std::optional<std::string> text = Paths::readDiskText(path);
  if (!text) {
    BT_TRACE(path + ": the portrait file could not be read");
    return Dynamic();
  }
  Loaded<Dynamic> value = content::parseJson(*text, path);
  if (!value) {
    BT_TRACE(value.failure().message);
    return Dynamic();
  }
  return *value;
}

// The JSON type a key of a dialogue or portrait record should have.
enum class DialogueKind { Text, Number, Bool, List };

bool dialogueIs(const Dynamic& v, DialogueKind kind) {
  switch (kind) {
    case DialogueKind::Text: return v.isString();
    case DialogueKind::Number: return v.isNumber();
    case DialogueKind::Bool: return v.isBool();
    case DialogueKind::List: return v.isArray();
  }
  return false;
}

// Reports every key of `record` that is present with another type than the
// one it should have: such a value is taken as absent.
void dialogueCheckTypes(const Dynamic& record, std::initializer_list<std::pair<const char*, DialogueKind>> keys,
                        const std::string& where) {
  // Indexed by the number of the DialogueKind value, so the order here must follow the order of
  // the enum.
  static constexpr const char* kNames[] = {"a text", "a number", "true or false", "a list"};
  for (const auto& [key, kind] : keys) {
    const Dynamic v = record.get(key);
    // Null counts as absent and is not reported: every key is optional at this point.
    if (v.isNull() || dialogueIs(v, kind)) continue;
    BT_TRACE(where + ": \"" + key + "\" is not " + kNames[static_cast<int>(kind)] + "; it is taken as absent");
  }
}

// Takes the text out of the caller's variable first, so the member is already null while the old
// text is torn down. The typing timer is stopped before anything else, and the text leaves the
// group before it is destroyed, so the group does not keep a destroyed member. Does nothing when
// there is no text.
void dialogueDrop(FlxSpriteGroup& group, Ref<Alphabet>& text) {
  if (!text) return;
  Ref<Alphabet> old = std::move(text);
  text = nullptr;
  old->killTheTimer();
  old->kill();
  group.remove(old.get(), true);
  old->destroy();
}

// Stays silent when there is no sound front end or the sound cannot be found.
void dialoguePlaySound(const char* key) {
  if (FlxG::sound)
    if (Ref<platform::Sound> s = Paths::sound(key)) FlxG::sound->play(s);
}

// Without a first player there is nobody to press accept, and the answer is false.
bool dialogueAccept() {
  return PlayerSettings::player1 && PlayerSettings::player1Controls().get_ACCEPT();
}

}  // namespace

// ---- portraits

DialogueCharacter::DialogueCharacter(double x, double y, const std::optional<std::string>& character)
    : FlxSprite(x, y) {
  // An absent and an empty name both become the default character, so curCharacter is not empty
  // unless the default is.
  curCharacter = character && !character->empty() ? *character : std::string(DEFAULT_CHARACTER);
  reloadCharacterJson(curCharacter);
  const std::string image = dialogueText(jsonFile.get("image"));
  if (!image.empty())
    if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas("dialogue/" + image)) set_frames(frames);
  // Must come after the atlas is set: the animations are found by prefix among the sprite's
  // frames.
  reloadAnimations();
  set_antialiasing(ClientPrefs::globalAntialiasing);
  // Comes after the player's preference, so a portrait can turn smoothing off but cannot force it
  // on.
  if (jsonFile.get("no_antialiasing").isBool() && jsonFile.get("no_antialiasing").asBool()) set_antialiasing(false);
}

// Mods first, then the assets, then the default portrait; a name that may
// not become a path is refused by the confinement and ends at the default.
void DialogueCharacter::reloadCharacterJson(const std::string& character) {
  const std::string relative = "images/dialogue/" + character + ".json";
  std::string path = Paths::modFolders(relative);
  if (!Paths::existsOnDisk(path)) path = "assets/" + relative;
  if (!Paths::existsOnDisk(path)) {
    if (character != DEFAULT_CHARACTER)
      BT_TRACE("Dialogue portrait \"" + character + "\" has no portrait file; the default portrait is shown");
    // Only the path changes: curCharacter keeps the name that was asked for, so the dialogue lines
    // naming it still find this portrait.
    path = std::string("assets/images/dialogue/") + DEFAULT_CHARACTER + ".json";
  }
  jsonFile = dialogueReadJson(path);
  // Null was already reported while reading. Whatever went wrong, jsonFile ends as a record, here
  // an empty one, so later lookups of its keys find them absent.
  if (!jsonFile.isRecord()) {
    if (!jsonFile.isNull()) BT_TRACE(path + ": the portrait file is not a record; the portrait shows nothing");
    jsonFile = Dynamic::record();
    return;
  }
  dialogueCheckTypes(jsonFile,
                     {{"image", DialogueKind::Text},
                      {"dialogue_pos", DialogueKind::Text},
                      {"no_antialiasing", DialogueKind::Bool},
                      {"position", DialogueKind::List},
                      {"scale", DialogueKind::Number},
                      {"animations", DialogueKind::List}},
                     path);
  if (!jsonFile.get("image").isString()) BT_TRACE(path + ": the portrait names no image; it shows nothing");
}

// Turns each named entry into two animations, the talking one under its own name and the idle one
// under that name plus IDLE_SUFFIX. The map is emptied first because playAnim chooses from it, and
// must not offer entries of an earlier record.
void DialogueCharacter::reloadAnimations() {
  dialogueAnimations.clear();
  const Dynamic list = jsonFile.get("animations");
  for (int32_t i = 0; i < list.length(); ++i) {
    const Dynamic entry = list.at(i);
    const std::string name = dialogueText(entry.get("anim"));
    if (!entry.isRecord() || name.empty()) {
      BT_TRACE("Dialogue portrait \"" + curCharacter + "\": animation " + std::to_string(i + 1) +
               " has no name and is left out");
      continue;
    }
    // The talking animation runs once unless isGhost is set, while the idle one loops. The end of
    // a run is what lets the box's update decide between talking on and going idle.
    animation->addByPrefix(name, dialogueText(entry.get("loop_name")), 24, isGhost);
    animation->addByPrefix(name + IDLE_SUFFIX, dialogueText(entry.get("idle_name")), 24, true);
    // When two entries share a name, the later one supplies the offsets.
    dialogueAnimations[name] = entry;
  }
}

// Plays an expression and moves the sprite by that expression's offsets. An absent or unknown name
// is replaced by a random known one; with no known animations the name stays as it was asked for
// and the offset is reset to zero.
void DialogueCharacter::playAnim(const std::optional<std::string>& animName, bool playIdle) {
  std::string chosen = animName.value_or("");
  if (!animName || !dialogueAnimations.count(chosen)) {
    if (!dialogueAnimations.empty()) {
      // Both ends of the range can be drawn, hence the minus one: with three entries the pick is
      // 0, 1 or 2.
      const int32_t pick = FlxG::random->int_(0, static_cast<int32_t>(dialogueAnimations.size()) - 1);
      chosen = std::next(dialogueAnimations.begin(), pick)->first;
    }
  }
  auto found = dialogueAnimations.find(chosen);
  if (found != dialogueAnimations.end()) {
    // An entry without a talking animation of its own is played as idle even when talking was
    // asked for. If loop_name and idle_name are both "smile", the suffixed animation and
    // idle_offsets are used, and animationIsLoop then answers false.
    const Dynamic loop = found->second.get("loop_name");
    if (!loop.isString() || loop.asString().empty() || loop == found->second.get("idle_name")) playIdle = true;
  }
  animation->play(playIdle ? chosen + IDLE_SUFFIX : chosen);
  if (found != dialogueAnimations.end()) {
    const Dynamic offsets = found->second.get(playIdle ? "idle_offsets" : "loop_offsets");
    offset->set(dialogueListNumber(offsets, 0), dialogueListNumber(offsets, 1));
  } else {
    offset->set(0, 0);
    BT_TRACE("Offsets not found! Dialogue character is badly formatted, anim: " + chosen + ", " +
             (playIdle ? "idle anim" : "loop anim"));
  }
}

// Decides by the name alone: a current animation whose name does not end in IDLE_SUFFIX is a
// talking one. It does not look at whether the animation repeats, and answers false when nothing
// is playing.
bool DialogueCharacter::animationIsLoop() const {
  const FlxAnimation* current = animation->get_curAnim();
  if (!current) return false;
  const std::string name = current->name.value_or("");
  const std::string suffix = IDLE_SUFFIX;
  return !(name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0);
}

// Only an absent or wrongly typed position becomes "left". Any other text is returned as it
// stands, and a portrait whose text is not left, center or right matches no branch of the sliding
// code and stays where it was placed.
std::string DialogueCharacter::dialoguePos() const { return dialogueText(jsonFile.get("dialogue_pos"), "left"); }

// ---- the box

DialogueBoxMorva::DialogueBoxMorva(const Dynamic& dialogue, const std::optional<std::string>& song)
    : FlxSpriteGroup(0, 0) {
  if (song && !song->empty() && FlxG::sound) {
    if (Ref<platform::Sound> music = Paths::music(*song)) {
      // Starts at volume 0 so that the two-second fade-in is heard from silence.
      FlxG::sound->playMusic(music, 0);
      if (FlxG::sound->music) FlxG::sound->music->fadeIn(2, 0, 1);
    }
  }
  bgFade = make<FlxSprite>(-500, -500);
  // Twice the screen each way from (-500, -500): on a 1280 by 720 screen it reaches from -500 to
  // 2060 across and from -500 to 940 down, so it covers the whole view. It starts invisible and is
  // raised by the update.
  bgFade->makeGraphic(FlxG::width * 2, FlxG::height * 2, 0xFFFFFFFFu);
  bgFade->scrollFactor->set(0, 0);
  bgFade->set_visible(true);
  bgFade->set_alpha(0);
  add(bgFade);

  dialogueList = dialogue;
  // Needs dialogueList, set just above, to know the speakers. It also has to run before the bubble
  // is added, so that the bubble is drawn over the portraits.
  spawnCharacters();

  box = make<FlxSprite>(70, 370);
  if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas("speech_bubble")) box->set_frames(frames);
  box->scrollFactor->set(0, 0);
  box->set_antialiasing(ClientPrefs::globalAntialiasing);
  struct Bubble {
    const char* name;
    const char* prefix;
    bool loop;
  };
  // The names are a pattern that other methods assemble: an optional "center-", a bubble type, an
  // optional "Open". An opening plays once and the update then swaps it for the plain looping
  // form, so a new type needs all four names here.
  for (const Bubble& b : {Bubble{"normal", "speech bubble normal", true},
                          Bubble{"normalOpen", "Speech Bubble Normal Open", false},
                          Bubble{"angry", "AHH speech bubble", true},
                          Bubble{"angryOpen", "speech bubble loud open", false},
                          Bubble{"center-normal", "speech bubble middle", true},
                          Bubble{"center-normalOpen", "Speech Bubble Middle Open", false},
                          Bubble{"center-angry", "AHH Speech Bubble middle", true},
                          Bubble{"center-angryOpen", "speech bubble Middle loud open", false}})
    box->animation->addByPrefix(b.name, b.prefix, 24, b.loop);
  box->animation->play("normal", true);
  box->setGraphicSize(toInt32(box->get_width() * 0.9));
  box->updateHitbox();
  add(box);

  // The owner cannot have set nextDialogueThing yet, so it is not called for this first line.
  if (lineCount() > 0) startNextDialog();
}

DialogueBoxMorva::~DialogueBoxMorva() = default;

// A file on disk wins over the bundled asset of the same path. The result is null when the text
// cannot be read or is not valid JSON.
Dynamic DialogueBoxMorva::parseDialogue(std::string_view path) {
  std::optional<std::string> text =
      Paths::existsOnDisk(path) ? Paths::readDiskText(path) : platform::Assets::getText(path);
  if (!text) {
    BT_TRACE(std::string(path) + ": the dialogue file could not be read");
    return Dynamic();
  }
  Loaded<Dynamic> value = content::parseJson(*text, std::string(path));
  if (!value) {
    BT_TRACE(value.failure().message);
    return Dynamic();
  }
  return *value;
}

// Places the bubble art for the animation now playing, so it has to be called again after each
// change of animation. The names are compared by their beginning, which makes "angryOpen" share
// the offsets of "angry". An unflipped bubble gets 10 more in y: "angry" has (50, 65) when flipped
// and (50, 75) when not.
void DialogueBoxMorva::updateBoxOffsets(FlxSprite* bubble) {
  if (!bubble) return;
  bubble->centerOffsets();
  bubble->updateHitbox();
  const FlxAnimation* current = bubble->animation->get_curAnim();
  const std::string name = current ? current->name.value_or("") : std::string();
  if (name.rfind("angry", 0) == 0) bubble->offset->set(50, 65);
  else if (name.rfind("center-angry", 0) == 0) bubble->offset->set(50, 30);
  else bubble->offset->set(10, 0);
  if (!bubble->get_flipX()) bubble->offset->set_y(bubble->offset->get_y() + 10);
}

// Has to be repeated for each new Alphabet, since these settings belong to the text and not to the
// box. The bubble's flip must already be right for the speaker, because it decides the height of
// the text.
void DialogueBoxMorva::fitTextToBubble(Alphabet& text, const FlxSprite& bubble) {
  text.setLongTextLift(Alphabet::kLongTextLift + (bubble.get_flipX() ? kLeftBubbleDrop : 0));
  text.showLastRows(kBubbleRows);
}

// The limit counts bytes, not characters. A UTF-8 byte of the form 10xxxxxx continues a character,
// so the cut steps back over those: if the limit falls on the third byte of a three-byte
// character, the cut moves back by two and drops that character whole. Answers whether anything
// was cut.
bool DialogueBoxMorva::cutLine(std::string& text, const std::string& where) {
  if (text.size() <= kMaxLineBytes) return false;
  // Cut where a character begins, never inside one.
  size_t cut = kMaxLineBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  BT_TRACE(where + ": its text of " + std::to_string(text.size()) + " bytes is cut to the " + std::to_string(cut) +
           " a dialogue box can show");
  text.resize(cut);
  return true;
}

Dynamic DialogueBoxMorva::line(int32_t index) const { return dialogueList.get("dialogue").at(index); }

int32_t DialogueBoxMorva::lineCount() const { return dialogueList.get("dialogue").length(); }

// Makes one portrait for each distinct name, in the map's sorted order and not in order of
// speaking. If "zed" speaks first and "amy" second, amy is portrait 0, the one that takes over
// lines without a portrait of their own. A line naming no portrait counts as the empty name, which
// sorts before all others and shows the default character.
void DialogueBoxMorva::spawnCharacters() {
  std::map<std::string, bool> names;
  std::set<std::string> unshown;
  for (int32_t i = 0; i < lineCount(); ++i) {
    const Dynamic l = line(i);
    if (!l.isRecord()) continue;
    std::string name = dialogueText(l.get("portrait"));
    // Tested before the limit, so a speaker already accepted does not use up a second place.
    if (names.count(name)) continue;
    if (names.size() < kMaxPortraits) names[std::move(name)] = true;
    else unshown.insert(std::move(name));
  }
  if (!unshown.empty())
    BT_TRACE("The dialogue names " + std::to_string(names.size() + unshown.size()) + " speakers; only the first " +
             std::to_string(kMaxPortraits) + " get a portrait, the first portrait speaks the lines of the others");
  for (const auto& [name, unused] : names) {
    // x and y follow the place where the portrait stands while speaking. The sprite itself is put
    // at its waiting place, offsetPos away from it.
    double x = LEFT_CHAR_X;
    double y = DEFAULT_CHAR_Y;
    auto portrait = make<DialogueCharacter>(x + offsetPos, y, name);
    const double scale = dialogueNumber(portrait->jsonFile.get("scale"), 0);
    portrait->setGraphicSize(toInt32(portrait->get_width() * DialogueCharacter::DEFAULT_SCALE * scale));
    portrait->updateHitbox();
    portrait->scrollFactor->set(0, 0);
    // The same near-zero value to which the update fades a silent portrait.
    portrait->set_alpha(0.00001);
    add(portrait);

    const std::string pos = portrait->dialoguePos();
    if (pos == "center") {
      // Half the screen less half the portrait: 1280 wide with a 400 wide portrait gives 440.
      x = FlxG::width / 2.0 - portrait->get_width() / 2;
      portrait->set_x(x);  // centred across; it waits below the screen
      y = portrait->get_y();
      portrait->set_y(FlxG::height + 50);
    } else if (pos == "right") {
      x = FlxG::width - portrait->get_width() + RIGHT_CHAR_X;
      // Subtracted here and added for a left portrait, so that the two wait on opposite sides.
      portrait->set_x(x - offsetPos);
    }
    const Dynamic position = portrait->jsonFile.get("position");
    x += dialogueListNumber(position, 0);
    y += dialogueListNumber(position, 1);
    // The record's shift is applied to the waiting place as well as to the speaking place, which
    // leaves the length of the slide unchanged.
    portrait->set_x(portrait->get_x() + dialogueListNumber(position, 0));
    portrait->set_y(portrait->get_y() + dialogueListNumber(position, 1));
    // Holds the speaking place on the one axis the portrait slides along: y for a centred
    // portrait, x for the others.
    portrait->startingPos = pos == "center" ? y : x;
    arrayCharacters.push_back(portrait);
  }
}

// Shows line currentText: fills gaps in its record, picks speaker and bubble, replaces the text
// and starts the portrait's animation. There must be a line left; the constructor and update both
// check that before calling.
void DialogueBoxMorva::startNextDialog() {
  Dynamic curDialogue = line(currentText);
  const std::string where = "Dialogue line " + std::to_string(currentText + 1);
  if (!curDialogue.isRecord()) {
    // A line that is not a record is spoken as a blank by the first portrait.
    BT_TRACE(where + " is not a record; it is spoken as a blank");
    curDialogue = Dynamic::record();
    dialogueList.get("dialogue").setAt(currentText, curDialogue);
  }
  dialogueCheckTypes(curDialogue,
                     {{"portrait", DialogueKind::Text},
                      {"expression", DialogueKind::Text},
                      {"text", DialogueKind::Text},
                      {"boxState", DialogueKind::Text},
                      {"speed", DialogueKind::Number},
                      {"sound", DialogueKind::Text}},
                     where);
  if (dialogueText(curDialogue.get("text")).empty()) curDialogue.set("text", Dynamic(" "));
  if (!curDialogue.get("boxState").isString()) curDialogue.set("boxState", Dynamic("normal"));
  // NaN is a number by type, and the clamp of the frame rate below would let it through, so it is
  // replaced along with missing speeds.
  if (!curDialogue.get("speed").isNumber() || std::isnan(curDialogue.get("speed").asNumber()))
    curDialogue.set("speed", Dynamic(0.05));
  const double speed = curDialogue.get("speed").asNumber();

  // An unknown boxState falls back to the first bubble type, since there would be no animation of
  // that name.
  std::string type = textBoxTypes[0];
  const std::string boxState = curDialogue.get("boxState").asString();
  if (std::find(textBoxTypes.begin(), textBoxTypes.end(), boxState) != textBoxTypes.end()) type = boxState;

  box->set_visible(true);
  // Stays 0 when no portrait carries the line's name, so the first portrait speaks it. With no
  // portraits at all there is no speaker, and the line is laid out as for the left side.
  int32_t character = 0;
  const std::string portraitName = dialogueText(curDialogue.get("portrait"));
  for (size_t i = 0; i < arrayCharacters.size(); ++i)
    if (arrayCharacters[i] && arrayCharacters[i]->curCharacter == portraitName) {
      character = static_cast<int32_t>(i);
      break;
    }
  DialogueCharacter* speaker =
      character < static_cast<int32_t>(arrayCharacters.size()) ? arrayCharacters[character].get() : nullptr;
  const std::string position = speaker ? speaker->dialoguePos() : std::string("left");
  const std::string centre = position == "center" ? "center-" : "";

  // A new speaker gets the opening animation and a fresh flip. The same speaker with another type
  // only changes to the plain form, and with the same type the bubble is left running.
  if (character != lastCharacter) {
    box->animation->play(centre + type + "Open", true);
    updateBoxOffsets(box.get());
    box->set_flipX(position == "left");
  } else if (type != lastBoxType) {
    box->animation->play(centre + type, true);
    updateBoxOffsets(box.get());
  }
  lastCharacter = character;
  lastBoxType = type;

  dialogueDrop(*this, daText);
  // Kept after the cut because update builds the completed text from it when the player skips the
  // typing.
  textToType = curDialogue.get("text").asString();
  cutLine(textToType, "Dialogue line " + std::to_string(currentText + 1));
  Alphabet::setDialogueSound(dialogueText(curDialogue.get("sound")));
  daText = make<Alphabet>(DEFAULT_TEXT_X, DEFAULT_TEXT_Y, textToType, false, true, speed, 0.7);
  if (box) fitTextToBubble(*daText, *box);
  add(daText);

  if (speaker) {
    const Dynamic expression = curDialogue.get("expression");
    // The text's own state chooses between talking and idle, so a text that is already complete
    // does not start the mouth moving.
    speaker->playAnim(expression.isString() ? std::optional<std::string>(expression.asString()) : std::nullopt,
                      daText->finishedText);
    if (FlxAnimation* current = speaker->animation->get_curAnim()) {
      // Slower typing slows the mouth. A speed of 0.05 gives 24 frames a second, 0.1 gives 19.2
      // and 0 gives 28.8; from 0.175 upwards the lower limit of 12 holds.
      const double rate = 24 - ((speed - 0.05) / 5) * 480;
      current->set_frameRate(std::clamp(rate, 12.0, 48.0));
    }
  }
  // Raised before the callback, so the callback sees the index of the next line, which is also the
  // number of lines started so far.
  ++currentText;
  if (nextDialogueThing) nextDialogueThing();
}

// Runs in two phases split by dialogueEnded: first accept, talking and sliding portraits, then the
// closing. The group's own update comes last, except in the frame that finishes the box.
void DialogueBoxMorva::update(double elapsed) {
  // Accept is not read in this frame, so a key press that is still fresh does not skip the first
  // line. The members are animated all the same.
  if (ignoreThisFrame) {
    ignoreThisFrame = false;
    FlxSpriteGroup::update(elapsed);
    return;
  }
  const double slide = scrollSpeed * elapsed;
  // Plays the plain (looping) or the opening form of the bubble's type.
  auto settleBubble = [this](bool opening) {
    if (!box) return;
    // The name is read once for each type, before the inner loop, so the animation started there
    // is not matched again under the same type. A name outside the pattern is left playing.
    for (const std::string& t : textBoxTypes) {
      const FlxAnimation* current = box->animation->get_curAnim();
      const std::string name = current ? current->name.value_or("") : std::string();
      for (const std::string p : {"", "center-"})
        if (name == p + t || name == p + t + "Open") box->animation->play(p + t + (opening ? "Open" : ""), true);
    }
  };

  if (!dialogueEnded) {
    // Half a unit of alpha a second up to 0.5, so the backdrop takes one second to settle.
    bgFade->set_alpha(std::min(bgFade->get_alpha() + 0.5 * elapsed, 0.5));
    if (dialogueAccept()) {
      // One press does one thing: it completes a line still being typed, or closes after the last
      // line, or starts the next line. The closing sound is played in each case.
      if (daText && !daText->finishedText) {
        dialogueDrop(*this, daText);
        // A new text replaces the half-typed one, built from textToType with a speed of 0. The
        // portrait is not touched here; the branch below turns it idle once its talking animation
        // has run out.
        daText = make<Alphabet>(DEFAULT_TEXT_X, DEFAULT_TEXT_Y, textToType, false, true, 0, 0.7);
        if (box) fitTextToBubble(*daText, *box);
        add(daText);
        if (skipDialogueThing) skipDialogueThing();
      } else if (currentText >= lineCount()) {
        dialogueEnded = true;
        settleBubble(true);
        if (FlxAnimation* opening = box ? box->animation->get_curAnim() : nullptr) {
          // The bubble closes by playing its opening backwards: an opening of five frames starts
          // at frame 4 and runs to 0, the frame the closing phase waits for.
          opening->set_curFrame(opening->get_numFrames() - 1);
          opening->reverse();
        }
        dialogueDrop(*this, daText);
        updateBoxOffsets(box.get());
        if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->fadeOut(1, 0);
      } else {
        startNextDialog();
      }
      dialoguePlaySound("dialogueClose");
    } else if (lastCharacter >= 0 && lastCharacter < static_cast<int32_t>(arrayCharacters.size())) {
      DialogueCharacter* speaker = arrayCharacters[lastCharacter].get();
      FlxAnimation* current = speaker ? speaker->animation->get_curAnim() : nullptr;
      if (current && daText) {
        // Both changes wait for the end of the current run, so the mouth is not cut off midway.
        // With the text complete the portrait goes idle; with typing still going the same
        // animation is started again. The name passed on has no idle suffix, as animationIsLoop
        // has just made sure.
        if (daText->finishedText && speaker->animationIsLoop() && current->finished)
          speaker->playAnim(current->name, true);
        else if (!daText->finishedText && current->finished)
          current->play(true);
      }
    }
    if (box && box->animation->get_finished()) {
      settleBubble(false);
      updateBoxOffsets(box.get());
    }
    if (lastCharacter != -1) {
      for (size_t i = 0; i < arrayCharacters.size(); ++i) {
        DialogueCharacter* c = arrayCharacters[i].get();
        if (!c) continue;
        const std::string pos = c->dialoguePos();
        const bool speaking = static_cast<int32_t>(i) == lastCharacter;
        // The speaker slides to startingPos and the others slide back, and min or max stops each
        // at its goal however long the frame was. These bounds rely on offsetPos being negative: a
        // left portrait waits at startingPos + offsetPos, to the left of its speaking place, and a
        // right one to the right. A full fade takes a third of a second.
        if (speaking) {
          if (pos == "left") c->set_x(std::min(c->get_x() + slide, c->startingPos));
          else if (pos == "center") c->set_y(std::max(c->get_y() - slide, c->startingPos));
          else if (pos == "right") c->set_x(std::max(c->get_x() - slide, c->startingPos));
          c->set_alpha(std::min(c->get_alpha() + 3 * elapsed, 1.0));
        } else {
          if (pos == "left") c->set_x(std::max(c->get_x() - slide, c->startingPos + offsetPos));
          else if (pos == "center") c->set_y(std::min(c->get_y() + slide, c->startingPos + FlxG::height));
          else if (pos == "right") c->set_x(std::min(c->get_x() + slide, c->startingPos - offsetPos));
          c->set_alpha(std::max(c->get_alpha() - 3 * elapsed, 0.00001));
        }
      }
    }
  } else {
    if (box) {
      const FlxAnimation* current = box->animation->get_curAnim();
      // Frame 0 is the end of the reversed opening. A bubble without any animation has nothing to
      // wait for and goes at once.
      if (!current || current->get_curFrame() <= 0) {
        // The member is emptied before the sprite is torn down; the null also tells the check
        // below that this part is done.
        Ref<FlxSprite> gone = std::exchange(box, nullptr);
        gone->kill();
        remove(gone.get(), true);
        gone->destroy();
      }
    }
    if (bgFade) {
      // From 0.5 at most, the backdrop needs up to a second to vanish, so it may well outlast the
      // bubble.
      bgFade->set_alpha(bgFade->get_alpha() - 0.5 * elapsed);
      if (bgFade->get_alpha() <= 0) {
        Ref<FlxSprite> gone = std::exchange(bgFade, nullptr);
        gone->kill();
        remove(gone.get(), true);
        gone->destroy();
      }
    }
    // The slide has no bound here, as the portraits are leaving, and the fade takes a tenth of a
    // second from full.
    for (const Ref<DialogueCharacter>& c : arrayCharacters) {
      if (!c) continue;
      const std::string pos = c->dialoguePos();
      if (pos == "left") c->set_x(c->get_x() - slide);
      else if (pos == "center") c->set_y(c->get_y() + slide);
      else if (pos == "right") c->set_x(c->get_x() + slide);
      c->set_alpha(c->get_alpha() - 10 * elapsed);
    }
    if (!box && !bgFade && !finished_) {
      // Set before anything is torn down, so the owner is told once even if update is entered
      // again.
      finished_ = true;
      std::vector<Ref<DialogueCharacter>> portraits;
      // The list is emptied first, so no half-destroyed portrait can be reached through the
      // member.
      portraits.swap(arrayCharacters);
      for (const Ref<DialogueCharacter>& c : portraits) {
        if (!c) continue;
        c->kill();
        remove(c.get(), true);
        c->destroy();
      }
      // The owner usually drops the box here: hold it until the call returns.
      Ref<DialogueBoxMorva> hold(this);
      // Moved out before the call, because destroy clears finishThing: an owner that destroys the
      // box from inside the callback must not destroy the function that is running.
      std::function<void()> done = std::move(finishThing);
      finishThing = nullptr;
      if (done) done();
      kill();
      return;
    }
  }
  FlxSpriteGroup::update(elapsed);
}

// Drops the callbacks, so a box destroyed before it has closed does not notify its owner. The
// typing timer is stopped while daText is still held, and box and bgFade are let go only after the
// group has dealt with its members.
void DialogueBoxMorva::destroy() {
  finished_ = true;
  finishThing = nullptr;
  nextDialogueThing = nullptr;
  skipDialogueThing = nullptr;
  if (daText) daText->killTheTimer();
  daText = nullptr;
  arrayCharacters.clear();
  FlxSpriteGroup::destroy();
  box = nullptr;
  bgFade = nullptr;
}

// The quoted names are what scripts use, so renaming one breaks scripts even where the C++ still
// builds.
BT_REFLECT(DialogueCharacter, "DialogueCharacter") {
  c.scriptable();
  c.ctor<double, double, std::optional<std::string>>();
  c.field("jsonFile", &DialogueCharacter::jsonFile);
  c.field("startingPos", &DialogueCharacter::startingPos);
  c.field("isGhost", &DialogueCharacter::isGhost);
  c.field("curCharacter", &DialogueCharacter::curCharacter);
  c.method("reloadCharacterJson", &DialogueCharacter::reloadCharacterJson);
  c.method("reloadAnimations", &DialogueCharacter::reloadAnimations);
  // A script may leave out both arguments and gets a random expression in its talking form.
  c.method("playAnim", &DialogueCharacter::playAnim, defaults(std::optional<std::string>(), false));
  c.method("animationIsLoop", &DialogueCharacter::animationIsLoop);
}

// These fields are live state and not copies for display: update reads dialogueEnded,
// lastCharacter, currentText and scrollSpeed as it runs, so a script that writes them steers the
// running dialogue.
BT_REFLECT(DialogueBoxMorva, "DialogueBoxMorva") {
  c.scriptable();
  c.ctor<Dynamic, std::optional<std::string>>();
  c.field("dialogueList", &DialogueBoxMorva::dialogueList);
  c.field("finishThing", &DialogueBoxMorva::finishThing);
  c.field("nextDialogueThing", &DialogueBoxMorva::nextDialogueThing);
  c.field("skipDialogueThing", &DialogueBoxMorva::skipDialogueThing);
  c.field("bgFade", &DialogueBoxMorva::bgFade);
  c.field("box", &DialogueBoxMorva::box);
  c.field("textToType", &DialogueBoxMorva::textToType);
  c.field("currentText", &DialogueBoxMorva::currentText);
  c.field("offsetPos", &DialogueBoxMorva::offsetPos);
  c.field("textBoxTypes", &DialogueBoxMorva::textBoxTypes);
  c.field("dialogueEnded", &DialogueBoxMorva::dialogueEnded);
  c.field("scrollSpeed", &DialogueBoxMorva::scrollSpeed);
  c.field("daText", &DialogueBoxMorva::daText);
  c.field("ignoreThisFrame", &DialogueBoxMorva::ignoreThisFrame);
  c.field("lastCharacter", &DialogueBoxMorva::lastCharacter);
  c.field("lastBoxType", &DialogueBoxMorva::lastBoxType);
  c.staticMethod("parseDialogue", &DialogueBoxMorva::parseDialogue);
  c.staticMethod("updateBoxOffsets", &DialogueBoxMorva::updateBoxOffsets);
  c.method("spawnCharacters", &DialogueBoxMorva::spawnCharacters);
  c.method("startNextDialog", &DialogueBoxMorva::startNextDialog);
}
