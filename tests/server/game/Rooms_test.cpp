#include "server/desk/OddsSheet.h"
#include "server/game/Rooms.h"
#include "src/res/config/InsuranceMath.h"

#include <gtest/gtest.h>

#include <set>

using namespace srv;

// The odds sheet never pays more than a fair bet on a heads-up turn ((44 - k) / k for k outs): the
// counts where 30/k would are left without a row, so they get no odds and cannot be insured.
TEST(Rooms, OddsSheetPaysNoMoreThanFairOdds) {
    const std::vector<OddsRow> sheet = oddsSheet();
    for (const OddsRow& row : sheet) {
        if (row.outs_num < InsuranceMath::kManyOuts) {
            EXPECT_LE(row.claim_odds * row.outs_num, 44.0 - row.outs_num + 1e-9) << row.outs_num;
        }
    }
    struct Case {
        std::int64_t outs;
        std::int64_t micros;
    };
    for (const Case& c : {Case{1, 30'000'000}, Case{8, 3'750'000}, Case{14, 2'142'857}, Case{15, 0},
                          Case{19, 0}, Case{20, 1'000'000}, Case{21, 500'000}}) {
        EXPECT_EQ(InsuranceMath::lookupOdds(sheet, c.outs), InsuranceMath::Odds{c.micros}) << c.outs;
    }
    EXPECT_EQ(Rooms::configTable()["insurance_sheets"].size(), sheet.size());
}

// Each result code has one text in the configuration's error list (the blocks of codes of the
// concerns are numbered apart), and the extra-time offers are the ones the owner's settings price.
TEST(Rooms, EveryErrorCodeHasOneTextAndTheOffersAreListed) {
    const nlohmann::json config = Rooms::configTable();
    std::set<std::int64_t> seen;
    for (const auto& e : config["error_list"]) {
        EXPECT_TRUE(seen.insert(e["id"].get<std::int64_t>()).second) << "code " << e["id"] << " twice";
    }
    ASSERT_EQ(config["desk_delay_conf"].size(), Rooms::delayOffers().size());
    for (const auto& offer : config["desk_delay_conf"]) {
        const auto found = Rooms::delayOffer(offer["delay_type"].get<int>());
        ASSERT_TRUE(found);
        EXPECT_EQ(found->hours, offer["delay_hours"]);
        EXPECT_EQ(found->multiSmallBlind, offer["multi_small_blind"]);
    }
    EXPECT_FALSE(Rooms::delayOffer(2))
        << "type 2 is the client's half-hour text: the server sells no such offer";
}
