// Animation atlases: the two files as they are read (rates, replaced
// symbols, the layer order, the sprite element rewrite, the hostile values
// refused), the symbol timeline player (frame counts, keyframe coverage,
// loop modes, graphic children, labels, pools, clip stepping, rotated
// pieces), and the frame maker drawing a small hand-made atlas whose frames
// are checked pixel by pixel against positions worked out by hand, with the
// refusals it reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "platform/BitmapData.h"
#include "source/animateatlas/AtlasFile.h"
#include "source/animateatlas/AtlasFrameMaker.h"
#include "source/animateatlas/LoopMode.h"
#include "source/animateatlas/SymbolType.h"
#include "source/animateatlas/displayobject/SpriteAnimationLibrary.h"
#include "source/animateatlas/displayobject/SpriteMovieClip.h"
#include "source/animateatlas/displayobject/SpriteSymbol.h"
#include "source/core/Paths.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

// ---- writing atlas files

std::string num(double v) {
  // std::to_string writes six decimals, so 3 arrives here as "3.000000" and 0.5 as "0.500000". A
  // value below half a millionth in size comes out as zero.
  std::string s = std::to_string(v);
  // The decimal point ends the search for zeros, so 100 keeps its own: "100.000000" becomes
  // "100.", and the next line takes off the point that is left over.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// A 4 × 4 matrix as JSON, the identity by default. The shift comes first in the parameters because
// most callers need only that; a, b, c and d go to m00, m01, m10 and m11, and the shift to m30 and
// m31.
std::string matrix(double tx = 0, double ty = 0, double a = 1, double b = 0, double c = 0, double d = 1) {
  return R"({"m00":)" + num(a) + R"(,"m01":)" + num(b) + R"(,"m02":0,"m03":0,"m10":)" + num(c) + R"(,"m11":)" +
         num(d) + R"(,"m12":0,"m13":0,"m20":0,"m21":0,"m22":1,"m23":0,"m30":)" + num(tx) + R"(,"m31":)" + num(ty) +
         R"(,"m32":0,"m33":1})";
}

// An element that names a piece of the sprite map directly. It carries a Position and no matrix;
// the reader is expected to turn it into an instance of the atlas sprite symbol.
std::string pieceElement(const std::string& name, double x = 0, double y = 0) {
  return R"({"ATLAS_SPRITE_instance":{"name":")" + name + R"(","Position":{"x":)" + num(x) + R"(,"y":)" + num(y) +
         "}}}";
}

// An element that shows another symbol. The text in extra is pasted in as it is right after the
// matrix, so it must be empty or start with a comma, as in ,"loop":"loop". It comes before the
// shift in the parameters, so a shifted instance without extras passes "" for it.
std::string instance(const std::string& symbol, const std::string& extra = "", double tx = 0, double ty = 0) {
  return R"({"SYMBOL_Instance":{"SYMBOL_name":")" + symbol + R"(","Matrix3D":)" + matrix(tx, ty) + extra + "}}";
}

// A keyframe covers the frames from index up to index + duration - 1: index 4 with duration 4
// covers frames 4 to 7. The name is the frame label and is left out when empty, which makes an
// unlabelled keyframe.
std::string keyframe(int index, int duration, const std::vector<std::string>& elements, const std::string& name = "") {
  std::string out = R"({"index":)" + std::to_string(index) + R"(,"duration":)" + std::to_string(duration);
  if (!name.empty()) out += R"(,"name":")" + name + "\"";
  out += R"(,"elements":[)";
  // The comma goes before each element but the first, so an empty list gives "elements":[] and the
  // text stays valid JSON. The builders below join their lists the same way.
  for (size_t i = 0; i < elements.size(); ++i) out += (i ? "," : "") + elements[i];
  return out + "]}";
}

// Layers are written in the order given, and the first one in the file is the top one. The reader
// keeps them the other way round, so layer indices in the tests count from the last layer written.
std::string layer(const std::string& name, const std::vector<std::string>& frames) {
  std::string out = R"({"Layer_name":")" + name + R"(","Frames":[)";
  for (size_t i = 0; i < frames.size(); ++i) out += (i ? "," : "") + frames[i];
  return out + "]}";
}

std::string symbol(const std::string& name, const std::vector<std::string>& layers) {
  std::string out = R"({"SYMBOL_name":")" + name + R"(","TIMELINE":{"LAYERS":[)";
  for (size_t i = 0; i < layers.size(); ++i) out += (i ? "," : "") + layers[i];
  return out + "]}}";
}

// The main symbol stands under ANIMATION and the others in the dictionary. The metadata is raw
// JSON; when it is empty the whole key is left out, which is not the same case as an empty object.
std::string animationFile(const std::string& main, const std::vector<std::string>& symbols,
                          const std::string& metadata = "") {
  std::string out = R"({"ANIMATION":)" + main + R"(,"SYMBOL_DICTIONARY":{"Symbols":[)";
  for (size_t i = 0; i < symbols.size(); ++i) out += (i ? "," : "") + symbols[i];
  out += "]}";
  if (!metadata.empty()) out += R"(,"metadata":)" + metadata;
  return out + "}";
}

// A piece's rectangle in the sprite map image, in pixels. When rotated is set, w and h are still
// the size as stored in the image, before the piece is turned back for showing.
struct Piece {
  std::string name;
  int x, y, w, h;
  bool rotated = false;
};

std::string spriteMapFile(const std::vector<Piece>& pieces) {
  std::string out = R"({"ATLAS":{"SPRITES":[)";
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    // The comma is made a std::string first because two plain character literals cannot be joined
    // with +. In the builders above, the right-hand side is already a std::string.
    out += std::string(i ? "," : "") + R"({"SPRITE":{"name":")" + p.name + R"(","x":)" + std::to_string(p.x) +
           R"(,"y":)" + std::to_string(p.y) + R"(,"w":)" + std::to_string(p.w) + R"(,"h":)" + std::to_string(p.h) +
           R"(,"rotated":)" + (p.rotated ? "true" : "false") + "}}";
  }
  return out + R"(]},"meta":{"app":"tests"}})";
}

