#pragma once
// The names of the built-in stages' animated props and pictures that the game
// asks for by key. Where the song screen plays a prefix, the prefix is here
// too, so the stage builder and the content agree on one spelling.

#include <string_view>

namespace props::keys {

// The killer stage (images under stages/killer/).
inline constexpr std::string_view kKillerFolder = "stages/killer/";
inline constexpr std::string_view kKillerBackground = "stages/killer/alley";
inline constexpr std::string_view kGirlKilled = "stages/killer/girlkilled";  // shared
inline constexpr std::string_view kGirlKilledWalk = "girlkilled walkin";
inline constexpr std::string_view kStrangler = "stages/killer/strangler";  // shared
inline constexpr std::string_view kStranglerIdle = "strangler idle";
inline constexpr std::string_view kStranglerStrangle = "strangler strangle";
inline constexpr std::string_view kGirlTorso = "stages/killer/girltorso";  // shared
inline constexpr std::string_view kGirlLimb = "stages/killer/girllimb";    // shared
inline constexpr std::string_view kEndScreen = "stages/killer/endScreen";  // shared
inline constexpr std::string_view kEvilShadows = "stages/killer/evilshadows";

// The obby stage (images under stages/obby/, modFreak at the images root).
inline constexpr std::string_view kObbyFolder = "stages/obby/";
inline constexpr std::string_view kFreakyBG = "stages/obby/freakyBG";
inline constexpr std::string_view kObbyBG2 = "stages/obby/bg2";
inline constexpr std::string_view kObbyForeground = "stages/obby/foreground";
inline constexpr std::string_view kTuskelRun = "stages/obby/tuskel";  // shared
inline constexpr std::string_view kTuskelRunPrefix = "run";
inline constexpr std::string_view kTuskelIntro = "stages/obby/tuskelIntro";  // shared
inline constexpr std::string_view kTuskelIntroPrefix = "tuskelIntro idle";
inline constexpr std::string_view kAngryTuskel = "stages/obby/angryTuskel";  // shared
inline constexpr std::string_view kObbyPanel = "stages/obby/panels/panel";  // shared, + 1..9
inline constexpr int kObbyPanels = 9;
inline constexpr std::string_view kFallen = "stages/obby/fallenPlayer";
inline constexpr std::string_view kModFreak = "modFreak";  // shared

// "computer", "tower", "void" and the TV stage.
inline constexpr std::string_view kMonoPunch = "stages/computer/mono-punch";  // shared
inline constexpr std::string_view kMonoPunchPrefix = "mono-punch idle";
inline constexpr std::string_view kTowerFire = "stages/tower/wr-fire";  // shared
inline constexpr std::string_view kTowerFirePrefix = "wr-fire idle";
inline constexpr int kTowerFireSpacing = -4;  // the backdrop's x spacing: tiles overlap by 4 px
inline constexpr std::string_view kPuppets = "stages/void/puppets";
inline constexpr std::string_view kPuppetsPrefix = "puppets idle";
inline constexpr std::string_view kTvRps = "stages/tv/rps";  // shared
inline constexpr std::string_view kTvStatic = "stages/tv/noiseStatic";
inline constexpr std::string_view kTvStaticPrefix = "noiseStatic idle";

}  // namespace props::keys
