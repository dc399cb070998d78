// A list of a problem (its layers, curves, points, areas, pile groups; a curve's table; a
// consolidation's layers) as a Python sequence that is a view, not a copy: indexing gives
// views of the elements (Element.h), and append, insert, extend, item and slice assignment,
// del, pop, remove, clear, sort and reverse change the problem's list itself, as they would a
// Python list. A record of its own that goes into the list becomes the view of its place;
// a view that goes in is copied.
#pragma once

#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Element.h"
#include "PointList.h"

namespace morvex {

template <typename Record>
std::string typeNameOf() {
    return pybind11::str(pybind11::type::of<Element<Record>>().attr("__name__"));
}

// The record an item stands for, to be put at `index`. Settlement points also take an
// (x, y, start_layer) sequence, numbered by their place (index + 1).
template <typename Record>
Record recordFromItem(const pybind11::handle& item, std::size_t index) {
    if (pybind11::isinstance<Element<Record>>(item)) return resolve(item.cast<Element<Record>&>());
    if constexpr (std::is_same_v<Record, SettlementPoint>) {
        return pointFromItem(item, index);
    } else {
        (void)index;
        throw pybind11::type_error("expected a " + typeNameOf<Record>() + ", not " +
                                   std::string(pybind11::str(item.get_type().attr("__name__"))));
    }
}

// Every item converted before anything changes, so a bad item changes nothing; with the
// records of their own among them (their offset and object), to be placed afterwards.
template <typename Record>
std::pair<std::vector<Record>, std::vector<std::pair<std::size_t, pybind11::object>>> recordsOf(
const pybind11::handle& items, std::size_t start) {
    if (pybind11::isinstance<pybind11::str>(items) || !pybind11::hasattr(items, "__iter__")) {
        throw pybind11::type_error("can only assign an iterable of " + typeNameOf<Record>() + " records");
    }
    std::vector<Record> values;
    std::vector<std::pair<std::size_t, pybind11::object>> own;
    for (const pybind11::handle item : pybind11::iter(items)) {
        values.push_back(recordFromItem<Record>(item, start + values.size()));
        if (pybind11::isinstance<Element<Record>>(item) && item.cast<const Element<Record>&>().own) {
            own.emplace_back(values.size() - 1, pybind11::reinterpret_borrow<pybind11::object>(item));
        }
    }
    return {std::move(values), std::move(own)};
}

template <typename Record>
class ElementList {
public:
    using Holder = typename Place<Record>::Holder;

    explicit ElementList(pybind11::object holder) : holder_(std::move(holder)) {}

    const pybind11::object& holder() const { return holder_; }
    std::vector<Record>& records() const { return Place<Record>::list(holderValue<Holder>(holder_)); }
    std::size_t size() const { return records().size(); }

    pybind11::object at(std::ptrdiff_t index) const { return viewAt<Record>(holder_, wrapped(index)); }

    pybind11::list slice(const pybind11::slice& range) const {
        std::size_t start = 0, stop = 0, step = 0, count = 0;
        if (!range.compute(size(), &start, &stop, &step, &count)) throw pybind11::error_already_set();
        pybind11::list views;
        for (std::size_t k = 0; k < count; ++k) views.append(viewAt<Record>(holder_, start + k * step));
        return views;
    }

