/*
 * Turns key presses, typed text, mouse presses and property changes into an edited text, a caret
 * place and the boxes drawn around them. An edit settles the caret first and then calls
 * `set_text`, which measures the characters and scrolls until the caret is in view; `calcFrame`
 * then fits the border, background and caret sprites to the result. Indices count UTF-16 units, as
 * the platform text field does, so the code that moves or cuts steps over surrogate pairs as one
 * character. A `caretIndex_` of -1 means no place, which typing and scrolling take as the end of
 * the text.
 */
#include "engine/addons/ui/FlxInputText.h"

#include <clocale>
#include <cmath>
#include <cwctype>
#include <locale.h>

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/util/FlxDestroyUtil.h"
#include "engine/util/FlxTimer.h"
#include "platform/BitmapData.h"
#include "platform/KeyboardEvent.h"
#include "platform/Stage.h"
#include "platform/TextEvent.h"
#include "platform/TextField.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Regex.h"
#include "runtime/Utf16.h"

namespace {

// A character above U+FFFF takes two units, a high surrogate and then a low one: U+1F600 is D83D
// DE00. An index between the two would split it.
bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
bool isBreak(char16_t u) { return u == u'\n' || u == u'\r'; }

// Upper or lower case of every character, by the Unicode case tables of
// the C library's UTF-8 locale (ASCII only when it has none).
std::string mapCase(const std::string& text, bool upper) {
  // Made once and kept for the life of the program. Using its own locale object keeps the result
  // independent of whatever locale the program has set.
  static const locale_t utf8 = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
  }();
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t c = utf16::decode(text, i);
    // Starts as the character itself, so without a locale anything beyond ASCII passes unchanged.
    // One character maps to exactly one, so a letter whose upper case needs two, such as ß, is not
    // expanded.
    wint_t m = static_cast<wint_t>(c);
    if (utf8) m = upper ? towupper_l(m, utf8) : towlower_l(m, utf8);
    else if (c < 0x80) m = upper ? std::towupper(m) : std::towlower(m);
    utf16::appendCodePoint(out, static_cast<char32_t>(m));
  }
  return out;
}

// The first `count` units of a text, without half a character at the cut.
std::string cutToUnits(const std::string& text, int32_t count) {
  const std::u16string units = utf16::toUtf16(text);
  if (count >= static_cast<int32_t>(units.size())) return text;
  // `units[count]` exists because the longer counts returned above. For "a", U+1F600, "b" (four
  // units) and a count of 2, unit 2 is the low half, so the cut moves back to 1 and leaves "a".
  if (count > 0 && isLowSurrogate(units[count]) && isHighSurrogate(units[count - 1])) --count;
  return utf16::fromUtf16(std::u16string_view(units).substr(0, count));
}

}  // namespace

// ---- construction

FlxInputText::FlxInputText(double x, double y, int32_t width, const std::optional<std::string>& initialText,
                           int32_t size, uint32_t textColor, uint32_t backgroundColor_, bool embeddedFont)
    : FlxText(x, y, width, initialText, size, embeddedFont) {
  // The box sprites do not exist yet, so the `calcFrame` this runs skips them and only the colour
  // is kept for later.
  set_backgroundColor(backgroundColor_);
  // 0 is the one colour that means no background: any other, even another
  // transparent one, turns it on.
  background = backgroundColor_ != 0;
  set_color(textColor);
  caretColor_ = textColor;
  dirty = true;
  caret = make<FlxSprite>(0, 0);
  _caretTimer = make<FlxTimer>();
  set_caretIndex(0);
  caret->set_visible(false);
  // The two box sprites are made only here. With a background colour of 0 both stay null, and the
  // code that sizes, moves or draws them skips them.
  if (background) {
    fieldBorderSprite = make<FlxSprite>(x, y);
    backgroundSprite = make<FlxSprite>(x, y);
  }
  textField->setWordWrap(false);
  textField->setMultiline(false);
  lines_ = 1;
  listen(true);
  // The base constructor was already given the text, but calls made during it cannot reach this
  // class's overrides. Setting it again builds the character boxes, with the caret at 0 and so the
  // start of the text in view.
  set_text(initialText.value_or(std::string()));
  calcFrame();
}

FlxInputText::~FlxInputText() = default;

void FlxInputText::listen(bool add) {
  // Both listeners are built from the same object and methods on adding and on removing, so that
  // the removal names the ones that were added.
  const platform::Listener keys(this, &FlxInputText::onKeyDown);
  const platform::Listener typed(this, &FlxInputText::onTextInput);
  if (add) {
    platform::Stage* stage = FlxG::get_stage();
    // Without a stage nothing is remembered, the field gets no events, and a later `listen(false)`
    // has nothing to undo.
    if (!stage) return;
    stage_ = stage;
    // Held weakly: a field dropped without `destroy` is not kept alive by
    // the stage, nor does it go on taking keys.
    stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, keys, false, 0, true);
    stage->addEventListener(platform::TextEvent::TEXT_INPUT, typed, false, 0, true);
  } else if (Ref<platform::Stage> stage = stage_.lock()) {
    stage->removeEventListener(platform::KeyboardEvent::KEY_DOWN, keys);
    stage->removeEventListener(platform::TextEvent::TEXT_INPUT, typed);
    stage_ = nullptr;
  }
}

