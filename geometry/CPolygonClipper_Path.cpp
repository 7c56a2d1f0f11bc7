// CPolygonClipper_Path.cpp: the polygon set over the Clipper library (64-bit integer points).
#include <krd/geometry/CPolygonClipper_Path.h>

#include <polyclipping/clipper.hpp>

namespace krd {
struct ClipperPathSet {
    ClipperLib::Paths paths;
};
} // namespace krd

namespace {

// Corners keep their 32-bit values; the engine's 64-bit components take them sign-extended.
ClipperLib::IntPoint ToIntPoint(CPoint point) {
    return ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(point.x),
                                static_cast<ClipperLib::cInt>(point.y));
}

bool IsDeducted(const ClipperLib::Path& path, T_PointInPolygonOption option) {
    switch (option) {
    case PointInPolygon_AbzugsflaechenNegativ:
        return ClipperLib::Area(path) < 0.0;
    case PointInPolygon_AbzugsflaechenPositiv:
        return ClipperLib::Area(path) > 0.0;
    default:
        return false;
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CPointInPolygonAbzugsflaechenInformation, CObject)

CPointInPolygonAbzugsflaechenInformation::CPointInPolygonAbzugsflaechenInformation(
    const krd::ClipperPathSet& paths, T_PointInPolygonOption option) {
    m_abzugsflaechen.reserve(paths.paths.size());
    for (const ClipperLib::Path& path : paths.paths)
        m_abzugsflaechen.push_back(IsDeducted(path, option));
}

bool CPointInPolygonAbzugsflaechenInformation::IsAbzugsflaeche(size_t index) const {
    return index < m_abzugsflaechen.size() && m_abzugsflaechen[index];
}

IMPLEMENT_DYNAMIC(CPolygonClipper_Path, CObject)

CPolygonClipper_Path::CPolygonClipper_Path() : m_paths(std::make_unique<krd::ClipperPathSet>()) {}

CPolygonClipper_Path::CPolygonClipper_Path(const CPolygonClipper_Path& other)
    : CObject(), m_paths(std::make_unique<krd::ClipperPathSet>(*other.m_paths)) {}

CPolygonClipper_Path& CPolygonClipper_Path::operator=(const CPolygonClipper_Path& other) {
    if (this == &other)
        return *this;
    if (other.m_paths->paths.empty())
        ResetPath();
    else
        m_paths = std::make_unique<krd::ClipperPathSet>(*other.m_paths);
    return *this;
}

CPolygonClipper_Path::~CPolygonClipper_Path() = default;

CPolygonClipper_Path* CPolygonClipper_Path::Clone() const {
    return new CPolygonClipper_Path(*this);
}

void CPolygonClipper_Path::StartNewPath() {
    m_paths->paths.emplace_back();
}

void CPolygonClipper_Path::AddPointToLastPath(CPoint point) {
    if (!m_paths->paths.empty())
        m_paths->paths.back().push_back(ToIntPoint(point));
}

void CPolygonClipper_Path::MakeRectangle(CPoint p1, CPoint p2, CPoint p3, CPoint p4) {
    ResetPath();
    m_paths->paths.push_back({ToIntPoint(p1), ToIntPoint(p2), ToIntPoint(p3), ToIntPoint(p4)});
}

void CPolygonClipper_Path::MakeRectangle(const CRect& rect) {
    MakeRectangle(CPoint(rect.left, rect.top), CPoint(rect.right, rect.top),
                  CPoint(rect.right, rect.bottom), CPoint(rect.left, rect.bottom));
}

double CPolygonClipper_Path::GetFlaeche() const {
    double area = 0.0;
    for (const ClipperLib::Path& path : m_paths->paths)
        area += ClipperLib::Area(path);
    return area;
}

bool CPolygonClipper_Path::Intersect(const CPolygonClipper_Path& first,
                                     const CPolygonClipper_Path& second) {
    return Operation(ClipperLib::ctIntersection, first, second);
}

bool CPolygonClipper_Path::Union(const CPolygonClipper_Path& first,
                                 const CPolygonClipper_Path& second) {
    return Operation(ClipperLib::ctUnion, first, second);
}

bool CPolygonClipper_Path::Difference(const CPolygonClipper_Path& first,
                                      const CPolygonClipper_Path& second) {
    return Operation(ClipperLib::ctDifference, first, second);
}

bool CPolygonClipper_Path::Xor(const CPolygonClipper_Path& first,
                               const CPolygonClipper_Path& second) {
    return Operation(ClipperLib::ctXor, first, second);
}

// The engine copies both inputs into its own edge lists in AddPaths, so this set may be one of
// the inputs: it is emptied only when Execute writes the solution.
bool CPolygonClipper_Path::Operation(int clipType, const CPolygonClipper_Path& first,
                                     const CPolygonClipper_Path& second) {
    try {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(first.GetPaths().paths, ClipperLib::ptSubject, true);
        clipper.AddPaths(second.GetPaths().paths, ClipperLib::ptClip, true);
        return clipper.Execute(static_cast<ClipperLib::ClipType>(clipType), m_paths->paths,
                               ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    } catch (const std::exception&) {
        // The engine throws for coordinates outside its range and when it runs out of memory;
        // the caller learns of it from the result, as of any other failure.
        return false;
    }
}

CPointInPolygonAbzugsflaechenInformation*
CPolygonClipper_Path::InitPointInPolygon(T_PointInPolygonOption option) const {
    return new CPointInPolygonAbzugsflaechenInformation(*m_paths, option);
}

// Deduction areas are tested first so that a point on the edge of a hole is outside even when
// it also lies on the edge of the surrounding polygon.
bool CPolygonClipper_Path::PointInPolygon(
    int x, int y, const CPointInPolygonAbzugsflaechenInformation& info) const {
    const ClipperLib::IntPoint point(x, y);
    const ClipperLib::Paths& paths = m_paths->paths;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (info.IsAbzugsflaeche(i) && ClipperLib::PointInPolygon(point, paths[i]) != 0)
            return false;
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!info.IsAbzugsflaeche(i) && ClipperLib::PointInPolygon(point, paths[i]) != 0)
            return true;
    }
    return false;
}

int CPolygonClipper_Path::GetPathCount() const {
    return static_cast<int>(m_paths->paths.size());
}

int CPolygonClipper_Path::GetPointCount(int path) const {
    if (path < 0 || static_cast<size_t>(path) >= m_paths->paths.size())
        return 0;
    return static_cast<int>(m_paths->paths[static_cast<size_t>(path)].size());
}

void CPolygonClipper_Path::ResetPath() {
    m_paths = std::make_unique<krd::ClipperPathSet>();
}

krd::ClipperPathSet& CPolygonClipper_Path::GetPaths() const {
    return *m_paths;
}
