#pragma once
// The widget library's static helpers, split by area into U*.cpp:
//   UAssets.cpp   asset paths, fonts, scaled images and the resize rule;
//   UNodes.cpp    layout-node attribute readers and layout documents;
//   UText.cpp     text, number and colour helpers;
//   UObjects.cpp  geometry, list and object helpers;
//   UReflect.cpp  the class as scripts and layouts reach it by name.
//
// Everything runs on the main thread. The only state is the scratch matrix
// `_matrix`, which every user sets to identity before use.
//
// Scaled images are painted once per source, size and drawing flags into
// the engine's graphic cache (`FlxG.bitmap`) under a key naming all three.
// The copies are not persistent: once their last user lets go, or at the
// next state switch while nobody uses them, the cache drops them. Sizes come
// from layout files, so a size that is not a number, below one pixel or
// beyond the texture limit is refused with a diagnostic before anything is
// allocated.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/FlxColor.h"
#include "platform/geom/BlendMode.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"
#include "runtime/Xml.h"

class FlxGraphic;
class FlxObject;
class IFlxUIButton;
class FlxPoint;
class FlxSprite;
class FlxUISprite;
struct FlxGraphicSource;
namespace platform {
class BitmapData;
}

class U {
  BT_INTERFACE(U)

 public:
  U() = delete;
  // Class initialisation: no scratch matrix until the first `getMatrix`.
  static void initClass() { _matrix.reset(); }

  // ---- layout-node attribute readers --------------------------------------
  // Absent and empty attributes differ; each reader says what it does with
  // both. An invalid node reads as one without attributes.
  // Present: the text (lower-cased with `lowerCase`). Absent: `def`.
  static std::string xml_str(const Xml& node, std::string_view name, bool lowerCase = false,
                             std::string_view def = "");
  // Present: true exactly for "true" or "1" in any case. Absent: `def`.
  static bool xml_bool(const Xml& node, std::string_view name, bool def = false);
  // Present: integer reading ("0x" hexadecimal, "12px" gives 12), 0 when
  // nothing reads. Absent: `def`.
  static int32_t xml_i(const Xml& node, std::string_view name, int32_t def = 0);
  // Present: float reading, NaN when nothing reads. Absent: `def`.
  static double xml_f(const Xml& node, std::string_view name, double def = 0);
  // Absent or empty: `def`. Otherwise colour reading; a text that is no
  // colour raises an Error. The 32-bit flag has no effect.
  static std::optional<FlxColor> xml_color(const Xml& node, std::string_view name, bool cast32Bit = true,
                                           std::optional<FlxColor> def = std::nullopt);
  // The same for readers of whole documents, where one bad attribute must
  // not lose the rest: absent or empty gives `def`, and a text that is no
  // colour gives `def` with a diagnostic line (`colorOr`).
  static FlxColor xml_colorOr(const Xml& node, std::string_view name, FlxColor def);
  // Absent or empty: `def`. Otherwise the text (lower-cased unless told
  // not to) split at every ",", nothing trimmed.
  static std::optional<std::vector<std::string>> xml_strArray(
      const Xml& node, std::string_view name, bool lowerCase = true,
      std::optional<std::vector<std::string>> def = std::nullopt);
  // The items of `xml_strArray` read as numbers (unreadable: 0, NaN) or
  // colours (unreadable: an Error); none for none or an empty list.
  static std::optional<std::vector<int32_t>> xml_iArray(const Xml& node, std::string_view name);
  static std::optional<std::vector<double>> xml_fArray(const Xml& node, std::string_view name);
  static std::optional<std::vector<FlxColor>> xml_colorArray(const Xml& node, std::string_view name,
                                                             bool cast32Bit = true);
  // Present: `pointify` of the text. Absent: `def`.
  static Ref<FlxPoint> xml_pt(const Xml& node, std::string_view name, const Ref<FlxPoint>& def = nullptr);
  // "name" lower-cased, else "id" lower-cased, else "".
  static std::string xml_name(const Xml& node);
  static platform::BlendMode xml_blend(const Xml& node, std::string_view name);
  // Absent or empty: "". Otherwise `gfx` of the text with no folders.
  static std::string xml_gfx(const Xml& node, std::string_view name, bool test = true);
  // "(10, 20)", "10x20" and "x:10,y:20"-like texts as a new point outside
  // the pool; null unless exactly two parts remain.
  static Ref<FlxPoint> pointify(std::optional<std::string_view> text);
  // The blend mode of that name in any case; the normal mode otherwise.
  static platform::BlendMode blendModeFromString(std::string_view text);

