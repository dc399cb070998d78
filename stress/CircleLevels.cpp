#include "stress/CircleLevels.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "numeric/AccurateMath.h"
#include "numeric/DoubleKernels.h"
#include "numeric/DoubleLaneSets.h"
#include "numeric/PortableMath.h"
#include "stress/InfluenceKernels.h"
#include "stress/LevelKernels.h"

namespace morvex {
namespace {


// Levels a batch holds: its arrays live on the stack (about 12 KiB).
constexpr std::size_t kBatchLevels = 64;

// The depth below the base, snapped to 0 within kSnapDistance; negative above the base.
float depthBelowBase(float depth, float elevation) {
    float z = depth - elevation;
    if (std::fabs(static_cast<double>(z)) < kSnapDistance) z = 0.0f;  // a level this close is the base
    return z;
}

float scaledIncrement(double factor, float loading) {
    return truncatedIncrement(static_cast<float>(factor) * 100000.0f, loading);
}

void addCircleScalar(CircleLoad circle, std::span<const float> levelDepth, std::span<float> column) {
    for (std::size_t k = 0; k < levelDepth.size(); ++k) {
        const float z = depthBelowBase(levelDepth[k], circle.elevation);
        if (z < 0.0f) continue;
        const double factor = circleFactor(static_cast<double>(circle.radius), static_cast<double>(circle.offset),
                                           static_cast<double>(z));
        column[k] = column[k] + scaledIncrement(factor, circle.loading);
    }
}

// What circleFactor decides per circle and point, the same for every level of a batch.
struct CircleConstants {
    double a, r;
    bool onAxis;     // r below the on-axis offset
    bool belowRim;   // a - r == 0: the base is 1/2, no arctangent, no Lambda
    bool outside;    // a - r < 0
    double dSquared, sumSquared, aSquared, rSquared;  // (a - r)^2, (a + r)^2, a^2, r^2
    const WeddleNodes* complete;
};

// One batch of levels, structure of arrays; the lane kernels read and write whole vectors of
// it, the padding lanes past the live levels included.
struct CircleBatch {
    double z[kBatchLevels] = {};  // zeroed: GCC cannot see that only the live ones are read
    double r1[kBatchLevels];
    double r2[kBatchLevels];
    double kPrimeSquared[kBatchLevels];
    double kSquared[kBatchLevels];
    double atanY[kBatchLevels];
    double atanX[kBatchLevels];
    double phi[kBatchLevels];
    double h[kBatchLevels];  // phi/12
    double squares[kBatchLevels * kWeddleAngles];  // node sines squared, node by node per vector
    double bigE[kBatchLevels];
    double bigK[kBatchLevels];
    double factor[kBatchLevels];
};

}  // namespace
}  // namespace morvex

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))

// One copy of the kernels per instruction set, each compiled for its set, in that set's
// namespace beside its primitives (numeric/DoubleLaneSets).
#pragma GCC push_options
#pragma GCC target("sse2")
namespace morvex::sse2 {
namespace {
#include "numeric/DoubleLanesKernels.inc"
#include "stress/CircleLevelsKernels.inc"
void circleBatch(const CircleConstants& circle, CircleBatch& batch, std::size_t padded) {
    circleBatchLanes<Double2, Mask2, 2>(circle, batch, padded);
}
}  // namespace
}  // namespace morvex::sse2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")
namespace morvex::avx2 {
namespace {
#include "numeric/DoubleLanesKernels.inc"
#include "stress/CircleLevelsKernels.inc"
void circleBatch(const CircleConstants& circle, CircleBatch& batch, std::size_t padded) {
    circleBatchLanes<Double4, Mask4, 4>(circle, batch, padded);
}
}  // namespace
}  // namespace morvex::avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl")
namespace morvex::avx512 {
namespace {
#include "numeric/DoubleLanesKernels.inc"
#include "stress/CircleLevelsKernels.inc"
void circleBatch(const CircleConstants& circle, CircleBatch& batch, std::size_t padded) {
    circleBatchLanes<Double8, Mask8, 8>(circle, batch, padded);
}
}  // namespace
}  // namespace morvex::avx512
#pragma GCC pop_options

#endif

