// One desk: its members (players seated or watching, and bots), the seats, the chips held at the
// desk, and the running hand. Every request of a member that concerns the desk lands here and
// answers with a result code; every change goes out as the pushes the client reads, each checked
// push with the fingerprint of the desk after the change. Time passes only through advance(dt): it
// fires the bots' actions after their think time, a turn's time-out (check or fold), the straddle
// window, the next street, the next hand (after the hand pause and the seated players' ready notices,
// or a limit), the room owner's decisions on buy-ins, the end of kept seats and the desk clock, which
// closes the desk. Owned by the GameServer; single-threaded. Implementation spread over:
//   Desk.cpp        members, seats, chips
//   DeskHand.cpp    hands and time
//   DeskTable.cpp   the table's services: chat, shown cards, the rest of the board, the time bank,
//                   seat keeping, the straddle, buy-in information
//   DeskOwner.cpp   buy-in approval, the owner's pause and settings, the desk clock and closing;
//                   the owner's requests: pause, restart, disband, new settings
//   DeskPushes.cpp  push bodies and fingerprints
//   DeskSocial.cpp  thrown emoticons and invitations to the desk
//   PlayerTally.*   each player's running statistics across hands, for the player card
//   DeskAllIn*.cpp  the all-in order: the way chosen, insurance and its claims, the pot split,
//                   the board run several times, time bought for the order, the insurance pool:
//     DeskAllIn.cpp          opening an order (the leader, the outs, the pushes), its time, dealing on
//     DeskAllInRequests.cpp  the leader's requests: way, live choice, back to choosing, time, purchase
//     DeskAllInClaims.cpp    claims on the card that comes, premiums at the hand's end, the insurer
//     DeskAllInProposals.cpp the split and runs proposed, the opponent's consent, the agreed settlement
//     DeskAllInBots.cpp      a bot leader's play, a bot opponent's answer, the scenario's "allin" block
//     DeskAllInPool.cpp      the insurance pool: its record, the insurer's investment and top-ups
//   DeskReadiness.cpp  the players' readiness for the next hand
#pragma once

#include "server/desk/AllInOrder.h"
#include "server/desk/DeskHost.h"
#include "server/desk/DeskOptions.h"
#include "server/desk/DeskRecords.h"
#include "server/desk/MemberProfile.h"
#include "server/desk/Scenario.h"
#include "server/poker/BotPolicy.h"
#include "server/poker/Hand.h"
#include "server/poker/InsurancePool.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace srv {

// Why a seated player stood up, as the stand-up push's `reason` says it.
enum class StandUpReason : int {
    Other = 0,       // asked to, a kept seat ran out, a buy-in was refused
    LackMoney = 1,   // no chips left for the next hand
    MissedTurns = 2, // let too many turns in a row run out
};

struct ExchangeResult {
    int code = 0;
    std::int64_t totalBuyin = 0;
    int exchanged = 0; // 1 on the table now, 0 after the running hand
    std::int64_t chips = 0;
};

class Desk {
public:
    static constexpr const char* TAG = "Desk";

    Desk(DeskOptions options, DeskTiming timing, DeskHost& host, std::uint64_t seed,
         const Scenario* scenario = nullptr);

    const DeskOptions& options() const { return options_; }

    // Entering and leaving. enter() sends the own enter push and tells the others.
    int enter(const MemberProfile& profile);
    int exit(std::int64_t uin, int reason = 0, const std::string& prompt = "");
    // The player's connection went away: a watcher leaves quietly, a seated player keeps the seat
    // until the next hand starts.
    void disconnect(std::int64_t uin);
    // The answer of the desk re-query: the enter message as the player's own entry.
    nlohmann::json queryDesk(std::int64_t uin) const;

    // Seats and chips.
    int autoSitDown(std::int64_t uin, int& result);
    int sitDown(std::int64_t uin, int seat, std::int64_t carryChips);
    int standUp(std::int64_t uin);
    std::int64_t deskChips(std::int64_t uin) const;
    ExchangeResult exchange(std::int64_t uin, std::int64_t amount, int immediately, std::optional<int> seat);
    // A bot enters (the others hear it) and sits at the first free seat with the most chips a buy-in
    // allows.
    bool addBot(const MemberProfile& profile);