  // ---- layout documents ---------------------------------------------------
  // Documents are read with no DTD, no entity expansion and no external
  // fetch: a document that declares entities is refused with an Error, as
  // is one that is not well-formed. An invalid Xml stands for "none".
  // The first element of the text asset folder + id + "." + extension
  // ("raw:" / "RAW:" before id: no folder); none when missing.
  static Xml xml(std::string_view id, std::string_view extension = "xml", bool getAccess = true,
                 std::string_view folder = "assets/xml/");
  static Xml getXML(std::string_view id, std::string_view folder = "");
  // The parsed text asset folder + id + "." + extension; null when missing or empty.
  static Dynamic json(std::string_view id, std::string_view extension = "json",
                      std::string_view folder = "assets/json/");
  // The first element of a live file under the game's content folders
  // ("assets/..." or "mods/..."); none when the path is refused or there is
  // no file. A file that cannot be read raises an Error.
  static Xml readXml(std::string_view path);
  static Xml readAccess(std::string_view path) { return readXml(path); }
  // Writes the node (with the declaration line and a <data> wrapper when
  // asked) to a path under the game's content folders, atomically: the old
  // file stays whole until the new one is complete. Raises an Error when
  // the path is refused or the file cannot be written.
  static void writeXml(const Xml& node, std::string_view path, bool dataWrapper = true, bool header = true);
  // An independent copy (printed and parsed again); none for none.
  static Xml copyXml(const Xml& node);
  static Xml copyAccess(const Xml& node) { return copyXml(node); }
  // One tag to a line, a tab per depth level; text between tags dropped.
  static std::string formatXml(const Xml& node);
  // Takes the node out of its parent. The tree frees a removed node, so the
  // node comes back as a detached copy: use the returned handle, not the
  // one handed in. A node without a parent comes back as it is.
  static Xml unparentXML(const Xml& node);
  static void disposeXML(const Xml&) {}

  // ---- text, numbers and colours -------------------------------------------
  // Integer reading is `parseInt` (decimal, or "0x" hexadecimal when the
  // text begins with it; longest valid beginning), float reading `parseFloat`, colour reading
  // `FlxColor::fromString`. Case changes are ASCII-only.
  static std::string FU(std::string_view text);
  static std::string FUL(std::string_view text);
  static std::string FU_(std::string_view text);
  // "fu", "fu_", "l", "u" (exact); any other mode leaves the text.
  static std::string strCase(std::string_view text, std::string_view mode);
  static bool boolify(std::string_view text);
  // Two texts compared as "bool", "float", "int" or "string" values by an
  // operator word; unknown types and operators give false. A missing text
  // is none.
  static bool compareStringVars(const std::optional<std::string>& value1, const std::optional<std::string>& value2,
                                std::string_view type, std::string_view op = "==");
  static bool test_int(int32_t a, std::string_view op, int32_t b);
  // Compared as floats; a NaN a is only "!=".
  static bool test_float(double a, std::string_view op, double b);
  static bool isStrNum(std::optional<std::string_view> text);
  static bool isStrInt(std::optional<std::string_view> text);
  static bool isStrFloat(std::optional<std::string_view> text);
  // "50%" gives 0.5; anything but unsigned digits and a point before "%" gives NaN.
  static double perc_to_float(std::string_view text);
  // Copies of pad in front until the number has `digits` digits (at most
  // kMaxPadDigits; more is clamped with a diagnostic), after the minus sign
  // of a negative number. The padding stops before it would pass
  // kMaxPadBytes (a long pad times many digits).
  static std::string padDigits(int32_t number, int32_t digits, std::string_view pad = "0");
  static constexpr int32_t kMaxPadDigits = 4096;
  static constexpr size_t kMaxPadBytes = 1 << 20;
  // Colour reading as an integer; a text that is no colour raises an Error
  // ("U.parseHex() unable to parse hex String " + text) unless `safe`,
  // which gives `def`. The 32-bit flag has no effect.
  static int32_t parseHex(std::string_view text, bool cast32Bit = true, bool safe = false, int32_t def = 0);
  // The colour of a text from a document; a text that is no colour gives
  // `def` and a diagnostic line naming `where` (the element and attribute).
  static FlxColor colorOr(std::string_view text, FlxColor def, std::string_view where);
  // Hexadecimal digits read right to left in 32-bit arithmetic; a
  // character that is not one raises an Error.
  static int32_t hex2dec(std::string_view text);
  static int32_t hexChar2dec(std::string_view text);
  static std::vector<int32_t> hex2rgb(int32_t color);
  static int32_t rgb2hex(int32_t red, int32_t green, int32_t blue);
  // Red, green and blue mixed by t (clamped to 0..1, NaN as 0); alpha 0.
  static int32_t interpolate(int32_t color1, int32_t color2, double t);
  // "1,3-5,8" gives 1, 3, 4, 5, 8. A list may not grow beyond
  // kMaxListItems: a range that would is skipped with a diagnostic.
  static std::vector<int32_t> intStr_to_arr(std::string_view text);
  static std::vector<std::string> intStr_to_arrStr(std::string_view text);
  static constexpr int32_t kMaxListItems = 1 << 20;
  static std::vector<int32_t> splitBitString(std::string_view text);
  static platform::Point bitStringDimensions(std::string_view text);
  static std::string getFlxKeyTextFromShortText(std::string_view text);
  static std::string getShortTextFromFlxKeyText(std::string_view text);