void FlxInputText::destroy() {
  // The listeners and the timer go first, so that neither calls into a field whose sprites are
  // already gone. The base is destroyed last.
  listen(false);
  if (_caretTimer) _caretTimer->cancel();
  _caretTimer = nullptr;
  hasFocus_ = false;
  backgroundSprite = FlxDestroyUtil::destroy(backgroundSprite);
  fieldBorderSprite = FlxDestroyUtil::destroy(fieldBorderSprite);
  // The caret's graphic is released with it.
  caret = FlxDestroyUtil::destroy(caret);
  callback = nullptr;
  focusGained = nullptr;
  focusLost = nullptr;
  // Gives every character box back to the pool.
  prepareCharBoundaries(0);
  FlxText::destroy();
}

// ---- editing

void FlxInputText::onChange(const std::string& action) {
  // The text is read at this moment, so the callback gets it as the edit left it. Setters that
  // change the text do not come through here; only the key and text handlers, and scripts, do.
  if (callback) callback(get_text(), action);
}

// The index one character to the left. With "a" and U+1F600 (three units), 3 gives 2, which is a
// low half, and so 1. An index of 0 would give -1, so callers test for it first.
int32_t FlxInputText::previousIndex(int32_t index) const {
  const std::u16string& u = textField->text16();
  int32_t i = index - 1;
  if (i > 0 && i < static_cast<int32_t>(u.size()) && isLowSurrogate(u[i]) && isHighSurrogate(u[i - 1])) --i;
  return i;
}

// The mirror of `previousIndex`: with the same text, 1 gives 2, the low half, and so 3. Callers
// make sure the index is below the length.
int32_t FlxInputText::nextIndex(int32_t index) const {
  const std::u16string& u = textField->text16();
  int32_t i = index + 1;
  if (i < static_cast<int32_t>(u.size()) && isLowSurrogate(u[i]) && isHighSurrogate(u[i - 1])) ++i;
  return i;
}

bool FlxInputText::removeCharacter(bool before) {
  const int32_t length = textField->length();
  // Nothing to remove before the first character, after the last one, or without a caret place;
  // the false keeps the caller from reporting a change.
  if (caretIndex_ < 0 || (before ? caretIndex_ == 0 : caretIndex_ >= length)) return false;
  const int32_t from = before ? previousIndex(caretIndex_) : caretIndex_;
  const int32_t to = before ? caretIndex_ : nextIndex(caretIndex_);
  const std::u16string& u = textField->text16();
  // Built as a copy before the text is set, because `u` refers to the field's own text. With "abc"
  // and the caret at 2, Backspace joins "a" and "c" and leaves the caret at 1; Delete leaves "ab"
  // and the caret at 2.
  std::u16string rest = u.substr(0, from);
  rest.append(u, to);
  // The caret first, so that scrolling follows it to its new place.
  set_caretIndex(from);
  set_text(utf16::fromUtf16(rest));
  return true;
}

void FlxInputText::onKeyDown(platform::KeyboardEvent& event) {
  if (!hasFocus_ || !textField) return;
  // A callback may drop the last reference to the field.
  Ref<FlxInputText> hold(this);
  const int32_t length = textField->length();
  switch (event.keyCode) {
    case 37:  // left
      if (caretIndex_ > 0) {
        set_caretIndex(previousIndex(caretIndex_));
        // The text is unchanged; setting it again runs the scrolling, which brings the moved caret
        // into view.
        set_text(get_text());
      }
      break;
    case 39:  // right
      // A caret without a place (-1) is not moved by the arrows; Home, End or typing gives it one
      // again.
      if (caretIndex_ >= 0 && caretIndex_ < length) {
        set_caretIndex(nextIndex(caretIndex_));
        set_text(get_text());
      }
      break;
    case 35:  // End
      set_caretIndex(length);
      set_text(get_text());
      break;
    case 36:  // Home
      set_caretIndex(0);
      set_text(get_text());
      break;
    case 8:  // Backspace
      if (removeCharacter(true)) onChange(BACKSPACE_ACTION);
      break;
    case 46:  // Delete
      if (removeCharacter(false)) onChange(DELETE_ACTION);
      break;
    case 13:  // Enter
      // Enter is only reported. It puts no line break into the text, even when the field has
      // several lines.
      onChange(ENTER_ACTION);
      break;
    default:
      // Characters arrive as text input, never from key codes.
      break;
  }
}

