#include "ElementIds.h"

#include <map>
#include <unordered_map>
#include <utility>

namespace py = pybind11;

namespace morvex {
namespace {

using ListsOfRoot = std::map<std::pair<ElementId, ListKind>, std::vector<ElementId>>;

// The bookkeeping of every root, and the last id given. It belongs to the interpreter (kept in
// pybind11's shared data, which lives as long as the interpreter), not to a global of the
// module; the GIL guards it, as every use holds the GIL.
struct ElementRegistry {
    std::unordered_map<PyObject*, ListsOfRoot> roots;
    ElementId lastId = 0;
};

ElementRegistry& elementRegistry() {
    constexpr const char* kName = "morvex.element_ids";
    void* shared = py::get_shared_data(kName);
    // Never deleted: a root may be collected as late as the interpreter's own end.
    if (!shared) shared = py::set_shared_data(kName, new ElementRegistry());
    return *static_cast<ElementRegistry*>(shared);
}

std::unordered_map<PyObject*, ListsOfRoot>& registry() { return elementRegistry().roots; }

// The lists of `root`, made on first use with a weak reference that forgets them when the
// root is collected (before its address can be given to another object).
ListsOfRoot& listsOf(PyObject* root) {
    auto found = registry().find(root);
    if (found != registry().end()) return found->second;
    py::cpp_function forget([root](py::handle reference) {
        registry().erase(root);
        reference.dec_ref();
    });
    py::weakref(py::handle(root), forget).release();
    return registry()[root];
}

}  // namespace

void trackRoot(PyObject* root) { listsOf(root); }

ElementId newElementId() { return ++elementRegistry().lastId; }

std::vector<ElementId>& elementIds(const ListScope& scope, ListKind kind, std::size_t size) {
    std::vector<ElementId>& ids = listsOf(scope.root)[{scope.parent, kind}];
    if (ids.size() != size) {
        ids.resize(size);
        for (ElementId& id : ids) id = newElementId();
    }
    return ids;
}

std::vector<ElementId>* trackedIds(const ListScope& scope, ListKind kind) {
    const auto root = registry().find(scope.root);
    if (root == registry().end()) return nullptr;
    const auto list = root->second.find({scope.parent, kind});
    return list == root->second.end() ? nullptr : &list->second;
}

void forgetIds(const ListScope& scope, ListKind kind) {
    const auto root = registry().find(scope.root);
    if (root != registry().end()) root->second.erase({scope.parent, kind});
}

void forgetChildIds(PyObject* root, ElementId parent) {
    const auto found = registry().find(root);
    if (found == registry().end()) return;
    ListsOfRoot& lists = found->second;
    for (auto list = lists.lower_bound({parent, ListKind{}}); list != lists.end() && list->first.first == parent;) {
        list = lists.erase(list);
    }
}

void moveIds(PyObject* from, const ListScope& into) {
    const auto found = registry().find(from);
    if (found == registry().end()) return;
    std::vector<std::pair<ListKind, std::vector<ElementId>>> moved;
    for (auto& [key, ids] : found->second) {
        if (key.first == 0) moved.emplace_back(key.second, std::move(ids));
    }
    found->second.clear();
    ListsOfRoot& target = listsOf(into.root);
    for (auto& [kind, ids] : moved) target[{into.parent, kind}] = std::move(ids);
}

}  // namespace morvex
