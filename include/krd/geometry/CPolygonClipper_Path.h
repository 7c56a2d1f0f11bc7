// CPolygonClipper_Path.h: sets of closed integer polygons with boolean operations, area and
// point tests that count deduction areas.
#pragma once

#include <krd/platform/base/AfxCoordinates.h>
#include <krd/platform/base/CObject.h>

#include <memory>
#include <vector>

namespace krd {
/// The polygon set as the clipping engine stores it (defined by the implementation only).
struct ClipperPathSet;
} // namespace krd

/// Which polygons of a set count as deduction areas (holes) in a point test.
enum T_PointInPolygonOption {
    PointInPolygon_KeineAbzugsflaechen = 0,   ///< none
    PointInPolygon_AbzugsflaechenNegativ = 1, ///< polygons with a signed area below 0
    PointInPolygon_AbzugsflaechenPositiv = 2, ///< polygons with a signed area above 0
};

/// One flag per polygon of a set: true when that polygon is a deduction area. Made for one
/// state of a set; it describes that state only.
class KRD_API CPointInPolygonAbzugsflaechenInformation : public CObject {
    DECLARE_DYNAMIC(CPointInPolygonAbzugsflaechenInformation)
public:
    /// Flags the polygons of the set by the option; an unknown option flags none.
    CPointInPolygonAbzugsflaechenInformation(const krd::ClipperPathSet& paths,
                                             T_PointInPolygonOption option);

    /// Whether polygon number index is a deduction area (false for an index it has no flag for).
    bool IsAbzugsflaeche(size_t index) const;
    size_t GetCount() const { return m_abzugsflaechen.size(); }

private:
    std::vector<bool> m_abzugsflaechen;
};

/// A set of closed polygons with 32-bit integer corners (the last point joins the first).
class KRD_API CPolygonClipper_Path : public CObject {
    DECLARE_DYNAMIC(CPolygonClipper_Path)
public:
    CPolygonClipper_Path();
    /// A deep copy of the source's polygons; a source without polygons gives an empty set.
    CPolygonClipper_Path(const CPolygonClipper_Path& other);
    CPolygonClipper_Path& operator=(const CPolygonClipper_Path& other);
    ~CPolygonClipper_Path() override;

    /// A new heap copy; the caller owns it.
    CPolygonClipper_Path* Clone() const;

    /// Appends an empty polygon.
    void StartNewPath();
    /// Appends the point to the last polygon; does nothing while the set has no polygon.
    void AddPointToLastPath(CPoint point);
    /// Replaces the set by one polygon of the four points in the order given.
    void MakeRectangle(CPoint p1, CPoint p2, CPoint p3, CPoint p4);
    /// Replaces the set by the rectangle (left, top), (right, top), (right, bottom), (left,
    /// bottom).
    void MakeRectangle(const CRect& rect);

    /// The sum of the signed areas of all polygons; a polygon's sign follows its orientation,
    /// so holes drawn against their outer polygon are subtracted. 0.0 for an empty set.
    double GetFlaeche() const;

    /// This set becomes the result of the operation on the two sets (even-odd filling for
    /// both); first or second may be this set itself. Returns whether the operation succeeded.
    bool Intersect(const CPolygonClipper_Path& first, const CPolygonClipper_Path& second);
    bool Union(const CPolygonClipper_Path& first, const CPolygonClipper_Path& second);
    /// first minus second.
    bool Difference(const CPolygonClipper_Path& first, const CPolygonClipper_Path& second);
    bool Xor(const CPolygonClipper_Path& first, const CPolygonClipper_Path& second);

    /// The deduction-area flags of the current set; the caller owns and deletes the result.
    CPointInPolygonAbzugsflaechenInformation*
    InitPointInPolygon(T_PointInPolygonOption option) const;

    /// Whether (x, y) lies in the area: inside or on the edge of a deduction area is outside;
    /// else inside or on the edge of any other polygon is inside.
    bool PointInPolygon(int x, int y, const CPointInPolygonAbzugsflaechenInformation& info) const;

    /// The number of polygons, and the number of points of one polygon (0 for a number outside
    /// the set).
    int GetPathCount() const;
    int GetPointCount(int path) const;

private:
    bool Operation(int clipType, const CPolygonClipper_Path& first,
                   const CPolygonClipper_Path& second);
    void ResetPath();
    krd::ClipperPathSet& GetPaths() const;

    std::unique_ptr<krd::ClipperPathSet> m_paths;
};