    // Replaces [start, stop) with the items of `items`.
    void splice(std::size_t start, std::size_t stop, const pybind11::handle& items) {
        const auto [values, own] = recordsOf<Record>(items, start);
        const ListScope scope = holderScope<Holder>(holder_);
        trackRoot(scope.root);  // from here on no Python code runs until the list is changed
        std::vector<Record>& list = records();
        // Reading the items ran Python code, which may have shortened the list.
        if (start > stop || stop > list.size()) {
            throw pybind11::index_error("the list changed while its items were read");
        }
        std::vector<ElementId>* ids = trackedIds(scope, Place<Record>::kind);
        if (ids && ids->size() != list.size()) {  // out of step: made afresh, no earlier view finds its element
            forgetIds(scope, Place<Record>::kind);
            ids = nullptr;
        }
        if (!own.empty() && !ids) ids = &elementIds(scope, Place<Record>::kind, list.size());
        if (ids) {
            for (std::size_t i = start; i < stop; ++i) dropChildren(scope, (*ids)[i]);
        }
        const auto first = static_cast<std::ptrdiff_t>(start);
        const auto last = static_cast<std::ptrdiff_t>(stop);
        list.erase(list.begin() + first, list.begin() + last);
        list.insert(list.begin() + first, values.begin(), values.end());
        if (ids) {
            ids->erase(ids->begin() + first, ids->begin() + last);
            std::vector<ElementId> fresh(values.size());
            for (ElementId& id : fresh) id = newElementId();
            ids->insert(ids->begin() + first, fresh.begin(), fresh.end());
            for (const auto& [offset, item] : own) {
                attach<Record>(item, holder_, (*ids)[start + offset], start + offset);
            }
        }
    }

    void setItem(std::ptrdiff_t index, const pybind11::handle& item) {
        const std::size_t at = wrapped(index);
        splice(at, at + 1, pybind11::make_tuple(item));
    }

    void setSlice(const pybind11::slice& range, const pybind11::handle& items) {
        std::size_t start = 0, stop = 0, step = 0, count = 0;
        if (!range.compute(size(), &start, &stop, &step, &count)) throw pybind11::error_already_set();
        if (step == 1) {
            splice(start, std::max(start, stop), items);
            return;
        }
        // Every item read (Python code may run) before the slice is taken again and filled,
        // all at once or not at all.
        const auto [values, own] = recordsOf<Record>(items, 0);
        if (!range.compute(size(), &start, &stop, &step, &count)) throw pybind11::error_already_set();
        if (values.size() != count) {
            throw pybind11::value_error("attempt to assign sequence of size " + std::to_string(values.size()) +
                                        " to extended slice of size " + std::to_string(count));
        }
        const ListScope scope = holderScope<Holder>(holder_);
        trackRoot(scope.root);
        std::vector<Record>& list = records();
        std::vector<ElementId>* ids = trackedIds(scope, Place<Record>::kind);
        if (ids && ids->size() != list.size()) {
            forgetIds(scope, Place<Record>::kind);
            ids = nullptr;
        }
        if (!own.empty() && !ids) ids = &elementIds(scope, Place<Record>::kind, list.size());
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t at = start + k * step;
            list[at] = values[k];
            if (ids) {
                dropChildren(scope, (*ids)[at]);
                (*ids)[at] = newElementId();
            }
        }
        for (const auto& [k, item] : own) attach<Record>(item, holder_, (*ids)[start + k * step], start + k * step);
    }

    void delItem(std::ptrdiff_t index) {
        const std::size_t at = wrapped(index);
        erase(at, at + 1);
    }

    void delSlice(const pybind11::slice& range) {
        std::size_t start = 0, stop = 0, step = 0, count = 0;
        if (!range.compute(size(), &start, &stop, &step, &count)) throw pybind11::error_already_set();
        if (step == 1) {
            erase(start, std::max(start, stop));
            return;
        }
        std::vector<std::size_t> indices(count);
        for (std::size_t k = 0; k < count; ++k) indices[k] = start + k * step;
        std::sort(indices.rbegin(), indices.rend());
        for (const std::size_t at : indices) erase(at, at + 1);
    }

