// The note pictures the song screen, the options' note-colour page and the
// chart editor load:
// - NOTE_assets and HURTNOTE_assets: note heads, hold pieces and hold ends
//   for each lane, and each lane's receptor at rest, pressed and lit;
// - noteSplashes and HURTnoteSplashes: two splash bursts per lane;
// - pixelUI/NOTE_assets (4 × 5 cells: rest, heads, pressed, lit twice) and
//   pixelUI/NOTE_assetsENDS (4 × 2 tiles: hold pieces, hold ends), and the
//   hurt-note versions of both;
// - chart_quant: the editor's snap indicator, one frame per snap size;
// - eventArrow: the editor's event icon.
//
// The first frame of a note atlas is a note head: the game sizes notes and
// receptors from the atlas's first frame (to 0.7 of its width).

#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/TextFieldAutoSize.h"
#include "platform/TextFormat.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Content.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Style.h"
#include "tools/content/notes/NoteArt.h"

namespace {

namespace st = kit::style;
using notes::Lane;
using Picture = Ref<platform::BitmapData>;

constexpr int kPressFrames = 4, kConfirmFrames = 4, kSplashFrames = 5;

std::string operator+(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

// The hold end's frame name of a lane; the left lane's keeps the spelling
// the game looks for.
std::string holdEndName(Lane lane) {
  return lane == Lane::Left ? std::string("pruple end hold") : notes::colourName(lane) + " hold end";
}

void noteAtlas(kit::Content& out, bool hazard) {
  kit::SparrowAtlas atlas;
  for (Lane lane : notes::kLanes) {
    atlas.add(notes::colourName(lane) + "0", {notes::arrow(lane, notes::noteLook(lane, hazard), notes::kHeadSize)});
    atlas.expect(notes::colourName(lane) + "0", 1);
  }
  for (Lane lane : notes::kLanes) {
    const notes::Look look = notes::noteLook(lane, hazard);
    atlas.add(notes::colourName(lane) + " hold piece", {notes::holdPiece(look)});
    atlas.expect(notes::colourName(lane) + " hold piece", 1);
    atlas.add(holdEndName(lane), {notes::holdEnd(look)});
    atlas.expect(holdEndName(lane), 1);
  }
  for (Lane lane : notes::kLanes) {
    const std::string direction(notes::directionName(lane));
    atlas.add("arrow" + notes::directionUpper(lane), {notes::arrow(lane, notes::restLook(hazard), notes::kHeadSize)});
    atlas.expect("arrow" + notes::directionUpper(lane), 1);
    // Pressed: the arrow sinks a little and dims to the lane's colour.
    std::vector<Picture> press;
    for (int i = 0; i < kPressFrames; ++i)
      press.push_back(notes::arrow(lane, notes::pressedLook(lane, hazard), notes::kHeadSize, 0.96 - 0.03 * std::min(i, 2)));
    atlas.add(direction + " press", press);
    atlas.expect(direction + " press", kPressFrames);
    // Lit: the arrow swells and glows, then settles.
    static constexpr double kSwell[kConfirmFrames] = {1.08, 1.04, 1.01, 1.0};
    static constexpr double kGlow[kConfirmFrames] = {0.9, 0.7, 0.5, 0.35};
    std::vector<Picture> confirm;
    for (int i = 0; i < kConfirmFrames; ++i)
      confirm.push_back(notes::arrow(lane, notes::litLook(lane, hazard), notes::kLitSize, kSwell[i], kGlow[i]));
    atlas.add(direction + " confirm", confirm);
    atlas.expect(direction + " confirm", kConfirmFrames);
  }
  atlas.write(out, hazard ? "HURTNOTE_assets" : "NOTE_assets");
}

void splashAtlas(kit::Content& out, bool hazard) {
  kit::SparrowAtlas atlas;
  // A hurt note's splash is the same whatever its lane: drawn once.
  std::vector<Picture> hazardFrames[2];
  for (Lane lane : notes::kLanes)
    for (int variant : {1, 2}) {
      const std::string prefix = "note splash " + notes::colourName(lane) + " " + std::to_string(variant);
      std::vector<Picture>& frames = hazardFrames[variant - 1];
      if (!hazard || frames.empty()) {
        const notes::Look look =
            hazard ? notes::Look{st::kNight, st::kNightLight, st::kRight, true} : notes::noteLook(lane, false);
        frames.clear();
        for (int i = 0; i < kSplashFrames; ++i) frames.push_back(notes::splash(look, variant, i, kSplashFrames));
      }
      atlas.add(prefix, frames);
      atlas.expect(prefix, kSplashFrames);
    }
  atlas.write(out, hazard ? "HURTnoteSplashes" : "noteSplashes");
}

// The pixel sheets; returns them for the preview.
std::vector<std::pair<std::string, Picture>> pixelSheets(kit::Content& out, bool hazard) {
  std::vector<Picture> cells;
  for (Lane lane : notes::kLanes) cells.push_back(notes::pixelArrow(lane, notes::restLook(hazard)));
  for (Lane lane : notes::kLanes) cells.push_back(notes::pixelArrow(lane, notes::noteLook(lane, hazard)));
  for (Lane lane : notes::kLanes) cells.push_back(notes::pixelArrow(lane, notes::pressedLook(lane, hazard), 0.88));
  for (Lane lane : notes::kLanes) cells.push_back(notes::pixelArrow(lane, notes::litLook(lane, hazard)));
  for (Lane lane : notes::kLanes) cells.push_back(notes::pixelArrow(lane, notes::litLook(lane, hazard), 0.94));
  std::vector<Picture> tiles;
  for (bool end : {false, true})
    for (Lane lane : notes::kLanes) tiles.push_back(notes::pixelHold(notes::noteLook(lane, hazard), end));
  const std::string base = hazard ? "pixelUI/HURTNOTE_assets" : "pixelUI/NOTE_assets";
  const Picture heads = kit::grid(cells, 4), ends = kit::grid(tiles, 4);
  out.writePng(kit::imagePath(base), *heads);
  out.writePng(kit::imagePath(base + "ENDS"), *ends);
  return {{base + " (x6)", kit::enlarged(*heads, 6)}, {base + "ENDS (x6)", kit::enlarged(*ends, 6)}};
}

// The snap indicator: a tag pointing at the strum line, one frame per snap
// size in the editor's order (4, 2, 4/3, 1 and 1/2 steps: quarter, eighth,
// twelfth, sixteenth and thirty-second notes).
void quantAtlas(kit::Content& out) {
  struct Quant {
    const char* label;
    uint32_t rgb;
  };
  static constexpr Quant kQuants[] = {
      {"4", st::kRight}, {"8", st::kDown}, {"12", st::kLeft}, {"16", st::kGold}, {"32", st::kUp}};
  constexpr int kW = 54, kH = 38;
  std::vector<Picture> frames;
  for (const Quant& q : kQuants) {
    Ref<platform::Sprite> tag = make<platform::Sprite>();
    const kit::Vec outline[] = {{3, 4}, {38, 4}, {51, kH / 2.0}, {38, kH - 4.0}, {3, kH - 4.0}};
    kit::shape(tag->graphics(), outline, q.rgb, st::kOutlineSmall + 1);
    Ref<platform::TextField> text = make<platform::TextField>();
    text->setDefaultTextFormat(platform::TextFormat(std::nullopt, 19.0, st::kWhite, true));
    text->setAutoSize(platform::TextFieldAutoSize::LEFT);
    text->setText(q.label);
    text->setX(22 - text->textWidth() / 2 - 2);
    text->setY(kH / 2.0 - text->textHeight() / 2 - 2);
    tag->addChild(text);
    frames.push_back(kit::draw(kW, kH, *tag));
  }
  kit::SparrowAtlas atlas;
  atlas.add("chart_quant", frames);
  atlas.expect("chart_quant", int(std::size(kQuants)));
  atlas.write(out, "chart_quant");
}

// The event icon: a lightning bolt on a card (shown at 30 × 30).
Picture eventArrow() {
  constexpr int kSize = 60;
  return kit::draw(kSize, kSize, [](platform::Graphics& g) {
    g.lineStyle(st::kOutlineProp, st::kInk);
    g.beginFill(st::kPaper);
    g.drawRoundRect(4, 4, kSize - 8, kSize - 8, 16);
    g.endFill();
    g.lineStyle();
    const kit::Vec bolt[] = {{34, 9}, {17, 33}, {29, 33}, {24, 51}, {43, 25}, {31, 25}, {37, 9}};
    kit::shape(g, bolt, st::kEmber, st::kOutlineSmall + 0.5);
    const kit::Vec shine[] = {{33, 13}, {22, 30}, {25, 30}};
    kit::shape(g, shine, st::kGold, 0);
  });
}

}  // namespace

int main(int argc, char** argv) {
  kit::Content out = kit::Content::fromArgs("bt_content_notes", argc, argv);
  std::vector<std::pair<std::string, Picture>> loose;
  for (bool hazard : {false, true}) {
    noteAtlas(out, hazard);
    splashAtlas(out, hazard);
    for (auto& sheet : pixelSheets(out, hazard)) loose.push_back(std::move(sheet));
  }
  quantAtlas(out);
  const Picture icon = eventArrow();
  out.writePng(kit::imagePath("eventArrow"), *icon);
  loose.emplace_back("eventArrow", icon);
  kit::previewPictures(out, "loose", loose);
  return out.finish();
}