    // The player's table is cleared and ready for the next hand (the ready notice).
    int notifyReady(std::int64_t uin);

    // The table's services (DeskTable.cpp); each answers a result code and changes nothing on a
    // refusal.
    int chat(std::int64_t uin, int contentType, const std::string& content);
    // Shows cards of the player's last hand after its result (one or both of its hole cards).
    int showCards(std::int64_t uin, std::optional<int> card1, std::optional<int> card2);
    int setShowCards(std::int64_t uin, bool show);
    // The player pays to see the rest of the board of a hand that ended before the river.
    int openRestOfBoard(std::int64_t uin);
    // The player whose turn it is buys time.
    int callTime(std::int64_t uin);
    // action 1: keep my seat while I am away (after the running hand); 0: cancel.
    int occupySeat(std::int64_t uin, int action);
    // straddle 1: straddle in this hand's window, and from now on whenever the seat allows; 0: not.
    int setStraddle(std::int64_t uin, bool straddle);
    nlohmann::json supplyInfo(std::int64_t uin) const;    // GetSupplyChipsInfoRsp
    nlohmann::json exchangeConfig() const;                // ChipsExchangeCfgRsp
    nlohmann::json deskInfo(std::int64_t receiver) const; // QueryDeskRsp
    nlohmann::json statistics(const std::string& knownUuid) const;
    std::optional<nlohmann::json> handRecord(std::optional<std::int64_t> roundId,
                                             std::int64_t receiver) const;
    // The desk's time ran out: every member has left, and nobody may enter any more.
    bool closed() const { return closed_; }

    // The hand.
    int follow(std::int64_t uin, std::int64_t chips);
    int giveUp(std::int64_t uin);
    void advance(double dt);

    // --- the room owner's controls (DeskOwner.cpp) ---
    // The owner's requests. Each answers a result code: kErrNotOwner from anybody but the owner, and
    // a refusal changes nothing. Every member hears the outcome.
    // Pause: between hands at once (immediate_effect 1); during a hand the desk says paused with
    // immediate_effect 0, and 1 again when that hand is over. The next hand waits for the restart.
    int pauseDesk(std::int64_t uin);
    // Restart: the restart push, then the next hand as usual. A desk that is not paused: kOk, nothing.
    int restartDesk(std::int64_t uin);
    // Disband: only while nobody but the owner is seated (kErrOthersSeated). Every member leaves with
    // the disband reason, chips go back as gold, and the desk is closed for its registry to free.
    int disband(std::int64_t uin);
    // New settings: the buy-in multiples (1 to 7 and 2 to 8, the upper above the lower; an absent
    // one keeps its end), the approvals (0 or 1; absent keeps), and extra time: `extraSeconds` bought
    // for `price` gold under offer `buyType` (1: none). Checked whole before anything changes.
    struct OwnerSettings {
        std::optional<int> carryMinMulti, carryMaxMulti;
        std::optional<int> needBuyinAuthority, needEnterAuthority;
        int buyType = 1;
        int extraSeconds = 0;
        std::int64_t price = 0;
    };
    int changeSettings(std::int64_t uin, const OwnerSettings& s);
    // --- end of the room owner's controls ---

    // --- the player card, thrown emoticons and invitations (DeskSocial.cpp, PlayerTally.*) ---
    // `from` throws emoticon `id` (checked by the caller) at `to` for `price` gold of the thrower's
    // account: both must be seated here (kErrPhizNotSeated; kErrNotAtDesk for a thrower who is not a
    // member), not at themselves (kErrBadBody), and the thrower must hold the price
    // (kErrNotEnoughGold); a refusal takes nothing. Every member hears CMD_INTERACT_PHIZ_NTF.
    int throwPhiz(std::int64_t from, std::int64_t to, int id, std::int64_t price);
    // --- end of the player card ---

