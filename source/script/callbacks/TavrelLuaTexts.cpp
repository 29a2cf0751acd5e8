// Script texts: texts a song script makes under a tag (the song screen's
// `modchartTexts`) and puts on screen, and the callbacks that change or read
// the text, size, width, border, colour, font, italics and alignment of
// those texts and of the song screen's own text objects by name.
//
// Text tags and sprite tags are separate maps: the text callbacks find a
// text under a name a sprite also uses. `wasAdded` is true exactly while
// the scripting interface has the text in a screen's member list. The
// song's scripts together hold at most `kMaxScriptTexts` texts; past them
// makeLuaText refuses, with a diagnostic.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/FlxBasic.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/text/FlxText.h"
#include "source/core/Paths.h"
#include "source/play/ModchartText.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLuaCallbacks.h"
#include "source/script/callbacks/ScriptSong.h"
#include "source/script/callbacks/TavrelLuaObjects.h"
#include "source/script/callbacks/TavrelLuaSprites.h"

namespace luaTexts {

ModchartText* tagged(const TavrelLua& host, const std::string& tag) {
  PlayState* song = songOf(host);
  if (!song) return nullptr;
  auto it = song->modchartTexts.find(tag);
  return it != song->modchartTexts.end() ? it->second.get() : nullptr;
}

void makeLuaText(TavrelLua& host, std::string tag, std::string text, int32_t width, double x, double y) {
  PlayState* song = songOf(host);
  if (!song) return;
  tag.erase(std::remove(tag.begin(), tag.end(), '.'), tag.end());
  resetTextTag(host, tag);
  if (TavrelLuaSprites::overBound(host, "makeLuaText", tag, song->modchartTexts.size(),
                                  TavrelLuaSprites::kMaxScriptTexts, "texts"))
    return;
  song->modchartTexts[tag] = make<ModchartText>(x, y, text, static_cast<double>(width));
}

void addLuaText(TavrelLua& host, std::string tag) {
  Ref<ModchartText> added(tagged(host, tag));
  if (!added || added->wasAdded) return;
  Ref<Object> root = scriptRoot(host);
  auto* screen = dynamic_cast<FlxTypedGroupBase*>(root.get());
  if (!screen) return;
  screen->addBasic(added);
  added->wasAdded = true;
}

void removeLuaText(TavrelLua& host, std::string tag, bool destroy) {
  if (PlayState* song = songOf(host)) TavrelLuaSprites::removeTagged(host, song->modchartTexts, tag, destroy);
}

// ---- setters: nothing happens for a name that finds no text

void setTextString(TavrelLua& host, std::string name, std::string text) {
  if (Ref<FlxText> found = getTextObject(host, name)) found->set_text(text);
}

// A size or border past what a script text may have is refused, with a
// line, and the text keeps the one it had (see ModchartText::kMaxSize).
void setTextSize(TavrelLua& host, std::string name, int32_t size) {
  Ref<FlxText> found = getTextObject(host, name);
  if (!found) return;
  if (size > ModchartText::kMaxSize || size < -ModchartText::kMaxSize) {
    TavrelLuaSprites::warn(host, "setTextSize: " + name + ": refused the size " + std::to_string(size) +
                                     " (a text's size may be up to " + std::to_string(ModchartText::kMaxSize) +
                                     "); the size is unchanged");
    return;
  }
  found->set_size(size);
}

void setTextWidth(TavrelLua& host, std::string name, double width) {
  if (Ref<FlxText> found = getTextObject(host, name)) found->set_fieldWidth(width);
}

// The border style stays as it is: on a text without one, the new size and
// colour show nothing until a style is set.
void setTextBorder(TavrelLua& host, std::string name, int32_t size, std::string colour) {
  const uint32_t border = TavrelLuaObjects::colorFromText(colour).value_or(0u);
  if (Ref<FlxText> found = getTextObject(host, name)) {
    if (std::abs(size) > ModchartText::kMaxBorder) {
      TavrelLuaSprites::warn(host, "setTextBorder: " + name + ": refused the border " + std::to_string(size) +
                                       " (a text's border may be up to " +
                                       std::to_string(static_cast<int32_t>(ModchartText::kMaxBorder)) +
                                       " pixels); the border is unchanged");
      return;
    }
    found->set_borderSize(size);
    found->set_borderColor(border);
  }
}

void setTextColor(TavrelLua& host, std::string name, std::string colour) {
  const uint32_t colourValue = TavrelLuaObjects::colorFromText(colour).value_or(0u);
  if (Ref<FlxText> found = getTextObject(host, name)) found->set_color(colourValue);
}

// A mod's font first; the font name goes through `Paths`, which confines it.
void setTextFont(TavrelLua& host, std::string name, std::string font) {
  if (Ref<FlxText> found = getTextObject(host, name)) found->set_font(Paths::font(font));
}

void setTextItalic(TavrelLua& host, std::string name, bool italic) {
  if (Ref<FlxText> found = getTextObject(host, name)) found->set_italic(italic);
}

void setTextAlignment(TavrelLua& host, std::string name, std::string alignment) {
  Ref<FlxText> found = getTextObject(host, name);
  if (!found) return;
  const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  auto first = std::find_if_not(alignment.begin(), alignment.end(), space);
  auto last = std::find_if_not(alignment.rbegin(), alignment.rend(), space).base();
  std::string key = first < last ? std::string(first, last) : std::string();
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  found->set_alignment(key == "center" || key == "right" ? key : std::string("left"));
}

// ---- getters: nil, -1 or 0 for a name that finds no text

std::optional<std::string> getTextString(TavrelLua& host, std::string name) {
  Ref<FlxText> found = getTextObject(host, name);
  return found ? std::optional<std::string>(found->get_text()) : std::nullopt;
}

int32_t getTextSize(TavrelLua& host, std::string name) {
  Ref<FlxText> found = getTextObject(host, name);
  return found ? found->get_size() : -1;
}

std::optional<std::string> getTextFont(TavrelLua& host, std::string name) {
  Ref<FlxText> found = getTextObject(host, name);
  return found ? std::optional<std::string>(found->get_font()) : std::nullopt;
}

double getTextWidth(TavrelLua& host, std::string name) {
  Ref<FlxText> found = getTextObject(host, name);
  return found ? found->get_fieldWidth() : 0.0;
}

}  // namespace luaTexts

void registerTextCallbacks(TavrelLuaCallbacks& cb) {
  using namespace luaTexts;
  cb.add("makeLuaText", &makeLuaText);
  cb.add("setTextString", &setTextString);
  cb.add("setTextSize", &setTextSize);
  cb.add("setTextWidth", &setTextWidth);
  cb.add("setTextBorder", &setTextBorder);
  cb.add("setTextColor", &setTextColor);
  cb.add("setTextFont", &setTextFont);
  cb.add("setTextItalic", &setTextItalic);
  cb.add("setTextAlignment", &setTextAlignment, defaults(std::string("left")));
  cb.add("getTextString", &getTextString);
  cb.add("getTextSize", &getTextSize);
  cb.add("getTextFont", &getTextFont);
  cb.add("getTextWidth", &getTextWidth);
  cb.add("addLuaText", &addLuaText);
  cb.add("removeLuaText", &removeLuaText, defaults(true));
}
