// Who is where in a problem's lists, for the records Python holds as views of their place.
// Every element of a list that Python has looked at gets an id of its own, kept in a list
// parallel to the engine's vector and moved with it by every change made from Python; a
// view finds its element by its id (at the index it last had, else by a search), so an
// element moved by an insertion is still found and a deleted one is found nowhere.
//
// The ids of a list live with the Python object at the root of its holders (a Problem, or a
// curve or consolidation not in any problem), and go when that object goes.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvex {

using ElementId = std::uint64_t;

// The lists (and the optional records, lists of none or one) a view can live in.
enum class ListKind : std::int32_t {
    Layers,
    Curves,
    Points,
    Areas,
    PileGroups,
    CurveTable,
    Consolidation,
    ConsolidationLayers,
    VerticalDrains,
};

// Where a list is: the root object, and the id of the element that holds the list (0 for a
// list of the root itself).
struct ListScope {
    PyObject* root;
    ElementId parent;
};

// Makes the bookkeeping of `root` before any reference into a problem is taken: making it
// creates a Python object, and with it perhaps a collection that runs a finaliser, which may
// change the problem; once it exists the look-ups below make no Python object.
void trackRoot(PyObject* root);

// A new id, never given before.
ElementId newElementId();

// The ids of the list, `size` of them: fresh ones when the list is not tracked yet or its size
// is not theirs (a change no view saw: no earlier view then finds its id again).
std::vector<ElementId>& elementIds(const ListScope& scope, ListKind kind, std::size_t size);

// The ids of the list, or nullptr when no view has looked at it.
std::vector<ElementId>* trackedIds(const ListScope& scope, ListKind kind);

// Forgets the ids of the list (it was replaced whole: no earlier view finds its element).
void forgetIds(const ListScope& scope, ListKind kind);

// Forgets the ids of every list held by the element `parent` (it left its list).
void forgetChildIds(PyObject* root, ElementId parent);

// A record that was a root of its own went into a list as element `into.parent` under
// `into.root`: the ids of its lists go with it.
void moveIds(PyObject* from, const ListScope& into);

}  // namespace morvex
