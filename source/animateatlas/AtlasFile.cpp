/*
 * Turns the two texts of an atlas animation, its timelines and its sprite map, into checked
 * records, and gives playback its frame look-up. `parseAnimation` and `parseSpriteMap` each check
 * the shape and ranges of one file and name the path of a refused value. `checkTogether` then
 * takes both results and the image size, because it looks for problems that neither file shows
 * alone. `buildFrameMaps` has to run on a symbol before `keyframeAt` finds anything in its layers.
 * The limits on lists, frames and instances exist because a short file can describe a very large
 * amount of work.
 */
#include "source/animateatlas/AtlasFile.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "source/animateatlas/displayobject/SpriteAnimationLibrary.h"

namespace {

// Frame-map entries all symbols of one atlas may hold together (16 MB).
constexpr int64_t kMaxFrameMapEntries = int64_t(1) << 22;

// Paths are made only when a value is refused, so reading a large file
// builds no text for the values that pass.
template <class P>
std::optional<std::string> optTextAt(const Dynamic& v, P&& path) {
  if (v.isNull()) return std::nullopt;
  if (v.isString()) return v.asString();
  return content::optText(v, path());
}

template <class P>
std::string textAt(const Dynamic& v, P&& path) {
  if (v.isString()) return v.asString();
  return content::text(v, path());
}

template <class P>
void requireRecord(const Dynamic& v, P&& path, std::string_view what) {
  // The readers go on to use the value without another check, so they count on `refuse` not
  // returning.
  if (!v.isRecord()) content::refuse(path(), "expected " + std::string(what));
}

// A list of at most `max` entries.
template <class P>
int32_t listLength(const Dynamic& v, int32_t max, P&& path, std::string_view what) {
  if (!v.isArray()) content::refuse(path(), "expected a list of " + std::string(what));
  if (v.length() > max)
    content::refuse(path(), "more than " + std::to_string(max) + " " + std::string(what));
  return v.length();
}

template <class P>
double coordinate(const Dynamic& v, P&& path) {
  // An absent coordinate is 0, also for a matrix's scale entries: a matrix object without "m00"
  // gets 0 there, not 1.
  if (v.isNull()) return 0;
  return content::numberAt(v, -AtlasFile::kMaxCoordinate, AtlasFile::kMaxCoordinate, path);
}

// A colour channel value: offsets on the 0–255 scale (either sign), multipliers
// of any reasonable size.
template <class P>
double channel(const Dynamic& v, double absent, P&& path) {
  if (v.isNull()) return absent;
  return content::numberAt(v, -65536.0, 65536.0, path);
}

// One Reader serves one whole animation file, since `frameMapEntries` adds up over its layers and
// a second Reader would start the count again. The methods nest as the file does, from symbol
// through layer, keyframe and element to instance, and hand the path down so that a refusal names
// the exact value.
struct Reader {
  // Frame-map entries of the layers read so far.
  int64_t frameMapEntries = 0;

  AtlasMatrix readMatrix(const Dynamic& v, const std::string& path) {
    requireRecord(v, [&] { return path; }, "a matrix object (Matrix3D)");
    AtlasMatrix m;
    m.a = coordinate(v.get("m00"), [&] { return content::member(path, "m00"); });
    m.b = coordinate(v.get("m01"), [&] { return content::member(path, "m01"); });
    m.c = coordinate(v.get("m10"), [&] { return content::member(path, "m10"); });
    m.d = coordinate(v.get("m11"), [&] { return content::member(path, "m11"); });
    m.tx = coordinate(v.get("m30"), [&] { return content::member(path, "m30"); });
    m.ty = coordinate(v.get("m31"), [&] { return content::member(path, "m31"); });
    return m;
  }

  AtlasColor readColor(const Dynamic& v, const std::string& path) {
    requireRecord(v, [&] { return path; }, "a colour object");
    AtlasColor c;
    // Absent offsets become 0 and absent multipliers 1, so a colour object that names one channel
    // leaves the others as they are. The uneven capitals below are part of the keys.
    auto at = [&](const char* key, double absent) {
      return channel(v.get(key), absent, [&] { return content::member(path, key); });
    };
    c.redOffset = at("redOffset", 0);
    c.greenOffset = at("greenOffset", 0);
    c.blueOffset = at("blueOffset", 0);
    c.alphaOffset = at("AlphaOffset", 0);
    c.redMultiplier = at("RedMultiplier", 1);
    c.greenMultiplier = at("greenMultiplier", 1);
    c.blueMultiplier = at("blueMultiplier", 1);
    c.alphaMultiplier = at("alphaMultiplier", 1);
    return c;
  }

