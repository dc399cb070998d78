// The Python class of a record, declared field by field in one place: each field (its Python
// name, its member and its doc) gives the class its property, its keyword in the constructor,
// its place in the repr, its part of the pickled state and of ==. A new field of a record is
// one line. Instances are Element<Record>: a record of its own, or a view of its place in a
// problem (Element.h).
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Element.h"
#include "FloatText.h"
#include "PickledState.h"

namespace morvex {

// Warns that `old` is the deprecated name of `name`; raises if warnings are errors.
void warnDeprecatedName(const std::string& type, const std::string& old, const std::string& name);


template <typename Record>
class RecordClass {
public:
    struct Field {
        std::string name;
        std::string doc;
        std::function<pybind11::object(const Record&)> get;
        std::function<void(Record&, const pybind11::handle&)> set;
        std::function<std::string(const Record&)> repr;
    };

    // `positional`: how many of the first fields the constructor also takes by position.
    RecordClass(pybind11::module_& module, const char* name, const char* doc, Record defaults,
                std::size_t positional = 0)
        : type_(module, name, doc), name_(name), defaults_(std::move(defaults)), positional_(positional),
          fields_(std::make_shared<std::vector<Field>>()),
          aliases_(std::make_shared<std::vector<std::pair<std::string, std::string>>>()) {}

    // A field held as it is: float, int32, bool or str.
    template <typename T>
    RecordClass& field(const char* name, T Record::*member, const char* doc) {
        const std::string type = name_;
        const std::string fieldName = name;
        return custom(
            name, [member](const Record& r) { return pybind11::cast(r.*member); },
            [member, type, fieldName](Record& r, const pybind11::handle& value) {
                r.*member = converted<T>(value, type, fieldName);
            },
            [member](const Record& r) { return shown(r.*member); }, doc);
    }

    // A float that may be left out: None in Python, and left out of the repr when it is.
    RecordClass& optionalField(const char* name, std::optional<float> Record::*member, const char* doc) {
        const std::string type = name_;
        const std::string fieldName = name;
        return custom(
            name,
            [member](const Record& r) { return r.*member ? pybind11::cast(*(r.*member)) : pybind11::none(); },
            [member, type, fieldName](Record& r, const pybind11::handle& value) {
                if (value.is_none()) {
                    r.*member = std::nullopt;
                } else {
                    r.*member = converted<float>(value, type, fieldName);
                }
            },
            [member](const Record& r) { return r.*member ? shown(*(r.*member)) : std::string(); }, doc);
    }

    // A field read and assigned through functions (an enum that takes its JSON spelling).
    RecordClass& custom(const char* name, std::function<pybind11::object(const Record&)> get,
                        std::function<void(Record&, const pybind11::handle&)> set,
                        std::function<std::string(const Record&)> repr, const char* doc, bool property = true) {
        fields_->push_back({name, doc, std::move(get), std::move(set), std::move(repr)});
        const Field& f = fields_->back();
        if (!property) return *this;  // the caller defines it (a list that is a view)
        // Both work on a copy and look the element up again to store it: reading a value may
        // run Python code (__float__, __index__, a collection), which may move the element.
        type_.def_property(
            name,
            [get = f.get](Element<Record>& e) {
                const Record record = resolve(e);
                return get(record);
            },
            [set = f.set](Element<Record>& e, const pybind11::object& value) {
                Record record = resolve(e);
                set(record, value);
                resolve(e) = std::move(record);
            },
            doc);
        return *this;
    }

    // `old` is kept as a deprecated name of the field `name` (property and keyword).
    RecordClass& deprecated(const char* old, const char* name) {
        aliases_->emplace_back(old, name);
        const std::string type = name_, oldName = old, newName = name;
        type_.def_property(
            old,
            [type, oldName, newName](const pybind11::object& self) {
                warnDeprecatedName(type, oldName, newName);
                return self.attr(newName.c_str());
            },
            [type, oldName, newName](const pybind11::object& self, const pybind11::object& value) {
                warnDeprecatedName(type, oldName, newName);
                self.attr(newName.c_str()) = value;
            },
            ("deprecated: the old name of " + newName).c_str());
        return *this;
    }

    pybind11::class_<Element<Record>>& type() { return type_; }

