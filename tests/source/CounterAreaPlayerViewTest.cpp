// The frame-rate counter over the screens that draw at the top left: the
// real program's start-up (see WholeSongRun.h), the counter shown, and each
// editor and menu opened in turn. Nothing a screen draws there (a text's
// letters, a sprite that is not a backdrop the counter sits on) meets the
// counter's backing, whose place the counter itself gives.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxRect.h"
#include "engine/text/FlxText.h"
#include "platform/TextField.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Convert.h"
#include "source/boot/FPS.h"
#include "source/boot/Main.h"
#include "source/core/ClientPrefs.h"
#include "source/editors/CharacterEditorState.h"
#include "source/editors/ChartingState.h"
#include "source/editors/DialogueCharacterEditorState.h"
#include "source/editors/DialogueEditorState.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/editors/MenuCharacterEditorState.h"
#include "source/editors/WeekEditorFreeplayState.h"
#include "source/editors/WeekEditorState.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/PlazmoCreditsMenu.h"
#include "source/menus/StoryMenuState.h"
#include "source/options/ControlsSubState.h"
#include "source/options/GameplaySettingsSubState.h"
#include "source/options/GraphicsSettingsSubState.h"
#include "source/options/NotesSubState.h"
#include "source/options/OptionsState.h"
#include "source/options/VisualsUISubState.h"
#include "source/play/PlayState.h"
#include "tests/source/WholeSongRun.h"

