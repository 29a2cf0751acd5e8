#pragma once
// A texture atlas built at run time: separate images packed into one growing
// bitmap, each remembered under a text key and handed out as a named frame
// of the atlas's cached graphic (kept in `FlxG.bitmap` under the atlas's
// name).
//
// Free space is a binary tree of rectangles (`FlxNode`); an image goes into
// the smallest free leaf that holds it, and when none does the whole atlas
// grows to the right or downwards, whichever gives the smaller area. Growth
// keeps the old tree whole (it becomes the new root's `left.left`). Every
// image takes its size plus `border` empty pixels to its right and below.
//
// Invariants and limits:
// - The root starts at (0, 0) and is the atlas size; `nodes` holds every
//   painted slot by key, one slot per key.
// - No size beyond `maxWidth` × `maxHeight` (a maximum of 0 or less is no
//   limit while placing images) nor beyond what a bitmap and a texture may
//   be is ever reached: such growth is refused before anything changes or
//   is allocated.
// - `bitmapData` follows the tree only when an image is painted; frames of
//   the atlas's graphic get their texture coordinates again when it grows.
// - When the graphic was destroyed or the pixels were disposed behind the
//   atlas's back (a cache reset), the atlas empties itself instead of
//   handing out slots whose pixels are gone.
//
// Refusals are results of none; nothing is reported.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/atlas/FlxNode.h"
#include "engine/math/FlxMatrix.h"
#include "platform/BitmapData.h"
#include "runtime/Dynamic.h"

class FlxAtlasFrames;
class FlxGraphic;
class FlxTileFrames;
class FlxPoint;
class FlxRect;
class FlxState;

// One queued image of a batch.
struct FlxAtlasEntry {
  Ref<platform::BitmapData> bmd;
  std::string keyStr;
};

class FlxAtlas : public Object, public IFlxDestroyable {
  BT_CLASS(FlxAtlas, Object)

 public:
  // Sizes used when the constructor gets none (replaceable).
  static Ref<FlxPoint> defaultMinSize;  // (128, 128)
  static Ref<FlxPoint> defaultMaxSize;  // (1024, 1024)
  // Scratch objects shared by all atlases for painting.
  static platform::Point point;
  static FlxMatrix matrix;
  // Creates the default sizes (class initialisation).
  static void initClass();

  FlxAtlas(std::string name, bool powerOfTwo = false, int32_t border = 1, bool rotate = false,
           const Ref<FlxPoint>& minSize = nullptr, const Ref<FlxPoint>& maxSize = nullptr);
  ~FlxAtlas() override;

  Ref<FlxNode> root;
  std::string name;
  std::map<std::string, Ref<FlxNode>> nodes;  // painted slots by key
  int32_t border = 1;
  bool allowRotation = false;
  std::optional<std::vector<FlxAtlasEntry>> _tempStorage;

  // --- properties
  const Ref<platform::BitmapData>& get_bitmapData() const { return bitmapData_; }
  Ref<platform::BitmapData> set_bitmapData(const Ref<platform::BitmapData>& value);
  Ref<FlxGraphic> get_graphic();
  bool get_persist() const { return persist_; }
  bool set_persist(bool value);
  int32_t get_width() const;
  int64_t set_width(int64_t value);
  int32_t get_height() const;
  int64_t set_height(int64_t value);
  int32_t get_minWidth() const { return minWidth_; }
  int32_t set_minWidth(int32_t value);
  int32_t get_minHeight() const { return minHeight_; }
  int32_t set_minHeight(int32_t value);
  int32_t get_maxWidth() const { return maxWidth_; }
  int32_t set_maxWidth(int32_t value);
  int32_t get_maxHeight() const { return maxHeight_; }
  int32_t set_maxHeight(int32_t value);
  bool get_powerOfTwo() const { return powerOfTwo_; }
  bool set_powerOfTwo(bool value);

  // --- adding and looking up
  // Places an image (a bitmap, an asset id or a bitmap class) under its
  // key; the existing slot when the key is known already. None when the key
  // or the bitmap cannot be resolved, the image has no pixels, or it does
  // not fit within the limits.
  Ref<FlxNode> addNode(const Dynamic& source, const std::optional<std::string>& key = std::nullopt);
  Ref<FlxNode> getNode(const std::string& key) const;
  bool hasNodeWithName(const std::string& key) const { return nodes.count(key) != 0; }
  // The atlas graphic's frame collection with one frame per painted image;
  // none before the first image (there is no graphic yet).
  Ref<FlxAtlasFrames> getAtlasFrames();
  // Empties the atlas (it stays usable; sizes and limits stay).
  void clear();
  void destroy() override;
  // Destroys a non-persistent atlas, or one whose graphic is no longer used.
  void onClear(FlxState* state);