  AtlasFilters readFilters(const Dynamic& v, const std::string& path) {
    requireRecord(v, [&] { return path; }, "a filter object");
    AtlasFilters f;
    const Dynamic blur = v.get("BlurFilter");
    if (!blur.isNull()) {
      const std::string bp = content::member(path, "BlurFilter");
      requireRecord(blur, [&] { return bp; }, "a blur filter object");
      f.hasBlur = true;
      f.blurX = content::optNumber(blur.get("blurX"), content::member(bp, "blurX"), 0, 1024);
      f.blurY = content::optNumber(blur.get("blurY"), content::member(bp, "blurY"), 0, 1024);
      f.blurQuality = content::optNumber(blur.get("quality"), content::member(bp, "quality"), 0, 15);
    }
    // A glow is only noted as present; its values are neither read nor checked.
    f.hasGlow = !v.get("GlowFilter").isNull();
    return f;
  }

  // Name and position are both required. The name has to end up as the same text that
  // `parseSpriteMap` makes of a sprite's name, because `checkTogether` matches the two by text.
  AtlasSpritePlacement readPlacement(const Dynamic& v, const std::string& path) {
    requireRecord(v, [&] { return path; }, "a sprite instance object");
    AtlasSpritePlacement p;
    const Dynamic name = v.get("name");
    // A piece's name may be written as a number.
    if (name.isNumber())
      p.name = name.toString();
    else
      p.name = textAt(name, [&] { return content::member(path, "name"); });
    const Dynamic pos = v.get("Position");
    const std::string pp = content::member(path, "Position");
    requireRecord(pos, [&] { return pp; }, "a position object with x and y");
    p.x = coordinate(pos.get("x"), [&] { return content::member(pp, "x"); });
    p.y = coordinate(pos.get("y"), [&] { return content::member(pp, "y"); });
    return p;
  }

  AtlasInstance readInstance(const Dynamic& v, const std::string& path) {
    requireRecord(v, [&] { return path; }, "an instance object");
    AtlasInstance r;
    r.symbolName = optTextAt(v.get("SYMBOL_name"), [&] { return content::member(path, "SYMBOL_name"); })
                       .value_or("");
    r.symbolType = optTextAt(v.get("symbolType"), [&] { return content::member(path, "symbolType"); });
    r.loop = optTextAt(v.get("loop"), [&] { return content::member(path, "loop"); });
    r.firstFrame = content::optWholeAt(v.get("firstFrame"), -AtlasFile::kMaxFrames, AtlasFile::kMaxFrames,
                                       [&] { return content::member(path, "firstFrame"); })
                       .value_or(0);
    // The matrix is the one required part of an instance. The colour, filters and bitmap below
    // stay unset when absent, and the texts and first frame above fall back to unset, empty or 0.
    r.matrix = readMatrix(v.get("Matrix3D"), content::member(path, "Matrix3D"));
    if (const Dynamic c = v.get("color"); !c.isNull()) r.color = readColor(c, content::member(path, "color"));
    if (const Dynamic f = v.get("filters"); !f.isNull()) r.filters = readFilters(f, content::member(path, "filters"));
    if (const Dynamic b = v.get("bitmap"); !b.isNull()) r.bitmap = readPlacement(b, content::member(path, "bitmap"));
    return r;
  }

  // An image piece wins when an element holds both kinds. An element with neither is kept without
  // an instance, so the elements keep their positions in the list, and `checkTogether` skips it.
  AtlasElement readElement(const Dynamic& v, const std::string& path) {
    requireRecord(v, [&] { return path; }, "an element object");
    AtlasElement e;
    if (const Dynamic s = v.get("ATLAS_SPRITE_instance"); !s.isNull()) {
      // A piece of the image: shown through the atlas sprite symbol.
      AtlasInstance r;
      r.symbolName = SpriteAnimationLibrary::BITMAP_SYMBOL_NAME;
      r.symbolType = "graphic";
      r.loop = "loop";
      r.bitmap = readPlacement(s, content::member(path, "ATLAS_SPRITE_instance"));
      e.instance = std::move(r);
    } else if (const Dynamic i = v.get("SYMBOL_Instance"); !i.isNull()) {
      e.instance = readInstance(i, content::member(path, "SYMBOL_Instance"));
    }
    return e;
  }

