#pragma once
// The glyphs of the letter atlas ("alphabet") and the frame-name prefix of
// each, by style: the letter sprites look their frames up by these names, and
// the content tool that draws the atlas names its frames by them, so the two
// cannot drift apart. Standard library only, so that the tool can include it.
//
// A character is given as text (one character; an empty text gives the bare
// suffix or prefix). Letters are the 26 Latin ones in either case, numbers
// the ten digits, symbols the list below; the bold style has capitals only.

#include <string>
#include <string_view>

namespace AlphabetGlyphs {

inline constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view numbers = "1234567890";
inline constexpr std::string_view symbols = "|~#$%()*+-:;<=>@[]^_.,'!?";

// The symbols whose frames are named by a word rather than by themselves.
struct SymbolName {
  std::string_view symbol;
  std::string_view bold;    // prefix in the bold style
  std::string_view normal;  // prefix in the normal style
};
inline constexpr SymbolName namedSymbols[] = {
    {"!", "EXCLAMATION POINT bold", "exclamation point"},
    {"'", "APOSTRAPHIE bold", "apostraphie"},
    {"(", "bold (", "("},
    {")", "bold )", ")"},
    {".", "PERIOD bold", "period"},
    {"?", "QUESTION MARK bold", "question mark"},
    {"#", "bold #", "hashtag"},
    {",", "bold ,", "comma"},
};

inline std::string asciiCase(std::string_view text, bool toUpper) {
  std::string out(text);
  for (char& c : out)
    if (toUpper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    else if (!toUpper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Bold style: a letter as its capital, then " bold".
inline std::string boldLetterPrefix(std::string_view letter) { return asciiCase(letter, true) + " bold"; }
// Bold style: "bold" right before the digit.
inline std::string boldNumberPrefix(std::string_view digit) { return "bold" + std::string(digit); }
// Bold style: a named symbol's name, any other as "bold " and itself.
inline std::string boldSymbolPrefix(std::string_view symbol) {
  for (const SymbolName& n : namedSymbols)
    if (n.symbol == symbol) return std::string(n.bold);
  return "bold " + std::string(symbol);
}
// Normal style: the letter, then " capital" or " lowercase".
inline std::string letterPrefix(std::string_view letter) {
  return std::string(letter) + (letter != asciiCase(letter, false) ? " capital" : " lowercase");
}
// Normal style: the digit itself.
inline std::string numberPrefix(std::string_view digit) { return std::string(digit); }
// Normal style: a named symbol's name, any other as itself.
inline std::string symbolPrefix(std::string_view symbol) {
  for (const SymbolName& n : namedSymbols)
    if (n.symbol == symbol) return std::string(n.normal);
  return std::string(symbol);
}

}  // namespace AlphabetGlyphs
