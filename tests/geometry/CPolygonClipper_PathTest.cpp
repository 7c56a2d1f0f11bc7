// CPolygonClipper_PathTest.cpp: areas, boolean operations, copies and point tests of polygon sets.
#include <krd/geometry.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

// Builds a one-polygon set covering left to left+size and top to top+size with MakeRectangle; the
// tests expect this corner order to give a positive area of size*size, so Square(0, 0, 10) has
// area 100.
CPolygonClipper_Path Square(int left, int top, int size) {
    CPolygonClipper_Path path;
    path.MakeRectangle(CRect(left, top, left + size, top + size));
    return path;
}

// Opens one polygon and appends the points in the given order; that order decides the sign of
// GetFlaeche, which SquareWithHole relies on for its hole.
CPolygonClipper_Path Polygon(std::initializer_list<CPoint> points) {
    CPolygonClipper_Path path;
    path.StartNewPath();
    for (CPoint point : points)
        path.AddPointToLastPath(point);
    return path;
}

// The point test takes two steps: InitPointInPolygon builds per-polygon flags for the option, then
// PointInPolygon reads them. The unique_ptr owns the returned information and frees it after the
// single query.
bool Inside(const CPolygonClipper_Path& path, int x, int y,
            T_PointInPolygonOption option = PointInPolygon_KeineAbzugsflaechen) {
    std::unique_ptr<CPointInPolygonAbzugsflaechenInformation> info(path.InitPointInPolygon(option));
    return path.PointInPolygon(x, y, *info);
}

TEST(PolygonClipperArea, RectangleAreaFollowsOrientation) {
    CPolygonClipper_Path path;
    path.MakeRectangle(CRect(0, 0, 10, 5));
    // 10 wide times 5 high gives 50.
    EXPECT_DOUBLE_EQ(path.GetFlaeche(), 50.0);
    EXPECT_EQ(path.GetPathCount(), 1);
    EXPECT_EQ(path.GetPointCount(0), 4);

    // The same rectangle given in the opposite corner order gives -50, so GetFlaeche is signed by
    // orientation and the second call replaces the first polygon rather than adding one.
    path.MakeRectangle(CPoint(0, 5), CPoint(10, 5), CPoint(10, 0), CPoint(0, 0));
    EXPECT_DOUBLE_EQ(path.GetFlaeche(), -50.0);
    EXPECT_EQ(path.GetPathCount(), 1) << "MakeRectangle replaces the set";

    // A default-constructed set has no polygons and an area of 0.
    EXPECT_DOUBLE_EQ(CPolygonClipper_Path().GetFlaeche(), 0.0);
}

