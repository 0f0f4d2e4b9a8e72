// The table's requests and pushes over loopback, each request sent and each answer and push read with
// the messages of the client's message-name table: the answers of the table's requests, their
// refusals (which change nothing), two players at one desk seeing each other, and the buy-in approval
// road.
#include "DeskMirror.h"
#include "Protocol.h"
#include "WireClient.h"
#include "native/konative/KoNative.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

using native::pb::MessageReader;
using nlohmann::json;

namespace {

constexpr int kBadBody = 1006;

std::vector<std::string> args(std::vector<std::string> more) {
    std::vector<std::string> a = {"--think",         "0.005", "--street-pause", "0",  "--hand-pause", "0",
                                  "--straddle-time", "0",     "--turn-time",    "30", "--seed",       "5",
                                  "--strict-chips"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

Reply enterStartupDesk(WireClient& c) {
    return c.call(CMD::INPUT, {{"new_desk", 0}, {"invite_code", devSettings()["invite_code"]}});
}

// Takes the pushes waiting on `c`; false for a push the client's table cannot name or read.
bool takePushes(WireClient& c, std::vector<Push>& into) {
    bool readable = true;
    while (!c.pushes().empty()) {
        Push p = std::move(c.pushes().front());
        c.pushes().pop_front();
        readable = readable && !WireClient::messageOfPush(p.cmd).empty() && p.model.valid();
        into.push_back(std::move(p));
    }
    return readable;
}

int countOf(const std::vector<Push>& pushes, int cmd,
            const std::function<bool(const MessageReader&)>& also = {}) {
    int n = 0;
    for (const auto& p : pushes) {
        n += p.cmd == cmd && (!also || also(p.model));
    }
    return n;
}

} // namespace

// At the startup desk (room 10008, time bank and straddle on), watched: each table request answers as
// the schema says, and refused ones change neither the chips nor the gold.
TEST(ServerTable, RequestsAnswerAgainstTheSchema) {
    ServerProcess server(args({"--bots", "3"}));
    ASSERT_TRUE(server.ok());
    WireClient c(schema());
    ASSERT_TRUE(c.connect(server.port()));
    Reply login = signIn(c);
    ASSERT_EQ(login.ret, 0);
    const std::int64_t me = login.model.getInt("uin").value_or(0);
    ASSERT_EQ(enterStartupDesk(c).ret, 0);

    Reply supply = c.call(CMD::CMD_GET_SUPPLY_CHIPS_INFO);
    ASSERT_EQ(supply.ret, 0);
    EXPECT_EQ(supply.model.getInt("user_gold"), 10'000'000);
    EXPECT_EQ(supply.model.getInt("user_chips"), 0);
    EXPECT_EQ(supply.model.getInt("max_supplement"), 60000);
    Reply config = c.requestRaw(CMD::CHIPS_EXCHANGE_CFG, "", "ChipsExchangeCfgRsp");
    ASSERT_EQ(config.ret, 0);
    EXPECT_EQ(config.model.getInt("carry_min"), 20000);
    EXPECT_EQ(config.model.getInt("carry_max"), 60000);
    EXPECT_EQ(config.model.getInt("carry_limit"), 20000);
    Reply info = c.call(CMD::CMD_QUERY_DESK_REQ);
    ASSERT_EQ(info.ret, 0);
    EXPECT_EQ(info.model.getInt("carry_max"), 60000);
    EXPECT_EQ(info.model.getMessage("cm_data").getInt("last_time"), 21600);
    EXPECT_EQ(c.call(CMD::CHECK_CHIP_TO_SET_DOWN).model.getInt("chips"), 0);
    EXPECT_EQ(c.call(CMD::CMD_STAT_POP_CONFIRM_FOLD_REQ).ret, 0);
    Reply friends = c.call(CMD::FRIEND_ONLINE);
    ASSERT_EQ(friends.ret, 0);
    EXPECT_EQ(friends.model.count("friends"), 0);
    EXPECT_EQ(c.call(CMD::SET_SHOW_CARDS_REQ, {{"show", 1}}).ret, 0);
    EXPECT_EQ(c.call(CMD::CMD_SET_STRUDDLE, {{"straddle", 0}}).ret, 0);
    EXPECT_EQ(c.call(CMD::CMD_NOTIFY_SERVER_START).ret, 0);
    ASSERT_EQ(c.call(CMD::CHAT, {{"content_type", 0}, {"content", "emoji_1"}}).ret,
              0); // a watcher sends emoji only

    struct Refusal {
        int cmd;
        json body;
        int code;
    } refusals[] = {
        {CMD::CHAT, {{"content_type", 7}, {"content", "x"}}, kBadBody},
        {CMD::CHAT, {{"content_type", 2}}, kBadBody},
        {CMD::CMD_OCCUPY_SEAT_REQ, {{"action", 1}}, 1023}, // not seated
        {CMD::SHOW_CARDS_REQ, {{"card1", 52}}, 1060},      // never dealt in
        {CMD::CMD_OPENREST_SHARECARDS_REQ, {}, 1071},
        {CMD::CMD_USER_CALL_TIME, {{"remain_time", 5}}, 1102},
        {CMD::CMD_GAME_LAST_RECORD, {{"round_id", 999999}}, 1061},
        {CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 100}}, 1020},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(c.call(r.cmd, r.body).ret, r.code) << CMD::nameOf(r.cmd);
    }
    // Every request with a body refuses one it cannot read.
    for (int cmd : {CMD::CHAT, CMD::CMD_OCCUPY_SEAT_REQ, CMD::SHOW_CARDS_REQ, CMD::SET_SHOW_CARDS_REQ,
                    CMD::CMD_USER_CALL_TIME, CMD::PERIOD_STAT, CMD::CMD_GAME_LAST_RECORD,
                    CMD::CMD_SET_STRUDDLE, CMD::CMD_NOTIFY_SERVER_START}) {
        EXPECT_EQ(c.requestRaw(cmd, std::string("\xff\xff\xff\x07", 4), "").ret, kBadBody)
            << CMD::nameOf(cmd);
    }
    Reply after = c.call(CMD::CMD_GET_SUPPLY_CHIPS_INFO);
    EXPECT_EQ(after.model.getInt("user_gold"), 10'000'000);
    EXPECT_EQ(after.model.getInt("user_chips"), 0);