// Reads a text that the test expects to be valid. A refusal is recorded as a test failure and an
// empty file is handed back, so the caller never takes a value out of a failed result.
AtlasAnimationFile parsedAnimation(const std::string& text) {
  Loaded<AtlasAnimationFile> a = AtlasFile::parseAnimation(text, "Animation.json");
  EXPECT_TRUE(a.ok()) << a.failure().message;
  return a.ok() ? std::move(*a) : AtlasAnimationFile{};
}

// The sprite map image of the hand-made atlas: a red 2 × 2 piece at (0, 0),
// a blue 3 × 2 piece at (2, 0) and a green 30 × 50 piece at (0, 2).
Ref<platform::BitmapData> handImage() {
  // The image starts fully transparent, so whatever lies outside the three filled rectangles has
  // alpha 0. The frame tests tell drawn pixels from empty ones by that.
  Ref<platform::BitmapData> image = platform::BitmapData::create(40, 60, true, 0);
  image->fillRect(platform::Rectangle(0, 0, 2, 2), 0xFFFF0000);
  image->fillRect(platform::Rectangle(2, 0, 3, 2), 0xFF0000FF);
  image->fillRect(platform::Rectangle(0, 2, 30, 50), 0xFF00FF00);
  return image;
}

// These rectangles must match the ones filled in handImage. If only one side is changed, the
// pieces are cut from the wrong place and the pixel checks fail.
const std::vector<Piece> kHandPieces = {{"red", 0, 0, 2, 2}, {"blue", 2, 0, 3, 2}, {"green", 0, 2, 30, 50}};

// "mover" shows the red piece 3 pixels further right on each of its four
// frames; the main symbol shows "mover" from its frame 0 under the label
// idle (frames 0–3) and from its frame 2, 5 pixels lower, under sing (4–7).
std::string handAnimation(const std::string& metadata = R"({"framerate":24})") {
  // Frame i of "mover" holds "dot" shifted by 3 × i, so the four keyframes put the piece at x = 0,
  // 3, 6 and 9. The shift sits on the instance, and the piece itself stays at (0, 0) inside "dot".
  std::vector<std::string> moverFrames;
  for (int i = 0; i < 4; ++i)
    moverFrames.push_back(keyframe(i, 1, {instance("dot", "", 3 * i, 0)}));
  const std::string mover = symbol("mover", {layer("m", moverFrames)});
  const std::string dot = symbol("dot", {layer("d", {keyframe(0, 1, {pieceElement("red")})})});
  // Both keyframes show the same symbol, and only firstFrame and the shift differ. The loop mode
  // matters for the second one: started at frame 2 of 4, "mover" runs 2, 3, 0, 1, while playonce
  // would stay on frame 3 after the second step.
  const std::string main = symbol(
      "main", {layer("top", {keyframe(0, 4, {instance("mover", R"(,"symbolType":"graphic","firstFrame":0,"loop":"loop")")},
                                      "idle"),
                             keyframe(4, 4,
                                      {instance("mover", R"(,"symbolType":"graphic","firstFrame":2,"loop":"loop")", 0, 5)},
                                      "sing")})});
  return animationFile(main, {dot, mover}, metadata);
}

// Goes the whole way from texts to a library and returns null when the library is refused, so
// callers assert on the result before using it. The default image is made anew for each call that
// leaves it out, so libraries do not share one.
Ref<SpriteAnimationLibrary> libraryOf(const std::string& animation, const std::vector<Piece>& pieces = kHandPieces,
                                      Ref<platform::BitmapData> image = handImage()) {
  Loaded<AtlasSpriteMapFile> map = AtlasFile::parseSpriteMap(spriteMapFile(pieces), "spritemap.json");
  EXPECT_TRUE(map.ok()) << map.failure().message;
  std::string why;
  Ref<SpriteAnimationLibrary> lib = SpriteAnimationLibrary::fromFiles(parsedAnimation(animation), *map, image, &why);
  EXPECT_TRUE(lib) << why;
  return lib;
}

// ---- the files

TEST(AnimationAtlasFile, TheRateIsTheFilesWhenAboveZeroElse24) {
  const std::string main = symbol("main", {});
  struct Case {
    std::string metadata;
    double rate;
  };
  // Four cases fall back to 24: no metadata at all, metadata without a rate, zero, and a negative
  // rate. The case of 30 shows that the value in the file is really read.
  for (const Case& c : std::vector<Case>{{"", 24}, {R"({})", 24}, {R"({"framerate":0})", 24},
                                         {R"({"framerate":-5})", 24}, {R"({"framerate":30})", 30}}) {
    Ref<SpriteAnimationLibrary> lib = libraryOf(animationFile(main, {}, c.metadata));
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->frameRate, c.rate) << c.metadata;
  }
}

// The frame counts tell the symbols apart: 7 comes from the main symbol and 2 from the dictionary
// symbol of the same name. The file's own ___atlas_sprite___ has a layer of 9 frames, which must
// be gone, since that name is reserved for showing pieces.
TEST(AnimationAtlasFile, TheMainSymbolAndTheAtlasSpriteSymbolReplaceFileSymbolsOfTheirNames) {
  const std::string main = symbol("main", {layer("a", {keyframe(0, 7, {})})});
  const std::string fake = symbol("main", {layer("a", {keyframe(0, 2, {})})});
  const std::string fakeSprite = symbol("___atlas_sprite___", {layer("a", {keyframe(0, 9, {})})});
  Ref<SpriteAnimationLibrary> lib = libraryOf(animationFile(main, {fake, fakeSprite}));
  ASSERT_TRUE(lib);
  EXPECT_EQ(AtlasFile::frameCount(*lib->getSymbolData("main")), 7);
  EXPECT_TRUE(lib->getSymbolData("___atlas_sprite___")->layers.empty());
}

TEST(AnimationAtlasFile, NamesAreListedByTheirLowerCaseTextWithoutTheAtlasSpriteSymbol) {
  Ref<SpriteAnimationLibrary> lib =
      libraryOf(animationFile(symbol("b", {}), {symbol("A", {}), symbol("a2", {})}));
  ASSERT_TRUE(lib);
  // The main symbol "b" is listed with the dictionary's symbols, although it is not written in the
  // dictionary.
  EXPECT_EQ(lib->getAnimationNames(), (std::vector<std::string>{"A", "a2", "b"}));
  // The prefix is matched with its case: "a" finds "a2" but not "A".
  EXPECT_EQ(lib->getAnimationNames("a"), (std::vector<std::string>{"a2"}));
  EXPECT_TRUE(lib->hasSymbol("A"));
  EXPECT_FALSE(lib->hasAnimation("c"));
}

