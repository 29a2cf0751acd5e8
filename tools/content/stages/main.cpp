// The built-in stages: a stage file for every stage of the catalogue, and the
// scenery the stage builder asks for, with a sheet of each stage's pictures
// and every stage composed as the camera first shows it, the cast standing
// in it. The killer and obby stages' scenery and the void's puppet theatre
// are drawn by the stage props program; their compositions read them from
// the content tree.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "tools/content/characters/Cast.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Catalogue.h"
#include "tools/content/kit/Content.h"
#include "tools/content/stageprops/PropKeys.h"
#include "tools/content/stages/Common.h"
#include "tools/content/stages/Layouts.h"
#include "tools/content/stages/Preview.h"
#include "tools/content/stages/Scenery.h"

namespace {

namespace cat = kit::catalogue;

// The opponent of the first song played on `stage` ("dad" when none is).
std::string_view opponentOn(std::string_view stage) {
  for (const cat::Song& song : cat::kSongs)
    if (song.stage == stage) return song.opponent;
  return "dad";
}

// The singers of a stage as the song screen places them: each character's
// first idle (or dance) frame at its slot plus its file's position; the
// spectator scrolls at 0.95.
std::vector<stages::Singer> singersOf(const stages::Layout& layout, const std::vector<characters::Character>& cast) {
  auto picture = [&](std::string_view id) -> std::pair<const characters::Character*, Ref<platform::BitmapData>> {
    for (const characters::Character& c : cast) {
      if (c.id != id) continue;
      for (const characters::Animation& a : c.animations)
        if ((a.anim == "idle" || a.anim == "danceLeft") && !a.frames.empty())
          return {&c, characters::drawFigure(c.canvas, c.look, a.frames.front(), c.facingLeft)};
    }
    return {nullptr, nullptr};
  };
  std::vector<stages::Singer> out;
  auto add = [&](std::string_view id, stages::Point slot, double scroll) {
    auto [c, drawn] = picture(id);
    if (c) out.push_back({drawn, {slot.x + c->position[0], slot.y + c->position[1]}, scroll});
  };
  if (!layout.hideGirlfriend) add(cat::kSpectator, layout.girlfriend, 0.95);
  add(opponentOn(layout.id), layout.opponent, 1);
  add("bf", layout.boyfriend, 1);
  return out;
}

// A stage whose pictures the stage props program wrote: read back from the
// content tree under their keys.
stages::StageArt fromContent(kit::Content& out, std::string_view id, std::vector<stages::Layer> scene,
                             std::vector<stages::Layer> front) {
  stages::StageArt art;
  art.id = id;
  for (const auto* layers : {&scene, &front})
    for (const stages::Layer& l : *layers) {
      const std::string png = platform::FileSystem::join(out.root(), kit::imagePath(l.key));
      Ref<platform::BitmapData> bitmap = platform::BitmapData::fromFile(png);
      if (!bitmap) out.fail("stage " + std::string(id) + ": no picture " + png);
      art.pictures.push_back({l.key, kit::Library::Default, bitmap});
    }
  art.scene = std::move(scene);
  art.front = std::move(front);
  return art;
}

// The first frame of the Sparrow atlas images/<key>.png + .xml in the
// content tree, at its full (untrimmed) size; null when it cannot be read.
Ref<platform::BitmapData> firstFrame(const kit::Content& out, std::string_view key) {
  const std::string png = platform::FileSystem::join(out.root(), kit::imagePath(key));
  const auto xml = platform::FileSystem::readText(png.substr(0, png.size() - 4) + ".xml");
  Ref<platform::BitmapData> sheet = platform::BitmapData::fromFile(png);
  if (!sheet || !xml) return nullptr;
  const size_t at = xml->find("<SubTexture ");
  if (at == std::string::npos) return nullptr;
  const std::string entry = xml->substr(at, xml->find('>', at) - at);
  auto number = [&](const std::string& name) {
    const size_t p = entry.find(" " + name + "=\"");
    return p == std::string::npos ? 0 : std::atoi(entry.c_str() + p + name.size() + 3);
  };
  const int w = number("frameWidth"), h = number("frameHeight");
  if (w <= 0 || h <= 0) return nullptr;
  Ref<platform::BitmapData> frame = platform::BitmapData::create(w, h, true, 0);
  if (!frame) return nullptr;
  frame->copyPixels(*sheet,
                    platform::Rectangle(number("x"), number("y"), number("width"), number("height")),
                    platform::Point(-number("frameX"), -number("frameY")));
  return frame;
}

}  // namespace

int main(int argc, char** argv) {
  kit::Content out = kit::Content::fromArgs("bt_content_stages", argc, argv);
  for (const cat::Stage& stage : cat::kStages)
    out.writeText("assets/stages/" + std::string(stage.id) + ".json",
                  stages::stageFile(stages::layout(stage.id), stage.targetHUD));

  const std::vector<characters::Character> cast = characters::cast();
  auto compose = [&](const stages::StageArt& art) {
    const stages::Layout& layout = stages::layout(art.id);
    out.writePreview("stage-" + std::string(art.id), *stages::composeStage(art, layout, stages::startCamera(layout),
                                                                           singersOf(layout, cast)));
  };
  for (auto painter : {stages::theatre, stages::clouds, stages::computer, stages::plazmo, stages::tower,
                       stages::voidStage, stages::tv}) {
    const stages::StageArt art = painter();
    std::vector<std::pair<std::string, Ref<platform::BitmapData>>> sheet;
    for (const stages::Picture& p : art.pictures) {
      if (!p.bitmap) {
        out.fail("no picture for " + p.key);
        continue;
      }
      out.writePng(kit::imagePath(p.key, p.library), *p.bitmap);
      sheet.emplace_back(p.key, p.bitmap);
    }
    kit::previewPictures(out, "layers-" + std::string(art.id), sheet);
    if (art.id == "void") {
      // The void as its song shows it: the puppet theatre the stage props
      // draw, at (600, 250) with scroll 0.8, glowing behind the singers.
      stages::StageArt shown = art;
      const std::string key(props::keys::kPuppets);
      shown.pictures.push_back({key, kit::Library::Default, firstFrame(out, key)});
      shown.scene.push_back(stages::placed(key, 600, 250, 0.8, 0.8));
      compose(shown);
      continue;
    }
    compose(art);
  }
  namespace keys = props::keys;
  using stages::placed;
  compose(fromContent(out, "killer", {placed(std::string(keys::kKillerBackground), 0, 0)},
                      {placed(std::string(keys::kEvilShadows), -100, -110)}));
  compose(fromContent(out, "obby",
                      {placed(std::string(keys::kFreakyBG), -320, -200, 0.15, 0.22),
                       placed(std::string(keys::kObbyBG2), -164, 160, 0.6, 0.8),
                       placed(std::string(keys::kObbyForeground), -320, 440)},
                      {}));
  return out.finish();
}
