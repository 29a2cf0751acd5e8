#pragma once
// A text sprite the user clicks into and types into.
//
// Typed characters come from the stage's "textInput" events (the system's
// text input: the user's keyboard layout, dead keys and input methods);
// editing keys (Backspace, Delete, arrows, Home, End, Enter) come from its
// "keyDown" events. Focus alone decides whether either is taken; the
// engine's key state is never read.
//
// Indexes count UTF-16 units, like `text.length` everywhere else, but the
// caret never stands inside a character: a character beyond U+FFFF is
// stepped over, deleted and inserted as a whole. Caret places, character
// boxes, hit tests and horizontal scrolling are read from the text field's
// shaped layout (what is drawn, including alignment, kerning, clusters and
// the password mask), so they hold for every font and script.
//
// The field owns its caret, background and border sprites and draws them
// itself; they belong to no group. The caret's graphic carries its colours
// and is cached under a key made of its size and colours, so equal carets
// share one bitmap; a graphic lost from the cache is made again before
// drawing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/addons/ui/interfaces/IHasParams.h"
#include "engine/text/FlxText.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class FlxRect;
class FlxTimer;
class Regex;
namespace platform {
class KeyboardEvent;
class Stage;
class TextEvent;
}  // namespace platform

class FlxInputText : public FlxText, public IHasParams {
  BT_CLASS(FlxInputText, FlxText)

 public:
  static constexpr int32_t NO_FILTER = 0;
  static constexpr int32_t ONLY_ALPHA = 1;
  static constexpr int32_t ONLY_NUMERIC = 2;
  static constexpr int32_t ONLY_ALPHANUMERIC = 3;
  static constexpr int32_t CUSTOM_FILTER = 4;
  static constexpr int32_t ALL_CASES = 0;
  static constexpr int32_t UPPER_CASE = 1;
  static constexpr int32_t LOWER_CASE = 2;
  static constexpr const char* BACKSPACE_ACTION = "backspace";
  static constexpr const char* DELETE_ACTION = "delete";
  static constexpr const char* ENTER_ACTION = "enter";
  static constexpr const char* INPUT_ACTION = "input";

  using Callback = std::function<void(const std::string& text, const std::string& action)>;

  FlxInputText(double x = 0, double y = 0, int32_t width = 150, const std::optional<std::string>& text = std::nullopt,
               int32_t size = 8, uint32_t textColor = 0xFF000000, uint32_t backgroundColor = 0xFFFFFFFF,
               bool embeddedFont = true);
  ~FlxInputText() override;

  Callback callback;
  bool background = false;
  std::function<void()> focusGained;
  std::function<void()> focusLost;
  Ref<FlxSprite> backgroundSprite;
  Ref<FlxTimer> _caretTimer;
  Ref<FlxSprite> caret;
  Ref<FlxSprite> fieldBorderSprite;
  std::vector<Ref<FlxRect>> _charBoundaries;
  int32_t lastScroll = 0;

  // ---- overrides
  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  double set_x(double value) override;
  double set_y(double value) override;
  void calcFrame(bool runOnCpu = false) override;
  const std::string& set_text(const std::string& value) override;
  int32_t set_size(int32_t value) override;

  // ---- added virtual operation
  // Calls `callback` (text, action) when one is set.
  virtual void onChange(const std::string& action);

