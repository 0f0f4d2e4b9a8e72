// The table view from its construction to the player's own entry: the layout's places, the seat
// widgets of each seat limit, the rotation with the own seat anywhere (and kept after standing up),
// the sit-down and invite buttons, and the desk information row. Entry pushes go through the table
// controller as the server sends them.
#include "TableViewFixture.h"
#include "support/GameViewProbe.h"
#include "support/SceneQuery.h"

#include "modules/game/components/Card.h"
#include "modules/game/components/button/UserSeatBtn.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "modules/game/components/user/UserInviteBtn.h"

#include "engine/render/Label.h"
#include "engine/ui/Text.h"
#include "modules/game/components/Dealer.h"

#include <algorithm>
#include <cmath>
#include <set>

using tablefixture::kMe;

namespace {

// The tests read the widgets and the model after each entry. The two readers below return values
// of their own for something absent, so a missing label or key can't pass for an empty or unset
// one.
class GameViewEntryTest : public TableViewFixture {
protected:
    std::string text(const std::string& name) const {
        const auto t = std::dynamic_pointer_cast<eng::ui::Text>(widget(name));
        return t ? t->getString() : "<none>";
    }
    // The key is read from the user cache, where -1 stands for a table not mapped yet; -99 tells
    // that the key itself is missing.
    int meIndex() const { return Cache::instance().user->getInt("meIndex").value_or(-99); }
};

} // namespace

// No entry has been pushed here, so these are the places given by the construction alone. The seat
// tests further down check what an entry changes.
TEST_F(GameViewEntryTest, ConstructionPlacesTheLayoutAndHidesWhatWaitsForTheEntry) {
    const auto v = view();
    EXPECT_EQ(v->getParent(), LayerManager::get().GameLayer.get());
    EXPECT_EQ(meIndex(), -1) << "nothing mapped before the entry";
    EXPECT_FLOAT_EQ(widget("bnt_menu")->getPositionY(), 1270);
    EXPECT_FLOAT_EQ(widget("pan_desk_pool")->getPositionY(), 780);
    EXPECT_FALSE(widget("pan_desk_pool")->isVisible());
    EXPECT_FLOAT_EQ(widget("device_layer")->getPositionY(), 1280);
    EXPECT_FLOAT_EQ(widget("img_pokerclubname")->getPositionY(), 620);
    EXPECT_FLOAT_EQ(widget("btn_showrightpanel")->getPositionY(), 150);
    EXPECT_FLOAT_EQ(widget("btn_authority")->getPositionX(), 830);
    EXPECT_FLOAT_EQ(widget("btn_authority")->getPositionY(), 190);
    for (const char* label : {"lbl_desk_creator", "lbl_desk_riskopen", "lbl_desk_groupname",
                              "lbl_desk_bigblind", "lbl_desk_invitecode", "lbl_desk_time"}) {
        EXPECT_EQ(text(label), "") << label;
    }
    EXPECT_FALSE(widget("pan_calltime")->isVisible());
    EXPECT_FALSE(widget("panel_showleftcards")->isVisible());
    EXPECT_TRUE(widget("bnt_rt_record")->isVisible());
    EXPECT_FALSE(widget("my_bnt_layer")->isVisible()) << "the bar is a clone of the hidden template";
    ASSERT_NE(probe(v).m_panBtnBet(), nullptr);
    ASSERT_NE(probe(v).m_panBtnBet()->node(), nullptr);
    // The working bar hangs directly on the view, so hiding the template it was cloned from does
    // not hide it.
    EXPECT_EQ(probe(v).m_panBtnBet()->node()->getParent(), v.get());
    EXPECT_EQ(probe(v).m_panBtnBet()->node()->getLocalZOrder(), GameView::ACTION_BAR_Z);
    // The information row sits under the community cards: its top at the cards' lower edge.
    const auto row = widget("game_info_panel");
    const float cardHalf = table::Card::create()->getContentSize().height / 2;
    EXPECT_FLOAT_EQ(row->getPositionY() + row->getContentSize().height, 600 + 25 - cardHalf);
    // Before the entry the community row is at 0.6 of 1334, which is 800.4. Building the seats at
    // the entry moves it to 609, as the next test checks.
    EXPECT_FLOAT_EQ(probe(v).DESK_CARD_POSY(), 0.6f * 1334);
}