    // The constructor, repr, ==, copies and pickling, from the fields declared.
    pybind11::class_<Element<Record>>& finish() {
        auto fields = fields_;
        auto aliases = aliases_;
        const std::string type = name_;
        const Record defaults = defaults_;
        const std::size_t positional = positional_;
        type_.def(pybind11::init([fields, aliases, type, defaults, positional](const pybind11::args& args,
                                                                               const pybind11::kwargs& kwargs) {
            if (args.size() > positional) {
                throw pybind11::type_error(type + "() takes " +
                                           (positional ? std::to_string(positional) + " positional arguments"
                                                       : std::string("keyword arguments only")) +
                                           ", not " + std::to_string(args.size()));
            }
            Record record = defaults;
            std::vector<bool> given(fields->size(), false);
            for (std::size_t i = 0; i < args.size(); ++i) {
                (*fields)[i].set(record, args[i]);
                given[i] = true;
            }
            for (const auto& [key, value] : kwargs) {
                std::string name = pybind11::str(key);
                for (const auto& [old, current] : *aliases) {
                    if (name == old) {
                        warnDeprecatedName(type, old, current);
                        name = current;
                    }
                }
                std::size_t i = 0;
                while (i < fields->size() && (*fields)[i].name != name) ++i;
                if (i == fields->size()) {
                    throw pybind11::type_error(type + "() got an unexpected keyword argument '" + name + "'");
                }
                if (given[i]) throw pybind11::type_error(type + "() got multiple values for argument '" + name + "'");
                (*fields)[i].set(record, value);
                given[i] = true;
            }
            return Element<Record>(std::move(record));
        }));
        // The constructor's signature heads the class's doc, for help() and the REPL.
        std::string signature = type + "(" + (positional_ ? "" : "*, ");
        for (std::size_t i = 0; i < fields->size(); ++i) {
            const pybind11::object value = (*fields)[i].get(defaults);
            const bool many =
                pybind11::isinstance<pybind11::list>(value) || pybind11::isinstance<pybind11::tuple>(value);
            const std::string shownDefault = (*fields)[i].repr(defaults);
            signature += (i ? ", " : "") + (*fields)[i].name + "=" +
                         (many ? "()" : shownDefault.empty() ? "None" : shownDefault);
        }
        type_.attr("__doc__") = signature + ")\n\n" + std::string(pybind11::str(type_.attr("__doc__")));
        type_.def("__repr__", [fields, type](Element<Record>& e) {
            const Record record = resolve(e);
            // Every field, but an optional one left out (empty text) is not shown.
            std::string text;
            for (std::size_t i = 0; i < fields->size(); ++i) {
                const std::string value = (*fields)[i].repr(record);
                if (value.empty()) continue;
                text += (text.empty() ? "" : ", ") + (*fields)[i].name + "=" + value;
            }
            return type + "(" + text + ")";
        });
        type_.def("__eq__", [](Element<Record>& a, const pybind11::object& b) -> pybind11::object {
            if (!pybind11::isinstance<Element<Record>>(b)) {
                return pybind11::reinterpret_borrow<pybind11::object>(Py_NotImplemented);
            }
            return pybind11::bool_(resolve(a) == resolve(b.cast<Element<Record>&>()));
        });
        type_.def(
            "copy", [](Element<Record>& e) { return Element<Record>(resolve(e)); },
            "A record of its own with the same fields (not a view of any problem).");
        type_.def("__copy__", [](Element<Record>& e) { return Element<Record>(resolve(e)); });
        type_.def(
            "__deepcopy__", [](Element<Record>& e, const pybind11::object&) { return Element<Record>(resolve(e)); },
            pybind11::arg("memo"));
        type_.def_property_readonly(
            "is_view", [](const Element<Record>& e) { return !e.own; },
            "True for a view of a place in a problem (changes go to the problem), False for a record of its own");
        // Pickled as its constructor's keyword arguments, and unpickled as a record of its own.
        type_.def(pybind11::pickle(
            [fields](Element<Record>& e) -> pybind11::tuple {
                const Record record = resolve(e);
                pybind11::dict values;
                for (const Field& f : *fields) values[f.name.c_str()] = f.get(record);
                return pybind11::make_tuple(kRecordStateVersion, values);
            },
            [type](const pybind11::tuple& state) {
                checkState(state, type.c_str(), kRecordStateVersion, 2);
                if (!pybind11::isinstance<pybind11::dict>(state[1])) {
                    throw pybind11::value_error("not a pickled " + type + ": its fields should be a dict");
                }
                pybind11::object made = pybind11::type::of<Element<Record>>()(**state[1]);
                return Element<Record>(resolve(made.cast<Element<Record>&>()));
            }));
        return type_;
    }

private:
    template <typename T>
    static T converted(const pybind11::handle& value, const std::string& type, const std::string& field) {
        pybind11::detail::make_caster<T> caster;
        const bool text = pybind11::isinstance<pybind11::str>(value);
        if ((std::is_same_v<T, std::string> == text) && caster.load(value, true)) {
            return pybind11::detail::cast_op<T>(std::move(caster));
        }
        PyErr_Clear();
        const char* wanted = std::is_same_v<T, float>          ? "a number"
                             : std::is_same_v<T, std::int32_t> ? "a whole number (32 bits)"
                             : std::is_same_v<T, bool>         ? "True or False"
                                                               : "a str";
        throw pybind11::type_error(type + "." + field + " must be " + wanted + ", not " +
                                   std::string(pybind11::repr(value)));
    }

    static std::string shown(float value) { return floatText(value); }
    static std::string shown(std::int32_t value) { return std::to_string(value); }
    static std::string shown(bool value) { return value ? "True" : "False"; }
    static std::string shown(const std::string& value) { return pybind11::repr(pybind11::str(value)); }

    pybind11::class_<Element<Record>> type_;
    std::string name_;
    Record defaults_;
    std::size_t positional_;
    std::shared_ptr<std::vector<Field>> fields_;
    std::shared_ptr<std::vector<std::pair<std::string, std::string>>> aliases_;
};

}  // namespace morvex
