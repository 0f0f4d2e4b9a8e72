// The registry of the all-in panels: its order, its z-orders and the lookup by name.
#include "modules/riskcontrol/RiskEvents.h"
#include "modules/riskcontrol/RiskPanelTable.h"

#include <gtest/gtest.h>

// Compares the registry with a list written out here: each position must hold the expected name,
// be found again by it and carry z-order 5000, or 5001 for riskPoolSure alone. An unknown name
// gives a null row and, as its index, the size of the table.
TEST(RiskPanelTable, RegistryOrderAndZOrders) {
    const std::vector<std::string> order = {"riskRules",       "riskMain",         "riskBuyInsurance",
                                            "riskPotocolPool", "riskMultipleCard", "riskTips",
                                            "riskPoolSure",    "riskMultipleSure"};
    ASSERT_EQ(RiskPanelTable::rows().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(RiskPanelTable::rows()[i].name, order[i]);
        EXPECT_EQ(RiskPanelTable::indexOf(order[i]), i);
        EXPECT_EQ(RiskPanelTable::find(order[i])->zOrder, order[i] == "riskPoolSure" ? 5001 : 5000);
    }
    EXPECT_EQ(RiskPanelTable::find("riskNothing"), nullptr);
    EXPECT_EQ(RiskPanelTable::find(""), nullptr);
    EXPECT_EQ(RiskPanelTable::indexOf("riskNothing"), RiskPanelTable::kSize);
}
