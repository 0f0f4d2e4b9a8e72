#include "server/web/WebHost.h"

#include "server/net/ServerLog.h"
#include "server/web/VoiceInbox.h"
#include "server/web/WebServer.h"
#include "server/web/WebWorkers.h"

#include <httplib.h>
#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

namespace srv {

namespace {

void putU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((v >> shift) & 0xff);
    }
}

void chunk(std::string& png, const char* type, const std::string& data) {
    putU32(png, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    putU32(png, static_cast<std::uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Portrait names are one path segment of safe characters.
bool safeName(const std::string& name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') {
            return false;
        }
    }
    return name.find("..") == std::string::npos;
}

// A relative path of safe parts: no empty part, no "..", no backslash.
bool safePath(const std::string& rel) {
    if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string::npos) {
        return false;
    }
    std::stringstream parts(rel);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty() || part == "..") {
            return false;
        }
    }
    return rel.back() != '/';
}

// The value of a form field, sent as a part of a multipart form or as a plain parameter.
std::string formField(const httplib::Request& req, const std::string& name) {
    if (req.has_file(name)) {
        return req.get_file_value(name).content;
    }
    return req.get_param_value(name);
}

// A whole number of seconds a clip may last: 1 to 60, digits only.
int clipSeconds(const std::string& text) {
    if (text.empty() || text.size() > 2 || text.front() == '0') {
        return 0;
    }
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        n = n * 10 + (c - '0');
    }
    return n <= 60 ? n : 0;
}

