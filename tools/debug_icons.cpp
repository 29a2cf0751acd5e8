// Draws the engine debugger's small icons, which the engine embeds under
// "__ASSET__:bitmap_<class path>" names:
//
//   bt_debug_icons <output folder>
//
// Each icon is pixel art from a character grid ('#' white, '+' light grey,
// '.' transparent), written as an 8-bit RGBA PNG of the grid's size; a few
// are mirrors or transposes of another. Output is deterministic.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/PngCodec.h"
#include "tools/ToolOutput.h"

namespace {

using Grid = std::vector<std::string>;

// Also the source of ArrowRight, which main gets by mirroring, so an edit here changes both files.
// The shaft is row 5 of 11 and rows 2 to 8 are symmetric about it.
const Grid kArrowLeft = {
    "...........", "...........", "....#......", "...##......", "..########.", ".#########.",
    "..########.", "...##......", "....#......", "...........", "...........",
};
const Grid kBitmapLog = {
    "...........", ".#########.", ".#.......#.", ".#....##.#.", ".#....##.#.", ".#.#.....#.",
    ".####.##.#.", ".#########.", ".#########.", "...........", "...........",
};
const Grid kCloseButton = {
    "##....##", "###..###", ".######.", "..####..", "..####..", ".######.", "###..###", "##....##",
};
const Grid kConsole = {
    "...........", ".#########.", ".#.......#.", ".#.#.....#.", ".#..#....#.", ".#.#.....#.",
    ".#...###.#.", ".#.......#.", ".#########.", "...........", "...........",
};
// The arrow's tip is the top-left pixel itself, with no margin. '+' fills the body inside the '#'
// outline.
const Grid kPointer = {
    "#..........", "##.........", "#+#........", "#++#.......", "#+++#......", "#++++#.....",
    "#+++###....", "#+##.......", "##...###...", "#....#.#...", ".....###...",
};
const Grid kInteractive = {
    ".#.........", ".##........", ".#+#.......", ".#++#......", ".#+++#.....", ".#++++#....",
    ".#+++###...", ".#+#+#.....", ".##.#+#....", ".#...#+#...", ".....###...",
};
const Grid kLog = {
    "...........", ".#########.", "...........", ".#######...", "...........", ".#########.",
    "...........", ".#####.....", "...........", ".########..", "...........",
};
const Grid kStats = {
    "...........", "........##.", "........##.", ".....##.##.", ".....##.##.", "..##.##.##.",
    "..##.##.##.", "..##.##.##.", ".#########.", "...........", "...........",
};
const Grid kWatch = {
    "...........", "...........", "...#####...", "..#.....#..", ".#..###..#.", "#..#####..#",
    ".#..###..#.", "..#.....#..", "...#####...", "...........", "...........",
};
const Grid kDrawDebug = {
    "...........", ".#########.", ".#.......#.", ".#.......#.", ".#.......#.", ".#.......#.",
    ".#.......#.", ".#.......#.", ".#########.", "...........", "...........",
};
const Grid kEngineLogo = {
    "....####....", "..########..", ".###....###.", ".##..##..##.", "##..####..##", "##.######.##",
    "##.######.##", "##..####..##", ".##..##..##.", ".###....###.", "..########..", "....####....",
};
// '#' stands where x + y is odd and at least 9, which gives diagonal stripes that fill only the
// lower right half of the 10 × 10 square.
const Grid kWindowHandle = {
    ".........#", "........#.", ".......#.#", "......#.#.", ".....#.#.#",
    "....#.#.#.", "...#.#.#.#", "..#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.",
};
// The four arms stop one pixel short of the centre, so the 3 × 3 middle stays transparent.
const Grid kCursorCross = {
    ".....#.....", ".....#.....", ".....#.....", ".....#.....", "...........", "####...####",
    "...........", ".....#.....", ".....#.....", ".....#.....", ".....#.....",
};
const Grid kEraser = {
    "...........", ".....####..", "....#+++##.", "...#+++#.#.", "..#+++#..#.", ".#####..#..",
    ".#...#.#...", ".#...##....", ".#####.....", "...........", "...........",
};
const Grid kMover = {
    ".....#.....", "....###....", ".....#.....", ".....#.....", ".#...#...#.", "###########",
    ".#...#...#.", ".....#.....", ".....#.....", "....###....", ".....#.....",
};
const Grid kRotate = {
    "...####...", "..#....#..", ".#......#.", ".#......#.", ".#....####",
    ".#.....##.", "..#....#..", "...####...", "..........", "..........",
};
// TransformCursorScaleY is this grid transposed, so the two cursors change together.
const Grid kScaleX = {
    "..........", "..........", "..#....#..", ".##....##.", "##########",
    ".##....##.", "..#....#..", "..........", "..........", "..........",
};
// Symmetric about its main diagonal: transposing it gives the same picture.
const Grid kScaleXY = {
    "#####.....", "##........", "#.#.......", "#..#......", "#...#.....",
    ".....#...#", "......#..#", ".......#.#", "........##", ".....#####",
};
const Grid kTransformTool = {
    "##...#...##", "##.......##", "...........", "..#######..", "..#.....#..", "#.#.....#.#",
    "..#.....#..", "..#######..", "...........", "##.......##", "##...#...##",
};
const Grid kMaximize = {
    "..........", ".########.", ".########.", ".#......#.", ".#......#.",
    ".#......#.", ".#......#.", ".########.", "..........", "..........",
};
const Grid kMinimize = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", ".########.", ".########.", "..........",
};