    void insert(std::ptrdiff_t index, const pybind11::handle& item) {
        const auto n = static_cast<std::ptrdiff_t>(size());
        if (index < 0) index += n;
        const std::size_t at = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, n));
        splice(at, at, pybind11::make_tuple(item));
    }

    void append(const pybind11::handle& item) { insert(static_cast<std::ptrdiff_t>(size()), item); }
    void extend(const pybind11::handle& items) { splice(size(), size(), items); }

    // The record at `index` (a record of its own, as Python's list.pop gives the object).
    pybind11::object pop(std::ptrdiff_t index) {
        if (size() == 0) throw pybind11::index_error("pop from empty list");
        const std::size_t at = wrapped(index);
        pybind11::object record = pybind11::cast(Element<Record>(records()[at]));
        erase(at, at + 1);
        return record;
    }

    // Puts the elements in the order `order` (a permutation of the indices); views follow them.
    void permute(const std::vector<std::size_t>& order) {
        const ListScope scope = holderScope<Holder>(holder_);
        trackRoot(scope.root);
        std::vector<Record>& list = records();
        // As Python's list.sort: a key that changed the list leaves it an error, never a fault.
        std::vector<bool> seen(list.size(), false);
        for (const std::size_t i : order) {
            if (i >= list.size() || seen[i]) throw pybind11::value_error("list modified during sort");
            seen[i] = true;
        }
        if (order.size() != list.size()) throw pybind11::value_error("list modified during sort");
        std::vector<Record> moved;
        moved.reserve(list.size());
        for (const std::size_t i : order) moved.push_back(list[i]);
        if (std::vector<ElementId>* ids = trackedIds(scope, Place<Record>::kind); ids && ids->size() == list.size()) {
            std::vector<ElementId> movedIds;
            movedIds.reserve(ids->size());
            for (const std::size_t i : order) movedIds.push_back((*ids)[i]);
            *ids = std::move(movedIds);
        } else if (ids) {
            forgetIds(scope, Place<Record>::kind);
        }
        list = std::move(moved);
    }

    // Replaces the whole list: no view of an earlier element finds it any more. The view of
    // this very list given back (the old idiom: take it, change it, assign it back) changes
    // nothing, and its elements' views stay.
    void assign(const pybind11::handle& items) {
        if (pybind11::isinstance<ElementList<Record>>(items)) {
            const ListScope here = holderScope<Holder>(holder_);
            const ListScope there = holderScope<Holder>(items.cast<const ElementList<Record>&>().holder());
            if (here.root == there.root && here.parent == there.parent) return;
        }
        const auto [values, own] = recordsOf<Record>(items, 0);
        assignValues(values);
        if (own.empty()) return;
        const ListScope scope = holderScope<Holder>(holder_);
        const std::vector<ElementId>& ids = elementIds(scope, Place<Record>::kind, values.size());
        for (const auto& [offset, item] : own) attach<Record>(item, holder_, ids[offset], offset);
    }

    void assignValues(std::vector<Record> values) {
        const ListScope scope = holderScope<Holder>(holder_);
        trackRoot(scope.root);
        if (const std::vector<ElementId>* ids = trackedIds(scope, Place<Record>::kind)) {
            for (const ElementId id : *ids) dropChildren(scope, id);
        }
        forgetIds(scope, Place<Record>::kind);
        records() = std::move(values);
    }

    // The records of any iterable of items (a copy of what a view of this very list holds).
    std::vector<Record> copyOf(const pybind11::handle& items) const { return recordsOf<Record>(items, 0).first; }

private:
    std::size_t wrapped(std::ptrdiff_t index) const {
        const auto n = static_cast<std::ptrdiff_t>(size());
        if (index < 0) index += n;
        if (index < 0 || index >= n) throw pybind11::index_error("list index out of range");
        return static_cast<std::size_t>(index);
    }

    void erase(std::size_t start, std::size_t stop) {
        const ListScope scope = holderScope<Holder>(holder_);
        trackRoot(scope.root);
        std::vector<Record>& list = records();
        if (start > stop || stop > list.size()) throw pybind11::index_error("list index out of range");
        std::vector<ElementId>* ids = trackedIds(scope, Place<Record>::kind);
        const auto first = static_cast<std::ptrdiff_t>(start);
        const auto last = static_cast<std::ptrdiff_t>(stop);
        if (ids && ids->size() == list.size()) {
            for (std::size_t i = start; i < stop; ++i) dropChildren(scope, (*ids)[i]);
            ids->erase(ids->begin() + first, ids->begin() + last);
        } else if (ids) {
            forgetIds(scope, Place<Record>::kind);
        }
        list.erase(list.begin() + first, list.begin() + last);
    }

    static void dropChildren(const ListScope& scope, ElementId id) {
        if constexpr (std::is_same_v<Record, CompressibilityCurve> || std::is_same_v<Record, Consolidation>) {
            forgetChildIds(scope.root, id);
        } else {
            (void)scope;
            (void)id;
        }
    }

    pybind11::object holder_;
};

