// Desk: the desk model `Cache.desk`, the client's copy of the desk at which the player sits or
// watches: the desk's settings, every user seen at it and which of them are seated, the player's own
// action state, the community cards, the pots, the owner information, the straddle and all-in
// records and the last result. One instance, made with the stores (`install` registers how) and
// kept for the whole run; never persisted. The table controller applies every desk push to it
// through the update operations below before anything is drawn, then checks the desk fingerprint
// against it (`judgeMD5Checksum`); views and widgets read it. Operations are synchronous, never
// throw, and read decoded messages by field name: a field a message lacks leaves the copied field
// empty; whole-number fields read as 0 when absent. Frame-loop thread only.
// Implementation by concern: Desk.cpp (records and entry), DeskHand.cpp (hand updates),
// DeskState.cpp (owner, straddle, all-in, settlement state and queries), DeskFingerprint.cpp.
#pragma once

#include "cache/DeskRecords.h"
#include "native/protobuf/MessageReader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Desk {
public:
    static constexpr const char* TAG = "Desk";
    static constexpr int64_t kDefaultTime = 20;

    using Reader = native::pb::MessageReader;

    // Registers with the stores how the desk model is made and emptied (before Cache::reset).
    static void install();

    // --- records and entry ---
    void updateCacheByInput(const Reader& msg);
    void updateByShareCards(const Reader& msg);
    void updateTotalChipsDetails(const Reader& msg, std::string_view field = "total_chips_detail");
    void updateCardsFormation(const Reader& msg, std::string_view field = "users");
    std::optional<int64_t> getSelfCardTypeByKey(int64_t openCards) const;
    // Replaces the cards, then copies the other fields, from the message's `play_info`; a message
    // without one leaves the state as it is.
    void updatePlayInfo(const Reader& msg);
    const std::vector<int64_t>& getShareCards() const { return _share_cards; }
    const std::vector<int64_t>& getNotOverMultiShareCards() const { return not_over_multi_cards; }

    // --- hand updates ---
    void updateCacheByStart(const Reader& msg);
    void updateCacheByStartWithRealy(const Reader& msg);
    void updateCacheByOver(const Reader& msg);
    void updateCacheBySitDown(const Reader& msg);
    void updateCacheByStandUp(const Reader& msg);
    void updateCacheByGiveUp(const Reader& msg);
    void updateUserByExit(const Reader& msg);
    void updateCacheByBet(const Reader& msg);
    void removeExitUser(int64_t uin);
    // The records of the given uins (of `_winners` without a list), any known user, at the same
    // positions; an unknown uin gives an empty entry.
    std::vector<std::optional<DeskUser>>
    getWinnerList(const std::optional<std::vector<int64_t>>& uins = {}) const;
    std::vector<std::vector<std::optional<DeskUser>>> getMultiWinnerList() const;
    const std::vector<DeskResultPot>& getResult() const { return _result; }
    const std::vector<DeskSettle>& getNetProfit() const { return net_profits; }

    // --- owner, straddle, all-in and settlement state ---
    // The seated users, and every user the desk knows (by uin). The pointers live
    // until a record is dropped. The const forms serve the readers (views read the model as const).
    std::vector<DeskUser*> getUserList();
    std::vector<const DeskUser*> getUserList() const;
    std::vector<DeskUser*> getAllUserList();
    std::vector<const DeskUser*> getAllUserList() const;
    int getUserNumber() const { return static_cast<int>(_currentList.size()); }
    bool _checkUserInList(std::optional<int64_t> uin) const;
    bool getSitDownByUin(std::optional<int64_t> uin) const { return _checkUserInList(uin); }
    // The record of a seated uin, else null. The pointer lives until the record is dropped.
    DeskUser* getUserByUin(std::optional<int64_t> uin);
    const DeskUser* getUserByUin(std::optional<int64_t> uin) const;
    // The record of any known uin, seated or not, else null.
    DeskUser* getUserWithUinInAll(std::optional<int64_t> uin);
    const DeskUser* getUserWithUinInAll(std::optional<int64_t> uin) const;
    bool getIsMasterByUin(std::optional<int64_t> uin) const;
    bool isPlayingGame(std::optional<int64_t> uin) const;
    bool fullDeskCanNotSupply(std::optional<int64_t> uin) const;
    int64_t getEnterTotal() const;
    const DeskCustomizeInfo& getCustomizeInfo() const { return _customize_info; }
    const std::vector<DeskStraddleUser>& getStraddleUsers() const { return straddleUsers; }
    bool getIsGaming() const { return isGaming; }
    bool getIsGamingRealy() const { return isGamingRealy; }

    bool isDelaySettle() const { return true; }
    bool isGameOverAndDelaySettling() const { return isDelaySettle() && isGameOverSettling; }
    bool isRiskSettle() const;
    bool isGameOverAndRiskSettling() const { return isRiskSettle() && isGameOverSettling; }

    void updateChipsByUin(std::optional<int64_t> uin, std::optional<int64_t> chips);
    void updateMyDeskChips();
    void updateCallTime(std::optional<int64_t> seconds) { call_time = seconds; }
    void updateMyTotalBuyin(std::optional<int64_t> value) { total_buyin_chips = value.value_or(0); }
    void updateCustomizeInfo(const Reader& cmData);
    void updateMyStraddle(const Reader& straddle);
    void updateStraddleUser(const Reader& msg, std::string_view field = "straddles");
    void setIsGamingRealy(std::optional<bool> flag);
    void setIsGaming(std::optional<bool> flag) { isGaming = flag.value_or(false); }
    void updateClaimList(const Reader& msg);
    void updateRiskInfo(const Reader& msg);
    void updateBuyInsuranceInfo(const Reader& msg);
    void updateProtocolPollInfo(const Reader& msg);
    void updateInsuranceActionInfo(const Reader& msg);
    void updateQueryDeskInfo(const Reader& msg);
    void updateWhenPauseGame(const Reader& msg);
    void updateSettinDeskInfo(const Reader& msg);
    void updateRecordInDeskRoundID(const Reader& reply);

    // --- fingerprint, end of a hand, emptying ---
    // What the check text reads of a seated user.
    struct CheckUser {
        OptInt uin, seatid, status, chips;
    };
    struct CheckContent {
        std::vector<CheckUser> users; // seated, sorted by seat
        bool withUsers = false, withCards = false, withTotal = false;
    };
    // True when the push counts as matching (no fingerprint, a settlement on screen, a text that
    // cannot be built, or equal digests); false on a mismatch, which is logged.
    bool judgeMD5Checksum(int cmd, std::optional<std::string_view> fingerprint,
                          std::optional<int64_t> leaveOut = std::nullopt) const;
    CheckContent getMD5CheckContent(int cmd, std::optional<int64_t> leaveOut = std::nullopt) const;
    // The check text; nothing when a seated record lacks uin, status or chips.
    std::optional<std::string> getMD5CheckString(const CheckContent& content) const;
    void updateCheckLeftCardInfo(const Reader& msg);
    void updateStatusByUin(std::optional<int64_t> uin, std::optional<int64_t> status);
    void readyForNextRound() { total_chips = 0; }
    void clearShareCard() { _share_cards.clear(); }
    void clearMultiCards() { multi_cards.clear(); }
    void setUsersStatus(int64_t status);
    void remove();
    int getCurrentPlayingNum() const { return getUserNumber(); }

    // The own uin (`uin` of `Cache.user`).
    static std::optional<int64_t> myUin();

    // --- desk fields ---
    OptInt roomid = 0;
    OptInt deskid;
    OptInt op_uin = 0;
    OptInt status = 0;
    OptInt dealer = 0;
    OptInt dealer_seatid = 0;
    OptInt sb_seatid, bb_seatid;
    OptInt next_uin;
    OptInt player_op_past_time = 0;
    OptInt total_chips = 0;
    OptInt seat_limit;
    OptText invite_code;
    OptInt round_id;
    OptInt group_id;
    OptText group_name;
    OptInt defaultTime;
    OptInt is_call_time, call_time, total_call_time;
    OptInt insurance, need_protocolpool, need_multiplecard, need_buyin_authority, need_enter_authority;
    OptInt previous_bet, must_spend, straddle_delay_time, must_straddle;
    OptInt reverse_show_cards_order, settle_status, immediate_effect;
    OptInt carry_min_multi, carry_max_multi, carry_min, carry_max, carry_limit;
    OptInt total_buyin_chips;
    OptInt confirm_fold_flag, op_active, action_code, desk_chips;
    OptInt risk_result_turn_round, risk_result_river_round;
    OptInt risk_type, show_rest_cards, remain_time;
    OptText prompt;
    bool isGaming = false;
    bool isGamingRealy = false;
    bool isGameSettling = false;
    bool isGameOverSettling = false;
    bool isMyGameSettling = false;

    // Kept here for the table controller and view.
    OptInt old_deskid;
    std::optional<int> iSelectedToSetDown;
    OptText game_type;
    bool isShowLeftCard = false;

    // --- users, cards, pots ---
    std::map<int64_t, DeskUser> _user;
    std::vector<int64_t> _currentList;
    DeskPlayInfo play_info;
    std::vector<int64_t> _share_cards;
    std::vector<int64_t> not_over_multi_cards;
    std::vector<DeskPot> total_chips_detail;
    std::map<int64_t, std::map<int64_t, OptInt>> cardsFormation;

    // --- the last result ---
    std::vector<int64_t> _winners;
    std::vector<DeskResultPot> _result;
    std::vector<DeskSettle> net_profits;
    std::vector<DeskClaim> claim_list;
    std::vector<DeskMultiBoard> multi_cards;
    std::vector<std::vector<int64_t>> multi_winners;
    std::optional<DeskOpUser> op_user;

    // --- owner, straddle, all-in, records ---
    DeskCustomizeInfo _customize_info;
    std::optional<DeskStraddleMy> straddleMy;
    std::vector<DeskStraddleUser> straddleUsers;
    std::optional<DeskRiskNormalInfo> riskNormalInfo;
    std::optional<DeskBuyInsuranceInfo> buyInsuranceInfo;
    std::optional<DeskProtocolPollInfo> protocolPollInfo;
    std::optional<DeskInsuranceActionInfo> insuranceActionInfo;
    std::optional<DeskLeftCardsInfo> leftCardsInfo;
    std::optional<std::vector<DeskRecordPage>> recordRoundID;
    std::optional<int> recordChipSelected;

private:
    // getMD5CheckContent and getMD5CheckString into buffers kept by the caller (the judge of every
    // push reuses its own); false when the text cannot be built.
    void fillMD5CheckContent(int cmd, std::optional<int64_t> leaveOut, CheckContent& content) const;
    bool writeMD5CheckString(const CheckContent& content, std::string& text) const;

    bool isOwn(const OptInt& uin) const;
    // Copies the named desk fields of the message.
    void copyDesk(const Reader& msg, std::initializer_list<std::string_view> names);
    // The record of an entry's uin, taken or made; null (logged) for an entry without uin.
    DeskUser* takeRecord(const Reader& entry);
    void appendSeated(int64_t uin);
    // The kept values of a user while a settlement is on screen.
    static void keepSettled(DeskUser& rec, const DeskUser& before);
    // The users of a sit-down or stand-up push (the named fields of each), seated in message order;
    // while a settlement is on screen the others keep what it shows.
    void takeSeatedKeepingSettled(const Reader& msg, std::span<const std::string_view> fields, bool settling);
    void takePots(const Reader& msg);
    // The fold and exit: op_user from the message, applied to its seated record or dropping it.
    void takeOpUser(const Reader& msg, bool withCallTime);
    void computeCarryLimits();
};
