/*
 * Holds the shipped text and resource tables to the source code that reads them. A regex scan of
 * src/ collects the literal keys, and the tests load the real tables through readSourceRes and
 * check that those keys exist. GameTxt keeps one current language, so a load has to come before
 * the lookups that depend on it and replaces the language loaded earlier.
 */
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/ChatContent.h"
#include "src/res/TestRes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Every key that the system's code looks up in a table: the first text argument of the table's
// lookups anywhere under src/.
std::set<std::string> keysUsedIn(const std::string& table) {
    std::set<std::string> keys;
    // The literal must be followed by a comma or a closing bracket: GameTxt::text("string011")
    // yields string011, while a literal followed by + is a mere prefix and is skipped.
    const std::regex call(table +
                          R"re(::(?:text|item|entry|list|format|has|path|music)\(\s*"([^"]+)"\s*[,)])re");
    for (const auto& f :
         fs::recursive_directory_iterator(fs::path(std::getenv("TEXAS_SOURCE_DIR")) / "src")) {
        if (!f.is_regular_file()) {
            continue;
        }
        std::ifstream in(f.path());
        std::stringstream s;
        s << in.rdbuf();
        // The regex iterator keeps positions inside this string, so it must be a named object that
        // outlives the loop.
        const std::string code = s.str();
        for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
            keys.insert((*it)[1]);
        }
    }
    return keys;
}
} // namespace

TEST(GameTxt, EveryKeyTheCodeLooksUpExistsInBothLanguages) {
    const auto keys = keysUsedIn("GameTxt");
    // With an empty set the key loop would pass without checking anything.
    ASSERT_FALSE(keys.empty());
    for (const char* lang : {"cn", "en"}) {
        ASSERT_TRUE(GameTxt::load(lang, readSourceRes));
        for (const auto& key : keys) {
            EXPECT_TRUE(GameTxt::has(key)) << lang << " lacks " << key;
        }
    }
    // Keys built by the callers from a prefix and the failure type.
    for (int type = 1; type <= 7; ++type) {
        // Read from the en table, the one loaded last.
        EXPECT_FALSE(GameTxt::text("tip_error_desc_" + std::to_string(type)).empty());
    }
}

TEST(GameTxt, BothTablesHoldTheSameKeys) {
    // Two tables of their own, because GameTxt shows one language at a time.
    DataTable cn("cn");
    DataTable en("en");
    ASSERT_TRUE(cn.load(GameTxt::tablePath("cn"), readSourceRes));
    ASSERT_TRUE(en.load(GameTxt::tablePath("en"), readSourceRes));
    for (const auto& [key, value] : cn.all().items()) {
        EXPECT_TRUE(en.has(key)) << key;
    }
    // The reverse pass finds keys that exist in en alone.
    for (const auto& [key, value] : en.all().items()) {
        EXPECT_TRUE(cn.has(key)) << key;
    }
}

TEST(GameTxt, HandNamesListsAndFormats) {
    ASSERT_TRUE(GameTxt::load("cn", readSourceRes));
    // Hand type -1 (folded) is index 0, royal flush (9) index 10.
    EXPECT_EQ(GameTxt::item("string008", -1 + 1), "弃牌");
    EXPECT_EQ(GameTxt::item("string008", 9 + 1), "皇家同花顺");
    EXPECT_EQ(GameTxt::item("TimerUnitStr", 4), "天");
    EXPECT_EQ(GameTxt::format("string003", {"1.23万"}), "底池: 1.23万");
    ASSERT_TRUE(GameTxt::load("en", readSourceRes));
    EXPECT_EQ(GameTxt::item("string008", 0), "Fold");
    EXPECT_EQ(GameTxt::item("string008", 10), "Royal Flush");
    EXPECT_EQ(GameTxt::item("string008", 5), " Straight ");
    EXPECT_EQ(GameTxt::item("string008", 4), "Three of\na kind");
    // One past royal flush: an index without an entry gives empty text.
    EXPECT_EQ(GameTxt::item("string008", 11), "");
    EXPECT_EQ(GameTxt::entry("game_chat_0", "chatInfo_12").empty(), false);
}

// The emoji names of the chat are the ones the server accepts, in emoji order, in both languages.
TEST(GameTxt, EmojiNamesAreTheChatsEmoji) {
    std::vector<std::string> names;
    for (int n = 1; n <= ChatEmoji::kEmojiCount; ++n) {
        names.push_back(ChatEmoji::name(n));
    }
    for (const char* language : {"cn", "en"}) {
        ASSERT_TRUE(GameTxt::load(language, readSourceRes));
        // Comparing whole vectors also pins the order and the count.
        EXPECT_EQ(GameTxt::list("string633"), names) << language;
    }
}

TEST(GameTxt, OtherLanguageFallsBackToTheEnglishTable) {
    ASSERT_TRUE(GameTxt::load("fr", readSourceRes));
    // The load succeeds, but the language reported is the one in use, not the one asked for.
    EXPECT_EQ(GameTxt::language(), "en");
    EXPECT_EQ(GameTxt::text("string011"), "k");
}

TEST(GameRes, PathsListsAndEveryKeyTheCodeLooksUp) {
    ASSERT_TRUE(GameRes::load(readSourceRes));
    EXPECT_EQ(GameRes::path("gameViewJson"), "ui/playgame/playGame_1.json");
    EXPECT_EQ(GameRes::list("preLoadingImg").size(), 7u);
    EXPECT_EQ(GameRes::list("preLoadingImg").back(), "animations/coin/reward_gold_07.png");
    for (const auto& key : keysUsedIn("GameRes")) {
        EXPECT_TRUE(GameRes::has(key)) << key;
    }
}
