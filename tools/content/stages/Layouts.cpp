#include "tools/content/stages/Layouts.h"

#include <cstdlib>

#include "runtime/Json.h"

namespace stages {

// Floor lines (feet): the cast's character files put every singer's feet
// about 560 px below its stage position and the spectator's about 520 (they
// are drawn from about 100 px below it). The
// default stage's floor board starts at y 600, behind the singers, who stand
// at 680; the wide stages put the floor near 780 with the opponent left and
// the player right, close enough that the camera, following either of them,
// shows the other one too, and stays inside the 2000 × 1100 backdrops.
const std::vector<Layout>& layouts() {
  static const std::vector<Layout> all = [] {
    auto stage = [](std::string_view id, double zoom, Point opponent, Point girlfriend, Point boyfriend) {
      Layout l;
      l.id = id;
      l.defaultZoom = zoom;
      l.opponent = opponent;
      l.girlfriend = girlfriend;
      l.boyfriend = boyfriend;
      return l;
    };
    std::vector<Layout> v;
    v.push_back(stage("stage", 0.9, {100, 120}, {400, 110}, {770, 120}));
    v.push_back(stage("clouds", 1, {450, 260}, {760, 260}, {1050, 260}));
    v.back().cameraSpeed = 0.8;
    v.push_back(stage("computer", 1, {450, 230}, {760, 250}, {1050, 230}));
    v.back().cameraOpponent = {0, -20};
    // The modern HUD locks the camera on the player's camera offset, taken
    // as a point: the middle of the 1280 x 720 drawing room.
    // The drawing room is exactly the screen: seen at zoom 1 from its middle,
    // with no lean on the notes, it fills the view with no grey around it;
    // the singers stand on its floor, their feet above the screen's bottom.
    v.push_back(stage("plazmo", 1, {60, 140}, {470, 110}, {880, 140}));
    v.back().cameraBoyfriend = {640, 360};
    v.back().directionOffset = 0;
    v.push_back(stage("tower", 1, {400, 230}, {700, 200}, {1000, 230}));
    v.back().directionOffset = 20;
    v.push_back(stage("void", 0.9, {230, 180}, {520, 130}, {850, 200}));
    v.back().cameraSpeed = 0.7;
    v.back().directionOffset = 15;
    // The alley's floor runs from y 690 to its bottom edge at 1150; the
    // singers stand well inside it so the camera never passes its left edge.
    v.push_back(stage("killer", 0.9, {480, 390}, {790, 360}, {1100, 390}));
    // The course's grass top is at y 610.
    v.push_back(stage("obby", 1, {100, 60}, {400, 90}, {700, 60}));
    // The TV stage looks at the screen's middle; both singers stand in the
    // picture.
    v.push_back(stage("tv", 1, {465, 150}, {470, 130}, {820, 170}));
    v.back().hideGirlfriend = true;
    return v;
  }();
  return all;
}

const Layout& layout(std::string_view id) {
  for (const Layout& l : layouts())
    if (l.id == id) return l;
  std::abort();  // every caller names a catalogue stage
}

namespace {

void number(std::string& out, double v) { Json::writeNumber(out, v); }
void pair(std::string& out, std::string_view key, Point p) {
  out += "\t";
  Json::quote(out, key);
  out += ": [";
  number(out, p.x);
  out += ", ";
  number(out, p.y);
  out += "],\n";
}
void member(std::string& out, std::string_view key, std::string_view rawValue, bool last = false) {
  out += "\t";
  Json::quote(out, key);
  out += ": ";
  out += rawValue;
  out += last ? "\n" : ",\n";
}

}  // namespace

std::string stageFile(const Layout& l, std::string_view targetHUD) {
  std::string out = "{\n";
  member(out, "directory", "\"\"");
  std::string zoom;
  number(zoom, l.defaultZoom);
  member(out, "defaultZoom", zoom);
  member(out, "isPixelStage", "false");
  pair(out, "boyfriend", l.boyfriend);
  pair(out, "girlfriend", l.girlfriend);
  pair(out, "opponent", l.opponent);
  member(out, "hide_girlfriend", l.hideGirlfriend ? "true" : "false");
  pair(out, "camera_boyfriend", l.cameraBoyfriend);
  pair(out, "camera_opponent", l.cameraOpponent);
  pair(out, "camera_girlfriend", l.cameraGirlfriend);
  std::string speed, lean;
  number(speed, l.cameraSpeed);
  number(lean, l.directionOffset);
  member(out, "camera_speed", speed);
  member(out, "camera_DirectionOffset", lean);
  member(out, "isCamTweened", l.isCamTweened ? "true" : "false");
  std::string hud;
  Json::quote(hud, targetHUD);
  member(out, "targetHUD", hud);
  member(out, "isSquareAspect", "false", true);
  out += "}\n";
  return out;
}

}  // namespace stages