TEST(AnimationAtlasFile, LayersAreKeptBottomFirstAndPieceElementsBecomeAtlasSpriteInstances) {
  const std::string main = symbol("main", {layer("top", {keyframe(0, 1, {pieceElement("red", 4, 5)})}),
                                           layer("bottom", {keyframe(0, 1, {})})});
  AtlasAnimationFile file = parsedAnimation(animationFile(main, {}));
  ASSERT_EQ(file.animation.layers.size(), 2u);
  EXPECT_EQ(file.animation.layers[0].name, "bottom");
  EXPECT_EQ(file.animation.layers[1].name, "top");
  // The rewritten element gets the defaults of a graphic instance: looping, first frame 0 and the
  // identity matrix. The Position is kept with the bitmap and is not turned into a matrix shift,
  // which is why the matrix is compared with a fresh one.
  const AtlasInstance& r = *file.animation.layers[1].frames[0].elements[0].instance;
  EXPECT_EQ(r.symbolName, "___atlas_sprite___");
  EXPECT_EQ(r.symbolType, "graphic");
  EXPECT_EQ(r.loop, "loop");
  EXPECT_EQ(r.firstFrame, 0);
  EXPECT_EQ(r.matrix, AtlasMatrix{});
  ASSERT_TRUE(r.bitmap);
  EXPECT_EQ(r.bitmap->name, "red");
  EXPECT_EQ(r.bitmap->x, 4);
  EXPECT_EQ(r.bitmap->y, 5);
}

TEST(AnimationAtlasFile, ASpriteMapWithByteOrderMarksOrWithoutSpritesReads) {
  // The three bytes in front are the UTF-8 byte order mark, which is not part of JSON and has to
  // be skipped before parsing. The name "7" is a text made of a digit and must stay a text.
  Loaded<AtlasSpriteMapFile> bom =
      AtlasFile::parseSpriteMap("\xEF\xBB\xBF" + spriteMapFile({{"7", 1, 2, 3, 4, true}}), "spritemap.json");
  ASSERT_TRUE(bom.ok()) << bom.failure().message;
  ASSERT_EQ(bom->sprites.size(), 1u);
  EXPECT_EQ(bom->sprites[0].name, "7");
  EXPECT_TRUE(bom->sprites[0].rotated);
  // A missing ATLAS or SPRITES counts as a map without pieces. The animation file is stricter, as
  // the refusal cases below show: there a missing ANIMATION or SYMBOL_DICTIONARY is an error.
  for (const char* empty : {R"({})", R"({"ATLAS":{}})"}) {
    Loaded<AtlasSpriteMapFile> m = AtlasFile::parseSpriteMap(empty, "spritemap.json");
    ASSERT_TRUE(m.ok()) << empty;
    EXPECT_TRUE(m->sprites.empty());
  }
}

TEST(AnimationAtlasFile, EnumerationsAcceptTheirThreeTextsExactly) {
  EXPECT_TRUE(LoopMode::isValid("playonce"));
  EXPECT_FALSE(LoopMode::isValid("LOOP"));
  EXPECT_FALSE(LoopMode::isValid(std::nullopt));
  EXPECT_TRUE(SymbolType::isValid("movieclip"));
  EXPECT_FALSE(SymbolType::isValid(std::nullopt));
  EXPECT_FALSE(SymbolType::isValid("Graphic"));
}

// Hostile files: each is refused, naming what is wrong, before anything is made.
TEST(AnimationAtlasFile, HostileAtlasesAreRefusedNamingWhatIsWrong) {
  // A main symbol with nothing wrong in it, used by the cases where the fault lies elsewhere in
  // the file, so that a refusal can only come from that other part.
  const std::string okMain = symbol("main", {layer("a", {keyframe(0, 1, {pieceElement("red")})})});
  // Puts a main symbol's text, broken or not, into an otherwise valid file.
  auto withMain = [](const std::string& main, const std::vector<std::string>& symbols = {}) {
    return animationFile(main, symbols);
  };
  struct Case {
    std::string animation;
    std::string mentions;
  };
  // The cases go from the root inwards: root and dictionary, symbol, layer, keyframe, element,
  // then metadata. Numbers given as texts ("0", "1") are refused, not converted. The keyframe at
  // 30000 lasting 30000 is refused for its sum: it would end at frame 60000, while a single
  // keyframe of 36000 frames still parses in the next test.
  const std::vector<Case> cases = {
      {"[]", "expected an object"},
      {R"({"SYMBOL_DICTIONARY":{"Symbols":[]}})", "ANIMATION"},
      {R"({"ANIMATION":)" + okMain + "}", "SYMBOL_DICTIONARY"},
      {R"({"ANIMATION":)" + okMain + R"(,"SYMBOL_DICTIONARY":{"Symbols":{}}})", "Symbols"},
      {withMain(R"({"SYMBOL_name":5,"TIMELINE":{"LAYERS":[]}})"), "SYMBOL_name"},
      {withMain(R"({"SYMBOL_name":"m"})"), "TIMELINE"},
      {withMain(R"({"SYMBOL_name":"m","TIMELINE":{"LAYERS":"x"}})"), "LAYERS"},
      {withMain(symbol("m", {R"({"Layer_name":"a"})"})), "Frames"},
      {withMain(symbol("m", {layer("a", {R"({"index":0,"duration":1})"})})), "elements"},
      {withMain(symbol("m", {layer("a", {keyframe(-1, 1, {})})})), "index"},
      {withMain(symbol("m", {layer("a", {keyframe(0, -3, {})})})), "duration"},
      {withMain(symbol("m", {layer("a", {keyframe(0, 2000000000, {})})})), "duration"},
      {withMain(symbol("m", {layer("a", {keyframe(30000, 30000, {})})})), "frames"},
      {withMain(symbol("m", {layer("a", {R"({"index":"0","duration":1,"elements":[]})"})})), "index"},
      {withMain(symbol("m", {layer("a", {keyframe(0, 1, {R"({"SYMBOL_Instance":{"SYMBOL_name":"x"}})"})})})),
       "Matrix3D"},
      {withMain(symbol("m", {layer("a", {keyframe(0, 1, {instance("x", R"(,"firstFrame":1e300)")})})})),
       "firstFrame"},
      {withMain(symbol("m", {layer("a", {keyframe(0, 1, {instance("x", R"(,"loop":7)")})})})), "loop"},
      {withMain(symbol("m", {layer("a", {keyframe(0, 1, {R"({"ATLAS_SPRITE_instance":{"name":"red"}})"})})})),
       "Position"},
      {withMain(symbol("m", {layer("a", {keyframe(0, 1, {instance("x", R"(,"color":{"RedMultiplier":"1"})")})})})),
       "RedMultiplier"},
      {animationFile(okMain, {}, R"({"framerate":"fast"})"), "framerate"},
      {animationFile(okMain, {}, R"({"framerate":1e9})"), "framerate"},
  };
  for (const Case& c : cases) {
    Loaded<AtlasAnimationFile> a = AtlasFile::parseAnimation(c.animation, "images/x/Animation.json");
    // This has to be an ASSERT: the lines after it read the failure, which an accepted file does
    // not have. The message must name both the wrong field and the path that was passed in, so a
    // player's report points at the file.
    ASSERT_FALSE(a.ok()) << c.animation;
    EXPECT_NE(a.failure().message.find(c.mentions), std::string::npos) << a.failure().message;
    EXPECT_NE(a.failure().message.find("images/x/Animation.json"), std::string::npos) << a.failure().message;
  }
  // In order: a negative width, a width far too large, a coordinate given as text, an entry
  // without its SPRITE wrapper, ATLAS as a list, and JSON that breaks off.
  for (const char* map : {R"({"ATLAS":{"SPRITES":[{"SPRITE":{"name":"a","x":0,"y":0,"w":-2,"h":1}}]}})",
                          R"({"ATLAS":{"SPRITES":[{"SPRITE":{"name":"a","x":0,"y":0,"w":99999,"h":1}}]}})",
                          R"({"ATLAS":{"SPRITES":[{"SPRITE":{"name":"a","x":"0","y":0,"w":1,"h":1}}]}})",
                          R"({"ATLAS":{"SPRITES":[{"name":"a"}]}})", R"({"ATLAS":[]})", "{"}) {
    EXPECT_FALSE(AtlasFile::parseSpriteMap(map, "spritemap.json").ok()) << map;
  }
}

