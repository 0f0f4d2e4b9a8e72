// The manifest's lines, what is pending and its size: a manifest from outside passes only whole.
#include "update/UpdateManifest.h"

#include <gtest/gtest.h>

TEST(UpdateManifest, LinesThatAreEntriesAndLinesThatAreNot) {
    const std::string md5(32, 'a');
    const struct {
        std::string line;
        bool entry;
    } rows[] = {
        {md5 + "|res/text/en.json|120", true},
        {std::string(32, 'A') + "|a/b.png|0", true},
        {md5 + "|res/text/en.json", false},     // fewer than three fields
        {md5 + "|a|1|extra", false},            // more
        {md5.substr(1) + "|a|1", false},        // not 32 hex digits
        {std::string(32, 'g') + "|a|1", false}, // not hex
        {md5 + "|../up.txt|1", false},          // leaves the update root
        {md5 + "|res/../../up.txt|1", false},   // likewise
        {md5 + "|/etc/passwd|1", false},        // absolute
        {md5 + "|a//b|1", false},               // empty part
        {md5 + "|a\\b|1", false},               // backslash
        {md5 + "|a|-1", false},                 // size
        {md5 + "|a|1k", false},
        {md5 + "|md5.txt|1", false}, // the manifest's own name would replace the manifest
        {md5 + "|MD5.txt|1", false}, // likewise where names ignore case
        {md5 + "|res/md5.txt|1", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(UpdateManifest::parseLine(row.line).has_value(), row.entry);
        EXPECT_EQ(UpdateManifest::parse(row.line + "\r\n\n").has_value(), row.entry);
    }
    EXPECT_EQ(UpdateManifest::parseLine(std::string(32, 'A') + "|a|1")->md5, std::string(32, 'a'));
    std::string error;
    EXPECT_FALSE(UpdateManifest::parse(md5 + "|a|1\n" + md5 + "|../b|1\n", &error));
    EXPECT_EQ(error, "line 2 is not \"MD5|relative path|size\"");
    EXPECT_EQ(UpdateManifest::parseLenient(md5 + "|a|1\nbad\n" + md5 + "|b|2\n").entries.size(), 2u);
}

TEST(UpdateManifest, PendingIsWhatDiffersAndIsNotStagedWithItsSizeInKB) {
    const std::string a(32, 'a'), b(32, 'b');
    const auto remote = *UpdateManifest::parse(a + "|same|1\n" + b + "|changed|2097000\n" + a + "|new|151\n" +
                                               a + "|staged|5000\n");
    const auto local = *UpdateManifest::parse(a + "|same|1\n" + a + "|changed|7\n");
    const auto pending = UpdateManifest::pending(remote, local, {"staged"});
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].path, "changed");
    EXPECT_EQ(pending[1].path, "new");
    EXPECT_EQ(UpdateManifest::sizeKB(pending), 2047u) << "2,097,151 bytes round down";
    EXPECT_EQ(UpdateManifest::sizeKB({{a, "x", 2097152}}), 2048u);
}

// Declared sizes come from outside: a sum that wrapped would make a huge patch look small (no
// mobile-data prompt, no cap on the transfer).
TEST(UpdateManifest, SizesAddUpWithoutWrappingAndAPatchIsCappedInAll) {
    const std::string a(32, 'a');
    const std::string huge = std::to_string(UINT64_MAX);
    const std::vector<UpdateManifest::Entry> wraps = {{a, "x", UINT64_MAX}, {a, "y", 2048}};
    EXPECT_EQ(UpdateManifest::totalBytes(wraps), UINT64_MAX);
    EXPECT_EQ(UpdateManifest::sizeKB(wraps), UINT64_MAX / 1024);
    std::string error;
    EXPECT_FALSE(UpdateManifest::parse(a + "|x|" + huge + "\n" + a + "|y|2048\n", &error));
    EXPECT_EQ(error, "the sizes add up to more than 1073741824 bytes");
    const std::string cap = std::to_string(UpdateManifest::MAX_TOTAL_BYTES - 1);
    EXPECT_TRUE(UpdateManifest::parse(a + "|x|" + cap + "\n" + a + "|y|1\n"));
    EXPECT_FALSE(UpdateManifest::parse(a + "|x|" + cap + "\n" + a + "|y|2\n"));
}