    // The bots play on (three of them: each hand has a straddle window); the records and statistics
    // follow the hands.
    std::vector<Push> pushes;
    bool readable = true;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (countOf(pushes, CMD::RESULT_EVT) < 3 && std::chrono::steady_clock::now() < until) {
        c.waitPush(50);
        readable = takePushes(c, pushes) && readable;
    }
    EXPECT_TRUE(readable);
    EXPECT_EQ(countOf(pushes, CMD::CHAT_NOTICE_EVT,
                      [&](const MessageReader& m) {
                          return m.getInt("op_uin") == me && m.getString("content") == "emoji_1";
                      }),
              1);
    EXPECT_GE(countOf(pushes, CMD::GAME_STAR_REALY_EVT), 3);
    EXPECT_GE(
        countOf(pushes, CMD::GAME_STAR_EVT,
                [](const MessageReader& m) { return m.getMessage("straddle").getInt("amount") == 400; }),
        3);
    Reply record = c.call(CMD::CMD_GAME_LAST_RECORD);
    ASSERT_EQ(record.ret, 0);
    EXPECT_GE(record.model.count("round_id_list"), 3);
    EXPECT_EQ(record.model.count("record_list"), 3);
    // Paged: the oldest hand by its id, with the same list of the desk's hands.
    const auto oldest = record.model.getInt("round_id_list", MessageReader::at(0));
    ASSERT_TRUE(oldest);
    Reply first = c.call(CMD::CMD_GAME_LAST_RECORD, {{"round_id", *oldest}});
    ASSERT_EQ(first.ret, 0);
    EXPECT_GE(first.model.count("round_id_list"), record.model.count("round_id_list"));
    EXPECT_EQ(first.model.count("record_list"), 3);
    pushes.clear();
    Reply stats = c.call(CMD::PERIOD_STAT, {{"uuid", ""}});
    ASSERT_EQ(stats.ret, 0);
    EXPECT_GE(stats.model.getInt("round_count").value_or(0), 3);
    // The three bots who bought in, and the client watching.
    ASSERT_EQ(stats.model.count("data_list"), 4);
    const auto watcher = stats.model.getMessage("data_list", MessageReader::at(3));
    EXPECT_EQ(watcher.getInt("just_view"), 1);
    EXPECT_EQ(watcher.getInt("status"), 1);
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !countOf(pushes, CMD::PERIOD_STAT_NOTIFY) && std::chrono::steady_clock::now() < end;) {
        c.waitPush(20);
        takePushes(c, pushes);
    }
    EXPECT_EQ(countOf(pushes, CMD::PERIOD_STAT_NOTIFY), 1);
}