  // ---- setters
  // Stores the pattern and switches to CUSTOM_FILTER.
  const std::shared_ptr<const Regex>& get_customFilterPattern() const { return customFilterPattern_; }
  const std::shared_ptr<const Regex>& set_customFilterPattern(std::shared_ptr<const Regex> pattern);
  uint32_t get_caretColor() const { return caretColor_; }
  uint32_t set_caretColor(uint32_t value);
  int32_t get_caretWidth() const { return caretWidth_; }
  int32_t set_caretWidth(int32_t value);
  // Stores a copy of the list (an empty one for null) ending in one record
  // {name: "value", value: the text}, which follows every change of the
  // text; the caller's list is left as it was. Returns `list`.
  Ref<DynArray> set_params(Ref<DynArray> list) override;
  bool get_passwordMode() const;
  bool set_passwordMode(bool value);
  bool get_hasFocus() const { return hasFocus_; }
  bool set_hasFocus(bool value);
  // 0..text.length; a place inside a character moves to its start; any
  // other value becomes −1 (no valid place: the caret is left where it is).
  int32_t get_caretIndex() const { return caretIndex_; }
  int32_t set_caretIndex(int32_t index);
  int32_t get_forceCase() const { return forceCase_; }
  int32_t set_forceCase(int32_t value);
  int32_t get_maxLength() const { return maxLength_; }
  int32_t set_maxLength(int32_t value);
  int32_t get_lines() const { return lines_; }
  int32_t set_lines(int32_t value);
  // A mode outside the five filters is refused before it is stored.
  int32_t get_filterMode() const { return filterMode_; }
  int32_t set_filterMode(int32_t value);
  uint32_t get_fieldBorderColor() const { return fieldBorderColor_; }
  uint32_t set_fieldBorderColor(uint32_t value);
  int32_t get_fieldBorderThickness() const { return fieldBorderThickness_; }
  int32_t set_fieldBorderThickness(int32_t value);
  uint32_t get_backgroundColor() const { return backgroundColor_; }
  uint32_t set_backgroundColor(uint32_t value);

  // ---- input
  void onKeyDown(platform::KeyboardEvent& event);
  void onTextInput(platform::TextEvent& event);

  // ---- geometry
  // The caret place under the mouse.
  int32_t getCaretIndex();
  // The caret place for a point relative to the field: before the character
  // under it, at its line's end right of the line, at its start left of it.
  int32_t getCharIndexAtPoint(double x, double y);
  // A copy of character box `index` (the last for an index past the end);
  // none without characters or for a negative index.
  std::optional<platform::Rectangle> getCharBoundaries(int32_t index) const;

  // ---- steps
  void prepareCharBoundaries(int32_t count);
  void onSetTextCheck();
  // Forced case, then the filter. Raises for an unknown filter mode.
  std::string filter(const std::string& text) const;
  static std::string insertSubstring(const std::string& text, const std::string& insert, int32_t index);
  void toggleCaret(FlxTimer* timer);
  void drawSprite(FlxSprite* sprite);

 private:
  // The caret's graphic as it was last made; a difference remakes it.
  struct CaretLook {
    int32_t width = -1, height = -1;
    uint32_t caret = 0, border = 0;
    FlxTextBorderStyle style = FlxTextBorderStyle::NONE;
    double borderSize = 0;
    bool operator==(const CaretLook&) const = default;
  };
  CaretLook caretLook() const;
  // The size and colour a border or background box was last made with.
  struct BoxLook {
    int32_t width = -1, height = -1;
    uint32_t color = 0;
    bool operator==(const BoxLook&) const = default;
  };
  BoxLook madeBorder_, madeBackground_;
  void makeCaret();
  void placeCaret();
  void listen(bool add);
  // Removes the character before (`before`) or after the caret; false when
  // there is none.
  bool removeCharacter(bool before);
  // Caret steps over whole characters.
  int32_t previousIndex(int32_t index) const;
  int32_t nextIndex(int32_t index) const;
  // Measures the characters again after a change of size, lines or mask.
  void refreshLayout();

  CaretLook madeCaret_;
  // The "value" record of `params`, kept in step with the text.
  Dynamic _valueParam;
  Weak<platform::Stage> stage_;
  platform::Rectangle caretPlace_;

 private:
  // Storage behind the accessors: every write from outside goes through the setter.
  std::shared_ptr<const Regex> customFilterPattern_;
  uint32_t caretColor_ = 0xFF000000;
  int32_t caretWidth_ = 1;
  bool hasFocus_ = false;
  int32_t caretIndex_ = 0;
  int32_t forceCase_ = ALL_CASES;
  int32_t maxLength_ = 0;
  int32_t lines_ = 1;
  int32_t filterMode_ = NO_FILTER;
  uint32_t fieldBorderColor_ = 0xFF000000;
  int32_t fieldBorderThickness_ = 1;
  uint32_t backgroundColor_ = 0xFFFFFFFF;
};