    // --- chat and voice (DeskTable.cpp) ---
    // Text and voice come from a seated member or the room owner; emoji from any member.
    bool mayChat(std::int64_t uin) const;
    // A voice clip that `uin` uploaded to the web host, at `url` (its address followed by
    // "?voice_time=" and its seconds), pushed as a voice chat to the desk when `uin` may chat.
    int voiceChat(std::int64_t uin, const std::string& url);
    // After every `everyHands`-th hand (0: never) a bot sends a text, an emoji and the voice clip at
    // `clipUrl`. Set once, before the first hand.
    void setBotChat(int everyHands, std::string clipUrl);
    // --- end of chat and voice ---

    // --- the desk statistics and hand records (DeskRecords.*) ---
    // --- end of the statistics and records ---

    // --- the all-in options: order and insurance (DeskAllIn*.cpp) ---
    // The all-in order opens by itself (see DeskAllIn.cpp); these are the leader's requests on it,
    // each with the order's id. Refused (nothing changes): kErrNotAtDesk, kErrNoAllInOrder (no order,
    // or another one's id), kErrNotAllInLeader, kErrAllInWayClosed (not in the way in force),
    // kErrBadInsurance, kErrAllInTimeUsedUp, kErrNotEnoughGold.
    // type 0 deals on (from any way, but not where every out must be insured); 1 split, 2 several
    // runs, 3 insurance become the way in force (while choosing).
    int chooseAllInWay(std::int64_t uin, const std::string& orderId, int type);
    // The leader's live choice, echoed to the desk (insurance: outs among the order's, the slider's
    // fraction in hundred-millionths; a split: a share of 1..99, a run count of 2 or 3, echoed with the
    // way and the desk's parts of the pot as pot_gold; kErrBadProposal otherwise).
    int allInAction(std::int64_t uin, const AllInAction& action);
    // Back to choosing a way, when the order opened with two ways or more.
    int backToAllInChoice(std::int64_t uin, const std::string& orderId);
    // A time-bank use for the order: the first free, then 100 gold more for each one.
    int buyAllInTime(std::int64_t uin, const std::string& orderId);
    // The purchase (bought 1) or dealing on (0); `answer` gets the BuyInsuranceRsp table. The server
    // prices the purchase itself and refuses a claim or a system refund that differs.
    int buyInsurance(std::int64_t uin, const InsuranceRequest& request, nlohmann::json& answer);
    const AllInOrder* allInOrder() const { return order_ ? &*order_ : nullptr; }
    const InsurerLedger& insurer() const { return insurer_; }
    // --- end of the all-in order and insurance ---

    // --- the all-in options: the pot split and several runs (DeskAllIn*.cpp) ---
    // The leader proposes, in the way in force: a split (type 1) taking `divideCount` per cent (1..99)
    // of the pot at stake, or the rest of the board run `multicardCount` times (type 2, divide_count
    // 100, 2 or 3 runs). Everybody hears the proposal; the order's countdown stands still until the
    // opponent answers or the answer's time (consentTime + 2 s) lapses. Runs without consent are run
    // at once. Refused besides the order's checks: kErrBadProposal (a share, count or type that does
    // not fit, or no pot to share), kErrProposalPending (one waits for its answer already).
    int proposeAllIn(std::int64_t uin, const std::string& orderId, int type, int divideCount,
                     int multicardCount);
    // The opponent's one answer to the proposal (type as proposed): agreed settles the hand as
    // proposed, refused lets the order run on. Refused: kErrNotAtDesk, kErrNoAllInOrder,
    // kErrNoProposal (none waits: never made, answered or lapsed), kErrNotOpponent, kErrBadProposal.
    int answerAllInProposal(std::int64_t uin, const std::string& orderId, int type, bool agree);
    // The insurance pool (DeskAllInPool.cpp), each answering its message's table in `answer`: the
    // pool's record (InsuranceInfoRsp; uin 0 while nobody runs it) for any member; the sender becomes
    // the insurer investing `investGold` (SellInsuranceRsp): kErrNoPool on a desk without insurance,
    // kErrPoolTaken, kErrPoolGoldGate below 5000 big blinds of gold (bots included), kErrPoolRange
    // outside the pool's [min, max], kErrNotEnoughGold; the insurer tops the pool up to the new total
    // `supplyGold` (SupplyInsuranceRsp): kErrNotInsurer, kErrPoolRange (below the minimum or the
    // pool, above the pool plus the maximum), kErrNotEnoughGold. A refusal moves no gold.
    int insurancePool(std::int64_t uin, nlohmann::json& answer) const;
    int sellInsurance(std::int64_t uin, std::int64_t investGold, bool autoSupply, nlohmann::json& answer);
    int supplyInsurance(std::int64_t uin, std::int64_t supplyGold, bool autoSupply, nlohmann::json& answer);
    // --- end of the pot split and several runs ---