// Two accounts of the settings file at one desk without bots: each sees the other enter, sit, bet,
// chat and leave, and every checked push's fingerprint matches each player's copy of the desk.
TEST(ServerTable, TwoPlayersAtOneDeskSeeEachOther) {
    ServerProcess server(args({"--bots", "0"}));
    ASSERT_TRUE(server.ok());
    WireClient a(schema()), b(schema());
    ASSERT_TRUE(a.connect(server.port()));
    ASSERT_TRUE(b.connect(server.port()));
    Reply la = signIn(a), lb = signIn(b, "", "", "1002");
    ASSERT_EQ(la.ret, 0);
    ASSERT_EQ(lb.ret, 0);
    const std::int64_t ua = la.model.getInt("uin").value_or(0), ub = lb.model.getInt("uin").value_or(0);
    ASSERT_NE(ua, ub);
    EXPECT_EQ(lb.model.getString("nick"), "Player 2");

    ASSERT_EQ(enterStartupDesk(a).ret, 0);
    ASSERT_EQ(enterStartupDesk(b).ret, 0);
    ASSERT_EQ(a.call(CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 20000}, {"action", 1}, {"seat_id", 1}}).ret, 0);
    ASSERT_EQ(b.call(CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 20000}, {"action", 1}, {"seat_id", 4}}).ret, 0);
    ASSERT_EQ(b.call(CMD::CHAT, {{"content_type", 0}, {"content", "emoji_1"}}).ret, 0);

    struct Side {
        WireClient* c;
        std::int64_t me;
        std::vector<Push> pushes;
        DeskMirror mirror;
        int mismatches = 0, results = 0, actions = 0;
        bool readable = true;
    };
    Side sides[] = {{&a, ua, {}, {}}, {&b, ub, {}, {}}};
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool playing = true;
    auto pump = [&](Side& s) {
        s.c->waitPush(20);
        std::vector<Push> fresh;
        s.readable = takePushes(*s.c, fresh) && s.readable;
        for (auto& p : fresh) {
            s.mismatches += !s.mirror.apply(p, s.me);
            if (p.cmd == CMD::RESULT_EVT) {
                ++s.results;
                EXPECT_EQ(s.c->call(CMD::CMD_NOTIFY_SERVER_START).ret, 0);
            } else if (playing && p.model.getInt("next_uin") == s.me) {
                // Call or check whatever comes.
                std::int64_t minBet = p.model.getMessage("play_info").getInt("min_bet").value_or(0);
                EXPECT_EQ(s.c->call(CMD::FOLLOW, {{"chips", minBet}}).ret, 0);
                ++s.actions;
            }
            s.pushes.push_back(std::move(p));
        }
    };
    while ((sides[0].results < 3 || sides[1].results < 3) && std::chrono::steady_clock::now() < until) {
        pump(sides[0]);
        pump(sides[1]);
    }
    ASSERT_GE(sides[1].results, 3);
    playing = false; // B leaves in the middle of the next hand
    ASSERT_EQ(b.call(CMD::EXIT).ret, 0);
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !countOf(sides[0].pushes, CMD::EXIT_RESPONSE_EVT) && std::chrono::steady_clock::now() < end;) {
        pump(sides[0]);
    }

    auto about = [](std::int64_t uin) {
        return [uin](const MessageReader& m) {
            return m.getInt("op_uin") == uin || m.getMessage("op_user").getInt("uin") == uin;
        };
    };
    for (Side* s : {&sides[0], &sides[1]}) {
        const std::int64_t other = s->me == ua ? ub : ua;
        EXPECT_TRUE(s->readable);
        EXPECT_EQ(s->mismatches, 0) << s->mirror.lastMismatch();
        EXPECT_GT(s->mirror.checked(), 10);
        EXPECT_GT(s->actions, 2);
        EXPECT_GE(countOf(s->pushes, CMD::SIT_DOWN_EVT, about(other)), 1);
        EXPECT_GE(countOf(s->pushes, CMD::FOLLOW_RESPONSE_EVT, about(other)), 2);
    }
    // A saw B enter and chat (B entered after A), and leave.
    EXPECT_EQ(countOf(sides[0].pushes, CMD::INPUT_GAME_EVT, about(ub)), 1);
    EXPECT_EQ(countOf(sides[0].pushes, CMD::CHAT_NOTICE_EVT, about(ub)), 1);
    EXPECT_EQ(countOf(sides[0].pushes, CMD::EXIT_RESPONSE_EVT, about(ub)), 1);
    EXPECT_TRUE(server.running());
}

