// GameServer: the request table and the requests of sign-in, the desks and the table; the requests
// of a concern with a file of its own are routed to it (GameServerOwner.cpp, GameServerSocial.cpp,
// GameServerAllIn.cpp).
#include "server/game/GameServer.h"

#include "native/protobuf/TableFill.h"
#include "server/desk/ErrorCode.h"
#include "server/game/Rooms.h"
#include "server/net/Digest.h"
#include "server/net/ServerLog.h"
#include "server/web/UpdateFolder.h"
#include "src/res/config/CMD.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <vector>

namespace srv {

using native::pb::MessageReader;
using nlohmann::json;

namespace {

// Turns a received box into an answer: the command is looked up in a static table, the body parsed
// as the message its row names, and the request run against the accounts, the sessions or the
// player's desk. The order of the checks in handle() matters, since sign-in comes before a session
// exists and entering comes before there is a desk. Signing in links sessions_ (connection to
// player) with connOf_ (player to connection), and later requests rely on that link. advance()
// moves the desks on with time and replaces the startup desk when its invite code no longer finds
// one.
bool isSignIn(int cmd) {
    return cmd == CMD::CMD_OXA_USER_REG || cmd == CMD::REG || cmd == CMD::QQ_REG || cmd == CMD::WX_REG ||
           cmd == CMD::FACEBOOK_REG;
}

// Every request the server knows, with its request message and where it is handled. Each later
// concern keeps its own block of rows; a row routed to a concern's file is answered there.
const std::vector<GameServer::RequestRow>& requestRows() {
    using R = GameServer::Route;
    // Built at the first call and constant afterwards, so pointers to its rows stay valid. A
    // command should have one row, since the search stops at the first match. A row routed Here
    // also needs a case or a branch in handle().
    static const std::vector<GameServer::RequestRow> rows = {
        // sign-in, profile, desks, the table
        {CMD::CMD_OXA_USER_REG, "UserRegReq", R::Here},
        {CMD::REG, "UserRegReq", R::Here},
        {CMD::QQ_REG, "UserRegReq", R::Here},
        {CMD::WX_REG, "UserRegReq", R::Here},
        {CMD::FACEBOOK_REG, "UserRegReq", R::Here},
        {CMD::INPUT, "GameEnterDeskReq", R::Here},
        {CMD::EXIT, "GameExitDeskReq", R::Here},
        {CMD::QUERY_DESK_ON_SHOW, "", R::Here},
        {CMD::FOLLOW, "FollowReq", R::Here},
        {CMD::GIVEUP, "GiveUpReq", R::Here},
        {CMD::EXCAHNGE_CHIPS, "ExchangeChipsReq", R::Here},
        {CMD::CMD_GAME_USER_SIT_DOWN, "UserSitDownReq", R::Here},
        {CMD::STAND_UP, "StandUpReq", R::Here},
        {CMD::AUTO_SIT_DOWN, "AutoSitDownReq", R::Here},
        {CMD::CMD_NOTIFY_SERVER_START, "NotifyServerStartReq", R::Here},
        {CMD::CHECK_CHIP_TO_SET_DOWN, "CheckChipReq", R::Here, false},
        {CMD::CMD_GET_SUPPLY_CHIPS_INFO, "GetSupplyChipsInfoReq", R::Here, false},
        {CMD::CHIPS_EXCHANGE_CFG, "", R::Here},
        {CMD::CMD_QUERY_DESK_REQ, "QueryDeskReq", R::Here, false},
        {CMD::CMD_STAT_POP_CONFIRM_FOLD_REQ, "StatPopConfirmFoldReq", R::Here, false},
        {CMD::SHOW_CARDS_REQ, "ShowCardsReq", R::Here},
        {CMD::SET_SHOW_CARDS_REQ, "SetShowCardsReq", R::Here},
        {CMD::CMD_OPENREST_SHARECARDS_REQ, "OpenRestShareCardsReq", R::Here, false},
        {CMD::CMD_USER_CALL_TIME, "UserCallTimeReq", R::Here},
        {CMD::CMD_OCCUPY_SEAT_REQ, "OccupySeatReq", R::Here},
        {CMD::CMD_SET_STRUDDLE, "SetStruddleReq", R::Here},
        {CMD::FRIEND_ONLINE, "FriendOnlineReq", R::Here, false},
        // requests of the host app's other card games, and following players: not served here
        {CMD::JH_USER_ENTER_DESK, "GameEnterDeskReq", R::NotServed},
        {CMD::BR_USER_ENTER_DESK, "GameEnterDeskReq", R::NotServed},
        {CMD::CMD_BR_USER_ENTER_DESK_V2, "GameEnterDeskReq", R::NotServed},
        {CMD::JH_GAME_EXIT_DESK, "GameExitDeskReq", R::NotServed},
        {CMD::BR_GAME_EXIT_DESK, "GameExitDeskReq", R::NotServed},
        {CMD::CMD_BR_GAME_EXIT_DESK_V2, "GameExitDeskReq", R::NotServed},
        {CMD::GAME_PAYATTENTIONTO, "PayAttentionReq", R::NotServed},
        {CMD::GAME_CANCER_PAYATTENTION, "PayAttentionReq", R::NotServed},
        // the room owner's controls (GameServerOwner.cpp)
        {CMD::CMD_PAUSE_DESK_REQ, "PauseDeskReq", R::Owner},
        {CMD::CMD_RESTART_DESK_REQ, "RestartDeskReq", R::Owner},
        {CMD::CMD_DISBAND_OXA_DESK, "DisbandOxaDeskReq", R::Owner},
        {CMD::CMD_SETTING_DESK_REQ, "SettingDeskReq", R::Owner},
        // the player card, thrown emoticons and invitations (GameServerSocial.cpp)
        {CMD::USER_INFO, "UserInfoReq", R::Social},
        {CMD::CMD_INTERACT_PHIZ, "InteractPhizReq", R::Social},
        {CMD::CMD_QUERY_OPEN_ID_BY_UIN, "QueryOpenIdByUinReq", R::Social},
        {CMD::CMD_INVITE_FRIEND, "InviteFriendReq", R::Social},
        // chat and voice
        {CMD::CHAT, "ChatReq", R::Here},
        // the desk statistics and hand records
        {CMD::PERIOD_STAT, "PeriodStatReq", R::Here},
        {CMD::CMD_GAME_LAST_RECORD, "GameLastRecordReq", R::Here},
        // the all-in options (GameServerAllIn.cpp)
        {CMD::CMD_INSURANCE_INFO, "InsuranceInfoReq", R::AllIn},
        {CMD::CMD_BUY_INSURANCE, "BuyInsuranceReq", R::AllIn},
        {CMD::CMD_SELL_INSURANCE, "SellInsuranceReq", R::AllIn},
        {CMD::CMD_SUPPLY_INSURANCE, "SupplyInsuranceReq", R::AllIn},
        {CMD::CMD_USER_AGREED_DIVIDE_REQ, "UserAgreedDivideReq", R::AllIn},
        {CMD::CMD_USER_DIVIDE_OR_MULTICARD_REQ, "UserDivideOrMulticardReq", R::AllIn},
        {CMD::CMD_USER_INSURANCE_ACTION_REQ, "UserInsuranceActionReq", R::AllIn},
        {CMD::CMD_USER_INSURANCE_DELAY_REQ, "UserInsuranceDelayReq", R::AllIn},
        {CMD::CMD_USER_INSURANCE_MAIN_REQ, "UserInsuranceMainReq", R::AllIn},
        {CMD::CMD_USER_INSURANCE_TYPE_REQ, "UserInsuranceTypeReq", R::AllIn},
    };
    return rows;
}

} // namespace

// Uploaded clips go out before the desks move on, so that a sender is looked up at the desk as it
// stood before this step.
void GameServer::advance(double dt) {
    takeVoiceUploads();
    desks_.advance(dt);
    // Checked after the desks' step, so that an invite code that has lost its desk in this very
    // step gets a new one at once.
    if (!desks_.byInvite(settings_.inviteCode)) {
        openStartupDesk(); // its time was over: the desktop client finds a new one under the same code
    }
}

// Searches from the top, and the first row with the command wins. The pointer refers to the static
// table, so the caller may keep it but does not own it.
const GameServer::RequestRow* GameServer::requestRow(int cmd) {
    for (const RequestRow& row : requestRows()) {
        if (row.cmd == cmd) {
            return &row;
        }
    }
    return nullptr;
}

// Checks run from the general to the particular: known command, readable body, signed in, at a
// desk. The first one that fails decides the error code, so an unserved command with a broken body
// is answered as unknown, not as a bad body.
GameServer::Answer GameServer::handle(ConnId conn, const ferry::Frame& frame) {
    const int cmd = static_cast<int>(frame.cmd);
    const RequestRow* row = requestRow(cmd);
    if (!row || row->route == Route::NotServed) {
        return {kErrUnknownCommand};
    }
    MessageReader req;
    // The first test is for an empty message name. When the body is skipped, req stays as
    // constructed, which is enough because the commands concerned read no field of it; one that
    // starts to read a field needs readsBody on in its row.
    if (*row->message && row->readsBody) {
        auto parsed = schema_->parse(kPackage + std::string(row->message), frame.body);
        if (!parsed) {
            return {kErrBadBody};
        }
        req = MessageReader(parsed);
    }
    // Has to stand before the session check: a connection that is just signing in has no player
    // yet.
    if (isSignIn(cmd)) {
        return signIn(conn, req);
    }
    // A connection without an entry gets one here with uin 0, which counts as not signed in. A
    // connection displaced by a newer sign-in also has uin 0 and is refused the same way.
    const std::int64_t uin = sessions_[conn].uin;
    if (!uin) {
        return {kErrNotSignedIn};
    }
    // Routed before the desk lookup, because these requests are also allowed to a player who is at
    // no desk.
    if (row->route == Route::Social) {
        return social(uin, cmd, req);
    }
    // Entering cannot wait for the desk check below, as the player may have no desk yet.
    if (cmd == CMD::INPUT) {
        return enterDesk(uin, req);
    }
    if (cmd == CMD::FRIEND_ONLINE) {
        return friendsOnline(uin);
    }
    // From here on a desk is required, so the cases below, exchange(), owner() and allIn() can use
    // it without another null check.
    Desk* desk = deskOf(uin);
    if (!desk) {
        return {kErrNotAtDesk};
    }
    // A successful disband can free the desk inside owner(), so the pointer must not be used after
    // this call; returning at once ensures that.
    if (row->route == Route::Owner) {
        return owner(uin, *desk, cmd, req);
    }
    if (row->route == Route::AllIn) {
        return allIn(uin, *desk, cmd, req);
    }
    switch (cmd) {
    case CMD::QUERY_DESK_ON_SHOW:
        return {kOk, "EvtDeskUserEnter", desk->queryDesk(uin)};
    case CMD::FOLLOW:
        return {desk->follow(uin, req.getInt("chips").value_or(0)), "FollowRsp"};
    case CMD::GIVEUP:
        // A bare code: the message name stays empty, so this answer has no body.
        return {desk->giveUp(uin)};
    case CMD::STAND_UP:
        return {desk->standUp(uin)};
    case CMD::AUTO_SIT_DOWN: {
        // Two separate outcomes: rc is the code of the answer, while the desk writes `result`
        // through the reference for the body.
        int result = kOk;
        int rc = desk->autoSitDown(uin, result);
        return {rc, "AutoSitDownRsp", json{{"result", result}}};
    }
    case CMD::CMD_GAME_USER_SIT_DOWN: {
        // A request without a seat is answered like one for an occupied seat, and the desk is not
        // asked. A missing carry_chips reads as 0.
        auto seat = req.getInt("seat_id");
        if (!seat) {
            return {kErrSeatTaken};
        }
        int rc = desk->sitDown(uin, static_cast<int>(*seat), req.getInt("carry_chips").value_or(0));
        // The desk's code is given twice, as the code of the answer and as `result` in its body.
        return {rc, "UserSitDownRsp", json{{"result", rc}}};
    }
    case CMD::CHECK_CHIP_TO_SET_DOWN:
        return {kOk, "CheckChipRsp", json{{"chips", desk->deskChips(uin)}}};
    case CMD::EXCAHNGE_CHIPS:
        return exchange(uin, req);
    case CMD::CMD_NOTIFY_SERVER_START:
        return {desk->notifyReady(uin), "NotifyServerStartRsp"};
    case CMD::CHAT:
        // A missing content_type goes to the desk as -1, so that it is not mistaken for an
        // explicit type 0.
        return {desk->chat(uin, static_cast<int>(req.getInt("content_type").value_or(-1)),
                           req.getString("content").value_or("")),
                "ChatRsp"};
    case CMD::CMD_OCCUPY_SEAT_REQ:
        return {desk->occupySeat(uin, static_cast<int>(req.getInt("action").value_or(-1))), "OccupySeatRsp"};
    case CMD::SHOW_CARDS_REQ: {
        // Keeps a missing card apart from card number 0: without the field the desk gets nullopt,
        // with a 0 it gets 0.
        auto card = [&](const char* field) -> std::optional<int> {
            auto v = req.getInt(field);
            return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
        };
        return {desk->showCards(uin, card("card1"), card("card2")), "ShowCardsRsp"};
    }
    case CMD::SET_SHOW_CARDS_REQ:
        // Exactly 1 switches showing on; 0, a missing field or any other number switches it off.
        return {desk->setShowCards(uin, req.getInt("show").value_or(0) == 1), "SetShowCardsRsp"};
    case CMD::CMD_OPENREST_SHARECARDS_REQ:
        return {desk->openRestOfBoard(uin), "OpenRestShareCardsRsp"};
    case CMD::CMD_USER_CALL_TIME:
        // With the test flag set, the request is refused as though the gold were short. The desk
        // is not called, so this request neither charges the player nor extends the turn.
        if (settings_.refuseTimeBank) {
            return {kErrNotEnoughGold};
        }
        return {desk->callTime(uin), "UserCallTimeRsp"};
    case CMD::CMD_SET_STRUDDLE:
        return {desk->setStraddle(uin, req.getInt("straddle").value_or(0) == 1), "SetStruddleRsp"};
    case CMD::CMD_GET_SUPPLY_CHIPS_INFO:
        return {kOk, "GetSupplyChipsInfoRsp", desk->supplyInfo(uin)};
    case CMD::CHIPS_EXCHANGE_CFG:
        return {kOk, "ChipsExchangeCfgRsp", desk->exchangeConfig()};
    case CMD::CMD_QUERY_DESK_REQ:
        return {kOk, "QueryDeskRsp", desk->deskInfo(uin)};
    case CMD::CMD_STAT_POP_CONFIRM_FOLD_REQ:
        // A statistic the server only counts; the desk keeps warning as its entry said.
        return {kOk, "StatPopConfirmFoldRsp", json{{"confirm_fold_flag", 0}}};
    case CMD::PERIOD_STAT: {
        // The statistics come as the push; the answer carries them too.
        json stats = desk->statistics(req.getString("uuid").value_or(""));
        // The table is computed once and used for both, so push and answer carry the same figures.
        // The push is issued before this method returns its answer.
        push(uin, CMD::PERIOD_STAT_NOTIFY, "EvtPeriodStatNotify", stats);
        return {kOk, "EvtPeriodStatNotify", stats};
    }
    case CMD::CMD_GAME_LAST_RECORD: {
        // Without round_id, or with 0, the desk is asked with nullopt; round_id 7 asks it for hand
        // 7.
        std::optional<std::int64_t> round = req.getInt("round_id");
        if (round && *round == 0) {
            round.reset(); // 0: no hand chosen
        }
        auto record = desk->handRecord(round, uin);
        // With no record found, the answer is the error code alone, without a body.
        return record ? Answer{kOk, "GameLastRecordRsp", *record} : Answer{kErrNoRecord};
    }
    case CMD::EXIT: {
        // Copied before leaving, because the members of the braced answer are evaluated left to
        // right: exit() has already run when the body is built.
        const std::int64_t deskid = desk->options().deskid;
        return {desk->exit(uin, 0), "GameExitDeskRsp", json{{"deskid", deskid}}};
    }
    default:
        // Catches a row routed Here that has neither a case nor a branch above.
        return {kErrUnknownCommand};
    }
}

// The configuration is serialized once, and the same string is both signed and stored. Encoding it
// again for either use would risk a signature over bytes that differ from the ones sent.
std::string GameServer::signedConfig() const {
    const std::string body = encode("GameConfig", Rooms::configTable());
    // The test flag signs with a key the client does not hold.
    const std::string key = settings_.wrongConfigKey ? settings_.signingKey + "-wrong" : settings_.signingKey;
    // The message type comes from the schema at run time, so the fields are found by name and set
    // through reflection. A field renamed in the schema has to be renamed here too.
    auto signedBody = schema_->newMessage(std::string(kPackage) + "SignedBody");
    const auto* d = signedBody->GetDescriptor();
    const auto* r = signedBody->GetReflection();
    r->SetString(signedBody.get(), d->FindFieldByName("body"), body);
    r->SetString(signedBody.get(), d->FindFieldByName("sign"), Digest::bodySign(key, body));
    return native::pb::SchemaRuntime::serialize(*signedBody);
}

// Accepts the request in stages: the sign, then the account, then the sessions. Sessions are left
// alone until both checks have passed, so a refused attempt does not disturb a player signed in
// elsewhere, nor the connection's own session.
GameServer::Answer GameServer::signIn(ConnId conn, const MessageReader& req) {
    if (settings_.refuseSignIn) {
        return {kErrSignInRefused};
    }
    const std::string openid = req.getString("openid").value_or("");
    const std::string token = req.getString("access_token").value_or("");
    const std::string sign = req.getString("sign").value_or("");
    // Recomputed from the openid and token as received; a missing field counts as an empty string
    // and goes through the same comparison. It comes before the account lookup, so a request with
    // a wrong sign does not reach accounts_.
    if (sign != Digest::loginSign(settings_.signingKey, openid, token)) {
        ServerLog::info(TAG, "sign-in of openid " + ServerLog::quote(openid) + " refused: bad sign");
        return {kErrBadSign};
    }
    Player* player = accounts_.signIn(openid, token);
    if (!player) {
        ServerLog::info(TAG, "sign-in of openid " + ServerLog::quote(openid) +
                                 " refused: unknown account or token");
        return {kErrUnknownAccount};
    }
    // One connection per account: an older one hears that the account signed in elsewhere.
    if (auto old = connOf_.find(player->uin); old != connOf_.end() && old->second != conn) {
        // The notice must be sent before the connection is closed below, or the old client would
        // not learn why it was dropped.
        ferry::Frame notice;
        notice.cmd = CMD::CMD_EVENT_USER_LOGIN_ELSEWHERE;
        send(old->second, notice);
        // Cleared now rather than when the close is reported, so that a desk request still
        // arriving on the old connection is answered as not signed in instead of acting for the
        // player.
        sessions_[old->second].uin = 0;
        transport_.setSignedIn(old->second, false);
        // Closed once the push is out: kept open, it came back on its own and threw the new sign-in
        // out in turn, for ever.
        transport_.close(old->second);
    }
    // Both directions are set together: sessions_ tells whose request came in, connOf_ tells which
    // connection belongs to a player. The assignment to connOf_ replaces the displaced
    // connection's entry.
    sessions_[conn].uin = player->uin;
    connOf_[player->uin] = conn;
    transport_.setSignedIn(conn, true);
    ServerLog::info(TAG, "connection " + std::to_string(conn) + " signed in as uin " +
                             std::to_string(player->uin));

    // Stays 0 unless the player still has a seat. This is the same condition under which
    // enterDesk() accepts a re-entry by roomid, so a client is not pointed to a room it would be
    // refused.
    std::int64_t oldRoom = 0;
    if (Desk* desk = deskOf(player->uin); desk && desk->isSeated(player->uin)) {
        oldRoom = desk->options().roomid;
    }
    // A fresh key of 16 hexadecimal digits for each successful sign-in.
    std::string key;
    for (int i = 0; i < 16; ++i) {
        key += "0123456789abcdef"[Deck::uniform(rng_, 16)];
    }
    // Handed to the inbox before the answer is returned, so the key is known there by the time the
    // client can use it.
    keepUploadKey(player->uin, key);
    json body = {{"uin", player->uin},
                 {"key", key},
                 {"nick", player->nick},
                 {"sex", player->sex},
                 {"gold", player->gold},
                 {"win", 0},
                 {"lose", 0},
                 {"level", 1},
                 {"vip_level", 0},
                 {"invite_code", ""},
                 {"online", 1},
                 {"old_roomid", oldRoom},
                 {"room_type", 0},
                 {"patch_update",
                  UpdateFolder::patchRecord(settings_.updateDir, settings_.updateStatus, settings_.webPort,
                                            req.getString("res_md5").value_or(""))}};
    // Built by hand instead of from the table alone, because the signed configuration is available
    // as serialized bytes and has to be placed in the `config` field.
    auto msg = schema_->newMessage(std::string(kPackage) + "UserRegRsp");
    native::pb::TableFill::fill(*msg, body);
    std::string config = signedConfig();
    const auto* field = msg->GetDescriptor()->FindFieldByName("config");
    // Parses those bytes straight into the nested message. The signed text is a single string
    // value inside it, so it passes through unchanged and its signature still fits.
    native::pb::SchemaRuntime::parseInto(*msg->GetReflection()->MutableMessage(msg.get(), field), config);
    Answer a{kOk, "UserRegRsp"};
    a.bytes = native::pb::SchemaRuntime::serialize(*msg);
    return a;
}

// Picks the desk by the first way that applies: new_desk equal to 1, then an invite code, then a
// positive roomid. A request with both new_desk 1 and a code therefore opens a new desk. The
// player's current desk is left once the target is known to be open, so a wrong code costs nobody
// a seat.
GameServer::Answer GameServer::enterDesk(std::int64_t uin, const MessageReader& req) {
    Desk* target = nullptr;
    Desk* current = deskOf(uin);
    const std::string invite = req.getString("invite_code").value_or("");
    if (req.getInt("new_desk").value_or(0) == 1) {
        int error = kOk;
        // On failure the reason comes back through `error` and becomes the code of the answer.
        target = createDesk(uin, &req, error);
        if (!target) {
            return {error};
        }
    } else if (!invite.empty()) {
        target = deskByInvite(invite);
    } else if (req.getInt("roomid").value_or(0) > 0) {
        // Re-entry: the desk at which the player still sits.
        target = current && current->isSeated(uin) ? current : nullptr;
    } else {
        // None of the three ways was named, so there is nothing to look for; this is told apart
        // from a desk that was named but not found.
        return {kErrBadBody};
    }
    if (!target) {
        return {kErrDeskNotFound};
    }
    // A desk that is found but already closed is answered like one that does not exist.
    if (target->closed()) {
        return {kErrDeskNotFound};
    }
    // Coming back to the same desk skips the exit, which would otherwise take a returning player
    // away from the desk being re-entered.
    if (current && current != target) {
        current->exit(uin, 0);
    }
    target->enter(profileOf(uin));
    // Recorded for the registry after the desk has taken the player in, since later requests find
    // the desk by the player's uin.
    desks_.entered(uin, *target);
    const auto& o = target->options();
    return {kOk, "GameEnterDeskRsp",
            json{{"deskid", o.deskid}, {"roomid", o.roomid}, {"invite_code", o.inviteCode}}};
}

GameServer::Answer GameServer::friendsOnline(std::int64_t uin) {
    // The other players signed in now stand in for the host app's online friends.
    json friends = json::array();
    // connOf_ is ordered by its key, so the friends are listed by ascending uin.
    for (const auto& [other, conn] : connOf_) {
        const Player* p = accounts_.byUin(other);
        // Leaves out the asking player, bots, and a uin for which no account is found.
        if (other == uin || !p || p->bot) {
            continue;
        }
        const Desk* desk = deskOf(other);
        // desk_id is 0 for a player who is signed in but at no desk.
        friends.push_back({{"desk_id", desk ? desk->options().deskid : 0},
                           {"sex", p->sex},
                           {"nick", p->nick},
                           {"uin", p->uin},
                           {"gold", p->gold},
                           {"portrait", ""},
                           {"openid", p->openid}});
    }
    return {kOk, "FriendOnlineRsp", json{{"friends", friends}}};
}

// Relies on handle() having found a desk for this uin; a new caller must make the same check
// first, because the pointer is used without a test.
GameServer::Answer GameServer::exchange(std::int64_t uin, const MessageReader& req) {
    Desk* desk = deskOf(uin);
    std::optional<int> seat;
    // A seat that was not named stays nullopt, so the desk can tell it from seat 0.
    if (auto s = req.getInt("seat_id")) {
        seat = static_cast<int>(*s);
    }
    ExchangeResult r = desk->exchange(uin, req.getInt("exchange_chips").value_or(0),
                                      static_cast<int>(req.getInt("immediately").value_or(0)), seat);
    // The gold is read after the exchange, so the client gets the balance as it stands afterwards.
    // The figures are returned with an error code as well.
    return {r.code, "ExchangeChipsRsp",
            json{{"total_buyin_chips", r.totalBuyin},
                 {"exchanged", r.exchanged},
                 {"chips", r.chips},
                 {"gold", gold(uin)}}};
}

} // namespace srv