namespace morvex {
namespace {

// The width of `set`'s vectors of doubles.
std::size_t laneWidth(InstructionSet set) {
    switch (set) {
        case InstructionSet::SSE2: return 2;
        case InstructionSet::AVX2: return 4;
        case InstructionSet::AVX512: return 8;
        case InstructionSet::Scalar: break;
    }
    return 1;
}

[[maybe_unused]] CircleConstants circleConstants(double a, double r) {
    CircleConstants circle{};
    circle.a = a;
    circle.r = r;
    circle.onAxis = r < kCircleOnAxisOffset;
    const double d = a - r;
    circle.belowRim = d == 0.0;
    circle.outside = d < 0.0;
    circle.dSquared = d * d;
    circle.sumSquared = (a + r) * (a + r);
    circle.aSquared = a * a;
    circle.rSquared = r * r;
    circle.complete = &completeWeddleNodes();
    return circle;
}

// circleFactors on at most kBatchLevels levels, padded to whole vectors with copies of the first.
[[maybe_unused]] void circleFactorBatch(InstructionSet set, [[maybe_unused]] const CircleConstants& circle,
                                        std::span<const double> z, std::span<double> factors) {
    const std::size_t n = z.size();
    assert(n > 0 && n <= kBatchLevels);  // the kernels' last pass takes the last whole vector
    CircleBatch batch;
    const std::size_t width = laneWidth(set);
    const std::size_t padded = (n + width - 1) / width * width;
    for (std::size_t i = 0; i < padded; ++i) batch.z[i] = z[i < n ? i : 0];
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
    switch (set) {
        case InstructionSet::SSE2: sse2::circleBatch(circle, batch, padded); break;
        case InstructionSet::AVX2: avx2::circleBatch(circle, batch, padded); break;
        case InstructionSet::AVX512: avx512::circleBatch(circle, batch, padded); break;
        case InstructionSet::Scalar: break;
    }
#endif
    std::memcpy(factors.data(), batch.factor, n * sizeof(double));
}

// The levels first..first+count-1: every level at or below the base, batched.
void addCircleBatch(InstructionSet set, CircleLoad circle, std::span<const float> levelDepth, std::span<float> column,
                    std::size_t first, std::size_t count) {
    double z[kBatchLevels] = {};  // zeroed: GCC cannot see that only the live ones are read
    std::size_t levels[kBatchLevels];
    std::size_t live = 0;
    for (std::size_t k = first; k < first + count; ++k) {
        const float depth = depthBelowBase(levelDepth[k], circle.elevation);
        if (depth < 0.0f) continue;
        z[live] = static_cast<double>(depth);
        levels[live++] = k;
    }
    double factors[kBatchLevels];
    circleFactors(set, static_cast<double>(circle.radius), static_cast<double>(circle.offset),
                  std::span<const double>(z, live), std::span<double>(factors, live));
    for (std::size_t i = 0; i < live; ++i) {
        const std::size_t k = levels[i];
        column[k] = column[k] + scaledIncrement(factors[i], circle.loading);
    }
}

}  // namespace

void circleFactors([[maybe_unused]] InstructionSet set, double a, double r, std::span<const double> z,
                   std::span<double> factors) {
    assert(z.size() == factors.size());
    assert(isSupported(set));
    const std::size_t n = z.size();
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
    if (set != InstructionSet::Scalar) {
        const CircleConstants circle = circleConstants(a, r);
        for (std::size_t first = 0; first < n; first += kBatchLevels) {
            const std::size_t count = std::min(kBatchLevels, n - first);
            circleFactorBatch(set, circle, z.subspan(first, count), factors.subspan(first, count));
        }
        return;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) factors[i] = circleFactor(a, r, z[i]);
}

void addCircleLevels(InstructionSet set, CircleLoad circle, std::span<const float> levelDepth,
                     std::span<float> column) {
    assert(levelDepth.size() == column.size());
    assert(isSupported(set));
    // a point this close to the rim is taken as exactly below it
    if (std::fabs(static_cast<double>(circle.radius - circle.offset)) < kSnapDistance) circle.offset = circle.radius;
    if (set == InstructionSet::Scalar) return addCircleScalar(circle, levelDepth, column);
    for (std::size_t first = 0; first < levelDepth.size(); first += kBatchLevels) {
        const std::size_t count = std::min(kBatchLevels, levelDepth.size() - first);
        addCircleBatch(set, circle, levelDepth, column, first, count);
    }
}

}  // namespace morvex
