#pragma once
// The editors' status lines broken into rows by their own width: between
// words, and a word wider than a row (a file path, say) after one of its
// separators ("/", "\", "-", "_", ".", ",", ":"), or between characters when
// it has none that fits. Line breaks in the message are kept. Past `maxRows`
// rows the rest is left out and the last row ends in "...": the whole
// message is in the log.

#include <cstddef>
#include <string>

class FlxText;

namespace editor_status {

// `text` broken into rows that fit `like`'s field width in its font and
// size (measured on a text of the same look; `like` itself is not changed).
std::string wrapAtWords(const std::string& text, const FlxText& like, size_t maxRows);

}  // namespace editor_status
