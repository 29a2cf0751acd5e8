// A chart whose events hold long values, open in the chart editor: each
// event's label on the grid shows a few lines, its values cut with "...",
// while the Events tab's field holds the whole value; the labels are made
// from content's share of the memory budget, so the editor's own pictures
// always have room, and it is pictured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/input/mouse/FlxMouse.h"
#include "platform/BitmapData.h"
#include "platform/MemoryBudget.h"
#include "platform/TextField.h"
#include "source/editors/AttachedFlxText.h"
#include "source/editors/ChartingState.h"
#include "source/play/PlayState.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/ChartEditorEnv.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

using platform::MemoryBudget;
using platform::MemoryUse;

constexpr size_t kMiB = size_t(1) << 20;

class ChartEditorLongEventsTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    if (IsSkipped()) return;
    bt_test::forgetChartEditorSettings();
    ChartingState::curSection = 0;
    ChartingState::lastSong.clear();
  }
  void TearDown() override {
    MemoryBudget::setLimit(0);
    PlayState::SONG.reset();
    SongOnWindowEnv::TearDown();
  }
  // The shown section's event labels.
  static std::vector<AttachedFlxText*> eventLabels(ChartingState& editor) {
    std::vector<AttachedFlxText*> labels;
    for (const Ref<FlxBasic>& member : editor.curRenderedNoteType->members)
      if (auto* label = dynamic_cast<AttachedFlxText*>(member.get()); label && label->get_text().rfind("Event", 0) == 0)
        labels.push_back(label);
    return labels;
  }
  TraceCapture traces;
};

// One section at 150 BPM (1600 ms) holding `count` events whose two values
// are `length` characters each ("0123456789" over and over, the second
// value with a line break near its start).
ChartData longEvents(int count, size_t length) {
  ChartData chart;
  chart.song = "first-light";
  chart.bpm = 150;
  chart.speed = 1;
  chart.player1 = "bf";
  chart.player2 = "dad";
  chart.gfVersion = "gf";
  chart.stage = "stage";
  ChartSection section;
  section.mustHitSection = true;
  chart.notes = {section, ChartSection()};
  std::string value;
  while (value.size() < length) value += "0123456789";
  value.resize(length);
  std::string broken = value;
  broken[5] = '\n';
  chart.events = std::vector<ChartEvent>();
  for (int i = 0; i < count; ++i)
    chart.events->push_back(ChartEvent{1500.0 * i / count, {{"Change Scroll Speed", value, broken}}});
  return chart;
}

TEST_F(ChartEditorLongEventsTest, EventLabelsOfLongValuesAreAFewLinesAndTheEditorKeepsItsOwnPictures) {
  // Room for the editor and little more: a few of the labels as they were
  // drawn (400 × 3200 pixels each) would take it all.
  MemoryBudget::setLimit(MemoryBudget::used() + 256 * kMiB);
  ChartingState* editor = bt_test::openChartEditor(longEvents(300, 8000), [this] { frames(3); });
  ASSERT_TRUE(editor);
  editor->ignoreWarnings = true;
  frames(2);

  const std::vector<AttachedFlxText*> labels = eventLabels(*editor);
  ASSERT_EQ(labels.size(), 300u);
  for (AttachedFlxText* label : {labels.front(), labels.back()}) {
    const std::string shown = label->get_text();
    // The event's name and time, then each value's first line, cut.
    EXPECT_NE(shown.find("\nValue 1: 0123456789"), std::string::npos) << shown;
    EXPECT_NE(shown.find("...\nValue 2: 01234..."), std::string::npos) << shown;
    EXPECT_LT(shown.size(), 200u);
    // A few lines of a 12-pixel font, not three thousand pixels.
    EXPECT_LT(label->get_height(), 100);
    ASSERT_TRUE(label->get_graphic() && label->get_graphic()->get_bitmap());
    EXPECT_EQ(label->get_graphic()->get_bitmap()->memoryUse(), MemoryUse::ContentPixels);
  }
  // Every line's head is on the window: the labels stand right-aligned to
  // the grid, and a line too wide for the room would begin off its left edge.
  for (AttachedFlxText* label : labels) {
    ASSERT_TRUE(label->textField);
    const double left = label->getScreenBounds(nullptr, FlxG::camera.get())->x;
    ASSERT_EQ(label->textField->numLines(), 3) << label->get_text();
    for (int i = 0; i < label->textField->numLines(); ++i) {
      const platform::TextLineMetrics line = label->textField->getLineMetrics(i);
      EXPECT_GE(left + line.x, 0) << "line " << i << " of " << label->get_text();
      EXPECT_LE(left + line.x + line.width, label->get_x() - FlxG::camera->scroll->get_x() + label->get_fieldWidth())
          << "line " << i << " ends at the grid";
    }
  }
  EXPECT_FALSE(traces.mentions("refused")) << "nothing of the editor or its labels was refused";
  // The editor's own next picture (16 MiB) loads.
  EXPECT_TRUE(platform::BitmapData::create(2048, 2048));

  // The Events tab shows the whole value of a selected event.
  editor->selectEntry(ChartingState::EntryRef{ChartingState::EntryRef::Kind::Event, 0, 0});
  frames(1);
  ASSERT_TRUE(editor->value1InputText);
  EXPECT_EQ(editor->value1InputText->get_text().size(), 8000u);

  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "chart_editor_long_event_values", 8, 400));
}

}  // namespace
