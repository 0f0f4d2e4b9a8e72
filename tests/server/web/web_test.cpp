#include "server/web/WebHost.h"

#include "server/net/Digest.h"
#include "server/web/VoiceInbox.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A plain connection to the host that sends nothing.
int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
}

// The host has neither closed the connection nor sent anything on it.
bool stillOpen(int fd) {
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

} // namespace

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

// Idle connections do not hold the host: with 200 connections open and silent, a GET is answered
// while every one of them is still open, that is before their read deadline (long here, so that
// opening them on a slow machine never outlasts it); a lone idle connection is closed once its
// deadline has passed. No wall-clock bound: the order of events is what counts.
TEST(WebHost, AGetIsAnsweredWhileManyIdleConnectionsAreHeld) {
    srv::WebHost web("");
    web.setConnectionLimits(256, 60.0, 10);
    const int port = web.start(0);
    ASSERT_GT(port, 0);
    std::vector<int> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(connectTo(port));
    }
    httplib::Client client("127.0.0.1", port);
    auto portrait = client.Get("/cdn/portrait/7");
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->status, 200);
    EXPECT_EQ(std::count_if(idle.begin(), idle.end(), stillOpen), 200)
        << "the GET came before the idle connections' read deadline";
    for (const int fd : idle) {
        ::close(fd);
    }
    web.stop();

    srv::WebHost shortDeadline("");
    shortDeadline.setConnectionLimits(4, 1.0, 10);
    const int shortPort = shortDeadline.start(0);
    ASSERT_GT(shortPort, 0);
    const int lone = connectTo(shortPort);
    timeval wait{30, 0};
    ::setsockopt(lone, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char byte;
    EXPECT_EQ(::recv(lone, &byte, 1, 0), 0) << "closed by the host at its deadline";
    ::close(lone);
    shortDeadline.stop();
}

// A connection past the limit is refused at once (503, then closed) instead of waiting in a queue for
// a worker that frees: with the limit held by idle connections whose read deadline is long, the next
// one is answered while they are all still open; a plain GET then gets the same. No wall-clock bound
// (the receive guard only keeps a broken host from hanging the test).
TEST(WebHost, AConnectionPastTheLimitIsRefusedAtOnce) {
    srv::WebHost web("");
    web.setConnectionLimits(4, 60.0, 10);
    const int port = web.start(0);
    ASSERT_GT(port, 0);
    std::vector<int> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(connectTo(port));
    }
    const int extra = connectTo(port);
    timeval guard{30, 0};
    ::setsockopt(extra, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = ::recv(extra, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(std::count_if(held.begin(), held.end(), stillOpen), 4)
        << "refused while the limit's connections are still held";
    ::close(extra);

    httplib::Client client("127.0.0.1", port);
    auto busy = client.Get("/cdn/portrait/7");
    if (busy) { // the refusal may also reach the client as a reset, before it reads the answer
        EXPECT_EQ(busy->status, 503);
    }
    EXPECT_EQ(std::count_if(held.begin(), held.end(), stillOpen), 4);
    for (const int fd : held) {
        ::close(fd);
    }
    web.stop();
}

// A kept-alive connection serves a bounded number of requests, then the host closes it.
TEST(WebHost, AKeptAliveConnectionServesABoundedNumberOfRequests) {
    srv::WebHost web("");
    web.setConnectionLimits(8, 3.0, 3);
    const int port = web.start(0);
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    std::vector<std::string> connections;
    for (int i = 0; i < 6; ++i) {
        auto r = client.Get("/cdn/portrait/" + std::to_string(i));
        ASSERT_TRUE(r);
        connections.push_back(r->get_header_value("Connection"));
    }
    EXPECT_EQ(connections, (std::vector<std::string>{"", "", "close", "", "", "close"}));
    web.stop();
}

// The voice upload: the uin's key digest, a whole duration of 1 to 60 s, a clip within the cap; the
// server names the stored file (the client's fileName is ignored) and hands its address to the inbox.
TEST(WebHost, VoiceUploadChecksAndStoresUnderItsOwnName) {
    fs::path root = fs::path(testing::TempDir()) / ("texas_voice_root_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    srv::VoiceInbox inbox;
    inbox.setKey(10001, "sign-in-key");
    const std::string digest = srv::Digest::md5Hex("sign-in-key");
    srv::WebHost web(root.string());
    web.setVoiceUpload(&inbox, 100);
    const int port = web.start(0);
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);

    auto post = [&](const std::string& uin, const std::string& key, const std::string& duration,
                    const std::string& clip) {
        httplib::MultipartFormDataItems form = {
            {"uin", uin, "", ""},           {"key", key, "", ""},
            {"duration", duration, "", ""}, {"fileName", "../../escape.amr", "", ""},
            {"ext", "amr", "", ""},         {"file", clip, "../../escape.amr", "application/octet-stream"}};
        auto r = client.Post("/upload/chat_voice", form);
        return r ? r->status : -1;
    };
    struct Case {
        std::string uin, key, duration, clip;
        int status;
    } refused[] = {
        {"10001", srv::Digest::md5Hex("other"), "5", "clip", 403},
        {"10002", digest, "5", "clip", 403},
        {"abc", digest, "5", "clip", 403},
        {"10001", "", "5", "clip", 403},
        {"10001", digest, "0", "clip", 400},
        {"10001", digest, "61", "clip", 400},
        {"10001", digest, "5abc", "clip", 400},
        {"10001", digest, "1e9", "clip", 400},
        {"10001", digest, "05", "clip", 400},
        {"10001", digest, "", "clip", 400},
        {"10001", digest, "5", "", 400},
        {"10001", digest, "5", std::string(101, 'x'), 413},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(post(c.uin, c.key, c.duration, c.clip), c.status) << c.uin << " " << c.duration;
    }
    EXPECT_TRUE(inbox.take().empty());
    EXPECT_FALSE(fs::exists(root.parent_path() / "escape.amr"));

    std::string upper = digest;
    for (char& ch : upper) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    EXPECT_EQ(post("10001", digest, "60", std::string(100, 'a')), 200);
    EXPECT_EQ(post("10001", upper, "1", "second clip"), 200);
    const auto uploads = inbox.take();
    ASSERT_EQ(uploads.size(), 2u);
    const std::string prefix = "http://127.0.0.1:" + std::to_string(port) + "/voice/10001_";
    EXPECT_EQ(uploads[0].uin, 10001);
    EXPECT_EQ(uploads[0].url.substr(0, prefix.size()), prefix);
    EXPECT_EQ(uploads[0].url.substr(uploads[0].url.size() - 18), ".amr?voice_time=60");
    EXPECT_NE(uploads[0].url, uploads[1].url);
    const std::string path =
        uploads[1].url.substr(std::string("http://127.0.0.1:").size() + std::to_string(port).size());
    auto fetched = client.Get(path.substr(0, path.find('?')));
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->status, 200);
    EXPECT_EQ(fetched->body, "second clip");
    // Nothing but the two clips was written.
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        files += e.is_regular_file();
    }
    EXPECT_EQ(files, 2);
    web.stop();
    fs::remove_all(root);
}

// Without the upload set up, the route does not exist.
TEST(WebHost, NoVoiceUploadUnlessSetUp) {
    srv::WebHost web("");
    const int port = web.start(0);
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    auto r = client.Post("/upload/chat_voice", httplib::MultipartFormDataItems{{"uin", "1", "", ""}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
    web.stop();
}
