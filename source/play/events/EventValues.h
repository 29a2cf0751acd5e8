#pragma once
// How chart events read their two text values, and how they pick one of the
// song screen's three characters from a value. Every event effect reads its
// values through these, so the same text means the same thing wherever it
// is read (the character preload and the firing of "Change Character"
// included).
//
// Readers never fail: a number that cannot be read is NaN and each event
// puts its own default in its place; an integer that cannot be read is 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Character;
class PlayState;

namespace EventValue {

// A decimal number from the start of the text (leading white space skipped,
// trailing text ignored: "2.5s" is 2.5); NaN when no number starts the text.
double number(std::string_view text);
// `number`, or `fallback` when that is NaN.
double numberOr(std::string_view text, double fallback);
// A duration in steps: `number`, with `fallback` in place of a value that is
// NaN or infinite, so that no tween ever gets a length that is not a number.
double duration(std::string_view text, double fallback);
// A signed decimal integer from the start, or hexadecimal after "0x"/"0X"
// ("0x1F" is 31, "12abc" is 12); 0 when the text yields no digits.
int32_t integer(std::string_view text);
// Whether the text in lower case is "true".
bool flag(std::string_view text);
// The text split at every ","; parts are kept as written (not trimmed).
std::vector<std::string> list(std::string_view text);
// Part `index` of a list, "" (which reads as NaN or 0) beyond its end.
std::string_view part(const std::vector<std::string>& parts, size_t index);

// Lower case (ASCII letters only) and white space stripped from both ends.
std::string lower(std::string_view text);
std::string lowerTrimmed(std::string_view text);

}  // namespace EventValue

// Which of the song's characters an event means.
enum class EventRole { none, player, opponent, spectator };

namespace EventValue {

// The value unchanged: "gf"/"girlfriend" the spectator, "dad"/"opponent" the
// opponent, otherwise its integer: 0 player, 1 opponent, 2 spectator, any
// other none ("bf" reads as 0, so the player).
EventRole roleOrNumber(std::string_view value);
// The value lower-cased (and trimmed when `trim`): "bf"/"boyfriend" the
// player, "gf"/"girlfriend" the spectator, otherwise its integer: 1 player,
// 2 spectator, anything else (0 and "dad" included) the opponent.
EventRole playerFirst(std::string_view value, bool trim);
// The value unchanged: "gf"/"girlfriend" the spectator, "dad"/"opponent" the
// opponent, anything else the player.
EventRole roleOrPlayer(std::string_view value);

// The character in that role on `screen`; null for none and for a spectator
// the stage does not have.
Character* character(PlayState& screen, EventRole role);

}  // namespace EventValue