void FlxInputText::onTextInput(platform::TextEvent& event) {
  if (!hasFocus_ || !textField) return;
  Ref<FlxInputText> hold(this);
  // One event may carry several characters (a committed composition):
  // each is typed in turn, as if its own key had been pressed.
  const std::string& typed = event.text;
  std::string one;
  // Focus and field are tested again for each character, because `onChange` may have taken either
  // away. `decode` moves `i` on, so the `continue`s below go to the next character.
  for (size_t i = 0; i < typed.size() && hasFocus_ && textField;) {
    const char32_t c = utf16::decode(typed, i);
    if (c < 0x20 || c == 0x7F) continue;  // control characters are no text
    one.clear();
    utf16::appendCodePoint(one, c);
    const std::string result = filter(one);
    if (result.empty()) continue;
    const int32_t length = textField->length();
    // Counted after filtering, so the limit applies to what is really inserted. With a limit of 5
    // and four units present, a surrogate pair is skipped (4 + 2 > 5), while a following one-unit
    // character still fits.
    const int32_t added = utf16::length(result);
    if (maxLength_ > 0 && length + added > maxLength_) continue;
    const int32_t at = caretIndex_ < 0 ? length : caretIndex_;
    // Set directly and not through `set_caretIndex`, which would see the old, shorter text: typing
    // at the end of "ab" gives 3, past its length of 2, and would turn into -1. It must precede
    // `set_text`, which scrolls to the caret.
    caretIndex_ = at + added;
    set_text(insertSubstring(get_text(), result, at));
    onChange(INPUT_ACTION);
  }
}

// The case is changed first, so the filter, a custom pattern included, sees the converted letters.
// A pattern names what is removed, not what is kept: with UPPER_CASE and ONLY_ALPHA, "a1b" becomes
// "A1B" and then "AB".
std::string FlxInputText::filter(const std::string& value) const {
  std::string out = forceCase_ == UPPER_CASE ? mapCase(value, true)
                    : forceCase_ == LOWER_CASE ? mapCase(value, false)
                                              : value;
  switch (filterMode_) {
    case NO_FILTER:
      return out;
    case ONLY_ALPHA: {
      static const Regex notAlpha("[^a-zA-Z]*", "g");
      return notAlpha.replace(out, "");
    }
    case ONLY_NUMERIC: {
      static const Regex notDigit("[^0-9]*", "g");
      return notDigit.replace(out, "");
    }
    case ONLY_ALPHANUMERIC: {
      static const Regex notAlnum("[^a-zA-Z0-9]*", "g");
      return notAlnum.replace(out, "");
    }
    case CUSTOM_FILTER:
      // Without a pattern nothing is removed.
      return customFilterPattern_ ? customFilterPattern_->replace(out, "") : out;
    default:
      throw Error("FlxInputText: Unknown filterMode (" + std::to_string(filterMode_) + ")");
  }
}

std::string FlxInputText::insertSubstring(const std::string& value, const std::string& insert, int32_t index) {
  const int32_t length = utf16::length(value);
  // An index outside the text, or at its end, appends. Otherwise the text is split there: "x" into
  // "abc" at 1 gives "axbc".
  if (index < 0 || index >= length) return value + insert;
  return utf16::substring(value, 0, index) + insert + utf16::substring(value, index);
}

// ---- the text and its character boxes

const std::string& FlxInputText::set_text(const std::string& value) {
  // Taken before the text is replaced: `onSetTextCheck` starts from this scroll and moves it only
  // as far as the caret requires.
  if (textField) lastScroll = textField->scrollH();
  FlxText::set_text(value);
  // Keeps the record appended by `set_params` in step with the text. Until `set_params` has run it
  // is no record and is left alone.
  if (_valueParam.isRecord()) _valueParam.set("value", Dynamic(get_text()));
  if (!textField) return get_text();
  const int32_t n = textField->length();
  // Text replaced from outside may be shorter than the caret's place.
  if (caretIndex_ > n) caretIndex_ = n;
  // One box per UTF-16 unit, so a box has the same index as its unit and the loop below can write
  // without a range test.
  prepareCharBoundaries(n);
  for (int32_t i = 0; i < n; ++i) {
    std::optional<platform::Rectangle> r = textField->getCharBoundaries(i);
    if (!r) r = textField->getCaretBoundaries(i);  // a line break: no width
    if (r) _charBoundaries[i]->set(r->x, r->y, r->width, r->height);
  }
  // Last, because the scrolling needs the caret's place in the new text.
  onSetTextCheck();
  return get_text();
}

void FlxInputText::prepareCharBoundaries(int32_t count) {
  // Only the difference in length is given back or fetched; the remaining boxes are reused. Going
  // from five units to three returns two boxes to the pool.
  while (static_cast<int32_t>(_charBoundaries.size()) > count) {
    if (_charBoundaries.back()) _charBoundaries.back()->put();
    _charBoundaries.pop_back();
  }
  while (static_cast<int32_t>(_charBoundaries.size()) < count) _charBoundaries.push_back(FlxRect::get(0, 0, 0, 0));
}

std::optional<platform::Rectangle> FlxInputText::getCharBoundaries(int32_t index) const {
  if (_charBoundaries.empty() || index < 0) return std::nullopt;
  // An index past the end gets the last character's box; only an empty text or a negative index
  // has none. The numbers are field coordinates, without the scroll taken off.
  const size_t i = std::min(static_cast<size_t>(index), _charBoundaries.size() - 1);
  const FlxRect& r = *_charBoundaries[i];
  return platform::Rectangle(r.x, r.y, r.width, r.height);
}

