/*
 * Checks that ET::build numbers the event names in table order and that text and id lead to each
 * other. Build runs before any lookup, and each run gives new numbers, so an id kept from before a
 * rebuild is stale.
 */
#include "core/ET.h"
#include "framework/Ko.h"

#include <gtest/gtest.h>

#include <set>

TEST(ET, EveryNameGetsItsOwnIdInTableOrder) {
    ET::build();
    EXPECT_EQ(ET::size(), 213);
    std::set<int> ids;
    // The first and last names of the table, one each from its middle groups.
    for (const char* name : {"LOGIN_NET_GOTO_LOGIN", "MODULE_SHOW", "RESUE_RISKCONTROLE_ACTION",
                             "NET_BAROADCAST_DIM_EVT", "REMOVE_INSURANCE_LAYER"}) {
        const auto id = ET::byText(name);
        ASSERT_TRUE(id.has_value()) << name;
        EXPECT_EQ(ET::nameOf(*id), name);
        ids.insert(*id);
    }
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(ET::byText("MODULE_SHOW"), ET::MODULE_SHOW);
    // Compared with the first id because the starting number changes between builds; offset 212 is
    // the last of 213 names.
    EXPECT_EQ(ET::MODULE_SHOW, ET::LOGIN_NET_GOTO_LOGIN + 3);
    EXPECT_EQ(ET::REMOVE_INSURANCE_LAYER, ET::LOGIN_NET_GOTO_LOGIN + 212);
}

TEST(ET, UnknownTextHasNoIdAndRebuildGivesFreshIds) {
    ET::build();
    EXPECT_FALSE(ET::byText("NOT_AN_EVENT").has_value());
    EXPECT_FALSE(ET::byText("module_show").has_value());
    const int before = ET::MODULE_SHOW;
    ET::build(); // a hot-update restart: the same names, new numbers
    EXPECT_NE(ET::MODULE_SHOW, before);
    EXPECT_EQ(ET::byText("MODULE_SHOW"), ET::MODULE_SHOW);
}