// The atlas as a whole: names, cycles, nesting, sizes.
TEST(AnimationAtlasFile, AtlasesThatCannotBeComposedAreRefusedAsAWhole) {
  // These files are well formed, so each must parse; the refusal has to come from
  // SpriteAnimationLibrary::fromFiles, which sees the symbols, the map and the image together. The
  // what text only labels failures.
  struct Case {
    std::string what;
    std::string animation;
    std::vector<Piece> pieces;
    std::string mentions;
  };
  // A chain in which s0 shows s1, s1 shows s2 and so on up to s39. No symbol comes round again, so
  // it is refused for its depth and not as a cycle.
  std::vector<std::string> chain;
  for (int i = 0; i < 40; ++i)
    chain.push_back(symbol("s" + std::to_string(i), {layer("a", {keyframe(0, 1, {instance("s" + std::to_string(i + 1))})})}));
  // Ten layers of a hundred instances of the next symbol: 100^4 instances at the bottom.
  std::vector<std::string> wide;
  // Each of the four symbols w0 to w3 has one layer holding a hundred instances of the next. The
  // count grows a hundredfold per level, 100, 10 000, 1 000 000, 100 000 000, although the file
  // itself holds only 400 elements.
  for (int i = 0; i < 4; ++i) {
    std::vector<std::string> many(100, instance("w" + std::to_string(i + 1)));
    wide.push_back(symbol("w" + std::to_string(i), {layer("a", {keyframe(0, 1, many)})}));
  }
  // Thirty thousand whole-image pieces: 72 million pixels.
  std::vector<Piece> manyPieces;
  // Each piece lies inside the 40 × 60 image and would be accepted alone; 30 000 × 2400 pixels is
  // what breaks the bound on the sum.
  for (int i = 0; i < 30000; ++i) manyPieces.push_back({"p" + std::to_string(i), 0, 0, 40, 60});
  // A thousand elements are shown on each of 36 000 frames, 36 million in all over one run of the
  // timeline. The file stays small because one keyframe covers all the frames.
  const std::vector<std::string> thousand(1000, pieceElement("red"));
  // Two cases show how far the check reaches. The cycle of p and q does not include the main
  // symbol, and q shows p only from frame 3, so later keyframes count as well. The piece outside
  // the image (30 + 20 is past 40, 50 + 20 past 60) is refused even though no symbol shows it.
  const std::vector<Case> cases = {
      {"a piece the map lacks", animationFile(symbol("m", {layer("a", {keyframe(0, 1, {pieceElement("gone")})})}), {}),
       kHandPieces, "\"gone\""},
      {"a symbol showing itself",
       animationFile(symbol("m", {layer("a", {keyframe(0, 1, {instance("m")})})}), {}), kHandPieces, "shows itself"},
      {"two symbols showing each other",
       animationFile(symbol("m", {layer("a", {keyframe(0, 1, {instance("p")})})}),
                     {symbol("p", {layer("a", {keyframe(0, 1, {instance("q")})})}),
                      symbol("q", {layer("a", {keyframe(3, 1, {instance("p")})})})}),
       kHandPieces, "shows itself"},
      {"a chain of 40 symbols", animationFile(symbol("m", {layer("a", {keyframe(0, 1, {instance("s0")})})}), chain),
       kHandPieces, "deeper"},
      {"a hundred million instances", animationFile(symbol("m", {layer("a", {keyframe(0, 1, {instance("w0")})})}), wide),
       kHandPieces, "instances"},
      {"a piece outside the image", animationFile(symbol("m", {}), {}), {{"big", 30, 50, 20, 20}}, "outside"},
      {"pieces of more pixels than the bound", animationFile(symbol("m", {}), {}), manyPieces, "pixels"},
      {"36000 frames of a thousand instances",
       animationFile(symbol("m", {layer("a", {keyframe(0, 36000, thousand)})}), {}), kHandPieces, "playing"},
  };
  for (const Case& c : cases) {
    Loaded<AtlasSpriteMapFile> map = AtlasFile::parseSpriteMap(spriteMapFile(c.pieces), "spritemap.json");
    ASSERT_TRUE(map.ok()) << c.what;
    Loaded<AtlasAnimationFile> a = AtlasFile::parseAnimation(c.animation, "Animation.json");
    // Parsing must succeed here, or the case would be testing the wrong stage.
    ASSERT_TRUE(a.ok()) << c.what << ": " << a.failure().message;
    std::string why;
    EXPECT_FALSE(SpriteAnimationLibrary::fromFiles(std::move(*a), *map, handImage(), &why)) << c.what;
    EXPECT_NE(why.find(c.mentions), std::string::npos) << c.what << ": " << why;
  }
}

