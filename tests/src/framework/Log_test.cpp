/*
 * Checks the text that log calls produce and the facts a device derives from raw strings. The log
 * tests route the shared log's records into a vector and read it back after each call. The device
 * test walks a table of inputs and expected values.
 */
#include "framework/Device.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ko::load();
        ko::log().setSink([this](const std::string& t) { out.push_back(t); });
    }
    // The sink holds this test; a later test of the program logs too.
    void TearDown() override { ko::log().setSink(nullptr); }
    std::vector<std::string> out;
};

TEST_F(LogTest, RecordIsFramedWithLevelCallerTagAndMessage) {
    logi("hello", "Tagged");
    // Must stay directly below the log call, since the record carries that call's line number.
    const int line = __LINE__ - 1;
    ASSERT_EQ(out.size(), 1u);
    const std::string rule(80, '-');
    const std::string expected = "\n/" + rule +
                                 "\n[INFO][tests/src/framework/Log_test.cpp:" + std::to_string(line) +
                                 ": in function '";
    // rfind limited to position 0 is a prefix test; the function name after it stays unchecked.
    EXPECT_EQ(out[0].rfind(expected, 0), 0u) << out[0];
    const std::string tail = "']:\n[Tagged] hello\n" + rule + "/\n";
    // A shorter record would wrap the unsigned subtraction below and make substr throw.
    ASSERT_GE(out[0].size(), tail.size());
    EXPECT_EQ(out[0].substr(out[0].size() - tail.size()), tail);
}

TEST_F(LogTest, AbsentTagPrintsNilAndLevelsFollowTheThreshold) {
    loge("boom");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find("[ERROR]["), std::string::npos);
    EXPECT_NE(out[0].find("\n[nil] boom\n"), std::string::npos);

    logd("debug passes by default", "T");
    EXPECT_EQ(out.size(), 2u);
    ko::log().setLogLvl(Log::INFO);
    logd("debug held back", "T");
    logi("info passes", "T");
    logw("warn passes", "T");
    // Two earlier records plus info and warn; the held-back debug adds none.
    EXPECT_EQ(out.size(), 4u);
}

TEST(DeviceTest, FactsFromTargetModelAndLanguage) {
    struct Case {
        const char* target;
        const char* model;
        const char* lang;
        const char* platform;
        const char* wantModel;
        const char* wantLang;
    };
    // The model ipad is kept under ios but becomes unknown under android; zh_CN and de_DE.UTF-8
    // match despite their suffixes.
    const Case cases[] = {
        {"ios", "ipad", "de_DE.UTF-8", "ios", "ipad", "gr"},
        {"ios", "iphone", "zh_CN", "ios", "iphone", "cn"},
        {"android", "ipad", "nl", "android", "unknown", "en"},
        {"linux", "", "ja", "unknown", "unknown", "jp"},
        {"windows", "", "es", "windows", "unknown", "sp"},
    };
    for (const auto& c : cases) {
        const Device d = Device::make(c.target, c.model, c.lang, "/w");
        EXPECT_EQ(d.platform, c.platform) << c.target;
        EXPECT_EQ(d.model, c.wantModel) << c.target;
        EXPECT_EQ(d.language, c.wantLang) << c.lang;
    }
}
