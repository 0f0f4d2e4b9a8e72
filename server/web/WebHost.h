// The game's local web host on its own port: "/cdn/portrait/<name>" answers a portrait (the file
// <root>/portrait/<name>[.png|.jpg] when there is one, else a generated plain-colour PNG), and every
// other path is a file below the root folder (voice clips). With an update folder, "/update/<path>"
// is a file below that folder (the hot update's manifest and files). Paths that leave a folder are
// refused by the HTTP library. Runs on a thread of its own that reads files and stores uploaded voice
// clips; it shares nothing with the game but the VoiceInbox of the upload.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
} // namespace httplib

namespace srv {

class VoiceInbox;

class WebHost {
public:
    static constexpr const char* TAG = "WebHost";

    explicit WebHost(std::string root, std::string updateDir = {});
    ~WebHost();

    // Test flag: every update file but the manifest is sent with its full length announced and only
    // its first half, then the connection is closed (a transfer cut half-way). Set before start.
    void setCutUpdateFiles(bool on) { cutUpdateFiles_ = on; }

    // --- chat and voice: the voice clip upload ---
    // POST /upload/chat_voice, a form as the host app's native side posts it: `uin`, `key` (the MD5
    // hex of the uin's sign-in key), `duration` (whole seconds, 1 to 60) and the clip in the part
    // "file". An accepted clip is stored under a name of the server's as <root>/voice/NAME.amr and
    // handed to `inbox` with its address; the answer is 200 then, 403 for a key that is not the uin's,
    // 413 for a clip over `maxBytes`, 400 for a bad duration or no clip, 503 without a root folder.
    // The client's own file name is never used. Set before start; without it there is no upload.
    void setVoiceUpload(VoiceInbox* inbox, std::size_t maxBytes);
    // --- end of chat and voice ---
    // --- table faults ---
    // --- end of table faults ---
    // --- reliability ---
    // At most `connections` connections served at once (one worker each, started as needed; one
    // more is answered 503 and closed at once, not queued), each closed when no request's bytes come
    // for `readDeadline` seconds, and a kept-alive connection closed after `keepAliveRequests`
    // requests. Set before start.
    void setConnectionLimits(int connections, double readDeadline, int keepAliveRequests);
    // --- end of reliability ---

    // Binds 127.0.0.1:port (0 picks one) and starts serving; the port, or -1 when binding failed.
    // Returns once the serving thread accepts, so that a stop at any time after it ends the thread.
    int start(int port);
    void stop();

    // A square PNG of a face (head and shoulders) whose colours and hair follow `seed`: the portrait
    // of every name the root has no file for, one of its own for each bot.
    static std::string portraitPng(const std::string& seed);

private:
    std::string root_;
    std::string updateDir_;
    bool cutUpdateFiles_ = false;
    // --- state of chat and voice ---
    static constexpr std::size_t kVoiceFormSlack = 64 * 1024; // the form's fields and part headers
    // The answer status of one upload (a web worker thread; uploads may run side by side).
    int acceptVoice(const httplib::Request& req);
    VoiceInbox* voiceInbox_ = nullptr;
    std::size_t voiceMaxBytes_ = 0;
    std::string voiceNonce_;                   // this run's part of every clip name
    std::atomic<std::uint64_t> voiceCount_{0}; // clips stored in this run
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
