/*
 * Builds a modal question box and sees that it is answered at most once. The constructor makes the
 * two buttons, `create` lays out the box around them, and both clicks and the accept-at-once path
 * end in `answer`, which runs the chosen callback before closing. The panels are plain bitmaps
 * whose corners are cut out and redrawn pixel by pixel.
 */
#include "source/screens/Prompt.h"

#include <cmath>
#include <utility>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButton.h"
#include "platform/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"

Prompt::Prompt(const std::optional<std::string>& message, int32_t initialChoice, Callback onAccept,
               Callback onCancel, bool acceptAtOnce, const std::optional<std::string>& acceptLabel,
               const std::optional<std::string>& cancelLabel)
    : selected(initialChoice),
      okc(std::move(onAccept)),
      cancelc(std::move(onCancel)),
      theText(message.value_or("")),
      goAnyway(acceptAtOnce) {
  // The lambdas read `okc` and `cancelc` at the click, so a callback replaced after construction
  // is the one that runs.
  buttonAccept = make<FlxButton>(0, 0, acceptLabel.value_or("OK"), [this] { answer(okc); });
  buttonNo = make<FlxButton>(0, 0, cancelLabel.value_or("CANCEL"), [this] { answer(cancelc); });
}

void Prompt::answer(const Callback& chosen) {
  if (answered_) return;
  // Set before the callback runs, so a callback that leads back here finds the box already
  // answered.
  answered_ = true;
  // Held: the callback or the close may drop the owner's handle on the box.
  Ref<Prompt> keep(this);
  // An empty callback is allowed: the box then just closes.
  if (chosen) chosen();
  close();
}

void Prompt::create() {
  if (goAnyway) {
    answer(okc);
    return;
  }
  panel = make<FlxSprite>(0, 0);
  panelbg = make<FlxSprite>(0, 0);
  makeSelectorGraphic(*panel, 300, 150, 0xFF999999);
  makeSelectorGraphic(*panelbg, 302, 165, 0xFF000000);
  for (FlxSprite* p : {panel.get(), panelbg.get()}) {
    p->scrollFactor->set(0, 0);
    p->screenCenter();
  }
  // Drawing follows the order of adding, so the black box goes in first. At 302 × 165 behind 300 ×
  // 150, it shows 1 pixel at each side and 7.5 above and below.
  add(panelbg);
  add(panel);
  add(buttonAccept);
  add(buttonNo);

  messageText = make<FlxText>(0, 0, 300, theText, 16);
  messageText->set_alignment("center");
  add(messageText);
  messageText->screenCenter();

  buttonAccept->screenCenter();
  buttonNo->screenCenter();
  // With equal widths, the centres end 4/3 of a width apart, leaving a third of a width between
  // the buttons.
  const double shift = buttonNo->get_width() / 1.5;
  buttonAccept->set_x(buttonAccept->get_x() - shift);
  buttonNo->set_x(buttonNo->get_x() + shift);
  const double buttonsY = panel->get_y() + panel->get_height() - 30;
  buttonAccept->set_y(buttonsY);
  buttonNo->set_y(buttonsY);
  messageText->scrollFactor->set(0, 0);
}

void Prompt::makeSelectorGraphic(FlxSprite& sprite, int32_t width, int32_t height, uint32_t color) {
  sprite.makeGraphic(width, height, color, true);
  Ref<platform::BitmapData> pixels = sprite.get_pixels();
  if (!pixels) return;
  for (const bool bottom : {false, true})
    for (const bool right : {false, true}) {
      const double x = right ? width - cornerSize : 0;
      const double y = bottom ? height - cornerSize : 0;
      // Clears the square to transparent first, since the spans drawn next only add colour.
      pixels->fillRect(platform::Rectangle(x, y, cornerSize, cornerSize), 0x00000000);
      drawCircleCornerOnSelector(sprite, right, bottom, color);
    }
}

void Prompt::drawCircleCornerOnSelector(FlxSprite& sprite, bool flipX, bool flipY, uint32_t color) {
  Ref<platform::BitmapData> pixels = sprite.get_pixels();
  if (!pixels) return;
  struct Span {
    int x, d, width, height;
  };
  // Each span ends at column 10, just past the cut square (1 + 10 = 8 + 3 = 11), so the table fits
  // a `cornerSize` of 10 only.
  static constexpr Span kSpans[] = {{1, 8, 10, 3}, {2, 6, 9, 2}, {3, 5, 8, 1}, {4, 4, 7, 1},
                                    {5, 3, 6, 1},  {6, 2, 5, 1}, {8, 1, 3, 1}};
  // The right corners mirror the left one column for column, as the bottom
  // ones mirror the top row for row.
  const double width = sprite.get_width();
  double antiY = flipY ? sprite.get_height() - 3 : 0;
  for (size_t i = 0; i < std::size(kSpans); ++i) {
    // Keeps `antiY` at the height less the span's own height as spans thin from 3 rows to 2 to 1.
    // For height 150, the first starts at 147 - 8 = 139, the second at 148 - 6 = 142.
    if (flipY && (i == 1 || i == 2)) antiY += 1;
    const Span& s = kSpans[i];
    const double x = flipX ? width - s.x - s.width : s.x;
    const double y = std::trunc(std::fabs(antiY - s.d));
    pixels->fillRect(platform::Rectangle(x, y, s.width, s.height), color);
  }
}

BT_REFLECT(Prompt, "Prompt") {
  c.field("selected", &Prompt::selected);
  c.field("theText", &Prompt::theText);
  c.field("goAnyway", &Prompt::goAnyway);
  c.field("panel", &Prompt::panel);
  c.field("panelbg", &Prompt::panelbg);
  c.field("buttonAccept", &Prompt::buttonAccept);
  c.field("buttonNo", &Prompt::buttonNo);
  c.field("cornerSize", &Prompt::cornerSize);
}
