#pragma once
// A sprite whose graphic is a piece of text. A platform text field lays the
// text out and rasterises it; the text keeps its default format in a second
// format object and copies the field's rendering into its own bitmap.
//
// Lazy: setters that change what would be drawn only raise `_regen`; the
// bitmap is rebuilt once, when the text is next drawn or measured
// (`regenGraphic`). A rebuild that changes the size makes a new cached
// graphic under a unique "text" key and releases the old one from the
// graphic cache at once, so a text holds at most one graphic at a time, a
// private one that never persists.
//
// Borders are made by rendering the text field several times at small
// offsets in the border colour before the text itself; a translucent border
// colour renders those passes into a side bitmap that is composited once at
// the border's opacity, so overlapping passes never add up.
//
// Format ranges count characters (a character outside the 16-bit plane
// counts once), also where the text field counts 16-bit units.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/text/FlxTextBorderStyle.h"
#include "engine/text/FlxTextFormat.h"
#include "platform/MemoryBudget.h"
#include "platform/TextFormat.h"
#include "runtime/ReflectDecl.h"

class FlxAtlas;
namespace platform {
class TextField;
}  // namespace platform

class FlxText : public FlxSprite {
  BT_CLASS(FlxText, FlxSprite)

 public:
  // Pixels added to the measured text height (and the height used before
  // any graphic exists).
  static constexpr int32_t VERTICAL_GUTTER = 4;
  // The most rings a border is drawn in, whatever its size and quality.
  static constexpr int32_t kMaxBorderIterations = 64;
  // What one laid-out letter of a text holds, about: its glyph and place
  // in the layout, the field's copies of it and its shaped word. A text of
  // content's making (`madeByContent`) holds that for its longest text in
  // content's share of the memory budget; a text the share has no room for
  // is not laid out (it shows nothing, with one line) until one that fits.
  static constexpr size_t kLaidOutUnitBytes = 128;
  // What rendering a text of content's making may take, in pixel-passes:
  // its picture's pixels (and kLetterPixels for each of its letters) times
  // the draws of the text field its rebuild makes (one, and those of its
  // border or shadow). Ordinary script texts are inside both bounds, so
  // they render in the frame they are first drawn in.
  // As measured by bench_content_text_render on the release build (the
  // picture, the draws, the pixel-passes, the time of one rebuild; about
  // 1 ns a pixel-pass):
  //   16 px, one row across the screen, border 2 (a script's default):  1280 x 26, 17, 0.8 M, 0.5 ms
  //   four rows of 32 px across the screen, border 2:                  1280 x 222, 17, 6.0 M, 4.7 ms
  //   the same with a border of 4:                                     1280 x 222, 33, 11.6 M, 9.4 ms
  //   1 400 letters of 32 px, taller than the screen, border 4:       1280 x 1007, 33, 54 M, 43 ms
  //   six letters at 300 px, border 30:                                1084 x 413, 241, 108 M, 63 ms
  //   1 024 letters at 300 px, no border (the widest picture):        16384 x 413, 1, 7.0 M, 7.4 ms
  //   65 536 letters at 300 px, no border (the same picture):         16384 x 413, 1, 23.5 M, 28 ms
  // A draw of the field goes over every letter, shown or not: 65 536 of
  // them take some 20 ms a draw beside the picture's pixels, about 256
  // pixels' worth each. 65 536 letters at 300 px with a border of 30 would
  // be 241 draws, 5 700 M, some six seconds in one frame. So a text may take
  // 64 M (a whole screen of text with a border of a few pixels renders
  // whole), and a frame's texts 32 M together, some 30 ms.
  // A rebuild past the per-text bound renders the text without its border
  // when that alone fits, else renders nothing, with one line; it is not
  // tried again until the text, its size, font or border changes.
  static constexpr int64_t kMaxRenderPerText = 64'000'000;
  static constexpr int64_t kLetterPixels = 256;
  // Laying a text out (shaping its words, breaking its lines: what the
  // first measure after a change does) costs about this a letter, in the
  // same pixel-passes, at any size (the shaper scales its font's figures;
  // a size that wraps more lines adds little). It counts in the text's
  // bound, and in the frame's before the layout is done: a text of
  // content's making whose layout is out of date is laid out in a frame's
  // draw only while the frame has room for it, else it waits, in its order,
  // with the renders. As measured by bench_content_text_render, every word
  // new at each layout (BM_TextLayout, release build, on a machine shared
  // with other builds, where BM_TextRender/6 took 56 ms, 2.4 ns a
  // pixel-pass):
  //   65 536 letters in one word at 16 px or at 300 px, one line:    14.4 ms, 14.6 ms (220 ns a letter)
  //   65 536 letters in words of 6 wrapped at 1280, 16 px (493 lines):  5.8 ms
  //   the same at 300 px (9 363 lines):                                6.5 ms
  // One word of 65 536 letters is some 92 pixel-passes a letter; 96 holds
  // it, so a layout of the most letters a text holds is 6.3 M.
  static constexpr int64_t kLayoutLetterPixels = 96;
  // Content's texts rebuilt in one frame's draw take at most this together
  // (the first of a frame always may): the rest wait, in their order, for
  // a later frame and are drawn then.
  static constexpr int64_t kMaxRenderPerFrame = 32'000'000;
  // The text field is drawn this many pixels up and left of the bitmap's
  // corner: field point (fx, fy) shows at (x + fx - 1, y + fy - 1).
  static constexpr int32_t kFieldOffset = 1;

