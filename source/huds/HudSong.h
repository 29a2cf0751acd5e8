#pragma once
// What the HUDs read of the running song screen, in one place: the screen
// itself (`PlayState.instance`; null when no song screen lives), the
// class-level values they lay out by, and the tagged tween that a miss's
// vignette flash is kept under. The screen's instance fields are read
// directly through its header.

#include <functional>
#include <string>

#include "runtime/Object.h"

class FlxTween;
class PlayState;

namespace hudsong {

PlayState* running();
// `PlayState.STRUM_X`, the receptor rows' x the time text is placed by.
double strumX();
// `PlayState.curStage`.
std::string stage();
// The running chart's song name; empty without one.
std::string songName();
// Stores `tween` in the song's `modchartTweens` under `tag`, cancelling the
// tween the tag held; the tween's end takes the tag out again while the tag
// still names it.
void keepTagged(PlayState& song, const std::string& tag, const Ref<FlxTween>& tween);
// The completion that takes `tag` out of the song's tagged tweens (see above).
std::function<void(FlxTween*)> tagRemover(PlayState& song, const std::string& tag);

}  // namespace hudsong