    // --- table faults ---
    // --- end of table faults ---

    // --- reliability (DeskReadiness.cpp) ---
    // --- end of reliability ---

    bool isMember(std::int64_t uin) const { return members_.count(uin) > 0; }
    // Some member is a person (seated, watching or away), not a bot.
    bool hasHumans() const;
    bool isSeated(std::int64_t uin) const;
    // A hand is dealt and not yet paid out (its last action's pushes still describe it).
    bool handRunning() const { return hand_ && !hand_->settled(); }
    int handsPlayed() const { return handsPlayed_; }
    std::int64_t chipsOnTable() const; // at the seats, held by standing members and in the pot
    // Chips bought in (and bots' refills) less the chips that left with their players: after every
    // hand it must equal chipsOnTable(). A hand that breaks this is logged as an error and counted;
    // with DeskTiming::strictChips the process stops.
    std::int64_t chipsBroughtIn() const { return brought_; }
    int chipFaults() const { return chipFaults_; }

private:
    struct Member {
        MemberProfile profile;
        int seat = -1;            // -1: watching
        std::int64_t chips = 0;   // at the seat, or held at the desk while standing
        std::int64_t pending = 0; // a top-up waiting for the end of the hand
        std::int64_t totalBuyin = 0;
        bool present = true;       // a human whose connection is at the desk
        std::size_t scriptPos = 0; // next scripted action of a bot in the current hand
        bool dealt = false;        // dealt into the running hand and still at its seat
        int missedTurns = 0;       // turns in a row that ran out on the player
        bool awaitReady = false;   // the next hand waits for this player's ready notice
        bool showAlways = false;   // show the hand at every hand's end
        bool straddle = false;     // straddle whenever the seat allows
        int callTimes = 0;         // time bank uses in the running hand
        bool callTimeUsing = false;
        // Seat keeping: asked for during a hand, then kept until `keptUntil`.
        enum class Keep { None, Asked, Kept, Approval } keep = Keep::None;
        double keptUntil = 0;
    };
    // A buy-in that waits for the room owner.
    struct PendingBuyIn {
        std::int64_t uin = 0;
        std::int64_t amount = 0;
        std::optional<int> seat;
        double due = 0;
    };
    enum class Wait { None, Turn, Deal, NextHand, Straddle, Paused, Order };
    enum class Checked { Users, UsersCardsTotal };