void FlxInputText::onSetTextCheck() {
  if (!textField) return;
  const int32_t length = textField->length();
  const int32_t at = caretIndex_ < 0 ? length : caretIndex_;
  const std::optional<platform::Rectangle> place = textField->getCaretBoundaries(at);
  // Without a place for the caret the scroll stays as it is.
  if (!place) return;
  // The caret and the character after it are kept inside the gutters.
  double left = place->x, right = place->x + caretWidth_;
  if (at < length)
    if (std::optional<platform::Rectangle> box = textField->getCharBoundaries(at))
      right = std::max(right, box->x + box->width);
  // `room` is the width less two pixels. In a field 100 wide it is 98.
  const double room = textField->width() - 2;
  int32_t s = lastScroll;
  if (right > lastScroll + room) {
    // Scrolls just far enough for the right edge to fit: with a room of 98 and an edge at 120 the
    // scroll becomes 22. Rounding up keeps a fraction of a pixel from being cut off.
    s = static_cast<int32_t>(std::ceil(right - room));
  } else if (left - 2 < lastScroll) {
    // The same towards the left, keeping two pixels free before the caret: at a scroll of 50, a
    // caret at 30 gives 28.
    s = static_cast<int32_t>(std::floor(left)) - 2;
  }
  textField->setScrollH(s);
  // The text's bitmap shows the field as scrolled.
  if (textField->scrollH() != lastScroll) _regen = true;
  // The caret sprite's place depends on the scroll, so it is placed again after the scroll is set.
  calcFrame();
}

void FlxInputText::refreshLayout() {
  // The text itself is the same, so the flag asks for a new bitmap; setting the text again
  // measures each character afresh and scrolls to the caret.
  _regen = true;
  set_text(get_text());
}

// ---- caret

FlxInputText::CaretLook FlxInputText::caretLook() const {
  // Gathers the values the caret's graphic is drawn from. `calcFrame` and `draw` compare them with
  // `madeCaret_` to see whether it must be made again.
  CaretLook look;
  look.width = caretWidth_;
  look.height = get_size() + 2;
  // The caret and its border are opaque whatever alpha was set: 0x00FF0000 becomes 0xFFFF0000.
  look.caret = 0xFF000000u | (caretColor_ & 0xFFFFFFu);
  look.border = 0xFF000000u | (get_borderColor() & 0xFFFFFFu);
  look.style = get_borderStyle();
  look.borderSize = get_borderSize();
  // Room for the border. At text size 8, caret width 1 and border size 2, the plain caret is 1 ×
  // 10, a shadow on one side makes it 3 × 12 and an outline on both sides 5 × 14.
  switch (get_borderStyle()) {
    case FlxTextBorderStyle::SHADOW:
      look.width += static_cast<int32_t>(get_borderSize());
      look.height += static_cast<int32_t>(get_borderSize());
      break;
    case FlxTextBorderStyle::OUTLINE:
    case FlxTextBorderStyle::OUTLINE_FAST:
      look.width += static_cast<int32_t>(get_borderSize() * 2);
      look.height += static_cast<int32_t>(get_borderSize() * 2);
      break;
    default:
      break;
  }
  return look;
}

void FlxInputText::makeCaret() {
  if (!caret) return;
  const CaretLook look = caretLook();
  const int32_t h = get_size() + 2;
  // Names the graphic in the cache, so carets that look alike can share one. Each value that
  // affects the pixels must be part of the key, or two different carets would get the same
  // picture.
  std::string key = "caret" + std::to_string(caretWidth_) + "x" + std::to_string(h) +
                    "c:" + std::to_string(static_cast<int32_t>(look.caret)) +
                    "b:" + btEnumOf(static_cast<FlxTextBorderStyle*>(nullptr)).valueName(static_cast<int32_t>(get_borderStyle())) +
                    "," + floatToShortest(get_borderSize()) + "," + std::to_string(static_cast<int32_t>(look.border));
  double off = 0;
  switch (get_borderStyle()) {
    case FlxTextBorderStyle::NONE:
      caret->makeGraphic(look.width, look.height, look.caret, false, &key);
      break;
    case FlxTextBorderStyle::SHADOW:
      // Starts transparent, so the corners that neither box covers stay clear. The shadow is
      // filled before the caret, which has to lie on top where they overlap.
      caret->makeGraphic(look.width, look.height, 0x00000000, false, &key);
      if (Ref<platform::BitmapData> px = caret->get_pixels()) {
        px->fillRect(platform::Rectangle(get_borderSize(), get_borderSize(), caretWidth_, h), look.border);
        px->fillRect(platform::Rectangle(0, 0, caretWidth_, h), look.caret);
      }
      break;
    case FlxTextBorderStyle::OUTLINE:
    case FlxTextBorderStyle::OUTLINE_FAST:
      // The whole graphic takes the border colour and the caret is filled in its middle: for a 5 ×
      // 14 graphic with border 2, the box at (2, 2) of 1 × 10.
      caret->makeGraphic(look.width, look.height, look.border, false, &key);
      if (Ref<platform::BitmapData> px = caret->get_pixels())
        px->fillRect(platform::Rectangle(get_borderSize(), get_borderSize(), caretWidth_, h), look.caret);
      // Shifts the drawing by the border, so that the caret itself, and not its outline, stands at
      // the sprite's position.
      off = get_borderSize();
      break;
  }
  caret->offset->set(off, off);
  caret->set_width(look.width);
  caret->set_height(look.height);
  caret->dirty = true;
  // Remembered only once the graphic is made, so the next comparison finds no difference and
  // leaves it alone.
  madeCaret_ = look;
}

