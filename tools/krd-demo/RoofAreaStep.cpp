// RoofAreaStep.cpp: step 5 of the tour: the net area of the roof face after deducting the
// dormer and the chimney, and which points lie on it.
#include "DemoContext.h"
#include "DemoReport.h"
#include "RoofPlan.h"

#include <cmath>
#include <memory>

namespace {

/// A point of the plan and whether it lies on the net roof area.
struct PointCase {
    const char* where;
    CPoint point;
    bool onRoof;
};

} // namespace

bool ShowRoofAreas(DemoReport& report, DemoContext&) {
    const RoofPlan plan;
    const double face = SquareMeters(MakePath(plan.face));
    const double dormer = SquareMeters(MakePath(plan.dormer));
    const double chimney = SquareMeters(MakePath(plan.chimney));
    CPolygonClipper_Path net;
    if (!ClipRoofFace(plan, net)) {
        report.Failure("Der Polygon-Clipper konnte die Abzugsflächen nicht abziehen.", CString());
        return false;
    }
    const double netArea = SquareMeters(net);
    // The numbers follow the numeric locale of the language: German writes a decimal comma.
    report.Line("Dachfläche brutto %8.2f m²", face);
    report.Line("- Gaube           %8.2f m²", dormer);
    report.Line("- Schornstein     %8.2f m²", chimney);
    report.Line("= Dachfläche netto %7.2f m² (%d Polygone: Umriss und %d Aussparungen)", netArea,
                net.GetPathCount(), net.GetPathCount() - 1);

    bool ok = std::fabs(netArea - (face - dormer - chimney)) < 0.005;
    if (!ok)
        report.Failure("Die Nettofläche ist nicht Bruttofläche minus Abzugsflächen.", CString());

    // The clipper writes outlines counter-clockwise and holes clockwise: holes have the
    // negative area.
    const std::unique_ptr<CPointInPolygonAbzugsflaechenInformation> holes(
        net.InitPointInPolygon(PointInPolygon_AbzugsflaechenNegativ));
    const PointCase cases[] = {
        {"unten Mitte", {600, 450}, true},
        {"in der Gaube", {450, 275}, false},
        {"im Schornstein", {830, 130}, false},
        {"neben der Dachfläche", {100, 50}, false},
    };
    for (const PointCase& c : cases) {
        const bool onRoof = net.PointInPolygon(c.point.x, c.point.y, *holes);
        report.Line("Punkt (%.2f m | %.2f m) %s: %s", c.point.x / RoofPlan::kUnitsPerMeter,
                    c.point.y / RoofPlan::kUnitsPerMeter, c.where,
                    onRoof ? "auf der Dachfläche" : "nicht auf der Dachfläche");
        if (onRoof != c.onRoof) {
            report.Failure("Die Punktprüfung widerspricht dem Plan.", CString());
            ok = false;
        }
    }
    return ok;
}
