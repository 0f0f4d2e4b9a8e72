// GameServer: the all-in requests (the way chosen, insurance, the pot split, several runs, time
// bought for an order, the insurance pool), each handed to the desk that runs the order.
#include "server/game/GameServer.h"

#include "server/desk/ErrorCode.h"
#include "src/res/config/CMD.h"

namespace srv {

namespace {

// Turns each all-in request into one call on the player's desk and returns the desk's result code
// with the name of the answer message. handle() comes here once the body is parsed and the desk
// found, and nothing is remembered between requests. Card numbers, counts and types are narrowed
// to int with a range check first, so that a huge value cannot wrap round into a plausible one.
// Requests that report figures give the desk an empty JSON object to fill, which is returned
// whatever the code is.
std::vector<int> cardsOf(const native::pb::MessageReader& req) {
    std::vector<int> cards;
    for (std::int64_t c : req.getInts("buy_cards")) {
        // An entry out of range keeps its place as -1 instead of being dropped: 12, 5000, 7
        // becomes 12, -1, 7, so the desk sees as many cards as were sent.
        cards.push_back(c >= 0 && c <= 1000 ? static_cast<int>(c) : -1);
    }
    return cards;
}

// A count, share or type of a request: anything outside -1000..1000 reads as -1 (refused by the desk).
int smallInt(const native::pb::MessageReader& req, const char* field) {
    // A missing field reads as 0, which stays apart from the -1 of an oversized one: 1000 passes,
    // 1001 becomes -1.
    const std::int64_t v = req.getInt(field).value_or(0);
    return v >= -1000 && v <= 1000 ? static_cast<int>(v) : -1;
}

} // namespace

GameServer::Answer GameServer::allIn(std::int64_t uin, Desk& desk, int cmd,
                                     const native::pb::MessageReader& req) {
    const std::string orderId = req.getString("order_id").value_or("");
    switch (cmd) {
    case CMD::CMD_USER_INSURANCE_TYPE_REQ: {
        const std::int64_t type = req.getInt("type").value_or(-1);
        // A missing type and one above kWayInsurance both end as -1, which is answered as a closed
        // way without asking the desk.
        const int way = type >= 0 && type <= kWayInsurance ? static_cast<int>(type) : -1;
        return {way < 0 ? kErrAllInWayClosed : desk.chooseAllInWay(uin, orderId, way),
                "UserInsuranceTypeRsp"};
    }
    case CMD::CMD_USER_INSURANCE_ACTION_REQ: {
        AllInAction a;
        a.orderId = orderId;
        // Any value other than 0 counts as bought.
        a.bought = req.getInt("bought").value_or(0) != 0 ? 1 : 0;
        a.orderGold = req.getInt("order_gold").value_or(0);
        a.buyCards = cardsOf(req);
        a.divideCount = smallInt(req, "divide_count");
        a.multicardCount = smallInt(req, "multicard_count");
        return {desk.allInAction(uin, a), "UserInsuranceActionRsp"};
    }
    case CMD::CMD_USER_INSURANCE_MAIN_REQ:
        return {desk.backToAllInChoice(uin, orderId), "UserInsuranceMainRsp"};
    case CMD::CMD_USER_INSURANCE_DELAY_REQ:
        return {desk.buyAllInTime(uin, orderId), "UserInsuranceDelayRsp"};
    case CMD::CMD_BUY_INSURANCE: {
        InsuranceRequest r;
        r.orderId = orderId;
        r.orderGold = req.getInt("order_gold").value_or(0);
        r.claimGold = req.getInt("claim_gold").value_or(0);
        r.bought = req.getInt("bought").value_or(0) != 0 ? 1 : 0;
        r.buyCards = cardsOf(req);
        r.systemBack = req.getInt("system_back").value_or(0);
        nlohmann::json answer = nlohmann::json::object();
        const int rc = desk.buyInsurance(uin, r, answer);
        return {rc, "BuyInsuranceRsp", answer};
    }
    case CMD::CMD_USER_DIVIDE_OR_MULTICARD_REQ:
        return {desk.proposeAllIn(uin, orderId, smallInt(req, "type"), smallInt(req, "divide_count"),
                                  smallInt(req, "multicard_count")),
                "UserDivideOrMulticardRsp"};
    case CMD::CMD_USER_AGREED_DIVIDE_REQ:
        // A missing is_agree reads as 0 and so counts as a refusal of the proposal.
        return {desk.answerAllInProposal(uin, orderId, smallInt(req, "type"),
                                         req.getInt("is_agree").value_or(0) != 0),
                "UserAgreedDivideRsp"};
    case CMD::CMD_INSURANCE_INFO: {
        nlohmann::json answer = nlohmann::json::object();
        const int rc = desk.insurancePool(uin, answer);
        return {rc, "InsuranceInfoRsp", answer};
    }
    case CMD::CMD_SELL_INSURANCE: {
        nlohmann::json answer = nlohmann::json::object();
        const int rc = desk.sellInsurance(uin, req.getInt("invest_gold").value_or(0),
                                          req.getInt("auto_supply").value_or(0) != 0, answer);
        return {rc, "SellInsuranceRsp", answer};
    }
    case CMD::CMD_SUPPLY_INSURANCE: {
        nlohmann::json answer = nlohmann::json::object();
        const int rc = desk.supplyInsurance(uin, req.getInt("supply_gold").value_or(0),
                                            req.getInt("auto_supply").value_or(0) != 0, answer);
        return {rc, "SupplyInsuranceRsp", answer};
    }
    default:
        // Reached by a command whose row is routed here but has no case: a new all-in row needs
        // both.
        return {kErrUnknownCommand};
    }
}

} // namespace srv
