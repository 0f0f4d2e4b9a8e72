#include "server/web/WebHost.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(WebHost, PortraitsAndFilesFromTheRoot) {
    fs::path root = fs::path(testing::TempDir()) / ("texas_web_root_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "portrait");
    fs::create_directories(root / "voice");
    std::ofstream(root / "portrait" / "42.png", std::ios::binary) << "own portrait";
    std::ofstream(root / "voice" / "clip.amr", std::ios::binary) << "voice bytes";

    srv::WebHost web(root.string());
    int port = web.start(0);
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);

    auto own = client.Get("/cdn/portrait/42");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, 200);
    EXPECT_EQ(own->body, "own portrait");

    auto generated = client.Get("/cdn/portrait/10001");
    ASSERT_TRUE(generated);
    EXPECT_EQ(generated->status, 200);
    EXPECT_EQ(generated->body.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(generated->get_header_value("Content-Type"), "image/png");

    auto clip = client.Get("/voice/clip.amr");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->body, "voice bytes");

    for (const char* bad :
         {"/../secret", "/voice/../../secret", "/cdn/portrait/..%2F..%2Fsecret", "/missing.txt"}) {
        auto r = client.Get(bad);
        ASSERT_TRUE(r) << bad;
        EXPECT_GE(r->status, 400) << bad;
    }
    web.stop();
    fs::remove_all(root);
}

// A stop right after the start stops the host (it once could come before the listener ran, which then
// served for good and the stop's join never ended).
TEST(WebHost, AStopRightAfterTheStartStopsIt) {
    for (int i = 0; i < 200; ++i) {
        srv::WebHost web("");
        ASSERT_GT(web.start(0), 0);
        web.stop();
    }
}

TEST(WebHost, GeneratedPortraitIsAValidPng) {
    std::string a = srv::WebHost::portraitPng("1");
    std::string b = srv::WebHost::portraitPng("2");
    EXPECT_EQ(a.substr(12, 4), "IHDR");
    EXPECT_EQ(a.substr(a.size() - 8, 4), "IEND");
    EXPECT_NE(a, b);
}