namespace {

// `hashIndices` lists, for screen seats 1, 2, 3 and so on, the 1-based number of the seat point
// used. An empty `limit` leaves the field out of the push altogether.
struct LimitRow {
    std::optional<int> limit;
    std::vector<int> hashIndices;
};

} // namespace

TEST_F(GameViewEntryTest, SeatsAreBuiltForTheDeskSeatLimit) {
    // Six seats skip the points 4 to 6, and two seats use the first and the last. Seven has no set
    // of points, so no seats or buttons are built although the limit itself is kept; an absent
    // limit counts as nine.
    const std::vector<LimitRow> rows = {
        {9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {6, {1, 2, 3, 7, 8, 9}},
        {2, {1, 9}},
        {7, {}},
        {std::nullopt, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    // The rows enter one after the other on the same table, so the exact sizes also prove that
    // seats of a larger limit are gone after a smaller one.
    for (const auto& row : rows) {
        nlohmann::json e = {{"op_uin", kMe}, {"deskid", 7},    {"roomid", 10009},
                            {"status", 0},   {"next_uin", -1}, {"users", nlohmann::json::array()}};
        if (row.limit) {
            e["seat_limit"] = *row.limit;
        }
        push(ET::NET_INPUT_GAME_EVT, CMD::INPUT_GAME_EVT, "EvtDeskUserEnter", e);
        const auto v = view();
        const std::string what =
            "seat limit " + (row.limit ? std::to_string(*row.limit) : std::string("absent"));
        EXPECT_EQ(probe(v).seatLimit(), row.limit.value_or(9)) << what;
        ASSERT_EQ(v->_rightUsers.size(), row.hashIndices.size()) << what;
        ASSERT_EQ(probe(v).seatBtn().size(), row.hashIndices.size()) << what;
        int index = 0;
        for (const int hashIndex : row.hashIndices) {
            ++index;
            const auto& seat = v->_rightUsers.at(index);
            EXPECT_EQ(seat->index, index) << what;
            EXPECT_EQ(seat->hashIndex, hashIndex) << what;
            EXPECT_EQ(seat->total, probe(v).seatLimit()) << what;
            // The points are numbered from 1 and the array from 0: with two seats, screen seat 2
            // has hash index 9 and stands at UserPoint[8].
            const eng::Vec2 point = SeatGeometry::UserPoint[static_cast<std::size_t>(hashIndex - 1)];
            EXPECT_FLOAT_EQ(seat->getPositionX(), point.x) << what << " seat " << index;
            EXPECT_FLOAT_EQ(seat->getPositionY(), point.y) << what << " seat " << index;
            EXPECT_EQ(seat->getLocalZOrder(), index == 4 ? 1 : 0) << "the fourth seat is drawn above";
            const auto& btn = probe(v).seatBtn().at(index);
            EXPECT_EQ(btn->getIndex(), index);
            EXPECT_EQ(btn->getLocalZOrder(), 10);
            const auto& size = seat->getContentSize();
            // A seat is placed by its lower left corner and its button by the centre, hence the
            // half size added on both axes.
            EXPECT_FLOAT_EQ(btn->getPositionX(), seat->getPositionX() + size.width / 2)
                << "centred on its seat";
            EXPECT_FLOAT_EQ(btn->getPositionY(), seat->getPositionY() + size.height / 2);
        }
        ASSERT_NE(v->myself, nullptr) << what;
        // The own widget is made for each limit, seven included. It takes the height of point 1
        // but an x of its own.
        EXPECT_EQ(v->myself->hashIndex, 1);
        EXPECT_FLOAT_EQ(v->myself->getPositionX(), 310);
        EXPECT_FLOAT_EQ(v->myself->getPositionY(), SeatGeometry::UserPoint[0].y);
        ASSERT_NE(probe(v).btn_invite(), nullptr);
        EXPECT_FALSE(probe(v).btn_invite()->isVisible()) << what;
        EXPECT_EQ(probe(v).btn_invite()->_index, -1) << what;
        EXPECT_FALSE(widget("left_user")->isVisible()) << "templates hidden again";
        EXPECT_FALSE(widget("right_user")->isVisible());
        EXPECT_FLOAT_EQ(probe(v).DESK_CARD_POSY(), 609) << "the design row 600 plus 25, 16 lower";
    }
}

namespace {

// One entry: seat limit, the own seat (none: watching), the others' seats; then, for each seated
// server seat, the screen index that draws it (0: the own widget `myself`).
struct RotationRow {
    // With no `own` the player only watches, and `meIndex` is then the server seat expected at the
    // bottom. `screenOf` must name each seated player, because its size is compared with the
    // number of mapped seats.
    int limit;
    std::optional<int> own;
    std::vector<int> others;
    int meIndex;
    std::map<int, int> screenOf;
};

} // namespace

TEST_F(GameViewEntryTest, OwnSeatIsDrawnAtTheBottomWhereverItIs) {
    // Screen seat = (server seat - meIndex + limit) % limit + 1, with the own player in `myself`
    // instead of screen seat 1. With nine seats and own seat 4, seat 3 gives (3 - 4 + 9) % 9 + 1 =
    // 9 and seat 0 gives 6. The watcher's row has to come first: once the player has sat, the
    // table stays turned after he stands up.
    const std::vector<RotationRow> rows = {
        {9, std::nullopt, {0, 4}, 0, {{0, 1}, {4, 5}}}, // a watcher who never sat: seat 0 drawn by seat 1
        {9, 4, {5, 3, 0}, 4, {{4, 0}, {5, 2}, {3, 9}, {0, 6}}},
        {9, 0, {8, 1}, 0, {{0, 0}, {8, 9}, {1, 2}}},
        {9, 8, {0, 7}, 8, {{8, 0}, {0, 2}, {7, 9}}},
        {6, 0, {1, 2, 3, 4, 5}, 0, {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}},
        {6, 3, {0, 5}, 3, {{3, 0}, {0, 4}, {5, 3}}},
        {2, 1, {0}, 1, {{1, 0}, {0, 2}}},
    };
    for (const auto& row : rows) {
        nlohmann::json users = nlohmann::json::array();
        if (row.own) {
            users.push_back(user(kMe, *row.own, 1020, 500));
        }
        for (const int seat : row.others) {
            users.push_back(user(2000 + seat, seat, 1020, 400));
        }
        enter(users, {{"seat_limit", row.limit}});
        const auto v = view();
        const std::string what = std::to_string(row.limit) + " seats, own seat " +
                                 (row.own ? std::to_string(*row.own) : std::string("none"));
        EXPECT_EQ(meIndex(), row.meIndex) << what;
        // The exact count shows that no seat mapped by an earlier row is left over.
        EXPECT_EQ(probe(v)._users().size(), row.screenOf.size()) << what;
        for (const auto& [seat, screen] : row.screenOf) {
            const auto expected =
                screen == 0 ? std::shared_ptr<table::User>(v->myself) : v->_rightUsers.at(screen);
            EXPECT_EQ(v->getUser(seat), expected) << what << ": server seat " << seat;
            // The two lookups must undo each other for the side seats. The own widget is left out,
            // as it has no screen index in `_rightUsers`.
            if (screen != 0) {
                EXPECT_EQ(v->getUserIndex(seat), screen) << what;
                EXPECT_EQ(v->getRightIndex(screen), seat) << what;
            }
        }
    }
}

TEST_F(GameViewEntryTest, StandingUpKeepsTheTableTurnedUntilTheOwnSeatIsTaken) {
    // With own seat 3 of nine, server seat 0 is drawn at screen seat (0 - 3 + 9) % 9 + 1 = 7. The
    // widget is kept below to show that standing up does not move that player.
    enter({user(kMe, 3, 1020, 500), user(2001, 0, 1020, 400)});
    ASSERT_EQ(meIndex(), 3);
    const auto v = view();
    const auto sitAt0 = v->getUser(0);

    // The player stands up: the seat he left is remembered as a screen index, the table stays turned.
    push(ET::NET_STAND_UP_RESPONSE_EVT, CMD::STAND_UP_RESPONSE_EVT, "EvtDeskUserStandUp",
         {{"op_uin", kMe}, {"users", {user(2001, 0, 1020, 400)}}});
    // The remembered place is a screen index and not the server seat 3: the bottom is screen seat
    // 1 however the table is turned.
    EXPECT_EQ(desk().iSelectedToSetDown, 1) << "his seat is screen 1";
    EXPECT_EQ(meIndex(), 3);
    EXPECT_EQ(v->getUser(0), sitAt0);
    EXPECT_EQ(v->getUser(3), nullptr);

    // Another player sits elsewhere: still turned.
    push(ET::NET_SIT_DOWN_EVT, CMD::SIT_DOWN_EVT, "EvtDeskUserSitDown",
         {{"op_uin", 2005}, {"users", {user(2001, 0, 1020, 400), user(2005, 5, 1020, 400)}}});
    EXPECT_EQ(meIndex(), 3);
    // The rotation still counts from seat 3: 5 - 3 + 1 = 3.
    EXPECT_EQ(v->getUser(5), v->_rightUsers.at(3));

    // Someone takes the player's old seat: server seat 0 comes to the bottom, every seat redrawn.
    push(ET::NET_SIT_DOWN_EVT, CMD::SIT_DOWN_EVT, "EvtDeskUserSitDown",
         {{"op_uin", 2003},
          {"users", {user(2001, 0, 1020, 400), user(2005, 5, 1020, 400), user(2003, 3, 1020, 400)}}});
    // With the rotation back at 0 a server seat is drawn at its number plus one: 0, 3 and 5 go to
    // the screen seats 1, 4 and 6. The newcomer in the old seat is drawn by an ordinary seat
    // widget, not by `myself`.
    EXPECT_EQ(meIndex(), 0);
    EXPECT_EQ(v->getUser(0), v->_rightUsers.at(1));
    EXPECT_EQ(v->getUser(3), v->_rightUsers.at(4));
    EXPECT_EQ(v->getUser(5), v->_rightUsers.at(6));
}

namespace {

// `extra` holds the fields a row adds to the entry push, and the strings are the exact label texts
// expected. `codeShown` covers both the invite code's icon and its label.
struct InfoRow {
    const char* what;
    nlohmann::json extra;
    std::string blinds, riskopen, groupname;
    bool codeShown;
};

} // namespace

TEST_F(GameViewEntryTest, DeskInformationRow) {
    // The ante follows the blinds in brackets. One all-in option is named by itself, two together
    // get a common text. On a group desk the club's name takes the `riskopen` label, the option
    // text moves to `groupname` and the invite code is hidden.
    const std::vector<InfoRow> rows = {
        {"no ante, no option", {}, "1/2", "", "", true},
        {"ante 5", {{"previous_bet", 5}}, "1/2(5)", "", "", true},
        {"insurance", {{"insurance", 1}}, "1/2", "Insurance is on", "", true},
        {"split", {{"need_protocolpool", 1}}, "1/2", "Splitting the pot by agreement is on", "", true},
        {"runs", {{"need_multiplecard", 1}}, "1/2", "Running the board several times is on", "", true},
        {"two options",
         {{"insurance", 1}, {"need_multiplecard", 1}},
         "1/2",
         "All-in options are on",
         "",
         true},
        {"group desk",
         {{"group_id", 12}, {"group_name", "Club"}, {"insurance", 1}},
         "1/2",
         "(Club)",
         "Insurance is on",
         false},
    };
    for (const auto& row : rows) {
        nlohmann::json extra = {{"invite_code", "483920"}, {"cm_data", {{"name", "Friday"}}}};
        // The first row's `{}` makes a null json and not an empty object, and update() throws on
        // null.
        if (row.extra.is_object()) {
            extra.update(row.extra);
        }
        enter(nlohmann::json::array({user(kMe, 0, 1020, 500)}), extra);
        EXPECT_EQ(text("lbl_desk_creator"), "[Friday]") << row.what;
        EXPECT_EQ(text("lbl_desk_bigblind"), row.blinds) << row.what;
        EXPECT_EQ(text("lbl_desk_riskopen"), row.riskopen) << row.what;
        EXPECT_EQ(text("lbl_desk_groupname"), row.groupname) << row.what;
        EXPECT_EQ(widget("lbl_desk_invitecode")->isVisible(), row.codeShown) << row.what;
        EXPECT_EQ(widget("img_desk_invitecode")->isVisible(), row.codeShown) << row.what;
        // The text is filled in even on the group desk, where the label is hidden; only its
        // visibility differs.
        EXPECT_EQ(text("lbl_desk_invitecode"), "Invite code: 483920") << row.what;
        // The texts can be read right after the entry, but the row's visibility and the places of
        // its items are read only after a step of the clock.
        step(0.05);
        EXPECT_TRUE(widget("game_info_panel")->isVisible()) << row.what;

        // The items stand side by side, centred: icon, 5, label, 20, ...
        std::vector<std::string> items = {"img_desk_coin", "lbl_desk_bigblind"};
        // gaps[k] is the space after item k: 5 between an icon and its label, 20 between pairs.
        // The last pair ends in 0 so that `right` finishes at the row's true edge.
        std::vector<float> gaps = {5, 20};
        if (row.codeShown) {
            items.insert(items.end(), {"img_desk_invitecode", "lbl_desk_invitecode"});
            gaps.insert(gaps.end(), {5, 20});
        }
        items.insert(items.end(), {"img_desk_time", "lbl_desk_time"});
        gaps.insert(gaps.end(), {5, 0});
        float left = -1, right = 0;
        for (std::size_t k = 0; k < items.size(); ++k) {
            const auto n = widget(items[k]);
            // The drawn width includes the scale, and the anchor's share of it is taken off the
            // position, which gives the left edge whatever anchor an item has.
            const float w = n->getContentSize().width * n->getScaleX();
            const float x = n->getPositionX() - n->getAnchorPoint().x * w;
            if (k == 0) {
                left = x;
            } else {
                // `right` still holds the previous item's right edge plus its gap, which is just
                // where this item has to begin.
                EXPECT_NEAR(x, right, 0.01) << row.what << ": " << items[k];
            }
            right = x + w + gaps[k];
        }
        // The screen is 750 wide, so the row is centred when the space left of it equals the space
        // right of it.
        EXPECT_NEAR(left, 750 - right, 0.01) << row.what << ": centred";
    }
}

TEST_F(GameViewEntryTest, InformationRowStaysHiddenWhileTheOwnActionBarIsUp) {
    enter(nlohmann::json::array({user(kMe, 0, 1030, 500)}), {{"status", 1}});
    const auto v = view();
    // The flag is set by hand while the player's status and the hand stay as they are, so the
    // row's visibility follows the flag alone.
    v->hand.isMyselfOperator = true;
    v->updateDeskTxtInfo();
    step(0.05);
    EXPECT_FALSE(widget("game_info_panel")->isVisible());
    v->hand.isMyselfOperator = false;
    v->updateDeskTxtInfo();
    step(0.05);
    EXPECT_TRUE(widget("game_info_panel")->isVisible());
}

TEST_F(GameViewEntryTest, OwnEntryWithAnUnknownRoomLeavesTheBlindsEmpty) {
    // Only the blinds need the room's entry: the creator label is filled as usual.
    enter(nlohmann::json::array({user(kMe, 0, 1020, 500)}), {{"roomid", 4242}});
    EXPECT_EQ(text("lbl_desk_bigblind"), "");
    EXPECT_EQ(text("lbl_desk_creator"), "[desk]");
}

using support::byTag;
using support::labelText;

TEST_F(GameViewEntryTest, EntryDrawsEveryPlayerOnTheSeatOfHisServerSeat) {
    // The player at server seat 2 and players in every seated state around him, a hand running.
    nlohmann::json away = user(2008, 8, 2000, 640);
    away["occupy_status"] = 2;
    away["occupy_time"] = 90;
    enter({user(kMe, 2, 1030, 1500), user(2000, 0, 1020, 800), user(2001, 1, 1030, 1200),
           user(2003, 3, 1040, 0), user(2005, 5, 1050, 900), away},
          {{"status", 1}, {"next_uin", 2001}});
    const auto v = view();
    ASSERT_EQ(meIndex(), 2);
    std::set<table::User*> drawn;
    // The records come from the desk model after the push, so the widgets are compared with what
    // the controller stored and not with the literals above.
    for (const DeskUser* rec : desk().getUserList()) {
        const auto seat = v->getUser(rec->seatid);
        ASSERT_NE(seat, nullptr) << *rec->uin;
        // The set remembers which widgets show somebody, so that the last loop can demand that the
        // remaining ones are hidden.
        drawn.insert(seat.get());
        EXPECT_TRUE(seat->isVisible()) << *rec->uin;
        EXPECT_TRUE(seat->isOnDesk()) << *rec->uin;
        EXPECT_EQ(seat->uin, *rec->uin);
        EXPECT_EQ(seat->status, *rec->status) << *rec->uin;
        if (*rec->uin != kMe) {
            EXPECT_EQ(labelText(byTag(seat, 1001)), rec->nick.value_or("")) << *rec->uin;
        }
    }
    EXPECT_EQ(v->getUser(2), v->myself) << "the player is drawn by his own seat";
    // Chips are written with a thousands separator. Server seat 1 is used because the stack of
    // 1200 is long enough to need one.
    EXPECT_EQ(labelText(byTag(v->getUser(1), 301)), "1,200");
    // The hand under way: its players hold their cards; a waiting or folded player is drawn faded.
    struct Look {
        // `faded` is left empty for the away player, whose opacity is not checked. Status 1040
        // with no chips left still holds cards and is not faded, while 1050 is faded and holds
        // none.
        int64_t uin;
        bool cards;
        std::optional<bool> faded;
    };
    for (const Look& look : std::vector<Look>{{kMe, true, false},
                                              {2000, false, true},
                                              {2001, true, false},
                                              {2003, true, false},
                                              {2005, false, true},
                                              {2008, false, std::nullopt}}) {
        const auto seat = v->getUserWidgetByUin(look.uin);
        ASSERT_NE(seat, nullptr) << look.uin;
        EXPECT_EQ(seat->checkMyselfHasCard(), look.cards) << look.uin;
        if (look.faded) {
            EXPECT_EQ(seat->getSeatNode()->getOpacity() == table::User::FADED_OPACITY, *look.faded)
                << look.uin;
        }
    }
    // Every other seat stays empty and hidden, and the bottom's other widget too.
    for (const auto& [index, seat] : v->_rightUsers) {
        if (!drawn.count(seat.get())) {
            EXPECT_FALSE(seat->isVisible()) << "screen seat " << index;
        }
    }
}

TEST_F(GameViewEntryTest, SitDownButtonsStandOnTheEmptySeats) {
    // A watcher: sit-down buttons on every empty seat, the bottom one included, no invite button.
    enter({user(2000, 0, 1020, 800), user(2004, 4, 1020, 800)});
    auto v = view();
    for (const auto& [index, btn] : probe(v).seatBtn()) {
        // A player who never sat sees the table unturned, so the server seats 0 and 4 are the
        // screen seats 1 and 5.
        const bool taken = index == 1 || index == 5;
        EXPECT_EQ(btn->isVisible(), !taken) << "watcher, screen seat " << index;
        EXPECT_TRUE(btn->isEnabled()) << "the sit-down look";
    }
    EXPECT_FALSE(probe(v).btn_invite()->isVisible());

    // Seated with only screen seats 2 and 9 free: the invite button takes 9 (first in its search),
    // seat 2 shows the plain empty look.
    nlohmann::json users = nlohmann::json::array({user(kMe, 0, 1020, 500)});
    // With own seat 0 the server seats 2 to 7 fill the screen seats 3 to 8. The own player has the
    // bottom, which leaves 2 and 9.
    for (const int seat : {2, 3, 4, 5, 6, 7}) {
        users.push_back(user(2000 + seat, seat, 1020, 400));
    }
    enter(users);
    v = view();
    EXPECT_EQ(probe(v).btn_invite()->_index, 9);
    EXPECT_TRUE(probe(v).btn_invite()->isVisible());
    const auto& seat9 = v->_rightUsers.at(9);
    EXPECT_FLOAT_EQ(probe(v).btn_invite()->getPositionX(), seat9->getCenPos().x);
    EXPECT_FLOAT_EQ(probe(v).btn_invite()->getPositionY(), seat9->getCenPos().y);
    EXPECT_FALSE(probe(v).seatBtn().at(9)->isVisible()) << "the invite button stands there";
    EXPECT_TRUE(probe(v).seatBtn().at(2)->isVisible());
    EXPECT_FALSE(probe(v).seatBtn().at(2)->isEnabled()) << "the plain empty-seat look, disabled";
    for (const int taken : {1, 3, 4, 5, 6, 7, 8}) {
        EXPECT_FALSE(probe(v).seatBtn().at(taken)->isVisible()) << "screen seat " << taken;
    }

    // A desk whose entry needs the owner's approval: only the owner gets the invite button.
    enter(users, {{"need_enter_authority", 1}});
    v = view();
    EXPECT_FALSE(probe(v).btn_invite()->isVisible());
    EXPECT_EQ(probe(v).btn_invite()->_index, -1);
    EXPECT_TRUE(probe(v).seatBtn().at(9)->isVisible());
}

TEST_F(GameViewEntryTest, DealerButtonMovesAtFifteenHundredPointsASecond) {
    // Before the first hand the server names no dealer seat (-1): no button beside any seat.
    enter({user(kMe, 0, 1020, 500), user(2004, 4, 1020, 500)}, {{"dealer_seatid", -1}});
    const auto v = view();
    ASSERT_NE(probe(v).dealer(), nullptr);
    // The result is the length of the move in seconds, and 0 when there is nothing to move.
    EXPECT_EQ(v->updateDealer(), 0);
    EXPECT_FALSE(probe(v).dealer()->isVisible());

    enter({user(kMe, 0, 1020, 500), user(2004, 4, 1020, 500)}, {{"dealer_seatid", 4}});
    ASSERT_EQ(view(), v);
    // At 1500 points a second, 3 s covers 4500 points, more than any way across the table, so the
    // button has surely arrived.
    step(3);
    const auto target = v->getDOrSOrBWidgetPosBySeatId(4);
    ASSERT_TRUE(target);
    // The button stands on the point by its lower left corner, left of the point beside a seat's left.
    const auto buttonX = [&](const GameView::MarkerPoint& p) {
        return p.pos.x + (p.outward < 0 ? -probe(v).dealer()->width : 0.f);
    };
    EXPECT_TRUE(probe(v).dealer()->isVisible());
    EXPECT_NEAR(probe(v).dealer()->getPositionX(), buttonX(*target), 0.01) << "arrived";
    EXPECT_NEAR(probe(v).dealer()->getPositionY(), target->pos.y, 0.01);
    EXPECT_EQ(v->updateDealer(), 0) << "already there";

    // The model is changed directly, with no push, so that the call below is the one that starts
    // the move and returns its time.
    desk().dealer_seatid = 0;
    const auto own = v->getDOrSOrBWidgetPosBySeatId(0);
    ASSERT_TRUE(own);
    ASSERT_NE(v->getMySelf(), nullptr);
    // Beside the own seat the button stands right of the face-up cards' lifted reach.
    const float ownX = std::max(buttonX(*own), v->getMySelf()->liftedCardsRight());
    EXPECT_GT(ownX, own->pos.x) << "our cards reach past the point";
    // The time is the straight distance divided by the speed: 750 points would take 0.5 s.
    const double expected = std::hypot(ownX - buttonX(*target), own->pos.y - target->pos.y) / 1500;
    EXPECT_NEAR(v->updateDealer(), expected, 1e-4);
    EXPECT_EQ(probe(v).dealer()->getLocalZOrder(), GameView::MOVEING_Z);
    // Asking again must neither start the move anew nor report its time twice, so a caller can't
    // read 0 as "arrived".
    EXPECT_EQ(v->updateDealer(), 0) << "the same target while moving: the move goes on";
    step(expected + 0.1);
    EXPECT_NEAR(probe(v).dealer()->getPositionX(), ownX, 0.01);
    EXPECT_EQ(probe(v).dealer()->getLocalZOrder(), GameView::DEALER_Z);

    // A seat limit without seat points: no seat widget to go to.
    enter({user(kMe, 0, 1020, 500), user(2004, 4, 1020, 500)}, {{"dealer_seatid", 4}, {"seat_limit", 7}});
    EXPECT_EQ(view()->updateDealer(), 0);
}

TEST_F(GameViewEntryTest, BackKeyClosesAnOpenMenuAndOtherwiseDoesNothing) {
    enter({user(kMe, 0, 1020, 500), user(2001, 1, 1020, 500)});
    const auto v = view();
    eng::Director::getInstance()->injectBackKey();
    // The wait gives a menu opened by the key, or a table closed by it, time to show before the
    // checks.
    step(0.3);
    EXPECT_EQ(probe(v)._menu(), nullptr);
    EXPECT_EQ(v->getParent(), LayerManager::get().GameLayer.get()) << "the table stays";
    v->showMenu();
    ASSERT_NE(probe(v)._menu(), nullptr);
    eng::Director::getInstance()->injectBackKey();
    // No step comes between the key and this check: the menu is gone as soon as the key is
    // handled.
    EXPECT_EQ(probe(v)._menu(), nullptr) << "the menu closes";
}