// ---- the timeline player

TEST(SymbolTimeline, FrameCountsAndKeyframeCoverage) {
  // Layer "a" ends at frame 5, "b" at 12 and "c" at 20. The symbol is as long as its longest
  // layer, so it has 20 frames.
  const std::string twoLayers = symbol("main", {layer("a", {keyframe(0, 3, {pieceElement("red")}),
                                                            keyframe(3, 2, {pieceElement("blue")})}),
                                                layer("b", {keyframe(0, 12, {})}), layer("c", {keyframe(0, 20, {})})});
  Ref<SpriteAnimationLibrary> lib = libraryOf(animationFile(twoLayers, {symbol("empty", {})}));
  ASSERT_TRUE(lib);
  Ref<SpriteSymbol> empty = lib->getSymbol("empty");
  // A symbol without layers counts as one frame, not zero.
  EXPECT_EQ(empty->get_numFrames(), 1);
  Ref<SpriteSymbol> s = lib->getSymbol("main");
  EXPECT_EQ(s->get_numFrames(), 20);
  // The file's first layer is the top one, index 2 once kept bottom first.
  for (int f : {0, 1, 2}) EXPECT_EQ(s->getFrameData(2, f)->index, 0) << f;
  for (int f : {3, 4}) EXPECT_EQ(s->getFrameData(2, f)->index, 3) << f;
  // The last keyframe of layer "a" covers frames 3 and 4. Past it the layer has nothing to show
  // and the answer is null, although the symbol goes on to frame 19.
  EXPECT_EQ(s->getFrameData(2, 5), nullptr);
  EXPECT_EQ(s->getLayer(0)->name(), "c");
  // Three layers have the indices 0 to 2; the index after the last gives null instead of reading
  // out of range.
  EXPECT_EQ(s->getLayer(3), nullptr);
}

TEST(SymbolTimeline, LoopModesWrapOrClampFramesAndBadModesAreRefused) {
  const std::string ten = symbol("main", {layer("a", {keyframe(0, 10, {})})});
  Ref<SpriteAnimationLibrary> lib = libraryOf(animationFile(ten, {}));
  ASSERT_TRUE(lib);
  Ref<SpriteSymbol> s = lib->getSymbol("main");
  // A looping timeline of 10 frames wraps at both ends: -1 becomes 9 and 12 becomes 2.
  s->set_currentFrame(-1);
  EXPECT_EQ(s->get_currentFrame(), 9);
  s->set_currentFrame(12);
  EXPECT_EQ(s->get_currentFrame(), 2);
  ASSERT_TRUE(s->set_loopMode("playonce"));
  s->set_currentFrame(12);
  EXPECT_EQ(s->get_currentFrame(), 9);
  // In playonce, 12 is held at the last frame, and -1 gives the last frame too, not frame 0.
  s->set_currentFrame(-1);
  EXPECT_EQ(s->get_currentFrame(), 9);
  // Adding the frame count once would leave a number this low far below zero, and the frame is
  // used to look up keyframes, so it must end at 0 or above.
  s->set_currentFrame(-2000000000);
  EXPECT_GE(s->get_currentFrame(), 0);

  TraceCapture traces;
  // A refused mode or type is reported and leaves the old value in place, so a wrong text cannot
  // put the symbol into an undefined state.
  EXPECT_FALSE(s->set_loopMode("LOOP"));
  EXPECT_TRUE(traces.mentions("Invalid loop mode: LOOP"));
  EXPECT_EQ(s->get_loopMode(), "playonce");
  EXPECT_FALSE(s->set_type("Graphic"));
  EXPECT_TRUE(traces.mentions("Invalid symbol type: Graphic"));
  EXPECT_EQ(s->get_type(), "graphic");
}

// A graphic child placed by a keyframe at index 10 with first frame 2 and
// shown at parent frame 13 is 3 frames into its keyframe.
TEST(SymbolTimeline, GraphicChildrenFollowTheirParentsFrame) {
  struct Case {
    int childFrames;
    std::string loop;
    int expected;
  };
  // Three frames into the keyframe with first frame 2 means frame 2 + 3 = 5. With 8 frames that is
  // 5; with 4 frames looping it is 5 - 4 = 1; playonce stops at the last frame, 3; singleframe
  // ignores the time passed and stays on 2.
  for (const Case& c : std::vector<Case>{{8, "loop", 5}, {4, "loop", 1}, {4, "playonce", 3}, {4, "singleframe", 2}}) {
    const std::string child = symbol("child", {layer("a", {keyframe(0, c.childFrames, {})})});
    const std::string main = symbol(
        "main", {layer("a", {keyframe(0, 10, {}),
                             keyframe(10, 10, {instance("child", R"(,"firstFrame":2,"loop":")" + c.loop + "\"")})})});
    Ref<SpriteAnimationLibrary> lib = libraryOf(animationFile(main, {child}));
    ASSERT_TRUE(lib);
    Ref<SpriteSymbol> s = lib->getSymbol("main");
    s->set_currentFrame(13);
    ASSERT_EQ(s->numChildren(), 1);
    // The child comes back as a plain display object, so the cast both checks its kind and gives
    // access to its frame. Null means another kind of child, hence the assertion before it is
    // used.
    auto* shown = dynamic_cast<SpriteSymbol*>(s->getChildAt(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->get_currentFrame(), c.expected) << c.loop << " of " << c.childFrames;
  }
}