namespace counter_area_player_view_test {

using bt_test::WholeSongRun;

// A sprite's drawn box on the game's window, through its first camera.
platform::Rectangle onWindow(FlxSprite& sprite, FlxCamera& camera) {
  Ref<FlxRect> box = sprite.getScreenBounds(nullptr, &camera);
  const double zoom = camera.get_zoom(), half = camera.get_width() / 2.0, halfY = camera.get_height() / 2.0;
  return platform::Rectangle(camera.get_x() + half + (box->x - half) * zoom, camera.get_y() + halfY + (box->y - halfY) * zoom,
                             box->width * zoom, box->height * zoom);
}

// Where a text's letters are within its box (its field may be far wider
// than its words); none when it shows no letter.
std::optional<platform::Rectangle> letters(FlxText& text) {
  platform::TextField* field = text.textField.get();
  if (!field || text.get_text().empty()) return std::nullopt;
  double left = 1e9, right = -1e9, top = 2, bottom = 2, at = 2;
  for (int i = 0; i < field->numLines(); ++i) {
    const platform::TextLineMetrics line = field->getLineMetrics(i);
    if (line.width > 0) {
      left = std::min(left, line.x);
      right = std::max(right, line.x + line.width);
      if (bottom == 2) top = at;
      bottom = at + line.height;
    }
    at += line.height;
  }
  if (right <= left) return std::nullopt;
  return platform::Rectangle(left, top, right - left, bottom - top);
}

bool meets(const platform::Rectangle& a, const platform::Rectangle& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool holds(const platform::Rectangle& outer, const platform::Rectangle& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height;
}

// What the screen shows under `area`: every visible text whose letters meet
// it, and every visible sprite that meets it without being a backdrop (a
// tiled backdrop, a panel at least half the window each way, or a bar at
// least half the window across that holds the whole area), named with
// where it is.
void under(FlxBasic* object, const platform::Rectangle& area, std::vector<std::string>& found) {
  if (!object || !object->get_exists() || !object->get_visible()) return;
  if (FlxTypedGroupBase* group = FlxTypedGroupBase::resolveGroup(object)) {
    for (const Ref<FlxBasic>& member : group->members) under(member.get(), area, found);
    return;
  }
  auto* sprite = dynamic_cast<FlxSprite*>(object);
  if (!sprite || sprite->get_alpha() <= 0) return;
  FlxCameraListRef cameras = sprite->get_cameras();
  if (!cameras || cameras->empty() || !cameras->at(0)) return;
  FlxCamera& camera = *cameras->at(0);
  if (!camera.get_visible() || camera.get_alpha() <= 0) return;
  const platform::Rectangle box = onWindow(*sprite, camera);
  platform::Rectangle drawn = box;
  std::string what = sprite->getClass() ? std::string(sprite->getClass()->shortName()) : std::string("sprite");
  if (auto* text = dynamic_cast<FlxText*>(sprite)) {
    std::optional<platform::Rectangle> inside = letters(*text);
    if (!inside) return;
    const double zoom = camera.get_zoom();
    drawn = platform::Rectangle(box.x + inside->x * zoom, box.y + inside->y * zoom, inside->width * zoom,
                                inside->height * zoom);
    what += " \"" + text->get_text().substr(0, 40) + "\"";
  } else if (dynamic_cast<FlxBackdrop*>(sprite) || (box.width >= FlxG::width / 2.0 && box.height >= FlxG::height / 2.0) ||
             (holds(box, area) && (box.width >= FlxG::width / 2.0 || box.height >= FlxG::height / 2.0))) {
    return;  // a tiled backdrop, a panel or a bar the counter sits on
  }
  if (!meets(drawn, area)) return;
  found.push_back(what + " at (" + floatToText(drawn.x) + ", " + floatToText(drawn.y) + ", " +
                  floatToText(drawn.width) + " x " + floatToText(drawn.height) + ")");
}

std::vector<std::string> underTheCounter(const platform::Rectangle& area) {
  std::vector<std::string> found;
  for (FlxState* screen = FlxG::get_state(); screen; screen = screen->subState.get())
    for (const Ref<FlxBasic>& member : screen->members) under(member.get(), area, found);
  return found;
}

struct Visit {
  const char* name;
  std::function<Ref<FlxState>()> screen;
  // A page opened over the screen once it stands (none: the screen alone).
  std::function<Ref<FlxSubState>()> page;
  // What is done on the screen once it stands (none: nothing).
  std::function<void()> then;
};

TEST(CounterAreaPlayerViewTest, NothingAScreenDrawsAtTheTopLeftIsUnderTheShownCounter) {
  WholeSongRun run([] { return make<MainMenuState>(); }, {}, nullptr, 1280, 720);
  if (!run.ready()) GTEST_SKIP() << "no window or no loopback sound device";
  run.drawFrames = false;
  run.frames(30);
  ASSERT_TRUE(Main::fpsVar);
  ASSERT_TRUE(ClientPrefs::showFPS) << "the counter is shown by default";
  ASSERT_TRUE(Main::fpsVar->visible());

  const Visit visits[] = {
      {"chart editor", [] { return make<ChartingState>(); }, nullptr},
      {"character editor", [] { return make<CharacterEditorState>("dad", false); }, nullptr},
      {"dialogue editor", [] { return make<DialogueEditorState>(); }, nullptr},
      {"dialogue portrait editor", [] { return make<DialogueCharacterEditorState>(); }, nullptr},
      {"dialogue portrait editor's offsets", [] { return make<DialogueCharacterEditorState>(); }, nullptr,
       [] {
         auto* editor = dynamic_cast<DialogueCharacterEditorState*>(FlxG::get_state());
         ASSERT_TRUE(editor);
         editor->UI_mainbox->set_selected_tab_id(std::string("Animations"));
       }},
      {"menu character editor", [] { return make<MenuCharacterEditorState>(); }, nullptr},
      {"week editor", [] { return make<WeekEditorState>(Dynamic()); }, nullptr},
      {"week editor's free-play view", [] { return make<WeekEditorFreeplayState>(WeekEditorState::newWeekRecord()); },
       nullptr},
      {"editor menu", [] { return make<MasterEditorMenu>(); }, nullptr},
      {"main menu", [] { return make<MainMenuState>(); }, nullptr},
      {"story menu", [] { return make<StoryMenuState>(); }, nullptr},
      {"free play", [] { return make<FreeplayState>(); }, nullptr},
      {"credits", [] { return make<PlazmoCreditsMenu>(); }, nullptr},
      {"options menu", [] { return make<OptionsState>(); }, nullptr},
      {"graphics page", [] { return make<OptionsState>(); }, [] { return Ref<FlxSubState>(make<GraphicsSettingsSubState>()); }},
      {"visuals page", [] { return make<OptionsState>(); }, [] { return Ref<FlxSubState>(make<VisualsUISubState>()); }},
      {"gameplay page", [] { return make<OptionsState>(); }, [] { return Ref<FlxSubState>(make<GameplaySettingsSubState>()); }},
      {"controls page", [] { return make<OptionsState>(); }, [] { return Ref<FlxSubState>(make<ControlsSubState>()); }},
      {"note colours page", [] { return make<OptionsState>(); }, [] { return Ref<FlxSubState>(make<NotesSubState>()); }},
  };
  for (const Visit& visit : visits) {
    SCOPED_TRACE(visit.name);
    PlayState::SONG.reset();
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(visit.screen());
    run.frames(60);  // set up, faded in, the rows glided into their slots
    if (visit.page) {
      ASSERT_TRUE(FlxG::get_state());
      FlxG::get_state()->openSubState(visit.page());
      run.frames(60);
    }
    if (visit.then) {
      visit.then();
      run.frames(2);
    }
    const platform::Rectangle area = Main::fpsVar->backingArea();
    ASSERT_GT(area.width, 0);
    ASSERT_GT(area.height, 30) << "both of the counter's lines";
    const std::vector<std::string> found = underTheCounter(area);
    std::string list;
    for (const std::string& line : found) list += "\n  " + line;
    EXPECT_TRUE(found.empty()) << "under the counter at (" << area.x << ", " << area.y << ", " << area.width << " x "
                               << area.height << "):" << list;
  }
}

}  // namespace counter_area_player_view_test
