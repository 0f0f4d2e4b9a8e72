// RiskPanelTable: the registry of the all-in panels, one row per name in registry order (the order in
// which the controller visits open panels): the name, the z-order it is added at over the table view
// and the maker of its panel class from the opening parameters. A row without a maker is a panel this
// client does not have yet: opening it opens nothing (the controller logs one line). Built once, never
// changed; frame-loop thread only (the makers build nodes).
#pragma once

#include "modules/riskcontrol/RiskPanel.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>

class RiskPanelTable {
public:
    static constexpr const char* TAG = "RiskPanelTable";
    static constexpr int RISKORDER = 5000;

    using Maker = std::shared_ptr<RiskPanel> (*)(const nlohmann::json& params);
    struct Row {
        const char* name;
        int zOrder;
        Maker make; // nothing: not built yet
    };
    static constexpr std::size_t kSize = 8;

    // Every row, in registry order.
    static const std::array<Row, kSize>& rows();
    // The row of a name, or nothing for a name outside the registry.
    static const Row* find(const std::string& name);
    // The registry position of a name, or kSize.
    static std::size_t indexOf(const std::string& name);
};