void FlxInputText::placeCaret() {
  // Without a caret place the sprite stays where it was.
  if (!caret || !textField || caretIndex_ < 0) return;
  const std::optional<platform::Rectangle> r = textField->getCaretBoundaries(caretIndex_);
  if (!r) return;
  // Field coordinates to the sprite's: the text's bitmap shows the field
  // `kFieldOffset` pixels up and left, scrolled by `scrollH`.
  double cx = get_x() + r->x - kFieldOffset - textField->scrollH();
  const double fieldWidth = textField->width();
  // On a single line a caret that would stick out on the right is pulled in. With the field at x
  // 10 and 100 wide, a caret one pixel wide at 111 would end at 112, past 110, so it goes to 108.
  if (lines_ == 1 && cx + caret->get_width() > get_x() + fieldWidth) cx = get_x() + fieldWidth - 2;
  caret->set_x(cx);
  caret->set_y(get_y() + r->y - kFieldOffset);
}

int32_t FlxInputText::set_caretIndex(int32_t index) {
  const int32_t length = textField ? textField->length() : utf16::length(get_text());
  // The length itself is a valid index, the place after the last character. Anything outside 0 to
  // the length becomes -1.
  if (index < 0 || index > length) {
    caretIndex_ = -1;
  } else {
    caretIndex_ = index;
    // Never inside a character.
    if (textField && index > 0 && index < length && isLowSurrogate(textField->text16()[index]) &&
        isHighSurrogate(textField->text16()[index - 1]))
      --caretIndex_;
  }
  // Done even when the index did not change; `calcFrame` relies on this to move the sprite after
  // the text or scroll changed.
  placeCaret();
  return caretIndex_;
}

void FlxInputText::toggleCaret(FlxTimer*) {
  if (caret) caret->set_visible(!caret->get_visible());
}

// ---- focus

bool FlxInputText::set_hasFocus(bool value) {
  if (value) {
    // Only a field that gains focus restarts the blinking and moves its caret to the end. Setting
    // true again leaves both alone.
    if (!hasFocus_) {
      if (_caretTimer) _caretTimer->cancel();
      _caretTimer = make<FlxTimer>();
      // The field owns the timer and the timer owns this function; a strong reference here would
      // keep both alive for good.
      Weak<FlxInputText> self(this);
      // Toggles every half second; a loop count of 0 repeats until the timer is cancelled. The
      // caret is shown at once below, without waiting for the first toggle.
      _caretTimer->start(
          0.5,
          [self](FlxTimer* t) {
            if (Ref<FlxInputText> field = self.lock()) field->toggleCaret(t);
          },
          0);
      if (caret) caret->set_visible(true);
      caretIndex_ = textField ? textField->length() : utf16::length(get_text());
      // The end of the text comes into view.
      if (textField) lastScroll = textField->scrollH();
      onSetTextCheck();
    }
  } else {
    if (caret) caret->set_visible(false);
    if (_caretTimer) _caretTimer->cancel();
  }
  if (value != hasFocus_) calcFrame();
  hasFocus_ = value;
  return value;
}

void FlxInputText::update(double elapsed) {
  FlxText::update(elapsed);
  FlxMouse* mouse = FlxG::get_mouse().get();
  // Focus changes only in the step in which the button goes down. Each field judges the press for
  // itself, so a press on one field also takes the focus from the others.
  if (!mouse || !mouse->get_justPressed()) return;
  Ref<FlxInputText> hold(this);
  // Read before the focus is set, so the callbacks run only on a real change. They belong to mouse
  // presses: setting `hasFocus` from code calls neither.
  const bool had = hasFocus_;
  if (mouse->overlaps(this)) {
    // Counts for a field that already has focus: the caret goes to the character pressed. On the
    // press that gives focus, `set_hasFocus` then moves it to the end.
    set_caretIndex(getCaretIndex());
    set_hasFocus(true);
    if (!had && focusGained) focusGained();
  } else {
    set_hasFocus(false);
    if (had && focusLost) focusLost();
  }
}

// ---- hit tests

int32_t FlxInputText::getCaretIndex() {
  if (!FlxG::get_mouse()) return 0;
  return getCharIndexAtPoint(FlxG::get_mouse()->x - get_x(), FlxG::get_mouse()->y - get_y());
}

