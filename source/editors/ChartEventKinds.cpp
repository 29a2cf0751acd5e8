// The event kinds the chart editor offers in its events tab, in the order
// the list shows them: each has the name a chart's event entry stores and
// the help text shown under the list. Row 0, the empty name, is "no event".
// The song screen's event handling acts on these names.

#include "source/editors/ChartingState.h"

namespace {

const char* const kPlaysEvent = "Calling it plays the event";
const char* const kTargetBoolean = "Value 1: The Target Boolean";
const char* const kSetText = "Value 1: The text you wanna set.\nValue 2: The duration for steps. (OPTIONAL)";
const char* const kSequence = "Call it to trigger event sequence.";
const char* const kEndSequence = "Call it to trigger the end event sequence.";
const char* const kSunSequence = "Call it to trigger the sun event sequence.";
const char* const kAlphaInSteps = "Value 1: Target Alpha\nValue 2: Duration (In Steps)";
const char* const kCameraZoomAdd =
    "Adds a beat of zoom to the camera and the HUD.\n"
    "Value 1: Camera zoom add (Default: 0.015)\nValue 2: UI zoom add (Default: 0.03)\n"
    "Leave the values blank if you want to use Default.";

std::vector<ChartEventKind> makeKinds() {
  return {
      {"", "Nothing. Yep, that's right."},
      {"Puppets Intro", kPlaysEvent},
      {"Puppets Dance", kPlaysEvent},
      {"Tuskel Intro Event", kPlaysEvent},
      {"Tuskel Intro Finish Event", "Calling it finishes the event"},
      {"Chat Character Message", "Value 1: Target Character (dad, gf, bf)\nValue 2: Target Message"},
      {"Tween BlackScreen Alpha", "Value 1: Target Alpha\nValue 2: Target Duration (in steps)"},
      {"Tween BlackScreen Colour",
       "Tweens the BlackScreen Colour.\nValue 1: RGB Code separated by commas.\nValue 2: Duration in the form of how "
       "many steps."},
      {"Modern Join Player", "Makes a player join the player list in the Modern HUD.\nValue 1: Target Player"},
      {"Modern Leave Player", "Makes a player leave the player list in the Modern HUD.\nValue 1: Target Player"},
      {"Modern Set Main Player", "Sets the Main Player of the Modern HUD.\nValue 1: Target Player"},
      {"Set CamDirectionOffset", "Value 1: Sets the Camera Direction Offset Value"},
      {"Set Character Zoom",
       "The zoom for a character if their section is playing.\nValue 1: Target Zoom (Blank is defaultCamZoom)\nValue "
       "2: Target Character (bf, dad)"},
      {"Set IsCamTweened", kTargetBoolean},
      {"Set Is Cam Zoom", kTargetBoolean},
      {"Set Section Zoom Value", kTargetBoolean},
      {"Set Character ScrollFactor", "Value 1: Target Character (dad, gf, bf)\nValue 2: Scroll X, Scroll Y"},
      {"Panel Event", "Value 1: Target Panel (Int)\nValue 2: Target Duration (In Steps)"},
      {"Finish Panel Event", "Finishes the panel events\nValue 1: BG Fade out duration"},
      {"Tween Panel BG Event", "Tweens the panel's bg alpha\nValue 1: Target Alpha\nValue 2: Target Duration (in steps)"},
      {"Set Hint Text", kSetText},
      {"Set WhiteScreen Text", kSetText},
      {"Set Character Alpha", "Value 1: Character to set alpha (dad, bf, gf)\nValue 2: Target Alpha"},
      {"Tween Character Alpha", "Value 1: Character to set alpha (dad, bf, gf)\nValue 2: Target Alpha, Duration in steps"},
      {"Tween Character Scale",
       "Value 1: Character to set scale (dad, bf, gf)\nValue 2: Scale X, Scale Y, Duration in Steps"},
      {"Reset Camera Filters", "Calling this resets camera filters / side bars"},
      {"Re-apply Camera Filters", "Calling this re-applies the camera filters set at the start of the song."},
      {"WR Event 1", "Calls the Within Reach Event"},
      {"Mono Punch Event", "Calls the Mono Punch Event"},
      {"Mono Punch Event 2", "Calls the Mono Punch Event 2"},
      {"Mono Second Phase Event", "Calls the Mono Second Phase Event"},
      {"Girl Join Event", "Makes Player Join the game on the old plazmo hud"},
      {"Girl Leave Event", "Makes Player leave the game on old plazmo hud."},
      {"Girl Killed Event 1", kSequence},
      {"Girl Killed Event 2", kSequence},
      {"Girl Killed Event 3", kSequence},
      {"Killer End Event 1", kSequence},
      {"Moonlight End Event 1", kEndSequence},
      {"Moonlight End Event 2", kEndSequence},
      {"Moonlight End Event 3", kEndSequence},
      {"Moonlight Sun Event 1", kSunSequence},
      {"Moonlight Sun Event 2", kSunSequence},
      {"Moonlight Moon Event", "Call it to trigger the moon event sequence."},
      {"Tween BG Text Colour",
       "Tweens the MOONLIGHT BG Text Colour.\nValue 1: RGB Code separated by commas.\nValue 2: Duration in the form of "
       "how many steps."},
      {"Tween BG Text Alpha", kAlphaInSteps},
      {"Tween BG Colour",
       "Tweens the MOONLIGHT BG Colour.\nValue 1: RGB Code separated by commas.\nValue 2: Duration in the form of how "
       "many steps."},
      {"Tween Eye Alpha", kAlphaInSteps},
      {"Tween Eye Shake", "Value 1: Target Shake Value\nValue 2: Duration (In Steps)"},
      {"RPS Choice",
       "Value 1: Write 'true' if the choices are returning\nValue 2: Write 'true' if the choices are evil."},
      {"Tuskel Running Event", "If the tuskel sprite exists in the bg, it will play the animation"},
      {"IWRF Event", "Value 1: Write true if you want the stage sprite to appear"},
      {"Mod Freak Event", "Value 1: Write true if you want the sprites to appear"},
      {"Angry Tuskel Event", "Value 1: Write true if you want the sprite to appear"},
      {"Toggle Cam Lock", "Toggles the camera lock from being static to lerping."},
      {"Player Votes", "Does the events for sketch."},
      {"Curve Shader Tween",
       "Value 1: Target Curve Value, Duration (in the amount of steps you want)\nValue 2: Easing Style (e.g. "
       "quadout)"},
      {"Chromatic Shader Tween",
       "Value 1: Target Chrom Abb. Value, Duration (in the amount of steps you want)\nValue 2: Easing Style (e.g. "
       "quadout)"},
      {"Blur Tween",
       "Value 1: Target Value, Duration (in the amount of steps you want)\nValue 2: Easing Style (e.g. quadout)"},
      {"Camera Zoom Tween",
       "Tweens the zoom of the game camera.\nValue 1: Target Value, Duration (in the amount of steps you want)\nValue "
       "2: Easing Style (e.g. quadout)"},
      {"Hey!",
       "Plays the \"Hey!\" animation on the chosen characters.\nValue 1: BF = Only Boyfriend, GF = Only "
       "Girlfriend,\nSomething else = Both.\nValue 2: Custom animation duration,\nleave it blank for 0.6s"},
      {"Set GF Speed",
       "Sets GF head bopping speed,\nValue 1: 1 = Normal speed,\n2 = 1/2 speed, 4 = 1/4 speed etc.\nSlower "
       "bopping suits calm passages.\n\nWarning: Value must be integer!"},
      {"Add Camera Zoom", kCameraZoomAdd},
      {"Chrom Add Camera Zoom", kCameraZoomAdd},
      {"Curve Add Camera Zoom", kCameraZoomAdd},
      {"Chrom Curve Add Camera Zoom", kCameraZoomAdd},
      {"Play Animation",
       "Plays an animation on a Character,\nonce the animation is completed,\nthe animation changes to Idle\n\nValue "
       "1: Animation to play.\nValue 2: Character (Dad, BF, GF)"},
      {"Camera Follow Pos",
       "Value 1: X\nValue 2: Y\n\nThe camera won't change the follow point\nafter using this, for getting it "
       "back\nto normal, leave both values blank."},
      {"Alt Idle Animation",
       "Sets a specified suffix after the idle animation name.\nYou can use this to trigger 'idle-alt' if you "
       "set\nValue 2 to -alt\n\nValue 1: Character to set (Dad, BF or GF)\nValue 2: New suffix (Leave it blank to "
       "disable)"},
      {"Screen Shake",
       "Value 1: Camera shake\nValue 2: HUD shake\n\nEvery value works as the following example: \"1, "
       "0.05\".\nThe first number (1) is the duration.\nThe second number (0.05) is the intensity."},
      {"Change Character", "Value 1: Character to change (Dad, BF, GF)\nValue 2: New character's name"},
      {"Change Scroll Speed",
       "Value 1: Scroll Speed Multiplier (1 is default)\nValue 2: Time it takes to change fully in seconds."},
  };
}

}  // namespace

const std::vector<ChartEventKind>& builtInChartEventKinds() {
  static const std::vector<ChartEventKind> kinds = makeKinds();
  return kinds;
}