TEST(SymbolTimeline, MovieClipsAdvanceOnTheirOwnAndSingleFramesStay) {
  const std::string child = symbol("child", {layer("a", {keyframe(0, 6, {})})});
  const std::string main = symbol(
      "main", {layer("a", {keyframe(0, 4, {instance("child", R"(,"symbolType":"movieclip","loop":"loop")")})})});
  Ref<SpriteAnimationLibrary> lib = libraryOf(animationFile(main, {child}));
  ASSERT_TRUE(lib);
  Ref<SpriteSymbol> s = lib->getSymbol("main");
  // Setting the frame is what creates the children, so it comes before the child is fetched. The
  // pointer can be kept through the following steps because one keyframe covers all four frames,
  // and its instance is reused.
  s->set_currentFrame(0);
  auto* clip = dynamic_cast<SpriteSymbol*>(s->getChildAt(0));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->get_currentFrame(), 0);
  s->nextFrame();
  s->nextFrame();
  EXPECT_EQ(s->get_currentFrame(), 2);
  EXPECT_EQ(clip->get_currentFrame(), 2) << "the movie clip stepped with its parent";
  // Only the parent is put on singleframe. The child keeps its own loop mode and frame, which is
  // what separates a movie clip from a graphic: a graphic's frame is worked out from its parent's.
  ASSERT_TRUE(s->set_loopMode("singleframe"));
  s->nextFrame();
  EXPECT_EQ(s->get_currentFrame(), 2) << "a single frame stays";
  EXPECT_EQ(clip->get_currentFrame(), 3) << "but its movie clips still advance";
}

TEST(SymbolTimeline, LabelsInFrameOrder) {
  const std::string main = symbol("main", {layer("a", {keyframe(0, 5, {}, "a"), keyframe(5, 5, {}, "b")})});
  Ref<SpriteAnimationLibrary> lib = libraryOf(animationFile(main, {}));
  ASSERT_TRUE(lib);
  Ref<SpriteSymbol> s = lib->getSymbol("main");
  EXPECT_EQ(s->getFrameLabels(), (std::vector<std::string>{"a", "b"}));
  // The current label is the one last passed: "a" starts at 0 and still holds at 3, and "b" starts
  // at 5 and holds at 7.
  s->set_currentFrame(3);
  EXPECT_EQ(s->get_currentLabel(), "a");
  s->set_currentFrame(7);
  EXPECT_EQ(s->get_currentLabel(), "b");
  EXPECT_EQ(s->getNextLabel("a"), "b");
  // After the last label the search goes back to the first.
  EXPECT_EQ(s->getNextLabel("b"), "a");
  EXPECT_EQ(s->getFrame("b"), 5);
  // An unknown label gives -1, which cannot be mistaken for a frame.
  EXPECT_EQ(s->getFrame("c"), -1);
}

TEST(SymbolTimeline, InstancesComeFromAndGoBackToTheirPools) {
  const std::string main = symbol("main", {layer("a", {keyframe(0, 2, {pieceElement("red"), pieceElement("blue")}),
                                                       keyframe(2, 1, {pieceElement("red")})})});
  Ref<SpriteAnimationLibrary> lib = libraryOf(animationFile(main, {symbol("p", {})}));
  ASSERT_TRUE(lib);
  Ref<SpriteSymbol> p = lib->getSymbol("p"), q = lib->getSymbol("p");
  // The pool hands out the instance put back last: p and then q go in, so q comes out first, then
  // p. The third request finds the pool empty and makes a new one. Since p and q are still held
  // here, a new instance cannot have the address of either, and comparing addresses is reliable.
  lib->putSymbol(p);
  lib->putSymbol(q);
  EXPECT_EQ(lib->getSymbol("p").get(), q.get());
  EXPECT_EQ(lib->getSymbol("p").get(), p.get());
  EXPECT_NE(lib->getSymbol("p").get(), p.get());

  Ref<SpriteSymbol> s = lib->getSymbol("main");
  s->set_currentFrame(0);
  ASSERT_EQ(s->numChildren(), 2);
  platform::DisplayObject* first = s->getChildAt(0);
  // Frames 0 and 1 lie in the same keyframe, so nothing needs to be exchanged. Frame 2 starts a
  // keyframe with one element, which leaves one of the two children over.
  s->set_currentFrame(1);
  EXPECT_EQ(s->getChildAt(0), first) << "the same symbol at the same place is reused";
  s->set_currentFrame(2);
  EXPECT_EQ(s->numChildren(), 1);
  EXPECT_EQ(lib->getSymbolPool("___atlas_sprite___").size(), 1u) << "the surplus went back to its pool";
}

TEST(SymbolTimeline, ARotatedPieceIsShownTurnedAQuarterTurnBack) {
  // Stored as 30 × 50 and marked as rotated, the piece must appear as 50 × 30. Its Position (10,
  // 20) is the top left corner after the turn, so the turn has to be combined with a shift that
  // brings the picture back to that corner.
  const std::vector<Piece> pieces = {{"green", 0, 2, 30, 50, true}};
  const std::string main = symbol("main", {layer("a", {keyframe(0, 1, {pieceElement("green", 10, 20)})})});
  Ref<SpriteAnimationLibrary> lib = libraryOf(animationFile(main, {}), pieces);
  ASSERT_TRUE(lib);
  Ref<SpriteSymbol> s = lib->getSymbol("main");
  s->set_currentFrame(0);
  // Passing the symbol itself gives the bounds in its own coordinates, free of any placing by a
  // parent.
  const platform::Rectangle b = s->getBounds(s.get());
  EXPECT_NEAR(b.x, 10, 1e-9);
  EXPECT_NEAR(b.y, 20, 1e-9);
  EXPECT_NEAR(b.width, 50, 1e-9);
  EXPECT_NEAR(b.height, 30, 1e-9);
}