  AtlasKeyframe readKeyframe(const Dynamic& v, const std::string& path) {
    requireRecord(v, [&] { return path; }, "a keyframe object");
    AtlasKeyframe k;
    k.index = content::wholeAt(v.get("index"), 0, AtlasFile::kMaxFrames - 1,
                               [&] { return content::member(path, "index"); });
    // An absent duration stays unset and counts as 0 in the length sums, so such a keyframe covers
    // no frame.
    k.duration = content::optWholeAt(v.get("duration"), 0, AtlasFile::kMaxFrames,
                                     [&] { return content::member(path, "duration"); });
    k.name = optTextAt(v.get("name"), [&] { return content::member(path, "name"); });
    const Dynamic elements = v.get("elements");
    const int32_t n = listLength(elements, AtlasFile::kMaxElements, [&] { return content::member(path, "elements"); },
                                 "elements");
    k.elements.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
      k.elements.push_back(readElement(elements.at(i), content::element(content::member(path, "elements"), i)));
    return k;
  }

  AtlasLayer readLayer(const Dynamic& v, const std::string& path) {
    requireRecord(v, [&] { return path; }, "a layer object");
    AtlasLayer l;
    l.name = optTextAt(v.get("Layer_name"), [&] { return content::member(path, "Layer_name"); }).value_or("");
    const Dynamic frames = v.get("Frames");
    const std::string fp = content::member(path, "Frames");
    const int32_t n = listLength(frames, AtlasFile::kMaxKeyframes, [&] { return fp; }, "keyframes");
    l.frames.reserve(static_cast<size_t>(n));
    // Two lengths are followed. `end` is the first keyframe's index plus all durations, as
    // `frameCount` computes it; `mapEnd` is the furthest frame a keyframe reaches, which is the
    // size `buildFrameMaps` allocates. They part when keyframes leave gaps: index 0 for 4 frames
    // and index 10 for 2 frames give 6 and 12.
    int64_t end = 0, mapEnd = 0;
    for (int32_t i = 0; i < n; ++i) {
      l.frames.push_back(readKeyframe(frames.at(i), content::element(fp, i)));
      const AtlasKeyframe& k = l.frames.back();
      if (i == 0) end = k.index;
      end += k.duration.value_or(0);
      mapEnd = std::max<int64_t>(mapEnd, int64_t(k.index) + k.duration.value_or(0));
    }
    if (end > AtlasFile::kMaxFrames)
      content::refuse(fp, "the layer runs " + std::to_string(end) + " frames, more than " +
                              std::to_string(AtlasFile::kMaxFrames));
    // Many layers can each keep to their own limit and still ask for too much together, so the
    // running total is checked after every layer, before any map is allocated.
    frameMapEntries += mapEnd;
    if (frameMapEntries > kMaxFrameMapEntries)
      content::refuse(fp, "the atlas's timelines hold more than " + std::to_string(kMaxFrameMapEntries) +
                              " frames together");
    return l;
  }

  AtlasSymbol readSymbol(const Dynamic& v, const std::string& path) {
    requireRecord(v, [&] { return path; }, "a symbol object");
    AtlasSymbol s;
    s.name = textAt(v.get("SYMBOL_name"), [&] { return content::member(path, "SYMBOL_name"); });
    const Dynamic timeline = v.get("TIMELINE");
    const std::string tp = content::member(path, "TIMELINE");
    requireRecord(timeline, [&] { return tp; }, "a timeline object");
    const Dynamic layers = timeline.get("LAYERS");
    const std::string lp = content::member(tp, "LAYERS");
    const int32_t n = listLength(layers, AtlasFile::kMaxLayers, [&] { return lp; }, "layers");
    s.layers.reserve(static_cast<size_t>(n));
    // The file lists the top-most layer first; drawing wants the bottom-most.
    for (int32_t i = n - 1; i >= 0; --i) s.layers.push_back(readLayer(layers.at(i), content::element(lp, i)));
    s.sortedForRender = true;
    return s;
  }
};

// Removes every mark, wherever it stands, and not just one at the start: a mark, "ab", a mark and
// "c" become "abc". Text without marks is copied once, whole.
std::string dropByteOrderMarks(std::string_view text) {
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t next = text.find(kBom, at);
    if (next == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, next - at));
    at = next + kBom.size();
  }
  return out;
}

// What the whole-atlas check knows of a symbol once it is done with it.
struct SymbolCost {
  int32_t depth = 0;       // instance levels below and including this one
  int64_t instances = 0;   // instances one composed frame holds, this one included
};

