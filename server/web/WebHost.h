// The game's local web host on its own port: "/cdn/portrait/<name>" answers a portrait (the file
// <root>/portrait/<name>[.png|.jpg] when there is one, else a generated plain-colour PNG), and every
// other path is a file below the root folder (voice clips, hot-update files). Paths that leave the
// root are refused by the HTTP library. Runs on a thread of its own that only reads files; it
// shares no state with the game.
#pragma once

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

    explicit WebHost(std::string root);
    ~WebHost();

    // Binds 127.0.0.1:port (0 picks one) and starts serving; the port, or -1 when binding failed.
    int start(int port);
    void stop();

    // A plain square PNG whose colour follows `seed` (the default portrait).
    static std::string portraitPng(const std::string& seed);

private:
    std::string root_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
};

} // namespace srv
