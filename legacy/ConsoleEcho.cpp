/*
 * Rebuilds the console echo from the problem and the reader's progress counts, writing each
 * section only as far as those counts reach. The depth table is a working copy of the earlier
 * table and is filled one layer per pass.
 */
#include "legacy/ConsoleEcho.h"

#include <vector>

#include "textio/ListWriter.h"
#include "textio/RecordWriter.h"
#include "textio/TextWord.h"

namespace morvex {

void writeConsoleEcho(RecordSink& console, const Problem& problem, const ReadProgress& progress,
                      std::span<const float> depthsBefore) {
    // `depthsBefore` must hold at least layers.size() + 1 entries, because that many are printed
    // on every layer's line.
    std::vector<float> depths(depthsBefore.begin(), depthsBefore.end());
    const std::size_t shown = problem.layers.size() + 1;
    for (std::size_t i = 0; i < progress.layers; ++i) {
        const SoilLayer& layer = problem.layers[i];
        // Slot 0 is the ground surface. It is set on each pass so that a stale value from the
        // earlier table never shows there.
        depths[0] = 0.0f;
        depths[i + 1] = layer.bottomDepth;
        // Example: with three layers, the second layer's line prints 0.0, the first two depths
        // read, and then the fourth entry as it stood before.
        writeList(console, std::span<const float>(depths).first(shown));
        writeList(console, layer.number, storedUnitWeight(problem.unitSystem, layer.unitWeight), layer.curveNumber,
                  layer.thicknessFactor);
    }
    for (std::size_t c = 0; c < progress.curveTitles; ++c) {
        writeFormatted<"(30A2)">(console, std::span<const TextWord>(textWords<30>(problem.curves[c].title, 2)));
    }
    for (std::size_t p = 0; p < progress.points; ++p) {
        const SettlementPoint& point = problem.points[p];
        writeList(console, point.number, point.x, point.y, point.startLayer);
    }
    for (std::size_t a = 0; a < progress.areas; ++a) {
        const LoadedArea& area = problem.areas[a];
        writeList(console, TextWord::fromText(area.id), area.shape, area.x, area.y, area.xLength, area.yLength,
                  area.slope, area.loading, area.elevation);
    }
    // The pile line is echoed only when the reader reached it. Its group count comes from the
    // progress record, not from problem.pileGroups.
    if (progress.pileLine) {
        writeList(console, progress.pileGroupCount, pileTypeCode(problem.pileType), static_cast<std::int32_t>(problem.areas.size()));
    }
}

}  // namespace morvex