// The state of one walk over all symbols. The maps are keyed by views into the names of the
// caller's records, so those records must outlive it and keep their names unchanged. `problem`
// holds the first finding and makes every later visit return at once.
struct GraphCheck {
  std::unordered_map<std::string_view, const AtlasSymbol*> symbols;
  std::unordered_map<std::string_view, int> state;  // 1 in progress, 2 done
  std::unordered_map<std::string_view, SymbolCost> cost;
  std::unordered_set<std::string_view> pieces;
  std::optional<std::string> problem;

  std::string_view resolve(const AtlasInstance& r) const {
    // A name that no symbol carries is not an error: it falls back to the atlas sprite symbol,
    // which `checkTogether` always enters. The result is therefore a valid key for `symbols.at`.
    if (symbols.count(r.symbolName)) return r.symbolName;
    return SpriteAnimationLibrary::BITMAP_SYMBOL_NAME;
  }

  // Depth-first over the instances; the depth bound keeps the recursion
  // itself bounded.
  SymbolCost visit(std::string_view name, int32_t level) {
    if (problem) return {};
    if (level > AtlasFile::kMaxDepth) {
      problem = "instances nest deeper than " + std::to_string(AtlasFile::kMaxDepth) + " levels (at symbol \"" +
                std::string(name) + "\")";
      return {};
    }
    auto st = state.find(name);
    // A finished symbol is answered from `cost`. Without this, a chain of symbols that each show
    // the next one twice would double the visits at every level.
    if (st != state.end() && st->second == 2) return cost[name];
    // A symbol still in progress is one of the callers of this visit, so meeting it again means a
    // cycle that would never end when composed.
    if (st != state.end() && st->second == 1) {
      problem = "the symbol \"" + std::string(name) + "\" shows itself";
      return {};
    }
    state[name] = 1;
    // The symbol itself counts as one level and one instance, so a symbol without layers costs 1
    // and 1.
    SymbolCost c{1, 1};
    const AtlasSymbol& s = *symbols.at(name);
    for (const AtlasLayer& layer : s.layers) {
      int64_t layerMost = 0;
      for (const AtlasKeyframe& k : layer.frames) {
        int64_t here = 0;
        for (const AtlasElement& e : k.elements) {
          if (!e.instance) continue;
          if (e.instance->bitmap && !pieces.count(e.instance->bitmap->name)) {
            problem = "the symbol \"" + std::string(name) + "\" shows the piece \"" + e.instance->bitmap->name +
                      "\", which the sprite map does not hold";
            return {};
          }
          const SymbolCost child = visit(resolve(*e.instance), level + 1);
          if (problem) return {};
          c.depth = std::max(c.depth, child.depth + 1);
          // Sums stop one past the limit. That keeps repeated doubling from overflowing and still
          // compares as too many.
          here = std::min(here + child.instances, AtlasFile::kMaxInstances + 1);
        }
        // A layer shows one keyframe at a time, so its costliest keyframe counts, while layers are
        // shown together and are added up. With plain children, a layer whose keyframes hold 2 and
        // 3 and a second layer with 1 give 1 + 3 + 1 = 5.
        layerMost = std::max(layerMost, here);
      }
      c.instances = std::min(c.instances + layerMost, AtlasFile::kMaxInstances + 1);
    }
    state[name] = 2;
    cost[name] = c;
    return c;
  }
};

}  // namespace

// Answers null for a frame outside the map, for a gap between keyframes, and for every frame while
// the map is not built. The pointer leads into `frames` and is lost when that list changes.
const AtlasKeyframe* AtlasLayer::keyframeAt(int32_t frame) const {
  if (frame < 0 || static_cast<size_t>(frame) >= frameMap.size()) return nullptr;
  const int32_t k = frameMap[static_cast<size_t>(frame)];
  return k < 0 ? nullptr : &frames[static_cast<size_t>(k)];
}

