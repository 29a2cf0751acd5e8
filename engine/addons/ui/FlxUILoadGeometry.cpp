// Layout geometry: value texts ("50%", "12pt", "back.width-10",
// "stretch:a,b"), placement by offsets, screen centring, centring on a
// widget and anchors, rows and columns of widgets, and size limits.
//
// A reference to a widget that does not exist reads as -1 (values) or 0
// (anchors); a text that matches no rule gives the caller's default. The
// results can be any double, NaN and infinities included: the element
// loaders check sizes before they make anything of them.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/FlxG.h"
#include "engine/addons/ui/Anchor.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/addons/ui/interfaces/IResizable.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

using u_detail::contains;
using u_detail::lower;

namespace {

bool isWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text holds a run of word characters, a dot and a run of word characters.
bool hasDottedReference(std::string_view text) {
  // Starting at 1 and stopping before the last character keeps both neighbours of the dot inside
  // the text. Comparing i + 1 with the size also copes with an empty text, where size() - 1 would
  // wrap round. ".5" and "5." have a neighbour on one side only and do not count.
  for (size_t i = 1; i + 1 < text.size(); ++i)
    if (text[i] == '.' && isWord(text[i - 1]) && isWord(text[i + 1])) return true;
  return false;
}

// Digits with at most one decimal point, and at least one digit.
bool isUnsignedDecimal(std::string_view text) {
  // "5." and ".5" pass, "." fails for want of a digit, and "1.2.3" fails at its second point. A
  // sign is refused as well, so "-50%" is no percentage for isPercentage.
  bool digit = false, point = false;
  for (char c : text) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

bool isPercentage(std::string_view text) {
  return text.size() > 1 && text.back() == '%' && isUnsignedDecimal(text.substr(0, text.size() - 1));
}

// The target names the side a value is meant for, and decides whether a percentage or a number of
// points is measured by the horizontal or the vertical unit.
bool isWidth(const std::string& target) { return target == "w" || target == "width"; }
bool isHeight(const std::string& target) { return target == "h" || target == "height"; }
bool isScale(const std::string& target) { return target == "scale" || target == "scale_x" || target == "scale_y"; }

// The first "pt" of the text is its last two characters.
bool endsInPoints(std::string_view text) {
  // In "12pt" the first match is at 2, and 2 + 2 is the length, so it passes; "ptpt" matches at 0
  // and fails.
  size_t at = text.find("pt");
  return at != std::string_view::npos && at + 2 == text.size();
}

// The leading decimal number of the text, NaN when there is none.
double leadingFloat(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
  // Only decimal forms: no hexadecimal, no "inf" or "nan" words.
  const char* p = begin;
  if (*p == '+' || *p == '-') ++p;
  // The closing zero of the string bounds the scan: p[1] is read only after a character that is
  // not zero, so at worst it is that zero.
  if (!((*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9'))) return std::nan("");
  // strtod would read "0x10" as 16. Here the number ends at the x, which leaves 0.
  if (*p == '0' && (p[1] == 'x' || p[1] == 'X')) return 0;
  char* end = nullptr;
  // strtod stops at the first character that does not belong to the number, so "12abc" gives 12.
  // Callers that need the whole text to be a number test it with U::isStrNum first.
  double v = std::strtod(begin, &end);
  return end == begin ? std::nan("") : v;
}

}  // namespace

// An asset named "screen" replaces the game's size as the measure for percentages, anchors and the
// word "right". Its width is cut to a whole number, 800.7 to 800. The range test must come before
// the conversion, since converting NaN or a value beyond int32_t is undefined; such a width gives
// FlxG::width.
int32_t FlxUI::screenWidth() {
  if (hasAsset("screen")) {
    double w = getAsset("screen")->get_width();
    return std::isfinite(w) && std::fabs(w) < 2147483647.0 ? int32_t(w) : FlxG::width;
  }
  return FlxG::width;
}

double FlxUI::screenHeight() {
  if (hasAsset("screen")) {
    double h = getAsset("screen")->get_height();
    return std::isfinite(h) && std::fabs(h) < 2147483647.0 ? double(int32_t(h)) : double(FlxG::height);
  }
  return FlxG::height;
}

// The rules are tried in order and the first match decides: plain number, percentage, "stretch:",
// "asset:", points, dotted reference. A target that has no measure under the matching rule gives
// def, except that a scale takes a percentage as a bare fraction.
double FlxUI::_getDataSize(const std::string& target, const std::string& text, double def) {
  if (U::isStrNum(text)) return leadingFloat(text);
  if (isPercentage(text)) {
    double p = U::perc_to_float(text);
    if (isHeight(target)) return p * screenHeight();
    if (isScale(target)) return p;
    if (isWidth(target)) return p * screenWidth();
    return def;
  }
  if (text.rfind("stretch:", 0) == 0) {
    std::vector<std::string> parts = u_detail::split(u_detail::replaceAll(text, "stretch:", ""), ",");
    // A single part has no second reference: there is no gap to measure.
    if (parts.size() < 2) return def;
    // The gap runs from the far edge of the first widget to the near edge of the second. With a at
    // x 10 and 50 wide, and b at x 200, "stretch:a,b" for a width gives 200 - 60 = 140.
    double s0 = _getStretch(0, target, parts[0]);
    double s1 = _getStretch(1, target, parts[1]);
    if (s0 == -1 || s1 == -1) return def;
    return s1 - s0;
  }
  if (text.rfind("asset:", 0) == 0) return _getStretch(1, target, u_detail::replaceAll(text, "asset:", ""));
  // A size in points is tested before references: "1.5pt" holds a dot
  // between word characters but is a number of points, not widget "1".
  const bool points = endsInPoints(text);
  const std::string number = points ? text.substr(0, text.size() - 2) : std::string();
  // The part before "pt" must be a number by itself. "back.width-2pt" also ends in "pt" but fails
  // this test, and goes on to the reference rule below, where _getStretch applies the points.
  if (points && U::isStrNum(number)) {
    if (isHeight(target)) return leadingFloat(number) * _pointY;
    if (isWidth(target)) return leadingFloat(number) * _pointX;
    return def;
  }
  if (hasDottedReference(text)) return _getStretch(1, target, text);
  return def;
}

// Splits the text into a reference and at most one operation. With back 100 wide, "back.width-10"
// looks up "back.width" and gives 90; with _pointX at 12, "back.width-2pt" for a width gives 100 -
// 24 = 76.
double FlxUI::_getStretch(int index, const std::string& target, const std::string& text) {
  std::optional<Operation> op = _getOperation(text);
  std::string reference = text;
  double operand = 0;
  if (op) {
    reference = op->reference;
    operand = op->operand;
    if (op->points) operand *= isWidth(target) ? _pointX : _pointY;
  }
  double value = getAssetProperty(index, target, reference);
  // The -1 of a missing widget must come through unchanged, because callers compare with it; an
  // operation would turn it into an ordinary number.
  if (value != -1 && op) return _doOperation(value, op->op, operand);
  return value;
}

// Splits at the leftmost operator, whichever of the five it is; there is no precedence and no
// second operation. Text without an operator, or with nothing after it, is no operation.
std::optional<FlxUI::Operation> FlxUI::_getOperation(const std::string& text) {
  size_t at = std::string::npos;
  for (char c : {'+', '-', '*', '/', '^'}) {
    size_t i = text.find(c);
    if (i != std::string::npos && (at == std::string::npos || i < at)) at = i;
  }
  if (at == std::string::npos || at + 1 == text.size()) return std::nullopt;
  Operation op;
  op.reference = text.substr(0, at);
  op.op = text.substr(at, 1);
  std::string right = text.substr(at + 1);
  const std::string asWritten = right;
  if (endsInPoints(right)) {
    right = u_detail::replaceAll(right, "pt", "");
    op.points = true;
  }
  op.operand = leadingFloat(right);
  // An operand that is not a number is looked up as a reference, so "a.width+b.width" adds two
  // widths. The lookup has an empty target, hence a bare widget id or "center" on the right reads
  // as 0.
  if (std::isnan(op.operand)) op.operand = getAssetProperty(1, "", asWritten);
  // Zero counts only when written "0", or "0pt", whose suffix is gone by now. Other operands that
  // come to zero, such as an unknown property, cancel the operation, and _getStretch then treats
  // the full text as one reference.
  if (op.operand == 0 && right != "0") return std::nullopt;
  return op;
}

// Dividing by zero is not caught here and gives an infinity or NaN. An operator outside the five
// leaves the first value as it is.
double FlxUI::_doOperation(double a, const std::string& op, double b) {
  if (op == "+") return a + b;
  if (op == "-") return a - b;
  if (op == "*") return a * b;
  if (op == "/") return a / b;
  if (op == "^") return std::pow(a, b);
  return a;
}

// Reads "id" or "id.property". For a bare id, index picks the edge along the target's axis: 0 is
// the far edge (x + width), 1 the near one (x). Properties ignore index.
double FlxUI::getAssetProperty(int index, const std::string& target, const std::string& text) {
  std::string id = text, property;
  if (size_t dot = text.find('.'); dot != std::string::npos) {
    id = text.substr(0, dot);
    // Only the part between the first and second dots is the property: "back.width.x" reads the
    // width.
    size_t second = text.find('.', dot + 1);
    property = text.substr(dot + 1, second == std::string::npos ? std::string::npos : second - dot - 1);
  }
  IFlxUIWidget* w = getAsset(id);
  // The words for screen edges, and plain numbers, are tried only after the widget lookup, so a
  // widget whose id is "right" hides the screen's right edge.
  if (!w) {
    if (id == "bottom" || id == "down") return screenHeight();
    if (id == "left" || id == "top" || id == "up") return 0;
    if (id == "right") return screenWidth();
    if (U::isStrNum(id)) return leadingFloat(id);
    return -1;
  }
  const double x = w->get_x(), y = w->get_y(), width = w->get_width(), height = w->get_height();
  const bool horizontal = isWidth(target), vertical = isHeight(target);
  if (property.empty()) {
    if (horizontal) return index == 0 ? x + width : index == 1 ? x : 0;
    if (vertical) return index == 0 ? y + height : index == 1 ? y : 0;
    return 0;
  }
  if (property == "top" || property == "up" || property == "y") return y;
  if (property == "bottom" || property == "down") return y + height;
  if (property == "left" || property == "x") return x;
  if (property == "right") return x + width;
  // "center" follows the target's axis and is 0 without one. "centerx" and "centery" work the
  // other way round: they give a value only when the target is neither a width nor a height.
  if (property == "center") return horizontal ? x + width / 2 : vertical ? y + height / 2 : 0;
  if (property == "centerx") return horizontal || vertical ? 0 : x + width / 2;
  if (property == "centery") return horizontal || vertical ? 0 : y + height / 2;
  if (property == "width") return width;
  if (property == "height") return height;
  if (property == "halfwidth") return width / 2;
  if (property == "halfheight") return height / 2;
  return 0;
}

// Text that matches none of the words, the default included, means no rounding.
Rounding FlxUI::getRound(const Xml& node, const std::string& def) {
  const std::string text = U::xml_str(node, "round", true, def);
  if (text == "-1" || text == "down" || text == "floor") return Rounding::Floor;
  if (text == "1" || text == "ceil" || text == "ceiling" || text == "up") return Rounding::Ceil;
  if (text == "0" || text == "round" || text == "true") return Rounding::Round;
  return Rounding::None;
}

namespace {
// A default written as a number, as the value texts read it back.
std::string numberText(double value) {
  char buffer[32];
  // Fifteen significant digits with sign and exponent take at most 22 characters, well inside the
  // buffer.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}
}  // namespace

// The default serves twice: as text for the attribute's fallback, and as the number returned when
// the text matches no rule. Either way it goes through doRound like a value from the document.
double FlxUI::_loadWidth(const Xml& node, double def, const std::string& attribute, const std::string& defaultRound) {
  const std::string text = U::xml_str(node, attribute, true, numberText(def));
  return doRound(_getDataSize("w", text, def), getRound(node, defaultRound));
}

double FlxUI::_loadHeight(const Xml& node, double def, const std::string& attribute,
                          const std::string& defaultRound) {
  const std::string text = U::xml_str(node, attribute, true, numberText(def));
  return doRound(_getDataSize("h", text, def), getRound(node, defaultRound));
}

// Sets what one "pt" is worth in each direction. Both fields change only at the end, so sizes that
// are themselves written in points are measured by the old values.
void FlxUI::_loadPointSize(const Xml& data) {
  Xml child = data.element("point_size");
  if (!child.valid()) return;
  double x = _loadWidth(child, -1, "x");
  double y = _loadHeight(child, -1, "y");
  // With both sides below 1, "value" supplies one size for both: value="2" sets both to 2. A
  // percentage there is of the screen's height. If that is not positive either, the present sizes
  // stay.
  if (x < 1 && y < 1) {
    y = _loadHeight(child, -1, "value");
    x = y;
  }
  if (x > 0) _pointX = x;
  if (y > 0) _pointY = y;
}

// Gives a position along one axis. Text that fits none of the forms, a bare widget id among them,
// gives 0.
double FlxUI::_getAnchorPos(const std::string& axis, const std::string& text) {
  if (text.empty() || text == "left" || text == "top" || text == "up") return 0;
  if (text == "right") return screenWidth();
  if (text == "bottom" || text == "down") return screenHeight();
  const bool x = axis == "x", y = axis == "y";
  if (text == "center") return x ? screenWidth() * 0.5 : y ? screenHeight() * 0.5 : 0;
  if (isPercentage(text)) {
    double p = U::perc_to_float(text);
    return x ? p * screenWidth() : y ? p * screenHeight() : 0;
  }
  // The axis becomes a target so that "back.center" finds the middle along the right direction.
  if (hasDottedReference(text)) return _getStretch(1, x ? "w" : y ? "h" : "", text);
  return 0;
}

// The steps overwrite one another in order: anchor, centring on the screen, centring on a widget.
// The offsets come last and are added to whatever position stands, so calling this twice on one
// widget applies them twice.
void FlxUI::_loadPosition(const Xml& node, IFlxUIWidget* widget) {
  if (!widget) return;
  const double X = _loadX(node), Y = _loadY(node);
  const bool centerX = U::xml_bool(node, "center_x"), centerY = U::xml_bool(node, "center_y");
  const std::string centerOn = U::xml_str(node, "center_on"), centerOnX = U::xml_str(node, "center_on_x"),
                    centerOnY = U::xml_str(node, "center_on_y");
  Xml anchor = node.element("anchor");
  if (anchor.valid()) {
    const std::string ax = U::xml_str(anchor, "x"), ay = U::xml_str(anchor, "y");
    const Rounding mode = getRound(anchor);
    double anchorX = doRound(_getAnchorPos("x", ax), mode);
    double anchorY = doRound(_getAnchorPos("y", ay), mode);
    const std::string xFlush = U::xml_str(anchor, "x-flush", true), yFlush = U::xml_str(anchor, "y-flush", true);
    // The flush moves the widget back by all or half of its own size. With an anchor at 800, a
    // widget 100 wide and flush "right", x becomes 700, and an offset of -10 then makes it 690. An
    // axis without anchor text keeps its position.
    if (!ax.empty() || !ay.empty()) {
      if (xFlush == "center") anchorX -= widget->get_width() / 2;
      if (xFlush == "right") anchorX -= widget->get_width();
      if (yFlush == "center") anchorY -= widget->get_height() / 2;
      if (yFlush == "bottom" || yFlush == "down") anchorY -= widget->get_height();
      if (!ax.empty()) widget->set_x(anchorX);
      if (!ay.empty()) widget->set_y(anchorY);
    }
  }
  if (centerX) widget->set_x((FlxG::width - widget->get_width()) * 0.5);
  if (centerY) widget->set_y((FlxG::height - widget->get_height()) * 0.5);
  // center_on covers both axes and shuts out center_on_x and center_on_y, even when its widget is
  // not found.
  if (!centerOn.empty()) {
    if (IFlxUIWidget* o = getAsset(centerOn)) {
      widget->set_x(o->get_x() + (o->get_width() - widget->get_width()) / 2);
      widget->set_y(o->get_y() + (o->get_height() - widget->get_height()) / 2);
    }
  } else {
    if (!centerOnX.empty())
      if (IFlxUIWidget* o = getAsset(centerOnX)) widget->set_x(o->get_x() + (o->get_width() - widget->get_width()) / 2);
    if (!centerOnY.empty())
      if (IFlxUIWidget* o = getAsset(centerOnY))
        widget->set_y(o->get_y() + (o->get_height() - widget->get_height()) / 2);
  }
  widget->set_x(widget->get_x() + X);
  widget->set_y(widget->get_y() + Y);
}

Ref<Anchor> FlxUI::_loadAnchor(const Xml& node) {
  const double x = _loadX(node), y = _loadY(node);
  Xml anchor = node.element("anchor");
  if (!anchor.valid()) return nullptr;
  // Unlike _loadPosition, which leaves an axis without text alone, this fills missing attributes
  // with defaults. Offsets that are not finite become 0.
  return make<Anchor>(std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0, U::xml_str(anchor, "x", true, "right"),
                      U::xml_str(anchor, "y", true, "top"), U::xml_str(anchor, "x-flush", true, "left"),
                      U::xml_str(anchor, "y-flush", true, "top"));
}

// Turns a compass word into fractions of a size: 0 is left or top, 1 is right or bottom, so "e" is
// (1, 0.5). Words not listed give the top left corner.
Ref<FlxPoint> FlxUI::_loadCompass(const Xml& node, const std::string& attribute) {
  const std::string word = U::xml_str(node, attribute, true, "nw");
  double x = 0, y = 0;
  if (word == "n" || word == "u") x = 0.5;
  else if (word == "ne" || word == "ur") x = 1;
  else if (word == "w") y = 0.5;
  else if (word == "c" || word == "center" || word == "m" || word == "mid") x = y = 0.5;
  else if (word == "e" || word == "r") x = 1, y = 0.5;
  else if (word == "sw" || word == "ll") y = 1;
  else if (word == "s") x = 0.5, y = 1;
  else if (word == "se" || word == "lr") x = y = 1;
  return FlxPoint::get(x, y);
}

// A document's `<align>` without rows or with an unknown axis is reported
// and aligns nothing; the rest of the document still loads.
void FlxUI::_alignThing(const Xml& node) {
  std::vector<Xml> rows = node.elements("objects");
  if (rows.empty()) {
    BT_TRACE("FlxUI._alignThing(): <objects> node not found!");
    return;
  }
  for (const Xml& row : rows) {
    std::vector<std::string> ids = u_detail::split(U::xml_str(row, "value", true), ",");
    const std::string axis = U::xml_str(node, "axis", true);
    if (axis != "horizontal" && axis != "vertical") {
      BT_TRACE("FlxUI._alignThing(): axis must be \"horizontal\" or \"vertical\"!");
      return;
    }
    const std::string target = axis == "horizontal" ? "w" : "h";
    // Without a spacing the resized widgets touch: no gap, no overlap.
    const double spacing = _getDataSize(target, U::xml_str(node, "spacing", true), 0);
    const bool resize = U::xml_bool(node, "resize"), grow = U::xml_bool(node, "grow", true),
               shrink = U::xml_bool(node, "shrink", true);
    // -1 stands for a bound that is not given. Without both bounds and a positive span between
    // them nothing is spread out, but the positioning below still runs.
    double min = -1, max = -1;
    if (Xml bounds = node.element("bounds"); bounds.valid()) {
      min = _getDataSize(target, U::xml_str(bounds, axis == "horizontal" ? "left" : "top", true), -1);
      max = _getDataSize(target, U::xml_str(bounds, axis == "horizontal" ? "right" : "bottom", true), -1);
    }
    if (min != -1 && max != -1 && max > min) _doAlign(ids, axis, spacing, resize, min, max, grow, shrink);
    // This runs after the spreading because it builds on it: x and y shift the aligned widgets,
    // while an anchor replaces their position on its own axis.
    if (node.element("anchor").valid() || node.has("x") || node.has("y")) {
      for (const std::string& id : ids) {
        IFlxUIWidget* w = getAsset(id, false);
        if (!w && get_superIndexUI()) w = get_superIndexUI()->getAsset(id);
        if (w) _loadPosition(node, w);
      }
    }
  }
}

namespace {
// A layout step cut toward zero; a step that is not a finite number, or
// beyond any screen, is no step (the bounds then hold one widget on another).
double cutStep(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
  return std::trunc(v);
}
}  // namespace

void FlxUI::_doAlign(const std::vector<std::string>& ids, const std::string& axis, double spacing, bool resize,
                     double min, double max, bool grow, bool shrink) {
  // The widgets the ids find share the span; an id that finds none takes no
  // share of it.
  const bool vertical = axis == "vertical";
  std::vector<Ref<FlxSprite>> found;
  double total = 0;
  for (const std::string& id : ids) {
    IFlxUIWidget* w = getAsset(id);
    auto* sprite = dynamic_cast<FlxSprite*>(w);
    if (!sprite) continue;
    found.emplace_back(sprite);
    total += vertical ? w->get_height() : w->get_width();
  }
  if (found.empty()) return;
  const double n = double(found.size());
  double item = 0, space = 0;
  if (resize) {
    // Three widgets between 0 and 320 with spacing 10 get (320 - 20) / 3 = 100 each and start at
    // 0, 110 and 220.
    item = (max - min - (n - 1) * spacing) / n;
    space = spacing;
  } else if (found.size() > 1) {
    // Without resizing, the free room is shared among the gaps. Widgets 200 wide in total in a
    // span of 320 leave two gaps of 60; widgets wider than the span give a negative gap and
    // overlap. A single widget has no gap and sits at min.
    space = (max - min - total) / (n - 1);
  }
  // Cutting keeps positions on whole steps from min, and the remainder stays at the end: three
  // widgets in 100 get 33 each and stop at 99.
  item = cutStep(item);
  space = cutStep(space);
  double pos = min;
  for (const Ref<FlxSprite>& sprite : found) {
    // This cast back cannot fail, since each sprite was found through its IFlxUIWidget interface.
    auto* w = dynamic_cast<IFlxUIWidget*>(sprite.get());
    double advance = vertical ? w->get_height() : w->get_width();
    if (resize) {
      if (auto* r = dynamic_cast<IResizable*>(w)) {
        // Grow and shrink speak of the size that changes: along the axis.
        const double along = vertical ? r->get_height() : r->get_width();
        if ((item > along && grow) || (item < along && shrink) || item == along) {
          const double nw = vertical ? r->get_width() : item, nh = vertical ? item : r->get_height();
          // The claim comes before the resize; if it is refused the widget keeps its size.
          if (_claimResize(w, nw, nh, "<align> of " + (w->name ? *w->name : std::string()))) r->resize(nw, nh);
        }
      }
      // The next widget starts one full slot further on even if this one was not resized, so the
      // slots stay even.
      advance = item;
    }
    if (vertical)
      w->set_y(pos);
    else
      w->set_x(pos);
    pos += advance + space;
  }
}

// Only the first kind present counts: exact_size, then min_size, then max_size. With none of them
// there are no limits at all, even if width or height is passed.
std::optional<FlxUI::SizeLimits> FlxUI::calcMaxMinSize(const Xml& node, std::optional<double> width,
                                                       std::optional<double> height) {
  const double inf = std::numeric_limits<double>::infinity();
  SizeLimits limits;
  auto readPair = [&](const Xml& child, double def, double& w, double& h) {
    const Rounding mode = getRound(child);
    w = doRound(_getDataSize("w", U::xml_str(child, "width"), def), mode);
    h = doRound(_getDataSize("h", U::xml_str(child, "height"), def), mode);
  };
  if (std::vector<Xml> exact = node.elements("exact_size"); !exact.empty()) {
    for (const Xml& child : exact) {
      double w, h;
      readPair(child, 0, w, h);
      // Several exact sizes do not combine; the last one wins.
      limits.min_width = limits.max_width = w;
      limits.min_height = limits.max_height = h;
    }
  } else if (std::vector<Xml> mins = node.elements("min_size"); !mins.empty()) {
    for (const Xml& child : mins) {
      double w, h;
      readPair(child, 0, w, h);
      // The largest minimum wins, as the smallest maximum does below. The running limit must stay
      // the first argument: a NaN in second place compares false and is ignored.
      limits.min_width = std::max(limits.min_width, w);
      limits.min_height = std::max(limits.min_height, h);
    }
  } else if (std::vector<Xml> maxs = node.elements("max_size"); !maxs.empty()) {
    for (const Xml& child : maxs) {
      double w, h;
      readPair(child, inf, w, h);
      limits.max_width = std::min(limits.max_width, w);
      limits.max_height = std::min(limits.max_height, h);
    }
  } else {
    return std::nullopt;
  }
  if (width) {
    limits.min_width = std::max(limits.min_width, *width);
    limits.max_width = std::min(limits.max_width, *width);
  }
  if (height) {
    limits.min_height = std::max(limits.min_height, *height);
    limits.max_height = std::min(limits.max_height, *height);
  }
  // A maximum of zero or less means no maximum. An exact_size with just a height leaves 0 for the
  // width, and without this step that would hold the width at nothing.
  if (limits.max_width <= 0) limits.max_width = inf;
  if (limits.max_height <= 0) limits.max_height = inf;
  return limits;
}

// The minimum is tested first, so it wins where it exceeds the maximum. Both sides go into one
// resize call, and a widget within its limits is not touched.
void FlxUI::_resizeThing(IResizable* widget, const SizeLimits& limits) {
  if (!widget) return;
  double w = widget->get_width(), h = widget->get_height();
  bool changed = false;
  if (w < limits.min_width) w = limits.min_width, changed = true;
  else if (w > limits.max_width) w = limits.max_width, changed = true;
  if (h < limits.min_height) h = limits.min_height, changed = true;
  else if (h > limits.max_height) h = limits.max_height, changed = true;
  if (changed) widget->resize(w, h);
}

// The point is a pair, not a place: x holds the ratio, -1 for none, and y the axis. An x ratio
// carries axis 0 and hides a y ratio, which carries axis 1; the plain ratio takes the caller's
// axis.
Ref<FlxPoint> FlxUI::getResizeRatio(const Xml& node, int32_t defaultAxis) {
  if (std::string x = U::xml_str(node, "resize_ratio_x", true); !x.empty()) return make<FlxPoint>(U::xml_f(node, "resize_ratio_x", -1), 0);
  if (std::string y = U::xml_str(node, "resize_ratio_y", true); !y.empty()) return make<FlxPoint>(U::xml_f(node, "resize_ratio_y", -1), 1);
  return make<FlxPoint>(U::xml_f(node, "resize_ratio", -1), defaultAxis);
}
