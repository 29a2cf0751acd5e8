#pragma once
// The title screen: it does the start-up duties (save, settings, scores,
// finished weeks, volume keys), sends a first run to the flashing-lights
// warning, starts the rich-presence client once per process, then plays the
// intro (text lines on the beats of the menu music) and shows the title (a
// logo that bumps and a companion that dances on every beat, a press-enter
// prompt) until the player confirms and the screen leaves for the main menu.
//
// The first press during the intro skips it; the screen leaves only on a
// press once the title shows, so one press never does both. Timers and the
// jingle the screen starts end with it: nothing it scheduled runs after
// `destroy`.
//
// The three volume key lists are the program's current volume keys: the
// key binds replace them (`ClientPrefs::reloadControls`) and this screen
// hands them to the sound front end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "runtime/Dynamic.h"
#include "source/screens/MusicBeatState.h"

class ColorSwap;
class FlxSound;
class FlxSprite;
class FlxTimer;

class TitleState : public MusicBeatState {
  BT_CLASS(TitleState, MusicBeatState)

 public:
  static bool initialized;
  static bool closedState;
  static bool playJingle;
  static std::string updateVersion;

  // The layout's tempo when the file gives none that can be used.
  static constexpr double kDefaultBpm = 100;

  explicit TitleState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr);
  ~TitleState() override;

  Ref<FlxSprite> blackScreen;
  Ref<FlxGroup> credGroup;
  Ref<FlxGroup> textGroup;
  Ref<FlxSprite> igSpr;
  std::vector<std::string> curWacky;
  bool mustUpdate = false;
  Dynamic titleJSON;
  Ref<FlxSprite> logoBl;
  Ref<FlxSprite> gfDance;
  bool danceLeft = false;
  Ref<FlxSprite> titleText;
  Ref<ColorSwap> swagShader;
  bool transitioning = false;
  int32_t sickBeats = 0;
  bool skippedIntro = false;
  Ref<FlxSprite> bg;

  void create() override;
  void update(double elapsed) override;
  void beatHit() override;
  void destroy() override;

  void startIntro();
  void skipIntro();
  // The pairs of the intro text file, one per non-empty line.
  std::vector<std::vector<std::string>> getIntroTextShit();
  void createCoolText(const std::vector<std::string>& textArray, double offset = 0);
  void addMoreText(const std::string& text, double offset = 0);
  void deleteCoolText();

  // The layout file read and checked: every position a number (0 when
  // missing or not a number), "backgroundSprite" a text, "bpm" a tempo.
  static Dynamic readTitleLayout();

  // The two files' readers, on their text alone (TitleStateFiles.cpp, which
  // needs neither the screen nor the engine). `parseTitleLayout` answers the
  // layout record: "titlex", "titley", "startx", "starty", "gfx", "gfy" each
  // a finite number (0 for a value missing or of another kind),
  // "backgroundSprite" a text ("" for none), "bpm" within
  // [kMinBpm, kMaxBpm] (kDefaultBpm otherwise); no text (a missing file),
  // text that is not a JSON object, and every value not used give a
  // diagnostic line naming `file`. `parseIntroText` answers one pair per
  // line that is not blank: its texts split at every "--".
  static constexpr double kMinBpm = 1, kMaxBpm = 1000;
  static constexpr const char* kLayoutFile = "images/gfDanceTitle.json";
  static constexpr const char* kIntroFile = "data/introText.txt";
  static Dynamic parseTitleLayout(const std::optional<std::string>& text, const std::string& file = kLayoutFile);
  static std::vector<std::vector<std::string>> parseIntroText(std::string_view text);

  static void initClass();
  static void shutdownClass() { initClass(); }

 private:
  void addIntroLine(const std::string& text, int32_t index, double offset);
  void endIntroLayer(double flashSeconds);
  void fadeInMenuMusic();
  void flash(double seconds);
  bool alive() const { return !destroyed_; }

  Ref<FlxTimer> introTimer_;
  Ref<FlxTimer> leaveTimer_;
  Ref<FlxTimer> jingleTimer_;
  Ref<FlxSound> jingle_;
  bool destroyed_ = false;
};