    // Desk.cpp
    Member* member(std::int64_t uin);
    const Member* member(std::int64_t uin) const;
    std::optional<int> freeSeat() const;
    bool seatFree(int seat) const;
    bool inHand(const Member& m) const;
    std::int64_t chipsOf(const Member& m) const;
    int statusOf(const Member& m) const;
    int occupyStatus(const Member& m) const; // 0 none, 1 asked for, 2 kept
    int occupyTime(const Member& m) const;   // seconds the seat stays kept
    // Seated and playing the next hand: not a seat kept or held for a buy-in's approval.
    bool plays(const Member& m) const {
        return m.seat >= 0 && m.keep != Member::Keep::Kept && m.keep != Member::Keep::Approval;
    }
    ExchangeResult applyExchange(Member& m, std::int64_t amount);
    void seat(Member& m, int seatid);
    void leaveHand(Member& m);
    void leaveSeat(Member& m, StandUpReason reason);
    // The seat ends without the player asking (a kept seat runs out, a buy-in is refused, turns run
    // out): the player stays to watch, or leaves the desk when away, as a watcher who goes away does.
    void loseSeat(Member& m, StandUpReason reason);
    // Chips leave the desk with a player: a human's become gold again.
    void takeAway(const MemberProfile& who, std::int64_t chips);
    bool buyIn(Member& m, std::int64_t amount);

    // DeskHand.cpp
    void tryStartHand();
    // When the scheduled next hand is due: the hand pause, longer while a ready notice is awaited.
    double nextHandDue() const;
    void readyNoLonger(Member& m);
    void startHand();
    void refillBots();
    void botsComeAndGo();
    int act(std::int64_t uin, bool fold, std::int64_t chips);
    void afterChange();
    void scheduleTurn();
    void fire();
    void botAct(std::int64_t uin);
    // A human's turn ran out: after too many in a row the player stands up (or leaves when away).
    void missedTurn(std::int64_t uin);
    // The player's own action ended with `rc`: one that counted starts the missed turns again.
    int acted(std::int64_t uin, int rc);
    // The hand's result: its own showdown, or the outcome the players agreed on.
    void finishHand(std::optional<HandOutcome> agreed = std::nullopt);
    void recordHand(const HandOutcome& outcome);
    void checkChips();
    double turnTime() const;
    void openStraddleWindow();
    void closeStraddleWindow();

    // DeskTable.cpp
    void keepSeat(Member& m);
    void endKeptSeats();

    // DeskOwner.cpp
    bool awaitsApproval(const Member& m) const;
    ExchangeResult askApproval(Member& m, std::int64_t amount, std::optional<int> seat);
    void decideBuyIns();
    void pushApprovalCount();
    // The room owner's steps scripted before the hand `index`: new settings, a pause. True while the
    // desk pauses.
    bool ownerSteps(std::size_t index);
    void runDeskClock(double before);
    void closeDesk();

    // --- the room owner's controls, private (DeskOwner.cpp) ---
    // At a hand's end: a pause asked for during it takes effect (called before the next hand is
    // scheduled).
    void holdForPause();
    // The desk stops until the restart, and everybody hears it with `immediateEffect`.
    void pauseNow(int immediateEffect);
    // Every member leaves with `reason` and the desk closes.
    void closeDesk(int reason, const std::string& prompt);
    // --- end of the room owner's controls, private ---

    // --- the player card, thrown emoticons and invitations, private (DeskSocial.cpp) ---
    // --- end of the player card, private ---

    // --- chat and voice, private ---
    void pushChat(const Member& from, int contentType, const std::string& content);
    // The bots' chat after a hand (finishHand).
    void chatAfterHand();
    // --- end of chat and voice, private ---

    // --- the desk statistics and hand records, private ---
    // --- end of the statistics and records, private ---

    // --- the all-in order and insurance, private (DeskAllIn*.cpp) ---
    // DeskAllIn.cpp
    bool allInOrderDue() const;
    std::vector<AllInUser> liveHands() const;
    // The order of this street, or the no-need push; without either the desk deals on.
    void openAllInOrder();
    nlohmann::json orderBody() const;
    double orderDue() const;
    void allInOrderTime(); // Wait::Order came due: release, bot step or time-out
    void allInTimeOut();
    void endAllInOrder(); // deal on
    static InsuranceMath::Odds oddsFor(std::size_t outs);
    // DeskAllInRequests.cpp
    int orderCheck(std::int64_t uin, const std::string& orderId) const;
    // DeskAllInClaims.cpp
    void claimInsurance(); // the card after an insured board has come
    // What the player holds after the hand's insurance: claims paid, premiums taken (never more
    // than held).
    std::int64_t settleInsurance(std::int64_t uin, std::int64_t held);
    void clearInsurance();
    // DeskAllInBots.cpp
    void botLeaderStep();
    // --- end of the all-in order and insurance, private ---

