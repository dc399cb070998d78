// A record as Python holds it: its own value, or a view of its place in a list of a problem
// (a layer in problem.layers, a table point in a curve's table). A view holds the object that
// holds its list (the problem, or the curve or consolidation view) and its element's id, and
// looks the element up at each use: an element the list has moved is still found, and one
// that has left the list (deleted, or its list replaced whole) raises IndexError. So a view
// never touches memory a reallocated vector has given back, and a change made through it
// always reaches the problem.
#pragma once

#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "ElementIds.h"
#include "morvex/problem.hpp"

namespace morvex {

template <typename Record>
struct Element {
    std::unique_ptr<Record> own;  // a record of its own; null for a view
    pybind11::object holder;      // a view: the Problem, or the curve or consolidation, whose list holds it
    ElementId id = 0;
    std::size_t hint = 0;         // the index where the element was last found

    Element() = default;
    explicit Element(Record record) : own(std::make_unique<Record>(std::move(record))) {}
    Element(pybind11::object holderObject, ElementId elementId, std::size_t index)
        : holder(std::move(holderObject)), id(elementId), hint(index) {}
};

// Where each kind of record lives: the type holding its list, the list's kind, the list (or
// the optional member, for a record of which a holder has none or one), and its name.
template <typename Record>
struct Place;

template <>
struct Place<SoilLayer> {
    using Holder = Problem;
    static constexpr ListKind kind = ListKind::Layers;
    static constexpr const char* noun = "soil layer";
    static std::vector<SoilLayer>& list(Problem& p) { return p.layers; }
};
template <>
struct Place<CompressibilityCurve> {
    using Holder = Problem;
    static constexpr ListKind kind = ListKind::Curves;
    static constexpr const char* noun = "curve";
    static std::vector<CompressibilityCurve>& list(Problem& p) { return p.curves; }
};
template <>
struct Place<SettlementPoint> {
    using Holder = Problem;
    static constexpr ListKind kind = ListKind::Points;
    static constexpr const char* noun = "settlement point";
    static std::vector<SettlementPoint>& list(Problem& p) { return p.points; }
};
template <>
struct Place<LoadedArea> {
    using Holder = Problem;
    static constexpr ListKind kind = ListKind::Areas;
    static constexpr const char* noun = "loaded area";
    static std::vector<LoadedArea>& list(Problem& p) { return p.areas; }
};
template <>
struct Place<PileGroup> {
    using Holder = Problem;
    static constexpr ListKind kind = ListKind::PileGroups;
    static constexpr const char* noun = "pile group";
    static std::vector<PileGroup>& list(Problem& p) { return p.pileGroups; }
};
template <>
struct Place<CurvePoint> {
    using Holder = CompressibilityCurve;
    static constexpr ListKind kind = ListKind::CurveTable;
    static constexpr const char* noun = "table point";
    static std::vector<CurvePoint>& list(CompressibilityCurve& c) { return c.table; }
};
template <>
struct Place<ConsolidationLayer> {
    using Holder = Consolidation;
    static constexpr ListKind kind = ListKind::ConsolidationLayers;
    static constexpr const char* noun = "consolidation layer";
    static std::vector<ConsolidationLayer>& list(Consolidation& c) { return c.layers; }
};
template <>
struct Place<Consolidation> {
    using Holder = Problem;
    static constexpr ListKind kind = ListKind::Consolidation;
    static constexpr const char* noun = "consolidation";
    static std::optional<Consolidation>& slot(Problem& p) { return p.consolidation; }
};
template <>
struct Place<VerticalDrains> {
    using Holder = Consolidation;
    static constexpr ListKind kind = ListKind::VerticalDrains;
    static constexpr const char* noun = "vertical drains";
    static std::optional<VerticalDrains>& slot(Consolidation& c) { return c.verticalDrains; }
};

// A record of which its holder has none or one (an optional member), not a list.
template <typename Record>
concept InSlot = requires(typename Place<Record>::Holder& holder) { Place<Record>::slot(holder); };

template <typename Holder>
constexpr const char* holderNoun() {
    if constexpr (std::is_same_v<Holder, Problem>) return "problem";
    else return Place<Holder>::noun;
}

template <typename Record>
Record& resolve(Element<Record>& element);

// The value of a holder object: the Problem itself, or what its curve or consolidation
// (itself perhaps a view) is now.
template <typename Holder>
Holder& holderValue(pybind11::handle holder) {
    if constexpr (std::is_same_v<Holder, Problem>) return holder.cast<Problem&>();
    else return resolve(holder.cast<Element<Holder>&>());
}

// Where the lists of a holder object are tracked: a problem, or a curve or consolidation of
// its own, at its root; a view's under its problem, by its id.
template <typename Holder>
ListScope holderScope(pybind11::handle holder) {
    if constexpr (std::is_same_v<Holder, Problem>) {
        return {holder.ptr(), 0};
    } else {
        const Element<Holder>& element = holder.cast<const Element<Holder>&>();
        if (element.own) return {holder.ptr(), 0};
        return {holderScope<typename Place<Holder>::Holder>(element.holder).root, element.id};
    }
}

template <typename Record>
[[noreturn]] void raiseGone() {
    using Holder = typename Place<Record>::Holder;
    throw pybind11::index_error(std::string("this ") + Place<Record>::noun + " is no longer in its " +
                                holderNoun<Holder>() +
                                ": it was deleted, or its list was replaced; take it from the " + holderNoun<Holder>() +
                                " again");
}

// The record a Python object stands for, looked up afresh; IndexError when it is gone.
template <typename Record>
Record& resolve(Element<Record>& element) {
    if (element.own) return *element.own;
    using Holder = typename Place<Record>::Holder;
    const ListScope scope = holderScope<Holder>(element.holder);
    trackRoot(scope.root);  // before any reference is taken
    Holder& holder = holderValue<Holder>(element.holder);
    if constexpr (InSlot<Record>) {
        std::optional<Record>& slot = Place<Record>::slot(holder);
        if (slot && elementIds(scope, Place<Record>::kind, 1).front() == element.id) return *slot;
    } else {
        std::vector<Record>& records = Place<Record>::list(holder);
        const std::vector<ElementId>& ids = elementIds(scope, Place<Record>::kind, records.size());
        if (element.hint < ids.size() && ids[element.hint] == element.id) return records[element.hint];
        const auto found = std::find(ids.begin(), ids.end(), element.id);
        if (found != ids.end()) {
            element.hint = static_cast<std::size_t>(found - ids.begin());
            return records[element.hint];
        }
    }
    raiseGone<Record>();
}

// A view of the element at `index` of the holder's list.
template <typename Record>
pybind11::object viewAt(const pybind11::object& holder, std::size_t index) {
    using Holder = typename Place<Record>::Holder;
    const ListScope scope = holderScope<Holder>(holder);
    trackRoot(scope.root);
    const std::size_t size = Place<Record>::list(holderValue<Holder>(holder)).size();
    // An index computed before Python code ran (a slice's __index__) may be past the end now.
    if (index >= size) throw pybind11::index_error("list index out of range");
    const ElementId id = elementIds(scope, Place<Record>::kind, size)[index];
    return pybind11::cast(Element<Record>(holder, id, index));
}

// A view of the holder's optional record, or None.
template <typename Record>
pybind11::object viewOfSlot(const pybind11::object& holder) {
    using Holder = typename Place<Record>::Holder;
    const ListScope scope = holderScope<Holder>(holder);
    trackRoot(scope.root);
    if (!Place<Record>::slot(holderValue<Holder>(holder))) return pybind11::none();
    const ElementId id = elementIds(scope, Place<Record>::kind, 1).front();
    return pybind11::cast(Element<Record>(holder, id, 0));
}

// A record of its own that went into a list at `index` becomes the view of its place there,
// with the ids of its own lists; a view, or a record already placed, stays as it is.
template <typename Record>
void attach(const pybind11::handle& item, const pybind11::object& holder, ElementId id, std::size_t index) {
    Element<Record>& element = item.cast<Element<Record>&>();
    if (!element.own) return;
    using Holder = typename Place<Record>::Holder;
    element.own.reset();
    element.holder = holder;
    element.id = id;
    element.hint = index;
    const ListScope scope = holderScope<Holder>(holder);
    trackRoot(scope.root);
    moveIds(item.ptr(), {scope.root, id});
}

// Sets the holder's optional record from None, a record of its own (which becomes the view of
// it) or a view (copied); the views of what it held before raise from now on.
template <typename Record>
void setSlot(const pybind11::object& holder, const pybind11::handle& value) {
    using Holder = typename Place<Record>::Holder;
    // The view of this very record given back (the old idiom: take it, change it, assign it
    // back) changes nothing, and stays a view.
    if (pybind11::isinstance<Element<Record>>(value)) {
        const Element<Record>& given = value.cast<const Element<Record>&>();
        if (!given.own) {
            const ListScope here = holderScope<Holder>(holder), there = holderScope<Holder>(given.holder);
            const std::vector<ElementId>* ids = trackedIds(here, Place<Record>::kind);
            if (here.root == there.root && here.parent == there.parent && ids && ids->size() == 1 &&
                ids->front() == given.id && Place<Record>::slot(holderValue<Holder>(holder))) {
                return;
            }
        }
    }
    std::optional<Record> record;
    if (!value.is_none()) {
        if (!pybind11::isinstance<Element<Record>>(value)) {
            const std::string wanted = pybind11::str(pybind11::type::of<Element<Record>>().attr("__name__"));
            const std::string given = pybind11::str(value.get_type().attr("__name__"));
            throw pybind11::type_error("expected a " + wanted + " or None, not " + given);
        }
        record = resolve(value.cast<Element<Record>&>());  // a copy, whatever the value stands for
    }
    const ListScope scope = holderScope<Holder>(holder);
    trackRoot(scope.root);
    Holder& owner = holderValue<Holder>(holder);
    if (const std::vector<ElementId>* ids = trackedIds(scope, Place<Record>::kind); ids && !ids->empty()) {
        forgetChildIds(scope.root, ids->front());
    }
    forgetIds(scope, Place<Record>::kind);
    Place<Record>::slot(owner) = std::move(record);
    if (!value.is_none()) {
        attach<Record>(value, holder, elementIds(scope, Place<Record>::kind, 1).front(), 0);
    }
}

}  // namespace morvex
