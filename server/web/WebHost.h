// The game's local web host on its own port: "/cdn/portrait/<name>" answers a portrait (the file
// <root>/portrait/<name>[.png|.jpg] when there is one, else a generated plain-colour PNG), and every
// other path is a file below the root folder (voice clips). With an update folder, "/update/<path>"
// is a file below that folder (the hot update's manifest and files). Paths that leave a folder are
// refused by the HTTP library. Runs on a thread of its own that only reads files; it
// shares no state with the game.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace srv {

class WebHost {
public:
    static constexpr const char* TAG = "WebHost";

    explicit WebHost(std::string root, std::string updateDir = {});
    ~WebHost();

    // Test flag: every update file but the manifest is sent with its full length announced and only
    // its first half, then the connection is closed (a transfer cut half-way). Set before start.
    void setCutUpdateFiles(bool on) { cutUpdateFiles_ = on; }

    // --- chat and voice: the voice clip upload ---
    // --- end of chat and voice ---
    // --- table faults ---
    // --- end of table faults ---
    // --- reliability ---
    // At most `connections` connections served at once (one worker each, started as needed; more
    // wait for a worker that frees), each closed when no request's bytes come for `readDeadline`
    // seconds, and a kept-alive connection closed after `keepAliveRequests` requests. Set before start.
    void setConnectionLimits(int connections, double readDeadline, int keepAliveRequests);
    // --- end of reliability ---

    // Binds 127.0.0.1:port (0 picks one) and starts serving; the port, or -1 when binding failed.
    // Returns once the serving thread accepts, so that a stop at any time after it ends the thread.
    int start(int port);
    void stop();

    // A plain square PNG whose colour follows `seed` (the default portrait).
    static std::string portraitPng(const std::string& seed);

private:
    std::string root_;
    std::string updateDir_;
    bool cutUpdateFiles_ = false;
    // --- state of chat and voice ---
    // --- end of chat and voice's state ---
    // --- state of table faults ---
    // --- end of table faults' state ---
    // --- state of reliability ---
    int connections_ = 256;
    double readDeadline_ = 5.0;
    int keepAliveRequests_ = 100;
    static constexpr int kListenBacklog = 512;
    int listenFd_ = -1; // the listening socket, while bound
    // --- end of reliability's state ---
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
};

} // namespace srv