    // --- the pot split and several runs, private (DeskAllIn*.cpp) ---
    // DeskAllInProposals.cpp
    // The leader's and the other's parts of the pot at stake for a split at `share` (the whole pot
    // and 0 for runs); none when the share does not fit the pot.
    std::optional<std::vector<std::int64_t>> proposalGold(int type, int share) const;
    bool confirmsRuns() const;
    void proposalTime(); // the proposal's answer is due: a bot opponent's, or its lapse
    // The opponent refused (or let the time lapse): the order's countdown runs on from where it stood.
    void refuseProposal();
    // The hand ends as agreed: split or runs, then the result.
    void settleByAgreement(const AllInProposal& p);
    // DeskAllInBots.cpp
    void botProposalStep(); // a bot leader proposes in the split or runs way
    bool botAgrees();       // a bot opponent's answer
    // DeskAllInPool.cpp
    static constexpr std::int64_t kPoolMinBlinds = 500;  // the pool's min_buy_gold, in big blinds
    static constexpr std::int64_t kPoolMaxBlinds = 5000; // its max_buy_gold
    PoolBounds poolBounds() const;
    nlohmann::json poolRecord() const;
    void closePool(std::int64_t uin); // the insurer leaves the desk: the pool goes back to the account
    // --- end of the pot split and several runs, private ---

    // --- table faults, private ---
    // --- end of table faults, private ---

    // --- reliability, private (DeskReadiness.cpp) ---
    // As a hand starts: counts the ready notices still awaited from the hand before.
    void countReadiness();
    // As a hand ends: whether the next hand waits for this player's ready notice.
    bool awaitsReady(const Member& m) const;
    // A ready notice came from the player.
    void readyNoticed(std::int64_t uin);
    // How long the turn of this member (maybe none) may last.
    double turnWait(const Member* m) const;
    // A human's turn ran out and was played for him.
    void turnRanOut(std::int64_t uin);
    // --- end of reliability, private ---

    // DeskPushes.cpp
    // The members on a seat, by seat number.
    std::vector<const Member*> seatedMembers() const;
    nlohmann::json userEntry(const Member& m, std::int64_t receiver, bool showCards) const;
    nlohmann::json seatedUsers(std::int64_t receiver, bool showCards = false) const;
    nlohmann::json playInfo(std::int64_t receiver) const;
    nlohmann::json pots() const;
    nlohmann::json customizeInfo(std::int64_t receiver) const;
    nlohmann::json enterBody(std::int64_t receiver, std::int64_t opUin) const;
    // op_user of a bet or fold push: the player who moved, as the hand has them now.
    nlohmann::json moverEntry(std::int64_t uin) const;
    // The body a bet and a fold push share: the desk after the move of `op`.
    nlohmann::json moveBody(const nlohmann::json& op, std::int64_t receiver) const;
    std::string fingerprint(Checked kind, std::int64_t leaveOut = 0) const;
    std::int64_t totalChips() const;
    std::int64_t nextUin() const;
    int pastTime() const; // seconds the turn under way has used
    int remainTime() const;
    std::int64_t dealerUin() const;
    std::vector<std::int64_t> audience() const;
    void pushAll(int cmd, const char* message, const std::function<nlohmann::json(std::int64_t)>& body);
    void pushSitDown(std::int64_t uin);
    void pushStandUp(std::int64_t uin, StandUpReason reason);
    void pushStart();
    void pushBet(std::int64_t uin);
    void pushFold(std::int64_t uin);
    void pushBoard();
    void pushResult(const HandOutcome& outcome);
    void pushExit(const Member& leaver, int reason, const std::string& prompt);
    void pushOccupy(const Member& m, int action);
    // A seat's chips changed outside a hand's pushes (a buy-in taken at once, a bot's refill): the
    // tables take the seat's new stack from this push.
    void pushChips(const Member& m);
    nlohmann::json straddleOffer(std::int64_t receiver) const;
    static int formation(const HandPlayer& p, const std::vector<int>& board, std::size_t count);

