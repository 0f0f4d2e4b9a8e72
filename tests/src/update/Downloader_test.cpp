// The cached downloader against the server's web host on 127.0.0.1 (and a peer that never answers).
#include "common/Downloader.h"
#include "native/konative/KoNative.h"
#include "server/web/WebHost.h"
#include "src/update/HttpPeers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A file that can't be opened gives an empty string, not an error, so a missing file shows up as a
// failed comparison.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own web host, HTTP client and empty directory tree, named by process id so
// that parallel test processes don't share files. The downloaders are locals of the test bodies
// and so are gone before TearDown destroys the client they refer to.
class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is shared by the whole process, so it is reset on both sides of a test to
        // keep one test's state out of the next.
        eng::Director::getInstance()->reset();
        root = fs::path(testing::TempDir()) / ("texas_dl_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "web" / "portrait");
        fs::create_directories(root / "web" / "voice");
        // The unnamed stream closes at the end of the statement, so the content is on disk before
        // the host starts.
        std::ofstream(root / "web" / "portrait" / "42.png", std::ios::binary) << "portrait of 42";
        for (const char* clip : {"a", "b", "c", "d"}) {
            std::ofstream(root / "web" / "voice" / (std::string(clip) + ".amr"), std::ios::binary)
                << "clip " << clip;
        }
        web = std::make_unique<srv::WebHost>((root / "web").string());
        port = web->start(0);
        ASSERT_GT(port, 0);
        // The closing slash is needed because file paths are made by plain concatenation. The
        // directory itself isn't created here, as the downloader's constructor has to do that.
        cache = (root / "cache").string() + "/";
    }
    void TearDown() override {
        eng::Director::getInstance()->reset();
        httpOwner.reset(); // closes its kept-alive connections, so the web host stops at once
        web.reset();
        fs::remove_all(root);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // The name under which the cache stores an address: the MD5 of the whole URL, port included,
    // as 32 hex digits, with .amr added for voice clips.
    std::string nameOf(const std::string& u, bool voice = false) const {
        return native::KoNative::md5(u) + (voice ? ".amr" : "");
    }
    // Parsing with exceptions off turns a missing or broken list into a discarded value, which
    // then fails the comparison instead of throwing.
    nlohmann::json listFile() const {
        return nlohmann::json::parse(readAll(cache + Downloader::LIST_FILE_NAME), nullptr, false);
    }

    fs::path root;
    std::unique_ptr<srv::WebHost> web;
    int port = 0;
    std::string cache;
    std::unique_ptr<eng::HttpClient> httpOwner = std::make_unique<eng::HttpClient>(16);
    // Must stay declared after httpOwner, whose object it is bound to during construction. It
    // dangles once TearDown resets the owner.
    eng::HttpClient& http = *httpOwner;
};

// What the callbacks of one request heard, in order.
struct Heard {
    std::vector<std::string> events;
    // The callbacks keep a bare pointer to this object, so it has to stay in place for as long as
    // a request may still report.
    Downloader::Callbacks callbacks(const std::string& who) {
        return {[this, who](const std::string& path) { events.push_back(who + " ok " + path); },
                [this, who](int status) { events.push_back(who + " failed " + std::to_string(status)); },
                [this, who] { events.push_back(who + " timeout"); }};
    }
};

} // namespace

TEST_F(DownloaderTest, OneTransferPerUrlThenTheCachedFileOnTheNextFrame) {
    Downloader d(cache, 500, 10, http);
    EXPECT_TRUE(fs::is_directory(cache)) << "the constructor makes the directory";
    Heard heard;
    const std::string portrait = url("/cdn/portrait/42");
    const std::string path = cache + nameOf(portrait);
    EXPECT_EQ(d.execute(portrait, 30, heard.callbacks("1")), 1);
    EXPECT_EQ(d.execute(portrait, 30, heard.callbacks("2")), 2);
    EXPECT_EQ(d.execute(portrait, 30, heard.callbacks("3")), 3);
    // The queue counts addresses, not requests: three requests for one URL make one entry and one
    // transfer, yet each gets its own id and callback.
    EXPECT_EQ(d.queued(), 1u);
    EXPECT_EQ(d.concurrentNum(), 1);
    ASSERT_TRUE(pumpUntil(http, [&] { return heard.events.size() == 3; }));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"1 ok " + path, "2 ok " + path, "3 ok " + path}));
    EXPECT_EQ(readAll(path), "portrait of 42");
    EXPECT_EQ(listFile(), nlohmann::json::array({nameOf(portrait)}));
    EXPECT_EQ(d.concurrentNum(), 0);
    EXPECT_EQ(d.queued(), 0u);

    // Cached: no transfer, the callback one frame later.
    EXPECT_EQ(d.execute(portrait, 30, heard.callbacks("4")), 4);
    EXPECT_EQ(d.queued(), 0u);
    EXPECT_EQ(http.pendingCount(), 0u);
    EXPECT_EQ(heard.events.size(), 3u);
    eng::Director::getInstance()->tick(0.01f);
    ASSERT_EQ(heard.events.size(), 4u);
    EXPECT_EQ(heard.events.back(), "4 ok " + path);
    EXPECT_EQ(d.getFilePathByUrl(portrait), path);

    // A new instance (as after a hot update) reads the list again; removeFile drops file and entry.
    Downloader again(cache, 500, 10, http);
    EXPECT_EQ(again.filenameList(), (std::vector<std::string>{nameOf(portrait)}));
    again.removeFile(portrait);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(listFile(), nlohmann::json::array());
}

