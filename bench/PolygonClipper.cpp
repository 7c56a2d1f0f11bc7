// PolygonClipper.cpp: union and intersection of two sets of 1,000 polygons through the polygon
// set against the same calls made directly on the clipping engine.
#include <krd/geometry.h>

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <random>

namespace {

// Each set holds kPolygons paths of kCorners points, so one clip call takes 2 x 1,000 x 8 = 16,000
// input points.
constexpr int kPolygons = 1000;
constexpr int kCorners = 8;

// Star-shaped polygons with random radii scattered over a 20,000-unit square, so that many of
// them overlap inside a set and across the two sets.
ClipperLib::Paths MakePolygons(unsigned seed) {
    // A fixed seed per set gives the same sets on every run and for every benchmark, so the direct
    // and wrapped figures work on equal input.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> centre(0, 20000);
    std::uniform_int_distribution<int> radius(100, 600);
    ClipperLib::Paths paths(kPolygons);
    for (ClipperLib::Path& path : paths) {
        const int cx = centre(random), cy = centre(random);
        for (int i = 0; i < kCorners; ++i) {
            // With 8 corners the angles step by 45 degrees; a radius drawn anew for each corner
            // makes the outline star-like rather than a regular octagon.
            const double angle = 2.0 * M_PI * i / kCorners;
            const int r = radius(random);
            path.emplace_back(cx + static_cast<ClipperLib::cInt>(std::lround(r * std::cos(angle))),
                              cy + static_cast<ClipperLib::cInt>(std::lround(r * std::sin(angle))));
        }
    }
    return paths;
}

// Each source path opens a new path in the set before its points are appended; coordinates stay
// within -600 to 20,600, so narrowing them to int keeps them exact.
CPolygonClipper_Path ToPolygonSet(const ClipperLib::Paths& paths) {
    CPolygonClipper_Path set;
    for (const ClipperLib::Path& path : paths) {
        set.StartNewPath();
        for (const ClipperLib::IntPoint& point : path)
            set.AddPointToLastPath(CPoint(static_cast<int>(point.X), static_cast<int>(point.Y)));
    }
    return set;
}

const ClipperLib::Paths& SubjectPaths() {
    // Built on the first call and kept for the process, so later benchmarks reuse the same paths
    // without generating them again.
    static const ClipperLib::Paths paths = MakePolygons(1);
    return paths;
}

const ClipperLib::Paths& ClipPaths() {
    static const ClipperLib::Paths paths = MakePolygons(2);
    return paths;
}

// The clipper is built and fed inside the loop, so the timing includes adding both path sets as
// well as the clip itself, with even-odd fill for subject and clip.
void Direct(benchmark::State& state, ClipperLib::ClipType type) {
    for (auto _ : state) {
        ClipperLib::Paths solution;
        ClipperLib::Clipper clipper;
        clipper.AddPaths(SubjectPaths(), ClipperLib::ptSubject, true);
        clipper.AddPaths(ClipPaths(), ClipperLib::ptClip, true);
        clipper.Execute(type, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        benchmark::DoNotOptimize(solution.data());
    }
}

void Wrapper(benchmark::State& state,
             bool (CPolygonClipper_Path::*operation)(const CPolygonClipper_Path&,
                                                     const CPolygonClipper_Path&)) {
    // The conversion into polygon sets runs before the timed loop, so only the operation itself is
    // measured.
    const CPolygonClipper_Path subject = ToPolygonSet(SubjectPaths());
    const CPolygonClipper_Path clip = ToPolygonSet(ClipPaths());
    for (auto _ : state) {
        CPolygonClipper_Path solution;
        benchmark::DoNotOptimize((solution.*operation)(subject, clip));
    }
}

void BM_Union_ClipperDirect(benchmark::State& state) {
    Direct(state, ClipperLib::ctUnion);
}
void BM_Union_PolygonClipper(benchmark::State& state) {
    Wrapper(state, &CPolygonClipper_Path::Union);
}
void BM_Intersection_ClipperDirect(benchmark::State& state) {
    Direct(state, ClipperLib::ctIntersection);
}
void BM_Intersection_PolygonClipper(benchmark::State& state) {
    Wrapper(state, &CPolygonClipper_Path::Intersect);
}

BENCHMARK(BM_Union_ClipperDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Union_PolygonClipper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Intersection_ClipperDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Intersection_PolygonClipper)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
