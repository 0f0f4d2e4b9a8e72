/*
 * Checks that bad text is reported through ok() with a null value instead of a throw, and that a
 * decoded value survives being encoded and decoded again.
 */
#include "engine/services/Json.h"

#include <gtest/gtest.h>

using eng::Json;

namespace {

TEST(Json, BadTextGivesAnErrorValue) {
    // The brackets balance, so depth alone must make this text fail; nesting of exactly MAX_DEPTH
    // levels, tried in the next test, has to pass.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string cases[] = {"", "{", "[1,2", "{\"a\":}", "nul", "{\"a\":1} x", "\xff\xfe", deep};
    for (const auto& text : cases) {
        auto r = Json::decode(text);
        EXPECT_FALSE(r.ok()) << text.substr(0, 20);
        EXPECT_TRUE(r.value.is_null());
    }
}

TEST(Json, RoundTripsValuesAndNeverThrowsOnEncode) {
    auto r = Json::decode(R"({"list":["a.amr","b"],"uin":5000000000,"txt":"弃牌","x":0.5})");
    ASSERT_TRUE(r.ok()) << r.error;
    // Five billion does not fit in 32 bits, so a narrower integer path would change it.
    EXPECT_EQ(r.value["uin"].get<int64_t>(), 5000000000LL);
    EXPECT_EQ(r.value["txt"], "弃牌");
    EXPECT_EQ(Json::decode(Json::encode(r.value)).value, r.value);
    EXPECT_EQ(Json::encode(nlohmann::json::array({"a", 1})), R"(["a",1])");

    // Invalid UTF-8 in a string is written with U+FFFD rather than throwing.
    std::string out = Json::encode(nlohmann::json(std::string("ok\xff")));
    EXPECT_EQ(out, "\"ok\xEF\xBF\xBD\"");

    std::string nested = std::string(Json::MAX_DEPTH, '[') + std::string(Json::MAX_DEPTH, ']');
    EXPECT_TRUE(Json::decode(nested).ok());
}

} // namespace