  // ---- geometry -------------------------------------------------------------
  // "N", "NE", "E", ... for steps of -1, 0 or 1 (y pointing down); "NONE" or "".
  static std::string dirStr(int32_t dx, int32_t dy);
  // A pooled point of signs (-1 or 1) from b towards a on each axis; 0 on
  // an axis where both stand at the same coordinate.
  static Ref<FlxPoint> obj_direction(const FlxObject& a, const FlxObject& b);
  // Centres inner on outer along the axes asked for.
  static void center(const FlxObject& outer, FlxObject& inner, bool centerX = true, bool centerY = true);
  // Clamps the point in place to the record's "min_width", "min_height",
  // "max_width", "max_height" (each optional and numeric).
  static platform::Point& conformToBounds(platform::Point& point, const Dynamic& bounds);
  // Overlap or touch of the boxes (each scaled about its centre by its factor).
  static bool aabb_test(const FlxObject& a, const FlxObject& b);
  static bool aabb_test_mult(const FlxObject& a, const FlxObject& b, double factorA = 1, double factorB = 1);
  // Whether the circles overlap or touch: the distance of the centres is
  // at most the sum of the radii.
  static bool circle_test(double x1, double y1, double r1, double x2, double y2, double r2);
  static bool point_circle_test(double px, double py, double cx, double cy, double r);
  // Pooled points of every integer position, rows from y min; at most
  // kMaxListItems (a larger area gives an empty list and a diagnostic).
  static std::vector<Ref<FlxPoint>> getLocList(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

  // ---- lists and objects ------------------------------------------------------
  // Empties a list from its last element to its first, destroying each
  // (`destroyThing`). Each slot is emptied before its element is destroyed,
  // so a list that holds itself, directly or further down, ends empty.
  static void clearArray(const Dynamic& list);
  template <class T>
  static void clearArray(std::vector<Ref<T>>* list) {
    if (!list) return;
    while (!list->empty()) {
      Ref<T> item = std::move(list->back());
      list->pop_back();
      destroyThing(Dynamic(item));
    }
  }
  // The same without destroying.
  static void clearArraySoft(const Dynamic& list);
  template <class T>
  static void clearArraySoft(std::vector<T>* list) {
    if (list) list->clear();
  }
  // New lists with the same elements; null for null. `copy_arr_arr_i`
  // copies each inner list too (a null inner list stays null).
  static Dynamic copy_shallow_arr(const Dynamic& list);
  static Dynamic copy_shallow_arr_i(const Dynamic& list) { return copy_shallow_arr(list); }
  static Dynamic copy_shallow_arr_str(const Dynamic& list) { return copy_shallow_arr(list); }
  static Dynamic copy_arr_arr_i(const Dynamic& list);
  // Null: nothing. A list: `clearArray`. Something destroyable: destroyed.
  static void destroyThing(const Dynamic& value);
  // The object's field of that name when it holds a value, else `def`;
  // null for a null object.
  static Dynamic field(const Dynamic& object, std::string_view name, const Dynamic& def = Dynamic());
  // A text button's label text, or the first text in a sprite button's
  // label group; any other button (or none, or no label) is left alone.
  static void setButtonLabel(IFlxUIButton* button, const std::string& text);

  // ---- asset paths -------------------------------------------------------
  // "assets/gfx/" + folders + id + ".png" (or ".jpg"); see `get_gfx`. The
  // id is lower-cased and its "-" become "_" unless it begins with "raw:".
  // Folders chain until the first empty one. The last flag is ignored.
  static std::string gfx(std::string_view id, std::string_view folder1 = "", std::string_view folder2 = "",
                         std::string_view folder3 = "", std::string_view folder4 = "", bool flag = false);
  // The extension and folder rules of `gfx` alone.
  static std::string get_gfx(std::string_view text);
  // "assets/sfx/" + id + ".ogg"; an upper-case "RAW:" prefix drops the folder.
  static std::string sfx(std::string_view id);
  // "assets/fonts/" + name + style letter + extension, mapped through the
  // font fixer; a ".ttf" that is not an asset gives its ".otf" when that is.
  static std::string font(std::string_view name, std::string_view style = "",
                          std::string_view extension = ".ttf");
  // The font path without extension, fixer or existence test.
  static std::string fontStr(std::string_view name, std::string_view style = "");
  static std::string _font(std::string_view name, std::string_view style = "") { return fontStr(name, style); }
  // The letter a style word adds to a font name ("", "b", "i" or "z").
  static std::string fontStyleLetter(std::string_view style);
  static std::string slash() { return "\\"; }
  static std::string fixSlash(std::string_view path);
  static std::string endline() { return "\r\n"; }
  // True for the build words of this program ("cpp", "desktop", "lime_next",
  // "next", "sys", "windows"), in any case.
  static bool checkBuildDefine(std::string_view word);

  // ---- bitmaps and scaled images ----------------------------------------
  // The cached graphic's bitmap under the key, else the asset's (platform
  // cache off); null when neither.
  static Ref<platform::BitmapData> getBmp(const std::string& key);
  static Ref<platform::BitmapData> getBmp(const Ref<FlxGraphic>& graphic);
  // A text, a graphic or a bitmap (returned as it is); null for anything else.
  static Ref<platform::BitmapData> getBmp(const Dynamic& asset);

  // The image `gfx(source)` at width × height (a negative side keeps the
  // source's); its cache key path + "_" + W + "x" + H (+ "_unsmoothed"
  // without smoothing), or the plain path when the size is the source's.
  // None when the image is missing or the size is refused.
  static std::optional<std::string> loadScaledImage(std::string_view source, double width, double height,
                                                    bool smooth = true);
  // The image scaled by one factor (key path + "_ScaleX" + scale, then
  // "_unsmoothed" without smoothing, "_blackmatte" with the matte and
  // "_fromcache" for a source taken from the graphic cache); a scale not
  // above 0 raises an Error. With `blackMatte` the copy lies on black; only
  // without it does a scale of about 1 give the plain path.
  static std::optional<std::string> loadMonoScaledImage(std::string_view source, double scale,
                                                        bool smooth = true, bool fromCache = false,
                                                        bool blackMatte = false);
  static std::optional<std::string> loadImageScaleToHeight(std::string_view source, double height,
                                                           bool smooth = true, bool fromCache = false);
  // A tile sheet with each tw × th tile scaled on its own to nw × nh (−1:
  // scale × the tile side). Null when the sheet is missing or a size is
  // refused.
  static Ref<platform::BitmapData> scaleTileBmp(const std::string& sourcePath, double scale, int32_t tileWidth,
                                                int32_t tileHeight, int32_t newTileWidth = -1,
                                                int32_t newTileHeight = -1, bool smooth = true);
  // `scaleTileBmp` stored in the graphic cache under sourcePath + "_x" +
  // scale + "_" + tile width + "x" + tile height, then "_to" + new width +
  // "x" + new height when either is given and "_unsmoothed" without
  // smoothing.
  static std::string scaleAndStoreTileset(const std::string& sourcePath, double scale, int32_t tileWidth,
                                          int32_t tileHeight, int32_t newTileWidth = -1,
                                          int32_t newTileHeight = -1, bool smooth = true);
  // The shared scratch matrix, made (identity) on first use.
  static platform::Matrix& getMatrix();
  // Scratch matrix; nothing until the first `getMatrix`.
  static std::optional<platform::Matrix> _matrix;

  // ---- resizing and sprite shortcuts -------------------------------------
  // Width and height kept to `ratio` (width over height) by changing the
  // side across `axis` (1: height, else width), each at least 1. Writes
  // into `point` (a new point outside the pool when null) and returns it.
  static Ref<FlxPoint> applyResize(double ratio, int32_t axis, double width, double height,
                                   const Ref<FlxPoint>& point = nullptr);
  // A sprite at (0, 0) showing the graphic (a graphic, bitmap or asset key).
  static Ref<FlxSprite> fs(const FlxGraphicSource& graphic);
  // The same as a layout-aware sprite.
  static Ref<FlxUISprite> fsx(const FlxGraphicSource& graphic);
  // 1 per pixel whose RGB (alpha dropped) equals `color`, else 0; rows from the top.
  static std::vector<int32_t> bmpToArrayIntLayer(uint32_t color, const platform::BitmapData& bitmap);
  // The same as "1, 0" rows joined by line feeds.
  static std::string bmpToCSVLayer(uint32_t color, const platform::BitmapData& bitmap);
};
