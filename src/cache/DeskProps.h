// DeskProps: the field-copy rule of the desk model. Each named field of a record is set to the
// same-named field of a decoded message, absent ones included, so a field the message lacks leaves
// the record's field empty. A table per record type maps the server's field names to members.
// Header-only helper of the desk model; frame-loop thread.
#pragma once

#include "cache/DeskRecords.h"
#include "native/protobuf/MessageReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace deskprops {

template <class T> using Member = std::variant<OptInt T::*, OptText T::*>;

template <class T> using Table = std::unordered_map<std::string_view, Member<T>>;

// A text field; an invalid reader gives nothing (its text reader must not be called then).
inline OptText text(const native::pb::MessageReader& from, std::string_view name) {
    return from.valid() ? from.getString(name) : std::nullopt;
}

namespace detail {

// One name of a copy: the member, and the field found for it in the message type of the plan.
// A name whose field is missing or of another kind is read by name, so that it is logged as before.
template <class T> struct Step {
    std::string_view name;
    Member<T> member;
    native::pb::MessageReader::Slot slot;
    bool bySlot = false;
};

// The steps of one list of names against one table and one message type. Copies run for every push,
// so each list is resolved once per message type and kept in a small direct-mapped cache per
// thread, keyed by the list's and the table's addresses and the type; an entry is checked against
// the names themselves (the address of each name's text, the lists being literals), so a list made
// at a reused address only misses, and it is void once a schema runtime was destroyed.
template <class T> struct Plan {
    const void* list = nullptr;
    const void* table = nullptr;
    const void* type = nullptr;
    uint64_t generation = 0;
    std::vector<const char*> names;
    std::vector<Step<T>> steps;
};

template <class T, class Names>
const Plan<T>& planFor(const native::pb::MessageReader& from, const Table<T>& table, const Names& names) {
    constexpr int kSlotBits = 6;
    thread_local std::array<Plan<T>, size_t{1} << kSlotBits> cache{};
    const void* list = std::data(names);
    const void* type = from.type();
    const uint64_t generation = native::pb::SchemaRuntime::generation();
    const uint64_t mixed = (reinterpret_cast<uintptr_t>(list) * 0x9E3779B97F4A7C15ull) ^
                           (reinterpret_cast<uintptr_t>(type) * 0xC2B2AE3D27D4EB4Full) ^
                           reinterpret_cast<uintptr_t>(&table);
    Plan<T>& plan = cache[static_cast<size_t>((mixed * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits))];
    if (plan.list == list && plan.table == &table && plan.type == type && plan.generation == generation &&
        plan.names.size() == std::size(names) &&
        std::equal(plan.names.begin(), plan.names.end(), std::begin(names),
                   [](const char* kept, std::string_view name) { return kept == name.data(); })) {
        return plan;
    }
    plan = Plan<T>{list, &table, type, generation, {}, {}};
    for (const std::string_view name : names) {
        plan.names.push_back(name.data());
        const auto it = table.find(name);
        if (it == table.end()) {
            continue;
        }
        using Kind = native::pb::MessageReader::Slot::Kind;
        const auto slot = from.slot(name);
        const bool text = std::holds_alternative<OptText T::*>(it->second);
        plan.steps.push_back({name, it->second, slot, slot.kind == (text ? Kind::Text : Kind::Int)});
    }
    return plan;
}

} // namespace detail

template <class T, class Names>
void copyNames(T& to, const native::pb::MessageReader& from, const Table<T>& table, const Names& names) {
    for (const detail::Step<T>& step : detail::planFor(from, table, names).steps) {
        if (const auto* i = std::get_if<OptInt T::*>(&step.member)) {
            if (step.bySlot) {
                from.readInt(step.slot, to.**i);
            } else {
                to.** i = from.getInt(step.name);
            }
        } else if (const auto* t = std::get_if<OptText T::*>(&step.member)) {
            if (step.bySlot) {
                from.readString(step.slot, to.**t);
            } else {
                to.** t = text(from, step.name);
            }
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
// The same into a list the record keeps (the hot pushes: its storage reused).
inline void ints(const native::pb::MessageReader& from, std::string_view name, std::vector<int64_t>& to) {
    from.getInts(name, to);
}

} // namespace deskprops
