// RoofPlan.cpp: the roof face of the demo, with a dormer and a chimney deducted from its area.
#include "RoofPlan.h"

#include <cmath>

CPolygonClipper_Path MakePath(const std::vector<CPoint>& corners) {
    CPolygonClipper_Path path;
    path.StartNewPath();
    for (const CPoint& corner : corners)
        path.AddPointToLastPath(corner);
    return path;
}

double SquareMeters(const CPolygonClipper_Path& path) {
    return std::fabs(path.GetFlaeche()) / (RoofPlan::kUnitsPerMeter * RoofPlan::kUnitsPerMeter);
}

bool ClipRoofFace(const RoofPlan& plan, CPolygonClipper_Path& net) {
    CPolygonClipper_Path deductions;
    return deductions.Union(MakePath(plan.dormer), MakePath(plan.chimney)) &&
           net.Difference(MakePath(plan.face), deductions);
}