// Iterates a list view lazily, index by index, as Python's list iterator does.
template <typename Record>
struct ElementListIterator {
    ElementList<Record> list;
    std::size_t next = 0;
};

// The Python class of a list view, `name` ("LoadedAreaList"); its elements are views.
template <typename Record>
void bindElementList(pybind11::module_& module, const char* name, const char* doc) {
    namespace py = pybind11;
    using List = ElementList<Record>;
    using Iterator = ElementListIterator<Record>;
    py::class_<Iterator>(module, ("_" + std::string(name) + "Iterator").c_str())
        .def("__iter__", [](const py::object& self) { return self; })
        .def("__next__", [](Iterator& it) {
            if (it.next >= it.list.size()) throw py::stop_iteration();
            return it.list.at(static_cast<std::ptrdiff_t>(it.next++));
        });
    // Every item's record, or nullopt for an item that is no such record.
    const auto valuesOrNothing = [](const List& list, const py::handle& other) -> std::optional<std::vector<Record>> {
        try {
            return list.copyOf(other);
        } catch (const py::type_error&) {
            return std::nullopt;
        } catch (const py::value_error&) {
            return std::nullopt;
        }
    };
    const auto recordsCopy = [](const List& list) {
        py::list records;
        for (const Record& record : list.records()) records.append(py::cast(Element<Record>(record)));
        return records;
    };
    py::class_<List>(module, name, doc)
        .def("__len__", &List::size)
        .def("__getitem__", [](const List& list, std::ptrdiff_t index) { return list.at(index); })
        .def("__getitem__", [](const List& list, const py::slice& range) { return list.slice(range); })
        .def("__setitem__", &List::setItem)
        .def("__setitem__", &List::setSlice)
        .def("__delitem__", &List::delItem)
        .def("__delitem__", &List::delSlice)
        .def("__iter__", [](const List& list) { return Iterator{list, 0}; })
        .def("__contains__", [](const List& list, const py::handle& item) {
            if (!py::isinstance<Element<Record>>(item)) return false;
            const Record wanted = resolve(item.cast<Element<Record>&>());
            const std::vector<Record>& records = list.records();
            return std::find(records.begin(), records.end(), wanted) != records.end();
        })
        .def("__eq__", [valuesOrNothing](const List& list, const py::object& other) -> py::object {
            if (!py::isinstance<List>(other) && !py::isinstance<py::list>(other) && !py::isinstance<py::tuple>(other)) {
                return py::reinterpret_borrow<py::object>(Py_NotImplemented);
            }
            const std::optional<std::vector<Record>> values = valuesOrNothing(list, other);
            return py::bool_(values && *values == list.records());
        })
        .def("__repr__", [](const List& list) {
            constexpr std::size_t kShown = 20;  // a grid's million points print as a count
            const std::size_t n = list.size();
            std::string text = "[";
            for (std::size_t i = 0; i < std::min(n, kShown); ++i) {
                text += (i ? ", " : "") + std::string(py::repr(list.at(static_cast<std::ptrdiff_t>(i))));
            }
            if (n > kShown) text += ", ... (" + std::to_string(n) + " in all)";
            return text + "]";
        })
        .def("append", &List::append, py::arg("record"),
             "Adds the record at the end; a record of its own becomes the view of its place.")
        .def("extend", &List::extend, py::arg("records"), "Adds the records of an iterable at the end.")
        .def("insert", &List::insert, py::arg("index"), py::arg("record"), "Inserts the record before index.")
        .def("__add__", [](const List& list, const py::handle& other) {
            // As list + list: a new Python list (of the views), like slicing gives.
            py::list joined = list.slice(py::slice(0, static_cast<py::ssize_t>(list.size()), 1));
            for (const py::handle item : py::iter(other)) joined.append(item);
            return joined;
        })
        .def("__radd__", [](const List& list, const py::handle& other) {
            py::list joined;
            for (const py::handle item : py::iter(other)) joined.append(item);
            for (const py::handle item : list.slice(py::slice(0, static_cast<py::ssize_t>(list.size()), 1))) {
                joined.append(item);
            }
            return joined;
        })
        .def("__iadd__", [](List& list, const py::handle& items) {
            list.extend(items);
            return list;
        })
        .def("pop", &List::pop, py::arg("index") = -1,
             "Removes the record at index (the last by default) and returns it, a record of its own.")
        .def("remove", [](List& list, const py::handle& item) {
            const Record wanted = recordFromItem<Record>(item, 0);
            const std::vector<Record>& records = list.records();
            const auto found = std::find(records.begin(), records.end(), wanted);
            if (found == records.end()) throw py::value_error(typeNameOf<Record>() + " not in list");
            list.delItem(found - records.begin());
        }, py::arg("record"), "Removes the first record equal to the one given; ValueError if there is none.")
        .def("clear", [](List& list) { list.assignValues({}); }, "Removes every record.")
        .def("index", [](const List& list, const py::handle& item) {
            const Record wanted = recordFromItem<Record>(item, 0);
            const std::vector<Record>& records = list.records();
            const auto found = std::find(records.begin(), records.end(), wanted);
            if (found == records.end()) throw py::value_error(typeNameOf<Record>() + " not in list");
            return static_cast<std::size_t>(found - records.begin());
        }, py::arg("record"), "The index of the first record equal to the one given; ValueError if there is none.")
        .def("count", [](const List& list, const py::handle& item) {
            const Record wanted = recordFromItem<Record>(item, 0);
            const std::vector<Record>& records = list.records();
            return static_cast<std::size_t>(std::count(records.begin(), records.end(), wanted));
        }, py::arg("record"), "How many records equal the one given.")
        .def("reverse", [](List& list) {
            std::vector<std::size_t> order(list.size());
            std::iota(order.rbegin(), order.rend(), std::size_t{0});
            list.permute(order);
        }, "Reverses the list in place; views follow their elements.")
        .def("sort", [](List& list, const py::object& key, bool reverse) {
            // Python's own stable sort over the keys (the views themselves without a key).
            const std::size_t n = list.size();
            const auto modified = [&list, n] {
                if (list.size() != n) throw py::value_error("list modified during sort");
            };
            py::list keys;
            for (std::size_t i = 0; i < n; ++i) {
                modified();
                py::object view = list.at(static_cast<std::ptrdiff_t>(i));
                keys.append(key.is_none() ? view : key(view));
            }
            modified();
            const py::object sorted = py::module_::import("builtins").attr("sorted")(
                py::module_::import("builtins").attr("range")(n), py::arg("key") = keys.attr("__getitem__"),
                py::arg("reverse") = reverse);
            std::vector<std::size_t> order;
            for (const py::handle i : sorted) order.push_back(i.cast<std::size_t>());
            list.permute(order);
        }, py::kw_only(), py::arg("key") = py::none(), py::arg("reverse") = false,
             "Sorts the list in place by key(record), stably; views follow their elements.")
        .def("copy", recordsCopy, "A Python list of records of their own with the same fields (not views).")
        // copy.copy, copy.deepcopy and pickle take a view as the Python list of its records.
        .def("__copy__", recordsCopy)
        .def("__deepcopy__", [recordsCopy](const List& list, const py::object&) { return recordsCopy(list); },
             py::arg("memo"))
        .def("__reduce__", [recordsCopy](const List& list) {
            return py::make_tuple(py::module_::import("builtins").attr("list"), py::make_tuple(recordsCopy(list)));
        });
}

}  // namespace morvex
