// The table self-check as rows of (what the table shows, what the desk model holds) -> the codes
// found, whether they are fatal, and the repair; over a bare table view with real widgets.
#include "ControlsFixture.h"

#include "common/GameConstants.h"
#include "modules/game/components/DeskCards.h"
#include "modules/game/components/GameUICheck.h"
#include "modules/game/components/TotalChipsLabel.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "res/config/GameStatus.h"

#include "engine/ui/Text.h"

#include <functional>

using table::GameUICheck;

namespace {

// The kinds of check passed to checkUI. Its return value says whether a mismatch is fatal, while
// the codes are read from errors(). In these tests the thousands digit follows the area: 1xxx
// community cards, 2xxx own hand, 3xxx seats, 4xxx pot. kOthers also reports 3001.
constexpr int kUsers = GameConstants::CHECKUI_USERS;
constexpr int kShare = GameConstants::CHECKUI_SHARE_CARDS;
constexpr int kHand = GameConstants::CHECKUI_HANDCARDS;
constexpr int kChips = GameConstants::CHECKUI_CHIPS;
constexpr int kOthers = GameConstants::CHECKUI_OTHER_HANDCARDS;

class GameUICheckTest : public ControlsFixture {
public:
    void SetUp() override {
        ControlsFixture::SetUp();
        check = std::make_shared<GameUICheck>(
            view,
            std::vector<std::string>{"totalTipsL", "_deskChipHeaps", "_rightUsers", "myself", "_deskCards"});
        // The kinds other than kUsers compare nothing outside a hand, so the tests start inside
        // one; the first test sets the status back to 0.
        desk().status = GameStatus::GAME_STATE_INGAME;
    }
    // A seat widget at a screen index showing a player (or nobody: uin -1), visible or not.
    std::shared_ptr<table::User> widget(int index, int64_t uin, std::optional<int64_t> seat,
                                        bool visible = true) {
        auto w = table::User::create({eng::Node::create(), index, index, 9});
        w->uin = uin;
        w->seatid = seat;
        w->setVisible(visible);
        // The index is the key in _rightUsers, separate from the model's seat number: the rows
        // below put seat 3 at index 2. Reusing an index replaces the earlier entry.
        view->_rightUsers[index] = w;
        view->addChild(w);
        return w;
    }
    // A seated player needs both the _user record and an entry in _currentList. The uin is
    // appended without a duplicate check, so call this once per player and edit desk()._user
    // directly to change his status later.
    void seatInModel(int64_t uin, int64_t seat, int status = UserStatus::USER_STATE_INGAME) {
        desk()._user[uin].uin = uin;
        desk()._user[uin].seatid = seat;
        desk()._user[uin].status = status;
        desk()._currentList.push_back(uin);
    }
    // The own seat lives in view->myself, apart from _rightUsers. A nullopt seat stands for a
    // player who isn't sitting.
    std::shared_ptr<table::MySelfUser> ownSeat(std::optional<int64_t> seat, bool visible) {
        view->myself = table::MySelfUser::create({eng::Node::create(), 1, 1, 9});
        view->myself->uin = kMe;
        view->myself->seatid = seat;
        view->myself->setVisible(visible);
        view->addChild(view->myself);
        return view->myself;
    }
    // Keeps the order in which errors were recorded, so comparisons with it also pin order and
    // count.
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const auto& e : check->errors()) {
            out.push_back(e.error_code);
        }
        return out;
    }

    std::shared_ptr<GameUICheck> check;
};

TEST_F(GameUICheckTest, KindsOneToFourNeedAHandInProgress) {
    desk().status = 0;
    for (int kind : {kShare, kHand, kChips, kOthers, 9}) {
        EXPECT_FALSE(check->checkUI(kind)) << kind;
        EXPECT_TRUE(check->errors().empty()) << kind << ": nothing compared";
    }
    // One message per kind in the loop gives at least five.
    EXPECT_GE(loggedWith("不需要校验"), 5);
    // The seats are checked at any time.
    EXPECT_TRUE(check->checkUI(kUsers));
    // The view has no seat widgets yet, which is fatal 3001. The exact match also shows that one
    // check's errors don't pile up on the next.
    EXPECT_EQ(codes(), (std::vector<int>{3001}));
}

