#pragma once
// The package engine.system.debug.completion for game code: every class of the package.

#include "engine/system/debug/completion/CompletionList.h"
#include "engine/system/debug/completion/CompletionListEntry.h"
#include "engine/system/debug/completion/CompletionListScrollBar.h"
