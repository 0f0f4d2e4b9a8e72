// The seat widget on the engine with the table layout's seat templates, the clock stepped by hand: a
// seat drawn in every state of its record, the hole cards dealt and turned, the pile's forced bets,
// bets, refused bets and collection, the all-in marks, the hand names and results, the turn and
// kept-seat rings, the status line's sides, the values a server may send wrongly, and one seat per
// state against a golden picture.
#include "modules/game/components/user/User.h"

#include "common/Display.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/chip/UserChipHeap.h"
#include "modules/game/components/user/UserAllIn.h"
#include "modules/game/components/user/UserInviteBtn.h"
#include "src/game/SeatFixture.h"
#include "support/GoldenImage.h"

namespace {

// A player's record is written into the desk with sit(), a seat is taken with seat(), and update()
// draws the one on the other. sit() hands back a reference to the record, so a case can change it
// between two calls: the status is then read from the record at once, while the nick waits for the
// next update(). The clock moves through run(), and the summed steps put each check just before or
// after an expected moment. Events are collected from listen() onward and add up over the whole
// case. The static helpers find parts of a seat by name, tag, depth or picture.
class UserTest : public SeatFixture {
protected:
    static std::string text(const std::shared_ptr<table::User>& s, const char* name) {
        const auto t =
            std::dynamic_pointer_cast<eng::ui::Text>(eng::ui::Widget::seekByName(s->getSeatNode(), name));
        // A label that is missing, is no text widget or is switched off reads "(hidden)" in each
        // case, which keeps it apart from a visible but empty label, read as "".
        return t && t->isVisible() ? t->getString() : std::string("(hidden)");
    }
    static std::shared_ptr<eng::Node> layoutChild(const std::shared_ptr<table::User>& s, const char* name) {
        return eng::ui::Widget::seekByName(s->getSeatNode(), name);
    }
    // The action label's image ("" without one).
    static std::string action(const std::shared_ptr<table::User>& s) {
        // Tag 300 is the seat's status line. Its child 1000 is the action label; later cases find
        // the nick under tag 1001 and the voice bubble under tag 1002 in the same line.
        const auto line = eng::ui::Widget::seekByTag(s->getSeatNode(), 300);
        const auto label = line ? std::dynamic_pointer_cast<eng::Sprite>(line->getChildByTag(1000)) : nullptr;
        return label ? shownImage(*label) : std::string();
    }
    // A node of the seat showing that image.
    static std::shared_ptr<eng::Sprite> showing(const std::shared_ptr<table::User>& s, const char* key) {
        // The search covers direct children and returns the first match even when it is hidden.
        // Null therefore means that no child carries the picture at all, which a case can use to
        // prove that a pop-up was removed.
        for (const auto& c : s->getSeatNode()->getChildren()) {
            if (const auto sprite = std::dynamic_pointer_cast<eng::Sprite>(c);
                sprite && shownImage(*sprite) == GameRes::path(key)) {
                return sprite;
            }
        }
        return nullptr;
    }
    static bool shown(const std::shared_ptr<table::User>& s, const char* key) {
        // False covers both a picture that is hidden and one that was never made; use showing()
        // where the difference matters.
        const auto n = showing(s, key);
        return n && n->isVisible();
    }
    static std::shared_ptr<eng::Node> avatar(const std::shared_ptr<table::User>& s) {
        // Depth alone is not enough to pick the avatar, so the child must also be a sprite.
        // Callers use the result without testing it, so the seat has to be drawn first.
        for (const auto& c : s->getSeatNode()->getChildren()) {
            if (c->getLocalZOrder() == table::User::AVATAR_Z && std::dynamic_pointer_cast<eng::Sprite>(c)) {
                return c;
            }
        }
        return nullptr;
    }
};

} // namespace

// A seat through the states of its record: waiting, in the hand, folded, all-in, away and waiting
// for the owner's approval.
TEST_F(UserTest, SeatDrawsEachStateOfItsRecord) {
    // The rows separate the conditions for the ring and the small card mark. While a hand runs,
    // next_uin names this seat in each such row, yet a waiting, folded or all-in player gets no
    // ring, nor does a player in the hand before the cards are out. The mark needs the cards out
    // too, but an all-in player keeps it.
    const struct {
        const char* what;
        int64_t status;
        int64_t occupy = 0;
        bool handRunning = false, cardsOut = false, toAct = false, approval = false;
        bool faded;
        const char* money;
        std::string actionImage;
        bool smallMark, ring, badge;
    } rows[] = {
        {"waiting between hands", UserStatus::USER_STATE_READY, 0, false, false, false, false, true, "800",
         "", false, false, false},
        {"waiting while a hand runs", UserStatus::USER_STATE_READY, 0, true, true, false, false, true,
         "Waiting", "", false, false, false},
        {"in the hand, to act", UserStatus::USER_STATE_INGAME, 0, true, true, true, false, false, "800", "",
         true, true, false},
        {"in the hand before the cards", UserStatus::USER_STATE_INGAME, 0, true, false, true, false, false,
         "800", "", false, false, false},
        {"folded", UserStatus::USER_STATE_GIVEUP, 0, true, true, false, false, true, "800",
         GameRes::path("userstatus_img4"), false, false, false},
        {"all-in", UserStatus::USER_STATE_ALLIN, 0, true, true, false, false, false, "(hidden)",
         GameRes::path("userstatus_img2"), true, false, false},
        {"away, seat kept", UserStatus::USER_STATE_OCCUPY_LEAVE, OCCUPY_STATUS::OCCUPY_ING, false, false,
         false, false, false, "800", "", false, false, true},
        {"away, awaiting approval", UserStatus::USER_STATE_OCCUPY_LEAVE, 0, false, false, false, true, true,
         "(hidden)", "", false, false, false},
    };
    sit(OWN, UserStatus::USER_STATE_READY);
    // Listening starts before the loop, so the count after it covers all the rows together: one
    // seat announcing wrongly in any row would raise it above 1.
    listen(ET::GAME_CHANGE_BUTTON_STATUS);
    for (const auto& r : rows) {
        // A next_uin of -1 stands for no hand running, and 7 gives the turn to the seat under
        // test. isGamingRealy is set separately, because a hand can run before its cards are out.
        desk().next_uin = r.handRunning ? 7 : -1;
        desk().isGamingRealy = r.cardsOut;
        desk().need_buyin_authority = r.approval ? 1 : 0;
        desk().defaultTime = 20;
        DeskUser& u = sit(7, r.status);
        // The fields are written through the reference after sit() and before update(), so the
        // first drawing already sees them.
        u.occupy_status = r.occupy;
        u.occupy_time = 90;
        const auto s = seat(3, 3); // seat point 3: labels open to the right
        s->update(u);
        EXPECT_TRUE(s->isVisible() && s->isOnDesk()) << r.what;
        EXPECT_EQ(s->uin, 7);
        EXPECT_EQ(avatar(s)->getOpacity(), r.faded ? 70 : 255) << r.what;
        // A faded seat must stop passing its opacity on to its children, so the cascade flag is
        // expected to be the opposite of the fade.
        EXPECT_EQ(s->getSeatNode()->isCascadeOpacityEnabled(), !r.faded) << r.what;
        EXPECT_EQ(text(s, "lbl_money"), r.money) << r.what;
        EXPECT_EQ(action(s), r.actionImage) << r.what;
        EXPECT_EQ(shown(s, "img_double_small_poker"), r.smallMark) << r.what;
        EXPECT_EQ(s->existTimer(), r.ring) << r.what;
        EXPECT_EQ(layoutChild(s, "img_occupy_leave")->isVisible(), r.badge) << r.what;
        if (r.approval) {
            EXPECT_EQ(text(s, "lbl_card_type"), "Awaiting approval");
        }
        // Each row draws a new seat, so the previous one leaves the view before the next is built.
        s->removeFromParent();
    }
    ASSERT_EQ(heard[ET::GAME_CHANGE_BUTTON_STATUS].size(), 1u) << "only the seat to act announces its turn";
    // The total is 3 less than the default time: 20 - 3 = 17.
    EXPECT_EQ(heardTables(ET::GAME_CHANGE_BUTTON_STATUS)[0],
              (nlohmann::json{{"uin", 7}, {"time", 0}, {"totalTime", 17}}));
}