int32_t FlxInputText::getCharIndexAtPoint(double px, double py) {
  if (!textField) return 0;
  // The reverse of the conversion in `placeCaret`: from the sprite's coordinates to the field's,
  // with the scroll added back.
  const double fx = px + kFieldOffset + textField->scrollH(), fy = py + kFieldOffset;
  const int32_t lineCount = textField->numLines();
  if (lineCount <= 0) return 0;
  // The line under the point; above the first, the first; below the last, the last.
  int32_t line = 0;
  for (int32_t l = 1; l < lineCount; ++l) {
    const std::optional<platform::Rectangle> start = textField->getCaretBoundaries(textField->getLineOffset(l));
    if (!start || start->y > fy) break;
    line = l;
  }
  const std::u16string& u = textField->text16();
  const int32_t begin = textField->getLineOffset(line);
  // The line breaks at the end are left out below, so a press beyond the line's text puts the
  // caret before the break and not on the next line.
  int32_t end = begin + textField->getLineLength(line);
  while (end > begin && isBreak(u[end - 1])) --end;
  for (int32_t i = begin; i < end; ++i) {
    const std::optional<platform::Rectangle> box = textField->getCharBoundaries(i);
    // Both edges count, and the search runs from the left, so a point on a shared edge belongs to
    // the left character.
    if (box && box->x <= fx && fx <= box->x + box->width) {
      // A hit on the low half of a pair answers with the index of its high half.
      if (i > begin && isLowSurrogate(u[i]) && isHighSurrogate(u[i - 1])) return i - 1;
      return i;
    }
  }
  const std::optional<platform::Rectangle> lineEnd = textField->getCaretBoundaries(end);
  // Right of the text gives the end of the line; anything else that hit no character gives its
  // beginning.
  return lineEnd && fx >= lineEnd->x ? end : begin;
}

// ---- frame and drawing

namespace {

// A sprite whose graphic went from the cache (or never came).
bool lostGraphic(const FlxSprite* s) {
  // A hidden sprite never counts as lost, since it is not drawn. One that lost its graphic while
  // hidden is caught by `draw` once it is visible.
  return s && s->get_visible() && (!s->get_graphic() || s->get_graphic()->isDestroyed || !s->get_graphic()->get_bitmap());
}

}  // namespace

void FlxInputText::calcFrame(bool runOnCpu) {
  // The base goes first, because the boxes below are sized by the field's width and height.
  FlxText::calcFrame(runOnCpu);
  // The border, the background and the caret are solid boxes: each is made
  // again only when its size or colour changed (or its graphic went), not
  // on every new text, which a field showing a changing number gets each
  // frame.
  auto fill = [](FlxSprite& sprite, BoxLook& made, BoxLook want) {
    if (want == made && !lostGraphic(&sprite)) return;
    sprite.makeGraphic(want.width, want.height, want.color);
    made = want;
  };
  if (fieldBorderSprite) {
    // The border is a filled box lying behind the field, larger by the thickness on each side: for
    // 100 × 20 and thickness 3 it is 106 × 26, placed three pixels up and left. Thickness 0 hides
    // it.
    const int32_t t = fieldBorderThickness_;
    if (t > 0) {
      fill(*fieldBorderSprite, madeBorder_,
           {static_cast<int32_t>(get_width() + 2 * t), static_cast<int32_t>(get_height() + 2 * t), fieldBorderColor_});
      fieldBorderSprite->setPosition(get_x() - t, get_y() - t);
      fieldBorderSprite->set_visible(true);
    } else if (t == 0) {
      fieldBorderSprite->set_visible(false);
    }
  }
  if (backgroundSprite) {
    if (background) {
      fill(*backgroundSprite, madeBackground_,
           {static_cast<int32_t>(get_width()), static_cast<int32_t>(get_height()), backgroundColor_});
      backgroundSprite->setPosition(get_x(), get_y());
      backgroundSprite->set_visible(true);
    } else {
      backgroundSprite->set_visible(false);
    }
  }
  if (caret) {
    if (lostGraphic(caret.get()) || caretLook() != madeCaret_) makeCaret();
    // Setting the index to itself moves the caret sprite to where that index now lies.
    set_caretIndex(caretIndex_);
  }
}

void FlxInputText::drawSprite(FlxSprite* sprite) {
  if (!sprite || !sprite->get_visible()) return;
  // Values, not the point object: a sprite gives its point back to the pool
  // when destroyed.
  if (sprite->scrollFactor && scrollFactor) sprite->scrollFactor->set(scrollFactor->get_x(), scrollFactor->get_y());
  // The boxes and the caret appear on the cameras of the field itself, whatever they were given
  // before.
  sprite->_cameras = _cameras;
  sprite->draw();
}

void FlxInputText::draw() {
  // Checked before drawing, because a graphic may have gone from the cache since the last
  // `calcFrame`.
  if (lostGraphic(fieldBorderSprite.get()) || lostGraphic(backgroundSprite.get())) calcFrame();
  // The order is the stacking: border, background, text, and the caret on top.
  drawSprite(fieldBorderSprite.get());
  drawSprite(backgroundSprite.get());
  FlxText::draw();
  // Catches changes that ran no `calcFrame`, such as a new caret colour or width, whose setters
  // only store the value.
  if (caret && (lostGraphic(caret.get()) || caretLook() != madeCaret_)) {
    makeCaret();
    placeCaret();
  }
  drawSprite(caret.get());
}