TEST_F(DownloaderTest, FailuresRefusalsAndRemovedRequests) {
    Downloader d(cache, 500, 10, http);
    Heard heard;
    d.execute(url("/cdn/missing/1.png"), 30, heard.callbacks("404"));
    for (const char* bad :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "http:///cdn/portrait/1", "", "portrait"}) {
        d.execute(bad, 30, heard.callbacks("refused"));
    }
    EXPECT_EQ(d.queued(), 1u) << "only the http address is queued";
    // Removed while its transfer runs: nobody hears it, the file is still cached and listed.
    const std::string portrait = url("/cdn/portrait/42");
    const int removed = d.execute(portrait, 30, heard.callbacks("removed"));
    EXPECT_TRUE(d.removeTask(removed));
    EXPECT_FALSE(d.removeTask(removed));
    EXPECT_EQ(d.concurrentNum(), 2) << "the transfer goes on";

    // Both conditions are needed: the removed request adds no event, so six events (five refusals
    // and the 404) could be in before its file is stored.
    ASSERT_TRUE(pumpUntil(http, [&] { return d.concurrentNum() == 0 && heard.events.size() == 6; }));
    std::vector<std::string> expected(5, "refused failed " + std::to_string(Downloader::REFUSED));
    expected.insert(expected.end(), "404 failed 404");
    // Sorted because the order between the refusals and the 404 isn't part of the check.
    std::sort(heard.events.begin(), heard.events.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard.events, expected);
    EXPECT_FALSE(fs::exists(cache + nameOf(url("/cdn/missing/1.png"))));
    EXPECT_EQ(readAll(cache + nameOf(portrait)), "portrait of 42");
    EXPECT_EQ(d.filenameList(), (std::vector<std::string>{nameOf(portrait)}));
}

TEST_F(DownloaderTest, BodyThatCannotBeStoredFailsAndIsNotListed) {
    Downloader d(cache, 500, 10, http);
    const std::string portrait = url("/cdn/portrait/42");
    fs::create_directories(cache + nameOf(portrait)); // the file's place is taken
    Heard heard;
    d.execute(portrait, 30, heard.callbacks("1"));
    ASSERT_TRUE(pumpUntil(http, [&] { return !heard.events.empty(); }));
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"1 failed " + std::to_string(Downloader::WRITE_FAILED)}));
    EXPECT_TRUE(d.filenameList().empty());
}

TEST_F(DownloaderTest, BodyOverTheCapFails) {
    // The last argument caps the body at 4 bytes; the portrait's text has 14. The failure is
    // reported with status 0.
    Downloader d(cache, 500, 10, http, 4);
    Heard heard;
    d.execute(url("/cdn/portrait/42"), 30, heard.callbacks("1"));
    ASSERT_TRUE(pumpUntil(http, [&] { return !heard.events.empty(); }));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"1 failed 0"}));
    EXPECT_TRUE(d.filenameList().empty());
}