Loaded<AtlasAnimationFile> AtlasFile::parseAnimation(std::string_view text, const std::string& file) {
  return content::parseWith<AtlasAnimationFile>(text, file, [&](const Dynamic& root) {
    if (!root.isRecord()) content::refuse("(top)", "expected an object with ANIMATION and SYMBOL_DICTIONARY");
    // This Reader is shared by the dictionary symbols and the main animation, so the frame total
    // covers the whole file.
    Reader r;
    AtlasAnimationFile out;
    const Dynamic meta = root.get("metadata");
    if (!meta.isNull()) {
      if (!meta.isRecord()) content::refuse("metadata", "expected an object");
      out.framerate = content::optNumber(meta.get("framerate"), "metadata.framerate", -kMaxFrameRate, kMaxFrameRate);
    }
    const Dynamic dict = root.get("SYMBOL_DICTIONARY");
    requireRecord(dict, [] { return std::string("SYMBOL_DICTIONARY"); }, "an object with Symbols");
    const Dynamic symbols = dict.get("Symbols");
    const int32_t n = listLength(symbols, kMaxSymbols, [] { return std::string("SYMBOL_DICTIONARY.Symbols"); },
                                 "symbols");
    out.symbols.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
      out.symbols.push_back(r.readSymbol(symbols.at(i), content::element("SYMBOL_DICTIONARY.Symbols", i)));
    // The main animation is read like any dictionary symbol, so it too needs a name and a
    // timeline.
    out.animation = r.readSymbol(root.get("ANIMATION"), "ANIMATION");
    return out;
  });
}

Loaded<AtlasSpriteMapFile> AtlasFile::parseSpriteMap(std::string_view text, const std::string& file) {
  const std::string clean = dropByteOrderMarks(text);
  return content::parseWith<AtlasSpriteMapFile>(clean, file, [&](const Dynamic& root) {
    if (!root.isRecord()) content::refuse("(top)", "expected an object with ATLAS");
    AtlasSpriteMapFile out;
    const Dynamic atlas = root.get("ATLAS");
    // A missing ATLAS or SPRITES gives an empty sprite map and no refusal. An animation that shows
    // a piece then fails in `checkTogether`, which finds no such name.
    if (atlas.isNull()) return out;
    requireRecord(atlas, [] { return std::string("ATLAS"); }, "an object with SPRITES");
    const Dynamic sprites = atlas.get("SPRITES");
    if (sprites.isNull()) return out;
    const int32_t n = listLength(sprites, kMaxSprites, [] { return std::string("ATLAS.SPRITES"); }, "sprites");
    out.sprites.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      const Dynamic entry = sprites.at(i);
      const std::string ep = content::element("ATLAS.SPRITES", i);
      requireRecord(entry, [&] { return ep; }, "an object with SPRITE");
      const Dynamic s = entry.get("SPRITE");
      const std::string sp = content::member(ep, "SPRITE");
      requireRecord(s, [&] { return sp; }, "a sprite object");
      AtlasSprite a;
      const Dynamic name = s.get("name");
      a.name = name.isNumber() ? name.toString() : textAt(name, [&] { return content::member(sp, "name"); });
      // Positions may go up to four times the largest piece side; whether a piece fits the real
      // image is settled in `checkTogether`, where the image size is known.
      auto whole = [&](const char* key) {
        return content::wholeAt(s.get(key), 0, kMaxPieceSide * 4, [&] { return content::member(sp, key); });
      };
      a.x = whole("x");
      a.y = whole("y");
      a.w = content::wholeAt(s.get("w"), 0, kMaxPieceSide, [&] { return content::member(sp, "w"); });
      a.h = content::wholeAt(s.get("h"), 0, kMaxPieceSide, [&] { return content::member(sp, "h"); });
      a.rotated = content::optFlagAt(s.get("rotated"), [&] { return content::member(sp, "rotated"); }).value_or(false);
      out.sprites.push_back(std::move(a));
    }
    return out;
  });
}