TEST(SymbolTimeline, AClipStepsWholeFramesAndKeepsTheRemainder) {
  const std::string main = symbol("main", {layer("a", {keyframe(0, 100, {})})});
  Ref<SpriteAnimationLibrary> lib = libraryOf(animationFile(main, {}, R"({"framerate":25})"));
  ASSERT_TRUE(lib);
  Ref<SpriteMovieClip> clip = lib->createAnimation();
  ASSERT_TRUE(clip);
  // At 25 frames a second a frame lasts 40 ms. Of the 100 ms, two frames use up 80, and 20 stay in
  // frameElapsed for the next update.
  clip->update(100);
  EXPECT_EQ(clip->get_currentFrame(), 2);
  EXPECT_DOUBLE_EQ(clip->frameElapsed, 20);
  clip->update(20);
  EXPECT_EQ(clip->get_currentFrame(), 2) << "40 ms is not more than a 40 ms frame";
  // The time kept is now 40 ms, and a step needs more than a frame's length, so a single further
  // millisecond moves the clip.
  clip->update(1);
  EXPECT_EQ(clip->get_currentFrame(), 3);
  // The remainder is cleared so that the backward run starts from zero: -100 ms takes two whole
  // steps back, from frame 3 to frame 1, and leaves -20 ms.
  clip->frameElapsed = 0;
  clip->update(-100);
  EXPECT_EQ(clip->get_currentFrame(), 1);

  // Rates and times that would step forever step a bounded amount.
  clip->set_framerate(0);
  // With a rate of zero, a whole second leaves the clip where it is; the negative rate below
  // behaves the same.
  clip->update(1000);
  EXPECT_EQ(clip->get_currentFrame(), 1);
  clip->set_framerate(-5);
  clip->update(1000);
  EXPECT_EQ(clip->get_currentFrame(), 1);
  clip->set_framerate(60);
  TraceCapture traces;
  // At 60 frames a second this time is 60 million million frames. The clip must stop at its bound
  // and report it, or the loop would hang the game.
  clip->update(1e15);
  EXPECT_TRUE(traces.mentions("step more than"));
}

TEST(SymbolTimeline, AnUnknownSymbolMakesNoClip) {
  Ref<SpriteAnimationLibrary> lib = libraryOf(animationFile(symbol("main", {}), {}));
  ASSERT_TRUE(lib);
  TraceCapture traces;
  // An unknown name gives null and a trace line, so the caller has to check the result.
  EXPECT_FALSE(lib->createAnimation(false, std::string("nope")));
  EXPECT_TRUE(traces.mentions("Symbol not found: nope"));
  // The returned clip is not needed. The call is made for the flag, which the library keeps and
  // applies to instances handed out afterwards.
  lib->createAnimation(true);
  EXPECT_FALSE(lib->getSymbol("main")->smoothing) << "the no-antialiasing flag reaches new instances";
}

// ---- the frame maker

class AtlasFrameMakerTest : public ::testing::Test {
 protected:
  void SetUp() override { initGameClasses(); }

  // Writes the three files of an atlas under its key. The image is always handImage, so the pieces
  // must fit into 40 × 60. The helper has to return void because ASSERT_TRUE leaves it with a
  // plain return. The tests write all their atlases first and call registerLibraries after that.
  void writeAtlas(const std::string& key, const std::string& animation, const std::vector<Piece>& pieces = kHandPieces) {
    folder.write("assets/images/" + key + "/Animation.json", animation);
    folder.write("assets/images/" + key + "/spritemap.json", spriteMapFile(pieces));
    const std::string png = folder.path("assets/images/" + key + "/spritemap.png").string();
    ASSERT_TRUE(platform::PngCodec::encodeFile(*handImage(), png));
  }

  // A member of the fixture, and googletest makes a new fixture object for each test, so each test
  // works in its own GameFolder object.
  GameFolder folder;
};

// Where the red piece lies in each frame, worked out by hand from the atlas
// above: idle shows "mover" at frames 0–3, so the piece is at x = 3f; sing
// shows it from its frame 2, looping, 5 pixels lower: x = 6, 9, 0, 3.
TEST_F(AtlasFrameMakerTest, EveryFrameOfEveryLabelIsDrawnWhereTheTimelinePutsIt) {
  writeAtlas("hand", handAnimation());
  folder.registerLibraries();
  Ref<FlxFramesCollection> frames = AtlasFrameMaker::construct("hand");
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->type, FlxFrameCollectionType::IMAGE);
  ASSERT_EQ(frames->get_numFrames(), 8);
  // redX and redY are the piece's top left corner in the frame's bitmap; sourceW and sourceH are
  // the size the frame reports as its source.
  struct Expected {
    std::string name;
    int redX, redY;
    double sourceW, sourceH;
  };
  // The source size is the same through a label and equals the bitmap of its first frame. For
  // sing0 that is 6 + 2 = 8 by 5 + 2 = 7, and it stays 8 × 7 for sing1, whose bitmap is 11 wide,
  // and for sing2, whose bitmap is 2 wide.
  const std::vector<Expected> expected = {{"idle0", 0, 0, 2, 2}, {"idle1", 3, 0, 2, 2}, {"idle2", 6, 0, 2, 2},
                                          {"idle3", 9, 0, 2, 2}, {"sing0", 6, 5, 8, 7}, {"sing1", 9, 5, 8, 7},
                                          {"sing2", 0, 5, 8, 7}, {"sing3", 3, 5, 8, 7}};
  for (size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    Ref<FlxFrame> f = frames->frames[i];
    ASSERT_EQ(f->name, e.name);
    // Each frame has a bitmap of its own through its parent graphic, so sizes may differ from
    // frame to frame.
    platform::BitmapData& bmp = *f->parent->get_bitmap();
    // The bitmap runs from the symbol's origin to the piece's far corner.
    EXPECT_EQ(bmp.width(), e.redX + 2) << e.name;
    EXPECT_EQ(bmp.height(), e.redY + 2) << e.name;
    EXPECT_EQ(f->get_frame()->width, bmp.width()) << e.name;
    EXPECT_EQ(f->sourceSize->get_x(), e.sourceW) << e.name;
    EXPECT_EQ(f->sourceSize->get_y(), e.sourceH) << e.name;
    // All four pixels of the 2 × 2 piece must be opaque red, so a piece drawn half a pixel off or
    // smoothed at its edges would show.
    for (int dx : {0, 1})
      for (int dy : {0, 1}) EXPECT_EQ(bmp.getPixel32(e.redX + dx, e.redY + dy), 0xFFFF0000u) << e.name;
    // The pixel just left of the piece, and below the one just above it, must have alpha 0 (the
    // top byte). At x or y 0 there is no such neighbour to read.
    if (e.redX > 0) {
      EXPECT_EQ(bmp.getPixel32(e.redX - 1, e.redY) >> 24, 0u) << e.name;
    }
    if (e.redY > 0) {
      EXPECT_EQ(bmp.getPixel32(e.redX, e.redY - 1) >> 24, 0u) << e.name;
    }
  }
}

