// VisitTable: every visit the play driver knows, in the order `--visit all` runs them, one row each.
// A row that needs a scenario (its "play" block) is not part of "all" and is refused without one.
// Pure lookups over a constant table; any thread.
#pragma once

#include "app/driver/visits/Visit.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class VisitTable {
public:
    static constexpr const char* TAG = "VisitTable";

    struct Row {
        const char* name;
        bool needsScenario;
        // One line for the list of known visits.
        const char* what;
        std::unique_ptr<Visit> (*make)();
    };

    static const std::vector<Row>& rows();
    static const Row* find(const std::string& name);
    // The visits of a comma-separated LIST in its order, "all" standing for every row that needs no
    // scenario; nothing, with `error` set, for an empty list, an unknown name, or a visit that needs a
    // scenario in a run without one.
    static std::optional<std::vector<std::string>> select(const std::string& list, bool withScenario,
                                                          std::string* error);
    // The known visits, one line each: name, what it does, whether it needs a scenario.
    static std::string known();
};
