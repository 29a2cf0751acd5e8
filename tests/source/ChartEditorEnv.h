#pragma once
// The chart editor as its tests open it: the editor's remembered settings
// and autosave forgotten first, then a new editor switched to on a chart
// (none: a new chart) without the screen fades, as the song screen hands
// one over in `PlayState::SONG`.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/util/FlxSave.h"
#include "platform/fs/FileSystem.h"
#include "source/data/Song.h"
#include "source/editors/ChartingState.h"
#include "source/play/PlayState.h"

namespace bt_test {

// The chart editor's autosave as its file holds it; none when there is none.
inline std::optional<std::string> storedAutosave() {
  const std::string path = ChartingState::autosavePath();
  return path.empty() ? std::nullopt : platform::FileSystem::readText(path);
}

inline void forgetChartEditorSettings() {
  if (const std::string path = ChartingState::autosavePath(); !path.empty()) platform::FileSystem::deleteFile(path);
  if (!FlxG::save) return;
  for (const char* key : ChartingState::kSettingKeys) FlxG::save->data.remove(key);
  FlxG::save->data.remove("autosave");
}

// The editor after `settle` (the frames that set it up and show it).
inline ChartingState* openChartEditor(const std::optional<ChartData>& chart, const std::function<void()>& settle) {
  PlayState::SONG = chart;
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<ChartingState>());
  settle();
  auto* editor = dynamic_cast<ChartingState*>(FlxG::get_state());
  EXPECT_TRUE(editor);
  return editor;
}

}  // namespace bt_test