TEST_F(UserTest, ReadyKeepsTheFadedLookOfAPlayerAwaitingApprovalAndClearsTheWaitingText) {
    sit(OWN, UserStatus::USER_STATE_INGAME);
    desk().need_buyin_authority = 1;
    // A kept-away status without an occupy status, together with need_buyin_authority, is what
    // makes the seat show the approval text and not the kept-seat ring.
    DeskUser& u = sit(7, UserStatus::USER_STATE_OCCUPY_LEAVE);
    const auto s = seat(2, 2);
    s->update(u);
    s->ready();
    EXPECT_EQ(avatar(s)->getOpacity(), 70) << "stays faded while the own player is seated";
    EXPECT_EQ(text(s, "lbl_card_type"), "Awaiting approval");

    DeskUser& w = sit(8, UserStatus::USER_STATE_READY);
    // A next_uin other than -1 means that a hand is running, which turns the stack of a player who
    // is only ready into "Waiting".
    desk().next_uin = 9;
    const auto waiting = seat(4, 4);
    waiting->update(w);
    EXPECT_EQ(text(waiting, "lbl_money"), "Waiting");
    waiting->ready();
    EXPECT_EQ(text(waiting, "lbl_money"), "Waiting") << "ready draws it once more";
    EXPECT_EQ(avatar(waiting)->getOpacity(), 255) << "and restores the normal look";
    // ready() leaves "Waiting" in place, so the stack comes back only when the money label is
    // written again.
    waiting->updateMoneyLable(800);
    EXPECT_EQ(text(waiting, "lbl_money"), "800") << "the next drawing shows the stack";
}

TEST_F(UserTest, OtherSeatsDealFlyBothCardsAndEndOnTheSmallMark) {
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
    const auto s = seat(2, 2);
    s->update(u);
    // The first value is the delay st. Card 1 appears at 0.06 s and card 2 at 0.5 + 0.03 = 0.53 s,
    // so the three steps stop at 0.05, 0.07 and 0.54 s.
    s->giveCard({0.5, false, false, false}); // five seated players
    ASSERT_TRUE(s->checkMyselfHasCard());
    const auto c1 = s->getCard(1), c2 = s->getCard(2);
    EXPECT_FLOAT_EQ(c1->getScale(), 0.1f);
    run(0.05);
    EXPECT_FALSE(c1->isVisible());
    run(0.02);
    EXPECT_TRUE(c1->isVisible()) << "card 1 after 0.06 s";
    EXPECT_FALSE(c2->isVisible());
    run(0.47);
    EXPECT_TRUE(c2->isVisible()) << "card 2 after st + 0.03 s";
    // In flight the cards lie on the flying layer. After landing they must be back on the card
    // layer, or they would keep covering what is drawn between the two.
    EXPECT_EQ(c1->getLocalZOrder(), table::User::FLY_Z);
    run(2);
    EXPECT_FALSE(c1->isVisible());
    EXPECT_FALSE(c2->isVisible());
    EXPECT_TRUE(shown(s, "img_double_small_poker"));
    EXPECT_EQ(c1->getLocalZOrder(), table::User::CARD_Z);
    EXPECT_FLOAT_EQ(c1->getScale(), 0.3f);
    EXPECT_FLOAT_EQ(c2->getRotation(), 8) << "at its placeholder's turn";

    // The record gets the same values that are passed to showCard(), so record and seat agree on
    // the hand.
    u.cards = {20, 33};
    s->showCard({20, 33, true, false, true, true, std::nullopt});
    EXPECT_FALSE(shown(s, "img_double_small_poker"));
    run(0.45);
    // The pictures agree with value / 4 + 1 as the number and value % 4 as the letter: 20 gives 6
    // with remainder 0, hence r06, and 33 gives 9 with remainder 1, hence h09. The 44 further down
    // gives r12 in the same way.
    EXPECT_EQ(shownImage(*c1), GameRes::path("poker_r06"));
    EXPECT_EQ(shownImage(*c2), GameRes::path("poker_h09"));
    run(1.2);
    EXPECT_FLOAT_EQ(c1->getScale(), table::User::SCALE_SHOW_CARD) << "set normal 1.1 s later";
    EXPECT_EQ(c1->getColor(), eng::Color3B::WHITE) << "nodark";
    EXPECT_EQ(text(s, "lbl_card_type"), "(hidden)") << "noCardType";

    // This call differs from the first in its fourth and sixth flags and names hand type 7. The
    // new picture is there without a clock step, and the name of the hand takes the place of the
    // stack, which is hidden meanwhile.
    s->showCard({44, 45, true, true, true, false, 7});
    EXPECT_EQ(shownImage(*c1), GameRes::path("poker_r12")) << "re-laid at once with is_must";
    EXPECT_EQ(text(s, "lbl_card_type"), "Four of kind");
    EXPECT_EQ(text(s, "lbl_money"), "(hidden)");
}

