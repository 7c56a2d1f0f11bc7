// RoofPlan.h: the roof face of the demo, with a dormer and a chimney deducted from its area.
#pragma once

#include <krd/geometry/CPolygonClipper_Path.h>

#include <vector>

/// The south face of a hip roof in centimetres, as on the plan (y grows downwards): 12 m at
/// the eaves, 6 m at the ridge, 5 m high; a dormer of 2 m x 1.5 m and a chimney of
/// 0.6 m x 0.6 m lie on it.
struct RoofPlan {
    static constexpr double kUnitsPerMeter = 100.0;
    std::vector<CPoint> face{{0, 500}, {1200, 500}, {900, 0}, {300, 0}};
    std::vector<CPoint> dormer{{350, 200}, {550, 200}, {550, 350}, {350, 350}};
    std::vector<CPoint> chimney{{800, 100}, {860, 100}, {860, 160}, {800, 160}};
};

/// The polygon of the corners.
CPolygonClipper_Path MakePath(const std::vector<CPoint>& corners);
/// The area in square metres, whatever the orientation of the outline.
double SquareMeters(const CPolygonClipper_Path& path);
/// The face minus dormer and chimney; false when the clipper fails.
bool ClipRoofFace(const RoofPlan& plan, CPolygonClipper_Path& net);