    DeskOptions options_;
    DeskTiming timing_;
    DeskHost& host_;
    std::mt19937_64 rng_;
    BotPolicy bots_;
    const Scenario* scenario_;
    std::map<std::int64_t, Member> members_;
    std::unique_ptr<Hand> hand_;
    const ScenarioHand* script_ = nullptr;
    int button_ = -1;
    std::int64_t roundId_ = 0;
    int handsPlayed_ = 0;
    double now_ = 0;
    double turnStarted_ = 0;
    std::int64_t turnUin_ = -1;
    Wait wait_ = Wait::None;
    double due_ = 0;
    std::int64_t beginTime_ = 0;
    int settleStatus_ = 0;
    double resultAt_ = 0; // when the last result was pushed
    double pauseDue_ = 0; // the end of the hand pause of the scheduled next hand
    std::optional<MemberProfile> awayBot_;
    std::map<std::int64_t, MemberProfile> leftAllIn_; // left the seat while all in the running hand
    std::int64_t brought_ = 0;
    int chipFaults_ = 0;
    // The last finished hand, kept until the next deal for the shown cards and the rest of the board.
    std::unique_ptr<Hand> lastHand_;
    std::vector<std::int64_t> lastDealt_;
    bool restShown_ = false;
    double dealtAt_ = 0;
    DeskRecords records_;
    std::vector<PendingBuyIn> pendingBuyIns_;
    std::size_t decisionsTaken_ = 0;
    bool paused_ = false;
    int pausedBefore_ = -1; // the hand index the scripted pause ran before
    bool closed_ = false;
    bool closeAfterHand_ = false;

    // --- state of the room owner's controls ---
    bool pauseAfterHand_ = false; // the owner paused during the running hand
    // --- end of the room owner's controls' state ---
    // --- state of the player card and invitations ---
    // --- end of the player card's state ---
    // --- state of chat and voice ---
    int botChatEvery_ = 0;
    std::string botClipUrl_;
    int botChats_ = 0; // bot chats sent: picks the next bot and emoji in turn
    // --- end of chat and voice's state ---
    // --- state of the statistics and records ---
    // --- end of the statistics and records' state ---
    // --- state of the all-in order and insurance ---
    static constexpr int kAllInDelayUses = 3;
    std::optional<AllInOrder> order_;
    int orderSeq_ = 0;
    int orderBoard_ = 0; // the board size whose order the running hand has had
    struct NoNeed {
        int board = 0;
        int type = 0;
    } noNeedBoard_; // the last street that needed no order, for the next board push
    std::vector<InsurancePurchase> purchases_; // the running hand's
    nlohmann::json claims_ = nlohmann::json::array();
    std::map<std::int64_t, std::int64_t> insuranceNet_; // the last hand's claims less premiums, by uin
    InsurerLedger insurer_;
    // --- end of the all-in order and insurance's state ---
    // --- state of the pot split and several runs ---
    int agreedWay_ = kWayChoose; // the way the running hand was settled by (while its result goes out)
    double resultHold_ = 0;      // seconds the tables play the boards of the last result beyond a hand
    struct PoolRun {
        std::int64_t uin = 0;      // the insurer
        std::int64_t gold = 0;     // in the pool
        std::int64_t invested = 0; // brought in by the investment and the top-ups
        bool autoSupply = false;
    };
    std::optional<PoolRun> pool_;
    // --- end of the pot split and several runs' state ---
    // --- state of table faults ---
    // --- end of table faults' state ---
    // --- state of reliability ---
    std::map<std::int64_t, int> readyMisses_; // hands running without the ready notice, per player
    std::set<std::int64_t> absentTurns_;      // players away whose turn ran out in this hand
    // --- end of reliability's state ---
};

} // namespace srv