// The result lists a hand that was not shown with face-down cards (-1): the seat turns them
// without a face and keeps the table; a value without an image still asks for a resynchronisation.
// A player who folds while his cards are still flying in (bots act within the deal) ends with no
// cards and no small mark: the deal's end must not bring the mark back.
TEST_F(UserTest, AFoldDuringTheDealLeavesNoCardsOnTheSeat) {
    // The three moments hit different stages of the deal: 0.03 s is before card 1 appears at 0.06
    // s, 0.4 s lies between it and card 2 at 0.53 s, and at 1.0 s both have appeared.
    for (const double foldAt : {0.03, 0.4, 1.0}) {
        SCOPED_TRACE(foldAt);
        DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
        const auto s = seat(2, 2);
        s->update(u);
        s->giveCard({0.5, false, false, false});
        run(foldAt);
        s->dropCard();
        // Three more seconds run past the end of the deal, so a leftover step of it would have had
        // time to show the mark or a card again.
        run(3);
        EXPECT_FALSE(shown(s, "img_double_small_poker"));
        EXPECT_FALSE(s->getCard(1)->isVisible());
        EXPECT_FALSE(s->getCard(2)->isVisible());
        EXPECT_EQ(s->getCard(1)->getColor(), table::Card::DARK_COLOR);
    }
}

TEST_F(UserTest, HiddenCardsAtTheResultTurnFaceDownWithoutAResynchronisation) {
    // The seat asks for a resynchronisation through this event. The log adds up over both seats,
    // so 0 after the first and 2 after the second puts both requests on the second.
    listen(ET::APPLICATION_ACTIONS_EVENT);
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
    const auto s = seat(2, 2);
    s->update(u);
    s->giveCard({0, true, false, false});
    run(2);
    u.cards = {-1, -1};
    s->showCard({-1, -1, true, true, true, false, std::nullopt});
    run(1.5);
    // -1 is a legal value for a card nobody showed: the seat uses the card back res002 and still
    // plays the turn, which ends at rotation 0.
    EXPECT_EQ(shownImage(*s->getCard(1)), GameRes::path("res002"));
    EXPECT_EQ(shownImage(*s->getCard(2)), GameRes::path("res002"));
    EXPECT_FLOAT_EQ(s->getCard(1)->getRotation(), 0) << "turned all the same";
    EXPECT_EQ(heard[ET::APPLICATION_ACTIONS_EVENT].size(), 0u);

    const auto other = seat(4, 4);
    other->update(sit(3, UserStatus::USER_STATE_INGAME));
    other->giveCard({0, true, false, false});
    run(2);
    // 60 and 61 have no picture, unlike -1, so each of the two cards sends its own request.
    other->showCard({60, 61, true, true, true, false, std::nullopt});
    run(0.5);
    EXPECT_EQ(heard[ET::APPLICATION_ACTIONS_EVENT].size(), 2u) << "one request per card without an image";
}

TEST_F(UserTest, VoluntaryShowLightsTheShownCardAndLocksTheLabels) {
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
    const auto s = seat(8, 8);
    s->update(u);
    s->giveCard({0, true, false, false});
    // The fold comes first because a voluntary show starts from cards that were already dropped
    // and have shrunk away. The 0.7 s let that shrinking finish.
    s->dropCard();
    run(0.7);
    EXPECT_EQ(action(s), GameRes::path("userstatus_img4_2")) << "seat point 8 opens to the left";
    EXPECT_FALSE(s->getCard(1)->isVisible()) << "a fold shrinks the cards away";
    // The second card is left empty, so only card 1 takes a value and lights up, and card 2 stays
    // as the fold left it.
    s->showMyCard({12, std::nullopt, false, false, false, false, std::nullopt});
    run(0.5);
    EXPECT_EQ(s->getCard(1)->getValue(), 12);
    EXPECT_TRUE(s->getCard(1)->isLighted);
    EXPECT_FALSE(s->getCard(2)->isLighted);
    EXPECT_EQ(action(s), GameRes::path("userstatus_showcards2"));
    // Neither a new status nor a removal may replace the "shows cards" label. ready() ends the
    // lock, removes the label and takes the cards off the seat.
    s->setStatus(GameUserStatus::STATUS_FOLLOW);
    s->removeStatus("other");
    EXPECT_EQ(action(s), GameRes::path("userstatus_showcards2")) << "labels frozen until ready";
    s->ready();
    EXPECT_EQ(action(s), "");
    EXPECT_FALSE(s->checkMyselfHasCard());
}