TEST_F(AtlasFrameMakerTest, OnlyTheNamedLabelsAreMadeAndUnknownLabelsGiveNothing) {
  writeAtlas("hand", handAnimation());
  folder.registerLibraries();
  // A label asked for twice is made once and an unknown one is passed over, so the four frames of
  // "sing" are the whole result. Their numbers start at 0 within the label, not at the timeline's
  // frame 4.
  Ref<FlxFramesCollection> sing = AtlasFrameMaker::construct("hand", std::vector<std::string>{"sing", "nope", "sing"});
  ASSERT_TRUE(sing);
  ASSERT_EQ(sing->get_numFrames(), 4);
  EXPECT_EQ(sing->frames[0]->name, "sing0");
  EXPECT_EQ(sing->frames[3]->name, "sing3");
}

TEST_F(AtlasFrameMakerTest, ContentLeftOfTheOriginIsCutOffAndAnAtlasWithoutLabelsGivesNoFrames) {
  // One dot ends at x = -8, wholly left of the origin, and the other runs from 38 to 40. The
  // bitmap starts at the origin, so it is 40 wide; counting the left dot would make it 50.
  const std::string main = symbol("main", {layer("a", {keyframe(0, 1, {instance("dot", R"(,"symbolType":"graphic")", -10, 0),
                                                                       instance("dot", "", 38, 0)},
                                                                      "wide")})});
  writeAtlas("wide", animationFile(main, {symbol("dot", {layer("d", {keyframe(0, 1, {pieceElement("red")})})})}));
  writeAtlas("plain", animationFile(symbol("main", {layer("a", {keyframe(0, 3, {pieceElement("red")})})}), {}));
  folder.registerLibraries();
  Ref<FlxFramesCollection> frames = AtlasFrameMaker::construct("wide");
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->get_numFrames(), 1);
  EXPECT_EQ(frames->frames[0]->parent->get_bitmap()->width(), 40);

  Ref<FlxFramesCollection> none = AtlasFrameMaker::construct("plain");
  // An atlas without labels is valid, so the answer is an empty collection. Null is kept for
  // refusals, and callers can tell the two apart.
  ASSERT_TRUE(none);
  EXPECT_EQ(none->get_numFrames(), 0);
}

// Refusals: a diagnostic line always, the song's debug list when a song
// runs, and no frames.
TEST_F(AtlasFrameMakerTest, RefusedAtlasesAreReportedAndGiveNoFrames) {
  writeAtlas("two", handAnimation());
  // The second sprite map beside the first is the only thing wrong with this atlas; its animation
  // is the one that works in the tests above.
  folder.write("assets/images/two/spritemap1.json", spriteMapFile(kHandPieces));
  writeAtlas("cyclic", animationFile(symbol("main", {layer("a", {keyframe(0, 1, {instance("main")}, "x")})}), {}));
  // The piece at x = 5000 would need a bitmap 5002 pixels wide, as bitmaps run from the origin to
  // the far corner.
  writeAtlas("huge", animationFile(symbol("main", {layer("a", {keyframe(0, 1, {pieceElement("red", 5000, 0)}, "x")})}), {}));
  writeAtlas("broken", "{\"ANIMATION\": ");
  // This atlas lacks the sprite map, and the next one has the map but lacks the image, so each
  // missing file is reported by its own name.
  folder.write("assets/images/nomap/Animation.json", handAnimation());
  folder.write("assets/images/noimage/Animation.json", handAnimation());
  folder.write("assets/images/noimage/spritemap.json", spriteMapFile(kHandPieces));
  // Sixty frames of 1500 × 1000 are more pixels than an atlas may hold.
  std::vector<std::string> many;
  // The piece ends at 1498 + 2 = 1500 and 998 + 2 = 1000. Sixty such frames make 90 million
  // pixels, while one alone is within the size limit. Only the first keyframe has a label, which
  // then runs to the end of the timeline and takes in all sixty.
  for (int i = 0; i < 60; ++i) many.push_back(keyframe(i, 1, {pieceElement("red", 1498, 998)}, i == 0 ? "x" : ""));
  writeAtlas("heavy", animationFile(symbol("main", {layer("a", many)}), {}));
  // These frames are only 2 × 2 pixels, so neither size nor pixel sum is at issue; the number of
  // frames is what gets refused.
  writeAtlas("long", animationFile(symbol("main", {layer("a", {keyframe(0, 5000, {pieceElement("red")}, "x")})}), {}));
  folder.registerLibraries();

  struct Case {
    std::string key;
    std::string mentions;
  };
  for (const Case& c : std::vector<Case>{{"two", "Only Spritemaps made with Adobe Animate 2018 are supported"},
                                         {"cyclic", "shows itself"},
                                         {"huge", "beyond 4096"},
                                         {"broken", "JSON"},
                                         {"nomap", "spritemap.json"},
                                         {"noimage", "spritemap.png"},
                                         {"heavy", "pixels together"},
                                         {"long", "5000 frames to draw"},
                                         {"../outside", "outside"},
                                         {"missing", "Animation.json"}}) {
    std::vector<std::string> songLines;
    // The hook is shared by all calls and refers to this round's local list, so it is valid only
    // within the round. The next round replaces it, and it is cleared after the loop.
    AtlasFrameMaker::songDebugLine = [&](const std::string& line) { songLines.push_back(line); };
    TraceCapture traces;
    EXPECT_FALSE(AtlasFrameMaker::construct(c.key)) << c.key;
    // The last trace line is added to a failure message only if there is one, since back() must
    // not be called on an empty list.
    EXPECT_TRUE(traces.mentions(c.mentions)) << c.key << ": " << (traces.empty() ? "" : traces.lines().back());
    // Exactly one line per refusal: the song's list must neither miss the reason nor get it twice.
    ASSERT_EQ(songLines.size(), 1u) << c.key;
    EXPECT_NE(songLines[0].find(c.mentions), std::string::npos) << songLines[0];
  }
  // With no song running the line is still written.
  AtlasFrameMaker::songDebugLine = nullptr;
  TraceCapture traces;
  // With the hook empty the refusal must skip the song's list, because calling an empty
  // std::function throws, and still write its trace line.
  EXPECT_FALSE(AtlasFrameMaker::construct("two"));
  EXPECT_TRUE(traces.mentions("Only Spritemaps"));
}

}  // namespace
