// The stress loop's per-level kernels, one call per iteration with fixed inputs. The inputs
// pass through DoNotOptimize too, so no call is hoisted out of the loop.
#include <benchmark/benchmark.h>

#include "stress/InfluenceKernels.h"
#include "stress/PileGroup.h"
#include "stress/RectangleArea.h"

namespace morvex {
namespace {

void BM_CornerFactor(benchmark::State& state) {
    float m = 1.5f;
    float n = 1.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(cornerFactor(m, n));
    }
}
BENCHMARK(BM_CornerFactor);

void BM_EllipticIntegrals(benchmark::State& state) {
    double phi = 0.7;
    double k2 = 0.8;
    for (auto _ : state) {
        benchmark::DoNotOptimize(phi);
        benchmark::DoNotOptimize(k2);
        benchmark::DoNotOptimize(ellipticIntegrals(phi, k2));
    }
}
BENCHMARK(BM_EllipticIntegrals);

void BM_CompleteEllipticIntegrals(benchmark::State& state) {
    double k2 = 0.8;
    for (auto _ : state) {
        benchmark::DoNotOptimize(k2);
        benchmark::DoNotOptimize(completeEllipticIntegrals(k2));
    }
}
BENCHMARK(BM_CompleteEllipticIntegrals);

// A point inside and one outside a circle of radius 1 at depth 1: the general branch with
// both integrations, as every level off the axis and off the rim takes it.
void BM_CircleFactor(benchmark::State& state) {
    double a = 1.0;
    double r = static_cast<double>(state.range(0)) / 10.0;
    double z = 1.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(z);
        benchmark::DoNotOptimize(static_cast<float>(circleFactor(a, r, z)));
    }
}
BENCHMARK(BM_CircleFactor)->Arg(5)->Arg(20);

// A point beyond corner C of a turned rectangle, at depth 2: four corner factors.
void BM_RectangleFactor(benchmark::State& state) {
    const RectangleCorners corners =
        rectangleCorners({.centre = {10.0f, 5.0f}, .xLength = 6.0f, .yLength = 4.0f, .slope = 0.5f});
    const PointPosition position = classifyPoint(corners, 0.5f, {14.0f, 12.0f});
    float z = 2.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(position);
        benchmark::DoNotOptimize(z);
        benchmark::DoNotOptimize(rectangleFactor(position, z));
    }
}
BENCHMARK(BM_RectangleFactor);

void BM_ClassifyPoint(benchmark::State& state) {
    const RectangleCorners corners =
        rectangleCorners({.centre = {10.0f, 5.0f}, .xLength = 6.0f, .yLength = 4.0f, .slope = 0.5f});
    PlanPoint point{14.0f, 12.0f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(corners);
        benchmark::DoNotOptimize(point);
        benchmark::DoNotOptimize(classifyPoint(corners, 0.5f, point));
    }
}
BENCHMARK(BM_ClassifyPoint);

// Type 2 inside the spread footprint: the transfer-depth arithmetic and all four edge tests.
void BM_PileGroupFactor(benchmark::State& state) {
    const PileGroup kGroup{0.0f, 0.0f, 2.0f, 3.0f, 0.0f, 2.0f, 11.0f, 0.0f};
    float depth = 9.25f;
    float px = 0.5f;
    float py = -0.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(depth);
        benchmark::DoNotOptimize(px);
        benchmark::DoNotOptimize(py);
        benchmark::DoNotOptimize(
            pileGroupFactor(kGroup, PileType::LoadTwoThirdsDown, depth, PlanPoint{px, py}));
    }
}
BENCHMARK(BM_PileGroupFactor);

}  // namespace
}  // namespace morvex
