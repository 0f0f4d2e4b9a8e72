/*
 * Checks the rules by which the global settings pick their hosts, what a reload keeps, and that
 * the command table has no repeated numbers and can be searched by name or number. Each settings
 * test works on its own GameGlobals, filled by load() from a Sources record of hosts and optional
 * lookups. Hosts are chosen in a separate step, once the channel is known.
 */
#include "res/config/CMD.h"
#include "res/config/GameGlobals.h"

#include <gtest/gtest.h>

#include <set>

namespace {
GameGlobals::Sources hosts() {
    GameGlobals::Sources s;
    s.hosts = {{"HOST_TEST_NAME", "test.host"},
               {"HOST_RELEASE_NAME", "release.host"},
               {"HOST_PAY_TEST_NAME", "pay.test"},
               {"HOST_PAY_RELEASE_NAME", "pay.cn"},
               {"HOST_HW_PAY_NAME", "pay.hw"}};
    return s;
}
} // namespace

TEST(GameGlobals, WebHostByDebugFlagAndChannelPrefix) {
    struct Case {
        std::optional<std::string> channel;
        bool debug;
        const char* host;
        const char* pay;
    };
    const Case cases[] = {
        {"HW_IOSAPP_EN", false, "release.host", "pay.hw"},
        {"EN_NORMAL_001", false, "release.host", "pay.hw"},
        {"CN_MAIN", false, "release.host", "pay.cn"},
        {std::nullopt, false, "release.host", "pay.cn"},
        {"EN_NORMAL_001", true, "test.host", "pay.test"},
        // An unknown prefix still leaves a web host set.
        {"JP_STORE", false, "release.host", "pay.cn"},
    };
    for (const auto& c : cases) {
        GameGlobals g;
        g.load(hosts());
        // Set after load(), which resets the fields, and before chooseHosts(), which reads it. The
        // debug flag wins over the channel: EN_NORMAL_001 pays through pay.hw, but with debug on
        // through pay.test.
        g.GAME_CHANNEL_NAME = c.channel;
        g.chooseHosts(c.debug);
        EXPECT_EQ(g.HOST_NAME, c.host) << c.channel.value_or("(none)");
        EXPECT_EQ(g.HOST_PAY_NAME, c.pay) << c.channel.value_or("(none)");
    }
}

TEST(GameGlobals, LoadResetsEverythingButTheRestartFlagAndTheCollector) {
    GameGlobals g;
    g.GAME_BACKGROUND = true;
    g.SERVERIP = "1.2.3.4";
    g.ALREADY_HOTUPADED = true;
    g.SCHEDULER_COLLECT = 7;
    GameGlobals::Sources s = hosts();
    s.getKey = [] { return std::string("k-from-native"); };
    s.storedBool = [](const std::string&) { return std::optional<bool>(); };
    g.load(s);
    EXPECT_FALSE(g.GAME_BACKGROUND);
    EXPECT_FALSE(g.SERVERIP.has_value());
    EXPECT_TRUE(g.ALREADY_HOTUPADED);
    EXPECT_EQ(g.SCHEDULER_COLLECT, 7);
    EXPECT_EQ(g.UNITY_PAY_SECRET, "k-from-native");
    EXPECT_TRUE(g.SHOCK_SETTING); // nothing stored: vibration allowed
    EXPECT_EQ(g.GAME_BASE_VERSION, "1.0.0");
}

TEST(CMD, NumbersAreUniqueAndNamesResolve) {
    std::set<int> numbers;
    for (const auto& e : CMD::entries) {
        // insert() reports false in second when the number is already in the set, so the message
        // names the later of two clashing entries.
        EXPECT_TRUE(numbers.insert(e.number).second) << e.name;
    }
    static_assert(CMD::INPUT == 1010 && CMD::FOLLOW == 120 && CMD::CMD_OXA_USER_REG == 19);
    EXPECT_EQ(CMD::byName("QUERY_DESK_ON_SHOW"), 1031);
    EXPECT_EQ(CMD::nameOf(149), "BAROADCAST_DIM_EVT");
    EXPECT_FALSE(CMD::byName("NOPE").has_value());
}