TEST_F(GameUICheckTest, CommunityCardsAreComparedInDealOrderAndTheRowRedrawn) {
    EXPECT_TRUE(check->checkUI(kShare)) << "no row";
    EXPECT_EQ(codes(), (std::vector<int>{1001}));

    // Created only now because the check above needs the row to be missing.
    view->_deskCards = table::DeskCards::create();
    view->addChild(view->_deskCards);
    struct Row {
        const char* what;
        std::vector<int64_t> shown, model;
        std::vector<DeskMultiBoard> runs;
        std::vector<int> codes;
    };
    // The expected row is the model's cards followed by each run's two cards: {12, 33, 48} with
    // run {5, 20} gives 12, 33, 48, 5, 20. A different count gives 1002 (three shown against
    // four); an equal count with a differing card gives 1003 (6 against 5 in fourth place).
    const Row rows[] = {
        {"the flop as dealt", {12, 33, 48}, {12, 33, 48}, {}, {}},
        {"the model one card longer", {12, 33, 48}, {12, 33, 48, 5}, {}, {1002}},
        {"the turn shows another card", {12, 33, 48, 6}, {12, 33, 48, 5}, {}, {1003}},
        {"a board run twice: its cards follow the row", {12, 33, 48, 5, 20}, {12, 33, 48}, {{5, 20}}, {}},
        {"a run's card missing on the table", {12, 33, 48}, {12, 33, 48}, {{5, 20}}, {1002}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Model, runs and shown cards are all set for each row, so a repair or a run from the row
        // before can't leak in.
        desk()._share_cards = row.model;
        desk().multi_cards = row.runs;
        view->_deskCards->setValue(row.shown, {});
        EXPECT_FALSE(check->checkUI(kShare)) << "never fatal";
        EXPECT_EQ(codes(), row.codes);
        if (!row.codes.empty()) {
            std::vector<int> expected(row.model.begin(), row.model.end());
            for (const auto& run : row.runs) {
                // card1 and card2 are dereferenced, so a run added to the table must have both
                // cards set.
                expected.push_back(static_cast<int>(*run.card1));
                expected.push_back(static_cast<int>(*run.card2));
            }
            EXPECT_EQ(view->_deskCards->getValue(), expected) << "redrawn from the model";
            // Checking again without touching the model proves that the first call repaired the
            // row as well as reporting it.
            EXPECT_FALSE(check->checkUI(kShare));
            EXPECT_TRUE(check->errors().empty()) << "repaired";
        }
    }
}

TEST_F(GameUICheckTest, SeatsAgainstTheSeatedPlayers) {
    struct Row {
        const char* what;
        // Receives the fixture as a parameter, so the lambdas capture nothing and reach
        // seatInModel, widget and ownSeat through it.
        std::function<void(GameUICheckTest&)> arrange;
        std::vector<int> codes;
        bool fatal;
    };
    const Row rows[] = {
        {"every seated player shown at his seat",
         [](GameUICheckTest& t) {
             t.seatInModel(2002, 3);
             t.seatInModel(3003, 5);
             t.widget(2, 2002, 3);
             t.widget(4, 3003, 5);
             // A hidden widget with uin -1 is an empty seat and must not be reported.
             t.widget(6, -1, std::nullopt, false);
         },
         {},
         false},
        {"a seated player's widget is hidden",
         [](GameUICheckTest& t) {
             t.seatInModel(2002, 3);
             // Uin and seat both agree with the model, so visibility alone causes 3003.
             t.widget(2, 2002, 3, false);
         },
         {3003},
         true},
        {"a visible widget shows a player who left",
         [](GameUICheckTest& t) {
             t.seatInModel(2002, 3);
             t.widget(2, 2002, 3);
             // Player 4004 is in no model list. This is the one mismatch in the table that isn't
             // fatal.
             t.widget(3, 4004, 6);
         },
         {3002},
         false},
        {"the second of two seats shows the right player at the wrong seat",
         [](GameUICheckTest& t) {
             t.seatInModel(2002, 3);
             t.seatInModel(3003, 5);
             t.widget(2, 2002, 3);
             // The first seat agrees, so 3004 can only come from the second: the model has 3003 at
             // seat 5, the widget says 7. A check that stopped after the first seat would miss it.
             t.widget(4, 3003, 7);
         },
         {3004},
         true},
        {"the own seat visible while the player stands",
         [](GameUICheckTest& t) {
             t.seatInModel(2002, 3);
             t.widget(2, 2002, 3);
             t.ownSeat(std::nullopt, true);
         },
         {3005},
         true},
        {"the own seat hidden while the player sits",
         [](GameUICheckTest& t) {
             t.seatInModel(kMe, 1);
             // With no seat widgets at all the first test gets 3001, so an empty hidden one is
             // placed to leave the own seat as the only difference.
             t.widget(2, -1, std::nullopt, false);
             t.ownSeat(1, false);
         },
         {3005},
         true},
        {"the own seat at another seat than the model's",
         [](GameUICheckTest& t) {
             t.seatInModel(kMe, 1);
             t.widget(2, -1, std::nullopt, false);
             // Visibility agrees here, which leaves the seat number: 4 on the widget against 1 in
             // the model.
             t.ownSeat(4, true);
         },
         {3006},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Players, seat order, widgets and own seat are all cleared, since each row describes a
        // whole table and leftovers would add codes.
        desk()._user.clear();
        desk()._currentList.clear();
        view->_rightUsers.clear();
        view->myself.reset();
        row.arrange(*this);
        EXPECT_EQ(check->checkUI(kUsers), row.fatal);
        EXPECT_EQ(codes(), row.codes);
    }
}

TEST_F(GameUICheckTest, OwnHoleCardsNeedTheModelsTwoCards) {
    // Without an own seat widget the check ends in fatal 2001, before the player's status matters.
    EXPECT_TRUE(check->checkUI(kHand));
    EXPECT_EQ(codes(), (std::vector<int>{2001}));

    ownSeat(1, true);
    seatInModel(kMe, 1, UserStatus::USER_STATE_READY);
    EXPECT_FALSE(check->checkUI(kHand));
    EXPECT_TRUE(check->errors().empty()) << "not in the hand";
    EXPECT_GE(loggedWith("我本人不在游戏中，无需校验手牌"), 1);

    // A player who is all in or has given up still counts as in the hand, so his cards are
    // checked; READY above and LOSE here skip the comparison.
    for (int status : {UserStatus::USER_STATE_INGAME, UserStatus::USER_STATE_ALLIN,
                       UserStatus::USER_STATE_GIVEUP, UserStatus::USER_STATE_LOSE + 0}) {
        desk()._user[kMe].status = status;
        // One card where two are needed. It is the same for each status, so only the status
        // decides between 2002 and no error.
        desk().play_info.cards = {12};
        const bool inHand = status != UserStatus::USER_STATE_LOSE;
        EXPECT_EQ(check->checkUI(kHand), inHand) << status;
        EXPECT_EQ(codes(), inHand ? std::vector<int>{2002} : std::vector<int>{}) << status;
    }
}

TEST_F(GameUICheckTest, OtherPlayersCardsNeedTheSeatWidgets) {
    // Shares code 3001 with the seat check when there are no seat widgets.
    EXPECT_TRUE(check->checkUI(kOthers));
    EXPECT_EQ(codes(), (std::vector<int>{3001}));
    seatInModel(2002, 3);
    widget(2, 2002, 3);
    EXPECT_FALSE(check->checkUI(kOthers));
    EXPECT_TRUE(check->errors().empty());
}

TEST_F(GameUICheckTest, PotLabelTakesTheModelsPot) {
    desk().total_chips = 1200;
    // Unlike a missing card row, own seat or seat widgets, a missing pot label lets the check
    // return false.
    EXPECT_FALSE(check->checkUI(kChips)) << "no label: not fatal";
    EXPECT_EQ(codes(), (std::vector<int>{4001}));

    auto text = eng::ui::Text::create("", "", 24);
    view->totalTipsL = std::make_shared<table::TotalChipsLabel>(text);
    // Starts the label at 0 against the model's 1200, a certain mismatch that gives 4002.
    view->totalTipsL->setValue(0);
    EXPECT_FALSE(check->checkUI(kChips));
    EXPECT_EQ(codes(), (std::vector<int>{4002}));
    EXPECT_EQ(view->totalTipsL->getValue(), 1200);
    // The text node is held separately so the drawn string can be read too: the repair must reach
    // the screen, with 1200 written as 1,200, and not just the stored value.
    EXPECT_EQ(text->getString(), "Pot: 1,200");
    EXPECT_FALSE(check->checkUI(kChips));
    EXPECT_TRUE(check->errors().empty());
}

} // namespace