std::optional<std::int64_t> positiveUin(const std::string& text) {
    if (text.empty() || text.size() > 18 || text.front() == '0') {
        return std::nullopt;
    }
    std::int64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

void WebHost::setVoiceUpload(VoiceInbox* inbox, std::size_t maxBytes) {
    voiceInbox_ = inbox;
    voiceMaxBytes_ = maxBytes;
    std::random_device random;
    std::ostringstream nonce;
    nonce << std::hex << random() << random();
    voiceNonce_ = nonce.str();
}

int WebHost::acceptVoice(const httplib::Request& req) {
    const auto uin = positiveUin(formField(req, "uin"));
    if (!uin || !voiceInbox_->keyMatches(*uin, formField(req, "key"))) {
        return 403;
    }
    const int seconds = clipSeconds(formField(req, "duration"));
    if (seconds == 0 || !req.has_file("file") || req.get_file_value("file").content.empty()) {
        return 400;
    }
    const std::string& clip = req.get_file_value("file").content;
    if (clip.size() > voiceMaxBytes_) {
        return 413;
    }
    if (root_.empty()) {
        return 503;
    }
    const std::string name = std::to_string(*uin) + "_" + voiceNonce_ + "_" + std::to_string(++voiceCount_);
    const std::filesystem::path dir = std::filesystem::path(root_) / "voice";
    const std::filesystem::path part = dir / (name + ".part");
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    {
        std::ofstream out(part, std::ios::binary);
        out.write(clip.data(), static_cast<std::streamsize>(clip.size()));
        if (!out.flush()) {
            ServerLog::error(TAG, "cannot store a voice clip in " + dir.string());
            std::filesystem::remove(part, error);
            return 503;
        }
    }
    // Served only once whole: a fetch never sees half a clip.
    std::filesystem::rename(part, dir / (name + ".amr"), error);
    if (error) {
        std::filesystem::remove(part, error);
        return 503;
    }
    voiceInbox_->post({*uin, "http://127.0.0.1:" + std::to_string(req.local_port) + "/voice/" + name +
                                 ".amr?voice_time=" + std::to_string(seconds)});
    return 200;
}

std::string WebHost::portraitPng(const std::string& seed) {
    // A face of its own for every seed: the background, shirt, skin and hair colours and the hair's
    // length follow the seed's hash, drawn as a head and shoulders on a square.
    constexpr int kSize = 96;
    struct Rgb {
        unsigned char r, g, b;
    };
    static constexpr Rgb kSkins[] = {{241, 204, 170}, {224, 172, 125}, {186, 128, 84}, {120, 78, 50}};
    static constexpr Rgb kHairs[] = {{40, 30, 25}, {95, 60, 30}, {190, 150, 80}, {150, 50, 30}, {70, 70, 75}};
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string>{}(seed));
    const Rgb bg{static_cast<unsigned char>(70 + (hash & 0x7f)),
                 static_cast<unsigned char>(70 + ((hash >> 7) & 0x7f)),
                 static_cast<unsigned char>(70 + ((hash >> 14) & 0x7f))};
    const Rgb shirt{static_cast<unsigned char>(255 - bg.r), static_cast<unsigned char>(200 - bg.g / 2),
                    static_cast<unsigned char>(255 - bg.b)};
    const Rgb skin = kSkins[(hash >> 21) % 4];
    const Rgb hair = kHairs[(hash >> 23) % 5];
    const bool longHair = ((hash >> 26) & 1) != 0;
    const auto inEllipse = [](double x, double y, double cx, double cy, double rx, double ry) {
        return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1;
    };
    const auto pixel = [&](double x, double y) {
        const bool head = inEllipse(x, y, 48, 42, 19, 22);
        if (head) {
            const bool eye = inEllipse(x, y, 41, 42, 2.5, 2.5) || inEllipse(x, y, 55, 42, 2.5, 2.5);
            const bool mouth = y >= 53 && y <= 55 && x >= 42 && x <= 54;
            if (eye || mouth) {
                return Rgb{50, 30, 30};
            }
            // The hair covers the top of the head, and its sides when long.
            if (y < 32 || (longHair && y < 52 && (x < 33 || x > 63))) {
                return hair;
            }
            return skin;
        }
        if (inEllipse(x, y, 48, 40, 23, 26) && (y < 34 || (longHair && y < 60))) {
            return hair;
        }
        if (inEllipse(x, y, 48, 100, 40, 34)) {
            return shirt;
        }
        if (x >= 42 && x <= 54 && y >= 58 && y <= 70) {
            return skin;
        }
        return bg;
    };
    std::string raw;
    for (int y = 0; y < kSize; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = pixel(x + 0.5, y + 0.5);
            raw += static_cast<char>(c.r);
            raw += static_cast<char>(c.g);
            raw += static_cast<char>(c.b);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(packedSize);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putU32(header, kSize);
    putU32(header, kSize);
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

WebHost::WebHost(std::string root, std::string updateDir)
    : root_(std::move(root)), updateDir_(std::move(updateDir)), server_(std::make_unique<WebServer>()) {}

WebHost::~WebHost() {
    stop();
}

int WebHost::start(int port) {
    server_->set_tcp_nodelay(true);
    const std::string root = root_;
    server_->Get(R"(/cdn/portrait/([^/]+))", [root](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        if (!safeName(name)) {
            res.status = 400;
            return;
        }
        if (!root.empty()) {
            for (const char* ext : {"", ".png", ".jpg"}) {
                std::filesystem::path p = std::filesystem::path(root) / "portrait" / (name + ext);
                if (std::filesystem::is_regular_file(p)) {
                    res.set_content(readFile(p), std::string(ext) == ".jpg" ? "image/jpeg" : "image/png");
                    return;
                }
            }
        }
        res.set_content(portraitPng(name), "image/png");
    });
    // --- chat and voice: routes (the voice clip upload) ---
    if (voiceInbox_) {
        // The whole form may hold the clip and its few fields; anything longer is cut off unread.
        server_->set_payload_max_length(voiceMaxBytes_ + kVoiceFormSlack);
        server_->Post("/upload/chat_voice", [this](const httplib::Request& req, httplib::Response& res) {
            res.status = acceptVoice(req);
        });
    }
    // --- end of chat and voice ---
    // --- table faults: routes and limits ---
    // --- end of table faults ---
    // --- reliability: routes and limits ---
    // The library's fixed pool of a few workers let a handful of idle connections hold every request
    // back until their deadline: one worker a connection, up to the limit.
    const auto workers = static_cast<std::size_t>(connections_);
    server_->new_task_queue = [workers] { return new WebWorkers(workers); };
    const auto deadline =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(readDeadline_));
    server_->set_read_timeout(deadline);
    // An idle connection waits for its next request (its first one too) this long, in whole seconds.
    server_->set_keep_alive_timeout(std::max<time_t>(1, static_cast<time_t>(std::ceil(readDeadline_))));
    server_->set_keep_alive_max_count(static_cast<std::size_t>(keepAliveRequests_));
    // The library listens with a backlog of 5: a burst of connections (idle ones a peer holds open)
    // filled it, and each connect after it waited a second for its SYN to be sent again. The
    // listening socket (the first the options are asked for) gets a deeper backlog once bound.
    listenFd_ = -1;
    server_->set_socket_options([this](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (listenFd_ < 0) {
            listenFd_ = sock;
        }
    });
    // --- end of reliability ---
    if (cutUpdateFiles_ && !updateDir_.empty()) {
        const std::string dir = updateDir_;
        server_->Get(R"(/update/(.+))", [dir](const httplib::Request& req, httplib::Response& res) {
            const std::string rel = req.matches[1];
            const std::filesystem::path p = std::filesystem::path(dir) / rel;
            if (!safePath(rel) || !std::filesystem::is_regular_file(p)) {
                res.status = 404;
                return;
            }
            auto body = std::make_shared<std::string>(readFile(p));
            if (rel == "md5.txt") {
                res.set_content(*body, "text/plain");
                return;
            }
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         const size_t half = body->size() / 2;
                                         if (offset < half) {
                                             sink.write(body->data() + offset, half - offset);
                                             return true;
                                         }
                                         return false; // cut: the rest never comes
                                     });
        });
    } else if (!updateDir_.empty() && !server_->set_mount_point("/update", updateDir_)) {
        // Mounted before the root, so that a folder "update" under the root cannot shadow the update.
        ServerLog::error(TAG, "update folder " + updateDir_ + " is not a folder; no update is served");
    }
    if (!root_.empty() && !server_->set_mount_point("/", root_)) {
        ServerLog::error(TAG, "web root " + root_ + " is not a folder; only portraits are served");
    }
    int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                          : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        return -1;
    }
    if (listenFd_ >= 0) {
        ::listen(listenFd_, kListenBacklog);
    }
    listenEnded_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
    // The library's stop does nothing until its accept loop runs, so a stop right after this start
    // would leave the loop running for ever: return once it runs (or has ended).
    while (!server_->is_running() && !listenEnded_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bound;
}

void WebHost::setConnectionLimits(int connections, double readDeadline, int keepAliveRequests) {
    connections_ = std::max(1, connections);
    readDeadline_ = readDeadline > 0 ? readDeadline : readDeadline_;
    keepAliveRequests_ = std::max(1, keepAliveRequests);
}

void WebHost::stop() {
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

} // namespace srv
