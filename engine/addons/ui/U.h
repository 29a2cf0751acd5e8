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
// Scaled images are painted once per source and size into the engine's
// graphic cache (`FlxG.bitmap`) under a key naming the source and the size.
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

#include "platform/geom/Matrix.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxGraphic;
class FlxPoint;
class FlxSprite;
struct FlxGraphicSource;
namespace platform {
class BitmapData;
}

class U {
  BT_INTERFACE(U)

 public:
  U() = delete;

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
  // source's); its cache key path + "_" + W + "x" + H, or the plain path
  // when the size is the source's. None when the image is missing or the
  // size is refused.
  static std::optional<std::string> loadScaledImage(std::string_view source, double width, double height,
                                                    bool smooth = true);
  // The image scaled by one factor (key path + "_ScaleX" + scale); a scale
  // not above 0 raises an Error. With `blackMatte` the copy lies on black.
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
  // `scaleTileBmp` stored in the graphic cache under sourcePath + "_x" + scale.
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
  // 1 per pixel whose RGB (alpha dropped) equals `color`, else 0; rows from the top.
  static std::vector<int32_t> bmpToArrayIntLayer(uint32_t color, const platform::BitmapData& bitmap);
  // The same as "1, 0" rows joined by line feeds.
  static std::string bmpToCSVLayer(uint32_t color, const platform::BitmapData& bitmap);
};
