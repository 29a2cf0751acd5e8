// The options menu and its settings pages on a real window, driven by key
// events: the menu's six entries and arrows, the selection kept from one
// visit to the next, the way back, the saves it makes; a page's rows and
// their keys (wrapping selection, the five updates in which a fresh page
// ignores accept, steps, holds, bounds, choices, reset, the preview
// character); and what the graphics, visuals and gameplay pages change at
// once.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <array>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "platform/Sound.h"
#include "runtime/Json.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/menus/MainMenuState.h"
#include "source/objects/AlphaCharacter.h"
#include "source/objects/Alphabet.h"
#include "source/objects/AttachedText.h"
#include "source/objects/Character.h"
#include "source/objects/CheckboxThingie.h"
#include "source/options/ControlsSubState.h"
#include "source/options/GameplaySettingsSubState.h"
#include "source/options/GraphicsSettingsSubState.h"
#include "source/options/NoteOffsetState.h"
#include "source/options/NotesSubState.h"
#include "source/options/Option.h"
#include "source/options/VisualsUISubState.h"
#include "tests/source/OptionsOnWindowEnv.h"

namespace options_menu_test {

// The rows of the pages, by their place.
enum GraphicsRow { kLowQuality, kAntiAliasing, kFramerate };
// The order must match the order in which the page adds its rows: the same number indexes
// optionsArray and grpOptions and is looked up as the ID of a box or value text. kPauseSong comes
// out as 8, the last of nine rows.
enum VisualsRow { kNoteSplashes, kHideHud, kTimeBar, kFlashing, kCameraZooms, kScoreZoom, kHealthBar, kCounter, kPauseSong };
// This list follows the same rule. kControllerMode is 0 and kSafeFrames 11, so the wrap test can
// name the first and last rows. A row inserted in the page but not here would shift the names
// after it onto the wrong settings.
enum GameplayRow { kControllerMode, kShaders, kDownscroll, kMiddlescroll, kGhostTapping, kNoReset, kHitsound,
                   kRatingOffset, kSickWindow, kGoodWindow, kBadWindow, kSafeFrames };

class OptionsMenuTest : public OptionsOnWindowEnv {
 protected:
  // The value text beside row `row` of a page.
  static std::string valueText(BaseOptionsMenu& page, int32_t row) {
    // Meant for rows that have a value text. A check-box row has none, so its get_text is null and
    // the result says nothing about its state; use box for those.
    return page.optionsArray[static_cast<size_t>(row)]->get_text().toString();
  }
  // Finds a check box by the row number it carries as its ID. Its place in the group cannot be
  // used, since value rows add no box: the gameplay page has twelve rows but six boxes. Empty
  // slots are skipped, and a row without a box gives null.
  static CheckboxThingie* box(BaseOptionsMenu& page, int32_t row) {
    for (int32_t i = 0; i < page.checkboxGroup->slotCount(); ++i)
      if (CheckboxThingie* b = page.checkboxGroup->member(i); b && b->ID == row) return b;
    return nullptr;
  }
  // Gives a borrowed pointer, or null when there is no sound front end or no music. Tests compare
  // the pointer itself to tell whether the same sound object is still in use.
  static FlxSound* music() { return FlxG::sound ? FlxG::sound->music.get() : nullptr; }
  // The graphics page open on its Framerate row, the setting at `stored`
  // and the engine running at 60.
  BaseOptionsMenu* openFramerateRow(OptionsState& menu, int32_t stored) {
    // The setting is stored before the page opens, so the row starts from it. The engine is put at
    // 60 separately, so that a later reading of 240 has to come from the row's change callback and
    // not from the stored value.
    ClientPrefs::framerate = stored;
    FlxG::set_updateFramerate(60);
    FlxG::set_drawFramerate(60);
    // The result may be null when the page did not open; it is handed on as it is, and callers
    // assert on it before going further.
    BaseOptionsMenu* graphics = openPage(menu, kGraphics);
    if (graphics) selectRow(*graphics, kFramerate);
    return graphics;
  }
};

// ---- the menu

TEST_F(OptionsMenuTest, TheMenuListsSixEntriesAroundTheCentreWithArrowsBesideTheSelectedOne) {
  Ref<OptionsState> menu = openMenu();
  ASSERT_EQ(menu->grpOptions->length, 6);
  const char* labels[] = {"Note Colors", "Controls", "Adjust Delay and Combo", "Graphics", "Visuals and UI",
                          "Gameplay"};
  // Entry i has its middle at (i - 2.5) * 100 from the window's centre line at 360. Entry 0 is at
  // -250, which is y 110, and entry 5 at +250, which is y 610.
  const double fromCentre[] = {-250, -150, -50, 50, 150, 250};
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(labels[i]);
    Alphabet* label = menu->grpOptions->member(i);
    EXPECT_EQ(label->text, labels[i]);
    EXPECT_TRUE(label->isBold);
    EXPECT_NEAR(label->get_x() + label->get_width() / 2, 640, 0.5);
    EXPECT_NEAR(label->get_y() + label->get_height() / 2 - 360, fromCentre[i], 0.5);
    EXPECT_DOUBLE_EQ(label->get_alpha(), i == 0 ? 1 : 0.6);
    // Whole on the screen, with room for the arrows.
    EXPECT_GE(label->get_x(), 63);
    // The right arrow starts 15 past the label, so a label ending at 1220 puts it at 1235 and
    // leaves 45 pixels for the arrow itself. On the left, 63 is the full distance from arrow to
    // label.
    EXPECT_LE(label->get_x() + label->get_width(), 1280 - 60);
  }
  // Reads the label's position at the moment of the call, so the same check serves after the
  // selection has moved. The left arrow is placed by a fixed distance, the right one by the
  // label's width, which differs from entry to entry.
  const auto arrowsBeside = [&](int32_t i) {
    Alphabet* label = menu->grpOptions->member(i);
    EXPECT_DOUBLE_EQ(menu->selectorLeft->get_x(), label->get_x() - 63);
    EXPECT_DOUBLE_EQ(menu->selectorRight->get_x(), label->get_x() + label->get_width() + 15);
    EXPECT_DOUBLE_EQ(menu->selectorLeft->get_y(), label->get_y());
    EXPECT_DOUBLE_EQ(menu->selectorRight->get_y(), label->get_y());
    EXPECT_EQ(menu->selectorLeft->text, ">");
    EXPECT_EQ(menu->selectorRight->text, "<");
  };
  arrowsBeside(0);
  EXPECT_EQ(playing("scrollMenu"), 1) << "the menu sounds once as it opens";

