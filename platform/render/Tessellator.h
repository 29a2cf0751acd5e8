#pragma once
// Point generation for vector shapes, free of GL so that tests can check it
// without a context. Points are x, y pairs appended to a float list in the
// shape's own space; `scale` is how many target pixels one unit of that
// space covers, which sets how finely curves are cut.
//
// Closed outlines are listed once around (the closing edge is implied).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::tess {

// Segments for a full turn of a circle of `radius` drawn at `scale`:
// about one per 1.33 pixels of radius, 12 to 256.
int circleSegments(double radius, double scale);

// An ellipse centred on (cx, cy): circleSegments(max radius) points,
// starting at angle 0 and turning from +x towards +y.
void ellipse(std::vector<float>& out, double cx, double cy, double rx, double ry, double scale);

// A rectangle with elliptic corners; the corner radii (top-left, top-right,
// bottom-right, bottom-left) are horizontal and `yOverX` scales them
// vertically. Each radius is limited to half the rectangle's width (and its
// vertical radius to half the height); a corner without radius is one point.
void roundRect(std::vector<float>& out, double x, double y, double w, double h, double tl, double tr, double br,
               double bl, double yOverX, double scale);

// The quadratic curve from (x0, y0) through control (cx, cy) to (x1, y1),
// cut into `kCurveSteps` lines: the points after the start.
constexpr int kCurveSteps = 16;
void quadCurve(std::vector<float>& out, double x0, double y0, double cx, double cy, double x1, double y1);

// Whether the closed outline of `count` points turns one way only
// (collinear points do not count against it).
bool isConvex(const float* points, size_t count);

// Triangles covering each contour as a fan from its first point: indices
// into the point list. `contourStarts` holds the first point of each
// contour; the last runs to `pointCount`. With even-odd counting of the
// coverage the fans of any outline give its inside; a convex outline is
// covered exactly once.
void fans(const std::vector<uint32_t>& contourStarts, size_t pointCount, std::vector<uint32_t>& indices);

// The quad of a line of half width `hw` from (x0, y0) to (x1, y1), as two
// triangles (six x, y pairs). `capExtend` 1 reaches `hw` past both ends
// (square caps), 0 stops at the ends. A line of no length gives nothing
// without caps and a square of side 2·hw with them.
bool lineQuad(float x0, float y0, float x1, float y1, float hw, float capExtend, float out[12]);
// The same with its own reach past each end (`startExtend` past (x0, y0),
// `endExtend` past (x1, y1)); a line of no length needs both.
bool lineQuad(float x0, float y0, float x1, float y1, float hw, float startExtend, float endExtend, float out[12]);

}  // namespace platform::tess