  // --- batches and export
  // Adds the images in packing order (see bitmapSorter); none when the lists
  // differ in length.
  FlxAtlas* addNodes(const std::vector<Ref<platform::BitmapData>>& bitmaps, const std::vector<std::string>& keys);
  FlxAtlas* createQueue();
  FlxAtlas* addToQueue(const Ref<platform::BitmapData>& bitmap, const std::string& key);
  FlxAtlas* generateFromQueue();
  void addFromAtlasObjects(std::vector<FlxAtlasEntry>& entries);
  // Negative when a goes first: larger area first with rotation allowed,
  // else wider first, then taller first.
  int64_t bitmapSorter(const FlxAtlasEntry& a, const FlxAtlasEntry& b) const;
  // Adds a tile set with `tileSpacing` between its tiles and `tileBorder`
  // repeated edge pixels around each (under a key extended by those
  // values), and returns its tiles with the borders trimmed. When a border
  // is given and the image is added anew, the caller's `tileSize` grows by
  // twice the border. None when the key, the bitmap or the spread copy
  // cannot be had, or the image does not fit.
  Ref<FlxTileFrames> addNodeWithSpacesAndBorders(const Dynamic& source, const std::optional<std::string>& key,
                                                 const Ref<FlxPoint>& tileSize, const Ref<FlxPoint>& tileSpacing,
                                                 const Ref<FlxPoint>& tileBorder = nullptr,
                                                 const Ref<FlxRect>& region = nullptr);
  // The atlas layout as LibGDX atlas text.
  std::string getLibGdxData() const;

  // --- the packing, callable from outside
  void initRoot();
  Ref<FlxNode> insertFirstNodeInRoot(platform::BitmapData* bitmap, const std::string& key);
  Ref<FlxNode> tryInsert(platform::BitmapData* bitmap, const std::string& key);
  Ref<FlxNode> findNodeToInsert(int64_t insertWidth, int64_t insertHeight) const;
  bool needToDivideHorizontally(const FlxNode* node, int64_t insertWidth, int64_t insertHeight) const;
  Ref<FlxNode> divideNode(const Ref<FlxNode>& node, int64_t insertWidth, int64_t insertHeight,
                          bool divideHorizontally, platform::BitmapData* bitmap = nullptr,
                          const std::optional<std::string>& key = std::nullopt, bool rotated = false);
  Ref<FlxNode> expand(platform::BitmapData* bitmap, const std::string& key);
  void expandRoot(double newWidth, double newHeight, bool divideHorizontally, bool decideHowToDivide = false);
  void wrapRoot();
  void expandBitmapData();
  void addNodeToAtlasFrames(const FlxNode* node);
  void deleteSubtree(const Ref<FlxNode>& node);
  // The smallest power of two at or above the truncated number (1 for 0 or less).
  int64_t getNextPowerOfTwo(double number) const;

  bool isDestroyed() const { return destroyed_; }

 private:
  int64_t rounded(int64_t value) const { return powerOfTwo_ ? getNextPowerOfTwo(double(value)) : value; }
  // Within the maxima (0 or less: no limit) and what a bitmap may be.
  bool fitsLimits(int64_t width, int64_t height) const;
  // The key is taken by a painted slot already (one slot per key).
  bool keyTaken(const std::optional<std::string>& key) const { return key && nodes.count(*key) != 0; }
  Ref<FlxNode> makeNode(double x, double y, double width, double height, bool filled = false,
                        const std::string& key = "", bool rotated = false);
  void paint(platform::BitmapData& bitmap, const FlxNode& slot);
  // Empties the atlas when its pixels were lost behind its back.
  void dropLostPixels();
  // Takes this atlas's graphic out of the cache (only when the entry there is its own).
  void removeGraphicFromCache();
  // Texture coordinates of every frame of the graphic after a size change.
  void refreshFrames();

  Ref<platform::BitmapData> bitmapData_;
  Ref<FlxGraphic> _graphic;
  bool persist_ = false;
  bool powerOfTwo_ = false;
  bool destroyed_ = false;

 private:
  // Storage behind the accessors: every write from outside goes through the setter.
  int32_t minWidth_ = 128;
  int32_t minHeight_ = 128;
  int32_t maxWidth_ = 1024;
  int32_t maxHeight_ = 1024;
};