// Flips a grid left to right by reversing each row. In kArrowLeft "....#......" becomes
// "......#....": the '#' moves from column 4 to column 6 of 11. Rows are reversed one by one, so
// unequal lengths stay unequal and png still sees them.
Grid mirrored(const Grid& g) {
  Grid out = g;
  for (auto& row : out) row = std::string(row.rbegin(), row.rend());
  return out;
}

// Swaps rows and columns: row 4 of kScaleX, all '#', becomes column 4 of the result. The grid
// needs at least one row.
Grid transposed(const Grid& g) {
  // The first row's length sets the number of result rows, so no later row may be longer, or
  // out[x] below would run past the end. A shorter row leaves '.' in its place, and png can't
  // notice it afterwards.
  Grid out(g.front().size(), std::string(g.size(), '.'));
  for (size_t y = 0; y < g.size(); ++y)
    for (size_t x = 0; x < g[y].size(); ++x) out[x][y] = g[y][x];
  return out;
}

// RGBA bytes of a grid; empty when its rows differ in length or it holds an
// unknown character.
std::vector<uint8_t> png(const Grid& g) {
  // The first row sets the width that the others are checked against, so the grid must have at
  // least one row.
  const size_t w = g.front().size(), h = g.size();
  // Starts as all zeros, which is why '.' needs no write below: its pixel is already fully
  // transparent.
  std::vector<uint8_t> rgba(w * h * 4, 0);
  for (size_t y = 0; y < h; ++y) {
    // Checked before the row's pixels are read, since the loop below indexes w characters; a
    // longer row would otherwise be cut off silently.
    if (g[y].size() != w) return {};
    for (size_t x = 0; x < w; ++x) {
      // Four bytes per pixel, row by row: in the 8 × 8 kCloseButton, x = 3, y = 2 starts at byte
      // (2 * 8 + 3) * 4 = 76.
      uint8_t* p = &rgba[(y * w + x) * 4];
      switch (g[y][x]) {
        case '#': p[0] = p[1] = p[2] = p[3] = 0xFF; break;
        case '+': p[0] = 0x9F, p[1] = 0xA4, p[2] = 0xAD, p[3] = 0xFF; break;
        case '.': break;
        // One mistyped character drops the whole icon instead of leaving a hole in it.
        default: return {};
      }
    }
  }
  return platform::PngCodec::encodeRGBA(rgba.data(), int(w), int(h));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = tool_output::folderFromArgs("bt_debug_icons", argc, argv);
  // No folder means nothing is drawn. Exit code 2 keeps this apart from 1, a failed write.
  if (out.empty()) return 2;
  // Each name becomes the output file's name with ".png" added, so it must be unique here, or a
  // later icon would go to the same file.
  const std::vector<std::pair<const char*, Grid>> icons = {
      {"ArrowLeft", kArrowLeft},
      {"ArrowRight", mirrored(kArrowLeft)},
      {"BitmapLog", kBitmapLog},
      {"CloseButton", kCloseButton},
      {"Console", kConsole},
      {"Interactive", kInteractive},
      {"Log", kLog},
      {"Stats", kStats},
      {"Watch", kWatch},
      {"DrawDebug", kDrawDebug},
      {"EngineLogo", kEngineLogo},
      {"WindowHandle", kWindowHandle},
      {"CursorCross", kCursorCross},
      {"EraserTool", kEraser},
      {"MoverTool", kMover},
      {"TransformCursorDefault", kPointer},
      {"TransformCursorRotate", kRotate},
      {"TransformCursorScaleX", kScaleX},
      {"TransformCursorScaleXY", kScaleXY},
      {"TransformCursorScaleY", transposed(kScaleX)},
      {"TransformTool", kTransformTool},
      {"MaximizeButton", kMaximize},
      {"MinimizeButton", kMinimize},
  };
  bool ok = true;
  // The write stands left of &&, so the remaining icons are still written after one fails, while
  // ok stays false once it has been cleared.
  for (const auto& [name, grid] : icons)
    ok = tool_output::write("bt_debug_icons", out, std::string(name) + ".png", png(grid)) && ok;
  return ok ? 0 : 1;
}
