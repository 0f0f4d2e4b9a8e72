// DeskProps: the field-copy rule of the desk model. Each named field of a record is set to the
// same-named field of a decoded message, absent ones included, so a field the message lacks leaves
// the record's field empty. A table per record type maps the server's field names to members.
// Header-only helper of the desk model; frame-loop thread.
#pragma once

#include "cache/DeskRecords.h"
#include "native/protobuf/MessageReader.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace deskprops {

template <class T> using Member = std::variant<OptInt T::*, OptText T::*>;

template <class T> using Table = std::unordered_map<std::string_view, Member<T>>;

// A text field; an invalid reader gives nothing (its text reader must not be called then).
inline OptText text(const native::pb::MessageReader& from, std::string_view name) {
    return from.valid() ? from.getString(name) : std::nullopt;
}

template <class T, class Names>
void copyNames(T& to, const native::pb::MessageReader& from, const Table<T>& table, const Names& names) {
    for (const std::string_view name : names) {
        const auto it = table.find(name);
        if (it == table.end()) {
            continue;
        }
        if (const auto* i = std::get_if<OptInt T::*>(&it->second)) {
            to.** i = from.getInt(name);
        } else if (const auto* t = std::get_if<OptText T::*>(&it->second)) {
            to.** t = text(from, name);
        }
    }
}

template <class T>
void copy(T& to, const native::pb::MessageReader& from, const Table<T>& table,
          std::initializer_list<std::string_view> names) {
    copyNames(to, from, table, names);
}

template <class T, size_t N>
void copy(T& to, const native::pb::MessageReader& from, const Table<T>& table,
          const std::array<std::string_view, N>& names) {
    copyNames(to, from, table, names);
}

// A repeated whole-number field as a list, in message order.
inline std::vector<int64_t> ints(const native::pb::MessageReader& from, std::string_view name) {
    return from.getInts(name);
}

} // namespace deskprops