TEST_F(UserTest, ForcedBetsStopAtTheirLimitWhileEveryChipFlies) {
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
    // Without an explicit limit the round's chips cap the pile, so this 100 is what stops the 1234
    // below.
    u.round_chips = 100;
    const auto s = seat(2, 2);
    s->update(u);
    s->updateChipToNumber(0);
    EXPECT_EQ(s->mustSpendBet({0, std::nullopt}), 0.0);
    EXPECT_EQ(s->mustSpendBet({std::nullopt, std::nullopt}), 0.0);
    // 1234 splits into 250 + 4 x 246. The returned time is 5 x 0.08 + 0.3 = 0.7 s, and the first
    // chip lands at 0.08 + 0.3 = 0.38 s. The chips fly all the same, but one that would lift the
    // pile above the limit is not counted.
    const auto seconds = s->mustSpendBet({1234, std::nullopt}); // five chips of 250, 246, ...; limit 100
    ASSERT_TRUE(seconds.has_value());
    EXPECT_NEAR(*seconds, 5 * 0.08 + 0.3, 1e-9);
    run(0.35);
    EXPECT_EQ(s->getBetNumber(), 0) << "the first chip lands at 0.38 s";
    run(1);
    EXPECT_EQ(s->getBetNumber(), 0) << "every chip of 250 or 246 would pass the limit of 100";
    s->updateChipToNumber(0);
    // The second value is an explicit limit and replaces the round's chips. The amount equals it
    // exactly, so reaching the limit is allowed and only passing it is refused.
    s->mustSpendBet({60, 60});
    run(1);
    EXPECT_EQ(s->getBetNumber(), 60);
    s->hide();
    // Off the desk the result is empty, while a bet of nothing on the desk gives 0.0, so a caller
    // can tell the two apart.
    EXPECT_EQ(s->mustSpendBet({10, std::nullopt}), std::nullopt) << "nothing off the desk";
}

TEST_F(UserTest, BetsFlyToThePileAndARefusedOwnBetRestoresIt) {
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
    const auto s = seat(2, 2);
    s->update(u);
    s->bet({7, 700, 0, 3});
    EXPECT_EQ(action(s), GameRes::path("userstatus_img5")) << "a check";
    run(0.5);
    EXPECT_EQ(s->getBetNumber(), 0) << "nothing flies for a check";
    // The pile grows when a chip lands and not when the bet is made. One chip needs 0.04 + 0.2 =
    // 0.24 s, so at 0.25 s the 100 has just arrived.
    s->bet({7, 600, 100, 0});
    EXPECT_EQ(action(s), GameRes::path("userstatus_img3"));
    run(0.25); // one chip of 100: lands at 0.24 s
    EXPECT_EQ(s->getBetNumber(), 100);

    // 60 goes as 50 and 10, landing at 0.24 s and 0.28 s. At 0.26 s only the 50 is in, which makes
    // 150, so the refusal has one chip to take out of the pile and one to stop in the air.
    const auto flown = s->flyChipAnimation(60); // 50 and 10: the last lands at 0.28 s
    EXPECT_NEAR(flown.seconds, 2 * 0.04 + 0.2, 1e-9);
    run(0.26);
    EXPECT_EQ(s->getBetNumber(), 150) << "the first chip landed";
    s->restoreBetBeforeFly(flown.id);
    EXPECT_EQ(s->getBetNumber(), 100) << "the refused chips leave the pile";
    run(0.5);
    EXPECT_EQ(s->getBetNumber(), 100) << "the chip still in the air never lands";
    // A flight can be taken back once: the second call with the same id changes nothing, so a
    // repeated refusal does not eat into older chips.
    s->restoreBetBeforeFly(flown.id);
    EXPECT_EQ(s->getBetNumber(), 100);

    // Two own bets in flight: each refusal takes back its own chips only, whether they landed or not.
    const auto first = s->flyChipAnimation(60);
    const auto second = s->flyChipAnimation(40);
    run(0.5);
    EXPECT_EQ(s->getBetNumber(), 200);
    // The pile stood at 100 + 60 + 40 = 200. Taking back the first flight removes its 60 and
    // leaves 140, although the second flight was started later.
    s->restoreBetBeforeFly(first.id);
    EXPECT_EQ(s->getBetNumber(), 140) << "the second bet stays in the pile";
    s->restoreBetBeforeFly(second.id);
    EXPECT_EQ(s->getBetNumber(), 100);
    const auto third = s->flyChipAnimation(30);
    const auto fourth = s->flyChipAnimation(20);
    // After 0.01 s nothing has landed, so the refusal of the 30 has to cancel chips in the air,
    // and the 20 must still arrive: 100 + 20 = 120.
    run(0.01);
    s->restoreBetBeforeFly(third.id);
    run(0.5);
    EXPECT_EQ(s->getBetNumber(), 120) << "the fourth bet's chips land after the third was refused";
    s->restoreBetBeforeFly(fourth.id);
    EXPECT_EQ(s->getBetNumber(), 100);

    const auto collected = s->collectBet();
    ASSERT_TRUE(collected.has_value());
    EXPECT_EQ(collected->chips, 100);
    EXPECT_EQ(collected->node->getNumber(), 100);
    // The collected heap is placed in world coordinates, because it leaves the seat and its
    // position must not depend on the seat's node.
    EXPECT_EQ(collected->node->getPosition(), s->getSeatNode()->convertToWorldSpace(s->_chip->getPosition()));
    // A negative amount empties the pile, and an empty pile yields no heap to collect, not a heap
    // of 0.
    s->updateChipToNumber(-5);
    EXPECT_EQ(s->getBetNumber(), 0);
    EXPECT_FALSE(s->collectBet().has_value());
}

TEST_F(UserTest, AllInMarksFollowTheRecord) {
    DeskUser& other = sit(7, UserStatus::USER_STATE_ALLIN, 0);
    const auto s = seat(2, 2);
    s->update(other);
    EXPECT_TRUE(shown(s, "img_other_allin"));
    EXPECT_FALSE(shown(s, "img_allin"));
    other.status = UserStatus::USER_STATE_INGAME;
    // The status was changed in the record alone. checkAllIn() reads it from there, so no second
    // update() is needed to drop the mark.
    s->checkAllIn();
    EXPECT_FALSE(shown(s, "img_other_allin"));
}