  // Up from the first entry is the last, down from the last the first.
  key(SDL_SCANCODE_UP);
  EXPECT_EQ(OptionsState::curSelected, kGameplay);
  arrowsBeside(kGameplay);
  // The old entry has to dim as the new one brightens; checking both catches a selection that
  // leaves two labels lit.
  EXPECT_DOUBLE_EQ(menu->grpOptions->member(kGameplay)->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(menu->grpOptions->member(0)->get_alpha(), 0.6);
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(OptionsState::curSelected, kNoteColors);
  // The labels stay where they were put.
  frames(30);
  // The rows of a settings page glide to their slots, but these labels must not. 110 is 360 - 250,
  // the place checked for entry 0 at the start, still held after the selection has moved and
  // thirty frames have run.
  EXPECT_NEAR(menu->grpOptions->member(0)->get_y() + menu->grpOptions->member(0)->get_height() / 2, 110, 0.5);
}

TEST_F(OptionsMenuTest, TheSelectedEntryIsKeptForTheNextVisitAndBackFadesToTheMainMenuWithTheMusicPlaying) {
  // The pointer is kept from before the menu opens, so the later comparisons show that neither the
  // menu nor the fade swapped the music for another sound object.
  FlxSound* playingMusic = music();
  ASSERT_TRUE(playingMusic && playingMusic->get_playing()) << "the menus' music";
  Ref<OptionsState> menu = openMenu();
  for (int i = 0; i < 3; ++i) key(SDL_SCANCODE_DOWN);
  ASSERT_EQ(OptionsState::curSelected, kGraphics);
  silenceMenuSounds();

  // These flags are static and could still be set from an earlier state change. With the fade
  // skipped, the check below that the menu is still the current state just after the key would not
  // hold.
  FlxTransitionableState::skipNextTransIn = false;
  FlxTransitionableState::skipNextTransOut = false;
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(playing("cancelMenu"), 1);
  EXPECT_EQ(FlxG::get_state(), menu.get()) << "the fade covers the menu first";
  EXPECT_NE(runUntil<MainMenuState>(120), nullptr);
  EXPECT_EQ(music(), playingMusic);
  EXPECT_TRUE(playingMusic->get_playing());

  // This is a second menu object. The selection lives in the static curSelected, so it outlasts
  // the first one, and the new menu has to place its arrows and brighten its label from that value
  // instead of from entry 0.
  Ref<OptionsState> again = openMenu();
  EXPECT_EQ(OptionsState::curSelected, kGraphics);
  Alphabet* graphics = again->grpOptions->member(kGraphics);
  EXPECT_DOUBLE_EQ(graphics->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(again->selectorLeft->get_x(), graphics->get_x() - 63);
  EXPECT_DOUBLE_EQ(again->selectorLeft->get_y(), graphics->get_y());
}

TEST_F(OptionsMenuTest, TheMenuSavesWhenItOpensAndEveryTimeAPageCloses) {
  // Both settings are written straight into memory before the menu exists, so finding them on disk
  // afterwards shows the save made on opening.
  ClientPrefs::noReset = true;
  ClientPrefs::framerate = 60;
  Ref<OptionsState> menu = openMenu();
  EXPECT_EQ(storedOnDisk("noReset").toString(), "true");
  EXPECT_EQ(storedOnDisk("framerate").toString(), "60");

  BaseOptionsMenu* graphics = openPage(*menu, kGraphics);
  ASSERT_TRUE(dynamic_cast<GraphicsSettingsSubState*>(graphics));
  selectRow(*graphics, kFramerate);
  // From here memory and disk differ on purpose: 61 in the setting, 60 in the stored file. Only
  // the closing of the page brings the two together.
  key(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(ClientPrefs::framerate, 61);
  EXPECT_EQ(storedOnDisk("framerate").toString(), "60") << "the page itself never saves";

  key(SDL_SCANCODE_ESCAPE);
  // The page is let go over the following frames, not within the key press, so the menu's subState
  // and the stored value are read after these two.
  frames(2);
  EXPECT_FALSE(menu->subState) << "the page closed";
  EXPECT_EQ(storedOnDisk("framerate").toString(), "61");
}

TEST_F(OptionsMenuTest, TheNoteColoursAndControlsEntriesOpenTheirPagesAndTheDelayEntryItsScreen) {
  Ref<OptionsState> menu = openMenu();
  // The menu stands on its first entry, so accept needs no arrow key here. Each Down further on
  // moves one entry along, which makes the order of these three parts matter.
  key(SDL_SCANCODE_RETURN);
  frame();
  EXPECT_TRUE(dynamic_cast<NotesSubState*>(menu->subState.get()));
  key(SDL_SCANCODE_ESCAPE);
  frames(3);
  EXPECT_FALSE(menu->subState);

  key(SDL_SCANCODE_DOWN);
  key(SDL_SCANCODE_RETURN);
  frame();
  EXPECT_TRUE(dynamic_cast<ControlsSubState*>(menu->subState.get()));
  key(SDL_SCANCODE_ESCAPE);
  frames(3);
  EXPECT_FALSE(menu->subState);

  // The music goes on into the calibration screen.
  FlxSound* playingMusic = music();
  key(SDL_SCANCODE_DOWN);
  key(SDL_SCANCODE_RETURN);
  EXPECT_NE(runUntil<NoteOffsetState>(120), nullptr);
  EXPECT_EQ(music(), playingMusic);
}

TEST_F(OptionsMenuTest, EachSettingsEntryOpensItsPageUnderItsTitle) {
  // The title on the page can differ from the label in the menu: the entry reads "Gameplay" but
  // its page "Gameplay Settings". The row counts 3, 9 and 12 match the row enums above, so a row
  // added to a page needs a change in both places.
  struct Case {
    Entry entry;
    const char* title;
    const char* presence;
    size_t rows;
  } cases[] = {{kGraphics, "Graphics", "Graphics Settings Menu", 3},
               {kVisuals, "Visuals and UI", "Visuals & UI Settings Menu", 9},
               {kGameplay, "Gameplay Settings", "Gameplay Settings Menu", 12}};
  Ref<OptionsState> menu = openMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    BaseOptionsMenu* open = openPage(*menu, c.entry);
    ASSERT_TRUE(open);
    // Both titles are optional. A page that sets none compares as an empty text and fails the
    // check with a readable message.
    EXPECT_EQ(open->title.value_or(""), c.title);
    EXPECT_EQ(open->rpcTitle.value_or(""), c.presence);
    EXPECT_EQ(open->optionsArray.size(), c.rows);
    EXPECT_EQ(open->grpOptions->length, static_cast<int32_t>(c.rows));
    // The menu waits under the page: its selection does not move.
    key(SDL_SCANCODE_DOWN);
    // The Down key moved the page's own selection. If the menu under it had listened too,
    // curSelected would now be one further and the next visit would start on the wrong entry.
    EXPECT_EQ(OptionsState::curSelected, c.entry);
    key(SDL_SCANCODE_ESCAPE);
    frames(2);
    EXPECT_FALSE(menu->subState);
  }
}

// Every row of the settings pages edits a declared setting in the kind the
// declaration gives it, with the declared default and within the declared
// range; reset gives every such setting its declared default.
TEST_F(OptionsMenuTest, EveryRowTakesItsKindDefaultAndBoundsFromTheSettingsDeclaration) {
  using Kind = ClientPrefsSetting::Kind;
  // One menu serves the three pages in turn, so each pass must end with its page closed before the
  // next one is opened.
  Ref<OptionsState> menu = openMenu();
  for (Entry entry : {kGraphics, kVisuals, kGameplay}) {
    BaseOptionsMenu* page = openPage(*menu, entry);
    ASSERT_TRUE(page);
    for (const Ref<Option>& row : page->optionsArray) {
      SCOPED_TRACE(row->name);
      const ClientPrefsSetting* setting = ClientPrefs::setting(row->variable);
      // The lookup gives null for a name that is not declared. The assertion stops the test there
      // because the lines below read through the pointer.
      ASSERT_TRUE(setting) << row->variable;
      // Compared as JSON text, which keeps the kinds apart as well as the values: a text "60" is
      // written with quotes, the number 60 without.
      EXPECT_EQ(Json::stringify(row->defaultValue), Json::stringify(setting->defaultValue()));
      const std::string type = row->get_type();
      switch (setting->kind) {
        case Kind::flag: EXPECT_EQ(type, "bool"); break;
        case Kind::whole: EXPECT_EQ(type, "int"); break;
        // A declared number may be shown either as a plain float or as a percentage; both edit the
        // same kind of setting.
        case Kind::number: EXPECT_TRUE(type == "float" || type == "percent") << type; break;
        case Kind::text: EXPECT_EQ(type, "string"); break;
        case Kind::value: ADD_FAILURE() << "a list or map has no row"; break;
      }
      if (setting->kind == Kind::whole || setting->kind == Kind::number) {
        ASSERT_TRUE(row->minValue.isNumber() && row->maxValue.isNumber());
        // The row may be narrower than the declaration but not wider, since a write beyond the
        // declared range is refused and the row would offer values it cannot store.
        EXPECT_GE(row->minValue.asNumber(), setting->min);
        EXPECT_LE(row->maxValue.asNumber(), setting->max);
      }
      // Moves the settings before the reset: a flag to the opposite of its default, a number to
      // the row's upper bound. Text settings are left alone here; the reset test of the visuals
      // page changes two of those.
      if (setting->kind == Kind::flag) setting->assign(Dynamic(!setting->defaultValue().boolValue()));
      if (setting->kind == Kind::whole || setting->kind == Kind::number) setting->assign(row->maxValue);
    }
    silenceMenuSounds();
    key(SDL_SCANCODE_R);
    for (const Ref<Option>& row : page->optionsArray) {
      // Looked up afresh, with the value read from the setting and not from the row, so the check
      // covers what the reset stored and not just what the page shows.
      if (const ClientPrefsSetting* setting = ClientPrefs::setting(row->variable)) {
        EXPECT_EQ(Json::stringify(setting->value()), Json::stringify(setting->defaultValue())) << row->name;
      }
    }
    key(SDL_SCANCODE_ESCAPE);
    frames(2);
  }
}

// ---- a page's rows and keys

TEST_F(OptionsMenuTest, RowsGlideIntoTheirSlotsWithBoxesAndValueTextsBesideThem) {
  Ref<OptionsState> menu = openMenu();
  BaseOptionsMenu* gameplay = openPage(*menu, kGameplay);
  ASSERT_TRUE(gameplay);
  selectRow(*gameplay, kHitsound);
  frames(90);
  // The selected row rests at y 345.6 (less the page's lift, which keeps
  // the row below clear of the description box), each further one 156
  // lower and 20 further right; check-box rows sit 80 right of value rows.
  Alphabet* selected = gameplay->grpOptions->member(kHitsound);
  Alphabet* next = gameplay->grpOptions->member(kRatingOffset);
  Alphabet* above = gameplay->grpOptions->member(kNoReset);
  // The lift is read from the page instead of being written here as a number, because it depends
  // on the page. The checks below only need it to be upward, the same for the page's rows, and
  // included in each resting place.
  const double lift = selected->yAdd;
  EXPECT_LT(lift, 0);
  for (int32_t k = 0; k < gameplay->grpOptions->slotCount(); ++k)
    EXPECT_EQ(gameplay->grpOptions->member(k)->yAdd, lift) << "every row rises alike";
  // With d rows counted from the selected one, a row rests at y 345.6 + 156 * d + lift. For x, a
  // value row has 90 + 20 * d + 120 and a check-box row 90 + 20 * d + 200. That gives 210 here,
  // 230 for the next row, and 270 for the check-box row above.
  EXPECT_NEAR(selected->get_y(), 345.6 + lift, 0.5);
  EXPECT_NEAR(selected->get_x(), 210, 0.5);
  EXPECT_NEAR(next->get_y(), 345.6 + 156 + lift, 0.5);
  EXPECT_NEAR(next->get_x(), 230, 0.5);
  EXPECT_NEAR(above->get_y(), 345.6 - 156 + lift, 0.5);
  EXPECT_NEAR(above->get_x(), 90 - 20 + 200, 0.5);
  EXPECT_DOUBLE_EQ(selected->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(above->get_alpha(), 0.6);

  CheckboxThingie* noReset = box(*gameplay, kNoReset);
  ASSERT_TRUE(noReset);
  // The box hangs on its label and follows it as it glides: with the label at 270 it stands at
  // 140. It also takes the label's dimming, as the alpha check shows.
  EXPECT_NEAR(noReset->get_x(), above->get_x() - 130, 0.5);
  EXPECT_NEAR(noReset->get_y(), above->get_y() + 30, 0.5);
  EXPECT_DOUBLE_EQ(noReset->get_alpha(), 0.6);
  // Each of the twelve rows has either a box or a value text, so the two counts add up to the
  // number of rows.
  EXPECT_EQ(gameplay->checkboxGroup->length, 6);
  EXPECT_EQ(gameplay->grpTexts->length, 6);
  // The value text stands 80 right of the row's label (its width as made).
  AttachedText* hitsound = nullptr;
  // Searched by ID for the same reason as the check boxes: this group only holds texts for the
  // value rows, so its slots do not line up with row numbers.
  for (int32_t i = 0; i < gameplay->grpTexts->slotCount(); ++i)
    if (AttachedText* t = gameplay->grpTexts->member(i); t && t->ID == kHitsound) hitsound = t;
  ASSERT_TRUE(hitsound);
  EXPECT_NEAR(hitsound->get_x(), selected->get_x() + hitsound->offsetX, 0.5);
  EXPECT_NEAR(hitsound->offsetX, selected->get_width() + 80, 0.5);
  EXPECT_EQ(hitsound->text, "0%");
  EXPECT_DOUBLE_EQ(hitsound->get_alpha(), 1);
}

TEST_F(OptionsMenuTest, UpAndDownWrapAroundAndShowTheSelectedRowsDescription) {
  Ref<OptionsState> menu = openMenu();
  BaseOptionsMenu* gameplay = openPage(*menu, kGameplay);
  ASSERT_TRUE(gameplay);
  EXPECT_EQ(gameplay->descText->get_text(),
            "Check this if you want to play with\na controller instead of using your Keyboard.");
  silenceMenuSounds();
  key(SDL_SCANCODE_UP);
  // Up from row 0 wraps to row 11, and the Down at the end of the test wraps back to row 0.
  EXPECT_EQ(gameplay->curSelected, kSafeFrames);
  EXPECT_EQ(gameplay->curOption->name, "Safe Frames");
  EXPECT_EQ(gameplay->descText->get_text(), "Changes how many frames you have for\nhitting a note earlier or late.");
  EXPECT_EQ(playing("scrollMenu"), 1);
  // The box frames the description 10 pixels out (25 below it).
  FlxText& desc = *gameplay->descText;
  // The text is centred on y 630, which is 360 + 270, whatever its height, so a description with
  // more lines grows both up and down from there.
  EXPECT_NEAR(desc.get_y(), (720 - desc.get_height()) / 2 + 270, 0.01);
  EXPECT_DOUBLE_EQ(gameplay->descBox->get_x(), desc.get_x() - 10);
  EXPECT_DOUBLE_EQ(gameplay->descBox->get_y(), desc.get_y() - 10);
  EXPECT_DOUBLE_EQ(gameplay->descBox->get_width(), std::floor(desc.get_width() + 20));
  // The height adds 10 above the text and 15 below it. The sum is cut to whole pixels: a text 60.5
  // high gives 85.5 and so a box of 85.
  EXPECT_DOUBLE_EQ(gameplay->descBox->get_height(), std::floor(desc.get_height() + 25));
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(gameplay->curSelected, kControllerMode);
}

// Whichever row is chosen, the description box leaves the row below it
// (its label, check box and value text) in the open, on every page.
TEST_F(OptionsMenuTest, TheDescriptionBoxNeverCoversTheRowBelowTheChosenOne) {
  Ref<OptionsState> menu = openMenu();
  // Takes a copy of x, y, width and height as numbers, so one overlap test can serve labels, boxes
  // and texts alike.
  auto rect = [](FlxSprite& s) { return std::array<double, 4>{s.get_x(), s.get_y(), s.get_width(), s.get_height()}; };
  auto meets = [](const std::array<double, 4>& a, const std::array<double, 4>& b) {
    // Strict comparisons, so two rectangles that only touch do not count as meeting: a box
    // starting at y 600 leaves a row ending at 600 in the open.
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
  };
  for (Entry entry : {kGraphics, kVisuals, kGameplay}) {
    BaseOptionsMenu* open = openPage(*menu, entry);
    ASSERT_TRUE(open);
    SCOPED_TRACE(open->title.value_or(""));
    silenceMenuSounds();
    const int32_t rows = static_cast<int32_t>(open->optionsArray.size());
    // Stops one short, because the last row has nothing below it. On the graphics page this tries
    // rows 0 and 1.
    for (int32_t row = 0; row + 1 < rows; ++row) {
      selectRow(*open, row);
      frames(90);  // the rows glide into their slots
      const std::array<double, 4> box = rect(*open->descBox);
      const int32_t below = row + 1;
      std::vector<FlxSprite*> parts{open->grpOptions->member(below)};
      for (int32_t i = 0; i < open->checkboxGroup->slotCount(); ++i)
        if (CheckboxThingie* b = open->checkboxGroup->member(i); b && b->ID == below) parts.push_back(b);
      for (int32_t i = 0; i < open->grpTexts->slotCount(); ++i)
        if (AttachedText* t = open->grpTexts->member(i); t && t->ID == below) parts.push_back(t);
      for (FlxSprite* part : parts) {
        ASSERT_TRUE(part);
        EXPECT_FALSE(meets(box, rect(*part)))
            << "row " << row << " (" << open->optionsArray[static_cast<size_t>(row)]->name << ") chosen: its box at y "
            << box[1] << " covers row " << below << " down to y " << part->get_y() + part->get_height();
      }
      // The box stays on the window and holds the description.
      EXPECT_LE(box[1] + box[3], 720) << row;
      EXPECT_LE(open->descBox->get_y(), open->descText->get_y()) << row;
    }
    key(SDL_SCANCODE_ESCAPE);
    frames(2);
  }
}

TEST_F(OptionsMenuTest, AcceptTogglesACheckBoxOnlyOnceThePageHasRunFiveUpdates) {
  Ref<OptionsState> menu = openMenu();
  for (int i = 0; i < 5; ++i) key(SDL_SCANCODE_DOWN);
  ASSERT_EQ(OptionsState::curSelected, kGameplay);
  // The page is opened by the key itself so that the second accept arrives within its first five
  // updates. If the page took it, the press that opens the page could also toggle its first row.
  key(SDL_SCANCODE_RETURN);
  // Accept again while the page is new: the first box stays unchecked.
  key(SDL_SCANCODE_RETURN);
  BaseOptionsMenu* gameplay = page(*menu);
  ASSERT_TRUE(gameplay);
  EXPECT_FALSE(ClientPrefs::controllerMode);
  // Lets the five updates pass; the same key on the same row then works. Space counts as accept
  // too, and toggles the box back.
  frames(5);
  key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(ClientPrefs::controllerMode);
  EXPECT_TRUE(box(*gameplay, kControllerMode)->get_daValue());
  key(SDL_SCANCODE_SPACE);
  EXPECT_FALSE(ClientPrefs::controllerMode);
  EXPECT_FALSE(box(*gameplay, kControllerMode)->get_daValue());
}

TEST_F(OptionsMenuTest, APressAtTheBoundStaysThereButStillSoundsAndRunsTheCallback) {
  Ref<OptionsState> menu = openMenu();
  // 240 is the row's upper bound, so the step to 241 is cut back to 240 and the setting does not
  // change. The engine's 60 turning into 240 is the sign that the callback ran all the same.
  BaseOptionsMenu* graphics = openFramerateRow(*menu, 240);
  ASSERT_TRUE(graphics);
  EXPECT_EQ(valueText(*graphics, kFramerate), "240 FPS");
  silenceMenuSounds();
  key(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(ClientPrefs::framerate, 240);
  EXPECT_EQ(playing("scrollMenu"), 1);
  EXPECT_EQ(FlxG::get_drawFramerate(), 240) << "the change callback ran";
  EXPECT_EQ(FlxG::get_updateFramerate(), 240);
}

TEST_F(OptionsMenuTest, HoldingRightStepsOnceThenRunsAtTheScrollSpeedAfterHalfASecondAndStopsAtTheBound) {
  // Starting at -30 leaves 60 steps up to the bound of 30, enough room to see the single step, the
  // pause and the run separately.
  ClientPrefs::ratingOffset = -30;
  Ref<OptionsState> menu = openMenu();
  BaseOptionsMenu* gameplay = openPage(*menu, kGameplay);
  ASSERT_TRUE(gameplay);
  selectRow(*gameplay, kRatingOffset);
  silenceMenuSounds();
  down(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_EQ(ClientPrefs::ratingOffset, -29) << "one step at the press";
  EXPECT_EQ(playing("scrollMenu"), 1);
  // With the frame of the press this makes 29 frames, about 0.48 seconds at 60 a second, just
  // short of the half second after which the run begins.
  frames(28);
  EXPECT_EQ(ClientPrefs::ratingOffset, -29) << "nothing more in the first half second";
  // From then on 20 a second (its scroll speed): a second more is 20 more.
  frames(61);
  // By now 90 frames have passed, 1.5 seconds, one of them spent running: -29 + 20 is -9. The
  // tolerance of 1 allows for the frame on which the run starts.
  EXPECT_NEAR(ClientPrefs::ratingOffset, -9, 1);
  EXPECT_EQ(valueText(*gameplay, kRatingOffset), std::to_string(ClientPrefs::ratingOffset) + "ms");
  // Three more seconds at 20 a second would reach about 51, so the value has to be stopped by the
  // bound at 30.
  frames(3 * 60);
  EXPECT_EQ(ClientPrefs::ratingOffset, 30);
  EXPECT_EQ(valueText(*gameplay, kRatingOffset), "30ms");
  silenceMenuSounds();
  up(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_EQ(playing("scrollMenu"), 1) << "letting go of a long hold sounds";
  // A short press and release is one step and one sound only.
  silenceMenuSounds();
  key(SDL_SCANCODE_LEFT);
  EXPECT_EQ(ClientPrefs::ratingOffset, 29);
  EXPECT_EQ(playing("scrollMenu"), 1);
}

TEST_F(OptionsMenuTest, TheFrameRateHeldEitherWayStopsAtItsBounds) {
  Ref<OptionsState> menu = openMenu();
  BaseOptionsMenu* graphics = openPage(*menu, kGraphics);
  ASSERT_TRUE(graphics);
  selectRow(*graphics, kFramerate);
  down(SDL_SCANCODE_RIGHT);
  // The engine runs faster as the rate rises, so its game time per frame of
  // the test's clock shrinks: hold long enough for any of them.
  frames(20 * 60);
  up(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_EQ(ClientPrefs::framerate, 240);
  EXPECT_EQ(valueText(*graphics, kFramerate), "240 FPS");
  EXPECT_EQ(FlxG::get_drawFramerate(), 240);
  down(SDL_SCANCODE_LEFT);
  frames(20 * 60);
  up(SDL_SCANCODE_LEFT);
  frame();
  // The way down covers 180 steps, from 240 to 60, and the engine's rate has to follow to the end,
  // not just the stored setting.
  EXPECT_EQ(ClientPrefs::framerate, 60);
  EXPECT_EQ(FlxG::get_updateFramerate(), 60);
}

TEST_F(OptionsMenuTest, LeftAndRightTogetherCountAsLeft) {
  ClientPrefs::ratingOffset = 0;
  Ref<OptionsState> menu = openMenu();
  BaseOptionsMenu* gameplay = openPage(*menu, kGameplay);
  ASSERT_TRUE(gameplay);
  selectRow(*gameplay, kRatingOffset);
  down(SDL_SCANCODE_LEFT);
  // One frame per press keeps the hold far below half a second, so each change of 1 here comes
  // from a press and not from the run.
  frame();
  EXPECT_EQ(ClientPrefs::ratingOffset, -1);
  down(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_EQ(ClientPrefs::ratingOffset, -2) << "a press of right while left is held steps left";
  // Both keys are let go and a frame is run, so that no key is left held when the test ends.
  up(SDL_SCANCODE_RIGHT);
  up(SDL_SCANCODE_LEFT);
  frame();
}

TEST_F(OptionsMenuTest, AChoiceStepsOncePerPressWrapsAtBothEndsAndNeverRepeatsWhileHeld) {
  Ref<OptionsState> menu = openMenu();
  BaseOptionsMenu* visuals = openPage(*menu, kVisuals);
  ASSERT_TRUE(visuals);
  selectRow(*visuals, kTimeBar);
  EXPECT_EQ(valueText(*visuals, kTimeBar), "Time Left");
  down(SDL_SCANCODE_RIGHT);
  // 90 frames is three times the half second after which a number would start to run, yet the
  // choice moves a single place, from "Time Left" to "Time Elapsed".
  frames(90);
  EXPECT_EQ(ClientPrefs::timeBarType, "Time Elapsed");
  EXPECT_EQ(valueText(*visuals, kTimeBar), "Time Elapsed");
  silenceMenuSounds();
  up(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_EQ(playing("scrollMenu"), 0) << "letting go of a choice is silent";
  // The first press goes from choice 1 back to 0, the second wraps from 0 to 3, the last one.
  key(SDL_SCANCODE_LEFT);
  key(SDL_SCANCODE_LEFT);
  EXPECT_EQ(ClientPrefs::timeBarType, "Disabled");
  // The outer curOption is the page's selected row, the inner one the index of that row's choice.
  EXPECT_EQ(visuals->curOption->curOption, 3);
  key(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(ClientPrefs::timeBarType, "Time Left");
}

TEST_F(OptionsMenuTest, PercentagesShowAHundredfoldAndStepByTheirTenthsUpToTheirBound) {
  // A step of a tenth from 0.95 would give 1.05, so this start shows the cut to the bound of 1. It
  // is set before the page is opened, which lets the row show "95%" from the start.
  ClientPrefs::hitsoundVolume = 0.95;
  Ref<OptionsState> menu = openMenu();
  BaseOptionsMenu* visuals = openPage(*menu, kVisuals);
  ASSERT_TRUE(visuals);
  EXPECT_EQ(valueText(*visuals, kHealthBar), "100%");
  selectRow(*visuals, kHealthBar);
  key(SDL_SCANCODE_LEFT);
  EXPECT_DOUBLE_EQ(ClientPrefs::healthBarAlpha, 0.9);
  EXPECT_EQ(valueText(*visuals, kHealthBar), "90%");
  key(SDL_SCANCODE_ESCAPE);
  frames(2);

  BaseOptionsMenu* gameplay = openPage(*menu, kGameplay);
  ASSERT_TRUE(gameplay);
  EXPECT_EQ(valueText(*gameplay, kHitsound), "95%");
  selectRow(*gameplay, kHitsound);
  key(SDL_SCANCODE_RIGHT);
  EXPECT_DOUBLE_EQ(ClientPrefs::hitsoundVolume, 1);
  EXPECT_EQ(valueText(*gameplay, kHitsound), "100%");
}

TEST_F(OptionsMenuTest, SafeFramesStepByATenthWithOneDecimalBetweenTwoAndTen) {
  ClientPrefs::safeFrames = 10;
  Ref<OptionsState> menu = openMenu();
  BaseOptionsMenu* gameplay = openPage(*menu, kGameplay);
  ASSERT_TRUE(gameplay);
  selectRow(*gameplay, kSafeFrames);
  key(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(ClientPrefs::safeFrames, 10);
  // 10 - 0.1 - 0.1 - 0.1 in doubles is 9.700000000000003: the page keeps
  // one decimal.
  for (int i = 0; i < 3; ++i) key(SDL_SCANCODE_LEFT);
  // An exact comparison on purpose: the value has to be rounded after each step to the double
  // nearest 9.7, as a tiny remainder would fail here.
  EXPECT_EQ(ClientPrefs::safeFrames, 9.7);
  EXPECT_EQ(valueText(*gameplay, kSafeFrames), "9.7");
  down(SDL_SCANCODE_LEFT);
  // The first step gives 9.6, and from there 76 more steps of a tenth lead to 2, where the hold
  // must stop. The text then shows "2", without a decimal.
  frames(60 * 3);
  up(SDL_SCANCODE_LEFT);
  frame();
  EXPECT_EQ(ClientPrefs::safeFrames, 2);
  EXPECT_EQ(valueText(*gameplay, kSafeFrames), "2");
}

TEST_F(OptionsMenuTest, ResetWritesEveryDefaultRunsEveryCallbackAndSoundsOnce) {
  // These are moved off their defaults before the page is built, so the page starts out showing
  // them and the reset has something to change on screen as well as in the settings.
  ClientPrefs::noteSplashes = false;
  ClientPrefs::timeBarType = "Disabled";
  ClientPrefs::healthBarAlpha = 0.3;
  ClientPrefs::pauseMusic = "None";
  Ref<OptionsState> menu = openMenu();
  auto* visuals = dynamic_cast<VisualsUISubState*>(openPage(*menu, kVisuals));
  ASSERT_TRUE(visuals);
  EXPECT_FALSE(box(*visuals, kNoteSplashes)->get_daValue());
  EXPECT_EQ(valueText(*visuals, kPauseSong), "None");
  silenceMenuSounds();
  key(SDL_SCANCODE_R);
  EXPECT_TRUE(ClientPrefs::noteSplashes);
  EXPECT_EQ(ClientPrefs::timeBarType, "Time Left");
  EXPECT_DOUBLE_EQ(ClientPrefs::healthBarAlpha, 1);
  EXPECT_EQ(ClientPrefs::pauseMusic, "Quenlow");
  EXPECT_TRUE(box(*visuals, kNoteSplashes)->get_daValue());
  EXPECT_EQ(valueText(*visuals, kTimeBar), "Time Left");
  EXPECT_EQ(valueText(*visuals, kHealthBar), "100%");
  EXPECT_EQ(valueText(*visuals, kPauseSong), "Quenlow");
  // The row's index has to go back with the setting. Left at the old choice, the next press of
  // left or right would step from "Disabled" instead of from "Time Left".
  EXPECT_EQ(visuals->optionsArray[kTimeBar]->curOption, 0);
  EXPECT_EQ(playing("cancelMenu"), 1);
  // The pause song's callback ran: its track plays as the music.
  ASSERT_TRUE(music());
  // The setting holds the song's display name "Quenlow", while the track is found under the
  // lower-case name. Comparing the sound objects shows which track is loaded.
  EXPECT_EQ(music()->_sound, Paths::music("quenlow"));
  EXPECT_TRUE(visuals->changedMusic);
  // Leaving the page starts the menu music again, from its beginning.
  key(SDL_SCANCODE_ESCAPE);
  frames(2);
  ASSERT_TRUE(music());
  // The page remembers in changedMusic that it replaced the music, and closing it puts the menu
  // track back. The time is in milliseconds, so under 200 means it has only just started.
  EXPECT_EQ(music()->_sound, Paths::music("ombrivo"));
  EXPECT_LT(music()->get_time(), 200);
  EXPECT_DOUBLE_EQ(music()->get_volume(), 1);
}

TEST_F(OptionsMenuTest, ThePreviewCharacterShowsOnlyBesideTheAntiAliasingRowAndKeepsDancing) {
  Ref<OptionsState> menu = openMenu();
  BaseOptionsMenu* graphics = openPage(*menu, kGraphics);
  ASSERT_TRUE(graphics);
  ASSERT_TRUE(graphics->boyfriend);
  Character& bf = *graphics->boyfriend;
  // Slots are drawn in order, so slot 1 puts the character over the backdrop in slot 0 and behind
  // the page's later members.
  EXPECT_EQ(graphics->slot(1), &bf) << "just above the backdrop";
  EXPECT_TRUE(bf.isPlayer);
  EXPECT_FALSE(bf.get_visible());
  key(SDL_SCANCODE_DOWN);
  EXPECT_TRUE(bf.get_visible());
  EXPECT_DOUBLE_EQ(bf.get_x(), 840);
  // Dancing on: after a few seconds an animation is still running.
  frames(240);
  // A dance that ran once would have finished during these four seconds, so an unfinished
  // animation shows that the page starts it again.
  ASSERT_TRUE(bf.animation->get_curAnim());
  EXPECT_FALSE(bf.animation->get_finished());
  key(SDL_SCANCODE_DOWN);
  EXPECT_FALSE(bf.get_visible());
}

// ---- what the settings pages change at once

TEST_F(OptionsMenuTest, TheFrameRateChangesTheEngineAtOnceBothWays) {
  Ref<OptionsState> menu = openMenu();
  BaseOptionsMenu* graphics = openFramerateRow(*menu, 60);
  ASSERT_TRUE(graphics);
  key(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(FlxG::get_drawFramerate(), 61);
  EXPECT_EQ(FlxG::get_updateFramerate(), 61);
  EXPECT_EQ(valueText(*graphics, kFramerate), "61 FPS");
  key(SDL_SCANCODE_LEFT);
  // The first press goes from 61 to 60; the second is stopped by the lower bound, and the engine
  // has to stay at 60 with the setting.
  key(SDL_SCANCODE_LEFT);
  EXPECT_EQ(ClientPrefs::framerate, 60) << "not below 60";
  EXPECT_EQ(FlxG::get_drawFramerate(), 60);
  EXPECT_EQ(FlxG::get_updateFramerate(), 60);
}

TEST_F(OptionsMenuTest, AntiAliasingChangesThePagesOwnPicturesAtOnceButNotItsTexts) {
  ClientPrefs::globalAntialiasing = true;
  Ref<OptionsState> menu = openMenu();
  BaseOptionsMenu* graphics = openPage(*menu, kGraphics);
  ASSERT_TRUE(graphics);
  auto* backdrop = dynamic_cast<FlxSprite*>(graphics->slot(0));
  Alphabet* title = nullptr;
  // The title has no field of its own to read here, so it is found among the page's members by its
  // type and text.
  for (int32_t i = 0; i < graphics->slotCount(); ++i)
    if (auto* a = dynamic_cast<Alphabet*>(graphics->slot(i)); a && a->text == "Graphics") title = a;
  ASSERT_TRUE(backdrop && title);
  // The smoothing of the description and the rows is noted before the switch; the test does not
  // ask which value it is, only that the switch leaves it as it was.
  const bool descSmooth = graphics->descText->get_antialiasing();
  const bool rowSmooth = graphics->grpOptions->member(0)->get_antialiasing();
  selectRow(*graphics, kAntiAliasing);
  key(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(ClientPrefs::globalAntialiasing);
  EXPECT_FALSE(backdrop->get_antialiasing());
  EXPECT_FALSE(graphics->boyfriend->get_antialiasing());
  EXPECT_FALSE(graphics->descBox->get_antialiasing());
  EXPECT_FALSE(title->get_antialiasing());
  // The title is made up of letter sprites that each have their own smoothing, so setting it on
  // the title alone would change nothing visible. The check for letters comes first because front
  // needs at least one.
  ASSERT_FALSE(title->lettersArray.empty());
  EXPECT_FALSE(title->lettersArray.front()->get_antialiasing());
  EXPECT_EQ(graphics->descText->get_antialiasing(), descSmooth);
  EXPECT_EQ(graphics->grpOptions->member(0)->get_antialiasing(), rowSmooth);
  key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(backdrop->get_antialiasing());
  EXPECT_TRUE(graphics->boyfriend->get_antialiasing());
}

TEST_F(OptionsMenuTest, ThePauseSongNoneSilencesTheMusicAtOnceAndLeavingRestartsTheMenuMusic) {
  ClientPrefs::pauseMusic = "Velloran";
  Ref<OptionsState> menu = openMenu();
  auto* visuals = dynamic_cast<VisualsUISubState*>(openPage(*menu, kVisuals));
  ASSERT_TRUE(visuals);
  selectRow(*visuals, kPauseSong);
  FlxSound* before = music();
  ASSERT_TRUE(before);
  // "None" stands just before "Velloran" in the choices, so one press of left reaches it. The
  // sound object stays and only its volume drops to 0.
  key(SDL_SCANCODE_LEFT);
  EXPECT_EQ(ClientPrefs::pauseMusic, "None");
  EXPECT_EQ(music(), before);
  EXPECT_DOUBLE_EQ(before->get_volume(), 0);
  // Gives the muted music a second to run on, so that a time below 200 after leaving can only come
  // from a restart and not from the old track turned up again.
  frames(60);
  key(SDL_SCANCODE_ESCAPE);
  frames(2);
  ASSERT_TRUE(music());
  EXPECT_EQ(music()->_sound, Paths::music("ombrivo"));
  EXPECT_LT(music()->get_time(), 200) << "from its beginning";
  EXPECT_DOUBLE_EQ(music()->get_volume(), 1);

  // A visit that leaves the pause song alone leaves the music alone.
  FlxSound* menuMusic = music();
  // Lets the restarted track get well past its start, so that a second restart would show as a
  // smaller time than the one noted next.
  frames(60);
  const double played = menuMusic->get_time();
  ASSERT_TRUE(openPage(*menu, kVisuals));
  key(SDL_SCANCODE_DOWN);
  key(SDL_SCANCODE_ESCAPE);
  frames(2);
  EXPECT_EQ(music(), menuMusic);
  EXPECT_GT(menuMusic->get_time(), played);
}

}  // namespace options_menu_test
