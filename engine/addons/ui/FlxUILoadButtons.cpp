// Layout elements that make buttons (`button`, `button_toggle`, the tabs of
// a tab menu and the parts of a drop-down): text buttons, or sprite-label
// buttons when the element has a `sprite` child, skinned from `graphic`
// children (one image per state, or a strip of every state) or from the
// default skin; and the `<text>` child that formats a button's or a check
// box's label and sets its colour per state.
//
// Sizes come from documents: a width or height that is no finite number
// from 0 up to the texture limit gives a diagnostic and the default size,
// and the frames are charged to the load's pixel budget before they are
// painted. The skin builder raises an Error for a single image given
// without its frame size; the drop-down loader catches it, and elsewhere
// the element dispatch reports it and makes nothing of that element.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/ButtonLabelStyle.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxStringUtil.h"
#include "platform/BitmapData.h"
#include "runtime/Trace.h"


namespace {

// Frame-index lists longer than this are cut (a button has six frames).
constexpr size_t kMaxFrameIndices = 64;

// The first three values double as indices into the per-state image and slice lists, and a toggled
// state adds 3 to them, so their numbers must stay 0, 1 and 2. kStateAll and kStateNone are tested
// for before any indexing and must never be used as an index.
enum ButtonState { kStateUp = 0, kStateOver = 1, kStateDown = 2, kStateAll = 3, kStateNone = 4 };

// Matches whole words exactly, including letter case; an empty string matches only where the list
// holds "".
bool wordIn(const std::string& word, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

// Sorts a graphic's name into the state it skins. A graphic without a name counts as the up state,
// "all" marks a strip holding every state, and an unknown word gives kStateNone, which makes the
// skin loop pass over that graphic's image and slice.
ButtonState graphicState(const std::string& name) {
  if (wordIn(name, {"", "inactive", "normal", "up"})) return kStateUp;
  if (wordIn(name, {"active", "highlight", "hilight", "hover", "over"})) return kStateOver;
  if (wordIn(name, {"down", "pressed", "pushed"})) return kStateDown;
  if (name == "all") return kStateAll;
  return kStateNone;
}

// Reads the name of a color child. There is no word for every state at once here: "all" falls
// through to kStateNone like an unknown word, and formatButtonText then ignores that child's
// colour and visibility.
ButtonState colorState(const std::string& name) {
  if (wordIn(name, {"", "inactive", "normal", "up"})) return kStateUp;
  if (wordIn(name, {"active", "hilight", "hover", "over"})) return kStateOver;
  if (wordIn(name, {"down", "pressed", "pushed"})) return kStateDown;
  return kStateNone;
}

// The first member of a sprite group that is a `T`, or null.
template <class T>
T* firstMemberOf(FlxSprite* label) {
  // A null label or one that is no group ends here with null. Members are tried in group order, so
  // in the sprite-and-text group that _loadButton builds, the sprite comes first and is skipped
  // because its type does not match.
  auto* group = dynamic_cast<FlxTypedSpriteGroupBase*>(label);
  if (!group) return nullptr;
  for (int32_t i = 0; i < group->get_length(); ++i)
    if (auto* t = dynamic_cast<T*>(group->spriteAt(i))) return t;
  return nullptr;
}

// A pixel count from 0 up to the texture limit (0: the skin's default).
int32_t frameSideOr0(const Xml& node, const char* attribute, double value) {
  // Truncation comes before the range check, so 120.7 becomes 120 and 0.9 becomes 0, which stands
  // for the default size without a diagnostic. A value such as -3 or NaN is reported and also
  // becomes 0. The cast to int32_t cannot overflow, as the result is bounded by then.
  return int32_t(flxui_load::sizeOr(node, attribute, std::trunc(value), 0, 0));
}

}  // namespace

// Works in a fixed order: read the attributes and sprite children, charge the pixels, make the
// button, skin it, format and centre the label, then shift the label. The result is null when the
// pixel budget refuses the frames. The drop-down loader passes setParams as false, so the params
// are read but not put on the button.
Ref<FlxSprite> FlxUI::_loadButton(const Xml& data, bool setParams, bool isToggle, const std::string& loadCode) {
  const uint32_t color = _loadColor(data);
  double ratio = U::xml_f(data, "resize_ratio", -1);
  if (!std::isfinite(ratio)) {
    BT_TRACE(flxui_load::elementName(data) + ": resize_ratio is no number; -1 is used");
    ratio = -1;
  }
  Ref<FlxPoint> point = _loadCompass(data);
  const bool resizeLabel = U::xml_bool(data, "resize_label");
  std::string label = U::xml_str(data, "label");

  Ref<FlxUISprite> sprite, toggleSprite;
  // With several sprite children the last of each kind wins. The toggle attribute counts only when
  // a toggle button is asked for; otherwise such a child is taken as the plain sprite.
  for (const Xml& child : data.elements("sprite")) {
    Ref<FlxUISprite> s = refCast<FlxUISprite>(_loadThing("sprite", child));
    if (isToggle && U::xml_bool(child, "toggle")) toggleSprite = s;
    else sprite = s;
  }
  // From here on label holds the looked-up text, and the later checks for an empty label, which
  // choose between a bare sprite and a sprite with text, depend on that.
  label = getText(label, U::xml_str(data, "context", true, "ui"), true, U::xml_str(data, "code", true));
  const int32_t W = frameSideOr0(data, "width", _loadWidth(data, 0));
  const int32_t H = frameSideOr0(data, "height", _loadHeight(data, 0));
  Ref<DynArray> params = getParams(data);
  const std::vector<Xml> graphics = data.elements("graphic");

  // A side of 0 is charged as 80 by 20, the size the default skin gets below. A toggle of that
  // size counts six frames, 80 x 20 x 6 = 9600 pixels. The claim stands before the button is made,
  // so a refusal leaves no half-built button.
  if (!_claimPixels(W < 1 ? 80 : W, H < 1 ? 20 : H, flxui_load::elementName(data), isToggle ? 6 : 3)) return nullptr;
  Ref<FlxUITypedButton> button;
  Ref<FlxUIButton> textButton;
  if (!sprite) {
    textButton = make<FlxUIButton>(0, 0, label, nullptr, graphics.empty(), false, color);
    textButton->_autoCleanup = false;
    button = textButton;
  } else if (!label.empty()) {
    // A sprite with a label becomes one group of sprite and text, so that the button still has a
    // single label object. Code that needs the text alone looks it up again with firstMemberOf.
    auto text = make<FlxUIText>(0, 0, 80, label, 8);
    text->setFormat(std::nullopt, 8, 0x333333, std::string("center"));
    auto group = make<FlxSpriteGroup>();
    group->add(sprite);
    group->add(text);
    button = make<FlxUISpriteButton>(0, 0, group);
  } else {
    button = make<FlxUISpriteButton>(0, 0, sprite);
  }
  button->resize_ratio = ratio;
  button->resize_point = point;
  button->autoResizeLabel = resizeLabel;
  if (setParams) button->set_params(params);

  // The skin.
  if (!graphics.empty() && U::xml_bool(graphics[0], "blank")) {
    // Only the first graphic is asked for blank; when it says so, the remaining graphic children
    // are not read.
    button->loadGraphicSlice9(std::vector<FlxGraphicSource>(3, FlxGraphicSource(std::string())), W, H, std::nullopt,
                              FlxUI9SliceSprite::TILE_NONE, ratio);
  } else if (!graphics.empty()) {
    const size_t count = isToggle ? 6 : 3;
    // Entries 0 to 2 are up, over and down; a toggle has the same three again at 3 to 5.
    std::vector<std::string> images(count);
    std::vector<std::optional<std::vector<int32_t>>> slices(count);
    const Xml& first = graphics[0];
    // The frame size and the frame list are taken from the first graphic only; src_w, src_h and
    // frames on later ones have no effect.
    int32_t srcW = frameSideOr0(first, "src_w", U::xml_i(first, "src_w", 0));
    int32_t srcH = frameSideOr0(first, "src_h", U::xml_i(first, "src_h", 0));
    std::optional<std::vector<int32_t>> frames;
    if (const std::string text = U::xml_str(first, "frames", true); !text.empty()) {
      frames.emplace();
      // A piece that is no integer counts as frame 0, so "0,1,x" reads as 0, 1, 0. Without a
      // frames attribute the list stays unset rather than empty.
      for (const std::string& piece : u_detail::split(text, ",")) {
        if (frames->size() == kMaxFrameIndices) break;
        frames->push_back(u_detail::readInt(piece).value_or(0));
      }
    }
    int32_t tile = FlxUI9SliceSprite::TILE_NONE;
    for (const Xml& g : graphics) {
      const std::string name = U::xml_name(g), image = U::xml_str(g, "image"), cut = U::xml_str(g, "slice9");
      const std::optional<std::vector<int32_t>> slice =
          cut.empty() ? std::nullopt : std::optional<std::vector<int32_t>>(FlxStringUtil::toIntArray(cut));
      // Each graphic overwrites the tile rule, so the last one decides for the whole button.
      tile = _loadTileRule(g);
      const bool toggled = isToggle && U::xml_bool(g, "toggle");
      const ButtonState state = graphicState(name);
      if (state == kStateAll) {
        // The count is how many frames of src_h fit in the unscaled image: a strip 120 pixels high
        // with a src_h of 20 has 6 frames. Without a src_h the usual 3 or 6 is assumed, and max
        // keeps the later division by frameCount away from zero.
        int32_t frameCount = isToggle ? 6 : 3;
        if (srcH != 0 && !image.empty())
          if (Ref<platform::BitmapData> bmp = U::getBmp(U::gfx(image)))
            frameCount = std::max(1, bmp->height() / srcH);
        if (!image.empty()) images = {loadScaledSrc(g, "image", "scale_src", 1, frameCount)};
        slices = {load9SliceSprite_scaleSub(slice, g, images[0], "image")};
        // A strip without an image has nothing to measure: the frame size
        // stays as the first graphic gave it.
        if (!images[0].empty())
          if (Ref<platform::BitmapData> bmp = U::getBmp(images[0])) {
            // The image may have been scaled, so the frame size is measured again from the result.
            // If the 120 pixel strip with 6 frames comes back 240 high, srcH turns from 20 into
            // 40.
            srcW = bmp->width();
            srcH = bmp->height() / frameCount;
          }
      } else if (state != kStateNone) {
        // A toggled "over" graphic lands at 1 + 3 = 4.
        const size_t index = size_t(state) + (toggled ? 3 : 0);
        // After a whole strip there are no per-state entries to fill.
        if (index < images.size()) {
          if (!image.empty()) images[index] = loadScaledSrc(g, "image", "scale_src");
          slices[index] = load9SliceSprite_scaleSub(slice, g, images[index], "image");
        }
      }
    }
    // States left out take their neighbour's image once every child is
    // read, so a later "over" also gives its image to a missing "down".
    if (!images[0].empty() && images.size() >= 3) {
      // The order matters: over is filled before down, and both before the toggled states copy
      // them. With only an up image U and a toggled down image D, the six entries end as U, U, U,
      // U, U, D. Without an up image nothing is filled.
      if (images[1].empty()) images[1] = images[0];
      if (images[2].empty()) images[2] = images[1];
      if (images.size() == 6)
        for (size_t k = 0; k < 3; ++k)
          if (images[3 + k].empty()) images[3 + k] = images[k];
    }
    std::vector<FlxGraphicSource> sources;
    for (const std::string& i : images) sources.emplace_back(i);
    std::vector<std::vector<int32_t>> cuts;
    for (const auto& s : slices) cuts.push_back(s.value_or(std::vector<int32_t>{}));
    button->loadGraphicSlice9(sources, W, H, cuts, tile, ratio, isToggle, srcW, srcH, frames);
  } else if (loadCode == "tab_menu") {
    // The first three images skin the untoggled states and the last three the toggled ones, the
    // same order as for graphic children.
    std::vector<FlxGraphicSource> images(3, FlxGraphicSource(FlxUIAssets::IMG_TAB_BACK));
    images.insert(images.end(), 3, FlxGraphicSource(FlxUIAssets::IMG_TAB));
    std::vector<std::vector<int32_t>> cuts(6, std::vector<int32_t>{6, 6, 11, 11});
    button->loadGraphicSlice9(images, W, H, cuts, FlxUI9SliceSprite::TILE_NONE, ratio, isToggle);
  } else {
    button->loadGraphicSlice9(std::nullopt, W < 1 ? 80 : W, H < 1 ? 20 : H, std::nullopt,
                              FlxUI9SliceSprite::TILE_NONE, ratio, isToggle);
  }

  // The label.
  const bool hasText = data.element("text").valid();
  // A sprite label is centred in any case and formatted only when it has text. A text button with
  // a text child needs no centring here, because formatButtonText does that itself.
  if (!textButton) {
    button->autoCenterLabel();
    if (!label.empty() && hasText) formatButtonText(data, button.get());
  } else if (hasText) {
    formatButtonText(data, button.get());
  } else if (loadCode == "tab_menu") {
    // A tab without a text child gets white for all six label colours.
    for (auto* c : {&button->up_color, &button->over_color, &button->down_color, &button->up_toggle_color,
                    &button->over_toggle_color, &button->down_toggle_color})
      *c = 0xFFFFFFu;
  } else {
    button->autoCenterLabel();
  }

  // The first attribute name wins when both are present, even if its value turns out unusable.
  // Negative offsets are allowed, so the limit is on the absolute value, and fractions are cut
  // toward zero.
  auto offsetOf = [&](const char* first, const char* second, bool across) {
    const char* name = data.has(first) ? first : data.has(second) ? second : nullptr;
    if (!name) return 0.0;
    const double v = std::trunc(across ? _loadWidth(data, 0, name) : _loadHeight(data, 0, name));
    if (std::isfinite(v) && std::abs(v) <= flxui_load::maxSide()) return v;
    BT_TRACE(flxui_load::elementName(data) + ": " + name + " gives no usable offset; 0 is used");
    return 0.0;
  };
  const double X = offsetOf("text_x", "label_x", true), Y = offsetOf("text_y", "label_y", false);
  auto moveLabel = [&](FlxSprite* s) {
    if (!s || !s->offset) return;
    // Flixel draws a sprite at its position minus its offset, so subtracting moves the label right
    // and down: a text_x of 5 turns an offset of 0 into -5 and the label shows 5 pixels further
    // right.
    s->offset->set_x(s->offset->get_x() - X);
    s->offset->set_y(s->offset->get_y() - Y);
  };
  // In a sprite-and-text group only the text moves and the sprite stays put. A button with a bare
  // sprite moves both the plain and the toggled sprite; moveLabel accepts null, so either may be
  // absent.
  if (textButton) moveLabel(textButton->getLabel().get());
  else if (sprite && !label.empty()) moveLabel(firstMemberOf<FlxUIText>(button->get_label().get()));
  else {
    moveLabel(sprite.get());
    moveLabel(toggleSprite.get());
  }
  if (sprite && toggleSprite) button->set_toggle_label(toggleSprite);
  // Asset keys that the button collected while it was skinned are passed on to this loader's own
  // cleanup list.
  if (button->_assetsToCleanup)
    for (const std::string& key : *button->_assetsToCleanup) addToCleanup(key);
  return button;
}

// Formats the label from the text child of data and returns it. Null comes back without a text
// child or a button to work on, and also when the button has no text label; in that last case the
// state colours have still been set.
FlxText* FlxUI::formatButtonText(const Xml& data, FlxSprite* target) {
  if (!data.valid() || !target) return nullptr;
  const Xml text = data.element("text");
  if (!text.valid()) return nullptr;
  Xml info = text;
  // An unknown definition is passed over and the text child is used alone. From here on info is
  // read, so color children can also come from the definition.
  if (const std::string use = U::xml_str(text, "use_def", true); !use.empty())
    if (Xml def = getDefinition(use, true); def.valid()) info = consolidateData(text, def);

  const std::optional<std::string> font = _loadFontFace(info);
  double size = std::trunc(_loadHeight(info, 8, "size", "floor"));
  // The test is written as a negation so that NaN fails it too. A size of 12.9 is used as 12,
  // while 0.5 is cut to 0 and replaced by 8.
  if (!(size >= 1 && size <= 1000)) {
    BT_TRACE(flxui_load::elementName(info) + ": size gives no usable font size; 8 is used");
    size = 8;
  }
  const uint32_t color = _loadColor(info);
  Ref<BorderDef> border = _loadBorder(info);
  std::optional<std::string> align;
  if (std::string a = U::xml_str(info, "align", true); !a.empty()) align = a;
  double width = U::xml_f(info, "width", 0);
  // 0 means no width was asked for, and the label's field width is then left alone.
  if (!std::isfinite(width) || width < 0 || width > flxui_load::maxSide()) width = 0;

  FlxUITypedButton* button = nullptr;
  // For a check box the button inside it is formatted, and its label is left-aligned whatever the
  // document says. Other buttons are centred unless the document gives an alignment.
  if (auto* check = dynamic_cast<FlxUICheckBox*>(target)) {
    button = check->button.get();
    align = "left";
  } else {
    button = dynamic_cast<FlxUITypedButton*>(target);
    if (!align) align = "center";
  }
  if (!button) return nullptr;

  auto* textButton = dynamic_cast<FlxUIButton*>(button);
  FlxText* label = nullptr;
  if (textButton) label = textButton->getLabel().get();
  else if (auto* t = dynamic_cast<FlxText*>(button->get_label().get())) label = t;
  else label = firstMemberOf<FlxText>(button->get_label().get());

  button->up_color = color;
  // 0 marks over and down as not given, so the fill step below can tell them from colours set by
  // color children. The toggled colours are not touched here.
  button->over_color = 0;
  button->down_color = 0;
  if (label) {
    if (textButton) textButton->setLabelFormat(font, int32_t(size), color, align);
    else label->setFormat(font, int32_t(size), color, align);
    label->set_borderStyle(border->style);
    label->set_borderColor(border->color);
    label->set_borderSize(border->size);
    label->set_borderQuality(border->quality);
    // A width of its own wraps the label at that width.
    if (width > 0) label->set_fieldWidth(width);
    if (dynamic_cast<FlxUIText*>(label)) label->drawFrame();
    // Centring comes after the font, border and width, because those change the size of the label
    // being centred.
    button->autoCenterLabel();
  }
  for (const Xml& c : info.elements("color")) {
    const uint32_t value = _loadColor(c);
    const bool visible = U::xml_bool(c, "visible", true);
    const bool toggle = U::xml_bool(c, "toggle");
    // Each child sets one state's colour and visibility, in the toggled set when toggle is true. A
    // repeated state is overwritten by the later child, and visibility is true unless given.
    switch (colorState(U::xml_name(c))) {
      case kStateUp:
        (toggle ? button->up_toggle_color : button->up_color) = value;
        (toggle ? button->up_toggle_visible : button->up_visible) = visible;
        break;
      case kStateOver:
        (toggle ? button->over_toggle_color : button->over_color) = value;
        (toggle ? button->over_toggle_visible : button->over_visible) = visible;
        break;
      case kStateDown:
        (toggle ? button->down_toggle_color : button->down_color) = value;
        (toggle ? button->down_toggle_visible : button->down_visible) = visible;
        break;
      default: break;
    }
  }
  // 0 stands for a colour the document did not give; an unset one stays so.
  auto fill = [](std::optional<uint32_t>& c, const std::optional<uint32_t>& from) {
    if (c && *c == 0) c = from;
  };
  // The order carries colours along: over takes from up, then down from the finished over, then
  // each toggled state from its plain one. With up red, over green and down left at 0, down
  // becomes green. A colour given as 0 counts as not given.
  fill(button->over_color, button->up_color);
  fill(button->down_color, button->over_color);
  fill(button->up_toggle_color, button->up_color);
  fill(button->over_toggle_color, button->over_color);
  fill(button->down_toggle_color, button->down_color);
  if (label) {
    // Shows the label in its up state right away, without waiting for a state change of the
    // button.
    label->set_visible(button->up_visible);
    if (button->up_color) label->set_color(*button->up_color);
  }
  return label;
}

// Collects the same kinds of settings as formatButtonText but applies them to nothing. A missing
// align stays unset here instead of becoming "center".
Ref<ButtonLabelStyle> FlxUI::getLabelStyleFromData(const Xml& node) {
  Ref<FontDef> font = _loadFontDef(node);
  std::optional<std::string> align;
  if (std::string a = U::xml_str(node, "align"); !a.empty()) align = a;
  const uint32_t color = _loadColor(node);
  Ref<BorderDef> border = _loadBorder(node);
  return make<ButtonLabelStyle>(font, align, color, border);
}

Ref<ButtonLabelStyle> FlxUI::getLabelStyleFromDefinition(const std::string& key, bool recursive) {
  Xml def = getDefinition(key, recursive);
  // An unknown key gives null, so callers must check the result.
  if (!def.valid()) return nullptr;
  return getLabelStyleFromData(def);
}