TEST_F(UserTest, ResultsShowTheWinAndTheAmounts) {
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
    u.cards = {20, 33};
    const auto s = seat(2, 2);
    s->update(u);
    s->giveCard({0, true, false, true});
    DeskUser winner = u;
    // The best five hold 33 but not 20, so card 2 is lit and card 1 is darkened.
    winner.max_cards = {33, 40, 41, 42, 43};
    s->showVictory(winner);
    EXPECT_TRUE(shown(s, "pop_win"));
    EXPECT_EQ(s->getCard(1)->getColor(), table::Card::DARK_COLOR);
    EXPECT_TRUE(s->getCard(2)->isLighted);
    // The pop-up lasts 0.4 x 3 + 2 = 3.2 s and then removes itself, which is why showing() and not
    // shown() is asked.
    run(3.25);
    EXPECT_EQ(showing(s, "pop_win"), nullptr) << "0.4 x 3 + 2 s later it is gone";

    EXPECT_EQ(s->showWinWord(1500), 1.3);
    EXPECT_EQ(s->showFailWord(std::nullopt), 1.3);
    std::shared_ptr<eng::Label> word;
    // The loop keeps the last character-map label. Had the empty loss raised a word after the
    // win's, that one would be found and the text below would not match.
    for (const auto& c : s->getSeatNode()->getChildren()) {
        if (auto l = std::dynamic_pointer_cast<eng::Label>(c); l && l->isCharMap()) {
            word = l;
        }
    }
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->getString(), ".1500");
    EXPECT_EQ(word->getColor(), (eng::Color3B{255, 202, 14}));
    EXPECT_EQ(word->getOpacity(), 0);
    run(0.85);
    EXPECT_EQ(word->getOpacity(), 255);
    run(0.5);
    // The word starts at a quarter of the seat's height and rises by 0.85 of it: 45 + 153 = 198
    // for a seat 180 high.
    EXPECT_NEAR(word->getPositionY(), 0.25f * 180 + 0.85f * 180, 0.5f)
        << "risen by 0.85 of the seat's height";
    run(1.6);
    EXPECT_EQ(word->getParent(), nullptr);

    s->showVictoryPartical(4999);
    std::shared_ptr<eng::ParticleSystem> burst;
    for (const auto& c : s->getSeatNode()->getChildren()) {
        if (auto p = std::dynamic_pointer_cast<eng::ParticleSystem>(c)) {
            burst = p;
        }
    }
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getTotalParticles(), 24);
    EXPECT_EQ(burst->getSpeed(), 280);
}

TEST_F(UserTest, TurnRingsGrowWithTheTimeBankAndTheOwnSeatDrawsNone) {
    listen(ET::GAME_CHANGE_BUTTON_STATUS);
    desk().defaultTime = 20;
    desk().call_time = 15;
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
    // Two extra time grants of 15 s lengthen the turn to 20 + 2 x 15 = 50, and the announced total
    // is again 3 less, 47. The 4.7 passed to addTimer() is announced as the whole number 4.
    u.call_time_using = 1;
    u.call_time_count = 2;
    const auto s = seat(2, 2);
    s->update(u);
    s->addTimer(4.7);
    EXPECT_EQ(heardTables(ET::GAME_CHANGE_BUTTON_STATUS).back(),
              (nlohmann::json{{"uin", 7}, {"time", 4}, {"totalTime", 47}}));
    ASSERT_TRUE(s->existTimer());
    EXPECT_EQ(action(s), GameRes::path("userstatus_calltime_img1"));
    s->addTimer();
    EXPECT_EQ(heard[ET::GAME_CHANGE_BUTTON_STATUS].size(), 1u) << "a running ring announces nothing";
    // The grant restarts the running ring at 10 s. After 0.05 s it is still there, and after 10.05
    // s it has removed itself.
    s->resetRemainTime(10);
    run(0.05);
    EXPECT_TRUE(s->existTimer());
    run(10);
    EXPECT_FALSE(s->existTimer()) << "the ring goes when the granted time runs out";

    sit(OWN, UserStatus::USER_STATE_INGAME);
    const auto mine = seat(1, 1);
    mine->update(desk()._user[OWN]);
    mine->addTimer();
    // The own seat still announces its turn, which is the second event, but draws no ring. A later
    // time grant must not create one either.
    EXPECT_EQ(heard[ET::GAME_CHANGE_BUTTON_STATUS].size(), 2u);
    EXPECT_FALSE(mine->existTimer()) << "the own countdown is the action bar's";
    mine->resetRemainTime(30);
    EXPECT_FALSE(mine->existTimer());
}

TEST_F(UserTest, KeptSeatRingStartsFromItsTimeOnAHundredAndEightySecondScale) {
    DeskUser& u = sit(7, UserStatus::USER_STATE_OCCUPY_LEAVE);
    u.occupy_status = OCCUPY_STATUS::OCCUPY_ING;
    u.occupy_time = 90;
    const auto s = seat(2, 2);
    s->update(u);
    const auto holder = layoutChild(s, "lbl_occupy_time");
    ASSERT_TRUE(holder->isVisible());
    std::shared_ptr<CountDown> ring;
    for (const auto& c : holder->getChildren()) {
        // Keeps the first countdown found among the holder's children and passes over the rest.
        ring = ring ? ring : std::dynamic_pointer_cast<CountDown>(c);
    }
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->total(), 180);
    // 90 - 0.1 = 89.9 s left is shown as "89S", so the label drops the fraction. The scale stays
    // 180 although the seat started with 90.
    run(0.1);
    const auto label = std::dynamic_pointer_cast<eng::Label>(ring->getChildByTag(CountDown::TAG_TEXT));
    EXPECT_EQ(label->getString(), "89S");
    s->hide();
    EXPECT_FALSE(layoutChild(s, "img_occupy_leave")->isVisible());
    // hide() must take the ring out of its holder, not just hide the badge, or the countdown would
    // still hang there when the seat is used again.
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST_F(UserTest, ActionLabelsOpenToTheirSideBySeatPoint) {
    const struct {
        int total;
        std::vector<int> points; // the seat points in use
        std::vector<int> right;  // those whose label opens to the right
    } rows[] = {
        {9, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {2, 3, 4, 5, 6}}, {6, {1, 2, 3, 7, 8, 9}, {2, 3}}, {2, {1, 9}, {}}};
    for (const auto& r : rows) {
        for (int point : r.points) {
            DeskUser& u = sit(50 + point, UserStatus::USER_STATE_INGAME);
            const auto s = seat(point, point, r.total);
            s->update(u);
            s->setStatus(GameUserStatus::STATUS_ADD);
            // A point missing from the right-hand list is expected to open left, shown by the
            // picture name ending in _2. Thus at two seats both points open left.
            const bool right = std::find(r.right.begin(), r.right.end(), point) != r.right.end();
            EXPECT_EQ(action(s), GameRes::path(right ? "userstatus_img1" : "userstatus_img1_2"))
                << r.total << " seats, point " << point;
            s->removeFromParent();
        }
    }
}