// The side INT_MAX - INT_MIN does not fit in an int, so only coordinates kept at full width and an
// area summed in floating point give side * side.
TEST(PolygonClipperArea, FullIntRangeIsNeitherScaledNorTruncated) {
    CPolygonClipper_Path path;
    path.MakeRectangle(CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    const double side = 4294967295.0;
    EXPECT_DOUBLE_EQ(path.GetFlaeche(), side * side);

    CPolygonClipper_Path other;
    other.MakeRectangle(CRect(0, 0, INT_MAX, INT_MAX));
    CPolygonClipper_Path result;
    // The overlap of the full-range square with 0..INT_MAX in both axes is the smaller square, so
    // its area is INT_MAX squared.
    ASSERT_TRUE(result.Intersect(path, other));
    EXPECT_DOUBLE_EQ(result.GetFlaeche(), double(INT_MAX) * double(INT_MAX));
    // The point just inside the far corner stays inside, while x = -1 lies left of the overlap and
    // is outside.
    EXPECT_TRUE(Inside(result, INT_MAX - 1, INT_MAX - 1));
    EXPECT_FALSE(Inside(result, -1, 5));
}

// One table row per boolean operation: a member pointer lets the loop call each operation the same
// way, followed by the expected area and the expected results at four probe points.
struct BooleanCase {
    const char* name;
    // Takes the two input sets and writes the result into the object it is called on; the bool is
    // the success result the loop asserts.
    bool (CPolygonClipper_Path::*operation)(const CPolygonClipper_Path&,
                                            const CPolygonClipper_Path&);
    double area;
    bool insideA;   // (2, 2): only in the first square
    bool insideAB;  // (7, 7): in both
    bool insideB;   // (12, 12): only in the second
    bool insideOut; // (2, 12): in neither
};

TEST(PolygonClipperBoolean, OverlappingSquares) {
    // With a = 0..10 and b = 5..15 in both axes, each has area 100 and they overlap in 5..10 (area
    // 25): union 100 + 100 - 25 = 175, difference 100 - 25 = 75, xor 175 - 25 = 150.
    const BooleanCase cases[] = {
        {"Intersect", &CPolygonClipper_Path::Intersect, 25.0, false, true, false, false},
        {"Union", &CPolygonClipper_Path::Union, 175.0, true, true, true, false},
        {"Difference", &CPolygonClipper_Path::Difference, 75.0, true, false, false, false},
        {"Xor", &CPolygonClipper_Path::Xor, 150.0, true, false, true, false},
    };
    const CPolygonClipper_Path a = Square(0, 0, 10);
    const CPolygonClipper_Path b = Square(5, 5, 10);
    for (const BooleanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a non-empty set checks that each operation discards what the result held
        // before instead of adding to it.
        CPolygonClipper_Path result = Square(100, 100, 1); // replaced by the operation
        // The parentheses around result.*c.operation are needed because the call binds tighter
        // than .* does.
        ASSERT_TRUE((result.*c.operation)(a, b));
        EXPECT_DOUBLE_EQ(result.GetFlaeche(), c.area);
        EXPECT_EQ(Inside(result, 2, 2), c.insideA);
        EXPECT_EQ(Inside(result, 7, 7), c.insideAB);
        EXPECT_EQ(Inside(result, 12, 12), c.insideB);
        EXPECT_EQ(Inside(result, 2, 12), c.insideOut);
        EXPECT_FALSE(Inside(result, 100, 100)) << "the old set is gone";
    }
}

TEST(PolygonClipperBoolean, DifferenceWithItselfIsEmpty) {
    const CPolygonClipper_Path a = Square(0, 0, 10);
    CPolygonClipper_Path result = Square(0, 0, 3);
    // a minus a leaves no polygons, and the call still returns true, so an empty result is not
    // reported as a failure.
    EXPECT_TRUE(result.Difference(a, a));
    EXPECT_EQ(result.GetPathCount(), 0);
    EXPECT_DOUBLE_EQ(result.GetFlaeche(), 0.0);
}

TEST(PolygonClipperBoolean, ResultMayReplaceAnInput) {
    CPolygonClipper_Path a = Square(0, 0, 10);
    const CPolygonClipper_Path b = Square(5, 5, 10);
    // The target may also be the first input.
    ASSERT_TRUE(a.Union(a, b));
    EXPECT_DOUBLE_EQ(a.GetFlaeche(), 175.0);
    // The target may also be the second input: b intersected with (a union b) is b itself, area
    // 100.
    ASSERT_TRUE(a.Intersect(b, a));
    EXPECT_DOUBLE_EQ(a.GetFlaeche(), 100.0);
}

TEST(PolygonClipperBoolean, PolygonsOfOneSetFillEvenOdd) {
    // Two overlapping squares in one set: with even-odd filling their overlap is not covered.
    CPolygonClipper_Path set = Square(0, 0, 10);
    set.StartNewPath();
    for (CPoint p : {CPoint(5, 5), CPoint(15, 5), CPoint(15, 15), CPoint(5, 15)})
        set.AddPointToLastPath(p);
    CPolygonClipper_Path result;
    // A union with an empty set applies the fill rule to the set alone: 100 + 100 - 2 * 25 = 150,
    // the same as the xor above.
    ASSERT_TRUE(result.Union(set, CPolygonClipper_Path()));
    EXPECT_DOUBLE_EQ(result.GetFlaeche(), 150.0);
    // (7, 7) lies in both squares, so even-odd filling leaves it uncovered.
    EXPECT_FALSE(Inside(result, 7, 7));
}

TEST(PolygonClipperBuild, AddPointNeedsAPolygon) {
    CPolygonClipper_Path path;
    // Without StartNewPath there is no polygon to append to, so the point is dropped and the count
    // stays 0.
    path.AddPointToLastPath(CPoint(1, 1));
    EXPECT_EQ(path.GetPathCount(), 0);

    path.StartNewPath();
    path.AddPointToLastPath(CPoint(0, 0));
    path.AddPointToLastPath(CPoint(4, 0));
    path.AddPointToLastPath(CPoint(0, 4));
    EXPECT_EQ(path.GetPathCount(), 1);
    EXPECT_EQ(path.GetPointCount(0), 3);
    // The right triangle with legs of 4 has area 4 * 4 / 2 = 8.
    EXPECT_DOUBLE_EQ(path.GetFlaeche(), 8.0);

    path.StartNewPath();
    path.AddPointToLastPath(CPoint(9, 9));
    // A new polygon leaves the earlier ones untouched; points go only to the last one.
    EXPECT_EQ(path.GetPointCount(0), 3);
    EXPECT_EQ(path.GetPointCount(1), 1);
    // Indices past the end and negative indices both give 0.
    EXPECT_EQ(path.GetPointCount(2), 0);
    EXPECT_EQ(path.GetPointCount(-1), 0);
}

TEST(PolygonClipperCopy, CopiesAreDeepAndEmptySourcesEmptyTheTarget) {
    CPolygonClipper_Path original = Square(0, 0, 10);
    CPolygonClipper_Path copy(original);
    // Appends a fifth point to the copy's square, so the copy's area changes while the original's
    // stays 100.
    copy.AddPointToLastPath(CPoint(20, 5)); // changes the copy's polygon only
    EXPECT_DOUBLE_EQ(original.GetFlaeche(), 100.0);
    EXPECT_NE(copy.GetFlaeche(), 100.0);

    // Clone returns a new object the caller owns; changing the original afterwards leaves the
    // clone's area at 100.
    std::unique_ptr<CPolygonClipper_Path> clone(original.Clone());
    original.MakeRectangle(CRect(0, 0, 1, 1));
    EXPECT_DOUBLE_EQ(clone->GetFlaeche(), 100.0);

    const CPolygonClipper_Path empty;
    CPolygonClipper_Path target = Square(0, 0, 10);
    // Assigning an empty set clears the target.
    target = empty;
    EXPECT_EQ(target.GetPathCount(), 0);
    // Adding a polygon to the target afterwards must not show up in the empty source.
    target.StartNewPath();
    EXPECT_EQ(empty.GetPathCount(), 0) << "the empty copy is not shared";
    CPolygonClipper_Path copyOfEmpty(empty);
    EXPECT_EQ(copyOfEmpty.GetPathCount(), 0);

    // Self-assignment must keep the one polygon added above.
    target = target; // self-assignment keeps the set
    EXPECT_EQ(target.GetPathCount(), 1);
}

// An outer square (positive area) with a hole drawn the other way round (negative area), and
// a slit of no area from inside the square to beyond it (a polygon whose points lie on a line,
// as a roof edge drawn twice leaves one): neither positive nor negative, so never deducted.
CPolygonClipper_Path SquareWithHole() {
    // This corner order gives +10000; the hole below runs the other way (-400), and the three
    // collinear slit points enclose no area.
    CPolygonClipper_Path path = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    path.StartNewPath();
    for (CPoint p : {CPoint(40, 40), CPoint(40, 60), CPoint(60, 60), CPoint(60, 40)})
        path.AddPointToLastPath(p);
    path.StartNewPath();
    for (CPoint p : {CPoint(50, 80), CPoint(150, 80), CPoint(100, 80)})
        path.AddPointToLastPath(p);
    return path;
}

TEST(PolygonClipperPointTest, DeductionAreasByOption) {
    const CPolygonClipper_Path path = SquareWithHole();
    // 10000 - 400 = 9600: the hole is subtracted, and the slit adds nothing.
    ASSERT_DOUBLE_EQ(path.GetFlaeche(), 10000.0 - 400.0);
    struct Case {
        // Kept as int so that the value 7, outside the named options, can be cast into the enum
        // below.
        int option;
        int x, y;
        bool inside;
    } cases[] = {
        {PointInPolygon_AbzugsflaechenNegativ, 50, 50, false}, // in the hole
        {PointInPolygon_AbzugsflaechenNegativ, 20, 20, true},  // between hole and outer edge
        {PointInPolygon_AbzugsflaechenNegativ, 40, 50, false}, // on the hole's edge
        {PointInPolygon_AbzugsflaechenNegativ, 0, 50, true},   // on the outer edge
        {PointInPolygon_AbzugsflaechenNegativ, 150, 50, false},
        {PointInPolygon_KeineAbzugsflaechen, 50, 50, true},
        {PointInPolygon_KeineAbzugsflaechen, 20, 20, true},
        {PointInPolygon_AbzugsflaechenPositiv, 20, 20, false}, // the outer one is deducted
        {PointInPolygon_AbzugsflaechenPositiv, 50, 50, false},
        {7, 50, 50, true}, // an unknown option deducts nothing
        // On the slit: inside the square it stays inside, beyond it the slit is its own
        // polygon's boundary, whatever the option.
        {PointInPolygon_AbzugsflaechenNegativ, 70, 80, true},
        {PointInPolygon_AbzugsflaechenNegativ, 120, 80, true},
        {PointInPolygon_AbzugsflaechenPositiv, 120, 80, true},
        {PointInPolygon_KeineAbzugsflaechen, 120, 80, true},
        {PointInPolygon_AbzugsflaechenNegativ, 120, 81, false},
    };
    for (const Case& c : cases) {
        // The trace names the option and point of a failing row, since all rows share one EXPECT.
        SCOPED_TRACE(testing::Message() << "option " << c.option << " at " << c.x << "," << c.y);
        EXPECT_EQ(Inside(path, c.x, c.y, static_cast<T_PointInPolygonOption>(c.option)), c.inside);
    }
}

TEST(PolygonClipperPointTest, InformationFlagsPolygonsInOrder) {
    const CPolygonClipper_Path path = SquareWithHole();
    std::unique_ptr<CPointInPolygonAbzugsflaechenInformation> negative(
        path.InitPointInPolygon(PointInPolygon_AbzugsflaechenNegativ));
    // One flag per polygon, in the order they were added: outer square, hole, slit.
    ASSERT_EQ(negative->GetCount(), 3u);
    EXPECT_FALSE(negative->IsAbzugsflaeche(0));
    EXPECT_TRUE(negative->IsAbzugsflaeche(1));
    EXPECT_FALSE(negative->IsAbzugsflaeche(2)) << "no area, no deduction";
    // An index past the last polygon reports no deduction rather than failing.
    EXPECT_FALSE(negative->IsAbzugsflaeche(3)) << "no flag, no deduction";
    std::unique_ptr<CPointInPolygonAbzugsflaechenInformation> positive(
        path.InitPointInPolygon(PointInPolygon_AbzugsflaechenPositiv));
    // With the positive option only the outer square (area above 0) is flagged; the zero-area slit
    // is flagged under neither option.
    EXPECT_TRUE(positive->IsAbzugsflaeche(0));
    EXPECT_FALSE(positive->IsAbzugsflaeche(1));
    EXPECT_FALSE(positive->IsAbzugsflaeche(2));

    // Information made for a smaller set never reads past its flags.
    std::unique_ptr<CPointInPolygonAbzugsflaechenInformation> stale(
        CPolygonClipper_Path().InitPointInPolygon(PointInPolygon_AbzugsflaechenNegativ));
    // Information built for an empty set has no flags, so no polygon is deducted and (50, 50), in
    // the hole, counts as inside.
    EXPECT_TRUE(path.PointInPolygon(50, 50, *stale));
}

} // namespace
