#pragma once
// Each built-in stage's props, drawn and written by one function per stage.

#include <string_view>
#include <vector>

#include "platform/BitmapData.h"
#include "runtime/Object.h"
#include "tools/content/kit/Content.h"

namespace props {

// A Sparrow atlas of one animation: `frames` under `prefix`, which the game
// plays and which must select all of them.
void writeAnimation(kit::Content& out, std::string_view key, kit::Library library, std::string_view prefix,
                    const std::vector<Ref<platform::BitmapData>>& frames);

void makeKiller(kit::Content& out);
void makeObby(kit::Content& out);
void makeObbyPanels(kit::Content& out);
void makeComputerAndTower(kit::Content& out);
void makeVoid(kit::Content& out);
void makeTv(kit::Content& out);

}  // namespace props