TEST_F(UserTest, VoiceBubbleShowsWholeSecondsAndIsReplacedByTheNext) {
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
    const auto s = seat(2, 2);
    s->update(u);
    const auto line = eng::ui::Widget::seekByTag(s->getSeatNode(), 300);
    // The duration may arrive as text or as a number. The first bubble would last 4.6 s and is
    // replaced while it still plays.
    s->onPlayingVoice({{"uin", 7}, {"duration", "4.6"}});
    const auto first = line->getChildByTag(1002);
    ASSERT_NE(first, nullptr);
    s->onPlayingVoice({{"uin", 7}, {"duration", 3}});
    EXPECT_EQ(first->getParent(), nullptr) << "replaced at once";
    const auto second = line->getChildByTag(1002);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPosition(), (eng::Vec2{65, -95}));
    // Just past the second bubble's 3 s. The line must be empty, with nothing left over from the
    // longer bubble before it.
    run(3.05);
    EXPECT_EQ(line->getChildByTag(1002), nullptr);
    // The value does not fit an int, so the shown seconds stop at the largest int instead of being
    // converted out of range.
    s->onPlayingVoice({{"uin", 7}, {"duration", 1e30}}); // a duration another client sent wrongly
    const auto* seconds =
        dynamic_cast<const eng::Label*>(line->getChildByTag(1002)->getChildren().back().get());
    ASSERT_NE(seconds, nullptr);
    EXPECT_EQ(seconds->getString(), std::to_string(std::numeric_limits<int>::max()) + "\"");
    // Text that is no number and a null table must both pass without a crash, and the removal
    // afterwards must leave no bubble behind.
    s->onPlayingVoice({{"duration", "junk"}});
    s->onPlayingVoice(nlohmann::json());
    s->removePlayingVoice();
    EXPECT_EQ(line->getChildByTag(1002), nullptr);
}

TEST_F(UserTest, TapOnAnotherSeatOpensThePlayerCardOnce) {
    listen(ET::OPEN_VIEW_DIALOG);
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
    u.openid = "op7";
    const auto s = seat(2, 2, 9, {100, 300});
    s->update(u);
    auto* dir = eng::Director::getInstance();
    // The seat's lower-left corner is at (100, 300), so the tap lies 60 and 40 inside it. The
    // clock does not move between the two taps, so the second falls into the 0.02 s lock.
    dir->injectTap({160, 340});
    dir->injectTap({160, 340});
    ASSERT_EQ(heard[ET::OPEN_VIEW_DIALOG].size(), 1u) << "a second tap within 0.02 s is ignored";
    EXPECT_EQ(heardTables(ET::OPEN_VIEW_DIALOG)[0],
              (nlohmann::json{{"name", "gamer"}, {"data", {{"uin", 7}, {"openid", "op7"}}}}));
    run(0.05);
    dir->injectTap({160, 340});
    EXPECT_EQ(heard[ET::OPEN_VIEW_DIALOG].size(), 2u);

    sit(OWN, UserStatus::USER_STATE_INGAME);
    const auto mine = seat(1, 1, 9, {300, 30});
    mine->update(desk()._user[OWN]);
    // The tap is inside the own seat, 60 and 50 from its corner, so the unchanged count comes from
    // the seat's refusal and not from a miss.
    dir->injectTap({360, 80});
    EXPECT_EQ(heard[ET::OPEN_VIEW_DIALOG].size(), 2u) << "the own seat opens nothing";
}

// Values a server may send wrongly: nothing crashes or reads past a list, and each logs one line.
TEST_F(UserTest, BadValuesDrawNothingOrAPlaceholderAndLogOneLine) {
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME, -50);
    const auto s = seat(2, 2);
    s->update(u);
    EXPECT_EQ(text(s, "lbl_money"), "");
    // One stack is too small and one too large, and each is drawn empty with its own log line,
    // hence the count of 2.
    s->updateMoneyLable(table::Chip::MAX_AMOUNT * 10);
    EXPECT_EQ(text(s, "lbl_money"), "");
    EXPECT_EQ(loggedWith("drawn empty"), 2);
    EXPECT_EQ(s->mustSpendBet({-30, std::nullopt}), 0.0);
    // Id 0 tells the caller that no flight exists. The negative forced bet before it logged the
    // same line, so two are counted.
    const auto none = s->flyChipAnimation(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(none.seconds, 0.0);
    EXPECT_EQ(none.id, 0) << "no flight to take back";
    EXPECT_EQ(loggedWith("nothing flies"), 2);
    // The smallest 64-bit number has no positive counterpart, so simply turning its sign would
    // overflow. Like the two amounts just past the maximum, it must still return the usual 1.3 s,
    // which leaves a caller's timing unchanged.
    EXPECT_EQ(s->showFailWord(std::numeric_limits<int64_t>::min()), 1.3);
    EXPECT_EQ(s->showWinWord(table::Chip::MAX_AMOUNT + 1), 1.3);
    EXPECT_EQ(s->showFailWord(-table::Chip::MAX_AMOUNT - 1), 1.3);
    for (const auto& c : s->getSeatNode()->getChildren()) {
        const auto l = std::dynamic_pointer_cast<eng::Label>(c);
        EXPECT_FALSE(l && l->isCharMap()) << "no amount rises: " << l->getString();
    }
    EXPECT_EQ(loggedWith("no amount rises"), 3);

    // Neither 77 nor -9 has a picture. With the order reversed the hand is laid open from the
    // record, and both cards must fall back to the card back.
    u.cards = {77, -9};
    desk().reverse_show_cards_order = 1;
    s->giveCard({0, true, false, false});
    s->update(u); // lays the hand open from the record
    EXPECT_EQ(shownImage(*s->getCard(1)), GameRes::path("res002"));
    EXPECT_EQ(shownImage(*s->getCard(2)), GameRes::path("res002"));
    desk().reverse_show_cards_order = 0;

    u.status = UserStatus::USER_STATE_OCCUPY_LEAVE;
    u.occupy_status = OCCUPY_STATUS::OCCUPY_ING;
    // The ring's scale ends at 180 s, so a longer time is capped there and reported once.
    u.occupy_time = 100000;
    s->update(u);
    EXPECT_EQ(loggedWith("the ring shows at most 180 s"), 1);
    s->showCardType(42);
    s->showCardType(-3);
    EXPECT_EQ(text(s, "lbl_card_type"), "(hidden)") << "no name for a hand type outside 0 to 9";

    // With a template that has no children, each lookup of a widget finds nothing. The calls below
    // have no expectations: the case passes if they and the second of clock time run through
    // without a crash.
    const auto bare = table::User::create({eng::Node::create(), 2, 12, 9}); // a template without children
    layer->addChild(bare);
    bare->update(u);
    bare->giveCard({0.1, false, true, false});
    bare->showCard({4, 5, true, true, false, false, 3});
    bare->addTimer();
    bare->showPopChat({2, "hello"});
    bare->ready();
    bare->hide();
    run(1);
}

