/*
 * Ties panel names to their z-order and maker in one fixed array and looks them up by a linear
 * search. find goes through indexOf, and both read the array from rows(), so a position from one
 * and a row from the other describe the same entry. A name outside the array ends as kSize in
 * indexOf and as nullptr in find.
 */
#include "modules/riskcontrol/RiskPanelTable.h"

#include "modules/riskcontrol/RiskBuyInsurance.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "modules/riskcontrol/RiskMain.h"
#include "modules/riskcontrol/RiskMultipleCard.h"
#include "modules/riskcontrol/RiskMultipleSure.h"
#include "modules/riskcontrol/RiskPoolSure.h"
#include "modules/riskcontrol/RiskProtocolPool.h"
#include "modules/riskcontrol/RiskRules.h"
#include "modules/riskcontrol/RiskTips.h"

namespace {

constexpr int kOrder = RiskPanelTable::RISKORDER;

} // namespace

const std::array<RiskPanelTable::Row, RiskPanelTable::kSize>& RiskPanelTable::rows() {
    // A function-local static, filled on the first call and kept until the program ends, so the
    // row pointers find hands out stay valid.
    static const std::array<Row, kSize> table = {{
        {RiskPanelName::riskRules, kOrder, &RiskRules::create},
        {RiskPanelName::riskMain, kOrder, &RiskMain::create},
        {RiskPanelName::riskBuyInsurance, kOrder, &RiskBuyInsurance::create},
        {RiskPanelName::riskPotocolPool, kOrder, &RiskProtocolPool::create},
        {RiskPanelName::riskMultipleCard, kOrder, &RiskMultipleCard::create},
        {RiskPanelName::riskTips, kOrder, &RiskTips::create},
        {RiskPanelName::riskPoolSure, kOrder + 1, &RiskPoolSure::create},
        {RiskPanelName::riskMultipleSure, kOrder, &RiskMultipleSure::create},
    }};
    return table;
}

std::size_t RiskPanelTable::indexOf(const std::string& name) {
    const auto& table = rows();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (name == table[i].name) {
            return i;
        }
    }
    return kSize;
}

const RiskPanelTable::Row* RiskPanelTable::find(const std::string& name) {
    const std::size_t i = indexOf(name);
    return i < kSize ? &rows()[i] : nullptr;
}
