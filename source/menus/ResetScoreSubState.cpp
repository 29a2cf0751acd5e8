/*
 * Puts a yes-or-no question over the menu and clears a stored score when the answer is yes. The
 * constructor turns the week or song and the difficulty into one line of text, builds the question
 * at zero alpha and leaves the look of the two answers to updateOptions, which reads onYes. Each
 * update fades the question in, flips onYes on left or right, and closes on back or accept. Both
 * indexes are checked again on accept, so a bad one resets nothing.
 */
#include "source/menus/ResetScoreSubState.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "runtime/Utf16.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/data/WeekData.h"
#include "source/input/Controls.h"
#include "source/objects/Alphabet.h"
#include "source/objects/HealthIcon.h"

namespace {

// Backdrop and text finish together: 0.6 / 1.5 and 1 / 2.5 are both 0.4 seconds.
constexpr double kBackdropAlpha = 0.6;
constexpr double kBackdropFadePerSecond = 1.5;
constexpr double kLineFadePerSecond = 2.5;
// Names longer than this are drawn smaller, so the line fits the screen.
constexpr int32_t kLongName = 18;

void resetscore_play(const char* key) {
  if (FlxG::sound) FlxG::sound->play(Paths::sound(key), 1);
}

// Uses the line's present width, so it has to run after the text is built; the sideways shifts for
// the icon and the two answers are added to its result.
void resetscore_centre(Alphabet& line) { line.set_x((FlxG::width - line.get_width()) * 0.5); }

}  // namespace

ResetScoreSubState::ResetScoreSubState(const std::string& songName, int32_t difficultyIndex,
                                       const std::string& character, int32_t weekIndex)
    : song(songName), difficulty(difficultyIndex), week(weekIndex) {
  std::string name = song;
  if (week >= 0) {
    name.clear();
    Ref<WeekData> record = WeekData::getCurrentWeek(week);
    if (record) {
      name = record->weekName.value_or(record->fileName);
    } else {
      BT_TRACE("Score reset: there is no week " + std::to_string(week) + " in the week list; nothing will be cleared");
    }
  }
  std::string difficultyName;
  if (difficulty >= 0 && static_cast<size_t>(difficulty) < CoolUtil::difficulties.size()) {
    difficultyName = CoolUtil::difficulties[static_cast<size_t>(difficulty)];
  } else {
    BT_TRACE("Score reset: there is no difficulty " + std::to_string(difficulty) + " in the difficulty list; "
             "nothing will be cleared");
  }
  name += " (" + difficultyName + ")?";

  bg = make<FlxSprite>();
  bg->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
  bg->set_alpha(0);
  bg->scrollFactor->set(0, 0);
  add(bg);

  // The length is that of the whole line with the difficulty, in UTF-16 units and not bytes.
  // "Bopeebo (Hard)?" counts 15 and stays full size; 18 still does, 19 is drawn at 0.8.
  const double size = utf16::length(name) > kLongName ? 0.8 : 1;

  Ref<Alphabet> question = make<Alphabet>(0, 180, "Reset the score of", true);
  resetscore_centre(*question);
  alphabetArray.push_back(question);
  question->set_alpha(0);
  add(question);

  Ref<Alphabet> subject = make<Alphabet>(0, question->get_y() + 90, name, true, false, 0.05, size);
  resetscore_centre(*subject);
  // A song's line moves right to leave room for the icon at its left: by 60 at full size, by 48 at
  // 0.8.
  if (week < 0) subject->set_x(subject->get_x() + 60 * size);
  alphabetArray.push_back(subject);
  subject->set_alpha(0);
  add(subject);

  if (week < 0) {
    icon = make<HealthIcon>(character);
    icon->setGraphicSize(static_cast<int32_t>(icon->get_width() * size));
    // Takes the scaled size into the icon's width, which the placement below needs to set the icon
    // against the text.
    icon->updateHitbox();
    icon->set_x(subject->get_x() - icon->get_width() + 10 * size);
    icon->set_y(subject->get_y() - 30);
    icon->set_alpha(0);
    add(icon);
  }

  // The answers stay out of alphabetArray, so the fade in update never touches the alpha that
  // updateOptions gives them.
  yesText = make<Alphabet>(0, subject->get_y() + 150, "Yes", true);
  resetscore_centre(*yesText);
  yesText->set_x(yesText->get_x() - 200);
  add(yesText);
  noText = make<Alphabet>(0, subject->get_y() + 150, "No", true);
  resetscore_centre(*noText);
  noText->set_x(noText->get_x() + 200);
  add(noText);
  updateOptions();
}

