// The desk fingerprint: the check text per push kind, the comparison rules, and the emptying.
#include "DeskFixture.h"

#include "native/konative/KoNative.h"
#include "res/config/CMD.h"

#include <algorithm>
#include <cctype>

using deskfixture::freshDesk;
using deskfixture::user;
using deskfixture::wire;

namespace {

// Seated: uin 1002 at seat 0 (all-in, 0 chips) and uin 1001 at seat 2 (in game, 500), in that list
// order reversed so that the text must sort by seat; board 12, 33, 47; pot 300; and a known user
// 1003 at seat 1 who is not seated.
Desk& exampleDesk() {
    // The desk is shared state that freshDesk resets, so a reference from an earlier call shows
    // the new contents.
    Desk& desk = freshDesk(1001);
    desk.updateCacheByInput(
        wire("EvtDeskUserEnter", {{"op_uin", 1001}, {"roomid", 10009}, {"users", {user(1003, 1, 1020, 7)}}}));
    // This user list leaves out 1003, which takes that user off the seated list but keeps the
    // record, so both kinds of lookup can be tested.
    desk.updateCacheByInput(
        wire("EvtDeskUserEnter", {{"op_uin", 1001},
                                  {"roomid", 10009},
                                  {"total_chips", 300},
                                  {"share_cards", {12, 33, 47}},
                                  {"users", {user(1001, 2, 1030, 500), user(1002, 0, 1040, 0)}}}));
    return desk;
}

// Turns a missing text into a visible marker, so that "could not be built" is told apart from a
// text whose parts are all empty.
std::string textOf(const Desk& desk, int cmd, std::optional<int64_t> leaveOut = std::nullopt) {
    return desk.getMD5CheckString(desk.getMD5CheckContent(cmd, leaveOut)).value_or("<none>");
}

// The form a push carries: the digest, a '#', then the text it was made from.
std::string field(const std::string& text) {
    return native::KoNative::md5(text) + "#" + text;
}

} // namespace

TEST(DeskFingerprint, CheckTextByPushKind) {
    const Desk& desk = exampleDesk();
    // Each seated user is written as uin, status and chips joined by '&', with a comma between
    // users. 1002 comes first because seat 0 is before seat 2.
    const std::string users = "1002&1040&0,1001&1030&500";
    struct Case {
        int cmd;
        std::optional<int64_t> leaveOut;
        std::string text;
    };
    // The text has three parts: users, board and pot. The bet, board and give-up kinds fill all
    // three, the seat changes and GAME_STAR_EVT leave the board empty although cards lie on the
    // desk, and the last two kinds leave everything empty. The user left out disappears whatever
    // the kind: 1002 is dropped for a sit-down as well as an exit.
    const Case cases[] = {
        {CMD::FOLLOW_RESPONSE_EVT, {}, users + "|12&33&47|300"},
        {CMD::OPEN_SHARE_CARDS_EVT, {}, users + "|12&33&47|300"},
        {CMD::GIVEUP_RESPONSE_EVT, {}, users + "|12&33&47|300"},
        {CMD::SIT_DOWN_EVT, {}, users + "||300"},
        {CMD::INPUT_GAME_EVT, {}, users + "||300"},
        {CMD::STAND_UP_RESPONSE_EVT, {}, users + "||300"},
        {CMD::GAME_STAR_EVT, {}, users + "||300"},
        {CMD::EXIT_RESPONSE_EVT, 1002, "1001&1030&500||300"},
        {CMD::SIT_DOWN_EVT, 1002, "1001&1030&500||300"},
        {CMD::RESULT_EVT, {}, "||"},
        {CMD::GAME_STAR_REALY_EVT, {}, "||"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textOf(desk, c.cmd, c.leaveOut), c.text) << "command " << c.cmd;
    }
}

