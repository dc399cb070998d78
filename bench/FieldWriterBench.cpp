// The field writer under a report-sized load: one Table 6 row (a depth and seven average
// stress increases, all F editing) per iteration, through the compile-time parsed format.
#include <benchmark/benchmark.h>

#include <array>
#include <span>

#include "textio/FieldWriter.h"
#include "textio/RecordWriter.h"

namespace morvex {
namespace {

// Values with full float digits, so every field rounds (none is a short decimal).
constexpr std::array<float, 7> kIncreases = {0.123456f, 1.987654f, 12.345678f, 0.0004321f,
                                             -0.5555555f, 99.99951f, 3.1415927f};

void writeTable6Row(benchmark::State& state) {
    StringSink sink;
    float depth = 0.25f;
    for (auto _ : state) {
        writeFormatted<"(/,8X,F7.2,5X,7F8.3)">(sink, depth, std::span<const float>(kIncreases));
        benchmark::DoNotOptimize(sink.bytes().data());
        if (sink.bytes().size() > (1u << 20)) sink.clear();  // keep the sink's memory bounded
        depth += 0.5f;
    }
    state.SetItemsProcessed(state.iterations() * 8);  // fields
}
BENCHMARK(writeTable6Row);

void writeOneFixedField(benchmark::State& state) {
    char field[8];
    float value = 0.123456f;
    for (auto _ : state) {
        writeFixedField(field, value, 3);
        benchmark::DoNotOptimize(field);
        value += 0.015625f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(writeOneFixedField);

}  // namespace
}  // namespace morvex
