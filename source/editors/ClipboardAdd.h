#pragma once
// The editors' paste: the clipboard's text with its line feeds left out (a
// field holds one line), after what the field holds. Control+V types no
// letter into a field (a key pressed with Control gives no text input), so
// nothing of the field's own text is dropped: a field that ends in "v"
// keeps it.

#include <string>

class FlxInputText;

// `prefix` followed by the clipboard's text, line feeds removed (carriage
// returns and everything else kept).
std::string ClipboardAdd(const std::string& prefix = "");

// Pastes the clipboard's text (line feeds removed) into `field` at its
// caret, as typing it would: through the field's forced case, character
// filter and length limit, the caret ending after what went in. False, with
// the field unchanged, when the clipboard holds no text or none of it may go
// in.
bool pasteIntoField(FlxInputText& field);