TEST(DeskFingerprint, CheckTextEdges) {
    Desk& desk = freshDesk(1001);
    desk.total_chips = 0;
    EXPECT_EQ(textOf(desk, CMD::FOLLOW_RESPONSE_EVT), "||0") << "empty desk";
    // An unset pot and a pot of 0 are different: the first writes nothing, the second writes "0".
    desk.total_chips.reset();
    EXPECT_EQ(textOf(desk, CMD::FOLLOW_RESPONSE_EVT), "||") << "no pot";
    desk.updateCacheBySitDown(wire("EvtDeskUserSitDown", {{"op_uin", 7}, {"users", {user(7, 5, 1020, 40)}}}));
    EXPECT_EQ(textOf(desk, CMD::SIT_DOWN_EVT), "7&1020&40||");
    // Puts a uin straight into the seated list without a user record, a state in which no text can
    // be built.
    desk._currentList.push_back(99);
    EXPECT_EQ(textOf(desk, CMD::SIT_DOWN_EVT), "<none>") << "a seated uin without a record";
}

TEST(DeskFingerprint, Comparison) {
    Desk& desk = exampleDesk();
    const std::string text = "1002&1040&0,1001&1030&500|12&33&47|300";
    const int bet = CMD::FOLLOW_RESPONSE_EVT;
    EXPECT_TRUE(desk.judgeMD5Checksum(bet, field(text)));
    EXPECT_TRUE(desk.judgeMD5Checksum(bet, native::KoNative::md5(text)))
        << "no '#': the whole text is the digest";
    // The digest belongs to a longer text than the one the desk builds from its own state, so they
    // differ.
    EXPECT_FALSE(desk.judgeMD5Checksum(bet, field(text + "1")));
    std::string upper = native::KoNative::md5(text);
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    EXPECT_FALSE(desk.judgeMD5Checksum(bet, upper + "#" + text)) << "letter case counts";
    // A push without a fingerprint, absent or empty, counts as a match, so true does not prove
    // that anything was compared.
    EXPECT_TRUE(desk.judgeMD5Checksum(bet, std::nullopt));
    EXPECT_TRUE(desk.judgeMD5Checksum(bet, std::string()));
    EXPECT_TRUE(desk.judgeMD5Checksum(CMD::EXIT_RESPONSE_EVT, field("1001&1030&500||300"), 1002))
        << "the leaver is left out while still seated";
    // While a hand is being settled any fingerprint matches, since the comparison is skipped.
    desk.isGameSettling = true;
    EXPECT_TRUE(desk.judgeMD5Checksum(bet, field("anything")));
    // Must be cleared first, or the next check would pass because of the flag and not because of
    // the missing record.
    desk.isGameSettling = false;
    desk._currentList.push_back(99);
    EXPECT_TRUE(desk.judgeMD5Checksum(bet, field("anything"))) << "a text that cannot be built matches";
}

TEST(DeskFingerprint, EndOfHandClearAndEmptying) {
    Desk& desk = exampleDesk();
    desk.updateCustomizeInfo(wire("CustomizeInfo", {{"name", "kept"}, {"password", "p"}}));
    desk.clearShareCard();
    desk.clearMultiCards();
    desk.setUsersStatus(1020);
    desk.readyForNextRound();
    // After these steps the players keep their seats and chips, the board is empty, and the pot is
    // 0 rather than unset.
    EXPECT_EQ(textOf(desk, CMD::FOLLOW_RESPONSE_EVT), "1002&1020&0,1001&1020&500||0");
    EXPECT_EQ(desk.getUserWithUinInAll(1003)->status, 1020) << "only seated users are made ready";

    // Set beforehand so that the check below shows remove() clearing it.
    desk.isGameSettling = true;
    desk.remove();
    EXPECT_EQ(desk.getUserByUin(1001), nullptr);
    EXPECT_EQ(desk.getUserWithUinInAll(1003), nullptr);
    EXPECT_TRUE(desk.getShareCards().empty());
    EXPECT_FALSE(desk.isGameSettling);
    // Emptying drops the users, the board and the settling flag, but the custom info received
    // earlier survives it.
    EXPECT_EQ(desk.getCustomizeInfo().name, "kept");
    EXPECT_EQ(desk.roomid, 10009) << "desk fields stay until the next entry";
}