ResetScoreSubState::~ResetScoreSubState() = default;

void ResetScoreSubState::updateOptions() {
  static constexpr double kScales[2] = {0.75, 1};
  static constexpr double kAlphas[2] = {0.6, 1.25};
  // The chosen answer takes entry 1 of both tables and the other takes entry 0. At the start onYes
  // is false, so "No" has scale 1 and "Yes" 0.75; the icon shows frame 0, and frame 1 once "Yes"
  // is chosen.
  const int i = onYes ? 1 : 0;
  yesText->set_alpha(kAlphas[i]);
  yesText->scale->set(kScales[i], kScales[i]);
  noText->set_alpha(kAlphas[1 - i]);
  noText->scale->set(kScales[1 - i], kScales[1 - i]);
  if (icon && icon->animation)
    if (FlxAnimation* faces = icon->animation->get_curAnim()) faces->set_curFrame(i);
}

void ResetScoreSubState::update(double elapsed) {
  bg->set_alpha(std::min(bg->get_alpha() + elapsed * kBackdropFadePerSecond, kBackdropAlpha));
  for (const Ref<Alphabet>& line : alphabetArray) line->set_alpha(line->get_alpha() + elapsed * kLineFadePerSecond);
  if (icon) icon->set_alpha(icon->get_alpha() + elapsed * kLineFadePerSecond);

  Controls& controls = get_controls();
  // With two answers, either direction means the other one; both keys in one frame still flip only
  // once.
  if (controls.get_UI_LEFT_P() || controls.get_UI_RIGHT_P()) {
    resetscore_play("scrollMenu");
    onYes = !onYes;
    updateOptions();
  }
  if (controls.get_BACK()) {
    resetscore_play("cancelMenu");
    close();
  } else if (controls.get_ACCEPT()) {
    // Outside the difficulty list the score key would fall back to the
    // default chart's, which is not the score asked about.
    const bool knownDifficulty = difficulty >= 0 && static_cast<size_t>(difficulty) < CoolUtil::difficulties.size();
    if (onYes && knownDifficulty) {
      if (week < 0) {
        Highscore::resetSong(song, difficulty);
      } else if (std::optional<std::string> file = WeekData::getWeekFileName(week)) {
        Highscore::resetWeek(*file, difficulty);
      }
    }
    resetscore_play("cancelMenu");
    close();
  }
  MusicBeatSubstate::update(elapsed);
}

BT_REFLECT(ResetScoreSubState, "ResetScoreSubState") {
  c.ctor<std::string, int32_t, std::string, int32_t>(defaults(int32_t(-1)));
  c.field("bg", &ResetScoreSubState::bg);
  c.field("alphabetArray", &ResetScoreSubState::alphabetArray);
  c.field("icon", &ResetScoreSubState::icon);
  c.field("onYes", &ResetScoreSubState::onYes);
  c.field("yesText", &ResetScoreSubState::yesText);
  c.field("noText", &ResetScoreSubState::noText);
  c.field("song", &ResetScoreSubState::song);
  c.field("difficulty", &ResetScoreSubState::difficulty);
  c.field("week", &ResetScoreSubState::week);
  c.method("updateOptions", &ResetScoreSubState::updateOptions);
}