  // A text at (x, y); a field width of 0 or less sizes the text field to
  // its text. An empty text still gets a graphic one line high.
  explicit FlxText(double x = 0, double y = 0, double fieldWidth = 0,
                   const std::optional<std::string>& text = std::nullopt, int32_t size = 8,
                   bool embeddedFont = true);
  ~FlxText() override;

  Ref<platform::TextField> textField;
  Ref<FlxPoint> shadowOffset;
  Ref<platform::TextFormat> _defaultFormat;
  Ref<platform::TextFormat> _formatAdjusted;
  std::vector<Ref<FlxTextFormatRange>> _formatRanges;
  std::string _font;
  bool _regen = true;
  Ref<platform::BitmapData> _borderPixels;
  std::optional<platform::ColorTransform> _borderColorTransform;
  bool _hasBorderAlpha = false;

  // ---- overrides of the sprite
  void destroy() override;
  void draw() override;
  double get_width() const override;
  double get_height() const override;
  void updateHitbox() override;
  void drawFrame(bool force = false) override;
  void updateColorTransform() override;
  void calcFrame(bool runOnCpu = false) override;
  uint32_t set_color(uint32_t value) override;
  Ref<FlxGraphic> set_graphic(Ref<FlxGraphic> value) override;
  Ref<FlxFramesCollection> set_frames(Ref<FlxFramesCollection> value) override;

  // ---- added virtual operations, in slot order
  // Replaces the text by `input` with the marked parts formatted (see
  // FlxTextFormats.cpp); no rules: nothing changes.
  virtual FlxText* applyMarkup(const std::string& input,
                               const std::vector<Ref<FlxTextFormatMarkerPair>>& rules);
  const std::string& get_text() const { return text_; }
  virtual const std::string& set_text(const std::string& value);
  virtual int32_t set_size(int32_t value);

  // ---- properties kept in the default format or the text field
  int32_t get_size() const;
  const std::string& get_font() const { return _font; }
  // A font asset id becomes that font's name; any other text is a family
  // name; none selects the engine's default font. Embedded fonts on.
  const std::string& set_font(const std::optional<std::string>& value);
  std::optional<std::string> get_systemFont() const;
  const std::optional<std::string>& set_systemFont(const std::optional<std::string>& value);
  bool get_embedded() const;
  bool get_bold() const;
  bool set_bold(bool value);
  bool get_italic() const;
  bool set_italic(bool value);
  bool get_wordWrap() const;
  bool set_wordWrap(bool value);
  std::string get_alignment() const;
  const std::optional<std::string>& set_alignment(const std::optional<std::string>& value);
  double get_fieldWidth() const;
  double set_fieldWidth(double value);
  bool get_autoSize() const;
  bool set_autoSize(bool value);

  FlxTextBorderStyle get_borderStyle() const { return borderStyle_; }
  FlxTextBorderStyle set_borderStyle(FlxTextBorderStyle value);
  uint32_t get_borderColor() const { return borderColor_; }
  uint32_t set_borderColor(uint32_t value);
  double get_borderSize() const { return borderSize_; }
  double set_borderSize(double value);
  double get_borderQuality() const { return borderQuality_; }
  double set_borderQuality(double value);