// One seat per state over the felt: waiting (faded), in the hand with its ring and two-card mark,
// raising with a pile, folded (faded with the fold label), all-in with its pile, away with its ring,
// a winner with his hand open, the hand name and the win pop-up, and the own seat with its chip heap,
// its pile and its two kings lifted for the turn.
TEST_F(UserTest, SeatsInEachStateMatchTheirGoldenPicture) {
    auto felt = eng::Sprite::create(GameRes::path("game_bg_portrait"));
    felt->setPosition(win().width / 2, win().height / 2);
    view->addChild(felt, -10);
    // The uins run from 11 upward in the order of the arrays, so 12 gives the turn and its ring to
    // the second seat.
    desk().next_uin = 12;
    desk().isGamingRealy = true;
    desk().defaultTime = 20;
    desk()._share_cards = {40, 41, 42};
    const eng::Vec2 at[] = {{20, 1000}, {20, 700}, {20, 400}, {20, 100}, {600, 1000}, {600, 700}, {600, 400}};
    const int64_t states[] = {UserStatus::USER_STATE_READY,  UserStatus::USER_STATE_INGAME,
                              UserStatus::USER_STATE_INGAME, UserStatus::USER_STATE_GIVEUP,
                              UserStatus::USER_STATE_ALLIN,  UserStatus::USER_STATE_OCCUPY_LEAVE,
                              UserStatus::USER_STATE_INGAME};
    const int points[] = {2, 3, 4, 2, 7, 8, 9};
    std::vector<std::shared_ptr<table::User>> seats;
    for (int i = 0; i < 7; ++i) {
        DeskUser& u = sit(11 + i, states[i], 2500 + 11 + i);
        // The record is completed before the seat is drawn. The all-in player has no stack left,
        // only the 2500 in his pile, and the last player gets the hand and hand type of a winner.
        if (i == 2) {
            u.round_chips = 1200;
        } else if (i == 4) {
            u.chips = 0;
            u.round_chips = 2500;
        } else if (i == 5) {
            u.occupy_status = OCCUPY_STATUS::OCCUPY_ING;
            u.occupy_time = 120;
        } else if (i == 6) {
            u.cards = {51, 50};
            u.max_cards_formation = 3;
        }
        seats.push_back(seat(points[i], points[i], 9, at[i]));
        seats.back()->update(u);
    }
    seats[2]->giveCard({0, true, false, false});
    seats[2]->updateBaseInfo(1);
    seats[6]->giveCard({0, true, false, false});
    seats[6]->showCard({51, 50, true, false, true, false, std::nullopt});
    // A copy, so the winning five go to showVictory() without changing the desk's record of player
    // 17.
    DeskUser winner = desk()._user[17];
    winner.max_cards = {51, 50, 40, 41, 42};
    seats[6]->showVictory(winner);
    // 48 and 49 both give 13 by value / 4 + 1, the two kings in the own hand.
    desk().play_info.cards = {48, 49};
    sit(OWN, UserStatus::USER_STATE_INGAME, 4200).round_chips = 300;
    const auto mine = own();
    mine->update(desk()._user[OWN]);
    // ready() takes the cards off a seat, so it has to come before the deal; the other way round
    // the picture would lack the own hand.
    mine->ready();
    mine->updateChipToNumber(300);
    mine->giveCard({0, true, false, false});
    mine->myChipHeap->pushUpMyself();
    run(1.3); // the turns, the setNormal look and the win pop-up's first pulse
    golden::expectMatches(scene, "tests/src/game/golden/seats.png", "seats", 375, 667);
}

TEST_F(UserTest, HandNamesOfTheRestOfTheBoardAndTheOwnBestHand) {
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
    u.cards = {20, 33};
    const auto s = seat(2, 2);
    s->update(u);
    s->giveCard({0, true, false, true});
    desk().isShowLeftCard = true;
    s->showCard({20, 33, true, false, true, false, 2});
    EXPECT_EQ(text(s, "lbl_card_type"), "Two Pairs");
    // While the rest of the board is being shown, the 6 passed here is ignored in favour of the
    // type 2 that showCard() left behind.
    s->updateFinalCardType(6);
    EXPECT_EQ(text(s, "lbl_card_type"), "Two Pairs") << "the hand type remembered while the rest was shown";
    // The hand name and the stack share one place, so hiding the name has to bring the 800 back.
    s->hideCardType();
    EXPECT_EQ(text(s, "lbl_card_type"), "(hidden)");
    EXPECT_EQ(text(s, "lbl_money"), "800");
    s->updateFinalCardType(6);
    EXPECT_EQ(text(s, "lbl_my_card_type"), "(hidden)") << "another player's seat has no best-hand label";

    DeskUser& me = sit(OWN, UserStatus::USER_STATE_INGAME);
    // The key 4 selects the entry and the value 4 is the hand type, read back as a straight. The
    // label stays hidden until the own two cards are shown, even though the entry is already
    // there.
    desk().cardsFormation[OWN][4] = 4;
    const auto mine = seat(1, 1);
    mine->update(me);
    mine->showSelfCardTypeByKey(4);
    EXPECT_EQ(text(mine, "lbl_my_card_type"), "(hidden)") << "needs both cards shown";
    mine->giveCard({0, true, false, true});
    mine->showSelfCardTypeByKey(4);
    EXPECT_EQ(text(mine, "lbl_my_card_type"), " Straight ");
    // The type is handed over directly here, so the label changes without an entry under a key.
    mine->updateMaxCardTypeByMc(8);
    EXPECT_EQ(text(mine, "lbl_my_card_type"), "Straight Flush");
}