// ---- position and other setters

double FlxInputText::set_x(double value) {
  if (fieldBorderSprite && fieldBorderThickness_ > 0) fieldBorderSprite->set_x(value - fieldBorderThickness_);
  if (backgroundSprite && background) backgroundSprite->set_x(value);
  // Before `placeCaret`, which works from the field's own position.
  FlxText::set_x(value);
  placeCaret();
  return get_x();
}

double FlxInputText::set_y(double value) {
  if (fieldBorderSprite && fieldBorderThickness_ > 0) fieldBorderSprite->set_y(value - fieldBorderThickness_);
  if (backgroundSprite && background) backgroundSprite->set_y(value);
  FlxText::set_y(value);
  placeCaret();
  return get_y();
}

int32_t FlxInputText::set_size(int32_t value) {
  FlxText::set_size(value);
  if (!textField) return value;
  // New sizes move every character; the caret grows with the text.
  refreshLayout();
  return value;
}

int32_t FlxInputText::set_lines(int32_t value) {
  // Zero is ignored and the current number of lines stays.
  if (value == 0) return 0;
  if (textField) {
    textField->setWordWrap(value > 1);
    textField->setMultiline(value > 1);
  }
  // Stored before the layout is refreshed, because `placeCaret` pulls the caret in at the right
  // edge only when this is 1.
  lines_ = value;
  if (textField) refreshLayout();
  calcFrame();
  return value;
}

int32_t FlxInputText::set_maxLength(int32_t value) {
  maxLength_ = value;
  // The limit counts UTF-16 units, and 0 or less means none. Lowering it cuts the present text at
  // once, without calling the callback.
  if (maxLength_ > 0 && maxLength_ < utf16::length(get_text())) set_text(cutToUnits(get_text(), maxLength_));
  return maxLength_;
}

int32_t FlxInputText::set_filterMode(int32_t value) {
  // Refused before anything is stored, so the old mode and the text remain.
  if (value < NO_FILTER || value > CUSTOM_FILTER)
    throw ArgumentError("FlxInputText: Unknown filterMode (" + std::to_string(value) + ")");
  filterMode_ = value;
  // The present text is filtered too. What is removed does not come back when the mode is widened
  // again.
  set_text(filter(get_text()));
  return filterMode_;
}

int32_t FlxInputText::set_forceCase(int32_t value) {
  // Values other than UPPER_CASE and LOWER_CASE leave letters as they are; going back to ALL_CASES
  // does not restore the case the text had before.
  forceCase_ = value;
  set_text(filter(get_text()));
  return forceCase_;
}

const std::shared_ptr<const Regex>& FlxInputText::set_customFilterPattern(std::shared_ptr<const Regex> pattern) {
  customFilterPattern_ = std::move(pattern);
  // Giving a pattern also switches the mode, so it takes effect at once. A null pattern switches
  // it too, but then nothing is removed.
  filterMode_ = CUSTOM_FILTER;
  set_text(filter(get_text()));
  return customFilterPattern_;
}

bool FlxInputText::get_passwordMode() const { return textField && textField->displayAsPassword(); }

bool FlxInputText::set_passwordMode(bool value) {
  if (!textField) return value;
  textField->setDisplayAsPassword(value);
  // The mask changes every character's width.
  refreshLayout();
  return value;
}

Ref<DynArray> FlxInputText::set_params(Ref<DynArray> list) {
  // A copy: the caller's list stays as it was, however often it is given.
  params_ = make<DynArray>();
  if (list) params_->items = list->items;
  // The record goes after the caller's own entries and starts with the present text; `set_text`
  // renews its value from then on. The caller gets back the list it passed, without the record.
  _valueParam = Dynamic::record({{"name", Dynamic("value")}, {"value", Dynamic(get_text())}});
  params_->items.push_back(_valueParam);
  return list;
}

uint32_t FlxInputText::set_caretColor(uint32_t value) {
  // No graphic is made here: the next `calcFrame` or `draw` finds that `caretLook` differs from
  // `madeCaret_` and makes the caret again.
  caretColor_ = value;
  dirty = true;
  return caretColor_;
}

int32_t FlxInputText::set_caretWidth(int32_t value) {
  caretWidth_ = value;
  dirty = true;
  return caretWidth_;
}

uint32_t FlxInputText::set_fieldBorderColor(uint32_t value) {
  fieldBorderColor_ = value;
  // Applies the colour at once; `calcFrame` remakes the box only if the colour really differs from
  // the one it was made with.
  calcFrame();
  return fieldBorderColor_;
}

int32_t FlxInputText::set_fieldBorderThickness(int32_t value) {
  fieldBorderThickness_ = value;
  calcFrame();
  return fieldBorderThickness_;
}

uint32_t FlxInputText::set_backgroundColor(uint32_t value) {
  backgroundColor_ = value;
  calcFrame();
  return backgroundColor_;
}

// ---- access by name