// A room owner's desk that needs approval: the guest's buy-in waits (1034), the guest hears how long,
// the owner how many wait; the decision (approve, at once) brings the chips and the seat.
TEST(ServerTable, BuyInApprovalRoad) {
    ServerProcess server(args({"--bots", "0", "--approval-delay", "0"}));
    ASSERT_TRUE(server.ok());
    WireClient owner(schema()), guest(schema());
    ASSERT_TRUE(owner.connect(server.port()));
    ASSERT_TRUE(guest.connect(server.port()));
    ASSERT_EQ(signIn(owner).ret, 0);
    Reply lg = signIn(guest, "", "", "1003");
    ASSERT_EQ(lg.ret, 0);
    Reply created =
        owner.call(CMD::INPUT, {{"new_desk", 1}, {"roomid", 10009}, {"need_authority", 1}, {"name", "mine"}});
    ASSERT_EQ(created.ret, 0);
    const std::string invite = created.model.getString("invite_code").value_or("");
    ASSERT_EQ(guest.call(CMD::INPUT, {{"new_desk", 0}, {"invite_code", invite}}).ret, 0);
    EXPECT_EQ(owner.call(CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 10000}, {"seat_id", 0}}).ret,
              0); // the owner's own
    EXPECT_EQ(guest.call(CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 10000}, {"seat_id", 2}}).ret, 1034);

    std::vector<Push> og, gg;
    bool readable = true;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !(countOf(gg, CMD::CMD_AUTHORITY_RESULT_FOR_USER) && countOf(og, CMD::EVENT_USER_CHIPS_CHANGE)) &&
         std::chrono::steady_clock::now() < end;) {
        guest.waitPush(20);
        owner.waitPush(5);
        readable = takePushes(guest, gg) && takePushes(owner, og) && readable;
    }
    EXPECT_TRUE(readable);
    EXPECT_EQ(countOf(gg, CMD::CMD_USER_AUTHORITY_NOTIFY,
                      [](const MessageReader& m) { return m.getInt("timer") == 60; }),
              1);
    EXPECT_EQ(countOf(og, CMD::CMD_MASTER_AUTHORITY_NOTIFY), 1);
    EXPECT_EQ(countOf(og, CMD::CMD_AUTHORITY_COUNT_NOTIFY,
                      [](const MessageReader& m) { return m.getInt("count") == 1; }),
              1);
    EXPECT_EQ(countOf(gg, CMD::CMD_AUTHORITY_RESULT_FOR_USER,
                      [](const MessageReader& m) {
                          return m.getInt("result") == 1 && m.getInt("total_buyin_chips") == 10000;
                      }),
              1);
    // The held seat (status 2000 while waiting) plays with the chips approved.
    const std::int64_t ug = lg.model.getInt("uin").value_or(0);
    EXPECT_EQ(
        countOf(og, CMD::CMD_USERSTATUS_CHANGE_NOTIFY,
                [&](const MessageReader& m) { return m.getInt("uin") == ug && m.getInt("status") == 2000; }),
        1);
    EXPECT_EQ(
        countOf(og, CMD::EVENT_USER_CHIPS_CHANGE,
                [&](const MessageReader& m) { return m.getInt("uin") == ug && m.getInt("chips") == 10000; }),
        1);
}