// Every hand name of both languages is read on one line inside the stack's background of a side
// seat, at a readable size: "Three of\na kind" of the text table included.
TEST_F(UserTest, HandNamesFitOneLineOnTheStackBackgroundInBothLanguages) {
    for (const char* language : {"en", "cn"}) {
        ASSERT_TRUE(GameTxt::load(language, readSourceRes));
        // One point for each side: at nine seats the labels of point 2 open to the right and those
        // of point 7 to the left.
        for (int point : {2, 7}) {
            const auto s = seat(point, point);
            s->update(sit(7, UserStatus::USER_STATE_INGAME));
            const auto label = std::dynamic_pointer_cast<eng::ui::Text>(layoutChild(s, "lbl_card_type"));
            const auto bg = layoutChild(s, "img_gold_bg");
            ASSERT_TRUE(label && bg);
            // The range starts at -1, which has a text of its own, while -3 in the case of bad
            // values leaves the label hidden.
            for (int64_t formation = -1; formation <= 9; ++formation) {
                SCOPED_TRACE(std::string(language) + " point " + std::to_string(point) + " hand type " +
                             std::to_string(formation));
                s->showCardType(formation);
                ASSERT_TRUE(label->isVisible());
                EXPECT_EQ(label->getString().find('\n'), std::string::npos) << label->getString();
                const eng::Rect name = label->getBoundingBox();
                const eng::Rect place = bg->getBoundingBox();
                EXPECT_GE(name.getMinX(), place.getMinX()) << label->getString();
                EXPECT_LE(name.getMaxX(), place.getMaxX()) << label->getString();
                // Two lines would be at least about twice the font size high, so a limit of 1.5
                // tells one line from two. The label may be scaled down to fit the background, but
                // not below 15 points.
                EXPECT_LT(name.size.height, 1.5f * label->getFontSize()) << "one line: " << label->getString();
                EXPECT_GE(label->getFontSize() * label->getScaleY(), 15) << label->getString();
                EXPECT_GE(name.getMinY(), 0) << "above the seat's bottom edge: " << label->getString();
            }
            s->removeFromParent();
        }
    }
}

TEST_F(UserTest, NickComesBackAfterTheStreetExceptForAllInAndFoldedPlayers) {
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
    const auto s = seat(2, 2);
    s->update(u);
    const auto line = eng::ui::Widget::seekByTag(s->getSeatNode(), 300);
    // Looks the label up afresh at each call, so a label that was replaced in between is not read
    // from an old pointer. A missing one reads as "".
    const auto nick = [&] {
        const auto label = std::dynamic_pointer_cast<eng::Label>(
            eng::ui::Widget::seekByName(line, "normal_panel")->getChildByTag(1001));
        return label ? label->getString() : std::string();
    };
    EXPECT_EQ(nick(), "player7");
    u.status = UserStatus::USER_STATE_ALLIN;
    s->bet({7, 0, 800, 2});
    s->removeStatus("other");
    s->resetNameString();
    EXPECT_EQ(action(s), "");
    // The record's nick is changed as a marker: it must not reach the label through
    // resetNameString(), which uses the seat's own copy, but only through update().
    u.nick = "renamed";
    s->resetNameString();
    EXPECT_EQ(nick(), "player7") << "an all-in player keeps his label";
    u.status = UserStatus::USER_STATE_INGAME;
    s->resetNameString();
    EXPECT_EQ(nick(), "player7") << "the seat's nick, copied at its last drawing";
    s->update(u);
    EXPECT_EQ(nick(), "renamed");
    // The seat's corner (300, 500) plus half of 130 x 180 gives (365, 590).
    EXPECT_EQ(s->getCenPos(), (eng::Vec2{300 + 65, 500 + 90}));
}

TEST_F(UserTest, KeptOwnSeatOffersTheComeBackButtonAndTheInviteButtonAsksForFriends) {
    listen(ET::OCCUPY_SEAT_REQ);
    listen(ET::OPEN_VIEW_INVITE_IN_DESK);
    DeskUser& me = sit(OWN, UserStatus::USER_STATE_OCCUPY_LEAVE);
    me.occupy_status = OCCUPY_STATUS::OCCUPY_ING;
    me.occupy_time = 60;
    const auto mine = seat(1, 1, 9, {310, 30});
    mine->update(me);
    const auto button = layoutChild(mine, "btn_occupy_leave");
    ASSERT_TRUE(button->isVisible());
    // The own kept seat shows the button in place of the badge that other players' kept seats
    // show.
    EXPECT_FALSE(layoutChild(mine, "img_occupy_leave")->isVisible());
    // The button's position is relative to its parent, so the parent converts it into the world
    // point for the tap.
    const eng::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    eng::Director::getInstance()->injectTap(at);
    ASSERT_EQ(heard[ET::OCCUPY_SEAT_REQ].size(), 1u);
    EXPECT_EQ(heardTables(ET::OCCUPY_SEAT_REQ)[0], (nlohmann::json{{"action", 0}}));

    const auto invite = table::UserInviteBtn::create(view);
    invite->setPosition(600, 700);
    view->addChild(invite, 10);
    EXPECT_EQ(invite->_index, -1);
    EXPECT_EQ(invite->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));
    // The anchor is the button's middle, so its position is also the centre of its touch area and
    // can be tapped directly.
    eng::Director::getInstance()->injectTap({600, 700});
    EXPECT_EQ(heard[ET::OPEN_VIEW_INVITE_IN_DESK].size(), 1u);
}
