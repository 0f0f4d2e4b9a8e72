/*
 * Ties the text of each event name to the static field that holds its id, and answers lookups both
 * ways. The table and the fields come from the same name list, so they cannot drift apart. build()
 * writes the ids through the table's pointers, and byText() and nameOf() then read them through
 * the same pointers, so both depend on build() having run. Lookups walk the table from the start,
 * which costs more the further down a name stands.
 */
#include "core/ET.h"

#include "framework/Ko.h"

#include <array>

namespace {

// Holds the address of the field and not its value, because the ids are given after the table is
// made and change with each build(). The name views a string literal, so it stays valid for the
// whole run.
struct Slot {
    std::string_view name;
    int* id;
};

// The array takes its length from the list. Being const fixes the names and the pointers, but not
// the ints pointed at, which is what lets build() write the ids.
const std::array slots = {
#define TEXAS_ET_SLOT(name) Slot{#name, &ET::name},
    TEXAS_ET_LIST(TEXAS_ET_SLOT)
#undef TEXAS_ET_SLOT
};

} // namespace

// Overwrites every id, so a second run leaves any copy of an earlier id out of date; code should
// read the ET field again and not keep the number across a rebuild.
void ET::build() {
    for (const Slot& s : slots) {
        *s.id = ko::getUID();
    }
}

// The match is exact, including case. Before build() a known name gives 0 and not nullopt, so a
// result only shows that the name is in the table, not that its id has been given.
std::optional<int> ET::byText(std::string_view name) {
    for (const Slot& s : slots) {
        if (s.name == name) {
            return *s.id;
        }
    }
    return std::nullopt;
}

// The first slot with the id wins. Before build() all ids are 0, so nameOf(0) would give the first
// name of the list, LOGIN_NET_GOTO_LOGIN. The returned view points at a literal and may be kept.
std::string_view ET::nameOf(int id) {
    for (const Slot& s : slots) {
        if (*s.id == id) {
            return s.name;
        }
    }
    return {};
}

// Counts the table's entries, so the answer is the same before and after build().
int ET::size() {
    return static_cast<int>(slots.size());
}
