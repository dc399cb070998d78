/*
 * Gives the fixed words the differential outputs share: names of neighbour kinds and fit states, a
 * fit's failure reason, and a load's label. Each switch handles its last enumerator with break and
 * returns that name after the switch, so any other value also gets that last word.
 */
#include "export/DifferentialNames.h"

#include "export/JoinedText.h"

namespace morvex {

std::string_view neighbourKindName(NeighbourKind kind) {
    switch (kind) {
        case NeighbourKind::AlongX: return "x";
        case NeighbourKind::AlongY: return "y";
        case NeighbourKind::Diagonal: return "diagonal";
        case NeighbourKind::Section: break;
    }
    return "section";
}

std::string_view fitStatusName(RigidFitStatus status) {
    switch (status) {
        case RigidFitStatus::Fitted: return "fitted";
        case RigidFitStatus::TooFewPoints: return "tooFewPoints";
        case RigidFitStatus::Collinear: break;
    }
    return "collinear";
}

std::string fitReason(const RigidFit& fit) {
    switch (fit.status) {
        case RigidFitStatus::Fitted: return "";
        case RigidFitStatus::TooFewPoints: {
            // The count phrase for fewer than three points. Zero gives "no point", one gives "1
            // point", two gives "2 points", and each is followed by the rest of the sentence.
            const std::string count = fit.pointCount == 0   ? "no point"
                                      : fit.pointCount == 1 ? "1 point"
                                                            : std::to_string(fit.pointCount) + " points";
            return count + " under it: a plane needs 3 not on one line";
        }
        case RigidFitStatus::Collinear: break;
    }
    return joined({"the ", std::to_string(fit.pointCount), " points under it lie on one line"});
}

std::string loadLabel(const Problem& problem, const RigidLoad& load) {
    if (load.kind == RigidLoadKind::PileGroup) return joined({"PG", std::to_string(load.index + 1)});
    const std::string& id = problem.areas[load.index].id;
    // An id that is empty or only spaces falls back to the 1-based position, so index 2 gives
    // "(3)".
    if (id.find_first_not_of(' ') == std::string::npos) return joined({"(", std::to_string(load.index + 1), ")"});
    const std::size_t end = id.find_last_not_of(' ');
    // Only spaces are trimmed, from both ends: " A1 " becomes "A1", while tabs stay.
    return id.substr(id.find_first_not_of(' '), end - id.find_first_not_of(' ') + 1);
}

}  // namespace morvex