// Who may chat, over the wire: a seated player's text reaches both, a watcher's text is refused and
// its emoji relayed, a clip address through CHAT is refused; the voice upload with a wrong key is
// refused, with the digest of the sign-in key it reaches both as a voice chat whose clip the web host
// serves.
TEST(ServerTable, ChatRulesAndTheVoiceUpload) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / ("texas_chat_root_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    ServerProcess server(args({"--bots", "0", "--web-root", root.string()}));
    ASSERT_TRUE(server.ok());
    WireClient a(schema()), b(schema());
    ASSERT_TRUE(a.connect(server.port()));
    ASSERT_TRUE(b.connect(server.port()));
    Reply la = signIn(a), lb = signIn(b, "", "", "1002");
    ASSERT_EQ(la.ret, 0);
    ASSERT_EQ(lb.ret, 0);
    const std::int64_t ua = la.model.getInt("uin").value_or(0);
    ASSERT_EQ(enterStartupDesk(a).ret, 0);
    ASSERT_EQ(enterStartupDesk(b).ret, 0);
    ASSERT_EQ(a.call(CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 20000}, {"action", 1}, {"seat_id", 1}}).ret, 0);

    constexpr int kNotAllowed = 1080;
    EXPECT_EQ(a.call(CMD::CHAT, {{"content_type", 2}, {"content", "hello"}}).ret, 0);
    EXPECT_EQ(b.call(CMD::CHAT, {{"content_type", 2}, {"content", "from the rail"}}).ret, kNotAllowed);
    EXPECT_EQ(b.call(CMD::CHAT, {{"content_type", 0}, {"content", "emoji_3"}}).ret, 0);
    EXPECT_EQ(
        a.call(CMD::CHAT, {{"content_type", 1}, {"content", "http://example.com/x.amr?voice_time=3"}}).ret,
        kNotAllowed);

    httplib::Client web("127.0.0.1", server.webPort());
    web.set_connection_timeout(2);
    auto upload = [&](const std::string& key) {
        httplib::MultipartFormDataItems form = {
            {"uin", std::to_string(ua), "", ""},
            {"key", key, "", ""},
            {"duration", "5", "", ""},
            {"fileName", "voice1.amr", "", ""},
            {"file", "#!AMR\n|||", "voice1.amr", "application/octet-stream"}};
        auto r = web.Post("/upload/chat_voice", form);
        return r ? r->status : -1;
    };
    EXPECT_EQ(upload(native::KoNative::md5("not the key")), 403);
    EXPECT_EQ(upload(native::KoNative::md5(la.model.getString("key").value_or(""))), 200);

    auto chats = [](WireClient& c, std::size_t want) {
        std::vector<Push> seen;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             countOf(seen, CMD::CHAT_NOTICE_EVT) < static_cast<int>(want) &&
             std::chrono::steady_clock::now() < end;) {
            c.waitPush(20);
            takePushes(c, seen);
        }
        std::vector<std::pair<int, std::string>> out;
        for (const auto& p : seen) {
            if (p.cmd == CMD::CHAT_NOTICE_EVT) {
                out.emplace_back(p.model.getInt("content_type").value_or(-1),
                                 p.model.getString("content").value_or(""));
            }
        }
        return out;
    };
    for (WireClient* c : {&a, &b}) {
        const auto got = chats(*c, 3);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0], (std::pair<int, std::string>{2, "hello"}));
        EXPECT_EQ(got[1], (std::pair<int, std::string>{0, "emoji_3"}));
        EXPECT_EQ(got[2].first, 1);
        const std::string prefix = "http://127.0.0.1:" + std::to_string(server.webPort()) + "/voice/";
        ASSERT_EQ(got[2].second.substr(0, prefix.size()), prefix);
        EXPECT_EQ(got[2].second.substr(got[2].second.size() - 17), ".amr?voice_time=5");
        const std::string path = got[2].second.substr(prefix.size() - 7);
        auto clip = web.Get(path.substr(0, path.find('?')));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->body, "#!AMR\n|||");
    }
    EXPECT_TRUE(server.running());
    fs::remove_all(root);
}