  // ---- operations
  FlxText* setFormat(const std::optional<std::string>& font = std::nullopt, int32_t size = 8,
                     uint32_t color = 0xFFFFFFFF, const std::optional<std::string>& alignment = std::nullopt,
                     FlxTextBorderStyle borderStyle = FlxTextBorderStyle::NONE, uint32_t borderColor = 0,
                     bool embeddedFont = true);
  FlxText* setBorderStyle(FlxTextBorderStyle style, uint32_t color = 0, double size = 1, double quality = 1);
  // Rebuilds the bitmap when `_regen` is set (or the graphic was lost). A
  // rebuild refused its bitmap by the memory budget is not tried again until
  // something that changes the picture raises `_regen`.
  void regenGraphic();
  // Whether the next draw or measure rebuilds the bitmap.
  bool needsRegen() const { return _regen || graphicLost(); }
  // The pixel-passes the next rebuild takes to render the text (laid out,
  // nothing rendered): the picture's pixels times the draws, with its
  // border or without.
  int64_t renderCost(bool withBorder);
  // The pixel-passes laying the text out takes: its letters times
  // kLayoutLetterPixels.
  int64_t layoutCost() const;
  // What content's texts have laid out and rendered in this frame's draws.
  static int64_t renderedThisFrame();
  // Puts the graphic's bitmap into the atlas and shows the atlas's copy;
  // false when it does not fit.
  bool stampOnAtlas(FlxAtlas* atlas);
  // A new format with the text field's default format's font, size, colour,
  // bold, italic, underline, url, target and alignment.
  Ref<platform::TextFormat> dtfCopy() const;
  // Font, bold, italic, size, colour and leading (and alignment when asked).
  static void copyTextFormat(const platform::TextFormat& from, platform::TextFormat& to, bool withAlign = true);
  void updateDefaultFormat();

  // ---- format ranges and markup (FlxTextFormats.cpp)
  FlxText* addFormat(const Ref<FlxTextFormat>& format, int32_t start = -1, int32_t end = -1);
  // Without bounds, every range of that very format object goes.
  FlxText* removeFormat(const Ref<FlxTextFormat>& format, std::optional<int32_t> start = std::nullopt,
                        std::optional<int32_t> end = std::nullopt);
  FlxText* clearFormats();
  // The default format, then the ranges in list order, into the text field;
  // with `useBorderColor` each part takes its border colour.
  void applyFormats(platform::TextFormat& formatAdjusted, bool useBorderColor = false);

  // ---- border drawing (steps of the rebuild)
  void drawTextFieldTo(platform::BitmapData& target);
  void copyTextWithOffset(double x, double y);
  void applyBorderStyle();
  void applyBorderTransparency();

 private:
  // The bitmap the border passes go to.
  platform::BitmapData* borderTarget();
  // A graphic destroyed while the text showed it (a reset of the graphic
  // cache); not one the budget refused.
  bool graphicLost() const;
  // The picture's size the next rebuild makes.
  struct PictureSize {
    int32_t width, height;
  };
  PictureSize pictureSize();
  // How many rings the border is drawn in.
  int32_t borderIterations() const;
  // What of the text the next rebuild renders: everything, the text alone
  // (its border would take it past kMaxRenderPerText) or nothing.
  enum class Render { Whole, TextOnly, Nothing };
  Render renderWithinBound();
  // Whether this frame's draws still have room for `cost` pixel-passes of
  // this text's layout or rebuild; counted when they have. The text that
  // spent first in a frame always may (its layout and then its render).
  bool admitRender(int64_t cost);
  // At most what the text fills on its cameras once rebuilt, from the text
  // field's measure: it lays the text out but renders nothing.
  int64_t fillAtMost();
  // Raises `_regen` and returns the value (setters that always raise it).
  template <class T>
  const T& regenAnd(const T& value) {
    _regen = true;
    return value;
  }

 private:
  // Storage behind the accessors: every write from outside goes through the setter.
  std::string text_;
  FlxTextBorderStyle borderStyle_ = FlxTextBorderStyle::NONE;
  uint32_t borderColor_ = 0;
  double borderSize_ = 1;
  double borderQuality_ = 1;
  // The field's text before a change, kept between changes so that a text
  // set anew (a score after each hit) is compared without a copy of its own.
  std::u16string unitsBefore_;
  // The last rebuild was refused its bitmap.
  bool regenRefused_ = false;
  // The letters of content's text charged to content's share (at most
  // `heldUnits_` of them laid out), and whether a text with no room was
  // said since the last that fit.
  bool holdLetters(size_t units);
  platform::MemoryCharge lettersCharge_;
  size_t heldUnits_ = 0;
  bool saidNoRoom_ = false;
  // A render cut by kMaxRenderPerText was said since the last whole one.
  bool saidRenderCut_ = false;
};