// Returns the first problem as a text, or nothing when the files fit together. The steps depend on
// each other: the piece names must be collected before the symbols are visited, and the costs read
// at the end exist only after those visits.
std::optional<std::string> AtlasFile::checkTogether(const AtlasAnimationFile& animation,
                                                    const AtlasSpriteMapFile& spriteMap, int32_t imageWidth,
                                                    int32_t imageHeight) {
  GraphCheck g;
  int64_t piecePixels = 0;
  for (const AtlasSprite& s : spriteMap.sprites) {
    // The sums are made in 64 bits so that a position plus a side cannot wrap round and seem to
    // fit. A piece may touch the edge: x 90 with width 10 fits an image 100 wide.
    if (int64_t(s.x) + s.w > imageWidth || int64_t(s.y) + s.h > imageHeight)
      return "the piece \"" + s.name + "\" (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " +
             std::to_string(s.w) + " × " + std::to_string(s.h) + ") lies outside the " + std::to_string(imageWidth) +
             " × " + std::to_string(imageHeight) + " sprite map image";
    g.pieces.insert(s.name);
    piecePixels += int64_t(s.w) * s.h;
  }
  if (piecePixels > kMaxPiecePixels)
    return "the sprite map's pieces hold " + std::to_string(piecePixels) + " pixels, more than " +
           std::to_string(kMaxPiecePixels);
  // The names as the library holds them: later records replace earlier ones,
  // the main symbol replaces a dictionary symbol of its name, and the atlas
  // sprite symbol replaces any file symbol of its name.
  static const AtlasSymbol kSpriteSymbol = atlasSpriteSymbol();
  // The order of these three steps decides who wins a shared name, as each assignment replaces the
  // one before.
  for (const AtlasSymbol& s : animation.symbols) g.symbols[s.name] = &s;
  g.symbols[animation.animation.name] = &animation.animation;
  g.symbols[SpriteAnimationLibrary::BITMAP_SYMBOL_NAME] = &kSpriteSymbol;
  // Every symbol is checked, not only those the main one shows: a clip of
  // any of them can be made.
  for (const auto& [name, symbol] : g.symbols) {
    (void)symbol;
    // Each symbol starts again at level 1, and those already reached through another one return
    // their stored cost.
    g.visit(name, 1);
    if (g.problem) return g.problem;
  }
  for (const auto& [name, c] : g.cost)
    if (c.instances > kMaxInstances)
      return "one frame of the symbol \"" + std::string(name) + "\" places more than " +
             std::to_string(kMaxInstances) + " instances";
  // Playing the main symbol through composes each of its frames.
  const std::string_view mainName = g.symbols.at(animation.animation.name) == &kSpriteSymbol
                                        ? std::string_view(SpriteAnimationLibrary::BITMAP_SYMBOL_NAME)
                                        : std::string_view(animation.animation.name);
  // This is an upper bound, since it charges every frame at the cost of the costliest: 100 frames
  // at 5 instances count as 500.
  const int64_t work = int64_t(frameCount(*g.symbols.at(mainName))) * g.cost[mainName].instances;
  if (work > kMaxInstanceFrames)
    return "playing the main symbol through would place " + std::to_string(work) + " instances, more than " +
           std::to_string(kMaxInstanceFrames);
  return std::nullopt;
}

// A symbol without layers: it draws nothing of its own timeline, lasts one frame by `frameCount`,
// and is shown through the piece named in its instance's `bitmap`.
AtlasSymbol AtlasFile::atlasSpriteSymbol() {
  AtlasSymbol s;
  s.name = SpriteAnimationLibrary::BITMAP_SYMBOL_NAME;
  s.sortedForRender = true;
  return s;
}

// The longest layer decides. A layer lasts from frame 0 to its first keyframe's index plus all its
// durations, so a first index of 3 with durations 4 and 5 gives 12. A symbol with no frames still
// counts as 1, so callers never get a length of 0.
int32_t AtlasFile::frameCount(const AtlasSymbol& symbol) {
  int64_t most = 0;
  for (const AtlasLayer& layer : symbol.layers) {
    if (layer.frames.empty()) continue;
    int64_t end = layer.frames.front().index;
    for (const AtlasKeyframe& k : layer.frames) end += k.duration.value_or(0);
    most = std::max(most, end);
  }
  most = std::min<int64_t>(most, kMaxFrames);
  return most == 0 ? 1 : static_cast<int32_t>(most);
}

// Fills each layer's map from frame to keyframe position. Keyframes at 0 for 2 frames and at 3 for
// 1 frame give 0, 0, -1, 1, where -1 marks the gap.
void AtlasFile::buildFrameMaps(AtlasSymbol& symbol) {
  for (AtlasLayer& layer : symbol.layers) {
    // The maps of a record are built by its first instance and used by all later ones.
    if (layer.frameMapBuilt) return;
    int64_t end = 0;
    for (const AtlasKeyframe& k : layer.frames) end = std::max<int64_t>(end, int64_t(k.index) + k.duration.value_or(0));
    layer.frameMap.assign(static_cast<size_t>(end), -1);
    for (size_t i = 0; i < layer.frames.size(); ++i) {
      const AtlasKeyframe& k = layer.frames[i];
      if (!k.duration) continue;
      // Where keyframes overlap, the later one in the list overwrites the earlier. The index stays
      // inside the map because `end` was taken as the furthest reach of these same keyframes.
      for (int32_t j = 0; j < *k.duration; ++j) layer.frameMap[static_cast<size_t>(k.index + j)] = static_cast<int32_t>(i);
    }
    layer.frameMapBuilt = true;
  }
}