namespace {

uint32_t colorOf(const Dynamic& v) {
  if (!v.isNumber()) throw ArgumentError("expected a colour, got " + v.toString());
  // Scripts may hold a colour as a signed number: -16777216 becomes 0xFF000000. The step through
  // 64 bits is needed because converting a negative floating-point number straight to an unsigned
  // type is undefined.
  return static_cast<uint32_t>(static_cast<int64_t>(v.asNumber()));
}

}  // namespace

BT_REFLECT(FlxInputText, "engine.addons.ui.FlxInputText") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    std::optional<std::string> t;
    // An initial text that is not a string counts as none given.
    if (a.size() > 3 && a[3].isString()) t = a[3].asString();
    return make<FlxInputText>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), argOr(a, 2, 150), t, argOr(a, 4, 8),
                              a.size() > 5 && !a[5].isNull() ? colorOf(a[5]) : 0xFF000000u,
                              a.size() > 6 && !a[6].isNull() ? colorOf(a[6]) : 0xFFFFFFFFu, argOr(a, 7, true));
  });
  c.staticProperty("NO_FILTER", [] { return FlxInputText::NO_FILTER; });
  c.staticProperty("ONLY_ALPHA", [] { return FlxInputText::ONLY_ALPHA; });
  c.staticProperty("ONLY_NUMERIC", [] { return FlxInputText::ONLY_NUMERIC; });
  c.staticProperty("ONLY_ALPHANUMERIC", [] { return FlxInputText::ONLY_ALPHANUMERIC; });
  c.staticProperty("CUSTOM_FILTER", [] { return FlxInputText::CUSTOM_FILTER; });
  c.staticProperty("ALL_CASES", [] { return FlxInputText::ALL_CASES; });
  c.staticProperty("UPPER_CASE", [] { return FlxInputText::UPPER_CASE; });
  c.staticProperty("LOWER_CASE", [] { return FlxInputText::LOWER_CASE; });
  c.staticProperty("BACKSPACE_ACTION", [] { return std::string(FlxInputText::BACKSPACE_ACTION); });
  c.staticProperty("DELETE_ACTION", [] { return std::string(FlxInputText::DELETE_ACTION); });
  c.staticProperty("ENTER_ACTION", [] { return std::string(FlxInputText::ENTER_ACTION); });
  c.staticProperty("INPUT_ACTION", [] { return std::string(FlxInputText::INPUT_ACTION); });
  // A plain field, so setting it by name runs no code; the box follows at the next `calcFrame`.
  c.field("background", &FlxInputText::background);
  c.property(
      "caretColor", [](FlxInputText& t) { return static_cast<int32_t>(t.caretColor_); },
      [](FlxInputText& t, const Dynamic& v) { t.set_caretColor(colorOf(v)); });
  c.property("caretWidth", &FlxInputText::get_caretWidth, &FlxInputText::set_caretWidth, &FlxInputText::caretWidth_);
  c.property("passwordMode", &FlxInputText::get_passwordMode, &FlxInputText::set_passwordMode);
  c.property("hasFocus", &FlxInputText::get_hasFocus, &FlxInputText::set_hasFocus, &FlxInputText::hasFocus_);
  c.property("caretIndex", &FlxInputText::get_caretIndex, &FlxInputText::set_caretIndex, &FlxInputText::caretIndex_);
  c.property("forceCase", &FlxInputText::get_forceCase, &FlxInputText::set_forceCase, &FlxInputText::forceCase_);
  c.property("maxLength", &FlxInputText::get_maxLength, &FlxInputText::set_maxLength, &FlxInputText::maxLength_);
  c.property("lines", &FlxInputText::get_lines, &FlxInputText::set_lines, &FlxInputText::lines_);
  c.property("filterMode", &FlxInputText::get_filterMode, &FlxInputText::set_filterMode, &FlxInputText::filterMode_);
  c.property(
      "fieldBorderColor", [](FlxInputText& t) { return static_cast<int32_t>(t.fieldBorderColor_); },
      [](FlxInputText& t, const Dynamic& v) { t.set_fieldBorderColor(colorOf(v)); });
  c.property("fieldBorderThickness", &FlxInputText::get_fieldBorderThickness, &FlxInputText::set_fieldBorderThickness, &FlxInputText::fieldBorderThickness_);
  c.property(
      "backgroundColor", [](FlxInputText& t) { return static_cast<int32_t>(t.backgroundColor_); },
      [](FlxInputText& t, const Dynamic& v) { t.set_backgroundColor(colorOf(v)); });
  c.field("backgroundSprite", &FlxInputText::backgroundSprite);
  c.field("caret", &FlxInputText::caret);
  c.field("fieldBorderSprite", &FlxInputText::fieldBorderSprite);
  c.field("lastScroll", &FlxInputText::lastScroll);
  c.method("getCaretIndex", &FlxInputText::getCaretIndex);
  c.implements<IHasParams>();
  c.method("getCharIndexAtPoint", &FlxInputText::getCharIndexAtPoint);
  c.method("onChange", [](FlxInputText& t, Args a) -> Dynamic {
    // A missing action, or one that is not a string, is reported as an empty string.
    t.onChange(a.size() > 0 && a[0].isString() ? a[0].asString() : std::string());
    return Dynamic();
  });
}