TEST_F(DownloaderTest, TimerEndsASilentTransferAndFreesItsSlotForTheNextWaitingOne) {
    SilentPeer silent;
    Downloader d(cache, 500, 10, http);
    Heard heard;
    d.execute(silent.url("/1"), 1, heard.callbacks("1"));
    for (int i = 2; i <= 12; ++i) {
        d.execute(silent.url("/" + std::to_string(i)), 30, heard.callbacks(std::to_string(i)));
    }
    // Of twelve requests ten run and two wait; queued() counts both kinds, hence 12.
    EXPECT_EQ(d.concurrentNum(), 10);
    EXPECT_EQ(d.queued(), 12u);
    eng::Director::getInstance()->tick(0.9f);
    EXPECT_TRUE(heard.events.empty());
    // 0.9 + 0.2 = 1.1 s passes the first request's limit of 1 s, while the others have 30 s.
    eng::Director::getInstance()->tick(0.2f);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"1 timeout"}));
    EXPECT_EQ(d.concurrentNum(), 10) << "the eleventh started in the freed slot";
    EXPECT_EQ(d.queued(), 11u);
    // A waiting request removed leaves the queue without a transfer.
    EXPECT_TRUE(d.removeTask(12));
    EXPECT_EQ(d.queued(), 10u);
    eng::Director::getInstance()->tick(30.f);
    // One earlier timeout plus those of requests 2 to 11 make 11; request 12 was removed and stays
    // silent.
    EXPECT_EQ(heard.events.size(), 11u);
    EXPECT_EQ(d.concurrentNum(), 0);
    EXPECT_EQ(http.pendingCount(), 0u) << "timed-out transfers are aborted";
    // A further poll shows that the aborted transfers don't report a second time.
    http.poll();
    EXPECT_EQ(heard.events.size(), 11u);
}

TEST_F(DownloaderTest, ListKeepsEachNameOnceAndEvictsTheOldest) {
    auto voice = [&](const char* clip) { return url(std::string("/voice/") + clip + ".amr"); };
    const nlohmann::json amr = {{"ext", "amr"}};
    Downloader d(cache, 2, 2, http);
    Heard heard;
    auto fetch = [&](const char* clip) {
        const size_t before = heard.events.size();
        d.execute(voice(clip), 30, heard.callbacks(clip), amr);
        // A failed ASSERT leaves only this lambda, not the test, so the later checks still run.
        ASSERT_TRUE(pumpUntil(http, [&] { return heard.events.size() > before; }));
    };
    fetch("b");
    fetch("c");
    // c's file goes missing and is fetched again: still one entry, so b stays.
    fs::remove(cache + nameOf(voice("c"), true));
    // The cap is 2: a second entry for c would make b, c, c and push b out.
    fetch("c");
    EXPECT_EQ(d.filenameList(),
              (std::vector<std::string>{nameOf(voice("b"), true), nameOf(voice("c"), true)}));
    EXPECT_TRUE(fs::exists(cache + nameOf(voice("b"), true)));
    // The third name exceeds the cap, so b, c becomes c, d and b's file goes with its entry.
    fetch("d");
    EXPECT_EQ(listFile(), nlohmann::json::array({nameOf(voice("c"), true), nameOf(voice("d"), true)}));
    EXPECT_FALSE(fs::exists(cache + nameOf(voice("b"), true))) << "the oldest is deleted";
    EXPECT_EQ(readAll(cache + nameOf(voice("c"), true)), "clip c") << "a listed file is never deleted";

    // A list cap of 0 behaves as 1.
    Downloader one((root / "one").string() + "/", 0, 1, http);
    EXPECT_EQ(one.maxCacheNum(), 1);
}

TEST_F(DownloaderTest, DamagedListFileKeepsOnlyCacheNames) {
    fs::create_directories(cache);
    // Lies one level above the cache directory, exactly where the list's "../keep.txt" would lead.
    std::ofstream(root / "keep.txt") << "not the cache's";
    const std::string good = std::string(32, 'a');
    std::ofstream(cache + Downloader::LIST_FILE_NAME)
        << nlohmann::json::array({"../keep.txt", 7, good, good + ".amr", good, "/etc/passwd"}).dump();
    Downloader d(cache, 1, 1, http);
    // Paths and the number are dropped, and of the repeated name the later place counts, so it
    // follows the .amr entry. Both names stay although the cap is 1: loading doesn't trim the
    // list.
    EXPECT_EQ(d.filenameList(), (std::vector<std::string>{good + ".amr", good}));
    Heard heard;
    d.execute(url("/cdn/portrait/42"), 30, heard.callbacks("1"));
    ASSERT_TRUE(pumpUntil(http, [&] { return !heard.events.empty(); }));
    // The new name makes three entries for a cap of 1, so this one download evicts two.
    EXPECT_EQ(d.filenameList(), (std::vector<std::string>{nameOf(url("/cdn/portrait/42"))}));
    EXPECT_TRUE(fs::exists(root / "keep.txt"));

    // An empty file, text that isn't JSON and JSON that isn't an array each count as an empty
    // list.
    for (const char* text : {"", "not json", "{}"}) {
        std::ofstream(cache + Downloader::LIST_FILE_NAME) << text;
        EXPECT_TRUE(Downloader(cache, 5, 1, http).filenameList().empty()) << text;
    }
}
