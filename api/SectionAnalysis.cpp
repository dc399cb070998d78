/*
 * Collects every section's samples into one list, analyses them together as points of the problem,
 * then gives each section back its own slice of the final settlements, in the order the sections
 * were collected.
 */
#include "api/SectionAnalysis.h"

#include <stdexcept>
#include <vector>

#include "differential/SectionLine.h"

namespace morvex {

void analyseSections(const Problem& problem, std::span<SectionResults> sections, const Options& options) {
    std::vector<SectionSample> samples;
    for (const SectionResults& section : sections) samples.insert(samples.end(), section.samples.begin(), section.samples.end());
    // With no samples at all, no analysis runs and every section's settlements are left as they
    // were.
    if (samples.empty()) return;
    const Results sampled = analyse(withSamplePoints(problem, samples), options);
    if (!sampled.completed()) throw std::runtime_error("THE SECTIONS' SAMPLES COULD NOT BE ANALYSED");
    std::size_t next = 0;
    for (SectionResults& section : sections) {
        // The offset walks the sections in the same order the samples were appended: sections of 3
        // and 2 samples take totals 0 to 2 and 3 to 4.
        const std::span<const float> totals = sampled.totalSettlements().subspan(next, section.samples.size());
        section.settlements.assign(totals.begin(), totals.end());
        next += section.samples.size();
    }
}

}  // namespace morvex
